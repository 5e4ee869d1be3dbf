// Stand-ins for two services of the interactive closure editing (their
// owner is the work on component number lists and closure editing, which
// replaces this file): asking for some component numbers of a variable
// (CHGCN) and listing one variable's pool components (AVLC).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CHGCN: asks for the number of components of varname (1..most, KQBET) and
// then for that many component numbers (one integer each), placed in
// LIST(offset + 1 ..).  ok false (nothing read) when they would not fit
// the list capacity mmlist.
void CHGCN(CChr varname, int32_t most, CChr purpose, int32_t mmlist, CChr listname,
           int32_t offset, Arr<int32_t> LIST, int32_t width, int32_t& count, bool& ok, Chr err);

// AVLC: the pool components of variable iv; poolpos is the position in the
// pool list before the variable's entries.
void AVLC(CChr pooladj, int32_t iv, const CharArray& names, Arr<const int32_t> sizes,
          Arr<const int32_t> poolcounts, int32_t pooltotal, Arr<const int32_t> poollist,
          int32_t poolpos, int32_t width, Chr err);

}  // namespace qm
