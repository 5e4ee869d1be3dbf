// The lookups on the stored Command file: the keyword search and its taken
// marks, words and values of a statement, yes/no and choice statements, the
// expected word, the located error report, and the name lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/name_lookup.hpp"
#include "cmdfile_fixture.hpp"

namespace qm::cmdtest {
namespace {

// Each test reads a small Command file, calls lookups on the statements held in KQCM, and then
// judges err, the output members and the text in screen.out. The file has to be read first,
// because the lookups work from the start and end places that reading leaves in KQCM::CMST and
// KQCM::CMEN. A lookup also changes that state: a statement it finds is marked as taken, so the
// order of calls inside a test matters. Tests that go on after an expected failure blank err
// first, so that the next check judges its own call.
class Lookup : public CmdFileTest {
protected:
  // The store's arguments in their usual order.
  void value(const std::string& keys, const char* kind, int32_t wordnum) {
    // wordnum counts from 1 and includes the words of the keys: in "model = qm4471 ;" the value is
    // word 3, after "model" and "=". The room of the member word, 40 characters, limits the values
    // that can be read through this helper.
    CMPSC(keys, kind, wordnum, found, word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(),
          KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  }
  // flag is input as well as output: when the statement is absent the caller's value stays, so it
  // has to be initialised before the call.
  void yes_no(const std::string& keys, bool& flag, const std::string& yes,
              const std::string& no) {
    CMPYN(keys, flag, yes, no, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
          KQCM::CMEN.view(), KQCM::NCM, err);
  }
  void separate(int32_t num, int32_t char_no) {
    // char_no counts from 1 within the statement, while CMSEP takes a place in the whole character
    // store, hence the start plus char_no less 1. The absolute value is needed because a taken
    // statement has its start negated in CMST.
    CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
          std::abs(KQCM::CMST(num)) + char_no - 1, KQCM::CMCH.view(), err);
  }
  // The window line and the marker line of the last located report.
  std::pair<std::string, std::string> shown() const {
    const auto l = lines();
    // The search runs from the end so that the last report wins. In a report the window comes
    // first, then the marker line with the "?", then the line that names the statement number,
    // which serves as the anchor here.
    for (size_t i = l.size(); i-- > 1;) {
      if (l[i].find("error in Command file statement number") != std::string::npos) {
        return {l[i - 2], l[i - 1]};
      }
    }
    return {};
  }
  void read_ok(const std::string& file) {
    read(file);
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // What reading printed is dropped, so that later checks on the screen see the output of the
    // lookups alone.
    screen.out.clear();
  }

