// Scaling of the LHS matrix by rows and columns before its factorisation:
// the factors make the scaled non-zero entries as close to 1 in magnitude
// as possible in the least-squares sense on logarithms.
//
// MC29A (rectangular, failure code by argument) is the scaling routine
// used normally; MC19AX (square, failure code in MC19B) under debug option
// 74.  Both give natural logarithms of the factors; ZVSIM2 turns them into
// factors and scales the entries in place.
//
// Work array: five vectors, one after the other: row counts (M), column
// counts (N), running column logarithms (N), their last changes (N) and the
// saved row means (M); 5N reals for the square LHS.  An entry takes part
// when its value is not 0 and its row and column are within the matrix.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The common block of MC19AX: message unit (not used by its messages) and
// failure code (0 success, 1 order less than 1, 3 an entry out of range).
namespace MC19B {
inline int32_t LP = 6;
inline int32_t IFAIL = 0;
}  // namespace MC19B

// Logarithmic row factors R(1..M) and column factors C(1..N) of the NE
// entries (A, IRN, ICN unchanged); W holds 2M + 3N reals.  IFAIL: 0, -1
// when M < 1 or N < 1, -2 when NE < 1 (a message to unit LP when LP > 0).
void MC29A(int32_t M, int32_t N, int32_t NE, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN,
           Arr<float> R, Arr<float> C, Arr<float> W, int32_t LP, int32_t& IFAIL);

// The same computation for a square matrix of order N; W is (N, 5).  An
// entry with a non-zero value outside 1..N is reported and gives failure
// code 3 after the first sweep; no entries give R and C all 0.
void MC19AX(int32_t N, int32_t NA, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> ICN, Arr<float> R,
            Arr<float> C, Arr<float> W, Chr err);

// Scales the LHS of the step in place and leaves the factors (not their
// logarithms) in RSCAL and CSCAL; scaled entry = entry * RSCAL(row) *
// CSCAL(column).
//   ndebg, DEBG   74 MC19AX instead of MC29A; 73 the ranges of the factors;
//                 72 the lists of the factors at step 1 of pass 1 of
//                 subinterval 1
//   MMNROW        the length of RSCAL and CSCAL; N the order; NZ entries
//   step, pass, subint  position in the run
//   W             work, at least 5N reals
// An MC29A failure (no entries): " \n Error scaling the LHS." and
// "E-Error scaling LHS" (banner).
void ZVSIM2(int32_t ndebg, Arr<int32_t> DEBG, int32_t MMNROW, int32_t N, int32_t NZ, int32_t step,
            int32_t pass, int32_t subint, Arr<float> RSCAL, Arr<float> CSCAL, Arr<float> EQCOEF,
            Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<float> W, Chr err);

}  // namespace qm
