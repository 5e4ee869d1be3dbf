// The TRANSFER checker and the header-conflict check: the rows it fills,
// the refusals of files, headers and shapes, and the conflicts with earlier
// reads, writes and transfers; the stand-in front end's updated-file check.
#include "extras/transfer_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// Statements go through ZPSTR one after another, against four logical files: two old and one new
// Header Array file, and a new text file. The helper check carries the pass state from statement
// to statement, and reports and shown examine the terminal output. Tests with a table of cases
// call SetUp for each case, so it also resets the fixture's own members.
class TransferCheckerTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    // Repeated calls of SetUp must not leave messages of an earlier case behind, since reports and
    // shown search the whole output.
    screen.out.clear();
    infun = 0;
    rd.NUMRD = 0;
    passok = true;
    eotf = newtr = 0;
    tables(0, 10);
    file(1, "olda", "old", "h");
    file(2, "newb", "new", "h");
    file(3, "txt", "new", "t");
    file(4, "oldc", "old", "h");
  }
  void file(int32_t f, const char* name, const char* type, const char* form) {
    JVINC5::FLLNAM(f).assign(name);
    JVINC5::FLTYP(f).assign(type);
    JVINC5::FLFM(f).assign(form);
    JVINC5::FLUDST(f).assign("n");
  }
  // Checks each statement in turn, as the pass would: the keyword read,
  // STMTOK set afresh.  Returns the new transfer number of the last one.
  int32_t check(const std::vector<std::string>& stmts) {
    store(stmts);
    for (size_t i = 0; i < stmts.size(); ++i) {
      sc = begin(static_cast<int32_t>(i) + 1);
      // The pass flag is put back before each statement and saved after it, so that a refusal
      // stays in force for the statements that follow.
      ZPXCOM::PASSOK = passok;
      // The keyword has nine characters, so each statement has to begin with it, without a leading
      // blank. ZPSTR then starts reading at the header or UNREAD.
      ZPXCOM::RDCPOS += 9;  // behind "xtransfer"
      // The 4 is the number of files entered in SetUp and has to change with them.
      ZPSTR(eotf, 4, rd, newtr, sc, err);
      // Refusals are not errors in this sense: they go to the terminal and to PASSOK, while err is
      // for internal failures.
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      passok = ZPXCOM::PASSOK;
    }
    return newtr;
  }
  // The lines of a message, each found on the terminal after the one
  // before it (the terminal starts every line with a blank of its own).
  bool shown(const std::string& message) const {
    // The search for each line starts at at, behind the line found before, so the lines must
    // appear in order, though other text may stand between them. For a message of two lines, from
    // moves behind the '\n' after the first and the second pass ends the loop.
    size_t at = 0, from = 0;
    for (;;) {
      const size_t nl = message.find('\n', from);
      const std::string line = message.substr(from, nl == std::string::npos ? nl : nl - from);
      at = screen.out.find(line, at);
      if (at == std::string::npos) return false;
      at += line.size();
      if (nl == std::string::npos) return true;
      from = nl + 1;
    }
  }
  // Counts the heading line of each refusal, so a statement refused with a message of several
  // lines still counts once.
  int reports() const {
    int n = 0;
    for (const std::string& l : screen.lines()) {
      if (l.find("error in Command file statement number") != std::string::npos) ++n;
    }
    return n;
  }
  ReadTables rd;
  StmtContext sc;
  int32_t eotf = 0, newtr = 0;
  bool passok = true;
};

// OLDA finds the file entered as "olda", as names are matched without regard to case. The header
// keeps the case it was written in and is padded to four characters.
TEST_F(TransferCheckerTest, HeaderFromOldToNewFillsTheRow) {
  EXPECT_EQ(check({R"(xtransfer "ab" from file OLDA to file newb ;)"}), 1);
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(JVINC5::NUMTR, 1);
  EXPECT_EQ(JVINC5::TRHD(1).str(), "ab  ");
  EXPECT_EQ(JVINC5::TRFLN1(1), 1);
  EXPECT_EQ(JVINC5::TRFLN2(1), 2);
  EXPECT_EQ(eotf, 0);
}

TEST_F(TransferCheckerTest, UnreadToTheUpdatedFile) {
  EXPECT_EQ(check({"xtransfer UNREAD from file olda to updated file ;"}), 1);
  // Row 1 holds a mark in place of a header here, since the statement names none.
  EXPECT_EQ(JVINC5::TRHD(1).str(), " % r");
  // The updated file has no entry of its own among the files, so a negative number stands where
  // the number of a new file would be.
  EXPECT_EQ(JVINC5::TRFLN2(1), -1);
}

