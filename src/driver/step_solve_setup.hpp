// The solve of a step as the program runs it: SSEQB's arguments and the
// step solve ZVSIM's (the decomposition over the run's row and column
// tables and the sparse equation store, the naming tables of the checks,
// the shock services' tables and the opening blocks of the Solution file),
// joined once after the step's equation tables (driver/step_equations.hpp),
// with the words of every solve set by prepare_step_solve.
//
// | table | index range | meaning |
// |---|---|---|
// | VCSIZE | 1..NUMVC model variables | components |
// | csizes, endcounts, endlist | condensed variables; ENDLST | the closure in pointer form (the checks' names) |
// | CVNM, CVSIZE / BVNM, BVSIZE | 1..NUMVC | the condensed / backsolved variables (SSEQB) |
// | rep* | 1..NUMVC | the variables reported on the Solution file (ZVSSIM) |
// | cumcounts, xaccounts | 1..NUMVC (the reported variables) | the retained choices (ZVSSIM) |
// | POS1, POS2, POS | 1..MMCOMP | position maps of one variable |
// | EQSZ | 1..NUMEQ | rows of each equation (the Equations file) |
#pragma once

#include <cstdint>

#include "driver/equation_system.hpp"
#include "driver/equations_file_parts.hpp"
#include "driver/pass_words.hpp"
#include "driver/run_state.hpp"
#include "output/solution_setup.hpp"
#include "solve/lhs_checks.hpp"
#include "solve/step_solve.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

struct ModelState;
struct EnvironmentSetup;
struct StepEquationTables;

struct StepSolveTables {
  bool joined = false;
  EquationSystemArgs system;
  StepSolveArgs args;
  StepSolveState state;
  LhsTables lhs;
  Array<int32_t> VCSIZE, CVSIZE, csizes, BVSIZE, nargs, argsets, eqnargs, eqargsets, endcounts, endlist;
  CharArray CVNM, BVNM;
  Array<float> CNTL, ERRS;
  Array<int32_t> ICNTL, INFO, POS1, POS2, POS;
  float RINFO = 0.0f;
  Text<6> method;
  int32_t nsteps = 1, npasses = 1, nsubint = 1, autoacc = 0, pwk_open = 0;
  int32_t newlu = 0, uselu = 0;  // a new LU file awaits the first factors; an old one is used
  // The Solution file's opening blocks.
  ModelVariables vars;
  ReportedVariables rep;
  ClosureAndShocks cl;
  RetainedChoices keep;
  SolutionSetupRun run;
  BcvTables sets;
  CharArray repnames;
  Array<int32_t> repsizes, repnarg, dbvcsn, repexo, rependo, repshk, cumcounts, xaccounts;
  int32_t steps[3] = {1, 0, 0};
  // The Equations file of a run that builds equations without simulating:
  // its writers' inputs over these tables, EQSZ the rows of every equation.
  EquationsFileInputs eqfile;
  Array<int32_t> EQSZ;
  // The variables of an existing Equations file, read back at the first step.
  CharArray eqnames;
  Array<int32_t> eqsizes;
};

// The run's solve tables (one set).
StepSolveTables& step_solve_tables();

// Joins the tables once the step's equation tables are joined.
void join_step_solve(ModelState& m, const EnvironmentSetup& e, const StepEquationTables& q,
                     const RunState& s, StepSolveTables& t, Chr err);

// The solve's views of the sparse equation store (and MMNZ48) as ZVMNZ
// holds it now; again after anything that may reallocate the store.
void refresh_solve_store(StepSolveArgs& a);

// The words of this solve and the store as ZVMNZ holds it now.
void prepare_step_solve(StepSolveTables& t, const StepEquationTables& q, const RunState& s,
                        const PassWords& w);

}  // namespace qm
