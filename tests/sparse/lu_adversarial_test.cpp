// The analysis, factorisation and solve on matrices made to be awkward:
// many equal Markowitz costs and ratios, full rows and columns, values
// spread over many orders of magnitude, explicit zeros, more rows than
// columns and the reverse.  Checked through invariants that do not depend
// on the pivots chosen: permutations, the block triangular structure, the
// analysis record, rank figures, the stored factors of a block rebuilding
// it entry by entry with every pivot passing its threshold test, and the
// backward error of solutions measured in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ma48_fixture.hpp"
#include "ma48_lu_fixture.hpp"
#include "ma50_fixture.hpp"
#include "sparse/btf.hpp"
#include "sparse/ma50_analyse.hpp"
#include "test_matrices.hpp"

using namespace qm;
using qm::testmat::Coo;

namespace {

Coo signs_only(Coo a, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : a.val) v = g.below(2) ? 1.0f : -1.0f;
  return a;
}

// Rows scaled by 2^-40..2^40 and columns by 2^-20..2^20.
Coo wild(Coo a, uint64_t seed) {
  testmat::Rng g(seed);
  std::vector<float> rs(a.m + 1), cs(a.n + 1);
  for (auto& x : rs) x = std::ldexp(1.0f, g.below(81) - 40);
  for (auto& x : cs) x = std::ldexp(1.0f, g.below(41) - 20);
  for (int32_t k = 0; k < a.ne(); ++k) a.val[k] *= rs[a.row[k]] * cs[a.col[k]];
  return a;
}

// Random sparse with `lines` full rows and full columns.
Coo dense_lines(int32_t m, int32_t n, int32_t lines, uint64_t seed) {
  Coo a = testmat::random_sparse(m, n, 0.02, seed, true);
  testmat::Rng g(seed + 7);
  for (int32_t t = 0; t < lines; ++t) {
    const int32_t r = 1 + g.below(m), c = 1 + g.below(n);
    for (int32_t j = 1; j <= n; ++j) a.add(r, j, g.value());
    for (int32_t i = 1; i <= m; ++i) a.add(i, c, g.value());
  }
  a = testmat::merged(a);
  testmat::permute(a, seed + 8);
  return a;
}

// Explicit zero entries added next to the existing ones (a zero in an
// otherwise empty place of each row).
Coo with_explicit_zeros(Coo a, int32_t per_row, uint64_t seed) {
  testmat::Rng g(seed);
  const Coo m = testmat::merged(a);
  std::vector<std::vector<char>> has(a.m + 1, std::vector<char>(a.n + 1, 0));
  for (int32_t k = 0; k < m.ne(); ++k) has[m.row[k]][m.col[k]] = 1;
  for (int32_t i = 1; i <= a.m; ++i)
    for (int32_t t = 0; t < per_row; ++t) {
      const int32_t j = 1 + g.below(a.n);
      if (has[i][j]) continue;
      has[i][j] = 1;
      a.add(i, j, 0.0f);
    }
  testmat::shuffle_entries(a, seed + 1);
  return a;
}

// A tridiagonal matrix whose diagonal is stored as explicit zeros, with the
// sub- and superdiagonal values ±1: the zero-free transversal is the
// diagonal, every pivot must come from off it.
Coo zero_diagonal_tridiagonal(int32_t n, uint64_t seed) {
  testmat::Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    a.add(i, i, 0.0f);
    if (i > 1) a.add(i, i - 1, g.below(2) ? 1.0f : -1.0f);
    if (i < n) a.add(i, i + 1, g.below(2) ? 1.0f : -1.0f);
  }
  return a;
}

struct Case {
  std::string name;
  Coo a;
  bool nonsingular;  // numerically nonsingular
  bool scaled = false;  // rows and columns scaled over many orders of magnitude
};

