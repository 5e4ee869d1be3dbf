// MA50B: factorisation of a table of matrices with chosen sparse/full
// splits and dense kernels, checked by solves (backward error in double), by
// rebuilding the matrix from the stored factors, and by refactorisation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "ma50_fixture.hpp"
#include "sparse/diag_units.hpp"

namespace {

using namespace qm;
using namespace qm::ma50test;

struct Mat {
  std::string name;
  Cols a;
  bool singular;  // rank below min(M, N)
};

std::vector<Mat> table() {
  using namespace qm::testmat;
  std::vector<Mat> t;
  t.push_back({"diagonal", by_columns(diagonal(6, 11)), false});
  t.push_back({"lower triangular", by_columns(triangular(7, false, 0.5, 12)), false});
  t.push_back({"upper triangular", by_columns(triangular(7, true, 0.5, 13)), false});
  t.push_back({"dense 8", by_columns(dense(8, 8, 14)), false});
  t.push_back({"dense 45", by_columns(dense(45, 45, 15)), false});
  t.push_back({"random sparse 40", by_columns(random_sparse(40, 40, 0.08, 16, true)), false});
  t.push_back({"arrow 12", by_columns(arrow(12, 17)), false});
  t.push_back({"convection 6x5", by_columns(convection_diffusion_2d(6, 5)), false});
  t.push_back({"tall 7x5", by_columns(dense(7, 5, 18)), false});
  t.push_back({"wide 5x7", by_columns(dense(5, 7, 19)), false});
  // Row 4 = row 1 + row 2, column 5 = column 1 - column 3 (small integers,
  // so that the dependent rows and columns eliminate to exact zeros).
  t.push_back({"rank deficient",
               from_rows(5, 5, {2, 1, 0, 1, 2,  //
                                0, 3, 1, 0, -1,  //
                                1, 0, 4, 2, -3,  //
                                2, 4, 1, 1, 1,   //
                                0, 1, 0, 5, 0}),
               true});
  // The second column is twice the first: its pivot candidates vanish.
  t.push_back({"zero pivot", from_rows(3, 3, {1, 2, 1, 2, 4, 0, 4, 8, 3}), true});
  t.push_back({"empty column", from_rows(4, 4, {1, 2, 0, 0, 0, 3, 0, 1, 4, 0, 0, 2, 0, 1, 0, 5}),
               true});
  t.push_back({"structurally singular", by_columns(structurally_singular(10, 2, 0.3, 20)), true});
  return t;
}

int32_t ample(const Cols& a) { return 3 * a.ne() + 2 * a.m * a.n + 4 * (a.m + a.n) + 20; }

double bound(const Cols& a) { return 2e-5 * std::max(a.m, a.n); }

// Every case, every split, every kernel: solves are backward stable, the
// factors rebuild the matrix, and a refactorisation with the same values
// gives the same factors bit for bit.
TEST(Ma50Factorise, TableOfMatricesSplitsAndKernels) {
  for (const Mat& c : table()) {
    const Cols& a = c.a;
    for (int32_t np : {a.n, a.n / 2, 0}) {
      for (int32_t kernel : {0, 1, 32, 3}) {
        SCOPED_TRACE(c.name + " NP=" + std::to_string(np) + " kernel=" + std::to_string(kernel));
        Factors f;
        Controls ctl;
        ctl.kernel = kernel;
        f.setup(a, np, ample(a), ctl);
        f.run(1);
        ASSERT_GE(f.info[0], 0);
        const int32_t rank = f.info[4];
        EXPECT_EQ(f.info[0] == 1, rank < std::min(a.m, a.n));
        if (!c.singular) {
          EXPECT_EQ(rank, std::min(a.m, a.n));
        }
        EXPECT_EQ(f.info[6], f.fr());
        EXPECT_LE(f.used(), f.info[3]);
        // Distinct positions (a permutation when every sparse column has a
        // pivot); each pivot row has its step.
        std::vector<int32_t> seen(static_cast<size_t>(a.m + a.n), 0);
        for (int32_t i = 0; i < a.m; ++i) {
          ASSERT_GE(f.ip[i], 1);
          ASSERT_LE(f.ip[i], a.m + a.n);
          EXPECT_EQ(++seen[static_cast<size_t>(f.ip[i] - 1)], 1);
          if (!c.singular && a.m <= a.n) {
            EXPECT_LE(f.ip[i], a.m);
          }
        }
        for (int32_t k = 1; k <= np; ++k)
          if (f.iptrl[k - 1] > f.iptru[k - 1]) {
            EXPECT_EQ(f.ip[static_cast<size_t>(f.irnf[f.iptru[k - 1]] - 1)], k);
          }

        for (bool trans : {false, true}) {
          const std::vector<float> b = consistent_rhs(a, trans, 99);
          for (int32_t sk : {0, 32}) {
            const std::vector<float> x = f.solve(b, trans, sk);
            EXPECT_LT(backward_error(a, x, b, trans), bound(a))
                << (trans ? "transposed" : "plain") << " solve kernel " << sk;
          }
        }

        Factors g = f;
        g.a = &a;
        g.run(2);
        ASSERT_EQ(g.info[0], f.info[0]);
        EXPECT_EQ(g.info[4], f.info[4]);
        EXPECT_EQ(g.info[3], f.used());
        EXPECT_EQ(g.info[6], 0);
        EXPECT_EQ(g.ip, f.ip);
        EXPECT_EQ(g.iptrl, f.iptrl);
        EXPECT_EQ(g.iptru, f.iptru);
        EXPECT_EQ(std::memcmp(g.irnf.data(), f.irnf.data(), f.indices_used() * sizeof(int32_t)), 0);
        EXPECT_EQ(std::memcmp(g.fval.data(), f.fval.data(), f.values_used() * sizeof(float)), 0);
        EXPECT_EQ(g.rinfo, f.rinfo);
      }
    }
  }
}

// The matrix rebuilt in double from the stored layout: column K is
// sum over its U part of u(J,K) l(J), plus its own L part (K <= NP) or its
// column of the full block before the dense factorisation (K > NP).
std::vector<double> rebuild(const Factors& f) {
  const Cols& a = *f.a;
  const int32_t M = a.m, N = a.n, NP = f.np;
  auto F = [&](int32_t p) { return static_cast<double>(f.fval[static_cast<size_t>(p - 1)]); };
  auto I = [&](int32_t p) { return f.irnf[static_cast<size_t>(p - 1)]; };
  const int32_t FR = f.fr(), FC = N - NP, FB = f.fb();
  // Dense block: P B = L U, B rebuilt by undoing the row interchanges.
  std::vector<double> blk(static_cast<size_t>(FR) * FC, 0.0);
  if (FR > 0 && FC > 0) {
    const int32_t r = std::min(FR, FC);
    for (int32_t i = 1; i <= FR; ++i)
      for (int32_t j = 1; j <= FC; ++j) {
        double s = 0.0;
        for (int32_t k = 1; k <= std::min({i, j, r}); ++k) {
          const double l = (k == i) ? 1.0 : F(FB - 1 + (k - 1) * FR + i);
          s += l * F(FB - 1 + (j - 1) * FR + k);
        }
        blk[static_cast<size_t>(j - 1) * FR + (i - 1)] = s;
      }
    for (int32_t k = r; k >= 1; --k) {
      const int32_t p = I(FB + FR + k - 1);
      for (int32_t j = 0; j < FC; ++j)
        std::swap(blk[static_cast<size_t>(j) * FR + (k - 1)], blk[static_cast<size_t>(j) * FR + (p - 1)]);
    }
  }
  auto lcol = [&](int32_t j, double scale, std::vector<double>& v) {
    const int32_t p = f.iptru[j - 1] + 1;
    v[static_cast<size_t>(I(p) - 1)] += scale / F(p);
    for (int32_t q = p + 1; q <= f.iptrl[j - 1]; ++q) v[static_cast<size_t>(I(q) - 1)] += scale * F(q);
  };
  std::vector<double> d(static_cast<size_t>(M) * N, 0.0);
  for (int32_t k = 1; k <= N; ++k) {
    std::vector<double> v(static_cast<size_t>(M), 0.0);
    const int32_t u0 = (k == 1 ? 2 : f.iptrl[k - 2]) + 1;
    for (int32_t q = u0; q <= f.iptru[k - 1]; ++q) lcol(I(q), -F(q), v);
    if (k <= NP) {
      if (f.iptrl[k - 1] > f.iptru[k - 1]) lcol(k, 1.0, v);
    } else {
      for (int32_t i = 1; i <= FR; ++i)
        v[static_cast<size_t>(I(FB + i - 1) - 1)] += blk[static_cast<size_t>(k - NP - 1) * FR + (i - 1)];
    }
    for (int32_t i = 0; i < M; ++i) d[static_cast<size_t>(k - 1) * M + i] = v[static_cast<size_t>(i)];
  }
  return d;
}

TEST(Ma50Factorise, StoredFactorsRebuildTheMatrix) {
  for (const Mat& c : table()) {
    if (c.singular) continue;
    const Cols& a = c.a;
    const std::vector<double> d = dense_of(a);
    double amax = 0.0;
    for (double v : d) amax = std::max(amax, std::fabs(v));
    for (int32_t np : {a.n, a.n / 2, 0}) {
      SCOPED_TRACE(c.name + " NP=" + std::to_string(np));
      Factors f;
      f.setup(a, np, ample(a), Controls{});
      f.run(1);
      ASSERT_EQ(f.info[0], 0);
      // Rows left unpivoted with no full block, or a full block with more
      // columns than rows (the columns beyond the rank are not reduced by
      // every kernel): nothing to compare them with.
      if (a.m != a.n) continue;
      const std::vector<double> r = rebuild(f);
      double err = 0.0;
      for (size_t k = 0; k < d.size(); ++k) err = std::max(err, std::fabs(r[k] - d[k]));
      EXPECT_LT(err, 1e-5 * amax * a.m);
      // The full-block row list is increasing and holds exactly the rows
      // with positions after NP.
      for (int32_t i = 1; i <= f.fr(); ++i) {
        const int32_t row = f.irnf[static_cast<size_t>(f.fb() + i - 2)];
        if (i > 1) {
          EXPECT_GT(row, f.irnf[static_cast<size_t>(f.fb() + i - 3)]);
        }
        EXPECT_EQ(f.ip[static_cast<size_t>(row - 1)], np + i);
      }
    }
  }
}

// The three dense kernels give the same solution up to rounding.
TEST(Ma50Factorise, DenseKernelsAgree) {
  for (const Mat& c : table()) {
    if (c.singular) continue;
    const Cols& a = c.a;
    for (int32_t np : {a.n / 2, 0}) {
      SCOPED_TRACE(c.name + " NP=" + std::to_string(np));
      const std::vector<float> b = consistent_rhs(a, false, 5);
      std::vector<std::vector<float>> xs;
      for (int32_t kernel : {0, 1, 32, 2}) {
        Factors f;
        Controls ctl;
        ctl.kernel = kernel;
        f.setup(a, np, ample(a), ctl);
        f.run(1);
        ASSERT_EQ(f.info[0], 0);
        xs.push_back(f.solve(b, false, kernel));
      }
      double xmax = 0.0;
      for (float v : xs[0]) xmax = std::max(xmax, static_cast<double>(std::fabs(v)));
      for (size_t k = 1; k < xs.size(); ++k)
        for (size_t i = 0; i < xs[0].size(); ++i)
          EXPECT_NEAR(xs[k][i], xs[0][i], 1e-4 * xmax * a.n) << "kernel choice " << k << " at " << i;
    }
  }
}

// LFACT below max(M, NE+2): refused at once with that size.
TEST(Ma50Factorise, LfactBelowTheMinimum) {
  const Cols a = by_columns(testmat::dense(6, 6, 3));
  Factors f;
  const int32_t need = std::max(a.m, a.ne() + 2);
  f.setup(a, 3, need - 1, Controls{});
  f.run(1);
  EXPECT_EQ(f.info[0], -3);
  EXPECT_EQ(f.info[3], need);
}

void expect_same_factors(const Factors& g, const Factors& big) {
  EXPECT_EQ(g.ip, big.ip);
  EXPECT_EQ(g.iptrl, big.iptrl);
  EXPECT_EQ(g.iptru, big.iptru);
  EXPECT_EQ(std::memcmp(g.irnf.data(), big.irnf.data(), big.indices_used() * sizeof(int32_t)), 0);
  EXPECT_EQ(std::memcmp(g.fval.data(), big.fval.data(), big.values_used() * sizeof(float)), 0);
}

// LFACT enough for the entries but not for the factors: -3 with the size
// needed.  When the L parts kept to complete the estimate fit, one more call
// with the size reported succeeds; otherwise the estimate reached so far
// grows with each call until one succeeds.  The factors are then those of a
// call with ample room, bit for bit.
TEST(Ma50Factorise, LfactTooSmallThenRetryWithTheSizeReported) {
  struct Case {
    std::string name;
    Cols a;
    int32_t np;
  };
  std::vector<Case> cases;
  cases.push_back({"dense 20 half full", by_columns(testmat::dense(20, 20, 4)), 10});
  cases.push_back({"dense 20 all sparse", by_columns(testmat::dense(20, 20, 5)), 20});
  cases.push_back({"random sparse 60", by_columns(testmat::random_sparse(60, 60, 0.06, 6, true)), 45});
  cases.push_back({"arrow 30", by_columns(testmat::arrow(30, 7)), 30});
  cases.push_back({"convection 8x8", by_columns(testmat::convection_diffusion_2d(8, 8)), 40});
  int32_t single_retries = 0;
  for (const Case& c : cases) {
    const Cols& a = c.a;
    Factors big;
    big.setup(a, c.np, ample(a) * 2, Controls{});
    big.run(1);
    ASSERT_EQ(big.info[0], 0) << c.name;
    // Room for every L part, the longest column, the full-block rows and M.
    int32_t lsize = 0, maxcol = 0;
    for (int32_t k = 1; k <= c.np; ++k) lsize += big.iptrl[k - 1] - big.iptru[k - 1];
    for (int32_t j = 1; j <= a.n; ++j) maxcol = std::max(maxcol, a.colst[j] - a.colst[j - 1]);
    const int32_t no_stop = 2 + lsize + maxcol + big.fr() + a.m + 1;
    const int32_t minimum = std::max(a.m, a.ne() + 2);
    for (int32_t lf : {minimum, no_stop, (no_stop + big.used()) / 2, big.used() - 1}) {
      SCOPED_TRACE(c.name + " LFACT=" + std::to_string(lf));
      if (lf < minimum || lf >= big.used()) continue;
      Factors f;
      f.setup(a, c.np, lf, Controls{});
      f.run(1);
      ASSERT_EQ(f.info[0], -3);
      int32_t prev = lf, rounds = 0;
      while (f.info[0] == -3 && rounds < 8) {
        EXPECT_GT(f.info[3], prev);
        prev = f.info[3];
        f.setup(a, c.np, f.info[3], Controls{});
        f.run(1);
        ++rounds;
      }
      ASSERT_EQ(f.info[0], 0);
      if (lf >= no_stop) {
        EXPECT_EQ(rounds, 1) << "one retry with the size reported";
        ++single_retries;
      }
      expect_same_factors(f, big);
    }
  }
  EXPECT_GT(single_retries, 5);
}

// The error returns, each with its lines on the error unit.
TEST(Ma50Factorise, ErrorReturnsAndTheirMessages) {
  std::string out;
  sparse_diag::set_diag_hook([&](int32_t unit, std::string_view line) {
    out += std::to_string(unit) + ":" + std::string(line) + "\n";
  });
  Controls loud;
  loud.level = 1;
  loud.unit = 6;
  const Cols a = from_rows(3, 3, {4, 1, 0, 1, 4, 1, 0, 1, 4});
  struct Case {
    std::string what;
    int32_t m, n, ne, job, np, lfact, info;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"M < 1", 0, 3, 7, 1, 3, 50, -1, " M =       0 N =       3"},
      {"N < 1", 3, 0, 7, 1, 0, 50, -1, " M =       3 N =       0"},
      {"NE < 1", 3, 3, 0, 1, 3, 50, -2, " NE =         0"},
      {"NP > N", 3, 3, 7, 1, 4, 50, -7, " NP =       4 N =       3"},
      {"NP < 0", 3, 3, 7, 1, -1, 50, -7, " NP =      -1 N =       3"},
      {"JOB", 3, 3, 7, 4, 3, 50, -5, " JOB =       4"},
      {"LFACT", 3, 3, 7, 1, 3, 8, -3, " LFACT must be increased from         8 to at least         9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    out.clear();
    Factors f;
    f.setup(a, 3, 50, loud);
    std::vector<int32_t> ip(3, 1), iwrk(20, 0), info(7, 0), iptrl(4, 0), iptru(4, 0), irnf(50, 0);
    std::vector<float> fval(50, 0.0f), wrk(4, 0.0f);
    float rinfo = 0;
    MA50B(c.m, c.n, c.ne, c.job, Arr<const float>(a.val.data(), 7), Arr<const int32_t>(a.row.data(), 7),
          Arr<const int32_t>(a.colst.data(), 3), Arr<const float>(f.cntl.data(), 4),
          Arr<const int32_t>(f.icntl.data(), 7), Arr<int32_t>(ip.data(), 3),
          Arr<const int32_t>(f.iq.data(), 1), c.np, c.lfact, Arr<float>(fval.data(), 50),
          Arr<int32_t>(irnf.data(), 50), Arr<int32_t>(iptrl.data(), 4), Arr<int32_t>(iptru.data(), 4),
          Arr<float>(wrk.data(), 4), Arr<int32_t>(iwrk.data(), 20), Arr<int32_t>(info.data(), 7), rinfo);
    EXPECT_EQ(info[0], c.info);
    EXPECT_NE(out.find("6:\n6: **** Error return from MA50B ****"), std::string::npos) << out;
    EXPECT_NE(out.find("6:" + c.line + "\n"), std::string::npos) << out;
  }

  // A row repeated within a column, named with the input column.
  {
    out.clear();
    Cols d = a;
    d.row[4] = d.row[3];  // column 2 holds rows 1, 2, 2
    Factors f;
    f.setup(d, 3, 50, loud);
    f.run(1);
    EXPECT_EQ(f.info[0], -4);
    EXPECT_NE(out.find(" Entry in row       2 and column       2 duplicated"), std::string::npos) << out;
  }
  // A row index outside 1..M is refused the same way.
  {
    out.clear();
    Cols d = a;
    d.row[2] = 9;
    Factors f;
    f.setup(d, 3, 50, loud);
    f.run(1);
    EXPECT_EQ(f.info[0], -4);
    EXPECT_NE(out.find(" Entry in row       9 and column       2 out of range"), std::string::npos) << out;
  }
  // Column starts that do not fit NE entries.
  {
    Cols d = a;
    d.colst[1] = 9;
    Factors f;
    f.setup(d, 3, 50, Controls{});
    f.run(1);
    EXPECT_EQ(f.info[0], -2);
  }
  // JOB 2 after a factorisation that dropped entries.
  {
    out.clear();
    Factors f;
    Controls c = loud;
    c.drop = 1.5f;
    f.setup(a, 3, 50, c);
    f.run(1);
    EXPECT_GT(f.info[5], 0);
    EXPECT_EQ(f.irnf[0], f.info[5]);
    EXPECT_EQ(f.fval[0], 1.5f);
    f.run(2);
    EXPECT_EQ(f.info[0], -6);
    EXPECT_NE(out.find(" **** Error return from MA50B ***\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" Call with JOB=2 follows JOB=1 call in which entries were dropped"),
              std::string::npos);
  }
  // JOB 2 with a value that makes the pivot of column 2 zero.
  {
    out.clear();
    const Cols diag = from_rows(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4});
    Factors f;
    f.setup(diag, 3, 50, loud);
    f.run(1);
    ASSERT_EQ(f.info[0], 0);
    std::vector<float> v = diag.val;
    v[1] = 0.0f;
    f.run(2, &v);
    EXPECT_EQ(f.info[0], -9);
    EXPECT_NE(out.find(" Small pivot found in column       2 of the permuted matrix."), std::string::npos)
        << out;
  }
  // Printing off: nothing at all.
  {
    out.clear();
    Factors f;
    f.setup(a, 3, 8, Controls{});
    f.run(1);
    EXPECT_EQ(f.info[0], -3);
    EXPECT_EQ(out, "");
  }
  sparse_diag::set_diag_hook(nullptr);
}

// Threshold pivoting: u = 1 takes the largest modulus; u = 0 takes, among
// the entries above the zero tolerance, the row recommended first.
TEST(Ma50Factorise, ThresholdAndRecommendedRows) {
  const Cols a = from_rows(3, 1, {0.5f, -2.0f, 1.0f});
  struct Case {
    float u, zero;
    std::vector<int32_t> ip_in;
    int32_t pivot_row;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.0f, {1, 2, 3}, 2},   // only the maximum qualifies
      {0.5f, 0.0f, {3, 2, 1}, 3},   // |1| >= 0.5*2 and row 3 recommended first
      {0.0f, 0.0f, {2, 3, 1}, 3},   // everything qualifies; smallest IP wins
      {0.0f, 0.0f, {1, 3, 2}, 1},
      {0.0f, 0.6f, {1, 3, 2}, 3},   // 0.5 is not above the zero tolerance
      {1.5f, 0.0f, {3, 2, 1}, 2},   // u above 1 taken as 1
  };
  for (const Case& c : cases) {
    Factors f;
    Controls ctl;
    ctl.u = c.u;
    ctl.zero = c.zero;
    f.setup(a, 1, 20, ctl);
    f.ip = c.ip_in;
    f.run(1);
    ASSERT_EQ(f.info[0], 0);
    EXPECT_EQ(f.irnf[static_cast<size_t>(f.iptru[0])], c.pivot_row) << "u=" << c.u;
    EXPECT_EQ(f.ip[static_cast<size_t>(c.pivot_row - 1)], 1);
    EXPECT_EQ(f.fr(), 2);
  }
}