struct Refusal {
  const char* stmt;
  const char* message;
  // The expected end-of-text flag. It is 1 only for the last case, whose text stops after "file"
  // with no name and no semicolon.
  int32_t eotf;
};

TEST_F(TransferCheckerTest, RefusedStatementsAreReportedAndNotCounted) {
  const Refusal cases[] = {
      {"xtransfer unwritten from file olda to updated file ;",
       " \"Transfer Unwritten from File xx to Updated File\" is not allowed.\n"
       "  Use \"Transfer Unread (etc)\" instead.",
       0},
      {R"(xtransfer "abcde" from file olda to file newb ;)", " Headers are limited to 4 characters.",
       0},
      {R"(xtransfer "" from file olda to file newb ;)",
       " Headers must contain a nonblank character.", 0},
      // (The files' own headers: a copy in the new file was refused only
      // when the file was closed, after the run.)
      {R"(xtransfer "XXCR" from file olda to file newb ;)",
       " Headers beginning with XX are reserved for system use.", 0},
      {R"(xtransfer "xxhs" from file olda to updated file ;)",
       " Headers beginning with XX are reserved for system use.", 0},
      {"xtransfer ABCD from file olda to file newb ;",
       R"( Expecting header or "UNREAD" or "UNWRITTEN".)", 0},
      {"xtransfer unread from file newb to file newb ;", " Old file required here.", 0},
      {"xtransfer unread from file olda to file oldc ;", " New file required here.", 0},
      {"xtransfer unread from file olda to file txt ;",
       " Transfer statements only apply to Header Array files.\n"
       "  Logical file \"txt\" is not a Header Array file.",
       0},
      {"xtransfer unread from file olda to file nosuch ;", " Unknown logical file.", 0},
      {"xtransfer unread from file nosuch to file newb ;", " Unknown logical file.", 0},
      {"xtransfer unread to file olda ;", " Expecting 'FROM'.", 0},
      {"xtransfer unread from file olda to somewhere ;", " Expecting 'FILE' or 'UPDATED'.", 0},
      {"xtransfer unread from file olda to file newb newb ;", " Expecting ';'.", 0},
      {"xtransfer unread from file ( to file newb ;",
       " Expecting logical name of file original data is on.", 0},
      {"xtransfer unread from file olda to file", 
       " Expecting logical name of file data is to be transferred to.", 1},
  };
  for (const Refusal& c : cases) {
    // A fresh start for each case: check must return 0 for a refused statement, which relies on
    // newtr having been set to 0.
    SetUp();
    EXPECT_EQ(check({c.stmt}), 0) << c.stmt;
    EXPECT_EQ(JVINC5::NUMTR, 0) << c.stmt;
    EXPECT_EQ(reports(), 1) << c.stmt << screen.out;
    EXPECT_TRUE(shown(c.message)) << c.stmt << screen.out;
    EXPECT_EQ(eotf, c.eotf) << c.stmt;
    EXPECT_FALSE(ZPXCOM::PASSOK);
    TearDown();
  }
  // The loop leaves the fixture torn down, and the test framework will call TearDown once more, so
  // it is set up again first.
  SetUp();
}

// The statement is refused and NUMTR stays 0, but row 1 has already been filled. A row beyond
// NUMTR may therefore hold data and must not be read as a transfer.
TEST_F(TransferCheckerTest, AnOverlongHeaderKeepsItsFirstFourCharacters) {
  check({R"(xtransfer "abcde" from file olda to file newb ;)"});
  EXPECT_EQ(JVINC5::TRHD(1).str(), "abcd");
}

// Two statements, of which the first is accepted and the second refused because of it.
struct Pair {
  std::vector<std::string> stmts;
  const char* message;
};

