// ZVCBS2: folds one subinterval's solution of a solution column into the
// column's cumulative results over the subintervals done so far.
//
// Vectors are in the packed layout of the reported variables (status "c"
// or "b"; update/full_solution.hpp).  What holds between calls (kept by
// the caller, ZVPEXT): CUM is the column's cumulative result after the
// subintervals done; the flag, once set, stays set.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/result_tables.hpp"

namespace qm {

// ZVCBS2:
//
//   mbncol   in   allocated length of the vectors
//   ncols    in   components in use
//   cum      in/out  cumulative results; out: after this subinterval
//   newsol   in   this subinterval's (extrapolated) solution
//   ncomp    in   (1..names.numvar) components of each reported variable
//   types    in   (1..names.numvar) type letters: "p" percentage change
//                 (compounds), "c" change (adds), "n" unspecified (replaced)
//   names    in   the tables that name a component in a message
//   subint   in   number of the subinterval (1: cum := newsol, no test)
//   flag     in/out  set to 1 when a "p" result is -100 or less (or not a
//                 number); never cleared
//   base     in   the values on which a percentage change compounds
// Errors: another type letter "E-Unexpected variable type" (banner; the
// components before it combined); a floating-point problem in a "p" or "c"
// component is reported by KQAPSC, the walk goes on, and the call ends
// with "E-Arithmetic problem encountered during routine ZVCBS2".
void ZVCBS2(int32_t mbncol, int32_t ncols, Arr<float> cum, Arr<const float> newsol,
            Arr<const int32_t> ncomp, Arr<const char> types, const ResultNames& names,
            int32_t subint, int32_t& flag, Arr<const float> base, Chr err);

}  // namespace qm
