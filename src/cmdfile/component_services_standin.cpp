/*
 * Turns argument positions into one component number, and carries a position from a subset up to
 * an enclosing set. The two functions share no state, and each hands a refusal to internal_error
 * with the caller's err and then returns. Set and pair numbers are 1-based, hence the subtractions
 * of one in the indexing.
 */
#include "cmdfile/component_services_standin.hpp"

#include <vector>

#include "runctl/errors.hpp"

namespace qm {

int32_t KQPARG(CChr mode, int32_t, int32_t nargs, const int32_t* ext, const int32_t* pos,
               Chr err) {
  if (!eq(mode, "f")) {
    internal_error("E-Not implemented", "KQPARG", err);
    return 0;
  }
  if (nargs > 10) {
    internal_error("E-Unexpected FASTIN", "KQPARG", err);
    return 0;
  }
  // Extents 3, 4 with positions 2, 3 give 1 + 1*1 = 2, then 2 + 3*2 = 8. The last extent does not
  // affect the number.
  int64_t number = 1, stride = 1;
  for (int32_t i = 0; i < nargs; ++i) {
    number += stride * (pos[i] - 1);
    stride *= ext[i];
  }
  return static_cast<int32_t>(number);
}

void CLCMA1(int32_t pos, int32_t small, int32_t big, const CharArray& STTP, int32_t NUMSS,
            const int32_t* SSLTSN, const int32_t* SSBGSN, const int32_t* SSIOS,
            const int32_t* SSMPST, int32_t DSSMP, const int32_t* SSMP, int32_t& mapped, Chr err) {
  mapped = pos;
  if (small == big) return;
  // The chain: a breadth-first search over the pairs, remembering the pair
  // that reached each set, so the walk is found even through several steps.
  std::vector<int32_t> via(static_cast<size_t>(STTP.size()) + 1, 0);
  std::vector<int32_t> queue{small};
  std::vector<bool> seen(via.size(), false);
  seen[static_cast<size_t>(small)] = true;
  for (size_t q = 0; q < queue.size() && !seen[static_cast<size_t>(big)]; ++q) {
    for (int32_t k = 1; k <= NUMSS; ++k) {
      const int32_t to = SSBGSN[k - 1];
      // The range test on to must precede the seen lookup, which it keeps inside the table.
      // Skipping seen sets lets cyclic pairs end.
      if (SSLTSN[k - 1] != queue[q] || to < 1 || to >= static_cast<int32_t>(via.size()) ||
          seen[static_cast<size_t>(to)])
        continue;
      seen[static_cast<size_t>(to)] = true;
      via[static_cast<size_t>(to)] = k;
      queue.push_back(to);
    }
  }
  if (!seen[static_cast<size_t>(big)]) {
    internal_error("E-Bad SSMP POS", "CLCMA1", err);
    return;
  }
  std::vector<int32_t> chain;
  // Walks from big back to small, so the pairs come out last first and are applied in reverse.
  for (int32_t s = big; s != small; s = SSLTSN[via[static_cast<size_t>(s)] - 1])
    chain.push_back(via[static_cast<size_t>(s)]);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int32_t k = *it;
    if (STTP(SSLTSN[k - 1]).first() == 'i') {
      mapped += SSIOS[k - 1];
    } else {
      // A map starting at 5 and position 3 give entry 7, read as SSMP[6].
      const int64_t at = static_cast<int64_t>(SSMPST[k - 1]) + mapped - 1;
      if (SSMPST[k - 1] < 1 || mapped < 1 || at > DSSMP) {
        internal_error("E-Bad SSMP POS", "CLCMA1", err);
        return;
      }
      mapped = SSMP[at - 1];
    }
  }
}

}  // namespace qm
