#include "cmdfile/component_services_standin.hpp"

#include <vector>

#include "runctl/errors.hpp"

namespace qm {

void PONE(int32_t cap, CChr, Arr<int32_t> LIST, int32_t offset, int32_t value, int32_t& count,
          bool& sorted, int32_t& status, int32_t& stval) {
  status = 0;
  stval = 0;
  ++count;
  const int64_t at = static_cast<int64_t>(offset) + count;
  if (at > cap) {
    status = 3;
    stval = static_cast<int32_t>(at);
    return;
  }
  LIST(at) = value;
  if (count > 1 && (!sorted || value <= LIST(at - 1))) {
    sorted = false;
    for (int64_t k = offset + 1; k < at; ++k) {
      if (LIST(k) == value) {
        status = 1;
        stval = value;
        return;
      }
    }
  }
}

void PRANGE(int32_t cap, CChr, Arr<int32_t> LIST, int32_t offset, int32_t first, int32_t last,
            int32_t& count, bool& sorted, int32_t& status, int32_t& stval) {
  status = 0;
  stval = 0;
  if (last < first) {
    status = 2;
    return;
  }
  const int64_t need = static_cast<int64_t>(offset) + count + (static_cast<int64_t>(last) - first + 1);
  if (need > cap) {
    status = 3;
    stval = need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need);
    return;
  }
  const int64_t before = static_cast<int64_t>(offset) + count;
  const bool check = count > 0 && (!sorted || LIST(before) >= first);
  if (check) {
    sorted = false;
    for (int64_t k = offset + 1; k <= before && status == 0; ++k) {
      if (LIST(k) >= first && LIST(k) <= last) {
        status = 1;
        stval = LIST(k);
      }
    }
  }
  for (int64_t v = first; v <= last; ++v) LIST(before + (v - first) + 1) = static_cast<int32_t>(v);
  count += last - first + 1;
}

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
  for (int32_t s = big; s != small; s = SSLTSN[via[static_cast<size_t>(s)] - 1])
    chain.push_back(via[static_cast<size_t>(s)]);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int32_t k = *it;
    if (STTP(SSLTSN[k - 1]).first() == 'i') {
      mapped += SSIOS[k - 1];
    } else {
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
