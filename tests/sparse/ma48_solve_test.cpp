// MA48 solve (MA48C): plain and transposed solves, backward errors,
// iterative refinement, the error estimate and the checks of bad calls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ma48_lu_fixture.hpp"
#include "sparse/diag_units.hpp"

using namespace qm;
using namespace qm::ma48lu;
using testmat::Coo;

namespace {

// Takes the matrix by value because testmat::permute works in place, so a freshly built matrix can
// be wrapped within one expression.
Coo permuted(Coo a, uint64_t seed) {
  testmat::permute(a, seed);
  return a;
}

// The orders are 7, 25, 19, 93, 50 and 200. Only the diagonal matrix may have order 7 or less: the
// test of every job uses a.n > 7 to tell it from the others.
std::vector<Coo> matrices() {
  return {testmat::diagonal(7, 1),
          permuted(testmat::triangular(25, true, 0.2, 2), 3),
          permuted(testmat::block_triangular({1, 1, 3, 1, 5, 2, 1, 1, 4}, 0.3, 0.1, 4), 5),
          permuted(testmat::block_triangular({30, 1, 20, 2, 40}, 0.1, 0.05, 6), 7),
          testmat::dense(50, 50, 8),
          permuted(testmat::random_sparse(200, 200, 0.02, 9, true), 10)};
}

// A matrix whose first factorisation with threshold 0 takes poor pivots:
// random sparse with a small-valued diagonal.
Coo hard_matrix() {
  Coo a = testmat::random_sparse(120, 120, 0.04, 21, true);
  // The scaling has to come before the permutation, while row == col still marks the original
  // diagonal.
  for (int32_t k = 0; k < a.ne(); ++k)
    if (a.row[k] == a.col[k]) a.val[k] *= 1e-3f;
  return permuted(a, 22);
}

// The solution of A x = b in double precision (dense Gaussian elimination
// with partial pivoting), for the error estimate.
std::vector<double> dense_solve(const Coo& a0, const std::vector<float>& b, bool trans) {
  // Transposing first lets one elimination serve both kinds of solve. The matrix must be square
  // and nonsingular, as each pivot is used as a divisor.
  const Coo a = testmat::merged(trans ? testmat::transpose(a0) : a0);
  const int32_t n = a.n;
  std::vector<double> d(static_cast<size_t>(n) * n, 0.0), x(b.begin(), b.end());
  // Indices are 1-based and d is stored by rows from 0: with n = 5, entry (2,3) goes to 1 * 5 + 2
  // = 7.
  for (int32_t k = 0; k < a.ne(); ++k)
    d[static_cast<size_t>(a.row[k] - 1) * n + (a.col[k] - 1)] += a.val[k];
  for (int32_t k = 0; k < n; ++k) {
    int32_t p = k;
    for (int32_t i = k + 1; i < n; ++i)
      if (std::fabs(d[static_cast<size_t>(i) * n + k]) > std::fabs(d[static_cast<size_t>(p) * n + k])) p = i;
    for (int32_t j = 0; j < n; ++j) std::swap(d[static_cast<size_t>(k) * n + j], d[static_cast<size_t>(p) * n + j]);
    std::swap(x[k], x[p]);
    // The multiplier m is taken before the inner loop, which starts at column k and so overwrites
    // the entry m was computed from.
    for (int32_t i = k + 1; i < n; ++i) {
      const double m = d[static_cast<size_t>(i) * n + k] / d[static_cast<size_t>(k) * n + k];
      for (int32_t j = k; j < n; ++j) d[static_cast<size_t>(i) * n + j] -= m * d[static_cast<size_t>(k) * n + j];
      x[i] -= m * x[k];
    }
  }
  // Runs from the last row upwards, since x[k] needs the final x[j] of every j > k.
  for (int32_t k = n - 1; k >= 0; --k) {
    for (int32_t j = k + 1; j < n; ++j) x[k] -= d[static_cast<size_t>(k) * n + j] * x[j];
    x[k] /= d[static_cast<size_t>(k) * n + k];
  }
  return x;
}

}  // namespace

