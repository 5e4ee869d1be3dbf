// The how-much-data statement for the readers and writers: shown shapes,
// written statements and comments, the read and its size check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "text/how_much_data.hpp"
#include "text_file_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// Runs TXPHMD, which settles the shape in which an array is shown and then writes the
// how-much-data statement or reads it and checks its sizes. Phase holds the arguments with
// defaults for writing real data of known size, so a test sets the fields it is about, calls run()
// and looks at the outputs. The writing tests compare shapes and the lines of the file; the
// reading tests compare sizes and screen messages. Errors in the arguments themselves come back in
// err, a statement that does not fit comes back as valid being false.
struct Phase {
  std::string action = "w";
  std::string dtype = "r";
  bool known = true, keepall = false, sollayout = false, shapenote = false, labelled = false;
  std::string order = "row";
  std::string sep = " ";
  Dims7 declared{1, 1, 1, 1, 1, 1, 1};
  bool hgiven = false;
  std::string header = "    ", longname = " ";
  // out
  bool reading = false, writing = false, terminal = false, contiguous = false, valid = false;
  // On return shown has the sizes as displayed and map gives, for a shown dimension, the number of
  // the declared dimension it came from, counted from 1.
  Dims7 shown{}, map{};
  int32_t nshown = 0;
  ErrText err;

  // Calls TXPHMD on the given unit, 0 being the terminal. The order passes through a
  // three-character text because it is both input and output: when reading, the order found in the
  // file comes back and is stored without its padding.
  void run(int32_t unit) {
    Text<3> ord(order);
    TXPHMD(action, unit, dtype, known, keepall, ord, sep, sollayout, shapenote, declared, reading,
           writing, terminal, shown, nshown, map, labelled, contiguous, valid, hgiven, header,
           longname, err);
    order = ord.trimmed();
  }
};

// Puts brackets around the lines, so that blank lines and blanks at the end can be seen in a
// failure message.
std::string dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

