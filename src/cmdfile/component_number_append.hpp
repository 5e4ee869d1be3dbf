// Appending one component number or a range of numbers to a number list,
// with the report of a repeat and of a full list.  They live here, below the
// closure routines, because the component-list parser (CLCMP2) of this
// library stores every number it reads through them.
//
// Number list: LIST(1..cap); the list being built occupies LIST(base+1 ..
// base+count), so several lists can share one array.  sorted is true while
// every number added is greater than the one before (the caller sets it true
// when a list begins).
//
// Status and information out:
//   0  appended                                       information 0
//   1  appended, but a number was already in the list the repeated number
//      (for a range: the first earlier entry, in list order, in M..N)
//   2  range with N below M: nothing appended (PRANGE) 0
//   3  the list would exceed cap: nothing appended     the size needed
// Neither routine fails; the caller acts on the status.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// PONE: count grows by 1 (also with status 3, after which the count is of
// no further use) and number is stored at base + count.  An entry not above
// the one before (or sorted already false) clears sorted and the earlier
// entries are searched for an equal one.  capname plays no part.
void PONE(int32_t cap, CChr capname, Arr<int32_t> LIST, int32_t base,
          int32_t number, int32_t &count, bool &sorted, int32_t &status,
          int32_t &info);

// PRANGE: M..N stored at base + count + 1 onwards and count grows by N - M +
// 1 (also with status 1).  When earlier entries exist and M is not above the
// last one (or sorted is already false) sorted is cleared and the earlier
// entries are searched for one in M..N.  capname plays no part.  The size
// needed of status 3 is capped at the largest 32-bit integer.
void PRANGE(int32_t cap, CChr capname, Arr<int32_t> LIST, int32_t base,
            int32_t M, int32_t N, int32_t &count, bool &sorted, int32_t &status,
            int32_t &info);

} // namespace qm
