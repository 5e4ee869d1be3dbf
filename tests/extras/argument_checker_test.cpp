// The argument checker after (ALL,c,COM)(ALL,r,REG): accepted lists and
// their records, sets that do not fit, counts, repeats, inactive indices,
// offsets, quoted elements, lists without a closing bracket, names that are
// neither coefficient nor variable.
#include "extras/argument_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

// Each test first reads a statement with through_name(), which stops just after the coefficient
// name, and then calls arguments(), which reads the list from there. The order matters, since the
// list is checked against the indices that the quantifiers have made active.
class ArgumentTest : public StatementChecksTest {
protected:
  // The statement read through its quantifiers and the coefficient name.
  void through_name(const std::string& st) {
    // The look ahead with ZPSIQ stands between ZPSSRP and ZPSRRP, and ZPSRRP runs before isq is
    // tested. So the last pass, which finds no quantifier, is closed in the same way before the
    // name is read.
    statement(st);
    while (true) {
      ZPSSRP();
      bool bad = false, isq = false;
      ZPSIQ(3, bad, isq, sc, err);
      ZPSRRP(err);
      if (!isq) break;
      quantifier();
      ASSERT_FALSE(qsyn) << st;
    }
    token();  // the name
    // Output up to here is dropped, so that a later look at screen.out sees the messages of the
    // argument list alone.
    screen.out.clear();
  }
  // A test passes coef 1 for the coefficient C, and 0 with a blank ref for a name that is neither
  // coefficient nor variable.
  void arguments(int32_t coef, const char* ref = "c") {
    ZPSGA("wr", coef, ref, end, synerr, args, cs, innames, act, kMMREC, nrec, buf, nelnm, sc,
          err);
  }
  // One letter for each argument, 'i' for an index and 'e' for an element. args.count can go past
  // the ten that are recorded (11 and 21 below), hence the cap.
  std::string kinds() const {
    std::string k;
    for (int32_t i = 1; i <= std::min(args.count, 10); ++i) k += args.kind(i).str();
    return k;
  }
  bool end = false, synerr = false;
  CheckedArguments args;
};

