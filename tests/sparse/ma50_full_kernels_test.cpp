// The dense kernels MA50E/F/G and the dense solve MA50H on full blocks:
// the three kernels agree (rank, interchanges, factors), zero columns go to
// the end with their record, and solves are backward stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "sparse/blas.hpp"
#include "sparse/ma50_factorise.hpp"
#include "sparse/ma50_solve.hpp"
#include "sparse/work_threads.hpp"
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

// The blocked kernel as it reads with the reference BLAS routines called one
// after another: what MA50G must give bit for bit.
void blas_blocked(int32_t M, int32_t N, float* A, int32_t LDA, int32_t NB, float tol,
                  int32_t* IPIV, int32_t& RANK) {
  auto at = [&](int32_t i, int32_t j) { return A + (static_cast<int64_t>(j) - 1) * LDA + (i - 1); };
  auto piv = [&](int32_t k) -> int32_t& { return IPIV[k - 1]; };
  const int32_t B = NB < 1 ? 1 : NB;
  int32_t r = 1, last = N;
  while (r <= last) {
    const int32_t j1 = r;
    int32_t j2 = std::min(j1 + B - 1, last);
    while (r <= j2) {
      int32_t p = 0;
      bool pivot = false;
      if (r <= M) {
        if (r > j1) blas::SGEMV('N', M - r + 1, r - j1, -1.0f, at(r, j1), LDA, at(j1, r), 1, 1.0f, at(r, r), 1);
        p = r - 1 + blas::ISAMAX(M - r + 1, at(r, r), 1);
        piv(r) = p;
        pivot = std::fabs(*at(p, r)) > tol;
      }
      if (!pivot) {
        const int32_t q = last;
        for (int32_t i = r; i <= M; ++i) *at(i, r) = 0.0f;
        if (q != r) blas::SSWAP(M, at(1, r), 1, at(1, q), 1);
        piv(q) = -r;
        --last;
        if (q > j2) {
          for (int32_t k = j1; k < r; ++k)
            if (piv(k) != k) std::swap(*at(k, r), *at(piv(k), r));
          if (r > j1) blas::STRSV('L', 'N', 'U', r - j1, at(j1, j1), LDA, at(j1, r), 1);
        } else {
          --j2;
        }
        continue;
      }
      if (p != r) blas::SSWAP(j2 - j1 + 1, at(r, j1), LDA, at(p, j1), LDA);
      blas::SSCAL(M - r, 1.0f / *at(r, r), at(r + 1, r), 1);
      if (r > j1 && j2 > r)
        blas::SGEMV('T', r - j1, j2 - r, -1.0f, at(j1, r + 1), LDA, at(r, j1), LDA, 1.0f, at(r, r + 1), LDA);
      ++r;
    }
    for (int32_t k = j1; k <= j2; ++k) {
      const int32_t pk = piv(k);
      if (pk == k) continue;
      if (j1 > 1) blas::SSWAP(j1 - 1, at(k, 1), LDA, at(pk, 1), LDA);
      if (last > j2) blas::SSWAP(last - j2, at(k, j2 + 1), LDA, at(pk, j2 + 1), LDA);
    }
    const int32_t rest = last - j2;
    if (rest > 0 && j2 >= j1) {
      blas::STRSM('L', 'L', 'N', 'U', j2 - j1 + 1, rest, 1.0f, at(j1, j1), LDA, at(j1, j2 + 1), LDA);
      if (j2 < M)
        blas::SGEMM('N', 'N', M - j2, rest, j2 - j1 + 1, -1.0f, at(j2 + 1, j1), LDA, at(j1, j2 + 1), LDA,
                    1.0f, at(j2 + 1, j2 + 1), LDA);
    }
  }
  RANK = r - 1;
}

