// Checks of an MA48 analysis record (KEEP, the stored entries in IRN and the
// factor areas behind them) before the factorisation or the solve uses its
// numbers as indices; internal to the library.  Each check reads only
// positions it has shown to lie inside the views, in 64-bit arithmetic.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::ma48rec {

// The number of blocks NB that KEEP records, or 0 when KEEP is too short to
// hold it or NB lies outside 1..N.
int32_t block_count(int32_t M, int32_t N, Arr<int32_t> KEEP);

// The block table: orders of at least 1 adding up to N; a triangular block
// recorded as minus its order, every other with its sparse column count NP
// in 0..order; more than one block only for a square matrix.  With
// `flagged` the flagged-column counts lie in 0..order too.
bool block_table_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, bool flagged);

// The permutations' values lie in range (KEEP(1..M) in 1..M, KEEP(M+1..M+N)
// in 1..N).
bool permutations_in_range(int32_t M, int32_t N, Arr<int32_t> KEEP);

// KEEP(1..M) is a permutation of 1..M and KEEP(M+1..M+N) one of 1..N (each
// value once).  Marks the values in a vector of its own.
bool permutations_ok(int32_t M, int32_t N, Arr<int32_t> KEEP);

// The entry pointers: IPTRD(1) = 1, both pointer lists non-decreasing,
// IPTRD(N+1) = IPTRO(1), every column of a triangular block holding at least
// its diagonal entry, and NEP = IPTRO(N+1) - 1 (the stored entries) at most
// `limit`.
bool pointers_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int64_t limit, int32_t& NEP);

// The row index of every stored entry: diagonal-block entries within their
// block's rows (1..M for a single block), the diagonal entry first in every
// column of a triangular block, off-diagonal entries in rows of earlier
// blocks.
bool rows_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, Arr<int32_t> IRN);

// The factor area of every non-triangular block as a factorisation left it
// in A/IRN after the NEP stored entries: block b from NEP + START(b) (1 for
// the first block that has an area, KEEP(KBLOCK+3b) for the others, each
// starting right after the storage of the one before), its column pointers
// in KEEP(IPTRL+j)/KEEP(IPTRU+j) ordered as the factor layout demands, its
// full block and interchange record inside LA.  With `deep` also every
// integer of the sparse factors, the full-block row list and the
// interchange record of the dense factors: U entries name earlier pivoted
// steps, L entries and full-block rows lie in the block, the record holds
// rows k..FR at the pivot steps k of the full block and columns -1..-k at
// the later positions k.
// TOTAL: the storage of all the factor areas.
bool factors_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP, int32_t LA,
                Arr<int32_t> IRN, bool deep, int64_t& TOTAL);

// The rows of every non-triangular block's factors, after factors_ok with
// `deep` has found them in range: the pivot rows of the sparse columns and
// the full-block row list (increasing, as the solve gathers and scatters in
// place by it) take each of the block's rows once, so the full block has
// FR = rows - sparse pivots; the U part of a column names each step once
// and its L entries lie in distinct rows still unpivoted at its step.
bool factor_rows_ok(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP, Arr<int32_t> IRN);

// Factors of a nonsingular matrix, as a saved LU file holds them (after
// factor_rows_ok): in every non-triangular block each of the NP sparse
// columns has its pivot, the full block is square of order (order - NP)
// and its interchange record has a pivot row at each of its steps.
bool factors_nonsingular(int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP, int32_t NEP,
                         Arr<int32_t> IRN);

// The first checks of the analysis and of the factorisation, in their
// order: M and N at least 1 (-1), NE at least 1 (-2), LA at least 2 NE (-3,
// with the size needed in INFO(needslot)), JOB 1 to 3 (-6).  A failure sets
// INFO(1), prints its lines after `prefix` on unit lp and answers false.
bool call_ok(int32_t M, int32_t N, int32_t NE, int32_t LA, int32_t JOB, int32_t lp,
             const char* prefix, int32_t needslot, Arr<int32_t> INFO);

// Storage of one block's factor area from its pointers (the layout of
// MA50B): IPTRL(NC) + max(FR*FC, FR+FC).
int64_t area_size(int32_t NC, int32_t NP, int32_t FR, int32_t iptrl_last);

}  // namespace qm::ma48rec