// Transfers conflict when they would put the same header on the same target twice. For a single
// header the source does not matter: "hd1" from olda and "HD1" from oldc clash on newb, and the
// comparison ignores case. UNREAD and UNWRITTEN clash when both files are the same.
TEST_F(TransferCheckerTest, ConflictsWithEarlierTransfers) {
  const Pair cases[] = {
      {{"xtransfer unread from file olda to file newb ;",
        "xtransfer unread from file olda to file newb ;"},
       " A previous TRANSFER statement already does this."},
      {{"xtransfer unread from file olda to updated file ;",
        "xtransfer unread from file olda to updated file ;"},
       " A previous TRANSFER statement already does this."},
      {{"xtransfer unread from file olda to file newb ;",
        "xtransfer unwritten from file olda to file newb ;"},
       " This transfers all unwritten from file \"olda\" to file \"newb\".\n"
       " A previous TRANSFER statement transfers all unread\n"
       "  between the same files.\n"
       " Together these will produce duplicate headers on the new file."},
      {{"xtransfer unwritten from file olda to file newb ;",
        "xtransfer unread from file olda to file newb ;"},
       " This transfers all unread from file \"olda\" to file \"newb\".\n"
       " A previous TRANSFER statement transfers all unwritten"},
      {{R"(xtransfer "hd1" from file olda to file newb ;)",
        R"(xtransfer "HD1" from file oldc to file newb ;)"},
       " A previous TRANSFER statement writes to the\n  same header \"HD1 \" on this file 'newb'."},
      {{R"(xtransfer "hd1" from file olda to updated file ;)",
        R"(xtransfer "Hd1" from file olda to updated file ;)"},
       " A previous TRANSFER statement writes to the\n"
       "  same header \"Hd1 \" on updated file 'olda'."},
  };
  for (const Pair& c : cases) {
    SetUp();
    check(c.stmts);
    // The first statement has its row and the second has none, so the count is 1 and not 2.
    EXPECT_EQ(JVINC5::NUMTR, 1) << c.stmts[1];
    EXPECT_EQ(reports(), 1) << c.stmts[1] << screen.out;
    EXPECT_TRUE(shown(c.message)) << c.stmts[1] << screen.out;
    TearDown();
  }
  SetUp();
}

TEST_F(TransferCheckerTest, ConflictsWithWritesAndReads) {
  JVINC5::NUMWR = 1;
  // File 2 is newb, the target of the transfer below. The earlier write has "AB" and the transfer
  // "ab", which count as the same header.
  JVINC5::WRFLN(1) = 2;
  JVINC5::WRHD(1).assign("AB");
  check({R"(xtransfer "ab" from file olda to file newb ;)"});
  EXPECT_TRUE(shown(" A previous WRITE statement writes to the\n"
                      "  same header \"ab  \" on this file 'newb'."))
      << screen.out;
  EXPECT_EQ(JVINC5::NUMTR, 0);

  SetUp();
  rd.NUMRD = 2;
  // The same header read from another file, oldc, is no conflict. Only the second row, for file 1,
  // can cause the single report expected below.
  rd.RDFN(1) = 4;
  rd.RDHD(1).assign("bas1");
  rd.RDFN(2) = 1;
  rd.RDHD(2).assign("BAS1");
  // The target is the updated form of olda, so a header already read from olda would appear there
  // twice.
  check({R"(xtransfer "bas1" from file olda to updated file ;)"});
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(shown(" A previous READ statement means is a write to the\n"
                      "  same header \"bas1\" on updated file 'olda'."))
      << screen.out;
}

TEST_F(TransferCheckerTest, ToleratedCombinations) {
  // A header and all unread between the same files; the same header to two
  // different files; a refused transfer leaves no trace for a later one.
  check({R"(xtransfer "ab" from file olda to file newb ;)",
         "xtransfer unread from file olda to file newb ;",
         R"(xtransfer "ab" from file olda to updated file ;)"});
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(JVINC5::NUMTR, 3);

  SetUp();
  // The first statement is refused because txt is not a Header Array file. Its row was never
  // counted, so the second, also UNREAD from olda, gets no message about an earlier transfer.
  check({"xtransfer unread from file olda to file txt ;",
         "xtransfer unread from file olda to file newb ;"});
  EXPECT_EQ(reports(), 1) << screen.out;
  EXPECT_FALSE(printed("already does this"));
}

// A file number of 0 or an unknown type letter can only come from a calling routine, not from a
// statement, so both are returned in err.
TEST_F(TransferCheckerTest, BadArgumentsOfTheConflictCheckAreInternal) {
  store({"xtransfer unread from file olda to file newb ;"});
  sc = begin(1);
  bool conflict = false;
  ZPSWTR(0, "ab", "w", rd, 1, sc, conflict, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WRFLNO/WRHEAD");
  // Cleared so that the second code is compared on its own. File 2 is valid here, which leaves the
  // type letter as the only wrong argument.
  err.blank_out();
  ZPSWTR(2, "ab", "x", rd, 1, sc, conflict, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WRFLTP");
}

}  // namespace
}  // namespace qm::extrastest
