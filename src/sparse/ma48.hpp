// Controls, information and the analysis record of the MA48 family, and its
// first two routines: MA48I (default controls) and MA48A (analysis: checks
// and merges the entries, finds a block upper triangular form of a square
// matrix, chooses the pivots of every diagonal block with MA50A and records
// everything later calls need in KEEP).
//
// Arrays are 1-based views (qm::Arr) in the order of the argument list.
//
// CNTL(5):  1 density switch (0.5), 2 threshold u (0.1), 3 drop tolerance
//           (0), 4 pivot tolerance (0), 5 refinement convergence ratio (0.5)
// ICNTL(9): 1 error unit (0), 2 diagnostic unit (0), 3 print level (0),
//           4 pivot search limit (3), 5 full-kernel block size (32),
//           6 minimum block size (1), 7 structurally singular is an error (1),
//           8 flagged columns last in their blocks (0), 9 refinement steps (10)
// INFO(12), RINFO: see MA48A below.
//
// KEEP, with NB blocks (offsets from ma48_keep_offsets):
//   KEEP(1..M)          position of row i in the permuted matrix
//   KEEP(M+1..M+N)      column of the given matrix at position j
//   KEEP(IPTRL+1..+N), KEEP(IPTRU+1..+N)  L and U column pointers (MA48B)
//   KEEP(IPTRD+j), j = 1..N+1  first position in IRN of the diagonal-block
//                       entries of column j (N+1: one after the last)
//   KEEP(IPTRO+j), j = 1..N+1  first position in IRN of the off-diagonal
//                       entries of column j (N+1: one after the last entry)
//   KEEP(NBLOCK+3b)     order of block b
//   KEEP(MBLOCK+3b)     < 0: triangular block of that minus order;
//                       else NP, the columns pivoted in sparse mode
//   KEEP(KBLOCK+3)      NB
//   KEEP(KBLOCK+3b), b >= 2  start of block b's factors (written by MA48B;
//                       MA48A leaves 0)
//   KEEP(LBLOCK+b)      with ICNTL(8) != 0: flagged columns of block b
// Length: M + 5N + 2 + 3NB, plus NB with ICNTL(8) != 0 (ma48_keep_length).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Lengths of the control and information arrays (the program allocates 20
// information words; MA48A uses 12).
inline constexpr int32_t kMa48Cntl = 5;
inline constexpr int32_t kMa48Icntl = 9;
inline constexpr int32_t kMa48Info = 12;

// Offsets into KEEP of an M by N matrix with NB blocks.
struct Ma48KeepOffsets {
  int32_t IPTRL, IPTRU, IPTRD, IPTRO, NBLOCK, MBLOCK, KBLOCK, LBLOCK;
};
Ma48KeepOffsets ma48_keep_offsets(int32_t M, int32_t N, int32_t NB);

// Length of KEEP for NB blocks (flagged: ICNTL(8) != 0), and the largest it
// can need (NB = N), which a caller that does not know NB allocates.
int64_t ma48_keep_length(int32_t M, int32_t N, int32_t NB, bool flagged);
int64_t ma48_keep_length_max(int32_t M, int32_t N, bool flagged);
// Length of MA48A's integer work array IW: 6M + 3N.
int64_t ma48a_iw_length(int32_t M, int32_t N);

// The default controls.  Reads nothing; CNTL needs 5 and ICNTL 9 entries
// (shorter views: nothing is set).
void MA48I(Arr<float> CNTL, Arr<int32_t> ICNTL);

// Analysis.
// M, N, NE    rows, columns, entries;  LA the length of A, IRN, JCN (>= 2 NE)
// JOB         1 choose pivots (block triangular form when square),
//             2 the permutations in KEEP(1..M+N) are given (no block form;
//               columns in the given order, each with the earliest row in
//               the given order that passes the threshold test),
//             3 diagonal pivots only, no block form
// A(LA)       A(1..NE) the values (unchanged); the rest work
// IRN(LA)     IRN(1..NE) row indices; on exit the permuted row indices of
//             the stored entries in the order KEEP fixes; the rest work
// JCN(LA)     JCN(1..NE) column indices; on exit JCN(k) = position of entry k
//             in IRN (NE for an out-of-range entry); JCN(1) negated when
//             duplicates were found; the rest work
// KEEP        as above (JOB = 2: the permutations on entry)
// CNTL, ICNTL the controls (unchanged)
// IW          6M + 3N integers of work; with ICNTL(8) != 0, IW(1..N) the
//             column flags (0 = flagged) on entry
// INFO(12)    1 flag: 0, or the sum of the warnings +1 duplicates or
//               out-of-range entries, +2 rank deficient, +4 a block switched
//               to full processing early; errors -1 M or N < 1, -2 NE < 1 (or
//               no entry in range), -3 LA too small, -4 structurally singular,
//               -5 faulty permutations (JOB = 2), -6 JOB, -10 an array view
//               shorter than the call needs (KEEP is checked again, against
//               its real block count, once the blocks are known)
//             2 compressions, 3 LA needed here, 4 LA recommended for MA48B,
//             5 rank estimate, 6 entries dropped, 7 order of the largest
//             non-triangular block, 8 sum of their orders, 9 their entries,
//             10 structural rank, 11 duplicates, 12 out-of-range entries
// RINFO       operation count of the analysis' eliminations
//
// After -4 (square, structurally singular, ICNTL(7) != 0) INFO(10) is the
// structural rank, KEEP(5N+i), i = 1..N-INFO(10), are the rows left
// unmatched in increasing order and IW(5N+1+r) is the column paired with
// row r by the completed matching (for an unmatched row: the unmatched
// column of the same rank).  After -3, INFO(3) is larger than LA: what the
// analysis had needed when it ran out (a lower bound of what it needs).
void MA48A(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<float> CNTL,
           Arr<int32_t> ICNTL, Arr<int32_t> IW, Arr<int32_t> INFO, float& RINFO);

// What the last call of MA48A that ended in -3 for want of storage in a
// block's pivot analysis knew of the storage a call on the same matrix with
// the same controls can need (see Ma50Shortage; 0 after any other end):
// an LA with which neither the analysis of any block runs short nor the
// storage the analysis recommends for MA48B (INFO(4)) exceeds it.
struct Ma48Shortage {
  int64_t store = 0;
};
Ma48Shortage& ma48_shortage();

}  // namespace qm
