// The equations of a step as the program runs them: the preparation of a
// solve (ZVPRS) over the closure, the shock work file and the subtotal work
// file, and the one argument list of the six equation groups, both over the
// run's tables (JVINC5, JVINC5B, ZVMNZ) and the model's fixed tables.
//
// The tables are joined once, at the first solve after the memory plan and
// the closure (join_step_equations); every solve then only sets the words of
// the pass (prepare_solve) and the store, which a reallocation may have
// moved (refresh_store).
//
// | table | index range | meaning |
// |---|---|---|
// | VARSZ, VCOFF | 1..NUMVC model variables | components; column offset within the condensed columns (condensed variables only) |
// | EQROFF | 1..NUMEQ equations | row offset within the condensed rows (condensed equations only) |
// | types | 1..NVAR condensed variables | change-type letters |
#pragma once

#include <cstdint>
#include <vector>

#include "closure/step_preparation.hpp"
#include "driver/run_state.hpp"
#include "driver/pass_words.hpp"
#include "model/equations/equation_args.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct ModelState;
struct EnvironmentSetup;
struct RunFiles;

struct StepEquationTables {
  bool joined = false;
  int32_t NROW = 0, NCOL = 0;  // rows and columns of the condensed system
  Array<int32_t> VARSZ, VCOFF, EQROFF;
  Array<char> types;
  Text<77> desc;
  StepPrepArgs prep;
  equations::EquationArgs eq;
  const RunFiles* files = nullptr;  // the program's own files (the new Equations file)
  // The first step's shocks taken whole and their right-hand sides, made
  // only when the modified system of a structurally singular LHS may make
  // the run one Euler step (whole_shock_needed): XWHOLE (MMNCOL), WHOLE
  // (MMNROW, 0:MMSBT).
  bool whole_shock_needed = false;
  std::vector<float> xwhole, whole;
};

// The step tables of the run (one set).
StepEquationTables& step_equation_tables();

// Joins the tables: offsets from the model's variables and equations, the
// condensed variables and closure from the environment set-up, the column
// tables of JVINC5 (viewed with solution columns 0..MMSBT), the row buffer
// of JVINC5B.  Errors: "E-Simulation tables not allocated" when the memory
// plan has not allocated them for the system's size (internal).
void join_step_equations(ModelState& m, const EnvironmentSetup& e, StepEquationTables& t,
                         Chr err);

// Whether the run simulates and its new Equations file is still to be
// written (SSEQB's NEWEQF).
bool equations_file_pending(const StepEquationTables& t, const RunState& s);

// Whether the run simulates and has written its new Equations file
// (SSEQB's EQWRIT).
bool equations_file_written(const StepEquationTables& t, const RunState& s);

// The words of this solve (step, pass, subinterval, Newton choice, the
// reduced-mode flag) into ZVPRS's arguments and the equation groups' step
// context, then ZVPRS.  A simulation's solve that writes the Equations file
// (writes_equations_file) is assembled in full mode: every column, every
// condensed variable needed, as the file holds the system before any
// closure; the solve then forms its right-hand sides and reduces it.  So
// is that pass assembled again with a larger store
// (redoes_equations_file_pass), which the file's writing has sorted.
void prepare_solve(StepEquationTables& t, const RunState& s, const PassWords& w, Chr err);

// The sparse equation store as ZVMNZ holds it now, for the equation groups.
void refresh_store(StepEquationTables& t, int32_t spill_unit);

}  // namespace qm
