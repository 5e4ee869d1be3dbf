// Stand-in for two services of the closure subsystem that the component-list
// readers use: storing one number or a range in a component list.  Their
// owner is the work on component number lists; it replaces this file and
// removes it.  They behave as their owner will.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// PONE: count := count + 1; offset + count beyond cap gives status 3 and
// stval offset + count (nothing stored, count stays raised).  Otherwise
// LIST(offset + count) := value; a value not larger than the one before
// (or sorted already false) makes sorted false and the earlier entries are
// searched: an equal one gives status 1, stval the value.  Else status 0.
void PONE(int32_t cap, CChr capname, Arr<int32_t> LIST, int32_t offset, int32_t value,
          int32_t& count, bool& sorted, int32_t& status, int32_t& stval);

// PRANGE: last < first gives status 2, nothing stored.  offset + count +
// (last - first + 1) beyond cap: status 3 with that sum in stval, nothing
// stored.  Otherwise first..last are appended; when the entry before is not
// smaller than first (or sorted already false) sorted becomes false and the
// earlier entries are searched for a value in first..last: the first found
// gives status 1 with that value.
void PRANGE(int32_t cap, CChr capname, Arr<int32_t> LIST, int32_t offset, int32_t first,
            int32_t last, int32_t& count, bool& sorted, int32_t& status, int32_t& stval);

}  // namespace qm
