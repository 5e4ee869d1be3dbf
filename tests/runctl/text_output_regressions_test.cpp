// Regression tests of numbers and messages as text: cases that once came
// out wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

// With no decimals the fixed form still ends in its decimal point.
TEST(RealToTextNoDecimals, FixedFormKeepsThePoint) {
  struct Case {
    float v;
    int32_t f;
    const char* text;
  } cases[] = {
      {12.0f, 6, "  12. "}, {-7.0f, 4, "-7. "}, {0.3f, 3, "0. "},
      {9499.0f, 6, "9499. "}, {-0.3f, 3, "-. "}, {0.6f, 4, " 1. "},
  };
  for (const Case& c : cases) {
    ErrText err;
    VText t(c.f);
    RTOCH(c.v, 0, t, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(t.str(), c.text) << c.v << " in " << c.f;
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The " !" mark of a continued comment makes the last line two characters
// longer; when the extra length is only trailing blanks, which are never
// written, the line still fits and stays one line.
TEST(MarkedLastLine, TrailingBlanksDoNotCount) {
  coretest::Screen screen;
  const int32_t u = screen.open_file(20);
  ErrText err;
  KQTOG("f", u, R"(! comment\n)", "abcdefghi jklmnopq ", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f,
        err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (std::vector<std::string>{"! comment", " !abcdefghi jklmnopq"}));
}

// The rest after a break mark, marked " !", ends in a blank: it fits.
TEST(MarkedLastLine, RestAfterBreakMarkWithTrailingBlank) {
  coretest::Screen screen;
  const int32_t u = screen.open_file(4);
  ErrText err;
  KQTOG("f", u, R"(!\b!! )", "%t", R"(\x)", "abcdefghij", " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.file_lines(u), (std::vector<std::string>{"!", " !!!", "!abc", "!def", "!ghi", "!j"}));
}

}  // namespace
}  // namespace qm
