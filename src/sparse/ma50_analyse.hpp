// Pivot analysis of one sparse M by N matrix held by columns (MA50A) by
// threshold Markowitz pivoting, carried out numerically in single precision
// so that each pivot is tested against current values; the factors are not
// kept.  When the active submatrix becomes dense enough the analysis stops
// and leaves the rest to full-matrix processing.  MA50D compresses one of the
// two packed work files of the analysis.
//
// Arrays are 1-based views (qm::Arr) in the order of the argument list;
// lengths as below.  Before any array is touched the routine checks, in this
// order: M, N (-1), NE (-2), LA (-3), then that every view is long enough for
// the call (-10), then the column starts and row indices (-7: IQ(1) must be 1,
// the starts non-decreasing up to NE + 1, every row index in 1..M).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Lengths of the control and information arrays of MA50A.
inline constexpr int32_t kMa50Cntl = 4;
inline constexpr int32_t kMa50Icntl = 7;
inline constexpr int32_t kMa50Info = 7;

// M, N        numbers of rows and columns
// NE          number of entries, held by columns in A/IRN(1..NE):
//             column j from IQ(j) to IQ(j+1)-1, column N ends at NE
// LA          length of A, IRN, JCN (>= NE); positions after NE are free space
// A, IRN      values and row indices (destroyed: work)
// JCN         not read; the row file during the analysis (work)
// IQ(N)       on entry the column starts; on exit IQ(k) = column at position k
// CNTL(4)     density switch, threshold u, drop tolerance, minimum pivot
// ICNTL(7)    error unit, diagnostic unit, print level, search limit, (not
//             read), columns held back, mode (0 any pivot, 1 diagonal only,
//             2 the column sequence in IFIRST and row preferences in IP)
// IP(M)       mode 2: row preference ranks; on exit IP(i) = position of row i
// NP          on exit: columns eliminated in sparse mode
// COLHEAD, ROWCNT, ROWPREV, ROWNEXT, ROWMARK (M each): work
// IFIRST(N)   mode 2: IFIRST(s) = column to eliminate at step s; else work
// COLCNT, COLNEXT (N each): work;  COLPREV(N): on exit column positions
// INFO(7)     1 flag (0; +1 rank deficient, +2 early switch to full
//             processing; errors -1..-7, -10 as above), 2 compressions,
//             3 storage needed by the analysis (after -3: more than LA, what
//             was needed so far), 4 storage needed by the
//             factorisation, 5 rank estimate, 6 entries dropped, 7 rows left
//             to full processing
// RINFO       operation count
void MA50A(int32_t M, int32_t N, int32_t NE, int32_t LA, Arr<float> A, Arr<int32_t> IRN,
           Arr<int32_t> JCN, Arr<int32_t> IQ, Arr<float> CNTL, Arr<int32_t> ICNTL, Arr<int32_t> IP,
           int32_t& NP, Arr<int32_t> COLHEAD, Arr<int32_t> ROWCNT, Arr<int32_t> ROWPREV,
           Arr<int32_t> ROWNEXT, Arr<int32_t> ROWMARK, Arr<int32_t> IFIRST, Arr<int32_t> COLCNT,
           Arr<int32_t> COLPREV, Arr<int32_t> COLNEXT, Arr<int32_t> INFO, float& RINFO);

