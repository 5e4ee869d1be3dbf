// The trace-back lines, the internal-error banner, the assertions and the
// size-parameter check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"

namespace qm {
namespace {

using coretest::Screen;
using Lines = std::vector<std::string>;

// The internal-error banner as the terminal and a unit both receive it, each line with the leading
// blank of the line writer. Tests use it whole, and kBanner[2] alone as the sign that the banner
// was printed.
const Lines kBanner = {
    "  ",
    "   " + std::string(56, '%'),
    "   A fatal error has occurred while running this program.",
    "  This is probably the result of an internal program error.",
    "  Please keep a copy of all relevant files EXACTLY as they",
    "   are now in case they are needed to reproduce the error.",
    "   (Ideally ZIP them into a single ZIP file now.)",
    "   " + std::string(56, '%'),
    "  ",
};

Lines concat(std::initializer_list<Lines> parts) {
  Lines v;
  for (const Lines& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// A routine X that calls INCPAR, under the main program.
void routine_x(Chr err) {
  // The first number is the least size needed and the second the current one, so 3 against 5
  // fails. err is a view of the caller's string, through which the code gets back to the test.
  INCPAR(5, 3, "LLINEW in CHSS", err);
  if (failed(err, "X")) return;
}

TEST(TraceBack, IncparUnderXUnderMainProgram) {
  Screen screen;
  ErrText err;
  routine_x(err);
  // failed prints a trace-back line as well as testing err, so this call produces the last line
  // expected below.
  ASSERT_TRUE(failed(err, "Main Program"));
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  const Lines expect = concat({
      {"  ", "  (Parameter problem with 'LLINEW in CHSS'.)",
       "  (Current value is 3 but should be at least 5.)", "  "},
      kBanner,
      {"  ", "   (ERROR RETURN FROM ROUTINE: INCPAR)", "   (E-Parameter value problem)",
       "   (ERROR RETURN FROM ROUTINE: X)", "   (ERROR RETURN FROM ROUTINE: Main Program)"},
  });
  EXPECT_EQ(screen.lines(), expect);
}

// A limit the user's input went beyond: the explanation in place of the
// banner, the same error and trace-back; the banner again once the
// explanation is cleared.
TEST(TraceBack, IncparOfAUsersLimitExplainsItWithoutTheBanner) {
  Screen screen;
  ErrText err;
  // This pointer is global: while it is set, INCPAR prints its text, here with a leading break
  // mark, in place of the banner.
  parameter_limits::user_limit_text = R"(\n The input goes beyond this limit.)";
  routine_x(err);
  // Reset before the first ASSERT, which would leave the test on failure and keep the text set for
  // later tests.
  parameter_limits::user_limit_text = nullptr;
  ASSERT_TRUE(failed(err, "Main Program"));
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  const Lines expect = {"  ",
                        "  (Parameter problem with 'LLINEW in CHSS'.)",
                        "  (Current value is 3 but should be at least 5.)",
                        "  ",
                        "  ",
                        "  The input goes beyond this limit.",
                        "  ",
                        "   (ERROR RETURN FROM ROUTINE: INCPAR)",
                        "   (E-Parameter value problem)",
                        "   (ERROR RETURN FROM ROUTINE: X)",
                        "   (ERROR RETURN FROM ROUTINE: Main Program)"};
  EXPECT_EQ(screen.lines(), expect);
  screen.out.clear();
  err.blank_out();
  routine_x(err);
  EXPECT_NE(screen.out.find(kBanner[2]), std::string::npos) << screen.out;
}

TEST(TraceBack, IncparPassesWhenLargeEnough) {
  Screen screen;
  ErrText err;
  // Equal values are the limit case: the size needed is reached, so nothing is printed and err
  // stays blank.
  INCPAR(3, 3, "MAXN", err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(screen.out.empty());
}

TEST(TraceBack, PeretmOfABlankErrorString) {
  Screen screen;
  ErrText err;
  PERETM("ROUT", err);
  // PERETM prints an empty line, the routine and the error text; a blank text leaves one blank in
  // the brackets. PERET prints the routine line alone.
  EXPECT_EQ(screen.lines(), (Lines{"  ", "   (ERROR RETURN FROM ROUTINE: ROUT)", "   ( )"}));
}

TEST(TraceBack, RoutineNameKeepsItsBlanks) {
  Screen screen;
  PERET("KQREC ");
  EXPECT_EQ(screen.lines(), Lines{"   (ERROR RETURN FROM ROUTINE: KQREC )"});
}

TEST(TraceBack, CodeOf75FitsAndOf76DoesNot) {
  {
    Screen screen;
    // A length of 80 holds both codes uncut, so the limit met is PERETM's own and not that of the
    // string.
    VText err(80, "E" + std::string(74, 'x'));
    PERETM("R", err);
    EXPECT_EQ(screen.lines().back(), "   (E" + std::string(74, 'x') + ")");
  }
  {
    Screen screen;
    VText err(80, "E" + std::string(75, 'x'));
    PERETM("R", err);
    EXPECT_EQ(screen.lines().back(), "  **ERROR during internal write in PERETM.");
    // The empty line and the routine line are already out when the code fails to fit; the failure
    // message takes the place of the code line.
    EXPECT_EQ(screen.lines().size(), 3u);
  }
}

TEST(TraceBack, NameOf48FitsAndOf49DoesNot) {
  Screen screen;
  PERET(std::string(48, 'N'));
  PERET(std::string(49, 'N'));
  ErrText err("E-x");
  // Here the name itself does not fit, so neither the empty line nor (E-x) appears.
  PERETM(std::string(49, 'N'), err);
  EXPECT_EQ(screen.lines(),
            (Lines{"   (ERROR RETURN FROM ROUTINE: " + std::string(48, 'N') + ")",
                   "  **ERROR during internal write in PERET.",
                   "  **ERROR during internal write in PERETM."}));
}

TEST(TraceBack, BannerToAUnit) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  KQPGER(u, err);
  EXPECT_EQ(screen.file_lines(u), kBanner);
  EXPECT_TRUE(screen.out.empty());
  EXPECT_TRUE(err.blank());
}

// --- assertions ---------------------------------------------------------------

TEST(Assertions, TstleiPassesAtTheLimitAndFailsAbove) {
  Screen screen;
  ErrText err;
  TSTLEI(7, 7, "E 1 110", err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(screen.out.empty());
  // One above the limit: err gets the decoded form of the code, and the trace-back line comes
  // before the message.
  TSTLEI(8, 7, "E 1 110", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  EXPECT_EQ(screen.lines(),
            (Lines{"   (ERROR RETURN FROM ROUTINE: TSTLEI)", "  ",
                   "  One integer with value 8  should not have been greater than 7.", "  "}));
}

TEST(Assertions, TstleiWrapsAtItsBreakMark) {
  Screen screen;
  ErrText err;
  // On one line the message would take 83 columns. The two blanks before 80 in the code are kept
  // in the decoded form.
  TSTLEI(2000000000, -2000000000, "E 1  80", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION:  80");
  const Lines l = screen.lines();
  // The break mark before text2 takes the whole second half to a new line.
  EXPECT_EQ(l, (Lines{"   (ERROR RETURN FROM ROUTINE: TSTLEI)", "  ",
                      "  One integer with value 2000000000",
                      "   should not have been greater than -2000000000.", "  "}));
}

TEST(Assertions, TsteqiFailsOnUnequal) {
  Screen screen;
  ErrText err;
  TSTEQI(4, 4, "E 2 225", err);
  EXPECT_TRUE(err.blank());
  TSTEQI(4, 5, "E 2 225", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 2  POSITION: 225");
  EXPECT_EQ(screen.lines(),
            (Lines{"   (ERROR RETURN FROM ROUTINE: TSTEQI)",
                   "  Two unequal integers should have been equal.", "   Their values are 4 and 5.",
                   "  "}));
}

TEST(Assertions, CodeNotBeginningWithEIsFatalAfterAWarning) {
  // Each comparison would pass (1 against 2, 1 and 1, A and A), so the error comes from the first
  // letter of the code, which is checked even when the assertion holds. The new Screen of each
  // pass sets the run state back, and the warning count is 1 every time.
  for (int which = 0; which < 3; ++which) {
    Screen screen;
    ErrText err;
    const char* name = which == 0 ? "TSTLEI" : which == 1 ? "TSTEQI" : "TSTEQC";
    if (which == 0) TSTLEI(1, 2, "W 1 110", err);
    if (which == 1) TSTEQI(1, 1, "W 1 110", err);
    if (which == 2) TSTEQC("A", "A", "W 1 110", err);
    EXPECT_EQ(err.first(), 'E') << name;
    int32_t n = -1;
    KQWRN("hm", n);
    EXPECT_EQ(n, 1) << name;
    EXPECT_EQ(screen.lines(), (Lines{std::string("  %%WARNING in subroutine '") + name + "'",
                                     "   ERRVAL is 'W 1 110'."}));
  }
}

TEST(Assertions, TsteqcUnequalLengthsWarnOnly) {
  Screen screen;
  ErrText err;
  // The texts differ only in trailing blanks, but the lengths are compared too; the result is a W
  // code in place of the E code passed in.
  TSTEQC("AB", "AB  ", "E 1 110", err);
  EXPECT_EQ(err.trimmed(), "W-Warning in TSTEQC");
  int32_t n = -1;
  KQWRN("hm", n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(screen.lines(),
            (Lines{"  %%WARNING in subroutine 'TSTEQC'", "   Unequal lengths 2 and 4."}));
}

TEST(Assertions, TsteqcUnequalTextsFail) {
  Screen screen;
  ErrText err;
  TSTEQC("AB", "AB", "E 1 110", err);
  EXPECT_TRUE(err.blank());
  TSTEQC("ab", "AB", "E 1 95", err);  // case counts
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 95");
  EXPECT_EQ(screen.lines(),
            (Lines{"   (ERROR RETURN FROM ROUTINE: TSTEQC)",
                   "  Unequal character variables should have been equal.",
                   "   Their values are 'ab' and 'AB'.", "  "}));
}

struct DecodeCase {
  const char* code;
  const char* decoded;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, Dcdev) {
  ErrText err;
  DCDEV(GetParam().code, err);
  EXPECT_EQ(err.trimmed(), GetParam().decoded);
}

// With a blank in column 2, the digit after it is the type and the rest is the position, its own
// leading blank included, as the case with 80 shows. Without that blank everything after E is the
// type, as in E12, and a lone E stays as it is.
INSTANTIATE_TEST_SUITE_P(Codes, Decoding,
                         ::testing::Values(DecodeCase{"E 1 110", "E--TYPE: 1  POSITION: 110"},
                                           DecodeCase{"E 1  80", "E--TYPE: 1  POSITION:  80"},
                                           DecodeCase{"E 1 95", "E--TYPE: 1  POSITION: 95"},
                                           DecodeCase{"E 1 8432", "E--TYPE: 1  POSITION: 8432"},
                                           DecodeCase{"E1", "E- TYPE:1"},
                                           DecodeCase{"E12", "E- TYPE:12"},
                                           DecodeCase{"E", "E"}));

// The decoded text has 25 characters, of which the string keeps the first 10.
TEST(Decoding, CutAtTheErrorStringLength) {
  Text<10> err;
  DCDEV("E 1 110", err);
  EXPECT_EQ(err.str(), "E--TYPE: 1");
}

}  // namespace
}  // namespace qm
