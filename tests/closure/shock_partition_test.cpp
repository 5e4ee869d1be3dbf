// The shares of the shocks over the steps of a pass (change and percentage
// variables, subintervals, automatic accuracy, the approximate run), the
// zero-levels check, and the Newton-correction term.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure/complementarity_runs.hpp"
#include "closure/shock_partition.hpp"
#include "closure_fixture.hpp"

namespace qm {
namespace {

using closuretest::ClosureTest;
using closuretest::names15;

class ShockPartition : public ClosureTest {
protected:
  void SetUp() override { CPRUNW::reset(); }
  void TearDown() override {
    CPRUNW::reset();
    ClosureTest::TearDown();
  }

  // One variable of the given type with the shocks x; step k of n, s of S.
  struct Pass {
    int32_t k = 1, n = 1, s = 1, S = 1, solve = 2, pass = 1, A = 0;
    double start = 0.0, len = 1.0;
    std::vector<int32_t> mstsl{1, 0, 0};
    int32_t nmsol = 1;
    std::string method = "euler";
    // The variable's size and its shocked components when shocked in part
    // (empty: the component is not named).
    std::vector<int32_t> sizes, list;
  };
  std::vector<float> partition(char type, std::vector<float> x, const Pass& p) {
    const int32_t c = static_cast<int32_t>(x.size());
    int32_t counts[1] = {c};
    char types[1] = {type};
    CharArray names = names15({"pv"});
    ZVPSHK(0, p.k, p.solve, p.n, p.s, p.S, 1, Arr<const int32_t>(counts, 1),
           Arr<const char>(types, 1), c, c, Arr<float>(x.data(), c), p.nmsol,
           Arr<const int32_t>(p.mstsl.data(), 3), p.pass, p.method, names, p.A, p.start, p.len,
           Arr<const int32_t>(debg, 200), Arr<const int32_t>(p.sizes.data(), static_cast<int64_t>(p.sizes.size())),
           Arr<const int32_t>(p.list.data(), static_cast<int64_t>(p.list.size())), err);
    return x;
  }
  int32_t debg[200] = {};
};

TEST_F(ShockPartition, SharesOfChangeAndPercentageShocks) {
  struct Case {
    const char* what;
    char type;
    float x;
    Pass p;
    int32_t debug43;
    double want;
  };
  Pass c42;
  c42.n = 4;
  c42.S = 2;
  Pass p2k1;
  p2k1.n = 2;
  Pass p2k2 = p2k1;
  p2k2.k = 2;
  Pass one;
  // Gragg's extra step of a one-step solution: step 2 of n = 1.
  Pass extra;
  extra.k = 2;
  extra.method = "gragg";
  Pass aa;
  aa.A = 1;
  aa.len = 0.5;
  Pass aap = aa;
  aap.start = 0.5;
  aap.n = 2;
  aap.k = 2;
  Pass s2;
  s2.n = 2;
  s2.S = 2;
  s2.s = 2;
  const std::vector<Case> cases = {
      {"change, n 4, S 2", 'c', 8.0f, c42, 0, 1.0},
      {"percentage step 1", 'p', 100.0f, p2k1, 0, 50.0},
      {"percentage step 2", 'p', 100.0f, p2k2, 0, 100.0 * 100.0 / 300.0},
      {"compound step 1", 'p', 100.0f, p2k1, 1, 41.421356},
      {"compound step 2", 'p', 100.0f, p2k2, 1, 41.421356},
      {"one step: whole change", 'c', 8.0f, one, 0, 8.0},
      {"one step: whole percentage", 'p', 8.0f, one, 0, 8.0},
      // From the levels 108 the step adds 8 more: 100*8/108.
      {"gragg's extra step after one step", 'p', 8.0f, extra, 0, 800.0 / 108.0},
      {"gragg's extra step, compound rates", 'p', 8.0f, extra, 1, 8.0},
      {"gragg's extra step, change", 'c', 8.0f, extra, 0, 8.0},
      {"neither type is left", 'n', 8.0f, c42, 0, 8.0},
      {"automatic accuracy shortens a one-step change", 'c', 8.0f, aa, 0, 4.0},
      // D = 100 + 100*0.5 + 100*0.5*1/2 = 175; 100*(100*0.5/2)/175.
      {"automatic accuracy, percentage", 'p', 100.0f, aap, 0, 2500.0 / 175.0},
      // Subinterval 2 of 2, step 1 of 2: 100 x / (400 + 2 x).
      {"second subinterval", 'p', 100.0f, s2, 0, 10000.0 / 600.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    debg[42] = c.debug43;
    err.blank_out();
    const std::vector<float> y = partition(c.type, {c.x, c.x}, c.p);
    ASSERT_TRUE(err.blank()) << err.trimmed() << out();
    EXPECT_NEAR(y[0], c.want, 1e-4 * std::max(1.0, std::abs(c.want)));
    EXPECT_EQ(y[0], y[1]);
  }
}

// The two steps of a percentage shock compound to the whole shock.
TEST_F(ShockPartition, EqualLevelsIncrementsCompoundToTheWholeShock) {
  Pass p;
  p.n = 5;
  double level = 1.0;
  for (p.k = 1; p.k <= 5; ++p.k) level *= 1.0 + partition('p', {37.0f}, p)[0] / 100.0;
  ASSERT_TRUE(err.blank());
  EXPECT_NEAR(level, 1.37, 1e-6);
}

TEST_F(ShockPartition, ApproximateRunTakesItsStepLength) {
  CPRUNW::CPCASE = 1;
  CPRUNW::CPSLEN = 0.25;
  CPRUNW::CPDONE = 0.5;
  Pass p;  // one step, one subinterval: the mend keeps the step short
  EXPECT_NEAR(partition('c', {8.0f}, p)[0], 2.0f, 1e-6);
  // D = 100 + 100 * 0.5 = 150; 100 * 100 * 0.25 / 150.
  EXPECT_NEAR(partition('p', {100.0f}, p)[0], 2500.0 / 150.0, 1e-4);
  ASSERT_TRUE(err.blank());
  CPRUNW::CPVRSL = 1;
  Pass q;
  q.n = 2;
  partition('c', {8.0f}, q);
  EXPECT_EQ(err.trimmed(), "E-CPVRSL and CPCASE not consistent");
  EXPECT_TRUE(banner());
}

TEST_F(ShockPartition, AccurateRunDividesOverThePassOnly) {
  CPRUNW::CPVRSL = 1;
  Pass p;
  p.n = 4;
  p.S = 3;
  EXPECT_NEAR(partition('c', {8.0f}, p)[0], 2.0f, 1e-6);
  p.k = 2;  // 100 x / (100 n + (k - 1) x)
  EXPECT_NEAR(partition('p', {100.0f}, p)[0], 10000.0 / 500.0, 1e-4);
}

TEST_F(ShockPartition, LevelsThatWouldBecomeZeroStopTheFirstSolve) {
  Pass p;
  p.n = 2;
  p.mstsl = {2, 0, 0};
  p.solve = 1;
  partition('p', {-200.0f}, p);
  EXPECT_EQ(err.trimmed(), "E-Will not be able to partition shock");
  EXPECT_TRUE(printed("The shock of -200")) << out();
  EXPECT_TRUE(printed("per cent to one of the components of 'pv'")) << out();
  EXPECT_TRUE(printed("after 1 passes of the 2-pass simulation.")) << out();
  EXPECT_TRUE(printed("percentage-change variable on pass number 2.")) << out();
  EXPECT_FALSE(printed("midpoint method")) << out();
  EXPECT_FALSE(banner());
  // Gragg's extra step reaches zero at -100: the hint to use the midpoint
  // method; the midpoint method passes the check.
  out().clear();
  err.blank_out();
  p.method = "gragg";
  partition('p', {-100.0f}, p);
  EXPECT_EQ(err.trimmed(), "E-Will not be able to partition shock");
  EXPECT_TRUE(printed("midpoint method rather than Gragg's method.")) << out();
  EXPECT_TRUE(printed("  [See section 12.2 of KQD-3.]")) << out();
  err.blank_out();
  p.method = "midpt";
  partition('p', {-100.0f}, p);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  // Over two subintervals the subinterval is named.
  out().clear();
  err.blank_out();
  p.method = "euler";
  p.S = 2;
  partition('p', {-400.0f}, p);  // D = 400 + ((s' - 1) 2 + t - 1) x: zero at s' = 1, t = 2
  EXPECT_EQ(err.trimmed(), "E-Will not be able to partition shock");
  EXPECT_TRUE(printed("during subinterval number 1,")) << out();
}

// Mend: the equal-levels denominator of the first step of a later
// subinterval may be zero, outside the check; it stops with the partition
// error instead of an infinite share.
TEST_F(ShockPartition, AZeroDenominatorOfALaterSubintervalStops) {
  Pass p;
  p.n = 1;
  p.S = 2;
  p.s = 2;  // 100 n S + (s - 1) n x = 200 + x
  const std::vector<float> y = partition('p', {-200.0f}, p);
  EXPECT_EQ(err.trimmed(), "E-Partition shock error");
  EXPECT_TRUE(printed("Levels value is zero before this substep.")) << out();
  EXPECT_EQ(y[0], -200.0f);
}

// A percentage shock whose levels value the subintervals before a later one
// bring to exactly zero: that subinterval would start from a zero level.
// The first solve of the run stops before any share is formed, naming the
// variable, the component and the subinterval, whatever the steps.
TEST_F(ShockPartition, LevelsThatWouldBeZeroAtTheStartOfASubintervalStopTheFirstSolve) {
  struct Case {
    const char* what;
    float x;
    int32_t S;
    std::vector<int32_t> mstsl;
    std::string method;
    std::vector<int32_t> sizes, list;  // the variable's size and shocked components
    const char* at;                    // the subinterval
    const char* component;
  };
  const std::vector<Case> cases = {
      // 100 + x / 2 at the start of subinterval 2.
      {"Euler 2 4, 2 subintervals", -200.0f, 2, {2, 4, 0}, "euler", {2}, {}, "subinterval number 2.",
       "to component 1 of 'pv'"},
      // 100 + 2 x / 3 at the start of subinterval 3; every component of
      // the variable but 1 and 4 of 5 shocked.
      {"one step, 3 subintervals", -150.0f, 3, {1, 0, 0}, "euler", {5}, {2, 4}, "subinterval number 3.",
       "to component 2 of 'pv'"},
      // 100 - x / 4 at the start of subinterval 2, no step of subinterval 1
      // at zero.  (With Gragg's method the extra step of subinterval 1
      // would start from that level: the check of the steps finds it.)
      {"midpoint 2 4 6, 4 subintervals", -400.0f, 4, {2, 4, 6}, "midpt", {}, {}, "subinterval number 2.",
       "to one of the components of 'pv'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    out().clear();
    err.blank_out();
    Pass p;
    p.solve = 1;
    p.n = c.mstsl[0];
    p.S = c.S;
    p.mstsl = c.mstsl;
    p.nmsol = c.mstsl[2] != 0 ? 3 : c.mstsl[1] != 0 ? 2 : 1;
    p.method = c.method;
    p.sizes = c.sizes;
    p.list = c.list;
    const std::vector<float> y = partition('p', {c.x, c.x}, p);
    EXPECT_EQ(err.trimmed(), "E-Will not be able to partition shock");
    EXPECT_TRUE(printed("The shock of " + std::to_string(static_cast<int>(c.x)) + ".")) << out();
    EXPECT_TRUE(printed(std::string("per cent ") + c.component)) << out();
    EXPECT_TRUE(printed(std::string("levels) at the start of ") + c.at)) << out();
    EXPECT_TRUE(printed(std::string("percentage-change variable in ") + c.at)) << out();
    EXPECT_TRUE(printed("either change the number of subintervals")) << out();
    EXPECT_TRUE(printed("in this simulation or change the shock slightly.")) << out();
    EXPECT_FALSE(printed("automatic accuracy")) << out();
    EXPECT_FALSE(banner());
    EXPECT_EQ(y, (std::vector<float>{c.x, c.x})) << "no share formed";
  }
  // A level that stays above zero, and the accurate run of a simulation
  // with complementarities, whose shock is that of one subinterval, pass.
  Pass p;
  p.solve = 1;
  p.n = 2;
  p.S = 2;
  p.mstsl = {2, 4, 0};
  p.nmsol = 2;
  err.blank_out();
  partition('p', {-100.0f}, p);
  EXPECT_TRUE(err.blank()) << err.trimmed() << out();
  // Nor is automatic accuracy's count (the next subinterval's number, 2
  // whatever the run asked for) taken for equal subintervals: its first
  // subinterval is shortened as it goes.
  Pass a = p;
  a.A = 1;
  a.len = 0.5;
  err.blank_out();
  partition('p', {-200.0f}, a);
  EXPECT_TRUE(err.blank()) << err.trimmed() << out();
  CPRUNW::CPVRSL = 1;
  partition('p', {-200.0f}, p);
  EXPECT_TRUE(err.blank()) << err.trimmed() << out();
}

// A levels value found zero before a step under equal increments, later
// than the check of the first solve: the report names the variable, the
// component, the pass and the subinterval, not automatic accuracy, which
// keeps its own report.
TEST_F(ShockPartition, AZeroLevelBeforeAStepIsReportedForItsOwnCase) {
  Pass p;
  p.n = 1;
  p.S = 2;
  p.s = 2;
  p.sizes = {4};
  p.list = {3};
  partition('p', {-200.0f}, p);
  EXPECT_EQ(err.trimmed(), "E-Partition shock error");
  EXPECT_TRUE(printed("Error partitioning the shock of -200")) << out();
  EXPECT_TRUE(printed("per cent to component 3 of 'pv'")) << out();
  EXPECT_TRUE(printed("on pass number 1 of the 1-pass calculation")) << out();
  EXPECT_TRUE(printed("in subinterval number 2.")) << out();
  EXPECT_TRUE(printed("or change the shock slightly.")) << out();
  EXPECT_FALSE(printed("automatic accuracy")) << out();
  EXPECT_FALSE(banner());
  out().clear();
  err.blank_out();
  Pass a;  // 100 + x start: zero at the start of the second half
  a.A = 1;
  a.start = 0.5;
  a.len = 0.5;
  partition('p', {-200.0f}, a);
  EXPECT_EQ(err.trimmed(), "E-Partition shock error");
  EXPECT_TRUE(printed("Error partitioning shock in automatic accuracy case.")) << out();
  EXPECT_TRUE(printed("Levels value is zero before this substep.")) << out();
}

TEST_F(ShockPartition, AVariableOfAnotherTypeCannotBeShockedInAMultiStepRun) {
  Pass p;
  p.n = 2;
  partition('u', {1.0f}, p);
  EXPECT_EQ(err.trimmed(), "E-Cannot shock this type of variable");
  err.blank_out();
  partition('u', {1.0f}, Pass{});
  EXPECT_TRUE(err.blank()) << "one step applies the shock whole";
}

TEST_F(ShockPartition, CountsThatDoNotAddUpToTheShocksFailTheAssertion) {
  int32_t counts[2] = {1, 1};
  char types[2] = {'c', 'c'};
  float x[3] = {1, 2, 3};
  int32_t mstsl[3] = {2, 0, 0};
  CharArray names = names15({"a", "b"});
  ZVPSHK(0, 1, 1, 2, 1, 1, 2, Arr<const int32_t>(counts, 2), Arr<const char>(types, 2), 3, 3,
         Arr<float>(x, 3), 1, Arr<const int32_t>(mstsl, 3), 1, "euler", names, 0, 0.0, 1.0,
         Arr<const int32_t>(debg, 200), Arr<const int32_t>(), Arr<const int32_t>(), err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 150");
}

TEST_F(ShockPartition, NewtonTermOwnsTheFirstSlotOfItsVariable) {
  CharArray names = names15({"a", "b", "$del_Newton", "d"});
  int32_t counts[4] = {2, 3, 1, 1};
  auto run = [&](const char* action, std::vector<float> x) {
    ZVNWSH(action, 4, names, Arr<const int32_t>(counts, 4), 7, 7, Arr<float>(x.data(), 7), err);
    return x;
  };
  EXPECT_EQ(run("only", {1, 2, 3, 4, 5, 6, 7}), (std::vector<float>{0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(run("add", {1, 2, 3, 4, 5, 6, 7}), (std::vector<float>{1, 2, 3, 4, 5, 1, 7}));
  ASSERT_TRUE(err.blank());
  run("twice", {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  err.blank_out();
  CharArray other = names15({"a", "b", "c", "d"});
  std::vector<float> x(7, 0.0f);
  ZVNWSH("only", 4, other, Arr<const int32_t>(counts, 4), 7, 7, Arr<float>(x.data(), 7), err);
  EXPECT_EQ(err.trimmed(), "E-Newton variable not found");
  EXPECT_TRUE(banner());
  err.blank_out();
  ZVNWSH("add", 4, names, Arr<const int32_t>(counts, 4), 7, 5, Arr<float>(x.data(), 7), err);
  EXPECT_EQ(err.trimmed(), "E-NBEF problem");
}

}  // namespace
}  // namespace qm
