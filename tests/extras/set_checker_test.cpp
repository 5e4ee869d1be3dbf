// The SET statement checker: the declaration forms and their messages,
// element lists and ranges on the element-name scratch file, intertemporal
// specifications, sets from other sets with their names and subsets, the
// closing step, and the pass's stand-in front end running the checker.
#include "extras/set_checker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/extra_pass.hpp"
#include "runctl/close_sequential.hpp"
#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

// Runs ZPSST on one statement at a time and compares the set tables, the subset table and the name
// count with the values saved just before the call.
class SetCheckerTest : public StatementChecksTest {
protected:
  void SetUp() override {
    StatementChecksTest::SetUp();
    // Coefficients 1 to 3 get type "r"; the ones made below are added after those already counted
    // in NUMCS.
    for (int32_t c = 1; c <= 3; ++c) cs.CSTP(c).assign("r");
    // nreg and NT can give a set size or an offset. Each of the other four breaks one rule: rreal
    // is not an integer, nargs takes an argument, nvary is not a parameter and nwork is not in
    // memory. A test can thus name the coefficient whose message it wants.
    coef("nreg", "i", 0, 0, 0);
    coef("rreal", "r", 0, 0, 0);
    coef("nargs", "i", 1, 0, 0);
    coef("nvary", "i", 0, 1, 0);
    coef("nwork", "i", 0, 0, 1);
    coef("NT", "i", 0, 0, 0);
    vc.NUMVC = 1;
    // A variable rather than a coefficient, for the offset p[xv] that must be refused.
    vc.VCNM(1).assign("xv");
    numfl = 1;
    JVINC5::FLLNAM(1).assign("input");
    JVINC5::FLTYP(1).assign("old");
    JVINC5::FLFM(1).assign("h");
    for (int32_t s = 1; s <= JVINC5::MMNST; ++s) eltsrc(s).assign("u");
  }
  // Adds a coefficient at the end of the table and returns its number. A nonzero csdi makes the
  // checker refuse it as not a parameter, and a nonzero csow as not in memory.
  int32_t coef(const char* name, const char* tp, int32_t args, int32_t csdi, int32_t csow) {
    const int32_t c = ++cs.NUMCS;
    cs.CSNM(c).assign(name);
    cs.CSTP(c).assign(tp);
    cs.CNIN(c) = args;
    cs.CSDI(c) = csdi;
    cs.CSOW(c) = csow;
    return c;
  }
  // Finds a coefficient by its name exactly as stored and gives 0 if there is none. The expected
  // values also use 0 for "no coefficient", so a misspelt name here would look like that.
  int32_t number(const char* name) const {
    for (int32_t c = 1; c <= cs.NUMCS; ++c)
      if (cs.CSNM(c).trimmed() == name) return c;
    return 0;
  }
  // The checker over one statement (its keyword already read).
  void check(const std::string& stmt) {
    statement(stmt);
    // These values must be saved before ZPSST runs, because entered() and subsets() measure what
    // the call added. nelnm goes in by address, so the checker itself moves it on when a set's
    // names are stored.
    numst0 = JVINC5::NUMST;
    nelnm0 = nelnm;
    numss0 = JVINC5::NUMSS;
    SetCheckTables t{&cs, &vc, numfl, &nelnm, &eltsrc, prelim};
    ZPSST(t, d, sc, err);
  }
  // Records first .. first + n - 1 of the scratch file.
  std::string records(int32_t first, int32_t n) {
    // Each record adds its trimmed text and one blank, so "a" and "b" give "a b " and a blank
    // record gives a single blank. With n = 0 the result is empty.
    std::string r;
    Text<12> rec;
    for (int32_t k = first; k < first + n; ++k) {
      ZPGTRC(el2, k, rec, err);
      r += rec.trimmed() + " ";
    }
    return r;
  }
  std::string names(int32_t s) { return records(JVINC5::ELAD(s), JVINC5::SZUB(s)); }
  // A set counts as entered when the table has grown by exactly one and the description points at
  // that new entry.
  bool entered() const { return JVINC5::NUMST == numst0 + 1 && d.setno == JVINC5::NUMST; }
  // Lists the subset links added by the last check as (smaller set, larger set), in the order they
  // were recorded.
  std::string subsets() const {
    std::string r;
    for (int32_t k = numss0 + 1; k <= JVINC5::NUMSS; ++k)
      r += "(" + std::to_string(JVINC5::SSLTSN(k)) + "," + std::to_string(JVINC5::SSBGSN(k)) + ")";
    return r;
  }

  VariableTables vc;
  // SetUp fills places 1 to MMNST of this array, so its 20 places have to cover that limit.
  CharArray eltsrc = CharArray(1, {Dim(20)});
  SetDescription d;
  // Goes to the checker as the switch for the preliminary step, in which intertemporal sets get no
  // name records.
  bool prelim = false;
  int32_t numfl = 0, numst0 = 0, nelnm0 = 0, numss0 = 0;
};

// A message piece as the terminal shows it: each new line begins with
// the blank of its first column.
std::string on_screen(const std::string& piece) {
  std::string r;
  // A piece "\n  an" is thus looked for as "\n   an", while text without a line break is
  // unchanged.
  for (char ch : piece) r += ch == '\n' ? std::string("\n ") : std::string(1, ch);
  return r;
}

// A piece may be just part of a message, as long as it is found no earlier than the piece before
// it.
struct Refusal {
  const char* statement;
  std::vector<const char*> pieces;  // printed, in this order
};

