// Row and column scaling of the LHS matrix.
#include "solve/lhs_scaling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runctl/messages.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// Coordinate form with 1-based row and column numbers, as the routines take them. The three
// vectors are parallel, so add must extend all of them together; nz reads the length of a alone.
struct Matrix {
  int32_t n = 0;
  std::vector<float> a;
  std::vector<int32_t> irn, jcn;
  void add(int32_t i, int32_t j, float v) {
    irn.push_back(i);
    jcn.push_back(j);
    a.push_back(v);
  }
  int32_t nz() const { return static_cast<int32_t>(a.size()); }
};

class ScalingTest : public SolveTest {
 protected:
  // ZVSIM2 on m with the given debug options and position in the run.
  void scale(Matrix& m, std::vector<int32_t> options = {}, int32_t step = 1, int32_t pass = 1,
             int32_t subint = 1) {
    // Debug options are numbered from 1, so option 74 is stored at index 73.
    std::vector<int32_t> dbg(200, 0);
    for (int32_t k : options) dbg[static_cast<size_t>(k - 1)] = 1;
    // The starting value -9 differs from every factor the tests expect, so a factor the routine
    // failed to write shows up as a mismatch.
    rscal.assign(static_cast<size_t>(m.n), -9.0f);
    cscal.assign(static_cast<size_t>(m.n), -9.0f);
    std::vector<float> w(static_cast<size_t>(5 * m.n), 0.0f);
    const int32_t nz = m.nz();
    // For a matrix without entries data() may be null; reserving one place gives it storage while
    // the size, and so nz, stays 0. For a filled vector the call does nothing.
    m.a.reserve(1);
    m.irn.reserve(1);
    m.jcn.reserve(1);
    // The entries of m are scaled in place, so a caller that needs the originals must keep a copy.
    // err is not cleared here: a failure stays visible in later calls of the same test.
    ZVSIM2(200, Arr<int32_t>(dbg.data(), 200), m.n, m.n, nz, step, pass, subint,
           Arr<float>(rscal.data(), m.n), Arr<float>(cscal.data(), m.n), Arr<float>(m.a.data(), nz),
           Arr<int32_t>(m.irn.data(), nz), Arr<int32_t>(m.jcn.data(), nz),
           Arr<float>(w.data(), 5 * m.n), err);
  }
  std::vector<float> rscal, cscal;
};

TEST_F(ScalingTest, UnitEntriesNeedNoScaling) {
  Matrix m;
  m.n = 3;
  m.add(1, 1, 1.0f);
  m.add(1, 3, -1.0f);
  m.add(2, 2, 1.0f);
  m.add(3, 1, -1.0f);
  m.add(3, 3, 1.0f);
  // Both settings of option 74 must start from the same entries, hence a fresh copy for each pass.
  const Matrix before = m;
  for (const bool mc19 : {false, true}) {
    Matrix x = before;
    scale(x, mc19 ? std::vector<int32_t>{74} : std::vector<int32_t>{});
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // Exact comparison is intended: entries of magnitude 1 have logarithm 0, so no rounding can
    // enter the factors.
    EXPECT_EQ(rscal, std::vector<float>(3, 1.0f));
    EXPECT_EQ(cscal, std::vector<float>(3, 1.0f));
    EXPECT_EQ(x.a, before.a);
  }
}

// One entry per row and column of very different sizes: each becomes +-1
// up to rounding.  A zero entry takes no part and stays 0; its row and
// column have factor 1 when they hold nothing else.
TEST_F(ScalingTest, ScaledPermutationBecomesUnits) {
  Matrix m;
  m.n = 5;
  const int32_t perm[4] = {3, 1, 4, 2};
  const float val[4] = {1e-3f, -50.0f, 7.5f, 2.0e4f};
  // perm holds 1-based columns: row 1 has its entry in column 3, row 2 in column 1, row 3 in
  // column 4 and row 4 in column 2.
  for (int32_t i = 0; i < 4; ++i) m.add(i + 1, perm[i], val[i]);
  m.add(5, 5, 0.0f);
  scale(m);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // For the entry 1e-3 the product of its row and column factors must be about 1000. How that
  // product is shared between the two factors is left open.
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_NEAR(std::fabs(m.a[static_cast<size_t>(k)]), 1.0f, 1e-5f) << k;
  EXPECT_EQ(m.a[4], 0.0f);
  EXPECT_EQ(rscal[4], 1.0f);
  EXPECT_EQ(cscal[4], 1.0f);
  // Dividing by both factors must give back the given value. The loop stops before the zero entry,
  // for which the ratio to the original would be 0/0.
  for (int32_t k = 0; k < 4; ++k) {
    const float back = m.a[static_cast<size_t>(k)] /
                       (rscal[static_cast<size_t>(k)] * cscal[static_cast<size_t>(perm[k] - 1)]);
    EXPECT_NEAR(back / val[k], 1.0f, 1e-5f);
  }
}

