// The results at the end of a run that simulated: which are written, in
// what order, and that a failure stops the rest.
#include "driver/run_results.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Drives run_results with a scripted set of callees that write nothing and only record their names
// in call order. The tests compare that list with the one expected from the run's state and words.
// Setting fail_in makes one callee leave an error, which shows where the sequence stops.
struct ScriptedResults : RunResultsCalls {
  std::vector<std::string> calls;
  std::string fail_in;
  void note(const char* name, Chr err) {
    calls.push_back(name);
    // The name is recorded before the error is set, so a failing callee still appears in calls;
    // the others leave err untouched.
    if (fail_in == name) err.assign("E-Scripted failure");
  }
  void kept_results(RunState&, Chr e) override { note("kept", e); }
  void variable_types(Chr e) override { note("vctp", e); }
  void udc_files(Chr e) override { note("udc", e); }
  void accuracy_summary(RunState&, Chr e) override { note("summary", e); }
  void final_levels(Chr e) override { note("levels", e); }
  void levels_blocks(Chr e) override { note("stlv", e); }
  void complementarity_end(Chr e) override { note("cpend", e); }
};

using Calls = std::vector<std::string>;

TEST(RunResults, WhatIsWrittenFollowsTheRunsWords) {
  struct Case {
    bool autoac, dosim, xtrawn;
    int32_t nsubin;
    bool levcal, levout;
    int32_t numcp;
    Calls calls;
  } cases[] = {
      // The instance's simulation: one subinterval, levels without blocks.
      {false, true, false, 1, true, false, 0, {"vctp", "levels"}},
      {false, true, false, 1, false, true, 1, {"vctp"}},  // no levels: no blocks, no states
      {true, true, true, 3, true, true, 2,
       {"kept", "vctp", "udc", "summary", "levels", "stlv", "cpend"}},
      {false, true, false, 4, false, false, 0, {"vctp", "summary"}},
      {false, false, false, 4, false, false, 0, {}},
  };
  // LEVCAL governs both level outputs: with it off, LEVOUT on and NUMCP 1, only vctp runs. The
  // summary appears at 3 and 4 subintervals but not at 1, and without DOSIM even 4 subintervals
  // write nothing.
  for (const Case& c : cases) {
    RunState s;
    s.AUTOAC = c.autoac;
    s.DOSIM = c.dosim;
    s.XTRAWN = c.xtrawn;
    s.NSUBIN = c.nsubin;
    RunResultsWords w;
    w.LEVCAL = c.levcal;
    w.LEVOUT = c.levout;
    w.NUMCP = c.numcp;
    ScriptedResults r;
    ErrText err;
    run_results(s, w, r, err);
    EXPECT_EQ(err.trimmed(), "");
    EXPECT_EQ(r.calls, c.calls) << c.autoac << c.nsubin << c.levcal;
  }
}

TEST(RunResults, AFailureStopsTheRest) {
  RunState s;
  // These words would also call for the summary, the levels and their blocks, so their absence
  // from the list is due to the failure alone.
  s.AUTOAC = s.DOSIM = s.XTRAWN = true;
  s.NSUBIN = 2;
  RunResultsWords w;
  w.LEVCAL = w.LEVOUT = true;
  ScriptedResults r;
  r.fail_in = "udc";
  ErrText err;
  run_results(s, w, r, err);
  EXPECT_EQ(err.trimmed(), "E-Scripted failure");
  EXPECT_EQ(r.calls, (Calls{"kept", "vctp", "udc"}));
}

}  // namespace
}  // namespace qm
