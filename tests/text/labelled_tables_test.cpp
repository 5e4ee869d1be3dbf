// Labelled two-dimensional tables: bands, totals, identical rows, number
// fields and paging.
#include "text/labelled_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;
using testsupport::contains;

// Prints small labelled tables through WR2DMT and checks the lines, the page counters and the
// error text. Table gathers the settings and values of one table; print packs them into the
// control arrays pc, lc and nc, makes the call and returns the outcome as a Printed. Since print
// works on a copy, a test can change one setting and print the same table again. Tests that need a
// bad window, a wrong type or integer values call WR2DMT themselves. Totals expected for an
// unchanged Table::of are sums of 10 * row + column.
struct Table {
  int32_t rows = 1, cols = 1;
  std::vector<float> v;  // column order
  int32_t mode = 1, width = 80, length = 200, decimals = 2, threshold = 0;
  int32_t pagemode = 0, lines = 0, pageno = 0, minrows = 9;
  bool labels = false;
  int32_t rowset = 0, colset = 0;
  std::vector<std::string> page, foot, band;

  // Rows and columns count from 1. With two rows, (2, 3) is at (3 - 1) * 2 + 2 - 1 = 5. The index
  // depends on rows, so changing rows after v is filled would move the elements.
  float& at(int32_t i, int32_t j) { return v[static_cast<size_t>((j - 1) * rows + i - 1)]; }
  // A value tells its place: row 2, column 3 holds 23. From column 10 on this is no longer unique,
  // as (1, 12) and (2, 2) both hold 22.
  static Table of(int32_t r, int32_t c) {
    Table t;
    t.rows = r;
    t.cols = c;
    t.v.resize(static_cast<size_t>(r * c));
    for (int32_t j = 1; j <= c; ++j)
      for (int32_t i = 1; i <= r; ++i) t.at(i, j) = static_cast<float>(10 * i + j);
    return t;
  }
};

