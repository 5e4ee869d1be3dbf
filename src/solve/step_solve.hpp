// The step solve driver ZVSIM: one ordinary step from the assembled and
// sorted sparse store to the step solution in CUMCOL.  This build joins
// the checks, the scaling, the decomposition stage (step_decomposition.hpp)
// or the decomposition of an old LU file, the solve of every right-hand
// side (ZVS3C), the debug LHS file, the watch over successive solutions and
// the end-of-run handling of the pivot work file, and in a redone
// subinterval the first step's matrix and decomposition read back, the
// LHS read from the Equations file, equations from a file reduced to the
// endogenous columns (FXFLHM), and the shocks of a pass read from the
// shock work file.  Outside reduced mode the right-hand sides are formed
// here from the column-sorted entries (ZVSIM1); in reduced mode the
// equation routines have filled CUMCOL.  The first step of a pass reads
// and partitions the shocks of the pass (ZVPSHK, ZVNWSH).  The closure and
// pointer blocks are re-read from the shock work file (RDEN4, "UVAL",
// RPTRD).  At the very first solve of the run (first subinterval attempt,
// step 1 of pass 1, first allocation of the store) ZVSSIM writes the
// opening blocks of the Solution file; with the no-solve flag, or the
// method "path", that call then ends without a solution.  "path" skips the
// preparations (the re-reads, the Newton count, the first-step solutions of
// later passes, the Equations file, the progress message) but prepares,
// decomposes and solves at later calls; with pivot reuse its first solving
// call decomposes afresh into the step-1 sections of the pivot work file.
// The modified solve of a structurally singular first step reports
// d.SNGMOD and leaves the run's method words (d.method) as one Euler step
// of one solution and one subinterval.
#pragma once

#include <cstdint>

#include "output/solution_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_checks.hpp"
#include "solve/step_decomposition.hpp"
#include "solve/step_solve_parts.hpp"

