// Arrays as series of tables and the layout of displays in the Display
// file.
#include "text/display_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.hpp"
#include "text/table_series.hpp"

namespace qm {
namespace {

using texttest::TextFile;
using testsupport::contains;

// Small arrays go through the table-series writer WR7DMT and the display writer ZVDSP into a
// temporary file, whose lines are then compared. The helpers series and show fill in the long
// argument lists and hand back the lines with the error text, so a test states only shape, mode or
// options. Values count up with the first index running fastest, so a number in the output tells
// which cell it came from. A test continues a page by passing the page number and used lines
// returned by one show to the next.
std::vector<std::string> with_prefix(const std::vector<std::string>& lines, const std::string& p) {
  std::vector<std::string> v;
  for (const auto& l : lines)
    if (l.rfind(p, 0) == 0) v.push_back(l);
  return v;
}

// A series of tables without labels, from a whole array of the given
// sizes whose values count up from 1.
struct Series {
  std::vector<std::string> lines;
  std::string err;
};
// The page mode goes into pc[3]; without sets, zeros are passed for all seven dimensions. The
// values stay in a local vector that d only points to, so it has to live until WR7DMT returns.
Series series(std::vector<int32_t> sizes, int32_t pagemode = 0, bool labels = false,
              int32_t sets[7] = nullptr) {
  coretest::Screen screen;
  texttest::SmallSets tables;
  TextFile f = TextFile::writing(200);
  SeriesData d;
  // Stays 1 when sizes is empty, so a scalar still gets its one value.
  int64_t n = 1;
  for (size_t k = 0; k < sizes.size(); ++k) {
    d.D[k] = d.S[k] = sizes[k];
    n *= sizes[k];
  }
  std::vector<float> v(static_cast<size_t>(n));
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
  d.rdata = v.data();
  d.ndim = static_cast<int32_t>(sizes.size());
  int32_t pc[6] = {60, 80, 0, pagemode, 0, 9}, lc[4] = {2, 1, 1, 1}, nc[5] = {9, 0, 1, 0, 1};
  TableHeadings h;
  h.page = texttest::templates({"PAGE %1"});
  h.npage = 1;
  h.foot = texttest::templates({"FOOT"});
  h.nfoot = 1;
  // Room for three band lines although one is filled: the submatrix heading lines are added behind
  // it, two of them when labelled, and WR7DMT refuses when there is no space for them.
  h.band = texttest::templates({"BAND"}, 3);
  h.nband = 1;
  Text<70> message;
  Text<1> answer;
  bool pausing = false, first = true;
  const int32_t none[7] = {0, 0, 0, 0, 0, 0, 0};
  ErrText err;
  WR7DMT(d, pc, lc, nc, h, f.unit(), message, pausing, answer, first, 1, labels, "COEF",
         sets != nullptr ? sets : none, none, tables.labels, false, err);
  EXPECT_EQ(h.nband, 1);  // the counts are restored
  return {f.lines(), err.trimmed()};
}

TEST(WR7DMT, CutsThePartIntoTablesInOrder) {
  Series s = series({2, 3, 2, 2});
  ASSERT_EQ(s.err, "");
  const auto heads = with_prefix(s.lines, "Next submatrix");
  // Dimensions 1 and 2 form each table, and the other two give 2 x 2 = 4 tables, the third
  // dimension changing fastest.
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(heads[0], "Next submatrix contains numbers from (1-2, 1-3, 1, 1)");
  EXPECT_EQ(heads[1], "Next submatrix contains numbers from (1-2, 1-3, 2, 1)");
  EXPECT_EQ(heads[2], "Next submatrix contains numbers from (1-2, 1-3, 1, 2)");
  EXPECT_EQ(heads[3], "Next submatrix contains numbers from (1-2, 1-3, 2, 2)");
  // The display-level band heading is shown once, above the first table.
  EXPECT_EQ(with_prefix(s.lines, "BAND").size(), 1u);
  // The last table holds values 19 ... 24: its first row 19 21 23.
  EXPECT_TRUE(contains(s.lines.back(), "20.")) << s.lines.back();

  // A dimension of size 1 is passed over when rows and columns are chosen: sizes 3, 1, 4 make one
  // 3 x 4 table from dimensions 1 and 3, not four tables of one column.
  s = series({3, 1, 4});
  EXPECT_EQ(with_prefix(s.lines, "Next submatrix"),
            std::vector<std::string>{"Next submatrix contains numbers from (1-3, 1, 1-4)"});
  // A scalar is one 1 x 1 table without a submatrix heading.
  s = series({});
  EXPECT_TRUE(with_prefix(s.lines, "Next submatrix").empty());
  EXPECT_EQ(s.lines.back(), "         1              1.");
}

TEST(WR7DMT, OnlyTheFirstTableStartsAPageAndOnlyTheLastFinishesOne) {
  // Mode 3 both starts and finishes a page. Three tables come out, yet the form feed and PAGE line
  // belong to the first alone and FOOT to the last alone.
  const Series s = series({2, 2, 3}, 3);
  ASSERT_EQ(s.err, "");
  EXPECT_EQ(with_prefix(s.lines, "PAGE ").size(), 1u);
  EXPECT_EQ(with_prefix(s.lines, "FOOT").size(), 1u);
  EXPECT_EQ(s.lines.front(), std::string(1, '\f'));
  EXPECT_EQ(s.lines.back(), "FOOT");
}

TEST(WR7DMT, ASingleTableKeepsTheModeItWasGiven) {
  // Mode 2 (continue, finish the page) for a series of one table.
  const Series s = series({2, 2}, 2);
  ASSERT_EQ(s.err, "");
  // Continuing a page means neither a form feed nor a page heading before the table.
  EXPECT_NE(s.lines.front(), std::string(1, '\f'));
  EXPECT_TRUE(with_prefix(s.lines, "PAGE ").empty());
  EXPECT_EQ(s.lines.back(), "FOOT");
}

TEST(WR7DMT, LabelledHeadingsNameThePart) {
  int32_t sets[7] = {1, 3, 2, 0, 0, 0, 0};  // COM x SEC x REG
  const Series s = series({3, 2, 2}, 0, true, sets);
  ASSERT_EQ(s.err, "");
  // Labelled headings open with a blank, which the unlabelled ones lack, so the prefix differs
  // from the other tests.
  const auto heads = with_prefix(s.lines, " Next submatrix");
  ASSERT_EQ(heads.size(), 2u);
  // One table for each of the two REG elements; the second names its fixed element as "r2" and
  // gives its position as 2 on the following line.
  EXPECT_EQ(heads[1], R"( Next submatrix contains numbers from COEF(COM,SEC,"r2") part, which are)");
  EXPECT_EQ(with_prefix(s.lines, "  positions (")[1], "  positions (1-3, 1-2, 2) of COEF(COM,SEC,REG).");
}

TEST(WR7DMT, RefusesPartsOutsideTheArray) {
  // No file is opened for the three calls below, as each is expected to end in a refusal. Each
  // call mends what the one before was refused for, so that the next check is reached.
  coretest::Screen screen;
  texttest::SmallSets tables;
  SeriesData d;
  float v[4] = {1, 2, 3, 4};
  d.rdata = v;
  // Three elements from position 3 would end at 5, past the array's 4.
  d.D[0] = 4;
  d.S[0] = 3;
  d.T[0] = 3;
  int32_t pc[6] = {60, 80, 0, 0, 0, 9}, lc[4] = {1, 1, 1, 1}, nc[5] = {9, 0, 1, 0, 1};
  TableHeadings h;
  h.band = texttest::templates({}, 2);
  Text<70> message;
  Text<1> answer;
  bool pausing = false, first = true;
  const int32_t none[7] = {0, 0, 0, 0, 0, 0, 0};
  ErrText err;
  WR7DMT(d, pc, lc, nc, h, 0, message, pausing, answer, first, 0, false, "C", none, none,
         tables.labels, false, err);
  EXPECT_EQ(err.trimmed(), "E-Check failure on inputs");
  // A part of the array needs work storage.
  err.blank_out();
  // From position 1 the three elements fit, but they are still only part of the array and no work
  // storage has been given.
  d.T[0] = 1;
  WR7DMT(d, pc, lc, nc, h, 0, message, pausing, answer, first, 0, false, "C", none, none,
         tables.labels, false, err);
  EXPECT_EQ(err.trimmed(), "E-USEWK problem");
  // Room for the submatrix heading lines.
  err.blank_out();
  // The whole array is taken again, which needs no work storage; what stops it now is the band
  // array, whose only line is already in use.
  d.S[0] = 4;
  h.band = texttest::templates({"x"});
  h.nband = 1;
  WR7DMT(d, pc, lc, nc, h, 0, message, pausing, answer, first, 0, false, "C", none, none,
         tables.labels, false, err);
  EXPECT_EQ(err.trimmed(), "E-Too many matrix headers already defined");
  EXPECT_EQ(message.trimmed(), "E-Too many matrix headers already defined");
}

// One display of a 2 x 2 coefficient COMPDEM(COM,REG)-like array over
// COM (first two elements) and REG.
struct Display {
  std::vector<std::string> lines;
  std::string err;
  // Values as ZVDSP left them: the page number and used lines to carry into a next display, and
  // the decimals after any limiting.
  int32_t pageno = 0, used = 0, decimals = 0;
  std::string all_text() const {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
  }
};
// Options, page number and used lines are copies, so the caller's own stay unchanged and the new
// values are found only in the result.
Display show(DisplayOptions o, DisplayData d, int32_t pageno = 0, int32_t used = 0,
             std::vector<std::string> text = {"DISPLAY of demand."}) {
  coretest::Screen screen;
  texttest::SmallSets tables;
  TextFile f = TextFile::writing(200);
  // At least one row is allocated even for an empty text, while the count passed to ZVDSP is then
  // still 0.
  CharArray t(80, {std::max<int64_t>(static_cast<int64_t>(text.size()), 1)});
  for (size_t k = 0; k < text.size(); ++k) t(static_cast<int64_t>(k + 1)).assign(text[k]);
  ErrText err;
  ZVDSP("zv", f.unit(), d, tables.labels, static_cast<int32_t>(text.size()), t, o, pageno, used, err);
  return {f.lines(), err.trimmed(), pageno, used, o.decimals};
}

// Describes a whole 3 x 2 array over COM and REG. Only the pointer is kept, so v must outlive the
// use of the result.
DisplayData demand(const float* v) {
  DisplayData d;
  d.rdata = v;
  d.name = "COMPDEM";
  d.ndim = 2;
  d.D[0] = d.S[0] = d.csize[0] = 3;
  d.D[1] = d.S[1] = d.csize[1] = 2;
  d.cset[0] = d.dset[0] = 1;
  d.cset[1] = d.dset[1] = 2;
  return d;
}

TEST(ZVDSP, ShowsAWholeCoefficientUnderItsTitle) {
  const float v[6] = {1, 2, 3, 4, 5, 6};
  DisplayOptions o;
  // Page number 0 with 100 lines already used makes this display open a new page.
  const Display d = show(o, demand(v), 0, 100);
  ASSERT_EQ(d.err, "");
  EXPECT_TRUE(contains(d.lines[0], "\f"));
  EXPECT_EQ(d.lines[1], "Page 1 of this Display file");
  EXPECT_EQ(d.lines[2], std::string(76, '-'));
  EXPECT_EQ(d.lines[4], std::string(79, '+'));
  EXPECT_EQ(d.lines[5], "Display of (all of) 'COMPDEM(COM,REG)'.");
  EXPECT_EQ(d.lines[6], " This coefficient is of size 3x2.");
  EXPECT_EQ(d.lines[7], "DISPLAY of demand.");
  EXPECT_EQ(d.lines[9], " Next submatrix contains numbers from COMPDEM(COM,REG) part, which are");
  EXPECT_EQ(d.lines[10], "  positions (1-3, 1-2) of COMPDEM(COM,REG).");
  EXPECT_EQ(d.lines[14], " No. Name            r1        r2");
  // Row c1 holds values 1 and 4 and its total 5, because the first index runs fastest; the column
  // totals below are 1+2+3 = 6 and 4+5+6 = 15.
  EXPECT_EQ(d.lines[15], "   1 c1               1.00      4.00      5.00");
  EXPECT_EQ(d.lines.back(), "   TOTALS             6.00     15.00     21.00");
  EXPECT_EQ(d.pageno, 1);
  // A second display continues on the same page.
  const Display again = show(o, demand(v), d.pageno, d.used);
  EXPECT_TRUE(with_prefix(again.lines, "Page ").empty());
  // The first count includes two lines of page heading that the second display does not repeat:
  // had the first used 20 lines, the count would now be 38.
  EXPECT_EQ(again.used, d.used + (d.used - 2));  // no second page heading
}

TEST(ZVDSP, ShowsAPartAndAnEmptyPart) {
  const float v[6] = {1, 2, 3, 4, 5, 6};
  DisplayData d = demand(v);
  d.usework = true;
  // Storage for the selected part; six floats would hold the whole array, and the part needs two.
  float work[6];
  d.rwork = work;
  d.rwsize = 6;
  // Selects the second COM element with both REG elements, that is the values 2 and 5.
  d.T[0] = 2;
  d.S[0] = 1;
  d.dsev[0] = 2;
  DisplayOptions o;
  o.newpage = true;
  // More than ZVDSP shows: it is brought down to 10, seen both in the returned options and in the
  // ten digits after the point.
  o.decimals = 12;
  Display s = show(o, d);
  ASSERT_EQ(s.err, "");
  EXPECT_EQ(s.decimals, 10);
  EXPECT_EQ(s.lines[0], "\f");
  EXPECT_EQ(s.lines[1], R"(Page 1 of Display of the COMPDEM("c2",REG) part of)");
  EXPECT_EQ(s.lines[2], " 'COMPDEM(COM,REG)'. This part is of size 1x2.");
  EXPECT_TRUE(contains(s.all_text(), "2.0000000000")) << s.lines[8];
  // The page closes with a line of dashes and the first line of its heading repeated.
  EXPECT_EQ(s.lines.back(), s.lines[1]);
  EXPECT_EQ(s.lines[s.lines.size() - 2], std::string(76, '-'));

  // The second dimension becomes empty while the rest of d stays as set above, so the page layout
  // is still produced around a notice in place of numbers.
  d.S[1] = 0;
  s = show(o, d);
  ASSERT_EQ(s.err, "");
  EXPECT_TRUE(contains(s.all_text(), "  (There is no data to show since one of the sets is empty.)"));
  EXPECT_EQ(s.lines.size(), 60u - 3u + 2u + 1u);
}

TEST(ZVDSP, RefusesPagesOutsideTheirLimits) {
  const float v[6] = {1, 2, 3, 4, 5, 6};
  // Each pair breaks one limit: the width is too small at 69 and too large at 201, and the length
  // is too small at 19.
  for (auto [w, l] : {std::pair{69, 60}, std::pair{201, 60}, std::pair{80, 19}}) {
    DisplayOptions o;
    o.width = w;
    o.length = l;
    const Display d = show(o, demand(v));
    EXPECT_EQ(d.err, "E-DSPWID or DSPLPG not as expected");
    // The refusal has to come before anything is written, not after a page has been started.
    EXPECT_TRUE(d.lines.empty());
  }
}

}  // namespace
}  // namespace qm
