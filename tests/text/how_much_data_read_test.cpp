// Reading the how-much-data statement.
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

// Runs TXHMDF, the reader of the how-much-data statement, on short text files and checks what it
// returns and prints. Statement gathers the outputs of a call together with the captured screen
// text. read() makes the file, calls TXHMDF and hands back a Statement, which the tests then
// compare with tables of good and bad input. A refused statement shows as valid being false with
// the reason on the screen; err stays blank unless recovery mode is off. KQCDT, the comparison of
// type letters, is tested directly at the end.
struct Statement {
  Dims7 sizes{};
  // Starts at -1, which no statement can give, so a count that was never set would show in the
  // comparison.
  int32_t ndim = -1;
  Text<1> type;
  Text<3> order;
  bool nothing = false, valid = false, hgiven = false, lgiven = false, cgiven = false;
  Text<4> header;
  Text<70> longname;
  Text<12> coef;
  ErrText err;
  std::string out;
};

// Reads the first statement of content with the type as output.
Statement read(const std::string& content, bool typecheck = false, const char* expected = " ") {
  // Has to exist before the call, since the messages of TXHMDF are collected in its member out.
  coretest::Screen screen;
  Statement s;
  // The type is both input and output: with typecheck on it says which type the caller wants,
  // otherwise the type found replaces it.
  s.type = expected;
  TextFile f = TextFile::reading(content);
  TXHMDF(f.unit(), s.sizes, s.ndim, typecheck, s.type, s.order, s.nothing, s.valid, s.hgiven,
         s.header, s.lgiven, s.longname, s.cgiven, s.coef, s.err);
  // Copied out because screen ends with this function while the tests still need its text.
  s.out = screen.out;
  return s;
}

// A statement that must be accepted. Sizes beyond ndim are expected to be 1, not 0, so 7 real
// gives {7, 1, 1, 1, 1, 1, 1} with ndim 1.
struct Good {
  std::string content;
  Dims7 sizes;
  int32_t ndim;
  const char* type;
  const char* order;
};