// Statements refused with their messages (the expectation messages of the
// checker's states as their text alone); none is entered and no element
// name becomes stored.
TEST_F(SetCheckerTest, RefusedStatementsGiveTheirMessages) {
  // A set with status "u" has no element names to work with, which the union, intersection and
  // equality cases near the end of the table rely on.
  add_set("UNK", "u", {});
  add_set("RD", "r", {});
  // In a range, a leading zero fixes the number of digits. For c01 - c100 the widths 2 and 3
  // differ, so the message offers c1 - c100 or c001 - c100. Duplicates are found whatever the case
  // of the letters, as with c3 and C1 - C5, but the stems of a range must agree in case, so C1 -
  // c5 has none. For p[0] - p[4] the count is 4 - 0 + 1 = 5, which a size of 4 contradicts.
  const std::vector<Refusal> cases = {
      {"xset SUM (a) ;",
       {" SUM is reserved as an operator. It cannot be used as a SET name.",
        "\n (See section 4.2.1 of KQD-2.)"}},
      {"xset sum (a) ;", {" SUM is reserved as an operator."}},
      {"xset 1a (x) ;", {" Set names must begin with a letter."}},
      {"xset abcdefghijklm (x) ;", {" Set names are restricted to 12 characters."}},
      {"xset com (x) ;", {" This has already been used as a set."}},
      {"xset s size 0 ;", {" At present, size zero is not allowed."}},
      {"xset s size 2.5 ;", {" Set sizes cannot contain a decimal point."}},
      {"xset s size 1234567890 ;", {" Set sizes are restricted to 9 characters."}},
      {"xset s ;", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}},
      {"xset s #lab# ;", {"Expecting 'MAXIMUM', 'SIZE' or '('."}},
      {"xset s #a# #b# size 3 ;",
       {" More than one lot of information given.  All but the first are ignored."}},
      {"xset s maximum size 10 ;", {"Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."}},
      {"xset s size rreal ;", {" This is not an integer coefficient."}},
      {"xset s size nargs ;", {" Set size coefficients must have no arguments."}},
      {"xset s size nvary ;", {" Set size coefficients must be parameters."}},
      {"xset s size nothere ;", {" Unknown coefficient."}},
      {"xset s size nwork ;",
       {" Coefficient 'nwork' cannot be used in the definition of",
        "\n  an \"extra\" set since it is not in memory."}},
      {"xset (intertemporal) t size 4 ;", {"Expecting '(', ';' or 'READ ELEMENTS FROM ...'."}},
      {"xset (sideways) t size 4 ;",
       {" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'."}},
      {"xset (intertemporal) (x) ;", {" ( is reserved as an operator."}},
      {"xset s read header ;", {" Expecting 'ELEMENTS'."}},
      {"xset s (a b) ;", {"Expecting ',' or '-' or ')' as part of list of fixed set elements."}},
      {"xset s (, a) ;",
       {"Expecting a set element name [or \")\" if defining empty set]."}},
      {"xset s (a, b, A) ;", {" This name has been used for an earlier element of this set."}},
      {"xset s (a, 1b) ;", {" Set element names must begin with a letter."}},
      {"xset s (abcdefghijklm) ;", {" Set element names are restricted to 12 characters."}},
      {"xset s (c01 - c100) ;",
       {" Digits before and after the common stem do not match.",
        "\n   Expected 'c1 - c100' or 'c001 - c100'"}},
      {"xset s (c1 - c010) ;", {"\n   Expected 'c1 - c10' or 'c01 - c10'"}},
      {"xset s (c10 - c1) ;",
       {" After the common stem, expected first integer to be less than the second."}},
      {"xset s (c - c5) ;",
       {" Expected at least one digit after common stem in names before and after this."}},
      {"xset s (abc1 - xyz5) ;", {" Element names before and after this have no common stem."}},
      {"xset s (C1 - c5) ;", {" Element names before and after this have no common stem."}},
      {"xset s (c1 - c5x) ;",
       {" Expected digits only after common stem in names before and after this."}},
      {"xset s (c3, C1 - C5) ;", {" 'C3' has been used for an earlier element of this set."}},
      {"xset s (c1 - c99999999999) ;", {" The number after the common stem is too large."}},
      {"xset (intertemporal) t size 5 (p[0] - p[NT]) ;",
       {" Set size fixed but not a fixed number of elements.",
        "\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]"}},
      {"xset (intertemporal) t size 4 (p[0] - p[4]) ;",
       {" Number of elements 5 does not agree with set size 4 specified."}},
      {"xset (intertemporal) t maximum size 4 (p[0] - p[4]) ;",
       {" The fixed number 5 of elements does not agree with the",
        "\n  MAXIMUM SIZE 4 specified. [ Use just 'SIZE', not 'MAXIMUM SIZE'. ]"}},
      {"xset (intertemporal) t (p[1] - q[9]) ;", {" Intertemporal elements stems are different."}},
      {"xset (intertemporal) t (pqrstuv[1]) ;",
       {" Intertemporal element stem names are restricted to 6 characters."}},
      {"xset (intertemporal) t (p[3 + 1]) ;",
       {"Expecting ']' as part of intertemporal element specification."}},
      {"xset (intertemporal) t (p[xv]) ;", {" Variables are not expected here."}},
      {"xset (intertemporal) t (p[rreal]) ;", {" This is not an integer coefficient."}},
      {"xset (intertemporal) t (p[99999999999]) ;",
       {" The integer 99999999999 is too large.", "(The largest offset allowed is 2147483647.)"}},
      {"xset (intertemporal) t (p[nwork] - p[NT]) ;",
       {" Coefficient 'nwork' cannot be used in the definition of"}},
      {"xset s = COM - REG ;", {" Set 'REG' is not a subset of set 'COM'."}},
      {"xset s = (all, c, COM) ;",
       {" At present, sets defined by a condition are not",
        "\n  allowed in \"extra\" statements (that is, those on a Command file)."}},
      {"xset s = (c) ;", {"Expecting first set name as part of set complement statement."}},
      {"xset s = nothere ;", {" Unknown set."}},
      {"xset s = COM REG ;",
       {"Expecting '-',UNION,INTERSECT,'+' in set complement/union/intersect."}},
      {"xset s = TIME ;",
       {" Intertemporal sets are not allowed in SET statements\n  of the form \"set1 = set2 "
        "-/UNION/INTERSECT set3\".",
        " Intertemporal sets are not allowed in SET statements\n  of the form \"set1 = set2 ;\"."}},
      {"xset s = COM union TIME ;", {"of the form \"set1 = set2 -/UNION/INTERSECT set3\"."}},
      {"xset (intertemporal) s = COM - SCOM ;",
       {" The set qualifier 'INTERTEMPORAL' is not allowed in SET\n  statements of the form "
        "\"set1 = set2 -/UNION/INTERSECT set3\"."}},
      {"xset s = UNK union COM ;",
       {" Sets in set union/intersect statements must have element names.",
        "\n   But the earlier set 'UNK' has unknown elements."}},
      {"xset s = COM intersect UNK ;", {"\n   But this set 'UNK' has unknown elements."}},
      {"xset s = UNK ;",
       {" Sets in set equality statements must have element names.",
        "\n   But this set 'UNK' has unknown elements."}},
  };
  for (const Refusal& r : cases) {
    // A refused set operation can still have recorded subset links, so the count goes back to the
    // one link that was there at the start.
    JVINC5::NUMSS = 1;
    check(r.statement);
    ASSERT_FALSE(isfatal(err)) << r.statement << ": " << err.trimmed();
    EXPECT_FALSE(ZPXCOM::STMTOK) << r.statement;
    EXPECT_FALSE(entered()) << r.statement;
    EXPECT_EQ(d.setno, 0) << r.statement;
    // Names of a refused list may already be on the scratch file, but beyond nelnm, where they do
    // not count as stored.
    EXPECT_EQ(nelnm, nelnm0) << r.statement;
    EXPECT_EQ(d.endflag, 0) << r.statement;
    // The search goes on from the start of the last piece found, not from its end. Order is
    // thereby checked while pieces may still overlap, and a missing piece does not stop the search
    // for the later ones.
    size_t at = 0;
    for (const char* p : r.pieces) {
      const std::string piece = on_screen(p);
      const size_t f = screen.out.find(piece, at);
      EXPECT_NE(f, std::string::npos) << r.statement << "\n missing: " << p << "\n"
                                      << screen.out;
      if (f != std::string::npos) at = f;
    }
    // Every explanation goes to the INF file too.
    std::string inf;
    for (const std::string& l : inf_lines()) inf += l + "\n";
    // The last piece is looked for as written, without on_screen(), because lines in the INF file
    // lack the extra blank of the terminal's first column. Its first 20 characters are enough, and
    // a leading line break in it matches the one that joins the lines.
    EXPECT_NE(inf.find(std::string(r.pieces.back()).substr(0, 20)), std::string::npos)
        << r.statement;
  }
}

