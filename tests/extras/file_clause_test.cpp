// The file clause: TERMINAL and FILE forms of the three kinds, the file
// tables' checks, header and long-name rules, tokens handed back.
#include "extras/file_clause.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

// Drives ZPSLOC over the file clause of a statement, one token per call, until it reports the
// clause complete, refuses it or fails. The statement is first read up to the clause with
// at_clause(), then clause() runs the loop and leaves the token after the clause in the fixture.
// The tests rest on one distinction: a clause that cannot be parsed sets refused, while many rule
// violations are only reported and parsing goes on to the end.
class FileClauseTest : public StatementChecksTest {
protected:
  void SetUp() override {
    StatementChecksTest::SetUp();
    // 1 out: new Header Array file; 2 txt: new text file; 3 in: old
    // Header Array file; 4 old text file.
    const char* names[] = {"out", "txt", "in", "otxt"};
    const char* types[] = {"new", "new", "old", "old"};
    const char* forms[] = {"h", "t", "h", "t"};
    // Rows count from 1 and the arrays from 0. The four rows pair each origin with each form, so a
    // wrong origin and a wrong form can be provoked separately or together.
    for (int32_t f = 1; f <= 4; ++f) {
      JVINC5::FLLNAM(f).assign(names[f - 1]);
      JVINC5::FLTYP(f).assign(types[f - 1]);
      JVINC5::FLFM(f).assign(forms[f - 1]);
    }
  }
  // The clause from the next token on, as a checker drives it; the token
  // after the clause is left in kind/text.
  void clause(const char* k, int32_t harq) {
    // The substate is handed to ZPSLOC by reference and carries its place in the clause from token
    // to token, so it must live outside the loop.
    int32_t sub = 1;
    refused = 0;
    for (;;) {
      token();
      ZPSLOC(k, sub, text.sub(1, len), kind, start, harq, fileno, header, longname, complete,
             refused, used, 4, sc, err);
      if (isfatal(err) || refused == 1) return;
      if (complete == 1) {
        // With used at 1 the clause took its last token, so the next one is fetched. Otherwise the
        // token was only looked at and is still current. Either way a finished clause leaves the
        // token after it, ";" in these tests.
        if (used == 1) token();
        return;
      }
    }
  }
  // The statement read up to its clause (behind the name before it).
  void at_clause(const std::string& st) {
    statement(st);
    // Steps over the name, such as C in "xwrite C to file out", so that the first token clause()
    // reads is "to" or "from".
    token();
  }
  // -7 is none of the file numbers expected here: -1 for the terminal, 0 for an unknown file,
  // otherwise the row.
  int32_t fileno = -7, complete = 0, refused = 0, used = 0;
  Text<4> header;
  Text<70> longname;
};

