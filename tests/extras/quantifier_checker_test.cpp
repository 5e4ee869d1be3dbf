// The quantifier checker: accepted forms and their records, the refused
// condition, wrong tokens in each place, unknown sets.
#include "extras/quantifier_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

using QuantifierTest = StatementChecksTest;

// Two quantifiers of one statement are read by two calls, the second carrying on where the first
// stopped. The indexes stay active together, so c takes place 1 and r place 2, each with its set
// number in INSKST.
TEST_F(QuantifierTest, AcceptedInAnyCaseWithItsRecords) {
  statement("xwrite (all, c, COM)(ALL,r,reg) C(c,r) ;");
  buf(1).assign("XBWR");
  nrec = 1;
  quantifier();
  EXPECT_FALSE(qsyn);
  EXPECT_EQ(qidx.trimmed(), "c");
  EXPECT_EQ(qidxno, 1);
  EXPECT_EQ(qsetno, com);
  quantifier();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(qsetno, reg);
  EXPECT_EQ(qset.trimmed(), "reg");
  EXPECT_EQ(act.TPINSK, 2);
  EXPECT_EQ(act.INSKST(1), com);
  EXPECT_EQ(act.INSKST(2), reg);
  EXPECT_EQ(records(), "XBWR|OALL|I1  |S1  |OALL|I2  |S2  |");
  token();
  EXPECT_EQ(tok(), "C") << "the token after the quantifier";
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

// A condition is a semantic refusal, not a syntax error: qcond is set while qsyn stays false and
// err stays blank. The pass is still marked as failed through PASSOK, and nothing is added to the
// buffer.
TEST_F(QuantifierTest, ConditionIsRefusedWithoutRecords) {
  statement("xwrite (ALL, c, COM : x(c) > 0) C ;");
  quantifier();
  EXPECT_TRUE(printed(" Conditionals not allowed here.")) << screen.out;
  EXPECT_TRUE(qcond);
  EXPECT_FALSE(qsyn);
  EXPECT_EQ(nrec, 0);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(ZPXCOM::PASSOK);
}

TEST_F(QuantifierTest, WrongTokensNameWhatWasExpected) {
  // The cases break the quantifier one place further along each time, from the opening parenthesis
  // to the closing one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xwrite C ;", "("},
      {"xwrite (EACH, c, COM) C ;", "ALL"},
      {"xwrite (ALL c, COM) C ;", ","},
      {"xwrite (ALL, 1, COM) C ;", "index name"},
      {"xwrite (ALL, c COM) C ;", ","},
      {"xwrite (ALL, c, 5) C ;", "set name"},
      {"xwrite (ALL, c, COM; C ;", ")"},
  };
  for (const auto& [st, expected] : cases) {
    // A case that gets past the index name leaves c active, so the count is cleared to make the
    // final value of 1 belong to the last case alone.
    act.TPINSK = 0;
    statement(st);
    quantifier();
    EXPECT_TRUE(qsyn) << st;
    EXPECT_FALSE(qend) << st;
    EXPECT_TRUE(printed(" Expecting '" + expected + "' as part of a quantifier.")) << st
                                                                                   << screen.out;
    EXPECT_TRUE(printed("Semantic error in Command file statement number 1")) << st;
    EXPECT_EQ(nrec, 0);
  }
  EXPECT_EQ(act.TPINSK, 1) << "c stays active after the last case";
}

TEST_F(QuantifierTest, EndAndErrorTokens) {
  // Here the text runs out where a comma is due, so qend is set along with qsyn. In the cases
  // above a wrong token stood there and qend stayed false.
  statement("xwrite (ALL, c");
  quantifier();
  EXPECT_TRUE(qsyn);
  EXPECT_TRUE(qend) << "the statement ended";
  EXPECT_TRUE(printed(" Expecting ',' as part of a quantifier."));
  act.TPINSK = 0;
  statement("xwrite (ALL, c, \"COM) C ;");
  quantifier();
  EXPECT_TRUE(qsyn);
  EXPECT_EQ(count(" Expecting 'set name' as part of a quantifier."), 1);
  EXPECT_EQ(count("Semantic error"), 1) << "the tokeniser's report only" << screen.out;
}

TEST_F(QuantifierTest, UnknownSetGoesOn) {
  // An unknown set does not break the syntax: the quantifier is read to its closing parenthesis
  // and c still becomes active, with -1 as its set in INSKST while qsetno is 0.
  statement("xwrite (ALL, c, NOSUCH) C(c) ;");
  quantifier();
  EXPECT_FALSE(qsyn);
  EXPECT_EQ(qsetno, 0);
  EXPECT_EQ(act.INSKST(1), -1);
  EXPECT_TRUE(printed(" Unknown set."));
  EXPECT_EQ(nrec, 0) << "no records once the pass has an error";
  token();
  EXPECT_EQ(tok(), "C");
}

}  // namespace
}  // namespace qm::extrastest
