// The program's own routines behind a pass (PassServices of
// driver/pass_control.hpp).  Each service works on the tables it is given
// here; the preparation sets them once they exist (the equation groups'
// argument list and the organisation's argument list come with the memory
// plan and the sparse equation store).  A service whose tables are not
// given yet does nothing, so that a run whose earlier phases are still
// being joined goes on as before.
//
// Joined so far: ZVPRS and the equation groups M00006 to M00011 after
// POSFIL("BEQS") over the run's tables (driver/step_equations.hpp),
// the organisation and solve SSEQB (its parts below), the reallocation of
// the store
// (ALLMNZ "e" with the sizes the solve recorded) and the rewind of the
// equations work file.  Not yet joined (they need the step-solve tables and
// the data units): SSRWCV, ZVCEPS, the
// read-back of the coefficient values (SSRWCV).  The complementarity
// checks of the approximate run: driver/complementarity_pass.cpp.
#pragma once

#include <cstdint>

#include "driver/equation_system.hpp"
#include "driver/equations_file_parts.hpp"
#include "driver/extrapolation_handoff.hpp"
#include "driver/pass_results.hpp"
#include "driver/pass_control.hpp"
#include "model/equations/equation_args.hpp"
#include "output/run_setup.hpp"
#include "solve/full_step_solution.hpp"
#include "update/generated/backsolve.hpp"
#include "solve/step_solve.hpp"

namespace qm {

struct ModelState;
struct EnvironmentSetup;
struct PassExtras;

// What the accumulation of a column reads besides the result tables of
// module JVINC5 (FULSOL, MSTSOL, LSTSOL, the change record).
struct ColumnTables {
  PassVariables vars;                 // ZVCMPV's walk over the variables
  int32_t DSMRES = 0;
  const float* SIMRES = nullptr;
  Arr<const int32_t> sizes;           // (1..names->numvar) components of the reported variables
  const CharArray* BVTP = nullptr;    // their type letters
  const ResultNames* names = nullptr;
};

struct ProgramPassServices : PassServices {
  int32_t AXSUN = 0;                           // the Auxiliary Statement file
  equations::EquationArgs* eqargs = nullptr;   // the groups' argument list
  EquationSystemArgs* system = nullptr;        // SSEQB's arguments
  EquationSystemParts* parts = nullptr;        // SSEQB's writers and solve
  // The sizes of MMNZ and MMNZ1 the solve found it needs (its redo words).
  const int32_t* NWMNZ = nullptr;
  const int32_t* NWMNZ1 = nullptr;
  ColumnTables* columns = nullptr;             // the accumulation of a column
  RunFiles* files = nullptr;                   // the run's files (EN, PN, XAC units and flags)
  ExtrapolationTables* extrap = nullptr;       // what ZVPEXT passes on
  bool xacwrt = false;                         // something was written to the XAC file
  // The step solution of a column: ZVPBU's arguments (the pass's words are
  // set here), the set tables of the generated backsolves M00012 and the
  // status letters of the variables moved by SSVFTS.
  FullStepArgs* full = nullptr;
  const generated::SetTables* sets = nullptr;
  int32_t NUMVC = 0;
  const CharArray* VCST = nullptr;
  // The model and the closure set-up: with both, the first solve after the
  // memory plan joins the step's tables (driver/step_equations.hpp) and
  // sets eqargs; ZVPRS then prepares every solve.
  ModelState* model = nullptr;
  EnvironmentSetup* env = nullptr;  // the complementarity checks also change its closure counts
  // The update (driver/step_update.cpp): the data units and version words
  // of the pass (PassExtras), through which ZVOCUF, the update groups'
  // statement records and ZVCDF("u") work.
  PassExtras* extras = nullptr;

  void step_preparation(RunState& s, PassWords& w, Chr err) override;
  void equation_group(int32_t g, RunState& s, PassWords& w, Chr err) override;
  void organise_and_solve(RunState& s, PassWords& w, Chr err) override;
  void reallocate_store(RunState& s, PassWords& w, Chr err) override;
  void rewind_ewk(RunState& s, PassWords& w, Chr err) override;
  void prepare_pn(RunState& s, PassWords& w, Chr err) override;
  void rewind_pn_en(RunState& s, PassWords& w, Chr err) override;
  void column_handoff(int32_t col, RunState& s, PassWords& w, Chr err) override;
  void column_solution(int32_t col, RunState& s, PassWords& w, Chr err) override;
  void pack(int32_t col, RunState& s, PassWords& w, Chr err) override;
  void change_record(RunState& s, PassWords& w, Chr err) override;
  void accumulate(int32_t col, RunState& s, PassWords& w, Chr err) override;
  void column_results(int32_t col, RunState& s, PassWords& w, Chr err) override;
  void save_coefficients(RunState& s, PassWords& w, Chr err) override;
  void raise_read_limits(RunState& s, PassWords& w, Chr err) override;
  void update(RunState& s, PassWords& w, Chr err) override;
  void update_in_memory(RunState& s, PassWords& w, Chr err) override;
  void data_work_file(RunState& s, PassWords& w, Chr err) override;
  void delete_temporary_bcv(RunState& s, PassWords& w, Chr err) override;
  void close_data_files(RunState& s, PassWords& w, Chr err) override;
  // The "STLS" block of an individual solution (driver/step_columns.cpp).
  void individual_solution(RunState& s, PassWords& w, Chr err) override;
  // The approximate complementarity run (driver/complementarity_pass.cpp):
  // the states after a singular matrix, and the state checks and step
  // control after every step.
  void complementarity_states(RunState& s, PassWords& w, Chr err) override;
  void complementarity_checks(RunState& s, PassWords& w, Chr err) override;

 private:
  // The update groups of the pass with their updated-data writes on or off.
  void update_groups(RunState& s, PassWords& w, bool writes, Chr err);
};

// The program's parts of SSEQB: the Equations file (given its inputs), the
// Newton-term report, the solve ZVSIM (given its arguments and state;
// MMNZSM from its too-small-store word) and the solution echo ZVESL (given
// the full-step arguments).  Without their tables they do nothing, but the
// sort of a redone writing pass, which the solve cannot do without: it
// stops as a fault of the program.
struct ProgramEquationParts : EquationSystemParts {
  EquationSystemArgs* system = nullptr;
  EquationsFileInputs* file = nullptr;
  StepSolveArgs* solve_args = nullptr;
  StepSolveState* solve_state = nullptr;
  const FullStepArgs* full = nullptr;
  int32_t SLXUN = 0;
  void write_equations_file(Chr err) override;
  void sort_as_equations_file(Chr err) override;
  void newton_terms(Chr err) override;
  void solve(Chr err) override;
  void echo_solution(Chr err) override;
};
ProgramEquationParts& program_equation_parts();

// The program's set, used by MainPhases without services of its own.
ProgramPassServices& program_pass_services();

}  // namespace qm
