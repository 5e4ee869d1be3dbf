// The full solution of one solution column of a step (ZVPBU) and its debug
// echo (ZVESL).
//
// After the solve of a step, column j of CUMCOL(MMNROW, 0:MMSBT) holds the
// change of every endogenous component in LHS-column order (j = 0 the whole
// shock, j = t subtotal t).  ZVPBU turns one such column into FULSOL, one
// value for every component of the condensed variables (status "c"), and
// spreads it into SIMRES.  The main program calls it once per column: the
// subtotals 1 .. NSUBTO first (J = t + 1), the whole shock last (J = 1).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// | field | meaning |
// |---|---|
// | IPASS, ISTEP, NSTEP | pass, step and the pass's number of steps |
// | NCOL, NROW | components and rows (endogenous components) of the condensed system |
// | NSUBTO | subtotals in use |
// | CUMCOL | (MMNROW, 0:MMSBT) the step's solution columns |
// | FULSOL | (MBNCOL) out: the full solution of the column processed |
// | MSTSOL | (MBNCOL, 0:MMSBT, 3) the multi-step solutions |
// | NCVAR, CVSIZE, CVNAME | the condensed variables: count, sizes, names (15 characters) |
// | NEND, NEXO, NSHK | (NCVAR) their counts of endogenous, exogenous, shocked components |
// | ENDLST, EXLST, SHLST, TSHOCK, SHOCK | the closure lists and the shocks in use |
// | SHENV | (MMNCOL, 0:MMSBT) closure letters per subtotal |
// | NUMST, SSZ, SZUB | the sets: count, current sizes, upper bounds |
// | NVAR, VCST, VNIN, VSTN | all variables: count, status letters, argument counts, argument sets |
// | SIMRES | out: the results of the variables of status c, b, B |
// | approx_run | the approximate run of the complementarity treatment |
// | redo_by_fraction, fraction | the step is redone by the fraction (8-byte real) |
// | CPFSOL, CPMSOL, ZPCOL | complementarity copies and the size of the c and b variables |
// | NCB, CBSIZE | count and sizes of the variables of status c or b (for ZPCOL) |
// | DEBG | debug options (1: echo to the Extrapolation Accuracy file) |
// | slx_unit, slx_open, slx_written | that file's unit, open flag, and the flag ZVPBU sets |
struct FullStepArgs {
  int32_t IPASS = 1, ISTEP = 1, NSTEP = 1;
  int32_t NCOL = 0, NROW = 0, NSUBTO = 0;
  Arr<float> CUMCOL, FULSOL, MSTSOL;
  int32_t NCVAR = 0;
  Arr<const int32_t> CVSIZE;
  const CharArray* CVNAME = nullptr;
  Arr<const int32_t> NEND, NEXO, NSHK, ENDLST, EXLST, SHLST;
  int32_t TSHOCK = 0;
  Arr<const float> SHOCK;
  Arr<const char> SHENV;
  int32_t NUMST = 0;
  Arr<const int32_t> SSZ, SZUB;
  int32_t NVAR = 0;
  Arr<const char> VCST;
  Arr<const int32_t> VNIN, VSTN;
  Arr<float> SIMRES;
  int32_t approx_run = 0, redo_by_fraction = 0;
  double fraction = 1.0;
  Arr<float> CPFSOL, CPMSOL;
  int32_t* ZPCOL = nullptr;
  int32_t NCB = 0;
  Arr<const int32_t> CBSIZE;
  Arr<const int32_t> DEBG;
  int32_t slx_unit = 0, slx_open = 0;
  int32_t* slx_written = nullptr;
};

// Full solution of solution column J (1 the whole shock, t + 1 subtotal t).
void ZVPBU(const FullStepArgs& a, int32_t J, Chr err);

// Debug echo of FULSOL (and, for J = 1, of the pass's slab of MSTSOL as it
// stood before this step) on the formatted text unit `unit`.
void ZVESL(const FullStepArgs& a, int32_t J, int32_t unit, Chr err);

}  // namespace qm
