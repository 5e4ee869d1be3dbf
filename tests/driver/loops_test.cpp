// The subinterval, solution and step loops driven with scripted phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "driver/loops.hpp"
#include "driver/scripted_phases.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

using drivertest::PhaseCall;
using drivertest::ScriptedPhases;

struct Loops : ::testing::Test {
  coretest::StartedRun started;
  coretest::Screen& screen = started.screen;
  RunState s;
  ScriptedPhases p;
  int32_t debg[200] = {};
  ErrText err;
  Text<1> ssl = "a", sup = "a";

  LoopEnd run() {
    loop_setup(s, ssl, sup);
    const LoopEnd e = run_loops(s, p, Arr<int32_t>(debg, 200), err);
    if (e == LoopEnd::propagate && p.fail_in.empty()) ADD_FAILURE() << err.str();
    return e;
  }
  void method(const char* m, std::vector<int32_t> steps, bool extrap) {
    s.METHOD = m;
    s.NMSOL = static_cast<int32_t>(steps.size());
    for (size_t k = 0; k < steps.size(); ++k) s.MSTSL[k] = steps[k];
    s.EXTRAP = extrap;
  }
  // The step numbers of the passes of each cycle (from the pass headers).
  std::vector<std::vector<int32_t>> steps_per_cycle(int32_t ksint = 1) const {
    std::vector<std::vector<int32_t>> v;
    for (const PhaseCall& c : p.of("ZVNEWT")) {
      if (c.KSINT != ksint) continue;
      if (static_cast<int32_t>(v.size()) < c.KMSTSL) v.resize(c.KMSTSL);
      v[c.KMSTSL - 1].push_back(c.ISTEP);
    }
    return v;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : screen.lines())
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(Loops, GraggTwoFourSixWithExtrapolation) {
  method("gragg", {2, 4, 6}, true);
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  EXPECT_EQ(err.first(), ' ');
  const auto c = steps_per_cycle();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(c[1], (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c[2], (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(c[3], (std::vector<int32_t>{1}));
  // Only the fourth cycle extrapolates (its one solve); only step 0 is the
  // preliminary one.
  int extrapolating = 0;
  for (const PhaseCall& k : p.of("solve"))
    if (k.EXTPAS) {
      ++extrapolating;
      EXPECT_EQ(k.KMSTSL, 4);
    }
  EXPECT_EQ(extrapolating, 1);
  ASSERT_EQ(p.of("memory_plan").size(), 1u);
  EXPECT_TRUE(p.of("memory_plan")[0].PRELIM);
  EXPECT_EQ(p.of("preliminary_tables").size(), 1u);
  // The builders' preliminary-step word follows the run state's.
  for (const PhaseCall& c : p.calls) EXPECT_EQ(c.PRELST, c.PRELIM) << c.phase << " " << c.ISTEP;
  EXPECT_TRUE(p.of("preliminary_tables")[0].PRELST);
  // The second and third solutions take over the first step: no reads.
  for (const PhaseCall& r : p.of("reads_formulas")) EXPECT_TRUE(r.KMSTSL == 1 || r.ISTEP > 1);
  EXPECT_EQ(p.of("reads_formulas").size(), 4u + 4u + 6u);
  EXPECT_EQ(p.of("solve").size(), 3u + 5u + 7u + 1u);
  EXPECT_EQ(p.of("end_of_subinterval").size(), 1u);
  EXPECT_EQ(count("Beginning subinterval"), 0);
  EXPECT_TRUE(eq(ssl, "a"));  // three solutions in one subinterval keep SSL
}

TEST_F(Loops, OneSolutionEndsItsSecondCycleAfterTheResults) {
  method("euler", {3}, false);
  s.CPUREP = true;
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  const auto c = steps_per_cycle();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0], (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(c[1], (std::vector<int32_t>{1}));
  // Cycle 2: the first flags and the solve, nothing else of a step.
  std::vector<std::string> cycle2;
  for (const PhaseCall& k : p.calls)
    if (k.KMSTSL == 2) cycle2.push_back(k.phase);
  EXPECT_EQ(cycle2, (std::vector<std::string>{"ZVBPRE", "ZVNEWT", "first_flags", "solve"}));
  EXPECT_EQ(count("[CPU for all of this 3-step calculation is"), 1);
  EXPECT_TRUE(eq(ssl, "n"));
  EXPECT_TRUE(eq(sup, "n"));
}

TEST_F(Loops, ExtraStepFollowsEachSolutionButNotTheExtrapolation) {
  method("euler", {1, 2, 3}, true);
  s.XTRAWN = true;
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  std::vector<std::pair<int32_t, int32_t>> extra;  // (cycle, ISTEP) of the extra steps
  for (const PhaseCall& c : p.of("ZVNEWT"))
    if (c.XTRSTP) extra.emplace_back(c.KMSTSL, c.ISTEP);
  EXPECT_EQ(extra, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(count("[Doing extra pass to get updated coefficient values"), 3);
  // The extra step ends after its coefficient values: no equations, no solve.
  for (const PhaseCall& c : p.of("equations")) EXPECT_FALSE(c.XTRSTP);
  for (const PhaseCall& c : p.of("solve")) EXPECT_FALSE(c.XTRSTP);
}

TEST_F(Loops, ThreeSubintervalsEndAtExactlyOne) {
  method("euler", {2}, false);
  s.NSUBIN = 3;
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  const auto ends = p.of("end_of_subinterval");
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].SISTRT, 0.0);
  EXPECT_EQ(ends[1].SISTRT, 1.0 / 3);
  EXPECT_EQ(ends[2].SISTRT, 2.0 / 3);
  EXPECT_EQ(ends[2].SIEND, 1.0);
  // The end after the last subinterval writes the simulation's results.
  EXPECT_TRUE(s.SIMEND);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(count(" +++>  Beginning subinterval number " + std::to_string(k) + "."), 1);
  // The preliminary step only at the first start.
  EXPECT_EQ(p.of("memory_plan").size(), 1u);
  EXPECT_EQ(steps_per_cycle(2)[0], (std::vector<int32_t>{1, 2}));
}

TEST_F(Loops, AutomaticAccuracyLastEndIsTheSinglePrecisionMark) {
  for (const auto& [end, subintervals] :
       std::vector<std::pair<double, size_t>>{{0.9999996, 2}, {0.9999994, 3}}) {
    RunState fresh;
    s = fresh;
    p = ScriptedPhases();
    method("euler", {1}, false);
    s.AUTOAC = true;
    s.NSUBIN = 2;
    const double next_end = end;
    p.on_end_of_subinterval = [next_end](RunState& r) {
      r.SISTRT = r.SIEND;
      r.SIEND = r.KSINT == 1 ? next_end : 1.0;
    };
    ASSERT_EQ(run(), LoopEnd::end_of_run);
    const auto ends = p.of("end_of_subinterval");
    ASSERT_EQ(ends.size(), subintervals) << end;
    EXPECT_EQ(ends[1].SIEND, subintervals == 2 ? 1.0 : end);
  }
}

TEST_F(Loops, SingularFirstPassLeavesOneSolutionAndOneSubinterval) {
  method("gragg", {2, 4, 6}, true);
  s.NSUBIN = 3;
  p.on_solve = [](RunState& r) {
    if (r.KSINT == 1 && r.KMSTSL == 1 && r.ISTEP == 1 && !r.SNGMOD) {
      r.SNGMOD = true;
      r.METHOD = "euler";
      r.NSTEP = 1;
      r.NMSOL = 1;
      r.NSUBIN = 1;
      r.AUTOAC = false;
      r.NSTPB = 1;
      r.MSTSL[1] = 0;
      r.MSTSL[2] = 0;
      r.NMSTSL = 2;
      r.EXTRAP = false;
      r.SISTRT = 1.0;
    }
  };
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  const auto c = steps_per_cycle();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0], (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(c[1], (std::vector<int32_t>{1}));
  for (const PhaseCall& k : p.calls) EXPECT_FALSE(k.EXTPAS) << k.phase;
  EXPECT_EQ(p.of("end_of_subinterval").size(), 1u);
  for (const PhaseCall& k : p.calls) EXPECT_EQ(k.KSINT, 1);
}

TEST_F(Loops, NewtonCorrectionAndRedoWithALargerStore) {
  method("euler", {2}, false);
  int ends = 0;
  p.on_step_end = [&ends](RunState& r) {
    ++ends;
    if (r.KMSTSL == 1 && r.ISTEP == 1 && ends == 1) return StepNext::redo_store;
    if (r.KMSTSL == 1 && r.ISTEP == 2 && r.KSTEPA == 2) return StepNext::newton;
    return StepNext::tail;
  };
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  // The pass header once per step; the correction counts in KSTEPA only.
  EXPECT_EQ(steps_per_cycle()[0], (std::vector<int32_t>{0, 1, 2}));
  std::vector<std::pair<int32_t, int32_t>> solves;
  for (const PhaseCall& c : p.of("solve"))
    if (c.KMSTSL == 1) solves.emplace_back(c.ISTEP, c.KSTEPA);
  EXPECT_EQ(solves, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 1}, {2, 2}, {2, 3}}));
  EXPECT_EQ(count(" ---> Beginning a Newton correction"), 1);
  EXPECT_EQ(count(" (Redoing submatrices with MMNZ allocation number 2.)"), 1);
  // The redo repeats the equations, not the reads and formulas.
  int eq1 = 0, rf1 = 0;
  for (const PhaseCall& c : p.of("equations")) eq1 += c.ISTEP == 1 && c.KMSTSL == 1;
  for (const PhaseCall& c : p.of("reads_formulas")) rf1 += c.ISTEP == 1 && c.KMSTSL == 1;
  EXPECT_EQ(eq1, 2);
  EXPECT_EQ(rf1, 1);
}

