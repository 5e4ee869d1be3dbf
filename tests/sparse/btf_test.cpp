// Maximum transversal (MC21A) and strong components (MC13D).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sparse/btf.hpp"
#include "test_matrices.hpp"

using namespace qm;
using qm::testmat::Coo;

namespace {

// A pattern packed by rows; pack_rows stores them in reverse order with a
// gap of two unused (poisoned) slots before each, so that the routines must
// follow ROWBEG and ROWCNT.
struct Packed {
  int32_t n = 0;
  std::vector<int32_t> cols, beg, cnt;
  Arr<int32_t> COLS() { return Arr<int32_t>(cols.data(), static_cast<int64_t>(cols.size())); }
  Arr<int32_t> BEG() { return Arr<int32_t>(beg.data(), n); }
  Arr<int32_t> CNT() { return Arr<int32_t>(cnt.data(), n); }
  int32_t lcols() const { return static_cast<int32_t>(cols.size()); }
  bool has(int32_t i, int32_t j) const {
    for (int32_t p = beg[i - 1]; p < beg[i - 1] + cnt[i - 1]; ++p) {
      if (cols[p - 1] == j) return true;
    }
    return false;
  }
};

// Rows 1..rows.size() of a pattern of order n packed forward or backward,
// with `gap` poisoned slots (alternately -77 and n + 5) before each row.
Packed pack(const std::vector<std::vector<int32_t>>& rows, int32_t n, bool backward, int32_t gap) {
  Packed p;
  p.n = n;
  p.beg.assign(n, 0);
  p.cnt.assign(n, 0);
  const int32_t m = static_cast<int32_t>(rows.size());
  for (int32_t k = 0; k < m; ++k) {
    const int32_t i = backward ? m - 1 - k : k;
    for (int32_t s = 0; s < gap; ++s) p.cols.push_back(s % 2 == 0 ? -77 : n + 5);
    p.beg[i] = static_cast<int32_t>(p.cols.size()) + 1;
    p.cnt[i] = static_cast<int32_t>(rows[i].size());
    for (int32_t c : rows[i]) p.cols.push_back(c);
  }
  return p;
}

Packed pack_rows(const Coo& a) {
  const Coo b = testmat::merged(a);
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(b.m));
  for (int32_t k = 0; k < b.ne(); ++k) rows[b.row[k] - 1].push_back(b.col[k]);
  return pack(rows, b.n, true, 2);
}

bool is_permutation(const std::vector<int32_t>& v, int32_t n) {
  std::vector<int32_t> seen(n + 1, 0);
  for (int32_t x : v) {
    if (x < 1 || x > n || seen[x]++) return false;
  }
  return static_cast<int32_t>(v.size()) == n;
}

struct Matched {
  std::vector<int32_t> match;
  int32_t nmatch = -2;
  std::vector<int32_t> work;
};

Matched run_mc21(Packed& p) {
  Matched r;
  r.match.assign(p.n, -9);
  r.work.assign(4 * p.n, -9);
  MC21A(p.n, p.COLS(), p.lcols(), p.BEG(), p.CNT(), Arr<int32_t>(r.match.data(), p.n), r.nmatch,
        Arr<int32_t>(r.work.data(), 4 * p.n));
  return r;
}

struct Blocks {
  std::vector<int32_t> order, start, work;
  int32_t nblk = -2;
};

Blocks run_mc13(Packed& p) {
  Blocks r;
  r.order.assign(p.n, -9);
  r.start.assign(p.n, -9);
  r.work.assign(3 * p.n, -9);
  MC13D(p.n, p.COLS(), p.lcols(), p.BEG(), p.CNT(), Arr<int32_t>(r.order.data(), p.n),
        Arr<int32_t>(r.start.data(), p.n), r.nblk, Arr<int32_t>(r.work.data(), 3 * p.n));
  return r;
}

// The number of real matches in MATCH (column j holds row MATCH(j)); here
// the pattern's "rows" are the rows of p, so column j is matched when row
// MATCH(j) has an entry in column j.
int32_t real_matches(const Packed& p, const std::vector<int32_t>& match) {
  int32_t k = 0;
  for (int32_t j = 1; j <= p.n; ++j) k += p.has(match[j - 1], j) ? 1 : 0;
  return k;
}