std::vector<Case> square_cases() {
  std::vector<Case> t;
  auto put = [&t](std::string n, Coo a, bool ns = true) {
    const bool sc = n.find("wild") != std::string::npos;
    t.push_back({std::move(n), std::move(a), ns, sc});
  };
  {
    Coo a = testmat::convection_diffusion_2d(12, 11);
    put("convection 12x11, one magnitude", signs_only(a, 1), false);
    put("convection 12x11", a);
  }
  {
    Coo a = testmat::random_sparse(150, 150, 0.03, 2, true);
    testmat::permute(a, 3);
    put("random 150, one magnitude", signs_only(a, 4), false);
  }
  put("dense lines 120", dense_lines(120, 120, 3, 5));
  put("dense lines 120, one magnitude", signs_only(dense_lines(120, 120, 2, 6), 7), false);
  put("dense lines 80, wild", wild(dense_lines(80, 80, 2, 8), 9));
  {
    Coo a = testmat::random_sparse(130, 130, 0.03, 10, true);
    testmat::permute(a, 11);
    put("random 130, wild", wild(a, 12));
  }
  put("arrow 60, wild", wild(testmat::arrow(60, 13), 14));
  put("block triangular, wild",
      wild([] {
        Coo a = testmat::block_triangular({1, 7, 1, 1, 20, 3, 1, 15}, 0.25, 0.05, 15);
        testmat::permute(a, 16);
        return a;
      }(), 17));
  {
    Coo a = testmat::random_sparse(100, 100, 0.03, 18, true);
    testmat::permute(a, 19);
    put("random 100 with explicit zeros", with_explicit_zeros(a, 3, 20));
  }
  put("zero diagonal tridiagonal 40", zero_diagonal_tridiagonal(40, 21), true);
  put("zero diagonal tridiagonal 41", zero_diagonal_tridiagonal(41, 22), false);  // odd order: singular
  put("dense 40, one magnitude", signs_only(testmat::dense(40, 40, 23), 24), false);
  {
    // A whole row of explicit zeros: numerically rank deficient.
    Coo a = testmat::random_sparse(60, 60, 0.05, 25, true);
    for (int32_t k = 0; k < a.ne(); ++k)
      if (a.row[k] == 17) a.val[k] = 0.0f;
    testmat::permute(a, 26);
    put("row of explicit zeros", a, false);
  }
  return t;
}

// The componentwise backward error bound for a solve with refinement.
constexpr double kRefined = 2e-6;

