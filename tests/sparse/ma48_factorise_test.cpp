// MA48 factorisation (MA48B): first factorisation, refactorisation with the
// same pivots, storage shortage, the full-matrix kernels, kept columns, and
// the checks of bad calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ma48_lu_fixture.hpp"
#include "sparse/diag_units.hpp"

using namespace qm;
using namespace qm::ma48lu;
using testmat::Coo;

namespace {

// One row of the table run by MA48B_TableOfMatricesSolvesAndRefactorisesBitForBit. `info1` also
// selects the rank check there: 0 demands full rank, anything else demands a rank below N.
struct Case {
  std::string name;
  Coo a;
  Controls c;
  int32_t info1 = 0;  // expected INFO(1) of the first factorisation
};

// The matrix is taken by value, so the caller's copy keeps its order; the fixed seed makes each
// run use the same permutation.
Coo permuted(Coo a, uint64_t seed) {
  testmat::permute(a, seed);
  return a;
}

// Row `dst` replaced by a copy of row `src` (same columns, same values).
Coo repeat_row(const Coo& a0, int32_t src, int32_t dst) {
  const Coo a = testmat::merged(a0);
  Coo r;
  r.m = a.m;
  r.n = a.n;
  for (int32_t k = 0; k < a.ne(); ++k) {
    // The old entries of `dst` are dropped before the copy from `src` is made, so the result has
    // two equal rows and cannot have full row rank. With `src == dst` the row would simply vanish,
    // so the two must differ.
    if (a.row[k] == dst) continue;
    r.add(a.row[k], a.col[k], a.val[k]);
    if (a.row[k] == src) r.add(dst, a.col[k], a.val[k]);
  }
  return r;
}

std::vector<Case> cases() {
  std::vector<Case> t;
  auto put = [&t](std::string name, Coo a, int32_t info1 = 0, Controls c = Controls()) {
    t.push_back({std::move(name), std::move(a), c, info1});
  };
  put("diagonal 9", testmat::diagonal(9, 1));
  put("lower triangular 30", permuted(testmat::triangular(30, false, 0.2, 2), 3));
  put("upper triangular 30", testmat::triangular(30, true, 0.2, 4));
  put("several irreducible blocks",
      permuted(testmat::block_triangular({1, 1, 3, 1, 5, 2, 1, 1, 4}, 0.3, 0.1, 5), 6));
  put("large blocks", permuted(testmat::block_triangular({40, 1, 1, 25, 3, 1, 60}, 0.08, 0.02, 7), 8));
  put("dense 20", testmat::dense(20, 20, 9));
  put("dense 80", testmat::dense(80, 80, 10));
  put("cycle 60", permuted(testmat::cycle_plus_diagonal(60, 11), 12));
  put("arrow 40", permuted(testmat::arrow(40, 13), 14));
  put("convection-diffusion 15x12", testmat::convection_diffusion_2d(15, 12));
  put("random 300", permuted(testmat::random_sparse(300, 300, 0.012, 15, true), 16));
  {
    // A row repeated: the pivot that rounding leaves in its place is taken
    // as zero with a pivot tolerance.
    Controls c;
    // CNTL(4) in 1-based terms. MA48I sets it to zero, which would let a rounding residue pass as
    // a pivot and hide the lost rank that the expected INFO(1) = 2 stands for.
    c.cntl[3] = 1e-4f;
    put("rank deficient (repeated row)",
        permuted(repeat_row(testmat::random_sparse(40, 40, 0.1, 17, true), 3, 7), 18), 2, c);
  }
  {
    // Analysed as one block; rounding leaves tiny pivots where exact
    // elimination would leave zeros, hence the pivot tolerance.
    Controls c;
    // ICNTL(7) = 0 is needed to get past the analysis: with the default of 1, MA48A returns -4 for
    // a structurally singular matrix and there would be nothing to factorise.
    c.icntl[6] = 0;
    c.cntl[3] = 1e-4f;
    put("structurally singular", permuted(testmat::structurally_singular(25, 2, 0.15, 19), 20), 2, c);
  }
  {
    // A zero diagonal value in an upper triangular matrix: the triangular
    // block becomes an ordinary one and the factors are rank deficient.
    Coo a = testmat::triangular(20, true, 0.3, 21);
    // Only the value becomes zero; the entry (6,6) stays in the pattern. The structural rank is
    // therefore still 20 and the loss shows up only in the factorisation.
    for (int32_t k = 0; k < a.ne(); ++k)
      if (a.row[k] == 6 && a.col[k] == 6) a.val[k] = 0.0f;
    put("zero diagonal in a triangular block", permuted(a, 22), 2);
  }
  return t;
}

// Stricter than comparing with ==: +0 and -0 count as different, while identical NaN patterns
// count as equal. The size test comes first so that memcmp cannot read past the shorter vector.
bool same_bits(const std::vector<float>& x, const std::vector<float>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
}

}  // namespace

// Each case goes through analysis and first factorisation, a solve with JOB 1 and JOB 3, a
// refactorisation with unchanged values, and one with new values. The order matters: the snapshot
// for the bitwise comparison has to be taken before the first JOB 2 call overwrites the factors.
TEST_F(Ma48Test, MA48B_TableOfMatricesSolvesAndRefactorisesBitForBit) {
  for (const Case& cs : cases()) {
    SCOPED_TRACE(cs.name);
    Lu r = lu(cs.a, cs.c);
    ASSERT_GE(r.ainfo[0], 0);
    ASSERT_EQ(r.info[0], cs.info1);
    // The right-hand side is formed from a known solution, so the system is consistent even for
    // the rank-deficient cases and a small residual can still be demanded.
    const std::vector<double> x0 = test_solution(r.n, 30);
    const std::vector<float> b = rhs_for(cs.a, x0, false);
    const Solution s = solve(r, b, false, 1);
    ASSERT_EQ(s.info, 0);
    EXPECT_LT(backward_error(cs.a, s.x, b, false), 1e-4);
    // JOB 3 is held to a bound 50 times tighter than JOB 1 (2e-6 against 1e-4) on the same
    // factors.
    const Solution s3 = solve(r, b, false, 3);
    EXPECT_EQ(s3.info, 0);
    EXPECT_LT(backward_error(cs.a, s3.x, b, false), 2e-6);
    if (cs.info1 == 0) EXPECT_EQ(r.info[4], r.n);  // rank
    else EXPECT_LT(r.info[4], r.n);

    // The same values again with the same pivots: the same factors.
    const size_t used = static_cast<size_t>(used_extent(r));
    // Only the part of A and IRN that is in use is compared, since the places behind it are not
    // part of the result. KEEP is compared in full.
    const std::vector<float> A1(r.A.begin(), r.A.begin() + used);
    const std::vector<int32_t> IRN1(r.IRN.begin(), r.IRN.begin() + used), KEEP1 = r.KEEP;
    const std::vector<int32_t> info1 = r.info;
    // Rank-deficient cases must return 2 again here, not the -7 given when a pivot that was usable
    // at the first factorisation has become zero.
    ASSERT_EQ(factorise(r, 2, cs.a.val), cs.info1);
    EXPECT_TRUE(same_bits(A1, std::vector<float>(r.A.begin(), r.A.begin() + used)));
    EXPECT_EQ(IRN1, std::vector<int32_t>(r.IRN.begin(), r.IRN.begin() + used));
    EXPECT_EQ(KEEP1, r.KEEP);
    EXPECT_EQ(info1[4], r.info[4]);

    // New values on the same pattern.
    std::vector<float> v = cs.a.val;
    // The factors cycle from 1.00 to 1.06 (entry 8 gets 1.01), so entries change relative to each
    // other; one common factor would leave all pivot ratios as they were.
    for (size_t k = 0; k < v.size(); ++k) v[k] *= 1.0f + 0.01f * static_cast<float>(k % 7);
    Coo a2 = cs.a;
    a2.val = v;
    // The old pivots need not suit the new values, so a negative return is accepted and accuracy
    // is checked only after a success.
    if (factorise(r, 2, v) >= 0) {
      const std::vector<float> b2 = rhs_for(a2, x0, false);
      EXPECT_LT(backward_error(a2, solve(r, b2, false, 3).x, b2, false), 2e-6);
    }
  }
}

TEST_F(Ma48Test, MA48B_DuplicatesAreSummedAndOutOfRangeEntriesIgnoredOnEveryCall) {
  Coo a = permuted(testmat::block_triangular({4, 1, 6, 1, 8}, 0.3, 0.1, 31), 32);
  testmat::add_duplicates(a, 6, 33);
  testmat::add_out_of_range(a, 3, 34);
  Lu r = lu(a);
  ASSERT_EQ(r.ainfo[0] & 1, 1);
  ASSERT_EQ(r.info[0], 0);
  const std::vector<double> x0 = test_solution(r.n, 35);
  const std::vector<float> b = rhs_for(a, x0, false);
  EXPECT_LT(backward_error(a, solve(r, b, false, 3).x, b, false), 2e-6);
  Coo a2 = a;
  // Every copy of a duplicate is shifted separately: two copies p and q now sum to 0.5(p + q) +
  // 0.5, not + 0.25. A refactorisation that used just one copy would miss the bound on the
  // residual. The out-of-range entries also get new values and must still have no effect.
  for (auto& v : a2.val) v = v * 0.5f + 0.25f;
  ASSERT_EQ(factorise(r, 2, a2.val), 0);
  const std::vector<float> b2 = rhs_for(a2, x0, false);
  EXPECT_LT(backward_error(a2, solve(r, b2, false, 3).x, b2, false), 2e-6);
}

TEST_F(Ma48Test, MA48B_RefactorisationWithAZeroPivotGivesMinus7) {
  // A triangular block's diagonal value.
  {
    Coo a = testmat::diagonal(8, 41);
    Lu r = lu(a);
    ASSERT_EQ(r.info[0], 0);
    std::vector<float> v = a.val;
    // The zero is put in after the first factorisation, because JOB 2 must keep the pivots it has.
    // A zero present from the start is a different case: the table expects INFO(1) = 2 for it.
    v[3] = 0.0f;
    EXPECT_EQ(factorise(r, 2, v), -7);
  }
  // A reused pivot of the sparse phase: the pivot of the first column of an
  // irreducible block (no updates reach it, so its new value is the entry's).
  {
    Coo a = permuted(testmat::cycle_plus_diagonal(50, 42), 43);
    Lu r = lu(a);
    ASSERT_EQ(r.info[0], 0);
    // The place of the block count does not depend on the count itself, so offsets computed for
    // one block are enough to read it. Offsets are 1-based: KEEP(KBLOCK + 3) is `KEEP[KBLOCK + 3 -
    // 1]`.
    const Ma48KeepOffsets o = ma48_keep_offsets(r.m, r.n, 1);
    ASSERT_EQ(r.KEEP[o.KBLOCK + 3 - 1], 1);
    ASSERT_GT(r.KEEP[o.MBLOCK + 3 - 1], 0);  // sparse columns
    // `nep` is the last position before the factors in IRN; the pointers in KEEP(IPTRU + j) count
    // from there. The pivot row of column 1 follows directly after the place its pointer gives.
    const int32_t nep = r.KEEP[o.IPTRO + r.n + 1 - 1] - 1;
    const int32_t prow = r.IRN[nep + r.KEEP[o.IPTRU + 1 - 1] + 1 - 1];  // permuted row
    const int32_t col = r.KEEP[r.m + 1 - 1];
    std::vector<float> v = a.val;
    int32_t hit = 0;
    // `prow` is a position in the permuted matrix while `a.row` holds original numbers, so each
    // row is mapped through KEEP(i) before comparing. `col` is already an original column number,
    // read from KEEP(M + 1).
    for (int32_t k = 0; k < a.ne(); ++k)
      if (a.col[k] == col && r.KEEP[a.row[k] - 1] == prow) {
        v[k] = 0.0f;
        ++hit;
      }
    // Exactly one entry may match: with none the test would change nothing, and with several the
    // position would be a sum.
    ASSERT_EQ(hit, 1);
    EXPECT_EQ(factorise(r, 2, v), -7);
    // A fresh factorisation of the same values pivots elsewhere.
    Lu r2 = lu(Coo{a.m, a.n, v, a.row, a.col});
    EXPECT_GE(r2.info[0], 0);
  }
}

TEST_F(Ma48Test, MA48B_StorageTooSmallForTheFactorsAndTheRetry) {
  const Coo a = permuted(testmat::block_triangular({60, 1, 45, 1, 2, 70}, 0.1, 0.03, 51), 52);
  Lu big = lu(a);
  ASSERT_EQ(big.info[0], 0);
  const int32_t ne = a.ne();
  const int32_t need = big.info[3];
  // Ensures that every size tried below is at least 2 NE and still too small, so each must fail
  // for lack of room for the factors. With NE = 1000 and need = 4000 the sizes are 2000, 2666,
  // 3334 and 3999.
  ASSERT_GT(need, 2 * ne);
  const std::vector<double> x0 = test_solution(a.n, 53);
  const std::vector<float> b = rhs_for(a, x0, false);
  const std::vector<float> xbig = solve(big, b, false, 1).x;
  for (int32_t la : {2 * ne, 2 * ne + (need - 2 * ne) / 3, need - (need - 2 * ne) / 3, need - 1}) {
    SCOPED_TRACE(la);
    Lu r = analyse(a, Controls());
    ASSERT_GE(r.ainfo[0], 0);
    enlarge(r, la);
    ASSERT_EQ(factorise(r, 1, a.val), -3);
    EXPECT_GT(r.info[3], la);
    // The size reported must cover the whole factorisation, not just the point of failure, because
    // a single retry with it has to succeed. INFO(3) of the analysis promises less, hence the loop
    // in its tests.
    EXPECT_GE(r.info[3], need);
    enlarge(r, r.info[3]);
    // The retry reuses the analysis but passes the values again. Bitwise equality with the roomy
    // run shows that the storage size has no influence on the pivots.
    ASSERT_EQ(factorise(r, 1, a.val), 0);
    EXPECT_TRUE(same_bits(solve(r, b, false, 1).x, xbig));
  }
  // Fewer than 2 NE places: -3 at once with INFO(4) = 2 NE.
  Lu r = analyse(a, Controls());
  enlarge(r, 2 * ne - 1);
  EXPECT_EQ(factorise(r, 1, a.val), -3);
  EXPECT_EQ(r.info[3], 2 * ne);
}

TEST_F(Ma48Test, MA48B_FullMatrixKernelsGiveTheSameSolution) {
  for (const Coo& a : {testmat::dense(70, 70, 61), testmat::convection_diffusion_2d(18, 16),
                       permuted(testmat::block_triangular({50, 1, 40}, 0.5, 0.1, 62), 63)}) {
    const std::vector<double> x0 = test_solution(a.n, 64);
    const std::vector<float> b = rhs_for(a, x0, false);
    std::vector<float> ref;
    // 32, the default of ICNTL(5), has to come first: its solution becomes the reference for the
    // others. They are compared with a relative tolerance per component, not bit for bit.
    for (int32_t kernel : {32, 0, 1, 2, 7}) {
      SCOPED_TRACE(kernel);
      Controls c;
      c.icntl[4] = kernel;
      Lu r = lu(a, c);
      ASSERT_EQ(r.info[0], 0);
      const std::vector<float> x = solve(r, b, false, 1).x;
      EXPECT_LT(backward_error(a, x, b, false), 1e-4);
      if (ref.empty()) {
        ref = x;
        continue;
      }
      for (size_t j = 0; j < x.size(); ++j) EXPECT_NEAR(x[j], ref[j], 1e-4 * std::fabs(ref[j]));
    }
  }
}

TEST_F(Ma48Test, MA48B_RectangularMatrices) {
  for (const auto& mn : {std::pair{45, 30}, std::pair{30, 45}}) {
    const Coo a = testmat::random_sparse(mn.first, mn.second, 0.12, 71, true);
    SCOPED_TRACE(mn.first);
    Lu r = lu(a);
    ASSERT_GE(r.info[0], 0);
    for (bool trans : {false, true}) {
      // The solution has N components for A but M for the transpose: for the 45 by 30 matrix, 30
      // and then 45. Forming `b` from it matters here, since an arbitrary right-hand side of an
      // overdetermined system need have no exact solution.
      const std::vector<double> x0 = test_solution(trans ? a.m : a.n, 72);
      const std::vector<float> b = rhs_for(a, x0, trans);
      for (int32_t job : {1, 3}) {
        const Solution s = solve(r, b, trans, job);
        EXPECT_EQ(s.info, 0);
        EXPECT_LT(backward_error(a, s.x, b, trans), job == 1 ? 1e-4 : 2e-6) << trans << " " << job;
      }
    }
  }
}

TEST_F(Ma48Test, MA48B_KeptColumnsAndJob3) {
  // Flagged columns placed last in their blocks; JOB 3 with new values in
  // those columns only keeps the leading columns of each block.
  const Coo a = permuted(testmat::block_triangular({30, 1, 1, 40}, 0.15, 0.05, 81), 82);
  std::vector<int32_t> flags(static_cast<size_t>(a.n), 1);
  // Flag 0 marks a column whose values may change later. With N = 72 this picks the 8 columns 1,
  // 10, ..., 64.
  for (int32_t j = 0; j < a.n; j += 9) flags[static_cast<size_t>(j)] = 0;
  Controls c;
  c.icntl[7] = 1;
  Lu r = analyse(a, c, -1, 1, &flags);
  ASSERT_EQ(r.ainfo[0], 0);
  enlarge(r, 20 * r.ne);  // room for the values after the factors
  ASSERT_EQ(factorise(r, 1, a.val), 0);
  Coo a2 = a;
  // JOB 3 keeps the factors of the unflagged columns, so only flagged ones may be altered here; a
  // change elsewhere would leave stale factors. Column numbers are 1-based, the flags 0-based.
  for (int32_t k = 0; k < a.ne(); ++k)
    if (flags[static_cast<size_t>(a.col[k] - 1)] == 0) a2.val[k] *= 1.5f;
  const std::vector<double> x0 = test_solution(a.n, 83);
  // JOB 3 is tried both straight after the first factorisation and after a JOB 2 call, so it must
  // be able to start from the factors of either.
  for (int32_t job : {3, 2, 3}) {
    ASSERT_EQ(factorise(r, job, a2.val), 0);
    EXPECT_EQ(r.info[4], a.n);
    const std::vector<float> b2 = rhs_for(a2, x0, false);
    EXPECT_LT(backward_error(a2, solve(r, b2, false, 3).x, b2, false), 2e-6);
  }
  // JOB 3 without flags, with ample and with just enough storage: each
  // block's earlier factors are read while later blocks' factors move.
  const Coo m = permuted(testmat::block_triangular({25, 1, 35, 2, 30}, 0.15, 0.05, 84), 85);
  Lu ample = lu(m);
  ASSERT_EQ(ample.info[0], 0);
  Lu tight = analyse(m, Controls());
  // Exactly the size the first factorisation of the same matrix reported: enough for JOB 1, with
  // nothing to spare for JOB 3.
  enlarge(tight, ample.info[3]);
  ASSERT_EQ(factorise(tight, 1, m.val), 0);
  Coo m2 = m;
  for (size_t k = 0; k < m2.val.size(); ++k) m2.val[k] *= 1.0f + 0.05f * static_cast<float>(k % 5);
  const std::vector<float> b = rhs_for(m2, test_solution(m.n, 86), false);
  for (Lu* r3 : {&ample, &tight}) {
    const int32_t info = factorise(*r3, 3, m2.val);
    // Only the tight case may run out of room. Its retry uses JOB 1, which needs no earlier
    // factors, whereas JOB 3 builds on them.
    if (r3 == &tight && info == -3) {
      // The new factors may need more room than the old ones had.
      enlarge(*r3, r3->info[3]);
      ASSERT_EQ(factorise(*r3, 1, m2.val), 0);
    } else {
      ASSERT_EQ(info, 0);
    }
    EXPECT_LT(backward_error(m2, solve(*r3, b, false, 3).x, b, false), 2e-6);
  }
}

TEST_F(Ma48Test, MA48B_BadCallsAreRefusedBeforeAnythingIsWritten) {
  const Coo a = permuted(testmat::block_triangular({5, 1, 7}, 0.3, 0.1, 91), 92);
  const Lu base = lu(a);
  ASSERT_EQ(base.info[0], 0);
  const Ma48KeepOffsets o1 = ma48_keep_offsets(a.m, a.n, 1);
  const int32_t NB = base.KEEP[o1.KBLOCK + 3 - 1];
  const Ma48KeepOffsets o = ma48_keep_offsets(a.m, a.n, NB);
  struct Bad {
    const char* what;
    int32_t expect;
    // Receives the copied factorisation and the call's arguments by reference, in the order M, N,
    // NE, JOB, length of IW, length of RWORK. The two lengths are only what the call is told; the
    // arrays themselves keep their size.
    std::function<void(Lu&, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&)> spoil;
  };
  const std::vector<Bad> bad = {
      {"M < 1", -1, [](Lu&, int32_t& m, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) { m = 0; }},
      {"NE < 1", -2, [](Lu&, int32_t&, int32_t&, int32_t& ne, int32_t&, int64_t&, int64_t&) { ne = 0; }},
      {"JOB 4", -6, [](Lu&, int32_t&, int32_t&, int32_t&, int32_t& job, int64_t&, int64_t&) { job = 4; }},
      {"IW short", -10, [](Lu&, int32_t&, int32_t&, int32_t&, int32_t&, int64_t& iw, int64_t&) { --iw; }},
      {"RWORK short", -10, [](Lu&, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t& rw) { --rw; }},
      {"KEEP short", -10, [](Lu& r, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) {
         // Room for two blocks, while the matrix is built from three, so the shortage shows only
         // once the block count is read from KEEP.
         r.KEEP.resize(static_cast<size_t>(ma48_keep_length(r.m, r.n, 2, false)));
       }},
      {"block count 0", -11, [o](Lu& r, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) {
         r.KEEP[o.KBLOCK + 3 - 1] = 0;
       }},
      {"block orders", -11, [o](Lu& r, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) {
         // The block orders now sum to 14 for a matrix of order 13.
         r.KEEP[o.NBLOCK + 3 - 1] += 1;
       }},
      {"entry map", -11, [](Lu& r, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) {
         // NE itself is a legal value, used by the analysis for out-of-range entries; NE + 1 is
         // the first one beyond the map.
         r.JCN[2] = r.ne + 1;
       }},
      {"row index", -11, [](Lu& r, int32_t&, int32_t&, int32_t&, int32_t&, int64_t&, int64_t&) {
         r.IRN[0] = r.m + 1;
       }},
      {"factor pointer (JOB 2)", -11, [o](Lu& r, int32_t&, int32_t&, int32_t&, int32_t& job, int64_t&, int64_t&) {
         // The stored factor pointers matter only when existing factors are reused, so this row
         // has to switch to JOB 2; JOB 1 would build them anew.
         job = 2;
         r.KEEP[o.IPTRU + r.n - 1] = -5;
       }},
      {"factor row index (JOB 2)", -11, [](Lu& r, int32_t&, int32_t&, int32_t&, int32_t& job, int64_t&, int64_t&) {
         job = 2;
         const Ma48KeepOffsets q = ma48_keep_offsets(r.m, r.n, r.KEEP[ma48_keep_offsets(r.m, r.n, 1).KBLOCK + 3 - 1]);
         const int32_t nep = r.KEEP[q.IPTRO + r.n + 1 - 1] - 1;
         // The first block with factors: the pivot row of its first column.
         int32_t j1 = 1;
         // A negative MBLOCK marks a triangular block, which has no factors; its order is added to
         // `j1` to reach the first column of the next block. The loop has no bound of its own and
         // relies on the matrix having a block that is not triangular, which the orders 5 and 7
         // provide.
         for (int32_t b = 1;; ++b) {
           if (r.KEEP[q.MBLOCK + 3 * b - 1] >= 0) break;
           j1 += r.KEEP[q.NBLOCK + 3 * b - 1];
         }
         r.IRN[nep + r.KEEP[q.IPTRU + j1 - 1] + 1 - 1] = 1000;
       }},
  };
  for (const Bad& t : bad) {
    SCOPED_TRACE(t.what);
    Lu r = base;
    int32_t m = r.m, n = r.n, ne = r.ne, job = 1;
    int64_t iw = static_cast<int64_t>(r.iwb.size()), rw = static_cast<int64_t>(r.rwork.size());
    t.spoil(r, m, n, ne, job, iw, rw);
    // The snapshots are taken after the spoiling, so the damage is part of the expected state and
    // any difference afterwards was written by MA48B.
    const std::vector<float> A0 = r.A;
    const std::vector<int32_t> IRN0 = r.IRN, KEEP0 = r.KEEP;
    std::vector<float> cntl = r.c.cntl;
    std::vector<int32_t> icntl = r.c.icntl;
    std::vector<int32_t> info(12, -99);
    float rinfo = -1.0f;
    // Called directly so that the altered sizes and array lengths reach the routine as they are.
    // INFO starts at -99, so a code that was never set cannot pass for the expected one.
    MA48B(m, n, ne, job, r.la, av(r.A), av(r.IRN), Arr<int32_t>(r.JCN.data(), r.ne), av(r.KEEP),
          av(cntl), av(icntl), Arr<float>(r.rwork.data(), rw), Arr<int32_t>(r.iwb.data(), iw),
          av(info), rinfo);
    EXPECT_EQ(info[0], t.expect);
    EXPECT_TRUE(same_bits(A0, r.A));
    EXPECT_EQ(IRN0, r.IRN);
    EXPECT_EQ(KEEP0, r.KEEP);
  }
  // LA below 2 NE.
  Lu r = base;
  std::vector<int32_t> info(12, -99);
  float rinfo = 0.0f;
  MA48B(r.m, r.n, r.ne, 1, 2 * r.ne - 1, av(r.A), av(r.IRN), Arr<int32_t>(r.JCN.data(), r.ne),
        av(r.KEEP), av(r.c.cntl), av(r.c.icntl), av(r.rwork), av(r.iwb), av(info), rinfo);
  EXPECT_EQ(info[0], -3);
  EXPECT_EQ(info[3], 2 * r.ne);
}

TEST_F(Ma48Test, MA48B_RefactorisationAfterDroppedEntriesGivesMinus6) {
  const Coo a = testmat::random_sparse(40, 40, 0.15, 101, true);
  Controls c;
  c.cntl[2] = 0.3f;  // drop tolerance
  Lu r = lu(a, c);
  ASSERT_GE(r.info[0], 0);
  // Without at least one dropped entry the refusal below would not be put to the test. The values
  // passed there are the original ones, so the -6 comes from the dropping and not from a change in
  // the matrix.
  ASSERT_GT(r.info[5], 0);
  EXPECT_EQ(factorise(r, 2, a.val), -6);
}

TEST_F(Ma48Test, MA48B_DiagnosticPrintingOnlyWhenAsked) {
  const Coo a = permuted(testmat::block_triangular({4, 1, 5}, 0.3, 0.1, 111), 112);
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&lines](int32_t, std::string_view l) { lines.emplace_back(l); });
  Lu quiet = lu(a);
  EXPECT_TRUE(lines.empty());
  for (int32_t level : {3, 4}) {
    Controls c;
    c.icntl[0] = 6;
    c.icntl[1] = 6;
    c.icntl[2] = level;
    Lu r = analyse(a, c);
    enlarge(r, 10 * r.ne);
    // The analysis prints through the same hook; its lines are discarded so that the matches below
    // can come only from MA48B.
    lines.clear();
    ASSERT_EQ(factorise(r, 1, a.val), 0);
    auto has = [&lines](const std::string& s) {
      for (const auto& l : lines)
        if (l.find(s) != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(has(" Entering MA48B with M ="));
    EXPECT_TRUE(has(" Leaving MA48B with"));
    EXPECT_TRUE(has(" Factorized matrix by blocks"));
    EXPECT_TRUE(has(" Contents of KEEP array"));
    EXPECT_EQ(has(" Only first column of up to 10 blocks printed"), level == 3);
    lines.clear();
    // An all-zero matrix on the same pattern is still a completed factorisation, with the rank
    // warning 2, so the exit printing also has to cope with factors of a matrix of rank zero.
    EXPECT_EQ(factorise(r, 1, std::vector<float>(static_cast<size_t>(a.ne()), 0.0f)), 2);
    r.la = 2 * r.ne - 1;
    lines.clear();
    EXPECT_EQ(factorise(r, 1, a.val), -3);
    EXPECT_TRUE(has(" Error return from MA48B/BD because LA is"));
  }
  // The hook holds a reference to the local `lines`, so it is removed before that vector goes out
  // of scope.
  sparse_diag::set_diag_hook(nullptr);
}
