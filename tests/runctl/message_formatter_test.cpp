// The message formatter: the worked examples of its layout rules, its edge
// cases and its error paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "support/text_lines.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

using coretest::Screen;
using testsupport::whole_characters;
using Lines = std::vector<std::string>;

// The count is cast to size_t, so n must not be negative: -1 would become a huge length and the
// string constructor would throw.
std::string rep(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// One message on the terminal and the lines it gives (with the blank
// column that mode "x" puts in front).
struct TerminalCase {
  // Used only as the failure message, so a failing case can be found by its words rather than by
  // its index.
  const char* what;
  // The three pieces of the message, read as one text. An unused piece holds kX, not an empty
  // string: an empty second piece ends in "E - Error in format message" (see the Codes table).
  std::string t1, t2, t3;
  // The values are taken in order as the placeholders come up, whichever piece they stand in. %s
  // and %t draw on the same three strings, %i on the two integers and %r on the two reals. A case
  // that has no use for a slot still passes a blank or a zero.
  std::string s1, s2, s3;
  int32_t i1, i2;
  float r1, r2;
  Lines expect;
};

class TerminalLayout : public ::testing::TestWithParam<TerminalCase> {};

// The error text is checked before the lines, so a case that fails inside the formatter shows its
// code and not just a banner where the message was expected. Unit 0 will do because "t" writes to
// the terminal alone.
TEST_P(TerminalLayout, GivesTheseLines) {
  const TerminalCase& c = GetParam();
  Screen screen;
  ErrText err;
  KQTOG("t", 0, c.t1, c.t2, c.t3, c.s1, c.s2, c.s3, c.i1, c.i2, c.r1, c.r2, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.lines(), c.expect) << c.what;
}

// A raw string, so these are two characters, a backslash and an x. As a piece it adds nothing to
// the message: "abc", kX, kX prints just abc. As the whole message it still gives one blank line.
const std::string kX = R"(\x)";
// The two names lie on either side of the wrap limit. The text up to and including the quote takes
// 24 columns after the line break, so a name of 70 gives 94, over 79, and the break mark acts. A
// name of 40 gives 66 with the closing quote and period, and the line stays whole.
const std::string name70 = "/data/" + rep('n', 64);
const std::string name40 = "/data/" + rep('m', 34);
// 120 characters: a blank at 61 (among 39 to 79).
const std::string lit120a = rep('a', 60) + " " + rep('b', 59);
// 120 characters without a blank: hard cut at 79.
const std::string lit120b = rep('c', 120);
// A blank at 39 only: the rest of 81 characters is cut again, hard.
const std::string lit120c = rep('a', 38) + " " + rep('c', 81);

// The limit is 79 characters before the blank column is added, so a full terminal line here has
// 80. Cases on the edge: 70 + 9 = 79 is appended, 70 + 11 = 81 starts a new line; with the break
// marks, 12 + 70 = 82 moves only the "cccc" behind the last mark, and 4 + 76 = 80 moves nothing
// because the mark ends the line. An empty line shows as two blanks: the blank column and one
// blank for the line itself.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, TerminalLayout,
    ::testing::Values(
        TerminalCase{"line break on an empty line, then the line",
                     R"(\n Element number %i is out of range for set '%t'.)", kX, kX,
                     "REG         ", " ", " ", 27, 0, 0, 0,
                     {"  ", "  Element number 27 is out of range for set 'REG'."}},
        TerminalCase{"a real", "[CPU for simulation is %r seconds.]", kX, kX, " ", " ", " ", 0,
                     0, 12.5f, 0, {" [CPU for simulation is 12.500000 seconds.]"}},
        TerminalCase{"break mark: the quote moves to the new line",
                     R"(\n **UNABLE TO OPEN FILE \b'%t'.)", kX, kX, name70, " ", " ", 0, 0, 0,
                     0, {"  ", "  **UNABLE TO OPEN FILE", " '" + name70 + "'."}},
        TerminalCase{"break mark not needed", R"(\n **UNABLE TO OPEN FILE \b'%t'.)", kX, kX,
                     name40, " ", " ", 0, 0, 0, 0,
                     {"  ", "  **UNABLE TO OPEN FILE '" + name40 + "'."}},
        TerminalCase{"long literal cut at the last blank in 39..79", lit120a, kX, kX, " ", " ",
                     " ", 0, 0, 0, 0, {" " + rep('a', 60), " " + rep('b', 59)}},
        TerminalCase{"long literal without a blank cut hard", lit120b, kX, kX, " ", " ", " ", 0,
                     0, 0, 0, {" " + rep('c', 79), " " + rep('c', 41)}},
        TerminalCase{"a rest too long is cut again", lit120c, kX, kX, " ", " ", " ", 0, 0, 0, 0,
                     {" " + rep('a', 38), " " + rep('c', 79), " " + rep('c', 2)}},
        TerminalCase{"a text ending in a line break", R"(abc\n)", kX, kX, " ", " ", " ", 0, 0,
                     0, 0, {" abc", "  "}},
        TerminalCase{"\\x alone", kX, kX, kX, " ", " ", " ", 0, 0, 0, 0, {"  "}},
        TerminalCase{"\\f alone: only the form-feed line", R"(\f)", kX, kX, " ", " ", " ", 0,
                     0, 0, 0, {"\f"}},
        TerminalCase{"\\f after text", R"(abc\f)", kX, kX, " ", " ", " ", 0, 0, 0, 0,
                     {" abc", "\f"}},
        TerminalCase{"\\n at the start", R"(\nabc)", kX, kX, " ", " ", " ", 0, 0, 0, 0,
                     {"  ", " abc"}},
        TerminalCase{"\\n\\n: three blank lines", R"(\n\n)", kX, kX, " ", " ", " ", 0, 0, 0,
                     0, {"  ", "  ", "  "}},
        TerminalCase{"escapes of backslash, percent and tab",
                     R"(100\% of a\\b\tc)", kX, kX, " ", " ", " ", 0, 0, 0, 0,
                     {" 100% of a\\b\tc"}},
        TerminalCase{"placeholders take their slots in order across pieces", "%t and ",
                     "%t, %i and %i; %r %r", kX, "first  ", "second ", " ", 1, -2, 2.5f,
                     -0.5f, {" first and second, 1 and -2; 2.5000000 -0.50000000"}},
        TerminalCase{"the most negative integer", "%i", kX, kX, " ", " ", " ", INT_MIN, 0, 0,
                     0, {" -2147483648"}},
        TerminalCase{"%s keeps trailing blanks, %t drops them", "[%s][%t]", kX, kX, "ab  ",
                     "cd  ", " ", 0, 0, 0, 0, {" [ab  ][cd]"}},
        TerminalCase{"%t of a blank string is one blank", "[%t]", kX, kX, "    ", " ", " ", 0,
                     0, 0, 0, {" [ ]"}},
        TerminalCase{"a message of a blank %t alone is a blank line", "%t", kX, kX, "    ",
                     " ", " ", 0, 0, 0, 0, {"  "}},
        TerminalCase{"\\b at the start of a line has no effect",
                     R"(\b)" + rep('a', 60) + " " + rep('b', 30), kX, kX, " ", " ", " ", 0, 0,
                     0, 0, {" " + rep('a', 60), " " + rep('b', 30)}},
        TerminalCase{"only the last break mark counts",
                     R"(aaaa\bbbbb\bcccc)", "%t", kX, rep('z', 70), " ", " ", 0, 0, 0, 0,
                     {" aaaabbbb", " cccc" + rep('z', 70)}},
        TerminalCase{"a break mark at the end of the line moves nothing",
                     R"(aaaa\b)", "%t", kX, rep('z', 76), " ", " ", 0, 0, 0, 0,
                     {" aaaa", " " + rep('z', 76)}},
        TerminalCase{"an item that exactly fills the width is appended", rep('a', 70), "%t",
                     kX, rep('z', 9), " ", " ", 0, 0, 0, 0, {" " + rep('a', 70) + rep('z', 9)}},
        TerminalCase{"an item that does not fit starts a new line", rep('a', 70), "%t", kX,
                     " zzzzzzzzzz", " ", " ", 0, 0, 0, 0,
                     {" " + rep('a', 70), "  zzzzzzzzzz"}},
        TerminalCase{"terminal comment lines stay comments when they wrap",
                     "! " + rep('a', 50) + " " + rep('b', 50), kX, kX, " ", " ", " ", 0, 0, 0,
                     0, {" ! " + rep('a', 50), " !" + rep('b', 50)}}));