TEST_F(Loops, FirstPassFromAnOldEquationsFileRepeatsOnlyTheSolve) {
  method("euler", {1}, false);
  s.OLDEQF = true;
  int ends = 0;
  p.on_step_end = [&ends](RunState&) { return ++ends == 1 ? StepNext::redo_solve : StepNext::tail; };
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  // The preliminary step and the first step start from the BCV file.
  EXPECT_EQ(p.of("bcv_start").size(), 2u);
  EXPECT_TRUE(p.of("reads_formulas").empty());
  EXPECT_TRUE(p.of("equations").empty());
  EXPECT_EQ(p.of("memory_plan").size(), 1u);
  EXPECT_EQ(p.of("solve").size(), 3u);  // step 1 twice, the final cycle
  EXPECT_EQ(count(" (Redoing simulation with MMNZ allocation number 2.)"), 1);
}

TEST_F(Loops, RedoneSubintervalNeverRepeatsThePreliminaryStep) {
  method("euler", {1}, false);
  s.AUTOAC = true;
  int ends = 0;
  // The first start is rejected and halved; then each end is accepted.
  p.on_end_of_subinterval = [&ends](RunState& r) {
    if (++ends == 1) {
      r.SIREJ = true;
      r.SIEND = 0.5;
      return;
    }
    r.SISTRT = r.SIEND;
    r.SIEND = 1.0;
  };
  // The equation routines count the entries they save for the redo, which
  // fit into the store.
  const int32_t mmnz = ZVMNZ::MMNZ;
  ZVMNZ::MMNZ = 10;
  p.on_solve = [](RunState& r) {
    if (r.EQWSAV) r.EQWNZ = 5;
  };
  const LoopEnd end = run();
  ZVMNZ::MMNZ = mmnz;
  ASSERT_EQ(end, LoopEnd::end_of_run);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(count(" +++>  Redoing subinterval number 1."), 1);
  EXPECT_EQ(count(" +++>  Beginning subinterval number 1."), 1);
  EXPECT_EQ(count(" +++>  Beginning subinterval number 2."), 1);
  EXPECT_EQ(p.of("memory_plan").size(), 1u);
  // Subinterval 1 is solved twice, but read once: its redone start takes
  // the first step from the equations work file.
  int solves1 = 0, reads1 = 0;
  for (const PhaseCall& c : p.of("solve")) solves1 += c.KSINT == 1;
  for (const PhaseCall& c : p.of("reads_formulas")) reads1 += c.KSINT == 1 && !c.PRELIM;
  EXPECT_EQ(solves1, 4);  // the step and the final cycle, twice
  EXPECT_EQ(reads1, 1);
  // The left-hand side is saved in the first start's steps 0 and 1 and in
  // the second subinterval's step 1, never in the redone start.
  std::vector<std::pair<int32_t, int32_t>> saves;
  for (const PhaseCall& c : p.of("rewind_ewk")) saves.emplace_back(c.KSINT, c.ISTEP);
  EXPECT_EQ(saves, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 1}, {2, 1}}));
}