// Checks that the permuted pattern of MC13D's blocks is block lower
// triangular and that its block orders are those of the finest form.
void check_btf(const Coo& a0) {
  const Coo a = testmat::merged(a0);
  const int32_t n = a.n;
  std::vector<std::vector<int32_t>> rows(n + 1);
  for (int32_t k = 0; k < a.ne(); ++k) rows[a.row[k]].push_back(a.col[k]);
  std::vector<int32_t> cols, beg(n), cnt(n);
  for (int32_t i = 1; i <= n; ++i) {
    beg[i - 1] = static_cast<int32_t>(cols.size()) + 1;
    cnt[i - 1] = static_cast<int32_t>(rows[i].size());
    cols.insert(cols.end(), rows[i].begin(), rows[i].end());
  }
  // Transversal.
  std::vector<int32_t> match(n), work(4 * n);
  int32_t nmatch = -9;
  const int32_t lcols = static_cast<int32_t>(cols.size());
  MC21A(n, Arr<int32_t>(cols.data(), lcols), lcols, Arr<int32_t>(beg.data(), n), Arr<int32_t>(cnt.data(), n),
        Arr<int32_t>(match.data(), n), nmatch, Arr<int32_t>(work.data(), 4 * n));
  EXPECT_EQ(nmatch, testmat::structural_rank(testmat::transpose(a)));
  std::vector<int32_t> seen(n + 1, 0);
  int32_t real = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t r = match[j - 1];
    ASSERT_TRUE(r >= 1 && r <= n && !seen[r]++) << "MATCH is no permutation";
    if (std::find(rows[r].begin(), rows[r].end(), j) != rows[r].end()) ++real;
  }
  EXPECT_GE(real, nmatch);
  if (nmatch < n) return;
  // Rows permuted so that row match(j) becomes row j: zero-free diagonal.
  std::vector<int32_t> cols2, beg2(n), cnt2(n);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t r = match[j - 1];
    EXPECT_NE(std::find(rows[r].begin(), rows[r].end(), j), rows[r].end()) << "diagonal " << j;
    beg2[j - 1] = static_cast<int32_t>(cols2.size()) + 1;
    cnt2[j - 1] = static_cast<int32_t>(rows[r].size());
    cols2.insert(cols2.end(), rows[r].begin(), rows[r].end());
  }
  std::vector<int32_t> order(n), blk(n), w3(3 * n);
  int32_t nblk = -9;
  const int32_t l2 = static_cast<int32_t>(cols2.size());
  MC13D(n, Arr<int32_t>(cols2.data(), l2), l2, Arr<int32_t>(beg2.data(), n), Arr<int32_t>(cnt2.data(), n),
        Arr<int32_t>(order.data(), n), Arr<int32_t>(blk.data(), n), nblk, Arr<int32_t>(w3.data(), 3 * n));
  ASSERT_GE(nblk, 1);
  std::vector<int32_t> pos(n + 1, 0), blockof(n + 1, 0), orders;
  for (int32_t k = 1; k <= n; ++k) {
    ASSERT_TRUE(order[k - 1] >= 1 && order[k - 1] <= n && pos[order[k - 1]] == 0) << "ORDER is no permutation";
    pos[order[k - 1]] = k;
    EXPECT_EQ(w3[n + order[k - 1] - 1], k) << "VISITNO holds the inverse of ORDER";
  }
  EXPECT_EQ(blk[0], 1);
  for (int32_t b = 1; b <= nblk; ++b) {
    const int32_t s = blk[b - 1], e = b < nblk ? blk[b] : n + 1;
    ASSERT_LT(s, e);
    orders.push_back(e - s);
    for (int32_t k = s; k < e; ++k) blockof[k] = b;
  }
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t t = beg2[i - 1]; t < beg2[i - 1] + cnt2[i - 1]; ++t)
      EXPECT_LE(blockof[pos[cols2[t - 1]]], blockof[pos[i]]) << "entry above the blocks";
  std::sort(orders.begin(), orders.end());
  // The finest form of the matrix whose rows are permuted by the matching.
  EXPECT_EQ(orders, testmat::irreducible_block_orders(a));
}


// --- the factors of one block, checked entry by entry -------------------------
// MA50A with room to spare, then MA50B in its pivot order (its column
// order, its row positions as recommendations, its split).
struct BlockLu {
  ma50test::Cols a;
  ma50test::Factors f;
  std::vector<int32_t> ainfo = std::vector<int32_t>(7, 0);
};

void analyse_and_factorise(BlockLu& r, float u) {
  const ma50test::Cols& a = r.a;
  const int32_t M = a.m, N = a.n, NE = a.ne();
  const int32_t la = 4 * NE + 2 * M * N + 16;
  std::vector<float> A(la, 0.0f);
  std::vector<int32_t> IRN(la, 0), JCN(la, 0), iq(a.colst.begin(), a.colst.end() - 1), ip(M, 0);
  std::copy(a.val.begin(), a.val.end(), A.begin());
  std::copy(a.row.begin(), a.row.end(), IRN.begin());
  std::vector<float> cntl{0.5f, u, 0.0f, 0.0f};
  std::vector<int32_t> icntl{0, 0, 0, 3, 32, 0, 0};
  std::vector<int32_t> wm[5], wn[4];
  for (auto& w : wm) w.assign(M, 0);
  for (auto& w : wn) w.assign(N, 0);
  float rinfo = 0.0f;
  int32_t np = 0;
  auto v = [](std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); };
  MA50A(M, N, NE, la, Arr<float>(A.data(), la), v(IRN), v(JCN), v(iq), Arr<float>(cntl.data(), 4), v(icntl),
        v(ip), np, v(wm[0]), v(wm[1]), v(wm[2]), v(wm[3]), v(wm[4]), v(wn[0]), v(wn[1]), v(wn[2]), v(wn[3]),
        v(r.ainfo), rinfo);
  ASSERT_GE(r.ainfo[0], 0);
  ma50test::Controls c;
  c.u = u;
  r.f.setup(r.a, np, 3 * NE + 2 * M * N + 4 * (M + N) + 20, c);
  r.f.iq = iq;
  r.f.ip = ip;
  r.f.run(1);
}

