// Partial indexes, the order of terminal input, matrix headings.
#include "text/array_headings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "text_file_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// Index texts, the choice of row or column order and submatrix headings are compared with exact
// expected strings. KQCPSZ turns positions and counts into a partial index, TXORTR settles the
// order by asking at the terminal where needed, and TXSMHD writes heading lines to a file that is
// read back. A Screen stands in each test to catch terminal output, and Typing supplies the
// answers. A blank err means success.
TEST(KQCPSZ, PartialIndexes) {
  struct Case {
    int32_t ndim;
    int32_t index[7];
    int32_t count[7];
    const char* text;
  } cases[] = {
      {2, {3, 1}, {1, 5}, "(3, 1-5)"},
      {1, {1}, {4}, "(1-4)"},
      {3, {-1, -7, 2}, {1, 1, 1}, "(%1, %2, 2)"},
      {3, {2, 5, 1}, {0, 1, 3}, "(0, 5, 1-3)"},
  };
  // A range ends at index + count - 1, so index 1 with count 5 gives 1-5, and a count of 1 gives
  // the index alone. Negative indexes become %1, %2 in order of appearance whatever their value:
  // -1 and -7 give %1 and %2. A count of 0 is shown as 0, whatever the index.
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    // Filled beforehand so that characters left over behind the result would show in the
    // comparison.
    Text<30> text("##############################");
    int32_t length = 0;
    KQCPSZ(c.ndim, c.index, c.count, text, length, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(text.trimmed(), c.text);
    EXPECT_EQ(length, static_cast<int32_t>(std::string(c.text).size()));
  }
}

TEST(KQCPSZ, InternalErrors) {
  struct Case {
    int32_t ndim;
    int32_t count0;
    int32_t width;
    const char* code;
  } cases[] = {{0, 1, 20, "E-Expected ACDIM at least 1"},
               {1, -1, 20, "E-Unexpected N value,"},
               {1, 100, 5, "E-CHAR not long enough"}};
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    // The width is chosen at run time: the last case needs 7 characters for (1-100) and has 5.
    VText text(c.width);
    const int32_t index[7] = {1, 1, 1, 1, 1, 1, 1};
    const int32_t count[7] = {c.count0, 1, 1, 1, 1, 1, 1};
    int32_t length = 0;
    KQCPSZ(c.ndim, index, count, text, length, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_NE(screen.out.find("KQCPSZ"), std::string::npos);
  }
}

TEST(TXORTR, AsksOnlyForMatrices) {
  struct Case {
    int32_t nshown;
    std::vector<std::string> answers;
    const char* order;
  } cases[] = {{1, {}, "col"}, {2, {""}, "row"}, {2, {"R"}, "row"}, {3, {"c"}, "col"}};
  // One shown dimension gives col without a question; with more, an empty answer means row, and a
  // small letter is accepted.
  for (const auto& c : cases) {
    coretest::Screen screen;
    coretest::Typing typing(c.answers);
    ErrText err;
    Text<3> order;
    TXORTR(c.nshown, order, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(order.trimmed(), c.order);
    EXPECT_EQ(screen.out.find("Are you going") != std::string::npos, c.nshown > 1);
  }
}

// Sets COM (kind "k": long element names), REG (names not known).
struct Sets {
  CharArray names{12, {2}};
  CharArray kinds{1, {2}};
  // Where each set's element names begin in elements, counted from 1; 0 for REG, which has none
  // there.
  int32_t first[2] = {1, 0};
  CharArray elements{12, {2}};
  Sets() {
    names(1).assign("COMMODITIES");
    names(2).assign("REGIONS");
    kinds(1).assign("k");
    elements(1).assign("agriculture");
    elements(2).assign("construction");
  }
};

TEST(TXSMHD, LongHeadingsTakeTwoLines) {
  {
    coretest::Screen screen;
    Sets s;
    TextFile f = TextFile::writing();
    ErrText err;
    const int32_t sets[7] = {2, 1, 1, 1, 1, 1, 1};
    // Dimensions 1 and 2 are the shown ones and become %1 and %2. The other five are fixed at 2,
    // 1, 2, 1, 2, which gives construction, agriculture and so on in the heading.
    const int32_t current[7] = {1, 1, 2, 1, 2, 1, 2};
    TXSMHD(f.unit(), 7, true, "LONGCOEFNAME", ",", sets, current, 1, 2, Dims7{3, 2, 1, 1, 1, 1, 1},
           2, s.names, s.kinds, s.first, 2, s.elements, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const auto lines = f.lines();
    // The first part is longer than the file's lines: the formatter
    // breaks it, the rest staying a comment.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 34), " ! The matrix LONGCOEFNAME(%1,%2,\"");
    EXPECT_EQ(lines[1].substr(0, 1), "!");
    // Position 33 is the opening quote of the first element name. Joining the two lines without
    // the comment mark checks the whole text without fixing where the formatter breaks it.
    EXPECT_EQ(lines[0].substr(33) + lines[1].substr(1),
              "\"construction\",\"agriculture\",\"construction\",\"agriculture\","
              "\"construction\")");
    const std::string second = " ! with %1 in REGIONS and %2 in COMMODITIES.";
    // The last heading line is filled with plus signs, after one blank, to 78 characters.
    EXPECT_EQ(lines[2], second + " " + std::string(78 - second.size() - 1, '+'));
  }
  {
    // Seven dimensions with indices of 100 and more: no "Line too long".
    coretest::Screen screen;
    Sets s;
    TextFile f = TextFile::writing();
    ErrText err;
    // No dimension has a set here, so fixed positions appear as numbers and the shown dimensions
    // as ranges.
    const int32_t sets[7] = {0, 0, 0, 0, 0, 0, 0};
    const int32_t current[7] = {1, 1, 100, 2000, 30000, 400000, 5000000};
    TXSMHD(f.unit(), 7, false, " ", ",", sets, current, 1, 2, Dims7{300, 200, 1, 1, 1, 1, 1}, 2,
           s.names, s.kinds, s.first, 2, s.elements, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " ! The (%1, %2, 100, 2000, 30000, 400000, 5000000) submatrix");
    EXPECT_EQ(lines[1].substr(0, 34), " ! with %1=1-300, %2=1-200. ++++++");
    EXPECT_EQ(lines[1].size(), 78u);
  }
}

}  // namespace
}  // namespace qm