// Without keepall, dimensions of size 1 are dropped: 3x1x4 is shown as 3x4 with map 1, 3. With
// keepall they stay, up to the last size other than 1, so 3x1x4 has nshown 3 and the map is 1 to
// 7. An array of ones still counts as one dimension, with an empty map unless keepall is set. A
// size of 0 is not a 1 and is kept: 1x0x1 is shown as one dimension of size 0, with map 2.
TEST(TXPHMD, ShownShapes) {
  struct Case {
    Dims7 declared;
    bool keepall;
    Dims7 shown;
    int32_t nshown;
    Dims7 map;
  } cases[] = {
      {{3, 1, 4, 1, 1, 1, 1}, false, {3, 4, 1, 1, 1, 1, 1}, 2, {1, 3, 0, 0, 0, 0, 0}},
      {{3, 1, 4, 1, 1, 1, 1}, true, {3, 1, 4, 1, 1, 1, 1}, 3, {1, 2, 3, 4, 5, 6, 7}},
      {{1, 1, 1, 1, 1, 1, 1}, false, {1, 1, 1, 1, 1, 1, 1}, 1, {0, 0, 0, 0, 0, 0, 0}},
      {{1, 1, 1, 1, 1, 1, 1}, true, {1, 1, 1, 1, 1, 1, 1}, 1, {1, 2, 3, 4, 5, 6, 7}},
      {{1, 0, 1, 1, 1, 1, 1}, false, {0, 1, 1, 1, 1, 1, 1}, 1, {2, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    Phase p;
    p.declared = c.declared;
    p.keepall = c.keepall;
    p.run(f.unit());
    EXPECT_TRUE(p.err.blank()) << p.err.trimmed();
    EXPECT_EQ(p.shown, c.shown);
    EXPECT_EQ(p.nshown, c.nshown);
    EXPECT_EQ(p.map, c.map);
    // The default action is to write, so the two flags must tell writing from reading.
    EXPECT_TRUE(p.writing);
    EXPECT_FALSE(p.reading);
  }
}

// The comment above the statement follows from order, sollayout, shapenote and labelled. Values go
// 5 to a line, or 4 when they are labelled, unless it is a spreadsheet, whose comments name no
// limit. Spreadsheets of three dimensions are announced as matrices: 3x4x2 is 2 matrices of size
// 3x4. With order sse the comment is written but no statement follows. A single dimension has no
// order word, since rows and columns do not differ there.
TEST(TXPHMD, WritesStatementsAndComments) {
  // The name in what tells in a failure message which case went wrong; lines is the complete file
  // expected, blank lines included.
  struct Case {
    const char* what;
    std::string order, sep, dtype;
    Dims7 declared;
    bool sollayout, shapenote, labelled, hgiven;
    std::vector<std::string> lines;
  } cases[] = {
      {"3x1x4 with the shape note",
       "row",
       " ",
       "r",
       {3, 1, 4, 1, 1, 1, 1},
       false,
       true,
       false,
       false,
       {" ", " ! Showing this as an array of size 3x4", " ",
        R"( ! (Entries are written one "row" at a time - maximum of 5 per line.))", " ",
        " 3 4  real row_order;", " "}},
      {"labelled reals in column order",
       "col",
       " ",
       "r",
       {3, 4, 1, 1, 1, 1, 1},
       false,
       false,
       true,
       false,
       {" ", R"( ! (Entries are written one "column" at a time - maximum of 4 per line.))", " ",
        " 3 4  real col_order;", " "}},
      {"solutions in rows",
       "col",
       " ",
       "r",
       {3, 4, 1, 1, 1, 1, 1},
       true,
       false,
       false,
       false,
       {" ", " ! Solutions in rows, each column is a different component (max of 5/line),", " ",
        " 3 4  real col_order;", " "}},
      {"solutions in columns",
       "row",
       " ",
       "i",
       {3, 4, 1, 1, 1, 1, 1},
       true,
       false,
       true,
       false,
       {" ", " ! Solutions in columns (max of 5/line) - each row is a different component", " ",
        " 3 4  integer row_order;", " "}},
      {"one dimension: no order word, no comment",
       "row",
       " ",
       "i",
       {5, 1, 1, 1, 1, 1, 1},
       false,
       false,
       false,
       false,
       {" ", " 5  integer ;", " "}},
      {"spreadsheet",
       "sso",
       ",",
       "r",
       {3, 4, 1, 1, 1, 1, 1},
       false,
       false,
       false,
       false,
       {" ", " 3,4, real spreadsheet;", " "}},
      {"spreadsheet of solutions, three dimensions",
       "sso",
       ",",
       "r",
       {3, 4, 2, 1, 1, 1, 1},
       true,
       false,
       false,
       false,
       {" ", " ! Solutions in columns - each row is a different component", " ",
        " 3,4,2, real spreadsheet;", " "}},
      {"spreadsheet of three dimensions",
       "sso",
       " ",
       "r",
       {3, 4, 2, 1, 1, 1, 1},
       false,
       false,
       false,
       false,
       {" ", " ! (The next array is shown as 2 matrices - each of size 3x4.)", " ",
        " 3 4 2  real spreadsheet;", " "}},
      {"labelled spreadsheet: comments only",
       "sse",
       " ",
       "r",
       {3, 4, 2, 1, 1, 1, 1},
       false,
       false,
       false,
       false,
       {" ", " ! (The next array is shown as 2 matrices - each of size 3x4.)"}},
      {"with a header",
       "row",
       " ",
       "r",
       {3, 4, 1, 1, 1, 1, 1},
       false,
       false,
       false,
       true,
       {" ", R"( ! (Entries are written one "row" at a time - maximum of 5 per line.))", " ",
        R"( 3 4  real row_order header "AB  " longname)", R"( "Shares of costs" ;)", " "}},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    Phase p;
    p.order = c.order;
    p.sep = c.sep;
    p.dtype = c.dtype;
    p.declared = c.declared;
    p.sollayout = c.sollayout;
    p.shapenote = c.shapenote;
    p.labelled = c.labelled;
    p.hgiven = c.hgiven;
    // Set in every case but written just where hgiven is true; the other expected files show that
    // neither text gets out without it. The header keeps its padding to four characters.
    p.header = "AB  ";
    p.longname = "Shares of costs";
    p.run(f.unit());
    EXPECT_TRUE(p.err.blank()) << c.what << p.err.trimmed();
    EXPECT_TRUE(p.valid) << c.what;
    // Compares the whole file, so a surplus or missing blank line fails as well.
    EXPECT_EQ(f.lines(), c.lines) << c.what << "\n" << dump(f.lines());
  }
}

// Sizes of 1 do not count in the comparison: a file with 3 1 4 fits a declared 3x4, yet shown
// keeps the file's own 3, 1, 4 with nshown 3. If the sizes are not known beforehand, those of the
// file are taken as they are. The wanted type is the default of Phase, real, so integer data are
// refused.
TEST(TXPHMD, ReadsAndChecksTheSizes) {
  struct Case {
    const char* content;
    bool known;
    Dims7 declared;
    bool valid;
    const char* message;
    Dims7 shown;
    int32_t nshown;
    const char* order;
  } cases[] = {
      {"3 4 col_order;\n", true, {3, 4, 1, 1, 1, 1, 1}, true, "", {3, 4, 1, 1, 1, 1, 1}, 2, "col"},
      {"3 1 4 ;\n", true, {3, 4, 1, 1, 1, 1, 1}, true, "", {3, 1, 4, 1, 1, 1, 1}, 3, "row"},
      {"2 3 spreadsheet ;\n", false, {1, 1, 1, 1, 1, 1, 1}, true, "", {2, 3, 1, 1, 1, 1, 1}, 2,
       "sso"},
      {"3 5 ;\n", true, {3, 4, 1, 1, 1, 1, 1}, false,
       "Expecting data of size 3x4 but found data of size 3x5", {}, 0, ""},
      {"! nothing here\n", true, {3, 4, 1, 1, 1, 1, 1}, false,
       "There is no \"how much data\" information on the file.", {}, 0, ""},
      {"3 4 integer ;\n", true, {3, 4, 1, 1, 1, 1, 1}, false,
       "Expected real data but found integer data on the file.", {}, 0, ""},
      {"3 4\n", true, {3, 4, 1, 1, 1, 1, 1}, false,
       "End of file reached unexpectedly while reading data from a text file.", {}, 0, ""},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::reading(c.content);
    Phase p;
    p.action = "r";
    p.known = c.known;
    p.declared = c.declared;
    // Blank at the start, so the order compared below must have come from the call: the word in
    // the statement, or row when there is none.
    p.order = "   ";
    p.run(f.unit());
    EXPECT_TRUE(p.err.blank()) << c.content << p.err.trimmed();
    EXPECT_EQ(p.valid, c.valid) << c.content << screen.out;
    EXPECT_TRUE(p.reading);
    // Valid cases have an empty message, which is found in any text, so this line tests nothing
    // for them.
    EXPECT_NE(screen.out.find(c.message), std::string::npos) << c.content << screen.out;
    // For a refused statement the shapes in the table are mere fillers and are not compared.
    if (c.valid) {
      EXPECT_EQ(p.shown, c.shown) << c.content;
      EXPECT_EQ(p.nshown, c.nshown) << c.content;
      EXPECT_EQ(p.order, c.order) << c.content;
    }
  }
}

// A statement refused, a file without one and sizes other than the declared
// ones: the reason, then the file read, in recovery mode and out of it.  Out
// of it a refused statement stops the run, as it did; the others leave that
// to the caller.
TEST(TXPHMD, ARefusedOrMissingStatementNamesTheFileRead) {
  // In the first four cases the statement itself fails, and refused is true. The file with 2 alone
  // on its first line shows that reading goes on to the next line in search of the semicolon and
  // so meets the data value 1.0 as an unexpected word.
  struct Case {
    const char* content;
    bool known;
    const char* message;
    bool refused;
  } cases[] = {
      {"2", false, "End of file reached unexpectedly while reading data from a text file.", true},
      {"1.0 1.0\n", false, "encoutered unexpected word '1.0'", true},
      {"2 \n1.0 1.0\n", false, "encoutered unexpected word '1.0'", true},
      {"2 integer ;\n1 2\n", false, "Expected real data but found integer data on the file.", true},
      {"", false, "There is no \"how much data\" information on the file.", false},
      {"", true, "There is no \"how much data\" information on the file.", false},
      {"3 5 ;\n", true, "Expecting data of size 3x4 but found data of size 3x5", false},
  };
  for (const bool recovery : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.content) + (c.known ? " (sizes known)" : "") +
                   (recovery ? "" : " (not in recovery mode)"));
      coretest::Screen screen;
      // Set anew for each case, after its screen has been made, so both modes run through the same
      // table.
      KQSREC(recovery);
      TextFile f = TextFile::reading(c.content);
      Phase p;
      p.action = "r";
      p.known = c.known;
      p.declared = {3, 4, 1, 1, 1, 1, 1};
      p.order = "   ";
      p.run(f.unit());
      EXPECT_FALSE(p.valid);
      // Of the two conditions neither is enough alone: the error needs a refused statement and
      // recovery mode off. Otherwise err is blank and the failure shows in valid.
      EXPECT_EQ(p.err.trimmed(), c.refused && !recovery ? "E-Unexpected input in non-recovery mode" : "");
      const size_t reason = screen.out.find(c.message);
      const size_t named = screen.out.find("   (The file read is '" + f.name() + "'.)\n");
      EXPECT_NE(reason, std::string::npos) << screen.out;
      EXPECT_NE(named, std::string::npos) << screen.out;
      // The positions prove the order of the two messages: the reason must come before the name of
      // the file.
      EXPECT_LT(reason, named) << screen.out;
      // The first and the last place found are the same, so the name of the file is printed once,
      // not again by an outer routine.
      EXPECT_EQ(screen.out.find("(The file read is"), screen.out.rfind("(The file read is")) << screen.out;
    }
  }
}