// Checks the stored factors of a square matrix of full rank: every sparse
// pivot passes the threshold test against the other entries of its L
// column, every multiplier of the full block is at most 1 in modulus, and
// the factors rebuild the matrix: column IQ(K) of A equals
// sum over the U part of u(J,K) l(J), plus l(K) (K <= NP) or its column of
// the full block before the dense factorisation (K > NP), within rounding
// relative to the same sum of moduli (a few tens of rounding units of
// single precision, whatever the order or scaling).  All in double.
void check_factors(const BlockLu& r, float u) {
  const ma50test::Factors& f = r.f;
  const ma50test::Cols& a = r.a;
  const int32_t M = a.m, N = a.n, NP = f.np;
  auto F = [&](int32_t p) { return static_cast<double>(f.fval[static_cast<size_t>(p - 1)]); };
  auto I = [&](int32_t p) { return f.irnf[static_cast<size_t>(p - 1)]; };
  const int32_t FR = f.fr(), FC = N - NP, FB = f.fb();
  ASSERT_EQ(FR, FC) << "square of full rank";
  // Sparse pivots.
  for (int32_t k = 1; k <= NP; ++k) {
    const int32_t p = f.iptru[k - 1] + 1;
    ASSERT_LE(p, f.iptrl[k - 1]) << "column " << k << " has a pivot";
    const double piv = std::fabs(1.0 / F(p));
    for (int32_t q = p + 1; q <= f.iptrl[k - 1]; ++q)
      EXPECT_GE(piv, u * std::fabs(F(q)) * (1 - 1e-6)) << "threshold at column " << k;
  }
  // The full block: P B = L U with unit L.
  std::vector<double> blk(static_cast<size_t>(FR) * FC, 0.0), blkabs(blk.size(), 0.0);
  for (int32_t i = 1; i <= FR; ++i)
    for (int32_t j = 1; j <= FC; ++j) {
      if (i > j) {
        EXPECT_LE(std::fabs(F(FB - 1 + (j - 1) * FR + i)), 1.0) << "multiplier (" << i << "," << j << ")";
      }
      double sum = 0.0, sabs = 0.0;
      for (int32_t k = 1; k <= std::min(i, j); ++k) {
        const double l = (k == i) ? 1.0 : F(FB - 1 + (k - 1) * FR + i);
        const double t = l * F(FB - 1 + (j - 1) * FR + k);
        sum += t;
        sabs += std::fabs(t);
      }
      blk[static_cast<size_t>(j - 1) * FR + (i - 1)] = sum;
      blkabs[static_cast<size_t>(j - 1) * FR + (i - 1)] = sabs;
    }
  for (int32_t k = FC; k >= 1; --k) {
    const int32_t p = I(FB + FR + k - 1);
    ASSERT_TRUE(p >= k && p <= FR) << "interchange " << k;
    for (int32_t j = 0; j < FC; ++j) {
      std::swap(blk[static_cast<size_t>(j) * FR + (k - 1)], blk[static_cast<size_t>(j) * FR + (p - 1)]);
      std::swap(blkabs[static_cast<size_t>(j) * FR + (k - 1)], blkabs[static_cast<size_t>(j) * FR + (p - 1)]);
    }
  }
  const std::vector<double> d = ma50test::dense_of(a);
  const double tol = 32 * 5.96e-8;  // a few tens of rounding units
  double worst = 0.0;
  for (int32_t k = 1; k <= N; ++k) {
    std::vector<double> v(M, 0.0), w(M, 0.0);
    auto lcol = [&](int32_t j, double scale) {
      const int32_t p = f.iptru[j - 1] + 1;
      v[I(p) - 1] += scale / F(p);
      w[I(p) - 1] += std::fabs(scale / F(p));
      for (int32_t q = p + 1; q <= f.iptrl[j - 1]; ++q) {
        v[I(q) - 1] += scale * F(q);
        w[I(q) - 1] += std::fabs(scale * F(q));
      }
    };
    const int32_t u0 = (k == 1 ? 2 : f.iptrl[k - 2]) + 1;
    for (int32_t q = u0; q <= f.iptru[k - 1]; ++q) lcol(I(q), -F(q));
    if (k <= NP) {
      lcol(k, 1.0);
    } else {
      for (int32_t i = 1; i <= FR; ++i) {
        v[I(FB + i - 1) - 1] += blk[static_cast<size_t>(k - NP - 1) * FR + (i - 1)];
        w[I(FB + i - 1) - 1] += blkabs[static_cast<size_t>(k - NP - 1) * FR + (i - 1)];
      }
    }
    const int32_t col = f.iq[k - 1];
    for (int32_t i = 0; i < M; ++i) {
      const double aij = d[static_cast<size_t>(col - 1) * M + i];
      const double scale = w[i] + std::fabs(aij);
      if (scale == 0.0) continue;
      worst = std::max(worst, std::fabs(v[i] - aij) / scale);
    }
  }
  EXPECT_LE(worst, tol) << "factors rebuild the matrix";
}

