// The end of a subinterval: which callees run and in what order, the words
// it leaves for the loops (SIREJ, the fractions), the start and length the
// convergence record is given, and the program's own binding of the
// accuracy check and the stop of automatic accuracy.
#include "driver/subinterval_end.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/run_options.hpp"
#include "driver/model_state.hpp"
#include "driver/phases.hpp"
#include "files/files_fixture.hpp"
#include "closure/complementarity_runs.hpp"
#include "model/simulation_tables.hpp"

namespace qm {
namespace {

// Records the calls; each script may change the state.
struct ScriptedCalls : SubintervalEndCalls {
  std::vector<std::string> calls;
  bool clear_sicont = false, clear_cpok = false;
  bool accept = true;          // what the accuracy check decides
  double next_start = -1;      // what it sets SISTRT/SILEN to (-1: unchanged)
  double next_length = -1;
  std::string fail_in;
  SubintervalChecks seen;
  double conv_start = -1, conv_length = -1;

  void note(const std::string& name, Chr err) {
    calls.push_back(name);
    if (fail_in == name) err.assign("E-Scripted failure");
  }
  void update(RunState& s, Chr err) override {
    note("update", err);
    if (clear_sicont) {
      s.SICONT = false;
      s.UPDOK = false;
    }
  }
  void discard_solution_versions(RunState&, Chr err) override { note("discard", err); }
  void complementarity_check(RunState& s, Chr err) override {
    note("complementarity", err);
    if (clear_cpok) s.CPOK = false;
  }
  void accuracy(RunState& s, const SubintervalChecks& c, Chr err) override {
    note("accuracy", err);
    seen = c;
    s.ACCSUB = accept && c.ok;
    if (next_start >= 0) s.SISTRT = next_start;
    if (next_length >= 0) s.SILEN = next_length;
  }
  void convergence(RunState& s, double start, double length, Chr err) override {
    note("convergence", err);
    conv_start = start;
    conv_length = length;
    (void)s;
  }
  void close_data_files(RunState&, Chr err) override { note("close", err); }
};

using Calls = std::vector<std::string>;

RunState extrapolating(int32_t ksint, int32_t nsubin) {
  RunState s;
  s.EXTRAP = true;
  s.NMSOL = 3;
  s.KSINT = ksint;
  s.NSUBIN = nsubin;
  s.SISTRT = static_cast<double>(ksint - 1) / nsubin;
  s.SILEN = 1.0 / nsubin;
  s.SIEND = static_cast<double>(ksint) / nsubin;
  s.EXTPAS = true;
  return s;
}

// The CPU reading needs the run-control services of the fixture.
class EndSubinterval : public filestest::FilesTest {};

TEST(UpdateDue, Table) {
  struct Case {
    bool extrap;
    int32_t nmsol, ksint, nsubin;
    bool doud, cpappr, cpnoac, due;
  } cases[] = {
      {true, 3, 1, 4, false, false, false, true},   // before the last subinterval
      {true, 3, 4, 4, false, false, false, false},  // last, no updated data asked for
      {true, 3, 4, 4, true, false, false, true},    // last, updated data asked for
      {false, 1, 1, 1, true, false, false, true},   // one solution with updated data
      {false, 1, 1, 1, false, false, false, false}, // one solution without
      {false, 1, 1, 1, true, true, false, false},   // approximate run, accurate follows
      {false, 1, 1, 1, true, true, true, true},     // approximate run is the final one
      {false, 2, 1, 1, true, false, false, false},  // several solutions, no extrapolation
  };
  for (const Case& c : cases) {
    RunState s;
    s.EXTRAP = c.extrap;
    s.NMSOL = c.nmsol;
    s.KSINT = c.ksint;
    s.NSUBIN = c.nsubin;
    s.CPAPPR = c.cpappr;
    s.CPNOAC = c.cpnoac;
    EXPECT_EQ(update_due(s, c.doud), c.due) << c.extrap << c.nmsol << c.ksint << c.doud;
  }
}

TEST_F(EndSubinterval, WithoutAutomaticAccuracyTheNextStartsAtTheEnd) {
  RunState s = extrapolating(2, 4);
  ScriptedCalls c;
  ErrText err;
  end_subinterval(s, false, c, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_EQ(c.calls, (Calls{"update", "convergence", "close"}));
  EXPECT_DOUBLE_EQ(s.SISTRT, 0.5);
  EXPECT_FALSE(s.SIREJ);
  // The convergence record weighs by the subinterval just done.
  EXPECT_DOUBLE_EQ(c.conv_start, 0.25);
  EXPECT_DOUBLE_EQ(c.conv_length, 0.25);
}

// Without final updates the update after extrapolation of the last
// subinterval does not run; the solutions' versions are discarded in its
// place.  Before the last subinterval the update runs as ever.
TEST_F(EndSubinterval, WithoutFinalUpdatesTheLastDiscardsTheSolutionsVersions) {
  for (int32_t k : {1, 2}) {
    RunState s = extrapolating(k, 2);
    ScriptedCalls c;
    ErrText err;
    end_subinterval(s, false, c, err);
    EXPECT_EQ(err.trimmed(), "");
    EXPECT_EQ(c.calls.front(), k == 2 ? "discard" : "update") << k;
  }
  RunState one;
  one.NMSOL = 1;
  ScriptedCalls c;
  ErrText err;
  end_subinterval(one, false, c, err);
  EXPECT_TRUE(c.calls.empty());
  RunState s = extrapolating(1, 1);
  c.fail_in = "discard";
  end_subinterval(s, false, c, err);
  EXPECT_EQ(err.trimmed(), "E-Scripted failure");
  EXPECT_EQ(c.calls, (Calls{"discard"}));
}

TEST_F(EndSubinterval, FirstOfOneNeitherRecordsNorCloses) {
  RunState s = extrapolating(1, 1);
  ScriptedCalls c;
  ErrText err;
  end_subinterval(s, true, c, err);
  EXPECT_EQ(c.calls, (Calls{"update"}));
  EXPECT_DOUBLE_EQ(s.SISTRT, 1.0);
}

TEST_F(EndSubinterval, SingularFallbackKeepsTheStartAtOne) {
  RunState s = extrapolating(1, 1);
  s.SNGMOD = true;
  s.SISTRT = 1.0;
  s.SIEND = 1.0;
  ScriptedCalls c;
  ErrText err;
  end_subinterval(s, false, c, err);
  EXPECT_DOUBLE_EQ(s.SISTRT, 1.0);
}

TEST_F(EndSubinterval, RecordGetsTheSubintervalBeforeTheCheckMovedIt) {
  RunState s = extrapolating(3, 4);
  s.AUTOAC = s.AUTOSV = true;
  s.SISTRT = 0.4;
  s.SILEN = 0.2;
  s.SIEND = 0.6;
  ScriptedCalls c;
  c.next_start = 0.6;
  c.next_length = 0.3;
  ErrText err;
  end_subinterval(s, false, c, err);
  EXPECT_EQ(c.calls, (Calls{"update", "accuracy", "convergence", "close"}));
  EXPECT_DOUBLE_EQ(c.conv_start, 0.4);
  EXPECT_DOUBLE_EQ(c.conv_length, 0.2);
  EXPECT_FALSE(s.SIREJ);
}

TEST_F(EndSubinterval, FailedRangeTestSkipsToTheCheckAndRejects) {
  RunState s = extrapolating(1, 2);
  s.AUTOAC = s.AUTOSV = true;
  s.CPACCR = true;
  ScriptedCalls c;
  c.clear_sicont = true;
  ErrText err;
  end_subinterval(s, false, c, err);
  // No complementarity check after a failed range test.
  EXPECT_EQ(c.calls, (Calls{"update", "accuracy", "convergence", "close"}));
  EXPECT_FALSE(c.seen.ok);
  EXPECT_TRUE(c.seen.solved);
  EXPECT_TRUE(s.SIREJ);
}

TEST_F(EndSubinterval, AccurateRunChecksStatesAndTheirFailureRejects) {
  RunState s = extrapolating(1, 2);
  s.AUTOAC = s.AUTOSV = true;
  s.CPACCR = true;
  ScriptedCalls c;
  c.clear_cpok = true;
  ErrText err;
  end_subinterval(s, false, c, err);
  EXPECT_EQ(c.calls, (Calls{"update", "complementarity", "accuracy", "convergence", "close"}));
  EXPECT_FALSE(c.seen.ok);
  EXPECT_TRUE(s.SIREJ);
}

// The subinterval ended at its singular step: nothing to update from, so
// straight to the accuracy check.
TEST_F(EndSubinterval, SingularLeftHandSideIsNeitherOkNorSolved) {
  RunState s = extrapolating(1, 2);
  s.AUTOAC = s.AUTOSV = true;
  s.LHSSNG = true;
  s.EXTPAS = false;  // it ended at an ordinary step
  ScriptedCalls c;
  ErrText err;
  end_subinterval(s, false, c, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_EQ(c.calls, (Calls{"accuracy", "convergence"}));
  EXPECT_FALSE(c.seen.ok);
  EXPECT_FALSE(c.seen.solved);
  EXPECT_TRUE(s.SIREJ);
}

TEST_F(EndSubinterval, AFailingCalleeEndsAtOnce) {
  for (const char* where : {"update", "accuracy", "convergence", "close"}) {
    RunState s = extrapolating(2, 3);
    s.AUTOAC = s.AUTOSV = true;
    ScriptedCalls c;
    c.fail_in = where;
    ErrText err;
    end_subinterval(s, false, c, err);
    EXPECT_EQ(err.trimmed(), "E-Scripted failure") << where;
    EXPECT_EQ(c.calls.back(), where);
    EXPECT_FALSE(s.SIREJ) << where;
  }
}

// The program's own binding: the accuracy check, the convergence record's
// stop and the CPU report, with no update due and no data files.
class ProgramEnd : public filestest::FilesTest {
protected:
  ModelState m;
  MainPhases p;
  RunState s;
  void SetUp() override {
    FilesTest::SetUp();
    RUNOPT = RunOptions{};
    p.model = &m;
    s.AUTOAC = s.AUTOSV = true;
    s.KSINT = 1;
    s.NSUBIN = 2;
    s.METHOD = "euler";
    s.SISTRT = 0.0;
    s.SILEN = 0.5;
    s.SIEND = 0.5;
    for (auto& v : ZVSACC::UDFIG) v = 0;
    for (auto& v : ZVSACC::SLFIG) v = 0;
    JVINC5::ZPCOL = 0;
  }
  void TearDown() override {
    RUNOPT = RunOptions{};
    FilesTest::TearDown();
  }
};

TEST_F(ProgramEnd, NothingMeasuredIsAcceptedAndTheNextLengthGrows) {
  m.accuracy.ACCPCT = 100.0f;
  s.CPUREP = true;
  ErrText err;
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_TRUE(s.ACCSUB);
  EXPECT_FALSE(s.SIREJ);
  EXPECT_DOUBLE_EQ(s.SISTRT, 0.5);
  EXPECT_TRUE(printed("[CPU for subinterval number 1 is ")) << out;
}

TEST_F(ProgramEnd, MinimumLengthFailingStopsWithInsufficientAccuracy) {
  s.UPDOK = false;
  s.SILEN = m.accuracy.MINSUB;
  ErrText err;
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient accuracy");
  EXPECT_TRUE(s.ACSTOP);
  EXPECT_TRUE(printed(R"(Stopping since this subinterval not ok yet it has)")) << out;
}

TEST_F(ProgramEnd, ContinueAtMinimumNeverAcceptsAnUnsolvedSubinterval) {
  m.accuracy.MINFAI = "c";
  s.SILEN = m.accuracy.MINSUB;
  s.LHSSNG = true;
  ErrText err;
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient accuracy");
  EXPECT_FALSE(s.ACCSUB);
}

TEST_F(ProgramEnd, ContinueAtMinimumAcceptsASolvedOne) {
  m.accuracy.MINFAI = "c";
  s.SILEN = m.accuracy.MINSUB;
  s.UPDOK = false;
  ErrText err;
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_TRUE(s.ACCSUB);
  EXPECT_FALSE(s.SIREJ);
}

TEST_F(ProgramEnd, RejectedSubintervalIsRedoneShorter) {
  s.UPDOK = false;
  ErrText err;
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_TRUE(s.SIREJ);
  EXPECT_DOUBLE_EQ(s.SISTRT, 0.0);
  EXPECT_LT(s.SILEN, 0.5);
}

TEST(AccsubStartsFalse, RunState) {
  RunState s;
  EXPECT_FALSE(s.ACCSUB);
  EXPECT_TRUE(s.SICONT);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The approximate run switches to Euler without automatic accuracy; the
// accurate run gets the method the start-up saved back.
TEST_F(ProgramEnd, ApproximateThenAccurateMethodWords) {
  CPRUNW::reset();
  CPRUNW::SVMETH = "gragg";
  CPRUNW::SVNMSO = 3;
  CPRUNW::SVMSTS[0] = 2;
  CPRUNW::SVMSTS[1] = 4;
  CPRUNW::SVMSTS[2] = 6;
  CPRUNW::SVAUTO = 1;
  m.LEVCAL = true;
  s.METHOD = "gragg";
  s.NMSOL = 3;
  s.MSTSL[0] = 2;
  s.MSTSL[1] = 4;
  s.MSTSL[2] = 6;
  s.NMSTSL = 4;
  s.EXTRAP = true;
  s.KSINTA = 1;
  ErrText err;
  p.ZVCPPR("approx", s, err);
  ASSERT_EQ(err.trimmed(), "");
  EXPECT_EQ(s.METHOD.trimmed(), "euler");
  EXPECT_EQ(s.NMSOL, 1);
  EXPECT_EQ(s.MSTSL[0], 12);
  EXPECT_FALSE(s.AUTOAC);
  EXPECT_FALSE(s.EXTRAP);
  p.ZVCPPR("accurate", s, err);
  ASSERT_EQ(err.trimmed(), "");
  EXPECT_EQ(s.METHOD.trimmed(), "gragg");
  EXPECT_EQ(s.NMSOL, 3);
  EXPECT_EQ(s.MSTSL[2], 6);
  EXPECT_EQ(s.NMSTSL, 4);
  EXPECT_TRUE(s.AUTOAC);
  EXPECT_TRUE(s.EXTRAP);
  EXPECT_TRUE(printed("===> Beginning accurate complementarity calculation.")) << out;
  CPRUNW::reset();
}

// Without complementarities the other two complementarity phases do
// nothing.
TEST_F(ProgramEnd, WithoutComplementaritiesTheirPhasesDoNothing) {
  JVCOMP::NUMCP = 0;
  const RunState before = s;
  ErrText err;
  p.ZVCPEP(s, err);
  p.accurate_run(s, err);
  EXPECT_EQ(err.trimmed(), "");
  EXPECT_EQ(s.KSINT, before.KSINT);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace qm
