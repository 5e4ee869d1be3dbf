// ZVREXT: Richardson extrapolation of two or three multi-step solutions,
// checked on the acceptance values and by property: the extrapolation is
// exact on sequences that are polynomials of the right order in 1/N (the
// step measure being the step count for Euler, its square otherwise).
#include <cmath>
#include <random>

#include "update/extrapolation.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

// A column layout of two variables (2 and 1 components) and a solution
// store of mmsbt = 2 subtotal columns.
struct Store {
  NameTables t;
  std::vector<int32_t> ncomp{2, 1};
  // Four rows, three columns and three solutions. There are only three components, so the fourth
  // row is spare and shows whether the routine writes too far.
  std::vector<float> mstsol = std::vector<float>(4 * 3 * 3, 0.0f);
  std::vector<float> ext = std::vector<float>(4, -1.0f);
  Store() {
    t.set({"north", "south"});
    t.variable("xa", {1});
    t.variable("xb", {});
  }
  // All indices count from 1 and the row varies fastest. The strides are 4 for a column and 4 * 3
  // = 12 for a solution, so at(2, 1, 3) is element 1 + 0 + 24 = 25.
  float& at(int32_t k, int32_t col, int32_t s) { return mstsol[(k - 1) + 4 * (col - 1) + 12 * (s - 1)]; }
  Arr<const float> sol() const { return Arr<const float>(mstsol.data(), Shape({Dim(4), Dim(3), Dim(3)})); }
};

using Extrapolation = UpdateTest;

void extrapolate(Store& s, int32_t nsol, std::vector<int32_t> steps, const char* method,
                 int32_t nsubto, int32_t col, Chr err) {
  // The leading 3 is the component count and must equal the sum of ncomp, or the routine refuses
  // the call.
  ZVREXT(3, nsol, in(steps), 4, 3, s.sol(), io(s.ext), 2, nsubto, col, method, 2, in(s.ncomp),
         s.t.view(), err);
}

