// The phases of the main program's loops: the entry points through which
// run_loops (driver/loops.hpp) reaches the work of a subinterval, a cycle
// and a step.  MainPhases is the program's own set; the loop tests drive the
// same loops with a scripted set of the same shape.
//
// Every phase takes the run state by reference and the error string last;
// it changes only the run-state words its description names.  An "E" in the
// error string on return makes the loops leave to the propagating error
// exit at once.
//
// Entry points of the loops (where later parts of the program plug in):
//   B.1  subinterval head           B.5  redone subinterval (EQWUSE set)
//   C    cycle head                 D    step head
//   D.8  Newton correction          E.14 equations again, larger store
//   E.15 the solve again            F.6  cycle tail
//   4.121 end of a subinterval, end of the run, error exit (main_program.cpp)
//
// The phases, in the order a step runs them:
//   preliminary_tables  D.3  SSMP and the coefficient work table at size 1
//   ZVBPRE              D.2  per-run resets at the preliminary step
//   rewind_ewk          D.5  rewind the equations work file (EQWSAV)
//   ZVNEWT              D.6  pass header and the Newton corrections of the cycle
//   first_flags         E.1  the first flags of the step and its echo switch
//   step_flags          E.4  remaining flags, file-set numbers, HA echo
//   bcv_start           E.7  start from an existing BCV file (OLDEQF)
//   reads_formulas      E.8  reads and formulas; closure, shocks, subtotals once
//   extras_levels       E.9  extra statements, levels, CPU report
//   coefficient_files   E.10 SLC/CVL file; the extra step's UDC values
//   memory_plan         E.11 after the preliminary step
//   allocate_store      E.13 the sparse equation store, once a run
//   equations           E.14 the shocks and closure of the step, equation groups
//   solve               E.15 solve, backsolve, update; the final cycle's results
//                            (in the extrapolation cycle, E.2, it first writes
//                            "Beginning the extrapolation" and readies the PN file)
//   step_end            E.16 CPU report, Newton correction, redo decision
//   ZVCPEP / ZVCPPR     B.8  complementarity-run set-up
//   end_of_subinterval  F.7  Part of the end of a subinterval: sets SIREJ when
//                            automatic accuracy rejects it and, without
//                            automatic accuracy, SISTRT := SIEND unless SNGMOD
//   accurate_run        G.2  prepares the accurate complementarity run
#pragma once

#include <cstdint>

#include "driver/pass_words.hpp"
#include "driver/run_state.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct StatementRun;
struct PassExtras;
struct ModelState;
struct EnvironmentSetup;
struct PassServices;

// What the end of a step asks for (E.16).
enum class StepNext {
  tail,        // the step is over: the step-loop tail (F)
  newton,      // a Newton correction: D.8
  redo_store,  // the store was reallocated larger: E.14
  redo_solve,  // first pass from an old Equations file, store reallocated: E.15 again
  end_of_run,  // the run does not simulate, or the closure asked to stop: the end of the run
  internal,    // an inconsistency of the main program (the error string holds its code)
  // For both redos the loops count the allocation (MMNZAN) and write the
  // "Redoing ..." line; step_end has reallocated the store.
};

// The program's own phases.  The extrapolation cycle has no phase of its
// own: its start ("Beginning the extrapolation" and the PN work file) is
// the head of the solve phase (pass_solve).
struct MainPhases {
  // What the real phases work on besides the run state.
  CoefficientTables* cs = nullptr;  // the model's coefficient tables (ZVBPRE)
  int32_t NXRCM = 0, NXICM = 0;     // next free places of the coefficient memory
  int32_t NSSMP = 0;                // subset-map places in use
  // The statement run through which the step's READ, WRITE and DISPLAY
  // statements and the extra statements' actions are carried out (data
  // units, display settings, run words); set up once at preparation.
  StatementRun* run = nullptr;
  // What the BCV start, the extra statements and the levels of a pass read
  // besides the run state (driver/pass_extras.hpp); set up at preparation.
  PassExtras* extras = nullptr;
  // The model as the preparation left it (driver/model_state.hpp): the
  // Auxiliary files, the fixed tables, the program's own files, the data
  // units and the sweep words.  Without it the reads and formulas and the
  // memory plan do nothing (the loop tests).
  ModelState* model = nullptr;
  // The tables of the closure and shock phases (driver/phases_environment.hpp).
  EnvironmentSetup* env = nullptr;
  // The words of a pass and the routines its equations, solve and end of
  // step call (driver/pass_control.hpp); without services of its own the
  // program's set (driver/program_pass_services.hpp) is used.  The heading
  // marks the needed variables among NUMVC names VCNM in VNEED.
  PassWords pass;
  PassServices* services = nullptr;
  int32_t NUMVC = 0;
  const CharArray* VCNM = nullptr;
  CharArray* VNEED = nullptr;

  void preliminary_tables(RunState& s, Chr err);
  void ZVBPRE(RunState& s, Chr err);
  void rewind_ewk(RunState& s, Chr err);
  void ZVNEWT(RunState& s, Chr err);
  void first_flags(RunState& s, Chr err);
  void step_flags(RunState& s, Chr err);
  void bcv_start(RunState& s, Chr err);
  void reads_formulas(RunState& s, Chr err);
  void extras_levels(RunState& s, Chr err);
  void coefficient_files(RunState& s, Chr err);
  void memory_plan(RunState& s, Chr err);
  void allocate_store(RunState& s, Chr err);
  void equations(RunState& s, Chr err);
  void solve(RunState& s, Chr err);
  StepNext step_end(RunState& s, Chr err);
  void ZVCPEP(RunState& s, Chr err);
  void ZVCPPR(CChr which, RunState& s, Chr err);
  void end_of_subinterval(RunState& s, Chr err);
  void accurate_run(RunState& s, Chr err);

  // The run's closure, shocks and subtotals, set up once at the first
  // place the reads and formulas (or the extra statements) allow: the
  // closure (ZVEN; sets CLSTOP when the run is to end after it), the shocks
  // (ZVSHK; writes the shock work file; then a Display file waiting beside
  // an existing file takes its name, and a log held till then is made) and
  // the subtotals (FXUIST; returns in NSUBCT the number of subtotal columns
  // it set up).
  bool CLSTOP = false;
  void set_up_closure(RunState& s, Chr err);
  void set_up_shocks(RunState& s, Chr err);
  void set_up_subtotals(RunState& s, int32_t& NSUBCT, Chr err);

  // At the closure point, before the closure: the layout of the condensed
  // system (ZVPREQ, ZVCVC; driver/condensed_system.hpp); and, kind "svi"
  // or "cli", the Set/Variable or Closure Information file under its name
  // of the run options (the latter after the closure).
  void condensed_layout(RunState& s, Chr err);
  void information_file(CChr kind, Chr err);
  // At the closure point of a run that only writes the Equations file and
  // has no closure: the condensed variables' tables of the environment,
  // every column of which the equations and their file hold.
  void equations_file_columns(RunState& s, Chr err);
};

}  // namespace qm
