// Two reports of how well the linearised equations are satisfied: the
// Newton correction terms of a step (ZVRELE) and the end-of-run warning
// about equations not satisfied accurately (FXRENS).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reports the column of the scalar variable "$del_Newton" of the store
// sorted by column (EQCOEF, EQROW, COLPTR(1..NCOL+1)): the sum of the
// absolute values of its entries, their norm and the equation with the
// largest term (KQEQN1).  nvars condensed variables with their names
// (15 characters) and sizes, in column order.  A missing variable prints
// " Variable $del_newton not found."; one of size other than 1 prints
// nothing.  Heading by step (the step counter) and newton (the Newton
// correction counter).  Changes nothing.
void ZVRELE(int32_t step, int32_t newton, Arr<const float> EQCOEF, Arr<const int32_t> COLPTR,
            int32_t NCOL, int32_t nvars, const CharArray& names, Arr<const int32_t> sizes,
            Arr<const int32_t> EQROW, Chr err);

// The end-of-run warning about `count` warnings of equations not satisfied
// very accurately; more than 100 end the run with "E-Too many equations not
// well satisfied".  The messages are printed with an error string of its
// own, so they appear whatever err holds.
void FXRENS(int32_t count, Chr err);

}  // namespace qm