namespace qm {

// The closure and pointer blocks read back from the shock work file on
// every call but the very first when RDCLOS is set (the run's tables).
// | field | meaning |
// |---|---|
// | RDCLOS | re-read them |
// | XACFLG | the Extrapolation Accuracy file is written: "SLXR" is read too |
// | MMCOMP, MMLIST | largest variable size, capacity of the lists |
// | names, sizes, exocounts, endcounts, exoT, exolist, endT, endlist | the closure (RDEN4); NUMCVC variables |
// | U | the pivot threshold (record "UVAL") |
// | shk*, cnd*, slx* | the pointer blocks "SHCK", "CMND", "SLXR" (RPTRD) |
struct ClosureReread {
  int32_t RDCLOS = 0, XACFLG = 0, MMCOMP = 0, MMLIST = 0;
  CharArray* names = nullptr;
  Arr<int32_t> sizes, exocounts, endcounts, exolist, endlist;
  int32_t *exoT = nullptr, *endT = nullptr;
  float* U = nullptr;
  Arr<int32_t> shkcounts, shklist, cndcounts, cndlist, slxcounts, slxlist;
  int32_t *shkT = nullptr, *cndT = nullptr, *slxT = nullptr;
};

// The arguments of ZVSSIM, owned by the caller.  ZVSIM sets run->U to the
// pivot threshold of the decomposition (d.U) before the call, so that the
// Solution file's "UVAL" holds the threshold the run uses.
struct SolutionOpening {
  SolutionSetupRun* run = nullptr;
  const ModelVariables* vars = nullptr;
  ReportedVariables* rep = nullptr;
  ClosureAndShocks* cl = nullptr;
  RetainedChoices* keep = nullptr;
  CharArray* needed = nullptr;  // per variable "y"/"n" (out)
};

// The shocked set and the condensed variables as the shock services of the
// step read them (ZVSIM1, ZVPSHK, ZVNWSH).
// | field | meaning |
// |---|---|
// | NVAR, sizes, types, names | condensed variables: sizes, change-type letters, names (15 characters) |
// | MMLIST, shkcounts, SHLST | the shocked components (component list) |
// | NMSOL, MSTSL(3) | multi-step solutions and their steps |
// | solve | solve number within the pass (1 on its first solve) |
// | start, len | the subinterval's start and length as fractions of the whole shock |
// | full_mode | the equation routines stored every column (no reduced mode) although EQCOMP is set |
// | first | form the right-hand sides here on the first solve of pass 1 even in reduced mode |
// | MMNCOL, SHENV | SHENV(MMNCOL, 0:MMSBT), the column closure letters |
// | POS1, POS2 | position-map work arrays (the largest variable size) |
struct StepShockTables {
  int32_t NVAR = 0;
  Arr<const int32_t> sizes;
  Arr<const char> types;
  const CharArray* names = nullptr;
  int32_t MMLIST = 0;
  Arr<const int32_t> shkcounts;
  Arr<int32_t> SHLST;
  int32_t NMSOL = 1;
  Arr<const int32_t> MSTSL;
  int32_t solve = 1;
  double start = 0.0, len = 1.0;
  int32_t full_mode = 0, first = 0;
  int32_t MMNCOL = 0;
  Arr<const char> SHENV;
  Arr<int32_t> POS1, POS2;
};

// | field | meaning |
// |---|---|
// | d | the decomposition arguments (store, family, controls, position in d.ctx) |
// | ISTEP, NSTEP, NPASS, nsubint, loopstep | step of the multi-step solution and its steps, solutions, subintervals, main loop's step |
// | NWTYPE | 'u' usual, 'c' with a Newton correction, 'n' Newton correction alone |
// | METHOD | 6 characters; "path" skips the preparations |
// | EQCOMP | the LHS was computed by the equation routines; clear: the matrix (sorted by columns over every component, COLPTR) is reduced to the endogenous columns (FXFLHM) |
// | POS | work of FXFLHM: one variable's position map (largest variable size) |
// | sorted | the organiser sorted the store by columns: only EQCOL is rewritten from COLPTR |
// | USELU, oldlu | an old LU file is in use (cleared once used) and its unit |
// | newlu, newlu_unit | a new LU file awaits the factors of the first step (cleared once written) |
// | USOEBC | existing Equations and BCV files are used: at step 1 of pass 1 of subinterval 1 (and at step 1 of pass 1 of a redone subinterval whose LHS was not kept in the LHS work file) the LHS is read from the Equations file |
// | eq_unit, NUMCVC, MMCOMP, eq_names, eq_sizes | the Equations file, the condensed variables it must describe, the largest variable size, room for its names (15 characters) and sizes (NUMCVC each) |
// | SCALEQ, IROPT, EQWOPT, CPUOPT | scale, refine, equation warnings, CPU notes |
// | MBNCOL, MMNROW, NSUBTO, MMSBT | sizes |
// | CUMCOL, MSTSOL, RHS, ITREF* | the right-hand sides and solutions, work vectors |
// | tables, ROWPTR | naming tables of the checks, row starts (MMNROW + 1) |
// | NVAR, VCST, VNIN, VSTN, CVNARG, CVSETS | variables; the argument lists of the condensed ones (CVSETS: 118) |
// | EQNZ | entries in the store |
// | pwk_open | the pivot work file is open (cleared when deleted at the end of the run) |
// | last_step_of_run, approx_run | the last step of the last pass of the last subinterval; complementarity approximate run |
// | reread | the closure re-read from the shock work file (ClosureReread) |
// | shock_unit, SHOCK, TSHOCK, MMSHK | the shock work file; the shock values (capacity MMSHK) read from its "SHOC" record ("SHCI" during the accurate run of a complementarity simulation, CPRUNW::CPVRSL) at the first step of every pass |
// | NSBATT, MMNZAN | subinterval attempts of the run (1 = the very first), allocation number of the store (1 = never enlarged) |
// | no_solve | the closure set-up found that no simulation is to be solved |
// | sln | the Solution file's opening blocks (ZVSSIM), written at the very first solve of the run; required then ("E-Solution file set-up missing" else) |
// | shk | the shocked set and condensed variables for the shock services (StepShockTables) |
// | REDO1 | the subinterval is redone: step 1 of pass 1 takes its decomposition from the pivot work file |
// | LHSEWK, STRHNZ, lhs_work_unit, NLCOL | the pass-1 step-1 LHS kept in the LHS work file (STRHNZ records of value, row, column over NLCOL columns) |
struct StepSolveArgs {
  DecompositionArgs d;
  int32_t ISTEP = 1, NSTEP = 1, NPASS = 1, nsubint = 1, loopstep = 1;
  char NWTYPE = 'u';
  int32_t EQCOMP = 1;
  Arr<int32_t> POS;
  int32_t sorted = 0;  // SSEQB sorted the store by columns (COLPTR set)
  int32_t* USELU = nullptr;
  int32_t oldlu = 0;
  int32_t* newlu = nullptr;
  int32_t newlu_unit = 0;
  int32_t USOEBC = 0;
  int32_t eq_unit = 0, NUMCVC = 1, MMCOMP = 0;
  CharArray* eq_names = nullptr;
  Arr<int32_t> eq_sizes;
  int32_t IROPT = 1, EQWOPT = 1, CPUOPT = 0;
  int32_t MBNCOL = 0, MMNROW = 0, NSUBTO = 0, MMSBT = 0;
  Arr<float> CUMCOL, MSTSOL, ITREFR, ITREFY, ITRFAR;
  // (whole) WHOLE(MMNROW, 0:MMSBT): the first step's right-hand sides for
  // its shocks taken whole in one Euler step, which a modified system of a
  // structurally singular LHS solves instead (the run becomes that step).
  int32_t whole = 0;
  Arr<float> WHOLE;
  Arr<double> ITRFDR;
  Arr<float> ERRS;
  const LhsTables* tables = nullptr;
  Arr<int32_t> ROWPTR;
  int32_t NVAR = 0;
  Arr<const char> VCST;
  Arr<const int32_t> VNIN, VSTN;
  Arr<int32_t> CVNARG, CVSETS;
  int32_t* EQNZ = nullptr;
  int32_t* pwk_open = nullptr;
  int32_t last_step_of_run = 0, approx_run = 0;
  ClosureReread reread;
  int32_t shock_unit = 0;
  Arr<float> SHOCK;
  int32_t TSHOCK = 0, MMSHK = 0;
  StepShockTables shk;
  int32_t REDO1 = 0, LHSEWK = 0, STRHNZ = 0, lhs_work_unit = 0, NLCOL = 0;
  int32_t NSBATT = 1, MMNZAN = 1, no_solve = 0;
  SolutionOpening sln;
};

// State of the step solve kept for the run.
struct StepSolveState {
  DecompositionWords dec;
  SolutionWatch watch;
  int32_t lu_from_file = 0;
  DebugLhsFile lh;
};

// One step: blank err with the solution in CUMCOL; blank err with
// st.dec.storage_small set (the caller enlarges the store and redoes the
// step); or an error after the trace-back line "ZVSIM".  A "W-" code may
// be left on a normal return.
void ZVSIM(StepSolveArgs& a, StepSolveState& st, Chr err);

}  // namespace qm
