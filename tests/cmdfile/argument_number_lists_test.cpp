// Argument lists and component-number lists: the readers of the closure,
// shock and subtotal statements, with the messages a user sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/argument_lists.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile_fixture.hpp"
#include "runctl/run_control.hpp"

namespace qm::cmdtest {
namespace {

// A small model: sets AREA (area00, area01), WARE (ware00, ware01) and SUB
// (area01 alone, a subset of AREA); variables tm(WARE,AREA), pop(AREA) and
// gdp without arguments.
class ArgumentAndNumberLists : public CmdFileTest {
protected:
  // The tables are laid end to end, set after set and variable after variable, so a size and an
  // entry have to agree. Elements 1-2 of STEL belong to AREA, 3-4 to WARE and 5 to SUB, as the
  // sizes 2, 2 and 1 say. The base SetUp runs first, since it blanks the error string and empties
  // the Command-file store.
  void SetUp() override {
    CmdFileTest::SetUp();
    setnames.allocate(12, {3});
    setnames(1).assign("AREA");
    setnames(2).assign("WARE");
    setnames(3).assign("SUB");
    argtxt.allocate(12, {10});
    stelst.allocate(1, {3});
    stelst(1).assign("k");
    stelst(2).assign("k");
    stelst(3).assign("k");
    sttp.allocate(1, {3});
    sttp.data()[0] = sttp.data()[1] = sttp.data()[2] = 'n';
    stel.allocate(12, {5});
    const char* els[] = {"area00", "area01", "ware00", "ware01", "area01"};
    for (int i = 0; i < 5; ++i) stel(i + 1).assign(els[i]);
    vnames.allocate(15, {3});
    vnames(1).assign("tm");
    vnames(2).assign("pop");
    vnames(3).assign("gdp");
    // Only gdp is given a second name here, so a lookup by second name can succeed for "x_gdp"
    // alone.
    second.allocate(15, {3});
    second(3).assign("x_gdp");
    t.MMNST = t.NUMST = 3;
    // The tables hold addresses of the fixture's own arrays, not of temporaries. A new set,
    // variable or element needs its array, its size and the matching count changed together.
    t.STNM = &setnames;
    t.SSZ = ssz;
    t.NELEM = ssz;
    t.STELST = &stelst;
    t.STTP = &sttp;
    t.NUMVAR = 3;
    t.VCNAM = &vnames;
    t.VCNARG = nargs;
    t.DARGS = 3;
    t.VCARGS = vargs;
    t.MMEL = 5;
    t.STEL = &stel;
    // One subset relation is described: set 3 (SUB) lies in set 1 (AREA), and its map starts at
    // entry 1. The map value 2 says that SUB's first element is the second element of AREA.
    t.MMNSS = t.NUMSS = 1;
    t.SSLTSN = small;
    t.SSBGSN = big;
    t.SSIOS = ios;
    t.SSMPST = mapst;
    t.DSSMP = t.NSSMP = 1;
    t.SSMP = map;
    t.second_names = &second;
  }

  // CLAS over one whole text.
  void clas(const std::string& text, CChr action = "w", int32_t maxarg = 10, bool colon = false) {
    // The results land in fixture members, and these carry over from one call to the next. That is
    // what lets a list begun with action "s" be continued with "c", and lets clcmpa use the
    // arguments parsed last.
    CLAS(action, text, 3, 3, setnames, true, maxarg, narg, Arr<int32_t>(argset, 10), argtxt, ok,
         valid, closed, endpos, colon, err);
  }
  // CLCMP2 over one whole text.
  void clcmp2(const std::string& text, int32_t ntot = 0, bool endni = false, bool endsco = false,
              bool dupok = false, CChr action = "w") {
    // The fixed 4 is the number of components of tm and the 20 is the capacity of the list.
    // Duplicates are refused unless dupok is set, and ntot 0 means that no particular number of
    // integers is expected.
    CLCMP2(action, text, false, "tm", 4, 20, "MMCOMP", Arr<int32_t>(list, 20), 0, ntot, count, ok,
           sorted, done, endpos, endni, endsco, dupok, err);
  }
  // Takes as many entries as COUNT says, not as many as were stored. When the reader counts a
  // number without storing it, the copy shows what was in that place before, so such a test must
  // clear the list first.
  std::vector<int32_t> listed(int32_t offset = 0) const {
    return std::vector<int32_t>(list + offset, list + offset + count);
  }
  // Turns the arguments left by the last clas call into component numbers, so clas must run before
  // it, or narg be set by hand.
  void clcmpa(const std::string& var) {
    CLCMPA(var, 10, narg, Arr<const int32_t>(argset, 10), argtxt, t, 20, "MMCOMP", 0,
           Arr<int32_t>(list, 20), count, ok, sorted, err);
  }