// --- real values -----------------------------------------------------------------

struct RealCase {
  float v;
  // The text without the blanks of the 15-column field; the test adds the brackets around it.
  const char* text;
};

class RealText : public ::testing::TestWithParam<RealCase> {};

// The brackets in the message make a blank left over on either side of the number visible, which a
// bare "%r" would hide at the end of the line.
TEST_P(RealText, FifteenColumnRule) {
  Screen screen;
  ErrText err;
  KQTOG("t", 0, "[%r]", kX, kX, " ", " ", " ", 0, 0, GetParam().v, 0, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), Lines{std::string(" [") + GetParam().text + "]"});
}

// From 0.1 up to below 1E8 the fixed form is used, with as many decimals as make eight digits:
// 12.500000, 100.00000, 12345678. with none. Outside that range comes the exponent form, also
// rounded to eight digits and then closed with a zero: the largest float, 3.4028235E+38, reads
// 3.40282350E+38. The neighbours 99999992 and 1.0E8, and 0.1 and 0.099999994, pin both limits.
// Minus zero loses its sign, and infinities and NaN fill all 15 columns with asterisks, so their
// sign is not shown.
INSTANTIATE_TEST_SUITE_P(
    Examples, RealText,
    ::testing::Values(RealCase{12.5f, "12.500000"}, RealCase{2.5f, "2.5000000"},
                      RealCase{-2.5f, "-2.5000000"}, RealCase{100.0f, "100.00000"},
                      RealCase{12345678.0f, "12345678."}, RealCase{3.0e9f, "3.00000000E+09"},
                      RealCase{0.03125f, "3.12500000E-02"}, RealCase{0.5f, "0.50000000"},
                      RealCase{-0.5f, "-0.50000000"}, RealCase{0.0f, "0.0000000"},
                      RealCase{-0.0f, "0.0000000"}, RealCase{0.1f, "0.10000000"},
                      RealCase{std::ldexp(-1.0f, -66), "-1.35525270E-20"},
                      RealCase{1.0e8f, "1.00000000E+08"},
                      RealCase{99999992.0f, "99999992."},
                      RealCase{0.099999994f, "9.99999940E-02"},
                      RealCase{std::numeric_limits<float>::infinity(), "***************"},
                      RealCase{-std::numeric_limits<float>::infinity(), "***************"},
                      RealCase{std::numeric_limits<float>::quiet_NaN(), "***************"},
                      RealCase{std::numeric_limits<float>::max(), "3.40282350E+38"},
                      RealCase{std::numeric_limits<float>::denorm_min(), "1.40129850E-45"}));

