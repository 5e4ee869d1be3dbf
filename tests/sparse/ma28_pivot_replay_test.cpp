// The pivots of MA28AX checked against an independent elimination in double
// precision: the permuted matrix is rebuilt from the keep array, each
// diagonal block is eliminated densely in the pivot order that MA28AX chose,
// and at every step the pivot must pass the threshold test against the
// current values of its row in the active submatrix, the stored factors must
// reproduce the block within the rounding bound of single precision, and the
// off-diagonal rows must hold the given entries left of their block.  This
// catches stale or wrong row maxima, a test on the wrong row or column or on
// the original values, and a wrong sign or index in the update.
//
// A small grid shows how the tie rule chooses: with the default search limit
// the first entry of least cost that passes the threshold is taken, and the
// order of a row's entries after the multipliers have been swapped to the
// front of its U part can put an off-diagonal entry first.
#include <cmath>
#include <string>

#include "ma28_fixture.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

using Ma28PivotReplay = Ma28Test;

struct Replay {
  double min_ratio = 1e30;  // smallest |pivot| / (largest of its active row)
  double max_entry = 0;     // largest entry of any active submatrix
  int32_t off_diagonal_pivots = 0;
};

// Replays the factorisation left in f (IFLAG 0) on the matrix m.
Replay replay(const Factors& f, const Coo& m, float u, const std::string& name) {
  const int32_t n = f.n;
  Replay out;
  std::vector<int32_t> pos_of_row(static_cast<size_t>(n) + 1), pos_of_col(static_cast<size_t>(n) + 1);
  std::vector<int32_t> block_first(static_cast<size_t>(n) + 1);
  int32_t first = 1;
  for (int32_t k = 1; k <= n; ++k) {
    pos_of_row[static_cast<size_t>(std::abs(f.keep(k, 2)))] = k;
    pos_of_col[static_cast<size_t>(std::abs(f.keep(k, 3)))] = k;
    block_first[static_cast<size_t>(k)] = first;
    if (f.keep(k, 2) < 0) first = k + 1;
    if (std::abs(f.keep(k, 2)) != std::abs(f.keep(k, 3))) ++out.off_diagonal_pivots;
  }
  // The permuted matrix, dense, in double.
  const Coo mm = testmat::merged(m);
  auto at = [n](std::vector<double>& v, int32_t i, int32_t j) -> double& {
    return v[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)];
  };
  std::vector<double> pa(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
  for (int32_t e = 0; e < mm.ne(); ++e)
    at(pa, pos_of_row[static_cast<size_t>(mm.row[static_cast<size_t>(e)])],
       pos_of_col[static_cast<size_t>(mm.col[static_cast<size_t>(e)])]) += mm.val[static_cast<size_t>(e)];

  // Block lower triangular, and the off-diagonal rows as given.
  const bool offdiag = f.keep(1, 5) >= 0;
  int32_t op = 1;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t bf = block_first[static_cast<size_t>(k)];
    int32_t bl = k;
    while (bl < n && f.keep(bl, 2) > 0) ++bl;
    int32_t left = 0;
    for (int32_t j = 1; j <= n; ++j) {
      if (at(pa, k, j) == 0.0) continue;
      EXPECT_LE(j, bl) << name << ": entry right of the diagonal block in row " << k;
      if (j < bf) ++left;
    }
    if (!offdiag) {
      EXPECT_EQ(left, 0) << name;
      continue;
    }
    if (f.keep(k, 5) != left) {
      ADD_FAILURE() << name << ": off-diagonal row " << k << " has " << f.keep(k, 5) << " entries, not " << left;
      return out;
    }
    for (int32_t t = op; t < op + left; ++t) {
      const int32_t c = f.icn[static_cast<size_t>(t - 1)];
      if (c < 1 || c >= bf) {
        ADD_FAILURE() << name << ": off-diagonal column " << c << " in row " << k;
        return out;
      }
      EXPECT_EQ(static_cast<double>(f.a[static_cast<size_t>(t - 1)]), at(pa, k, c)) << name;
    }
    op += left;
  }

  // The stored factors, dense.
  std::vector<double> lf(pa.size(), 0.0), uf(pa.size(), 0.0);
  int32_t fp = MA28LU::LUPOS(1);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t len = f.keep(k, 1), ll = f.keep(k, 4);
    for (int32_t t = 0; t < len; ++t) {
      const int32_t c = f.icn[static_cast<size_t>(fp + t - 1)];
      const double v = f.a[static_cast<size_t>(fp + t - 1)];
      EXPECT_GE(c, block_first[static_cast<size_t>(k)]) << name;
      if (t < ll) {
        EXPECT_LT(c, k) << name;
        at(lf, k, c) = -v;
      } else {
        EXPECT_GE(c, k) << name;
        at(uf, k, c) = v;
      }
    }
    at(lf, k, k) = 1.0;
    fp += len;
  }
  EXPECT_EQ(fp - 1, MA28LU::LUPOS(2)) << name;

  // Dense elimination of each block in the chosen order.
  std::vector<double> act = pa;
  for (int32_t k = 1; k <= n; ++k) {
    int32_t bl = k;
    while (bl < n && f.keep(bl, 2) > 0) ++bl;
    double rmax = 0;
    for (int32_t j = k; j <= bl; ++j) rmax = std::max(rmax, std::fabs(at(act, k, j)));
    const double piv = at(act, k, k);
    const double ratio = rmax > 0 ? std::fabs(piv) / rmax : 0.0;
    out.min_ratio = std::min(out.min_ratio, ratio);
    EXPECT_GT(ratio, u * (1 - 1e-3)) << name << ": pivot " << k << " = " << piv
                                     << ", largest of its active row " << rmax;
    for (int32_t i = k + 1; i <= bl; ++i) {
      if (at(act, i, k) == 0.0) continue;
      const double mul = at(act, i, k) / piv;
      at(act, i, k) = 0.0;
      for (int32_t j = k + 1; j <= bl; ++j) {
        at(act, i, j) -= mul * at(act, k, j);
        out.max_entry = std::max(out.max_entry, std::fabs(at(act, i, j)));
      }
    }
  }

  // |L U - P A Q| <= 2 n eps |L| |U| on every diagonal block entry.
  const double eps = std::ldexp(1.0, -24);
  int32_t bad = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t bf = block_first[static_cast<size_t>(i)];
    int32_t bl = i;
    while (bl < n && f.keep(bl, 2) > 0) ++bl;
    for (int32_t j = bf; j <= bl; ++j) {
      double s = 0, sa = 0;
      for (int32_t q = bf; q <= std::min(i, j); ++q) {
        s += at(lf, i, q) * at(uf, q, j);
        sa += std::fabs(at(lf, i, q) * at(uf, q, j));
      }
      if (std::fabs(s - at(pa, i, j)) > 2.0 * n * eps * sa + 1e-300) ++bad;
    }
  }
  EXPECT_EQ(bad, 0) << name << ": entries of L U away from the permuted matrix";
  return out;
}

