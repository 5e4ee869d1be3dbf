// MA28C and the kernel MA30AX/MA30D seen through their results: the order
// 1 case for every MTYPE, the permutation left as it was, triangular
// matrices without search, the tie rule of the pivot search, compression.
#include "ma28_fixture.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

using Ma28Solve = Ma28Test;

TEST_F(Ma28Solve, OrderOneForEveryMtype) {
  for (float a : {3.0f, -0.125f, 7.5e-3f}) {
    for (int32_t mtype : {1, 0, 2, -1}) {
      reset_ma28_words();
      Coo m;
      m.n = m.m = 1;
      m.add(1, 1, a);
      Factors f(m, 2.0);
      f.analyse();
      ASSERT_EQ(f.iflag, 0);
      std::vector<float> x = {1.7f};
      f.solve(x, mtype);
      EXPECT_EQ(x[0], 1.7f / a) << a << " " << mtype;
      EXPECT_EQ(MA28F::RESMAX, 0.0f);
    }
  }
}

TEST_F(Ma28Solve, PermutationsAndFactorsAreLeftAsTheyWere) {
  Coo m = testmat::block_triangular({2, 1, 3, 1, 2}, 0.5, 0.3, 301);
  testmat::permute(m, 302);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  const std::vector<int32_t> keep = f.ikeep;
  const std::vector<float> a = f.a;
  for (int32_t mtype : {1, 2}) {
    std::vector<float> x(static_cast<size_t>(f.n), 1.0f);
    f.solve(x, mtype);
    EXPECT_EQ(f.ikeep, keep);
    EXPECT_EQ(f.a, a);
  }
}

// A triangular matrix gives blocks of order 1 only: every entry is copied to
// the factors in order, without search or compression.
TEST_F(Ma28Solve, TriangularMatrixNeedsNoSearch) {
  Coo m = testmat::triangular(30, true, 0.2, 311);
  testmat::permute(m, 312);
  Factors f(m, 2.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  EXPECT_EQ(MC23B::NUMBLK, 30);
  EXPECT_EQ(MC23B::MAXBLK, 1);
  EXPECT_EQ(MA28LU::LUPOS(2) - MA28LU::LUPOS(1) + 1, 30);  // the diagonal
  EXPECT_EQ(MA28LU::LUPOS(1) - 1, f.nz - 30);  // the rest is off-diagonal
  EXPECT_EQ(MA28F::ICNCP + MA28F::IRNCP, 0);
  for (int32_t k = 1; k <= 30; ++k) {
    EXPECT_EQ(f.keep(k, 1), 1);
    EXPECT_EQ(f.keep(k, 4), 0);
  }
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-6);
}

// Equal costs: with the default search limit the first candidate found wins;
// with SRCHLM <= N + 1 a larger ratio replaces it.
TEST_F(Ma28Solve, TiesGoToTheFirstUnlessTheSearchLimitIsSmall) {
  Coo m;
  m.n = m.m = 2;
  m.add(1, 1, 1.0f);
  m.add(1, 2, 2.0f);
  m.add(2, 1, 3.0f);
  m.add(2, 2, 4.0f);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  EXPECT_EQ(f.keep(1, 2), 1);
  EXPECT_EQ(f.keep(1, 3), 1);
  reset_ma28_words();
  MA28H::SRCHLM = 2;
  Factors g(m, 4.0);
  g.analyse();
  ASSERT_EQ(g.iflag, 0);
  EXPECT_EQ(g.keep(1, 2), 1);
  EXPECT_EQ(g.keep(1, 3), 2);
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  g.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-6);
}

// The threshold: with U = 0.9 a small entry of a row is never the pivot of
// the first pass even when it is the cheapest.
TEST_F(Ma28Solve, ThresholdRefusesSmallEntries) {
  Coo m = testmat::arrow(6, 321);  // the corner entry is the only cheap one... of row N
  for (auto& v : m.val) v = 1.0f;
  for (int32_t k = 0; k < m.ne(); ++k)
    if (m.row[k] == m.col[k] && m.row[k] < 6) m.val[k] = 0.01f;  // small diagonal
  MA28E::BTFSW = false;
  Factors f(m, 6.0);
  f.analyse(0.9f);
  ASSERT_EQ(f.iflag, 0);
  // Every pivot is at least 0.9 of its row's largest U entry.
  int32_t pos = MA28LU::LUPOS(1);
  for (int32_t k = 1; k <= f.n; ++k) {
    const int32_t len = f.keep(k, 1), l = f.keep(k, 4);
    float rmax = 0;
    for (int32_t t = pos + l; t < pos + len; ++t) rmax = std::max(rmax, std::fabs(f.a[t - 1]));
    EXPECT_GE(std::fabs(f.a[pos + l - 1]), 0.9f * rmax) << k;
    pos += len;
  }
}

TEST(MA30D, CompressesTowardsTheTopAndMovesTheStarts) {
  // Three lists in positions 3..12 with gaps; list 2 starts at 7.
  //            1  2  3  4  5  6  7  8  9 10 11 12
  std::vector<int32_t> ind = {9, 9, 5, 6, 0, 0, 7, 8, 0, 4, 0, 3};
  std::vector<float> a = {0, 0, 5, 6, 0, 0, 7, 8, 0, 4, 0, 3};
  std::vector<int32_t> ptr = {3, 7, 10, 0};  // the fourth list is empty
  int32_t start = 3;
  const int32_t before = MA30ST::ICNCP;
  MA30D(Arr<float>(a.data(), 12), Arr<int32_t>(ind.data(), 12), Arr<int32_t>(ptr.data(), 4), 4,
        start, 12, true);
  EXPECT_EQ(MA30ST::ICNCP, before + 1);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(ind, (std::vector<int32_t>{9, 9, 0, 0, 0, 0, 5, 6, 7, 8, 4, 3}));
  EXPECT_EQ(std::vector<float>(a.begin() + 6, a.end()), (std::vector<float>{5, 6, 7, 8, 4, 3}));
  EXPECT_EQ(ptr, (std::vector<int32_t>{7, 9, 11, 0}));
}

}  // namespace
