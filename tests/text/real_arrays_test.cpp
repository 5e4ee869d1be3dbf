// Real arrays in text data files: writing, reading back, the terminal.
#include "text/real_arrays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "text_file_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// Sets COM (kind "k": c1 c2 c3 c4), REG (names not known).
struct Sets {
  CharArray names{12, {2}};
  CharArray kinds{1, {2}};
  // Each entry is the 1-based place in elements where a set's names start, and 0 marks a set
  // without names. COM starts at 1 and so owns c1 to c4. REG has 0, so its rows come out as #1 and
  // #2 in the labelled spreadsheet test.
  int32_t first[2] = {1, 0};
  CharArray elements{12, {4}};
  Sets() {
    names(1).assign("COM");
    names(2).assign("REG");
    kinds(1).assign("k");
    for (int32_t i = 1; i <= 4; ++i) elements(i).assign("c" + std::to_string(i));
  }
};

// One call of RWR7TX on a vector (kind "v") of the given sizes.
struct Call {
  std::string action = "w";
  Dims7 sizes{1, 1, 1, 1, 1, 1, 1};
  std::string order = "row";
  bool known = true, keepall = false, nolabels = true, setlabels = false, sollayout = false;
  int32_t ndecl = 0;
  int32_t reclen = 81;
  std::string sep = " ";
  Dims7 sets{0, 0, 0, 0, 0, 0, 0};
  Dims7 fixed{0, 0, 0, 0, 0, 0, 0};
  bool hgiven = false;
  std::string header = "    ", longname = " ";
  int32_t worklen = 0;  // 0: just the values
  bool valid = false;
  ErrText err;

  // Makes one call with the fields as they stand. The array pointer is null and all extents and
  // starts are 1, because for kind "v" the values live in work itself. sizes, valid and err are
  // handed over directly, so a test reads the results from the same Call after the run.
  void run(int32_t unit, std::vector<float>& work) {
    Sets s;
    // The order travels in a three-character field that the routine may overwrite. It is copied
    // back after the call, which lets a reading test see the order the file named.
    Text<3> ord(order);
    const Dims7 ext{1, 1, 1, 1, 1, 1, 1}, st{1, 1, 1, 1, 1, 1, 1};
    // A positive worklen declares a length other than the vector's real one. With worklen 5 and
    // six values, the routine is told of 5 and has to refuse a 2x3 array without the test needing
    // a shorter vector.
    const int32_t len = worklen > 0 ? worklen : static_cast<int32_t>(work.size());
    RWR7TX(action, unit, "v", known, keepall, ndecl, ext, nullptr, st, len, "MMWORK", work.data(),
           1, sizes, ord, sep, sollayout, reclen, nolabels, setlabels, "SHR", sets, fixed, 2,
           s.names, s.kinds, s.first, 4, s.elements, false, valid, hgiven, header, longname, err);
    order = ord.trimmed();
  }
};

// Gives -1.75, -0.5, 0.75, 2.0 and so on in steps of 1.25. These are multiples of a quarter that a
// float holds exactly and the written digits show in full, so tests that read them back can
// compare with EXPECT_EQ and need no tolerance.
std::vector<float> values(int32_t n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 1.25f * (i + 1) - 3.0f;
  return v;
}

std::string dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

