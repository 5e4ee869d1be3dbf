// The WRITE and DISPLAY checker: the token records of sound statements,
// the operand's refusals, the qualifiers, the file part with its conflicts
// against earlier writes, the information, and what is left after the
// pass's first fault.
#include "extras/write_display_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "exs_reader.hpp"
#include "extras/code_stage.hpp"
#include "extras/front_ends_write_transfer.hpp"
#include "files/record_layout.hpp"
#include "model/sets.hpp"
#include "model/subsets.hpp"
#include "model/shared_tables.hpp"
#include "runctl/line_output.hpp"
#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

using Rec = std::tuple<const char*, int32_t, const char*>;

// Shared fixture for the tests that follow: `rwd` checks one statement against small hand-filled
// tables, and a test then looks at the records, at `res` and at the screen text. Statements in one
// test share the tables, so a write entered by one `rwd` is an earlier write for the next.
class WriteDisplayTest : public StatementChecksTest {
protected:
  // These counts are set here and not just at construction because some tests call TearDown and
  // SetUp again on the same object, where member initialisers do not run a second time.
  void SetUp() override {
    infun = 0;
    nelnm = nin = 0;
    StatementChecksTest::SetUp();
    // 4 M: a mapping from COM to REG; 5 I3(COM,REG,COM) integer; 6 NV no
    // values; 7 WF on the work file; 8 SOME only some values.
    const char* names[] = {"M", "I3", "NV", "WF", "SOME"};
    // CSTNST is where a coefficient's argument sets start in CSTN, whose first three entries are
    // COM, REG, COM. Start 1 with a count of 3 makes I3(COM,REG,COM), start 1 with a count of 1
    // takes just COM, and M's start of 3 below picks the third entry, COM again.
    for (int32_t c = 4; c <= 8; ++c) {
      cs.CSNM(c).assign(names[c - 4]);
      cs.CNIN(c) = 1;
      cs.CSTNST(c) = 1;  // COM
    }
    cs.NUMCS = 8;
    cs.CSTNST(4) = 3;
    cs.CSMD(4) = com;
    cs.CSMC(4) = reg;
    cs.CSTP(5).assign("i");
    cs.CNIN(5) = 3;
    cs.CSAS(6).assign("n");
    cs.CSOW(7) = 1;
    cs.CSAS(8).assign("s");
    // Has to come after the coefficients above are filled in. The checker and the code stage are
    // handed `mt` or `mt.cs`, so a test that adds a coefficient sets it in `mt.cs`, not in `cs`.
    mt.cs = cs;
    // One variable, needed by the refusal of a variable used as the operand.
    mt.vc.NUMVC = 1;
    mt.vc.VCNM(1).assign("x");
    // 1 newb: new Header Array file; 2 txt: new text file; 3 gms: new
    // GAMS file; 4 olda: old Header Array file.
    const char* fn[] = {"newb", "txt", "gms", "olda"};
    const char* ft[] = {"new", "new", "new", "old"};
    const char* ff[] = {"h", "t", "g", "h"};
    // The three arrays are read in parallel: file 3, for example, is 'gms', new, with format "g".
    // The file numbers reappear in the "ln" records and in WRFLN.
    for (int32_t f = 1; f <= 4; ++f) {
      JVINC5::FLLNAM(f).assign(fn[f - 1]);
      JVINC5::FLTYP(f).assign(ft[f - 1]);
      JVINC5::FLFM(f).assign(ff[f - 1]);
    }
  }
  // One statement checked from behind its keyword; a sound write is entered
  // in the write tables as the front end does.
  void rwd(const std::string& st, bool passok = true) {
    statement(st);
    ZPXCOM::PASSOK = passok;
    // Each statement's records start again at 1, so a test can compare the whole buffer with its
    // expected groups.
    nrec = 0;
    // `rfind` with position 0 is a starts-with test: a text beginning with "xwrite" is checked as
    // "wr", any other as "ds".
    const char* k = st.rfind("xwrite", 0) == 0 ? "wr" : "ds";
    ZPSRWD(k, endflag, mt, 4, innames, nin, nelnm, kMMREC, buf, nrec, numdsp, res, sc, err);
    // ZPSRWD has already raised NUMWR, so this fills the current statement's own entry. If PASSOK
    // has been lost the entry is left alone, although the statement was counted.
    if (ZPXCOM::PASSOK && eq(k, "wr")) {
      JVINC5::WRFLN(JVINC5::NUMWR) = res.fileno;
      JVINC5::WRHD(JVINC5::NUMWR).assign(res.header);
    }
  }
  // The records these groups make, written by the token-record encoder.
  static std::string expected(const std::vector<Rec>& recs) {
    CharArray b(4, {Dim(kMMREC)});
    int32_t n = 0;
    ErrText e;
    for (const Rec& r : recs) {
      int32_t k = 0;
      // `k` comes back as the number of records this group took, so the next group goes to `n +
      // 1`. A long group may take more than one record, which is why the tests list groups and not
      // records.
      ZPTTK1(0, kMMREC, "MMREC", b, n + 1, std::get<0>(r), std::get<1>(r), std::get<2>(r), k, e);
      n += k;
    }
    std::string s;
    // The bar marks where each record ends, so the same text split differently over records does
    // not compare equal.
    for (int32_t i = 1; i <= n; ++i) s += b(i).str() + "|";
    return s;
  }
  // Counts refusals by the phrase that goes with a statement number; warnings do not carry it, so
  // a warned statement still gives 0.
  int reports() const { return count("error in Command file statement number"); }
  // Looks for the message line by line, each search starting behind the previous match. The lines
  // must come in order, but other text may stand between them, so two reports of one statement can
  // be matched by one message.
  bool shown(const std::string& message) const {
    size_t at = 0, from = 0;
    for (;;) {
      const size_t nl = message.find('\n', from);
      // The last line has no newline; `npos` as the length then takes the rest of the message.
      const std::string line = message.substr(from, nl == std::string::npos ? nl : nl - from);
      at = screen.out.find(line, at);
      if (at == std::string::npos) return false;
      at += line.size();
      if (nl == std::string::npos) return true;
      from = nl + 1;
    }
  }
  ModelTables mt;
  WriteDisplayResults res;
  // `numdsp` runs on over the displays of a test, as NUMWR does for writes. SetUp resets neither
  // of these two members.
  int32_t endflag = 0, numdsp = 0;
};

