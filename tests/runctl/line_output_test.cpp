// The line writers, the width query and the warning count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "runctl/line_output.hpp"

namespace qm {
namespace {

using coretest::Screen;
using Lines = std::vector<std::string>;

// Unit 0 with destination "u" means the terminal. Mode "x" puts a blank before the text, "a" does
// not, and trailing blanks are dropped. A text of blanks keeps one of them: four blanks come out
// as two in mode "x" (the column and the kept one) and as one in mode "a".
TEST(LineWriter, TerminalModesAndBlanks) {
  Screen screen;
  ErrText err;
  KQTOW("t", 0, "x", "abc   ", err);
  KQTOW("t", 0, "a", "abc", err);
  KQTOW("t", 0, "x", "    ", err);
  KQTOW("t", 0, "a", "    ", err);
  KQTOW("u", 0, "x", "via u", err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), (Lines{" abc", "abc", "  ", " ", " via u"}));
}

TEST(LineWriter, TerminalHasNoWidthLimit) {
  Screen screen;
  ErrText err;
  KQTOW("t", 0, "x", std::string(300, 'a'), err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), Lines{" " + std::string(300, 'a')});
}

// The blank column of mode "x" counts towards the width. On a unit of width 10, nine characters
// make 1 + 9 = 10 and fit; ten make 11 and are refused. Destination "u" with a nonzero unit writes
// to that unit.
TEST(LineWriter, UnitWidthIsChecked) {
  Screen screen;
  const int32_t u = screen.open_file(10);
  ErrText err;
  KQTOW("f", u, "a", std::string(10, 'a'), err);
  KQTOW("f", u, "x", std::string(9, 'x'), err);
  KQTOW("u", u, "a", "via u", err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(screen.file_lines(u), (Lines{std::string(10, 'a'), " " + std::string(9, 'x'), "via u"}));
  KQTOW("f", u, "x", std::string(10, 'x'), err);
  EXPECT_EQ(err.trimmed(), "E - Character string too long");
  EXPECT_EQ(screen.lines().back(), "   (E - Character string too long)");
  // A line that is too long is left out whole, not cut to the width: the file still has its three
  // earlier lines.
  EXPECT_EQ(screen.file_lines(u).size(), 3u);
}

TEST(LineWriter, BothTerminalAndUnit) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  KQTOW("b", u, "x", "both", err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), Lines{" both"});
  EXPECT_EQ(screen.file_lines(u), Lines{" both"});
}

// The log mode redirects lines meant for the terminal: "l" sends them to the log instead, "b" to
// both. The first line comes before any log is set and so is missing from the file.
TEST(LineWriter, LogModes) {
  Screen screen;
  const int32_t log = screen.open_file(20);
  ErrText err;
  KQTOW("t", 0, "x", "not logged", err);
  KQSLOG(true, log, "l", err);
  KQTOW("t", 0, "x", "log only", err);
  KQSLOG(true, log, "b", err);
  KQTOW("t", 0, "x", "both", err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), (Lines{" not logged", " both"}));
  EXPECT_EQ(screen.file_lines(log), (Lines{" log only", " both"}));
  // The log copy has the log file's width; the terminal line stays written.
  KQTOW("t", 0, "x", std::string(20, 'w'), err);
  // With its blank column the line has 1 + 20 = 21 characters, one more than the log takes. The
  // terminal copy is already out by then, so an error here does not mean that nothing was written.
  EXPECT_EQ(err.trimmed(), "E - Character string too long");
  EXPECT_EQ(screen.lines()[2], " " + std::string(20, 'w'));
  // The report of the refusal reaches the log too, the refused line does not.
  const Lines logged = screen.file_lines(log);
  ASSERT_GT(logged.size(), 2u);
  // Entries 0 and 1 are the lines logged before the refusal. The report's last line has 34
  // characters, so the report is not held to the width of 20 that stopped the line itself.
  for (size_t i = 2; i < logged.size(); ++i) EXPECT_EQ(logged[i].find("www"), std::string::npos);
  EXPECT_EQ(logged.back(), "   (E - Character string too long)");
}

