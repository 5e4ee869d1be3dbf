// Checks of an MA48 analysis record and of the factor areas behind it (see
// ma48_record.hpp).
#include "sparse/ma48_record.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"

namespace qm::ma48rec {

// Proves a KEEP record and its factor areas consistent in stages, each stage using as indices the
// numbers that earlier ones have bounded. The block count comes first, read with offsets for NB =
// 1 because NB is still unknown, so the place of KBLOCK must not depend on it; 0 means no usable
// count. The block table, the pointers and the row indices follow in that order, then the factor
// areas. The row and nonsingularity checks of the factors index by stored integers and so need a
// deep factors_ok before them. Argument checks that set INFO stand apart at the end.
int32_t block_count(int32_t M, int32_t N, Arr<int32_t> KEEP) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, 1);
  if (KEEP.size() < int64_t{o.KBLOCK} + 3) return 0;
  const int32_t nb = KEEP(o.KBLOCK + 3);
  return nb >= 1 && nb <= N ? nb : 0;
}

bool block_table_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, bool flagged) {
  if (NB > 1 && M != N) return false;
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  int64_t sum = 0;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t order = KEEP(o.NBLOCK + 3 * b), mb = KEEP(o.MBLOCK + 3 * b);
    if (order < 1) return false;
    // For order 4, the value -4 marks a triangular block and 0..4 is a sparse column count; -3 and
    // 5 are refused.
    if (mb < 0 ? mb != -order : mb > order) return false;
    if (flagged) {
      const int32_t l = KEEP(o.LBLOCK + b);
      if (l < 0 || l > order) return false;
    }
    // Summed in 64 bits, so that large orders cannot wrap round to N.
    sum += order;
  }
  return sum == N;
}

// Checks the range alone, so repeated values pass; permutations_ok also refuses repeats.
bool permutations_in_range(int32_t M, int32_t N, Arr<int32_t> KEEP) {
  for (int32_t i = 1; i <= M; ++i)
    if (KEEP(i) < 1 || KEEP(i) > M) return false;
  for (int32_t j = 1; j <= N; ++j)
    if (KEEP(M + j) < 1 || KEEP(M + j) > N) return false;
  return true;
}

bool permutations_ok(int32_t M, int32_t N, Arr<int32_t> KEEP) {
  // Rows start at offset 0 and columns at offset M, each with fresh marks. If n values lie in 1..n
  // and none repeats, each occurs once: 2, 3, 2 fails at the third value.
  for (const auto& [from, n] : {std::pair{0, M}, std::pair{M, N}}) {
    std::vector<char> seen(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = KEEP(from + i);
      if (v < 1 || v > n || seen[static_cast<size_t>(v)] != 0) return false;
      seen[static_cast<size_t>(v)] = 1;
    }
  }
  return true;
}

bool pointers_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int64_t limit, int32_t& NEP) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  if (KEEP(o.IPTRD + 1) != 1) return false;
  for (int32_t j = 1; j <= N; ++j) {
    if (KEEP(o.IPTRD + j + 1) < KEEP(o.IPTRD + j)) return false;
    if (KEEP(o.IPTRO + j + 1) < KEEP(o.IPTRO + j)) return false;
  }
  // The off-diagonal entries start right where the diagonal blocks end. With a first pointer of 1
  // and no decrease, this puts each pointer in 1..NEP+1, which lets rows_ok index IRN by them.
  if (KEEP(o.IPTRD + N + 1) != KEEP(o.IPTRO + 1)) return false;
  const int64_t nep = int64_t{KEEP(o.IPTRO + N + 1)} - 1;
  if (nep < 0 || nep > limit) return false;
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t order = KEEP(o.NBLOCK + 3 * b);
    if (KEEP(o.MBLOCK + 3 * b) < 0) {
      // A strict increase is needed here, because rows_ok reads the first entry of each triangular
      // column without testing for an empty one.
      for (int32_t j = j1; j < j1 + order; ++j)
        if (KEEP(o.IPTRD + j + 1) <= KEEP(o.IPTRD + j)) return false;
    }
    j1 += order;
  }
  NEP = static_cast<int32_t>(nep);
  return true;
}