TEST_F(Ma28PivotReplay, EveryPivotPassesTheThresholdOnTheActiveValues) {
  std::vector<testmat::Case> cases = testmat::standard_square_cases();
  for (int32_t g : {2, 4, 8}) cases.push_back({"grid " + std::to_string(g), testmat::convection_diffusion_2d(g, g)});
  int32_t checked = 0;
  for (const auto& c : cases) {
    if (testmat::structural_rank(c.a) < c.a.n) continue;
    for (float u : {0.1f, 0.5f, 0.01f}) {
      for (bool btf : {true, false}) {
        reset_ma28_words();
        MA28E::BTFSW = btf;
        Factors f(c.a, 4.0, 4 * c.a.n);
        f.analyse(u);
        if (f.iflag == -2) continue;  // numerically singular by chance
        ASSERT_EQ(f.iflag, 0) << c.name << "\n" << out;
        replay(f, c.a, u, c.name + " U=" + std::to_string(u) + (btf ? "" : " one block"));
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// The 2 x 2 grid (rows and columns 1..4, diagonal 4).  After two diagonal
// pivots the active rows 3 and 4 are (3.7376 in column 3, -0.7459 in
// column 4) and (-1.3853, 3.7376), all costs 1.  Row 3's entries are stored
// column 4 first: the fill-in of column 2 came last, and its multiplier was
// swapped with the front of the U part, the diagonal.  -0.7459 passes the
// threshold (0.1 x 3.7376), so it is the pivot; the last pivot becomes
// 3.7376 x 3.7376 / 0.7459 - 1.3853 = 17.34.  With SRCHLM <= N + 1 the larger
// ratio wins the tie and every pivot is diagonal.
TEST_F(Ma28PivotReplay, FirstPassingEntryOfLeastCostWinsOnASmallGrid) {
  const Coo m = testmat::merged(testmat::convection_diffusion_2d(2, 2));
  Factors f(m, 6.0);
  f.analyse(0.1f);
  ASSERT_EQ(f.iflag, 0);
  const int32_t rows[4] = {1, 2, 3, 4}, cols[4] = {1, 2, 4, 3};
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(std::abs(f.keep(k, 2)), rows[k - 1]) << k;
    EXPECT_EQ(std::abs(f.keep(k, 3)), cols[k - 1]) << k;
  }
  const Replay r = replay(f, m, 0.1f, "grid 2");
  EXPECT_NEAR(r.min_ratio, 0.7459 / 3.7376, 1e-4);
  EXPECT_NEAR(r.max_entry, 17.342, 1e-3);
  EXPECT_NEAR(MA28H::AMAXLU, 17.342f, 1e-3f);

  reset_ma28_words();
  MA28H::SRCHLM = 5;
  Factors g(m, 6.0);
  g.analyse(0.1f);
  ASSERT_EQ(g.iflag, 0);
  const Replay rg = replay(g, m, 0.1f, "grid 2, ties by ratio");
  EXPECT_EQ(rg.off_diagonal_pivots, 0);
  EXPECT_LE(rg.max_entry, 4.0);
}

// On larger grids the first-found rule keeps taking such entries and the
// growth compounds; the same pivots replayed in double show the same
// growth, so it is the pivot sequence and not rounding.  Breaking ties by
// the ratio (SRCHLM <= N + 1) keeps the diagonal.
TEST_F(Ma28PivotReplay, GrowthOnAGridComesFromThePivotSequence) {
  const Coo m = testmat::merged(testmat::convection_diffusion_2d(8, 8));
  Factors f(m, 10.0);
  f.analyse(0.1f);
  ASSERT_EQ(f.iflag, 0);
  const Replay r = replay(f, m, 0.1f, "grid 8");
  EXPECT_GT(r.off_diagonal_pivots, 0);
  EXPECT_GT(r.max_entry, 100.0);
  EXPECT_NEAR(MA28H::AMAXLU / r.max_entry, 1.0, 1e-3);

  reset_ma28_words();
  MA28H::SRCHLM = m.n + 1;
  Factors g(m, 10.0);
  g.analyse(0.1f);
  ASSERT_EQ(g.iflag, 0);
  const Replay rg = replay(g, m, 0.1f, "grid 8, ties by ratio");
  EXPECT_EQ(rg.off_diagonal_pivots, 0);
  EXPECT_LE(rg.max_entry, 4.0);
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  g.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-6);
}

}  // namespace