// The run-control state and the captured terminal of the MA48 tests.
class LuAdversarialChain : public ma48lu::Ma48Test {};

}  // namespace

TEST(LuAdversarial, BlockTriangularFormOfAwkwardPatterns) {
  for (const Case& cs : square_cases()) {
    SCOPED_TRACE(cs.name);
    check_btf(cs.a);
  }
  // Patterns whose transversal needs long augmenting paths: row i has
  // columns i and i+1, except that the last rows come first in the entry
  // order, and a full row and a full column on top.
  for (int32_t n : {30, 200}) {
    SCOPED_TRACE("staircase " + std::to_string(n));
    Coo a;
    a.m = a.n = n;
    for (int32_t i = n; i >= 1; --i) {
      if (i < n) a.add(i, i + 1, 1.0f);
      a.add(i, i, 1.0f);
    }
    check_btf(a);
    for (int32_t j = 1; j <= n; ++j) a.add(n / 2, j, 1.0f);
    for (int32_t i = 1; i <= n; ++i) a.add(i, n / 3, 1.0f);
    check_btf(a);
  }
  {
    SCOPED_TRACE("structurally singular with dense lines");
    Coo a = testmat::structurally_singular(80, 5, 0.05, 30);
    for (int32_t j = 1; j <= 80; ++j) a.add(40, j, 1.0f);
    testmat::permute(a, 31);
    check_btf(a);
  }
}