bool rows_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, Arr<int32_t> IRN) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t order = KEEP(o.NBLOCK + 3 * b);
    const int32_t j2 = j1 + order - 1;
    const bool tri = KEEP(o.MBLOCK + 3 * b) < 0;
    // A single block may be rectangular: with M = 5 and N = 3 its order is 3, yet rows 4 and 5 are
    // valid.
    const int32_t lo = NB == 1 ? 1 : j1, hi = NB == 1 ? M : j2;
    for (int32_t j = j1; j <= j2; ++j) {
      const int32_t p0 = KEEP(o.IPTRD + j), p1 = KEEP(o.IPTRD + j + 1);
      if (tri && IRN(p0) != j) return false;
      for (int32_t p = p0; p < p1; ++p)
        if (IRN(p) < lo || IRN(p) > hi) return false;
      // Rows must lie above the block, so for the first block, where j1 = 1, no off-diagonal entry
      // can pass.
      for (int32_t p = KEEP(o.IPTRO + j); p < KEEP(o.IPTRO + j + 1); ++p)
        if (IRN(p) < 1 || IRN(p) >= j1) return false;
    }
    j1 = j2 + 1;
  }
  return true;
}

int64_t area_size(int32_t NC, int32_t NP, int32_t FR, int32_t iptrl_last) {
  const int64_t fc = int64_t{NC} - NP;
  // Reals need FR*FC places and integers FR+FC in the same positions, so the larger counts: after
  // pointer 12, FR = 3 and FC = 2 give 18, while FR = 1 and FC = 4 give 17.
  return int64_t{iptrl_last} + std::max<int64_t>(int64_t{FR} * fc, int64_t{FR} + fc);
}

bool factors_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP, int32_t LA,
                Arr<int32_t> IRN, bool deep, int64_t& TOTAL) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  int64_t kk = 0;  // factor storage of the blocks before
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t nc = KEEP(o.NBLOCK + 3 * b);
    const int32_t np = KEEP(o.MBLOCK + 3 * b);
    const int32_t j0 = j1 - 1;
    j1 += nc;
    // Triangular blocks take no factor storage, so kk stays put; j1 has already moved past their
    // columns.
    if (np < 0) continue;
    const int32_t nr = NB == 1 ? M : nc;
    if (b >= 2 && KEEP(o.KBLOCK + 3 * b) != kk + 1) return false;
    const int64_t base = int64_t{NEP} + kk;  // IRNF(t) = IRN(base + t)
    // Must come before the read of FR, which sits at position 2 of the area.
    if (base + 2 > LA) return false;
    const int32_t fr = IRN(base + 2);
    if (fr < 0 || fr > nr) return false;
    auto ptrl = [&](int32_t k) { return KEEP(o.IPTRL + j0 + k); };
    auto ptru = [&](int32_t k) { return KEEP(o.IPTRU + j0 + k); };
    int64_t prev = 2;
    for (int32_t k = 1; k <= nc; ++k) {
      const int64_t u = ptru(k), l = ptrl(k);
      // Pointers may not step back, and columns beyond NP belong to the full block and have no L
      // part, so their two pointers must be equal.
      if (u < prev || l < u || (k > np && l != u)) return false;
      prev = l;
    }
    const int64_t size = area_size(nc, np, fr, ptrl(nc));
    if (base + size > LA) return false;
    if (deep) {
      prev = 2;
      for (int32_t k = 1; k <= nc; ++k) {
        for (int64_t q = prev + 1; q <= ptru(k); ++q) {
          const int32_t s = IRN(base + q);
          // A U entry must name an earlier sparse step that has a pivot, seen from its non-empty L
          // part. The range tests come first because s then indexes the pointers.
          if (s < 1 || s >= k || s > np || ptrl(s) <= ptru(s)) return false;
        }
        for (int64_t q = int64_t{ptru(k)} + 1; q <= ptrl(k); ++q) {
          const int32_t r = IRN(base + q);
          if (r < 1 || r > nr) return false;
        }
        prev = ptrl(k);
      }
      const int64_t fb = int64_t{ptrl(nc)} + 1;
      for (int64_t i = 0; i < fr; ++i) {
        const int32_t r = IRN(base + fb + i);
        if (r < 1 || r > nr) return false;
      }
      const int64_t fc = int64_t{nc} - np;
      if (fr >= 1 && fc >= 1) {
        // The dense solve exchanges rows and columns by this record.
        auto record = [&](int64_t k) { return int64_t{IRN(base + fb + fr + k - 1)}; };
        // Trailing values below 1 are column interchanges, and dropping them leaves the rank. With
        // fr = 3 and fc = 4 the record 2, 3, -1, -2 has rank 2: steps 1 and 2 name rows, positions
        // 3 and 4 name columns 1 and 2.
        int64_t rank = std::min<int64_t>(fr, fc);
        while (rank > 0 && record(rank) < 1) --rank;
        for (int64_t k = 1; k <= rank; ++k)
          if (record(k) < k || record(k) > fr) return false;
        for (int64_t k = rank + 1; k <= fc; ++k)
          if (-record(k) < 1 || -record(k) > k) return false;
      }
    }
    kk += size;
  }
  TOTAL = kk;
  return true;
}