// D is coefficient 2, hence the "ar" record with 2. A display has its own counter: `numdsp` and
// the index become 1 while NUMWR stays at 0. `first` and `last` bound the statement's records in
// the buffer.
TEST_F(WriteDisplayTest, DisplayOfAWholeCoefficient) {
  rwd("xdisplay D;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(records(), expected({{"op", 0, "BDISP"}, {"ar", 2, " "}, {"op", 0, "EDISP"}}));
  EXPECT_EQ(res.whole.str(), "a");
  EXPECT_EQ(numdsp, 1);
  EXPECT_EQ(res.index, 1);
  EXPECT_EQ(res.first, 1);
  EXPECT_EQ(res.last, nrec);
  EXPECT_EQ(JVINC5::NUMWR, 0);
}

// The terminal has no entry in the file tables; it is file number -1, both in the result and in
// the "ln" record. The index of a write comes from NUMWR.
TEST_F(WriteDisplayTest, WriteToTheTerminal) {
  rwd("xwrite Z to terminal #a table# ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(res.fileno, -1);
  EXPECT_EQ(res.info.trimmed(), "a table");
  EXPECT_EQ(records(), expected({{"op", 0, "BWRIT"}, {"ar", 3, " "}, {"ln", -1, " "},
                                 {"op", 0, "EWRIT"}}));
  EXPECT_EQ(JVINC5::NUMWR, 1);
  EXPECT_EQ(res.index, 1);
}

TEST_F(WriteDisplayTest, QuantifiedAndElementWrites) {
  rwd("xwrite (all,c,COM) D(c) to file newb header \"dd\" longname \"the d\" ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(records(), expected({{"op", 0, "BWRIT"}, {"op", 0, "ALL"}, {"in", 1, " "},
                                 {"st", com, " "}, {"rv", 2, " "}, {"in", 1, " "},
                                 {"op", 0, "EALL"}, {"ln", 1, " "}, {"hd", 0, "dd"},
                                 {"lg", 0, "the d"}, {"op", 0, "EWRIT"}}));
  // The result holds the header padded to four characters, while the "hd" record was expected from
  // the plain "dd".
  EXPECT_EQ(res.header.str(), "dd  ");
  // No quantifier and an element argument: the "ar" record becomes "rv".
  rwd("xwrite D(\"mfg\") to terminal ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(records(), expected({{"op", 0, "BWRIT"}, {"rv", 2, " "}, {"el", 2, " "},
                                 {"st", com, " "}, {"ln", -1, " "}, {"op", 0, "EWRIT"}}));
  // "s" marks a single element, against "a" for the whole coefficient in the test of the plain
  // display.
  EXPECT_EQ(res.whole.str(), "s");
}

// The operand of WRITE(ALLSETS) is coded as minus the number of sets and the header is the fixed
// "xXaS", since the statement may not give one. The later write is refused although its header
// "zz" differs: the conflict is with the file, not the header.
TEST_F(WriteDisplayTest, AllSetsAndTheWritesAfterIt) {
  rwd("xwrite (allsets) to file newb ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(records(), expected({{"op", 0, "BWRIT"}, {"ar", -JVINC5::NUMST, " "},
                                 {"ln", 1, " "}, {"hd", 0, "xXaS"}, {"lg", 0, ""},
                                 {"op", 0, "EWRIT"}}));
  EXPECT_EQ(res.header.str(), "xXaS");
  EXPECT_EQ(res.operand, 0);
  EXPECT_EQ(res.whole.str(), "?");
  rwd("xwrite Z to file newb header \"zz\" ;");
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(shown(" Cannot write again to this file since is an.\n"
                    "  an earlier WRITE(ALLSETS) to this file."))
      << screen.out;
  // The refused statement is counted too, so the count is 2 and not 1.
  EXPECT_EQ(JVINC5::NUMWR, 2);
}

// The same conflict in the opposite order. It depends on `rwd` entering the first write in WRFLN,
// where the second statement's check can find it.
TEST_F(WriteDisplayTest, AllSetsAfterAnotherWriteToTheFile) {
  rwd("xwrite Z to file newb header \"zz\" ;");
  rwd("xwrite (allsets) to file newb ;");
  EXPECT_TRUE(shown(" Cannot WRITE(ALLSETS) to this file since is\n"
                    "  an earlier write to this same file."))
      << screen.out;
}