// With nothing saved in the equations work file the redone start computes
// its first step again.
TEST_F(Loops, RedoneSubintervalWithoutASavedStepReadsAgain) {
  method("euler", {1}, false);
  s.AUTOAC = true;
  int ends = 0;
  p.on_end_of_subinterval = [&ends](RunState& r) {
    if (++ends == 1) {
      r.SIREJ = true;
      r.SIEND = 0.5;
      return;
    }
    r.SISTRT = r.SIEND;
    r.SIEND = 1.0;
  };
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  EXPECT_EQ(ends, 3);
  int reads1 = 0;
  for (const PhaseCall& c : p.of("reads_formulas")) reads1 += c.KSINT == 1 && !c.PRELIM;
  EXPECT_EQ(reads1, 2);
  EXPECT_EQ(p.of("memory_plan").size(), 1u);
}

// A singular left-hand side after the first step of a pass under automatic
// accuracy: the error is dropped, the subinterval ends (rejected by the
// accuracy check) and is redone.  At a first step, or without automatic
// accuracy, the error goes to the error exit.
TEST_F(Loops, SingularLaterStepUnderAutomaticAccuracyRedoesTheSubinterval) {
  struct Case {
    const char* what;
    bool autoac;
    int32_t at_step;
    bool redone;
  };
  const Case cases[] = {
      {"automatic accuracy, step 2", true, 2, true},
      {"automatic accuracy, step 1", true, 1, false},
      {"no automatic accuracy, step 2", false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s = RunState();
    p = ScriptedPhases();
    err = " ";
    screen.out.clear();
    method("euler", {2, 4, 6}, true);
    s.AUTOAC = c.autoac;
    bool singular = true;  // the first solve of the step only
    p.solve_failure = [&](RunState& r, Chr e) {
      if (!singular || r.ISTEP != c.at_step || r.EXTPAS) return;
      singular = false;
      r.LHSSNG = true;
      e.assign("E-LHS numerically singular");
    };
    int ends = 0;
    std::vector<bool> singular_at_end;
    p.on_end_of_subinterval = [&](RunState& r) {
      singular_at_end.push_back(r.LHSSNG);
      r.SIREJ = r.LHSSNG;  // the accuracy check rejects it
      if (++ends == 1 && r.LHSSNG) return;
      r.SISTRT = 1.0;
    };
    loop_setup(s, ssl, sup);
    const LoopEnd end = run_loops(s, p, Arr<int32_t>(debg, 200), err);
    if (!c.redone) {
      EXPECT_EQ(end, LoopEnd::propagate);
      EXPECT_TRUE(eq(err, "E-LHS numerically singular"));
      EXPECT_EQ(ends, 0);
      EXPECT_EQ(count("(Will redo this subinterval"), 0);
      continue;
    }
    ASSERT_EQ(end, LoopEnd::end_of_run);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(count(" (Will redo this subinterval to try to avoid this singularity.)"), 1);
    EXPECT_EQ(count(" +++>  Redoing subinterval number 1."), 1);
    EXPECT_EQ(singular_at_end, (std::vector<bool>{true, false}));
    // The singular step has no end of step; the subinterval ended right
    // after it.
    const std::vector<PhaseCall>& k = p.calls;
    auto at = std::find_if(k.begin(), k.end(), [](const PhaseCall& x) {
      return x.phase == "end_of_subinterval";
    });
    ASSERT_NE(at, k.end());
    ASSERT_NE(at, k.begin());
    EXPECT_EQ((at - 1)->phase, "solve");
    EXPECT_EQ((at - 1)->ISTEP, 2);
    EXPECT_EQ((at - 1)->KMSTSL, 1);
  }
}

TEST_F(Loops, ComplementarityApproximateThenAccurateRun) {
  method("euler", {2}, false);
  s.CPAPRQ = true;
  debg[182 - 1] = 1;  // no step control
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  std::vector<std::string> set_up;
  for (const PhaseCall& c : p.calls)
    if (c.phase.rfind("ZVCP", 0) == 0 || c.phase == "accurate_run") set_up.push_back(c.phase);
  EXPECT_EQ(set_up, (std::vector<std::string>{"ZVCPPR approx", "accurate_run"}));
  EXPECT_TRUE(s.CPACCR);
  EXPECT_FALSE(s.CPAPPR);
  EXPECT_EQ(p.of("memory_plan").size(), 1u);
  for (const PhaseCall& c : p.calls) EXPECT_EQ(c.KSINT, 1);
  EXPECT_EQ(p.of("end_of_subinterval").size(), 2u);
}

TEST_F(Loops, StepControlledApproximateRunGoesOnUntilItIsDone) {
  method("euler", {1}, false);
  s.CPAPRQ = true;
  p.on_step_end = [](RunState& r) {
    if (r.CPAPPR) {
      r.CPDONE += 0.375;
      r.CPNEXT = r.CPDONE + 0.375;
    }
    return StepNext::tail;
  };
  int accurate = 0;
  p.on_end_of_subinterval = [&accurate](RunState& r) {
    if (r.CPACCR) ++accurate;
  };
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  // The approximate run: steps until the share done reaches 1, the pass
  // count growing with them; then the accurate run of the same subinterval.
  std::vector<std::pair<int32_t, int32_t>> passes;  // (ISTEP, NSTEP) of cycle 1 of the first start
  for (const PhaseCall& c : p.of("ZVNEWT"))
    if (c.KMSTSL == 1 && passes.size() < 4) passes.emplace_back(c.ISTEP, c.NSTEP);
  EXPECT_EQ(passes, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(count(" Have completed 0.37500000 of the approximate run so far."), 1) << screen.out;
  EXPECT_EQ(count(" Have completed 0.75000000 of the approximate run so far."), 1);
  EXPECT_EQ(accurate, 1);
}

TEST_F(Loops, WithoutEquationsTheRunEndsAfterTheFirstStepsReads) {
  method("euler", {4}, false);
  s.DOEQ = false;
  ASSERT_EQ(run(), LoopEnd::end_of_run);
  EXPECT_EQ(s.NMSTSL, 1);
  EXPECT_EQ(steps_per_cycle()[0], (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(p.of("equations").empty());
  EXPECT_TRUE(p.of("end_of_subinterval").empty());
  EXPECT_EQ(p.of("extras_levels").size(), 2u);
  // An early end writes no simulation results.
  EXPECT_FALSE(s.SIMEND);
}

TEST_F(Loops, FailuresAndRefusals) {
  {
    method("euler", {2}, false);
    p.fail_in = "reads_formulas";
    EXPECT_EQ(run(), LoopEnd::propagate);
    EXPECT_TRUE(eq(err, "E-Scripted failure"));
    EXPECT_EQ(p.calls.back().phase, "reads_formulas");
  }
  const std::vector<std::pair<bool, const char*>> refusals = {
      {true, "E-Subtotals and reusing old Eq file not compatible"},
      {false, "E-Subtotals and Newton's method not compatible"}};
  for (const auto& [oldeqf, code] : refusals) {
    s = RunState();
    p = ScriptedPhases();
    err = " ";
    method("euler", {2}, false);
    s.NSUBTO = 1;
    s.OLDEQF = oldeqf;
    s.NEWTON = !oldeqf;
    EXPECT_EQ(run(), LoopEnd::originate);
    EXPECT_TRUE(eq(err, code));
    EXPECT_EQ(p.calls.back().phase, "first_flags");
  }
}

TEST_F(Loops, AFinalCycleWithoutAStepCountIsAnInternalError) {
  // Three solutions not extrapolated: the fourth cycle has no MSTSL entry.
  method("euler", {1, 2, 3}, false);
  EXPECT_EQ(run(), LoopEnd::internal);
  EXPECT_TRUE(eq(err, "E-Unexpected KMSTSL"));
  EXPECT_EQ(p.calls.back().KMSTSL, 3);
}

}  // namespace
}  // namespace qm
