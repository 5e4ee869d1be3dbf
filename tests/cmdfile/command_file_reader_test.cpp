// Reading a Command file into the store: normalised statements, statement
// errors reported in one pass, the fatal errors, the verbal description,
// and the agreement of the counting pass with the storing pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile_fixture.hpp"
#include "files/unit_io.hpp"
#include "runctl/run_control.hpp"

namespace qm::cmdtest {
namespace {

using Reader = CmdFileTest;

// One statement as a user types it and the single line it must become in the store.
struct Stored {
  std::string typed;
  std::string stored;
};

TEST_F(Reader, StatementsAreStoredNormalised) {
  // Keywords, and values that are themselves keywords, are completed and given their standard
  // case, while names and numbers stay as typed. Runs of blanks, tabs and line ends become one
  // blank, "!!" becomes one "!", and text in quotes is left whole, its ";" included.
  const Stored cases[] = {
      {"cpu=yes;", "CPU = yes ;"},
      {"Met = g ;", "method = GRAGG ;"},
      {"EXOG x1   x2\n x3 ;", "exogenous x1 x2 x3 ;"},
      {"in file abc = def ;", "intermediate file abc = def ;"},
      {"model = ;", "model = ;"},
      {"exogenous ;", "exogenous ;"},
      {"xfile (x)  abc  !! note ;", "xfile (x) abc ! note ;"},
      {"cpu\t=\tyes ;", "CPU = yes ;"},
      {"METHOD = Euler ;", "method = euler ;"},
      {"p x = 1 ;", "percent_change x = 1 ;"},
      {"H p = 0.1 ;", "Harwell parameter = 0.1 ;"},
      {"initialis coeff = yes ;", "initialise coefficients = yes ;"},
      {"INITIALIZ coefficients = no ;", "initialize coefficients = no ;"},
      {"solution file = \"my file; x=1.sl4\" ;", "solution file = \"my file; x=1.sl4\" ;"},
      {"solution file = caf\xe9.sl4 ;", "solution file = caf\xe9.sl4 ;"},
      {"cpu = yes ; ! a comment ; with = words\n", "CPU = yes ;"},
      {"check-on-read ex = no ;", "check-on-read exact = no ;"},
      {"SUP = a ;", "SUP = all ;"},
  };
  for (const Stored& c : cases) {
    // SetUp is called again by hand for each case, since gtest runs it only once per test. It
    // closes files left open and empties the store, so no statement carries over.
    SetUp();
    read(c.typed);
    EXPECT_FALSE(isfatal(err)) << c.typed << ": " << err.trimmed();
    EXPECT_EQ(stored(), std::vector<std::string>{c.stored}) << c.typed;
    EXPECT_EQ(counted_statements, 1) << c.typed;
    // The counting pass leaves the number of characters in CMST(1). It must equal the stored
    // length exactly, because the store is allocated from it before the second pass.
    EXPECT_EQ(counted_chars, static_cast<int32_t>(c.stored.size())) << c.typed;
  }
}

TEST_F(Reader, WindowsLineEndsAreLineEnds) {
  // A return before the line end must not reach the store, and the empty line gives no statement.
  // The "|" is how stored() shows the mark between two lines of a description.
  read("cpu = yes ;\r\nNEQ = no ;\r\n\r\nverbal description = one\r\ntwo ;\r\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), (std::vector<std::string>{"CPU = yes ;", "NEQ = NO ;",
                                                "verbal description = one|two ;"}));
}