// Reachability closure (small n): reach[i][j] when j can be reached from i.
std::vector<std::vector<char>> closure(const Packed& p) {
  const int32_t n = p.n;
  std::vector<std::vector<char>> r(n + 1, std::vector<char>(n + 1, 0));
  for (int32_t i = 1; i <= n; ++i) {
    r[i][i] = 1;
    for (int32_t q = p.beg[i - 1]; q < p.beg[i - 1] + p.cnt[i - 1]; ++q) r[i][p.cols[q - 1]] = 1;
  }
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t i = 1; i <= n; ++i)
      if (r[i][k])
        for (int32_t j = 1; j <= n; ++j)
          if (r[k][j]) r[i][j] = 1;
  return r;
}

// Checks every claim of MC13D's result on pattern p.
void check_blocks(const Packed& p, const Blocks& b) {
  const int32_t n = p.n;
  ASSERT_GE(b.nblk, 1);
  ASSERT_TRUE(is_permutation(b.order, n));
  // The second third of the work array is the inverse of ORDER.
  for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(b.work[n + b.order[k - 1] - 1], k);
  EXPECT_EQ(b.start[0], 1);
  for (int32_t k = 1; k < b.nblk; ++k) EXPECT_LT(b.start[k - 1], b.start[k]);
  EXPECT_LE(b.start[b.nblk - 1], n);
  std::vector<int32_t> blk_of_pos(n + 1);
  for (int32_t k = 1; k <= b.nblk; ++k) {
    const int32_t e = k < b.nblk ? b.start[k] - 1 : n;
    for (int32_t q = b.start[k - 1]; q <= e; ++q) blk_of_pos[q] = k;
  }
  std::vector<int32_t> pos(n + 1);
  for (int32_t k = 1; k <= n; ++k) pos[b.order[k - 1]] = k;
  // Block lower triangular, and each block exactly one strong component.
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t q = p.beg[i - 1]; q < p.beg[i - 1] + p.cnt[i - 1]; ++q)
      EXPECT_LE(blk_of_pos[pos[p.cols[q - 1]]], blk_of_pos[pos[i]]) << "entry " << i << "," << p.cols[q - 1];
  const auto r = closure(p);
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j)
      EXPECT_EQ(r[i][j] && r[j][i], blk_of_pos[pos[i]] == blk_of_pos[pos[j]]) << i << " " << j;
}

}  // namespace

TEST(MC21A, FullDiagonalMatchesAll) {
  Packed p = pack_rows(testmat::diagonal(6, 1));
  Matched r = run_mc21(p);
  EXPECT_EQ(r.nmatch, 6);
  for (int32_t j = 1; j <= 6; ++j) EXPECT_EQ(r.match[j - 1], j);
}

TEST(MC21A, TwoRowsSharingTheirOnlyColumnMatchNMinusOne) {
  // Rows 2 and 4 have a single entry, both in column 3.
  Coo a;
  a.m = a.n = 5;
  a.add(1, 1, 1);
  a.add(1, 2, 1);
  a.add(2, 3, 1);
  a.add(3, 2, 1);
  a.add(3, 5, 1);
  a.add(4, 3, 1);
  a.add(5, 4, 1);
  a.add(5, 5, 1);
  Packed p = pack_rows(a);
  Matched r = run_mc21(p);
  EXPECT_EQ(r.nmatch, 4);
  EXPECT_TRUE(is_permutation(r.match, 5));
  EXPECT_EQ(real_matches(p, r.match), 4);
  // The column left unmatched is listed first in the fourth quarter.
  const int32_t free_col = r.work[3 * 5];
  EXPECT_FALSE(p.has(r.match[free_col - 1], free_col));
}

