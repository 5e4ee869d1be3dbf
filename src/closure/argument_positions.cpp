// Component numbers and positions through subset links (see the header).
#include "closure/argument_positions.hpp"

#include "runctl/errors.hpp"

namespace qm {

// Builds a zero-based mixed-radix number and adds 1 at the end. With sizes 3, 4 and positions 2,
// 3, order "f" starts from the last argument: 2, then 2 * 3 + 1 = 7, which gives component 8.
// Order "l" starts from the first: 1, then 1 * 4 + 2 = 6, which gives component 7.
int32_t KQPARG(CChr order, int32_t cap, int32_t nargs, const int32_t* ext, const int32_t* pos,
               Chr err) {
  (void)cap;
  const char o = order.len() > 0 ? order.at(1) : ' ';
  if (o != 'f' && o != 'l') {
    internal_error("E-Unexpected FASTIN", "KQPARG", err);
    return 0;
  }
  if (nargs < 0 || nargs > (o == 'f' ? 10 : 7)) {
    internal_error("E-Not implemented", "KQPARG", err);
    return 0;
  }
  if (nargs == 0) return 1;
  int64_t number = 0;
  if (o == 'f') {
    for (int32_t i = nargs; i >= 1; --i) number = number * ext[i - 1] + (pos[i - 1] - 1);
  } else {
    for (int32_t i = 1; i <= nargs; ++i) number = number * ext[i - 1] + (pos[i - 1] - 1);
  }
  return static_cast<int32_t>(number + 1);
}

void CLCMA1(int32_t pos, int32_t J, int32_t capst, const CharArray& STTP, const int32_t* SSMPST,
            int32_t capss, int32_t NUMSS, const int32_t* SSIOS, int32_t N, const int32_t* named,
            const int32_t* elpos, int32_t DSSMP, const int32_t* SSMP, const int32_t* starts,
            int32_t lastlink, const int32_t* links, int32_t& mapped, Chr err) {
  (void)capst;
  (void)capss;
  if (J > N) {
    mapped = 1;
    return;
  }
  const int32_t set = named[J - 1];
  if (set < 0) {
    mapped = elpos[J - 1];
    return;
  }
  // With starts 0, 2 and lastlink 3, argument 1 of 2 owns links 1..2 and argument 2 owns link 3.
  // An argument without links has last = first - 1, which passes the test below and leaves the
  // position as it came.
  const int32_t first = starts[J - 1] + 1;
  const int32_t last = J < N ? starts[J] : lastlink;
  if (last - first + 1 < 0) {
    internal_error("E-Bad LEVEL", "CLCMA1", err);
    return;
  }
  int32_t p = pos;
  const bool intertemporal = STTP(set).first() == 'i';
  for (int32_t k = first; k <= last; ++k) {
    const int32_t s = links[k - 1];
    if (s < 1 || s > NUMSS) {
      internal_error(intertemporal ? "E-Bad SSIOS POS" : "E-Bad POS1", "CLCMA1", err);
      return;
    }
    if (intertemporal) {
      p += SSIOS[s - 1];
      continue;
    }
    const int64_t q = static_cast<int64_t>(SSMPST[s - 1]) + p - 1;
    if (q < 1 || q > DSSMP) {
      internal_error("E-Bad SSMP POS", "CLCMA1", err);
      return;
    }
    // The position just found indexes the next map, so the links must be followed in their stored
    // order.
    p = SSMP[q - 1];
  }
  mapped = p;
}

}  // namespace qm
