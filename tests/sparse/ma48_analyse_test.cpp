// MA48 controls (MA48I) and analysis (MA48A).
#include <gtest/gtest.h>

#include <vector>

#include "ma48_fixture.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"

#include <string>

using namespace qm;

TEST(MA48I, SetsTheDefaultControls) {
  std::vector<float> cntl(5, -1.0f);
  std::vector<int32_t> icntl(9, -1);
  MA48I(Arr<float>(cntl.data(), 5), Arr<int32_t>(icntl.data(), 9));
  EXPECT_EQ(cntl, (std::vector<float>{0.5f, 0.1f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(icntl, (std::vector<int32_t>{0, 0, 0, 3, 32, 1, 1, 0, 10}));
}

TEST(MA48I, KeepLayout) {
  // Square of order 4 with 2 blocks: the offsets and the total length.
  const Ma48KeepOffsets o = ma48_keep_offsets(4, 4, 2);
  EXPECT_EQ(o.IPTRL, 8);
  EXPECT_EQ(o.IPTRU, 12);
  EXPECT_EQ(o.IPTRD, 16);
  EXPECT_EQ(o.IPTRO, 21);
  EXPECT_EQ(o.NBLOCK, 24);
  EXPECT_EQ(o.MBLOCK, 25);
  EXPECT_EQ(o.KBLOCK, 26);
  EXPECT_EQ(o.LBLOCK, 32);
  EXPECT_EQ(ma48_keep_length(4, 4, 2, false), 32);  // KBLOCK + 3 NB
  EXPECT_EQ(ma48_keep_length(4, 4, 2, true), 34);
  EXPECT_EQ(ma48_keep_length_max(4, 4, false), 38);
  EXPECT_EQ(ma48a_iw_length(3, 5), 33);
}

// --- MA48A ------------------------------------------------------------------

namespace {

using ma48test::analyse48;
using ma48test::Analysis;
using ma48test::check_record;
using ma48test::Controls;
using testmat::Coo;

// Retries a -3 from fresh input with at least the storage it asks for
// (INFO(3) is only what was needed so far, so the retries also grow by half).
Analysis analyse_grow(const Coo& a, int32_t job, const Controls& c, int64_t la = -1,
                      const std::vector<int32_t>* perms = nullptr, const std::vector<int32_t>* flags = nullptr) {
  Analysis r = analyse48(a, job, c, la, -1, perms, flags);
  for (int k = 0; k < 30 && r.info[0] == -3; ++k) {
    EXPECT_GT(r.info[2], r.la);
    r = analyse48(a, job, c, std::max<int64_t>(r.info[2], r.la + r.la / 2), -1, perms, flags);
  }
  return r;
}

std::vector<int32_t> non_triangular_orders(const Analysis& r, int32_t& triangular_total) {
  const Ma48KeepOffsets o = ma48_keep_offsets(r.m, r.n, r.KEEP[ma48_keep_offsets(r.m, r.n, 1).KBLOCK + 2]);
  const int32_t nb = r.KEEP[o.KBLOCK + 2];
  std::vector<int32_t> orders;
  triangular_total = 0;
  for (int32_t b = 1; b <= nb; ++b) {
    if (r.KEEP[o.MBLOCK + 3 * b - 1] < 0) {
      triangular_total += r.KEEP[o.NBLOCK + 3 * b - 1];
    } else {
      orders.push_back(r.KEEP[o.NBLOCK + 3 * b - 1]);
    }
  }
  std::sort(orders.begin(), orders.end());
  return orders;
}

}  // namespace

TEST(MA48A, DiagonalMatrixIsOneTriangularBlock) {
  Coo a = testmat::diagonal(8, 1);
  a.val[3] = 0.0f;
  testmat::shuffle_entries(a, 2);
  Controls c;
  Analysis r = analyse48(a, 1, c);
  // The zero diagonal value lowers the rank estimate; the analysis flags
  // only what the block analyses and the structural rank say (the
  // factorisation reports a singular triangular block).
  ASSERT_EQ(r.info[0], 0);
  check_record(r);
  const Ma48KeepOffsets o = ma48_keep_offsets(8, 8, 1);
  EXPECT_EQ(r.KEEP[o.KBLOCK + 2], 1);
  EXPECT_EQ(r.KEEP[o.NBLOCK + 2], 8);
  EXPECT_EQ(r.KEEP[o.MBLOCK + 2], -8);
  EXPECT_EQ(r.info[7], 0);
  EXPECT_EQ(r.info[8], 0);
  EXPECT_EQ(r.info[4], 7);
  EXPECT_EQ(r.info[9], 8);
  EXPECT_EQ(r.info[3], 8);
}

TEST(MA48A, DuplicateEntriesAreSummedInOnePlace) {
  Coo a = testmat::random_sparse(12, 12, 0.2, 3, true);
  a.add(a.row[5], a.col[5], 0.25f);
  for (int32_t job : {1, 2, 3}) {
    SCOPED_TRACE(job);
    Controls c;
    std::vector<int32_t> perms(24);
    for (int32_t k = 0; k < 12; ++k) perms[k] = perms[12 + k] = k + 1;
    Analysis r = analyse_grow(a, job, c, -1, &perms);
    EXPECT_EQ(r.info[10], 1);
    EXPECT_EQ(r.info[0] & 1, 1);
    EXPECT_LT(r.JCN[0], 0);
    EXPECT_EQ(std::abs(r.JCN[5]), std::abs(r.JCN[a.ne() - 1]));
    check_record(r);
  }
}

TEST(MA48A, OutOfRangeEntriesAreIgnored) {
  Coo a = testmat::random_sparse(10, 10, 0.3, 4, true);
  testmat::add_out_of_range(a, 3, 5);
  Controls c;
  Analysis r = analyse_grow(a, 1, c);
  EXPECT_EQ(r.info[11], 3);
  EXPECT_EQ(r.info[0] & 1, 1);
  for (int32_t k = a.ne() - 3; k < a.ne(); ++k) EXPECT_EQ(r.JCN[k], a.ne());
  check_record(r);
  // All out of range: refused rather than analysing an empty block.
  Coo z;
  z.m = z.n = 3;
  z.add(0, 1, 1);
  z.add(4, 2, 1);
  EXPECT_EQ(analyse48(z, 1, c).info[0], -2);
}

TEST(MA48A, StructurallySingularSquareMatrix) {
  Coo a = testmat::random_sparse(9, 9, 0.3, 6, true);
  Coo b;
  b.m = b.n = 9;
  for (int32_t k = 0; k < a.ne(); ++k)
    if (a.col[k] != 5) b.add(a.row[k], a.col[k], a.val[k]);  // column 5 empty
  Controls c;
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&](int32_t u, std::string_view l) {
    EXPECT_EQ(u, 7);
    lines.emplace_back(l);
  });
  c.icntl[0] = 7;
  c.icntl[2] = 1;
  Analysis r = analyse48(b, 1, c);
  sparse_diag::set_diag_hook(nullptr);
  EXPECT_EQ(r.info[0], -4);
  EXPECT_EQ(r.info[9], 8);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Error return from MA48A/AD because matrix structurally  singular");
  // The unmatched row and the column paired with it are left for the report
  // of the unusable variables: KEEP(5N+1) and IW(5N+1+r).
  const int32_t r0 = r.KEEP[5 * 9];
  ASSERT_GE(r0, 1);
  ASSERT_LE(r0, 9);
  EXPECT_EQ(r.IW[5 * 9 + r0], 5);
  // With ICNTL(7) = 0: one block, rank flag set.
  c.icntl[2] = 0;
  c.icntl[6] = 0;
  r = analyse_grow(b, 1, c);
  EXPECT_EQ(r.info[0] & 2, 2);
  EXPECT_EQ(r.info[9], 8);
  EXPECT_LE(r.info[4], 8);
  check_record(r);
  EXPECT_EQ(r.KEEP[ma48_keep_offsets(9, 9, 1).KBLOCK + 2], 1);
}

TEST(MA48A, RectangularMatrixIsOneBlock) {
  for (auto [m, n] : {std::pair{14, 9}, std::pair{7, 12}}) {
    Coo a = testmat::random_sparse(m, n, 0.25, 7);
    Controls c;
    Analysis r = analyse_grow(a, 1, c);
    ASSERT_GE(r.info[0], 0);
    check_record(r);
    EXPECT_EQ(r.info[6], m);
    EXPECT_EQ(r.info[7], n);
  }
}

TEST(MA48A, MinimumBlockSizeMergesOrSkipsTheBlockForm) {
  Coo a = testmat::block_triangular({1, 1, 2, 1, 3, 1}, 0.3, 0.3, 8);
  testmat::permute(a, 9);
  Controls c;
  c.icntl[5] = 9;  // >= N: no block triangular form at all
  Analysis r = analyse_grow(a, 1, c);
  check_record(r);
  EXPECT_EQ(r.KEEP[ma48_keep_offsets(9, 9, 1).KBLOCK + 2], 1);
  c.icntl[5] = 3;  // blocks below 3 absorb the next ones
  r = analyse_grow(a, 1, c);
  const std::vector<int32_t> blk = check_record(r);
  int32_t tri = 0;
  const auto orders = non_triangular_orders(r, tri);
  for (size_t k = 0; k + 1 < orders.size(); ++k) EXPECT_GE(orders[k], 1);
  const int32_t nb = r.KEEP[ma48_keep_offsets(9, 9, 1).KBLOCK + 2];
  const Ma48KeepOffsets o = ma48_keep_offsets(9, 9, nb);
  for (int32_t b = 1; b < nb; ++b) EXPECT_GE(std::abs(r.KEEP[o.NBLOCK + 3 * b - 1]), 3) << b;
}

TEST(MA48A, ErrorsInTheirOrder) {
  Coo a = testmat::diagonal(4, 1);
  Controls c;
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&](int32_t, std::string_view l) { lines.emplace_back(l); });
  c.icntl[0] = 6;
  c.icntl[2] = 1;
  Coo e = a;
  e.m = 0;
  EXPECT_EQ(analyse48(e, 1, c).info[0], -1);
  Coo z;
  z.m = z.n = 4;
  EXPECT_EQ(analyse48(z, 1, c, 4).info[0], -2);
  Analysis r = analyse48(a, 1, c, 7);
  EXPECT_EQ(r.info[0], -3);
  EXPECT_EQ(r.info[2], 8);
  EXPECT_EQ(analyse48(a, 4, c).info[0], -6);
  EXPECT_EQ(analyse48(a, 0, c).info[0], -6);
  std::vector<int32_t> bad{1, 2, 2, 4, 1, 2, 3, 4};
  EXPECT_EQ(analyse48(a, 2, c, -1, -1, &bad).info[0], -5);
  bad = {1, 2, 3, 4, 1, 2, 3, 5};
  EXPECT_EQ(analyse48(a, 2, c, -1, -1, &bad).info[0], -5);
  EXPECT_EQ(analyse48(a, 1, c, -1, 4 + 20 + 4).info[0], -10);  // KEEP below M + 5N + 5
  sparse_diag::set_diag_hook(nullptr);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], " Error return from MA48A/AD because M =       0 and N =       4");
  EXPECT_EQ(lines[1], " Error return from MA48A/AD because NE =       0");
  EXPECT_EQ(lines[2], " Error return from MA48A/AD because LA is       7");
  EXPECT_EQ(lines[3], " and must be at least       8");
  EXPECT_EQ(lines[4], " Error return from MA48A/AD because JOB = 4");
  EXPECT_EQ(lines[6], " Error return from MA48A/AD because faulty permutations input when JOB = 2");
  // KEEP long enough for one block but not for the blocks found: -10 once
  // they are known, nothing written beyond KEEP.
  Coo t = testmat::triangular(6, true, 0.0, 2);
  t.add(1, 2, 1);
  t.add(2, 1, 1);  // blocks: {1,2}, then four of order 1
  Analysis s = analyse48(t, 1, Controls(), -1, ma48_keep_length(6, 6, 1, false));
  EXPECT_EQ(s.info[0], -10);
  s = analyse48(t, 1, Controls(), -1, ma48_keep_length(6, 6, 2, false));
  EXPECT_EQ(s.info[0], 0);
  check_record(s);
}