TEST_F(LuAdversarialChain, SquareMatricesAnalyseFactoriseAndSolve) {
  for (const Case& cs : square_cases()) {
    SCOPED_TRACE(cs.name);
    // The analysis record, checked in full.
    ma48test::Controls c48;
    ma48test::Analysis an = ma48test::analyse48(cs.a, 1, c48, 8 * int64_t{cs.a.ne()});
    ASSERT_GE(an.info[0], 0);
    ma48test::check_record(an);
    // Factorise and solve.
    ma48lu::Lu r = ma48lu::lu(cs.a);
    ASSERT_GE(r.ainfo[0], 0);
    ASSERT_GE(r.info[0], 0);
    EXPECT_LE(r.info[4], r.ainfo[9]) << "rank from the factors within the structural rank";
    EXPECT_EQ(r.info[0] == 2, r.info[4] < cs.a.n);
    // The same values again with the same pivots: bit for bit the same
    // solution.
    const std::vector<double> x = ma48lu::test_solution(cs.a.n, 40);
    ma48lu::Solution s1 = ma48lu::solve(r, ma48lu::rhs_for(cs.a, x, false), false, 1);
    ASSERT_EQ(ma48lu::factorise(r, 2, cs.a.val), r.info[0]);
    ma48lu::Solution s2 = ma48lu::solve(r, ma48lu::rhs_for(cs.a, x, false), false, 1);
    EXPECT_EQ(s1.x, s2.x);
    if (!cs.nonsingular) continue;
    EXPECT_EQ(r.info[0], 0);
    EXPECT_EQ(r.info[4], cs.a.n);
    // Rows and columns scaled over eighty binary orders of magnitude leave
    // threshold pivoting without its componentwise stability (partial
    // pivoting alike); their factors are checked entry by entry below.
    if (cs.scaled) continue;
    for (bool trans : {false, true}) {
      SCOPED_TRACE(trans ? "transposed" : "plain");
      const std::vector<float> b = ma48lu::rhs_for(cs.a, x, trans);
      ma48lu::Solution s = ma48lu::solve(r, b, trans, 3);
      ASSERT_EQ(s.info, 0);
      EXPECT_LE(ma48lu::backward_error(cs.a, s.x, b, trans), kRefined);
    }
  }
}

TEST_F(LuAdversarialChain, RankDeficientByExplicitZerosIsReported) {
  // A whole row of explicit zeros: structurally fine, numerically rank
  // N - 1, which both the analysis and the factorisation report.
  Coo a = testmat::random_sparse(60, 60, 0.05, 25, true);
  for (int32_t k = 0; k < a.ne(); ++k)
    if (a.row[k] == 17) a.val[k] = 0.0f;
  testmat::permute(a, 26);
  ma48lu::Lu r = ma48lu::lu(a);
  ASSERT_GE(r.ainfo[0], 0);
  EXPECT_EQ(r.ainfo[9], 60);
  // The analysis estimates the rank of what it leaves to full processing
  // from its shape; the factorisation finds the zero row.
  EXPECT_GE(r.ainfo[4], 59);
  EXPECT_EQ(r.info[0], 2);
  EXPECT_EQ(r.info[4], 59);
}

