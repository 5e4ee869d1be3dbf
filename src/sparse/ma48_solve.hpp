// Solve with the factors of MA48B (MA48C): A x = b or A^T x = b, on request
// with iterative refinement measured by the two componentwise backward
// errors, and an estimate of the relative error of the solution.  MA48D is
// one solve over the blocks of the block upper triangular form.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// Length of MA48C's real work array WRK for the given JOB, with
// mx = max(M, N): 3 mx for JOB 1, 4 mx for JOB 2 and 3, 5 mx for JOB 4.
int64_t ma48c_wrk_length(int32_t M, int32_t N, int32_t JOB);

// M, N      rows and columns of A, as for MA48A/MA48B
// TRANS     false: A x = b; true: A^T x = b
// JOB       1 one solve; 2 one solve, then the backward errors ERROR(1:2);
//           3 iterative refinement (at most ICNTL(9) solves) with ERROR(1:2)
//           of the solution returned; 4 as 3, then (M = N) the error
//           estimate ERROR(3).  With JOB 3 and 4 the terminal gets
//           "[Number of iterations in MA48C was n.]".
// LA, A, IRN, KEEP  the entries and factors as MA48B left them (unchanged)
// CNTL(5), ICNTL(9) CNTL(5) the reduction of the backward error a
//           refinement step must achieve; ICNTL(1..3) printing, ICNTL(5) the
//           dense solve, ICNTL(9) the most solves of the refinement
// RHS       b: M values (A x = b) or N (A^T x = b); with JOB >= 2 overwritten
// X         the solution: N values (A x = b) or M (A^T x = b)
// ERROR(3)  JOB >= 2: ERROR(1) = w1, ERROR(2) = w2 of the solution; JOB 4:
//           ERROR(3) the error estimate (0 otherwise, set on every call)
// WRK       ma48c_wrk_length(M, N, JOB) reals of work
// IW        JOB >= 2: M integers (A x = b) or N (A^T x = b) of work
// INFO(1)   0 success; -1 M or N < 1; -6 JOB not 1..4; -8 the refinement
//           did not converge in ICNTL(9) solves, or ICNTL(9) < 1 (X then 0);
//           -9 the error estimate could not be completed; -10 an array view
//           shorter than the call needs; -11 KEEP and the factor pointers do
//           not describe factors held in LA places.  After -8 and -9 X and
//           ERROR(1:2) are those of the last iterate kept.
// The record's block table, pointers and permutations are checked; the
// indices stored inside the entries and factors are those MA48B wrote.
void MA48C(int32_t M, int32_t N, bool TRANS, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> KEEP, Arr<float> CNTL, Arr<int32_t> ICNTL,
           Arr<float> RHS, Arr<float> X, Arr<float> ERROR, Arr<float> WRK, Arr<int32_t> IW,
           Arr<int32_t> INFO);

// One solve over the blocks of a square matrix of order N, in permuted
// numbering, with NEP stored entries in A/IRN and the factor area behind them
// (AF, IRNF: A and IRN from position NEP + 1); IPTRD, IPTRO (N + 1 each),
// IPTRL, IPTRU (N each) the sections of KEEP; IBLOCK(3, NB) the block table
// from KEEP(NBLOCK+3).  RHS (N) is consumed, X (N) receives the solution,
// ICNTL5 (7) are MA50C's controls and W (N) its work.  MA48C checks the
// record before it calls this.
void MA48D(int32_t N, int32_t NEP, int32_t LA, Arr<float> AF, Arr<float> A, Arr<int32_t> IRNF,
           Arr<int32_t> IRN, Arr<int32_t> IPTRD, Arr<int32_t> IPTRO, int32_t NB,
           Arr<int32_t> IBLOCK, Arr<int32_t> IPTRL, Arr<int32_t> IPTRU, Arr<float> RHS,
           Arr<float> X, bool TRANS, Arr<int32_t> ICNTL5, Arr<float> W);

}  // namespace qm
