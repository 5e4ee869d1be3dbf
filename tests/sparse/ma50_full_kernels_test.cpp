// The dense kernels MA50E/F/G and the dense solve MA50H on full blocks:
// the three kernels agree (rank, interchanges, factors), zero columns go to
// the end with their record, and solves are backward stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sparse/ma50_factorise.hpp"
#include "sparse/ma50_solve.hpp"
#include "test_matrices.hpp"

namespace {

using namespace qm;

struct Block {
  std::string name;
  int32_t m, n;
  std::vector<float> a;  // by columns, leading dimension m
  std::vector<int32_t> zero_cols;  // columns that are exactly zero
  float tol;
  int32_t rank;
};

std::vector<float> random_block(int32_t m, int32_t n, uint64_t seed) {
  testmat::Rng g(seed);
  std::vector<float> a(static_cast<size_t>(m) * n);
  for (float& v : a) v = g.value();
  return a;
}

std::vector<Block> blocks() {
  std::vector<Block> t;
  t.push_back({"square 10", 10, 10, random_block(10, 10, 1), {}, 0.0f, 10});
  t.push_back({"tall 15x8", 15, 8, random_block(15, 8, 2), {}, 0.0f, 8});
  t.push_back({"wide 6x11", 6, 11, random_block(6, 11, 3), {}, 0.0f, 6});
  t.push_back({"square 70", 70, 70, random_block(70, 70, 4), {}, 0.0f, 70});
  {
    // An exact zero column and a column twice another (it eliminates to
    // rounding noise, below the tolerance).
    Block b{"dependent 12", 12, 12, random_block(12, 12, 5), {4}, 1e-4f, 10};
    for (int32_t i = 0; i < 12; ++i) {
      b.a[static_cast<size_t>(3 * 12 + i)] = 0.0f;
      b.a[static_cast<size_t>(8 * 12 + i)] = 2.0f * b.a[static_cast<size_t>(1 * 12 + i)];
    }
    t.push_back(b);
  }
  {
    // Zero columns inside and at the end of small panels.
    Block b{"zeros 40", 40, 40, random_block(40, 40, 6), {3, 9, 17, 18, 33, 40}, 0.0f, 34};
    for (int32_t c : b.zero_cols)
      for (int32_t i = 0; i < 40; ++i) b.a[static_cast<size_t>((c - 1) * 40 + i)] = 0.0f;
    t.push_back(b);
  }
  t.push_back({"all zero 4x3", 4, 3, std::vector<float>(12, 0.0f), {1, 2, 3}, 0.0f, 0});
  {
    Block b{"wide with zero 5x9", 5, 9, random_block(5, 9, 7), {2}, 0.0f, 5};
    for (int32_t i = 0; i < 5; ++i) b.a[static_cast<size_t>(5 + i)] = 0.0f;
    t.push_back(b);
  }
  return t;
}

struct Result {
  std::vector<float> lu;
  std::vector<int32_t> rec;
  int32_t rank = -1;
};

Result factorise(const Block& b, int32_t kernel) {
  Result r;
  r.lu = b.a;
  r.rec.assign(static_cast<size_t>(b.n), 0);
  Arr<float> a(r.lu.data(), static_cast<int64_t>(r.lu.size()));
  Arr<int32_t> rec(r.rec.data(), b.n);
  if (kernel <= 0)
    MA50E(b.m, b.n, a, b.m, b.tol, rec, r.rank);
  else if (kernel == 1)
    MA50F(b.m, b.n, a, b.m, b.tol, rec, r.rank);
  else
    MA50G(b.m, b.n, a, b.m, kernel, b.tol, rec, r.rank);
  return r;
}

std::vector<float> dense_solve(const Block& b, const Result& r, const std::vector<float>& rhs,
                               bool trans, int32_t icntl5) {
  std::vector<float> v(static_cast<size_t>(std::max(b.m, b.n)), 0.0f);
  std::copy(rhs.begin(), rhs.end(), v.begin());
  MA50H(trans, b.m, b.n, Arr<const float>(r.lu.data(), static_cast<int64_t>(r.lu.size())), b.m,
        Arr<const int32_t>(r.rec.data(), b.n), Arr<float>(v.data(), static_cast<int64_t>(v.size())),
        icntl5);
  v.resize(static_cast<size_t>(trans ? b.m : b.n));
  return v;
}

double at(const Block& b, int32_t i, int32_t j) { return b.a[static_cast<size_t>((j - 1) * b.m + (i - 1))]; }

// b = A y (or A^T y) for y = 1, -1, 1, ...; and the backward error of x.
std::vector<float> rhs_of(const Block& b, bool trans) {
  const int32_t neq = trans ? b.n : b.m, nun = trans ? b.m : b.n;
  std::vector<float> r(static_cast<size_t>(neq));
  for (int32_t i = 1; i <= neq; ++i) {
    double s = 0.0;
    for (int32_t j = 1; j <= nun; ++j) s += (trans ? at(b, j, i) : at(b, i, j)) * ((j % 2) ? 1.0 : -1.0);
    r[static_cast<size_t>(i - 1)] = static_cast<float>(s);
  }
  return r;
}

double berr(const Block& b, const std::vector<float>& x, const std::vector<float>& rhs, bool trans) {
  const int32_t neq = trans ? b.n : b.m, nun = trans ? b.m : b.n;
  double w = 0.0;
  for (int32_t i = 1; i <= neq; ++i) {
    double r = rhs[static_cast<size_t>(i - 1)], s = std::fabs(r);
    for (int32_t j = 1; j <= nun; ++j) {
      const double t = (trans ? at(b, j, i) : at(b, i, j)) * x[static_cast<size_t>(j - 1)];
      r -= t;
      s += std::fabs(t);
    }
    if (s > 0) w = std::max(w, std::fabs(r) / s);
  }
  return w;
}

TEST(Ma50FullKernels, KernelsAgreeAndRecordZeroColumns) {
  for (const Block& b : blocks()) {
    const Result e = factorise(b, 0);
    EXPECT_EQ(e.rank, b.rank) << b.name;
    // Interchange record: rows at positions 1..RANK, column exchanges after.
    for (int32_t k = 1; k <= e.rank; ++k) {
      EXPECT_GE(e.rec[static_cast<size_t>(k - 1)], k);
      EXPECT_LE(e.rec[static_cast<size_t>(k - 1)], b.m);
    }
    for (int32_t k = e.rank + 1; k <= b.n; ++k) {
      EXPECT_LE(e.rec[static_cast<size_t>(k - 1)], -1);
      EXPECT_GE(e.rec[static_cast<size_t>(k - 1)], -k);
    }
    double amax = 0.0;
    for (float v : b.a) amax = std::max(amax, static_cast<double>(std::fabs(v)));
    for (int32_t kernel : {1, 2, 5, 8, 32}) {
      SCOPED_TRACE(b.name + " kernel " + std::to_string(kernel));
      const Result g = factorise(b, kernel);
      ASSERT_EQ(g.rank, e.rank);
      EXPECT_EQ(g.rec, e.rec);
      // The factors proper: U in rows 1..RANK of the pivot columns, L below.
      for (int32_t j = 1; j <= e.rank; ++j)
        for (int32_t i = 1; i <= b.m; ++i) {
          const size_t p = static_cast<size_t>((j - 1) * b.m + (i - 1));
          EXPECT_NEAR(g.lu[p], e.lu[p], 2e-5 * amax * b.m) << i << "," << j;
        }
    }
  }
}

TEST(Ma50FullKernels, DenseSolvesAreBackwardStable) {
  for (const Block& b : blocks()) {
    for (int32_t kernel : {0, 1, 32, 3}) {
      const Result r = factorise(b, kernel);
      for (bool trans : {false, true}) {
        for (int32_t icntl5 : {0, 1}) {
          SCOPED_TRACE(b.name + " kernel " + std::to_string(kernel) + (trans ? " trans" : " plain") +
                       " ICNTL(5)=" + std::to_string(icntl5));
          const std::vector<float> rhs = rhs_of(b, trans);
          const std::vector<float> x = dense_solve(b, r, rhs, trans, icntl5);
          EXPECT_LT(berr(b, x, rhs, trans), 1e-5 * std::max(b.m, b.n));
          // The unknowns of exactly zero columns come back zero, in their
          // own places once the column exchanges are undone.
          if (!trans) {
            for (int32_t c : b.zero_cols) EXPECT_EQ(x[static_cast<size_t>(c - 1)], 0.0f) << c;
          }
        }
      }
    }
  }
}

// Rows beyond the rank are ignored by the plain solve; the transposed solve
// gives them zero before the row exchanges are undone.
TEST(Ma50FullKernels, PlainAndTransposedSolveAgreeWithVectorAndTriangularForms) {
  for (const Block& b : blocks()) {
    const Result r = factorise(b, 32);
    for (bool trans : {false, true}) {
      const std::vector<float> rhs = rhs_of(b, trans);
      const std::vector<float> x0 = dense_solve(b, r, rhs, trans, 0);
      const std::vector<float> x1 = dense_solve(b, r, rhs, trans, 5);
      double xm = 0.0;
      for (float v : x0) xm = std::max(xm, static_cast<double>(std::fabs(v)));
      for (size_t i = 0; i < x0.size(); ++i) EXPECT_NEAR(x0[i], x1[i], 1e-5 * (xm + 1) * b.n) << b.name;
    }
  }
}

}  // namespace