TEST(RWR7TX, WritesA4x5x2ArrayAsTwoMatricesAndReadsItBack) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<float> v = values(40);
  // The three special values cover the number formats. Storage runs down the columns, so in the
  // 4x5 matrix index 7 is row 4, column 2 (3 + 4*1), index 8 is row 1, column 3, and index 9 is
  // row 2, column 3. The large one needs an exponent, and the zero must still fill its column.
  v[7] = 123456789.0f;
  v[8] = 0.0f;
  v[9] = -0.0123456789f;
  Call w;
  w.sizes = {4, 5, 2, 1, 1, 1, 1};
  w.ndecl = 3;
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed() << screen.out;
  EXPECT_TRUE(w.valid);
  const auto lines = f.lines();
  const std::string plus(28, '+');
  const std::vector<std::string> head = {
      " ",
      R"( ! (Entries are written one "row" at a time - maximum of 5 per line.))",
      " ",
      " 4 5 2  real row_order;",
      " ",
      " ! (This array is shown as 2 matrices - each of size 4x5.)",
      " ",
      " ! The (%1, %2, 1) submatrix with %1=1-4, %2=1-5. " + plus,
      "  -1.7500000       3.2500000       0.0000000       13.250000       18.250000",
  };
  // The 9 head lines end with row 1 of the first matrix. After them come its 3 other rows, a blank
  // line, the second heading, 4 rows and a closing blank line, 19 lines in all. The assertion
  // stops the test before the indexed checks below could run past the end.
  ASSERT_EQ(lines.size(), head.size() + 3 + 1 + 1 + 4 + 1) << dump(lines);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << dump(lines);
  // Row 4 of the first matrix is two lines after row 2, which stands at head.size(). It takes
  // indices 3, 7, 11, 15 and 19 of v: 2.0, the large value, 12.0, 17.0 and 22.0.
  EXPECT_EQ(lines[head.size() + 2], "   2.0000000      1.23456790E+08   12.000000       17.000000       22.000000");
  EXPECT_EQ(lines[head.size() + 3], " ");
  EXPECT_EQ(lines[head.size() + 4], " ! The (%1, %2, 2) submatrix with %1=1-4, %2=1-5. " + plus);
  EXPECT_EQ(lines.back(), " ");

  f.reopen_for_reading();
  // The fill value 99 occurs nowhere in v, so an element the reader skipped would fail the
  // comparison below.
  std::vector<float> back(40, 99.0f);
  Call r;
  r.action = "r";
  // With known false the sizes come from the file's statement. They start as seven ones here and
  // must come back as 4, 5, 2 and four ones.
  r.known = false;
  r.sizes = {1, 1, 1, 1, 1, 1, 1};
  r.run(f.unit(), back);
  ASSERT_TRUE(r.err.blank()) << r.err.trimmed() << screen.out;
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(r.sizes, (Dims7{4, 5, 2, 1, 1, 1, 1}));
  EXPECT_EQ(r.order, "row");
  for (size_t i = 0; i < 40; ++i) {
    // The tolerance is relative, since the text carries only about eight or nine figures. For the
    // zero at index 8 it shrinks to nothing, so that element has to come back as exactly zero.
    EXPECT_NEAR(back[i], v[i], std::fabs(v[i]) * 1e-7f) << i;
  }
}