// A drop tolerance removes small computed entries and counts them.
TEST(Ma50Factorise, DropToleranceCountsDroppedEntries) {
  const Cols a = from_rows(3, 3, {4, 0, 0, 0.1f, 4, 0, 0, 0.05f, 4});
  Factors f;
  Controls c;
  c.drop = 0.2f;
  f.setup(a, 3, 30, c);
  f.run(1);
  ASSERT_GE(f.info[0], 0);
  EXPECT_EQ(f.info[5], 2);
  EXPECT_EQ(f.irnf[0], 2);
  EXPECT_FLOAT_EQ(f.fval[0], 0.2f);
  // The factors are those of the diagonal.
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(f.iptrl[k - 1] - f.iptru[k - 1], 1);
}

// Columns without a pivot: rank deficiency reported, and the remaining
// structure still factorised (a column of zeros, an empty column, a column
// that eliminates to zero).
TEST(Ma50Factorise, RankDeficiencyInTheSparsePhase) {
  const Cols a = from_rows(4, 4, {1, 0, 2, 0,  //
                                  0, 0, 0, 1,  //
                                  3, 0, 6, 0,  //
                                  0, 0, 0, 2});
  Factors f;
  f.setup(a, 4, 60, Controls{});
  f.run(1);
  EXPECT_EQ(f.info[0], 1);
  EXPECT_EQ(f.info[4], 2);
  EXPECT_EQ(f.fr(), 2);
  EXPECT_EQ(f.iptrl[1], f.iptru[1]);  // empty column 2
  EXPECT_EQ(f.iptrl[2], f.iptru[2]);  // column 3 = 2 * column 1
  // A consistent system is solved; the unknowns without pivot are zero.
  const std::vector<float> b = consistent_rhs(a, false, 3);
  const std::vector<float> x = f.solve(b, false);
  EXPECT_EQ(x[1], 0.0f);
  EXPECT_EQ(x[2], 0.0f);
  EXPECT_LT(backward_error(a, x, b, false), 1e-6);
  // Transposed: the unpivoted rows get zero.
  const std::vector<float> bt = consistent_rhs(a, true, 4);
  const std::vector<float> xt = f.solve(bt, true);
  EXPECT_EQ(f.ip[2], 5);
  EXPECT_EQ(f.ip[3], 6);
  EXPECT_EQ(xt[2], 0.0f);
  EXPECT_EQ(xt[3], 0.0f);
  EXPECT_LT(backward_error(a, xt, bt, true), 1e-6);
}