// A well-scaled pattern hidden by row and column factors from 1e-4 to 1e4:
// the iteration takes them out, whichever routine does it.
TEST_F(ScalingTest, BadlyScaledMatrixComesBackNearOne) {
  const int32_t n = 12;
  Matrix base;
  base.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    // 7 and 9 have no common divisor, so rows 1 to 9 run through all exponents from -4 to 4: row 1
    // gets 10^3, row 2 gets 10^1 and row 9 gets 10^-4.
    const float ri = std::pow(10.0f, static_cast<float>((i * 7) % 9 - 4));
    for (int32_t j = 1; j <= n; ++j) {
      // The sum is divisible by 4 exactly when i and j agree modulo 4, so row 1 keeps columns 1, 5
      // and 9, and each row has three entries.
      if (i != j && (i * 3 + j * 5) % 4 != 0) continue;
      const float cj = std::pow(10.0f, static_cast<float>((j * 5) % 9 - 4));
      // The hidden magnitudes lie between 1.0 and 1.8, which is what makes a result near one
      // reachable.
      const float b = 1.0f + static_cast<float>((i * j) % 5) / 5.0f;
      base.add(i, j, ((i + j) % 2 ? -b : b) * ri * cj);
    }
  }
  for (const bool mc19 : {false, true}) {
    Matrix m = base;
    scale(m, mc19 ? std::vector<int32_t>{74} : std::vector<int32_t>{});
    ASSERT_TRUE(err.blank()) << err.trimmed();
    for (int32_t k = 0; k < m.nz(); ++k) {
      const float u = std::log(std::fabs(m.a[static_cast<size_t>(k)]));
      // A natural logarithm below 1.5 in size means a magnitude between about 0.22 and 4.5.
      EXPECT_LT(std::fabs(u), 1.5f) << k;
      const float back = m.a[static_cast<size_t>(k)] /
                         (rscal[static_cast<size_t>(m.irn[static_cast<size_t>(k)] - 1)] *
                          cscal[static_cast<size_t>(m.jcn[static_cast<size_t>(k)] - 1)]);
      EXPECT_NEAR(back / base.a[static_cast<size_t>(k)], 1.0f, 1e-4f);
    }
  }
}

TEST_F(ScalingTest, NoEntries) {
  Matrix m;
  m.n = 2;
  // The call with option 74 has to come first: the second call leaves a fatal text in err, and the
  // blank check would then fail.
  scale(m, {74});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(rscal, std::vector<float>(2, 1.0f));
  EXPECT_EQ(MC19B::IFAIL, 0);
  scale(m);
  EXPECT_EQ(err.trimmed(), "E-Error scaling LHS");
  EXPECT_TRUE(contains(text(), " Error scaling the LHS.")) << text();
  EXPECT_TRUE(contains(text(), "A fatal error has occurred")) << text();
}

