// Integer matrices in text data files.
#include "text/integer_matrices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "text_file_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// Checks how integer matrices are written to text files and read back, by comparing whole lines,
// the returned flags and the text captured from the screen. A test fills in a Call, whose defaults
// describe a 1 x 1 matrix, and run hands it to RWI2TX together with a unit. The two round-trip
// tests write, reopen the same file and read into a second array. Matrices are vectors in column
// order, so a printed row steps through them. Bad data gives valid false with a blank err, whereas
// a wrong argument gives a code in err.
std::string dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

// One call of RWI2TX on a matrix of drows x dcols, the block at (1, 1).
struct Call {
  std::string action = "w";
  std::string order = "row";
  int32_t ndecl = 2;
  int32_t drows = 1, dcols = 1, rows = 1, cols = 1, srow = 1, scol = 1;
  // After one leading blank a value takes 11 characters, so five values need 56 and a sixth would
  // need 67, which is over 61.
  int32_t reclen = 61;
  std::string sep = " ";
  // Starts false, so in a fresh Call a true value must have been set by the routine.
  bool valid = false;
  ErrText err;

  // m must hold drows * dcols values, also when only a smaller block of it is read or written.
  // Unit 0 stands for the terminal.
  void run(int32_t unit, std::vector<int32_t>& m) {
    const CharArray none;
    const int32_t first = 1;
    Text<3> ord(order);
    RWI2TX(action, unit, ord, ndecl, m.data(), sep, reclen, drows, dcols, srow, scol, rows, cols,
           true, false, "MAP", 0, 0, 0, none, none, &first, 0, none, false, valid, false, "    ",
           " ", err);
    // The routine works on ord and may change it, so its text is copied back for tests that look
    // at order afterwards.
    order = ord.trimmed();
  }
};

std::vector<int32_t> count_up(int32_t n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  // Even indices give multiples of 11 and odd ones multiples of -7: 11, -14, 33, -28. No two
  // values agree, so an element in the wrong place shows.
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = (i + 1) * (i % 2 ? -7 : 11);
  return v;
}

TEST(RWI2TX, WritesA3x4MatrixInRowOrderAndReadsItBack) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<int32_t> m = count_up(12);
  Call w;
  w.drows = w.rows = 3;
  w.dcols = w.cols = 4;
  w.run(f.unit(), m);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed() << screen.out;
  const auto lines = f.lines();
  // In column order, row 1 takes indices 0, 3, 6 and 9, which hold 11, -28, 77 and -70. The
  // submatrix line has 47 characters of text, and 31 plus signs bring it to 78.
  const std::vector<std::string> want = {
      " ",
      R"( ! (Entries are written one "row" at a time - maximum of 5 per line.))",
      " ",
      " 3 4  integer row_order;",
      " ",
      " ! The (%1, %2) submatrix with %1=1-3, %2=1-4. " + std::string(31, '+'),
      "          11        -28         77        -70",
      "         -14         55        -56        121",
      "          33        -42         99        -84",
  };
  EXPECT_EQ(lines, want) << dump(lines);

  f.reopen_for_reading();
  std::vector<int32_t> back(12, 0);
  Call r = w;
  r.action = "r";
  // This is no layout used elsewhere here, so a result equal to m has to take its element order
  // from the file.
  r.order = "xxx";
  r.run(f.unit(), back);
  EXPECT_TRUE(r.err.blank()) << r.err.trimmed();
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(back, m);
}

TEST(RWI2TX, ARowIsWrittenAsOneDimension) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<int32_t> m = count_up(5);
  Call w;
  w.cols = w.dcols = 5;
  w.run(f.unit(), m);
  const auto lines = f.lines();
  // A single row is given one size instead of two, and neither row_order nor a submatrix line.
  const std::vector<std::string> want = {
      " ",
      " ! Showing this as an array of size 5",
      " ",
      " 5  integer ;",
      " ",
      "          11        -14         33        -28         55",
  };
  EXPECT_EQ(lines, want) << dump(lines);
}