namespace {

// One non-triangular block's factor area as factors_ok has checked it:
// columns j0 + 1 .. j0 + nc, NP sparse columns, nr rows, IRNF(t) =
// IRN(base + t).
struct Area {
  int32_t j0 = 0, nc = 0, np = 0, nr = 0;
  int64_t base = 0;
};

// Calls visit(area) for every non-triangular block in order, while it
// answers true.
template <class Visit>
bool each_area(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP, Arr<int32_t> IRN,
               Visit&& visit) {
  // Repeats the walk of factors_ok, including the way base grows by area_size; the two must agree
  // or the visitor would read another block's area.
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  int64_t kk = 0;
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    Area a{j1 - 1, KEEP(o.NBLOCK + 3 * b), KEEP(o.MBLOCK + 3 * b), 0, 0};
    j1 += a.nc;
    if (a.np < 0) continue;
    a.nr = NB == 1 ? M : a.nc;
    a.base = int64_t{NEP} + kk;
    if (!visit(a)) return false;
    kk += area_size(a.nc, a.np, IRN(a.base + 2), KEEP(o.IPTRL + a.j0 + a.nc));
  }
  return true;
}

}  // namespace

bool factor_rows_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP, Arr<int32_t> IRN) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  const size_t room = static_cast<size_t>(std::max(M, N)) + 2;
  std::vector<int32_t> step(room), mark(room);  // by row: its pivot step; the column that named it
  std::vector<int32_t> named(room);             // by step: the column whose U part named it
  return each_area(M, N, NB, KEEP, NEP, IRN, [&](const Area& a) {
    auto ptrl = [&](int32_t k) { return KEEP(o.IPTRL + a.j0 + k); };
    auto ptru = [&](int32_t k) { return KEEP(o.IPTRU + a.j0 + k); };
    auto irnf = [&](int64_t t) { return IRN(a.base + t); };
    // Rows are marked 0 while unseen, k when pivoted at step k, and nc + 1 when left to the full
    // block.
    std::fill(step.begin(), step.begin() + a.nr + 1, 0);
    std::fill(mark.begin(), mark.begin() + a.nr + 1, 0);
    std::fill(named.begin(), named.begin() + a.nc + 1, 0);
    // The pivot rows of the sparse steps, each row at most once.
    int32_t pivots = 0;
    for (int32_t k = 1; k <= a.np; ++k) {
      if (ptrl(k) <= ptru(k)) continue;
      // The first L entry of a column is its pivot row; a column with an empty L part has no pivot
      // and was skipped.
      int32_t& s = step[static_cast<size_t>(irnf(ptru(k) + 1))];
      if (s != 0) return false;
      s = k;
      ++pivots;
    }
    // The rows left to the full block: all the others, in increasing order.
    const int32_t fr = irnf(2);
    // With 6 rows and 3 pivots the list must hold 3 rows; being distinct and unpivoted, they then
    // cover all the rest.
    if (fr != a.nr - pivots) return false;
    const int64_t fb = int64_t{ptrl(a.nc)} + 1;
    for (int32_t i = 0, before = 0; i < fr; ++i) {
      const int32_t r = irnf(fb + i);
      if (r <= before || step[static_cast<size_t>(r)] != 0) return false;
      step[static_cast<size_t>(r)] = a.nc + 1;
      before = r;
    }
    // U parts name each step once; L entries lie in distinct rows that were
    // still unpivoted at their step.
    int64_t prev = 2;
    for (int32_t k = 1; k <= a.nc; ++k) {
      for (int64_t q = prev + 1; q <= ptru(k); ++q) {
        int32_t& n = named[static_cast<size_t>(irnf(q))];
        // Marks hold the column number, so they need no clearing between columns of a block.
        if (n == k) return false;
        n = k;
      }
      for (int64_t q = int64_t{ptru(k)} + 1; q <= ptrl(k); ++q) {
        const size_t r = static_cast<size_t>(irnf(q));
        // A row pivoted at step 2 is refused in column 3 but accepted in column 2, where it is the
        // pivot itself; full-block rows, marked nc + 1, pass at each step.
        if (step[r] < k || mark[r] == k) return false;
        mark[r] = k;
      }
      prev = ptrl(k);
    }
    return true;
  });
}

