// The 1-norm estimator MC41A (reverse communication) and the machine
// constants FD05A.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <unistd.h>
#include <vector>

#include "ma50_fixture.hpp"
#include "sparse/condest.hpp"

namespace {

using namespace qm;
using namespace qm::ma50test;

// The estimator's loop with a product supplied by the test; returns the
// estimate and counts the products.
template <class Apply>
float estimate(int32_t n, Apply apply, int32_t& products, std::vector<float>* w_out = nullptr) {
  MC41S::reset();
  std::vector<float> x(static_cast<size_t>(n)), w(static_cast<size_t>(n));
  std::vector<int32_t> iw(static_cast<size_t>(n));
  int32_t kreq = 0;
  float est = -1.0f;
  products = 0;
  for (;;) {
    MC41A(n, kreq, Arr<float>(x.data(), n), est, Arr<float>(w.data(), n), Arr<int32_t>(iw.data(), n));
    if (kreq != 1 && kreq != 2) break;
    apply(kreq == 2, x);
    ++products;
    if (products > 50) break;
  }
  EXPECT_EQ(kreq, 0);
  if (w_out) *w_out = w;
  return est;
}

// Products with a dense matrix held by columns (single precision).
auto dense_apply(const std::vector<float>& a, int32_t n) {
  return [&a, n](bool trans, std::vector<float>& x) {
    std::vector<float> y(static_cast<size_t>(n), 0.0f);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j)
        y[static_cast<size_t>(i)] += (trans ? a[static_cast<size_t>(i * n + j)] : a[static_cast<size_t>(j * n + i)]) * x[static_cast<size_t>(j)];
    x = y;
  };
}

double norm1(const std::vector<double>& a, int32_t n) {
  double best = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    double s = 0.0;
    for (int32_t i = 0; i < n; ++i) s += std::fabs(a[static_cast<size_t>(j * n + i)]);
    best = std::max(best, s);
  }
  return best;
}

TEST(Mc41a, OrderBelowOneAndOrderOne) {
  std::vector<float> x{3.0f}, w{9.0f};
  std::vector<int32_t> iw{4};
  int32_t kreq = 0;
  float est = 7.0f;
  MC41A(0, kreq, Arr<float>(x.data(), 1), est, Arr<float>(w.data(), 1), Arr<int32_t>(iw.data(), 1));
  EXPECT_EQ(kreq, -1);
  EXPECT_EQ(x[0], 3.0f);
  EXPECT_EQ(w[0], 9.0f);
  EXPECT_EQ(est, 7.0f);

  int32_t products = 0;
  const std::vector<float> a{-2.5f};
  EXPECT_EQ(estimate(1, dense_apply(a, 1), products), 2.5f);
  EXPECT_EQ(products, 1);
}

// Exact cases: a diagonal matrix (the largest |d|), and a matrix of
// nonnegative entries (the largest column sum is found at once).
TEST(Mc41a, ExactForDiagonalAndNonnegativeMatrices) {
  for (int32_t n : {2, 5, 13}) {
    testmat::Rng g(static_cast<uint64_t>(n));
    std::vector<float> d(static_cast<size_t>(n) * n, 0.0f), p(static_cast<size_t>(n) * n, 0.0f);
    float dmax = 0.0f, cmax = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      d[static_cast<size_t>(j * n + j)] = g.value() * (1 + j % 4);
      dmax = std::max(dmax, std::fabs(d[static_cast<size_t>(j * n + j)]));
      float s = 0.0f;
      for (int32_t i = 0; i < n; ++i) {
        p[static_cast<size_t>(j * n + i)] = static_cast<float>(g.below(5));
        s += p[static_cast<size_t>(j * n + i)];
      }
      cmax = std::max(cmax, s);
    }
    int32_t products = 0;
    EXPECT_EQ(estimate(n, dense_apply(d, n), products), dmax) << n;
    EXPECT_LE(products, 11);
    EXPECT_EQ(estimate(n, dense_apply(p, n), products), cmax) << n;
  }
}

