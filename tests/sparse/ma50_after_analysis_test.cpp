// MA50B with the pivot sequence of the analysis MA50A: its column order,
// its row positions as recommendations and its split NP.  The storage the
// analysis predicts suffices, the analysis pivots are reproduced, and the
// solves are backward stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ma50_fixture.hpp"
#include "sparse/ma50_analyse.hpp"

namespace {

using namespace qm;
using namespace qm::ma50test;

struct Analysis {
  std::vector<int32_t> iq, ip, info = std::vector<int32_t>(7, 0);
  int32_t np = 0;
};

Analysis analyse(const Cols& a) {
  Analysis r;
  const int32_t M = a.m, N = a.n, NE = a.ne();
  // Storage doubles until MA50A stops reporting -3: with NE = 100 the tries use 310, 620, 1240 and
  // so on. The arrays are filled again on each try because MA50A works in place.
  for (int32_t la = 3 * NE + 10;; la *= 2) {
    std::vector<float> A(static_cast<size_t>(la), 0.0f);
    std::vector<int32_t> IRN(static_cast<size_t>(la), 0), JCN(static_cast<size_t>(la), 0);
    std::copy(a.val.begin(), a.val.end(), A.begin());
    std::copy(a.row.begin(), a.row.end(), IRN.begin());
    // On entry iq holds the N column starts, without the end marker of colst; on return it holds
    // the column order.
    r.iq.assign(a.colst.begin(), a.colst.end() - 1);
    r.ip.assign(static_cast<size_t>(M), 0);
    std::vector<float> cntl{0.5f, 0.1f, 0.0f, 0.0f};
    std::vector<int32_t> icntl{0, 0, 0, 3, 32, 0, 0};
    std::vector<int32_t> wm[5], wn[4];
    for (auto& w : wm) w.assign(static_cast<size_t>(M), 0);
    for (auto& w : wn) w.assign(static_cast<size_t>(N), 0);
    float rinfo = 0.0f;
    auto v = [](std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); };
    MA50A(M, N, NE, la, Arr<float>(A.data(), la), v(IRN), v(JCN), v(r.iq), Arr<float>(cntl.data(), 4),
          v(icntl), v(r.ip), r.np, v(wm[0]), v(wm[1]), v(wm[2]), v(wm[3]), v(wm[4]), v(wn[0]), v(wn[1]),
          v(wn[2]), v(wn[3]), v(r.info), rinfo);
    // Any other error also ends the loop and is left for the caller to find in info[0].
    if (r.info[0] != -3) break;
  }
  return r;
}

TEST(Ma50AfterAnalysis, FactoriseWithTheAnalysedPivotSequence) {
  std::vector<std::pair<std::string, Cols>> cases;
  cases.push_back({"random sparse 50", by_columns(testmat::random_sparse(50, 50, 0.06, 51, true))});
  cases.push_back({"random sparse 120", by_columns(testmat::random_sparse(120, 120, 0.03, 52, true))});
  cases.push_back({"convection 10x9", by_columns(testmat::convection_diffusion_2d(10, 9))});
  cases.push_back({"arrow 40", by_columns(testmat::arrow(40, 53))});
  cases.push_back({"banded 60", by_columns(testmat::banded(60, 3, 2, 54))});
  cases.push_back({"dense 30", by_columns(testmat::dense(30, 30, 55))});
  cases.push_back({"cycle 25", by_columns(testmat::cycle_plus_diagonal(25, 56))});
  {
    testmat::Coo c = testmat::random_sparse(70, 70, 0.05, 57, true);
    testmat::permute(c, 58);
    cases.push_back({"permuted sparse 70", by_columns(c)});
  }
  for (const auto& [name, a] : cases) {
    SCOPED_TRACE(name);
    const Analysis an = analyse(a);
    ASSERT_GE(an.info[0], 0);
    // The analysis is made once per matrix and its result used with every kernel, so the pivots
    // must not depend on the kernel.
    for (int32_t kernel : {0, 1, 32}) {
      Factors f;
      Controls ctl;
      ctl.kernel = kernel;
      f.setup(a, an.np, an.info[3], ctl);  // the storage the analysis predicts
      // The analysed order must be in place before run(1), which takes ip as recommended row
      // positions and may return others.
      f.iq = an.iq;
      f.ip = an.ip;
      f.run(1);
      ASSERT_EQ(f.info[0], 0) << "kernel " << kernel;
      // The rank and the number of rows left to the full block, as predicted by the analysis, must
      // come out of the factorisation unchanged.
      EXPECT_EQ(f.info[4], an.info[4]);
      EXPECT_EQ(f.fr(), an.info[6]);
      // The analysis pivots: the row of position k (k <= NP) is pivoted at
      // step k again.
      int32_t same = 0;
      // Only positions up to np are compared; rows beyond them belong to the full block, whose own
      // pivoting may reorder them.
      for (int32_t i = 0; i < a.m; ++i)
        if (an.ip[static_cast<size_t>(i)] <= an.np && f.ip[static_cast<size_t>(i)] == an.ip[static_cast<size_t>(i)]) ++same;
      EXPECT_EQ(same, an.np);
      for (bool trans : {false, true}) {
        const std::vector<float> b = consistent_rhs(a, trans, 60);
        // The bound grows with the order: for n = 50 it is 1e-3.
        EXPECT_LT(backward_error(a, f.solve(b, trans, kernel), b, trans), 2e-5 * a.n)
            << (trans ? "transposed" : "plain");
      }
      // Refactorisation with new values of the same pattern.
      std::vector<float> v = a.val;
      // The factors run from 1.00 to 1.06 in a cycle of seven, so the values change unevenly and
      // a2 is no mere multiple of a.
      for (size_t k = 0; k < v.size(); ++k) v[k] *= 1.0f + 0.01f * static_cast<float>(k % 7);
      Cols a2 = a;
      a2.val = v;
      // The copy brings along the pivot sequence and factors of f; its matrix pointer still refers
      // to a and must be moved to a2 before run(2).
      Factors g = f;
      g.a = &a2;
      g.run(2);
      ASSERT_EQ(g.info[0], 0);
      for (bool trans : {false, true}) {
        const std::vector<float> b = consistent_rhs(a2, trans, 61);
        // Five times looser than above, since the pivots were chosen for the old values.
        EXPECT_LT(backward_error(a2, g.solve(b, trans, kernel), b, trans), 1e-4 * a.n);
      }
    }
  }
}

}  // namespace
