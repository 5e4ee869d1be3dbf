// The run-control string: the starting state, the queries and settings, the
// files to delete at the end of the run and the input-line memory.
#include "runctl/run_control.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_test_support.hpp"

namespace qm {
namespace {

using coretest::Screen;
using KQRCONM::KQRCON;
using KQRCONM::number;

bool has(const std::string& out, const std::string& s) { return out.find(s) != std::string::npos; }
// Just a fragment of the banner is looked for, so its frame and remaining words can change without
// touching these tests.
const char* kBanner = "A fatal error has occurred";

TEST(RunControl, StartingState) {
  Screen screen;
  // Positions with starting values; every other position reads "?".
  std::string want(128, '?');
  const struct {
    int32_t p;
    char c;
  } values[] = {{1, 'r'},  {2, ' '},  {3, 'n'},  {5, 'f'},  {7, 'n'},  {9, 'n'},
                {10, 'y'}, {11, 'n'}, {12, 'Y'}, {13, 'y'}, {15, 'y'}, {16, 'd'},
                {17, 'y'}, {18, 'n'}, {19, 'n'}, {20, 'n'}, {21, 'n'}, {22, 'n'},
                {23, 'n'}, {25, 'n'}, {27, 'L'}, {28, 'M'}};
  // Positions count from 1 and string indexes from 0: {27, 'L'} lands in want[26].
  for (const auto& v : values) want[static_cast<size_t>(v.p - 1)] = v.c;
  // Index 30 is position 31, so the name fills positions 31 to 38, padded with blanks to its full
  // eight characters.
  want.replace(30, 8, "ZVPROG  ");
  EXPECT_EQ(KQRCON.str(), want);
  EXPECT_EQ(KQRCON.at(4), '?');
  EXPECT_EQ(KQRCON.at(8), '?');  // set later by the command line

  for (int32_t i = 1; i <= 50; ++i) {
    int32_t expected = -1;
    if (i == 4) expected = 0;
    // A query for a file to delete also answers -1000 when none is set, so in these two entries it
    // means "no unit" (see FilesToDelete).
    if (i == 6 || i == 7) expected = -1000;
    if (i == 15) expected = 32000;
    EXPECT_EQ(number(i), expected) << "entry " << i;
  }
  int32_t version = 0;
  KQPVI(version);
  EXPECT_EQ(version, 32000);
  // A stored -1, the value of an unset entry, must come out of KQPVI as version 1 and not as -1.
  number(15) = -1;
  KQPVI(version);
  EXPECT_EQ(version, 1);
  Text<8> name;
  KQPRN(name);
  EXPECT_EQ(name.str(), "ZVPROG  ");
  Text<6> build;
  ErrText err;
  KQCCMP(build, err);
  // Positions 27 and 28 start as "LM", and KQCCMP turns that pair into the name of this build.
  EXPECT_EQ(build.str(), KQRCONM::kNameThis);
  EXPECT_TRUE(screen.out.empty());
}

TEST(RunControl, LogicalSettingsAndQueries) {
  Screen screen;
  ErrText err;
  // One row per setting. The setter puts a letter at the position and the query must turn it back
  // into the same flag. The letters differ by position: true is 'r' at 1 and 's' at 8, but 'y' at
  // 10. KQISTP takes no error argument, so its row wraps it in a lambda to fit the common
  // signature.
  struct Case {
    std::function<void(bool)> set;
    std::function<void(bool&, Chr)> query;
    int32_t pos;
    char yes;
    char no;
  };
  const std::vector<Case> cases = {
      {KQSREC, KQREC, 1, 'r', 'n'},
      {KQSFPR, KQFPRT, 5, 'f', 'b'},
      {KQSCMF, KQCMDF, 7, 'y', 'n'},
      {KQSSIL, KQSIL, 8, 's', 'n'},
      {KQSTLF, KQTLF, 10, 'y', 'n'},
      {KQSEFO, KQEFO, 15, 'y', 'n'},
      {KQSECI, KQECI, 17, 'y', 'n'},
      {KQSSTP, [](bool& f, Chr) { KQISTP(f); }, 21, 'y', 'n'},
  };
  for (const Case& c : cases) {
    for (bool v : {true, false}) {
      c.set(v);
      EXPECT_EQ(KQRCON.at(c.pos), v ? c.yes : c.no) << c.pos;
      // Starts as the opposite of the expected answer, so a query that leaves its argument alone
      // fails the test.
      bool got = !v;
      c.query(got, err);
      EXPECT_EQ(got, v) << c.pos;
    }
  }
  // This setting is read straight from the string; its letter for true is 'c', not 'y'.
  KQSSCC(true);
  EXPECT_EQ(KQRCON.at(3), 'c');
  KQSSCC(false);
  EXPECT_EQ(KQRCON.at(3), 'n');
  KQSWER(true);
  EXPECT_EQ(KQRCON.at(25), 'y');
  // One position holds one letter, so "xyz" is stored as 'x'. KQAPN overwrites the whole target
  // and pads it, which is why no 'z' survives.
  KQSAPN("xyz");
  Text<3> letter("zzz");
  KQAPN(letter);
  EXPECT_EQ(letter.str(), "x  ");
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(screen.out.empty());
}

TEST(RunControl, QueriesWithUnits) {
  Screen screen;
  ErrText err;
  bool flag = false;
  int32_t unit = -5;
  // The unit lives in entry 2, apart from the flag at position 11, and it is written just when the
  // setting is switched on.
  KQSSIF(true, 11);
  KQSIF(flag, unit, err);
  EXPECT_TRUE(flag);
  EXPECT_EQ(unit, 11);
  // Switching off ignores the unit passed: 12 is dropped, entry 2 keeps 11, and the query leaves
  // the caller's -5 as it was. Callers must test the flag before they use the unit.
  KQSSIF(false, 12);
  unit = -5;
  KQSIF(flag, unit, err);
  EXPECT_FALSE(flag);
  EXPECT_EQ(unit, -5);
  EXPECT_EQ(number(2), 11);

  // The report file follows the same rule with entry 5: 14 is stored, and the 15 passed while
  // switching off is dropped.
  KQSRPT(true, 14);
  KQRPT(flag, unit, err);
  EXPECT_TRUE(flag);
  EXPECT_EQ(unit, 14);
  KQSRPT(false, 15);
  EXPECT_EQ(number(5), 14);

  Text<3> letter("zzz");
  // Unlike KQAPN, KQSTI replaces just the first character of the target, so "zzz" becomes "azz"
  // and the tail stays.
  KQSSTI("a", 21, err);
  KQSTI(letter, unit, err);
  EXPECT_EQ(letter.str(), "azz");
  EXPECT_EQ(unit, 21);
  // Trailing blanks after the letter are accepted. With 'n' the unit 22 is not stored and none is
  // returned, so entry 1 still holds 21.
  KQSSTI("n  ", 22, err);
  unit = -5;
  KQSTI(letter, unit, err);
  EXPECT_EQ(letter.str(), "nzz");
  EXPECT_EQ(unit, -5);
  EXPECT_EQ(number(1), 21);

  KQSLOG(true, 9, "l  ", err);
  KQLOG(letter, unit, err);
  EXPECT_EQ(letter.first(), 'l');
  EXPECT_EQ(unit, 9);
  // The mode is not checked when the log is switched off: "x" raises no error here, though it is
  // refused when the flag is true. Entry 3 keeps the earlier unit 9.
  KQSLOG(false, 10, "x", err);
  EXPECT_EQ(KQRCON.at(19), 'n');
  EXPECT_EQ(number(3), 9);
  EXPECT_TRUE(err.blank());
}

TEST(RunControl, ConversionSetting) {
  Screen screen;
  // Two flags share one letter, and the capital means "convert and report". A report without
  // conversion cannot be stored, so {false, true} becomes 'n' and reads back as false, false.
  struct Case {
    bool convert, report;
    char stored;
    bool got_convert, got_report;
  };
  const Case cases[] = {{false, true, 'n', false, false},
                        {false, false, 'n', false, false},
                        {true, false, 'y', true, false},
                        {true, true, 'Y', true, true}};
  for (const Case& c : cases) {
    KQSCLF(c.convert, c.report);
    EXPECT_EQ(KQRCON.at(12), c.stored);
    // Both answers start out wrong, so KQCLF has to set each of them, even when the stored letter
    // is 'n'.
    bool convert = !c.got_convert, report = !c.got_report;
    ErrText err;
    KQCLF(convert, report, err);
    EXPECT_EQ(convert, c.got_convert);
    EXPECT_EQ(report, c.got_report);
  }
}

TEST(RunControl, EchoWords) {
  Screen screen;
  struct Case {
    const char* word;
    char stored;  // 0: refused
  };
  // Words match in lower case, with trailing blanks ignored: "off   " is accepted, while "LOCAL"
  // and the empty word are refused.
  const Case cases[] = {{"on", 'y'}, {"off   ", 'n'}, {"local", 'l'}, {"LOCAL", 0}, {"", 0}};
  for (const Case& c : cases) {
    // A marker that no accepted word stores. If it is still there after a refusal, the setter did
    // not touch the position.
    KQRCON.at(13) = '*';
    ErrText err;
    KQSEHA(c.word, err);
    if (c.stored == 0) {
      EXPECT_EQ(err.trimmed(), "E-Unexpected EHA") << c.word;
      EXPECT_EQ(KQRCON.at(13), '*');
      continue;
    }
    EXPECT_TRUE(err.blank());
    // Filled beforehand so that letters left behind a shorter word would show: "on" must not come
    // back as "onzzzz".
    Text<6> word("zzzzzz");
    KQEHA(word, err);
    EXPECT_EQ(word.trimmed(), Text<6>(c.word).trimmed());
  }
}

TEST(RunControl, LogSettingWithBadMode) {
  Screen screen;
  ErrText err;
  const char before = KQRCON.at(19);
  KQSLOG(true, 7, "x", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected OUTCH");
  // The unit is stored before the mode is checked, so a refused call still changes entry 3 while
  // position 19 keeps its letter.
  EXPECT_EQ(number(3), 7);
  EXPECT_EQ(KQRCON.at(19), before);
  EXPECT_TRUE(has(screen.out, kBanner));
  EXPECT_TRUE(has(screen.out, "(ERROR RETURN FROM ROUTINE: KQSLOG)"));
  // The whole field counts: "lb" is no mode.
  ErrText err2;
  // A new, blank error text is used because the code of the first refusal would otherwise still be
  // in progress.
  KQSLOG(true, 8, "lb", err2);
  EXPECT_EQ(err2.trimmed(), "E-Unexpected OUTCH");
}

TEST(RunControl, StoredInputStateZ) {
  Screen screen;
  ErrText err;
  // The reverse of KQSLOG: the bad letter is stored although it is refused, but the unit 30 is
  // not, and entry 1 stays -1.
  KQSSTI("z", 30, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ISSTI");
  EXPECT_EQ(KQRCON.at(9), 'z');
  EXPECT_EQ(number(1), -1);

  ErrText err2;
  Text<1> letter("u");
  int32_t unit = -5;
  // The query meets the 'z' left by the refused setter. It resets the position to 'n', answers
  // "n", leaves the unit alone and reports the damage as an error of its own.
  KQSTI(letter, unit, err2);
  EXPECT_EQ(KQRCON.at(9), 'n');
  EXPECT_EQ(letter.str(), "n");
  EXPECT_EQ(unit, -5);
  EXPECT_EQ(err2.trimmed(), "E-Unexpected STI info in KQRCON(9:9)");
  EXPECT_TRUE(has(screen.out, "(ERROR RETURN FROM ROUTINE: KQSTI )"));
}

// A query of the resetting kind on a damaged position: the position becomes
// "n"; a code, the banner (not for KQREC) and the origin lines only when no
// error is in progress.
TEST(RunControl, ResettingQueries) {
  struct Case {
    int32_t pos;
    std::function<void(Chr)> query;
    const char* code;
    const char* name;
    bool banner;
  };
  // The lambdas write their answers here by reference. Queries that give a letter turn it into f
  // as well, so a single check of f covers every row.
  bool f = false, g = false;
  int32_t u = 0;
  Text<1> l;
  const std::vector<Case> cases = {
      {1, [&](Chr e) { KQREC(f, e); }, "E-UNEXPECTED VALUE OF KQRCON(1:1)", "KQREC ", false},
      {8, [&](Chr e) { KQSIL(f, e); }, "E-Unexpected Report info in KQRCON(8:8)", "KQSIL ", true},
      {9,
       [&](Chr e) {
         // Preset to a letter other than 'n'; if KQSTI left it unchanged, f would become true and
         // the check below would fail.
         l = "u";
         KQSTI(l, u, e);
         f = l.first() != 'n';
       },
       "E-Unexpected STI info in KQRCON(9:9)", "KQSTI ", true},
      {10, [&](Chr e) { KQTLF(f, e); }, "E-Unexpected Report info in KQRCON(10:10)", "KQTLF ", true},
      {11, [&](Chr e) { KQSIF(f, u, e); }, "E-Unexpected SIF info in KQRCON(11:11)", "KQSIF ", true},
      {12, [&](Chr e) { KQCLF(f, g, e); }, "E-Unexpected Report info in KQRCON(12:12)", "KQCLF ", true},
      {19,
       [&](Chr e) {
         l = "b";
         KQLOG(l, u, e);
         f = l.first() != 'n';
       },
       "E-Unexpected LOG info in KQRCON(19:19)", "KQLOG ", true},
      {23, [&](Chr e) { KQRPT(f, u, e); }, "E-Unexpected Report info in KQRCON(23:23)", "KQRPT ", true},
  };
  for (const Case& c : cases) {
    {
      Screen screen;
      KQRCON.at(c.pos) = 'z';
      // Starts as true because the answer after a reset must be false.
      f = true;
      ErrText err;
      c.query(err);
      EXPECT_EQ(err.trimmed(), c.code);
      EXPECT_EQ(KQRCON.at(c.pos), 'n') << c.pos;
      EXPECT_FALSE(f) << c.pos;
      EXPECT_EQ(has(screen.out, kBanner), c.banner) << c.pos;
      EXPECT_TRUE(has(screen.out, std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")"));
    }
    {
      // Second pass with an error already in progress: the position is still reset, but the
      // earlier code is kept and nothing is shown.
      Screen screen;
      KQRCON.at(c.pos) = 'z';
      ErrText err("E-Earlier error");
      c.query(err);
      EXPECT_EQ(err.trimmed(), "E-Earlier error");
      EXPECT_EQ(KQRCON.at(c.pos), 'n') << c.pos;
      EXPECT_TRUE(screen.out.empty()) << c.pos;
    }
  }
}

// A query of the strict kind on a damaged position: the position keeps its
// letter, the answer is not set.
TEST(RunControl, StrictQueries) {
  struct Case {
    int32_t pos;
    std::function<void(bool&, Chr)> query;
    const char* code;
    const char* name;
    bool banner;
  };
  const std::vector<Case> cases = {
      {5, KQFPRT, "E-UNEXPECTED VALUE OF KQRCON(5:5)", "KQFPRT", false},
      {7, KQCMDF, "E-UNEXPECTED VALUE OF KQRCON(7:7)", "KQCMDF", true},
      {15, KQEFO, "E-UNEXPECTED VALUE OF KQRCON(15:15)", "KQEFO ", true},
      {17, KQECI, "E-UNEXPECTED VALUE OF KQRCON(17:17)", "KQECI ", true},
  };
  for (const Case& c : cases) {
    Screen screen;
    KQRCON.at(c.pos) = 'z';
    ErrText err;
    // Must still be true afterwards: a strict query reports the damage without giving an answer.
    bool flag = true;
    c.query(flag, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(KQRCON.at(c.pos), 'z');
    EXPECT_TRUE(flag);
    EXPECT_EQ(has(screen.out, kBanner), c.banner) << c.pos;
    EXPECT_TRUE(has(screen.out, std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")"));
  }
  // KQEHA is strict too, but it answers with a word instead of a flag, so it is checked apart from
  // the table.
  Screen screen;
  KQRCON.at(13) = 'z';
  ErrText err;
  Text<5> word("zzzzz");
  KQEHA(word, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED VALUE OF KQRCON(13:13)");
  EXPECT_EQ(word.str(), "zzzzz");
  EXPECT_EQ(KQRCON.at(13), 'z');
}

TEST(RunControl, StoppingQueryNeverFails) {
  Screen screen;
  bool flag = true;
  KQRCON.at(21) = 'q';
  // KQISTP has no error argument and so cannot report damage: the unknown letter reads as false
  // and stays in place.
  KQISTP(flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(KQRCON.at(21), 'q');
  EXPECT_TRUE(screen.out.empty());
}

TEST(RunControl, FilesToDelete) {
  Screen screen;
  ErrText err;
  bool on = true;
  int32_t unit = 12;
  Text<512> name("result.sl4");
  // The action has two characters: 's' sets and '?' asks, then 'o' picks the file for a run that
  // ends well and 'e' the one for a run with an error. The first uses position 20 and entry 6, the
  // second position 22 and entry 7.
  KQDFRO("so", on, unit, name, err);
  EXPECT_EQ(KQRCON.at(20), 'y');
  EXPECT_EQ(number(6), 12);

  Text<20> got("zzz");
  on = false;
  unit = 0;
  KQDFRO("?o", on, unit, got, err);
  EXPECT_TRUE(on);
  EXPECT_EQ(unit, 12);
  EXPECT_EQ(got.trimmed(), "result.sl4");
  // The error file is separate.
  KQDFRO("?e", on, unit, got, err);
  // All three answers are overwritten when no file is set, so the values left from the "?o" query
  // do not linger.
  EXPECT_FALSE(on);
  EXPECT_EQ(unit, -1000);
  EXPECT_TRUE(got.blank());

  on = false;
  unit = 33;
  // Setting with the flag off forgets the file: neither unit 33 nor the name is kept, and the
  // query gives -1000 and a blank name.
  KQDFRO("so", on, unit, name, err);
  on = true;
  unit = 0;
  got = "zzz";
  KQDFRO("?o", on, unit, got, err);
  EXPECT_FALSE(on);
  EXPECT_TRUE(got.blank());
  EXPECT_EQ(unit, -1000);
  EXPECT_TRUE(err.blank());

  on = true;
  unit = 44;
  KQDFRO("se", on, unit, name, err);
  EXPECT_EQ(KQRCON.at(22), 'y');
  EXPECT_EQ(number(7), 44);

  KQDFRO("xx", on, unit, got, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION xx");
  EXPECT_TRUE(has(screen.out, kBanner));
  EXPECT_TRUE(has(screen.out, "(ERROR RETURN FROM ROUTINE: KQDFRO)"));
  // A second screen separates this output from the message above. With an earlier error in
  // progress the bad action adds no text and does not replace the code.
  Screen quiet;
  ErrText fatal("E-Earlier error");
  KQDFRO("xx", on, unit, got, fatal);
  EXPECT_EQ(fatal.trimmed(), "E-Earlier error");
  EXPECT_TRUE(quiet.out.empty());
}

TEST(RunControl, InputLineMemory) {
  Screen screen;
  ErrText err;
  Text<1> ch("x");
  int32_t line = 0, pos = 0, count = -1;
  // The first argument is the action and the second picks the record. "i" adds one to that
  // record's line count and returns the new count; "L" just reads it.
  KQSTIL("i", "u", ch, line, pos, count, err);
  EXPECT_EQ(count, 1);
  KQSTIL("i", "u", ch, line, pos, count, err);
  EXPECT_EQ(count, 2);
  KQSTIL("L", "u", ch, line, pos, count, err);
  EXPECT_EQ(count, 2);
  // The "n" record has a count of its own, still 0 after two lines were counted under "u".
  KQSTIL("L", "n", ch, line, pos, count, err);
  EXPECT_EQ(count, 0);
  KQSTIL("L", "a", ch, line, pos, count, err);  // any letter but "n": the Stored-input record
  EXPECT_EQ(count, 2);

  Text<3> mark("!zz");
  line = 7;
  pos = 12;
  // Storing keeps one character of the mark, so "!zz" comes back as "!  ". It does not count a
  // line either, hence the 0 below.
  KQSTIL("s", "n  ", mark, line, pos, count, err);
  Text<3> got("qqq");
  line = pos = count = -1;
  KQSTIL("?", "n", got, line, pos, count, err);
  EXPECT_EQ(got.str(), "!  ");
  EXPECT_EQ(line, 7);
  EXPECT_EQ(pos, 12);
  EXPECT_EQ(count, 0);

  // "b" clears both records at once: the count under "u" drops from 2 to 0, and the mark, line and
  // position under "n" become blank, 0 and 0.
  KQSTIL("b", "?", ch, line, pos, count, err);
  KQSTIL("L", "u", ch, line, pos, count, err);
  EXPECT_EQ(count, 0);
  KQSTIL("?", "n", got, line, pos, count, err);
  EXPECT_EQ(got.str(), "   ");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(err.blank());

  KQSTIL("q", "n", ch, line, pos, count, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION=q");
  EXPECT_TRUE(has(screen.out, kBanner));
}

TEST(RunControl, ProgramNameAndBuildCode) {
  Screen screen;
  struct Case {
    const char* given;
    const char* field8;
  };
  // Names are put in upper case and then cut or padded to eight characters: "abcdefghij" loses its
  // last two letters, and the hyphen in "a1-b" stays.
  const Case cases[] = {{"zvprog", "ZVPROG  "}, {"abcdefghij", "ABCDEFGH"}, {"a1-b", "A1-B    "}};
  for (const Case& c : cases) {
    ErrText err;
    KQSPRN(c.given, err);
    EXPECT_TRUE(err.blank());
    Text<8> name("zzzzzzzz");
    KQPRN(name);
    EXPECT_EQ(name.str(), c.field8);
  }
  ErrText err0;
  KQSPRN("zvprog", err0);
  // KQPRN fits the name to the caller's field, cutting it for four characters and padding it for
  // twelve.
  Text<4> small;
  KQPRN(small);
  EXPECT_EQ(small.str(), "ZVPR");
  Text<12> large("zzzzzzzzzzzz");
  KQPRN(large);
  EXPECT_EQ(large.str(), "ZVPROG      ");

  ErrText err;
  Text<6> build;
  KQRCON.sub(27, 28).assign("PL");
  KQCCMP(build, err);
  EXPECT_EQ(build.trimmed(), KQRCONM::kNamePlain);
  KQRCON.sub(27, 28).assign("OM");
  KQCCMP(build, err);
  EXPECT_EQ(build.trimmed(), KQRCONM::kNameOldMarked);
  KQRCON.sub(27, 28).assign("xx");
  KQCCMP(build, err);
  EXPECT_EQ(build.trimmed(), "??");
  // Writes this build's own code over the "xx" left in positions 27 and 28.
  KQSCMP();
  EXPECT_EQ(KQRCON.sub(27, 28).str(), KQRCONM::kCodeThis);
  EXPECT_TRUE(err.blank());
}

}  // namespace
}  // namespace qm