// The sign vector counts a zero component as positive; the first unit
// vector may already repeat the signs, and then the final test decides.
TEST(Mc41a, SignsAndEarlyRepeat) {
  // A (1/2, 1/2) = (0, 1): signs (+1, +1).
  const std::vector<float> a{1.0f, 1.0f, -1.0f, 1.0f};  // by columns: [1 -1; 1 1]
  MC41S::reset();
  std::vector<float> x(2), w(2);
  std::vector<int32_t> iw(2);
  int32_t kreq = 0;
  float est = 0.0f;
  MC41A(2, kreq, Arr<float>(x.data(), 2), est, Arr<float>(w.data(), 2), Arr<int32_t>(iw.data(), 2));
  ASSERT_EQ(kreq, 1);
  EXPECT_EQ(x[0], 0.5f);
  dense_apply(a, 2)(false, x);
  ASSERT_EQ(x[0], 0.0f);
  MC41A(2, kreq, Arr<float>(x.data(), 2), est, Arr<float>(w.data(), 2), Arr<int32_t>(iw.data(), 2));
  ASSERT_EQ(kreq, 2);
  EXPECT_EQ(iw, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(x, (std::vector<float>{1.0f, 1.0f}));

  // Every column gives the same signs: one unit vector, then the final test.
  const std::vector<float> pos{1.0f, 2.0f, 3.0f, 1.0f};  // [1 3; 2 1]
  int32_t products = 0;
  std::vector<float> wout;
  const float e = estimate(2, dense_apply(pos, 2), products, &wout);
  EXPECT_EQ(products, 4);  // x, A^T s, e(J), final test
  EXPECT_EQ(e, 4.0f);
  EXPECT_EQ(wout, (std::vector<float>{3.0f, 1.0f}));
}

// Exact inverse in double by Gauss-Jordan with partial pivoting.
std::vector<double> inverse(std::vector<double> a, int32_t n) {
  std::vector<double> inv(static_cast<size_t>(n) * n, 0.0);
  for (int32_t i = 0; i < n; ++i) inv[static_cast<size_t>(i * n + i)] = 1.0;
  auto A = [&](int32_t i, int32_t j) -> double& { return a[static_cast<size_t>(j * n + i)]; };
  auto I = [&](int32_t i, int32_t j) -> double& { return inv[static_cast<size_t>(j * n + i)]; };
  for (int32_t k = 0; k < n; ++k) {
    int32_t p = k;
    for (int32_t i = k + 1; i < n; ++i)
      if (std::fabs(A(i, k)) > std::fabs(A(p, k))) p = i;
    for (int32_t j = 0; j < n; ++j) {
      std::swap(A(k, j), A(p, j));
      std::swap(I(k, j), I(p, j));
    }
    const double piv = A(k, k);
    for (int32_t j = 0; j < n; ++j) {
      A(k, j) /= piv;
      I(k, j) /= piv;
    }
    for (int32_t i = 0; i < n; ++i) {
      if (i == k) continue;
      const double f = A(i, k);
      if (f == 0.0) continue;
      for (int32_t j = 0; j < n; ++j) {
        A(i, j) -= f * A(k, j);
        I(i, j) -= f * I(k, j);
      }
    }
  }
  return inv;
}

// The 1-norm condition number: ||A||_1 exactly, ||A^-1||_1 estimated with
// solves through the sparse factors.  The estimate never exceeds the exact
// value (beyond rounding) and, on these matrices, is close to it; for a
// matrix with a nonnegative inverse it is exact up to rounding.
TEST(Mc41a, ConditionNumberOfSmallMatrices) {
  struct Case {
    std::string name;
    Cols a;
    double at_least;  // fraction of the exact value the estimate reaches
  };
  std::vector<Case> cases;
  cases.push_back({"diagonal", by_columns(testmat::diagonal(7, 40)), 1.0});
  // Tridiagonal M-matrix: its inverse is positive.
  {
    testmat::Coo c;
    c.m = c.n = 9;
    for (int32_t i = 1; i <= 9; ++i) {
      c.add(i, i, 4.0f + 0.1f * i);
      if (i > 1) c.add(i, i - 1, -1.0f);
      if (i < 9) c.add(i, i + 1, -1.5f);
    }
    cases.push_back({"M-matrix", by_columns(c), 1.0});
  }
  cases.push_back({"dense 6", by_columns(testmat::dense(6, 6, 41)), 0.3});
  cases.push_back({"dense 12", by_columns(testmat::dense(12, 12, 42)), 0.3});
  cases.push_back({"random sparse 15", by_columns(testmat::random_sparse(15, 15, 0.2, 43, true)), 0.3});
  cases.push_back({"arrow 10", by_columns(testmat::arrow(10, 44)), 0.3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Cols& a = c.a;
    const int32_t n = a.n;
    Factors f;
    f.setup(a, n / 2, 3 * a.ne() + 2 * n * n + 100, Controls{});
    f.run(1);
    ASSERT_EQ(f.info[0], 0);
    int32_t products = 0;
    const float est = estimate(
        n, [&](bool trans, std::vector<float>& x) { x = f.solve(x, trans); }, products);
    EXPECT_LE(products, 11);
    const std::vector<double> d = dense_of(a);
    const double exact = norm1(inverse(d, n), n);
    EXPECT_LE(est, exact * (1 + 1e-4));
    EXPECT_GE(est, exact * c.at_least * (1 - 1e-4));
    const double kappa_est = norm1(d, n) * est, kappa = norm1(d, n) * exact;
    EXPECT_LE(kappa_est, kappa * (1 + 1e-4));
  }
}

// The constants are the single-precision numbers nearest to the literals,
// not the exact limits of the format.
TEST(Fd05a, ConstantsFromTheirLiterals) {
  EXPECT_EQ(FD05A(1), 1.1921E-07f);
  EXPECT_GT(FD05A(1), FLT_EPSILON);
  EXPECT_LT(FD05A(1), FLT_EPSILON * 1.0001f);
  EXPECT_EQ(FD05A(2), 5.96047E-08f);
  EXPECT_GT(FD05A(2), FLT_EPSILON / 2);
  EXPECT_EQ(FD05A(3), FLT_TRUE_MIN);
  EXPECT_EQ(FD05A(4), 1.1755E-38f);
  EXPECT_GT(FD05A(4), FLT_MIN);
  EXPECT_EQ(FD05A(5), 3.40281E+38f);
  EXPECT_LT(FD05A(5), FLT_MAX);
}

// An index out of range ends the run with status 1 after its line on the
// terminal (standard output, sent to the death-test stream here).
TEST(Fd05aDeathTest, IndexOutOfRangeEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT({ dup2(2, 1); FD05A(0); }, testing::ExitedWithCode(1),
              R"( INUM =  0 OUT OF RANGE IN FD05A\. EXECUTION TERMINATED\.)");
  EXPECT_EXIT({ dup2(2, 1); FD05A(6); }, testing::ExitedWithCode(1),
              R"( INUM =  6 OUT OF RANGE IN FD05A\. EXECUTION TERMINATED\.)");
  EXPECT_EXIT({ dup2(2, 1); FD05A(-12); }, testing::ExitedWithCode(1),
              R"( INUM =-12 OUT OF RANGE IN FD05A\. EXECUTION TERMINATED\.)");
}

}  // namespace