// `reports` defaults to one; a case gives its own number where one statement draws two refusals.
struct Refusal {
  const char* stmt;
  const char* message;
  int reports = 1;
};

TEST_F(WriteDisplayTest, RefusedStatements) {
  // The cases go through the operand, the BY_ELEMENTS, SET and ALLSETS qualifiers, the end of the
  // statement and the file. A new case needs the exact number of reports as well as the text,
  // because a follow-on refusal counts too.
  const Refusal cases[] = {
      {"xwrite NOSUCH to terminal ;", " Unknown coefficient."},
      {"xdisplay x ;", " A variable must not occur here."},
      {"xwrite NV to terminal ;",
       " Coefficient 'NV' cannot be written or displayed in an \"extra\"\n"
       "  statement since no values have been assigned to it."},
      {"xdisplay WF ;",
       " Coefficient 'WF' cannot be written or displayed in an \"extra\"\n"
       "  statement since it is not in memory."},
      {"xwrite I3 to terminal ;",
       " Writes only allowed from integer coefficients of at most 2 dimensions."},
      {"xdisplay I3 ;", " Writes only allowed from integer coefficients of at most 2 dimensions."},
      {"xwrite (by_elements) D to file txt ;",
       " Only set mappings can be read/written BY_ELEMENTS."},
      {"xwrite (by_elements) M(\"food\") to file txt ;",
       " No arguments are allowed when writing\n  values of a set mapping BY_ELEMENTS."},
      {"xwrite (all,c,COM) (by_elements) M to file txt ;",
       " No ALL quantifiers are allowed when writing\n  values of a set mapping BY_ELEMENTS.",
       2},  // and the unused index
      {"xwrite (set) NOSET to terminal ;", " Unknown set."},
      {"xwrite (all,c,COM) (set) COM to terminal ;",
       " No quantifiers are allowed when writing a set."},
      {"xwrite (all,c,COM) (allsets) to file newb ;",
       " No quantifiers are allowed when writing a set."},
      {"xwrite (allsets) to terminal ;",
       " Header Array file required here.\n Expecting 'FILE' or 'TERMINAL'.", 2},
      {"xwrite (allsets) to file newb header \"ab\" ;",
       " Expected labelling information or ';'.\n (Neither header nor long name allowed here.)"},
      {"xwrite (set) (by_elements) M to terminal ;",
       " Looking for a quantifier or a coefficient name."},
      {"xwrite (sets) COM to terminal ;",
       " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS."},
      {"xwrite (set COM to terminal ;", " Expecting ')' to end WRITE qualifier SET."},
      {"xdisplay D extra ;", " Expected information or ';'."},
      {"xwrite D to terminal extra ;", " Expected information, ';' or 'LONGNAME'."},
      {"xwrite (all,c,COM) D(c) to file gms ;",
       " No ALL quantifiers are allowed in WRITEs to a GAMS file."},
  };
  for (const Refusal& c : cases) {
    // GoogleTest runs SetUp once for the whole test, so it is repeated by hand here. Otherwise the
    // writes and reports of one case would be carried into the next and spoil the exact report
    // count.
    TearDown();
    SetUp();
    rwd(c.stmt);
    // A refusal is an error in the user's statement, not a failure of the run: `err` must not be
    // fatal, PASSOK is lost, and the end flag stays 0 because the text did not run out.
    EXPECT_FALSE(isfatal(err)) << c.stmt << err.trimmed();
    EXPECT_EQ(reports(), c.reports) << c.stmt << screen.out;
    EXPECT_TRUE(shown(c.message)) << c.stmt << screen.out;
    EXPECT_FALSE(ZPXCOM::PASSOK) << c.stmt;
    EXPECT_EQ(endflag, 0) << c.stmt;
  }
}

