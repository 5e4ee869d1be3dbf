// Names of the rows (equations) and columns (endogenous variable
// components) of the LHS matrix, and the position map of one variable's
// chosen components.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Variables of the condensed system or equation blocks, as the component
// namer KQCTA2 takes them.
struct ObjectNames {
  int32_t count = 0;                  // objects
  const CharArray* names = nullptr;   // (count) names
  Arr<int32_t> nargs;                 // (count or more) numbers of arguments
  Arr<int32_t> argsets;               // argument sets, object after object
  const CharArray* status = nullptr;  // equation blocks: "c" in the condensed system
};

// The set tables: per set "k" when its elements have names, its size; the
// element names of the "k" sets one after another.
struct SetNames {
  const CharArray* stelst = nullptr;
  Arr<int32_t> SSZ;
  const CharArray* stel = nullptr;
};

// The closure in pointer form over the condensed variables: NEND(v)
// endogenous components of variable v; LIST the component numbers, in
// increasing order, of each partly endogenous variable, variables in order.
struct ClosurePointers {
  Arr<int32_t> sizes;  // (count) components of each variable
  Arr<int32_t> NEND;
  Arr<int32_t> LIST;
};

// The position map of one variable: POS(i) = k when component i is its k-th
// chosen component, 0 when not chosen.  NEND = SIZE: POS(i) = i, offset
// unchanged; NEND < SIZE: from LIST(offset + 1 .. offset + NEND), offset
// advanced by NEND; NEND > SIZE: nothing.
void CNTPOS(int32_t SIZE, int32_t NEND, Arr<int32_t> LIST, int32_t& offset, Arr<int32_t> POS);

// The name of LHS row `row`: its equation block (counting rows over the
// blocks of status "c" only) and the elements of its arguments.  A row
// beyond the last block: "E-EQBLNO problem no 1" (banner).
void KQEQN0(int32_t row, const SetNames& sets, const ObjectNames& eqs, Chr name, int32_t& len,
            Chr err);

// The name of LHS column `col` (the numbering FXFLHM gives: the endogenous
// components, variables in order).  A column beyond the last variable:
// "E-variable number not found" (banner).
void EQDVLH(int32_t col, const ObjectNames& vars, const ClosurePointers& closure,
            const SetNames& sets, Chr name, int32_t& len, Chr err);

}  // namespace qm