TEST(MA48A, LaOfTwiceNeRetriesWithWhatItAsks) {
  Coo a = testmat::random_sparse(50, 50, 0.08, 10, true);
  testmat::permute(a, 11);
  Controls c;
  Analysis r = analyse48(a, 1, c, 2 * int64_t{a.ne()});
  if (r.info[0] == -3) {
    EXPECT_GT(r.info[2], r.la);
    r = analyse_grow(a, 1, c, r.info[2]);
  }
  ASSERT_GE(r.info[0], 0);
  check_record(r);
}

TEST(MA48A, GivenPermutationsAreKeptWhenTheyGiveTriangularPivots) {
  // An upper triangular matrix hidden by permutations: given the
  // permutations that uncover it, every column takes its diagonal row.
  const int32_t n = 15;
  Coo u = testmat::triangular(n, true, 0.3, 12);
  testmat::Rng g(13);
  std::vector<int32_t> pr(n + 1), pc(n + 1);
  for (int32_t k = 1; k <= n; ++k) pr[k] = pc[k] = k;
  for (int32_t k = n; k > 1; --k) {
    std::swap(pr[k], pr[1 + g.below(k)]);
    std::swap(pc[k], pc[1 + g.below(k)]);
  }
  Coo a = u;
  for (int32_t k = 0; k < a.ne(); ++k) {
    a.row[k] = pr[u.row[k]];
    a.col[k] = pc[u.col[k]];
  }
  // KEEP(i) = position of row i; KEEP(n+j) = column at position j.
  std::vector<int32_t> perms(2 * n);
  for (int32_t k = 1; k <= n; ++k) {
    perms[pr[k] - 1] = k;
    perms[n + k - 1] = pc[k];
  }
  Controls c;
  c.cntl[0] = 1.0f;
  Analysis r = analyse_grow(a, 2, c, -1, &perms);
  ASSERT_EQ(r.info[0], 0);
  check_record(r);
  EXPECT_EQ(std::vector<int32_t>(r.KEEP.begin(), r.KEEP.begin() + 2 * n), perms);
  // All sparse but the last column, where the rest (1 by 1) is full.
  EXPECT_EQ(r.KEEP[ma48_keep_offsets(n, n, 1).MBLOCK + 2], n - 1);
}