// The expectation messages of the checker's states come as their text
// alone: on the terminal behind the blank of the first column only, and so
// into the INF file.
TEST_F(SetCheckerTest, ExpectationMessagesCarryNoBlankOfTheirOwn) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"xset s ;", "Looking for information, 'MAXIMUM', 'SIZE' or '('."},
      {"xset s maximum size 10 ;", "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."},
      {"xset s size 3 x ;", "Expecting ';' or 'READ ELEMENTS FROM ...'."},
      {"xset (intertemporal) t size 4 ;", "Expecting '(', ';' or 'READ ELEMENTS FROM ...'."},
      {"xset s (a b) ;", "Expecting ',' or '-' or ')' as part of list of fixed set elements."},
      {"xset s = (c) ;", "Expecting first set name as part of set complement statement."},
      {"xset (intertemporal s ;", "Expecting ')'."},
  };
  for (const auto& [stmt, message] : cases) {
    SCOPED_TRACE(stmt);
    check(stmt);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The line breaks on both sides make this a match of the whole line, so a second blank in
    // front or text after the message would fail it.
    EXPECT_NE(screen.out.find("\n " + std::string(message) + "\n"), std::string::npos)
        << screen.out;
    const std::vector<std::string> inf = inf_lines();
    EXPECT_NE(std::find(inf.begin(), inf.end(), message), inf.end());
  }
}

TEST_F(SetCheckerTest, SizeOfTenDigitsGivesNoZeroMessage) {
  // Ten digits are one over the limit of nine. That must be the sole report: the refused number
  // must not go on to be tested for zero as well.
  check("xset s size 1234567890 ;");
  EXPECT_EQ(count("error in Command file"), 1);
  EXPECT_FALSE(printed("size zero"));
}

// A lexical error is reported by the tokeniser; the checker adds its
// expectation without a second location report, except in the file clause,
// whose routines explain their own errors.
TEST_F(SetCheckerTest, LexicalErrorGetsTheExpectationOnly) {
  // One location report is expected, the tokeniser's, followed by the checker's own expectation.
  check("xset s size % ;");
  EXPECT_EQ(count("error in Command file"), 1);
  EXPECT_TRUE(printed("Unexpected character '%'")) << screen.out;
  EXPECT_TRUE(printed(" Expecting set size.")) << screen.out;
  // The first statement was refused, so the flag is set again before the second one is checked.
  ZPXCOM::STMTOK = true;
  check("xset s read elements from % ;");
  EXPECT_EQ(count("error in Command file"), 1);
  EXPECT_FALSE(printed("Expecting")) << screen.out;
  EXPECT_FALSE(entered());
}