TEST_F(ArgumentTest, IndicesOverTheArgumentSets) {
  through_name("xwrite (ALL,c,COM)(ALL,r,REG) C(c,r) to terminal ;");
  // Taken after the quantifiers, because they write records too; the difference is then what the
  // list alone adds.
  const int32_t before = nrec;
  arguments(1);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(synerr);
  EXPECT_EQ(args.count, 2);
  EXPECT_EQ(kinds(), "ii");
  EXPECT_EQ(args.num(1), 1);
  EXPECT_EQ(args.num(2), 2);
  // 'a' means that the arguments cover the whole of the coefficient; a subset or a single element
  // gives 's'.
  EXPECT_EQ(args.whole.str(), "a");
  EXPECT_EQ(nrec, before + 2);
  EXPECT_EQ(buf(before + 1).str() + buf(before + 2).str(), "I1  I2  ");
  EXPECT_TRUE(screen.out.empty()) << screen.out;
  token();
  EXPECT_EQ(tok(), "to") << "the token after the list";

  // The fixture keeps its active indices from one statement to the next, so they are dropped
  // before c and r are quantified again.
  act.TPINSK = 0;
  through_name("xwrite (ALL,c,COM)(ALL,r,REG) C(C,R) ;");
  arguments(1);
  EXPECT_EQ(args.whole.str(), "a");
  EXPECT_TRUE(screen.out.empty()) << "index names in any case";

  act.TPINSK = 0;
  through_name("xwrite (ALL,s,SCOM)(ALL,r,REG) C(s,r) ;");
  arguments(1);
  EXPECT_EQ(args.whole.str(), "s") << "a part of C";
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

TEST_F(ArgumentTest, SemanticFaults) {
  struct Case {
    std::string list;
    std::vector<std::string> messages;
    int32_t added;  // records written before the first error
  };
  // One fault can bring several messages: in C(c,c) the second c is a repeat, ranges over COM
  // where REG is wanted, and leaves r unused. The first c was good, so one record is added. An
  // offset of 0 is refused like any other.
  const std::vector<Case> cases = {
      {"C(r,c)",
       {" Expected index to range over (a subset of) 'COM'.",
        " Expected index to range over (a subset of) 'REG'."}, 0},
      {"C(c)", {" Expected 2 argument(s), but found 1.", " ALL index 'r           ' expected"}, 1},
      {"C",
       {" ALL index 'c           ' expected in one argument.",
        " ALL index 'r           ' expected in one argument."}, 0},
      {"C(c,c)",
       {" Repeated indices not allowed here.", " Expected index to range over (a subset of) 'REG'.",
        " ALL index 'r           ' expected"}, 1},
      {"C(k,r)", {" Index is not active.", " ALL index 'c           ' expected"}, 0},
      {"C(c+1,r)",
       {" Index offsets [that is, index+integer or index-integer] are not allowed",
        "in a READ, WRITE, DISPLAY, nor on the LHS of a FORMULA(INITIAL).",
        " Index offsets only allowed for indices ranging over an intertemporal set."}, 0},
      {"C(c+0,r)", {" Index offsets [that is, index+integer or index-integer] are not allowed"}, 0},
      {"C(c+x,r)",
       {" Index offsets [that is, index+integer", " Expecting an integer as part of intertemporal index."}, 0},
      {"C(c+99999999999,r)",
       {" Index offsets [that is, index+integer", " Index offset too large: at most 2147483647.",
        " Index offsets only allowed for indices ranging over"}, 0},
      {"C(c,\"japan\")", {" Expected an element of the set 'REG'.", " ALL index 'r"}, 1},
  };
  for (const Case& c : cases) {
    act.TPINSK = 0;
    nrec = 0;
    through_name("xwrite (ALL,c,COM)(ALL,r,REG) " + c.list + " to terminal ;");
    const int32_t before = nrec;
    arguments(1);
    // Semantic faults are only printed: err stays blank, synerr stays false and reading goes on to
    // the end of the list.
    ASSERT_TRUE(err.blank()) << c.list << err.trimmed();
    EXPECT_FALSE(synerr) << c.list;
    for (const auto& m : c.messages) EXPECT_TRUE(printed(m)) << c.list << ": " << m << screen.out;
    EXPECT_EQ(args.whole.str(), c.list == "C" ? "a" : "s") << c.list;
    // Records stop at the first error, though checking does not: in C(k,r) the good r after the
    // inactive k adds none.
    EXPECT_EQ(nrec - before, c.added) << c.list;
    if (c.list == "C(k,r)") {
      EXPECT_EQ(kinds(), "ii");
      EXPECT_EQ(args.num(1), 0) << "an inactive index is recorded as 0";
    }
    token();
    EXPECT_EQ(tok(), "to") << c.list;
  }
}

TEST_F(ArgumentTest, CountIsReportedAtTheClosingBracket) {
  // The closing bracket is character 34: the quantifiers end at 29, and "C(c)" fills 31 to 34.
  through_name("xwrite (ALL,c,COM)(ALL,r,REG) C(c) ;");
  arguments(1);
  EXPECT_TRUE(printed("character number 34.")) << screen.out;
}

TEST_F(ArgumentTest, ElementArgument) {
  through_name("xwrite (ALL,c,COM) C(c,\"eu\") ;");
  const int32_t before = nrec;
  arguments(1);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(kinds(), "ie");
  EXPECT_EQ(args.num(2), 2);
  EXPECT_EQ(args.whole.str(), "s");
  EXPECT_EQ(nrec, before + 3);
  // An index takes one record and an element two, its own number and that of a set, so this list
  // adds three.
  EXPECT_EQ(buf(before + 1).str() + buf(before + 2).str() + buf(before + 3).str(), "I1  E2  S2  ");
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

TEST_F(ArgumentTest, SyntaxFaults) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C(c r)", " Expecting ',' or ')' to end an argument."},
      {"C()", " Expecting a set mapping, index or element name."},
      {"C(m(c),r)", " Expecting ',' or ')' to end an argument."},
      {"C(1,r)", " Expecting a set mapping, index or element name."},
  };
  // Unlike a semantic fault, a syntax fault sets synerr and skips the checks for unused indices,
  // even for C(), which uses neither c nor r.
  for (const auto& [list, message] : cases) {
    act.TPINSK = 0;
    through_name("xwrite (ALL,c,COM)(ALL,r,REG) " + list + " ;");
    arguments(1);
    EXPECT_TRUE(synerr) << list;
    EXPECT_TRUE(printed(message)) << list << screen.out;
    EXPECT_EQ(count("ALL index"), 0) << "no end checks";
  }
  act.TPINSK = 0;
  // The text runs out after the comma, so end is set as well as synerr.
  through_name("xwrite (ALL,c,COM) C(c,");
  arguments(1);
  EXPECT_TRUE(synerr);
  EXPECT_TRUE(end);
}

