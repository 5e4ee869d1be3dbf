// Pivot analysis of one sparse matrix by threshold Markowitz pivoting
// (MA50A), and the compression of its packed work files (MA50D).
//
// The analysis really eliminates, in single precision, keeping two packed
// files of the active submatrix: the column file (values in A, row indices
// in IRN, column j from IQ(j), COLCNT(j) entries) and the row file (column
// indices in JCN, row i from IP(i), ROWCNT(i) entries).  A free slot holds
// the index 0.  A list without entries has no storage: its start is 0, so
// that a compression never takes a stale start for the head of a live list.
// Rows and columns that have their final position carry it negated in IP and
// IQ.  Active columns (and, in full search mode, active rows) stand in doubly
// linked lists by entry count; a column (row) is in its list exactly when it
// is active and has entries, outside the elimination step itself.
//
// Finding one entry of a line (the pivot row's entry in each column it
// updates, the pivot column's entry in each row it leaves) would cost the
// length of the line, which on a dense row or column makes the analysis
// quadratic in the order.  Each entry's slot in the column file and its slot
// in the row file know each other (cross references, below), so an entry is
// found from either line without a search.  The update of the columns of
// the pivot row by the pivot column goes, at each step, the cheaper of two
// ways: by a scan of each column's entries (the rows of the pivot column
// marked), or, when the columns are much longer than the rows of the pivot
// column, through those rows' lists, which lead to the entries to update.
// Both change the same entries by the same operations, and the order of the
// entries in the files is the same, so the pivots, the factors and the
// counts do not depend on the way taken.  In the dense end the updates are
// held back and carried out later, each entry's in the same order
// (ma50_pending.hpp), and the parts of a step that touch separate lines run
// on worker threads (work_threads.hpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runctl/zeroed_buffer.hpp"
#include "sparse/blas.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/kept_storage.hpp"
#include "sparse/ma50_analyse.hpp"
#include "sparse/ma50_looked_runs.hpp"
#include "sparse/ma50_pending.hpp"
#include "sparse/ma50_update_kernel.hpp"
#include "sparse/take_in_pages.hpp"
#include "sparse/work_threads.hpp"