// Fixed numbers end in column 11, and the four blanks take the place of an exponent such as E+09,
// so decimal numbers and exponent numbers line up in a column. A negative number in exponent form
// needs all 15: sign, digit, point, eight decimals and four for the exponent.
TEST(RealField, FixedFormEndsInFourBlanks) {
  EXPECT_EQ(real_field15(12.5f).str(), "  12.500000    ");
  EXPECT_EQ(real_field15(-0.5f).str(), "-0.50000000    ");
  EXPECT_EQ(real_field15(-3.0e9f).str(), "-3.00000000E+09");
}

// --- files and the "b" destination -------------------------------------------------

TEST(FormatterFiles, BothPassesWithTheSameValues) {
  Screen screen;
  // The argument is the line width of the unit, and the number returned is what the formatter gets
  // as its destination unit.
  const int32_t u = screen.open_file(132);
  ErrText err;
  const std::string words = rep('w', 60) + " " + rep('v', 30);
  // The first line has 1 + 91 + 4 = 96 characters: too long for the terminal, short enough for the
  // file. The terminal therefore first closes the line holding only the leading blank, which is
  // the "  " expected below, and then wraps the words. Both outputs must show 42 and 1.5, so the
  // second pass has to start again at the first slot of each kind.
  KQTOG("b", u, " %t: %i", R"(\n %r)", kX, words, " ", " ", 42, 0, 1.5f, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The terminal wraps at 79 with a leading blank, the file at 132 without.
  EXPECT_EQ(screen.lines(),
            (Lines{"  ", " " + rep('w', 60), " " + rep('v', 30) + ": 42", "  1.5000000"}));
  // No blank column here: the blank in front of each line is the one written in the message.
  EXPECT_EQ(screen.file_lines(u), (Lines{" " + words + ": 42", " 1.5000000"}));
}

TEST(FormatterFiles, HistoryCommentWrapsAsComments) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  const std::string history = rep('x', 71) + " " + rep('y', 78);  // 150 characters
  // The 150 characters do not fit behind " ! ", so the mark stays alone on the first line and the
  // value starts on a continuation line of its own.
  KQTOG("f", u, " ! %t", kX, kX, history, " ", " ", 0, 0, 0, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The second line is cut at the blank. The third holds "! " and 78 characters, which is exactly
  // the width of 80.
  EXPECT_EQ(screen.file_lines(u), (Lines{" !", "!" + rep('x', 71), "! " + rep('y', 78)}));
  // Destination "f" must leave the terminal untouched.
  EXPECT_TRUE(screen.lines().empty());
}

TEST(FormatterFiles, CommentCutHardKeepsTheCharacterAtTheCut) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  // One more y than in the test before: "! " and 79 characters make 81, one over the width. With
  // no later blank to cut at, the last y has to appear on a line of its own instead of being
  // dropped at the cut.
  const std::string history = rep('x', 70) + " " + rep('y', 79);  // 150 characters
  KQTOG("f", u, " ! %t", kX, kX, history, " ", " ", 0, 0, 0, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u),
            (Lines{" !", "!" + rep('x', 70), "! " + rep('y', 78), "!y"}));
}

