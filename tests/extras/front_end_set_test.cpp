// The SET front end: the values-assigned checks of the coefficients a set
// depends on, the group records, and the actions written (the set's, then
// those of the subsets it implies) with the subset map starts they move.
#include "extras/front_end_set.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exs_reader.hpp"
#include "files/record_layout.hpp"
#include "runctl/line_output.hpp"
#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

class FrontEndSetTest : public StatementChecksTest {
protected:
  void SetUp() override {
    StatementChecksTest::SetUp();
    KQUNIT("new", exsun, err);
    ASSERT_EQ(records::open(exsun, dir.path() + "/model.exs", unitio::Access::create), 0);
    mt.cs = cs;
    nsz = coef("nsz");
    nt1 = coef("NT1");
    nt2 = coef("NT2");
    JVINC5::SSMPST(JVINC5::NUMSS + 1) = 10;
    numss0 = JVINC5::NUMSS;
  }
  int32_t coef(const char* name) {
    const int32_t c = ++mt.cs.NUMCS;
    mt.cs.CSNM(c).assign(name);
    mt.cs.CSTP(c).assign("i");
    mt.cs.CNIN(c) = 0;
    mt.cs.CSDI(c) = 0;
    mt.cs.CSOW(c) = 0;
    mt.cs.CSAS(c).assign("a");
    return c;
  }
  // One statement through the front end, its group opened as the pass does.
  void run(const std::string& stmt) {
    statement(stmt);
    JVINC5::IGTP(++JVINC5::NUMIG).assign("st");
    g0 = JVINC5::NUMIG;
    ZPXCOM::NSSBEF = JVINC5::NUMSS;
    ZVPEST(exsun, 0, nelnm, mt, ncsrus, sc, hasxtr, err);
  }
  // The codes of the actions written, in order.
  std::string codes() {
    EXPECT_EQ(records::rewind(exsun), 0);
    ExsReader r(exsun);
    std::istringstream in(r.all());
    std::string line, out;
    while (std::getline(in, line)) out += line.substr(0, 2) + " ";
    return out;
  }
  static int32_t KQWRN_count() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }
  ModelTables mt;
  int32_t exsun = 0, nsz = 0, nt1 = 0, nt2 = 0, g0 = 0, ncsrus = 0, hasxtr = 0, numss0 = 0;
};

TEST_F(FrontEndSetTest, ImpliedSubsetsGetActionsAndMaps) {
  struct Case {
    const char* stmt;
    const char* codes;
    int32_t subsets, mapend;
  } cases[] = {
      {"xset u = com union reg ;", "st ss ss ", 2, 14},
      {"xset c = com - scom ;", "st ss ", 1, 11},
      {"xset s1 = com ;", "st ss ss ", 2, 14},
      {"xset p = com x reg ;", "st ", 0, 10},
      {"xset plain (a, b, c) ;", "st ", 0, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    run(c.stmt);
    ASSERT_FALSE(isfatal(err)) << c.stmt << err.trimmed();
    ASSERT_TRUE(ZPXCOM::STMTOK) << c.stmt << screen.out;
    EXPECT_EQ(hasxtr, 1) << c.stmt;
    EXPECT_EQ(codes(), c.codes) << c.stmt;
    EXPECT_EQ(JVINC5::NUMSS, numss0 + c.subsets) << c.stmt;
    EXPECT_EQ(JVINC5::SSMPST(JVINC5::NUMSS + 1), c.mapend) << c.stmt;
    for (int32_t g = g0; g <= JVINC5::NUMIG; ++g) EXPECT_EQ(JVINC5::NCSRIG(g), 0) << c.stmt;
  }
}

TEST_F(FrontEndSetTest, UnionWritesTheFirstOperandsSubsetFirst) {
  run("xset u = com union reg ;");
  ASSERT_TRUE(ZPXCOM::STMTOK) << screen.out;
  EXPECT_EQ(JVINC5::SSLTSN(numss0 + 1), com);
  EXPECT_EQ(JVINC5::SSLTSN(numss0 + 2), reg);
  EXPECT_EQ(JVINC5::SSMPST(numss0 + 2), 12);
}

TEST_F(FrontEndSetTest, SizeCoefficientByValuesAssigned) {
  // All values: one group record, accepted.
  run("xset big size nsz ;");
  ASSERT_TRUE(ZPXCOM::STMTOK) << screen.out;
  EXPECT_EQ(JVINC5::NCSRIG(g0), 1);
  EXPECT_EQ(JVINC5::CSRIG(ncsrus), nsz);
  EXPECT_EQ(codes(), "st ");

  // Only some: the warning, one count, accepted with the "W-" string.
  SetUp();
  mt.cs.CSAS(nsz).assign("s");
  const int32_t before = KQWRN_count();
  run("xset big size nsz ;");
  EXPECT_TRUE(ZPXCOM::STMTOK) << screen.out;
  EXPECT_EQ(err.trimmed(), R"(W-Only some values assigned to coefficient in "extra" set statement)");
  EXPECT_TRUE(printed("Coefficient 'nsz' used in \"extra\" statement to define set 'big'."));
  EXPECT_TRUE(printed("%%WARNING Only some values have been assigned to this coefficient."));
  EXPECT_EQ(KQWRN_count(), before + 1);
  EXPECT_EQ(hasxtr, 1);

  // None: rejected, no action.
  SetUp();
  hasxtr = 0;
  mt.cs.CSAS(nsz).assign("n");
  run("xset big size nsz ;");
  EXPECT_FALSE(ZPXCOM::STMTOK);
  EXPECT_FALSE(ZPXCOM::PASSOK);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(printed("%% Semantic problem. No values have been assigned to this coefficient."));
  EXPECT_EQ(hasxtr, 0);
  EXPECT_EQ(codes(), "");

  // Any other status is an internal error.
  SetUp();
  mt.cs.CSAS(nsz).assign("?");
  run("xset big size nsz ;");
  EXPECT_TRUE(isfatal(err));
}

TEST_F(FrontEndSetTest, IntertemporalSetRecordsStartThenEnd) {
  run("xset (intertemporal) yrs maximum size 9 (p[NT1] - p[NT2]) ;");
  ASSERT_TRUE(ZPXCOM::STMTOK) << screen.out;
  ASSERT_EQ(JVINC5::NCSRIG(g0), 2);
  EXPECT_EQ(JVINC5::CSRIG(ncsrus - 1), nt1);
  EXPECT_EQ(JVINC5::CSRIG(ncsrus), nt2);
  const int32_t s = JVINC5::NUMST;
  EXPECT_EQ(JVINC5::STISCN(s), nt1);
  EXPECT_EQ(JVINC5::STIECN(s), nt2);
  EXPECT_EQ(JVINC5::STISTM(s).trimmed(), "p");

  // Both without values: each reported, no action.
  SetUp();
  mt.cs.CSAS(nt1).assign("n");
  mt.cs.CSAS(nt2).assign("n");
  run("xset (intertemporal) yrs maximum size 9 (p[NT1] - p[NT2]) ;");
  EXPECT_FALSE(ZPXCOM::STMTOK);
  EXPECT_EQ(count("No values have been assigned"), 2);
  EXPECT_EQ(codes(), "");
}

}  // namespace
}  // namespace qm::extrastest
