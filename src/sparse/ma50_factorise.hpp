// Numerical factorisation of one sparse M by N matrix held by columns, with
// the column order and the sparse/full split point NP chosen by the pivot
// analysis (MA50A): a left-looking sparse phase for columns 1..NP and a dense
// factorisation of the remaining block (the full block) by one of three
// kernels.  JOB 2 repeats a factorisation for new values of the same pattern
// with the same pivots.
//
// All arrays are 1-based views (qm::Arr).  Lengths:
//   AVAL, AROW      NE            ACOLST      N
//   CNTL            4             ICNTL       7
//   IP              M             IQ          N (only IQ(1) when IQ(1) <= 0)
//   FVAL, IRNF      LFACT         IPTRL, IPTRU N
//   WRK             M             IWRK        M + 2N
//   INFO            7
//
// Factor layout in FVAL/IRNF (read by the solve MA50C and kept in LU files):
//   IRNF(1) entries dropped, FVAL(1) CNTL(3) used
//   IRNF(2) FR (rows of the full block), FVAL(2) CNTL(4) used
//   column K: U part at IPTRL(K-1)+1 .. IPTRU(K) (IPTRL(0) taken as 2):
//             IRNF = pivot step J < K, FVAL = -u(J,K);
//             L part at IPTRU(K)+1 .. IPTRL(K): pivot first (IRNF = row,
//             FVAL = 1/pivot), then the entries below it (not divided);
//             IPTRL(K) = IPTRU(K) when the column has no pivot or K > NP.
//   full block from FB = IPTRL(N)+1: IRNF(FB..FB+FR-1) its rows in
//             increasing order, FVAL(FB..FB+FR*FC-1) its dense factors
//             (leading dimension FR, FC = N-NP), IRNF(FB+FR..FB+FR+FC-1) the
//             interchange record of the dense kernel.
//
// IP: on entry (JOB 1 and 3) the recommended position of each row (a
// smaller value is preferred among rows that pass the pivot test; a value
// below 1 counts as last); on return the step at which the row became a
// sparse pivot, or NP + its rank among the full-block rows in increasing
// row order (so a permutation of 1..M only when every sparse column found a
// pivot).  IQ(1) > 0: IQ(K) is the column at position K; otherwise the
// natural order.
//
// INFO(1): 0 success, 1 rank deficient, -1 M or N < 1, -2 NE < 1 (or column
// starts that do not fit NE), -3 LFACT too small (INFO(4) the size needed),
// -4 a row index repeated (or out of range) in a column, -5 JOB not 1..3,
// -6 JOB 2/3 after a factorisation that dropped entries, -7 NP outside 0..N,
// -(K+7) JOB 2 and the pivot of column K not above CNTL(4).
// INFO(4) LFACT needed, INFO(5) pivots found by this call, INFO(6) entries
// dropped, INFO(7) FR (JOB 1 and 3).  INFO(2), INFO(3) are not touched.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

void MA50B(int32_t M, int32_t N, int32_t NE, int32_t JOB, Arr<const float> AVAL,
           Arr<const int32_t> AROW, Arr<const int32_t> ACOLST, Arr<const float> CNTL,
           Arr<const int32_t> ICNTL, Arr<int32_t> IP, Arr<const int32_t> IQ, int32_t NP,
           int32_t LFACT, Arr<float> FVAL, Arr<int32_t> IRNF, Arr<int32_t> IPTRL,
           Arr<int32_t> IPTRU, Arr<float> WRK, Arr<int32_t> IWRK, Arr<int32_t> INFO,
           float& RINFO);

// Dense LU of an M by N block A (leading dimension LDA >= M, at least
// LDA*(N-1)+M values) in place, with partial pivoting (first largest
// modulus) and zero columns (largest remaining modulus <= PIVTOL) moved to
// the end.  On return rows 1..RANK hold U (pivots on the diagonal), the unit
// lower factor's multipliers lie below the diagonal of columns 1..RANK;
// IPIV(k), k <= RANK, is the row exchanged with row k at step k, and
// IPIV(p) = -r, p > RANK, records that the column at position p was
// exchanged with the column at position r when it was found to be zero.
//   MA50E  vector operations        (ICNTL(5) <= 0)
//   MA50F  matrix-vector operations (ICNTL(5) = 1)
//   MA50G  panels of NB columns with matrix-matrix updates (ICNTL(5) > 1)
void MA50E(int32_t M, int32_t N, Arr<float> A, int32_t LDA, float PIVTOL, Arr<int32_t> IPIV,
           int32_t& RANK);
void MA50F(int32_t M, int32_t N, Arr<float> A, int32_t LDA, float PIVTOL, Arr<int32_t> IPIV,
           int32_t& RANK);
void MA50G(int32_t M, int32_t N, Arr<float> A, int32_t LDA, int32_t NB, float PIVTOL,
           Arr<int32_t> IPIV, int32_t& RANK);

}  // namespace qm
