// Stand-in for ALLMNZ, the allocator of the sparse equation store (module
// ZVMNZ), until the owner of the model tables provides it.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// (Re)allocates EQROW with size1 entries and EQCOEF, EQCOL with size2, sets
// MMNZ, MMNZ1 to the lengths obtained and MMNZ48 to their minimum; the old
// contents are lost.  Action "d": exactly the two sizes.  Action "e": the
// two sizes times 1.2, 1.1 and 1.05 in turn, then the exact sizes, the
// first that can be allocated.  size2 < size1: "E-MMNZ/MMNZ1 problem"
// (banner); a failure at the exact sizes: "E-Insufficient memory".
void ALLMNZ(CChr action, int32_t size1, int32_t size2, Chr err);

namespace allmnz_standin {
// Tests: the largest number of entries an allocation may have (0: no
// limit), to make an allocation fail.
inline int64_t limit = 0;
}  // namespace allmnz_standin

}  // namespace qm