TEST_F(LuAdversarialChain, RectangularMatrices) {
  struct Rect {
    std::string name;
    Coo a;
  };
  std::vector<Rect> t;
  t.push_back({"tall 90x50, one magnitude", signs_only(testmat::random_sparse(90, 50, 0.06, 50), 51)});
  t.push_back({"wide 50x90, one magnitude", signs_only(testmat::random_sparse(50, 90, 0.06, 52), 53)});
  t.push_back({"tall 80x40, dense lines, wild", wild(dense_lines(80, 40, 2, 54), 55)});
  t.push_back({"wide 40x80, wild", wild(testmat::random_sparse(40, 80, 0.08, 56, true), 57)});
  t.push_back({"tall with explicit zeros",
               with_explicit_zeros(testmat::random_sparse(70, 45, 0.07, 58, true), 2, 59)});
  for (const Rect& cs : t) {
    SCOPED_TRACE(cs.name);
    ma48test::Controls c48;
    ma48test::Analysis an = ma48test::analyse48(cs.a, 1, c48, 8 * int64_t{cs.a.ne()});
    ASSERT_GE(an.info[0], 0);
    ma48test::check_record(an);
    EXPECT_EQ(an.info[6], cs.a.m) << "one block of M rows";
    ma48lu::Lu r = ma48lu::lu(cs.a);
    ASSERT_GE(r.info[0], 0);
    const int32_t full = std::min(cs.a.m, cs.a.n);
    EXPECT_LE(r.info[4], full);
    if (r.info[4] < full) continue;
    // Full rank: of a consistent system (b in the range of A, or of A^T)
    // with more equations than unknowns the solve meets the equations of
    // its pivots, as many as the rank: a tall matrix in the plain solve, a
    // wide one transposed.  (The others follow only as far as the square
    // system of the pivots is well conditioned.)
    const bool trans = cs.a.m < cs.a.n;
    const int32_t nunk = trans ? cs.a.m : cs.a.n;
    const std::vector<double> x = ma48lu::test_solution(nunk, 60);
    const std::vector<float> b = ma48lu::rhs_for(cs.a, x, trans);
    ma48lu::Solution s = ma48lu::solve(r, b, trans, 1);
    ASSERT_EQ(s.info, 0);
    const Coo at = testmat::merged(trans ? testmat::transpose(cs.a) : cs.a);
    std::vector<double> res(b.begin(), b.end()), den(b.size());
    for (size_t i = 0; i < b.size(); ++i) den[i] = std::fabs(static_cast<double>(b[i]));
    for (int32_t k = 0; k < at.ne(); ++k) {
      const double t = static_cast<double>(at.val[k]) * s.x[static_cast<size_t>(at.col[k] - 1)];
      res[static_cast<size_t>(at.row[k] - 1)] -= t;
      den[static_cast<size_t>(at.row[k] - 1)] += std::fabs(t);
    }
    int32_t met = 0;
    for (size_t i = 0; i < b.size(); ++i) met += std::fabs(res[i]) <= 1e-5 * den[i];
    EXPECT_GE(met, r.info[4]);
    // A wide matrix in the plain solve (fewer equations than unknowns):
    // every equation is met.
    if (cs.a.m < cs.a.n) {
      const std::vector<double> y = ma48lu::test_solution(cs.a.n, 61);
      const std::vector<float> c = ma48lu::rhs_for(cs.a, y, false);
      ma48lu::Solution p = ma48lu::solve(r, c, false, 1);
      ASSERT_EQ(p.info, 0);
      EXPECT_LE(ma48lu::backward_error(cs.a, p.x, c, false), 1e-5);
    }
  }
}

TEST(LuAdversarial, BlockFactorsRebuildTheMatrixEntryByEntry) {
  for (const Case& cs : square_cases()) {
    if (!cs.nonsingular) continue;
    for (float u : {0.1f, 0.01f, 1.0f}) {
      SCOPED_TRACE(cs.name + " u " + std::to_string(u));
      BlockLu r;
      r.a = ma50test::by_columns(cs.a);
      analyse_and_factorise(r, u);
      ASSERT_EQ(r.f.info[0], 0);
      EXPECT_EQ(r.f.info[4], cs.a.n);
      check_factors(r, u);
    }
  }
}

