// The control of a pass driven by the real loops: Newton corrections from
// scripted answers, the update slots and the Data Work file of Gragg's
// method, the order of the solution columns, the redo of a too small
// store, and the runs that end after the solve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/loops.hpp"
#include "driver/pass_control.hpp"
#include "runctl/core_test_support.hpp"
#include "scripted_phases.hpp"

namespace qm {
namespace {

// The services record what they are asked for.
struct Services : PassServices {
  // Calls in the order they come; the number after a name is KSTEPA, the column or, for "realloc",
  // MMNZAN.
  std::vector<std::string> log;
  std::vector<int32_t> slots, dwk, columns, results, handoffs;
  int32_t small = 0;  // solves still to find the store too small
  bool singular = false;
  void organise_and_solve(RunState& s, PassWords&, Chr e) override {
    log.push_back("solve " + std::to_string(s.KSTEPA));
    // The singular case sets both the flag in the run state and the error text, so a test can see
    // how the caller treats the two together.
    if (singular) {
      s.LHSSNG = true;
      e.assign("E-Singular matrix");
    }
    // The flag is set before the count goes down: with small = 2 the first two solves report a
    // store too small and the third one fits.
    s.MMNZSM = small > 0;
    if (small > 0) --small;
  }
  void column_solution(int32_t col, RunState&, PassWords&, Chr) override {
    columns.push_back(col);
  }
  void column_handoff(int32_t col, RunState&, PassWords&, Chr) override {
    handoffs.push_back(col);
  }
  void column_results(int32_t col, RunState&, PassWords&, Chr) override {
    results.push_back(col);
  }
  void update(RunState&, PassWords& w, Chr) override {
    // The slot is read from the pass words at the time of the call, so it must have been chosen
    // before the update is asked for.
    slots.push_back(w.WRFSNO);
    log.push_back("update");
  }
  void update_in_memory(RunState& s, PassWords&, Chr) override {
    log.push_back("update in memory " + std::to_string(s.KSTEPA));
  }
  void pack(int32_t col, RunState&, PassWords&, Chr) override {
    log.push_back("pack " + std::to_string(col));
  }
  void change_record(RunState&, PassWords&, Chr) override { log.push_back("record"); }
  void accumulate(int32_t col, RunState&, PassWords&, Chr) override {
    log.push_back("acc " + std::to_string(col));
  }
  void delete_temporary_bcv(RunState&, PassWords&, Chr) override { log.push_back("delete bcv"); }
  int32_t redo = 0;  // redone complementarity steps still to come
  void complementarity_checks(RunState&, PassWords& w, Chr) override {
    log.push_back("checks");
    // With redo = 1 the first check asks for the step again and the second lets it pass. With redo
    // = 0 the flag is cleared at every check.
    w.CPRDST = redo > 0;
    if (redo > 0) --redo;
  }
  void close_data_files(RunState&, PassWords&, Chr) override { log.push_back("close"); }
  void data_work_file(RunState& s, PassWords&, Chr) override { dwk.push_back(s.KSTEPA); }
  void complementarity_states(RunState&, PassWords&, Chr e) override {
    log.push_back("states");
    // This service fails on purpose, so that a test can tell whether an error raised earlier
    // survives the report.
    e.assign("E-Report failed");
  }
  void reallocate_store(RunState& s, PassWords&, Chr) override {
    log.push_back("realloc " + std::to_string(s.MMNZAN));
  }
};

// The loop-test phases with the pass control in place of the scripted
// heading, equations, solve and end of a step.
struct ControlPhases : drivertest::ScriptedPhases {
  PassWords w;
  Services svc;
  CharArray VCNM{15, {Dim(1)}}, NEED{1, {Dim(1)}};
  std::vector<int32_t> newton_kstepa;
  void ZVNEWT(RunState& s, Chr e) {
    note("ZVNEWT", s, e);
    // Each override notes its phase first and then hands over to the real pass control, so p.calls
    // holds the state as it was before the control changed it.
    pass_heading(s, w, 1, VCNM, NEED, e);
  }
  void equations(RunState& s, Chr e) {
    note("equations", s, e);
    pass_equations(s, w, svc, e);
  }
  void solve(RunState& s, Chr e) {
    note("solve", s, e);
    pass_solve(s, w, svc, e);
  }
  StepNext step_end(RunState& s, Chr e) {
    note("step_end", s, e);
    return pass_step_end(s, w, svc, e);
  }
};

struct Control : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  RunState s;
  ControlPhases p;
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);
  Text<1> SSLOPT = "n", SUPOPT = "n";

