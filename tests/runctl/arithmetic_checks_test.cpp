// Floating-point problems read from the sticky flags and reported.
#include "runctl/arithmetic_checks.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "runctl/platform.hpp"

namespace qm {
namespace {

using coretest::Screen;
using Lines = std::vector<std::string>;

// Real problems of real arithmetic (not only raised flags).
void divide(float a, float b) {
  // volatile makes the division happen at run time; worked out in advance by the compiler, or
  // dropped as unused, it would raise no flag.
  volatile float x = a, y = b;
  volatile float q = x / y;
  (void)q;
}

TEST(ArithmeticProblems, NamesInTheirFixedOrder) {
  struct Case {
    int flags;
    const char* names;
  };
  // Flags joined with | carry no order, so the names come in the routine's own: overflow, division
  // by zero, invalid operation.
  const Case cases[] = {
      {FE_DIVBYZERO, "division by zero"},
      {FE_OVERFLOW, "arithmetic overflow"},
      {FE_INVALID, "invalid operation"},
      {FE_INVALID | FE_OVERFLOW, "arithmetic overflow, invalid operation"},
      {FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW,
       "arithmetic overflow, division by zero, invalid operation"},
  };
  for (const Case& c : cases) {
    ErrText err;
    // The flags are sticky: one left by earlier arithmetic would add its name to this case.
    platform::fp_clear();
    std::feraiseexcept(c.flags);
    bool any = false;
    Text<128> problems("x");
    // The first argument asks for the flags to be cleared after they are read; the test below with
    // false finds them still raised.
    KQAPRB(true, any, problems, err);
    EXPECT_TRUE(any);
    EXPECT_EQ(problems.trimmed(), c.names);
    EXPECT_FALSE(platform::fp_test_and_clear().any()) << "cleared after the read";
    EXPECT_TRUE(err.blank());
  }
}

TEST(ArithmeticProblems, ReadWithoutClearingKeepsTheFlags) {
  ErrText err;
  platform::fp_clear();
  // 1/0 gives an exact infinity, so division by zero is the one problem raised, without an
  // overflow.
  divide(1.0f, 0.0f);
  bool any = false;
  Text<128> problems;
  KQAPRB(false, any, problems, err);
  EXPECT_TRUE(any);
  EXPECT_EQ(problems.trimmed(), "division by zero");
  EXPECT_TRUE(platform::fp_test_and_clear().divbyzero);
}

TEST(ArithmeticProblems, UnderflowAndInexactAreNotReportedButCleared) {
  ErrText err;
  platform::fp_clear();
  std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
  // Both results start with the wrong values, so the test fails if the routine leaves them
  // untouched when it has nothing to report.
  bool any = true;
  Text<128> problems("x");
  KQAPRB(true, any, problems, err);
  EXPECT_FALSE(any);
  EXPECT_TRUE(problems.blank());
  // Asks the C library directly, so that underflow and inexact, which are never named, are seen to
  // be cleared as well.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(ArithmeticCheck, DivisionByZeroIsReportedOnceWithItsPlace) {
  Screen screen;
  ErrText err;
  platform::fp_clear();
  // With no flag raised the call is silent: the place text is not shown and the error string stays
  // blank.
  KQAPRW(R"( before calculating formula for coefficient "C1")", " ", err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(screen.lines().empty());
  divide(1.0f, 0.0f);
  KQAPRW(R"( while calculating submatrix for variable "x")", R"( in equation "E_x")", err);
  EXPECT_EQ(err.trimmed(), "E-Arithmetic problem -division by zero");
  // The two place texts come out on lines of their own, each after the screen's added blanks, and
  // the routine's name and error code close the report.
  EXPECT_EQ(screen.lines(), (Lines{"  ", "  %% Have encountered the following arithmetic problem(s)",
                                   "   division by zero", "  ", "  This problem occurred",
                                   R"(   while calculating submatrix for variable "x")",
                                   R"(   in equation "E_x")", "  ",
                                   "  See section 15.3 of KQD-3 for details of arithmetic problems",
                                   "  ", "   (ERROR RETURN FROM ROUTINE: KQAPRW)",
                                   "   (E-Arithmetic problem -division by zero)"}));
  // A fresh error string, since the first still holds its code and could not show that the second
  // call reported nothing.
  ErrText again;
  KQAPRW("x", " ", again);
  EXPECT_TRUE(again.blank()) << "the flags were cleared by the report";
}

TEST(ArithmeticCheck, TheCodeIsCutToTheErrorString) {
  Screen screen;
  ErrText err;
  platform::fp_clear();
  std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  KQAPRW(" while here", " ", err);
  const std::string full =
      "E-Arithmetic problem -arithmetic overflow, division by zero, invalid operation";
  // The full code has 78 characters and the error string holds 70, so it ends in "zero, invalid
  // o".
  EXPECT_EQ(err.str(), full.substr(0, 70));
}

// One variable x(COM, REG) over two sets with element names, one scalar y.
struct Tables {
  CharArray names{15, {2}};
  // x has two arguments and y none, so argsets holds just the two sets of x: 1 for the first
  // argument, 2 for the second.
  int32_t nargs[2] = {2, 0};
  int32_t argsets[2] = {1, 2};
  CharArray stelst{1, {2}};
  // The sizes divide the element names in stel: the first two belong to set 1, the next three to
  // set 2.
  int32_t ssz[2] = {2, 3};
  CharArray stel{12, {5}};
  Tables() {
    names(1).assign("x");
    names(2).assign("y");
    stelst(1).assign("k");
    stelst(2).assign("k");
    const char* el[] = {"food", "manu", "north", "south", "west"};
    for (int i = 0; i < 5; ++i) stel(i + 1).assign(el[i]);
  }
};

TEST(ArithmeticComponentCheck, NamesTheComponentAndLeavesTheErrorString) {
  Screen screen;
  Tables t;
  ErrText err;
  bool found = false;
  platform::fp_clear();
  // Component 4 of x, the first index running fastest over 2 by 3: 4 - 1 = 3 is 1 * 2 + 1, the
  // second element of each set, "manu" and "south". In the raw string \n stays two characters,
  // which the routine turns into a new line; %t becomes the component's name.
  KQAPSC(1, 4, " The problem occurred while combining multistep solutions", R"(\n  for %t.)", 2, 2,
         t.names, t.nargs, 2, t.argsets, 2, t.stelst, t.ssz, 5, t.stel, true, 0, 0, found, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(screen.lines().empty());

  std::feraiseexcept(FE_OVERFLOW);
  KQAPSC(1, 4, " The problem occurred while combining multistep solutions", R"(\n  for %t.)", 2, 2,
         t.names, t.nargs, 2, t.argsets, 2, t.stelst, t.ssz, 5, t.stel, true, 0, 0, found, err);
  EXPECT_TRUE(found);
  // The problem is told through found alone; the error string is kept for failures of the routine
  // itself, such as a bad variable number.
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), (Lines{"  ", "  %% Arithmetic problem: arithmetic overflow",
                                   "  The problem occurred while combining multistep solutions",
                                   R"(   for x("manu","south").)"}));
}

TEST(ArithmeticComponentCheck, BadVariableNumberIsPassedUp) {
  Screen screen;
  Tables t;
  ErrText err;
  bool found = false;
  std::feraiseexcept(FE_OVERFLOW);
  // Variable 3 lies outside the two in the tables, so no component name can be made for %t.
  KQAPSC(3, 1, " a", " b %t", 2, 2, t.names, t.nargs, 2, t.argsets, 2, t.stelst, t.ssz, 5, t.stel,
         true, 0, 0, found, err);
  // found is set although the naming fails, so a caller must look at the error string as well.
  EXPECT_TRUE(found);
  EXPECT_EQ(err.trimmed(), "E-VCNO out of range");
  EXPECT_EQ(screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: KQAPSC)");
}

}  // namespace
}  // namespace qm