TEST_F(ArgumentTest, ElevenArguments) {
  // The eleventh argument brings the message on the limit once, and is still counted.
  through_name("xwrite (ALL,c,COM)(ALL,r,REG) C(c,r,c,c,c,c,c,c,c,c,c) ;");
  arguments(1);
  EXPECT_EQ(count(" Number of arguments must not exceed 10."), 1) << screen.out;
  EXPECT_TRUE(printed(" Expected 2 argument(s), but found 11."));
  EXPECT_EQ(args.count, 11);
}

TEST_F(ArgumentTest, NeitherCoefficientNorVariableTakesTwentyArguments) {
  std::string list = "c,r";
  // Nineteen elements after c and r make 21 arguments, one more than the limit for such a name.
  for (int32_t k = 3; k <= 21; ++k) list += ",\"x\"";
  through_name("xwrite (ALL,c,COM)(ALL,r,REG) Q(" + list + ") ;");
  arguments(0, " ");
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(args.count, 21);
  EXPECT_EQ(count(" Number of arguments must not exceed 20."), 1) << screen.out;
  EXPECT_EQ(count("Semantic error"), 1) << "no set, element or count checks";
  EXPECT_EQ(kinds(), "iieeeeeeee") << "ten recorded";
}

TEST_F(ArgumentTest, RunTimeElementMakesItsSet) {
  // With this status the elements of REG are not known until run time, so "brazil" is not refused
  // as "japan" is above. A set named after it is added instead, and the last record points to that
  // set.
  JVINC5::STELST(reg).assign("r");
  through_name("xwrite (ALL,c,COM) C(c,\"brazil\") ;");
  const int32_t sets = JVINC5::NUMST;
  const int32_t before = nrec;
  arguments(1);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(JVINC5::NUMST, sets + 1);
  EXPECT_EQ(JVINC5::STNM(sets + 1).trimmed(), "S@brazil");
  EXPECT_EQ(buf(before + 3).str(), "S" + std::to_string(sets + 1) + "  ");
}

TEST_F(ArgumentTest, StatementsTypedIntoACommandFile) {
  // As a user writes them, stored by the Command-file reader.
  read_command_file(
      "! extra statements\n"
      "xwrite (all, c, COM) (all, r, REG)\n   C(c, r) to terminal ;\n"
      "xdisplay (all,c,COM) C(c,\"usa\") ;\n");
  ASSERT_EQ(KQCM::NCM, 2);
  std::vector<std::string> seen;
  for (int32_t num = 1; num <= 2; ++num) {
    sc = begin(num);
    token();
    act.TPINSK = 0;
    // Cleared before the quantifiers here, so the totals below include their records.
    nrec = 0;
    for (;;) {
      ZPSSRP();
      bool bad = false, isq = false;
      ZPSIQ(3, bad, isq, sc, err);
      ZPSRRP(err);
      if (!isq) break;
      quantifier();
    }
    token();
    arguments(1);
    seen.push_back(kinds() + args.whole.str() + std::to_string(nrec));
  }
  // Three records for each quantifier: 2 * 3 and two indices make 8, then 3 and an index (1) and
  // an element (2) make 6.
  EXPECT_EQ(seen, (std::vector<std::string>{"iia8", "ies6"})) << screen.out;
}

}  // namespace
}  // namespace qm::extrastest
