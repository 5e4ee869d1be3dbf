// Solve of every right-hand side of a step with the factors of the step
// (ZVS3C): the columns of CUMCOL (the whole shock and each subtotal) and,
// at step 1 of the first pass, slices 2 and 3 of MSTSOL as far as the run
// has two or three multi-step solutions.  ZVS1C solves the columns of one
// array in place: negate, keep a copy, solve and refine (M4828I), check
// every equation (FXRSID), unscale, report CPU times.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "solve/refinement.hpp"

namespace qm {

// What a solve of the step's right-hand sides needs besides the factors.
//
// | field | meaning |
// |---|---|
// | RHS | the saved right-hand side of the column being solved (N) |
// | CPUOPT, ISTEP, IPASS, NPASS | CPU reports; step, pass, number of passes (1..3) |
// | SCALEQ, RSCAL, CSCAL | the LHS was scaled; its row and column factors (N) |
// | MMSBT, NSUBTO | subtotal capacity and subtotals in use |
struct RhsSolveArgs {
  SolveFactors f;
  SolveWork w;
  Arr<float> RHS;
  int32_t CPUOPT = 0, ISTEP = 1, IPASS = 1, NPASS = 1;
  int32_t SCALEQ = 0;
  Arr<float> RSCAL, CSCAL;
  int32_t MMSBT = 0, NSUBTO = 0;
};

// CUMCOL: (MMNROW, 0:MMSBT); MSTSOL: (MBNCOL, 0:MMSBT, 3) (only slices 2 and
// 3 are used, at step 1 of pass 1).  On return each solved column holds the
// change of every endogenous component in LHS-column order, unscaled.
void ZVS3C(const RhsSolveArgs& a, Arr<float> CUMCOL, Arr<float> MSTSOL, Chr err);

// Solves columns 0..NSUBTO of cols, a (ld, 0:MMSBT) array, in place.
void ZVS1C(const RhsSolveArgs& a, Arr<float> cols, Chr err);

}  // namespace qm
