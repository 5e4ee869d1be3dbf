// Stand-in for ALLMNZ, the allocator of the sparse equation store (module
// ZVMNZ), until the owner of the model tables provides it.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Allocates EQROW with size1 entries and EQCOEF, EQCOL with size2, sets
// MMNZ, MMNZ1 to the lengths obtained and MMNZ48 to their minimum; the
// contents are undefined afterwards.  Action "p": allocate exactly (the
// store must not be allocated); "d": free, then allocate exactly; "e":
// free, then probe the factors 1.2, 1.1 and 1.05 and keep half the margin
// of the first that can be allocated (1.1, 1.05, 1.025), else the exact
// sizes.  Each try is reported on the terminal.  size1 > size2:
// "E-MMNZ/MMNZ1 problem" (banner); "d" or "e" on a store not allocated:
// "E-Deallocation error"; the exact sizes not available: "E-Insufficient
// memory".
void ALLMNZ(CChr action, int32_t size1, int32_t size2, Chr err);

namespace allmnz_standin {
// Tests: the largest number of entries an allocation may have (0: no
// limit), to make an allocation fail.
inline int64_t limit = 0;
}  // namespace allmnz_standin

}  // namespace qm