// Every LFACT from the smallest accepted to the size the factors use, for
// matrices of several shapes and splits: each call either succeeds with the
// factors of a call with ample room, bit for bit, or returns -3 with a size
// larger than LFACT, from which repeated calls reach a successful one.  Run
// with every index checked, this walks each way the factorisation meets a
// shortage (the first one, and the stop when even the L parts do not fit).
TEST(LuAdversarial, EveryFactorLengthFromTheMinimumUp) {
  struct Mat {
    std::string name;
    Coo a;
  };
  std::vector<Mat> mats;
  mats.push_back({"dense lines 30", dense_lines(30, 30, 2, 70)});
  mats.push_back({"random 40, one magnitude", signs_only(testmat::random_sparse(40, 40, 0.08, 71, true), 72)});
  mats.push_back({"tall 30x18", testmat::random_sparse(30, 18, 0.15, 73, true)});
  mats.push_back({"wide 18x30", testmat::random_sparse(18, 30, 0.15, 74, true)});
  mats.push_back({"zero diagonal tridiagonal 24", zero_diagonal_tridiagonal(24, 75)});
  mats.push_back({"arrow 25, wild", wild(testmat::arrow(25, 76), 77)});
  int64_t shortages = 0, stops = 0;
  for (const Mat& m : mats) {
    const ma50test::Cols a = ma50test::by_columns(m.a);
    for (int32_t np : {a.n, (2 * a.n) / 3, a.n / 4, 0}) {
      SCOPED_TRACE(m.name + " NP " + std::to_string(np));
      ma50test::Factors big;
      big.setup(a, np, 3 * a.ne() + 2 * a.m * a.n + 4 * (a.m + a.n) + 20, ma50test::Controls{});
      big.run(1);
      ASSERT_GE(big.info[0], 0);
      const int32_t minimum = std::max(a.m, a.ne() + 2);
      for (int32_t lf = minimum; lf <= big.used() + 1; ++lf) {
        ma50test::Factors f;
        f.setup(a, np, lf, ma50test::Controls{});
        f.run(1);
        int32_t rounds = 0;
        while (f.info[0] == -3 && rounds < 12) {
          ASSERT_GT(f.info[3], f.lfact) << "LFACT " << lf;
          ++shortages;
          if (rounds > 0) ++stops;
          f.setup(a, np, f.info[3], ma50test::Controls{});
          f.run(1);
          ++rounds;
        }
        ASSERT_EQ(f.info[0], big.info[0]) << "LFACT " << lf;
        EXPECT_EQ(f.info[4], big.info[4]);
        EXPECT_EQ(f.ip, big.ip) << "LFACT " << lf;
        EXPECT_EQ(f.iptrl, big.iptrl) << "LFACT " << lf;
        EXPECT_EQ(f.iptru, big.iptru) << "LFACT " << lf;
        EXPECT_TRUE(std::equal(big.irnf.begin(), big.irnf.begin() + big.indices_used(), f.irnf.begin()))
            << "LFACT " << lf;
        EXPECT_TRUE(std::equal(big.fval.begin(), big.fval.begin() + big.values_used(), f.fval.begin()))
            << "LFACT " << lf;
      }
    }
  }
  EXPECT_GT(shortages, 0);
  EXPECT_GT(stops, 0) << "no estimate needed a second round";
}

// Every LA from 2 NE up to where the analysis first succeeds, and a stretch
// beyond: -3 always reports more than LA, and every successful record is
// sound.  (Compressions move rows of the row file, so the pivots found may
// differ from those of a call with more room.)
TEST(LuAdversarial, EveryAnalysisLengthFromTwiceTheEntries) {
  std::vector<std::pair<std::string, Coo>> mats;
  mats.emplace_back("dense lines 40", dense_lines(40, 40, 2, 80));
  mats.emplace_back("random 60, one magnitude", signs_only(testmat::random_sparse(60, 60, 0.06, 81, true), 82));
  mats.emplace_back("tall 45x25", with_explicit_zeros(testmat::random_sparse(45, 25, 0.1, 83, true), 1, 84));
  mats.emplace_back("block triangular", [] {
    Coo a = testmat::block_triangular({6, 1, 1, 14, 2, 9}, 0.35, 0.1, 85);
    testmat::permute(a, 86);
    return a;
  }());
  int32_t short_calls = 0;
  for (const auto& [name, a] : mats) {
    const int32_t ne = a.ne();
    int32_t successes = 0;
    for (int32_t la = 2 * ne; successes < 40; ++la) {
      SCOPED_TRACE(name + " LA " + std::to_string(la));
      ma48test::Controls c;
      ma48test::Analysis r = ma48test::analyse48(a, 1, c, la);
      if (r.info[0] == -3) {
        EXPECT_GT(r.info[2], la);
        ++short_calls;
        continue;
      }
      ASSERT_GE(r.info[0], 0);
      ma48test::check_record(r);
      ++successes;
    }
  }
  EXPECT_GT(short_calls, 0);
}
