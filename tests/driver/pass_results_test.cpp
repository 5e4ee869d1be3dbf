// The results of a pass: packing, accumulation rules, the change record and
// the end-of-run warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/run_options.hpp"
#include "driver/pass_results.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

// One reported variable "x" over the set COM of 2 elements, or a list of
// such variables, with their component names.
struct Results : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  CharArray names{15, {Dim(3)}}, stelst{1, {Dim(1)}}, stel{12, {Dim(2)}}, bvtp{1, {Dim(3)}};
  std::vector<int32_t> nargs{1, 1, 1}, argsets{1, 1, 1}, ssz{2}, sizes{2, 2, 2};
  ResultNames rn;
  Array<float> mstsol{Dim(6), Dim(3), Dim(3)}, lstsol{Dim(6), Dim(3)};
  std::vector<float> fulsol = std::vector<float>(6, 0.0f);
  int32_t ZPCOL = 0;
  bool PCM100 = false;

  void SetUp() override {
    names(1).assign("x");
    names(2).assign("y");
    names(3).assign("z");
    stelst(1).assign("k");
    stel(1).assign("COM1");
    stel(2).assign("COM2");
    rn = ResultNames{3, 1, &names, nargs.data(), 3, argsets.data(), 1, &stelst, ssz.data(), 2,
                     &stel};
    bvtp(1).assign("p");
  }
  // One pass of one reported variable of type `type` into column s.
  void pass(CChr method, int32_t istep, int32_t kstepa, int32_t nstpa, int32_t s = 1) {
    ZVCBSL(6, ZPCOL, mstsol.view(), 1, fulsol.data(), lstsol.view(),
           Arr<const int32_t>(sizes.data(), 1), bvtp, rn, method, istep, kstepa, nstpa, PCM100, s,
           err);
  }
};

TEST_F(Results, FirstPassTakesTheResultAndCountsComponents) {
  fulsol = {3, 4, 0, 0, 0, 0};
  lstsol(1, 1) = 9;
  pass("euler", 1, 1, 3);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(ZPCOL, 2);
  EXPECT_EQ(mstsol(1, 1, 1), 3.0f);
  EXPECT_EQ(mstsol(2, 1, 1), 4.0f);
  EXPECT_EQ(lstsol(1, 1), 0.0f);
}

// The rules table: M, f, T (T = M for column 1) and the expected result.
TEST_F(Results, RulesOfTheMethods) {
  struct Case {
    const char* type;
    const char* method;
    int32_t istep;
    float M, L, f, expect, lst;
  };
  const Case cases[] = {
      {"p", "euler", 2, 10, 0, 10, 21, 0},        // M + f + T f/100
      {"c", "euler", 2, 10, 0, 10, 20, 0},        // M + f
      {"n", "euler", 2, 10, 0, 10, 10, 0},        // f
      {"c", "gragg", 2, 10, 0, 3, 6, 10},         // 2f + L, LSTSOL := old M
      {"p", "midpt", 2, 10, 1, 5, 12, 10},        // 2f + L + 2f T/100
      {"c", "gragg", 3, 10, 4, 2, 8, 10},         // (L + M + f)/2, closing step
      {"p", "gragg", 3, 10, 4, 10, 12.5f, 10},    // (L + M + f + f T/100)/2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.method + " " + std::to_string(c.istep));
    bvtp(1).assign(c.type);
    ZPCOL = 2;
    mstsol(1, 1, 1) = c.M;
    mstsol(2, 1, 1) = c.M;
    lstsol(1, 1) = c.L;
    lstsol(2, 1) = 0;
    fulsol = {c.f, c.f, 0, 0, 0, 0};
    pass(c.method, c.istep, c.istep, 2);
    EXPECT_TRUE(err.blank()) << err.str();
    EXPECT_FLOAT_EQ(mstsol(1, 1, 1), c.expect);
    EXPECT_FLOAT_EQ(lstsol(1, 1), c.lst);
  }
}