TEST(MA48A, DiagonalPivotsOnlyWithJobThree) {
  Coo a = testmat::random_sparse(30, 30, 0.1, 14, true);
  Controls c;
  Analysis r = analyse_grow(a, 3, c);
  ASSERT_GE(r.info[0], 0);
  check_record(r);
  const int32_t np = r.KEEP[ma48_keep_offsets(30, 30, 1).MBLOCK + 2];
  EXPECT_GT(np, 0);
  for (int32_t j = 1; j <= np; ++j) {
    const int32_t col = r.KEEP[30 + j - 1];
    EXPECT_EQ(r.KEEP[col - 1], j) << "pivot of position " << j << " is not diagonal";
  }
}

TEST(MA48A, FlaggedColumnsGoLastInTheirBlocks) {
  for (int32_t job : {1, 2}) {
    Coo a = testmat::block_triangular({4, 1, 6, 1, 5}, 0.3, 0.2, 15);
    testmat::permute(a, 16);
    const int32_t n = a.n;
    std::vector<int32_t> flags(n, 1);
    for (int32_t j : {2, 5, 9, 13, 16}) flags[j - 1] = 0;
    std::vector<int32_t> perms(2 * n);
    for (int32_t k = 0; k < n; ++k) perms[k] = perms[n + k] = k + 1;
    Controls c;
    c.icntl[7] = 1;
    Analysis r = analyse_grow(a, job, c, -1, &perms, &flags);
    ASSERT_GE(r.info[0], 0) << job;
    const std::vector<int32_t> blk = check_record(r);
    const int32_t nb = r.KEEP[ma48_keep_offsets(n, n, 1).KBLOCK + 2];
    const Ma48KeepOffsets o = ma48_keep_offsets(n, n, nb);
    if (job == 2) {
      EXPECT_EQ(r.KEEP[o.LBLOCK], n + 1 - 2);  // first j with IW(j) = 0 is 2
      continue;
    }
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      const int32_t order = r.KEEP[o.NBLOCK + 3 * b - 1];
      int32_t count = 0;
      for (int32_t j = j1; j < j1 + order; ++j) count += flags[r.KEEP[n + j - 1] - 1] == 0;
      if (r.KEEP[o.MBLOCK + 3 * b - 1] < 0) {
        EXPECT_EQ(r.KEEP[o.LBLOCK + b - 1], 0);
      } else {
        EXPECT_EQ(r.KEEP[o.LBLOCK + b - 1], count);
        for (int32_t j = j1 + order - count; j < j1 + order; ++j)
          EXPECT_EQ(flags[r.KEEP[n + j - 1] - 1], 0) << "block " << b << " position " << j;
      }
      j1 += order;
    }
  }
}

