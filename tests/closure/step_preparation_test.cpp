// The preparation of a solve: column letters of the total and of two
// subtotals, the shock vectors of the three right-hand sides for the step
// kinds, the LHS column map, the needed flags, and the failures of the
// subtotal work file and of the sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure/complementarity_runs.hpp"
#include "closure/step_preparation.hpp"
#include "closure_fixture.hpp"
#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"

namespace qm {
namespace {

using closuretest::ClosureTest;
using closuretest::names15;

// Condensed variables a (2 components), b (3), $del_Newton (1), d (1):
// columns a1 a2 b1 b2 b3 N d.  Endogenous: a1.  Shocked: a2 (4), b1 (6),
// b3 (8), $del_Newton (0).  Subtotal 1 sums over b1 and b3, subtotal 2
// over a2.  Model variables: a, a backsolved one, b, $del_Newton, d.
class StepPreparation : public ClosureTest {
protected:
  void SetUp() override {
    CPRUNW::reset();
    swk = binary("run.swk", unitio::Access::create);
    const float shocks[4] = {4, 6, 8, 0};
    ASSERT_EQ(records::write(swk, "SHOC", 4), 0);
    WR1R1B(swk, 4, shocks, 1, 4, 8000, "    ", err);
    sbt = binary("run.sbt", unitio::Access::create);
    write_subtotal(1, {0, 2, 0, 0}, {1, 3});
    write_subtotal(2, {1, 0, 0, 0}, {2});
    ASSERT_TRUE(err.blank());
    shenv.fill('?');
    xshock.fill(99.0f);
    xshoc2.fill(99.0f);
    xshoc3.fill(99.0f);
    cumcol.fill(5.0f);
    mstsol.fill(5.0f);
    needed.fill(' ');

    a.NROW = 1;
    a.NCOL = 7;
    a.swkunit = swk;
    a.nsteps = 2;
    a.NMSOL = 2;
    a.MSTSL = Arr<const int32_t>(mstsl, 3);
    a.METHOD = "euler";
    a.NVAR = 4;
    a.sizes = Arr<const int32_t>(sizes, 4);
    a.types = Arr<const char>(types, 4);
    a.names = &names;
    a.MMLIST = 10;
    a.exocounts = Arr<const int32_t>(exoc, 4);
    a.EXLST = Arr<const int32_t>(exol, 10);
    a.endcounts = Arr<const int32_t>(endc, 4);
    a.shkcounts = Arr<const int32_t>(shkc, 4);
    a.SHLST = Arr<const int32_t>(shkl, 10);
    a.MMSHK = 4;
    a.TSHOCK = &tshock;
    a.SHOCK = shock.view();
    a.MMNROW = 2;
    a.CUMCOL = cumcol.view();
    a.MBNCOL = 2;
    a.MSTSOL = mstsol.view();
    a.MMNCOL = 8;
    a.SHENV = shenv.view();
    a.XSHOCK = xshock.view();
    a.LHSMAP = lhsmap.view();
    a.XSHOC2 = xshoc2.view();
    a.XSHOC3 = xshoc3.view();
    a.NUMVC = 5;
    a.VCST = Arr<const char>(vcst, 5);
    a.needed = needed.view();
    a.DEBG = Arr<const int32_t>(debg, 200);
    a.MMSBT = 2;
    a.NSUBTO = 2;
    a.sbtunit = sbt;
    a.SBLIST = sblist.view();
    a.subcounts = subcounts.view();
    a.desc = desc.ref();
    a.TSUBLI = &tsubli;
    a.reduced = 1;
  }
  void write_subtotal(int32_t k, std::vector<int32_t> counts, std::vector<int32_t> list) {
    const int32_t t = static_cast<int32_t>(list.size());
    const Text<77> d("subtotal " + std::to_string(k));
    ASSERT_EQ(records::write(sbt, {{"    ", 4}, {&k, 4}}), 0);
    ASSERT_EQ(records::write(sbt, {{"    ", 4}, {d.data(), 77}}), 0);
    ASSERT_EQ(records::write(sbt, {{"    ", 4}, {&t, 4}}), 0);
    WR1I1B(sbt, 4, counts.data(), 1, 4, 8000, "    ", err);
    WR1I1B(sbt, 10, list.data(), 1, t, 8000, "    ", err);
  }
  std::string letters(int32_t j) const {
    std::string s;
    for (int32_t i = 1; i <= 7; ++i) s += shenv(i, j);
    return s;
  }
  std::vector<float> vec(const Array<float>& x) const {
    std::vector<float> v;
    for (int32_t i = 1; i <= 7; ++i) v.push_back(x(i));
    return v;
  }
  std::string needs() const { return std::string(needed.data(), 5); }

