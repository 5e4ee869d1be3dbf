/*
 * Calls the compact array writers with small arrays and compares the captured lines with complete
 * expected lines, blanks included. The plain writers (KQTOAI, KQTOAR, KQTOAC) take a destination,
 * a unit, an array with its size and the elements wanted; the labelled ones (KQOAIE, KQOARE) add
 * headings and a row comment built from set tables. Each test makes its Screen first, because the
 * constructor resets the run state and installs the capture. Output accumulates in the Screen, so
 * out is cleared before a later call whose whole lines are compared.
 */
#include "runctl/compact_listings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"

using namespace qm;

namespace {

using Lines = std::vector<std::string>;

// s right-aligned in w columns.
std::string r(const std::string& s, size_t w) { return std::string(w - s.size(), ' ') + s; }
// Each value takes w + 1 columns, a separating blank and the right-aligned number. A number may
// have at most w characters, since r subtracts unsigned sizes: for -20 in 11 columns r puts 8
// blanks in front.
std::string ints(std::initializer_list<int> v, size_t w) {
  std::string s;
  for (int x : v) s += " " + r(std::to_string(x), w);
  return s;
}

CharArray chars(int32_t len, const std::vector<std::string>& v) {
  CharArray a(len, {static_cast<int64_t>(v.size())});
  for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i + 1)).assign(v[i]);
  return a;
}

// The set tables of the labelled tests: set 1 the rows (two names), set 2
// the columns (seven names, kind k), set 3 columns of kind "u".
struct Sets {
  // The entry of first for a set is the place of its element 1 in names, counted from 1: element 2
  // of set 1 is name 1 + 2 - 1 = 2, r2, and element 1 of set 2 is name 3, c1.
  CharArray kinds = chars(1, {"k", "k", "u"});
  std::vector<int32_t> first{1, 3, 10};
  CharArray names = chars(12, {"r1", "r2", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "x1"});
};

}  // namespace

TEST(CompactListings, PlainIntegersFiveToALineWithStride) {
  coretest::Screen screen;
  ErrText err;
  std::vector<int32_t> a(40);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int32_t>(i + 1);
  KQTOAI("t", 0, 40, a.data(), 1, 12, 1, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), (Lines{" " + ints({1, 2, 3, 4, 5}, 10), " " + ints({6, 7, 8, 9, 10}, 10),
                                   " " + ints({11, 12}, 10)}));
  screen.out.clear();
  KQTOAI("t", 0, 40, a.data(), 2, 3, 3, err);
  EXPECT_EQ(screen.lines(), (Lines{" " + ints({2, 5, 8}, 10)}));
  // A value that needs 11 columns fills its field with asterisks.
  screen.out.clear();
  // The second value, -999999999, has exactly 10 characters and still fits.
  const int32_t big[2] = {-1000000000, -999999999};
  KQTOAI("t", 0, 2, big, 1, 2, 1, err);
  EXPECT_EQ(screen.lines(), (Lines{"  ********** -999999999"}));
}