// Debug option 73: the ranges, the lowest row or column on a tie; 72: the
// lists, only at step 1 of pass 1 of subinterval 1.
TEST_F(ScalingTest, DebugReports) {
  Matrix m;
  m.n = 4;
  const float d[4] = {4.0f, 0.25f, 4.0f, 0.25f};
  for (int32_t i = 1; i <= 4; ++i) {
    // Rows 1 and 3 hold the values 4 and 1, rows 2 and 4 hold 0.25 and 1, in a cyclic pattern that
    // looks the same after a shift by two. That symmetry produces the ties.
    m.add(i, i, d[i - 1]);
    m.add(i, i % 4 + 1, 1.0f);
  }
  Matrix x = m;
  scale(x, {73});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The strict comparisons keep the earlier index on a tie; the result is 1-based like the printed
  // row number.
  auto first = [](const std::vector<float>& v, bool lowest) {
    size_t at = 0;
    for (size_t i = 1; i < v.size(); ++i)
      if (lowest ? v[i] < v[at] : v[i] > v[at]) at = i;
    return static_cast<int32_t>(at + 1);
  };
  ASSERT_EQ(rscal[0], rscal[2]);  // the tie the report must resolve
  const std::string t = text();
  const std::string rows = "(row " + std::to_string(first(rscal, true)) + ") to ";
  const std::string rows2 = "(row " + std::to_string(first(rscal, false)) + ").]";
  EXPECT_EQ(rows + rows2, "(row 1) to (row 2).]");  // rows 3 and 4 tie with them
  EXPECT_TRUE(contains(t, " [Equation row scalings vary from ")) << t;
  EXPECT_TRUE(contains(t, rows)) << t;
  EXPECT_TRUE(contains(t, rows2)) << t;
  EXPECT_TRUE(contains(t, " [Equation column scalings vary from ")) << t;
  EXPECT_FALSE(contains(t, "RSCAL values:"));

  for (const int32_t step : {1, 2}) {
    // Captured output accumulates, so it is cleared before each call; otherwise the lists of step
    // 1 would still be found at step 2.
    screen.out.clear();
    Matrix y = m;
    scale(y, {72}, step, 1, 1);
    EXPECT_EQ(contains(text(), " RSCAL values:"), step == 1) << text();
    EXPECT_EQ(contains(text(), " CSCAL values:"), step == 1) << text();
  }
  screen.out.clear();
  Matrix y = m;
  scale(y, {72}, 1, 1, 2);
  EXPECT_FALSE(contains(text(), "RSCAL values:"));
}

TEST_F(ScalingTest, Mc19Failures) {
  // With order 2, entry 1 is valid, entry 2 lies in row 9 and entry 3 in row 7, but entry 3 has
  // the value 0.
  std::vector<float> a = {2.0f, 3.0f, 0.0f};
  std::vector<int32_t> irn = {1, 9, 7}, jcn = {1, 1, 1};
  std::vector<float> r(2), c(2), w(10);
  MC19AX(2, 3, Arr<float>(a.data(), 3), Arr<int32_t>(irn.data(), 3), Arr<int32_t>(jcn.data(), 3),
         Arr<float>(r.data(), 2), Arr<float>(c.data(), 2), Arr<float>(w.data(), 10), err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(MC19B::IFAIL, 3);
  const std::vector<std::string> l = lines();
  // The zero entry out of range is not reported.
  EXPECT_TRUE(contains(text(), " MC19 ERROR. ELEMENT    2 IS IN ROW    9 AND COL    1")) << text();
  EXPECT_FALSE(contains(text(), "ELEMENT    3"));
  EXPECT_TRUE(contains(text(), " Error return 3 from MC19.")) << text();
  screen.out.clear();
  MC19AX(0, 3, Arr<float>(a.data(), 3), Arr<int32_t>(irn.data(), 3), Arr<int32_t>(jcn.data(), 3),
         Arr<float>(r.data(), 2), Arr<float>(c.data(), 2), Arr<float>(w.data(), 10), err);
  EXPECT_EQ(MC19B::IFAIL, 1);
  EXPECT_TRUE(contains(text(), " Error return 1 from MC19.")) << text();
  // The flag is a shared word that outlives the test, so the failure just provoked is wiped.
  MC19B::IFAIL = 0;

  int32_t ifail = 0;
  screen.out.clear();
  // An order of 0 gives -1. The argument before ifail is 6 here and the message appears; the next
  // call passes 0 there and must stay silent.
  MC29A(0, 2, 3, Arr<float>(a.data(), 3), Arr<int32_t>(irn.data(), 3), Arr<int32_t>(jcn.data(), 3),
        Arr<float>(r.data(), 2), Arr<float>(c.data(), 2), Arr<float>(w.data(), 10), 6, ifail);
  EXPECT_EQ(ifail, -1);
  EXPECT_TRUE(contains(text(), " **** Error return from MC29A ****")) << text();
  screen.out.clear();
  MC29A(2, 2, 0, Arr<float>(a.data(), 3), Arr<int32_t>(irn.data(), 3), Arr<int32_t>(jcn.data(), 3),
        Arr<float>(r.data(), 2), Arr<float>(c.data(), 2), Arr<float>(w.data(), 10), 0, ifail);
  EXPECT_EQ(ifail, -2);
  EXPECT_TRUE(text().empty());
}

}  // namespace
}  // namespace qm::solvetest