// Wrong arguments are errors whatever the file holds, and the code names the argument at fault.
// Unknown sizes are refused when writing and when reading from the terminal; reading them from a
// file is allowed, as the tests above show.
TEST(TXPHMD, InternalErrors) {
  struct Case {
    const char* action;
    const char* dtype;
    bool known;
    int32_t unit;  // 0 terminal, 1 a file
    const char* order;
    const char* code;
  } cases[] = {
      {"x", "r", true, 1, "row", "E-Unexpected ACTTP"},
      {"w", "q", true, 1, "row", "E-Unexpected RQDTP"},
      {"w", "r", false, 1, "row", "E-Unexpected KNOWSZ"},
      {"r", "r", false, 0, "row", "E-Unexpected KNOWSZ"},
      {"w", "r", true, 1, "abc", "E-Unexpected DFTOPT"},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    TextFile f = TextFile::writing();
    Phase p;
    p.action = c.action;
    p.dtype = c.dtype;
    p.known = c.known;
    p.order = c.order;
    p.declared = {2, 2, 1, 1, 1, 1, 1};
    // Unit 0 stands for the terminal and replaces the file made above, which is then left unused.
    p.run(c.unit == 0 ? 0 : f.unit());
    EXPECT_EQ(p.err.trimmed(), c.code);
    // The name of the routine must be on the screen too, so that the message can be traced to its
    // source.
    EXPECT_NE(screen.out.find("TXPHMD"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm
