// Structure of a sparse pattern before any arithmetic: a maximum transversal
// (MC21A) and the strong components of a square pattern in block lower
// triangular order (MC13D).  Both take the pattern row by row, packed:
//
//   N               order of the pattern
//   COLS(LCOLS)     column indices, the entries of each row contiguous
//   ROWBEG(N)       position in COLS of the first entry of row i
//   ROWCNT(N)       number of entries of row i (0 allowed)
//
// Rows may lie anywhere in COLS, in any order, with gaps.  COLS, ROWBEG and
// ROWCNT are not changed; outputs and work arrays need no setting on entry.
// Arrays are 1-based views (qm::Arr).
//
// Both routines check before touching anything that the views are long
// enough and that every row lies inside COLS(1..LCOLS) with indices in 1..N;
// a call that fails these checks (or has N < 0) changes nothing but its count
// result, which it sets to -1 (NMATCH for MC21A, NBLK for MC13D).  N = 0 is an
// empty pattern: the count is 0.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Maximum transversal.  On return MATCH(j) is the row assigned to column j
// (a permutation of 1..N: columns left unmatched are paired with the rows left
// unassigned, both in increasing order) and NMATCH the number of columns whose
// row really has an entry in them (the structural rank).  WORK: 4N integers;
// on return with NMATCH < N, WORK(3N+k), k = 1..N-NMATCH, are the columns
// left unmatched in increasing order (each paired by MATCH with a row that
// holds no real match), so that a caller can name what is missing.
void MC21A(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> MATCH, int32_t& NMATCH, Arr<int32_t> WORK);

// MC21A keeps what its search left for the last pattern and gives it again
// to a call with the same rows (each row's entries in the same order);
// tests forget it to make the next call search.
namespace mc21_testing {
void forget_last_transversal();
int64_t times_reused();  // calls given the last result so far
}

// The worker of MC21A (callers use MC21A): CHAIN, LOOKPOS, VISITED, SCANPOS
// are the four quarters of MC21A's work array, N integers each.  It does no
// checking of its own.
void MC21B(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> MATCH, int32_t& NMATCH, Arr<int32_t> CHAIN, Arr<int32_t> LOOKPOS,
           Arr<int32_t> VISITED, Arr<int32_t> SCANPOS);

// Strong components.  On return ORDER(k) is the index placed at position k
// (rows and columns alike), BLKSTART(b) the first position of block b,
// b = 1..NBLK; the symmetrically permuted pattern is block lower triangular.
// WORK: 3N integers; on return WORK(N+1..2N) holds the inverse of ORDER
// (the position of every index).
void MC13D(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> ORDER, Arr<int32_t> BLKSTART, int32_t& NBLK, Arr<int32_t> WORK);

// The worker of MC13D: LOWLINK, VISITNO, PARENT are the three thirds of
// MC13D's work array.  No checking of its own.
void MC13E(int32_t N, Arr<int32_t> COLS, int32_t LCOLS, Arr<int32_t> ROWBEG, Arr<int32_t> ROWCNT,
           Arr<int32_t> ORDER, Arr<int32_t> BLKSTART, int32_t& NBLK, Arr<int32_t> LOWLINK,
           Arr<int32_t> VISITNO, Arr<int32_t> PARENT);

}  // namespace qm
