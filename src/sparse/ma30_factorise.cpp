// Threshold Markowitz factorisation of the diagonal blocks (MA30AX) and its
// storage compression (MA30D).
//
// Working storage, all the caller's:
//   A/ICN   the off-diagonal entries below LUPOS(1) (untouched), the factor
//           rows growing upwards from LUPOS(1) (the factor pointer `fp`),
//           a free gap, and from the active start `as` the rows of the
//           active submatrix (each its L entries, then its U part), then the
//           rows of the later blocks as given.  A free position holds column
//           index 0.
//   IRN     the column structure of the active submatrix of the current
//           block: COLCNT(j) row numbers from CSTART(j), packed towards the
//           end; free positions hold 0; a column without entries has start 0.
//   count lists: CNTHD(c) heads the rows of count c (RNEXT/RPREV), then the
//           columns of count c (CNEXT/CPREV, only when N < SRCHLM); the first
//           row's RPREV holds minus the first column (or 0); a negative
//           CNTHD(c) means only columns have that count.
// While a pivot row is being eliminated, COLPRM(j) of each column j of its
// U part (after the pivot) holds minus j's offset from the pivot, and the
// column's own COLPRM value is parked in the row's old place in the active
// area (which therefore stays occupied, and moves with compressions, until
// the elimination of the pivot column is complete).
// During the pivot loop RPREV(r) becomes the pivot position of row r and
// CSTART(j) minus the pivot position of column j; a column left without a
// usable pivot has its COLPRM entry negated.
//
// Position maps: a row of the active submatrix whose U part is longer than
// kMapMin gets, while there is room, a map from column index to the position
// of its entry in the row (0: none), and a long IRN list a map from row
// index to its position; every move of a mapped line's entries updates the
// map.  Finding the pivot column's entry in a row, the pivot row in a
// column's list, and updating a long row through the columns of the pivot
// row then cost the same on lines of any length (a dense row or column no
// longer makes the elimination quadratic in the order).  The maps change
// only how entries are found, never their order, so every choice and every
// result is the same as with scans.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "runctl/errstr.hpp"
#include "sparse/ma28_lines.hpp"
#include "sparse/ma30.hpp"