// How MA50A goes about its work where it has a choice.  None of the choices
// changes what it returns (every array, count and message is the same bit
// for bit); they change only its speed.  The defaults choose by cost; the
// tests force each way.
struct Ma50Ways {
  enum class Force : int32_t { automatic, never, always };
  // The update of the columns of the pivot row through the lists of the
  // rows of the pivot column (instead of by scans of the columns).
  Force by_rows = Force::automatic;
  // The column scans eight entries at a time where the processor can.
  bool vectors = true;
  // With vectors, the held-back updates' counts of rows with 512-bit
  // population counts, and the records on the dense copy with 512-bit
  // vectors, where the processor has them (else 256-bit ones).
  bool wide = true;
  // The updates held back once the active submatrix is dense (automatic:
  // when it is held_share full and the bit sets of its pattern fit in
  // held_bytes; always: from the first step, where they fit).
  Force held = Force::automatic;
  double held_share = 0.02;
  int64_t held_bytes = int64_t{1} << 30;
  // Threads for the independent parts of a step (0:
  // workers::default_threads()); with fine_chunks even short lines are
  // shared out among them, a few at a time (for the tests).
  int32_t threads = 0;
  bool fine_chunks = false;
  // Before the dense end: the columns of a pivot row updated at once on the
  // threads, their fill-ins then added column after column (automatic: when
  // the step has enough entries to update; always: whenever the step allows
  // it, for the tests).
  Force at_once = Force::automatic;
  // With the updates held back: the dense front, a dense copy of the
  // active submatrix (automatic: from a panel where the pivot row holds
  // nearly every column left or the active submatrix is front_density
  // full, where the processor has 256- or 512-bit vectors and the copy fits in
  // held_bytes; always: from the first panel, where it fits, with or
  // without the vectors).  The density comes first where the dense rows
  // begin: the steps before their pivot rows hold every column fill the
  // column file fastest, and cost less in the copy.
  Force front = Force::automatic;
  double front_density = 0.15;
  // The copy laid out again without the rows that were pivot rows once
  // one in front_compact of its rows was (0: never), when it takes at
  // least front_compact_bytes: a panel's end then goes through fewer rows,
  // which pays where the copy is read from the memory, not the caches.
  int32_t front_compact = 8;
  int64_t front_compact_bytes = int64_t{128} << 20;
  // The records on the copy at a panel's end: front_tile_rows rows at a
  // time, up to front_tile_groups groups of columns together on a thread
  // (see Pending::front_tiles).
  int32_t front_tile_rows = 2048;
  int32_t front_tile_groups = 32;
};
Ma50Ways& ma50_ways();

// What the calls of MA50A did, summed until reset (for benchmarks and
// tests).
struct Ma50Stats {
  int64_t steps = 0;       // pivot steps with a pivot
  int64_t by_rows = 0;     // of them, updated through the rows of the pivot column
  int64_t long_by_rows = 0;  // of those, only their long columns
  int64_t held = 0;        // of them, with the updates held back
  int64_t at_once = 0;     // of them, with the columns updated at once
  int32_t held_rows = 0;   // rows left when holding back last started (0: never)
  int64_t held_bytes = 0;  // the largest memory taken by holding back
  // The multiply-adds of the steps held back (rows of the pivot column
  // times columns of the pivot row), and of those among them whose pivot
  // row holds nearly every column without a position yet: there the dense
  // end is one dense front of the pivot columns' rows by every column.
  int64_t held_work = 0;
  int64_t front_steps = 0, front_work = 0;
  int64_t copied = 0;  // steps held back with the dense copy
  int64_t compactions = 0;  // times the copy was laid out again
};
Ma50Stats& ma50_stats();
// What the last call of MA50A knew when it ran out of storage in its pivot
// steps (INFO(1) = -3 there; all zero after any other end of the call).
// However the pivots still to come are chosen, the entries the analysis has
// still to hold and the factors of the rows and columns not yet pivoted lie
// in the rows_left by cols_left submatrix, so a call on the same matrix with
// the same controls
//   analysis       needs no LA larger than this for its pivot steps;
//   factorisation  finds no larger storage for the factorisation (INFO(4)).
// A caller that must grow its store takes these instead of a guess.
struct Ma50Shortage {
  int32_t rows_left = 0, cols_left = 0;
  int64_t analysis = 0, factorisation = 0;
};
Ma50Shortage& ma50_shortage();

// Compresses a packed file of NLISTS lists: IDX(1..FREEPOS-1) holds the
// entries' indices (0 in free slots), LISTBEG(j) the first position of list j
// (<= 0 for a list without storage).  On return the live lists lie packed from
// position 1 in their old relative order, LISTBEG gives their new starts and
// FREEPOS the first free position; A moves with IDX when WITHVALS.  The caller
// guarantees 1 <= FREEPOS <= LA + 1 and that the views hold LA entries (A is
// not touched without WITHVALS).
void MA50D(int32_t LA, Arr<float> A, Arr<int32_t> IDX, Arr<int32_t> LISTBEG, int32_t NLISTS,
           int32_t& FREEPOS, bool WITHVALS);

}  // namespace qm