// A UTF-8 byte-order mark before the first line (as some editors write it)
// is passed over: it stood as an invisible unknown keyword.
TEST_F(Reader, AByteOrderMarkBeforeTheFirstLineIsPassedOver) {
  read("\xEF\xBB\xBF! a comment\r\ncpu = yes ;\r\nNEQ = no ;\r\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), (std::vector<std::string>{"CPU = yes ;", "NEQ = NO ;"}));
}

TEST_F(Reader, LayoutOfStatementsOverLinesDoesNotMatter) {
  read("cpu = yes ; NEQ = no ; exogenous a b c ;");
  // Copied before SetUp, which empties the store that stored() reads.
  const auto one_line = stored();
  SetUp();
  read("cpu\n=\nyes\n;\nNEQ = no\n;\nexogenous a\n\n! comment\n   b c ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), one_line);
  EXPECT_EQ(one_line.size(), 3u);
}

TEST_F(Reader, EmptyAndCommentOnlyFilesGiveNoStatements) {
  // The third text has a whole statement behind a "!", which must not count. Here the store is
  // allocated with sizes of 0, and the storing pass has to cope with that.
  for (const char* f : {"", "\n\n   \n", "! only a comment\n  ! another ; cpu = yes ;\n\n"}) {
    SetUp();
    read(f);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(counted_statements, 0);
    EXPECT_EQ(counted_chars, 0);
    EXPECT_EQ(KQCM::NCM, 0);
  }
}

TEST_F(Reader, CountingPassPrintsNothingAndStoringPassEchoesLines) {
  // The backslash and the percent signs would be changed if the echo treated a line as a format,
  // so the line must come out character for character, after the leading blank of terminal output.
  count_pass("cpu = yes ;\n! \\n %i %t 100%\nini = 3 ;\n");
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(screen.out, "");
  EXPECT_EQ(KQCM::NCM, 1);  // the unknown statement is not counted
  // Also closes the file that the counting pass left open.
  SetUp();
  read("cpu = yes ;\n! \\n %i %t 100%\n");
  EXPECT_FALSE(isfatal(err));
  const auto l = lines();
  EXPECT_NE(std::find(l.begin(), l.end(), " cpu = yes ;"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), " ! \\n %i %t 100%"), l.end());
  EXPECT_TRUE(printed("--> Reading the Command file."));
  EXPECT_TRUE(printed("(Finished reading the command file.)"));
}

TEST_F(Reader, StoringPassClosesTheFileAndGivesTheUnitBack) {
  read("cpu = yes ;\n");
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(unitio::connected(unit));
  // Asking for a new unit and getting the same number shows that the unit went back to the pool,
  // and not only that its file was closed.
  int32_t again = 0;
  KQUNIT("new", again, err);
  EXPECT_EQ(again, unit);
}

struct BadStatement {
  std::string file;
  std::vector<std::string> reports;  // in order
};

TEST_F(Reader, StatementErrorsAreAllReportedThenTheRunStops) {
  // Reading goes on after a bad statement, so the last row gives three reports in one run. A file
  // that ends without ";" adds a report of its own, quoting the last word, which is why "ini = 3"
  // gives two.
  const BadStatement cases[] = {
      {"s = 1 ;", {"  %% Ambiguous keyword 's'"}},
      {"ini = 3 ;", {"  %% Unknown keyword 'ini'"}},
      {"initiali coefficients = 3 ;", {"  %% Unknown keyword 'initiali'"}},
      {"method = path ;", {"  %% Unexpected input 'path'"}},
      {"check-on-read e = yes ;", {"  %% Unexpected input 'e'"}},
      {"cpu = yes", {"  %% Last command not complete 'yes'"}},
      {"ini = 3", {"  %% Unknown keyword 'ini'", "  %% Last command not complete '3'"}},
      {"cpu = maybe ;\nSUP = yes ;\nverbal x ;\nNEQ = no ;",
       {"  %% Unexpected input 'maybe'", "  %% Unexpected input 'yes'", "  %% Unexpected input 'x'"}},
  };
  for (const BadStatement& c : cases) {
    SetUp();
    read(c.file);
    EXPECT_EQ(err.trimmed(), "E-Error in command file input") << c.file;
    std::vector<std::string> got;
    for (const std::string& l : lines()) {
      // Tests for a prefix, so echoed lines and other messages are left out. Comparing the whole
      // list checks the number and the order of the reports too.
      if (l.rfind("  %% ", 0) == 0) got.push_back(l);
    }
    EXPECT_EQ(got, c.reports) << c.file;
    EXPECT_TRUE(printed("There is at least one error in your Command file.")) << c.file;
  }
}

TEST_F(Reader, WithALogTheErrorsArePointedTo) {
  int32_t lu = 0;
  KQUNIT("new", lu, err);
  // Put on the list of opened units so that TearDown closes the log as well, even if a check fails
  // first.
  opened.push_back(lu);
  const std::string log = dir + "/run.log";
  ASSERT_EQ(unitio::open(lu, log, unitio::Access::create, unitio::Form::formatted), 0);
  KQSLOG(true, lu, "b", err);
  read("ini = 3 ;\n");
  // The log is switched off while its unit is still open, before TearDown closes it.
  KQSLOG(false, 0, " ", err);
  // (The name may stand on a line of its own, a long one broken.)
  EXPECT_TRUE(printed("(To see the error(s), look at the LOG file"));
  EXPECT_TRUE(testsupport::unbroken(screen.out).find("'" + log + "'.)") != std::string::npos) << screen.out;
  EXPECT_TRUE(printed("(Search for %% in this LOG file.)"));
  // The log is read back through a second stream while its unit is still open, so what is buffered
  // must be written out first.
  unitio::flush(lu);
  std::ifstream in(log);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("%% Unknown keyword 'ini'"), std::string::npos);
}