  bool found = false;
  Text<40> word;
  int32_t ival = 0;
  float rval = 0.0f;
};

// The four statements are stored with their keywords written out in full, so 1 and 3 both begin
// with "exogenous" although one was typed as "EXO". Each search that succeeds takes its statement,
// and the next one with the same keys moves on to a later statement or returns 0.
TEST_F(Lookup, KeywordSearchTakesStatementsInTurn) {
  read_ok("exogenous a ;\nupdated formula initial data = x ;\nEXO b ;\nupdated file base = y ;\n");
  EXPECT_EQ(find("exogenous"), 1);
  EXPECT_EQ(find("EXOGENOUS"), 3);
  EXPECT_EQ(find("exogenous"), 0);
  // The taken mark is the sign of the start place: negating it again makes the statement visible
  // to searches, with its place unchanged.
  KQCM::CMST(1) = -KQCM::CMST(1);  // a reader gives statement 1 back
  EXPECT_EQ(find("exogenous"), 1);
  EXPECT_EQ(find("exo"), 0);  // no abbreviations here
  // Letter case is ignored, and whole keywords have to agree: statement 2 also begins with
  // "updated" but is passed over.
  EXPECT_EQ(find("UPDATED FILE"), 4);
  EXPECT_EQ(find("updated file"), 0);  // not "updated formula ..."
  EXPECT_EQ(find("updated formula initial data = x ; more"), 0);  // longer than the statement
  EXPECT_EQ(find(""), 2);  // no keys: the first statement not taken
  EXPECT_FALSE(isfatal(err));
}

// In the stored text the quoted word fills characters 7 to 14. Its blanks and its ";" are part of
// the word, so they end neither the word nor the statement.
TEST_F(Lookup, WordsOfAStatementKeepQuotes) {
  read_ok("xfile \"a b; c\" c ;\n");
  Text<20> w;
  int32_t end = 0;
  // The number after end says how many words to skip from the starting place: 1 from character 1
  // passes "xfile" and gives the quoted word. end comes back as 15, one past the closing quote, so
  // it can serve as the start of the next call, which skips 0.
  CMGNWC(w, 1, 1, end, 1, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), err);
  EXPECT_EQ(w.trimmed(), "\"a b; c\"");
  EXPECT_EQ(end, 15);
  CMGNWC(w, 1, end, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), err);
  EXPECT_EQ(w.trimmed(), "c");
  Text<4> cut;
  // The room of the receiver decides how much is copied: four characters from place 7, taken as
  // they stand without regard to where words end.
  CMRFPC(1, 7, cut, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view());
  EXPECT_EQ(cut.str(), "\"a b");
  // The statement has four words, counting the final ";", so skipping 4 asks for a fifth.
  CMGNWC(w, 1, 1, end, 4, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Word not found");
}

TEST_F(Lookup, ValuesOfTheThreeKinds) {
  read_ok("model = qm4471 ;\nRQF = 12 ;\nmin sub len = 1.5e-3 ;\nsubintervals = 4 ;\n");
  value("model =", "c", 3);
  EXPECT_TRUE(found);
  EXPECT_EQ(word.trimmed(), "qm4471");
  // A call for a word sets the integer to -1, so ival carries a real value only after a call of
  // kind "i".
  EXPECT_EQ(ival, -1);
  value("RQF =", "i", 3);
  EXPECT_EQ(ival, 12);
  // The keys are the full spelling, though the file has "min sub len": the lookup sees the stored
  // text, where the value is word 5.
  value("minimum subinterval length =", "r", 5);
  EXPECT_FLOAT_EQ(rval, 0.0015f);
  // An absent statement is no error. All the outputs are reset, so the 12 and 0.0015 of the
  // earlier calls do not linger.
  value("version =", "c", 3);
  EXPECT_FALSE(found);
  EXPECT_TRUE(word.blank());
  EXPECT_EQ(ival, -1);
  EXPECT_EQ(rval, -1.0f);
  EXPECT_FALSE(isfatal(err));
  // The statement found stays taken.
  EXPECT_EQ(find("model ="), 0);
}

// One faulty statement, the call that reads it and the report expected. The column refers to the
// stored text, not the typed one: in "min sub len = fast ;" the value is typed at character 15,
// but after the keywords are written out it stands at 30.
struct BadValue {
  const char* file;
  const char* keys;
  const char* kind;
  int32_t wordnum;
  const char* code;
  const char* line;      // the explanation
  int32_t column;        // of the "?" in the window
};

TEST_F(Lookup, MalformedValuesAreLocated) {
  const BadValue cases[] = {
      {"model = ;", "model =", "c", 3, "E-Expected word in Command file statement",
       " Expected word after \"model =\".", 9},
      {"RQF = 12.5 ;", "RQF =", "i", 3, "E-Expected integer in Command file statement",
       " Expected integer after \"RQF =\".", 7},
      {"subintervals = -2 ;", "subintervals =", "i", 3,
       "E-Expected integer in Command file statement",
       " Expected integer after \"subintervals =\".", 16},
      {"min sub len = fast ;", "minimum subinterval length =", "r", 5,
       "E-Expected real number in Command file statement",
       " Expected real number after \"minimum subinterval length =\".", 30},
      // One character more than the word of 40 that takes it.
      {"model = abcdefghijabcdefghijabcdefghijabcdefghijk ;", "model =", "c", 3,
       "E-Word too long in Command file statement",
       " The word after \"model =\" is longer than 40 characters.", 9},
  };
  for (const BadValue& c : cases) {
    // The framework runs SetUp once for a test, but here every case reads a file of its own, so
    // the fixture is set up again by hand.
    SetUp();
    read_ok(c.file);
    value(c.keys, c.kind, c.wordnum);
    EXPECT_EQ(err.trimmed(), c.code) << c.file;
    const auto l = lines();
    // The explanation has to be a whole printed line, not just a part of one.
    EXPECT_NE(std::find(l.begin(), l.end(), c.line), l.end()) << c.file;
    const auto w = shown();
    // Lines of the report have a margin of two blanks. For column 9 the marker line is therefore
    // the margin, eight more blanks and the "?".
    EXPECT_EQ(w.second, "  " + std::string(static_cast<size_t>(c.column - 1), ' ') + "?") << c.file;
  }
}

// A file name is read as a word of at most 256 characters: a longer one
// was cut there without a word, and the run wrote its Solution file under
// the name cut short, in another folder.
TEST_F(Lookup, AWordLongerThanTheValuesRoomIsRefused) {
  for (const size_t length : {size_t{256}, size_t{257}, size_t{255}}) {
    SetUp();
    // (The name of 255 characters is given in quotes: 257 with them.)
    const bool quoted = length == 255;
    const std::string name = quoted ? "\"" + std::string(length, 'd') + "\"" : std::string(length, 'd');
    read_ok("solution file = " + name + " ;\n");
    // The receiver has room for 512 characters, so a refusal at 257 comes from the limit of 256 on
    // the word and not from the receiver. The helper value is no use here, since it passes a word
    // of 40.
    Text<512> long_word;
    CMPSC("solution file", "c", 4, found, long_word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
          KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
    if (length == 256) {
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      EXPECT_EQ(long_word.trimmed(), name);
    } else {
      EXPECT_EQ(err.trimmed(), "E-Word too long in Command file statement");
      EXPECT_TRUE(printed(quoted ? "\"solution file\" is longer than 256 characters, its quotes counted."
                                 : "The word after \"solution file\" is longer than 256 characters."))
          << screen.out;
    }
  }
}

// Reading accepts a list after "steps =", so the file is stored without error. The complaint comes
// from the lookup, which expects the ";" right after the one value it takes.
TEST_F(Lookup, ValueMustEndTheStatement) {
  read_ok("steps = 2 4 ;\n");
  value("steps =", "i", 3);
  EXPECT_EQ(err.trimmed(), "E-Error in Command file statement");
  EXPECT_TRUE(printed("Expected ';' but found '4'."));
}

// The lookup goes on searching after its first match. Statement 1 matches, 2 has other keywords,
// and 3 is the repeat, so the report points to character 1 of statement 3.
TEST_F(Lookup, RepeatedValueStatementIsRefusedAtTheSecond) {
  read_ok("cpu = yes ;\nNEQ = no ;\nCPU = no ;\n");
  bool flag = false;
  yes_no("CPU", flag, "Reporting CPU times", "Not reporting CPU times");
  EXPECT_EQ(err.trimmed(), "E-Repeated command not allowed here");
  EXPECT_EQ(shown(), (std::pair<std::string, std::string>{"  CPU = NO ;", "  ?"}));
  EXPECT_TRUE(printed("Semantic error in Command file statement number 3 near"));
  EXPECT_TRUE(printed("character number 1."));
  EXPECT_TRUE(printed("Found more than one command beginning with"));
  EXPECT_TRUE(printed("This should not happen."));
}

TEST_F(Lookup, YesNoStatements) {
  read_ok("cpu = yes ;\nNEQ = no ;\nDWS = no ;\n");
  bool cpu = false, neq = true, dws = true, kz2 = true;
  yes_no("CPU", cpu, "Reporting CPU times", "Not reporting CPU times");
  yes_no("NEQ", neq, "Doing no equations", "Doing equations");
  // With a blank text for "no", the message is built from the "yes" text: "Doing displays" becomes
  // "Not doing displays".
  yes_no("DWS", dws, "Doing displays", " ");
  yes_no("KZ2", kz2, "Keeping zeros", "Not keeping zeros");
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(cpu);
  EXPECT_FALSE(neq);
  EXPECT_FALSE(dws);
  EXPECT_TRUE(kz2);  // absent: unchanged
  const auto l = lines();
  // The blank put before each text in the check makes up the margin of two with which these lines
  // are printed.
  for (const char* m : {" (Reporting CPU times.)", " (Doing equations.)", " (Not doing displays.)"}) {
    EXPECT_NE(std::find(l.begin(), l.end(), std::string(" ") + m), l.end()) << m;
  }
  // An absent statement prints neither of its texts, besides leaving its flag alone.
  EXPECT_FALSE(printed("Keeping zeros"));
}

// Reading lets "maybe" through, so the lookup is the one to refuse it, as a mistake in the file
// with the place marked.
TEST_F(Lookup, ChoiceOutsideTheLettersIsTheUsersError) {
  read_ok("complementarity do_approx_run = maybe ;\nSSL = LAST ;\n");
  bool flag = true;
  yes_no("complementarity do_approx_run", flag, "Will do", "Will not do");
  EXPECT_EQ(err.trimmed(), "E-Unexpected value in Command file statement");
  EXPECT_FALSE(printed("A fatal error has occurred"));
  // The statement shown with the "?" under the value.
  const std::string& out = screen.out;
  const size_t shown = out.find("complementarity do_approx_run = maybe ;");
  ASSERT_NE(shown, std::string::npos) << out;
  // line and next are the offsets where the statement's line and the one below it begin. Comparing
  // distances from them checks that "?" stands right under the "m" of "maybe", whatever the
  // margin.
  const size_t line = out.rfind('\n', shown) + 1, next = out.find('\n', shown) + 1;
  EXPECT_EQ(out.find('?', next) - next, out.find("maybe", shown) - line) << out;
  EXPECT_TRUE(printed("Value 'maybe' is not one of those allowed after")) << out;
  EXPECT_TRUE(printed(R"("complementarity do_approx_run".)")) << out;
  EXPECT_TRUE(flag);  // unchanged
  err.blank_out();
  Text<1> ch;
  CMPSOC("SSL", 3, "aln", found, ch, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
         KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(ch.str(), "l");  // as the choices spell it
}

TEST_F(Lookup, ExpectedWordReportsWhatItFound) {
  read_ok("xwrite x on terminal ;\n");
  int32_t end = 0;
  // The 2 skips "xwrite" and "x", so the word tested is "on" at character 10, which puts nine
  // blanks before the "?" after the margin.
  CMEXWD("=", 1, end, 2, KQCM::MMCM, 1, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
         KQCM::CMCH.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Error in Command file statement");
  EXPECT_TRUE(printed(" Expected '=' but found 'on'."));
  EXPECT_EQ(shown().second, "  " + std::string(9, ' ') + "?");
  err.blank_out();
  CMEXWD("TERMINAL", 1, end, 3, KQCM::MMCM, 1, KQCM::CMST.view(), KQCM::CMEN.view(),
         KQCM::MMCMCH, KQCM::CMCH.view(), err);
  EXPECT_FALSE(isfatal(err));
  // "terminal" fills characters 13 to 20, and end is one past it.
  EXPECT_EQ(end, 21);
}

// A window shows 76 characters. Near the start it begins at character 1, near the end it holds the
// last 76, and between these it is placed so that the character asked for falls in column 38: for
// 150 it begins after character 112.
TEST_F(Lookup, LongStatementsAreShownInAWindow) {
  std::string st = "xwrite";
  // The text grows by three characters a turn from 6, reaching 297 after 97 turns, and is then cut
  // to 296.
  for (int i = 0; st.size() < 296; ++i) st += " w" + std::to_string(i % 10);
  st.resize(296);
  st += " ;";  // 298 characters; the final blank-";" makes it 298
  read_ok(st + "\n");
  // CMEN is the place of the last character itself, hence the 1 added.
  const int32_t len = KQCM::CMEN(1) - KQCM::CMST(1) + 1;
  const std::string s = stored()[0];
  struct Case {
    int32_t at;
    std::string window;
    int32_t column;
  } cases[] = {
      {5, s.substr(0, 76), 5},
      {len, s.substr(static_cast<size_t>(len - 76)), 76},
      {len + 3, s.substr(static_cast<size_t>(len - 76)), 76},  // just past the end
      {150, s.substr(150 - 38, 76), 38},
  };
  for (const Case& c : cases) {
    screen.out.clear();
    separate(1, c.at);
    EXPECT_FALSE(isfatal(err));
    // The expected window loses its trailing blanks to agree with the line as shown. The first
    // case needs this: blanks stand at 7, 10, 13 and so on, and so at 76.
    std::string win = c.window;
    while (!win.empty() && win.back() == ' ') win.pop_back();
    EXPECT_EQ(shown().first, "  " + win) << c.at;
    EXPECT_EQ(shown().second, "  " + std::string(static_cast<size_t>(c.column - 1), ' ') + "?")
        << c.at;
  }
  // Three places past the end are still accepted and shown at the last column; the fourth is an
  // error.
  separate(1, len + 4);
  EXPECT_EQ(err.trimmed(), "E-CMCHPS is out of range");
  err.blank_out();
  // Called directly, because the helper separate fixes the type as "sm".
  CMSEP("xx", KQCM::MMCM, 1, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH, KQCM::CMST(1),
        KQCM::CMCH.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected TYPE");
}

// The two numbers after the list are the first entry to look at and how many entries to look at,
// not a first and a last.
TEST(NameLookup, CaseBlindWithTrailingBlanks) {
  coretest::Screen screen;
  CharArray list(3, {4});
  list(1).assign("xyz");
  list(2).assign("ABC");
  list(3).assign(" ");
  list(4).assign("ab");
  ErrText err;
  bool found = false;
  int32_t at = 0;
  GICFD("abc", 4, list, 1, 4, found, at, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(at, 2);
  // The name is five characters long and the entries three, yet it matches "ab", as trailing
  // blanks do not count on either side.
  GICFD("ab   ", 4, list, 1, 4, found, at, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(at, 4);
  GICFD("ab", 4, list, 1, 3, found, at, err);
  EXPECT_FALSE(found);
  // A name longer than the entries is not cut to fit, or "abcd" would match "ABC".
  GICFD("abcd", 4, list, 1, 4, found, at, err);
  EXPECT_FALSE(found);
  GICFD(CChr("", 0), 4, list, 1, 4, found, at, err);  // length 0: the first blank entry
  EXPECT_TRUE(found);
  EXPECT_EQ(at, 3);
  GICFD(" ", 4, list, 1, 4, found, at, err);  // a blank name finds nothing
  EXPECT_FALSE(found);
  // A count of 0 is a valid empty range: nothing is found and no error is set.
  GICFD("abc", 4, list, 3, 0, found, at, err);
  EXPECT_FALSE(found);
  EXPECT_FALSE(isfatal(err));
  // The range is checked against the list: a start of 0 is refused at position 110. Below, four
  // entries from 2 would end at 5 in a list of 4, which is refused at position 120.
  GICFD("abc", 4, list, 0, 2, found, at, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  err.blank_out();
  GICFD("abc", 4, list, 2, 4, found, at, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 120");
  err.blank_out();
  // Entries of 256 characters would have room for the name of 201, so the refusal is due to the
  // limit on the name, which the message calls MMLEN.
  CharArray wide(256, {1});
  GICFD(std::string(201, 'n'), 1, wide, 1, 1, found, at, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_NE(screen.out.find("Must increase parameter MMLEN"), std::string::npos);
}

}  // namespace
}  // namespace qm::cmdtest