TEST(CompactListings, LabelledIntegersWithColumnNames) {
  coretest::Screen screen;
  ErrText err;
  Sets s;
  const int32_t a[2] = {10, -20};
  KQOAIE("t", 0, 2, a, 1, 2, 1, true, true, true, " ", "2", 0, 0, 2, 3, s.kinds, s.first.data(),
         10, s.names, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The mark !%2= takes the four columns that are blank in front of the first value, so c1 and 10
  // both end in column 15, not counting the blank the terminal line begins with.
  EXPECT_EQ(screen.lines(), (Lines{"  ", " !%2=" + r("c1", 11) + " " + r("c2", 11),
                                   "    " + ints({10, -20}, 11)}));
}

TEST(CompactListings, LabelledIntegersNumberedColumnsAndRowComment) {
  coretest::Screen screen;
  ErrText err;
  Sets s;
  std::vector<int32_t> a{1, 2, 3, 4, 5, 6, 7};
  // Column set 3 is of kind "u": the columns are numbered; the row is named.
  KQOAIE("t", 0, 7, a.data(), 1, 7, 1, true, true, false, "1", " ", 1, 2, 3, 3, s.kinds,
         s.first.data(), 10, s.names, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::string head1 = "!   ";
  for (int c = 1; c <= 5; ++c) head1 += r("#" + std::to_string(c), 11) + " ";
  head1.pop_back();
  const std::string vals1 = "   " + ints({1, 2, 3, 4, 5}, 11);
  // Seven columns need two blocks, each under its own heading; the row comment follows the values
  // of the first block only.
  EXPECT_EQ(screen.lines(),
            (Lines{"  ", " " + head1, " " + vals1 + "  !%1=r2",
                   " !   " + r("#6", 11) + " " + r("#7", 11), " " + std::string("   ") + ints({6, 7}, 11)}));
  // Without names wanted the row is given by its number.
  screen.out.clear();
  // With both flags after the first one false, the heading and the empty line before it are absent
  // as well.
  KQOAIE("t", 0, 7, a.data(), 1, 1, 1, true, false, false, "1", " ", 1, 2, 3, 3, s.kinds,
         s.first.data(), 10, s.names, err);
  EXPECT_EQ(screen.lines(), (Lines{"    " + ints({1}, 11) + "  !%1=2"}));
}

TEST(CompactListings, LabelledRealsFourToALineWithARowLabelIn80Columns) {
  coretest::Screen screen;
  ErrText err;
  const int32_t u = screen.open_file(80);
  CharArray kinds = chars(1, {"k", "k"});
  std::vector<int32_t> first{1, 2};
  CharArray names = chars(12, {"rowname12345", "alpha", "beta", "gamma", "delta", "eps"});
  std::vector<float> a{1, 2, 3, 4, 0.5f};
  KQOARE("f", u, 5, a.data(), 1, 5, 1, true, true, false, "3", "2", 1, 1, 2, 2, kinds, first.data(),
         6, names, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::string one = "  1.0000000    ", two = "  2.0000000    ", three = "  3.0000000    ",
                    four = "  4.0000000    ", half = " 0.50000000";
  // The name fields as they stand, in columns 6-17, 21-32, 35-46 and 51-62.
  const std::string head1 = "!%2= alpha          beta          gamma           delta";
  EXPECT_EQ(head1.find("beta"), 20u);
  EXPECT_EQ(head1.find("gamma"), 34u);
  EXPECT_EQ(head1.find("delta"), 50u);
  // Four fields of 15 with three blanks between make 63 columns, and the row comment of 17 fills
  // the line to 80. A fifth value would not fit beside it, so eps goes to a second block.
  std::string vals1 = one + " " + two + " " + three + " " + four + " !%3=rowname12345";
  ASSERT_EQ(vals1.size(), 80u);
  // File lines: shifted by one blank, cut to 80 columns.
  EXPECT_EQ(screen.file_lines(u), (Lines{" ", " " + head1, " " + vals1.substr(0, 79),
                                         " !%2= eps", " " + half}));
}

TEST(CompactListings, NumberedRealColumnsAreCentred) {
  coretest::Screen screen;
  ErrText err;
  Sets s;
  const float a[1] = {0.0f};
  KQOARE("t", 0, 1, a, 1, 1, 1, true, false, true, " ", " ", 0, 0, 3, 3, s.kinds, s.first.data(),
         10, s.names, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.lines(), (Lines{"  ", " !         1", "   0.0000000"}));
}

TEST(CompactListings, CountZeroIsOneEmptyValuesLine) {
  coretest::Screen screen;
  ErrText err;
  Sets s;
  const int32_t a[1] = {5};
  KQOAIE("t", 0, 1, a, 1, 0, 1, true, false, true, " ", " ", 0, 0, 2, 3, s.kinds, s.first.data(), 10,
         s.names, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.lines(), (Lines{"  ", " !", "  "}));
  screen.out.clear();
  // The null array pointer works only as long as a count of 0 reads no element.
  KQTOAR("t", 0, 1, nullptr, 1, 0, 1, err);
  EXPECT_EQ(screen.lines(), (Lines{"  "}));
}

TEST(CompactListings, BothDestinationsLineByLine) {
  coretest::Screen screen;
  ErrText err;
  const int32_t u = screen.open_file(80);
  const float a[6] = {1, 2, 3, 4, 5, 6};
  KQTOAR("b", u, 6, a, 1, 6, 1, err);
  ASSERT_TRUE(err.blank());
  const std::string l1 = "  1.0000000       2.0000000       3.0000000       4.0000000       5.0000000";
  const std::string l2 = "  6.0000000";
  EXPECT_EQ(screen.lines(), (Lines{" " + l1, " " + l2}));
  EXPECT_EQ(screen.file_lines(u), (Lines{" " + l1, " " + l2}));
}

TEST(CompactListings, BadSetNumbersAreInternalErrors) {
  coretest::Screen screen;
  Sets s;
  const int32_t a[1] = {1};
  // Each pass makes one of the two set numbers negative; err is new each time, so the second code
  // cannot be left over from the first.
  for (auto sets : {std::pair{-1, 0}, std::pair{0, -2}}) {
    ErrText err;
    KQOAIE("t", 0, 1, a, 1, 1, 1, true, false, false, " ", " ", sets.first, 1, sets.second, 3,
           s.kinds, s.first.data(), 10, s.names, err);
    EXPECT_EQ(err.trimmed(), "E-Bad SETNO");
  }
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(screen.out.find("ROUTINE: KQOAIE"), std::string::npos);
  // Without labels the set numbers are not looked at.
  ErrText err;
  KQOAIE("t", 0, 1, a, 1, 1, 1, false, false, false, " ", " ", -1, 1, -1, 3, s.kinds,
         s.first.data(), 10, s.names, err);
  EXPECT_TRUE(err.blank());
}

TEST(CompactListings, TextLinesAsTheyAre) {
  coretest::Screen screen;
  ErrText err;
  CharArray lines = chars(20, {"first", R"(50\% of a\b \n)", "", "  indented"});
  // Elements 2 to 4. The backslash codes must come out as typed and not act as break marks, and an
  // empty text still makes a line.
  KQTOAC("t", 0, 4, lines, 2, 3, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(screen.lines(), (Lines{R"( 50\% of a\b \n)", "  ", "   indented"}));
  struct Case {
    int32_t first, count;
    const char* code;
  };
  // A negative count gives 110, a first element below 1 gives 120, and a range past the end gives
  // 130: 3 + 3 - 1 = 5 with only 4 elements.
  for (const Case& c : {Case{1, -1, "E--TYPE: 1  POSITION: 110"}, Case{0, 1, "E--TYPE: 1  POSITION: 120"},
                        Case{3, 3, "E--TYPE: 1  POSITION: 130"}}) {
    ErrText e;
    KQTOAC("t", 0, 4, lines, c.first, c.count, e);
    EXPECT_EQ(e.trimmed(), c.code);
  }
  EXPECT_NE(screen.out.find("ROUTINE: KQTOAC"), std::string::npos);
}