// The terminal is reported as file number -1. With harq at 1 it is refused, and two messages are
// counted: one for the missing Header Array file, one for the unexpected word.
TEST_F(FileClauseTest, TerminalForAWriteAndWhereAHeaderArrayFileIsRequired) {
  at_clause("xwrite C to terminal ;");
  clause("w", 0);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(fileno, -1);
  EXPECT_EQ(tok(), ";");
  EXPECT_TRUE(screen.out.empty()) << screen.out;
  for (const char* k : {"S", "r"}) {
    // Kind "r" takes "from" where the other kinds take "to".
    at_clause(std::string("xset s ") + (k[0] == 'r' ? "from" : "to") + " TERMINAL ;");
    clause(k, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(printed(" Header Array file required here.")) << screen.out;
    EXPECT_TRUE(printed(" Expecting 'FILE' or 'TERMINAL'.")) << screen.out;
    EXPECT_EQ(count("Semantic error"), 2);
  }
}

// Only the ";" shows that no header follows, so it has been read but not used and is handed back.
// For kind "w" the missing header is reported though the clause still completes; for kind "S" the
// same form passes without a message.
TEST_F(FileClauseTest, HeaderArrayFileWithoutAHeader) {
  at_clause("xwrite C to file OUT ;");
  clause("w", 0);
  EXPECT_EQ(fileno, 1);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(tok(), ";") << "handed back";
  EXPECT_TRUE(printed(" Header not specified but file is Header Array file.")) << screen.out;
  at_clause("xwrite ALLSETS to file out ;");
  clause("S", 1);
  EXPECT_EQ(fileno, 1);
  EXPECT_EQ(tok(), ";");
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

// The header is kept even when it is reported: five characters are cut to four, and a short one is
// padded with blanks. The reserved prefix is matched in lower case too.
TEST_F(FileClauseTest, HeaderRules) {
  struct Case {
    std::string header;
    const char* message;
    const char* kept;
  };
  const std::vector<Case> cases = {
      {"ABCDE", " Headers must not have more than 4 characters.", "ABCD"},
      {"", " Headers must contain an nonblank character.", "    "},
      {"xxAB", " Headers beginning with XX are reserved for system use.", "xxAB"},
      {"A", nullptr, "A   "},
  };
  for (const Case& c : cases) {
    at_clause("xwrite C to file out header \"" + c.header + "\" ;");
    // Each case starts with the pass still sound, whatever the case before it reported.
    ZPXCOM::PASSOK = true;
    clause("w", 0);
    // str() keeps the trailing blanks, so this also checks the padding, which trimmed() would
    // hide.
    EXPECT_EQ(header.str(), c.kept);
    EXPECT_EQ(tok(), ";");
    if (c.message) {
      EXPECT_TRUE(printed(c.message)) << c.header << screen.out;
      EXPECT_EQ(count("Semantic error"), 1) << c.header;
    } else {
      EXPECT_TRUE(screen.out.empty()) << screen.out;
    }
  }
}

// Exactly 70 characters pass silently; with a 71st the name is reported and cut back to 70. An
// empty string is replaced by a filler text, but a missing string refuses the clause.
TEST_F(FileClauseTest, LongNames) {
  const std::string seventy(70, 'L');
  at_clause("xwrite C to file out header \"ABCD\" longname \"" + seventy + "\" ;");
  clause("w", 0);
  EXPECT_EQ(longname.str(), seventy);
  EXPECT_EQ(tok(), ";");
  EXPECT_TRUE(screen.out.empty()) << screen.out;
  at_clause("xwrite C to file out header \"ABCD\" longname \"" + seventy + "M\" ;");
  clause("w", 0);
  EXPECT_EQ(longname.str(), seventy);
  EXPECT_TRUE(printed(" Long names must not have more than 70 characters."));
  at_clause("xwrite C to file out header \"ABCD\" longname \"\" ;");
  clause("w", 0);
  EXPECT_EQ(longname.trimmed(), " % Blank long name %");
  at_clause("xwrite C to file out header \"ABCD\" longname ;");
  clause("w", 0);
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(printed(" Expecting a long name.")) << screen.out;
}

// These violations are reported without refusing the clause, so one clause can collect several:
// "txt" is both new and a text file, which gives two messages when a Header Array file is to be
// read. The file number is set even for a file of the wrong type and is 0 only for the unknown
// name.
TEST_F(FileClauseTest, FileTableChecks) {
  struct Case {
    const char* kind;
    std::string st;
    int32_t harq;
    int32_t fileno;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"w", "to file txt header \"ABCD\" longname \"x\" ;", 0, 2,
       {" Header specified but file is not Header Array file.",
        " Longname specified but file is not Header Array file."}},
      {"w", "to file in header \"ABCD\" ;", 0, 3, {" Wrong file type to write to."}},
      {"r", "FROM FILE txt ;", 1, 2,
       {" Wrong file type to read from.", " Header Array file expected."}},
      {"r", "from file nosuch header \"AB\" ;", 1, 0, {" Unknown logical file."}},
      {"r", "from file in header \"AB\" ;", 1, 3, {}},
  };
  for (const Case& c : cases) {
    // The same opening serves all cases because the kind reaches ZPSLOC as an argument and not
    // from the statement's keyword.
    at_clause("xset s " + c.st);
    clause(c.kind, c.harq);
    EXPECT_EQ(refused, 0) << c.st;
    EXPECT_EQ(fileno, c.fileno) << c.st;
    EXPECT_EQ(tok(), ";") << c.st;
    for (const auto& m : c.messages) EXPECT_TRUE(printed(m)) << c.st << screen.out;
    EXPECT_EQ(count("Semantic error"), static_cast<int>(c.messages.size())) << c.st << screen.out;
  }
}

// Here the token itself does not fit, so the clause stops with refused set. Quotes matter both
// ways: a logical file name must not have them and a header must.
TEST_F(FileClauseTest, MissingPieces) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xwrite C into file out ;", " Expecting 'TO'."},
      {"xwrite C to disk ;", " Expecting 'FILE' or 'TERMINAL'."},
      {"xwrite C to file \"out\" ;", " Expecting a logical file name."},
      {"xwrite C to file out header ABCD ;", " Expecting a header."},
  };
  for (const auto& [st, message] : cases) {
    statement(st);
    token();
    clause("w", 0);
    EXPECT_EQ(refused, 1) << st;
    EXPECT_TRUE(printed(message)) << st << screen.out;
  }
}

// Calls ZPSLOC directly because clause() starts each time at substate 1 and could not reach an
// invalid one.
TEST_F(FileClauseTest, InternalFaults) {
  statement("xwrite C to file out ;");
  int32_t sub = 8;
  ZPSLOC("w", sub, "to", "n", 1, 0, fileno, header, longname, complete, refused, used, 4, sc,
         err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected substate");
  err.blank_out();
  // Restores a valid substate, so that the kind "x" is the one wrong argument left.
  sub = 1;
  ZPSLOC("x", sub, "to", "n", 1, 0, fileno, header, longname, complete, refused, used, 4, sc,
         err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected type");
}

}  // namespace
}  // namespace qm::extrastest