// Blocks whose elimination meets what changes bits: exact zeros (the
// solves pass over them, the products do not, so the sign of a zero
// result depends on which), equal magnitudes (ties of the pivot search),
// values of very different sizes, zero and dependent columns, and shapes
// that leave partial tiles and panels.
std::vector<float> awkward_block(int32_t m, int32_t n, int32_t kind, uint64_t seed) {
  testmat::Rng g(seed);
  std::vector<float> a(static_cast<size_t>(m) * n);
  for (float& v : a) {
    v = g.value();
    const int32_t d = g.below(10);
    if (kind == 1 && d < 3) v = 0.0f;                 // many zeros
    if (kind == 1 && d == 3) v = -0.0f;
    if (kind == 2) v = (d < 5 ? 1.0f : -1.0f) * static_cast<float>(1 + g.below(3));  // ties
    if (kind == 3) v *= std::ldexp(1.0f, g.below(60) - 30);  // wide range
  }
  if (kind == 1 && n > 3) {
    for (int32_t i = 0; i < m; ++i) {
      a[static_cast<size_t>(2 * m + i)] = 0.0f;                                   // zero column
      a[static_cast<size_t>((n - 1) * m + i)] = 3.0f * a[static_cast<size_t>(i)];  // dependent
    }
  }
  if (kind == 4 && n > 3) {
    // A zero column inside the first panel, so that the last column is
    // brought in and solved with the panel's first pivots; that column
    // mostly zeros of either sign.
    for (int32_t i = 0; i < m; ++i) {
      a[static_cast<size_t>(2 * m + i)] = 0.0f;
      float& v = a[static_cast<size_t>((n - 1) * m + i)];
      if (g.below(4) != 0) v = g.below(2) == 0 ? 0.0f : -0.0f;
    }
  }
  return a;
}

TEST(Ma50FullKernels, BlockedKernelGivesTheReferenceBlasBits) {
  struct Case {
    int32_t m, n, nb, kind;
    float tol;
  };
  const Case cases[] = {
      {1, 1, 32, 0, 0.0f},    {7, 5, 2, 1, 0.0f},     {33, 33, 32, 0, 0.0f},  {70, 70, 32, 1, 0.0f},
      {70, 70, 3, 2, 0.0f},   {97, 61, 32, 3, 0.0f},  {45, 130, 32, 1, 0.0f}, {130, 130, 16, 2, 1e-3f},
      {260, 260, 32, 0, 0.0f}, {203, 199, 1, 1, 0.0f}, {300, 300, 300, 0, 0.0f}, {310, 290, 270, 1, 0.0f},
      {517, 517, 32, 1, 0.0f}, {40, 40, 8, 4, 0.0f},    {90, 90, 32, 4, 0.0f},  {90, 70, 5, 4, 0.0f},
      // Rows after a panel in more than one block of the update (2,048
      // rows for a panel of 32, 320 for one of 200), the last block partial.
      {2600, 70, 32, 3, 0.0f}, {1000, 300, 200, 1, 0.0f},
  };
  const int32_t threads_before = workers::count();
  for (const Case& c : cases) {
    const std::vector<float> a = awkward_block(c.m, c.n, c.kind, 7u * c.m + c.n);
    std::vector<float> want = a;
    std::vector<int32_t> want_rec(static_cast<size_t>(c.n), 0);
    int32_t want_rank = -1;
    blas_blocked(c.m, c.n, want.data(), c.m, c.nb, c.tol, want_rec.data(), want_rank);
    for (int32_t threads : {1, 4}) {
      SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n) + " panel " + std::to_string(c.nb) +
                   " kind " + std::to_string(c.kind) + ", threads " + std::to_string(threads));
      workers::set_count(threads);
      std::vector<float> got = a;
      std::vector<int32_t> rec(static_cast<size_t>(c.n), 0);
      int32_t rank = -1;
      MA50G(c.m, c.n, Arr<float>(got.data(), static_cast<int64_t>(got.size())), c.m, c.nb, c.tol,
            Arr<int32_t>(rec.data(), c.n), rank);
      EXPECT_EQ(rank, want_rank);
      EXPECT_EQ(rec, want_rec);
      ASSERT_EQ(0, std::memcmp(got.data(), want.data(), got.size() * sizeof(float)))
          << "first difference at " << (std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
    }
  }
  workers::set_count(threads_before);
}

}  // namespace
