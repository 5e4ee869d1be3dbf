// Stand-in for two services of the closure subsystem that the argument and
// component-list readers use: the component number of argument positions,
// and the mapping of a position within a subset argument to its place in the
// variable's own set.
// Their owner is the work on closure statements and component number lists;
// it replaces this file and removes it.  They behave as their owner will.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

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
