// Solve of one right-hand side with the LU factors of the step and its
// iterative refinement in single precision (M4828I), for the MA48 family
// (MA48C) and the MA28 family (MA28C).  The twin MA28IX of the MA28 family
// alone is not built: nothing calls it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The factors, the kept copy of the LHS and the controls one solve uses
// (the same for every column of a step).
//
// | field | meaning |
// |---|---|
// | N | order of the LHS |
// | LHSCST, NZLHS | the kept copy: first position in EQCOEF/EQCOL, count (FXRSID) |
// | EQCOEF, EQCOL | values and columns of the store (MMNZ1): factors and kept copy |
// | EQROWL | rows of the store from position LHSRST |
// | IKEEP1 | MA48 KEEP or MA28 IKEEP |
// | EQWOPT, IROPT, USE48 | equation check, refinement, family (1 MA48) |
// | MMNZ48 | length of the MA48 arrays (LA of MA48C) |
// | IWW | integer work (at least N) |
// | CNTL, ICNTL | the MA48 controls; ICNTL(9) is the refinement limit of the MA48 family |
// | ERRS | the MA48C error estimates (3) |
// | INFO | MA48 information (as the last MA48C left it on exit) |
// | DEBG | the debug options (200): 7 condition ratio, 10 iteration lines, 42 ill-conditioning
// warnings, 77 refinement inside MA48C |
struct SolveFactors {
  int32_t N = 0;
  int32_t LHSCST = 1, NZLHS = 0;
  Arr<float> EQCOEF;
  Arr<int32_t> EQCOL, EQROWL, IKEEP1;
  int32_t EQWOPT = 1, IROPT = 1, USE48 = 1, MMNZ48 = 0;
  Arr<int32_t> IWW;
  Arr<float> CNTL;
  Arr<int32_t> ICNTL;
  Arr<float> ERRS;
  Arr<int32_t> INFO;
  Arr<int32_t> DEBG;
};

// The work vectors of a solve (each at least N; SIMRW at least 5N).
struct SolveWork {
  Arr<float> ITREFR, SIMRW, ITREFY;
  Arr<double> ITRFDR;
  Arr<float> ITRFAR;
};

// Solves A x = b: x receives the first solution and then each accepted
// refined estimate (MA28H::RFITER counts them, RFERR the last correction's
// largest value).  b is not changed.  name labels the ill-conditioning
// warnings ("W-Possible ill-conditioned matrix").  A failing MA48C is
// reported through FXIFLG (-8 a warning); a negative limit RFMAXI is "E-Should
// not reach here" (banner).
void M4828I(const SolveFactors& f, const SolveWork& w, Arr<float> b, Arr<float> x, CChr name,
            Chr err);

}  // namespace qm
