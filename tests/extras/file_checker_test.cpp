// The FILE checker and its front end: the row a sound statement fills and
// counts, the qualifier rules that depend on their order, the name rules,
// and the rejections that leave the row uncounted for the next statement.
#include "extras/file_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/front_end_file.hpp"
#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// Runs FILE statements through the front end ZVPEFL and looks at the row each one leaves in the
// shared file tables. Row 1 is a file already in use, so the first statement under test works on
// row 2. A sound statement fills that row and raises numfl; a refused one may have written into
// the row but leaves numfl alone, and the next statement takes the same row. SetUp must run before
// each independent case, and the table-driven tests call it again themselves.
class FileCheckerTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    infun = 0;
    // Sizes the tables, so it has to come before the writes to row 1 and the loop over MMNFL
    // below.
    tables(0, 10);
    numfl = 1;
    JVINC5::FLLNAM(1).assign("Model");
    JVINC5::FLTYP(1).assign("old");
    JVINC5::FLFM(1).assign("h");
    // Start values that differ from what an accepted statement leaves (1 and "n"), so a test can
    // tell a row that was completed from one that was not.
    for (int32_t f = 1; f <= JVINC5::MMNFL; ++f) {
      JVINC5::FLSM(f) = 0;
      JVINC5::FLUDST(f).assign("?");
    }
  }
  // Each statement through the front end, as the pass hands it over.
  void check(const std::vector<std::string>& stmts) {
    // Replaces the whole store but not numfl or the file rows, so a second call in one test goes
    // on from the rows the first one filled.
    store(stmts);
    for (size_t i = 0; i < stmts.size(); ++i) {
      sc = begin(static_cast<int32_t>(i) + 1);
      // begin() leaves the position at CMST - 1, which is 0 for the first statement; adding the
      // five letters of the keyword makes the blank after it the next character read.
      ZPXCOM::RDCPOS += 5;  // behind "xfile"
      ZVPEFL(numfl, sc, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
    }
  }
  std::string fl(const CharArray& a, int32_t r) const { return a(r).trimmed(); }
  StmtContext sc;
  // Rows in use; ZVPEFL gets it by reference and raises it when it accepts a statement.
  int32_t numfl = 1;
};

// The first statement gives an origin but no form, so "h" is the default and the output order
// stays blank. Status "u" goes with a missing actual name, against "a" in the next test. The
// default origin "old" shows in the second statement, which has no qualifiers and lands in row 3.
TEST_F(FileCheckerTest, NameOnlyIsAnOldHeaderFileMarkedNeeded) {
  check({"xfile (new) out ;"});
  EXPECT_TRUE(ZPXCOM::STMTOK) << screen.out;
  ASSERT_EQ(numfl, 2);
  EXPECT_EQ(fl(JVINC5::FLTYP, 2), "new");
  EXPECT_EQ(fl(JVINC5::FLFM, 2), "h");
  EXPECT_EQ(fl(JVINC5::FLTOO, 2), "");
  EXPECT_EQ(fl(JVINC5::FLSTAT, 2), "u");
  EXPECT_EQ(JVINC5::FLSM(2), 1);
  EXPECT_EQ(fl(JVINC5::FLUDST, 2), "n");
  check({"xfile other ;"});
  ASSERT_EQ(numfl, 3);
  EXPECT_EQ(fl(JVINC5::FLTYP, 3), "old");
  EXPECT_EQ(fl(JVINC5::FLLNAM, 3), "other");
}

// A new text file without an order qualifier gets "row", whereas the header file above kept a
// blank order.
TEST_F(FileCheckerTest, NewTextWithActualNameGetsRowOrder) {
  check({R"(xfile (new, text) out "out.txt" #some words# ;)"});
  EXPECT_TRUE(ZPXCOM::STMTOK) << screen.out;
  ASSERT_EQ(numfl, 2);
  EXPECT_EQ(fl(JVINC5::FLFM, 2), "t");
  EXPECT_EQ(fl(JVINC5::FLTOO, 2), "row");
  EXPECT_EQ(fl(JVINC5::FLSTAT, 2), "a");
  EXPECT_EQ(fl(JVINC5::FLANAM, 2), "out.txt");
}

// A spreadsheet file defaults to a comma, and the word "tab" stands for the tab character. The
// last case is no spreadsheet and keeps a blank separator; it also shows that TEXT may come before
// NEW as long as both precede the order qualifier.
TEST_F(FileCheckerTest, SpreadsheetAndSeparators) {
  struct Case {
    const char* stmt;
    char sep;
  } cases[] = {
      {"xfile (new, text, spreadsheet) s ;", ','},
      {R"(xfile (new, text, spreadsheet, separator = "tab") s ;)", '\t'},
      {R"(xfile (new, text, spreadsheet, separator = ";") s ;)", ';'},
      {R"(xfile (new, text, spreadsheet, separator = " ") s ;)", ' '},
      {R"(xfile (text, new, col_order) s ;)", ' '},
  };
  for (const Case& c : cases) {
    // Puts numfl back to 1, so each case is checked in row 2.
    SetUp();
    check({c.stmt});
    EXPECT_TRUE(ZPXCOM::STMTOK) << c.stmt << screen.out;
    ASSERT_EQ(numfl, 2) << c.stmt;
    EXPECT_EQ(JVINC5::FLSPSP(2).first(), c.sep) << c.stmt;
  }
  // The row still holds the last case, the one with col_order.
  EXPECT_EQ(fl(JVINC5::FLTOO, 2), "col");
}

