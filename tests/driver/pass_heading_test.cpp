// The pass heading and the Newton dialogue of a cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/pass_heading.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

// Calls ZVNEWT on its own with arguments kept as fields, and checks the heading it prints, the
// Newton choice it returns and the variables it marks as needed. A test changes a few fields,
// types any answers and runs call(). Returned values stay in the fixture, so a second call starts
// from what the first one left, NSTEP included.
struct Heading : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  // What one call is given.
  bool EXTPAS = false, DOEQ = true, NEWTON = false, PRELIM = false, DOSIM = true,
       EQONLY = false;
  int32_t KSTEPA = 1, NSTEP = 3, KMSTSL = 1, NMSOL = 1, KSINT = 1, NSUBIN = 1;
  Text<6> METHOD = "euler";
  // What it returns.
  bool NEWTAS = false;
  // "?" and -7 are no valid results, so a test that finds "u" and 0 knows the call wrote them.
  Text<1> NEWTCH = "?";
  int32_t NEWTCA = -7;
  CharArray VCNM{15, {Dim(4)}}, NEED{1, {Dim(4)}};

  void SetUp() override {
    const char* names[] = {"x", "$DEL_NEWTON", "p", "q"};
    for (int32_t v = 1; v <= 4; ++v) {
      VCNM(v).assign(names[v - 1]);
      NEED(v).assign("?");
    }
  }
  void call() {
    ZVNEWT(EXTPAS, DOEQ, NEWTAS, NEWTON, NEWTCH, NEWTCA, KSTEPA, NSTEP, METHOD, KMSTSL, NMSOL,
           KSINT, NSUBIN, PRELIM, DOSIM, EQONLY, 4, 4, VCNM, NEED, err);
  }
  std::string out() const { return started.screen.out; }
  // One letter for each variable in order: "nynn" means that only the second is needed.
  std::string needs() const {
    std::string s;
    for (int32_t v = 1; v <= 4; ++v) s += NEED(v).at(1);
    return s;
  }
};

TEST_F(Heading, PreliminaryStepHasOnlyItsHeadingAndNoQuestion) {
  PRELIM = true;
  NEWTON = true;
  // No answers are supplied, so a question would end in an input error and not pass unnoticed.
  coretest::Typing typing({});
  call();
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_NE(out().find(" --->  Beginning the preliminary pass (aimed at sets and subsets)."),
            std::string::npos)
      << out();
  EXPECT_EQ(out().find("Do you want"), std::string::npos);
  EXPECT_EQ(NEWTCH.str(), "u");
  EXPECT_EQ(NEWTCA, 0);
  EXPECT_EQ(NSTEP, 3);
}

TEST_F(Heading, PassHeadingWithAndWithoutSubintervals) {
  KSTEPA = 2;
  NSTEP = 4;
  call();
  EXPECT_NE(out().find(" --->  Beginning pass number 2 of 4-pass calculation.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(out().find("subinterval"), std::string::npos);
  // Cleared so that the second search cannot match the first heading.
  started.screen.out.clear();
  NSUBIN = 3;
  KSINT = 2;
  KSTEPA = 3;
  NSTEP = 6;
  call();
  EXPECT_NE(out().find(" --->  Beginning pass number 3 of 6-pass calculation, subinterval 2.\n"),
            std::string::npos)
      << out();
  EXPECT_EQ(NEWTCH.str(), "u");
  EXPECT_EQ(NEWTCA, 0);
}

TEST_F(Heading, ExtrapolationCycleHasNoHeadingAndNoChoice) {
  NEWTON = true;
  EXTPAS = true;
  // The cycle number 3 lies past the two solutions of NMSOL, as in an extrapolation.
  KMSTSL = 3;
  NMSOL = 2;
  call();
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(out().find("Beginning"), std::string::npos) << out();
  EXPECT_FALSE(NEWTAS);
  EXPECT_EQ(NEWTCH.str(), "n");
  EXPECT_EQ(NEWTCA, 0);
}

TEST_F(Heading, AnswersAddCorrectionsAndNegativeCountIsZero) {
  NEWTON = true;
  {
    coretest::Typing typing({"C", "2"});
    call();
  }
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_NE(out().find("    add a Newton correction to the usual shocks  [c], or"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find(" How many (if any) subsequent Newton corrections do you want?"),
            std::string::npos);
  EXPECT_EQ(NEWTCH.str(), "c");
  EXPECT_EQ(NEWTCA, 2);
  // The two corrections are added to the three steps: 3 + 2 = 5. The answer "C" comes back in
  // lower case.
  EXPECT_EQ(NSTEP, 5);
  {
    coretest::Typing typing({"u", "-3"});
    call();
  }
  EXPECT_EQ(NEWTCH.str(), "u");
  EXPECT_EQ(NEWTCA, 0);
  // The second call starts from 5, and a count of -3 is taken as 0, so nothing is taken off.
  EXPECT_EQ(NSTEP, 5);
}

TEST_F(Heading, NewtonNeedsEulerOnlyWhenSimulating) {
  NEWTON = true;
  // The method is checked even in the preliminary pass, where no Newton question is asked.
  PRELIM = true;
  METHOD = "gragg";
  call();
  EXPECT_EQ(err.trimmed(), "E - Newton solution needs Euler method");
  EXPECT_NE(out().find(" For Newton solution, you must select Euler's method.\n"
                       "    See KQD-3 section 7.5 for details."),
            std::string::npos)
      << out();
  err.blank_out();
  DOSIM = false;
  call();
  EXPECT_TRUE(err.blank()) << err.str();
}

TEST_F(Heading, RunWithoutEquationsNeedsOnlyTheNewtonVariable) {
  DOSIM = false;
  EQONLY = false;
  call();
  EXPECT_NE(out().find(" --->  Beginning the reads, formulas (etc)."), std::string::npos);
  EXPECT_EQ(needs(), "nynn");
  VCNM(2).assign("y");
  // Puts the needs back to "?", but the names too, so variable 2 is renamed again after it. With
  // no $DEL_NEWTON in the list the call leaves every need alone.
  SetUp();
  VCNM(2).assign("y");
  call();
  EXPECT_EQ(needs(), "????");
  // The Newton variable is back, in lower case, but with EQONLY on the needs are left untouched.
  EQONLY = true;
  VCNM(2).assign("$del_newton");
  call();
  EXPECT_EQ(needs(), "????");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(Heading, NewtonQuestionsWithoutAnswersEndWithTheInputError) {
  NEWTON = true;
  coretest::Typing typing({});
  call();
  // The error must be a fatal one; running out of input is not taken as the usual choice.
  EXPECT_TRUE(isfatal(err)) << err.str();
}

}  // namespace
}  // namespace qm