TEST(MA48A, PrintsOnEntryAndExitAtLevelThree) {
  Coo a = testmat::block_triangular({2, 1, 3}, 0.5, 0.5, 17);
  for (int32_t level : {3, 4}) {
    Controls c;
    c.icntl[1] = 6;
    c.icntl[2] = level;
    std::vector<std::string> lines;
    sparse_diag::set_diag_hook([&](int32_t, std::string_view l) { lines.emplace_back(l); });
    Analysis r = analyse48(a, 1, c);
    sparse_diag::set_diag_hook(nullptr);
    ASSERT_EQ(r.info[0], 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind(" Entering MA48A with M =", 0), 0u);
    auto has = [&lines](const char* t) {
      return std::any_of(lines.begin(), lines.end(), [t](const std::string& l) { return l.find(t) != std::string::npos; });
    };
    EXPECT_TRUE(has(" Leaving MA48A with"));
    EXPECT_TRUE(has("NBLOCK (order blocks) ="));
    EXPECT_TRUE(has("MBLOCK (triangular flag and number packed rows) ="));
    EXPECT_EQ(has("Only first column of up to 10 blocks printed"), level == 3);
  }
}

// The property test: over the table of random and structured matrices, the
// record is sound, the permuted matrix is block upper triangular with the
// recorded block orders, the structural rank agrees with an independent
// matching, and the blocks are the irreducible blocks of the matrix.
TEST(MA48A, PropertiesOverTheStandardCases) {
  for (const auto& cs : testmat::standard_square_cases()) {
    SCOPED_TRACE(cs.name);
    const int32_t rank = testmat::structural_rank(cs.a);
    Controls c;
    Analysis r = analyse_grow(cs.a, 1, c);
    const bool trial = cs.a.n > 1;  // block form tried (minimum block size 1)
    if (rank < cs.a.n && trial) {
      EXPECT_EQ(r.info[0], -4);
      EXPECT_EQ(r.info[9], rank);
      c.icntl[6] = 0;
      r = analyse_grow(cs.a, 1, c);
      EXPECT_EQ(r.info[9], rank);
      EXPECT_EQ(r.info[0] & 2, 2);
      check_record(r);
      continue;
    }
    ASSERT_GE(r.info[0], 0);
    EXPECT_EQ(r.info[9], rank);
    check_record(r);
    if (!trial) continue;
    const std::vector<int32_t> fine = testmat::irreducible_block_orders(cs.a);
    std::vector<int32_t> big;
    int32_t ones = 0;
    for (int32_t k : fine) {
      if (k == 1) {
        ++ones;
      } else {
        big.push_back(k);
      }
    }
    int32_t tri = 0;
    EXPECT_EQ(non_triangular_orders(r, tri), big);
    EXPECT_EQ(tri, ones);
  }
}