TEST(RWI2TX, SpreadsheetLinesHoldFiveValuesForRecordLength61) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<int32_t> m = count_up(14);
  Call w;
  w.order = "sso";
  w.sep = ",";
  w.drows = w.rows = 2;
  w.dcols = w.cols = 7;
  w.run(f.unit(), m);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed();
  const auto lines = f.lines();
  // A matrix row starts on a new line and is continued after five values. The separator also
  // follows the last value of a row.
  const std::vector<std::string> want = {
      " ",
      " 2,7, integer spreadsheet;",
      " ",
      "         11,        33,        55,        77,        99,",
      "        121,       143,",
      "        -14,       -28,       -42,       -56,       -70,",
      "        -84,       -98,",
  };
  EXPECT_EQ(lines, want) << dump(lines);

  f.reopen_for_reading();
  // The array read into has an eighth column outside the 2 x 7 block. The block fills indices 0 to
  // 13, so cutting to 14 values leaves just what was written.
  std::vector<int32_t> back(16, 0);
  Call r = w;
  r.action = "r";
  r.drows = 2;
  r.dcols = 8;
  r.run(f.unit(), back);
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(r.order, "sso");
  back.resize(14);
  EXPECT_EQ(back, m);
}

TEST(RWI2TX, FiveValuesFillARowOrAColumnButNotA2x3Block) {
  struct Case {
    int32_t rows, cols;
    bool valid;
  } cases[] = {{1, 5, true}, {5, 1, true}, {2, 3, false}};
  for (const auto& c : cases) {
    coretest::Screen screen;
    // The size line gives a count but no shape. The values are spread over two lines, the first
    // ending in a carriage return and line feed.
    TextFile f = TextFile::reading(" 5 integer ;\n 1 2 3\r\n 4 5\n");
    std::vector<int32_t> m(25, 0);
    Call r;
    r.action = "r";
    r.drows = 5;
    r.dcols = 5;
    r.rows = c.rows;
    r.cols = c.cols;
    r.run(f.unit(), m);
    EXPECT_TRUE(r.err.blank()) << r.err.trimmed();
    EXPECT_EQ(r.valid, c.valid) << c.rows << "x" << c.cols << screen.out;
    if (c.valid) {
      for (int32_t k = 1; k <= 5; ++k) {
        // In the 5 x 5 array the values of a row are five places apart and those of a column are
        // adjacent: the third value lands at index 10 or at index 2.
        const size_t at = c.rows == 1 ? static_cast<size_t>((k - 1) * 5) : static_cast<size_t>(k - 1);
        EXPECT_EQ(m[at], k);
      }
    } else {
      EXPECT_NE(screen.out.find("Expecting data of size 2x3 but found data of size 5"),
                std::string::npos)
          << screen.out;
    }
  }
}

