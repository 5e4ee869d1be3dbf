// The arithmetic-error reports of generated code: every error number's
// message and code, the line naming the kind of routine, the refusals, and
// the counts of allowed divisions by zero.
#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"
#include "model/arithmetic_errors.hpp"

namespace qm {
namespace {

// Each test passes ZVIER an error number and kind, or ZPEDZ its counts and defaults, then reads
// two results: the code left in err and the text captured in screen. Both outlive a call, so a
// test that calls again clears them first; otherwise text from an earlier call could satisfy a
// positive check or break a negative one.
class ArithmeticErrors : public ::testing::Test {
protected:
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  coretest::Screen screen;
  ErrText err;
};

TEST_F(ArithmeticErrors, EveryNumberHasItsMessageAndCode) {
  struct Case {
    int32_t ier;
    const char* text;
    const char* code;
  };
  // Numbers 11 to 13 share message and code with 21 to 23, but 14 and 24 part ways: 14 is a
  // negative number to a non-integer power, 24 an integer to a negative power.
  const Case cases[] = {
      {2, "% Division by zero (when this is not allowed).", "E-Division by zero"},
      {3, "% Division of zero by zero when this is not allowed.",
       "E-Unexpected division of zero by zero"},
      {4, "% Division of a nonzero by zero when this is not allowed.",
       "E-Unexpected division of nonzero by zero"},
      {11, "% Zero raised to the power zero.", "E-Zero raised to power zero"},
      {21, "% Zero raised to the power zero.", "E-Zero raised to power zero"},
      {12, "% Zero raised to a negative power.", "E-Zero raised to negative power"},
      {22, "% Zero raised to a negative power.", "E-Zero raised to negative power"},
      {13, "% Negative number raised to the power zero.", "E-Negative number raised to power zero"},
      {23, "% Negative number raised to the power zero.", "E-Negative number raised to power zero"},
      {14, "% Negative number raised to non-integer power.",
       "E-Negative raised to non-integer power"},
      {24, "% Integer raised to negative power in an integer expression.",
       "E-integer raised to negative power in int expression"},
      {31, "% Attempt to take square root of a negative number.",
       "E-square root of a negative number"},
      {32, "% Attempt to take log of zero or of a negative number.",
       "E-log of zero or of a negative number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ier);
    screen.out.clear();
    err.blank_out();
    ZVIER("ud", c.ier, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.text)) << screen.out;
    EXPECT_TRUE(printed("   (This occurred while doing an update.)")) << screen.out;
    EXPECT_FALSE(printed("ERROR RETURN")) << "the caller gives the origin";
  }
  for (const auto& [kind, text] : {std::pair{"fm", "a formula"}, std::pair{"eq", "a submatrix"},
                                   std::pair{"bs", "a backsolve"}}) {
    screen.out.clear();
    err.blank_out();
    ZVIER(kind, 2, err);
    EXPECT_TRUE(printed(std::string("(This occurred while doing ") + text + ".)")) << screen.out;
  }
  screen.out.clear();
  err.blank_out();
  // A blank kind is accepted and leaves out only the line naming the routine; an unknown kind such
  // as "xx" is refused.
  ZVIER("  ", 2, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_FALSE(printed("This occurred")) << "no kind, no line naming it";
}

TEST_F(ArithmeticErrors, DiskFullNamesNoKind) {
  // The kind "fm" is valid here, so the missing line comes from number 1 itself, which is a write
  // error and no arithmetic one.
  ZVIER("fm", 1, err);
  EXPECT_EQ(err.trimmed(), "E=Write error");
  EXPECT_TRUE(printed("% Error writing to disk.  Is the disk full?")) << screen.out;
  EXPECT_FALSE(printed("This occurred")) << screen.out;
}

TEST_F(ArithmeticErrors, UnknownKindOrNumber) {
  // 5 falls in the gap between 4 and 11, so the number is refused although the kind is valid.
  ZVIER("fm", 5, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected IER");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVIER)")) << screen.out;
  screen.out.clear();
  err.blank_out();
  // Number 2 is valid, so the refusal rests on the kind alone, which must be checked before the
  // message is printed.
  ZVIER("xx", 2, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected IGTYPE");
  EXPECT_FALSE(printed("Division")) << "no arithmetic message before the refusal";
}

TEST_F(ArithmeticErrors, DivisionCountsOnTwoLinesEach) {
  // Each count is followed by its default value: 0 divisions of zero by zero print nothing, 3 of a
  // nonzero by zero print the count and the default 2.5.
  ZPEDZ(0, 1.0f, 3, 2.5f, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(printed("( Number of ZERO DIVIDED")) << screen.out;
  const auto l = screen.lines();
  std::vector<std::string> shown;
  // Blank lines are dropped, so the size of 2 counts only lines with text.
  for (const auto& x : l)
    if (x.find_first_not_of(' ') != std::string::npos) shown.push_back(x);
  ASSERT_EQ(shown.size(), 2u) << screen.out;
  EXPECT_EQ(shown[0], "   < Number of NONZERO DIVIDED BY ZERO operations was 3. >");
  EXPECT_EQ(shown[1], "    < Default value used was 2.5000000. >");
  screen.out.clear();
  // A count of -1 prints nothing, just as 0 does.
  ZPEDZ(2, 0.0f, -1, 0.0f, err);
  EXPECT_TRUE(printed("( Number of ZERO DIVIDED BY ZERO operations was 2. )")) << screen.out;
  EXPECT_FALSE(printed("NONZERO"));
}

}  // namespace
}  // namespace qm