// The same record checks with duplicates, out-of-range entries, every job
// and a range of controls (drop tolerance, full search, flagged columns,
// minimum block sizes, tight storage).
TEST(MA48A, RecordIsSoundUnderVariedInputAndControls) {
  int32_t seed = 100;
  for (const auto& cs : testmat::standard_square_cases()) {
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(cs.name + " variant " + std::to_string(variant));
      Coo a = cs.a;
      if (variant >= 1) testmat::add_duplicates(a, 1 + variant, ++seed);
      if (variant >= 2) testmat::add_out_of_range(a, variant, ++seed);
      Controls c;
      c.icntl[6] = 0;  // analyse singular matrices as one block
      if (variant == 1) c.icntl[3] = 0;
      if (variant == 2) c.cntl[2] = 0.3f;
      if (variant == 3) c.icntl[5] = 3;
      std::vector<int32_t> flags(cs.a.n);
      for (int32_t j = 0; j < cs.a.n; ++j) flags[j] = (j * 7 + variant) % 5 == 0 ? 0 : 1;
      if (variant == 3) c.icntl[7] = 1;
      std::vector<int32_t> perms(2 * cs.a.n);
      for (int32_t k = 0; k < cs.a.n; ++k) perms[k] = perms[cs.a.n + k] = cs.a.n - k;
      for (int32_t job : {1, 2, 3}) {
        SCOPED_TRACE(job);
        Analysis r = analyse_grow(a, job, c, 2 * int64_t{a.ne()}, &perms, &flags);
        ASSERT_GE(r.info[0], 0);
        check_record(r);
      }
    }
  }
}
