// The global allocation functions of this test program, which refuse a
// chosen allocation: the n-th from the moment they are armed (counted from
// 1) throws std::bad_alloc, and with `all` every one after it too.  Not
// armed, they count the allocations only.  The count is shared by the
// threads.
#pragma once

#include <cstdint>

namespace qm::refusing {

// Refuses the n-th allocation from now (n >= 1), and with all the later
// ones as well.
void refuse(int64_t n, bool all);
// No more refusals.
void disarm();
// The allocations made since the program started.
int64_t allocations();

}  // namespace qm::refusing