TEST(MC21A, CompletionPairsLeftoversInIncreasingOrder) {
  // Rows 2 and 5 are empty; columns 1 and 4 have no entries.
  Coo a;
  a.m = a.n = 5;
  a.add(1, 2, 1);
  a.add(3, 3, 1);
  a.add(4, 5, 1);
  Packed p = pack_rows(a);
  Matched r = run_mc21(p);
  EXPECT_EQ(r.nmatch, 3);
  EXPECT_EQ(r.match[1 - 1], 2);
  EXPECT_EQ(r.match[4 - 1], 5);
  EXPECT_EQ(r.match[2 - 1], 1);
  EXPECT_EQ(r.match[3 - 1], 3);
  EXPECT_EQ(r.match[5 - 1], 4);
  EXPECT_EQ(r.work[15], 1);
  EXPECT_EQ(r.work[16], 4);
}

TEST(MC21A, AugmentingPathsNeeded) {
  // Row 1 takes column 1 at once; row 2 has only column 1, so row 1 must
  // move to column 2; row 3 has only column 2, so both must move again.
  Coo a;
  a.m = a.n = 3;
  a.add(1, 1, 1);
  a.add(1, 2, 1);
  a.add(1, 3, 1);
  a.add(2, 1, 1);
  a.add(2, 2, 1);
  a.add(3, 1, 1);
  Packed p = pack_rows(a);
  Matched r = run_mc21(p);
  EXPECT_EQ(r.nmatch, 3);
  EXPECT_EQ(real_matches(p, r.match), 3);
}

TEST(MC21A, OrderOneAndEmptyPatterns) {
  Coo a;
  a.m = a.n = 1;
  a.add(1, 1, 1);
  Packed p = pack_rows(a);
  Matched r = run_mc21(p);
  EXPECT_EQ(r.nmatch, 1);
  EXPECT_EQ(r.match[0], 1);
  Coo e;
  e.m = e.n = 1;
  Packed q = pack_rows(e);
  r = run_mc21(q);
  EXPECT_EQ(r.nmatch, 0);
  EXPECT_EQ(r.match[0], 1);
}

TEST(MC21A, RefusesAPatternOutsideItsArrays) {
  Packed p = pack_rows(testmat::diagonal(4, 1));
  std::vector<Packed> bad(4, p);
  bad[0].cols[bad[0].beg[2] - 1] = 5;  // column index > N
  bad[1].beg[1] = 0;                   // row before COLS(1)
  bad[2].cnt[0] = 3;                   // row 1 runs past the end of COLS
  bad[3].cnt[3] = -1;
  for (auto& b : bad) {
    Matched r = run_mc21(b);
    EXPECT_EQ(r.nmatch, -1);
    EXPECT_EQ(r.match[0], -9);
    Blocks s = run_mc13(b);
    EXPECT_EQ(s.nblk, -1);
    EXPECT_EQ(s.order[0], -9);
  }
  // Work arrays too short.
  Matched r;
  r.match.assign(4, -9);
  r.work.assign(15, -9);
  MC21A(4, p.COLS(), p.lcols(), p.BEG(), p.CNT(), Arr<int32_t>(r.match.data(), 4), r.nmatch,
        Arr<int32_t>(r.work.data(), 15));
  EXPECT_EQ(r.nmatch, -1);
  EXPECT_EQ(r.work[0], -9);
}

TEST(MC13D, CyclePlusDiagonalIsOneBlock) {
  Packed p = pack_rows(testmat::cycle_plus_diagonal(8, 1));
  Blocks b = run_mc13(p);
  EXPECT_EQ(b.nblk, 1);
  EXPECT_EQ(b.start[0], 1);
  check_blocks(p, b);
}

TEST(MC13D, TriangularPatternGivesNBlocks) {
  for (bool upper : {false, true}) {
    Packed p = pack_rows(testmat::triangular(10, upper, 0.4, 3));
    Blocks b = run_mc13(p);
    EXPECT_EQ(b.nblk, 10);
    check_blocks(p, b);
  }
}

TEST(MC13D, OrderOne) {
  Coo a;
  a.m = a.n = 1;
  Packed p = pack_rows(a);
  Blocks b = run_mc13(p);
  EXPECT_EQ(b.nblk, 1);
  EXPECT_EQ(b.order[0], 1);
  EXPECT_EQ(b.start[0], 1);
}

