// Component numbers from argument positions, and the position of an element
// of a set named in a component argument within the variable's own
// argument set (through the subset links between the two).  Both serve the
// reader of component lists given by arguments (CLCMPA).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// KQPARG: the component number of the positions pos(1..nargs) of a
// variable whose arguments have the sizes ext(1..nargs).  order (its first
// character): "f" the first argument varies fastest (0 to 10 arguments),
// "l" the last (0 to 7).  No arguments give 1.  Positions are not compared
// with the sizes.  Another order letter: "E-Unexpected FASTIN"; a number
// of arguments outside its order's range: "E-Not implemented" (both with
// the banner; the value is then 0).  cap is the length of ext and pos.
int32_t KQPARG(CChr order, int32_t cap, int32_t nargs, const int32_t* ext, const int32_t* pos,
               Chr err);

// CLCMA1: the position in the variable's argument set of position `pos`
// in the set named as argument J (of N).
//
// | argument        | meaning                                                 |
// |-----------------|---------------------------------------------------------|
// | pos             | position in the named set                              |
// | J               | argument number; above N: the position is 1             |
// | capst, STTP     | set types ("i" intertemporal), 1..capst                |
// | SSMPST          | start of each subset's map in SSMP (1..capss)          |
// | capss, NUMSS    | subsets allocated and in use                           |
// | SSIOS           | per subset the big-set elements before its first one  |
// | N               | the variable's number of arguments                     |
// | named           | named[j-1]: set named as argument j; negative: a single |
// |                 | element, whose position in the variable's set is       |
// |                 | elpos[j-1]                                              |
// | elpos           | see named                                               |
// | DSSMP, SSMP     | the subset maps (entries 1..DSSMP)                     |
// | starts          | starts[j-1]: links of argument j are the entries       |
// |                 | starts[j-1]+1 .. starts[j] of links (for j = N, to     |
// |                 | lastlink)                                              |
// | lastlink, links | end of the last argument's links; the subset numbers,  |
// |                 | each argument's from its named set towards the         |
// |                 | variable's set                                         |
// | mapped          | (out) the position in the variable's argument set      |
// An intertemporal named set adds SSIOS of every link; any other maps the
// position through every link's map.  Internal errors (banner): fewer than
// zero links "E-Bad LEVEL"; a link outside 1..NUMSS "E-Bad SSIOS POS"
// (intertemporal) or "E-Bad POS1"; a map entry outside 1..DSSMP "E-Bad
// SSMP POS".
void CLCMA1(int32_t pos, int32_t J, int32_t capst, const CharArray& STTP, const int32_t* SSMPST,
            int32_t capss, int32_t NUMSS, const int32_t* SSIOS, int32_t N, const int32_t* named,
            const int32_t* elpos, int32_t DSSMP, const int32_t* SSMP, const int32_t* starts,
            int32_t lastlink, const int32_t* links, int32_t& mapped, Chr err);

}  // namespace qm
