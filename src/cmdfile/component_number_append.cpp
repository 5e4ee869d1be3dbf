// PONE and PRANGE (see the header).
#include "cmdfile/component_number_append.hpp"

#include <limits>

namespace qm {

void PONE(int32_t cap, CChr /*capname*/, Arr<int32_t> LIST, int32_t base,
          int32_t number, int32_t &count, bool &sorted, int32_t &status,
          int32_t &info) {
  status = 0;
  info = 0;
  ++count;
  // The sum is taken in 64 bits, since base + count may pass the 32-bit range; only the value
  // reported in info is cut back to fit.
  const int64_t p = static_cast<int64_t>(base) + count;
  if (p > cap) {
    status = 3;
    info = p > std::numeric_limits<int32_t>::max()
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(p);
    return;
  }
  LIST(p) = number;
  if (count == 1)
    return;
  // While sorted holds, the last entry is the largest, so a number above it cannot be a repeat and
  // the search is skipped.
  if (sorted && number > LIST(p - 1))
    return;
  sorted = false;
  for (int64_t k = static_cast<int64_t>(base) + 1; k < p; ++k) {
    if (LIST(k) == number) {
      status = 1;
      info = number;
      return;
    }
  }
}

void PRANGE(int32_t cap, CChr /*capname*/, Arr<int32_t> LIST, int32_t base,
            int32_t M, int32_t N, int32_t &count, bool &sorted, int32_t &status,
            int32_t &info) {
  status = 0;
  info = 0;
  if (M > N) {
    status = 2;
    return;
  }
  const int64_t k = static_cast<int64_t>(N) - M + 1;
  const int64_t before = static_cast<int64_t>(base) + count;
  if (before + k > cap) {
    status = 3;
    info = before + k > std::numeric_limits<int32_t>::max()
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(before + k);
    return;
  }
  for (int64_t j = 0; j < k; ++j)
    LIST(before + 1 + j) = static_cast<int32_t>(M + j);
  // The search stops at before, so the new entries are not compared with themselves. With entries
  // 1 4 and the range 3..5, M is not above 4, so sorted clears, 4 is reported and the list becomes
  // 1 4 3 4 5 with count 5.
  if (count > 0 && !(M > LIST(before) && sorted)) {
    sorted = false;
    for (int64_t j = static_cast<int64_t>(base) + 1; j <= before; ++j) {
      if (LIST(j) >= M && LIST(j) <= N) {
        status = 1;
        info = LIST(j);
        break;
      }
    }
  }
  count += static_cast<int32_t>(k);
}

} // namespace qm
