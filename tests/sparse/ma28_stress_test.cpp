// A seeded sweep over random matrices, storage sizes and controls: whatever
// the outcome, the routines stay inside their arrays (the checked build and
// the sanitizers see every access); a success solves with a small backward
// error, a storage failure is cured by the sizes it reports, and a
// refactorisation of the same entries in another order gives the same
// factors.
#include "ma28_fixture.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

using Ma28Stress = Ma28Test;

Coo random_case(testmat::Rng& rng) {
  const int32_t n = 2 + rng.below(60);
  Coo m;
  switch (rng.below(6)) {
    case 0: m = testmat::random_sparse(n, n, 0.02 + 0.2 * rng.unit(), rng.next(), true); break;
    case 1: m = testmat::random_sparse(n, n, 0.05 + 0.1 * rng.unit(), rng.next(), false); break;
    case 2: {
      std::vector<int32_t> orders;
      for (int32_t left = n; left > 0;) {
        const int32_t o = std::min(left, 1 + rng.below(8));
        orders.push_back(o);
        left -= o;
      }
      m = testmat::block_triangular(orders, 0.3, 0.1, rng.next());
      m = testmat::transpose(m);
      break;
    }
    case 3: m = testmat::structurally_singular(n, rng.below(std::min(n, 4)), 0.2, rng.next()); break;
    case 4: m = testmat::arrow(n, rng.next()); break;
    default: m = testmat::banded(n, rng.below(3), rng.below(3), rng.next()); break;
  }
  testmat::permute(m, rng.next());
  if (rng.below(4) == 0) testmat::add_duplicates(m, 1 + rng.below(3), rng.next());
  return m;
}

TEST_F(Ma28Stress, RandomMatricesStorageAndControls) {
  testmat::Rng rng(4471);
  int32_t solved = 0, storage = 0;
  for (int32_t trial = 0; trial < 400; ++trial) {
    const Coo m = random_case(rng);
    reset_ma28_words();
    MA28E::BTFSW = rng.below(3) != 0;
    MA28F::STRSTP = rng.below(2) == 0;
    MA28F::NUMSTP = rng.below(2) == 0;
    if (rng.below(4) == 0) MA28H::SRCHLM = 1 + rng.below(m.n + 2);
    const float u = static_cast<float>(rng.unit());
    const double room = 1.0 + 3.0 * rng.unit();
    int32_t licn = static_cast<int32_t>(room * m.ne()) + rng.below(m.n + 1);
    int32_t lirn = static_cast<int32_t>((1.0 + 2.0 * rng.unit()) * m.ne());
    int32_t flag = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
      const bool btf = MA28E::BTFSW, strstp = MA28F::STRSTP, numstp = MA28F::NUMSTP;
      const int32_t srch = MA28H::SRCHLM;
      reset_ma28_words();
      MA28E::BTFSW = btf;
      MA28F::STRSTP = strstp;
      MA28F::NUMSTP = numstp;
      MA28H::SRCHLM = srch;
      Factors f(m, 1.0);
      f.licn = licn;
      f.lirn = lirn;
      f.a.resize(static_cast<size_t>(licn));
      f.icn.resize(static_cast<size_t>(licn));
      f.irn.resize(static_cast<size_t>(lirn));
      out.clear();
      f.analyse(u);
      flag = f.iflag;
      ASSERT_TRUE(f.err.blank());
      if (flag >= -7 && flag <= -3) {  // too little room: grow as told
        ++storage;
        ASSERT_TRUE(MA28F::MINICN > licn || MA28F::MINIRN > lirn || flag == -7) << trial;
        // The sizes reported are those reached at the failure, so a retry may
        // need more again: grow by a quarter at least.
        if (flag == -7) {
          licn += m.n;
        } else {
          if (MA28F::MINICN > licn) licn = std::max(MA28F::MINICN, licn + licn / 4);
          if (MA28F::MINIRN > lirn) lirn = std::max(MA28F::MINIRN, lirn + lirn / 4);
        }
        continue;
      }
      if (m.ne() == 0) {
        EXPECT_EQ(flag, -9);
        break;
      }
      ASSERT_TRUE(flag == 0 || flag == 1 || flag == 2 || flag == -1 || flag == -2 || flag == -14)
          << flag;
      if (flag == 0 || flag == -14) {
        std::vector<double> b = rhs_for(m);
        std::vector<float> x = to_float(b);
        f.solve(x, 1);
        EXPECT_LT(backward_error(m, x, b), u < 0.05f ? 1e-2 : 1e-4) << trial;
        ++solved;
      }
      if (flag >= 0 || flag == -14) {  // a refactorisation of the same entries
        const std::vector<float> want(f.a.begin(), f.a.begin() + MA28LU::LUPOS(2));
        Coo shuffled = m;
        testmat::shuffle_entries(shuffled, rng.next());
        f.refactorise(shuffled);
        if (f.iflag >= 0) {
          EXPECT_EQ(std::vector<float>(f.a.begin(), f.a.begin() + MA28LU::LUPOS(2)), want)
              << trial;
        } else if (f.iflag == -14) {  // duplicates summed in another order
          for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(f.a[k], want[k], 1e-4f * (1.0f + std::fabs(want[k]))) << trial;
        } else {
          EXPECT_EQ(f.iflag, -2) << trial;  // a singular factorisation's pivots
        }
      }
      break;
    }
    ASSERT_FALSE(flag >= -7 && flag <= -3) << "no cure for trial " << trial;
  }
  EXPECT_GT(solved, 150);
  EXPECT_GT(storage, 50);
}

}  // namespace