// Over the table of matrices: the transversal has the structural rank and
// is a permutation; on the pattern with the matched rows moved to the
// diagonal, the components are block lower triangular and irreducible.
TEST(Btf, PropertiesOverTheStandardCases) {
  for (const auto& c : testmat::standard_square_cases()) {
    SCOPED_TRACE(c.name);
    Packed p = pack_rows(c.a);
    Matched r = run_mc21(p);
    ASSERT_TRUE(is_permutation(r.match, p.n));
    EXPECT_EQ(r.nmatch, testmat::structural_rank(c.a));
    EXPECT_EQ(real_matches(p, r.match), r.nmatch);
    // Row MATCH(j) moved to position j.
    Coo b;
    b.m = b.n = p.n;
    std::vector<int32_t> newrow(p.n + 1);
    for (int32_t j = 1; j <= p.n; ++j) newrow[r.match[j - 1]] = j;
    for (int32_t k = 0; k < c.a.ne(); ++k) b.add(newrow[c.a.row[k]], c.a.col[k], 1.0f);
    Packed q = pack_rows(b);
    Blocks s = run_mc13(q);
    check_blocks(q, s);
    // Also on the unpermuted pattern (zero diagonal entries allowed).
    Blocks t = run_mc13(p);
    check_blocks(p, t);
  }
}

namespace {

// A square pattern whose search needs augmenting paths: row i holds
// columns i-1 and a few spread ones, the first rows take what later rows need.
std::vector<std::vector<int32_t>> spread_rows(int32_t n, bool singular) {
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    auto& r = rows[static_cast<size_t>(i - 1)];
    r.push_back(i > 1 ? i - 1 : n);
    if (!(singular && i % 7 == 0)) r.push_back(1 + (i * 5) % n);
    if (i % 3 == 0) r.push_back(1 + (i * 11 + 2) % n);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
  }
  if (singular) rows[4] = rows[2];  // rows 3 and 5 the same: rank below n
  return rows;
}

bool same(const Matched& a, const Matched& b) {
  return a.nmatch == b.nmatch && a.match == b.match && a.work == b.work;
}

}  // namespace

// A second call with the same rows is given what the search left the first
// time, wherever the rows lie in COLS; any difference in the rows (an entry
// moved, their order within a row, a row longer) makes it search again.
// Either way the outputs and the work array are those of a fresh search.
TEST(MC21A, ASecondCallWithTheSameRowsGivesWhatTheSearchLeft) {
  for (const bool singular : {false, true}) {
    const auto rows = spread_rows(60, singular);
    auto moved = rows;
    moved[10][0] = moved[10][0] % 60 + 1;
    auto reordered = rows;
    std::reverse(reordered[20].begin(), reordered[20].end());
    auto longer = rows;
    longer[30].push_back(longer[30].back() % 60 + 1);
    struct Case {
      const char* what;
      std::vector<std::vector<int32_t>> second;
      bool backward;
      int32_t gap;
      bool reused;
    };
    const Case cases[] = {{"the same rows, the same places", rows, false, 1, true},
                          {"the same rows elsewhere in COLS", rows, true, 3, true},
                          {"an entry moved to another column", moved, false, 1, false},
                          {"a row's entries in another order", reordered, false, 1, false},
                          {"a row longer", longer, false, 1, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (singular ? ", singular" : ""));
      mc21_testing::forget_last_transversal();
      Packed first = pack(rows, 60, false, 1);
      run_mc21(first);
      const int64_t before = mc21_testing::times_reused();
      Packed second = pack(c.second, 60, c.backward, c.gap);
      const Matched given = run_mc21(second);
      EXPECT_EQ(mc21_testing::times_reused() - before, c.reused ? 1 : 0);
      mc21_testing::forget_last_transversal();
      const Matched fresh = run_mc21(second);
      EXPECT_TRUE(same(given, fresh));
      if (c.reused) {
        EXPECT_EQ(fresh.nmatch < 60, singular);
      }
    }
  }
}