// One factorisation per matrix serves all eight solves, so a solve that damaged the factors would
// show up in a later one.
TEST_F(Ma48Test, MA48C_PlainAndTransposedSolvesForEveryJob) {
  for (const Coo& a : matrices()) {
    SCOPED_TRACE(a.n);
    Lu r = lu(a);
    ASSERT_EQ(r.info[0], 0);
    for (bool trans : {false, true}) {
      const std::vector<float> b = rhs_for(a, test_solution(a.n, 11), trans);
      for (int32_t job : {1, 2, 3, 4}) {
        // Emptied before each solve, so that an iteration message left by the previous job cannot
        // satisfy the search below.
        out.clear();
        const Solution s = solve(r, b, trans, job);
        ASSERT_EQ(s.info, 0) << trans << " " << job;
        // Jobs 1 and 2 return the unrefined solution and get the loose bound; jobs 3 and 4 refine
        // it and must come close to single precision rounding.
        EXPECT_LT(backward_error(a, s.x, b, trans), job <= 2 ? 1e-4 : 2e-6) << trans << " " << job;
        if (job >= 2) {
          EXPECT_GE(s.error[0], 0.0f);
          EXPECT_GE(s.error[1], 0.0f);
          EXPECT_LT(s.error[0] + s.error[1], job == 2 ? 1e-4 : 2e-6);
        }
        // The third error is positive for job 4 alone, and even there not for the diagonal matrix
        // of order 7.
        EXPECT_EQ(s.error[2] > 0.0f, job == 4 && a.n > 7) << trans << " " << job;
        EXPECT_EQ(out.find("[Number of iterations in MA48C was") != std::string::npos, job >= 3);
        if (job == 1) {
          EXPECT_EQ(s.rhs_after, b);  // JOB 1 leaves RHS alone
        }
      }
    }
  }
}

TEST_F(Ma48Test, MA48C_RefinementReducesTheBackwardError) {
  const Coo a = hard_matrix();
  Controls c;
  c.cntl[1] = 0.0f;  // no threshold: pivots chosen for sparsity alone
  Lu r = lu(a, c);
  ASSERT_EQ(r.info[0], 0);
  for (bool trans : {false, true}) {
    SCOPED_TRACE(trans);
    const std::vector<float> b = rhs_for(a, test_solution(a.n, 23), trans);
    const Solution s2 = solve(r, b, trans, 2);
    out.clear();
    const Solution s3 = solve(r, b, trans, 3);
    ASSERT_EQ(s3.info, 0);
    const double e2 = backward_error(a, s2.x, b, trans), e3 = backward_error(a, s3.x, b, trans);
    // Guards the test itself: if the unrefined solution were already good, the comparison with the
    // refined one would show nothing.
    EXPECT_GT(e2, 1e-4);  // the unrefined solution is poor
    EXPECT_LT(e3, 2e-6);
    EXPECT_LT(s3.error[0] + s3.error[1], 0.01f * (s2.error[0] + s2.error[1]));
    EXPECT_NE(out.find("[Number of iterations in MA48C was"), std::string::npos);
    // Together with the line above, this shows that refinement ran and did not stop after the
    // first solve.
    EXPECT_EQ(out.find("was 1.]"), std::string::npos);
    // One solve only: -8 with the first iterate returned.
    Controls one = c;
    one.icntl[8] = 1;
    const Solution s1 = solve(r, b, trans, 3, &one);
    EXPECT_EQ(s1.info, -8);
    // Exact equality is meant: with a limit of one, job 3 makes the same single solve from the
    // same factors as job 2, so x and both errors must agree bit for bit.
    EXPECT_EQ(s1.x, s2.x);
    EXPECT_EQ(s1.error[0], s2.error[0]);
    EXPECT_EQ(s1.error[1], s2.error[1]);
  }
}

TEST_F(Ma48Test, MA48C_ErrorEstimateBoundsTheError) {
  for (const Coo& a : {hard_matrix(), permuted(testmat::block_triangular({30, 1, 20, 2, 40}, 0.1, 0.05, 6), 7)}) {
    Controls c;
    c.cntl[1] = 0.0f;
    Lu r = lu(a, c);
    ASSERT_EQ(r.info[0], 0);
    for (bool trans : {false, true}) {
      const std::vector<float> b = rhs_for(a, test_solution(a.n, 31), trans);
      const Solution s = solve(r, b, trans, 4);
      ASSERT_EQ(s.info, 0);
      // The reference is solved from the single precision b that MA48C received, not taken from
      // the vector b was made from, which rounding of b has already shifted.
      const std::vector<double> x = dense_solve(a, b, trans);
      double num = 0.0, den = 0.0;
      for (size_t j = 0; j < x.size(); ++j) {
        num = std::max(num, std::fabs(x[j] - s.x[j]));
        den = std::max(den, std::fabs(x[j]));
      }
      EXPECT_GT(s.error[2], 0.0f);
      EXPECT_LT(s.error[2], 1.0f);
      // The estimate may fall short of the true relative error by a factor of two at most: for an
      // error of 4e-5 it must be at least 2e-5.
      EXPECT_GE(s.error[2], 0.5 * num / den) << trans;
      EXPECT_EQ(solve(r, b, trans, 3).error[2], 0.0f);
    }
  }
}

TEST_F(Ma48Test, MA48C_ExactSolutionsAndZeroRightHandSides) {
  // Powers of two on a diagonal: the first solve is exact, the refinement
  // stops after it.
  Coo a;
  a.m = a.n = 6;
  // The diagonal is 0.25, 0.5, 1, 2, 4, 8; dividing by these changes only the exponent, so no
  // rounding occurs.
  for (int32_t i = 1; i <= 6; ++i) a.add(i, i, std::ldexp(1.0f, i - 3));
  Lu r = lu(a);
  ASSERT_EQ(r.info[0], 0);
  const std::vector<float> b{1, 2, 3, 4, 5, 6};
  const Solution s = solve(r, b, false, 3);
  EXPECT_EQ(s.info, 0);
  EXPECT_EQ(s.error[0], 0.0f);
  EXPECT_EQ(s.error[1], 0.0f);
  EXPECT_NE(out.find("[Number of iterations in MA48C was 1.]"), std::string::npos);
  // Here i counts from 0, hence i - 2 where the matrix was built with i - 3: x[0] = 1 / 0.25 = 4
  // and x[5] = 6 / 8 = 0.75.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(s.x[i], b[i] / std::ldexp(1.0f, i - 2));
  // A zero right-hand side: x = 0 and no error, nothing undefined.
  const Coo m = permuted(testmat::block_triangular({5, 1, 6}, 0.3, 0.1, 41), 42);
  Lu q = lu(m);
  // With b and x both zero, a backward error formed as a plain quotient would be 0 / 0; a NaN
  // would fail these equality checks.
  for (int32_t job : {2, 3, 4}) {
    const Solution z = solve(q, std::vector<float>(12, 0.0f), false, job);
    EXPECT_EQ(z.info, 0);
    EXPECT_EQ(z.x, std::vector<float>(12, 0.0f));
    EXPECT_EQ(z.error[0], 0.0f);
    EXPECT_EQ(z.error[1], 0.0f);
    EXPECT_EQ(z.error[2], 0.0f);
  }
}

TEST_F(Ma48Test, MA48C_NoRefinementStepsAllowed) {
  const Coo a = permuted(testmat::block_triangular({5, 1, 6}, 0.3, 0.1, 51), 52);
  Lu r = lu(a);
  Controls c = r.c;
  // With no solve allowed the iterate stays at its zero start, and the call reports -8 as it does
  // when the limit is reached.
  c.icntl[8] = 0;
  const Solution s = solve(r, rhs_for(a, test_solution(a.n, 53), false), false, 3, &c);
  EXPECT_EQ(s.info, -8);
  EXPECT_EQ(s.x, std::vector<float>(static_cast<size_t>(a.n), 0.0f));
  EXPECT_NE(out.find("[Number of iterations in MA48C was 0.]"), std::string::npos);
}

TEST_F(Ma48Test, MA48C_WideMatrixTransposedUsesOnlyItsDocumentedWork) {
  // 20 by 50, one block: the transposed solve's full block has more columns
  // than the matrix has rows; the views are exactly as documented.
  const Coo a = testmat::random_sparse(20, 50, 0.15, 61, true);
  Lu r = lu(a);
  ASSERT_GE(r.info[0], 0);
  // A^T y = b has 50 equations in 20 unknowns; with b made from y the
  // solution is y.
  const std::vector<double> y = test_solution(20, 62);
  const std::vector<float> b = rhs_for(a, y, true);
  for (int32_t job : {1, 2, 3}) {
    const Solution s = solve(r, b, true, job);
    // Nonconvergence is accepted here, but x must be accurate in either case.
    EXPECT_TRUE(s.info == 0 || s.info == -8);
    // The tolerance is relative to y[i], so the entries of the test solution have to be positive.
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(s.x[i], y[i], 1e-3 * y[i]);
  }
}

TEST_F(Ma48Test, MA48C_BadCallsAreRefused) {
  const Coo a = permuted(testmat::block_triangular({5, 1, 6}, 0.3, 0.1, 71), 72);
  const Lu base = lu(a);
  ASSERT_EQ(base.info[0], 0);
  // The block count is itself stored in KEEP, so its place is looked up with a provisional count
  // of 1, and the offsets are then formed again with the true count. This relies on KBLOCK not
  // depending on the count.
  const int32_t NB = base.KEEP[ma48_keep_offsets(a.m, a.n, 1).KBLOCK + 3 - 1];
  const Ma48KeepOffsets o = ma48_keep_offsets(a.m, a.n, NB);
  // The three _less fields shorten the view handed to MA48C, not the vector behind it; spoil, if
  // set, edits the copy of the factorisation.
  struct Bad {
    const char* what;
    int32_t expect;
    int32_t m, n, job, la;
    int64_t wrk_less, iw_less, x_less;
    std::function<void(Lu&)> spoil;
  };
  const int32_t n = a.n, la = base.la;
  const std::vector<Bad> bad = {
      {"N < 1", -1, n, 0, 1, la, 0, 0, 0, nullptr},
      {"JOB 5", -6, n, n, 5, la, 0, 0, 0, nullptr},
      {"JOB 0", -6, n, n, 0, la, 0, 0, 0, nullptr},
      {"WRK short (JOB 4)", -10, n, n, 4, la, 1, 0, 0, nullptr},
      {"IW short", -10, n, n, 2, la, 0, 1, 0, nullptr},
      {"X short", -10, n, n, 1, la, 0, 0, 1, nullptr},
      {"LA beyond A", -10, n, n, 1, la + 1, 0, 0, 0, nullptr},
      {"block count", -11, n, n, 1, la, 0, 0, 0, [o](Lu& r) { r.KEEP[o.KBLOCK + 3 - 1] = 0; }},
      {"permutation", -11, n, n, 1, la, 0, 0, 0, [](Lu& r) { r.KEEP[2] = r.m + 1; }},
      {"pointers", -11, n, n, 1, la, 0, 0, 0, [o](Lu& r) { r.KEEP[o.IPTRO + r.n + 1 - 1] = r.la + 5; }},
      {"factors beyond LA", -11, n, n, 1, la, 0, 0, 0, [o](Lu& r) { r.KEEP[o.IPTRL + r.n - 1] = r.la; }},
  };
  for (const Bad& t : bad) {
    SCOPED_TRACE(t.what);
    // A fresh copy for each case, as spoil changes KEEP and must not affect the next case.
    Lu r = base;
    if (t.spoil) t.spoil(r);
    const int32_t job = t.job;
    std::vector<float> rhs(static_cast<size_t>(n), 1.0f), x(static_cast<size_t>(n), -3.0f), error(3, -3.0f);
    // The job is clamped to 1..4 for the length alone: job 0 gets the workspace of job 1 and job 5
    // that of job 4, while MA48C still sees the bad value.
    std::vector<float> wrk(static_cast<size_t>(ma48c_wrk_length(n, n, std::max(1, std::min(job, 4)))), -3.0f);
    std::vector<int32_t> iw(static_cast<size_t>(n), -3), info(12, -99);
    const std::vector<float> rhs0 = rhs, wrk0 = wrk;
    MA48C(t.m, t.n, false, job, t.la, av(r.A), av(r.IRN), av(r.KEEP), av(r.c.cntl), av(r.c.icntl), av(rhs),
          Arr<float>(x.data(), n - t.x_less), av(error),
          Arr<float>(wrk.data(), static_cast<int64_t>(wrk.size()) - t.wrk_less),
          Arr<int32_t>(iw.data(), n - t.iw_less), av(info));
    EXPECT_EQ(info[0], t.expect);
    // A refused call may set INFO but must leave x, the right-hand side and the workspace at their
    // fill values.
    EXPECT_EQ(x, std::vector<float>(static_cast<size_t>(n), -3.0f));
    EXPECT_EQ(rhs, rhs0);
    EXPECT_EQ(wrk, wrk0);
  }
}