  int32_t swk = 0, sbt = 0;
  int32_t mstsl[3] = {2, 4, 0};
  int32_t sizes[4] = {2, 3, 1, 1};
  char types[4] = {'c', 'c', 'c', 'c'};
  CharArray names = names15({"a", "b", "$del_Newton", "d"});
  int32_t exoc[4] = {1, 3, 1, 1}, exol[10] = {2};
  int32_t endc[4] = {1, 0, 0, 0};
  int32_t shkc[4] = {1, 2, 1, 0}, shkl[10] = {2, 1, 3};
  char vcst[5] = {'c', 'b', 'c', 'c', 'c'};
  int32_t debg[200] = {};
  int32_t tshock = 0, tsubli = -1;
  Array<float> shock{{4}}, xshock{{8}}, xshoc2{{8}}, xshoc3{{8}};
  Array<float> cumcol{{1, 2}, {0, 2}}, mstsol{{1, 2}, {0, 2}, {1, 3}};
  Array<char> shenv{{1, 8}, {0, 2}}, needed{{5}};
  Array<int32_t> lhsmap{{8}}, sblist{{10}}, subcounts{{4}};
  Text<77> desc;
  StepPrepArgs a;
};

TEST_F(StepPreparation, FirstSolveBuildsLettersVectorsMapAndFlags) {
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_EQ(letters(0), "nssxssx");
  EXPECT_EQ(letters(1), "nxsxsxx") << "a2 is not summed over by subtotal 1";
  EXPECT_EQ(letters(2), "nsxxxxx");
  EXPECT_EQ(vec(xshock), (std::vector<float>{0, 2, 3, 0, 4, 0, 0}));
  EXPECT_EQ(vec(xshoc2), (std::vector<float>{0, 1, 1.5f, 0, 2, 0, 0}));
  EXPECT_EQ(vec(xshoc3), (std::vector<float>(7, 0.0f))) << "one more solution: zeroed only";
  EXPECT_EQ(lhsmap(1), 1);
  for (int32_t i = 2; i <= 7; ++i) EXPECT_EQ(lhsmap(i), 0) << i;
  EXPECT_EQ(needs(), "ynyyn");
  for (int32_t j = 0; j <= 2; ++j) {
    EXPECT_EQ(cumcol(1, j), 0.0f);
    EXPECT_EQ(mstsol(1, j, 2), 0.0f);
    EXPECT_EQ(mstsol(1, j, 3), 5.0f) << "slab 3 is not cleared";
    EXPECT_EQ(cumcol(2, j), 5.0f) << "beyond NROW";
  }
  EXPECT_EQ(tsubli, 1);
  EXPECT_EQ(desc.trimmed(), "subtotal 2");
  EXPECT_EQ(tshock, 4);
}

// The shocks taken whole (for a modified system, which makes the run one
// Euler step): the shocks as read, beside the step's shares, also in the
// approximate complementarity run; their right-hand sides cleared.
TEST_F(StepPreparation, TheShocksTakenWholeStandBesideTheSharesOfTheStep) {
  Array<float> xwhole{{8}}, whole{{1, 2}, {0, 2}};
  xwhole.fill(99.0f);
  whole.fill(5.0f);
  a.whole = 1;
  a.XWHOLE = xwhole.view();
  a.WHOLE = whole.view();
  for (const int32_t approx : {0, 1}) {
    SCOPED_TRACE(approx);
    CPRUNW::CPCASE = approx;
    CPRUNW::CPSLEN = 0.25;
    ZVPRS(a, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << out();
    EXPECT_EQ(vec(xwhole), (std::vector<float>{0, 4, 6, 0, 8, 0, 0}));
    if (approx == 0) {
      EXPECT_EQ(vec(xshock), (std::vector<float>{0, 2, 3, 0, 4, 0, 0}));
    }
    EXPECT_EQ(CPRUNW::CPCASE, approx);
    for (int32_t j = 0; j <= 2; ++j) {
      EXPECT_EQ(whole(1, j), 0.0f);
      EXPECT_EQ(whole(2, j), 5.0f) << "beyond NROW";
    }
  }
  CPRUNW::CPCASE = 0;
}

// Reduced and full mode give the same right-hand sides: the Newton term
// alone ("n") or on top of the usual shares ("c"), in every shock vector.
TEST_F(StepPreparation, NewtonCorrectionsInEveryShockVector) {
  a.kind = 'n';
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(vec(xshock), (std::vector<float>{0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(vec(xshoc2), (std::vector<float>{0, 0, 0, 0, 0, 1, 0}));
  a.kind = 'c';
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(vec(xshock), (std::vector<float>{0, 2, 3, 0, 4, 1, 0}));
  EXPECT_EQ(vec(xshoc2), (std::vector<float>{0, 1, 1.5f, 0, 2, 1, 0}));
}

// A later solve of the pass: the shock of the step, the other vectors kept.
TEST_F(StepPreparation, LaterSolveLeavesTheFirstStepVectorsOfTheOtherSolutions) {
  a.solve = 2;
  a.step = 2;
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(vec(xshock), (std::vector<float>{0, 2, 3, 0, 4, 0, 0}));
  EXPECT_EQ(xshoc2(2), 99.0f);
  EXPECT_EQ(mstsol(1, 0, 2), 5.0f);
}

// Without either flag: letters only; needed flags never built take their
// default.
TEST_F(StepPreparation, WithoutEitherFlagOnlyTheLettersAreRebuilt) {
  a.reduced = 0;
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(letters(0), "nssxssx");
  EXPECT_EQ(letters(2), "nsxxxxx");
  EXPECT_EQ(xshock(2), 99.0f);
  EXPECT_EQ(lhsmap(1), 0);
  EXPECT_EQ(cumcol(1, 0), 5.0f);
  EXPECT_EQ(needs(), "ynyyy");
  needed(5) = 'n';
  ZVPRS(a, err);
  EXPECT_EQ(needs(), "ynyyn") << "built flags are kept";
}

// A fully shocked variable uses no list entries; the later partly shocked
// one still finds its own.
TEST_F(StepPreparation, WholeVariablesTakeTheirShocksInComponentOrder) {
  shkc[0] = 2;  // a1 and a2: list {1, 3} of b follows
  shkl[0] = 1;
  shkl[1] = 3;
  endc[0] = 0;
  exoc[0] = 2;
  a.NSUBTO = 0;
  records::rewind(swk);
  const float shocks[5] = {2, 4, 6, 8, 0};
  ASSERT_EQ(records::write(swk, "SHOC", 4), 0);
  WR1R1B(swk, 5, shocks, 1, 5, 8000, "    ", err);
  a.MMSHK = 5;
  Array<float> s5{{5}};
  a.SHOCK = s5.view();
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(letters(0), "sssxssx");
  EXPECT_EQ(vec(xshock), (std::vector<float>{1, 2, 3, 0, 4, 0, 0}));
  EXPECT_EQ(shenv(1, 1), '?') << "no subtotal columns";
}

TEST_F(StepPreparation, ASubtotalFileEndingTooSoonStops) {
  records::rewind(sbt);
  write_subtotal(1, {0, 2, 0, 0}, {1, 3});
  ASSERT_EQ(records::endfile(sbt), 0);
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed(R"(  **STOP since end of file reached during)")) << out();
  EXPECT_TRUE(printed("a read statement from unit SBTUN.")) << out();
}

TEST_F(StepPreparation, SizesBeyondTheTablesFailTheirAssertions) {
  a.NCOL = 9;
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 123");
  err.blank_out();
  a.NCOL = 7;
  a.NROW = 3;
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 134");
  err.blank_out();
  a.NROW = 1;
  a.NCOL = 6;  // the sizes add up to 7
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 345");
}

// LHSMAP numbers the endogenous columns in column order.
TEST_F(StepPreparation, TheLhsMapNumbersTheEndogenousColumnsInOrder) {
  exoc[1] = 2;  // b: b1 and b3 exogenous (and shocked), b2 endogenous
  exol[1] = 1;
  exol[2] = 3;
  endc[1] = 1;
  exoc[3] = 0;  // d endogenous
  endc[3] = 1;
  ZVPRS(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(letters(0), "nssnssn");
  const std::vector<int32_t> want = {1, 0, 0, 2, 0, 0, 3};
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(lhsmap(i), want[static_cast<size_t>(i - 1)]) << i;
  EXPECT_EQ(needs(), "ynyyy");
}

// Counts of the subtotal work file that run past its list are refused.
TEST_F(StepPreparation, SubtotalCountsBeyondTheirListAreRefused) {
  records::rewind(sbt);
  write_subtotal(1, {0, 2, 0, 0}, {});
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E-Component number out of range");
}

TEST_F(StepPreparation, ASubtotalOutOfOrderFailsItsAssertion) {
  records::rewind(sbt);
  write_subtotal(2, {0, 0, 0, 0}, {});
  ZVPRS(a, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 2  POSITION: 310");
}

}  // namespace
}  // namespace qm
