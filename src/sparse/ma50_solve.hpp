// Solve with the factors that MA50B leaves (layout in ma50_factorise.hpp):
// A x = b (TRANS false) or A^T x = b (TRANS true) for the M by N matrix A.
//
// Lengths: ICNTL 7; IQ N (only IQ(1) when IQ(1) <= 0); FVAL, IRNF LFACT;
// IPTRL, IPTRU N; B M (plain) or N (transposed); X N (plain) or max(M, FC)
// (transposed; X is also work space for the full block); WRK max(M, N).
// INFO is set to -1 when M < 1 or N < 1 and left unchanged otherwise.
// ICNTL(1) error unit, ICNTL(2) diagnostic unit, ICNTL(3) print level,
// ICNTL(5) the dense solve (<= 0 vector operations, > 0 triangular solves).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

void MA50C(int32_t M, int32_t N, Arr<const int32_t> ICNTL, Arr<const int32_t> IQ, int32_t NP,
           bool TRANS, int32_t LFACT, Arr<const float> FVAL, Arr<const int32_t> IRNF,
           Arr<const int32_t> IPTRL, Arr<const int32_t> IPTRU, Arr<const float> B, Arr<float> X,
           Arr<float> WRK, int32_t& INFO);

// Solve with the dense factors of an M by N full block (leading dimension
// LDA, interchange record IPIV of N entries) as MA50E/F/G leave them.
// X: in the right-hand side, out the solution; max(M, N) places.  Plain:
// M values in, N out; transposed: N values in, M out.  ICNTL5 <= 0 selects
// vector operations, otherwise triangular solves.
void MA50H(bool TRANS, int32_t M, int32_t N, Arr<const float> A, int32_t LDA,
           Arr<const int32_t> IPIV, Arr<float> X, int32_t ICNTL5);

}  // namespace qm