  CharArray setnames, argtxt, stelst, sttp, stel, vnames, second;
  int32_t ssz[3] = {2, 2, 1};
  int32_t nargs[3] = {2, 1, 0};
  // Set numbers of the arguments, variable after variable: tm takes 2, 1 (WARE, AREA) and pop
  // takes 1 (AREA). gdp has no entry, which is why three entries are enough for nargs 2, 1, 0.
  int32_t vargs[3] = {2, 1, 1};
  int32_t small[1] = {3}, big[1] = {1}, ios[1] = {0}, mapst[1] = {1}, map[1] = {2};
  ArgumentTables t;
  int32_t narg = 0, argset[10] = {}, endpos = 0, count = 0;
  int32_t list[20] = {};
  bool ok = false, valid = false, closed = false, sorted = false, done = false;
};

// A positive ARGSET entry is a set number, while 0 means a single element whose name stands in
// ARGTXT at the same position. Set names match in either case, as "area" finds set 1. The end
// position 22 is that of the closing ")".
TEST_F(ArgumentAndNumberLists, ArgumentListOfSetsAndElements) {
  clas(R"((WARE, "ware01" ,area))");
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(ok && valid && closed);
  EXPECT_EQ(narg, 3);
  EXPECT_EQ(argset[0], 2);
  EXPECT_EQ(argset[1], 0);
  EXPECT_EQ(argtxt(2).trimmed(), "ware01");
  EXPECT_EQ(argset[2], 1);
  EXPECT_EQ(endpos, 22);
}

// One row per user error: the text, whether it is a syntax error, the
// message and the column of the "?".
TEST_F(ArgumentAndNumberLists, ArgumentListErrorsAreShownUnderTheirToken) {
  // A syntax error clears OK as well as VALID. The column counts from 1 in the typed text, and it
  // is not looked at for the good row, whose message is empty.
  struct Case {
    std::string text;
    bool syntax;
    std::string message;
    size_t column;
  };
  // The first two rows stand on either side of the limit: 12 characters pass and 13 fail. When the
  // text ends too early the mark stands one place beyond it, so "(AREA," with 6 characters is
  // marked at 7 and "(AREA" at 6.
  const std::vector<Case> cases = {
      {R"(("abcdefghijkl"))", false, "", 0},
      {R"(("abcdefghijklm"))", true, "Element names are restricted to 12 characters.", 2},
      {R"((""))", true, R"(Element name must begin and end with " and contain no spaces.)", 2},
      {R"(("a b"))", true, R"(Element name must begin and end with " and contain no spaces.)", 2},
      {"AREA)", true, "Expecting '('.", 1},
      {"(AREA WARE)", true, "Expected ',' or ')'.", 7},
      {"(AREA,", true, "Expecting set/element followed by ')' to end arguments", 7},
      {"(AREA", true, "Expecting ')' to end arguments", 6},
  };
  for (const Case& c : cases) {
    screen.out.clear();
    // Each row starts with a blank error string, so a fatal error can only come from its own text.
    err.blank_out();
    clas(c.text);
    ASSERT_FALSE(isfatal(err)) << c.text;
    if (c.message.empty()) {
      EXPECT_TRUE(ok && valid && closed) << c.text;
      EXPECT_EQ(argtxt(1).trimmed(), "abcdefghijkl");
      continue;
    }
    EXPECT_EQ(!ok, c.syntax) << c.text;
    EXPECT_FALSE(valid) << c.text;
    // Every terminal line begins with a blank; the marker line keeps the
    // "?" under the token of the text line above it.
    const auto l = lines();
    // Stops here if fewer than three lines came out, because the checks below index the echo, the
    // marker and the message.
    ASSERT_GE(l.size(), 3u) << screen.out;
    EXPECT_EQ(l[0], " " + c.text) << c.text;
    EXPECT_EQ(l[1], std::string(c.column, ' ') + "?") << c.text;
    EXPECT_EQ(l[2], " " + c.message) << c.text;
  }
}

TEST_F(ArgumentAndNumberLists, TooManyArgumentsAndUnknownSet) {
  // The eighth argument is refused; the ")" after it then finds no set.
  clas("(AREA,AREA,AREA,AREA,AREA,AREA,AREA,AREA)", "w", 7);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(printed("Too many arguments. At most 7 are allowed."));
  screen.out.clear();
  clas("(XYZ)");
  EXPECT_FALSE(ok);
  // Two errors of three lines each are expected. The first mark is under the X in column 2, the
  // second under the ")" in column 5, where a set name is still wanted after XYZ was refused.
  const auto l = lines();
  ASSERT_GE(l.size(), 6u) << screen.out;
  EXPECT_EQ(l[1], "  ?");
  EXPECT_EQ(l[2], " Unknown set name 'XYZ'.");
  EXPECT_EQ(l[4], "     ?");
  EXPECT_EQ(l[5], " Expecting a set name");
}

TEST_F(ArgumentAndNumberLists, ArgumentListInPiecesAndTheColonForm) {
  // The first piece has no ")", so the list stays open, and the second adds to it: NARG 2 counts
  // the arguments of both pieces.
  clas("(AREA", "s");
  EXPECT_FALSE(closed);
  clas(",WARE)", "c");
  EXPECT_TRUE(ok && valid && closed);
  EXPECT_EQ(narg, 2);
  // An element with its set after a colon is one argument, not two. Its ARGSET entry is the
  // negated set number, here -3 for SUB, and ARGTXT holds the element name.
  clas(R"(("area01":SUB,WARE))", "w", 10, true);
  EXPECT_TRUE(ok && valid && closed) << screen.out;
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(argset[0], -3);
  EXPECT_EQ(argtxt(1).trimmed(), "area01");
}

TEST_F(ArgumentAndNumberLists, StatementArgumentListSpreadOverWords) {
  read("shock tm ( WARE , AREA ) = 1 ;\nshock tm(WARE,AREA) = 1 ;\nshock tm (WARE ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The start position differs because the words do. In statement 1 the "(" is a word of its own
  // at 10; in statement 2 name and list are one word, "tm(WARE,AREA)", which begins at 7.
  for (int32_t num : {1, 2}) {
    int32_t end = 0;
    CMGAS(num, num == 1 ? 10 : 7, end, 3, 3, setnames, true, 10, narg, Arr<int32_t>(argset, 10), argtxt,
          KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(narg, 2);
    EXPECT_EQ(argset[0], 2);
    EXPECT_EQ(argset[1], 1);
    // END is counted from 1 and points to the blank just after the ")", so a caller can go on
    // reading at the "=".
    EXPECT_EQ(stored()[num - 1].substr(end - 1, 3), " = ") << end;
  }
  int32_t end = 0;
  // The third statement reaches its ";" with the list still open, which gives a fatal error and
  // not only a message.
  CMGAS(3, 10, end, 3, 3, setnames, true, 10, narg, Arr<int32_t>(argset, 10), argtxt,
        KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Error reading set arguments");
}

TEST_F(ArgumentAndNumberLists, NumberListsAndTheirMessages) {
  struct Case {
    std::string text;
    int32_t ntot;
    std::vector<int32_t> numbers;
    bool sorted;
    std::string message;  // last line; empty when the list is good
  };
  // A range is written out in full, so "1 - 3 , 5" gives four numbers. Numbers keep the order
  // typed, and SORTED tells whether they rise. After an error the numbers accepted so far stay in
  // the list.
  const std::vector<Case> cases = {
      {"1 - 3 , 5", 0, {1, 2, 3, 5}, true, ""},
      {"5, 1", 0, {5, 1}, false, ""},
      {"2 4 3", 0, {2, 4, 3}, false, ""},
      {"3 - 1", 0, {}, true,
       " Input of the form M - N is only accepted if M is less than or equal to N."},
      {"2, 2", 0, {2, 2}, false, " Number 2 is duplicated."},
      {"1 - 3 4", 0, {1, 2, 3, 4}, true, ""},
      {"1 - 3 x", 0, {1, 2, 3}, true, " Expecting ',' or an integer."},
      {"1 -", 0, {}, true, " Expecting an integer."},
      // The fourth number is counted for the report but not stored.
      {"1 2 3 4", 3, {1, 2, 3, 0}, true, " Expected 3 integers but found 4."},
      {"1 2", 3, {1, 2}, true, " Expected 3 integers but found 2."},
      {"4 5 6", 3, {4, 5, 6}, true, ""},
  };
  for (const Case& c : cases) {
    screen.out.clear();
    // Needed for the row "1 2 3 4" with 3 expected: COUNT becomes 4, and the fourth place must
    // read 0 and not a value from an earlier row.
    for (int32_t& v : list) v = 0;
    clcmp2(c.text, c.ntot, false, c.ntot == 0);
    ASSERT_FALSE(isfatal(err)) << c.text << err.trimmed();
    EXPECT_EQ(ok, c.message.empty()) << c.text << screen.out;
    EXPECT_EQ(listed(), c.numbers) << c.text;
    // SORTED is compared for good lists only, so its value in the rows with a message has no
    // effect.
    if (c.message.empty()) {
      EXPECT_EQ(sorted, c.sorted) << c.text;
    }
    if (!c.message.empty()) {
      ASSERT_FALSE(lines().empty()) << c.text;
      EXPECT_EQ(lines().back(), " " + c.message) << c.text;
    }
  }
}

TEST_F(ArgumentAndNumberLists, LeadingCommaIsMarkedAndListsEndAtNonIntegers) {
  clcmp2(", 1", 0, false, true);
  EXPECT_FALSE(ok);
  ASSERT_GE(lines().size(), 3u);
  EXPECT_EQ(lines()[1], " ?");
  EXPECT_EQ(lines()[2], "  Expecting an integer.");
  screen.out.clear();
  // With endni set, the first word that is no integer ends the list without an error. The end
  // position 9 is that of "x", and the 9 after it is not taken.
  clcmp2("3 7 - 8 x 9", 0, true, false, false, "s");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(done);
  EXPECT_EQ(endpos, 9);
  EXPECT_EQ(listed(), (std::vector<int32_t>{3, 7, 8}));
  // With endsco set, the ";" ends the list and is passed over: it stands at position 3 and the end
  // position is 4.
  clcmp2("1 ;", 0, false, true, false, "s");
  EXPECT_TRUE(done);
  EXPECT_EQ(endpos, 4);
  EXPECT_EQ(listed(), (std::vector<int32_t>{1}));
  // In pieces: a range split over three words.
  clcmp2("2", 0, false, true, false, "s");
  clcmp2("-", 0, false, true, false, "c");
  clcmp2("4", 0, false, true, false, "c");
  // The "e" call closes the list and brings no number itself. The range can only be written out
  // once the "4" after the "-" has come.
  clcmp2(" ", 0, false, true, false, "e");
  EXPECT_TRUE(ok);
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(ArgumentAndNumberLists, FullListAsksForCapacityOrRefusesTooManyComponents) {
  // The list has 20 places and the range needs 30. The third argument decides the outcome: false
  // reports the capacity MMCOMP, true compares with the 4 components of tm and blames the input.
  CLCMP2("w", "1 - 30", false, "tm", 4, 20, "MMCOMP", Arr<int32_t>(list, 20), 0, 0, count, ok,
         sorted, done, endpos, false, true, false, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("MMCOMP")) << screen.out;
  err.blank_out();
  screen.out.clear();
  CLCMP2("w", "1 - 30", true, "tm", 4, 20, "MMCOMP", Arr<int32_t>(list, 20), 0, 0, count, ok,
         sorted, done, endpos, false, true, false, err);
  EXPECT_EQ(err.trimmed(), "E-Too many components specified");
  EXPECT_TRUE(printed("You have specified at least 30 components of")) << screen.out;
  EXPECT_TRUE(printed("variable 'tm' but this only has 4 components."));
}

TEST_F(ArgumentAndNumberLists, VariableAndComponentsFromAStatement) {
  read("exogenous tm 2 - 3 4 pop ;\nexogenous pop ;\nexogenous x_gdp ;\nexogenous xyz ;\n");
  ASSERT_FALSE(isfatal(err));
  Text<15> name;
  Text<1> mode;
  int32_t end = 0;
  // Components per variable, the product of its set sizes: 2 x 2 for tm, 2 for pop and 1 for gdp.
  const int32_t nc[3] = {4, 2, 1};
  auto cmgvcl = [&](int32_t num, bool sec) {
    CMGVCL(num, 10, end, name, mode, 3, vnames, Arr<const int32_t>(nc, 3), sec, second, 20,
           "MMCOMP", Arr<int32_t>(list, 20), count, sorted, KQCM::MMCMCH, KQCM::CMCH.view(),
           KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), err);
  };
  // Mode "s" comes with a list of numbers. The list ends at "pop", which is no integer, and END
  // points to its first letter so that the next variable can be read from there.
  cmgvcl(1, false);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(CChr(mode).str(), "s");
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(stored()[0].substr(end - 1, 3), "pop");
  // A variable without numbers gives mode "a" and a count of 0, so a caller must look at the mode
  // before it uses the list.
  cmgvcl(2, false);
  EXPECT_EQ(CChr(mode).str(), "a");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stored()[1].substr(end - 1), ";");
  cmgvcl(3, true);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(CChr(name).trimmed(), "x_gdp");
  // The same statement fails once second names are not allowed, which shows that x_gdp was found
  // through that table alone.
  cmgvcl(3, false);
  EXPECT_EQ(err.trimmed(), "E-Unknown variable");
  EXPECT_TRUE(printed(" 'x_gdp' is not one of the variables."));
}

TEST_F(ArgumentAndNumberLists, ComponentsOfAnArgumentList) {
  // The first argument runs fastest: with i in WARE and j in AREA the number is i + 2(j - 1).
  // Hence "ware01" with AREA gives 2 and 4, and WARE with SUB, whose element is the second of
  // AREA, gives 3 and 4.
  clas("(WARE,AREA)");
  clcmpa("tm");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(ok && sorted);
  EXPECT_EQ(listed(), (std::vector<int32_t>{1, 2, 3, 4}));
  clas(R"(("ware01",AREA))");
  clcmpa("tm");
  EXPECT_EQ(listed(), (std::vector<int32_t>{2, 4}));
  clas("(WARE,SUB)");
  clcmpa("TM");
  EXPECT_EQ(listed(), (std::vector<int32_t>{3, 4}));
  clas("(SUB)");
  clcmpa("pop");
  EXPECT_EQ(listed(), (std::vector<int32_t>{2}));
  clas("()");  // not a valid list, but NARG 0 is the list of gdp
  narg = 0;
  clcmpa("gdp");
  EXPECT_EQ(listed(), (std::vector<int32_t>{1}));
}

TEST_F(ArgumentAndNumberLists, ArgumentListUserErrorsInAndOutOfRecoveryMode) {
  struct Case {
    std::string var, args, message;
  };
  const std::vector<Case> cases = {
      {"xyz", "(AREA)", " Unknown variable 'xyz'."},
      {"tm", "(AREA)", " Expected 2 arguments for variable 'tm', but found 1."},
      {"tm", R"(("area00",AREA))",
       "  This is not an element of the required set 'WARE'."},
      {"tm", "(WARE,WARE)", "  This is not a subset of the required set 'AREA'."},
  };
  for (const Case& c : cases) {
    // In recovery mode ('r') a user error is printed and clears OK but leaves the error string
    // alone. With 'n' the same arguments, still held from clas, give a fatal error.
    Chr(KQRCONM::KQRCON).at(1) = 'r';
    err.blank_out();
    clas(c.args);
    // Cleared after clas, so that the message searched for must come from clcmpa.
    screen.out.clear();
    clcmpa(c.var);
    EXPECT_FALSE(isfatal(err)) << c.var << c.args;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(printed(c.message)) << screen.out;
    Chr(KQRCONM::KQRCON).at(1) = 'n';
    clcmpa(c.var);
    EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  }
  // The last row left a fatal error behind, which must go before the mode is tried once more.
  err.blank_out();
  clas(R"(("area00",AREA))");
  screen.out.clear();
  Chr(KQRCONM::KQRCON).at(1) = 'r';
  clcmpa("tm");
  EXPECT_TRUE(printed(R"(Argument number 1 of variable 'tm' is '"area00"'.)")) << screen.out;
}

}  // namespace
}  // namespace qm::cmdtest