TEST_F(Results, SubtotalColumnCompoundsOnTheCumulativeColumn) {
  ZPCOL = 2;
  mstsol(1, 1, 1) = 50;  // T, the cumulative result before this pass
  mstsol(1, 2, 1) = 10;  // M of subtotal 1
  fulsol = {4, 0, 0, 0, 0, 0};
  pass("euler", 2, 2, 3, 2);
  EXPECT_FLOAT_EQ(mstsol(1, 2, 1), 10 + 4 + 50 * 4 / 100.0f);
}

TEST_F(Results, MinusOneHundredSetsTheFlag) {
  struct Case {
    float M;
    bool flag;
  };
  for (const Case c : {Case{-100.0f, true}, Case{-99.9f, false}}) {
    PCM100 = false;
    ZPCOL = 2;
    bvtp(1).assign("c");
    mstsol(1, 1, 1) = c.M;
    mstsol(2, 1, 1) = 0;
    fulsol = {0, 0, 0, 0, 0, 0};
    pass("euler", 2, 2, 3);
    EXPECT_FALSE(PCM100) << "a change variable never sets it";
    bvtp(1).assign("p");
    mstsol(1, 1, 1) = c.M;
    pass("euler", 2, 2, 3);
    EXPECT_EQ(PCM100, c.flag) << c.M;
  }
}