TEST(RWR7TX, TerminalInputAsksRowByRowOrOnce) {
  {
    coretest::Screen screen;
    coretest::Typing typing({"", "1 2 3 4 5", "6,7,8,9,10"});  // default order: rows
    std::vector<float> v(10, 0.0f);
    Call r;
    r.action = "r";
    r.sizes = {2, 5, 1, 1, 1, 1, 1};
    // Unit 0 stands for the terminal: the answers come from Typing and the prompts land in
    // screen.out.
    r.run(0, v);
    EXPECT_TRUE(r.err.blank()) << r.err.trimmed() << screen.out;
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(v, (std::vector<float>{1, 6, 2, 7, 3, 8, 4, 9, 5, 10}));
    EXPECT_NE(screen.out.find("Expecting input of an array of size 2x5"), std::string::npos);
    EXPECT_NE(screen.out.find("Are you going to input the data in row order [R]   (the default)"),
              std::string::npos)
        << screen.out;
    EXPECT_NE(screen.out.find("Please input the (1, 1-5) entries."), std::string::npos);
    EXPECT_NE(screen.out.find("Please input the (2, 1-5) entries."), std::string::npos);
  }
  {
    coretest::Screen screen;
    // A 4x1 array has no row or column order to choose, so the question must not appear and the
    // first typed line is already data. Were the question asked, it would use up the values; the
    // checks on the prompt text and on typing.left() guard this.
    coretest::Typing typing({"1.5 2.5 3.5 4.5"});
    std::vector<float> v(4, 0.0f);
    Call r;
    r.action = "r";
    r.sizes = {4, 1, 1, 1, 1, 1, 1};
    r.run(0, v);
    EXPECT_TRUE(r.valid) << screen.out;
    EXPECT_EQ(v, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
    EXPECT_NE(screen.out.find("Please input the (1-4) entries."), std::string::npos);
    EXPECT_EQ(screen.out.find("Are you going"), std::string::npos);
    EXPECT_EQ(typing.left(), 0u);
  }
  {
    coretest::Screen screen;
    // The answer "c" selects column order, so each later line fills one column of two and the
    // prompt names a range of rows with a fixed column. The values then arrive in storage order, 1
    // to 6.
    coretest::Typing typing({"c", "1 2", "3 4", "5 6"});
    std::vector<float> v(6, 0.0f);
    Call r;
    r.action = "r";
    r.sizes = {2, 3, 1, 1, 1, 1, 1};
    r.run(0, v);
    EXPECT_TRUE(r.valid) << screen.out;
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_NE(screen.out.find("Please input the (1-2, 3) entries."), std::string::npos);
  }
}

TEST(RWR7TX, TooSmallAWorkVectorOrArray) {
  coretest::Screen screen;
  TextFile f = TextFile::reading(" 2 3 ;\n 1 2 3\n 4 5 6\n");
  std::vector<float> v(6, 0.0f);
  Call r;
  r.action = "r";
  r.sizes = {2, 3, 1, 1, 1, 1, 1};
  r.worklen = 5;
  r.run(f.unit(), v);
  // A work vector that is too short is reported by valid and by the text on the screen, while err
  // stays blank. A caller that looked only at err would take the array as read.
  EXPECT_TRUE(r.err.blank()) << r.err.trimmed();
  EXPECT_FALSE(r.valid);
  EXPECT_NE(screen.out.find("The vector array in subroutine 'RWR7TX' is not large"),
            std::string::npos)
      << screen.out;
  EXPECT_NE(screen.out.find("the value of the parameter 'MMWORK' would need to"),
            std::string::npos);
  EXPECT_NE(screen.out.find("be increased from its present value of 5 to at least 6."),
            std::string::npos)
      << screen.out;
}

TEST(RWR7TX, AVectorIsOneGroupOfLines) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  // Seven values at five a line give one full line and one of two. A vector gets neither an order
  // word in its statement nor a submatrix heading, unlike the matrix tests.
  std::vector<float> v = values(7);
  Call w;
  w.sizes = {7, 1, 1, 1, 1, 1, 1};
  w.ndecl = 1;
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed();
  const std::vector<std::string> want = {
      " ",
      " 7  real ;",
      " ",
      "  -1.7500000     -0.50000000      0.75000000       2.0000000       3.2500000",
      "   4.5000000       5.7500000",
      " ",
  };
  EXPECT_EQ(f.lines(), want) << dump(f.lines());
}

TEST(RWR7TX, AStatementWithAHeaderReadsBack) {
  // A blank long name is written as "" on the statement's second line.
  for (const char* longname : {"COMPDEM check values", " "}) {
    SCOPED_TRACE(longname);
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    std::vector<float> v = values(6);
    Call w;
    w.sizes = {3, 2, 1, 1, 1, 1, 1};
    w.ndecl = 2;
    // Only the writer is told of the header and long name. The reading Call below keeps hgiven
    // false and its default names, so the reader has to get past these extra parts of the
    // statement by itself and still find the sizes and values.
    w.hgiven = true;
    w.header = "R081";
    w.longname = longname;
    w.run(f.unit(), v);
    ASSERT_TRUE(w.err.blank()) << w.err.trimmed();
    f.reopen_for_reading();
    std::vector<float> back(6, 0.0f);
    Call r;
    r.action = "r";
    r.sizes = {3, 2, 1, 1, 1, 1, 1};
    r.run(f.unit(), back);
    EXPECT_TRUE(r.valid) << screen.out;
    EXPECT_EQ(back, v);
  }
}