struct RefusalCase {
  const char* dest;
  const char* mode;
  int32_t width;
  const char* code;
};

class LineWriterRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refusal sets the code, reports on the terminal and leaves the file empty. The size is asserted
// first because l[10] would be out of range in a shorter report.
TEST_P(LineWriterRefusals, CodeBannerAndOrigin) {
  const RefusalCase& c = GetParam();
  Screen screen;
  const int32_t u = screen.open_file(c.width);
  ErrText err;
  KQTOW(c.dest, u, c.mode, "x", err);
  EXPECT_EQ(err.trimmed(), c.code);
  const Lines l = screen.lines();
  ASSERT_EQ(l.size(), 12u);  // banner and origin lines
  EXPECT_EQ(l[10], "   (ERROR RETURN FROM ROUTINE: KQTOW)");
  EXPECT_TRUE(screen.file_lines(u).empty());
}

// The first two cases have ample width, so that the destination or the mode alone is at fault.
// Width 1 is refused even though "x" in mode "a" would just fill it.
INSTANTIATE_TEST_SUITE_P(Codes, LineWriterRefusals,
                         ::testing::Values(RefusalCase{"q", "a", 80, "E-Unexpected ACT"},
                                           RefusalCase{"f", "z", 80, "E-Unexpected SPACE"},
                                           RefusalCase{"f", "a", 1, "E - Output line length too short"},
                                           RefusalCase{"f", "a", 0, "E - Output line length too short"}));

// KQTOW asks KQWIDE for the width before it writes, so an unknown unit fails there. The origin
// lines run from the inner routine to the outer one.
TEST(LineWriter, UnitNotInThePool) {
  Screen screen;
  ErrText err;
  KQTOW("f", 5, "a", "x", err);
  EXPECT_EQ(err.trimmed(), "E - LUNIT does not exist");
  const Lines l = screen.lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "   (ERROR RETURN FROM ROUTINE: KQWIDE)");
  EXPECT_EQ(l.back(), "   (ERROR RETURN FROM ROUTINE: KQTOW)");
}

TEST(LineWriter, WriteFailureIsReported) {
  Screen screen;
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);  // in the pool, but no file connected
  // Being in the pool is enough for the width check, so the failure comes from the write itself.
  KQTOW("f", u, "a", "lost", err);
  EXPECT_EQ(err.str().substr(0, 23), "E-WRITE ERROR in KQTOW ");
  const Lines c2 = screen.con2_lines();
  ASSERT_EQ(c2.size(), 2u);
  // The unit number is set to the right in 12 columns. The 11 blanks here fit a unit number of one
  // digit; with two digits the expected text would be a column too long.
  EXPECT_EQ(c2[0], "  ** ERROR during write to unit number " + std::string(11, ' ') + std::to_string(u));
  EXPECT_EQ(c2[1].substr(0, 22), "     (IOSTAT value is ");
  EXPECT_EQ(c2[1].size(), 22u + 12u + 2u);
  const Lines l = screen.lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "  ");
  EXPECT_EQ(l[1], "  ?? Is the disk full?");
  EXPECT_EQ(l.back(), "   (E-WRITE ERROR in KQTOW)");
}