// Without a type word the data are real, and without an order word they are in row order. For
// strings the length becomes a second size: 4 strings length 12 gives sizes 4 and 12 with ndim 2.
// A size of 0 is accepted and kept. Words are matched whatever their case, commas separate like
// blanks, and a statement may run over several lines until its semicolon.
TEST(TXHMDF, ReadsStatements) {
  const std::vector<Good> cases = {
      {"7 real ;\n", {7, 1, 1, 1, 1, 1, 1}, 1, "r", "row"},
      {"3 4 ;\n", {3, 4, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {"4 strings length 12 ;\n", {4, 12, 1, 1, 1, 1, 1}, 2, "c", "row"},
      {"4 string length 12;\n", {4, 12, 1, 1, 1, 1, 1}, 2, "c", "row"},
      {"2 3 REAL Row_Order ;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {"2 3 integer col_order;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "i", "col"},
      {"3,4, SPREADSHEET ;\n", {3, 4, 1, 1, 1, 1, 1}, 2, "r", "sso"},
      {"! a comment line\n\n 2 3 4\r\n real ! type\r\n col_order\n ; 1 2 3\n",
       {2, 3, 4, 1, 1, 1, 1}, 3, "r", "col"},
      {"0 real;\n", {0, 1, 1, 1, 1, 1, 1}, 1, "r", "row"},
      {"1 2 3 4 5 6 7 ;\n", {1, 2, 3, 4, 5, 6, 7}, 7, "r", "row"},
      {"2 3 integer;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "i", "row"},
      // A comment beginning past the line buffer after blanks loses nothing.
      {"2 3 ;" + std::string(600, ' ') + "! a long comment\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
  };
  for (const auto& c : cases) {
    const Statement s = read(c.content);
    EXPECT_TRUE(s.err.blank()) << c.content << s.err.trimmed();
    EXPECT_TRUE(s.valid) << c.content << s.out;
    // Tells a statement that was read from a file without one, which also comes back as valid.
    EXPECT_FALSE(s.nothing);
    EXPECT_EQ(s.sizes, c.sizes) << c.content;
    EXPECT_EQ(s.ndim, c.ndim) << c.content;
    EXPECT_EQ(s.type.trimmed(), c.type) << c.content;
    EXPECT_EQ(s.order.trimmed(), c.order) << c.content;
  }
}

TEST(TXHMDF, HeaderLongNameAndCoefficient) {
  // The semicolon and the comma inside the quotes belong to the long name and do not end the
  // statement or a word; the statement ends at the last semicolon, on the second line.
  const Statement s = read(
      "2 real header \"A!!B\" longname \"A name; with, commas\"\n"
      "coefficient SHR(COM,IND) ;\n");
  EXPECT_TRUE(s.valid) << s.out;
  EXPECT_TRUE(s.hgiven);
  // Inside quotes a doubled exclamation mark stands for one and does not begin a comment. That
  // leaves three characters, which are padded with a blank to the four of a header, so str() is
  // compared here, not trimmed().
  EXPECT_EQ(s.header.str(), "A!B ");
  EXPECT_TRUE(s.lgiven);
  EXPECT_EQ(s.longname.trimmed(), "A name; with, commas");
  EXPECT_TRUE(s.cgiven);
  EXPECT_EQ(s.coef.trimmed(), "SHR");
  // The arguments in brackets appear in the printed line but not in coef, which holds just the
  // name before the bracket.
  EXPECT_NE(s.out.find("Coefficient = SHR (COM,IND)."), std::string::npos) << s.out;

  // Seventy characters is the longest name accepted and fills longname without padding; the table
  // of refused statements has the case of 71.
  const std::string seventy(70, 'n');
  const Statement l70 = read("2 longname \"" + seventy + "\" ;\n");
  EXPECT_TRUE(l70.valid) << l70.out;
  EXPECT_EQ(l70.longname.str(), seventy);
}

// A statement that must be refused. The message is searched for anywhere in the screen text, so it
// may be a part of a longer line.
struct Bad {
  std::string content;
  std::string message;
  bool help;  // the syntax help follows
};

// In recovery mode a bad statement is no error of the program: err stays blank and the caller has
// to look at valid.
TEST(TXHMDF, RefusesBadStatementsInRecoveryMode) {
  // Limits are tried just past their edge: 5 characters for a header, 71 for a long name, 8 sizes.
  // Three sizes are refused for integer data though real data may have up to seven. An unknown
  // word is shown up to 40 characters, so 45 letters w come out as 40 and three dots, and bytes
  // that cannot be printed come out as question marks.
  const Bad cases[] = {
      {"3 rea ;\n", "encoutered unexpected word 'rea'", true},
      {"3 row ;\n", "encoutered unexpected word 'row'", true},
      // A binary file's bytes are not shown as they are.
      {"3 \x01\xfe" "ab ;\n", "encoutered unexpected word '??ab'", true},
      {"3 " + std::string(45, 'w') + " ;\n", "encoutered unexpected word '" + std::string(40, 'w') + "...'", true},
      {"3 header \"ABCDE\" ;\n", "found header name with more than 4 characters", true},
      {"3 longname \"" + std::string(71, 'x') + "\" ;\n",
       "found a long name with more than 70 characters", true},
      {"3 header ABCD ;\n", "was expecting \"", true},
      {"3 header \"ABCD ;\n", "was expecting closing \"", true},
      {"3 header \"\" ;\n", "did not expect two adjacent \"", true},
      {"3 4 5 integer ;\n", "more than 2 sizes were specified for integer data", true},
      {"3 real 4 ;\n", "found an integer after one of order, type etc was specified", true},
      {"1 2 3 4 5 6 7 8 ;\n", "found more than 7 sizes", true},
      {"3 real integer ;\n", "type was specified twice", true},
      {"3 row_order col_order ;\n", "order found specified twice", true},
      {"real ;\n", "no sizes were specified", true},
      {"strings length 3 ;\n", "no sizes were specified", true},
      {"3 4 strings length 3 ;\n", "more than one size was given before the word 'strings'", true},
      {"3 real strings length 3 ;\n", "Type already specified in character case", true},
      {"3 strings long 3 ;\n", "expecting 'length'", true},
      {"3 strings length x ;\n", "expecting integer to indicate length of each string", true},
      {"3 coefficient ;\n", "no coefficient name was specified", true},
      {"3 coefficient C ( ;\n", "Expecting closing )", false},
      {"3 coefficient C () ;\n", "Did not expect adjacent brackets ()", false},
      {"3 4 real\n", "End of file reached unexpectedly while reading", false},
      {std::string(501, ' ') + "x\n", "has more than 500 characters.", false},
      // Words past the line buffer, the characters before them blank: not lost.
      {"2 2 real" + std::string(600, ' ') + "col_order ;\n", "has more than 500 characters.", false},
      // A binary file's long first line: said to be no text file, its bytes
      // not shown (they had been, twice, with the advice to break the line).
      {"3 \xfd" + std::string(600, '\x01') + "x ;\n", "no text file: it holds bytes that no text has.",
       false},
      {"\xfd\x04\x01\x02\x03" "D001\xfd ;\n", "encoutered unexpected word", true},
  };
  for (const auto& c : cases) {
    const Statement s = read(c.content);
    EXPECT_TRUE(s.err.blank()) << c.content << s.err.trimmed();
    EXPECT_FALSE(s.valid) << c.content;
    EXPECT_NE(s.out.find(c.message), std::string::npos) << c.content << "\n" << s.out;
    // Compares in both directions: the help must appear where it is expected and must be absent
    // where it is not.
    EXPECT_EQ(s.out.find("the expected format is") != std::string::npos, c.help) << c.content;
    EXPECT_NE(s.out.find("Line:"), std::string::npos) << c.content << "[[" << s.out << "]]";
    // Nothing but printable characters reach the terminal and the log.
    for (const char ch : s.out) EXPECT_TRUE(ch == '\n' || (ch >= ' ' && ch <= '~')) << c.content << int(ch);
    // After a refusal type and order hold x and xxx, which are no valid values, so a caller that
    // overlooks valid cannot take them for a real type or order.
    EXPECT_EQ(s.type.trimmed(), "x");
    EXPECT_EQ(s.order.trimmed(), "xxx");
  }
}

// The help depends on what was understood before the bad word. With no type yet both forms are
// shown, after real the form for numbers, and after strings the form for character data.
TEST(TXHMDF, SyntaxHelpFollowsTheTypeFound) {
  const Statement unknown = read("3 rea ;\n");
  EXPECT_NE(unknown.out.find("For real or integer data"), std::string::npos);
  EXPECT_NE(unknown.out.find("For character string data"), std::string::npos);
  EXPECT_NE(unknown.out.find("When reading \"amount of data\" information from a text file,"),
            std::string::npos)
      << unknown.out;
  const Statement real = read("3 real rea ;\n");
  EXPECT_NE(real.out.find("For real or integer data"), std::string::npos);
  EXPECT_EQ(real.out.find("For character string data"), std::string::npos);
  const Statement chars = read("3 strings length 2 rea ;\n");
  EXPECT_EQ(chars.out.find("For real or integer data"), std::string::npos);
  EXPECT_NE(chars.out.find("For character string data"), std::string::npos);
}

// Finding no statement is not a failure here: valid is true and nothing is printed, so a caller
// must look at nothing before it uses the sizes. TXPHMD turns this case into a message of its own.
TEST(TXHMDF, EmptyOrCommentOnlyFilesFindNothing) {
  for (const char* content : {"", "\n\n", "! only a comment\n  ! another\r\n"}) {
    const Statement s = read(content);
    EXPECT_TRUE(s.nothing) << content;
    EXPECT_TRUE(s.valid);
    EXPECT_TRUE(s.err.blank());
    EXPECT_EQ(s.out, "");
  }
}

// The statement itself is well formed and is refused because of its type, so the syntax help would
// not serve and is left out.
TEST(TXHMDF, TypeCheckRefusesAnotherTypeWithoutHelp) {
  const Statement s = read("3 4 integer ;\n", true, "r");
  EXPECT_FALSE(s.valid);
  EXPECT_NE(s.out.find("Expected real data but found integer data on the file."),
            std::string::npos)
      << s.out;
  EXPECT_EQ(s.out.find("the expected format is"), std::string::npos);
  EXPECT_EQ(s.type.trimmed(), "r");  // an input, left alone
  const Statement d = read("3 4 ;\n", true, "i");  // the default real
  EXPECT_FALSE(d.valid);
  EXPECT_NE(d.out.find("Expected integer data but found real data"), std::string::npos);
  // The default type also satisfies the check: no type word is needed when real data are expected.
  const Statement ok = read("3 4 ;\n", true, "r");
  EXPECT_TRUE(ok.valid);
}

// Three kinds of refusal, an unknown word, the end of the file before the semicolon and a wrong
// type, give the same error code once recovery mode is off.
TEST(TXHMDF, NonRecoveryModeStopsTheRun) {
  for (const char* content : {"3 rea ;\n", "3 4\n", "3 4 integer ;\n"}) {
    coretest::Screen screen;
    // Set between the making of the screen and the call. read() has no place for this, so the call
    // is written out here.
    KQSREC(false);
    Statement s;
    // With the type check on, real is the type that makes the third statement, of integer data,
    // fail.
    s.type = "r";
    TextFile f = TextFile::reading(content);
    TXHMDF(f.unit(), s.sizes, s.ndim, true, s.type, s.order, s.nothing, s.valid, s.hgiven,
           s.header, s.lgiven, s.longname, s.cgiven, s.coef, s.err);
    EXPECT_EQ(s.err.trimmed(), "E-Unexpected input in non-recovery mode") << content;
    EXPECT_FALSE(s.valid);
  }
}

// The first letter is the type expected and the second the type found. A plain difference sets
// same to false and prints a message; a letter that is no type at all is an error, whose code
// tells which of the two was wrong.
TEST(KQCDT, ComparesTypeLetters) {
  coretest::Screen screen;
  ErrText err;
  bool same = false;
  KQCDT("c", "c", same, err);
  EXPECT_TRUE(same);
  KQCDT("i", "c", same, err);
  EXPECT_FALSE(same);
  EXPECT_NE(screen.out.find("Expected integer data but found character data on the file."),
            std::string::npos);
  KQCDT("q", "r", same, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected EXTP");
  // A fresh error text, since err still holds the code of the call before.
  ErrText err2;
  KQCDT("r", "z", same, err2);
  EXPECT_EQ(err2.trimmed(), "E-Unexpected NEWTP");
}

}  // namespace
}  // namespace qm
