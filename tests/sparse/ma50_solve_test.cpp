// MA50C beyond the factorisation table: its error, what it leaves alone,
// the corner cases of the split, and its diagnostic printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ma50_fixture.hpp"
#include "sparse/diag_units.hpp"

namespace {

using namespace qm;
using namespace qm::ma50test;

int32_t ample(const Cols& a) { return 3 * a.ne() + 2 * a.m * a.n + 4 * (a.m + a.n) + 20; }

TEST(Ma50Solve, OrderBelowOneIsRefusedAndNothingElseChecked) {
  std::string out;
  sparse_diag::set_diag_hook([&](int32_t unit, std::string_view line) {
    out += std::to_string(unit) + ":" + std::string(line) + "\n";
  });
  std::vector<int32_t> ic{6, 6, 1, 0, 0, 0, 0}, iq{0}, irnf(4, 0), ptr(2, 0);
  std::vector<float> fval(4, 0.0f), b(2, 1.0f), x(2, 0.0f), w(2, 0.0f);
  int32_t info = 5;
  MA50C(0, 2, Arr<const int32_t>(ic.data(), 7), Arr<const int32_t>(iq.data(), 1), 0, false, 4,
        Arr<const float>(fval.data(), 4), Arr<const int32_t>(irnf.data(), 4),
        Arr<const int32_t>(ptr.data(), 2), Arr<const int32_t>(ptr.data(), 2),
        Arr<const float>(b.data(), 2), Arr<float>(x.data(), 2), Arr<float>(w.data(), 2), info);
  sparse_diag::set_diag_hook(nullptr);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(out, "6:\n6: **** Error return from MA50C ****\n6: M =       0 N =       2\n");

  // A successful solve leaves INFO and B as they were.
  const Cols a = by_columns(testmat::dense(5, 5, 30));
  Factors f;
  f.setup(a, 2, ample(a), Controls{});
  f.run(1);
  ASSERT_EQ(f.info[0], 0);
  const std::vector<float> rhs = consistent_rhs(a, false, 1);
  std::vector<float> bb = rhs, xx(5), ww(5);
  std::vector<int32_t> ic0{0, 0, 0, 0, 32, 0, 0};
  info = 5;
  MA50C(5, 5, Arr<const int32_t>(ic0.data(), 7), Arr<const int32_t>(f.iq.data(), 1), 2, false,
        f.lfact, Arr<const float>(f.fval.data(), f.lfact), Arr<const int32_t>(f.irnf.data(), f.lfact),
        Arr<const int32_t>(f.iptrl.data(), 5), Arr<const int32_t>(f.iptru.data(), 5),
        Arr<const float>(bb.data(), 5), Arr<float>(xx.data(), 5), Arr<float>(ww.data(), 5), info);
  EXPECT_EQ(info, 5);
  EXPECT_EQ(bb, rhs);
  EXPECT_LT(backward_error(a, xx, rhs, false), 1e-5);
}

// NP = N with rows left over (a tall matrix): the plain solve uses the
// sparse factors alone, the transposed solve gives the unpivoted rows zero.
TEST(Ma50Solve, NoFullBlockWithRowsLeftOver) {
  const Cols a = by_columns(testmat::dense(7, 4, 31));
  Factors f;
  f.setup(a, 4, ample(a), Controls{});
  f.run(1);
  ASSERT_EQ(f.info[0], 0);
  ASSERT_EQ(f.fr(), 3);
  const std::vector<float> b = consistent_rhs(a, false, 2);
  EXPECT_LT(backward_error(a, f.solve(b, false), b, false), 1e-5);
  const std::vector<float> bt = consistent_rhs(a, true, 3);
  const std::vector<float> xt = f.solve(bt, true);
  EXPECT_LT(backward_error(a, xt, bt, true), 1e-5);
  int32_t zeros = 0;
  for (int32_t i = 1; i <= 7; ++i)
    if (f.ip[static_cast<size_t>(i - 1)] > 4) {
      EXPECT_EQ(xt[static_cast<size_t>(i - 1)], 0.0f);
      ++zeros;
    }
  EXPECT_EQ(zeros, 3);
}

// A full block of rank below its order: the trailing unknowns are zero and
// the system (consistent) is still solved.
TEST(Ma50Solve, RankDeficientFullBlock) {
  // Columns 3 and 4 are equal, and only the full block sees them.
  const Cols a = from_rows(4, 4, {2, 0, 1, 1,  //
                                  0, 3, 2, 2,  //
                                  1, 0, 4, 4,  //
                                  0, 1, 1, 1});
  for (int32_t kernel : {0, 1, 32}) {
    Factors f;
    Controls c;
    c.kernel = kernel;
    c.zero = 1e-5f;  // the second equal column eliminates to rounding noise
    f.setup(a, 2, ample(a), c);
    f.run(1);
    EXPECT_EQ(f.info[0], 1);
    EXPECT_EQ(f.info[4], 3);
    for (bool trans : {false, true}) {
      const std::vector<float> b = consistent_rhs(a, trans, 4);
      const std::vector<float> x = f.solve(b, trans, kernel);
      EXPECT_LT(backward_error(a, x, b, trans), 1e-5) << kernel << trans;
      if (!trans) {
        EXPECT_EQ(x[2] == 0.0f || x[3] == 0.0f, true);
      }
    }
  }
}

TEST(Ma50Solve, DiagnosticPrinting) {
  std::string out;
  sparse_diag::set_diag_hook([&](int32_t, std::string_view line) { out += std::string(line) + "\n"; });
  const Cols a = by_columns(testmat::dense(4, 4, 32));
  Factors f;
  f.setup(a, 2, ample(a), Controls{});
  f.run(1);
  const std::vector<float> b = consistent_rhs(a, false, 5);
  std::vector<int32_t> ic{6, 6, 4, 0, 32, 0, 0};
  std::vector<float> x(4), w(4);
  int32_t info = 0;
  MA50C(4, 4, Arr<const int32_t>(ic.data(), 7), Arr<const int32_t>(f.iq.data(), 1), 2, false,
        f.lfact, Arr<const float>(f.fval.data(), f.lfact), Arr<const int32_t>(f.irnf.data(), f.lfact),
        Arr<const int32_t>(f.iptrl.data(), 4), Arr<const int32_t>(f.iptru.data(), 4),
        Arr<const float>(b.data(), 4), Arr<float>(x.data(), 4), Arr<float>(w.data(), 4), info);
  sparse_diag::set_diag_hook(nullptr);
  for (const char* s : {" Entering MA50C with M=", " TRANS = F", " Size of full submatrix       2 by       2",
                        " of U", " of L", " Full part", " B =", " Leaving MA50C with X ="})
    EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
}

}  // namespace
