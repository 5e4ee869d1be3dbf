// ZVREXT: Richardson extrapolation of the two or three multi-step
// solutions of a subinterval, for one solution column.
//
// With step measures N_i (the step counts, squared unless the method is
// "euler"), two solutions give w2 S2 - w1 S1 (w_i = N_i / (N2 - N1)), three
// the value at 0 of the polynomial in 1/N through (1/N_i, S_i):
// w3 S3 + w1 S1 - w2 S2.  Weights in double, each result formed in double
// and stored as a 4-byte real.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/result_tables.hpp"

namespace qm {

// ZVREXT:
//
//   maxsol   in   the largest number of multi-step solutions (3)
//   nsol     in   number of multi-step solutions (2 or 3, else
//                 "E-not implemented")
//   mstsl    in   (1..3) their step counts, increasing
//   mbncol   in   allocated length of a solution column
//   zpcol    in   components in use (must equal the sum of ncomp)
//   mstsol   in   (1..mbncol, 1..mmsbt+1, 1..3) the solutions
//   extsol   out  (1..mbncol) the extrapolated column
//   mmsbt    in   subtotal columns allocated
//   nsubto   in   subtotals asked for (the progress line)
//   col      in   the column: 1 cumulative, 1+t subtotal t
//   method   in   method word (6 characters)
//   capvar   in   declared length of ncomp
//   ncomp    in   (1..names.numvar) result components of each variable
//   names    in   the tables that name a component in a message
// Errors: counts not adding up to zpcol "E-TOTCOL,BVCNCP problem" (banner);
// arithmetic problems reported per component, then "E-Arithmetic problem
// encountered during routine ZVREXT" (every component still computed).
void ZVREXT(int32_t maxsol, int32_t nsol, Arr<const int32_t> mstsl, int32_t mbncol, int32_t zpcol,
            Arr<const float> mstsol, Arr<float> extsol, int32_t mmsbt, int32_t nsubto,
            int32_t col, CChr method, int32_t capvar, Arr<const int32_t> ncomp,
            const ResultNames& names, Chr err);

}  // namespace qm