TEST_F(WriteDisplayTest, SetsAndMappings) {
  rwd("xwrite (set) REG to file txt ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  // Sets and coefficients share the operand field, so a set is given as its negated number.
  EXPECT_EQ(res.operand, -reg);
  EXPECT_EQ(res.whole.str(), "a");
  // The element state of REG is what decides the next four statements: with "u" the set, the
  // mapping into it and a GAMS write of C, whose second argument is REG, are all refused; with "f"
  // below the mapping is accepted.
  JVINC5::STELST(reg).assign("u");
  rwd("xwrite (set) REG to file txt ;");
  EXPECT_TRUE(shown(" The elements of this set have not been specified.")) << screen.out;
  rwd("xwrite (by_elements) M to file txt ;");
  EXPECT_TRUE(shown(R"( Elements of codomain set "REG" are not known.)"));
  rwd("xwrite C to file gms ;");
  EXPECT_TRUE(shown(" Elements have not been specified for the set 'REG' over\n"
                    "  which one of the arguments of the coefficient 'C' range."))
      << screen.out;
  JVINC5::STELST(reg).assign("f");
  // Removes the refusals above from the screen text, so that the count of 0 below is about the
  // next statement alone.
  screen.out.clear();
  rwd("xwrite (by_elements) M to file txt ;");
  EXPECT_EQ(reports(), 0) << screen.out;
  // A mapping written by elements is -10000 minus its coefficient number; M is 4, so -10004. This
  // keeps it apart from the small negative numbers of sets.
  EXPECT_EQ(res.operand, -10004);
  EXPECT_EQ(res.wrmap.str(), "c");
}

TEST_F(WriteDisplayTest, PartlyAssignedCoefficientIsAWarning) {
  int32_t before = 0, after = 0;
  // The warning count is read before and after, so the test rests on the difference and not on
  // what was counted earlier.
  KQWRN("hm", before);
  rwd("xdisplay SOME ;");
  KQWRN("hm", after);
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(err.trimmed(), R"(W-Only some values assigned to coefficient in "extra" write/display)");
  EXPECT_TRUE(shown(" %%WARNING.  Only some values have been assigned to coefficient\n"
                    " 'SOME' which is being written or displayed in an \"extra\" statement."))
      << screen.out;
  // A warning leaves the statement sound: no refusal is counted, PASSOK stays true and the display
  // is numbered.
  EXPECT_EQ(reports(), 0);
  EXPECT_TRUE(ZPXCOM::PASSOK);
  EXPECT_EQ(numdsp, 1);
}

TEST_F(WriteDisplayTest, HeaderConflictsOnAHeaderArrayFile) {
  // An earlier write is placed in the tables by hand, with header "AB" on file 1. The statement
  // uses "ab", so the match has to ignore case, and the message shows the header as the new
  // statement gave it, padded to four.
  JVINC5::NUMWR = 1;
  JVINC5::WRFLN(1) = 1;
  JVINC5::WRHD(1).assign("AB");
  rwd("xwrite Z to file newb header \"ab\" ;");
  // The conflict check and the write tables' own check both report it.
  EXPECT_EQ(reports(), 2) << screen.out;
  EXPECT_TRUE(shown(" A previous WRITE statement writes to the\n"
                    "  same header \"ab  \" on this file 'newb'.\n"
                    " Header 'ab  ' has already been used on the WRITE file with\n"
                    "  logical name 'newb                '."))
      << screen.out;
  // A header taken by a transfer to the file.
  TearDown();
  SetUp();
  // The transfer goes from file 4 to file 1. The write is to file 1, so it is the transfer's
  // target that conflicts, again without regard to case.
  JVINC5::NUMTR = 1;
  JVINC5::TRHD(1).assign("zz");
  JVINC5::TRFLN1(1) = 4;
  JVINC5::TRFLN2(1) = 1;
  rwd("xwrite Z to file newb header \"ZZ\" ;");
  EXPECT_TRUE(shown(" A previous TRANSFER statement writes to the\n"
                    "  same header \"ZZ  \" on this file 'newb'."))
      << screen.out;
}

// With PASSOK already false, the header conflict that would be reported twice is passed over and
// no token records are made. An unknown coefficient is still reported, and both statements are
// counted, taking NUMWR from 1 to 3.
TEST_F(WriteDisplayTest, AfterTheFirstFaultOnlyTheChecksAndCountsGoOn) {
  JVINC5::NUMWR = 1;
  JVINC5::WRFLN(1) = 1;
  JVINC5::WRHD(1).assign("ab");
  rwd("xwrite Z to file newb header \"ab\" ;", false);
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(reports(), 0) << screen.out;
  EXPECT_EQ(JVINC5::NUMWR, 2);
  rwd("xwrite NOSUCH to terminal ;", false);
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(JVINC5::NUMWR, 3);
}

// The extra information is reported, yet the statement is still read to its end and numbered as
// display 1.
TEST_F(WriteDisplayTest, SecondInformationIsRefusedAndTheFirstKept) {
  rwd("xdisplay D #one# #two# ;");
  EXPECT_TRUE(shown(" More than one lot of information given.  All but the first are ignored."))
      << screen.out;
  EXPECT_EQ(res.info.trimmed(), "one");
  EXPECT_EQ(numdsp, 1);
}

TEST_F(WriteDisplayTest, StatementTextEndingEarlySetsTheEndFlag) {
  // The text has no ";" and stops where a file name is due. `rwd` is not used, so `begin` and
  // `token` bring the scan behind the keyword here.
  store({"xwrite D to file"});
  sc = begin();
  token();
  ZPSRWD("wr", endflag, mt, 4, innames, nin, nelnm, kMMREC, buf, nrec, numdsp, res, sc, err);
  EXPECT_EQ(endflag, 1);
  EXPECT_TRUE(printed(" End of file reached while still processing statement.")) << screen.out;
  // A kind other than "wr" or "ds" is a fault of the caller, so it comes back in `err` as an "E-"
  // code and not as a refusal of the statement.
  ZPSRWD("rd", endflag, mt, 4, innames, nin, nelnm, kMMREC, buf, nrec, numdsp, res, sc, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected statement type");
}

// The front end: a sound statement is entered and its actions written,
// read back with the EXS file's reading discipline.
class WriteDisplayFrontEndTest : public WriteDisplayTest {
protected:
  void SetUp() override {
    WriteDisplayTest::SetUp();
    KQUNIT("new", exsun, err);
    // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so no test works on a
    // unit that did not open.
    ASSERT_EQ(records::open(exsun, dir.path() + "/model.exs", unitio::Access::create), 0);
    JVINC5::SSMPST(1) = 1;
    JVINC5::SSMPST(2) = 2;  // SCOM's map
    // Goes up to 9 because several tests below add a coefficient 9 without giving it a type; 5
    // stays integer. The type appears in the "s" record, as in "r,0,0,C".
    for (int32_t c = 1; c <= 9; ++c) mt.cs.CSTP(c).assign(c == 5 ? "i" : "r");
  }
  void front(const std::string& st, bool passok = true) {
    statement(st);
    ZPXCOM::PASSOK = passok;
    const char* k = st.rfind("xwrite", 0) == 0 ? "wr" : "ds";
    // The action's number and kind are entered before the call, as ZVPE3T enters the coefficients
    // it uses under that number, for instance in NCSRIG(1) for the first statement.
    JVINC5::IGTP(++JVINC5::NUMIG).assign(k);
    ZVPE3T("jv", k, exsun, innames, nin, mt, 4, nelnm, numdsp, ncsrus, sc, hasxtr, err);
  }
  // Rewinds and reads the whole EXS file, so it belongs after the last `front` of a test. `sizes`
  // is filled here and means nothing before this call.
  std::string actions() {
    EXPECT_EQ(records::rewind(exsun), 0);
    ExsReader r(exsun);
    std::string s = r.all();
    sizes = r.sizes();
    return s;
  }
  int32_t exsun = 0, ncsrus = 0, hasxtr = 0;
  std::vector<int64_t> sizes;
};

TEST_F(WriteDisplayFrontEndTest, WholeCoefficientToAHeaderArrayFile) {
  front("xwrite C to file newb header \"ABCD\" longname \"x\" ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(JVINC5::NUMWR, 1);
  EXPECT_EQ(JVINC5::WRFLN(1), 1);
  EXPECT_EQ(JVINC5::WRHD(1).str(), "ABCD");
  EXPECT_EQ(JVINC5::NCSRIG(1), 1);
  EXPECT_EQ(ncsrus, 1);
  EXPECT_EQ(JVINC5::CSRIG(1), 1);
  EXPECT_EQ(hasxtr, 1);
  // The long record starts with the coefficient's number, its argument count and the argument
  // sets: C is coefficient 1 with two arguments over sets 1 and 2, so "s,1,2,1,2".
  EXPECT_EQ(actions(),
            "3t | wr,1 | s,1,2,1,2,1,1,h,ABCD,ABCD,1,r,0,0,C,0,y,,,0,,0, | 'x'\n");
  // The long record takes 153 bytes plus 4 for each argument: 161 for C, 157 for D with one, 153
  // for ALLSETS with none. The last record is 4 bytes and the long name, so "x" gives 5.
  EXPECT_EQ(sizes, (std::vector<int64_t>{6, 10, 153 + 8, 5}));
}

TEST_F(WriteDisplayFrontEndTest, BlankLongNameHasLengthNought) {
  front("xwrite Z to file newb header \"ZZ\" ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(actions(), "3t | wr,1 | s,3,0,1,1,h,ZZ,ZZ,0,r,0,0,Z,0,y,,,0,,0, | ''\n");
  // Four bytes with no text behind them, matching the length 0 that follows the header in the
  // record before.
  EXPECT_EQ(sizes.back(), 4);
}

// The first letter tells the forms apart: "s" whole, "c" with quantifiers or elements over the
// full sets, "S" with a subset. Forms "c" and "S" have one more record, opening with one number
// per argument: the fixed element, or 0 where the argument runs. C("mfg",j) therefore starts 2,0.
TEST_F(WriteDisplayFrontEndTest, DisplaysWithAndWithoutQuantifiers) {
  front("xdisplay C ;");
  front("xdisplay (all,i,COM)(all,j,REG) C(i,j) #both# ;");
  front("xdisplay (all,i,SCOM) D(i) ;");
  front("xdisplay (all,j,REG) C(\"mfg\", j) ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(numdsp, 4);
  EXPECT_EQ(JVINC5::NUMWR, 0);
  EXPECT_EQ(actions(),
            "3t | ds,1 | s,1,2,1,2,0,-2456,?,,,1,r,0,0,C,0,y,???,,0,,0,\n"
            "3t | ds,2 | c,1,2,1,2,0,0,,,,1,r,0,0,C,0,y,???,,0,,0,both | 0,0,0\n"
            "3t | ds,3 | S,2,1,1,0,0,,,,1,r,0,0,D,0,y,???,,0,,0, | 0,3,1,1,1,0\n"
            "3t | ds,4 | c,1,2,1,2,0,0,,,,1,r,0,0,C,0,y,???,,0,,0, | 2,0,0\n");
  // The extra record is 4 bytes plus 4 per number: three numbers for C give 16, six for D over
  // SCOM give 28. The information "both" does not lengthen the 161.
  EXPECT_EQ(sizes, (std::vector<int64_t>{6, 10, 161, 6, 10, 161, 16, 6, 10, 157, 28, 6, 10,
                                         161, 16}));
}

TEST_F(WriteDisplayFrontEndTest, TerminalAndTextFileInSpreadsheetOrder) {
  // File 2 is put in spreadsheet order with ";" between values; both settings show up in the
  // second action but not in the terminal's. FLRLS starts at 1 so that the rise to the width of
  // C's lines can be seen.
  JVINC5::FLTOO(2).assign("sso");
  JVINC5::FLSPSP(2).assign(";");
  JVINC5::FLRLS(2) = 1;
  front("xwrite D to terminal ;");
  front("xwrite C to file txt ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(actions(),
            "3t | wr,1 | s,2,1,1,-1,-1,t,,,1,r,0,0,D,0,y,???,,0,,0, | ' '\n"
            "3t | wr,2 | s,1,2,1,2,2,2,t,,,1,r,0,0,C,0,y,sso,;,0,,0, | ' '\n");
  EXPECT_EQ(JVINC5::FLRLS(2), 2) << "the size of REG";
}

// A whole mapping becomes a "wm" action with one more record, naming the mapping, its set (1) and
// its codomain (2). Its letter is "c" with BY_ELEMENTS and "i" without.
TEST_F(WriteDisplayFrontEndTest, WholeMappings) {
  front("xwrite (by_elements) M to file newb header \"MAP1\" ;");
  front("xwrite M to file newb header \"MAP2\" ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // The checker's -10004 is turned back into 4 before it is entered among the coefficients used.
  EXPECT_EQ(JVINC5::CSRIG(1), 4) << "the coefficient's number";
  EXPECT_EQ(actions(),
            "3t | wm,1 | c,4,M,1,2,0 | s,4,1,1,1,1,h,MAP1,MAP1,0,r,0,0,M,0,y,,,0,,0, | ''\n"
            "3t | wm,2 | i,4,M,1,2,0 | s,4,1,1,1,1,h,MAP2,MAP2,0,r,0,0,M,0,y,,,0,,0, | ''\n");
  EXPECT_EQ(sizes[2], 33);
}

TEST_F(WriteDisplayFrontEndTest, AllSets) {
  front("xwrite (allsets) to file newb ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // The number is -4 for the four sets of the fixture, and the argument count is 0.
  EXPECT_EQ(actions(),
            "3t | wr,1 | s,-4,0,1,1,h,xXaS,xXaS,0,S,0,0,TIME,0,y,???,,0,n,0, | ''\n");
  EXPECT_EQ(sizes[2], 153);
}

// The position of "brazil" in RT cannot be known yet, so a one-element set S@brazil (6) and its
// subset of RT (5) are added, and the display runs over that subset. The "st" and "ss" actions
// must come before the "3t" action, which refers to set 6.
TEST_F(WriteDisplayFrontEndTest, ElementOfARunTimeSetGetsItsSetAndSubsetFirst) {
  // R(RT), RT with elements known only during the run.
  const int32_t rt = ++JVINC5::NUMST;
  JVINC5::STNM(rt).assign("RT");
  JVINC5::STELST(rt).assign("r");
  JVINC5::STTP(rt).assign("n");
  JVINC5::SZUB(rt) = 9;
  mt.cs.NUMCS = 9;
  mt.cs.CSNM(9).assign("R");
  mt.cs.CNIN(9) = 1;
  mt.cs.CSTNST(9) = 4;
  // The first three CSTN entries belong to the fixture's coefficients, so the new coefficient's
  // argument goes to the fourth.
  mt.cs.CSTN(4) = rt;
  front("xdisplay R(\"brazil\") ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  ASSERT_EQ(JVINC5::NUMST, rt + 1);
  ASSERT_EQ(JVINC5::NUMSS, 2);
  // The new subset has one element and so takes one place in the map; the next free start moves on
  // by one.
  EXPECT_EQ(JVINC5::SSMPST(3), JVINC5::SSMPST(2) + 1) << "the map start moved";
  EXPECT_EQ(JVINC5::NCSRIG(2) + JVINC5::NCSRIG(3), 0);
  EXPECT_EQ(actions(),
            "st | 6,S@brazil,1,n,f,f,0,,0,0,0,-1,-1,,,0,0,0\n"
            "ss | 2,n,6,e | 2,6,5,e,0,,S@brazil,RT\n"
            "3t | ds,1 | S,9,1,5,0,-2456,?,,,1,r,0,0,R,0,y,???,,0,,0, | 0,6,1,1,2,0\n");
}

// The "st" and "ss" actions read by the run's own set and subset builders,
// as the main program hands them on; the "3t" action follows in step.
TEST_F(WriteDisplayFrontEndTest, AddedSetAndSubsetReadByTheSetAndSubsetBuilders) {
  const int32_t rt = ++JVINC5::NUMST;
  JVINC5::STNM(rt).assign("RT");
  JVINC5::STELST(rt).assign("r");
  JVINC5::STTP(rt).assign("n");
  JVINC5::SZUB(rt) = 9;
  mt.cs.NUMCS = 9;
  mt.cs.CSNM(9).assign("R");
  mt.cs.CNIN(9) = 1;
  mt.cs.CSTNST(9) = 4;
  mt.cs.CSTN(4) = rt;
  front("xdisplay R(\"brazil\") ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  ASSERT_EQ(records::rewind(exsun), 0);
  char head[6];
  // From here the file is read strictly in step: the test takes the action headers and hands the
  // following records to the builders. A header is four blanks and the two-letter kind, 6 bytes.
  ASSERT_EQ(records::read(exsun, head, 6), 0);
  EXPECT_EQ(std::string(head, 6), "    st");
  Array<int32_t> icmem{Dim(3)};
  ALLEL("p", 1, err);
  int32_t setno = 0, lfno = 0, lfver = 0, nel = nelnm, nssmp = 0;
  // The sets before the new one count as already built, with their upper sizes as actual sizes.
  // Set 6 is marked -1, so the 1 found after ZVST must come from reading its action.
  for (int32_t s = 1; s <= JVINC5::NUMST; ++s) JVINC5::SSZ(s) = JVINC5::SZUB(s);
  JVINC5::SSZ(6) = -1;
  ZVST("jv", exsun, setno, JVINC5::NUMST, JVINC5::SSZ, JVINC5::SZUB, JVINC5::STIST, JVINC5::ELAD,
       JVINC5::STNM, icmem, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, lfno, lfver, 1, 0, true,
       JVINC6::DSSMP, JVINC6::SSMP, JVINC5::SSMPST, false, nel, nssmp, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(setno, 6);
  EXPECT_EQ(JVINC5::SSZ(6), 1);
  // The subset: its action header and subset-kind record by the caller.
  ASSERT_EQ(records::read(exsun, head, 6), 0);
  EXPECT_EQ(std::string(head, 6), "    ss");
  // Four blanks, a 4-byte number, the letter "n", a 4-byte number and the letter "e" make 14
  // bytes, which puts the letters at positions 8 and 13.
  char kindrec[14];
  ASSERT_EQ(records::read(exsun, kindrec, 14), 0);
  EXPECT_EQ(kindrec[8], 'n');
  EXPECT_EQ(kindrec[13], 'e');
  ZVNISS("jv", exsun, 2, JVINC6::DSSMP, JVINC6::SSMP, JVINC5::STNM, JVINC5::SSZ, JVINC5::ELAD,
         JVINC3::STEL, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, lfno, lfver, 1, 0, JVINC5::SSMPST,
         err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // This reader goes on from the present position. Finding the "3t" header next shows that the two
  // builders took exactly their own records, no more and no fewer.
  ExsReader r(exsun);
  EXPECT_EQ(r.next().substr(0, 10), "3t | ds,1 ");
}

// The checker still counts the write at its ";", but with PASSOK false the front end neither fills
// that entry nor notes the coefficient, and the EXS file stays empty.
TEST_F(WriteDisplayFrontEndTest, NothingIsEnteredOrWrittenAfterAnEarlierError) {
  front("xwrite C to file newb header \"ABCD\" ;", false);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::NUMWR, 1) << "counted at the \";\"";
  EXPECT_EQ(JVINC5::WRFLN(1), 0);
  EXPECT_EQ(JVINC5::NCSRIG(1), 0);
  EXPECT_EQ(ncsrus, 0);
  EXPECT_EQ(hasxtr, 0);
  EXPECT_EQ(actions(), "");
}

TEST_F(WriteDisplayFrontEndTest, CallerAndCodeAreChecked) {
  statement("xdisplay C ;");
  ZVPE3T("zz", "ds", exsun, innames, nin, mt, 4, nelnm, numdsp, ncsrus, sc, hasxtr, err);
  EXPECT_EQ(err.trimmed(), "E-unexpected caller");
  // `err` is blanked between the calls so that each code seen belongs to the call just made.
  err.blank_out();
  ZVPE3T("jv", "rd", exsun, innames, nin, mt, 4, nelnm, numdsp, ncsrus, sc, hasxtr, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected IGTYPE");
  err.blank_out();
  // With NUMWR at its limit there is no room for another write, and the message names the
  // parameter to enlarge.
  JVINC5::NUMWR = JVINC5::MMNWR;
  ZVPE3T("jv", "wr", exsun, innames, nin, mt, 4, nelnm, numdsp, ncsrus, sc, hasxtr, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("'MMNWR'"));
}

TEST_F(WriteDisplayFrontEndTest, IndexOverAnIntertemporalSubsetHasANegativeMapCount) {
  const int32_t ts = ++JVINC5::NUMST;
  JVINC5::STNM(ts).assign("TS");
  JVINC5::STTP(ts).assign("i");
  JVINC5::STELST(ts).assign("f");
  JVINC5::SZUB(ts) = 1;
  JVINC5::NUMSS = 2;
  // Subset 2 makes TS a subset of the intertemporal set `time`, over which X is defined. The
  // records are made by hand and passed straight to ZPCD3T, as action 3.
  JVINC5::SSLTSN(2) = ts;
  JVINC5::SSBGSN(2) = time;
  mt.cs.NUMCS = 9;
  mt.cs.CSNM(9).assign("X");
  mt.cs.CNIN(9) = 1;
  mt.cs.CSTNST(9) = 4;
  mt.cs.CSTN(4) = time;
  CharArray b(4, {Dim(kMMREC)});
  int32_t n = 0;
  const std::vector<Rec> recs = {{"op", 0, "BDISP"}, {"op", 0, "ALL"}, {"in", 1, " "},
                                 {"st", ts, " "},    {"rv", 9, " "},   {"in", 1, " "},
                                 {"op", 0, "EALL"},  {"op", 0, "EDISP"}};
  for (const Rec& r : recs) {
    int32_t k = 0;
    ZPTTK1(0, kMMREC, "MMREC", b, n + 1, std::get<0>(r), std::get<1>(r), std::get<2>(r), k, err);
    n += k;
  }
  ZPCD3T(3, exsun, "ds", b, 1, n, "info", mt.cs, mt.vc, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // TS has one element, and its count is written as -1; the ordinary subset SCOM has 1 in that
  // place.
  EXPECT_EQ(actions(),
            "3t | ds,3 | S,9,1,4,0,0,,,,1,r,0,0,X,0,y,???,,0,,0,info | 0,5,-1,1,2,0\n");
}

// The widest line of a text file in spreadsheet order: the size of the
// second argument, in order, whose set has more than one element.
TEST_F(WriteDisplayFrontEndTest, LineWidthOfSpreadsheetOrder) {
  const int32_t one = ++JVINC5::NUMST, five = ++JVINC5::NUMST;
  JVINC5::SZUB(one) = 1;
  JVINC5::SZUB(five) = 5;
  JVINC5::FLTOO(2).assign("sso");
  struct Case {
    std::vector<int32_t> sets;
    int32_t width;
  };
  // In {one, five} just one set has more than one element, so there is no second and the width is
  // 1. In {five, one, five} the middle set is skipped and the last gives 5.
  const Case cases[] = {{{one, five}, 1}, {{one, five, five}, 5}, {{five, one, five}, 5},
                        {{five}, 1}};
  for (const Case& c : cases) {
    mt.cs.NUMCS = 9;
    mt.cs.CSNM(9).assign("Y");
    mt.cs.CNIN(9) = static_cast<int32_t>(c.sets.size());
    mt.cs.CSTNST(9) = 4;
    for (size_t a = 0; a < c.sets.size(); ++a) mt.cs.CSTN(4 + static_cast<int32_t>(a)) = c.sets[a];
    // Put back to 1 for each case, so that a width of 5 from the case before cannot be taken for
    // this one's result.
    JVINC5::FLRLS(2) = 1;
    CharArray b(4, {Dim(kMMREC)});
    int32_t n = 0;
    for (const Rec& r : std::vector<Rec>{{"op", 0, "BWRIT"}, {"ar", 9, " "}, {"ln", 2, " "},
                                         {"op", 0, "EWRIT"}}) {
      int32_t k = 0;
      ZPTTK1(0, kMMREC, "MMREC", b, n + 1, std::get<0>(r), std::get<1>(r), std::get<2>(r), k,
             err);
      n += k;
    }
    ZPCD3T(1, exsun, "wr", b, 1, n, " ", mt.cs, mt.vc, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(JVINC5::FLRLS(2), c.width) << c.sets.size();
  }
}

// Token records that disagree with the code stage: each refusal comes
// before any record of the action is written.
TEST_F(WriteDisplayFrontEndTest, CodeStageRefusesRecordsItCannotUse) {
  // `kind` is the action asked for, `recs` the groups handed over and `code` the refusal expected.
  struct Case {
    const char* kind;
    std::vector<Rec> recs;
    const char* code;
  };
  const Rec bw{"op", 0, "BWRIT"}, ew{"op", 0, "EWRIT"}, bd{"op", 0, "BDISP"}, ed{"op", 0, "EDISP"};
  const Rec all{"op", 0, "ALL"}, eall{"op", 0, "EALL"};
  // The operands rest on the fixture: 5 is the three-dimensional integer I3, 7 is on the work
  // file, and -10001 asks for coefficient 1, which is no mapping. In the subset case the index
  // runs over set 2 while C's first argument is set 1.
  const std::vector<Case> cases = {
      {"ds", {bw, {"ar", 1, " "}, ed}, "E-Expected begin operator"},
      {"ds", {bd, {"ln", 1, " "}, ed}, "E-Expected AR, CS or ALL"},
      {"ds", {bd, {"ar", -2, " "}, ed}, "E-Unexpected CSNO"},
      {"wr", {bw, {"ar", 1, " "}, ew}, "E-Expecting a logical file name"},
      {"wr", {bw, {"ar", 1, " "}, {"ln", 1, " "}, ew}, "E-Expecting a header"},
      {"ds", {bd, {"ar", 1, " "}, ew}, "E-Expected end operator"},
      {"ds",
       {bd, all, {"in", 1, " "}, {"st", 1, " "}, all, {"in", 1, " "}, {"st", 2, " "}},
       "E-Index is already active"},
      {"ds",
       {bd, all, {"in", 1, " "}, {"st", 2, " "}, all, {"in", 2, " "}, {"st", 2, " "},
        {"rv", 1, " "}, {"in", 1, " "}, {"in", 2, " "}, eall, eall, ed},
       "E-Expect subset"},
      {"ds", {bd, {"rv", 2, " "}, {"in", 5, " "}, ed}, "E-Index not active"},
      {"ds", {bd, eall, ed}, "E-Expected AR, CS or ALL"},
      {"ds", {bd, {"ar", 5, " "}, ed}, "E-Reads/writes/disp of int coeff of at most 2 dim only"},
      {"ds", {bd, {"ar", 7, " "}, ed}, "E-Expect coeff in memory"},
      {"wr", {bw, {"ar", -10001, " "}, {"ln", 2, " "}, ew}, "E-WRMAP problem"},
      {"xx", {bd, {"ar", 1, " "}, ed}, "E-Unexpected type"},
  };
  for (const Case& c : cases) {
    CharArray b(4, {Dim(kMMREC)});
    int32_t n = 0;
    for (const Rec& r : c.recs) {
      int32_t k = 0;
      ZPTTK1(0, kMMREC, "MMREC", b, n + 1, std::get<0>(r), std::get<1>(r), std::get<2>(r), k,
             err);
      n += k;
    }
    // The encoder takes these groups without complaint, so the code checked below comes from
    // ZPCD3T.
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    ZPCD3T(1, exsun, c.kind, b, 1, n, " ", mt.cs, mt.vc, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPCD3T)")) << c.code;
    err.blank_out();
    screen.out.clear();
  }
  // One look at the end covers all the cases, since a record written by any of them would still be
  // in the file.
  EXPECT_EQ(actions(), "");
}

}  // namespace
}  // namespace qm::extrastest