namespace {

// The search written plainly, an array per quantity: what MC21B must leave,
// word for word, in MATCH and in its four work arrays (the pivots of the
// analysis follow from the transversal, so any other maximal one would
// change them).
void plain_search(const Packed& p, std::vector<int32_t>& match, int32_t& nmatch, std::vector<int32_t>& chain,
                  std::vector<int32_t>& look, std::vector<int32_t>& visited, std::vector<int32_t>& scan) {
  const int32_t n = p.n;
  auto col = [&](int32_t q) { return p.cols[static_cast<size_t>(q) - 1]; };
  auto beg = [&](int32_t i) { return p.beg[static_cast<size_t>(i) - 1]; };
  auto cnt = [&](int32_t i) { return p.cnt[static_cast<size_t>(i) - 1]; };
  match.assign(static_cast<size_t>(n) + 1, 0);
  visited.assign(static_cast<size_t>(n) + 1, 0);
  look.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) look[i] = cnt(i) - 1;
  nmatch = 0;
  for (int32_t r = 1; r <= n; ++r) {
    int32_t j = r, free_col = 0;
    bool descend = true;
    chain[r] = -1;
    for (;;) {
      const int32_t end = beg(j) + cnt(j) - 1;
      if (descend) {
        for (int32_t q = end - look[j]; look[j] >= 0 && q <= end; ++q) {
          if (match[col(q)] == 0) {
            free_col = col(q);
            look[j] = end - q;
            break;
          }
        }
        if (free_col != 0) break;
        look[j] = -1;
        scan[j] = cnt(j) - 1;
      }
      int32_t next = 0;
      for (int32_t q = end - scan[j]; scan[j] >= 0 && q <= end; ++q) {
        if (visited[col(q)] != r) {
          scan[j] = end - q;
          visited[col(q)] = r;
          next = match[col(q)];
          break;
        }
      }
      if (next == 0) scan[j] = -1;
      if (next != 0) {
        chain[next] = j;
        j = next;
        descend = true;
      } else {
        j = chain[j];
        if (j == -1) break;
        descend = false;
      }
    }
    if (free_col == 0) continue;
    match[free_col] = j;
    ++nmatch;
    for (j = chain[j]; j != -1; j = chain[j]) match[col(beg(j) + cnt(j) - 1 - scan[j])] = j;
  }
}

TEST(MC21A, LeavesWordForWordWhatThePlainSearchLeaves) {
  std::vector<Coo> patterns;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    patterns.push_back(testmat::random_sparse(300, 300, 0.01, seed));
    patterns.push_back(testmat::random_sparse(200, 200, 0.004, seed));  // long augmenting paths, rows left
    patterns.push_back(testmat::structurally_singular(150, 7, 0.02, seed));
    patterns.push_back(testmat::random_sparse(400, 400, 0.005, seed, true));
  }
  patterns.push_back(testmat::cycle_plus_diagonal(500, 3));
  patterns.push_back(testmat::triangular(120, false, 0.1, 4));
  int32_t compared = 0;
  for (size_t t = 0; t < patterns.size(); ++t) {
    mc21_testing::forget_last_transversal();
    Packed p = pack_rows(patterns[t]);
    const int32_t n = p.n;
    std::vector<int32_t> match, chain(static_cast<size_t>(n) + 1, -9), look, visited, scan(static_cast<size_t>(n) + 1, -9);
    int32_t nmatch = 0;
    plain_search(p, match, nmatch, chain, look, visited, scan);
    const Matched r = run_mc21(p);
    ASSERT_GE(r.nmatch, 0) << "pattern " << t;
    EXPECT_EQ(r.nmatch, nmatch) << "pattern " << t;
    if (nmatch < n) continue;  // (the completion of MATCH is checked above)
    ++compared;
    for (int32_t i = 1; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i) - 1, nn = static_cast<size_t>(n);
      ASSERT_EQ(r.match[k], match[static_cast<size_t>(i)]) << "pattern " << t << ", column " << i;
      ASSERT_EQ(r.work[k], chain[static_cast<size_t>(i)]) << "pattern " << t << ", row " << i;
      ASSERT_EQ(r.work[nn + k], look[static_cast<size_t>(i)]) << "pattern " << t << ", row " << i;
      ASSERT_EQ(r.work[2 * nn + k], visited[static_cast<size_t>(i)]) << "pattern " << t << ", column " << i;
      ASSERT_EQ(r.work[3 * nn + k], scan[static_cast<size_t>(i)]) << "pattern " << t << ", row " << i;
    }
  }
  EXPECT_GE(compared, 8);
}

}  // namespace