  // Euler is the method of most tests here; those for Gragg's method set METHOD again before
  // run().
  void SetUp() override {
    s.PRELSW = false;
    s.METHOD = "euler";
  }
  // Options in s must be set before this call, since loop_setup reads the state ahead of the
  // loops. The result says how the loops ended, and err holds the text of a failure.
  LoopEnd run() {
    loop_setup(s, SSLOPT, SUPOPT);
    return run_loops(s, p, Arr<int32_t>(debg.data(), 200), err);
  }
  int32_t count(const std::string& piece) const {
    const std::string& out = started.screen.out;
    int32_t n = 0;
    // The search moves on by one character after a find, so overlapping matches would be counted
    // too.
    for (size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + 1)) ++n;
    return n;
  }
  // KSTEPA of each solve noted in the first solution (KMSTSL 1), in the order they ran.
  std::vector<int32_t> solves_at() const {
    std::vector<int32_t> v;
    for (const auto& c : p.calls)
      if (c.phase == "solve" && c.KMSTSL == 1) v.push_back(c.KSTEPA);
    return v;
  }
};

// Each of the three ordinary steps takes a choice and a count. The "c", "2" at step 3 adds two
// passes, so KSTEPA runs on to 5 while ISTEP stays at 3.
TEST_F(Control, TwoNewtonCorrectionsAskedAtTheThirdStepRunTwo) {
  s.NEWTON = true;
  s.MSTSL[0] = 3;
  coretest::Typing typing({"u", "0", "u", "0", "c", "2"});
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  EXPECT_TRUE(err.blank()) << err.str();
  // All six answers are used and no input error follows, so passes 4 and 5 asked nothing.
  EXPECT_EQ(typing.left(), 0u);
  EXPECT_EQ(count(R"( ---> Beginning a Newton correction)"), 2) << started.screen.out;
  EXPECT_EQ(solves_at(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  for (const auto& c : p.calls) {
    if (c.phase == "solve" && c.KSTEPA >= 3 && c.KMSTSL == 1) {
      EXPECT_EQ(c.ISTEP, 3);
    }
  }
  // The count of corrections left has gone from 2 down to 0.
  EXPECT_EQ(p.w.NEWTCA, 0);
  // Five solves but four updates: the slots alternate between 3 and 4, and the last pass writes
  // none.
  EXPECT_EQ(p.svc.slots, (std::vector<int32_t>{3, 4, 3, 4}));
}

TEST_F(Control, NewtonNeedsEulerAtTheFirstHeading) {
  s.NEWTON = true;
  s.METHOD = "gragg";
  s.MSTSL[0] = 2;
  EXPECT_EQ(run(), LoopEnd::propagate);
  EXPECT_EQ(err.trimmed(), "E - Newton solution needs Euler method");
  // The heading is the last phase noted, so the run stopped before any equations or solve of that
  // pass.
  EXPECT_EQ(p.calls.back().phase, "ZVNEWT");
}

// The state is set by hand and the end of the step called directly: a correction pass (NEWTCH "n")
// with NEWTCA already 0 must give an internal error and not count below zero.
TEST_F(Control, CorrectionPassWithoutCorrectionsLeftIsAnInternalError) {
  s.MSTSL[0] = 1;
  s.KSTEPA = 1;
  s.ISTEP = 1;
  s.NSTPB = 1;
  p.w.NEWTCH = "n";
  p.w.NEWTCA = 0;
  p.w.solved = SolveEnd::update_done;
  EXPECT_EQ(pass_step_end(s, p.w, p.svc, err), StepNext::internal);
  EXPECT_EQ(err.trimmed(), "E-Expect NEWTCA > 0");
}

TEST_F(Control, GraggUpdateSlotsAndDataWorkFile) {
  s.METHOD = "gragg";
  s.MSTSL[0] = 4;
  p.w.DOUD = true;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  // Four steps give five updates, the last being that of the closing pass. With DOUD on, that one
  // is made too and goes to slot 2, outside the alternation of 3 and 4.
  EXPECT_EQ(p.svc.slots, (std::vector<int32_t>{3, 4, 3, 4, 2}));
  // The Data Work file is asked for in passes 1 to 4 but not in the closing pass.
  EXPECT_EQ(p.svc.dwk, (std::vector<int32_t>{1, 2, 3, 4}));
  // With the first two arguments equal, the third decides: 6 when it is true, 2 when it is false.
  EXPECT_EQ(update_slot(5, 5, true, 2), 6);
  EXPECT_EQ(update_slot(5, 5, false, 2), 2);
}

// Here DOUD is left as it starts. Both passes backsolve, but only the first goes on to an update,
// so there is one slot and one update message.
TEST_F(Control, LastPassOfOneSolutionWithoutFinalUpdatesHasNoUpdate) {
  s.MSTSL[0] = 2;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  EXPECT_EQ(p.svc.slots, (std::vector<int32_t>{3}));
  EXPECT_EQ(count(R"( (Beginning the backsolve after pass )"), 2);
  EXPECT_EQ(count(R"( (Beginning the update after pass )"), 1);
  EXPECT_EQ(count("Subinterval"), 0);
}

// Without final updates the last pass of a single solution writes no
// updated data; with a UDC file its coefficients are still updated, in
// memory, for the extra pass that reads them.  Either way the pass closes
// its data files, so that the version it read goes.
TEST_F(Control, LastPassWithoutFinalUpdatesClosesItsFilesAndUpdatesInMemoryForTheUdcFile) {
  struct Case {
    int32_t steps;
    bool udc;
    std::vector<std::string> log;  // the update and closing calls
  };
  const std::vector<Case> cases = {
      {2, false, {"update", "close", "close"}},
      {2, true, {"update", "close", "update in memory 2", "close"}},
      {1, true, {"update in memory 1", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + (c.udc ? " steps, UDC file" : " steps"));
    // Every case has its own state and phases, because the loops change both and the service log
    // would otherwise run on from case to case.
    RunState run_state;
    run_state.PRELSW = false;
    run_state.METHOD = "euler";
    run_state.MSTSL[0] = c.steps;
    run_state.XTRAWN = c.udc;
    ControlPhases phases;
    loop_setup(run_state, SSLOPT, SUPOPT);
    EXPECT_EQ(run_loops(run_state, phases, Arr<int32_t>(debg.data(), 200), err), LoopEnd::end_of_run)
        << err.str();
    std::vector<std::string> log;
    for (const std::string& l : phases.svc.log)
      if (l.rfind("update", 0) == 0 || l == "close") log.push_back(l);
    EXPECT_EQ(log, c.log);
    // An update in memory takes no slot: the two-step cases show only slot 3 of the first pass,
    // the one-step case none.
    EXPECT_EQ(phases.svc.slots, c.steps == 2 ? std::vector<int32_t>{3} : std::vector<int32_t>{});
  }
}

// Column 1 is the cumulative one. With two subtotals the order is 2, 3, 1 for solution, handoff
// and results alike.
TEST_F(Control, SubtotalColumnsComeFirstAndTheirResultsToo) {
  s.NSUBTO = 2;
  s.MSTSL[0] = 1;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  EXPECT_EQ(p.svc.columns, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(p.svc.handoffs, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(p.svc.results, (std::vector<int32_t>{2, 3, 1}));
  EXPECT_TRUE(p.w.SLNDON);
}

TEST_F(Control, AutomaticAccuracyWritesNoResultsInTheFinalCycle) {
  s.MSTSL[0] = 1;
  s.NSUBIN = 1;
  p.on_end_of_subinterval = [](RunState& r) { r.SISTRT = 1.0; };
  s.AUTOAC = true;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  // Handoffs must be there, or the empty results below would show only that no column was reached.
  EXPECT_FALSE(p.svc.handoffs.empty());
  EXPECT_TRUE(p.svc.results.empty());
  EXPECT_FALSE(p.w.SLNDON);
}

// The first two solves of step 1 find the store too small. Each is followed by a reallocation and
// a new solve, and nothing is packed until the third solve fits.
TEST_F(Control, TwoReallocationsInOneStepThenTheNextStepStartsAtOne) {
  s.MSTSL[0] = 2;
  p.svc.small = 2;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  EXPECT_EQ(count(R"( (Redoing submatrices with MMNZ allocation number 2.))"), 1);
  EXPECT_EQ(count(R"( (Redoing submatrices with MMNZ allocation number 3.))"), 1);
  EXPECT_EQ(count("Redoing"), 2);
  // The service sees MMNZAN as 1 and then 2, while the messages give the new numbers 2 and 3, so
  // the number goes up after the call.
  EXPECT_EQ(p.svc.log,
            (std::vector<std::string>{"solve 1", "realloc 1", "solve 1", "realloc 2", "solve 1",
                                      "pack 1", "acc 1", "update", "close", "solve 2", "pack 1",
                                      "acc 1", "close"}));
  // Step 2 began again at allocation 1 and needed no redo.
  EXPECT_EQ(s.MMNZAN, 1);
}

TEST_F(Control, RunWithoutSimulationEndsAfterTheSolve) {
  s.DOSIM = false;
  s.EQONLY = true;
  s.MSTSL[0] = 3;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  // Three steps were asked for, yet the run ends normally after one solve, with no column solved.
  EXPECT_EQ(p.svc.log, (std::vector<std::string>{"solve 1"}));
  EXPECT_TRUE(p.svc.columns.empty());
  EXPECT_NE(started.screen.out.find(" --->  Beginning the reads, formulas (etc)."),
            std::string::npos);
}

TEST_F(Control, SingularMatrixOfTheApproximateRunReportsTheStatesAndKeepsTheError) {
  s.MSTSL[0] = 2;
  p.svc.singular = true;
  EXPECT_EQ(run(), LoopEnd::propagate);
  EXPECT_EQ(err.trimmed(), "E-Singular matrix");
  EXPECT_EQ(p.svc.log, (std::vector<std::string>{"solve 1"}));
  // A new state loses what SetUp gave it, so PRELSW and METHOD are set again. The error and the
  // log of the first half are cleared below for the same reason.
  s = RunState{};
  s.PRELSW = false;
  s.METHOD = "euler";
  s.MSTSL[0] = 2;
  s.CPAPPR = true;
  err.blank_out();
  p.svc.log.clear();
  // Called without the loops, so KSTEPA is still 0 and the log says "solve 0". The states are
  // reported because CPAPPR is on, and the "E-Report failed" of that service must not replace the
  // singular matrix error.
  pass_solve(s, p.w, p.svc, err);
  EXPECT_EQ(err.trimmed(), "E-Singular matrix");
  EXPECT_EQ(p.svc.log, (std::vector<std::string>{"solve 0", "states"}));
}

// One pass run on its own, its services logged.
struct OnePass : Control {
  std::vector<std::string> pass() {
    // Stands in for the loops: pass 1 of 2 in the only solution, so it is not the last pass and an
    // update is due. The log is not cleared here, so a test that calls pass() twice must clear it
    // in between.
    s.KSINT = s.KSINTA = s.KMSTSL = s.KSTEPA = s.ISTEP = 1;
    s.NSTEP = s.NSTPB = 2;
    s.NMSOL = 1;
    pass_solve(s, p.w, p.svc, err);
    return p.svc.log;
  }
};

// One subtotal gives columns 2 and 1. The record comes only for column 1, after its packing and
// before its accumulation.
TEST_F(OnePass, ChangeRecordSeesTheCumulativeColumnOnly) {
  s.NSUBTO = 1;
  s.NSUBIN = 2;
  EXPECT_EQ(pass(), (std::vector<std::string>{"solve 1", "pack 2", "acc 2", "pack 1", "record",
                                              "acc 1", "update", "close"}));
  EXPECT_TRUE(err.blank()) << err.str();
}

TEST_F(OnePass, TemporaryBcvFileGoesAfterTheFirstPassOfTheLastSolution) {
  p.w.NEWBCV = true;
  // The deletion falls between the update and the closing of the data files. The second pass
  // below, under automatic accuracy, must not delete.
  EXPECT_EQ(pass(), (std::vector<std::string>{"solve 1", "pack 1", "acc 1", "update",
                                              "delete bcv", "close"}));
  p.svc.log.clear();
  s.AUTOAC = true;
  EXPECT_EQ(pass(), (std::vector<std::string>{"solve 1", "pack 1", "acc 1", "update", "close"}));
}

TEST_F(OnePass, RedoneComplementarityStepClosesTheFirstUpdateFiles) {
  s.CPAPPR = true;
  s.CPSCTL = true;
  p.svc.redo = 1;
  // The redo starts at the packing: there is a single solve and one backsolve message, and the
  // files of the first update are closed before the second is written.
  EXPECT_EQ(pass(), (std::vector<std::string>{"solve 1", "pack 1", "acc 1", "update", "checks",
                                              "close", "pack 1", "acc 1", "update", "checks",
                                              "close"}));
  EXPECT_EQ(count(R"( (Beginning the backsolve after pass )"), 1);
}

// The stop counts as a normal end, not an error: one solve of the three steps, then no packing,
// update or closing.
TEST_F(Control, ClosureStopEndsTheSimulatingRun) {
  s.MSTSL[0] = 3;
  p.w.CLSTOP = true;
  EXPECT_EQ(run(), LoopEnd::end_of_run) << err.str();
  EXPECT_EQ(p.svc.log, (std::vector<std::string>{"solve 1"}));
  EXPECT_TRUE(p.svc.slots.empty());
}

}  // namespace
}  // namespace qm