// A file that takes no more lines (a full disk: /dev/full refuses the
// first buffer that reaches it) is named on the terminal, whose only other
// lines of the report are the question and the platform's text.
TEST(LineWriter, AFileThatTakesNoMoreIsNamed) {
  Screen screen;
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  ASSERT_EQ(unitio::open(u, "/dev/full", unitio::Access::readwrite, unitio::Form::formatted), 0);
  // Lines are buffered, so the first calls succeed and the error shows when a buffer is written
  // out. The loop stops at that first error; its bound, at 18 bytes a line, allows for about 3.6
  // million bytes.
  for (int i = 0; i < 200000 && !isfatal(err); ++i) KQTOW("f", u, "a", "a line of the log", err);
  EXPECT_EQ(err.str().substr(0, 23), "E-WRITE ERROR in KQTOW ");
  const Lines l = screen.lines();
  const auto asked = std::find(l.begin(), l.end(), "  ?? Is the disk full?");
  ASSERT_NE(asked, l.end()) << screen.out;
  ASSERT_LT(asked + 2, l.end());
  EXPECT_EQ(*(asked + 2), " (The file is '/dev/full'.)") << screen.out;
  // The file takes no line after that: each fails the same way and is not
  // reported again (a full log was reported at each line the run's end
  // still wrote), the code set all the same.
  screen.out.clear();
  // Both are emptied so that the checks below see what this one call does and not what the first
  // failure left.
  err.blank_out();
  KQTOW("f", u, "a", "a later line", err);
  EXPECT_EQ(err.str().substr(0, 23), "E-WRITE ERROR in KQTOW ");
  EXPECT_EQ(screen.out.find("Is the disk full?"), std::string::npos) << screen.out;
  unitio::close(u, false);
}

// KQTOWE has no error argument, so what it cannot place is dropped silently: an unknown
// destination or mode writes nothing. With unit 0, "u" goes to the terminal but "f" to the second
// console. Sixteen characters pass into a file of width 5.
TEST(LineWriterE, WritesWithoutChecks) {
  Screen screen;
  const int32_t u = screen.open_file(5);
  KQTOWE("f", u, "a", "longer than five");
  KQTOWE("u", u, "x", "u to unit");
  KQTOWE("u", 0, "x", "u to terminal");
  KQTOWE("f", 0, "a", "second console");
  KQTOWE("q", 0, "x", "unknown destination");
  KQTOWE("t", 0, "q", "unknown mode");
  KQTOWE("t", 0, "a", "   ");
  EXPECT_EQ(screen.file_lines(u), (Lines{"longer than five", " u to unit"}));
  EXPECT_EQ(screen.lines(), (Lines{" u to terminal", " "}));
  EXPECT_EQ(screen.con2_lines(), Lines{"second console"});
}

TEST(LineWriterE, FollowsTheLogMode) {
  Screen screen;
  const int32_t log = screen.open_file(5);
  ErrText err;
  KQSLOG(true, log, "l", err);
  KQTOWE("t", 0, "x", "to the log, unchecked");
  EXPECT_TRUE(screen.out.empty());
  EXPECT_EQ(screen.file_lines(log), Lines{" to the log, unchecked"});
}

TEST(UnitWidth, FromThePool) {
  Screen screen;
  const int32_t u = screen.open_file(132);
  ErrText err;
  int32_t w = 0;
  KQWIDE(u, w, err);
  EXPECT_EQ(w, 132);
  // Reset so that the 132 of the first query cannot be mistaken for an answer to the failing one.
  w = 0;
  KQWIDE(93, w, err);
  EXPECT_EQ(err.trimmed(), "E - LUNIT does not exist");
  EXPECT_EQ(w, 0);
  EXPECT_EQ(screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: KQWIDE)");
}

// "st" sets the count, "in" raises it and "hm" puts it into the caller's variable. The unknown
// "xx" changes nothing: three raises from 0 give 3, not 8. "st" takes a literal as well as a
// variable.
TEST(WarningCount, SetRaiseAndAsk) {
  Screen screen;
  int32_t n = 0;
  KQWRN("st", 0);
  KQWRN("in", 1);
  KQWRN("in", 1);
  KQWRN("in", 1);
  KQWRN("xx", 5);
  KQWRN("hm", n);
  EXPECT_EQ(n, 3);
  int32_t seven = 7;
  KQWRN("st", seven);
  KQWRN("hm", n);
  EXPECT_EQ(n, 7);
}

}  // namespace
}  // namespace qm
