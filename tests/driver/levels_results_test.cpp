// Levels results on in-memory tables: four variables, one substituted, one
// without levels, one with a levels coefficient and one with a constant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/levels_results.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

// Stands for "no level" in the results: a reported variable without levels gets it in its rows of
// the levels array, so it is compared exactly and passed to both calls.
constexpr float kMissing = 1.0e10f;

struct Levels : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  // v1 "c" 2 components, levels coefficient; v2 "s" 3 (never counted);
  // v3 "b" 1, no levels; v4 "c" 2, constant "1.0".
  CharArray vcst{1, {Dim(4)}}, vclc{16, {Dim(4)}}, bvtp{1, {Dim(3)}}, lvflag{1, {Dim(3)}};
  // The sign of the second list picks the source of the levels: above zero a coefficient, zero
  // none, below zero the constant's text.
  std::vector<int32_t> size{2, 3, 1, 2}, vclv{5, 7, 0, -1};
  LevelsVariables v;
  // Rows are the components of the reported variables: 1-2 for v1, 3 for v3, 4-5 for v4. Columns
  // are before, after and change.
  Array<float> levres{Dim(5), Dim(3)};
  CharArray levok{1, {Dim(5)}};
  // These hold only components with levels, 2 + 2 = 4, so v3 has a row above but no slot here.
  std::vector<float> prelev = std::vector<float>(4, -1.0f), pstlev = std::vector<float>(4, -1.0f);

  void SetUp() override {
    const char* st[] = {"c", "s", "b", "c"};
    for (int32_t n = 1; n <= 4; ++n) vcst(n).assign(st[n - 1]);
    vclc(4).assign("1.0");
    bvtp(1).assign("p");
    bvtp(2).assign("n");
    bvtp(3).assign("c");
    v = LevelsVariables{4, &vcst, size.data(), vclv.data(), &vclc};
  }
  // Runs over all four variables in order; the 200s reach only v1, as v4 takes 1.0 from its text.
  void before() {
    const float coef[2] = {200.0f, 200.0f};
    for (int32_t t = 1; t <= 4; ++t) {
      ZVORLV("1", t, false, v, levres, levok, prelev.data(), coef, kMissing, err);
      ASSERT_EQ(err.first(), ' ') << err.str();
    }
  }
};

TEST_F(Levels, CountsOnlyReportedVariablesWithLevels) {
  int32_t tlval = -1;
  ZVLEVC(v, 3, lvflag, tlval, err);
  EXPECT_EQ(err.first(), ' ');
  EXPECT_EQ(tlval, 4);
  EXPECT_EQ(std::string(lvflag(1).trimmed()) + std::string(lvflag(2).trimmed()) +
                std::string(lvflag(3).trimmed()),
            "yny");
  // Only three variables are reported, so a count of 4 contradicts the table.
  ZVLEVC(v, 4, lvflag, tlval, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected KBVC");
}

TEST_F(Levels, PercentageAndChangeResults) {
  before();
  EXPECT_EQ(levres(1, 1), 200.0f);
  EXPECT_EQ(levres(3, 1), kMissing);
  EXPECT_EQ(levok(3).trimmed(), "n");
  EXPECT_EQ(levres(4, 1), 1.0f);
  EXPECT_EQ(prelev, (std::vector<float>{200.0f, 200.0f, 1.0f, 1.0f}));
  // "p" with 5 and -100; the variable without levels; "c" 3 with -1.5.
  prelev[2] = levres(4, 1) = 3.0f;
  const float endsol[5] = {5.0f, -100.0f, 9.0f, -1.5f, 0.0f};
  ZVFNLV(false, v, bvtp, endsol, levres, levok, prelev.data(), pstlev.data(), kMissing, err);
  ASSERT_EQ(err.first(), ' ') << err.str();
  // 200 raised by 5 per cent is 210, a change of 10; -100 per cent gives 0. For type "c" the
  // result is added: 3 - 1.5 = 1.5.
  EXPECT_EQ(levres(1, 2), 210.0f);
  EXPECT_EQ(levres(1, 3), 10.0f);
  EXPECT_EQ(levres(2, 2), 0.0f);
  EXPECT_EQ(levres(3, 2), kMissing);
  EXPECT_EQ(levres(3, 3), kMissing);
  EXPECT_EQ(levres(4, 2), 1.5f);
  EXPECT_EQ(levres(4, 3), -1.5f);
  EXPECT_EQ(pstlev, (std::vector<float>{210.0f, 0.0f, 1.5f, 1.0f}));
}

TEST_F(Levels, TheSkipSwitchTouchesOnlyTheLevelsArray) {
  before();
  const Array<float> kept = levres;
  std::vector<float> prelvi(4, -1.0f), pstlvi(4, -1.0f);
  const float coef[2] = {50.0f, 60.0f};
  // With the switch on, the new levels go to the separate vector and column 1 keeps its 200s.
  ZVORLV("1", 1, true, v, levres, levok, prelvi.data(), coef, kMissing, err);
  EXPECT_EQ(prelvi[0], 50.0f);
  EXPECT_EQ(prelvi[1], 60.0f);
  const float endsol[5] = {10.0f, 10.0f, 0.0f, 1.0f, 1.0f};
  ZVFNLV(true, v, bvtp, endsol, levres, levok, prelev.data(), pstlvi.data(), kMissing, err);
  ASSERT_EQ(err.first(), ' ');
  // 200 from prelev plus 10 per cent, not the 50 stored in prelvi.
  EXPECT_EQ(pstlvi[0], 220.0f);
  for (int32_t j = 1; j <= 5; ++j)
    for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(levres(j, c), kept(j, c)) << j << c;
}

TEST_F(Levels, ContradictoryTablesAreInternalErrors) {
  struct Case {
    const char* what;
    const char* code;
  };
  for (const Case c : {Case{"constant", "E-VCLEVC conversion error"},
                       Case{"type", "E-Unexpected TYPE,VCLEV"},
                       Case{"levok", "E-Unexpected LEVOK value"}}) {
    // Restores the text and type an earlier case spoilt; before() then refills the flags.
    SetUp();
    err.blank_out();
    const std::string w = c.what;
    if (w == "constant") {
      vclc(4).assign("one");
      ZVORLV("1", 4, false, v, levres, levok, prelev.data(), nullptr, kMissing, err);
    } else {
      before();
      if (w == "type") bvtp(1).assign("n");
      if (w == "levok") levok(3).assign("y");
      const float endsol[5] = {};
      ZVFNLV(false, v, bvtp, endsol, levres, levok, prelev.data(), pstlev.data(), kMissing, err);
    }
    EXPECT_EQ(err.trimmed(), c.code) << w;
  }
}

}  // namespace
}  // namespace qm
