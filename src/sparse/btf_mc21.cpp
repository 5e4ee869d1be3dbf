// Maximum transversal of a square pattern by depth-first search with
// look-ahead: one row at a time is given a column, augmenting along an
// alternating path when all of its columns are taken.
#include <algorithm>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "btf_pattern_check.hpp"
#include "runctl/large_pages.hpp"
#include "sparse/btf.hpp"
#include "sparse/kept_storage.hpp"

namespace qm {
namespace {

// The last transversal found.  The step solve analyses a step again after
// a shortage of its store, with the same pattern, and on a large model the
// search takes a minute (a million rows).  What the search leaves (MATCH,
// NMATCH and the work array) depends only on each row's entries in their
// order, not on where the rows lie in COLS, so a call with the same rows
// is given what the search left the last time.
struct LastTransversal {
  std::mutex lock;
  int32_t n = -1;
  std::vector<int32_t> cnt;   // each row's count
  std::vector<int32_t> cols;  // then the rows' entries, row after row
  std::vector<int32_t> match, work;
  int32_t nmatch = 0;
  int64_t reused = 0;  // calls given the last result (for tests)
};
void forget(LastTransversal& t) {
  t.n = -1;
  kept::release(t.cnt, t.cols, t.match, t.work);
}
LastTransversal& last_transversal() {
  static LastTransversal t;
  return t;
}

bool same_rows(const LastTransversal& t, int32_t N, const Arr<int32_t>& COLS, const Arr<int32_t>& ROWBEG,
               const Arr<int32_t>& ROWCNT) {
  if (t.n != N) return false;
  const int32_t* const cols = COLS.data() - 1;
  size_t at = 0;
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t c = ROWCNT(i);
    if (c != t.cnt[static_cast<size_t>(i - 1)]) return false;
    if (c > 0 && !std::equal(cols + ROWBEG(i), cols + ROWBEG(i) + c, t.cols.begin() + static_cast<int64_t>(at)))
      return false;
    at += static_cast<size_t>(std::max(c, 0));
  }
  return true;
}

void keep_rows(LastTransversal& t, int32_t N, const Arr<int32_t>& COLS, const Arr<int32_t>& ROWBEG,
               const Arr<int32_t>& ROWCNT) {
  const int32_t* const cols = COLS.data() - 1;
  t.cnt.assign(ROWCNT.data(), ROWCNT.data() + N);
  t.cols.clear();
  for (int32_t i = 1; i <= N; ++i) {
    if (ROWCNT(i) > 0) t.cols.insert(t.cols.end(), cols + ROWBEG(i), cols + ROWBEG(i) + ROWCNT(i));
  }
  t.n = N;
}

}  // namespace

namespace mc21_testing {
void forget_last_transversal() {
  LastTransversal& t = last_transversal();
  std::lock_guard<std::mutex> g(t.lock);
  forget(t);
}
int64_t times_reused() {
  LastTransversal& t = last_transversal();
  std::lock_guard<std::mutex> g(t.lock);
  return t.reused;
}
}  // namespace mc21_testing

void MC21A(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> MATCH, int32_t& NMATCH, Arr<int32_t> WORK) {
  if (N < 0) {
    NMATCH = -1;
    return;
  }
  if (N == 0) {
    NMATCH = 0;
    return;
  }
  if (MATCH.size() < N || WORK.size() < 4 * int64_t{N} ||
      !btf_detail::pattern_ok(N, COLS, LCOLS, ROWBEG, ROWCNT)) {
    NMATCH = -1;
    return;
  }
  LastTransversal& last = last_transversal();
  std::lock_guard<std::mutex> g(last.lock);
  const size_t n = static_cast<size_t>(N);
  if (same_rows(last, N, COLS, ROWBEG, ROWCNT)) {
    std::copy(last.match.begin(), last.match.end(), MATCH.data());
    std::copy(last.work.begin(), last.work.end(), WORK.data());
    NMATCH = last.nmatch;
    ++last.reused;
    return;
  }
  using btf_detail::section;
  MC21B(N, COLS, LCOLS, ROWBEG, ROWCNT, MATCH, NMATCH, section(WORK, 1, N), section(WORK, N + 1, N),
        section(WORK, 2 * int64_t{N} + 1, N), section(WORK, 3 * int64_t{N} + 1, N));
  // Keeping is only a saving: without the memory for it, nothing is kept.
  try {
    keep_rows(last, N, COLS, ROWBEG, ROWCNT);
    last.match.assign(MATCH.data(), MATCH.data() + n);
    last.work.assign(WORK.data(), WORK.data() + 4 * n);
    last.nmatch = NMATCH;
  } catch (const std::bad_alloc&) {
    forget(last);
  }
}