TEST_F(Reader, AfterAnErrorAtASemicolonTheNextStatementIsPassedOver) {
  // The ";" straight after CPU is the error, and the reader then passes over everything up to the
  // next ";". The NEQ statement is lost without a report of its own, and reading picks up again at
  // NDS.
  read("CPU ;\nNEQ = yes ;\nNDS = yes ;\n");
  EXPECT_EQ(err.trimmed(), "E-Error in command file input");
  // "CPU" was counted and started; "NEQ = yes ;" was skipped unmatched.
  EXPECT_EQ(KQCM::NCM, 2);
  EXPECT_EQ(stored()[1], "NDS = yes ;");
  int reports = 0;
  for (const std::string& l : lines()) reports += l.rfind("  %% ", 0) == 0;
  EXPECT_EQ(reports, 1);
}

TEST_F(Reader, MethodPathNeedsDebugOption130FromTheMenu) {
  // The table counts from 0 in C++, so option 130 is element 129. It is set after SetUp, which
  // puts the options back to 0.
  ZVDEBG::DEBG[130 - 1] = 1;
  read("method = path ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), std::vector<std::string>{"method = path ;"});
  SetUp();
  // The option is off again after SetUp, and asking for it in the Command file itself does not
  // make "path" acceptable.
  read("debug options = 130 ;\nmethod = path ;");
  EXPECT_EQ(err.trimmed(), "E-Error in command file input");
}

TEST_F(Reader, UnmatchedQuoteDropsTheRestOfTheLineOnly) {
  // The quote is character 17. The ";" behind it is dropped with the rest of the line, so the
  // statement stays open until the ";" that begins the next line, and it is stored with no value.
  read("solution file = \"abc ; x\n ; cpu = yes ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("No matching quote for quote in position 17."));
  EXPECT_EQ(stored(), (std::vector<std::string>{"solution file = ;", "CPU = yes ;"}));
}

struct Control {
  std::string file;
  std::vector<std::string> lines;  // expected among the output
};

TEST_F(Reader, ControlCharactersAreFatal) {
  // Positions and line numbers count from 1: "cpu = yes ;" has 11 characters, so what follows it
  // is number 12. In the last case the Control-Z ends its line, but a statement comes later, so it
  // is still an error.
  const Control cases[] = {
      {"cpu = yes ;\x0c\n",
       {"  %% Found a Control Character in the Command file",
        "    at character position 12 of line number 1.", "    [The offending character has ICHAR value 12.]"}},
      {"cpu = yes ;\nNEQ\a = no ;\n",
       {"    at character position 4 of line number 2.", "    [The offending character has ICHAR value 7.]"}},
      {"cpu \x1a= yes ;\n",
       {"  %% Found a Control-Z character in the Command file", "    at character position 5 of line number 1."}},
      {"cpu = yes ;\x1a\n\nNEQ = no ;\n",
       {"  %% Found a Control-Z character in the Command file", "    at character position 12 of line number 1.",
        "    Please remove this character and try again."}},
  };
  for (const Control& c : cases) {
    SetUp();
    // The counting pass alone finds these, so a bad file is stopped before the store is sized.
    count_pass(c.file);
    EXPECT_EQ(err.trimmed(), "E-Control character in Command file");
    for (const std::string& l : c.lines) {
      const auto got = lines();
      EXPECT_NE(std::find(got.begin(), got.end(), l), got.end()) << l;
    }
  }
}

TEST_F(Reader, ControlZAtTheEndIsABlank) {
  // Only blanks, a tab and line ends follow the Control-Z, and that makes it a harmless end mark
  // here.
  read("cpu = yes ;\x1a\n  \n\t\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), std::vector<std::string>{"CPU = yes ;"});
}

TEST_F(Reader, LinesMayHold500CharactersBeforeTheirComment) {
  // 11 characters of statement, 486 blanks and the 3 of "NEQ" make 500. The word in the last
  // columns goes on with "= no ;" on the next line, so losing even one character would spoil the
  // second statement.
  const std::string pad(500 - 14, ' ');
  const std::string ok500 = "cpu = yes ;" + pad + "NEQ";  // 500 characters
  ASSERT_EQ(ok500.size(), 500u);
  read(ok500 + "\n= no ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored().size(), 2u);

  SetUp();
  read(ok500 + "N\n= no ;\n");  // 501
  EXPECT_EQ(err.trimmed(), "E-Line too long");
  EXPECT_TRUE(printed("At most 500 characters are allowed in each line."));
  const std::string tail = std::string(30, ' ') + "NEQN";
  // The message shows the end of the line: from index 460 of 501 characters, which is the last 41.
  EXPECT_TRUE(printed("  '" + ("cpu = yes ;" + pad + "NEQN").substr(501 - 41) + "'."));

  SetUp();
  count_pass(ok500 + "N\n= no ;\n");
  EXPECT_FALSE(isfatal(err));  // the counting pass does not look

  SetUp();
  read(ok500 + "! " + std::string(300, 'c') + "\n= no ;\n");  // the excess is comment
  EXPECT_FALSE(isfatal(err)) << err.trimmed();

  // Words beyond the 512 characters a line is read to, after blanks: they
  // were lost without a word ("method = johansen ;" not taken, status 0).
  SetUp();
  // 11 characters and 510 blanks put "method" at position 522, beyond the 512.
  read("steps = 1 ;" + std::string(510, ' ') + "method = johansen ;\n");
  EXPECT_EQ(err.trimmed(), "E-Line too long");
  EXPECT_TRUE(printed("  '" + std::string(21, ' ') + "method = johansen ;'.")) << err.trimmed();
  SetUp();
  read("steps = 1 ;" + std::string(510, ' ') + "\t \n");  // (blanks only there)
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  SetUp();
  // The "!" stands early in the line, so the words far to the right belong to the comment and may
  // be passed over.
  read("steps = 1 ; ! " + std::string(510, ' ') + "method = johansen ;\n");  // (comment)
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  SetUp();  // (a Control-Z last on the line is a blank there)
  read("cpu = yes ;" + std::string(600, ' ') + "\x1a\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  SetUp();  // ("!!" is one "!", no comment)
  // Taking "!!" for the start of a comment would hide the words at the end, and the line would
  // wrongly be accepted.
  read("verbal description = wow!! yes ;" + std::string(490, ' ') + "method = johansen ;\n");
  EXPECT_EQ(err.trimmed(), "E-Line too long");
  SetUp();  // (also beyond the longest line kept whole)
  read("verbal description = wow!! yes ;" + std::string(size_t{1} << 20, ' ') + "method = johansen ;\n");
  EXPECT_EQ(err.trimmed(), "E-Line too long");
}

TEST_F(Reader, VerbalDescriptionKeepsItsLines) {
  // In a description the layout counts: line ends become marks, an empty line is kept as one blank
  // and leading blanks stay. A line that is only a comment leaves nothing, not even a mark.
  read("verbal description =\nFirst line of text\n\n! left out\n   indented line ;\ncpu = yes ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), (std::vector<std::string>{
                          "verbal description =First line of text| |   indented line ;",
                          "CPU = yes ;"}));

  SetUp();
  // Text on the keyword's own line keeps the blank after "=", and a comment behind text is cut off
  // together with the blank before it.
  read("verbal description = Run one\nsecond ! with a comment\nthird ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(stored(), std::vector<std::string>{"verbal description = Run one|second|third ;"});

  SetUp();
  read("verbal description = all on one line ;");
  EXPECT_EQ(stored(), std::vector<std::string>{"verbal description = all on one line ;"});
}

TEST_F(Reader, LongKeptLinesAreBrokenAtBlanks) {
  std::string line;
  while (line.size() < 200) line += "abcdefgh ";
  // Cutting to exactly 200 leaves the last word short ("ab"), so a lost or added character would
  // show in the comparison.
  line.resize(200);
  std::string nob(170, 'x');
  read("verbal description =\n" + line + "\n" + nob + "\nend ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_EQ(stored().size(), 1u);
  const std::string body = stored()[0].substr(std::string("verbal description =").size());
  // Split at the line marks.
  std::vector<std::string> pieces;
  std::string cur;
  for (char c : body) {
    if (c == '|') {
      pieces.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  pieces.push_back(cur);
  // The first line, marks put back as blanks, is the line as typed, in
  // pieces of at most 79 characters.
  std::string joined;
  size_t k = 0;
  // Stops once the 200 characters are back together, so k is left at the first piece of the line
  // without blanks. A mark replaces the blank at which a line is broken, which is why one blank
  // goes between pieces.
  for (; k < pieces.size() && joined.size() < 200; ++k) {
    EXPECT_LE(pieces[k].size(), 79u) << pieces[k];
    joined += (k ? " " : "") + pieces[k];
  }
  EXPECT_EQ(joined, line);
  // The line without blanks has no break point: it is broken after each
  // 79 characters (the description keeps lines of 79; the rest was lost).
  ASSERT_EQ(pieces.size(), k + 4);
  EXPECT_EQ(pieces[k], nob.substr(0, 79));
  EXPECT_EQ(pieces[k + 1], nob.substr(79, 79));
  EXPECT_EQ(pieces[k + 2], nob.substr(158));
  EXPECT_EQ(pieces.back(), "end ;");
  // Breaking long lines adds marks, and the counting pass must count them in the same way or the
  // store would come out too small.
  EXPECT_EQ(counted_chars, static_cast<int32_t>(stored()[0].size()));
}

TEST_F(Reader, FileEndingInTheDescriptionIsIncomplete) {
  // The report quotes the whole last line of the description, blank included, and not just its
  // last word.
  read("verbal description =\nno end\n");
  EXPECT_EQ(err.trimmed(), "E-Error in command file input");
  EXPECT_TRUE(printed("  %% Last command not complete 'no end'"));
}

TEST_F(Reader, StoreSizedTooSmallFailsTheCapacityCheck) {
  count_pass("cpu = yes ; NEQ = no ;");
  ASSERT_FALSE(isfatal(err));
  // One character less than was counted must be enough to fail, which shows that the count has no
  // slack. The storing pass uses the same unit again without opening it anew.
  KQALCM("d", KQCM::NCM, KQCM::CMST(1) - 1, err);
  ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMCMCH'.)"));

  SetUp();
  count_pass("cpu = yes ; NEQ = no ;");
  // Here there is room for the characters but for only one of the two statements. The report names
  // the other limit, taken from the name passed with it.
  KQALCM("d", 1, KQCM::CMST(1), err);
  ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMCM'.)"));
}

TEST_F(Reader, ReadErrorIsFatal) {
  int32_t u = 0;
  KQUNIT("new", u, err);
  // The process's own memory opens for reading, but its first page cannot
  // be read.
  opened.push_back(u);
  // Relies on Linux, where opening this path succeeds and only the read fails. That separates a
  // read error from a failure to open.
  ASSERT_EQ(unitio::open(u, "/proc/self/mem", unitio::Access::read, unitio::Form::formatted), 0);
  KQALCM("p", 1, 1, err);
  ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(printed("**STOP since error during read from unit number " + std::to_string(u) + "."));
  // Closed here by the test itself; the later clean-up closes only units that are still connected.
  unitio::close(u);
}

}  // namespace
}  // namespace qm::cmdtest
