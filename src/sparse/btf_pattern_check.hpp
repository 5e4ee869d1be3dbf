// The check shared by MC21A and MC13D: the views are long enough and every
// row of the packed pattern lies inside COLS(1..LCOLS) with indices in 1..N.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::btf_detail {

inline bool pattern_ok(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG,
                       Arr<int32_t> ROWCNT) {
  if (LCOLS < 0 || COLS.size() < LCOLS || ROWBEG.size() < N || ROWCNT.size() < N) return false;
  for (int32_t i = 1; i <= N; ++i) {
    const int64_t cnt = ROWCNT(i);
    if (cnt < 0) return false;
    if (cnt == 0) continue;
    const int64_t beg = ROWBEG(i);
    if (beg < 1 || beg + cnt - 1 > LCOLS) return false;
    for (int64_t p = beg; p < beg + cnt; ++p) {
      const int32_t c = COLS(p);
      if (c < 1 || c > N) return false;
    }
  }
  return true;
}

// A view of n elements of `a` from position `from` (1-based); empty when n < 1.
inline Arr<int32_t> section(Arr<int32_t> a, int64_t from, int64_t n) {
  if (n < 1) return Arr<int32_t>(a.data(), int64_t{0});
  return Arr<int32_t>(a.at(from), n);
}

}  // namespace qm::btf_detail