TEST_F(Extrapolation, TwoSolutionsGiveTheAcceptanceValues) {
  Store s;
  for (int32_t k = 1; k <= 3; ++k) {
    s.at(k, 1, 1) = 1.0f;
    s.at(k, 1, 2) = 1.5f;
  }
  extrapolate(s, 2, {2, 4, 0}, "euler", 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Euler weights by the step counts: (4 * 1.5 - 2 * 1) / (4 - 2) = 2.
  EXPECT_EQ(s.ext[0], 2.0f);
  extrapolate(s, 2, {2, 4, 0}, "gragg", 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Gragg uses the squares 4 and 16: (16 * 1.5 - 4 * 1) / 12 = 1.6667, which is 1.5 + 0.5 / 3.
  EXPECT_EQ(s.ext[0], static_cast<float>(1.5 + 0.5 / 3.0));
  EXPECT_EQ(s.ext[3], -1.0f);  // beyond the components in use
}

TEST_F(Extrapolation, IsExactOnPolynomialsInOneOverTheStepMeasure) {
  // The fixed seed makes every run test the same polynomials.
  std::mt19937 gen(45);
  std::uniform_real_distribution<double> coef(-2.0, 2.0);
  const std::vector<int32_t> steps{2, 4, 6};
  for (const char* method : {"euler", "midpt", "gragg"}) {
    const bool euler = std::string(method) == "euler";
    for (int32_t nsol : {2, 3}) {
      Store s;
      // Four entries let k run from 1 to 3 directly, with entry 0 unused.
      std::vector<double> limit(4);
      for (int32_t k = 1; k <= 3; ++k) {
        // Two solutions can remove just one error term, so the second-order coefficient must be
        // zero unless there are three.
        const double x = coef(gen), a = coef(gen), b = nsol == 3 ? coef(gen) : 0.0;
        limit[k] = x;
        for (int32_t i = 1; i <= nsol; ++i) {
          const double n = euler ? steps[i - 1] : double(steps[i - 1]) * steps[i - 1];
          s.at(k, 2, i) = static_cast<float>(x + a / n + b / (n * n));
        }
      }
      extrapolate(s, nsol, steps, method, 2, 2, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
      for (int32_t k = 1; k <= 3; ++k) EXPECT_NEAR(s.ext[k - 1], limit[k], 5e-5) << method << nsol << k;
    }
  }
}

TEST_F(Extrapolation, EqualSolutionsStayAndEulerDiffersFromTheMidpointRule) {
  Store s;
  // Equal values must come back because the weights add up to one. For Euler with 2, 4 and 6 steps
  // they are 0.5, -4 and 4.5.
  for (int32_t i = 1; i <= 3; ++i) s.at(1, 1, i) = 0.7f;
  s.at(2, 1, 1) = 1.0f;
  s.at(2, 1, 2) = 2.0f;
  s.at(2, 1, 3) = 2.5f;
  extrapolate(s, 3, {2, 4, 6}, "euler", 0, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_NEAR(s.ext[0], 0.7f, 1e-6);
  // Saved now because the next call overwrites ext. Euler gives 0.5 * 1 - 4 * 2 + 4.5 * 2.5 =
  // 3.75, while the squared measure gives about 2.97.
  const float euler = s.ext[1];
  extrapolate(s, 3, {2, 4, 6}, "midpt", 0, 1, err);
  EXPECT_NE(s.ext[1], euler);
}

TEST_F(Extrapolation, TheProgressLineNamesTheColumn) {
  struct Line {
    int32_t nsubto, col;
    const char* text;
  };
  // With no subtotals or with two, column 1 is named as the cumulative results, but with exactly
  // one the line names no column. A subtotal's number is its column less one, so column 3 is
  // subtotal 2.
  for (const Line& l : {Line{0, 1, "(Extrapolating - Cumulative results.)"}, Line{1, 1, "(Extrapolating.)"},
                        Line{1, 2, "(Extrapolating.)"}, Line{2, 1, "(Extrapolating - Cumulative results.)"},
                        Line{2, 3, "(Extrapolating - Subtotal 2.)"}}) {
    Store s;
    // Output builds up between calls, so it is cleared to make the line count belong to this call
    // alone.
    out.clear();
    extrapolate(s, 2, {2, 4, 0}, "euler", l.nsubto, l.col, err);
    ASSERT_EQ(lines().size(), 2u) << l.nsubto << l.col;
    EXPECT_EQ(lines()[1], std::string("  ") + l.text) << l.nsubto << l.col;
  }
}

TEST_F(Extrapolation, FourSolutionsOrCountsThatDoNotAddUpAreRefused) {
  Store s;
  // The step list has three entries, so the refusal has to come before a fourth is read.
  extrapolate(s, 4, {2, 4, 6}, "euler", 0, 1, err);
  EXPECT_EQ(err.trimmed(), "E-not implemented");
  EXPECT_FALSE(printed("A fatal error has occurred"));
  err.blank_out();
  // The counts now add up to 4 while the call still passes 3.
  s.ncomp[1] = 2;
  extrapolate(s, 2, {2, 4, 0}, "euler", 0, 1, err);
  EXPECT_EQ(err.trimmed(), "E-TOTCOL,BVCNCP problem");
  EXPECT_TRUE(printed("A fatal error has occurred"));
}

TEST_F(Extrapolation, AnOverflowInOneComponentStillComputesTheOthers) {
  Store s;
  // Extrapolating gives 2 * 3e38 + 3e38 = 9e38, too large for a float. Component 3 follows the
  // usual rule and still reaches 2.
  s.at(1, 1, 1) = -3e38f;
  s.at(1, 1, 2) = 3e38f;
  s.at(3, 1, 1) = 1.0f;
  s.at(3, 1, 2) = 1.5f;
  extrapolate(s, 2, {2, 4, 0}, "euler", 0, 1, err);
  EXPECT_EQ(err.trimmed(), "E-Arithmetic problem encountered during routine ZVREXT");
  EXPECT_TRUE(printed(R"(xa("north"))"));
  EXPECT_EQ(s.ext[2], 2.0f);
}

}  // namespace
}  // namespace qm::updatetest