// Qualifiers are judged as they are read: "(col_order, new, text)" is refused because NEW and TEXT
// have not been seen yet, although "(text, new, col_order)" passes above. The limits are met by
// one character too many, such as a name of 21 letters, and "MODEL" clashes with "Model" in row 1
// because case is ignored. Even the messages saying that extra items "are ignored" refuse the
// statement.
TEST_F(FileCheckerTest, RefusalsLeaveTheRowUncounted) {
  struct Case {
    const char* stmt;
    const char* message;
  } cases[] = {
      {"xfile (col_order, new, text) a ;", " This is only valid for a NEW, TEXT file."},
      {"xfile (gams, new) a ;", " This is only valid for a NEW file."},
      {"xfile (old, new) a ;", " File origin [OLD/NEW] has already been specified."},
      {"xfile (for_updates) a ;",
       R"( File qualifier FOR_UPDATES is not allowed in "extra" statements.)"},
      {"xfile (header, text) a ;", " File form [HEADER/TEXT/GAMS] has already been specified."},
      {"xfile (new, text, row_order, col_order) a ;",
       "Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET] has already been"},
      {R"(xfile (new, separator = "x") a ;)",
       " This is only valid for a NEW, TEXT file with SPREADSHEET order."},
      {R"(xfile (new, text, spreadsheet, separator = "x", separator = "y") a ;)",
       "Spreadsheet output separator character has already been specified."},
      {R"(xfile (new, text, spreadsheet, separator = "xy") a ;)",
       " A SEPARATOR must be a single character or 'TAB'."},
      {"xfile 2abc ;", " Logical file names must begin with a letter."},
      {"xfile abcdefghijklmnopqrstu ;", " Logical file names are restricted to 20 characters."},
      {"xfile MODEL ;", " This has already been used as a logical file name."},
      {"xfile sum ;", " SUM is reserved as an operator. It cannot be used as the name of a FILE."},
      {"xfile (new) ( ;", " ( is reserved as an operator."},
      {R"(xfile a " " ;)", " First character cannot be part of a legal file name."},
      {R"(xfile a "x" "y" ;)",
       " More than one actual file name given. All but the first are ignored."},
      {"xfile a #one# #two# ;",
       " More than one lot of information given.  All but the first are ignored."},
      {"xfile (new, old, text, col_order, row_order x ;", " Expected ')'."},
      {"xfile (new x ;", " Expected ',' or ')'."},
      {"xfile (new, text, spreadsheet, separator x ;", " Expected '=' following 'SEPARATOR'."},
      {"xfile (bogus) a ;", " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],"},
      {R"(xfile a "x" , ;)", " Expected information or ';'."},
  };
  for (const Case& c : cases) {
    SetUp();
    check({c.stmt});
    EXPECT_FALSE(ZPXCOM::STMTOK) << c.stmt;
    EXPECT_FALSE(ZPXCOM::PASSOK) << c.stmt;
    EXPECT_EQ(numfl, 1) << c.stmt;
    EXPECT_EQ(JVINC5::FLSM(2), 0) << c.stmt;
    EXPECT_TRUE(printed(c.message)) << c.stmt << "\n" << screen.out;
  }
}

// The second origin does not overwrite the first. There is no SetUp before the second statement,
// so it shows that row 2 is taken again with its new name and counted only then.
TEST_F(FileCheckerTest, RefusedRowIsReusedAndOldKeptOnRepeatedOrigin) {
  store({"xfile (old, new) a ;"});
  sc = begin(1);
  ZPXCOM::RDCPOS += 5;
  ZVPEFL(numfl, sc, err);
  EXPECT_EQ(fl(JVINC5::FLTYP, 2), "old");
  check({"xfile b ;"});
  EXPECT_EQ(numfl, 2);
  EXPECT_EQ(fl(JVINC5::FLLNAM, 2), "b");
}

// The 21-letter name is refused, yet its first 20 letters, up to "t", are already in the row. The
// actual name has 41 characters, one over its limit. Neither statement counts, so numfl is still 1
// at the end.
TEST_F(FileCheckerTest, LongNamesAreCutToTheirFields) {
  check({"xfile abcdefghijklmnopqrstu ;"});
  EXPECT_EQ(fl(JVINC5::FLLNAM, 2), "abcdefghijklmnopqrst");
  check({R"(xfile a "12345678901234567890123456789012345678901" ;)"});
  EXPECT_TRUE(printed(" Actual file names are restricted to 40 characters."));
  EXPECT_EQ(numfl, 1);
}

// The text stops without its ";". That sets a fatal err rather than a refusal, which is why
// check(), with its assertion against fatal errors, is not used here.
TEST_F(FileCheckerTest, TextEndingEarlyIsAnInternalError) {
  store({"xfile a"});
  sc = begin(1);
  ZPXCOM::RDCPOS += 5;
  ZVPEFL(numfl, sc, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_EQ(numfl, 1);
}

}  // namespace
}  // namespace qm::extrastest