TEST(FormatterFiles, BreakMarkRestOfACommentIsMarked) {
  Screen screen;
  const int32_t u = screen.open_file(20);
  ErrText err;
  // "! abc defghijk" has 14 characters, and ten more would make 24, over the width of 20. The part
  // behind the break mark moves down and gets " !" in front, since without a mark it would no
  // longer be part of the comment; the new line has 2 + 3 + 10 = 15.
  KQTOG("f", u, R"(! abc defgh\bijk)", "%t", kX, rep('z', 10), " ", " ", 0, 0, 0, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (Lines{"! abc defgh", " !ijk" + rep('z', 10)}));
}

TEST(FormatterFiles, LastLineAfterACommentIsMarked) {
  Screen screen;
  const int32_t u = screen.open_file(40);
  ErrText err;
  // An explicit line break does not end the comment: the text after it is marked as well. The mark
  // is " !" here, while lines that come from wrapping start with "!" in the first column.
  KQTOG("f", u, R"(! note\nnext)", kX, kX, " ", " ", " ", 0, 0, 0, 0, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(screen.file_lines(u), (Lines{"! note", " !next"}));
}

// A last line that already fills the width gets the " !" mark: it is wrapped
// again as a comment instead of being refused as too long.
TEST(FormatterFiles, MarkedLastLineThatFillsTheWidthIsWrappedNotRefused) {
  Screen screen;
  const int32_t u = screen.open_file(20);
  ErrText err;
  // The second piece has 20 characters, the full width, and the mark makes it 22. The cut falls at
  // the blank after "abcdefghi".
  KQTOG("f", u, R"(! comment\n)", "abcdefghi jklmnopqrs", kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (Lines{"! comment", " !abcdefghi", "! jklmnopqrs"}));
}

TEST(FormatterFiles, MarkedLastLineWithoutABlankIsCutHard) {
  Screen screen;
  const int32_t u = screen.open_file(20);
  ErrText err;
  // 20 characters and the mark make 22, so 18 stay on the marked line and two go to the next:
  // nothing may be lost to the room the mark takes.
  KQTOG("f", u, R"(! c\n)", rep('q', 20), kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (Lines{"! c", " !" + rep('q', 18), "!qq"}));
}

// A text without blanks of characters of two and three bytes, cut hard on
// the terminal, as a continued comment, and as a marked last line wrapped
// again: every line holds whole characters (a name of letters like "ü"
// was cut inside one, the log unreadable there), and none is lost.
TEST(FormatterFiles, AHardCutNeverSplitsACharacterOfSeveralBytes) {
  std::string two, three;
  for (int i = 0; i < 100; ++i) two += "\xC3\xBC";        // u with diaeresis
  for (int i = 0; i < 70; ++i) three += "\xE2\x82\xAC";  // euro sign
  // Each row sends the text through a different place where a hard cut can happen. A width of 0
  // stands for the terminal, for which no file is opened.
  const struct {
    const char* what;
    const char* dest;
    int32_t width;
    const char* t1;
    const char* t2;
  } cases[] = {
      {"terminal", "t", 0, " %t", R"(\x)"},
      {"continued comment", "f", 40, " ! %t", R"(\x)"},
      {"marked last line", "f", 20, R"(! c\n)", "%t"},
  };
  for (const auto& c : cases) {
    // The one or two ASCII letters in front shift every later character by as many bytes, so a cut
    // that happens to fall between two characters in one text falls inside a character in another.
    for (const std::string& text : {two, "a" + two, three, "ab" + three}) {
      // The sizes 200, 201, 210 and 212 tell the four texts apart in a failure report.
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(text.size()));
      Screen screen;
      const int32_t u = c.width > 0 ? screen.open_file(c.width) : 0;
      ErrText err;
      KQTOG(c.dest, u, c.t1, c.t2, kX, text, " ", " ", 0, 0, 0, 0, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
      const Lines lines = u > 0 ? screen.file_lines(u) : screen.lines();
      // (The characters of several bytes, in order: the lines' other
      // characters are blanks, comment marks and the ASCII letters.)
      const auto wide = [](const std::string& t) {
        std::string w;
        for (const char ch : t)
          if (static_cast<unsigned char>(ch) >= 0x80) w += ch;
        return w;
      };
      std::string joined;
      for (const std::string& line : lines) {
        EXPECT_TRUE(whole_characters(line)) << line;
        joined += wide(line);
      }
      // Whole characters on each line are not enough, since a dropped or doubled character would
      // pass that check. Comparing the joined bytes with the input shows that each one arrives
      // once and in order.
      EXPECT_EQ(joined, wide(text));
    }
  }
}

// The rest after a break mark behind a lone "!" gets the " !" mark and would
// be one column too long.
TEST(FormatterFiles, MarkedRestAfterALoneCommentMarkFits) {
  Screen screen;
  const int32_t u = screen.open_file(10);
  ErrText err;
  // "!abcdefghi" just fills the ten columns, so "xyz" forces the break. The nine letters behind
  // the mark, with " !" in front, make 11, and the "i" moves to a line of its own.
  KQTOG("f", u, R"(!\babcdefghi)", "%t", kX, "xyz", " ", " ", 0, 0, 0, 0, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (Lines{"!", " !abcdefgh", "!i", "!xyz"}));
}

// The same on the terminal with a log file: the log copy has a width too.
TEST(FormatterFiles, MarkedLastTerminalLineFitsTheLogCopy) {
  Screen screen;
  const int32_t log = screen.open_file(80);
  ErrText err;
  // From here on the lines for the terminal also go to the log unit, which is why the message
  // below can be sent with "t" and unit 0 and still be read back from the file.
  KQSLOG(true, log, "b", err);
  ASSERT_TRUE(err.blank());
  const std::string last = rep('a', 40) + " " + rep('b', 38);  // 79 characters
  KQTOG("t", 0, R"(! c\n)", last, kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  // With its mark the last line has 81 characters, over the terminal's 79, and is cut at its
  // blank. The log lines are the same as those on the terminal, blank column included.
  const Lines expect{" ! c", "  !" + rep('a', 40), " ! " + rep('b', 38)};
  EXPECT_EQ(screen.lines(), expect);
  EXPECT_EQ(screen.file_lines(log), expect);
}

TEST(FormatterFiles, NarrowUnitsStillMakeProgress) {
  // Widths of 2 and 3 would otherwise leave a comment rest as long as it was.
  for (int32_t width : {2, 3, 4}) {
    Screen screen;
    const int32_t u = screen.open_file(width);
    ErrText err;
    // The mark alone takes one or two columns, so at these widths hardly any room is left for
    // text. The formatter has to shorten the rest at each step or it would never return; the test
    // checks that it ends without an error and that no line exceeds the width, not where the cuts
    // fall.
    KQTOG("f", u, "!", " a b c d", kX, " ", " ", " ", 0, 0, 0, 0, err);
    EXPECT_TRUE(err.blank()) << width << ": " << err.trimmed();
    for (const std::string& l : screen.file_lines(u)) {
      EXPECT_LE(static_cast<int32_t>(l.size()), width) << l;
    }
  }
}

TEST(FormatterFiles, UnitWidthOfZeroIsRefused) {
  Screen screen;
  const int32_t u = screen.open_file(0);
  ErrText err;
  // The width is refused before anything is written, so the file must stay empty.
  KQTOG("f", u, "abc", kX, kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_EQ(err.trimmed(), "E Output width not positive integer");
  EXPECT_TRUE(screen.file_lines(u).empty());
}

TEST(FormatterFiles, DestinationBWithUnitZeroFailsBeforeWriting) {
  Screen screen;
  ErrText err;
  KQTOG("b", 0, "abc", kX, kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_EQ(err.trimmed(), "E - LUNIT does not exist");
  // The terminal may hold the error banner, so it is searched for the message text instead of
  // being expected empty.
  for (const std::string& l : screen.lines()) EXPECT_EQ(l.find("abc"), std::string::npos);
}

TEST(FormatterFiles, UnknownDestinationIsRefusedByTheLineWriter) {
  Screen screen;
  const int32_t u = screen.open_file(80);
  ErrText err;
  // The unit is open and has a valid width, which leaves the destination letter as the only cause
  // of the error.
  KQTOG("z", u, "abc", kX, kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACT");
}

// --- error paths ----------------------------------------------------------------------

struct ErrorCase {
  std::string t1, t2;
  // Compared character for character, with the uneven spacing after the E: "E Error", "E - Too"
  // and "E -Too" are different codes.
  const char* code;
};

class FormatterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FormatterErrors, CodeBannerAndOrigin) {
  const ErrorCase& c = GetParam();
  Screen screen;
  ErrText err;
  KQTOG("t", 0, c.t1, c.t2, kX, "s", "s", "s", 1, 2, 1, 2, err);
  EXPECT_EQ(err.trimmed(), c.code);
  const Lines l = screen.lines();
  // An ASSERT, because the lines below are read by index and a short output would be read past its
  // end.
  ASSERT_GE(l.size(), 12u);
  // The line built so far, the banner, the origin lines.
  EXPECT_EQ(l[0].rfind(" start", 0), 0u) << l[0];
  EXPECT_EQ(l[3], "   A fatal error has occurred while running this program.");
  // The end of the output names the routine first and the code last. A wrapper adds its own line
  // after these, so this order holds for direct calls only.
  EXPECT_EQ(l[l.size() - 2], "   (ERROR RETURN FROM ROUTINE: KQTOG)");
  EXPECT_EQ(l.back(), std::string("   (") + c.code + ")");
}

// An escape or a percent sign must be complete within its piece: a backslash at the end of the
// first is not joined with the "n" that opens the second. The counts run over all pieces, so the
// third %i fails although it stands in the second one, and %s, %t, %s, %t ask for a fourth string
// where there are three.
INSTANTIATE_TEST_SUITE_P(
    Codes, FormatterErrors,
    ::testing::Values(ErrorCase{R"(start\q)", kX, "E Error in escape character"},
                      ErrorCase{R"(start\)", R"(nmore)", "E Missing escape character"},
                      ErrorCase{"start%", "i", "E Missing percent character"},
                      ErrorCase{"start%q", kX, "E - Error in percent character"},
                      ErrorCase{"start%i%i", "%i", "E - Too many integer strings"},
                      ErrorCase{"start%r%r%r", kX, "E - Too many real strings"},
                      ErrorCase{"start%s%t%s", "%t", "E -Too many character strings"},
                      ErrorCase{"start", "", "E - Error in format message"}));

TEST(FormatterErrorPath, PendingLineBreakFlushesABlankLine) {
  Screen screen;
  ErrText err;
  // The error comes just after a line break, when the new line is still empty. That line is
  // written too, as a blank one, before the banner begins.
  KQTOG("t", 0, R"(abc\n\q)", kX, kX, " ", " ", " ", 0, 0, 0, 0, err);
  EXPECT_EQ(err.trimmed(), "E Error in escape character");
  const Lines l = screen.lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], " abc");
  EXPECT_EQ(l[1], "  ");  // the pending break
  EXPECT_EQ(l[2], "  ");  // the banner's first line
}

TEST(FormatterWrappers, WarningCodeOnEntryIsNoObstacle) {
  Screen screen;
  // Only the kind of code matters on entry: a W code lets the message through and is handed back
  // unchanged, while an E code stops the run (see the death test below).
  Text<30> err("W-Have been duplicate headers");
  KQTO1(R"(\n value %i)", " ", 3, err);
  EXPECT_EQ(err.trimmed(), "W-Have been duplicate headers");
  EXPECT_EQ(screen.lines(), (Lines{"  ", "  value 3"}));
}

TEST(FormatterWrappers, KQTO2ContinuesText1WithText2) {
  Screen screen;
  ErrText err;
  // The blank at the end of the first text is kept, otherwise the result would read "(ab 1 2)".
  // The strings and integers are counted on across both texts.
  KQTO2("(%t ", "%t %i %i)", "a", "b", 1, 2, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), Lines{" (a b 1 2)"});
}

TEST(FormatterWrappers, WrapperAddsItsTraceBackLine) {
  Screen screen;
  ErrText err;
  KQTO("%q", err);
  EXPECT_EQ(err.trimmed(), "E - Error in percent character");
  // A direct call of KQTOG ends with the code; through the wrapper one more origin line follows,
  // so the output can be read as a chain of calls from the inside out.
  EXPECT_EQ(screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: KQTO)");
}

TEST(FormatterDeathTest, FatalErrorStringOnEntryStopsTheRun) {
  // The call ends the process, so it runs in a child, and the exit status and the error output are
  // checked from outside. The expected text is a regular expression, hence the escaped
  // parentheses. It names KQTOG although KQTO was called: the check on entry sits in the general
  // routine.
  EXPECT_EXIT(coretest::run_to_stop([] {
                ErrText err("E-Something failed");
                KQTO("never shown", err);
              }),
              ::testing::ExitedWithCode(1),
              "  \n \\(Stopping because KQTOG called in a fatal error situation.\\)\n"
              " E-Something failed\n  \n  \\(The program terminated with an error.\\)\n");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Printing values must not leave floating-point flags behind: the stop of
// the run would take them for an arithmetic problem of the model.
TEST(RealField, PrintingLeavesNoFloatingPointFlags) {
  Screen screen;
  ErrText err;
  // Cleared first, so that a flag left by earlier code is not blamed on the two calls below.
  platform::fp_clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  KQTOG("t", 0, "%r %r", kX, kX, " ", " ", " ", 0, 0, nan, inf, err);
  // The largest and the smallest float follow NaN and infinity: they are the finite values most
  // likely to overflow or underflow while being scaled for printing.
  KQTOG("t", 0, "%r %r", kX, kX, " ", " ", " ", 0, 0, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(platform::fp_test_and_clear().any());
}

}  // namespace
}  // namespace qm
