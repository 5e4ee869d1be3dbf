// The loop-test harness: a set of phases of the same shape as MainPhases
// that records every phase it is asked to run, with the loop counters at
// that moment, and does what the test scripts (Newton corrections, a redo
// with a larger store, the singular-system fallback, rejected
// subintervals, the accepted ends of automatic accuracy).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/loops.hpp"
#include "driver/phases.hpp"
#include "driver/run_state.hpp"
#include "includes/run_words.hpp"

namespace qm::drivertest {

struct PhaseCall {
  std::string phase;
  int32_t KSINT, KMSTSL, ISTEP, KSTEPA, NSTEP;
  bool PRELIM, EXTPAS, XTRSTP;
  double SISTRT, SIEND;
  bool PRELST;  // the shared preliminary-step word at that moment
};

struct ScriptedPhases {
  std::vector<PhaseCall> calls;
  // Scripts: each may change the state; step_end's answer by default tail.
  std::function<StepNext(RunState&)> on_step_end;
  std::function<void(RunState&)> on_solve;
  // A solve that fails as the script says (the error string set here).
  std::function<void(RunState&, Chr)> solve_failure;
  // Run at the end of each subinterval after the default (SISTRT := SIEND
  // without automatic accuracy unless SNGMOD).
  std::function<void(RunState&)> on_end_of_subinterval;
  // A phase that fails: its name and the code it leaves.
  std::string fail_in, fail_code = "E-Scripted failure";

  void note(const char* name, RunState& s, Chr err) {
    calls.push_back({name, s.KSINT, s.KMSTSL, s.ISTEP, s.KSTEPA, s.NSTEP, s.PRELIM, s.EXTPAS,
                     s.XTRSTP, s.SISTRT, s.SIEND, run_words::PRELST});
    if (fail_in == name) err.assign(fail_code);
    // A loop that never ends stops the test instead of hanging it.
    if (calls.size() > 100000) err.assign("E-Scripted run does not end");
  }
  void preliminary_tables(RunState& s, Chr e) { note("preliminary_tables", s, e); }
  void ZVBPRE(RunState& s, Chr e) { note("ZVBPRE", s, e); }
  void rewind_ewk(RunState& s, Chr e) { note("rewind_ewk", s, e); }
  void ZVNEWT(RunState& s, Chr e) { note("ZVNEWT", s, e); }
  void first_flags(RunState& s, Chr e) { note("first_flags", s, e); }
  void step_flags(RunState& s, Chr e) { note("step_flags", s, e); }
  void bcv_start(RunState& s, Chr e) { note("bcv_start", s, e); }
  void reads_formulas(RunState& s, Chr e) { note("reads_formulas", s, e); }
  void extras_levels(RunState& s, Chr e) { note("extras_levels", s, e); }
  void coefficient_files(RunState& s, Chr e) { note("coefficient_files", s, e); }
  void memory_plan(RunState& s, Chr e) { note("memory_plan", s, e); }
  void allocate_store(RunState& s, Chr e) { note("allocate_store", s, e); }
  void equations(RunState& s, Chr e) { note("equations", s, e); }
  void solve(RunState& s, Chr e) {
    note("solve", s, e);
    if (on_solve) on_solve(s);
    if (solve_failure) solve_failure(s, e);
  }
  StepNext step_end(RunState& s, Chr e) {
    note("step_end", s, e);
    return on_step_end ? on_step_end(s) : StepNext::tail;
  }
  void ZVCPEP(RunState& s, Chr e) { note("ZVCPEP", s, e); }
  void ZVCPPR(CChr which, RunState& s, Chr e) {
    note(eq(which, "approx") ? "ZVCPPR approx" : "ZVCPPR accurate", s, e);
  }
  void end_of_subinterval(RunState& s, Chr e) {
    note("end_of_subinterval", s, e);
    if (!s.AUTOAC && !s.SNGMOD) s.SISTRT = s.SIEND;
    if (on_end_of_subinterval) on_end_of_subinterval(s);
  }
  // The accurate run controls no step lengths.
  void accurate_run(RunState& s, Chr e) {
    note("accurate_run", s, e);
    s.CPSCTL = false;
  }

  // The calls of one phase.
  std::vector<PhaseCall> of(const std::string& name) const {
    std::vector<PhaseCall> v;
    for (const PhaseCall& c : calls)
      if (c.phase == name) v.push_back(c);
    return v;
  }
};

}  // namespace qm::drivertest