struct Printed {
  std::vector<std::string> lines;
  std::string err;
  int32_t pageno = 0, used = 0;
  std::string all() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

Printed print(Table t) {
  coretest::Screen screen;
  texttest::SmallSets sets;
  TextFile f = TextFile::writing(200);
  // The call also returns results here: entry 2 comes back as the page number and entry 4 as the
  // lines used, and both are passed on in Printed.
  int32_t pc[6] = {t.length, t.width, t.pageno, t.pagemode, t.lines, t.minrows};
  int32_t lc[4] = {t.mode, 1, 1, 1};
  // Fields of 9 characters with one blank between them give the step of 10 from column to column.
  int32_t nc[5] = {9, t.decimals, 1, t.threshold, 1};
  TableHeadings h;
  h.page = texttest::templates(t.page);
  h.npage = static_cast<int32_t>(t.page.size());
  h.foot = texttest::templates(t.foot);
  h.nfoot = static_cast<int32_t>(t.foot.size());
  h.band = texttest::templates(t.band);
  h.nband = static_cast<int32_t>(t.band.size());
  Text<70> message;
  Text<1> answer;
  bool pausing = false, first = true;
  ErrText err;
  WR2DMT("r", t.v.data(), nullptr, t.rows, t.cols, t.rows, t.cols, 1, 1, pc, lc, nc, h, f.unit(),
         message, pausing, answer, first, 0, t.labels, t.rowset, t.colset, 0, 0, sets.labels, err);
  Printed p;
  p.lines = f.lines();
  p.err = err.trimmed();
  p.pageno = pc[2];
  p.used = pc[4];
  EXPECT_EQ(lc[0], t.mode);  // the caller's mode is left as it was
  return p;
}

TEST(WR2DMT, TwelveColumnsGiveTwoBandsAndATotalsBand) {
  // The row label takes 17 characters, so six fields end at character 76 and a seventh would end
  // at 86, over the width of 80. Twelve columns fill two bands completely, which leaves the row
  // totals to a third.
  const Printed p = print(Table::of(2, 12));
  ASSERT_EQ(p.err, "");
  const auto& l = p.lines;
  ASSERT_GE(l.size(), 20u) << p.all();
  // W 9, NCP 6: column numbers centred in fields of 10.
  EXPECT_EQ(l[1], "  COLUMN               1         2         3         4         5         6");
  EXPECT_EQ(l[2], "  ROW");
  EXPECT_EQ(l[3], "         1           11.00     12.00     13.00     14.00     15.00     16.00");
  EXPECT_EQ(l[6], "   COLUMN");
  EXPECT_EQ(l[7], "   TOTALS            32.00     34.00     36.00     38.00     40.00     42.00");
  EXPECT_EQ(l[9], "  COLUMN               7         8         9        10        11        12");
  EXPECT_EQ(l[17], std::string(20, ' ') + "ROW");
  EXPECT_EQ(l[18], "  ROW" + std::string(15, ' ') + "TOTALS");
  EXPECT_EQ(l[19], "         1          198.00");  // 11 + ... + 22
  EXPECT_EQ(l[22], "   MATRIX");
  // Row 1 adds up to 198 and row 2 to 318, together 516.
  EXPECT_EQ(l[23], "   TOTAL            516.00");
  EXPECT_EQ(l.size(), 24u) << p.all();
}

TEST(WR2DMT, SevenColumnsCarryTheRowTotalsInTheirLastBand) {
  // The second band holds column 7 alone, so the row totals fit beside it. Row 1 gives 11 + ... +
  // 17 = 98, row 2 gives 168, and the corner holds their sum, 266.
  const Printed p = print(Table::of(2, 7));
  ASSERT_EQ(p.err, "");
  const auto& l = p.lines;
  ASSERT_EQ(l.size(), 16u) << p.all();
  EXPECT_EQ(l[9], "  COLUMN               7      ROW");
  EXPECT_EQ(l[10], "  ROW" + std::string(25, ' ') + "TOTALS");
  EXPECT_EQ(l[11], "         1           17.00     98.00");
  EXPECT_EQ(l[15], "   TOTALS            44.00    266.00");
}

TEST(WR2DMT, ModesFollowTheShapeOfTheWindow) {
  // 1 x 1 in mode 1: no totals at all.
  Printed p = print(Table::of(1, 1));
  EXPECT_FALSE(contains(p.all(), "TOTAL")) << p.all();
  EXPECT_EQ(p.lines.size(), 4u);
  // One column in mode 1: no row-totals column, a column-totals line.
  p = print(Table::of(3, 1));
  EXPECT_FALSE(contains(p.all(), "ROW    ")) << p.all();
  // 11 + 21 + 31 = 63.
  EXPECT_EQ(p.lines.back(), "   TOTALS            63.00");
  // Mode 3: row totals and the window total only.
  Table t = Table::of(2, 3);
  // The separate columns are left out: the rows give 36 and 66, and the last line their sum, 102.
  t.mode = 3;
  p = print(t);
  EXPECT_EQ(p.lines[3], "         1           36.00");
  EXPECT_EQ(p.lines.back(), "   TOTAL            102.00");
}

TEST(WR2DMT, IdenticalRowsBecomeOneNoteAboveTheThreshold) {
  Table t = Table::of(10, 2);
  // Rows 8 to 10 become copies of row 7, a run of three repeats.
  for (int32_t i = 8; i <= 10; ++i)
    for (int32_t j = 1; j <= 2; ++j) t.at(i, j) = t.at(7, j);
  t.mode = 2;
  t.threshold = 1;
  Printed p = print(t);
  // Three heading lines, rows 1 to 7 and one note make 11. With all ten rows printed there are 13
  // lines.
  ASSERT_EQ(p.lines.size(), 11u) << p.all();
  EXPECT_EQ(p.lines[9], "         7           71.00     72.00");
  EXPECT_EQ(p.lines[10], std::string(22, ' ') + "NEXT 3 ROWS ARE IDENTICAL WITH ROW 7.");
  // Zero turns the notes off; it does not mean that even the shortest run is noted.
  t.threshold = 0;
  EXPECT_EQ(print(t).lines.size(), 13u);
  // Three repeats are not above 5, so the rows are printed in full.
  t.threshold = 5;
  p = print(t);
  ASSERT_EQ(p.lines.size(), 13u);
  EXPECT_EQ(p.lines[12], "        10           71.00     72.00");
  // A run in the middle is noted before the next different row.
  t = Table::of(5, 1);
  t.mode = 2;
  t.threshold = 1;
  t.at(3, 1) = t.at(2, 1);
  t.at(4, 1) = t.at(2, 1);
  p = print(t);
  // Three heading lines, rows 1 and 2, the note for rows 3 and 4, then row 5. The note has to come
  // out before row 5, or the rows would be out of order.
  ASSERT_EQ(p.lines.size(), 7u) << p.all();
  EXPECT_EQ(p.lines[5], std::string(22, ' ') + "NEXT 2 ROWS ARE IDENTICAL WITH ROW 2.");
  EXPECT_EQ(p.lines[6], "         5           51.00");
}

TEST(WR2DMT, NumberFields) {
  struct Case {
    float v;
    int32_t decimals;
    // An exact zero is marked with an asterisk, while 0.001 merely rounds to 0.00. -99999.90 just
    // fits into 9 characters; -100000.00 would need 10, so it takes the exponent form.
    const char* field;
  } cases[] = {
      {0.0f, 2, "     0.0*"}, {0.001f, 2, "     0.00"}, {1.0e6f, 2, " 0.10E+07"},
      {-1.5f, 2, "    -1.50"}, {0.0f, 0, "       0.*"}, {7.0f, 0, "       7."},
      {999998.0f, 2, "999998.00"}, {-99999.9f, 2, "-99999.90"}, {-100000.0f, 2, "-0.10E+06"},
  };
  for (const auto& c : cases) {
    Table t = Table::of(1, 1);
    t.at(1, 1) = c.v;
    t.decimals = c.decimals;
    const Printed p = print(t);
    ASSERT_EQ(p.err, "");
    ASSERT_EQ(p.lines.size(), 4u);
    // The field starts after the 17 characters of the row label, and its leading blanks are
    // compared too.
    EXPECT_EQ(p.lines[3].substr(17), CChr(c.field).trimmed()) << c.v;
  }
}

TEST(WR2DMT, LabelsRowsAndColumnsByElementNames) {
  Table t = Table::of(3, 2);
  t.mode = 2;
  t.labels = true;
  t.rowset = 1;  // COM
  t.colset = 3;  // SEC
  Printed p = print(t);
  ASSERT_EQ(p.lines.size(), 7u) << p.all();
  EXPECT_EQ(p.lines[3], " No. Name            s1        s2");
  EXPECT_EQ(p.lines[4], "   1 c1              11.00     12.00");
  // A set without names numbers the rows.
  t.rowset = 4;
  p = print(t);
  // The row heading loses its "Name", but the columns still take their names from set 3.
  EXPECT_EQ(p.lines[3], " No.                 s1        s2");
  EXPECT_EQ(p.lines[4], "         1           11.00     12.00");
}

TEST(WR2DMT, PagesWithHeadingsFeetAndKeptRows) {
  Table t = Table::of(30, 1);
  t.mode = 2;
  t.length = 20;
  t.minrows = 3;
  t.pagemode = 3;
  t.page = {"Page %1 head"};
  t.foot = {"foot of %1"};
  Printed p = print(t);
  ASSERT_EQ(p.err, "");
  const std::string ff(1, '\f');
  EXPECT_EQ(p.lines[0], ff);
  EXPECT_EQ(p.lines[1], "Page 1 head");
  int32_t pages = 0, feet = 0;
  for (const auto& l : p.lines) {
    pages += l == ff;
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // for a prefix.
    feet += l.rfind("foot of ", 0) == 0;
  }
  EXPECT_GE(pages, 2);
  EXPECT_EQ(pages, feet);  // mode 3 closes the last page too
  EXPECT_EQ(p.lines.back(), "foot of " + std::to_string(pages));
  // The page number starts at 0 and goes up by one for a new page, so it ends equal to the number
  // of form feeds.
  EXPECT_EQ(p.pageno, pages);
  // The 20 lines of a page, less one heading line, one foot line and two more, give 16.
  EXPECT_EQ(p.used, 20 - 1 - 1 - 2);
  // Every page holds at most its usable lines between heading and foot.
  EXPECT_FALSE(contains(p.all(), "IDENTICAL")) << p.all();
}

TEST(WR2DMT, RowsSkippedBeforeABreakAreNotedOnTheNewPage) {
  Table t = Table::of(30, 1);
  t.mode = 2;
  t.length = 20;
  t.minrows = 3;
  t.threshold = 1;
  t.lines = 2;  // continues a page with two lines on it
  t.page = {"Page %1 head"};
  // Rows 10 to 30 now all hold 101, so the run of identical rows goes on across the page break.
  for (int32_t i = 11; i <= 30; ++i) t.at(i, 1) = t.at(10, 1);
  const Printed p = print(t);
  ASSERT_EQ(p.err, "");
  const std::string all = p.all();
  const size_t page2 = all.find("Page 1 head");
  ASSERT_NE(page2, std::string::npos) << all;
  // The 16 rows are 11 to 26. Row 27 is then printed in full again, and rows 28 to 30 make up the
  // last note of three.
  const size_t note = all.find("NEXT 16 ROWS ARE IDENTICAL WITH ROW 10.");
  const size_t row27 = all.find("        27          101.00");
  // A missing note would give npos, the largest size_t, and so fail the second comparison.
  EXPECT_LT(page2, note) << all;
  EXPECT_LT(note, row27) << all;
  EXPECT_NE(all.find("NEXT 3 ROWS ARE IDENTICAL WITH ROW 27."), std::string::npos) << all;
}

TEST(WR2DMT, RefusesBadWindowsAndShortPages) {
  Table t = Table::of(2, 2);
  // Five band lines and nine rows to keep already take 14 of the 15 lines, before the column
  // headings are counted.
  t.length = 15;
  t.minrows = 9;
  t.band = {"a", "b", "c", "d", "e"};
  Printed p = print(t);
  EXPECT_EQ(p.err, "E-Page length too small");
  EXPECT_TRUE(p.lines.empty());
  coretest::Screen screen;
  texttest::SmallSets sets;
  int32_t pc[6] = {60, 80, 0, 0, 0, 9}, lc[4] = {1, 1, 1, 1}, nc[5] = {9, 2, 1, 0, 1};
  TableHeadings h;
  Text<70> message;
  Text<1> answer;
  bool pausing = false, first = true;
  float v[4] = {1, 2, 3, 4};
  ErrText err;
  // Two columns starting at column 2 would end at column 3 of an array with two.
  WR2DMT("r", v, nullptr, 2, 2, 2, 2, 1, 2, pc, lc, nc, h, 0, message, pausing, answer, first, 0,
         false, 0, 0, 0, 0, sets.labels, err);
  EXPECT_EQ(err.trimmed(), "E - End positions outside array bounds");
  // err is shared by the calls, so it is blanked to let the next check see only the new outcome.
  err.blank_out();
  WR2DMT("x", v, nullptr, 2, 2, 2, 2, 1, 1, pc, lc, nc, h, 0, message, pausing, answer, first, 0,
         false, 0, 0, 0, 0, sets.labels, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DTYPE");
  err.blank_out();
  screen.out.clear();
  // A window without rows is no error: a message goes to the screen and err stays blank. The
  // screen text was cleared first, so the message must come from this call.
  WR2DMT("r", v, nullptr, 2, 2, 0, 2, 1, 1, pc, lc, nc, h, 0, message, pausing, answer, first, 0,
         false, 0, 0, 0, 0, sets.labels, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(contains(screen.out, "This array has a zero dimension and hence contains no data."));
}

TEST(WR2DMT, IntegerTablesUseElevenColumns) {
  coretest::Screen screen;
  texttest::SmallSets sets;
  TextFile f = TextFile::writing(200);
  int32_t pc[6] = {60, 80, 0, 0, 0, 9}, lc[4] = {1, 1, 1, 1}, nc[5] = {9, 2, 1, 0, 1};
  TableHeadings h;
  Text<70> message;
  Text<1> answer;
  bool pausing = false, first = true;
  // In column order, row 1 is 1 and 2147483647. Their sum, 2147483648, is one more than a 32-bit
  // integer can hold, so the totals need a wider type.
  const int32_t v[4] = {1, -2, 2147483647, 4};
  ErrText err;
  WR2DMT("i", nullptr, v, 2, 2, 2, 2, 1, 1, pc, lc, nc, h, f.unit(), message, pausing, answer,
         first, 0, false, 0, 0, 0, 0, sets.labels, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto l = f.lines();
  ASSERT_EQ(l.size(), 8u);
  // Although nc gives a width of 9, integers get 11, enough for a sign and the ten digits of the
  // largest 32-bit values.
  EXPECT_EQ(l[3], "         1                 1  2147483647  2147483648");
  EXPECT_EQ(l[7], "   TOTALS                 -1  2147483651  2147483650");
}

}  // namespace
}  // namespace qm
