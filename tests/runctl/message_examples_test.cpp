// Messages of the program as they reach the terminal and the files: a few
// of the real message texts with values filled in, laid out by the message
// formatter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

using coretest::Screen;
using Lines = std::vector<std::string>;

const std::string kX = R"(\x)";

struct Example {
  const char* what;
  std::string t1, t2, t3;
  std::string s1, s2, s3;
  int32_t i1, i2;
  float r1, r2;
  Lines expect;  // terminal lines, with the blank column of mode "x"
};

class ProgramMessages : public ::testing::TestWithParam<Example> {};

TEST_P(ProgramMessages, OnTheTerminal) {
  const Example& c = GetParam();
  Screen screen;
  ErrText err;
  KQTOG("t", 0, c.t1, c.t2, c.t3, c.s1, c.s2, c.s3, c.i1, c.i2, c.r1, c.r2, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.lines(), c.expect) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ProgramMessages,
    ::testing::Values(
        // The second text never fits after the first: two lines.
        Example{"zero divided by zero", "  ( Number of ZERO DIVIDED BY ZERO operations was %i. )",
                "   ( Default value used was %r. )", kX, " ", " ", " ", 4, 0, 0.0f, 0.0f,
                {"   ( Number of ZERO DIVIDED BY ZERO operations was 4. )",
                 "    ( Default value used was 0.0000000. )"}},
        Example{"large coefficient", " eqrow = %i eqcoef = %r", kX, kX, " ", " ", " ", 17, 0,
                -250.5f, 0.0f, {"  eqrow = 17 eqcoef = -250.50000"}},
        // Two texts joined with nothing between them.
        Example{"refinement iteration", "ITERATION number %i. NBAD = %i.",
                "SUMRES = %r, SUMRS0 = %r.", kX, " ", " ", " ", 2, 0, 0.0f, 1.5f,
                {" ITERATION number 2. NBAD = 0.SUMRES = 0.0000000, SUMRS0 = 1.5000000."}},
        Example{"ill-conditioned warning", R"( \%\%WARNING. Possible ill-conditioned LHS matrix.)",
                R"(\n %s %i result is %r and correction is %r.)", kX, "Endogenous variable", " ",
                " ", 12, 0, 1.5f, -0.001953125f,
                {"  %%WARNING. Possible ill-conditioned LHS matrix.",
                 "  Endogenous variable 12 result is 1.5000000 and correction is -1.95312500E-03."}},
        // The second line is broken at its break mark.
        Example{"equation not satisfied", R"( \%\%WARNING. Equation %t is not satisfied %s.)",
                R"(\n (Sum of its terms is %r while\b %s is %r.))", kX, "E_x(c1,r2)   ",
                "very accurately", "sum of their absolute values", 0, 0, 0.0009765625f, 1234.5f,
                {"  %%WARNING. Equation E_x(c1,r2) is not satisfied very accurately.",
                 "  (Sum of its terms is 9.76562500E-04 while",
                 "  sum of their absolute values is 1234.5000.)"}},
        Example{"residual ratios", R"(\n Number of residual ratios is %i.\n Max residual )",
                R"(ratio is %r.\n Sum of residual ratios is %r.)", kX, " ", " ", " ", 5, 0, 0.25f,
                1.0f,
                {"  ", "  Number of residual ratios is 5.", "  Max residual ratio is 0.25000000.",
                 "  Sum of residual ratios is 1.0000000."}},
        Example{"pivot threshold", R"(\n (Value of Harwell parameter U to be used is  %r.))", kX,
                kX, " ", " ", " ", 0, 0, 0.1f, 0.0f,
                {"  ", "  (Value of Harwell parameter U to be used is  0.10000000.)"}},
        Example{"accuracy percent", "(Accuracy percent set at %r.)", kX, kX, " ", " ", " ", 0, 0,
                80.0f, 0.0f, {" (Accuracy percent set at 80.000000.)"}},
        Example{"staged values", "  All %i are equal to %r.", kX, kX, " ", " ", " ", 4, 0, 2.5f,
                0.0f, {"   All 4 are equal to 2.5000000."}},
        // 80 characters without a break mark: the last literal starts a new
        // line of its own.
        Example{"scalings", " [%s from %r (row %i) to %r (row %i).]", kX, kX,
                "Equation row scalings vary", " ", " ", 3, 7, 0.5f, 4.0e9f,
                {"  [Equation row scalings vary from 0.50000000 (row 3) to 4.00000000E+09 (row 7",
                 " ).]"}}));

// The line of the accuracy file, written to a unit as it is.
TEST(ProgramMessagesFiles, AccuracyFileLine) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  KQTOG("f", u, " Subinterval %i. Completed %r percent. %t", kX, kX, "12:34:56", " ", " ", 3, 0,
        100.0f, 0.0f, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), Lines{" Subinterval 3. Completed 100.00000 percent. 12:34:56"});
  EXPECT_TRUE(screen.lines().empty());
}

}  // namespace
}  // namespace qm