namespace qm {
namespace {

using ma28_detail::Line79;
using ma28_detail::print_line;
using ma28_detail::put_int;
using ma28_detail::put_text;

// The state of one factorisation.
struct Kernel {
  int32_t N = 0, LICN = 0, LIRN = 0;
  Arr<int32_t> ICN;
  Arr<float> A;
  Arr<int32_t> ROWLEN, LLEN, LUPOS, ROWPRM, COLPRM, IRN, COLCNT, CNTHD, RPREV, RNEXT, CPREV,
      CNEXT, RSTART, CSTART;
  bool collists = false;  // column count lists kept (N < SRCHLM)
  int32_t lsrch = 0;      // local search limit
  int32_t fp = 0;         // factor pointer
  int32_t as = 0;         // active start
  int64_t nactive = 0;    // occupied positions of the active area
  int64_t ndiscard = 0;   // factor entries discarded to make room
  int64_t nirn = 0;       // entries in IRN
  int32_t irnlow = 0;     // no entry of IRN lies below it
  int32_t lowest = 1;     // lowest count worth searching
  int32_t first = 0, last = 0, nn = 0, blockend = 0, block = 0;
  // The pivot search's knowledge of each row's U part (see row_umax).
  std::vector<float> umax;
  std::vector<uint8_t> umax_ok, sel_ok, sel_pass;
  std::vector<std::vector<int32_t>> sel;
  // Position maps (see the top of the file): map number + 1 of each row
  // (its U part) and column (its IRN list), 0 none; map m at m*N .. m*N+N-1
  // indexed by index - 1; the line of each map (0: free); free maps.
  std::vector<int32_t> rowmapof, colmapof, rowmaps, colmaps, rowowner, colowner, rowfree, colfree;
  int32_t maxmaps = 0;
};

// Lines longer than kMapMin get a map when there is room; a line keeps it
// while it is longer than kMapKeep, so that a short line is known to have
// none from its length alone.
constexpr int32_t kMapMin = 256;
constexpr int32_t kMapKeep = 128;

[[gnu::always_inline]] inline int32_t* row_map(Kernel& k, int32_t i) {
  if (k.ROWLEN(i) - k.LLEN(i) <= kMapKeep) return nullptr;
  const int32_t m = k.rowmapof[static_cast<size_t>(i)];
  return m == 0 ? nullptr : k.rowmaps.data() + static_cast<size_t>(m - 1) * static_cast<size_t>(k.N) - 1;
}

[[gnu::always_inline]] inline int32_t* col_map(Kernel& k, int32_t j) {
  if (k.COLCNT(j) <= kMapKeep) return nullptr;
  const int32_t m = k.colmapof[static_cast<size_t>(j)];
  return m == 0 ? nullptr : k.colmaps.data() + static_cast<size_t>(m - 1) * static_cast<size_t>(k.N) - 1;
}

void row_map_fill(Kernel& k, int32_t i) {
  int32_t* mp = row_map(k, i);
  if (mp == nullptr) return;
  const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
  for (int32_t t = s; t <= e; ++t) mp[k.ICN(t)] = t;
}

void col_map_fill(Kernel& k, int32_t j) {
  int32_t* mp = col_map(k, j);
  if (mp == nullptr) return;
  const int32_t s = k.CSTART(j);
  for (int32_t q = s; q < s + k.COLCNT(j); ++q) mp[k.IRN(q)] = q;
}

// Takes a map for line x when it is long and one is free or may be made.
int32_t take_map(Kernel& k, std::vector<int32_t>& mapof, std::vector<int32_t>& maps,
                 std::vector<int32_t>& owner, std::vector<int32_t>& freelist, int32_t x) {
  int32_t m;
  if (!freelist.empty()) {
    m = freelist.back();
    freelist.pop_back();
  } else {
    if (static_cast<int32_t>(owner.size()) >= k.maxmaps) return 0;
    m = static_cast<int32_t>(owner.size());
    owner.push_back(0);
    maps.resize(maps.size() + static_cast<size_t>(k.N), 0);
  }
  owner[static_cast<size_t>(m)] = x;
  mapof[static_cast<size_t>(x)] = m + 1;
  return m + 1;
}

void row_map_take(Kernel& k, int32_t i) {
  if (k.rowmapof[static_cast<size_t>(i)] != 0 || k.ROWLEN(i) - k.LLEN(i) <= kMapMin) return;
  if (take_map(k, k.rowmapof, k.rowmaps, k.rowowner, k.rowfree, i) != 0) row_map_fill(k, i);
}

void col_map_take(Kernel& k, int32_t j) {
  if (k.colmapof[static_cast<size_t>(j)] != 0 || k.COLCNT(j) <= kMapMin) return;
  if (take_map(k, k.colmapof, k.colmaps, k.colowner, k.colfree, j) != 0) col_map_fill(k, j);
}

// Gives the map of a row (column) back, cleared; its entries still in place.
void row_map_drop(Kernel& k, int32_t i) {
  const int32_t m = k.rowmapof[static_cast<size_t>(i)];
  if (m == 0) return;
  int32_t* mp = k.rowmaps.data() + static_cast<size_t>(m - 1) * static_cast<size_t>(k.N) - 1;
  const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
  for (int32_t t = s; t <= e; ++t) mp[k.ICN(t)] = 0;
  k.rowmapof[static_cast<size_t>(i)] = 0;
  k.rowowner[static_cast<size_t>(m - 1)] = 0;
  k.rowfree.push_back(m - 1);
}

void col_map_drop(Kernel& k, int32_t j) {
  const int32_t m = k.colmapof[static_cast<size_t>(j)];
  if (m == 0) return;
  int32_t* mp = k.colmaps.data() + static_cast<size_t>(m - 1) * static_cast<size_t>(k.N) - 1;
  const int32_t s = k.CSTART(j);
  for (int32_t q = s; q < s + k.COLCNT(j); ++q) mp[k.IRN(q)] = 0;
  k.colmapof[static_cast<size_t>(j)] = 0;
  k.colowner[static_cast<size_t>(m - 1)] = 0;
  k.colfree.push_back(m - 1);
}

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

void raise_minicn(int64_t need) { MA30ST::MINICN = std::max(MA30ST::MINICN, clamp32(need)); }
void raise_minirn(int64_t need) { MA30ST::MINIRN = std::max(MA30ST::MINIRN, clamp32(need)); }

void raise_amaxlu(float v) {
  if (MA30I::BIGSW) MA30I::AMAXLU = std::max(MA30I::AMAXLU, std::fabs(v));
}

// --- count lists -------------------------------------------------------------

void row_insert(Kernel& k, int32_t i, int32_t c) {
  const int32_t h = k.CNTHD(c);
  if (h > 0) {
    k.RNEXT(i) = h;
    k.RPREV(i) = k.RPREV(h);
    k.RPREV(h) = i;
  } else {
    k.RNEXT(i) = 0;
    k.RPREV(i) = h;
  }
  k.CNTHD(c) = i;
  k.lowest = std::min(k.lowest, c);
}

void row_remove(Kernel& k, int32_t i, int32_t c) {
  const int32_t prev = k.RPREV(i), next = k.RNEXT(i);
  if (prev > 0) {
    k.RNEXT(prev) = next;
    if (next > 0) k.RPREV(next) = prev;
  } else if (next > 0) {
    k.CNTHD(c) = next;
    k.RPREV(next) = prev;
  } else {
    k.CNTHD(c) = prev;
  }
  k.RPREV(i) = 0;
  k.RNEXT(i) = 0;
}

int32_t first_col(const Kernel& k, int32_t c) {
  const int32_t h = k.CNTHD(c);
  return h > 0 ? -k.RPREV(h) : -h;
}

void set_first_col(Kernel& k, int32_t c, int32_t j) {
  const int32_t h = k.CNTHD(c);
  if (h > 0)
    k.RPREV(h) = -j;
  else
    k.CNTHD(c) = -j;
}

void col_insert(Kernel& k, int32_t j, int32_t c) {
  const int32_t fc = first_col(k, c);
  k.CNEXT(j) = fc;
  k.CPREV(j) = 0;
  if (fc > 0) k.CPREV(fc) = j;
  set_first_col(k, c, j);
  k.lowest = std::min(k.lowest, c);
}

void col_remove(Kernel& k, int32_t j, int32_t c) {
  const int32_t prev = k.CPREV(j), next = k.CNEXT(j);
  if (prev > 0)
    k.CNEXT(prev) = next;
  else
    set_first_col(k, c, next);
  if (next > 0) k.CPREV(next) = prev;
}

// Removes row r from the IRN list of column j.
[[gnu::always_inline]] inline void irn_remove(Kernel& k, int32_t j, int32_t r) {
  const int32_t s = k.CSTART(j), e = s + k.COLCNT(j) - 1;
  if (s < 1) return;
  if (int32_t* mp = col_map(k, j)) {
    const int32_t q = mp[r];
    if (q == 0) return;
    const int32_t moved = k.IRN(e);
    k.IRN(q) = moved;
    k.IRN(e) = 0;
    mp[moved] = q;
    mp[r] = 0;
    --k.COLCNT(j);
    --k.nirn;
    if (k.COLCNT(j) == 0) k.CSTART(j) = 0;
    if (k.COLCNT(j) <= kMapKeep) col_map_drop(k, j);
    return;
  }
  for (int32_t q = s; q <= e; ++q) {
    if (k.IRN(q) != r) continue;
    k.IRN(q) = k.IRN(e);
    k.IRN(e) = 0;
    --k.COLCNT(j);
    --k.nirn;
    if (k.COLCNT(j) == 0) k.CSTART(j) = 0;
    return;
  }
}

// --- messages -------------------------------------------------------------------

void one_line(CChr text, Chr err) {
  Line79 line;
  put_text(line, 1, text);
  print_line(line, err);
}

void stage_lines(const Kernel& k, int32_t stage, Chr err) {
  Line79 line;
  int32_t c = put_text(line, 1, " AT STAGE ");
  c = put_int(line, c, 5, stage);
  c = put_text(line, c, " IN BLOCK ");
  c = put_int(line, c, 5, k.block);
  c = put_text(line, c, " WITH FIRST ROW ");
  c = put_int(line, c, 5, k.first);
  c = put_text(line, c, " AND LAST ROW ");
  put_int(line, c, 5, k.last);
  print_line(line, err);
  if (isfatal(err) || stage != 0) return;
  Line79 more;
  c = put_text(more, 1, " TO CONTINUE SET LIRN TO AT LEAST ");
  put_int(more, c, 8, MA30ST::MINIRN);
  print_line(more, err);
}

// IRN too short: -3, or -6 after the factors were discarded.
void lirn_failure(Kernel& k, int32_t stage, int32_t& IFLAG, Chr err) {
  k.LUPOS(2) = k.as;
  if (IFLAG == -5) {
    IFLAG = -6;
    one_line(" ERROR RETURN FROM MA30A/AD LIRN AND LICN TOO SMALL", err);
  } else {
    IFLAG = -3;
    one_line(" ERROR RETURN FROM MA30A/AD BECAUSE LIRN NOT BIG ENOUGH", err);
  }
  if (isfatal(err)) return;
  stage_lines(k, stage, err);
}

// A/ICN too short; IFLAG (-4, or -5 with SPCSTP) is the caller's.
void licn_failure(Kernel& k, int32_t stage, Chr err) {
  k.LUPOS(2) = k.as;
  one_line(" ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH", err);
  if (isfatal(err)) return;
  stage_lines(k, stage, err);
}

// --- storage --------------------------------------------------------------------

// Compresses the active area of the current block towards its end.
void compress_icn(Kernel& k) {
  Arr<int32_t> starts(k.RSTART.at(k.first), k.nn);
  MA30D(k.A, k.ICN, starts, k.nn, k.as, k.blockend, true);
  for (int32_t i : k.rowowner)
    if (i != 0) row_map_fill(k, i);
}

// Compresses IRN towards its end.
void compress_irn(Kernel& k) {
  Arr<int32_t> starts(k.CSTART.at(k.first), k.nn);
  MA30D(k.A, k.IRN, starts, k.nn, k.irnlow, k.LIRN, false);
  for (int32_t j : k.colowner)
    if (j != 0) col_map_fill(k, j);
}

// Discards the factors computed so far (the counts keep the room they
// need), telling the user; false when the run must stop here.
bool discard_factors(Kernel& k, int32_t keep_from, int32_t keep_len, int32_t stage,
                     int32_t& IFLAG, Chr err) {
  const int32_t base = k.LUPOS(1);
  k.ndiscard += keep_from - base;
  for (int32_t q = 0; q < keep_len; ++q) {
    k.A(base + q) = k.A(keep_from + q);
    k.ICN(base + q) = k.ICN(keep_from + q);
  }
  k.fp = base + keep_len;
  one_line(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE", err);
  if (isfatal(err)) return false;
  IFLAG = -5;
  if (MA30E::SPCSTP) {
    licn_failure(k, stage, err);
    return false;
  }
  return true;
}

// Makes room for `len` positions at the factor pointer: compression, then a
// discard of the factors; false (IFLAG and messages set) when impossible.
bool factor_room(Kernel& k, int32_t len, int32_t stage, int32_t& IFLAG, Chr err) {
  if (k.as - k.fp >= len) return true;
  compress_icn(k);
  if (k.as - k.fp >= len) return true;
  if (!discard_factors(k, k.fp, 0, stage, IFLAG, err)) return false;
  if (k.as - k.fp >= len) return true;
  IFLAG = -4;
  licn_failure(k, stage, err);
  return false;
}

// Appends row i to the IRN list of column j, moving the list below the
// others (with room for `spare` more rows) when it cannot grow in place.
bool irn_append(Kernel& k, int32_t j, int32_t i, int32_t spare, int32_t stage, int32_t& IFLAG,
                Chr err) {
  raise_minirn(k.nirn + k.COLCNT(j) + 1);
  int32_t cs = k.CSTART(j);
  const int32_t cc = k.COLCNT(j);
  if (cs < 1 || static_cast<int64_t>(cs) + cc > k.LIRN || k.IRN(cs + cc) != 0) {
    int32_t want = cc + std::max(spare, 1);
    if (k.irnlow - 1 < want) {
      compress_irn(k);
      cs = k.CSTART(j);
      if (k.irnlow - 1 < want) want = cc + 1;
      if (k.irnlow - 1 < want) {
        lirn_failure(k, stage, IFLAG, err);
        return false;
      }
    }
    const int32_t ns = k.irnlow - want;
    for (int32_t q = 0; q < cc; ++q) {
      k.IRN(ns + q) = k.IRN(cs + q);
      k.IRN(cs + q) = 0;
    }
    k.CSTART(j) = ns;
    k.irnlow = ns;
    col_map_fill(k, j);
  }
  const int32_t at = k.CSTART(j) + k.COLCNT(j);
  k.IRN(at) = i;
  ++k.COLCNT(j);
  ++k.nirn;
  if (int32_t* mp = col_map(k, j)) {
    mp[i] = at;
  } else {
    col_map_take(k, j);
  }
  return true;
}

// --- pivot search -----------------------------------------------------------------

// What the pivot search knows of the U part of row i, computed when first
// asked for and kept until the row changes (row_changed): its largest
// absolute value, and which of its entries pass the threshold test (for
// the column search, which asks that of one entry in each of many rows).
// The largest value starts from 0 and takes each absolute value that
// exceeds it, so it does not depend on the order of the entries (a NaN
// never enters it); moving a row in storage changes neither.
void row_changed(Kernel& k, int32_t i) {
  k.umax_ok[static_cast<size_t>(i)] = 0;
  k.sel_ok[static_cast<size_t>(i)] = 0;
}

float row_umax(Kernel& k, int32_t i) {
  const auto ii = static_cast<size_t>(i);
  if (!k.umax_ok[ii]) {
    const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
    float amax = 0.0f;
    for (int32_t t = s; t <= e; ++t) amax = std::max(amax, std::fabs(k.A(t)));
    k.umax[ii] = amax;
    k.umax_ok[ii] = 1;
  }
  return k.umax[ii];
}

// The absolute value of the entry of row i in column j (0 when it has none;
// the last when the row had two).
float row_entry(const Kernel& k, int32_t i, int32_t j) {
  const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
  for (int32_t t = e; t >= s; --t)
    if (k.ICN(t) == j) return std::fabs(k.A(t));
  return 0.0f;
}

// Whether the entry of row i in column j passes the threshold test
// (absolute value strictly above U times the row's largest), as
// row_entry(k, i, j) > U * row_umax(k, i) tells.  The first time a row is
// asked after it changed, its entry is looked up; from the second time on
// the row keeps the columns of the smaller of its two sets, passing or
// failing, sorted when there are more than a few.  Column j must be one the
// row holds: the column search asks only for the rows in the IRN list of j,
// and that list holds exactly the active rows with an entry in column j in
// their U part.
bool row_passes(Kernel& k, int32_t i, int32_t j, float U) {
  const auto ii = static_cast<size_t>(i);
  if (k.sel_ok[ii] == 0) {
    k.sel_ok[ii] = 1;
    return row_entry(k, i, j) > U * row_umax(k, i);
  }
  std::vector<int32_t>& set = k.sel[ii];
  if (k.sel_ok[ii] == 1) {
    const float thr = U * row_umax(k, i);
    const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
    int32_t npass = 0;
    for (int32_t t = s; t <= e; ++t) npass += std::fabs(k.A(t)) > thr ? 1 : 0;
    const bool keep_pass = 2 * npass <= e - s + 1;
    set.clear();
    for (int32_t t = s; t <= e; ++t)
      if ((std::fabs(k.A(t)) > thr) == keep_pass) set.push_back(k.ICN(t));
    if (set.size() > 16) std::sort(set.begin(), set.end());
    k.sel_pass[ii] = keep_pass ? 1 : 0;
    k.sel_ok[ii] = 2;
  }
  bool found;
  if (set.size() > 16)
    found = std::binary_search(set.begin(), set.end(), j);
  else
    found = std::find(set.begin(), set.end(), j) != set.end();
  return k.sel_pass[ii] ? found : !found;
}

// Chooses the pivot of the next step: row pr, column pc; false when no
// entry can be chosen.  When the row-search limit is reached before any
// candidate was taken, the search goes on until one is found.
bool choose_pivot(Kernel& k, float U, int32_t& pr, int32_t& pc) {
  const int32_t nn = k.nn;
  float best = static_cast<float>(nn) * static_cast<float>(nn);
  const bool ties = MA30I::SRCHLM <= static_cast<int64_t>(k.N) + 1;
  pr = 0;
  pc = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    float bestratio = 0.0f;
    int32_t examined = 1;
    bool only_empty = true;
    bool stop = false;
    for (int32_t c = k.lowest; c <= nn && !stop; ++c) {
      const float cm1 = static_cast<float>(c - 1);
      if (best <= cm1 * cm1) break;
      const int32_t h = k.CNTHD(c);
      if (h == 0) {
        if (pass == 1 && only_empty) k.lowest = c + 1;
        continue;
      }
      only_empty = false;
      if (h > 0) {  // rows of count c
        int32_t i = h;
        for (int32_t n = 0; n < nn && i > 0 && !stop; ++n, i = k.RNEXT(i)) {
          if (best <= cm1 * cm1 || (examined > k.lsrch && pr > 0)) {
            stop = true;
            break;
          }
          const float amax = row_umax(k, i);
          ++examined;
          const int32_t s = k.RSTART(i) + k.LLEN(i), e = k.RSTART(i) + k.ROWLEN(i) - 1;
          for (int32_t t = s; t <= e; ++t) {
            const float av = std::fabs(k.A(t));
            if (!(pass == 2 || av > U * amax)) continue;
            const int32_t j = k.ICN(t);
            const float cost = static_cast<float>(k.COLCNT(j) - 1) * cm1;
            const float ratio = amax > 0.0f ? av / amax : 0.0f;
            if (cost < best || (cost == best && ratio > bestratio && ties)) {
              best = cost;
              bestratio = ratio;
              pr = i;
              pc = j;
              if (cost <= cm1 * cm1 && k.lsrch > k.N + 1) {
                stop = true;
                break;
              }
            }
          }
        }
        if (stop) break;
      }
      if (k.lsrch > k.N) {  // columns of count c
        if (best <= cm1 * static_cast<float>(c)) break;
        int32_t j = first_col(k, c);
        for (int32_t n = 0; n < nn && j > 0 && !stop; ++n, j = k.CNEXT(j)) {
          const int32_t cs = k.CSTART(j);
          for (int32_t q = cs; q < cs + k.COLCNT(j); ++q) {
            const int32_t r = k.IRN(q);
            const float cost = static_cast<float>(k.ROWLEN(r) - k.LLEN(r) - 1) * cm1;
            if (!(cost < best)) continue;
            if (!(pass == 2 || row_passes(k, r, j, U))) continue;
            const float amax = row_umax(k, r);
            const float av = row_entry(k, r, j);
            best = cost;
            bestratio = amax > 0.0f ? av / amax : 0.0f;
            pr = r;
            pc = j;
            if (cost <= cm1 * static_cast<float>(c)) {
              stop = true;
              break;
            }
          }
        }
      }
    }
    if (pr > 0) return true;
    k.lsrch = nn;
    --MA30ST::RANKST;
  }
  return false;
}

// --- one block ----------------------------------------------------------------------

// Block of order 1.  False when the call must end.
bool single_block(Kernel& k, int32_t& IFLAG, Chr err) {
  const int32_t f = k.first;
  k.LLEN(f) = 0;
  k.RPREV(f) = f;
  k.CSTART(f) = -f;
  if (k.ROWLEN(f) == 0) {
    --MA30ST::RANKST;
    if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
    k.COLPRM(f) = -k.COLPRM(f);
    if (MA30E::STRSTP) {
      k.LUPOS(2) = k.as;
      IFLAG = -1;
      one_line(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR", err);
      return false;
    }
    return true;
  }
  const int32_t t = k.RSTART(f);
  const float v = k.A(t);
  if (v == 0.0f) {
    --MA30ST::RANKST;
    if (IFLAG != -5) IFLAG = 2;
    k.COLPRM(f) = -k.COLPRM(f);
    if (MA30E::NUMSTP) {
      k.LUPOS(2) = k.as;
      IFLAG = -2;
      one_line(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR", err);
      return false;
    }
  } else {
    raise_amaxlu(v);
  }
  k.A(k.fp) = v;
  k.ICN(k.fp) = k.ICN(t);
  ++k.fp;
  k.nactive -= k.ROWLEN(f);
  k.ROWLEN(f) = 1;
  return true;
}

// No pivot is left in the block at step p: the remaining rows and columns
// take the next positions, the columns marked singular.
bool singular_rest(Kernel& k, int32_t p, int32_t& IFLAG, Chr err) {
  if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
  MA30ST::RANKST -= (k.last - p + 1) - 2;
  if (MA30E::STRSTP) {
    k.LUPOS(2) = k.as;
    IFLAG = -1;
    one_line(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR", err);
    return false;
  }
  for (int32_t i : k.rowowner)
    if (i != 0) row_map_drop(k, i);
  for (int32_t j : k.colowner)
    if (j != 0) col_map_drop(k, j);
  const int32_t stage = p - k.first + 1;
  int32_t pos = p;
  for (int32_t i = k.first; i <= k.last; ++i) {
    if (k.RPREV(i) != 0) continue;  // pivoted already
    const int32_t len = k.ROWLEN(i);
    if (len > 0) {
      raise_minicn(k.fp + k.nactive - 1 + k.ndiscard + len);
      if (!factor_room(k, len, stage, IFLAG, err)) return false;
      const int32_t os = k.RSTART(i);
      for (int32_t q = 0; q < len; ++q) {
        k.A(k.fp + q) = k.A(os + q);
        k.ICN(k.fp + q) = k.ICN(os + q);
        k.ICN(os + q) = 0;
      }
      k.fp += len;
      k.nactive -= len;
    }
    k.RSTART(i) = 0;
    k.RPREV(i) = pos++;
  }
  pos = p;
  for (int32_t j = k.first; j <= k.last; ++j) {
    if (k.CSTART(j) != 0) continue;  // pivoted already
    k.CSTART(j) = -pos++;
    k.COLPRM(j) = -k.COLPRM(j);
  }
  return true;
}

// Block of order 2 or more.  False when the call must end.
bool sparse_block(Kernel& k, float U, int32_t& IFLAG, Chr err) {
  const int32_t f = k.first, l = k.last, nn = k.nn;
  int64_t nzb = 0;
  for (int32_t i = f; i <= l; ++i) {
    k.LLEN(i) = 0;
    k.COLCNT(i) = 0;
    nzb += k.ROWLEN(i);
    row_changed(k, i);
  }
  if (nzb > k.LIRN) {
    MA30ST::MINIRN = clamp32(nzb);
    lirn_failure(k, 0, IFLAG, err);
    return false;
  }
  // Column structure, packed at the end of IRN in increasing column order.
  for (int32_t i = f; i <= l; ++i)
    for (int32_t t = k.RSTART(i); t < k.RSTART(i) + k.ROWLEN(i); ++t) ++k.COLCNT(k.ICN(t));
  int32_t pos = k.LIRN - static_cast<int32_t>(nzb) + 1;
  for (int32_t j = f; j <= l; ++j) {
    k.CSTART(j) = pos;
    pos += k.COLCNT(j);
    k.COLCNT(j) = 0;
  }
  for (int32_t i = f; i <= l; ++i)
    for (int32_t t = k.RSTART(i); t < k.RSTART(i) + k.ROWLEN(i); ++t) {
      const int32_t j = k.ICN(t);
      k.IRN(k.CSTART(j) + k.COLCNT(j)) = i;
      ++k.COLCNT(j);
    }
  for (int32_t j = f; j <= l; ++j)
    if (k.COLCNT(j) == 0) k.CSTART(j) = 0;
  for (int32_t j = f; j <= l; ++j) col_map_take(k, j);
  for (int32_t i = f; i <= l; ++i) row_map_take(k, i);
  k.nirn = nzb;
  k.irnlow = k.LIRN - static_cast<int32_t>(nzb) + 1;
  raise_minirn(nzb);
  for (int32_t c = 1; c <= nn; ++c) k.CNTHD(c) = 0;
  k.lowest = 1;
  if (k.collists)
    for (int32_t j = l; j >= f; --j)
      if (k.COLCNT(j) > 0) col_insert(k, j, k.COLCNT(j));
  for (int32_t i = l; i >= f; --i) {
    k.RPREV(i) = 0;
    k.RNEXT(i) = 0;
    if (k.ROWLEN(i) > 0)
      row_insert(k, i, k.ROWLEN(i));
    else
      k.RSTART(i) = 0;
  }
  k.lowest = 1;

  for (int32_t p = f; p <= l; ++p) {
    const int32_t stage = p - f + 1;
    int32_t pr = 0, pc = 0;
    if (!choose_pivot(k, U, pr, pc)) return singular_rest(k, p, IFLAG, err);

    // The pivot and its value.
    int32_t rs = k.RSTART(pr);
    const int32_t ll = k.LLEN(pr);
    int32_t tpiv = rs + ll;
    if (const int32_t* mp = row_map(k, pr)) {
      tpiv = mp[pc];
    } else {
      while (k.ICN(tpiv) != pc) ++tpiv;
    }
    row_map_drop(k, pr);  // the pivot row leaves the active submatrix
    const float v = k.A(tpiv);
    if (v == 0.0f) {
      if (IFLAG != -5) IFLAG = 2;
      if (MA30E::NUMSTP) {
        k.LUPOS(2) = k.as;
        IFLAG = -2;
        one_line(" ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR", err);
        return false;
      }
    }

    // Out of the count lists: the columns of the pivot row, the rows of the
    // pivot column.  The pivot goes to the front of the row's U part.
    const int32_t len = k.ROWLEN(pr);
    if (k.collists)
      for (int32_t t = rs + ll; t < rs + len; ++t) col_remove(k, k.ICN(t), k.COLCNT(k.ICN(t)));
    for (int32_t q = k.CSTART(pc); q < k.CSTART(pc) + k.COLCNT(pc); ++q) {
      const int32_t i = k.IRN(q);
      row_remove(k, i, k.ROWLEN(i) - k.LLEN(i));
    }
    std::swap(k.A(tpiv), k.A(rs + ll));
    std::swap(k.ICN(tpiv), k.ICN(rs + ll));

    // Room for the pivot row in the factor area.
    raise_minicn(k.fp + k.nactive - 1 + k.ndiscard + len);
    if (!factor_room(k, len, stage, IFLAG, err)) return false;
    rs = k.RSTART(pr);

    // Move the pivot row; park the COLPRM words of its columns.
    int32_t prs = k.fp;
    for (int32_t q = 0; q < len; ++q) {
      k.A(prs + q) = k.A(rs + q);
      k.ICN(prs + q) = k.ICN(rs + q);
    }
    int32_t pivpos = prs + ll;
    const int32_t nu = len - ll - 1;  // U entries after the pivot
    k.fp += len;
    for (int32_t t = 1; t <= nu; ++t) {
      const int32_t j = k.ICN(pivpos + t);
      k.ICN(rs + t - 1) = k.COLPRM(j);
      k.COLPRM(j) = -t;
    }
    for (int32_t q = nu; q < len; ++q) k.ICN(rs + q) = 0;
    k.RSTART(pr) = nu > 0 ? rs : 0;
    k.nactive -= len - nu;
    for (int32_t t = 0; t <= nu; ++t) irn_remove(k, k.ICN(pivpos + t), pr);

    // Eliminate the pivot column from every other row of it.
    const int32_t nk = k.COLCNT(pc);
    for (int32_t idx = 0; idx < nk; ++idx) {
      const int32_t i = k.IRN(k.CSTART(pc) + idx);
      row_changed(k, i);
      int32_t ri = k.RSTART(i);
      const int32_t li = k.LLEN(i);
      int32_t re = ri + k.ROWLEN(i) - 1;
      int32_t tk = ri + li;
      int32_t* rmap = row_map(k, i);
      if (rmap != nullptr) {
        tk = rmap[pc];
      } else {
        while (k.ICN(tk) != pc) ++tk;
      }
      const float m = v == 0.0f ? 0.0f : -(k.A(tk) / v);
      raise_amaxlu(m);
      const int32_t f0 = ri + li;
      k.A(tk) = k.A(f0);
      k.ICN(tk) = k.ICN(f0);
      k.A(f0) = m;
      k.ICN(f0) = pc;
      k.LLEN(i) = li + 1;
      if (rmap != nullptr) {  // column pc moves into the L part
        rmap[k.ICN(tk)] = tk;
        rmap[pc] = 0;
        if (k.ROWLEN(i) - k.LLEN(i) <= kMapKeep) {
          row_map_drop(k, i);
          rmap = nullptr;
        }
      }

      int32_t matched = 0;
      if (nu > 0) {
        // The shared words are read and the largest value kept in locals
        // for the loop (the same comparisons in the same order).
        int32_t nsmall = 0;
        const float drptol = MA30I::DRPTOL;
        const bool big = MA30I::BIGSW;
        float amaxlu = MA30I::AMAXLU;
        if (rmap != nullptr && 8 * int64_t{nu} < re - f0) {
          // Through the columns of the pivot row, when row i is much longer
          // (a scan reads memory in order, the map at random): each entry
          // gets the same single update as in the scan, and the largest
          // value and the counts do not depend on the order.
          for (int32_t q = pivpos + 1; q <= pivpos + nu; ++q) {
            const int32_t j = k.ICN(q);
            const int32_t t = rmap[j];
            if (t == 0) continue;
            const float nv = k.A(t) + m * k.A(q);
            k.A(t) = nv;
            if (big) amaxlu = std::max(amaxlu, std::fabs(nv));
            k.ICN(q) = -j;
            ++matched;
            if (std::fabs(nv) < drptol) ++nsmall;
          }
        } else {
          for (int32_t t = f0 + 1; t <= re; ++t) {
            const int32_t j = k.ICN(t);
            const int32_t cp = k.COLPRM(j);
            if (cp >= 0) continue;
            const int32_t q = pivpos - cp;
            const float nv = k.A(t) + m * k.A(q);
            k.A(t) = nv;
            if (big) amaxlu = std::max(amaxlu, std::fabs(nv));
            k.ICN(q) = -j;
            ++matched;
            if (std::fabs(nv) < drptol) ++nsmall;
          }
        }
        MA30I::AMAXLU = amaxlu;
        if (nsmall > 0) {  // drop the small entries of the row
          int32_t t = f0 + 1;
          while (t <= re) {
            if (!(std::fabs(k.A(t)) < MA30I::DRPTOL)) {
              ++t;
              continue;
            }
            const int32_t j = k.ICN(t);
            const bool listed = k.collists && k.COLPRM(j) >= 0 && k.COLCNT(j) > 0;
            if (listed) col_remove(k, j, k.COLCNT(j));
            irn_remove(k, j, i);
            if (listed && k.COLCNT(j) > 0) col_insert(k, j, k.COLCNT(j));
            k.A(t) = k.A(re);
            k.ICN(t) = k.ICN(re);
            if (rmap != nullptr) {
              rmap[k.ICN(re)] = t;
              rmap[j] = 0;
            }
            k.ICN(re) = 0;
            --re;
            --k.ROWLEN(i);
            --k.nactive;
            ++MA30I::NDRPD;
          }
          if (rmap != nullptr && k.ROWLEN(i) - k.LLEN(i) <= kMapKeep) {
            row_map_drop(k, i);
            rmap = nullptr;
          }
        }
      }

      // Room for the fill-in of this row.
      const int32_t nf = nu - matched;
      int32_t reserved_end = re;
      if (nf > 0) {
        const int32_t leni = k.ROWLEN(i);
        raise_minicn(k.fp + k.ndiscard - 1 + k.nactive + nf + leni);
        int32_t after = 0;
        while (after < nf && static_cast<int64_t>(re) + after + 1 <= k.LICN &&
               k.ICN(re + after + 1) == 0)
          ++after;
        if (after < nf) {
          const int32_t miss = nf - after;
          bool below = ri - miss >= k.fp;
          for (int32_t q = ri - 1; below && q >= ri - miss; --q)
            if (q >= k.as && k.ICN(q) != 0) below = false;
          if (below) {  // shift the row down into the free places before it
            for (int32_t q = ri; q <= re; ++q) {
              k.A(q - miss) = k.A(q);
              k.ICN(q - miss) = k.ICN(q);
            }
            ri -= miss;
            k.RSTART(i) = ri;
            k.as = std::min(k.as, ri);
            row_map_fill(k, i);
          } else {  // move the row to just below the active start
            int32_t ns = k.as - leni - nf;
            if (ns < k.fp) {
              compress_icn(k);
              ns = k.as - leni - nf;
              if (ns < k.fp) {
                if (!discard_factors(k, prs, len, stage, IFLAG, err)) return false;
                pivpos = k.LUPOS(1) + ll;
                prs = k.LUPOS(1);
                ns = k.as - leni - nf;
                if (ns < k.fp) {
                  IFLAG = -4;
                  licn_failure(k, stage, err);
                  return false;
                }
              }
            }
            const int32_t os = k.RSTART(i);
            for (int32_t q = 0; q < leni; ++q) {
              k.A(ns + q) = k.A(os + q);
              k.ICN(ns + q) = k.ICN(os + q);
              k.ICN(os + q) = 0;
            }
            ri = ns;
            k.RSTART(i) = ns;
            k.as = std::min(k.as, ns);
            row_map_fill(k, i);
          }
        }
        reserved_end = ri + leni + nf - 1;
      }

      // Add the fill-in; unmark the matched entries of the pivot row.
      for (int32_t t = 1; t <= nu; ++t) {
        const int32_t q = pivpos + t;
        const int32_t j = k.ICN(q);
        if (j < 0) {
          k.ICN(q) = -j;
          continue;
        }
        const float val = m * k.A(q);
        if (std::fabs(val) >= MA30I::DRPTOL) {
          const int32_t at = k.RSTART(i) + k.ROWLEN(i);
          k.A(at) = val;
          k.ICN(at) = j;
          ++k.ROWLEN(i);
          if (int32_t* mp = row_map(k, i)) mp[j] = at;
          ++k.nactive;
          raise_amaxlu(val);
          if (!irn_append(k, j, i, nk - idx, stage, IFLAG, err)) return false;
        } else {
          ++MA30I::NDRPD;
          --MA30ST::MINICN;
        }
      }
      for (int32_t q = k.RSTART(i) + k.ROWLEN(i); q <= reserved_end; ++q) k.ICN(q) = 0;
      row_map_take(k, i);
    }

    // The rows of the pivot column go back into the count lists; the pivot
    // column's list is removed.
    col_map_drop(k, pc);
    const int32_t cs = k.CSTART(pc);
    for (int32_t q = cs; q < cs + nk; ++q) {
      const int32_t i = k.IRN(q);
      const int32_t c = k.ROWLEN(i) - k.LLEN(i);
      if (c > 0) row_insert(k, i, c);
      k.IRN(q) = 0;
    }
    k.nirn -= nk;
    k.COLCNT(pc) = 0;
    k.CSTART(pc) = -p;
    if (v == 0.0f) k.COLPRM(pc) = -k.COLPRM(pc);
    k.RPREV(pr) = p;

    // Restore the parked COLPRM words; the pivot row's columns go back into
    // the count lists.
    const int32_t os = k.RSTART(pr);
    for (int32_t t = 1; t <= nu; ++t) {
      const int32_t j = k.ICN(pivpos + t);
      k.COLPRM(j) = k.ICN(os + t - 1);
      k.ICN(os + t - 1) = 0;
    }
    if (nu > 0) {
      k.nactive -= nu;
      k.RSTART(pr) = 0;
    }
    for (int32_t t = 1; t <= nu; ++t) {
      const int32_t j = k.ICN(pivpos + t);
      const int32_t c = k.COLCNT(j);
      if (c == 0)
        k.CSTART(j) = 0;
      else if (k.collists)
        col_insert(k, j, c);
    }
  }
  return true;
}

}  // namespace

void MA30D(Arr<float> A, Arr<int32_t> IND, Arr<int32_t> PTR, int32_t NPTR, int32_t& START,
           int32_t TOP, bool WITHVAL) {
  if (WITHVAL)
    ++MA30ST::ICNCP;
  else
    ++MA30ST::IRNCP;
  for (int32_t j = 1; j <= NPTR; ++j) {
    const int32_t k = PTR(j);
    if (k < START || k > TOP || IND(k) == 0) continue;
    PTR(j) = IND(k);
    IND(k) = -j;
  }
  int32_t kn = TOP + 1;
  for (int32_t k = TOP; k >= START; --k) {
    int32_t v = IND(k);
    if (v == 0) continue;
    --kn;
    if (WITHVAL) A(kn) = A(k);
    if (v < 0) {
      const int32_t j = -v;
      v = PTR(j);
      PTR(j) = kn;
    }
    IND(kn) = v;
  }
  for (int32_t k = START; k < kn; ++k) IND(k) = 0;
  START = kn;
}

void MA30AX(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t LICN, Arr<int32_t> ROWLEN,
            Arr<int32_t> LLEN, Arr<int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<int32_t> COLPRM,
            Arr<int32_t> IRN, int32_t LIRN, Arr<int32_t> COLCNT, Arr<int32_t> CNTHD,
            Arr<int32_t> RPREV, Arr<int32_t> RNEXT, Arr<int32_t> CPREV, Arr<int32_t> CNEXT,
            Arr<int32_t> RSTART, Arr<int32_t> CSTART, float& U, int32_t& IFLAG, Chr err) {
  Kernel k;
  k.N = N;
  k.LICN = LICN;
  k.LIRN = LIRN;
  k.ICN = ICN;
  k.A = A;
  k.ROWLEN = ROWLEN;
  k.LLEN = LLEN;
  k.LUPOS = LUPOS;
  k.ROWPRM = ROWPRM;
  k.COLPRM = COLPRM;
  k.IRN = IRN;
  k.COLCNT = COLCNT;
  k.CNTHD = CNTHD;
  k.RPREV = RPREV;
  k.RNEXT = RNEXT;
  k.CPREV = CPREV;
  k.CNEXT = CNEXT;
  k.RSTART = RSTART;
  k.CSTART = CSTART;
  k.lsrch = MA30I::SRCHLM;
  k.collists = N < MA30I::SRCHLM;
  k.umax.assign(static_cast<size_t>(N) + 1, 0.0f);
  k.umax_ok.assign(static_cast<size_t>(N) + 1, 0);
  k.sel_ok.assign(static_cast<size_t>(N) + 1, 0);
  k.sel_pass.assign(static_cast<size_t>(N) + 1, 0);
  k.sel.resize(static_cast<size_t>(N) + 1);
  k.rowmapof.assign(static_cast<size_t>(N) + 1, 0);
  k.colmapof.assign(static_cast<size_t>(N) + 1, 0);
  k.maxmaps = std::max<int32_t>(2, LICN / std::max(N, 1));

  MA30I::NDRPD = 0;
  MA30ST::MINIRN = 0;
  MA30ST::MINICN = LUPOS(1) - 1;
  MA30ST::RANKST = N;
  MA30ST::IRNCP = 0;
  MA30ST::ICNCP = 0;
  IFLAG = 0;
  U = std::max(0.0f, std::min(U, 0.9999f));

  k.fp = LUPOS(1);
  k.as = LUPOS(2);
  k.nactive = static_cast<int64_t>(LICN) - LUPOS(2) + 1;
  raise_minicn(static_cast<int64_t>(MA30ST::MINICN) + k.nactive);
  RSTART(1) = LUPOS(2);
  for (int32_t i = 1; i < N; ++i) RSTART(i + 1) = RSTART(i) + ROWLEN(i);

  bool irn_clear = false;
  k.first = 1;
  while (k.first <= N) {
    k.last = k.first;
    while (k.last < N && ROWPRM(k.last) > 0) ++k.last;
    ++k.block;
    k.nn = k.last - k.first + 1;
    k.blockend = k.last == N ? LICN : RSTART(k.last + 1) - 1;
    if (k.nn == 1) {
      if (!single_block(k, IFLAG, err)) {
        failed(err, "MA30AX");
        return;
      }
    } else {
      if (!irn_clear) {
        for (int32_t q = 1; q <= LIRN; ++q) IRN(q) = 0;
        irn_clear = true;
      }
      const bool ok = sparse_block(k, U, IFLAG, err);
      if (!ok || isfatal(err)) {
        failed(err, "MA30AX");
        return;
      }
      for (int32_t q = std::max(k.irnlow, 1); q <= LIRN; ++q) IRN(q) = 0;
    }
    k.first = k.last + 1;
    if (k.first <= N) k.as = RSTART(k.first);
  }

  if (IFLAG == -5) {  // the pivot sequence is complete, the factors are not
    LUPOS(2) = k.as;
    return;
  }

  // Column indices of the factors become pivot positions; lengths and
  // permutations go into pivot order.
  for (int32_t t = LUPOS(1); t < k.fp; ++t) ICN(t) = -CSTART(ICN(t));
  for (int32_t r = 1; r <= N; ++r) RNEXT(RPREV(r)) = ROWLEN(r);
  for (int32_t p = 1; p <= N; ++p) ROWLEN(p) = RNEXT(p);
  for (int32_t r = 1; r <= N; ++r) RNEXT(RPREV(r)) = LLEN(r);
  for (int32_t p = 1; p <= N; ++p) LLEN(p) = RNEXT(p);
  for (int32_t r = 1; r <= N; ++r) RNEXT(RPREV(r)) = std::abs(ROWPRM(r));
  for (int32_t p = 1; p <= N; ++p) ROWPRM(p) = ROWPRM(p) < 0 ? -RNEXT(p) : RNEXT(p);
  for (int32_t j = 1; j <= N; ++j) COLCNT(-CSTART(j)) = COLPRM(j);
  for (int32_t p = 1; p <= N; ++p) COLPRM(p) = COLCNT(p);
  ROWPRM(N) = std::abs(ROWPRM(N));
  LUPOS(2) = k.fp - 1;
}

}  // namespace qm