TEST_F(SetCheckerTest, SecondInformationKeepsTheFirstLabel) {
  check("xset s #first# #second# size 3 ;");
  // The entry after the last counted set is where the checker builds a new one. NUMST does not
  // move on a refusal, so what was built can be inspected there.
  EXPECT_EQ(JVINC5::STLB(JVINC5::NUMST + 1).trimmed(), "first");
  EXPECT_FALSE(entered());
}

TEST_F(SetCheckerTest, LongNameIsReportedAndStoredCut) {
  // The name has 13 characters; the first 12 are kept and the m is lost.
  check("xset abcdefghijklm (x) ;");
  EXPECT_EQ(JVINC5::STNM(JVINC5::NUMST + 1).str(), "abcdefghijkl");
}

TEST_F(SetCheckerTest, DeclaredSizesAndSources) {
  const int32_t nreg = number("nreg");
  struct Case {
    const char* stmt;
    const char* eltsrc;
    const char* status;
    int32_t szub;
    int32_t sizecoef, elfile;
    const char* elhead;
  };
  // The element source is "f" for a size given as a number, "c" for one given by a coefficient and
  // "e" when names come from a file without a plain SIZE. A size with a file clause stays "f", but
  // its status is "r". SZUB takes the number given, whether size or maximum, so "maximum size 10
  // size nreg" has 10 there and nreg in sizecoef. It is 0 when no number is given.
  const std::vector<Case> cases = {
      {"xset s #Sectors# size 3 ;", "f", "u", 3, 0, 0, ""},
      {"xset s maximum size 10 size nreg ;", "c", "u", 10, nreg, 0, ""},
      {"xset s size NREG ;", "c", "u", 0, nreg, 0, ""},
      {"xset s maximum size nreg ;", "c", "u", 0, nreg, 0, ""},
      {"xset s read elements from file input header \"ABCD\" ;", "e", "r", 0, 0, 1, "ABCD"},
      {"xset s size 5 read elements from file input header \"ABCD\" ;", "f", "r", 5, 0, 1,
       "ABCD"},
      {"xset s maximum size 7 read elements from file input header \"H1\" ;", "e", "r", 7, 0, 1,
       "H1"},
      {"xset (non_intertemporal) s size 2 ;", "f", "u", 2, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const int32_t before = JVINC5::NUMST;
    check(c.stmt);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    ASSERT_TRUE(ZPXCOM::STMTOK) << c.stmt << "\n" << screen.out;
    ASSERT_TRUE(entered()) << c.stmt;
    const int32_t s = JVINC5::NUMST;
    EXPECT_EQ(JVINC5::STNM(s).trimmed(), "s") << c.stmt;
    EXPECT_EQ(d.eltsrc.str(), c.eltsrc) << c.stmt;
    EXPECT_EQ(JVINC5::STELST(s).str(), c.status) << c.stmt;
    EXPECT_EQ(JVINC5::STTP(s).str(), "n") << c.stmt;
    EXPECT_EQ(JVINC5::SZUB(s), c.szub) << c.stmt;
    EXPECT_EQ(d.sizecoef, c.sizecoef) << c.stmt;
    // File number 1 is "input", the one file the fixture declares.
    EXPECT_EQ(d.elfile, c.elfile) << c.stmt;
    EXPECT_EQ(d.elhead.trimmed(), c.elhead) << c.stmt;
    EXPECT_EQ(nelnm, nelnm0) << "no names stored: " << c.stmt;
    EXPECT_TRUE(screen.out.empty()) << screen.out;
    JVINC5::NUMST = before;  // the same name again
  }
  check("xset s #Sectors# size 3 ;");
  EXPECT_EQ(JVINC5::STLB(JVINC5::NUMST).trimmed(), "Sectors");
}

TEST_F(SetCheckerTest, ListsAndRangesAreStoredInOrder) {
  struct Case {
    const char* stmt;
    const char* names;
  };
  // c1 and c10 begin alike up to "c1", yet the stem is "c", since digits at the end belong to the
  // number. In x1y2 - x1y4 the stem is x1y, because its inner digit is followed by a letter.
  // Padding follows the way the first number is written: c01 runs to c09 and then c10. Operator
  // words are allowed as element names and are stored in capitals, so sum becomes SUM. Empty
  // expected names mark a statement to be refused.
  const std::vector<Case> cases = {
      {"xset s (c1 - c10) ;", "c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 "},
      {"xset s (c01 - c10) ;", "c01 c02 c03 c04 c05 c06 c07 c08 c09 c10 "},
      {"xset s (c0 - c10) ;", "c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 "},
      {"xset s (a, c8 - c11, z) ;", "a c8 c9 c10 c11 z "},
      {"xset s (x1y2 - x1y4) ;", "x1y2 x1y3 x1y4 "},
      {"xset s (AND, sum, LE) ;", "AND SUM LE "},
      {"xset s (r9 - r10, q) ;", "r9 r10 q "},
      {"xset s (2001) ;", ""},
  };
  for (const Case& c : cases) {
    check(c.stmt);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    if (std::string(c.names).empty()) {
      EXPECT_FALSE(entered()) << "a name must begin with a letter";
      continue;
    }
    ASSERT_TRUE(entered()) << c.stmt << "\n" << screen.out;
    const int32_t s = JVINC5::NUMST;
    EXPECT_EQ(JVINC5::STELST(s).str(), "f");
    EXPECT_EQ(d.eltsrc.str(), "f");
    // Names go into consecutive records straight after those already stored, and nelnm moves on by
    // the size of the set.
    EXPECT_EQ(JVINC5::ELAD(s), nelnm0 + 1);
    EXPECT_EQ(nelnm, nelnm0 + JVINC5::SZUB(s));
    EXPECT_EQ(names(s), c.names) << c.stmt;
    // Taking the set and its names out again lets the next case declare s afresh and start from
    // the same record.
    --JVINC5::NUMST;
    nelnm = nelnm0;
  }
}

TEST_F(SetCheckerTest, EmptyListIsAnEmptyFixedSet) {
  // An empty list is a known set of size 0, with status "f" like other lists, and not a set of
  // unknown elements.
  check("xset s () ;");
  ASSERT_TRUE(entered()) << screen.out;
  EXPECT_EQ(JVINC5::STELST(JVINC5::NUMST).str(), "f");
  EXPECT_EQ(JVINC5::SZUB(JVINC5::NUMST), 0);
  EXPECT_EQ(d.eltsrc.str(), "f");
  EXPECT_EQ(nelnm, nelnm0);
}

TEST_F(SetCheckerTest, RefusedListLeavesRecordsForTheNextSet) {
  check("xset s (a, b, A) ;");
  EXPECT_FALSE(entered());
  // Names are written as the list is read, even the duplicate A that causes the refusal. nelnm
  // stays put, so these records are free and the next set overwrites them from the same place.
  EXPECT_EQ(records(nelnm + 1, 3), "a b A ");
  ZPXCOM::STMTOK = true;
  check("xset s (x, y) ;");
  ASSERT_TRUE(entered());
  EXPECT_EQ(JVINC5::ELAD(JVINC5::NUMST), nelnm0 + 1);
  EXPECT_EQ(names(JVINC5::NUMST), "x y ");
}

TEST_F(SetCheckerTest, IntertemporalSpecifications) {
  const int32_t nt = number("NT");
  struct Case {
    const char* stmt;
    const char* eltsrc;
    int32_t szub, startcoef, endcoef, startint, endint;
  };
  // An end such as p[NT - 1] is kept as a coefficient number and an integer, here NT and -1. When
  // both ends use the same coefficient it cancels out: p[NT - 1] - p[NT + 2] has 2 - (-1) + 1 = 4
  // elements, so the source is "f". With p[0] - p[NT] the count is open, the source is "i", and
  // SZUB is the maximum size or 0. A single element has equal ends.
  const std::vector<Case> cases = {
      {"xset (intertemporal) t size 5 (p[0] - p[4]) ;", "f", 5, 0, 0, 0, 4},
      {"xset (intertemporal) t (p[0] - p[NT]) ;", "i", 0, 0, nt, 0, 0},
      {"xset (intertemporal) t maximum size 9 (p[0] - p[NT]) ;", "i", 9, 0, nt, 0, 0},
      {"xset (intertemporal) t (p[-2]) ;", "f", 1, 0, 0, -2, -2},
      {"xset (intertemporal) t (p[NT + 1]) ;", "f", 1, nt, nt, 1, 1},
      {"xset (intertemporal) t (p[NT - 1] - p[NT + 2]) ;", "f", 4, nt, nt, -1, 2},
      {"xset (intertemporal) t maximum size 3 (p[1] - p[3]) ;", "f", 3, 0, 0, 1, 3},
      {"xset (sideways) t (p[0]) ;", "", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    check(c.stmt);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    if (std::string(c.eltsrc).empty()) {
      EXPECT_FALSE(entered()) << "an unknown qualifier";
      // The entry being built still shows type "u" after the unknown qualifier.
      EXPECT_EQ(JVINC5::STTP(JVINC5::NUMST + 1).str(), "u");
      continue;
    }
    ASSERT_TRUE(entered()) << c.stmt << "\n" << screen.out;
    const int32_t s = JVINC5::NUMST;
    EXPECT_EQ(JVINC5::STELST(s).str(), "i") << c.stmt;
    EXPECT_EQ(JVINC5::STTP(s).str(), "i") << c.stmt;
    EXPECT_EQ(d.stem.trimmed(), "p") << c.stmt;
    EXPECT_EQ(d.eltsrc.str(), c.eltsrc) << c.stmt;
    EXPECT_EQ(JVINC5::SZUB(s), c.szub) << c.stmt;
    EXPECT_EQ(d.startcoef, c.startcoef) << c.stmt;
    EXPECT_EQ(d.endcoef, c.endcoef) << c.stmt;
    EXPECT_EQ(d.startint, c.startint) << c.stmt;
    EXPECT_EQ(d.endint, c.endint) << c.stmt;
    // Records are reserved for the run-time names (switch off), written
    // blank, so that the names are read back up to the last record.
    EXPECT_EQ(nelnm, nelnm0 + c.szub) << c.stmt;
    EXPECT_EQ(JVINC5::ELAD(s), nelnm0 + 1) << c.stmt;
    // records() gives one blank for each blank record, so the expected text is as many blanks as
    // there are reserved records, and empty when SZUB is 0.
    EXPECT_EQ(records(nelnm0 + 1, c.szub), std::string(static_cast<size_t>(c.szub), ' '))
        << c.stmt;
    // Checked once more after the reading, because records() puts its read errors in err.
    ASSERT_FALSE(isfatal(err)) << c.stmt << " " << err.trimmed();
    --JVINC5::NUMST;
    nelnm = nelnm0;
  }
}

TEST_F(SetCheckerTest, PreliminaryStepReservesNoRecordsForIntertemporalSets) {
  // The set itself is entered as usual; what is left out is the space for its names, which shows
  // as an address of 0.
  prelim = true;
  check("xset (intertemporal) t size 5 (p[0] - p[4]) ;");
  ASSERT_TRUE(entered());
  EXPECT_EQ(nelnm, nelnm0);
  EXPECT_EQ(JVINC5::ELAD(JVINC5::NUMST), 0);
}

TEST_F(SetCheckerTest, IntertemporalSetStartedByAListIsAList) {
  // Without square brackets the elements are an ordinary range, so in spite of the qualifier the
  // set gets status "f" and its three names are stored at once.
  check("xset (intertemporal) t (y1 - y3) ;");
  ASSERT_TRUE(entered()) << screen.out;
  EXPECT_EQ(JVINC5::STELST(JVINC5::NUMST).str(), "f");
  EXPECT_EQ(names(JVINC5::NUMST), "y1 y2 y3 ");
}

// Adds operand sets of three kinds: those with stored names, those read during the run ("r") and
// those whose names are unknown ("u"). The last two kinds have a size but no names, so their
// results can be sized but not listed.
class SetsFromSetsTest : public SetCheckerTest {
protected:
  void SetUp() override {
    SetCheckerTest::SetUp();
    a = add_set("A", "f", {"a", "b"});
    // The capital B is deliberate test data: it has to match the b of the other sets, since
    // elements are compared without regard to case.
    c3 = add_set("C", "f", {"B", "c"});
    abc = add_set("ABC", "f", {"a", "b", "c"});
    ca = add_set("CA", "f", {"c", "a"});
    bb = add_set("BB", "f", {"b"});
    sec = add_set("SEC", "f", {"agr", "man"});
    reg2 = add_set("REGN", "f", {"north", "south"});
    rd = add_set("RD", "r", {});
    rd2 = add_set("RD2", "r", {});
    unk = add_set("UNK", "u", {});
    unk2 = add_set("UNK2", "u", {});
    JVINC5::SZUB(rd) = 3;
    JVINC5::SZUB(rd2) = 4;
    JVINC5::SZUB(unk) = 5;
    JVINC5::SZUB(unk2) = 2;
    // Link 2 declares BB a subset of ABC, which ABC - BB needs in order to be accepted. Tests that
    // clean up between cases go back to this count of 2.
    JVINC5::NUMSS = 2;
    JVINC5::SSLTSN(2) = bb;
    JVINC5::SSBGSN(2) = abc;
  }
  int32_t a = 0, c3 = 0, abc = 0, ca = 0, bb = 0, sec = 0, reg2 = 0, rd = 0, rd2 = 0, unk = 0,
          unk2 = 0;
};

TEST_F(SetsFromSetsTest, OperationsOfKnownSetsComputeTheNames) {
  struct Case {
    const char* stmt;
    const char* names;
    const char* construct;
    int32_t code;
    const char* subsets;  // with N for the new set
  };
  // Equality links the sets both ways, a complement links the new set to the first operand, a
  // union contains both operands, an intersection lies in both, and a product adds no link. A
  // UNION C gives a b c because B matches the b already taken. With + the operands must have no
  // common element, so two cases are refused, and an accepted + has code -112 where UNION has
  // -110. In a product the first set's element changes fastest.
  const std::vector<Case> cases = {
      {"xset s = A ;", "a b ", "=", -130, "(A,N)(N,A)"},
      {"xset s = ABC - BB ;", "a c ", "c", -100, "(N,ABC)"},
      {"xset s = A UNION C ;", "a b c ", "u", -110, "(A,N)(C,N)"},
      {"xset s = ABC + C ;", "", "", 0, ""},
      {"xset s = ABC intersect CA ;", "a c ", "i", -120, "(N,ABC)(N,CA)"},
      {"xset s = SEC x REGN ;", "agr_north man_north agr_south man_south ", "p", -140, ""},
      {"xset s = A + CA ;", "", "", 0, ""},
      {"xset s = CA + BB ;", "c a b ", "u", -112, "(CA,N)(BB,N)"},
  };
  // Puts the new set's number in place of N. It reads NUMST when called, so it must be used before
  // the set is taken out again.
  auto subst = [&](std::string s) {
    std::string r;
    const std::string n = std::to_string(JVINC5::NUMST);
    for (char ch : s) r += ch == 'N' ? n : std::string(1, ch);
    return r;
  };
  for (const Case& c : cases) {
    const int32_t numig0 = JVINC5::NUMIG;
    check(c.stmt);
    ASSERT_FALSE(isfatal(err)) << c.stmt << ": " << err.trimmed();
    if (std::string(c.names).empty()) {
      EXPECT_FALSE(entered()) << c.stmt;
      EXPECT_TRUE(printed(R"( Union is not disjoint since element ")")) << c.stmt;
      EXPECT_TRUE(printed(on_screen("\n   is in both of the sets whose union is being formed.")))
        << c.stmt;
      ZPXCOM::STMTOK = true;
      screen.out.clear();
      // The refused union has left its two subset links in the table, so both counts are put back
      // by hand before the next case.
      JVINC5::NUMSS = 2;
      JVINC5::NUMIG = numig0;
      continue;
    }
    ASSERT_TRUE(entered()) << c.stmt << "\n" << screen.out;
    const int32_t s = JVINC5::NUMST;
    EXPECT_EQ(JVINC5::STELST(s).str(), "f") << c.stmt;
    EXPECT_EQ(JVINC5::STTP(s).str(), "n") << c.stmt;
    EXPECT_EQ(names(s), c.names) << c.stmt;
    EXPECT_EQ(d.construct.str(), c.construct) << c.stmt;
    EXPECT_EQ(d.startcoef, c.code) << c.stmt;
    EXPECT_EQ(d.endcoef, c.code) << c.stmt;
    std::string want = c.subsets;
    for (const auto& [nm, num] : std::vector<std::pair<std::string, int32_t>>{
             {"ABC", abc}, {"CA", ca}, {"BB", bb}, {"A", a}, {"C", c3}}) {
      // Replaces a set name by its number where it stands as a whole word. In "(N,ABC)(N,CA)" the
      // A inside ABC and the one inside CA have a letter beside them and are passed over.
      for (size_t p = want.find(nm); p != std::string::npos; p = want.find(nm, p + 1)) {
        if ((p > 0 && std::isalpha(static_cast<unsigned char>(want[p - 1]))) ||
            (p + nm.size() < want.size() &&
             std::isalpha(static_cast<unsigned char>(want[p + nm.size()]))))
          continue;
        want.replace(p, nm.size(), std::to_string(num));
      }
    }
    EXPECT_EQ(subsets(), subst(want)) << c.stmt;
    const int32_t added = JVINC5::NUMSS - numss0;
    // Each new subset link comes with one entry of type "ss" in the IGTP table, so the two counts
    // must grow by the same amount.
    EXPECT_EQ(JVINC5::NUMIG, numig0 + added) << c.stmt;
    for (int32_t g = numig0 + 1; g <= JVINC5::NUMIG; ++g) EXPECT_EQ(JVINC5::IGTP(g).str(), "ss");
    // A product adds no link, so there is nothing to check in lastss and sscode for it.
    if (added > 0) {
      EXPECT_EQ(d.lastss, JVINC5::NUMSS);
      EXPECT_EQ(d.sscode.str(), "e") << c.stmt;
    }
    --JVINC5::NUMST;
    nelnm = nelnm0;
    JVINC5::NUMSS = 2;
    JVINC5::NUMIG = numig0;
  }
}

TEST_F(SetsFromSetsTest, DisjointUnionReportsEveryCommonElement) {
  check("xset s = ABC + C ;");
  // ABC and C share two elements. The check does not stop at the first, and it reports them in the
  // order and spelling of the second set, hence "B" and not "b".
  EXPECT_EQ(count("Union is not disjoint"), 2);
  EXPECT_LT(screen.out.find(R"(since element "B")"), screen.out.find(R"(since element "c")"))
      << screen.out;
  EXPECT_EQ(subsets(), "(" + std::to_string(abc) + "," + std::to_string(JVINC5::NUMST + 1) +
                           ")(" + std::to_string(c3) + "," + std::to_string(JVINC5::NUMST + 1) +
                           ")")
      << "a failed union still records its subsets";
  // For a set made from two others, startint and endint hold the numbers of the operands, and they
  // are filled in even though the union is refused.
  EXPECT_EQ(d.startint, abc);
  EXPECT_EQ(d.endint, c3);
}

TEST_F(SetsFromSetsTest, OperandsKnownOnlyDuringTheRun) {
  struct Case {
    const char* stmt;
    const char* status;
    const char* eltsrc;
    int32_t szub;
    const char* sscode;
  };
  // The sizes are upper bounds from the operands: a union has 3 + 4 = 7, an intersection the
  // smaller of 4 and 2, a product 3 * 4 = 12, and a complement or equality the size of the first
  // set. An operand of status "u" makes the result "u" too, though the source still names the
  // operation. RD - RD is accepted without a declared link, as a set is a subset of itself.
  const std::vector<Case> cases = {
      {"xset s = RD ;", "=", "u", 3, "e"},
      {"xset s = RD - RD ;", "C", "C", 3, "e"},
      {"xset s = RD union RD2 ;", "U", "U", 7, "e"},
      {"xset s = RD2 intersect A ;", "I", "I", 2, "e"},
      {"xset s = RD x RD2 ;", "p", "p", 12, ""},
      {"xset s = UNK - UNK ;", "u", "C", 5, "C"},
      {"xset s = UNK x RD2 ;", "u", "p", 20, ""},
  };
  for (const Case& c : cases) {
    const int32_t numig0 = JVINC5::NUMIG;
    // Blanked first, so that a letter found after the check was set by this statement and not left
    // from the case before.
    d.sscode.blank_out();
    check(c.stmt);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    ASSERT_TRUE(entered()) << c.stmt << "\n" << screen.out;
    const int32_t s = JVINC5::NUMST;
    EXPECT_EQ(JVINC5::STELST(s).str(), c.status) << c.stmt;
    EXPECT_EQ(d.eltsrc.str(), c.eltsrc) << c.stmt;
    EXPECT_EQ(JVINC5::SZUB(s), c.szub) << c.stmt;
    EXPECT_EQ(d.sscode.trimmed(), c.sscode) << c.stmt;
    // Only a complement's records are reserved now.
    EXPECT_EQ(nelnm, nelnm0 + (c.status[0] == 'C' ? c.szub : 0)) << c.stmt;
    --JVINC5::NUMST;
    nelnm = nelnm0;
    JVINC5::NUMSS = 2;
    JVINC5::NUMIG = numig0;
  }
}

TEST_F(SetsFromSetsTest, ProductTooLargeForThirtyTwoBitsIsRefused) {
  // 70000 * 70000 is 4900000000, above the 32-bit limit of 2147483647. Wrapped to 32 bits it would
  // be 605032704, which looks like a valid size, so the product has to be formed in a wider type
  // before it is tested.
  JVINC5::SZUB(rd) = 70000;
  JVINC5::SZUB(rd2) = 70000;
  check("xset s = RD x RD2 ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(entered());
  EXPECT_TRUE(printed(" The set being formed would have 4900000000 elements.")) << screen.out;
}

TEST_F(SetsFromSetsTest, ProductNamesThatClashAreRefused) {
  // a_b with c and a with b_c both make a_b_c.
  add_set("P", "f", {"a_b", "a"});
  add_set("Q", "f", {"c", "b_c"});
  // With the first set changing fastest the names are a_b_c, a_c, a_b_b_c and again a_b_c. The
  // clash appears at the fourth pair, which is why the message gives number 2 in both sets.
  check("xset s = P x Q ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(entered());
  EXPECT_TRUE(printed(on_screen(
      " Unable to allocate names for elements of Set product."
      "\n [Problem occurs with element \"a\" (number 2) of first"
      "\n   set, and element \"b_c\" (number 2) of second set.]")))
      << screen.out;
  // The code of the operation is already set when the names fail, as it is with the operand
  // numbers of a refused union.
  EXPECT_EQ(d.startcoef, -140);
  EXPECT_EQ(subsets(), "");
}

TEST_F(SetsFromSetsTest, ComplementNeedsADeclaredSubset) {
  // Both elements of CA are in ABC, but no link says so, and the complement goes by declared links
  // and not by comparing names. The new set's own link to ABC is recorded before the refusal, so
  // it is still found in the table.
  check("xset s = ABC - CA ;");
  EXPECT_FALSE(entered());
  EXPECT_TRUE(printed(" Set 'CA' is not a subset of set 'ABC'."));
  EXPECT_EQ(nelnm, nelnm0);
  EXPECT_EQ(subsets(), "(" + std::to_string(JVINC5::NUMST + 1) + "," + std::to_string(abc) + ")");
}

TEST_F(SetsFromSetsTest, ConditionSetsTheConditionFlag) {
  check("xset s = (ALL, c, COM) ;");
  // The flag tells the caller that a condition was met, although the statement itself is refused.
  EXPECT_EQ(d.condition, 1);
  EXPECT_FALSE(entered());
}

TEST_F(SetsFromSetsTest, EqualityTakesTheElementSourceOfItsOperand) {
  // The source letter is taken from the operand's entry in the table. "c" is put there because it
  // differs both from the "u" of SetUp and from the "f" that a list would give.
  eltsrc(a).assign("c");
  check("xset s = A ;");
  ASSERT_TRUE(entered());
  EXPECT_EQ(d.eltsrc.str(), "c");
}

TEST_F(SetsFromSetsTest, FullSubsetTableIsAParameterProblem) {
  // The union needs two links and there is no room for one. Unlike a faulty statement, which just
  // clears STMTOK, a full table is returned as a fatal error.
  JVINC5::NUMSS = JVINC5::MMNSS;
  check("xset s = A union C ;");
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("(Parameter problem with 'MMNSS'.)")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSST)"));
}

// The pass's stand-in SET front end runs the checker: on model sets whose
// elements are unknown during the pass, as on the model's instance, every
// report reaches the terminal and the pass stops the run.
TEST_F(SetCheckerTest, PassReportsSetErrorsOnModelSetsOfUnknownElements) {
  JVINC5::NUMST = JVINC5::NUMSS = JVINC5::NUMIG = 0;  // no model sets but these
  add_set("AREA", "u", {});
  add_set("WARE", "u", {});
  // The method line is not a SET statement and must be passed over. The two xset lines after it
  // are both wrong, so the pass has to go on after the first error to report the second.
  store({"method = euler ;", "xset ZONES = AREA UNION WARE ;", "xset sum (z1) ;"});
  int32_t exsun = 0, hasxtr = 0, nfl = 0, ndsp = 0, ncsr = 0;
  bool exsopn = false;
  static ModelTables mt;
  ZVPEAC(exsun, exsopn, hasxtr, true, nfl, nelnm, ndsp, ncsr, mt, el2, err);
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  const std::string& out = screen.out;
  const size_t area =
      out.find(on_screen(" Sets in set union/intersect statements must have element names."
                         "\n   But the earlier set 'AREA' has unknown elements."));
  const size_t ware =
      out.find(on_screen(" Sets in set union/intersect statements must have element names."
                         "\n   But this set 'WARE' has unknown elements."));
  const size_t sum = out.find(" SUM is reserved as an operator. It cannot be used as a SET name.");
  const size_t stop = out.find("%% Stopping because errors have been found in");
  // A text that was not found has the position npos, the largest value there is, so these checks
  // must come before the comparisons of order.
  ASSERT_NE(area, std::string::npos) << out;
  ASSERT_NE(ware, std::string::npos) << out;
  ASSERT_NE(sum, std::string::npos) << out;
  ASSERT_NE(stop, std::string::npos) << out;
  EXPECT_LT(area, ware);
  EXPECT_LT(ware, sum);
  EXPECT_LT(sum, stop);
  // AREA and WARE are still the only sets, so neither faulty statement was entered.
  EXPECT_EQ(JVINC5::NUMST, 2);
}

TEST_F(SetCheckerTest, PassEntersASoundSetAndLeavesItsAction) {
  JVINC5::NUMST = JVINC5::NUMSS = JVINC5::NUMIG = 0;  // no model sets but these
  store({"xset s (a, b) ;"});
  const int32_t before = nelnm;
  int32_t exsun = 0, hasxtr = 0, nfl = 0, ndsp = 0, ncsr = 0;
  bool exsopn = false;
  static ModelTables mt;
  ZVPEAC(exsun, exsopn, hasxtr, true, nfl, nelnm, ndsp, ncsr, mt, el2, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  // One sound statement makes the pass report that there is something to carry out, and the set
  // with its two names stays in the tables.
  EXPECT_EQ(hasxtr, 1);
  EXPECT_EQ(JVINC5::NUMST, 1);
  EXPECT_EQ(nelnm, before + 2);
  // With an action recorded, the EXS file is left open for the run that would follow, so the test
  // closes and deletes it. A separate error text keeps a failure here out of err.
  if (exsopn) {
    ErrText e;
    CLSEQ(exsun, "delete", e);
  }
}

}  // namespace
}  // namespace qm::extrastest