// JOB 3: guided by the stored factors (the same factors again for the same
// values), and with ICNTL(6) keeping the first columns of the stored factors
// and recomputing only the rest.
TEST(Ma50Factorise, Job3KeepsLeadingColumns) {
  const Cols a = by_columns(testmat::random_sparse(30, 30, 0.12, 21, true));
  Factors f;
  f.setup(a, 20, ample(a), Controls{});
  f.run(1);
  ASSERT_EQ(f.info[0], 0);
  const Factors first = f;
  f.run(3);
  ASSERT_EQ(f.info[0], 0);
  EXPECT_EQ(f.ip, first.ip);
  EXPECT_EQ(std::memcmp(f.fval.data(), first.fval.data(), first.values_used() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(f.irnf.data(), first.irnf.data(), first.indices_used() * sizeof(int32_t)), 0);

  // New values in columns 13..30; with ICNTL(6) = 18 the first
  // min(NP, 30 - 18) = 12 columns are kept.
  Cols mix = a;
  for (size_t k = static_cast<size_t>(a.colst[12] - 1); k < mix.val.size(); ++k)
    if (a.row[k] > 12) mix.val[k] *= 1.5f;
  Factors h = first;
  h.a = &mix;
  h.icntl[5] = 18;
  h.run(3);
  ASSERT_EQ(h.info[0], 0) << "the kept columns' pivots count towards the rank";
  EXPECT_EQ(h.info[4], 18);  // pivots of the columns it computed
  // The kept columns: pointers unchanged, and each U and L part the same
  // entries (a later column may have reordered an L part when pruning it).
  for (int32_t k = 1; k <= 12; ++k) {
    ASSERT_EQ(h.iptrl[k - 1], first.iptrl[k - 1]);
    ASSERT_EQ(h.iptru[k - 1], first.iptru[k - 1]);
    const int32_t u0 = (k == 1 ? 2 : first.iptrl[k - 2]) + 1;
    std::vector<std::pair<int32_t, float>> x, y;
    for (int32_t p = u0; p <= first.iptrl[k - 1]; ++p) {
      x.emplace_back(h.irnf[static_cast<size_t>(p - 1)], h.fval[static_cast<size_t>(p - 1)]);
      y.emplace_back(first.irnf[static_cast<size_t>(p - 1)], first.fval[static_cast<size_t>(p - 1)]);
    }
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    EXPECT_EQ(x, y) << "column " << k;
  }
  for (bool trans : {false, true}) {
    const std::vector<float> rhs = consistent_rhs(mix, trans, 8);
    EXPECT_LT(backward_error(mix, h.solve(rhs, trans), rhs, trans), bound(mix));
  }
}

// A given column order (IQ(1) > 0): the factors are those of the matrix
// with its columns in that order; the solve returns x in the input order.
TEST(Ma50Factorise, GivenColumnOrder) {
  const Cols a = by_columns(testmat::random_sparse(25, 25, 0.15, 22, true));
  Factors f;
  f.setup(a, 15, ample(a), Controls{});
  f.iq.resize(25);
  for (int32_t k = 0; k < 25; ++k) f.iq[k] = 25 - k;
  f.run(1);
  ASSERT_EQ(f.info[0], 0);
  for (bool trans : {false, true}) {
    const std::vector<float> b = consistent_rhs(a, trans, 6);
    EXPECT_LT(backward_error(a, f.solve(b, trans), b, trans), bound(a));
  }
}

// Level 4 printing on the diagnostic unit lists the input, the factors and
// the full part.
TEST(Ma50Factorise, DiagnosticPrinting) {
  std::string out;
  sparse_diag::set_diag_hook([&](int32_t, std::string_view line) { out += std::string(line) + "\n"; });
  const Cols a = by_columns(testmat::dense(4, 4, 23));
  Factors f;
  Controls c;
  c.level = 4;
  c.unit = 6;
  f.setup(a, 2, ample(a), c);
  f.run(1);
  sparse_diag::set_diag_hook(nullptr);
  ASSERT_EQ(f.info[0], 0);
  for (const char* s : {" Entering MA50B with M =", " LFACT =", " CNTL =", " ICNTL =", " IP = ",
                        " IQ = ", " Column", " Leaving MA50B with IRNF(2) =", " RINFO =",
                        " INFO(1) =", " INFO(4:7) =", " of U", " of L", " Full part"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

}  // namespace
