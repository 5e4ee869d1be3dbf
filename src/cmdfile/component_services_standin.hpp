// Stand-in for four services of the closure subsystem that the argument and
// component-list readers use: storing one number or a range in a component
// list, the component number of argument positions, and the mapping of a
// position within a subset argument to its place in the variable's own set.
// Their owner is the work on closure statements and component number lists;
// it replaces this file and removes it.  They behave as their owner will.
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

// KQPARG: the component number of positions pos(1..nargs) within extents
// ext(1..nargs), mode "f" (first argument fastest): p1 + e1 (p2 - 1) + ...;
// 1 without arguments.  Another mode is "E-Not implemented", more than 10
// arguments "E-Unexpected FASTIN" (banner; the result is then 0).
int32_t KQPARG(CChr mode, int32_t unused, int32_t nargs, const int32_t* ext, const int32_t* pos,
               Chr err);

// CLCMA1 (reduced to what the component-list reader needs): maps position
// pos within set `small` to the position within set `big` along the chain of
// declared subset pairs (SSLTSN(k) within SSBGSN(k), k = 1..NUMSS).  At each
// step an intertemporal small set (STTP "i") adds SSIOS(k); any other looks
// the position up in SSMP(SSMPST(k) + pos - 1).  small equal to big maps to
// pos itself.  No chain, or a position outside a map: "E-Bad SSMP POS"
// (banner).
void CLCMA1(int32_t pos, int32_t small, int32_t big, const CharArray& STTP, int32_t NUMSS,
            const int32_t* SSLTSN, const int32_t* SSBGSN, const int32_t* SSIOS,
            const int32_t* SSMPST, int32_t DSSMP, const int32_t* SSMP, int32_t& mapped, Chr err);

}  // namespace qm