// The values' failures also name the file and the value that is no number
// (a value of unprintable bytes is not shown).
TEST(RWI2TX, BadValuesAndShortFilesReturnNotValid) {
  struct Case {
    const char* content;
    const char* message;
    const char* value;  // the value named, "" none; nullptr: the file is not named either
  } cases[] = {
      {" 2 2 integer ;\n 1 x\n 3 4\n", "There was an error reading data from a text file.", "x"},
      {" 2 2 integer ;\n 1 2\n 3\n", "End of file reached unexpectedly while reading data from", ""},
      {" 2 2 integer ;\n 1 2.5\n 3 4\n", "There was an error reading data from a text file.", "2.5"},
      {" 2 2 integer ;\n 1 99999999999\n 3 4\n", "There was an error reading", "99999999999"},
      {" 2 2 integer ;\n 1 \x01\x02\n 3 4\n", "There was an error reading", ""},
      {"", "There is no \"how much data\" information on the file.", nullptr},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::reading(c.content);
    std::vector<int32_t> m(4, 0);
    Call r;
    r.action = "r";
    r.drows = r.dcols = r.rows = r.cols = 2;
    r.run(f.unit(), m);
    // Faults in the data are told on the screen and through valid; err stays blank for them.
    EXPECT_TRUE(r.err.blank()) << c.content << r.err.trimmed();
    EXPECT_FALSE(r.valid) << c.content;
    EXPECT_NE(screen.out.find(c.message), std::string::npos) << c.content << screen.out;
    // The empty file fails at the missing size information, before any value is read.
    if (c.value == nullptr) continue;
    EXPECT_NE(screen.out.find("(The file read is '" + f.name() + "'.)"), std::string::npos) << screen.out;
    // (A whole number too large for 4 bytes is said to be one.)
    const std::string what = std::string(c.value) == "99999999999"
                                 ? "' is beyond the range of 4-byte whole numbers.)"
                                 : "' is no number.)";
    // Both sides are truth values: a value must be named exactly when the case gives one. The file
    // that ends early and the unprintable bytes give none.
    EXPECT_EQ(screen.out.find("(The value '") != std::string::npos, *c.value != '\0') << screen.out;
    if (*c.value != '\0') {
      EXPECT_NE(screen.out.find(std::string("(The value '") + c.value + what), std::string::npos) << screen.out;
    }
  }
}

TEST(RWI2TX, TerminalInput) {
  coretest::Screen screen;
  coretest::Typing typing({"", "1 2 3", "4,5,6"});
  std::vector<int32_t> m(6, 0);
  Call r;
  r.action = "r";
  r.drows = r.rows = 2;
  r.dcols = r.cols = 3;
  r.run(0, m);
  EXPECT_TRUE(r.err.blank()) << r.err.trimmed() << screen.out;
  EXPECT_TRUE(r.valid);
  // The rows 1 2 3 and 4 5 6 are stored by columns. Blanks and commas both separate typed values.
  EXPECT_EQ(m, (std::vector<int32_t>{1, 4, 2, 5, 3, 6}));
  EXPECT_NE(screen.out.find("Please input the 3 entries in row 1 of this matrix."),
            std::string::npos)
      << screen.out;
  EXPECT_NE(screen.out.find("Please input the 3 entries in row 2 of this matrix."),
            std::string::npos);
  EXPECT_NE(screen.out.find("Expecting input of an array of size 2x3"), std::string::npos);
}

TEST(RWI2TX, InternalErrors) {
  struct Case {
    const char* action;
    int32_t unit_kind;  // 0 terminal, 1 a file
    const char* order;
    int32_t srow, rows;
    const char* code;
  } cases[] = {
      {"w", 0, "sso", 1, 2, "E-Spreadsheet to terminal not allowed"},
      {"w", 1, "row", 0, 2, "E-Start pos error"},
      {"w", 1, "row", 2, 2, "E-End pos error"},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    std::vector<int32_t> m(6, 0);
    Call w;
    w.action = c.action;
    w.order = c.order;
    w.drows = 2;
    w.dcols = w.cols = 3;
    // With two declared rows, row 0 is no valid start, and two rows from row 2 would end at row 3.
    w.srow = c.srow;
    w.rows = c.rows;
    w.run(c.unit_kind == 0 ? 0 : f.unit(), m);
    EXPECT_EQ(w.err.trimmed(), c.code);
    EXPECT_NE(screen.out.find("RWI2TX"), std::string::npos);
  }
}

TEST(TXWISS, OutputErrorReturnsNotValid) {
  coretest::Screen screen;
  TextFile f = TextFile::reading("");  // open for reading only: writes fail
  const int32_t m[3] = {1, 2, 3};
  // Starts true, so the false expected below can only come from the call.
  bool valid = true;
  ErrText err;
  TXWISS(f.unit(), 3, m, 1, 3, 1, 61, ",", valid, err);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_NE(screen.out.find("Error writing integer data to text file in spreadsheet form."),
            std::string::npos);
}

}  // namespace
}  // namespace qm