namespace qm {

namespace {

// MA50D when every slot before `first` is known to be used: those slots
// (and the lists starting there) stay where they are, so only the part from
// `first` on is swept.  The result is the same as a sweep from position 1.
// With `own` (a word per slot of this file, moved with the slots) the
// origin `org` of every list that moves is moved by as much.  The sweep
// looks for the ends of the runs of used slots and for the marked heads
// eight slots at a time where the processor can.
void compress_from(int32_t first, Arr<float> A, Arr<int32_t> IDX, Arr<int32_t> LISTBEG, int32_t NLISTS,
                   int32_t& FREEPOS, bool WITHVALS, uint32_t* own = nullptr, uint32_t* org = nullptr) {
  first = std::max(1, std::min(first, FREEPOS));
  // Mark the head of every live list from `first` on with its negated number.
  for (int32_t j = 1; j <= NLISTS; ++j) {
    const int32_t k = LISTBEG(j);
    if (k < first) continue;
    LISTBEG(j) = IDX(k);
    IDX(k) = -j;
  }
  // Runs of used slots move as blocks; the used slots before the first
  // free one stay where they are.
  int32_t* idx = IDX.at(1) - 1;
  float* a = WITHVALS ? A.at(1) - 1 : nullptr;
  int32_t to = first - 1;
  int32_t k = first;
  while (k < FREEPOS) {
    k = ma50k::next_used(idx, k, FREEPOS);
    if (k >= FREEPOS) break;
    const int32_t run = k;
    for (;;) {
      k = ma50k::next_free_or_head(idx, k, FREEPOS);
      if (k >= FREEPOS || idx[k] == 0) break;
      const int32_t j = -idx[k];
      idx[k] = LISTBEG(j);
      LISTBEG(j) = to + 1 + (k - run);
      if (org != nullptr) org[j] += static_cast<uint32_t>(LISTBEG(j)) - static_cast<uint32_t>(k);
      ++k;
    }
    const int32_t len = k - run;
    if (to + 1 != run) {
      std::memmove(idx + to + 1, idx + run, sizeof(int32_t) * static_cast<size_t>(len));
      if (a != nullptr) std::memmove(a + to + 1, a + run, sizeof(float) * static_cast<size_t>(len));
      if (own != nullptr) std::memmove(own + to + 1, own + run, sizeof(uint32_t) * static_cast<size_t>(len));
    }
    to += len;
  }
  if (to + 1 < FREEPOS) std::memset(idx + to + 1, 0, sizeof(int32_t) * static_cast<size_t>(FREEPOS - to - 1));
  FREEPOS = to + 1;
}

}  // namespace

Ma50Ways& ma50_ways() {
  static Ma50Ways w;
  return w;
}

Ma50Stats& ma50_stats() {
  static Ma50Stats st;
  return st;
}

Ma50Shortage& ma50_shortage() {
  static Ma50Shortage sh;
  return sh;
}

void MA50D(int32_t LA, Arr<float> A, Arr<int32_t> IDX, Arr<int32_t> LISTBEG, int32_t NLISTS,
           int32_t& FREEPOS, bool WITHVALS) {
  (void)LA;
  compress_from(1, A, IDX, LISTBEG, NLISTS, FREEPOS, WITHVALS);
}

namespace {

using sparse_diag::diag_line;
using sparse_diag::fmt_i;
using sparse_diag::fmt_r;

// An entry of a row of the pivot column found in a column of the pivot row:
// its column-file slot as an offset from the column's origin, and the
// offset of its row's entry in the pivot column.
struct Ma50Hit {
  uint32_t slot;
  int32_t off;
};

// A segment of the entries a step updates in column kk of the pivot row
// (from the column's begin-th entry, or its begin-th through the rows, len
// of them); the offsets in the pivot column of the rows it met (met of
// them) from `at` on in a list of the step.
struct Ma50Segment {
  int32_t kk, begin, len, at, met;
};

// The state of one analysis: the caller's arrays and the counters.
struct Ma50aState {
  int32_t M = 0, N = 0, LA = 0;
  Arr<float> A;
  Arr<int32_t> IRN, JCN, IQ, IP;
  Arr<int32_t> COLHEAD, ROWCNT, ROWPREV, ROWNEXT, ROWMARK, IFIRST, COLCNT, COLPREV, COLNEXT;
  Arr<int32_t> INFO;
  int32_t mode = 0;        // ICNTL(7): 0 any pivot, 1 diagonal only, 2 given sequence
  bool full = false;       // full Markowitz search (rows searched too)
  float droptol = 0.0f;    // CNTL(3); dropping only when > 0
  int32_t colfree = 1;     // first slot after the used part of the column file
  int32_t rowfree = 1;     // the same for the row file
  int32_t colhole = 1;     // no free slot of the column file lies before this one
  int32_t rowhole = 1;     // the same for the row file
  // On several threads the pages of the files' tables are taken in ahead
  // of the free pointers, `ahead` slots at a time (take_in_pages.hpp): up
  // to slot colready of the column file and rowready of the row file.  On
  // one thread, or once a file's tables are all taken in, never.
  int64_t colready = std::numeric_limits<int64_t>::max();
  int64_t rowready = std::numeric_limits<int64_t>::max();
  int64_t ahead = 0;
  int64_t active = 0;      // entries in the active submatrix
  int32_t L = 0;           // columns after L are held back
  int32_t nfront = 0;      // column positions given from the front
  int32_t nback = 0;       // positions given to held-back columns after L
  int32_t nrowpiv = 0;     // rows pivoted (positions from the front)
  int32_t rowlast = 0;     // next row position from the end
  int32_t minc = 1;        // smallest count worth searching
  int64_t factors = 0;     // sparse factor entries
  int64_t nopiv_drops = 0; // entries of columns eliminated without a pivot
  int32_t errunit = 0;     // units in use (0: none)
  int32_t diagunit = 0;
  // The rows of the pivot column met in the column being updated: hit(off)
  // is the stamp of that column update (a counter) for the row at offset
  // off of the pivot column, so that no pass is needed to clear the flags
  // again (ROWMARK keeps the offsets meanwhile).  Offset 0 is never a row.
  std::vector<int32_t> hit;  // 0..M
  int32_t tag = 0;
  // The values of the pivot column by offset (vq[0] = 0), which a
  // compression during the step may move in A.
  std::vector<float> vq;  // 0..M
  // The update through the rows of the pivot column: colpos(j) = 1 + the
  // place of column j in the pivot row (0: not in it); for the columns of
  // the pivot row, in order, the entries of the rows of the pivot column
  // found in them (uplist from upstart(c) to upstart(c+1)-1).
  std::vector<int32_t> colpos;   // 0..N
  std::vector<uint8_t> listed;   // by place in the pivot row: the column is listed
  std::vector<int32_t> upstart;  // 1..pivot row length + 1
  std::vector<Ma50Hit> uplist;
  // Cross references of the two files.  Each line has an origin (orgc(j)
  // for column j, orgr(i) for row i), moved by as much as the line when the
  // whole line moves (to the free pointer, down into free slots, in a
  // compression); cx(k) is the row-file slot of the entry in slot k of the
  // column file as an offset from its row's origin, rx(r) the column-file
  // slot of the entry in slot r of the row file as an offset from its
  // column's origin.  So a line that moves as a whole takes its words along
  // (cx and rx move with the slots) and nothing in the other file changes;
  // only an entry that moves within its line (the last one into a gap)
  // updates its partner.  Any entry is found from either file without a
  // search.  Unsigned: the offsets wrap around, a slot is origin + offset
  // mod 2^32.
  std::unique_ptr<uint32_t[]> cxs, rxs;
  uint32_t* cx = nullptr;  // 1..LA
  uint32_t* rx = nullptr;  // 1..LA
  std::vector<uint32_t> orgc, orgr;  // 1..N, 1..M
  // The updates held back in the dense end, and per column of the pivot
  // row (by its place) what the first part of a step finds: the value the
  // step leaves in the slot it frees, the multiplier, the rows of the pivot
  // column the column holds.
  ma50k::Pending lazy;
  std::vector<float> lefts, mults;
  std::vector<int32_t> nhits, cnts;  // and the column's count before the step
  // The columns of a step updated at once (update_at_once): per part of the
  // pivot row the rows of the pivot column met (a bit per offset) and the
  // fill-in offsets of its columns, column kk's from fillat(kk) on.
  std::vector<std::vector<uint64_t>> partseen;
  std::vector<std::vector<int32_t>> partfills;
  std::vector<int32_t> nfills;  // per column of the pivot row
  // update_in_segments: the segments (column kk's from segat(kk) on) and
  // the rows they met.
  std::vector<Ma50Segment> segs;
  std::vector<int32_t> segat, segrows;
  std::vector<uint8_t> newlisted;    // the step puts the column on the list of columns with records
  // The other rows of the pivot column when they are few (nfew of them,
  // else nfew = 0), which the column updates compare rows with, and the
  // offsets of the entries a column update met (per part of the pivot row
  // in update_at_once).
  std::vector<int32_t> fewrows, met;
  int32_t nfew = 0;
  std::vector<std::vector<int32_t>> partmet;
  int32_t threads = 1;
  int32_t chunk = 256;  // lines taken at once on a thread (kChunk)
  std::vector<int32_t> chunkhole, chunkmax;  // per chunk of a loop done at once
  std::vector<int64_t> chunksum;
  // The fill-in rows of the columns of the pivot row (offsets in the pivot
  // column): column kk's from fillat(kk) to fillat(kk+1)-1 of filloff.
  std::vector<int32_t> fillat, filloff, fillcols;
  std::vector<int32_t> fewfill, manyfills;  // kFewFills per column of row p; columns with more
  // Row p's entries that left their columns early (by place in row p), and
  // the runs of slots the columns making room look at: by first slot, with
  // the largest last slot of the runs up to each (see LookedRuns).
  std::vector<uint8_t> taken;
  LookedRuns looked;
  // 1-based pointers to the column file and the column starts and counts
  // (and the births of the updates held back, null when none are).
  float* a1() const { return A.data() - 1; }
  int8_t* born1() { return lazy.on() ? lazy.born() : nullptr; }  // (null with the dense copy too)
  const int32_t* irn1() const { return IRN.data() - 1; }
  const int32_t* iq1() const { return IQ.data() - 1; }
  const int32_t* colcnt1() const { return COLCNT.data() - 1; }
};

// Carries out the updates held back for column j.
void col_current(Ma50aState& s, int32_t j) {
  if (!s.lazy.on() || !s.lazy.behind(j)) return;
  const int32_t cnt = s.COLCNT(j);
  s.lazy.flush(j, s.a1(), s.irn1(), cnt > 0 ? s.IQ(j) : 0, cnt);
}

void all_current(Ma50aState& s) {
  if (s.lazy.on()) s.lazy.flush_all(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);
}

void raise(Arr<int32_t> INFO, int64_t v) {
  if (v > INFO(3)) INFO(3) = static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

// --- count lists ---------------------------------------------------------
void col_link(Ma50aState& s, int32_t j) {
  const int32_t c = s.COLCNT(j);
  const int32_t h = s.COLHEAD(c);
  s.COLPREV(j) = 0;
  s.COLNEXT(j) = h;
  if (h != 0) s.COLPREV(h) = j;
  s.COLHEAD(c) = j;
}

void col_unlink(Ma50aState& s, int32_t j) {
  const int32_t pv = s.COLPREV(j), nx = s.COLNEXT(j);
  if (pv != 0) {
    s.COLNEXT(pv) = nx;
  } else {
    s.COLHEAD(s.COLCNT(j)) = nx;
  }
  if (nx != 0) s.COLPREV(nx) = pv;
}

void row_link(Ma50aState& s, int32_t i) {
  const int32_t c = s.ROWCNT(i);
  const int32_t h = s.IFIRST(c);
  s.ROWPREV(i) = 0;
  s.ROWNEXT(i) = h;
  if (h != 0) s.ROWPREV(h) = i;
  s.IFIRST(c) = i;
}

void row_unlink(Ma50aState& s, int32_t i) {
  const int32_t pv = s.ROWPREV(i), nx = s.ROWNEXT(i);
  if (pv != 0) {
    s.ROWNEXT(pv) = nx;
  } else {
    s.IFIRST(s.ROWCNT(i)) = nx;
  }
  if (nx != 0) s.ROWPREV(nx) = pv;
}

// --- positions -------------------------------------------------------------
// The final position of a column: from the front when it is not held back,
// else the next one after L; when the front counter reaches L it jumps over
// the held-back positions already given and nothing is held back any more.
int32_t col_position(Ma50aState& s, int32_t j) {
  int32_t pos;
  if (j <= s.L) {
    pos = ++s.nfront;
    if (s.nfront == s.L && s.L < s.N) {
      s.nfront += s.nback;
      s.nback = 0;
      s.L = s.N;
    }
  } else {
    pos = s.L + (++s.nback);
  }
  return pos;
}

// A row left without entries takes the next position from the end.
void row_to_end(Ma50aState& s, int32_t i) {
  s.IP(i) = -s.rowlast;
  --s.rowlast;
}

// The row-file slot of the entry (i, .) in column-file slot k, and the
// column-file slot of the entry (., j) in row-file slot r.
[[gnu::always_inline]] inline int32_t row_slot(const Ma50aState& s, int32_t i, int32_t k) {
  return static_cast<int32_t>(s.orgr[static_cast<size_t>(i)] + s.cx[k]);
}

[[gnu::always_inline]] inline int32_t col_slot(const Ma50aState& s, int32_t j, int32_t r) {
  return static_cast<int32_t>(s.orgc[static_cast<size_t>(j)] + s.rx[r]);
}

// Entry (i, j) is in column-file slot k and row-file slot r.
[[gnu::always_inline]] inline void link_slots(Ma50aState& s, int32_t i, int32_t j, int32_t k, int32_t r) {
  s.cx[k] = static_cast<uint32_t>(r) - s.orgr[static_cast<size_t>(i)];
  s.rx[r] = static_cast<uint32_t>(k) - s.orgc[static_cast<size_t>(j)];
}

// An entry leaving its line (column or row `line`) from slot k, with what
// the leaving reads: the line's last slot e and, when e != k, the entry
// there, which moves into the gap: its index `moved` (a row for a column,
// a column for a row), its cross reference x and the origin of its line in
// the other file.  The reads come first and the writes after, so that the
// leavings of many lines, which touch separate words, can have their reads
// (nearly all of them misses of the caches) under way together.
struct Leaving {
  int32_t line, k, e, moved;
  uint32_t x, org;
};

// The reads of a column's (a row's) leaving, in two parts: the entry that
// moves, then the origin of its row (column).
[[gnu::always_inline]] inline void col_leaving_entry(const Ma50aState& s, Leaving& l) {
  l.moved = s.IRN(l.e);
  l.x = s.cx[l.e];
}
[[gnu::always_inline]] inline void row_leaving_entry(const Ma50aState& s, Leaving& l) {
  l.moved = s.JCN(l.e);
  l.x = s.rx[l.e];
}
[[gnu::always_inline]] inline void col_leaving_origin(const Ma50aState& s, Leaving& l) {
  if (l.e != l.k) l.org = s.orgr[static_cast<size_t>(l.moved)];
}
[[gnu::always_inline]] inline void row_leaving_origin(const Ma50aState& s, Leaving& l) {
  if (l.e != l.k) l.org = s.orgc[static_cast<size_t>(l.moved)];
}

// Offset of the first v among p[0..n-1], or n when there is none.  Eight
// indices are compared at a time (no early exit inside a group), which the
// compiler turns into vector compares: the lines searched are long.
[[gnu::always_inline]] inline int32_t find_index(const int32_t* p, int32_t n, int32_t v) {
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const bool any = (p[k] == v) | (p[k + 1] == v) | (p[k + 2] == v) | (p[k + 3] == v) | (p[k + 4] == v) |
                     (p[k + 5] == v) | (p[k + 6] == v) | (p[k + 7] == v);
    if (any) break;
  }
  for (; k < n; ++k)
    if (p[k] == v) return k;
  return n;
}

// Moves n slots of a file (values a and births b when not null, indices
// idx, cross references x; 1-based) from slot `from` to slot `to`; the
// ranges may overlap.
void move_slots(float* a, int8_t* b, int32_t* idx, uint32_t* x, int32_t from, int32_t to, int32_t n) {
  if (n <= 0 || from == to) return;
  const size_t len = static_cast<size_t>(n);
  if (a != nullptr) std::memmove(a + to, a + from, sizeof(float) * len);
  if (b != nullptr) std::memmove(b + to, b + from, len);
  std::memmove(idx + to, idx + from, sizeof(int32_t) * len);
  std::memmove(x + to, x + from, sizeof(uint32_t) * len);
}

// --- taking in the files' pages ahead of their free pointers ----------------
// A table of a file: slot 1 at `first`, `width` bytes a slot.
struct FileTable {
  void* first;
  size_t width;
};

// The next pages of a file's n tables (at most kFileTables), from slot
// `ready` up to `ahead` slots past its free pointer.
constexpr int32_t kFileTables = 4;
void take_in_file(const Ma50aState& s, int64_t& ready, int32_t free_ptr, const FileTable* tables, int32_t n) {
  const int64_t from = ready, to = std::min(int64_t{s.LA} + 1, int64_t{free_ptr} + s.ahead);
  ready = to > s.LA ? std::numeric_limits<int64_t>::max() : to;
  if (to <= from) return;
  pages::Span sp[kFileTables];
  for (int32_t t = 0; t < n; ++t)
    sp[t] = {static_cast<char*>(tables[t].first) + static_cast<size_t>(from - 1) * tables[t].width,
             static_cast<size_t>(to - from) * tables[t].width};
  pages::take_in(sp, n, s.threads);
}

void take_in_cols(Ma50aState& s) {
  FileTable t[kFileTables] = {
      {s.A.data(), sizeof(float)}, {s.IRN.data(), sizeof(int32_t)}, {s.cx + 1, sizeof(uint32_t)}};
  int32_t n = 3;
  if (int8_t* const born = s.born1()) t[n++] = {born + 1, 1};  // the slots' births too, while they are kept
  take_in_file(s, s.colready, s.colfree, t, n);
}
void take_in_rows(Ma50aState& s) {
  const FileTable t[2] = {{s.JCN.data(), sizeof(int32_t)}, {s.rx + 1, sizeof(uint32_t)}};
  take_in_file(s, s.rowready, s.rowfree, t, 2);
}

// After a free pointer moves on: the next pages when it has come within
// half of `ahead` of those taken in.
[[gnu::always_inline]] inline void col_pages(Ma50aState& s) {
  if (int64_t{s.colfree} + s.ahead / 2 > s.colready) take_in_cols(s);
}
[[gnu::always_inline]] inline void row_pages(Ma50aState& s) {
  if (int64_t{s.rowfree} + s.ahead / 2 > s.rowready) take_in_rows(s);
}

// --- the row file ------------------------------------------------------------
// Removes the entry in slot k of row i's list (the last index moves into
// the gap): the writes, once the leaving's words are read (see Leaving).
// Touches only row i's slots and the cross reference of the entry moved, so
// rows can be done at once.
[[gnu::always_inline]] inline void row_take_out(Ma50aState& s, const Leaving& l) {
  s.JCN(l.k) = l.moved;
  s.JCN(l.e) = 0;
  if (l.e != l.k) {
    s.rx[l.k] = l.x;
    s.cx[l.org + l.x] = static_cast<uint32_t>(l.k) - s.orgr[static_cast<size_t>(l.line)];
  }
  if (--s.ROWCNT(l.line) == 0) s.IP(l.line) = 0;
}

// The first of a row's leaving: its slot k and its last.
[[gnu::always_inline]] inline Leaving row_leaving(const Ma50aState& s, int32_t i, int32_t k) {
  return Leaving{i, k, s.IP(i) + s.ROWCNT(i) - 1, 0, 0, 0};
}

// The whole of it, one read after the other; returns the slot freed (the
// row's last).
[[gnu::always_inline]] inline int32_t row_take_out(Ma50aState& s, int32_t i, int32_t k) {
  Leaving l = row_leaving(s, i, k);
  row_leaving_entry(s, l);
  row_leaving_origin(s, l);
  row_take_out(s, l);
  return l.e;
}

[[gnu::always_inline]] inline void row_remove_at(Ma50aState& s, int32_t i, int32_t k) {
  s.rowhole = std::min(s.rowhole, row_take_out(s, i, k));
}

// Adds column j to row i, the entry being in slot `cslot` of the column
// file; false (-3) when the row file cannot hold it.
bool row_add(Ma50aState& s, int32_t i, int32_t j, int32_t cslot) {
  const int32_t cnt = s.ROWCNT(i);
  if (cnt > 0) {
    const int32_t b = s.IP(i), e = b + cnt - 1;
    int32_t at = 0;
    if (e + 1 < s.rowfree && s.JCN(e + 1) == 0) {
      at = e + 1;
    } else if (e + 1 == s.rowfree && s.rowfree <= s.LA) {
      at = e + 1;
      ++s.rowfree;
      row_pages(s);
    } else if (b > 1 && s.JCN(b - 1) == 0) {
      at = b - 1;
      s.IP(i) = b - 1;
    }
    if (at != 0) {
      s.JCN(at) = j;
      link_slots(s, i, j, cslot, at);
      ++s.ROWCNT(i);
      return true;
    }
  }
  // Copy the row to the free pointer and append there.
  if (int64_t{s.rowfree} + cnt > s.LA) {
    const int32_t first = s.rowhole;
    compress_from(first, s.A, s.JCN, s.IP, s.M, s.rowfree, false, s.rx, s.orgr.data());
    s.rowhole = s.rowfree;
    ++s.INFO(2);
    if (int64_t{s.rowfree} + cnt > s.LA) {
      raise(s.INFO, int64_t{s.rowfree} + cnt);
      return false;
    }
  }
  const int32_t to = s.rowfree;
  if (cnt > 0) {
    const int32_t b = s.IP(i);
    move_slots(nullptr, nullptr, s.JCN.data() - 1, s.rx, b, to, cnt);  // to > the row's end
    std::memset(s.JCN.at(b), 0, sizeof(int32_t) * static_cast<size_t>(cnt));
    s.orgr[static_cast<size_t>(i)] += static_cast<uint32_t>(to) - static_cast<uint32_t>(b);
    s.rowhole = std::min(s.rowhole, b);
  }
  s.JCN(to + cnt) = j;
  link_slots(s, i, j, cslot, to + cnt);
  s.IP(i) = to;
  s.ROWCNT(i) = cnt + 1;
  s.rowfree = to + cnt + 1;
  row_pages(s);
  return true;
}

// --- the column file -----------------------------------------------------------
// Makes room for f more entries at the end of column j; false (-3) when the
// column file cannot hold them.  The reserved slots are marked free: those
// that dropped fill-ins leave unused must not look like entries (slots from
// the free pointer on hold whatever was there before).
bool col_room(Ma50aState& s, int32_t j, int32_t f) {
  const int32_t cnt = s.COLCNT(j);
  if (cnt > 0) {
    const int32_t b = s.IQ(j), e = b + cnt - 1;
    // Free slots directly after the column (everything from the free
    // pointer on is free).
    int32_t after = 0;
    for (int32_t k = e + 1; k <= s.LA && after < f; ++k) {
      if (k < s.colfree && s.IRN(k) != 0) break;
      ++after;
    }
    if (after >= f) {
      for (int32_t k = e + 1; k <= e + f; ++k) s.IRN(k) = 0;
      s.colhole = std::min(s.colhole, e + 1);
      s.colfree = std::max(s.colfree, e + f + 1);
      col_pages(s);
      return true;
    }
    int32_t before = 0;
    for (int32_t k = b - 1; k >= 1 && before < f - after; --k) {
      if (s.IRN(k) != 0) break;
      ++before;
    }
    if (before + after >= f) {
      const int32_t nb = b - before;
      move_slots(s.a1(), s.born1(), s.IRN.data() - 1, s.cx, b, nb, cnt);
      s.orgc[static_cast<size_t>(j)] += static_cast<uint32_t>(nb) - static_cast<uint32_t>(b);
      std::memset(s.IRN.at(nb + cnt), 0, sizeof(int32_t) * static_cast<size_t>(f));
      s.colhole = std::min(s.colhole, nb);
      s.IQ(j) = nb;
      s.colfree = std::max(s.colfree, nb + cnt + f);
      col_pages(s);
      return true;
    }
  }
  if (int64_t{s.colfree} + cnt + f - 1 > s.LA) {
    const int32_t first = s.colhole;
    all_current(s);  // the compression moves values and leaves them behind
    compress_from(first, s.A, s.IRN, s.IQ, s.N, s.colfree, true, s.cx, s.orgc.data());
    // Every entry now has all records (but this step's): none is newer.
    if (s.born1() != nullptr)
      std::memset(s.born1() + first, ma50k::Pending::kOlder, static_cast<size_t>(s.colfree - first));
    s.colhole = s.colfree;
    ++s.INFO(2);
    if (int64_t{s.colfree} + cnt + f - 1 > s.LA) {
      raise(s.INFO, int64_t{s.colfree} + cnt + f - 1);
      return false;
    }
  }
  const int32_t to = s.colfree;
  if (cnt > 0) {
    col_current(s, j);  // its old slots keep the values
    const int32_t b = s.IQ(j);
    move_slots(s.a1(), s.born1(), s.IRN.data() - 1, s.cx, b, to, cnt);  // to > the column's end
    std::memset(s.IRN.at(b), 0, sizeof(int32_t) * static_cast<size_t>(cnt));
    s.orgc[static_cast<size_t>(j)] += static_cast<uint32_t>(to) - static_cast<uint32_t>(b);
    s.colhole = std::min(s.colhole, b);
  }
  if (f > 0) std::memset(s.IRN.data() + (to + cnt - 1), 0, sizeof(int32_t) * static_cast<size_t>(f));
  s.colhole = std::min(s.colhole, to);
  s.IQ(j) = to;
  s.colfree = to + cnt + f;
  col_pages(s);
  return true;
}

// Removes the entry at position k of column j (the column's last entry
// moves into the gap; its value too unless `value` is false, for a column
// whose slots get every value from the dense copy before anything reads
// them): the writes, once the leaving's words are read.  Touches only
// column j's slots and the cross reference of the entry moved, so columns
// can be done at once.
[[gnu::always_inline]] inline void col_take_out(Ma50aState& s, const Leaving& l, bool value) {
  if (value) s.A(l.k) = s.A(l.e);
  s.IRN(l.k) = l.moved;
  s.IRN(l.e) = 0;
  if (l.e != l.k) {
    s.cx[l.k] = l.x;
    s.rx[l.org + l.x] = static_cast<uint32_t>(l.k) - s.orgc[static_cast<size_t>(l.line)];
    if (int8_t* const born = s.born1()) born[l.k] = born[l.e];
  }
  if (--s.COLCNT(l.line) == 0) s.IQ(l.line) = 0;
}

// The first of a column's leaving, and the whole of it (returning the slot
// freed, the column's last).
[[gnu::always_inline]] inline Leaving col_leaving(const Ma50aState& s, int32_t j, int32_t k) {
  return Leaving{j, k, s.IQ(j) + s.COLCNT(j) - 1, 0, 0, 0};
}

[[gnu::always_inline]] inline int32_t col_take_out(Ma50aState& s, int32_t j, int32_t k, bool value = true) {
  Leaving l = col_leaving(s, j, k);
  col_leaving_entry(s, l);
  col_leaving_origin(s, l);
  col_take_out(s, l, value);
  return l.e;
}

[[gnu::always_inline]] inline void col_remove_at(Ma50aState& s, int32_t j, int32_t k, bool value = true) {
  s.colhole = std::min(s.colhole, col_take_out(s, j, k, value));
}

// Row p's entry (in row-file slot rp) leaves column j, where the step has
// worked out its values beforehand: the slot it frees gets `left`, the
// value the step leaves there.  With `lagging` the column's values in its
// slots are behind the dense copy, which gives them all back (by their
// rows) before anything reads them: the value of the entry that moves is
// not carried along (it would be overwritten unread), which spares a read
// that misses the caches for nearly every column of a step in the dense
// front.
void leave_column(Ma50aState& s, int32_t j, int32_t rp, float left, bool lagging = false) {
  const int32_t last = s.IQ(j) + s.COLCNT(j) - 1;
  col_remove_at(s, j, col_slot(s, j, rp), !lagging);
  s.A(last) = left;
}

// Row p's entries (in row-file slots pb + kk for kk in [from, to)) leave
// their columns, as leave_column does one by one, with lefts[kk] the value
// each step leaves in the slot it frees and lag(kk) whether the column's
// values lag behind the dense copy.  For a step that adds no fill-ins, where
// nothing else moves a column's slots or a row's origin in between.  The
// columns are taken in stages over a batch (see Leaving): the words that
// lead to their slots, the slots' words, the moved entries' row origins,
// then the writes.  Returns the first slot freed.
template <class Lag>
int32_t leave_columns_staged(Ma50aState& s, int32_t pb, int32_t from, int32_t to, const Lag& lag) {
  constexpr int32_t kBatch = 64;
  Leaving ls[kBatch];
  int32_t hole = std::numeric_limits<int32_t>::max();
  for (int32_t b0 = from; b0 < to; b0 += kBatch) {
    const int32_t n = std::min(kBatch, to - b0);
    for (int32_t t = 0; t < n; ++t) {
      const int32_t j = s.JCN(pb + b0 + t);
      ls[t] = col_leaving(s, j, col_slot(s, j, pb + b0 + t));
    }
    for (int32_t t = 0; t < n; ++t) {
      col_leaving_entry(s, ls[t]);
      __builtin_prefetch(s.IRN.data() + (ls[t].k - 1), 1);
      __builtin_prefetch(s.cx + ls[t].k, 1);
      __builtin_prefetch(s.A.data() + (ls[t].e - 1), 1);
    }
    for (int32_t t = 0; t < n; ++t) {
      col_leaving_origin(s, ls[t]);
      if (ls[t].e != ls[t].k) __builtin_prefetch(s.rx + (ls[t].org + ls[t].x), 1);
    }
    for (int32_t t = 0; t < n; ++t) {
      col_take_out(s, ls[t], !lag(b0 + t));
      hole = std::min(hole, ls[t].e);
      s.A(ls[t].e) = s.lefts[static_cast<size_t>(b0 + t)];
    }
  }
  return hole;
}

float col_amax(Ma50aState& s, int32_t j) {
  col_current(s, j);
  const int32_t cnt = s.COLCNT(j);
  if (cnt < 1) return 0.0f;
  const float* a = s.A.at(s.IQ(j));
  return std::fabs(a[blas::ISAMAX(cnt, a, 1) - 1]);
}

// Position in column j of its entry in row i, 0 when there is none: found
// in the shorter of the two lines (a row's entry leads to the column slot
// through its cross reference).
int32_t col_find(Ma50aState& s, int32_t j, int32_t i) {
  const int32_t n = s.COLCNT(j);
  if (n < 1) return 0;
  // (The diagonal search asks for row j of column j, which may exceed M.)
  const int32_t rn = i <= s.M ? s.ROWCNT(i) : 0;
  if (rn > 0 && rn < n) {
    const int32_t b = s.IP(i);
    const int32_t k = find_index(s.JCN.data() + (b - 1), rn, j);
    return k < rn ? col_slot(s, j, b + k) : 0;
  }
  if (i > s.M) return 0;
  const int32_t b = s.IQ(j);
  const int32_t k = find_index(s.IRN.data() + (b - 1), n, i);
  return k < n ? b + k : 0;
}

// --- one elimination ---------------------------------------------------------
// A new stamp for the rows updated in one column (the stamps start afresh
// before the counter would overflow).
int32_t next_tag(Ma50aState& s) {
  if (s.tag == std::numeric_limits<int32_t>::max()) {
    std::fill(s.hit.begin(), s.hit.end(), 0);
    s.tag = 0;
  }
  return ++s.tag;
}

// -3 in the middle of a column update: the marks are left as the step had
// them at that moment, the rows of column q already updated in this column
// with their marks negated (the caller's view of ROWMARK on an error return).
bool fail_marks(Ma50aState& s, int32_t q, int32_t p, int32_t tag) {
  for (int32_t off = 2; off <= s.COLCNT(q); ++off) {
    const int32_t i = s.IRN(s.IQ(q) + off - 1);
    if (i != p && s.hit[static_cast<size_t>(off)] == tag) s.ROWMARK(i) = -s.ROWMARK(i);
  }
  return false;
}

// -3 while adding the fill-ins of a column whose rows of column q were all
// updated but those at offsets offs[0..f-1].
bool fail_in_column(Ma50aState& s, int32_t q, int32_t p, const int32_t* offs, int32_t f) {
  const int32_t tag = next_tag(s);
  for (int32_t off = 2; off <= s.COLCNT(q); ++off) s.hit[static_cast<size_t>(off)] = tag;
  for (int32_t t = 0; t < f; ++t) s.hit[static_cast<size_t>(offs[t])] = 0;
  return fail_marks(s, q, p, tag);
}

// The entries that the update through the rows of the pivot column q
// changes, by the columns of the pivot row p longer than `longer` (listed):
// read from the lists of the rows of column q (column q is no longer in
// them), so that updating a long column for a short pivot column costs the
// rows' lengths, not the column's.  The list of the c-th column of row p runs from upstart(c-1) to
// upstart(c)-1 (upstart(0) = 0).  Offsets from the columns' origins stay
// right while a column moves as a whole; the one entry that moves within
// its column before the update (the last, into the gap of row p's entry)
// is seen to by the caller.
void list_updates(Ma50aState& s, int32_t q, int32_t p, int32_t longer) {
  const int32_t pb = s.IP(p), pcnt = s.ROWCNT(p);
  const int32_t qb = s.IQ(q), qcnt = s.COLCNT(q);
  const int32_t* const jcn = s.JCN.data() - 1;
  const int32_t* const irn = s.IRN.data() - 1;
  int32_t* const colpos = s.colpos.data();
  s.listed.resize(static_cast<size_t>(pcnt));
  for (int32_t kk = 0; kk < pcnt; ++kk) {
    const int32_t j = jcn[pb + kk];
    const bool in = s.COLCNT(j) > longer;
    s.listed[static_cast<size_t>(kk)] = in ? 1 : 0;
    if (in) colpos[j] = kk + 1;
  }
  s.upstart.assign(static_cast<size_t>(pcnt) + 2, 0);
  int32_t* const st = s.upstart.data();
  for (int32_t off = 2; off <= qcnt; ++off) {
    const int32_t i = irn[qb + off - 1];
    const int32_t b = s.IP(i), e = b + s.ROWCNT(i);
    for (int32_t r = b; r < e; ++r) {
      const int32_t c = colpos[jcn[r]];
      if (c != 0) ++st[c + 1];
    }
  }
  for (int32_t c = 2; c <= pcnt + 1; ++c) st[c] += st[c - 1];
  s.uplist.resize(static_cast<size_t>(st[pcnt + 1]));
  Ma50Hit* const list = s.uplist.data();
  for (int32_t off = 2; off <= qcnt; ++off) {
    const int32_t i = irn[qb + off - 1];
    const int32_t b = s.IP(i), e = b + s.ROWCNT(i);
    for (int32_t r = b; r < e; ++r) {
      const int32_t c = colpos[jcn[r]];
      if (c != 0) list[st[c]++] = Ma50Hit{s.rx[r], off};
    }
  }
  for (int32_t kk = 0; kk < pcnt; ++kk) colpos[jcn[pb + kk]] = 0;
}

// Lines of a pivot column or row taken at once on a thread (and the
// shortest done on several threads: four chunks); bit-set words worth
// sharing out.
constexpr int32_t kChunk = 256;
constexpr int64_t kShareWords = int64_t{1} << 16;

// Fill-in rows of a column found with its count when there are this few.
constexpr int32_t kFewFills = 32;

// Lines met at random are asked for this many ahead.
constexpr int32_t kAhead = 16;

// A line's start and count (IP and ROWCNT of a row, IQ and COLCNT of a
// column) and its origin.
void prefetch_line(const Arr<int32_t>& start, const Arr<int32_t>& count, const std::vector<uint32_t>& org,
                   int32_t i) {
  __builtin_prefetch(start.data() + (i - 1));
  __builtin_prefetch(count.data() + (i - 1));
  __builtin_prefetch(org.data() + i);
}

// Slots k and e of a file (indices, values when not null, cross
// references of e), to be written.
void prefetch_slots(const Arr<int32_t>& idx, const float* vals, const uint32_t* x, int32_t k, int32_t e) {
  __builtin_prefetch(idx.data() + (k - 1), 1);
  __builtin_prefetch(idx.data() + (e - 1), 1);
  if (vals != nullptr) {
    __builtin_prefetch(vals + (k - 1), 1);
    __builtin_prefetch(vals + (e - 1), 1);
  }
  __builtin_prefetch(x + e, 1);
}

void prefetch_col(const Ma50aState& s, int32_t j) { prefetch_line(s.IQ, s.COLCNT, s.orgc, j); }

// Column j's words in the count lists, to be written; with `neighbours`
// (once those are at hand) the words of the columns before and after it
// that taking it out of its list writes.
void prefetch_col_links(const Ma50aState& s, int32_t j, bool neighbours) {
  const int32_t* const prev = s.COLPREV.data() - 1;
  const int32_t* const next = s.COLNEXT.data() - 1;
  if (!neighbours) {
    __builtin_prefetch(prev + j, 1);
    __builtin_prefetch(next + j, 1);
    __builtin_prefetch(s.COLCNT.data() + (j - 1));
    return;
  }
  if (prev[j] != 0) __builtin_prefetch(next + prev[j], 1);
  if (next[j] != 0) __builtin_prefetch(prev + next[j], 1);
}

// Column j's slots of its entry in row-file slot r and of its last entry.
void prefetch_col_slots(const Ma50aState& s, int32_t j, int32_t r) {
  prefetch_slots(s.IRN, s.A.data(), s.cx, col_slot(s, j, r), s.IQ(j) + s.COLCNT(j) - 1);
}

// The update through the rows of the pivot column pays when the columns of
// the pivot row hold this many times more entries than its rows (and the
// lists stay below a bound on their memory); for the long columns alone
// (longer than kLongCol times the pivot column) when they hold twice as
// many.
constexpr int64_t kRowsGain = 3;
constexpr int64_t kRowsMaxList = int64_t{1} << 22;
constexpr int32_t kLongCol = 8;

// Appends the f fill-ins of column j after its update with multiplier
// `mult`: the rows of column q at offsets offs[0..f-1] (increasing), which
// column j does not hold.  False on -3.
bool add_fills(Ma50aState& s, int32_t q, int32_t j, const int32_t* offs, int32_t f, float mult) {
  const float* const vq = s.vq.data();
  s.active += f;
  raise(s.INFO, s.active + s.COLCNT(j));
  if (!col_room(s, j, f)) return false;
  for (int32_t t = 0; t < f; ++t) {
    const int32_t off = offs[t];
    const int32_t i = s.IRN(s.IQ(q) + off - 1);
    const float v = mult * vq[off];
    if (s.droptol > 0.0f && std::fabs(v) < s.droptol) {
      ++s.INFO(6);
      --s.active;
      continue;
    }
    raise(s.INFO, int64_t{s.ROWCNT(i)} + s.active + 1);
    const int32_t e = s.IQ(j) + s.COLCNT(j);
    s.A(e) = v;
    s.IRN(e) = i;
    ++s.COLCNT(j);
    // (With the updates held back the step has put the fill-ins in the
    // column's bit set already.)
    if (s.lazy.on()) s.lazy.born_in_step(j, e);
    if (!row_add(s, i, j, e)) return false;
  }
  // Slots reserved for fill-ins that were dropped stay free.
  return true;
}

// Steps before the dense end with at least this many entries to update (in
// the columns of the pivot row, or through the rows) update them at once,
// a short pivot row's columns in segments of kSegment entries.
constexpr int64_t kAtOnceEntries = int64_t{1} << 15;
constexpr int32_t kSegment = 4096;

// update_at_once for a pivot row of few columns: the entries to update of
// each column (by its scan, or through the rows) in segments on the
// threads, each segment listing the rows of column q it met; then column
// after column the fill-in rows found from those lists.
bool update_in_segments(Ma50aState& s, int32_t q, int32_t p, int32_t longer) {
  const int32_t qcnt = s.COLCNT(q), others = qcnt - 1, pcnt = s.ROWCNT(p);
  const float apq = s.A(s.IQ(q));
  const float* const vq = s.vq.data();
  const int32_t* const mark = s.ROWMARK.data() - 1;
  const int32_t pb = s.IP(p);
  const int32_t seglen = s.chunk < kChunk ? 4 * s.chunk : kSegment;
  s.lefts.resize(static_cast<size_t>(pcnt));
  s.mults.resize(static_cast<size_t>(pcnt));
  s.segat.resize(static_cast<size_t>(pcnt) + 1);
  s.segs.clear();
  int64_t room = 0;
  for (int32_t kk = 0; kk < pcnt; ++kk) {
    const int32_t j = s.JCN(pb + kk);
    const int32_t kpj = col_slot(s, j, pb + kk), last = s.IQ(j) + s.COLCNT(j) - 1;
    s.mults[static_cast<size_t>(kk)] = -s.A(kpj) / apq;
    // Freeing the slot leaves in it the value before the update (row p's
    // entry is not in a row of column q: its mark is 0).
    s.lefts[static_cast<size_t>(kk)] = s.A(last);
    const bool listed = longer >= 0 && s.listed[static_cast<size_t>(kk)] != 0;
    const int32_t n =
        listed ? s.upstart[static_cast<size_t>(kk) + 1] - s.upstart[static_cast<size_t>(kk)] : s.COLCNT(j);
    s.segat[static_cast<size_t>(kk)] = static_cast<int32_t>(s.segs.size());
    for (int32_t b = 0; b < n; b += seglen) {
      const int32_t len = std::min(seglen, n - b);
      s.segs.push_back({kk, b, len, static_cast<int32_t>(room), 0});
      room += std::min(len, others);
    }
  }
  s.segat[static_cast<size_t>(pcnt)] = static_cast<int32_t>(s.segs.size());
  kept::at_least(s.segrows, static_cast<size_t>(room));
  workers::run(s.threads, static_cast<int32_t>(s.segs.size()), [&](int32_t t) {
    Ma50Segment& g = s.segs[static_cast<size_t>(t)];
    const int32_t kk = g.kk;
    const int32_t j = s.JCN(pb + kk);
    const float mult = s.mults[static_cast<size_t>(kk)];
    float* const a = s.a1();
    int32_t* const out = s.segrows.data() + g.at;
    int32_t n = 0;
    if (longer >= 0 && s.listed[static_cast<size_t>(kk)] != 0) {
      // Row p's entry is still in its slot, so the offsets lead to the
      // entries themselves.
      const uint32_t org = s.orgc[static_cast<size_t>(j)];
      const Ma50Hit* h = s.uplist.data() + s.upstart[static_cast<size_t>(kk)] + g.begin;
      for (const Ma50Hit* const hend = h + g.len; h != hend; ++h) {
        const int32_t k = static_cast<int32_t>(org + h->slot);
        a[k] = a[k] + mult * vq[h->off];
        out[n++] = h->off;
      }
    } else {
      const int32_t b = s.IQ(j) + g.begin;
      const int32_t* const irn = s.irn1();
      // (out has room for the rows of column q the segment can hold.)
      n = ma50k::update_column(a + b, irn + b, g.len, mark, vq, mult, ma50_ways().vectors, s.fewrows.data(), s.nfew,
                               out);
    }
    g.met = n;
  });
  for (int32_t kk = 0; kk < pcnt; ++kk) {
    // A compression of the row file may move row p: its start is read
    // afresh every time.
    const int32_t rp = s.IP(p) + kk;
    const int32_t j = s.JCN(rp);
    leave_column(s, j, rp, s.lefts[static_cast<size_t>(kk)]);
    const int32_t g0 = s.segat[static_cast<size_t>(kk)], g1 = s.segat[static_cast<size_t>(kk) + 1];
    int32_t updated = 0;
    for (int32_t g = g0; g < g1; ++g) updated += s.segs[static_cast<size_t>(g)].met;
    const int32_t f = others - updated;
    if (f == 0) continue;
    s.filloff.clear();
    if (updated == 0) {
      for (int32_t off = 2; off <= qcnt; ++off) s.filloff.push_back(off);
    } else {
      const int32_t tag = next_tag(s);
      for (int32_t g = g0; g < g1; ++g) {
        const Ma50Segment& sg = s.segs[static_cast<size_t>(g)];
        const int32_t* const met = s.segrows.data() + sg.at;
        for (int32_t r = 0; r < sg.met; ++r) s.hit[static_cast<size_t>(met[r])] = tag;
      }
      for (int32_t off = 2; off <= qcnt; ++off)
        if (s.hit[static_cast<size_t>(off)] != tag) s.filloff.push_back(off);
    }
    // The bounds of update_at_once leave add_fills no way to fail; were it
    // to, the step would still end with -3 and update_now's marks (the
    // later columns' values already updated).
    if (!add_fills(s, q, j, s.filloff.data(), f, s.mults[static_cast<size_t>(kk)]))
      return fail_in_column(s, q, p, s.filloff.data(), f);
  }
  return true;
}

// update_now's work with the columns of pivot row p updated at once on the
// threads (each reads and writes only its own column: the value the step
// leaves in the slot it frees, the multiplier, the updated entries, its
// fill-in rows), then, column after column in the order of row p, row p's
// entry taken out and the fill-ins added, as update_now does them.  Taken
// only when nothing can be compressed in the column file and no -3 can come
// in the step (bounds from the step's most fill-ins and `maxrow`, the
// longest other row of column q), and without dropping: then every slot of
// the column file, used or free, ends as update_now leaves it.  False when
// not taken (nothing done).
bool update_at_once(Ma50aState& s, int32_t q, int32_t p, int32_t longer, int64_t colsum, int64_t maxrow) {
  const int32_t qcnt = s.COLCNT(q), others = qcnt - 1, pcnt = s.ROWCNT(p);
  const Ma50Ways& w = ma50_ways();
  if (s.threads < 2 || s.droptol > 0.0f || others == 0 || pcnt < 1 || w.at_once == Ma50Ways::Force::never)
    return false;
  // Through the rows the step updates what the lists hold (and scans the
  // short columns when only the long ones are listed).
  const int64_t work = longer >= 0 ? static_cast<int64_t>(s.uplist.size()) + (longer > 0 ? colsum : 0) : colsum;
  if (w.at_once == Ma50Ways::Force::automatic && work < kAtOnceEntries) return false;
  const int64_t most = int64_t{pcnt} * others;  // fill-ins at most
  if (int64_t{s.colfree} - 1 + colsum + most > s.LA || s.active + 2 * most + maxrow + 1 > s.LA) return false;

  ++ma50_stats().at_once;
  if (pcnt < 4 * s.threads) return update_in_segments(s, q, p, longer);
  const float apq = s.A(s.IQ(q));
  const float* const vq = s.vq.data();
  const int32_t* const mark = s.ROWMARK.data() - 1;
  const int32_t pb = s.IP(p);
  s.lefts.resize(static_cast<size_t>(pcnt));
  s.mults.resize(static_cast<size_t>(pcnt));
  s.fillat.resize(static_cast<size_t>(pcnt) + 1);
  s.nfills.resize(static_cast<size_t>(pcnt));
  const int32_t parts = std::min(pcnt, 4 * s.threads);
  if (static_cast<int32_t>(s.partseen.size()) < parts) {
    s.partseen.resize(static_cast<size_t>(parts));
    s.partfills.resize(static_cast<size_t>(parts));
  }
  if (static_cast<int32_t>(s.partmet.size()) < parts) s.partmet.resize(static_cast<size_t>(parts));
  const int32_t words = qcnt / 64 + 1;
  workers::run(s.threads, parts, [&](int32_t t) {
    std::vector<uint64_t>& seen = s.partseen[static_cast<size_t>(t)];
    std::vector<int32_t>& fills = s.partfills[static_cast<size_t>(t)];
    std::vector<int32_t>& met = s.partmet[static_cast<size_t>(t)];
    kept::at_least(seen, static_cast<size_t>(words));
    kept::at_least(met, static_cast<size_t>(qcnt));
    fills.clear();
    float* const a = s.a1();
    const int32_t* const irn = s.irn1();
    const int32_t kb = static_cast<int32_t>(int64_t{pcnt} * t / parts);
    const int32_t ke = static_cast<int32_t>(int64_t{pcnt} * (t + 1) / parts);
    for (int32_t kk = kb; kk < ke; ++kk) {
      if (kk + 2 * kAhead < ke) prefetch_col(s, s.JCN(pb + kk + 2 * kAhead));
      if (kk + kAhead < ke) prefetch_col_slots(s, s.JCN(pb + kk + kAhead), pb + kk + kAhead);
      const int32_t j = s.JCN(pb + kk);
      const int32_t kpj = col_slot(s, j, pb + kk);
      const int32_t jb = s.IQ(j), jn = s.COLCNT(j), last = jb + jn - 1;
      const float mult = -a[kpj] / apq;
      s.mults[static_cast<size_t>(kk)] = mult;
      // Freeing the slot leaves in it the value before the update (row p's
      // entry is not in a row of column q: its mark is 0).
      s.lefts[static_cast<size_t>(kk)] = a[last];
      int32_t updated = 0;
      const bool listed = longer >= 0 && s.listed[static_cast<size_t>(kk)] != 0;
      if (listed) {
        // Row p's entry is still in its slot, so the offsets lead to the
        // entries themselves.
        const uint32_t org = s.orgc[static_cast<size_t>(j)];
        const Ma50Hit* h = s.uplist.data() + s.upstart[static_cast<size_t>(kk)];
        const Ma50Hit* const hend = s.uplist.data() + s.upstart[static_cast<size_t>(kk) + 1];
        updated = static_cast<int32_t>(hend - h);
        if (updated > 0 && updated < others) std::fill_n(seen.data(), words, uint64_t{0});
        for (; h != hend; ++h) {
          const int32_t k = static_cast<int32_t>(org + h->slot);
          a[k] = a[k] + mult * vq[h->off];
          seen[static_cast<size_t>(h->off >> 6)] |= uint64_t{1} << (h->off & 63);
        }
      } else {
        updated = ma50k::update_column(a + jb, irn + jb, jn, mark, vq, mult, w.vectors, s.fewrows.data(), s.nfew,
                                       met.data());
        if (updated > 0 && updated < others) {
          std::fill_n(seen.data(), words, uint64_t{0});
          for (int32_t r = 0; r < updated; ++r) {
            const int32_t m = met[static_cast<size_t>(r)];
            seen[static_cast<size_t>(m >> 6)] |= uint64_t{1} << (m & 63);
          }
        }
      }
      s.fillat[static_cast<size_t>(kk)] = static_cast<int32_t>(fills.size());
      s.nfills[static_cast<size_t>(kk)] = others - updated;
      if (updated == others) continue;
      for (int32_t off = 2; off <= qcnt; ++off)
        if (updated == 0 || ((seen[static_cast<size_t>(off >> 6)] >> (off & 63)) & 1u) == 0) fills.push_back(off);
    }
  });
  for (int32_t t = 0; t < parts; ++t) {
    const int32_t kb = static_cast<int32_t>(int64_t{pcnt} * t / parts);
    const int32_t ke = static_cast<int32_t>(int64_t{pcnt} * (t + 1) / parts);
    const int32_t* const fills = s.partfills[static_cast<size_t>(t)].data();
    for (int32_t kk = kb; kk < ke; ++kk) {
      // A compression of the row file may move row p: its start is read
      // afresh every time.
      const int32_t rp = s.IP(p) + kk;
      if (kk + 2 * kAhead < pcnt) prefetch_col(s, s.JCN(rp + 2 * kAhead));
      if (kk + kAhead < pcnt) prefetch_col_slots(s, s.JCN(rp + kAhead), rp + kAhead);
      const int32_t j = s.JCN(rp);
      leave_column(s, j, rp, s.lefts[static_cast<size_t>(kk)]);
      const int32_t f = s.nfills[static_cast<size_t>(kk)];
      if (f == 0) continue;
      // The bounds above leave add_fills no way to fail; were it to, the
      // step would still end with -3 and update_now's marks (the later
      // columns' values already updated).
      const int32_t* const offs = fills + s.fillat[static_cast<size_t>(kk)];
      if (!add_fills(s, q, j, offs, f, s.mults[static_cast<size_t>(kk)])) return fail_in_column(s, q, p, offs, f);
    }
  }
  return true;
}

// The update of the other columns of pivot row p by pivot column q (its
// values by offset in vq), column after column in the order of row p: row
// p's entry leaves the column, the column's entries in the rows of column q
// are updated, the other rows of column q are appended as fill-ins.
// `colsum` and `rowsum` are the entries of those columns and of the other
// rows of column q, `longsum` those of the columns longer than kLongCol
// times column q.  False on -3.
bool update_now(Ma50aState& s, int32_t q, int32_t p, int64_t colsum, int64_t rowsum, int64_t longsum,
                int32_t maxrow) {
  const int32_t qcnt = s.COLCNT(q);
  const float apq = s.A(s.IQ(q));
  const int32_t others = qcnt - 1;
  const float* const vq = s.vq.data();
  const Ma50Ways::Force way = ma50_ways().by_rows;
  int32_t longer = -1;  // columns longer than this are updated through the rows
  if (others > 0 && s.droptol <= 0.0f && way != Ma50Ways::Force::never) {
    if (way == Ma50Ways::Force::always || (kRowsGain * rowsum < colsum && rowsum <= kRowsMaxList)) {
      longer = 0;
    } else if (2 * rowsum < longsum && rowsum <= kRowsMaxList) {
      longer = kLongCol * others;
    }
  }
  if (longer >= 0) {
    list_updates(s, q, p, longer);
    ++ma50_stats().by_rows;
    if (longer > 0) ++ma50_stats().long_by_rows;
  }
  // The few other rows of column q, which the column updates compare rows
  // with (column q's slots may move in a compression).
  s.nfew = 0;
  if (others >= 1 && others <= ma50k::kFewRows) {
    s.nfew = others;
    s.fewrows.assign(s.IRN.at(s.IQ(q) + 1), s.IRN.at(s.IQ(q) + 1) + others);
  }
  if (update_at_once(s, q, p, longer, colsum, maxrow)) return true;
  const int32_t* const mark = s.ROWMARK.data() - 1;
  kept::at_least(s.met, static_cast<size_t>(qcnt));
  int32_t* const hit = s.hit.data();
  // Row p's list is not changed here, but a compression may move it: its
  // start is read afresh every time.
  for (int32_t kk = 0; kk < s.ROWCNT(p); ++kk) {
    const int32_t j = s.JCN(s.IP(p) + kk);
    const int32_t kpj = col_slot(s, j, s.IP(p) + kk);
    const float mult = -s.A(kpj) / apq;
    const int32_t last = s.IQ(j) + s.COLCNT(j) - 1;
    col_remove_at(s, j, kpj);
    if (others == 0) continue;
    // Update the entries of rows that are in column q.  The rows whose
    // entries in column j have been updated get the stamp of this column
    // update when fill-ins are to be told from them (their marks, the
    // offsets of their entries in column q, stay as they are).
    const int32_t tag = next_tag(s);
    int32_t updated = 0;
    if (longer >= 0 && s.listed[static_cast<size_t>(kk)] != 0) {
      float* const a = s.a1();
      const uint32_t org = s.orgc[static_cast<size_t>(j)];
      const Ma50Hit* h = s.uplist.data() + s.upstart[static_cast<size_t>(kk)];
      const Ma50Hit* const hend = s.uplist.data() + s.upstart[static_cast<size_t>(kk) + 1];
      updated = static_cast<int32_t>(hend - h);
      for (; h != hend; ++h) {
        int32_t k = static_cast<int32_t>(org + h->slot);
        if (k == last) k = kpj;  // the entry that filled row p's gap
        a[k] = a[k] + mult * vq[h->off];
        hit[h->off] = tag;
      }
    } else if (s.COLCNT(j) > 0) {
      const int32_t jb = s.IQ(j), jn = s.COLCNT(j);
      updated = ma50k::update_column(s.A.at(jb), s.IRN.at(jb), jn, mark, vq, mult, ma50_ways().vectors,
                                     s.fewrows.data(), s.nfew, s.met.data());
      if (updated > 0 && updated < others)
        for (int32_t r = 0; r < updated; ++r) hit[static_cast<size_t>(s.met[static_cast<size_t>(r)])] = tag;
      if (s.droptol > 0.0f && updated > 0) {
        for (int32_t k = s.IQ(j); s.COLCNT(j) > 0 && k < s.IQ(j) + s.COLCNT(j);) {
          const int32_t i = s.IRN(k);
          if (mark[i] > 0 && std::fabs(s.A(k)) < s.droptol) {
            ++s.INFO(6);
            --s.active;
            row_remove_at(s, i, row_slot(s, i, k));
            col_remove_at(s, j, k);  // the last entry moves to k: look again
          } else {
            ++k;
          }
        }
      }
    }
    const int32_t f = others - updated;
    if (f == 0) continue;
    s.filloff.clear();
    for (int32_t off = 2; off <= qcnt; ++off)
      if (updated == 0 || hit[off] != tag) s.filloff.push_back(off);
    if (!add_fills(s, q, j, s.filloff.data(), f, mult)) return fail_marks(s, q, p, tag);
  }
  return true;
}

// Row p's entry leaves its columns at once (on several threads) where the
// order does not matter: the slot a column frees (its last) is looked at
// by no column that makes room for its fill-ins before its turn (col_room
// looks at up to f slots before and after a column), and nothing is
// compressed in the step.  taken(kk) says which left.
void take_row_early(Ma50aState& s, int32_t p, int32_t pcnt) {
  s.taken.clear();
  if (s.threads < 2 || pcnt < 4 * s.chunk) return;
  const int32_t pb = s.IP(p);
  // The slots looked at: the f before a column with f fill-ins and the f
  // from its last on, each run with the column's place.
  s.looked.clear();
  for (const int32_t kk : s.fillcols) {
    const int32_t j = s.JCN(pb + kk);
    const int32_t b = s.IQ(j), e = b + s.COLCNT(j) - 1;
    const int32_t f = s.fillat[static_cast<size_t>(kk) + 1] - s.fillat[static_cast<size_t>(kk)];
    s.looked.add(b - f, b - 1, kk);
    s.looked.add(e, e + f - 1, kk);
  }
  s.looked.sort();
  s.taken.assign(static_cast<size_t>(pcnt), 0);
  const int32_t chunk = s.chunk, nchunks = (pcnt + chunk - 1) / chunk;
  s.chunkhole.assign(static_cast<size_t>(nchunks), std::numeric_limits<int32_t>::max());
  workers::run(s.threads, nchunks, [&](int32_t c) {
    int32_t hole = std::numeric_limits<int32_t>::max();
    const int32_t end = std::min(pcnt, (c + 1) * chunk);
    for (int32_t kk = c * chunk; kk < end; ++kk) {
      if (kk + 2 * kAhead < end) prefetch_col(s, s.JCN(pb + kk + 2 * kAhead));
      if (kk + kAhead < end) prefetch_col_slots(s, s.JCN(pb + kk + kAhead), pb + kk + kAhead);
      const int32_t j = s.JCN(pb + kk);
      const int32_t last = s.IQ(j) + s.COLCNT(j) - 1;
      if (s.looked.looked_before(last, kk)) continue;
      hole = std::min(hole, col_take_out(s, j, col_slot(s, j, pb + kk)));
      s.A(last) = s.lefts[static_cast<size_t>(kk)];
      s.taken[static_cast<size_t>(kk)] = 1;
    }
    s.chunkhole[static_cast<size_t>(c)] = hole;
  });
  for (const int32_t h : s.chunkhole) s.colhole = std::min(s.colhole, h);
}

// The rows with entries and the active columns with entries, in order.
void active_lines(const Ma50aState& s, std::vector<int32_t>& r, std::vector<int32_t>& c) {
  for (int32_t i = 1; i <= s.M; ++i)
    if (s.ROWCNT(i) > 0) r.push_back(i);
  for (int32_t j = 1; j <= s.N; ++j)
    if (s.COLCNT(j) > 0 && s.IQ(j) > 0) c.push_back(j);
}

// Takes the dense copy of the active submatrix at the start of a panel when
// it is time to (see Ma50Ways::front): its rows by falling counts, so that
// the rows of the pivot columns come first and the sixteen-row blocks of
// the others are left out of the records.
void try_dense_front(Ma50aState& s, bool front) {
  const Ma50Ways& w = ma50_ways();
  if (w.front == Ma50Ways::Force::never) return;
  const double rows = static_cast<double>(s.M - s.nrowpiv), cols = static_cast<double>(s.N - s.nfront);
  const bool dense_enough = static_cast<double>(s.active) >= w.front_density * rows * cols;
  if (w.front == Ma50Ways::Force::automatic &&
      (!(front || dense_enough) || !w.vectors || !ma50k::Pending::dense_vectors()))
    return;
  std::vector<int32_t> r, c;
  active_lines(s, r, c);
  std::stable_sort(r.begin(), r.end(), [&](int32_t a, int32_t b) { return s.ROWCNT(a) > s.ROWCNT(b); });
  s.lazy.front_tiles(w.front_tile_rows, w.front_tile_groups);
  s.lazy.go_dense(r, c, s.a1(), s.irn1(), s.iq1(), s.colcnt1(), w.held_bytes, w.vectors, w.front_compact,
                  w.front_compact_bytes, s.threads);
}

// The same update with the updates held back (see ma50_pending.hpp).  First,
// for every column of row p at once (on several threads: each reads only
// its own column), the value the step leaves in the slot it frees, the
// multiplier and the number of rows of column q the column holds; then the
// columns that get fill-ins are brought up to date and their fill-in rows
// found, at once too when nothing can move or stop before their turn (no
// compression of the column file, no -3: bounds from the step's fill-ins
// and `maxrow`, the longest other row of column q); then, column after
// column in the order of row p, what the step changes in the files.  False
// on -3, after the values were brought to what they would be at that point.
bool update_held(Ma50aState& s, int32_t q, int32_t p, int32_t maxrow) {
  const int32_t qcnt = s.COLCNT(q);
  const float apq = s.A(s.IQ(q));
  const int32_t others = qcnt - 1;
  const int32_t pcnt = s.ROWCNT(p);
  Ma50Stats& st = ma50_stats();
  ++st.held;
  const int64_t work = int64_t{others} * pcnt;
  st.held_work += work;
  const bool front = others > 0 && int64_t{pcnt} * 100 >= int64_t{s.N - s.nfront} * 99;
  if (front) {
    ++st.front_steps;
    st.front_work += work;
  }
  if (others > 0 && !s.lazy.dense() && s.lazy.at_panel_start()) try_dense_front(s, front);
  if (s.lazy.dense()) ++st.copied;
  if (others > 0) s.lazy.begin_step(s.IRN.at(s.IQ(q)) - 1, s.vq.data(), qcnt);
  s.lefts.resize(static_cast<size_t>(pcnt));
  s.mults.resize(static_cast<size_t>(pcnt));
  s.nhits.resize(static_cast<size_t>(pcnt));
  s.fewfill.resize(static_cast<size_t>(pcnt) * kFewFills);
  s.newlisted.resize(static_cast<size_t>(pcnt));
  s.cnts.resize(static_cast<size_t>(pcnt));
  const int32_t pb = s.IP(p);
  const int32_t chunk = s.chunk;
  const bool copied = s.lazy.dense();
  workers::run(s.threads, (pcnt + chunk - 1) / chunk, [&](int32_t c) {
    const int32_t end = std::min(pcnt, (c + 1) * chunk);
    if (copied) {
      // The copy's words of row p and of each column's last entry, read
      // first in loops of their own (into mults and lefts; cnts holds the
      // last entry's row until the loop below sets it): each read misses
      // the caches, and here many are under way at once.
      for (int32_t kk = c * chunk; kk < end; ++kk) {
        const int32_t j = s.JCN(pb + kk);
        if (s.lazy.held(j)) s.mults[static_cast<size_t>(kk)] = s.lazy.copy_word(j, p);
      }
      for (int32_t kk = c * chunk; kk < end; ++kk) {
        const int32_t j = s.JCN(pb + kk);
        s.cnts[static_cast<size_t>(kk)] = s.IRN(s.IQ(j) + s.COLCNT(j) - 1);
      }
      for (int32_t kk = c * chunk; kk < end; ++kk) {
        const int32_t j = s.JCN(pb + kk);
        if (s.lazy.held(j)) s.lefts[static_cast<size_t>(kk)] = s.lazy.copy_word(j, s.cnts[static_cast<size_t>(kk)]);
      }
      // Then the records on those words, in a loop of their own too: each
      // value's additions are a chain, and here the chains of many columns
      // overlap (none of this step's records is made yet).
      for (int32_t kk = c * chunk; kk < end; ++kk) {
        const int32_t j = s.JCN(pb + kk);
        if (!s.lazy.held(j)) continue;
        s.mults[static_cast<size_t>(kk)] = s.lazy.with_records(j, p, s.mults[static_cast<size_t>(kk)]);
        s.lefts[static_cast<size_t>(kk)] =
            s.lazy.with_records(j, s.cnts[static_cast<size_t>(kk)], s.lefts[static_cast<size_t>(kk)]);
      }
    }
    for (int32_t kk = c * chunk; kk < end; ++kk) {
      if (kk + 2 * kAhead < end) prefetch_col(s, s.JCN(pb + kk + 2 * kAhead));
      // (The slots' words only where the values come from the slots: with
      // the copy they are read when the column leaves row p, later.)
      if (!copied && kk + kAhead < end) prefetch_col_slots(s, s.JCN(pb + kk + kAhead), pb + kk + kAhead);
      const int32_t j = s.JCN(pb + kk);
      const int32_t kpj = col_slot(s, j, pb + kk), last = s.IQ(j) + s.COLCNT(j) - 1;
      const bool read = copied && s.lazy.held(j);
      if (!read && kk + kAhead < end) s.lazy.prefetch_value(s.JCN(pb + kk + kAhead), p);
      const float v = read ? s.mults[static_cast<size_t>(kk)] : s.lazy.value(j, p, kpj, s.a1());
      // The value the step leaves in the slot it frees: row p's, or that of
      // the last entry, which moves into row p's place.
      float left = v;
      if (kpj != last)
        left = read ? s.lefts[static_cast<size_t>(kk)] : s.lazy.value(j, s.IRN(last), last, s.a1());
      s.lefts[static_cast<size_t>(kk)] = left;
      s.mults[static_cast<size_t>(kk)] = -v / apq;
      const int32_t hits = others > 0 ? s.lazy.hits(j) : 0;
      s.nhits[static_cast<size_t>(kk)] = hits;
      // A few fill-in rows are found at once, while the bit set is at hand,
      // and go into it (nothing reads this column's bits again in the step).
      if (others > 0 && others - hits > 0 && others - hits <= kFewFills) {
        int32_t* const few = s.fewfill.data() + static_cast<size_t>(kk) * kFewFills;
        s.lazy.add_rows(j, few, s.lazy.missing(j, few));
      }
      // The step's record, after the values that come before it.
      s.newlisted[static_cast<size_t>(kk)] = others > 0 && s.lazy.record(j, s.mults[static_cast<size_t>(kk)]);
      s.cnts[static_cast<size_t>(kk)] = s.COLCNT(j);
    }
  });
  // Where each column's fill-in rows go in filloff, and the room the step
  // could take.
  s.fillat.resize(static_cast<size_t>(pcnt) + 1);
  int64_t fills = 0, colroom = 0;
  s.fillcols.clear();
  for (int32_t kk = 0; kk < pcnt; ++kk) {
    if (s.newlisted[static_cast<size_t>(kk)] != 0) s.lazy.list(s.JCN(pb + kk));
    const int32_t f = others > 0 ? others - s.nhits[static_cast<size_t>(kk)] : 0;
    s.fillat[static_cast<size_t>(kk)] = static_cast<int32_t>(fills);
    if (f > 0) {
      fills += f;
      colroom += s.cnts[static_cast<size_t>(kk)] + f;
      s.fillcols.push_back(kk);
    }
  }
  s.fillat[static_cast<size_t>(pcnt)] = static_cast<int32_t>(fills);
  s.filloff.resize(static_cast<size_t>(fills));
  // The fill-in rows of the columns with many (on threads when there is
  // enough of them), the few found already copied.
  s.manyfills.clear();
  for (const int32_t kk : s.fillcols) {
    const int32_t at = s.fillat[static_cast<size_t>(kk)], f = s.fillat[static_cast<size_t>(kk) + 1] - at;
    if (f > kFewFills) {
      s.manyfills.push_back(kk);
    } else {
      std::copy_n(s.fewfill.data() + static_cast<size_t>(kk) * kFewFills, f, s.filloff.data() + at);
    }
  }
  const int32_t nmany = static_cast<int32_t>(s.manyfills.size());
  const bool share = s.chunk < kChunk || int64_t{nmany} * s.lazy.words() >= kShareWords;
  workers::run(share ? s.threads : 1, nmany, [&](int32_t t) {
    const int32_t kk = s.manyfills[static_cast<size_t>(t)];
    const int32_t j = s.JCN(pb + kk);
    int32_t* const offs = s.filloff.data() + s.fillat[static_cast<size_t>(kk)];
    s.lazy.add_rows(j, offs, s.lazy.missing(j, offs));
  });
  // Nothing can be compressed and no -3 can come before a column's turn in
  // the step (bounds from the step's fill-ins and the longest other row of
  // column q).
  const bool early = int64_t{s.colfree} - 1 + colroom <= s.LA && s.active + 2 * fills + maxrow + 1 <= s.LA;
  s.taken.clear();
  if (fills == 0) {
    // No column of the step gains a fill-in: nothing but row p's leaving
    // happens to its columns in the step, and nothing moves meanwhile, so
    // they leave row p in stages, on threads when they are many.
    const auto lag = [&](int32_t kk) { return copied && others > 0 && s.lazy.held(s.JCN(pb + kk)); };
    const int32_t nchunks = s.threads > 1 && pcnt >= 4 * chunk ? (pcnt + chunk - 1) / chunk : 1;
    s.chunkhole.assign(static_cast<size_t>(nchunks), std::numeric_limits<int32_t>::max());
    workers::run(nchunks > 1 ? s.threads : 1, nchunks, [&](int32_t c) {
      const int32_t end = nchunks == 1 ? pcnt : std::min(pcnt, (c + 1) * chunk);
      s.chunkhole[static_cast<size_t>(c)] = leave_columns_staged(s, pb, c * chunk, end, lag);
    });
    for (const int32_t h : s.chunkhole) s.colhole = std::min(s.colhole, h);
    if (others > 0) {
      for (int32_t kk = 0; kk < pcnt; ++kk) s.lazy.done(s.JCN(pb + kk));
      const int32_t laid_out = s.lazy.compactions();
      s.lazy.end_step(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);
      st.compactions += s.lazy.compactions() - laid_out;
    }
    return true;
  }
  if (early) take_row_early(s, p, pcnt);
  for (int32_t kk = 0; kk < pcnt; ++kk) {
    const int32_t rp = s.IP(p) + kk;
    const int32_t j = s.JCN(rp);
    if (others > 0) {
      if (kk + 2 * kAhead < pcnt) s.lazy.prefetch(s.JCN(rp + 2 * kAhead), 0);
      if (kk + kAhead < pcnt) s.lazy.prefetch(s.JCN(rp + kAhead), 1);
    }
    if (s.taken.empty() || s.taken[static_cast<size_t>(kk)] == 0) {
      if (kk + 2 * kAhead < pcnt) prefetch_col(s, s.JCN(rp + 2 * kAhead));
      if (kk + kAhead < pcnt) prefetch_col_slots(s, s.JCN(rp + kAhead), rp + kAhead);
      // (With the copy, a column held back that this step recorded is
      // written back from the copy whole before its slots are read.)
      leave_column(s, j, rp, s.lefts[static_cast<size_t>(kk)], copied && others > 0 && s.lazy.held(j));
    }
    if (others == 0) continue;
    const int32_t at = s.fillat[static_cast<size_t>(kk)], f = s.fillat[static_cast<size_t>(kk) + 1] - at;
    if (f == 0) {
      s.lazy.done(j);
      continue;
    }
    s.lazy.done(j);
    if (!add_fills(s, q, j, s.filloff.data() + at, f, s.mults[static_cast<size_t>(kk)])) {
      for (int32_t k2 = kk + 1; k2 < s.ROWCNT(p); ++k2) {
        const int32_t j2 = s.JCN(s.IP(p) + k2);
        if (s.lazy.unprocessed(j2)) s.lazy.unpush(j2);
      }
      all_current(s);
      return fail_in_column(s, q, p, s.filloff.data() + at, f);
    }
  }
  if (others > 0) {
    const int32_t laid_out = s.lazy.compactions();
    s.lazy.end_step(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);
    st.compactions += s.lazy.compactions() - laid_out;
  }
  return true;
}

// Eliminates column q with pivot row p (p = 0: without a pivot).  `cost` is
// the pivot's Markowitz cost.  False on -3.
bool eliminate(Ma50aState& s, int32_t q, int32_t p, float cost, float& RINFO) {
  const int32_t qcnt = s.COLCNT(q);
  const int32_t pcnt = p != 0 ? s.ROWCNT(p) : 0;
  s.factors += qcnt;
  // The position is given now, but IQ(q) keeps the column's storage until
  // the end of the step so that a compression moves it with the rest.
  const int32_t qpos = col_position(s, q);

  if (s.full) {
    for (int32_t k = s.IQ(q); k < s.IQ(q) + qcnt; ++k) row_unlink(s, s.IRN(k));
  }
  int64_t colsum = 0, longsum = 0;  // entries of the other columns of row p, of the long ones
  if (p == 0) {
    if (s.droptol > 0.0f) s.nopiv_drops += qcnt;
    if (qcnt > 0) col_unlink(s, q);
  } else {
    s.factors += pcnt - 1;
    RINFO += static_cast<float>(pcnt) + 2.0f * cost;
    const int32_t pe = s.IP(p) + pcnt;
    for (int32_t k = s.IP(p); k < pe; ++k) {
      // The columns are met at random: their list words are asked for
      // ahead, then those of their neighbours.
      if (k + 2 * kAhead < pe) prefetch_col_links(s, s.JCN(k + 2 * kAhead), false);
      if (k + kAhead < pe) prefetch_col_links(s, s.JCN(k + kAhead), true);
      const int32_t j = s.JCN(k);
      col_unlink(s, j);
      if (j == q) continue;
      colsum += s.COLCNT(j);
      if (s.COLCNT(j) > kLongCol * (qcnt - 1)) longsum += s.COLCNT(j);
    }
    // The pivot to the front of column q.
    const int32_t b = s.IQ(q), kp = col_find(s, q, p);
    std::swap(s.A(b), s.A(kp));
    std::swap(s.IRN(b), s.IRN(kp));
    if (kp != b) {
      std::swap(s.cx[b], s.cx[kp]);
      s.rx[row_slot(s, s.IRN(b), b)] = static_cast<uint32_t>(b) - s.orgc[static_cast<size_t>(q)];
      s.rx[row_slot(s, s.IRN(kp), kp)] = static_cast<uint32_t>(kp) - s.orgc[static_cast<size_t>(q)];
    }
  }
  // Mark the rows of column q with the offsets of their entries and take
  // column q out of their row lists (each row on its own: a long column's
  // rows at once on several threads).
  int64_t rowsum = 0;  // entries left in the other rows of column q
  int32_t maxrow = 0;  // the longest of them
  {
    const int32_t qb = s.IQ(q);
    const int32_t chunk = s.chunk;
    const int32_t nchunks = s.threads > 1 && qcnt >= 4 * chunk ? (qcnt + chunk - 1) / chunk : 1;
    s.chunkhole.assign(static_cast<size_t>(nchunks), std::numeric_limits<int32_t>::max());
    s.chunkmax.assign(static_cast<size_t>(nchunks), 0);
    s.chunksum.assign(static_cast<size_t>(nchunks), 0);
    workers::run(nchunks > 1 ? s.threads : 1, nchunks, [&](int32_t c) {
      int32_t hole = std::numeric_limits<int32_t>::max(), longest = 0;
      int64_t sum = 0;
      const int32_t last = nchunks == 1 ? qcnt : std::min(qcnt, (c + 1) * chunk);
      // The rows are met at random: they leave column q in stages over a
      // batch (see Leaving), each row touching its own slots and the cross
      // reference of its own moved entry only.
      constexpr int32_t kBatch = 64;
      Leaving ls[kBatch];
      for (int32_t o0 = c * chunk + 1; o0 <= last; o0 += kBatch) {
        const int32_t n = std::min(kBatch, last - o0 + 1);
        for (int32_t t = 0; t < n; ++t) {
          const int32_t k = qb + o0 + t - 1;
          const int32_t i = s.IRN(k);
          ls[t] = row_leaving(s, i, row_slot(s, i, k));
          __builtin_prefetch(s.ROWMARK.data() + (i - 1), 1);
        }
        for (int32_t t = 0; t < n; ++t) {
          row_leaving_entry(s, ls[t]);
          __builtin_prefetch(s.JCN.data() + (ls[t].k - 1), 1);
          __builtin_prefetch(s.rx + ls[t].k, 1);
        }
        for (int32_t t = 0; t < n; ++t) {
          row_leaving_origin(s, ls[t]);
          if (ls[t].e != ls[t].k) __builtin_prefetch(s.cx + (ls[t].org + ls[t].x), 1);
        }
        for (int32_t t = 0; t < n; ++t) {
          const int32_t i = ls[t].line;
          if (i != p) s.ROWMARK(i) = o0 + t;
          row_take_out(s, ls[t]);
          hole = std::min(hole, ls[t].e);
          if (i != p) {
            sum += s.ROWCNT(i);
            longest = std::max(longest, s.ROWCNT(i));
          }
        }
      }
      s.chunkhole[static_cast<size_t>(c)] = hole;
      s.chunkmax[static_cast<size_t>(c)] = longest;
      s.chunksum[static_cast<size_t>(c)] = sum;
    });
    for (int32_t c = 0; c < nchunks; ++c) {
      s.rowhole = std::min(s.rowhole, s.chunkhole[static_cast<size_t>(c)]);
      maxrow = std::max(maxrow, s.chunkmax[static_cast<size_t>(c)]);
      rowsum += s.chunksum[static_cast<size_t>(c)];
    }
  }

  if (p != 0) {
    float* const vq = s.vq.data();
    vq[0] = 0.0f;
    for (int32_t off = 1; off <= qcnt; ++off) vq[off] = s.A(s.IQ(q) + off - 1);
    ++ma50_stats().steps;
    const bool ok = s.lazy.on() ? update_held(s, q, p, maxrow) : update_now(s, q, p, colsum, rowsum, longsum, maxrow);
    if (!ok) return false;
    // Take the columns off row p; place or relink them.
    for (int32_t kk = 0; kk < s.ROWCNT(p); ++kk) {
      const int32_t k = s.IP(p) + kk;
      if (kk + kAhead < s.ROWCNT(p)) {
        const int32_t ja = s.JCN(k + kAhead);
        prefetch_col_links(s, ja, false);
        __builtin_prefetch(s.IQ.data() + (ja - 1), 1);
      }
      const int32_t j = s.JCN(k);
      s.JCN(k) = 0;
      s.rowhole = std::min(s.rowhole, k);
      if (s.COLCNT(j) == 0) {
        s.IQ(j) = 0;
        if (s.mode != 2) s.IQ(j) = -col_position(s, j);
      } else {
        col_link(s, j);
        s.minc = std::min(s.minc, s.COLCNT(j));
      }
    }
    ++s.nrowpiv;
    s.IP(p) = -s.nrowpiv;
    s.ROWCNT(p) = 0;
    s.ROWMARK(p) = 0;
  }
  s.active -= p != 0 ? int64_t{pcnt - 1} + (qcnt - 1) + 1 : qcnt;

  // Release column q; the other rows of column q are unmarked and relisted.
  for (int32_t off = 1; off <= qcnt; ++off) {
    const int32_t k = s.IQ(q) + off - 1;
    if (off + kAhead <= qcnt) {
      const int32_t ia = s.IRN(k + kAhead);
      __builtin_prefetch(s.ROWCNT.data() + (ia - 1));
      __builtin_prefetch(s.ROWMARK.data() + (ia - 1), 1);
    }
    const int32_t i = s.IRN(k);
    s.IRN(k) = 0;
    s.colhole = std::min(s.colhole, k);
    if (i == p) continue;
    s.ROWMARK(i) = 0;
    if (s.ROWCNT(i) == 0) {
      row_to_end(s, i);
    } else if (s.full) {
      row_link(s, i);
      s.minc = std::min(s.minc, s.ROWCNT(i));
    }
  }
  s.IQ(q) = -qpos;
  return true;
}

// Holding back pays once the active submatrix is dense enough (entries over
// rows x columns: Ma50Ways::held_share) and not too small.
constexpr double kHeldMinSize = 256.0 * 256.0;

// Starts holding back updates when it is time to (see Ma50Ways); returns
// the size (rows x columns left) below which to try again.
double try_holding_back(Ma50aState& s, double size) {
  const Ma50Ways& w = ma50_ways();
  if (s.droptol > 0.0f || w.held == Ma50Ways::Force::never) return 0.0;
  if (w.held == Ma50Ways::Force::automatic &&
      (size < kHeldMinSize || static_cast<double>(s.active) < w.held_share * size))
    return size;
  const double rows = static_cast<double>(s.M - s.nrowpiv), cols = static_cast<double>(s.N - s.nfront);
  if (cols * std::ceil(rows / 64.0) * 8.0 > static_cast<double>(w.held_bytes)) return size / 2.0;
  std::vector<int32_t> r, c;
  active_lines(s, r, c);
  if (!s.lazy.start(s.M, s.N, s.LA, r, c, s.irn1(), s.iq1(), s.colcnt1(), w.held_bytes, w.vectors, w.wide,
                    s.threads))
    return size / 2.0;
  Ma50Stats& st = ma50_stats();
  st.held_rows = static_cast<int32_t>(r.size());
  st.held_bytes = std::max(st.held_bytes, s.lazy.bytes());
  return 0.0;
}

void put_error_head(const Ma50aState& s) { diag_line(s.errunit, " **** Error return from MA50A ****"); }

// The bounds of a shortage in the pivot steps (see Ma50Shortage).  The rows
// and columns not yet pivoted include the step's own pivot.  Each file holds
// at most the rows x cols entries of that submatrix, and during a step also
// the moved copy of one line with its fill-ins (at most a column and a row
// more); the factors still to come and the full block's square fill no more
// than those positions besides what is already counted, and the full block
// takes the room of its row and column lists besides.
void note_shortage(const Ma50aState& s) {
  Ma50Shortage& sh = ma50_shortage();
  sh.rows_left = s.M - s.nrowpiv;
  sh.cols_left = s.N - s.nfront;
  const int64_t r = sh.rows_left, c = sh.cols_left;
  sh.analysis = std::max<int64_t>(s.INFO(3), r * c + 2 * (r + c) + 2);
  sh.factorisation = s.factors + r * c + r + c + 2 + 2 * int64_t{s.M};
}

}  // namespace

void MA50A(int32_t M, int32_t N, int32_t NE, int32_t LA, Arr<float> A, Arr<int32_t> IRN,
           Arr<int32_t> JCN, Arr<int32_t> IQ, Arr<float> CNTL, Arr<int32_t> ICNTL, Arr<int32_t> IP,
           int32_t& NP, Arr<int32_t> COLHEAD, Arr<int32_t> ROWCNT, Arr<int32_t> ROWPREV,
           Arr<int32_t> ROWNEXT, Arr<int32_t> ROWMARK, Arr<int32_t> IFIRST, Arr<int32_t> COLCNT,
           Arr<int32_t> COLPREV, Arr<int32_t> COLNEXT, Arr<int32_t> INFO, float& RINFO) {
  if (INFO.size() < kMa50Info) return;  // nowhere to report anything
  ma50_shortage() = Ma50Shortage{};
  INFO(1) = 0;
  INFO(2) = 0;
  INFO(3) = NE;
  INFO(4) = NE;
  INFO(5) = INFO(6) = INFO(7) = 0;
  RINFO = 0.0f;
  Ma50aState s;
  const bool controls_ok = CNTL.size() >= kMa50Cntl && ICNTL.size() >= kMa50Icntl;
  if (controls_ok) {
    if (ICNTL(3) >= 1 && ICNTL(1) > 0) s.errunit = ICNTL(1);
    if (ICNTL(3) >= 2 && ICNTL(2) > 0) s.diagunit = ICNTL(2);
  }
  if (M < 1 || N < 1) {
    INFO(1) = -1;
    put_error_head(s);
    diag_line(s.errunit, " M =" + fmt_i(M) + "  N =" + fmt_i(N));
    return;
  }
  if (NE < 1) {
    INFO(1) = -2;
    put_error_head(s);
    diag_line(s.errunit, " NE =" + fmt_i(NE));
    return;
  }
  if (LA < NE) {
    INFO(1) = -3;
    INFO(3) = NE;
    put_error_head(s);
    diag_line(s.errunit, " LA  must be increased from" + fmt_i(LA) + " to at least" + fmt_i(INFO(3)));
    return;
  }
  if (!controls_ok || A.size() < LA || IRN.size() < LA || JCN.size() < LA || IQ.size() < N ||
      IP.size() < M || COLHEAD.size() < M || ROWCNT.size() < M || ROWPREV.size() < M ||
      ROWNEXT.size() < M || ROWMARK.size() < M || IFIRST.size() < N || COLCNT.size() < N ||
      COLPREV.size() < N || COLNEXT.size() < N) {
    INFO(1) = -10;
    put_error_head(s);
    diag_line(s.errunit, " An array argument is shorter than the call needs");
    return;
  }
  {
    bool ok = IQ(1) == 1;
    for (int32_t j = 1; ok && j <= N; ++j) {
      const int32_t nxt = j < N ? IQ(j + 1) : NE + 1;
      ok = IQ(j) <= nxt && nxt <= NE + 1;
    }
    for (int32_t k = 1; ok && k <= NE; ++k) ok = IRN(k) >= 1 && IRN(k) <= M;
    if (!ok) {
      INFO(1) = -7;
      put_error_head(s);
      diag_line(s.errunit, " Faulty column starts or row indices");
      return;
    }
  }

  s.M = M;
  s.N = N;
  s.LA = LA;
  s.A = A;
  s.IRN = IRN;
  s.JCN = JCN;
  s.IQ = IQ;
  s.IP = IP;
  s.COLHEAD = COLHEAD;
  s.ROWCNT = ROWCNT;
  s.ROWPREV = ROWPREV;
  s.ROWNEXT = ROWNEXT;
  s.ROWMARK = ROWMARK;
  s.IFIRST = IFIRST;
  s.COLCNT = COLCNT;
  s.COLPREV = COLPREV;
  s.COLNEXT = COLNEXT;
  s.INFO = INFO;
  s.mode = (ICNTL(7) == 1 || ICNTL(7) == 2) ? ICNTL(7) : 0;
  s.full = ICNTL(4) <= 0;
  s.droptol = CNTL(3);

  if (ICNTL(3) > 2 && s.diagunit > 0) {
    diag_line(s.diagunit, " Entering MA50A with M =" + fmt_i(M) + " N =" + fmt_i(N) +
                              " NE =" + fmt_i(NE) + " LA =" + fmt_i(LA));
    sparse_diag::diag_reals(s.diagunit, " CNTL =", CNTL.data(), kMa50Cntl);
    sparse_diag::diag_ints(s.diagunit, " ICNTL =", ICNTL.data(), kMa50Icntl);
    const int32_t last = (ICNTL(3) > 3 || N == 1) ? N : 1;
    for (int32_t j = 1; j <= last; ++j) {
      const int32_t b = IQ(j), e = j < N ? IQ(j + 1) : NE + 1;
      diag_line(s.diagunit, " Column" + fmt_i(j));
      sparse_diag::diag_reals(s.diagunit, "   values ", A.at(b), e - b);
      sparse_diag::diag_ints(s.diagunit, "   rows   ", IRN.at(b), e - b);
    }
    if (s.mode == 2) {
      sparse_diag::diag_ints(s.diagunit, " IP = ", IP.data(), M);
      sparse_diag::diag_ints(s.diagunit, " IFIRST = ", IFIRST.data(), N);
    }
  }

  const float u = std::clamp(CNTL(2), 0.0f, 1.0f);
  const float pivmin = CNTL(4);
  const int32_t limit = ICNTL(4) == 0 ? N : ICNTL(4);
  s.L = N - ICNTL(6);
  if (ICNTL(6) == 0 || s.L < 1 || s.L > N) s.L = N;

  // Column counts; with a drop tolerance the small entries go at once.
  for (int32_t j = 1; j < N; ++j) COLCNT(j) = IQ(j + 1) - IQ(j);
  COLCNT(N) = NE + 1 - IQ(N);
  s.active = NE;
  if (s.droptol > 0.0f) {
    int32_t to = 0;
    for (int32_t j = 1; j <= N; ++j) {
      const int32_t b = IQ(j), cnt = COLCNT(j);
      IQ(j) = to + 1;
      for (int32_t k = b; k < b + cnt; ++k) {
        if (std::fabs(A(k)) >= s.droptol) {
          ++to;
          A(to) = A(k);
          IRN(to) = IRN(k);
        } else {
          ++INFO(6);
        }
      }
      COLCNT(j) = to + 1 - IQ(j);
    }
    s.active = to;
  }
  if (s.mode == 2) {
    for (int32_t i = 1; i <= M; ++i) ROWNEXT(i) = IP(i);
    if (ICNTL(4) != 1) {
      INFO(1) = -6;
      put_error_head(s);
      diag_line(s.errunit, " ICNTL(4) =" + fmt_i(ICNTL(4)) + " when ICNTL(7) = 2");
      return;
    }
  }

  // The cross references (left uninitialised: only the used slots are read,
  // so only the part of the files in use takes memory).
  s.cxs.reset(new uint32_t[static_cast<size_t>(LA) + 1]);
  s.rxs.reset(new uint32_t[static_cast<size_t>(LA) + 1]);
  s.orgc.assign(static_cast<size_t>(N) + 1, 0);
  s.orgr.assign(static_cast<size_t>(M) + 1, 0);
  s.cx = s.cxs.get();
  s.rx = s.rxs.get();
  advise_large_pages(s.cx, (static_cast<size_t>(LA) + 1) * sizeof(uint32_t));
  advise_large_pages(s.rx, (static_cast<size_t>(LA) + 1) * sizeof(uint32_t));

  // The row file, each row's columns in decreasing order from its start.
  for (int32_t i = 1; i <= M; ++i) {
    ROWCNT(i) = 0;
    ROWMARK(i) = 0;
  }
  for (int32_t j = 1; j <= N; ++j)
    for (int32_t k = IQ(j); k < IQ(j) + COLCNT(j); ++k) ++ROWCNT(IRN(k));
  {
    int32_t pos = 1;
    for (int32_t i = 1; i <= M; ++i) {
      pos += ROWCNT(i);
      IP(i) = pos;
    }
  }
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t k = IQ(j); k < IQ(j) + COLCNT(j); ++k) {
      const int32_t i = IRN(k);
      if (ROWMARK(i) == j) {
        INFO(1) = -4;
        put_error_head(s);
        diag_line(s.errunit, " Entry in row" + fmt_i(i) + " and column" + fmt_i(j) + " duplicated");
        return;
      }
      ROWMARK(i) = j;
      --IP(i);
      JCN(IP(i)) = j;
      link_slots(s, i, j, k, IP(i));
    }
  }
  for (int32_t i = 1; i <= M; ++i) ROWMARK(i) = 0;
  s.colfree = s.rowfree = static_cast<int32_t>(s.active) + 1;

  // Work of the elimination steps (offsets in the pivot column run to M).
  s.hit.assign(static_cast<size_t>(M) + 1, 0);
  s.vq.assign(static_cast<size_t>(M) + 1, 0.0f);
  s.colpos.assign(static_cast<size_t>(N) + 1, 0);

  for (int32_t c = 1; c <= M; ++c) COLHEAD(c) = 0;
  if (s.full) {
    for (int32_t c = 1; c <= N; ++c) IFIRST(c) = 0;
  }
  s.rowlast = M;
  for (int32_t i = M; i >= 1; --i) {
    if (ROWCNT(i) == 0) {
      row_to_end(s, i);
    } else if (s.full) {
      row_link(s, i);
    }
  }
  for (int32_t j = N; j >= 1; --j) {
    if (COLCNT(j) > 0) {
      col_link(s, j);
    } else {
      IQ(j) = 0;
      if (s.mode != 2) IQ(j) = -col_position(s, j);
    }
  }

  // Pivot steps.
  const float density = std::min(CNTL(1), 1.0f);
  bool switched = false;
  s.threads = ma50_ways().threads > 0 ? ma50_ways().threads : workers::default_threads();
  s.chunk = ma50_ways().fine_chunks ? 2 : kChunk;
  if (s.threads > 1) {
    // (A sixteenth of the files, within half a million and four million
    // slots: at most 80 MB of pages past what the files come to use.)
    s.ahead = std::clamp<int64_t>(LA / 16, int64_t{1} << 19, int64_t{1} << 22);
    s.colready = s.colfree;
    s.rowready = s.rowfree;
  }
  double held_next = std::numeric_limits<double>::infinity();  // try holding back below this size
  for (int32_t step = 1; step <= N; ++step) {
    const double size = static_cast<double>(M - s.nrowpiv) * static_cast<double>(N - s.nfront);
    if (size * static_cast<double>(density) <= static_cast<double>(s.active)) break;
    if (!s.lazy.on() && size < held_next) held_next = try_holding_back(s, size);

    int32_t pcol = 0, prow = 0;
    float best = static_cast<float>(M) * static_cast<float>(N);
    float ratio = 0.0f;
    bool nopivot = false;

    if (s.mode == 2) {
      const int32_t q = IFIRST(step);
      if (q < 1 || q > N || IQ(q) < 0) {
        INFO(1) = -5;
        put_error_head(s);
        diag_line(s.errunit, " Fault in component" + fmt_i(step) + " of column permutation given in IFIRST");
        s.lazy.stop(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);
        return;
      }
      pcol = q;
      const float amax = col_amax(s, q);
      if (COLCNT(q) > 0 && amax > pivmin) {
        const float thresh = std::max(u * amax, pivmin);
        int32_t rank = 0;
        for (int32_t k = IQ(q); k < IQ(q) + COLCNT(q); ++k) {
          const int32_t i = IRN(k);
          if (std::fabs(A(k)) >= thresh && (prow == 0 || ROWNEXT(i) < rank)) {
            prow = i;
            rank = ROWNEXT(i);
          }
        }
      }
      if (prow == 0) {
        nopivot = true;
      } else {
        best = static_cast<float>(ROWCNT(prow) - 1) * static_cast<float>(COLCNT(q) - 1);
      }
    } else {
      // Advance MINC to the smallest count that something has.
      while (s.minc <= M && COLHEAD(s.minc) == 0 && (!s.full || s.minc > N || IFIRST(s.minc) == 0)) ++s.minc;
      int32_t examined = 0;
      bool done = false;
      for (int32_t c = s.minc; c <= M - s.nrowpiv && !done; ++c) {
        const float c1 = static_cast<float>(c - 1);
        if (s.full && best <= c1 * c1) break;
        int32_t scanned = 0;
        for (int32_t j = COLHEAD(c); j != 0 && scanned < N && !done; j = COLNEXT(j)) {
          ++scanned;
          if (j > s.L) continue;
          const float amax = col_amax(s, j);
          if (amax <= pivmin) {
            pcol = j;
            nopivot = true;
            done = true;
            break;
          }
          const float thresh = std::max(u * amax, pivmin);
          if (s.mode == 1) {
            const int32_t k = col_find(s, j, j);
            if (k == 0) continue;
            const float a = std::fabs(A(k));
            if (a >= thresh) {
              const float cost = static_cast<float>(ROWCNT(j) - 1) * c1;
              const float r = a / amax;
              if (cost < best || (cost == best && r > ratio)) {
                best = cost;
                ratio = r;
                pcol = j;
                prow = j;
              }
            }
          } else {
            for (int32_t k = IQ(j); k < IQ(j) + COLCNT(j); ++k) {
              const float a = std::fabs(A(k));
              if (a < thresh) continue;
              const int32_t i = IRN(k);
              const float cost = static_cast<float>(ROWCNT(i) - 1) * c1;
              const float r = a / amax;
              if (cost < best || (cost == best && r > ratio)) {
                best = cost;
                ratio = r;
                pcol = j;
                prow = i;
                if (s.full && best <= c1 * c1) break;
              }
            }
          }
          if (s.full && ratio > 0.0f && best <= c1 * c1) {
            done = true;
            break;
          }
          ++examined;
          if (examined >= limit && ratio > 0.0f) {
            done = true;
            break;
          }
        }
        if (done || !s.full) continue;
        if (best <= static_cast<float>(c) * c1) break;
        if (c > N - s.nfront) continue;
        scanned = 0;
        for (int32_t i = IFIRST(c); i != 0 && scanned < M && !done; i = ROWNEXT(i)) {
          ++scanned;
          for (int32_t kk = 0; kk < ROWCNT(i) && !done; ++kk) {
            const int32_t j = JCN(IP(i) + kk);
            if (s.mode == 1 && j != i) continue;
            if (j > s.L) continue;
            const float cost = static_cast<float>(COLCNT(j) - 1) * c1;
            if (!(cost < best)) continue;
            const float amax = col_amax(s, j);
            if (amax <= pivmin) {
              pcol = j;
              prow = 0;
              nopivot = true;
              done = true;
              break;
            }
            const float a = std::fabs(A(col_find(s, j, i)));
            if (a >= u * amax) {
              best = cost;
              ratio = a / amax;
              pcol = j;
              prow = i;
              if (cost <= static_cast<float>(c) * c1) done = true;
            }
          }
        }
      }
      if (!nopivot && ratio <= 0.0f) {
        INFO(1) += 2;
        diag_line(s.diagunit, " Warning message from MA50A: no suitable diagonal pivot");
        diag_line(s.diagunit, " found, so switched to full matrix processing.");
        switched = true;
      }
    }
    if (switched) break;
    if (!eliminate(s, pcol, nopivot ? 0 : prow, best, RINFO)) {
      s.lazy.stop(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);
      INFO(1) = -3;
      note_shortage(s);
      put_error_head(s);
      diag_line(s.errunit, " LA  must be increased from" + fmt_i(LA) + " to at least" + fmt_i(INFO(3)));
      return;
    }
  }

  s.lazy.stop(s.a1(), s.irn1(), s.iq1(), s.colcnt1(), s.threads);

  // The rest is left to full processing: account for it.
  const int32_t mleft = M - s.nrowpiv, nleft = N - s.nfront;
  const int32_t rows_empty = M - s.rowlast;
  const int32_t held_empty = s.L < N ? s.nback : 0;
  INFO(5) = s.nrowpiv + std::min(mleft - rows_empty, nleft - held_empty);
  for (int32_t k = 1; k <= std::min(mleft, nleft); ++k) {
    RINFO += 2.0f * static_cast<float>(nleft - k) * static_cast<float>(mleft - k) +
             static_cast<float>(mleft - k) + 1.0f;
  }
  NP = s.nfront;
  {
    const int64_t full_size = std::max(int64_t{nleft} + mleft, int64_t{nleft} * mleft);
    const int64_t need = s.factors + 2 + 2 * int64_t{M} + full_size;
    INFO(4) = static_cast<int32_t>(std::min<int64_t>(need, std::numeric_limits<int32_t>::max()));
  }
  INFO(6) += static_cast<int32_t>(s.nopiv_drops);
  INFO(7) = mleft;

  // Rows and columns without positions take the next ones in index order.
  {
    int32_t pos = s.nrowpiv;
    for (int32_t i = 1; i <= M; ++i) {
      if (IP(i) < 0) {
        IP(i) = -IP(i);
      } else {
        IP(i) = ++pos;
      }
    }
  }
  for (int32_t j = 1; j <= N; ++j) {
    COLPREV(j) = IQ(j) < 0 ? -IQ(j) : col_position(s, j);
  }
  for (int32_t j = 1; j <= N; ++j) IQ(COLPREV(j)) = j;
  if (INFO(5) < std::min(M, N)) INFO(1) += 1;

  if (ICNTL(3) > 2 && s.diagunit > 0) {
    diag_line(s.diagunit, " Leaving MA50A with NP =" + fmt_i(NP) + " RINFO =" + fmt_r(RINFO));
    sparse_diag::diag_ints(s.diagunit, " INFO =", INFO.data(), kMa50Info);
    if (ICNTL(3) > 3) {
      sparse_diag::diag_ints(s.diagunit, " IP = ", IP.data(), M);
      sparse_diag::diag_ints(s.diagunit, " IQ = ", IQ.data(), N);
    }
  }
}

}  // namespace qm