TEST(RWR7TX, RefusedStatementInNonRecoveryModeIsAnError) {
  coretest::Screen screen;
  // Recovery mode is switched off before the file is read. The misspelt type word then gives an
  // "E-" text in err as well as valid false, whereas the bad values in BadValuesReturnNotValid
  // leave err blank.
  KQSREC(false);
  TextFile f = TextFile::reading(" 2 2 rael ;\n 1 2\n 3 4\n");
  std::vector<float> v(4, 0.0f);
  Call r;
  r.action = "r";
  r.known = false;
  r.run(f.unit(), v);
  EXPECT_EQ(r.err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_FALSE(r.valid);
  EXPECT_NE(screen.out.find("encoutered unexpected word 'rael'"), std::string::npos);
}

TEST(RWR7TX, HugeSizesOnTheFileAreRefusedAsTooLarge) {
  coretest::Screen screen;
  // The product of these sizes is close to 2 to the power 109, beyond 64 bits. Kept in 32 bits it
  // would wrap to -65536, which looks smaller than the work length of 6 and would let the read go
  // ahead. The refusal must therefore not depend on a wrapped product.
  TextFile f = TextFile::reading(" 2147483647 2147483647 2147483647 65536 ;\n 1 2 3\n");
  std::vector<float> v(6, 0.0f);
  Call r;
  r.action = "r";
  r.known = false;
  r.run(f.unit(), v);
  EXPECT_TRUE(r.err.blank()) << r.err.trimmed();
  EXPECT_FALSE(r.valid);
  EXPECT_NE(screen.out.find("The vector array in subroutine 'RWR7TX' is not large"),
            std::string::npos)
      << screen.out;
}

TEST(RWR7TX, TooSmallAnArray) {
  coretest::Screen screen2;
  TextFile g = TextFile::reading(" 2 3 ;\n 1 2 3\n 4 5 6\n");
  std::vector<float> a(6, 0.0f), work(6, 0.0f);
  Sets s;
  Text<3> ord("row");
  Dims7 sizes{2, 3, 1, 1, 1, 1, 1};
  bool valid = true;
  ErrText err;
  // The array is 2x3 but the block of 2x3 starts at column 2, so it would need columns 2 to 4. The
  // work length of 6 is enough, which leaves the array's extents as the only cause of refusal.
  // valid starts true, so the later check proves that the call cleared it.
  RWR7TX("r", g.unit(), "a", true, false, 2, Dims7{2, 3, 1, 1, 1, 1, 1}, a.data(),
         Dims7{1, 2, 1, 1, 1, 1, 1}, 6, "MMWORK", work.data(), 1, sizes, ord, " ", false, 81,
         true, false, "X", Dims7{}, Dims7{}, 2, s.names, s.kinds, s.first, 4, s.elements, false,
         valid, false, "    ", " ", err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(valid);
  EXPECT_NE(screen2.out.find("The array in subroutine 'RWR7TX' is not large"), std::string::npos);
  EXPECT_NE(screen2.out.find("dimesnions would need to be increased."), std::string::npos);
}

TEST(RWR7TX, ABlockOfAnArrayIsGatheredAndScattered) {
  coretest::Screen screen;
  // A 3 x 4 array; the block of 2 x 2 at (2, 3).
  std::vector<float> a(12);
  // Element (i, j) holds i + 3*(j - 1). The block at (2, 3) is therefore 8 and 9 from column 3,
  // and 11 and 12 from column 4, which are the two lines expected in column order.
  for (size_t i = 0; i < 12; ++i) a[i] = static_cast<float>(i + 1);
  Sets s;
  TextFile f = TextFile::writing();
  std::vector<float> work(4, 0.0f);
  Text<3> ord("col");
  Dims7 sizes{2, 2, 1, 1, 1, 1, 1};
  const Dims7 ext{3, 4, 1, 1, 1, 1, 1}, st{2, 3, 1, 1, 1, 1, 1};
  bool valid = false;
  ErrText err;
  RWR7TX("w", f.unit(), "a", true, false, 2, ext, a.data(), st, 4, "MMWORK", work.data(), 1, sizes,
         ord, " ", false, 81, true, false, "X", Dims7{}, Dims7{}, 2, s.names, s.kinds, s.first, 4,
         s.elements, false, valid, false, "    ", " ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto lines = f.lines();
  // The plus signs fill a heading up to 78 characters. This text has 47 and takes 31 of them,
  // while the three-dimensional heading in the first test has 50 and takes 28.
  EXPECT_EQ(lines[5], " ! The (%1, %2) submatrix with %1=1-2, %2=1-2. " + std::string(31, '+'))
      << dump(lines);
  EXPECT_EQ(lines[6], "   8.0000000       9.0000000") << dump(lines);
  EXPECT_EQ(lines[7], "   11.000000       12.000000") << dump(lines);

  f.reopen_for_reading();
  // The target starts as zeros so that scattering shows its bounds: only places 7, 8, 10 and 11,
  // counted from 0, may change. A block written back with the wrong stride or start would leave a
  // value elsewhere.
  std::vector<float> b(12, 0.0f);
  // The order goes in blank and must come back as "col", taken from the word in the file's
  // statement and not from the caller.
  Text<3> ord2("   ");
  RWR7TX("r", f.unit(), "a", true, false, 2, ext, b.data(), st, 4, "MMWORK", work.data(), 1, sizes,
         ord2, " ", false, 81, true, false, "X", Dims7{}, Dims7{}, 2, s.names, s.kinds, s.first, 4,
         s.elements, false, valid, false, "    ", " ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(valid) << screen.out;
  EXPECT_EQ(ord2.trimmed(), "col");
  EXPECT_EQ(b, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 8, 9, 0, 11, 12}));
}

TEST(RWR7TX, SpreadsheetRowsAndCommaSeparatedInput) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<float> v = values(14);
  Call w;
  w.order = "sso";
  w.sep = ",";
  w.sizes = {2, 7, 1, 1, 1, 1, 1};
  w.ndecl = 2;
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed();
  const auto lines = f.lines();
  ASSERT_EQ(lines.size(), 8u) << dump(lines);
  EXPECT_EQ(lines[1], " 2,7, real spreadsheet;");
  EXPECT_EQ(lines[3], "  -1.7500000    , 0.75000000    ,  3.2500000    ,  5.7500000    ,  "
                      "8.2500000    ,");
  EXPECT_EQ(lines[4], "   10.750000    ,  13.250000    ,");
  EXPECT_EQ(lines[7], " ");

  f.reopen_for_reading();
  std::vector<float> back(14, 0.0f);
  Call r;
  r.action = "r";
  r.sizes = {2, 7, 1, 1, 1, 1, 1};
  // The reading Call keeps a blank separator and the order "row". The commas, including the one
  // that ends each line, must be accepted from the file without the caller announcing them.
  r.run(f.unit(), back);
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(back, v);
}

TEST(RWR7TX, ColumnOrderAcceptsCommas) {
  coretest::Screen screen2;
  // In column order the first data line is column 1, so the values are stored as they stand. The
  // carriage returns before the line ends and the comma after the last value must not count as
  // further values or as bad ones.
  TextFile g = TextFile::reading(" 2 2 col_order ;\r\n 1.5, 2.5\r\n 3.5,4.5,\r\n");
  std::vector<float> c(4, 0.0f);
  Call r;
  r.action = "r";
  r.sizes = {2, 2, 1, 1, 1, 1, 1};
  r.run(g.unit(), c);
  EXPECT_TRUE(r.valid) << screen2.out;
  EXPECT_EQ(c, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
}

TEST(RWR7TX, RowsStartOnNewLinesAndMayContinue) {
  coretest::Screen screen;
  // Text after the semicolon is passed over. Row 1 continues on a second line until it has its 3
  // values; the two 99s left on that line are dropped, because row 2 must start on a new line.
  TextFile f = TextFile::reading(" 2 3 ; values follow\n 1 2\n 3 99 99\n 4 5 6\n");
  std::vector<float> v(6, 0.0f);
  Call r;
  r.action = "r";
  r.sizes = {2, 3, 1, 1, 1, 1, 1};
  r.run(f.unit(), v);
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(v, (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

// A value past the longest line read (500 characters) is not lost: the line
// is refused in row and column order alike, also where the characters
// between 500 and the line buffer's end are blank.  Blanks and tabs past it
// are nothing.
TEST(RWR7TX, AValuePastTheLongestLineIsRefusedNotLost) {
  const std::string far = " 1" + std::string(600, ' ') + "2\n";
  for (const char* order : {"", "col_order "}) {
    SCOPED_TRACE(order);
    coretest::Screen screen;
    // The file holds more values than the array needs. If the far 2 were lost without notice, row
    // order could still fill the array with 1 3 and 5 6 and look valid, so the test cannot pass
    // merely because the file ran out.
    TextFile f = TextFile::reading(" 2 2 " + std::string(order) + ";\n" + far + " 3 4\n 5 6\n");
    std::vector<float> v(4, 0.0f);
    Call r;
    r.action = "r";
    r.sizes = {2, 2, 1, 1, 1, 1, 1};
    r.run(f.unit(), v);
    EXPECT_FALSE(r.valid) << screen.out;
    EXPECT_NE(screen.out.find("Line is too long. Line length should not exceed 500."), std::string::npos)
        << screen.out;
  }
  // Read as they stand: blanks and tabs past the limit, a comment that goes
  // past it or begins past the line buffer, in either order.
  const std::vector<std::string> fine = {" 1 2" + std::string(600, ' ') + "\t \n",
                                         " 1 2" + std::string(495, ' ') + "\t\t\n",
                                         " 1 2 !" + std::string(590, 'x') + "\n",
                                         " 1 2" + std::string(520, ' ') + "! a comment\n"};
  for (const char* order : {"", "col_order "}) {
    // The lines sit around the limit of 500. The second has 4 characters and 495 blanks, so its
    // tabs are characters 500 and 501, one on each side of it. In the last the comment mark is
    // character 525.
    for (const std::string& line : fine) {
      SCOPED_TRACE(std::string(order) + std::to_string(line.size()));
      coretest::Screen screen;
      const std::vector<float> want =
          std::string(order).empty() ? std::vector<float>{1, 3, 2, 4} : std::vector<float>{1, 2, 3, 4};
      TextFile f = TextFile::reading(" 2 2 " + std::string(order) + ";\n" + line + " 3 4\n");
      std::vector<float> v(4, 0.0f);
      Call r;
      r.action = "r";
      r.sizes = {2, 2, 1, 1, 1, 1, 1};
      r.run(f.unit(), v);
      EXPECT_TRUE(r.valid) << screen.out;
      EXPECT_EQ(v, want);
    }
  }
}

TEST(RWR7TX, AnEmptyArrayReadsNothing) {
  coretest::Screen screen2;
  std::vector<float> v(1, 0.0f);
  // A size of zero makes the count zero, so no data line is needed and the end of the file
  // straight after the statement is no failure.
  TextFile g = TextFile::reading(" 0 3 ;\n");
  Call e;
  e.action = "r";
  e.sizes = {0, 3, 1, 1, 1, 1, 1};
  e.run(g.unit(), v);
  EXPECT_TRUE(e.valid) << screen2.out;
}

TEST(RWR7TX, BadValuesReturnNotValid) {
  // Each content fails in its own way: a word where a number belongs, a file that ends before row
  // 2, and a number cut off after its exponent letter. The sizes are read from the file, so all
  // three get past the statement before failing.
  for (const char* content : {" 2 2 ;\n 1 2\n 3 abc\n", " 2 2 ;\n 1 2\n", " 4 ;\n 1 2 3e\n"}) {
    coretest::Screen screen;
    TextFile f = TextFile::reading(content);
    std::vector<float> v(4, 0.0f);
    Call r;
    r.action = "r";
    r.known = false;
    r.run(f.unit(), v);
    EXPECT_TRUE(r.err.blank()) << content << r.err.trimmed();
    EXPECT_FALSE(r.valid) << content;
    EXPECT_NE(screen.out.find("data from a text file."), std::string::npos) << screen.out;
  }
}

TEST(RWR7TX, LabelledLayoutNamesTheMatrixAndItsElements) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<float> v = values(8);
  Call w;
  w.sizes = {4, 2, 1, 1, 1, 1, 1};
  w.ndecl = 3;
  w.nolabels = false;
  w.setlabels = true;
  // The rows run over set 1 (COM) and the columns over set 2 (REG). The third subscript is held at
  // element 3 by fixed, which is why the heading names SHR(%1,%2,3) although the third size is
  // only 1.
  w.sets = {1, 2, 2, 0, 0, 0, 0};
  w.fixed = {0, 0, 3, 0, 0, 0, 0};
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed() << screen.out;
  const auto lines = f.lines();
  bool heading = false;
  for (const auto& l : lines) {
    heading = heading || l == " ! The matrix SHR(%1,%2,3) with %1 in COM and %2 in REG. " +
                                   std::string(21, '+');
  }
  EXPECT_TRUE(heading) << dump(lines);
  EXPECT_NE(lines.size(), 0u);
  // With labels the limit falls to 4 values a line, against 5 without them at the same record
  // length.
  EXPECT_NE(lines[3].find("maximum of 4 per line"), std::string::npos) << dump(lines);

  // The labels are comments: the values read back.
  f.reopen_for_reading();
  std::vector<float> back(8, 0.0f);
  Call r;
  r.action = "r";
  r.sizes = {4, 2, 1, 1, 1, 1, 1};
  r.run(f.unit(), back);
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(back, v);
}

TEST(RWR7TX, InternalErrors) {
  // Each case spoils one argument and keeps the other good, so the code in err can be traced to
  // that argument. Such calls give an "E-" text, unlike bad data in a file, which only clears
  // valid.
  struct Case {
    const char* action;
    const char* order;
    const char* code;
  } cases[] = {{"q", "row", "E-Unexpected ACTTP"}, {"w", "zzz", "E-Unexpected DFTOPT"}};
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    std::vector<float> v(4, 0.0f);
    Call w;
    w.action = c.action;
    w.order = c.order;
    w.sizes = {2, 2, 1, 1, 1, 1, 1};
    w.run(f.unit(), v);
    EXPECT_EQ(w.err.trimmed(), c.code);
  }
}

TEST(RWR7TX, LabelledSpreadsheetWritesElementNames) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<float> v = values(8);
  Call w;
  w.order = "sse";
  w.sep = ",";
  w.reclen = 46;  // (46 - 14) / 16: two values a line
  w.sizes = {2, 4, 1, 1, 1, 1, 1};
  w.ndecl = 2;
  w.setlabels = true;
  w.nolabels = false;
  // Two values fit a line, so the four columns are written as two blocks, each with its own
  // heading of COM names and both rows. In the first block row 1 takes indices 0 and 2 of v, and
  // in the second 4 and 6. No size statement is written under this order.
  w.sets = {2, 1, 0, 0, 0, 0, 0};  // rows over REG (no names), columns over COM
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed();
  const auto lines = f.lines();
  const std::vector<std::string> want = {
      "             ,c1             ,c2             ,",
      " #1          , -1.7500000    , 0.75000000    ,",
      " #2          ,-0.50000000    ,  2.0000000    ,",
      "             ,c3             ,c4             ,",
      " #1          ,  3.2500000    ,  5.7500000    ,",
      " #2          ,  4.5000000    ,  7.0000000    ,",
      " ",
  };
  EXPECT_EQ(lines, want) << dump(lines);
}

}  // namespace
}  // namespace qm