bool factors_nonsingular(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP,
                         Arr<int32_t> IRN) {
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  return each_area(M, N, NB, KEEP, NEP, IRN, [&](const Area& a) {
    for (int32_t k = a.j0 + 1; k <= a.j0 + a.np; ++k)
      if (KEEP(o.IPTRL + k) <= KEEP(o.IPTRU + k)) return false;
    const int32_t fr = IRN(a.base + 2), fc = a.nc - a.np;
    if (a.nr != a.nc || fr != fc) return false;
    // The interchange record follows the fr row indices of the full block.
    const int64_t record = a.base + KEEP(o.IPTRL + a.j0 + a.nc) + 1 + fr;
    // A column interchange is negative and so fails the lower bound, which means that a full block
    // of less than full rank is refused.
    for (int32_t k = 1; k <= fc; ++k)
      if (IRN(record + k - 1) < k || IRN(record + k - 1) > fr) return false;
    return true;
  });
}

// Tests run in a fixed order and stop at the first failure, so a call with both LA and JOB wrong
// reports -3. On success INFO is left untouched.
bool call_ok(int32_t M, int32_t N, int32_t NE, int32_t LA, int32_t JOB, int32_t lp,
             const char* prefix, int32_t needslot, Arr<int32_t> INFO) {
  using sparse_diag::diag_line;
  using sparse_diag::fmt_i;
  const std::string because(prefix);
  if (M < 1 || N < 1) {
    INFO(1) = -1;
    diag_line(lp, because + "M =" + fmt_i(M) + " and N =" + fmt_i(N));
    return false;
  }
  if (NE < 1) {
    INFO(1) = -2;
    diag_line(lp, because + "NE =" + fmt_i(NE));
    return false;
  }
  if (LA < 2 * int64_t{NE}) {
    INFO(1) = -3;
    const int64_t need = 2 * int64_t{NE};
    // Clipped to the largest 32-bit value: NE = 1500000000 needs 3000000000, reported as
    // 2147483647.
    INFO(needslot) = need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need);
    diag_line(lp, because + "LA is" + fmt_i(LA));
    diag_line(lp, " and must be at least" + fmt_i(INFO(needslot)));
    return false;
  }
  if (JOB < 1 || JOB > 3) {
    INFO(1) = -6;
    diag_line(lp, because + "JOB = " + fmt_i(JOB, 1));
    return false;
  }
  return true;
}

}  // namespace qm::ma48rec