TEST_F(Ma48Test, MA48C_DiagnosticPrintingOnlyWhenAsked) {
  const Coo a = permuted(testmat::block_triangular({4, 1, 5}, 0.3, 0.1, 81), 82);
  Lu r = lu(a);
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&lines](int32_t, std::string_view l) { lines.emplace_back(l); });
  const std::vector<float> b = rhs_for(a, test_solution(a.n, 83), false);
  solve(r, b, false, 4);
  EXPECT_TRUE(lines.empty());
  Controls c = r.c;
  c.icntl[0] = 6;
  c.icntl[1] = 6;
  c.icntl[2] = 4;
  solve(r, b, false, 4, &c);
  auto has = [&lines](const std::string& s) {
    for (const auto& l : lines)
      if (l.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(" Entering MA48C with"));
  EXPECT_TRUE(has(" Leaving MA48C with INFO(1) ="));
  EXPECT_TRUE(has(" Factorized matrix by blocks"));
  // Cleared so that the nonconvergence message has to come from the next solve, where a limit of 0
  // forces it.
  lines.clear();
  c.icntl[8] = 0;
  solve(r, b, false, 3, &c);
  EXPECT_TRUE(has(" Error return from MA48C/CD because of nonconvergence of iterative refinement"));
  sparse_diag::set_diag_hook(nullptr);
}

namespace {

// An upper bidiagonal matrix with 1 on the diagonal and -2 above it: the
// solution of A x = A 1 is exact and small, but entries of the inverse grow
// as 2^n, so for n = 160 the error estimate overflows single precision.
Coo growing_inverse(int32_t n) {
  Coo a;
  a.m = a.n = n;
  // Entry (i,j) of the inverse is 2^(j-i) for j >= i, so for n = 160 the corner is 2^159, beyond
  // the single precision limit of about 2^128.
  for (int32_t i = 1; i <= n; ++i) {
    a.add(i, i, 1.0f);
    if (i < n) a.add(i, i + 1, -2.0f);
  }
  return a;
}

TEST_F(Ma48Test, MA48C_ErrorEstimateThatOverflowsIsReportedNotReturnedAsSuccess) {
  const Coo a = growing_inverse(160);
  Lu r = lu(a);
  ASSERT_EQ(r.info[0], 0);
  // Each row but the last sums to 1 - 2 = -1, the last to 1.
  std::vector<float> b(160, -1.0f);
  b[159] = 1.0f;  // A times the vector of ones
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&lines](int32_t, std::string_view l) { lines.emplace_back(l); });
  Controls c = r.c;
  c.icntl[0] = 6;
  c.icntl[2] = 1;
  const Solution s = solve(r, b, false, 4, &c);
  // Reset before the ASSERT below, which may leave the function while the hook still refers to the
  // local lines.
  sparse_diag::set_diag_hook(nullptr);
  EXPECT_EQ(s.info, -9);
  EXPECT_TRUE(std::isfinite(s.error[2])) << s.error[2];
  // The failed estimate must not cost the solution: back substitution gives -1 + 2 * 1 = 1 in
  // every row without rounding.
  for (float x : s.x) EXPECT_EQ(x, 1.0f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Error return from MA48C/CD because of error in MC41A/AD");
  EXPECT_EQ(lines[1], " ERROR(3) not calculated");
  // A well-conditioned bidiagonal matrix of the same order gets its estimate.
  Coo w = a;
  // With -0.5 the inverse entries shrink as 0.5^(j-i), and the rows sum to 0.5, which gives the
  // right-hand side below.
  for (auto& v : w.val)
    if (v == -2.0f) v = -0.5f;
  Lu rw = lu(w);
  std::vector<float> bw(160, 0.5f);
  bw[159] = 1.0f;
  const Solution sw = solve(rw, bw, false, 4);
  EXPECT_EQ(sw.info, 0);
  EXPECT_TRUE(std::isfinite(sw.error[2]));
  EXPECT_GE(sw.error[2], 0.0f);
}

}  // namespace
