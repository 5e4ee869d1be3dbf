// The words of the head of a step (first_flags, step_flags): the data-file
// slot read and written, the first-step words, the echo and the Header
// Array echo that goes with it.
#include <gtest/gtest.h>

#include "cmdfile/run_options.hpp"
#include "driver/phases.hpp"
#include "runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

struct StepWords : ::testing::Test {
  coretest::StartedRun started;
  RunState s;
  MainPhases p;
  ErrText err;
  RunOptions saved = RUNOPT;
  void TearDown() override { RUNOPT = saved; }
  void head() {
    p.first_flags(s, err);
    p.step_flags(s, err);
    ASSERT_FALSE(isfatal(err)) << err.str();
  }
};

// subinterval, cycle, pass, preliminary -> slot read, slot written,
// first step of the run, first step of a first solution.
struct SlotCase {
  int32_t KSINT, KMSTSL, KSTEPA;
  bool PRELIM;
  int32_t RDFSNO, WRFSNO;
  bool FSTPAS, KS1MS1;
};

TEST_F(StepWords, SlotsOfEachPassAndSubinterval) {
  const SlotCase cases[] = {
      {1, 1, 0, true, 1, 0, false, false},   // the preliminary pass
      {1, 1, 1, false, 1, 1, true, true},    // subinterval 1, pass 1
      {1, 1, 2, false, 3, 0, false, false},  // pass 2: the data pass 1 updated
      {1, 1, 3, false, 4, 0, false, false},  // pass 3, or a Newton correction after pass 2
      {1, 2, 1, false, 1, 0, false, false},  // the second solution's first pass
      {2, 1, 1, false, 8, 1, false, true},   // subinterval 2 starts from slot 8
      {3, 1, 1, false, 9, 1, false, true},   // subinterval 3 from slot 9
      {3, 1, 2, false, 3, 0, false, false},
      {3, 1, 3, false, 4, 0, false, false},
      {4, 1, 1, false, 8, 1, false, true},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.KSINT << " " << c.KMSTSL << " " << c.KSTEPA);
    s = RunState{};
    s.KSINT = s.KSINTA = c.KSINT;
    s.KMSTSL = c.KMSTSL;
    s.KSTEPA = c.KSTEPA;
    s.PRELIM = c.PRELIM;
    head();
    EXPECT_EQ(s.RDFSNO, c.RDFSNO);
    EXPECT_EQ(s.WRFSNO, c.WRFSNO);
    EXPECT_EQ(s.FSTPAS, c.FSTPAS);
    EXPECT_EQ(s.KS1MS1, c.KS1MS1);
    EXPECT_EQ(s.LATER, c.KSINT > 1 || c.KSTEPA > 1);
  }
  // Starting from existing Equations and BCV files the groups write nothing.
  s = RunState{};
  s.KSINT = s.KSINTA = s.KMSTSL = s.KSTEPA = 1;
  s.OLDEQF = true;
  head();
  EXPECT_EQ(s.WRFSNO, 0);
}

// A simulation echoes the preliminary pass and the first pass of its first
// subinterval start; a later pass, a Newton correction or a redone
// subinterval only when all activity is echoed; the Header Array echo
// follows.
TEST_F(StepWords, EchoOfThePassesAndTheHeaderArrayEcho) {
  struct Case {
    bool DOSIM, PRELIM, ECHOON;
    int32_t KSINTA, KSTEPA;
    bool echo;
  } cases[] = {
      {true, true, false, 1, 0, true},   {true, false, false, 1, 1, true},
      {true, false, false, 1, 2, false}, {true, false, false, 1, 3, false},
      {true, false, false, 2, 1, false}, {true, false, true, 2, 3, true},
      {false, false, false, 1, 1, false}, {false, false, true, 1, 1, true},
      {false, true, false, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DOSIM << c.PRELIM << c.ECHOON << c.KSINTA << c.KSTEPA);
    s = RunState{};
    s.DOSIM = c.DOSIM;
    s.PRELIM = c.PRELIM;
    RUNOPT.ECHOON = c.ECHOON;
    s.KSINT = 1;
    s.KSINTA = c.KSINTA;
    s.KMSTSL = 1;
    s.KSTEPA = c.KSTEPA;
    head();
    EXPECT_EQ(s.ECHO1, c.echo);
    EXPECT_EQ(KQRCONM::KQRCON.at(13), c.echo ? 'y' : 'n');
  }
}

// Zero coefficients kept by the options of pass 1 and of the later passes;
// the preliminary pass leaves the word; the solve sorts its entries unless
// told otherwise.
TEST_F(StepWords, KeepZerosAndSortedSolve) {
  RUNOPT.KEEPZ1 = true;
  RUNOPT.KEEPZ2 = false;
  s.KSINT = s.KSINTA = s.KMSTSL = 1;
  s.KSTEPA = 1;
  head();
  EXPECT_TRUE(s.KEEPZS);
  EXPECT_TRUE(s.SLVSRT);
  s.KSTEPA = 2;
  head();
  EXPECT_FALSE(s.KEEPZS);
  s.KSTEPA = 0;
  s.KEEPZS = true;
  head();
  EXPECT_TRUE(s.KEEPZS);
  s.KSTEPA = 1;
  s.EQONLY = true;
  head();
  EXPECT_FALSE(s.SLVSRT);
  s.EQONLY = false;
  s.OLDEQF = true;
  head();
  EXPECT_FALSE(s.SLVSRT);
  s.KSINT = 2;
  head();
  EXPECT_TRUE(s.SLVSRT);
}

}  // namespace
}  // namespace qm
