// ZVPRS: the preparation of one solve of a step (every step and every
// Newton correction), before the equation groups run.  From the closure,
// the shock work file and the subtotal work file it rebuilds
//
//   - SHENV(col, j), the column closure letters of columns 1..NCOL in every
//     solution column j = 0 (the total) .. NSUBTO: "n" endogenous, "x"
//     exogenous and not shocked in j, "s" exogenous and shocked in j (in a
//     subtotal: summed over by it);
//   - with the reduced-mode flag or the first-solve flag: the shock vectors
//     XSHOCK (this solve's share of every shock, column by column) and, on
//     the first solve of pass 1, XSHOC2 and XSHOC3 (the first step of the
//     second and third multi-step solutions), the LHS column map LHSMAP
//     (1, 2, ... over the endogenous columns, 0 elsewhere), cleared right-
//     hand sides CUMCOL(1..NROW, 0..NSUBTO) and slabs 2 and 3 of MSTSOL, and
//     the needed flags (per model variable: "y" when it is condensed and
//     has an endogenous or a shocked component).
//
// Nothing is kept between calls: every call starts again from the tables
// and the two work files, so a changed closure or shock set (a redone
// subinterval, the accurate run) is seen at once, and SHOCK, which the
// partition overwrites, is read afresh each time.  Without either flag the
// vectors, the map, the right-hand sides and the needed flags keep what
// the last call that built them left, except that needed flags never built
// (neither "y" nor "n") are "y" for the condensed variables and "n" for
// the others.
//
// Step kind "n" (a Newton correction alone): every right-hand side carries
// the Newton term alone; "c": the usual shares plus the Newton term, in
// the second and third right-hand sides too.  So the right-hand sides
// agree with those formed inside the solve (closure/rhs_shocks.hpp).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The arguments of ZVPRS.
// | field | meaning |
// |---|---|
// | NROW, NCOL | rows and columns of the condensed system |
// | swkunit | the shock work file |
// | step, solve | step number; solve number within the pass (1 on its first solve) |
// | nsteps, subint, nsubint | steps of the current pass; current subinterval, subintervals |
// | NMSOL, MSTSL(3), pass | multi-step solutions, their steps, current pass |
// | METHOD | solution method (6 characters) |
// | NVAR, sizes, types, names | condensed variables: sizes, change-type letters, names (15) |
// | MMLIST | capacity of the lists |
// | exocounts, EXLST | the exogenous components (component list) |
// | endcounts | endogenous components of each condensed variable |
// | shkcounts, SHLST | the shocked components |
// | MMSHK, TSHOCK, SHOCK | the shock values: (out) as read and partitioned last |
// | MMNROW, CUMCOL | CUMCOL(MMNROW, 0:MMSBT) |
// | MBNCOL, MSTSOL | MSTSOL(MBNCOL, 0:MMSBT, 3) |
// | MMNCOL, SHENV | SHENV(MMNCOL, 0:MMSBT), letters |
// | XSHOCK, LHSMAP, XSHOC2, XSHOC3 | (MMNCOL) each |
// | NUMVC, VCST, needed | model variables, status letters ("c" condensed), needed flags (out) |
// | kind | step kind: "u" usual, "c" with a Newton correction, "n" a Newton correction alone |
// | autoacc, start, len | automatic accuracy; the subinterval's start and length (fractions) |
// | DEBG | debug options |
// | MMSBT, NSUBTO, sbtunit | subtotals allocated, in use; the subtotal work file |
// | SBLIST, subcounts, desc, TSUBLI | (out) the last subtotal read |
// | reduced, first | the reduced-mode flag; the flag of the first solve of pass 1 under automatic accuracy |
// | whole, XWHOLE, WHOLE | (reduced mode) the first step's shocks taken whole in one Euler step, column by column, and
//   their right-hand sides WHOLE(MMNROW, 0:MMSBT), cleared here and summed by the equation groups: those of the
//   modified system of a structurally singular LHS, which makes the run that one step |
struct StepPrepArgs {
  int32_t NROW = 0, NCOL = 0;
  int32_t swkunit = 0;
  int32_t step = 1, solve = 1, nsteps = 1, subint = 1, nsubint = 1, NMSOL = 1;
  Arr<const int32_t> MSTSL;
  int32_t pass = 1;
  CChr METHOD;
  int32_t NVAR = 0;
  Arr<const int32_t> sizes;
  Arr<const char> types;
  const CharArray* names = nullptr;
  int32_t MMLIST = 0;
  Arr<const int32_t> exocounts, EXLST, endcounts, shkcounts, SHLST;
  int32_t MMSHK = 0;
  int32_t* TSHOCK = nullptr;
  Arr<float> SHOCK;
  int32_t MMNROW = 0;
  Arr<float> CUMCOL;
  int32_t MBNCOL = 0;
  Arr<float> MSTSOL;
  int32_t MMNCOL = 0;
  Arr<char> SHENV;
  Arr<float> XSHOCK;
  Arr<int32_t> LHSMAP;
  Arr<float> XSHOC2, XSHOC3;
  int32_t NUMVC = 0;
  Arr<const char> VCST;
  Arr<char> needed;
  char kind = 'u';
  int32_t autoacc = 0;
  double start = 0.0, len = 1.0;
  Arr<const int32_t> DEBG;
  int32_t MMSBT = 0, NSUBTO = 0, sbtunit = 0;
  Arr<int32_t> SBLIST, subcounts;
  Chr desc;
  int32_t* TSUBLI = nullptr;
  int32_t reduced = 0, first = 0;
  int32_t whole = 0;
  Arr<float> XWHOLE, WHOLE;
};

// ZVPRS.  Errors (origin line "ZVPRS"): the assertions "E 1 123" (NCOL
// beyond MMNCOL), "E 1 134" (NROW beyond MMNROW), "E 1 345", "E 1 355",
// "E 1 365" (the sizes do not add up to NCOL), "E 2 310" (a subtotal out
// of order), "E 2 460", "E 2 470" (its counts or list of another length);
// "E-Component number out of range" (banner: a list entry outside its
// variable); a failed read of the subtotal work file ("E--READ ERROR",
// "E--END OF FILE DURING READ", naming "SBTUN"); the errors of the shock
// reads and of ZVPSHK and ZVNWSH.  After an error the echo of Header-Array
// reads stays off.
void ZVPRS(StepPrepArgs& a, Chr err);

}  // namespace qm