// CHAIN(i): the row row i was reached from on the current path (-1 at the
// root).  LOOKPOS(i): entries of row i not yet examined by the look-ahead
// (-1 once it is used up); it persists over all passes, so every entry is
// looked ahead at most once.  VISITED(c): the pass that last reached column c.
// SCANPOS(i): entries of row i after the column the depth-first scan last
// took.  On return with NMATCH < N, SCANPOS(1..N-NMATCH) lists the columns the
// search left unmatched, in increasing order; each was paired with the row
// in MATCH.
void MC21B(int32_t N, Arr<int32_t> COLS, int32_t /*LCOLS*/, Arr<int32_t> ROWBEG,
           Arr<int32_t> ROWCNT, Arr<int32_t> MATCH, int32_t& NMATCH, Arr<int32_t> CHAIN,
           Arr<int32_t> LOOKPOS, Arr<int32_t> VISITED, Arr<int32_t> SCANPOS) {
  // The search goes from row to row and column to column at random, each
  // round a few words of a row, some of its entries and a column's words.
  // Each row's words and then its entries lie together in one block of
  // `pat`, so that a round waits for the row's block and the column's words
  // instead of also for the row's entries elsewhere; during the search a
  // row is named by its block (the matched row of a column, the row a path
  // came from).  The arrays get their words back at the end (every row is
  // the root of its own pass, so its chain is set; a row given a column by
  // its own look-ahead never scans and keeps SCANPOS's word).
  constexpr int32_t kLook = 0, kScan = 1, kChain = 2, kId = 3, kCnt = 4, kHead = 5;
  // Columns after the one taken whose rows are asked for ahead (two lines
  // of each row's block: its words and its first entries).  Two took c50's
  // search from 6.4 to 8.3 s down to 4.1 to 5.2, bench-l's from 14.5 to
  // 20.3 s down to 10.9 to 12.2; one or four gained less.
  constexpr int32_t kAhead = 2;
  struct Col {
    int32_t visited, match;  // VISITED; the block of the row holding the column (0: none)
  };
  std::vector<int32_t> at(static_cast<size_t>(N) + 1);
  size_t len = 1;  // (block 0 is no row)
  for (int32_t i = 1; i <= N; ++i) {
    at[static_cast<size_t>(i)] = static_cast<int32_t>(len);
    len += static_cast<size_t>(kHead + std::max(ROWCNT(i), 0));
  }
  // (Blocks are named by 32-bit offsets; a pattern too large for them is
  // more than the program's files can hold.)
  if (len > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::bad_alloc();
  // (Sixteen words more, so that the hint for the last row's second line
  // stays inside the array.)
  large_vector<int32_t> pats(len + 16);
  std::vector<Col> colv(static_cast<size_t>(N) + 1, Col{0, 0});
  int32_t* const pat = pats.data();
  Col* const col = colv.data();
  // The pattern through a plain 1-based pointer (it was checked by MC21A).
  const int32_t* const cols = COLS.data() - 1;
  for (int32_t i = 1; i <= N; ++i) {
    int32_t* const b = pat + at[static_cast<size_t>(i)];
    const int32_t c = std::max(ROWCNT(i), 0);
    b[kLook] = ROWCNT(i) - 1;
    b[kScan] = SCANPOS(i);
    b[kChain] = -1;
    b[kId] = i;
    b[kCnt] = c;
    if (c > 0) std::copy(cols + ROWBEG(i), cols + ROWBEG(i) + c, b + kHead);
  }
  NMATCH = 0;

  for (int32_t r = 1; r <= N; ++r) {
    int32_t j = at[static_cast<size_t>(r)];
    pat[j + kChain] = -1;
    int32_t free_col = 0;  // a free column found by a look-ahead in row j
    bool descend = true;   // true: row j is new on the path (look ahead first)
    // Each round either reaches a column not yet visited in this pass or
    // backtracks by one row, so a pass takes at most 2N + 1 rounds.
    for (int64_t round = 0; round <= 2 * int64_t{N} + 1; ++round) {
      int32_t* const rj = pat + j;
      const int32_t* const e = rj + kHead;
      const int32_t end = rj[kCnt] - 1;
      if (descend) {
        if (rj[kLook] >= 0) {
          for (int32_t p = end - rj[kLook]; p <= end; ++p) {
            const int32_t c = e[p];
            if (col[c].match == 0) {
              free_col = c;
              rj[kLook] = end - p;
              break;
            }
          }
          if (free_col != 0) break;
          rj[kLook] = -1;
        }
        rj[kScan] = end;
      }
      // Depth-first scan of row j from where it last stopped.
      int32_t next = 0;
      if (rj[kScan] >= 0) {
        for (int32_t p = end - rj[kScan]; p <= end; ++p) {
          Col& cc = col[e[p]];
          if (cc.visited != r) {
            rj[kScan] = end - p;
            cc.visited = r;
            next = cc.match;
            // The rows of the next columns the scan would take, should the
            // search below `next` come back, asked for now: on a large
            // pattern most searches do come back, and the row's block
            // then comes from the cache instead of memory.  Only a hint:
            // the marks are read, nothing is written.
            for (int32_t q = p + 1, asked = 0; q <= end && asked < kAhead; ++q) {
              const Col& d = col[e[q]];
              if (d.visited == r) continue;
              __builtin_prefetch(pat + d.match);
              __builtin_prefetch(pat + d.match + 16);
              ++asked;
            }
            break;
          }
        }
        if (next == 0) rj[kScan] = -1;
      }
      if (next != 0) {
        pat[next + kChain] = j;
        j = next;
        descend = true;
      } else {
        j = rj[kChain];
        if (j == -1) break;  // row r cannot be assigned
        descend = false;
      }
    }
    if (free_col == 0) continue;

    // Assign the free column to row j and flip the path back to row r: each
    // earlier row takes the column through which the path left it.
    col[free_col].match = j;
    ++NMATCH;
    for (j = pat[j + kChain]; j != -1; j = pat[j + kChain])
      col[pat[j + kHead + pat[j + kCnt] - 1 - pat[j + kScan]]].match = j;
  }
  const auto id = [&](int32_t block) { return pat[block + kId]; };
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t* const b = pat + at[static_cast<size_t>(i)];
    LOOKPOS(i) = b[kLook];
    SCANPOS(i) = b[kScan];
    CHAIN(i) = b[kChain] == -1 ? -1 : id(b[kChain]);
    VISITED(i) = col[i].visited;
    MATCH(i) = col[i].match == 0 ? 0 : id(col[i].match);
  }

  if (NMATCH == N) return;
  // Complete MATCH to a permutation: the k-th unmatched column takes the k-th
  // row that holds no column.  CHAIN marks the rows that hold one.
  for (int32_t i = 1; i <= N; ++i) CHAIN(i) = 0;
  int32_t nfree = 0;
  for (int32_t c = 1; c <= N; ++c) {
    if (MATCH(c) != 0) {
      CHAIN(MATCH(c)) = 1;
    } else {
      SCANPOS(++nfree) = c;
    }
  }
  int32_t k = 0;
  for (int32_t i = 1; i <= N; ++i) {
    if (CHAIN(i) == 0) MATCH(SCANPOS(++k)) = i;
  }
}

}  // namespace qm