TEST_F(Results, HugeCompoundingWarnsOnceWithoutError) {
  ZPCOL = 2;
  mstsol(1, 1, 1) = 30000;
  mstsol(2, 1, 1) = 30000;
  fulsol = {30000, 30000, 0, 0, 0, 0};
  pass("euler", 2, 2, 3);
  EXPECT_EQ(err.trimmed(), "W-Should x               be a Change variable?");
  const std::string& out = started.screen.out;
  EXPECT_NE(out.find(R"x( %%WARNING. Should "x" be a "Variable (Change)" in the ZEPLA file?)x"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  [Warning generated from results for x(COM1).]"), std::string::npos);
  EXPECT_EQ(out.find("x(COM2)"), std::string::npos) << "once per variable";
  // T = 50, f = 60: A = 110, B = 30: no warning.
  err.blank_out();
  started.screen.out.clear();
  mstsol(1, 1, 1) = 50;
  mstsol(2, 1, 1) = 50;
  fulsol = {60, 60, 0, 0, 0, 0};
  pass("euler", 2, 2, 3);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(started.screen.out.find("WARNING"), std::string::npos);
}

TEST_F(Results, UnknownTypeIsNotImplemented) {
  ZPCOL = 2;
  bvtp(1).assign("q");
  pass("euler", 2, 2, 3);
  EXPECT_EQ(err.trimmed(), "E-Not implemented");
}

TEST_F(Results, PackingSkipsOtherStatusesAndSpareExtents) {
  // v1 "B" 4 components; v2 "c" over set 1 (current 3 of 5); v3 "s";
  // v4 "b" over sets 1 and 2 (2 of 2): full layout 5 x 2, current 3 x 2.
  CharArray vcst{1, {Dim(4)}};
  const char* st[] = {"B", "c", "s", "b"};
  for (int32_t n = 1; n <= 4; ++n) vcst(n).assign(st[n - 1]);
  std::vector<int32_t> vnin{1, 1, 1, 2}, vstn{2, 1, 1, 1, 2}, cur{3, 2}, ext{5, 4};
  cur[1] = 2;
  ext[1] = 2;
  std::vector<int32_t> vstn4{3, 1, 1, 1, 2};
  std::vector<int32_t> cur3{3, 2, 4}, ext3{5, 2, 4};
  PassVariables v{4, &vcst, vnin.data(), 5, vstn4.data(), 3, cur3.data(), ext3.data()};
  std::vector<float> simres(4 + 5 + 10);
  for (size_t i = 0; i < simres.size(); ++i) simres[i] = static_cast<float>(i + 1);
  std::vector<float> full(12, -1.0f);
  ZVCMPV(v, static_cast<int32_t>(simres.size()), simres.data(), 12, full.data(), err);
  ASSERT_TRUE(err.blank()) << err.str();
  // v2: SIMRES 5, 6, 7 (after the 4 of v1); v4: block from 10, 3 of each 5.
  const std::vector<float> expect{5, 6, 7, 10, 11, 12, 15, 16, 17, -1, -1, -1};
  EXPECT_EQ(full, expect);
}

TEST_F(Results, ChangeRecordOfTheSubinterval) {
  std::vector<float> maxc(2, -1), meac(2, -1), full{2, -4};
  std::vector<int32_t> sint{7, 7};
  CharArray xtpc{1, {Dim(2)}};
  xtpc(1).assign("b");
  // h = 0.5 / 2 = 0.25: rates 8 and 16.
  ZVSMV(2, 2, full.data(), maxc.data(), meac.data(), xtpc, sint.data(), 0.5, 2, 1, 1, 1, err);
  EXPECT_EQ(maxc, (std::vector<float>{8, 16}));
  EXPECT_EQ(meac, (std::vector<float>{8, 16}));
  EXPECT_EQ(sint, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(xtpc(1).at(1), ' ');
  // Step 2: t = 0.25, rates 4 and 32: mean (0.25 r0 + 0.25 r) / 0.5.
  full = {1, 8};
  ZVSMV(2, 2, full.data(), maxc.data(), meac.data(), xtpc, sint.data(), 0.5, 2, 2, 1, 1, err);
  EXPECT_EQ(maxc, (std::vector<float>{8, 32}));
  EXPECT_EQ(meac, (std::vector<float>{6, 24}));
}

TEST_F(Results, ChangeRecordCarriedOverAndJumpsReported) {
  std::vector<float> maxp{1, 1}, maxc{30, 5}, meap{1, 1}, meac{2, 4};
  std::vector<int32_t> sint{0, 0};
  CharArray xtpc{1, {Dim(2)}};
  xtpc(1).assign("b");
  xtpc(2).assign("b");
  ZVCRMV(false, false, false, 1, 0.0, 0.5, Arr<const int32_t>(sizes.data(), 1), rn, 2,
         maxp.data(), maxc.data(), meap.data(), meac.data(), sint.data(), xtpc, err);
  EXPECT_EQ(maxp, maxc);
  EXPECT_EQ(meap, meac);
  // Subinterval 2 rejected under automatic accuracy: nothing changes.
  meap = {1, 1};
  ZVCRMV(true, false, false, 2, 0.5, 0.5, Arr<const int32_t>(sizes.data(), 1), rn, 2,
         maxp.data(), maxc.data(), meap.data(), meac.data(), sint.data(), xtpc, err);
  EXPECT_EQ(meap, (std::vector<float>{1, 1}));
  // Accepted: component 1 (30 > 20 x 1) is reported, component 2 is not.
  ZVCRMV(false, false, false, 2, 0.5, 0.5, Arr<const int32_t>(sizes.data(), 1), rn, 2,
         maxp.data(), maxc.data(), meap.data(), meac.data(), sint.data(), xtpc, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(sint, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(meap, (std::vector<float>{1.5f, 2.5f}));
  const std::string& out = started.screen.out;
  EXPECT_NE(out.find(" %%Convergence problem with component number 1 of variable 'x'."),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("number 2 of"), std::string::npos);
  ZVCRMV(true, false, true, 2, 0.5, 0.5, Arr<const int32_t>(sizes.data(), 1), rn, 2,
         maxp.data(), maxc.data(), meap.data(), meac.data(), sint.data(), xtpc, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient accuracy");
}

TEST_F(Results, RangeCheckWarningsListTheirKinds) {
  RUNOPT.RWCNTI = 0;
  RUNOPT.RWCNTU = 3;
  RUNOPT.RWCNTE = 1;
  RUNOPT.ASWCNT = 0;
  ZVERWA(err);
  RUNOPT.RWCNTU = 0;
  RUNOPT.RWCNTE = 0;
  EXPECT_TRUE(err.blank()) << err.str();
  const std::string& out = started.screen.out;
  EXPECT_NE(out.find(" %%WARNING. There have been 4 range-check warnings."), std::string::npos)
      << out;
  EXPECT_NE(out.find("Updated Extrapolated"), std::string::npos);
  EXPECT_EQ(out.find("Initial"), std::string::npos);
  EXPECT_EQ(out.find("Assertion"), std::string::npos);
}

}  // namespace
}  // namespace qm
