/*
 * Walks the sets once in order, and learns from where each set starts how many names the set
 * before it stores; one start out of order withdraws the names of every set.
 */
#include "cmdfile/stored_element_layout.hpp"

#include <algorithm>

namespace qm {

void lay_out_stored_elements(int32_t MMNST, int32_t NUMST, const int32_t* ELAD, const int32_t* SSZ,
                             CharArray& status, Array<int32_t>& stored) {
  const int32_t n = std::max(MMNST, 1);
  status.allocate(1, {{1, n}});
  stored.allocate({{1, n}});
  for (int32_t s = 1; s <= n; ++s) {
    status(s).assign("u");
    stored(s) = 0;
  }
  if (ELAD == nullptr || SSZ == nullptr || NUMST > n) return;
  int32_t last = 0;
  int64_t next = 1;
  for (int32_t s = 1; s <= NUMST; ++s) {
    const int32_t at = ELAD[s - 1], size = SSZ[s - 1];
    if (at <= 0 || size <= 0) continue;
    if (at < next || (last == 0 && at != 1)) {
      // Not from place 1 on in set order: no names offered.
      for (int32_t k = 1; k <= n; ++k) {
        status(k).assign("u");
        stored(k) = 0;
      }
      return;
    }
    // With ELAD 1 and 6 and SSZ 3 and 2, stored(1) goes from 3 to 5 here.
    if (last > 0) stored(last) = static_cast<int32_t>(at - ELAD[last - 1]);
    status(s).assign("k");
    stored(s) = size;
    last = s;
    next = int64_t{at} + size;
  }
}

}  // namespace qm
