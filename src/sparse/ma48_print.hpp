// Diagnostic listings shared by the MA48 factorisation and solve: the
// permuted matrix by blocks, the factors by blocks and the contents of KEEP
// (internal to the library).  `all` false abbreviates: only the first column
// of up to 10 blocks and the first 10 items of each list.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::ma48print {

// " Permuted matrix by blocks" (with `heading`), then " Diagonal blocks" and
// " Off-diagonal entries", per block " Block" and per column " Column" with
// (value, row) pairs, or the rows alone when `with_values` is false.
void permuted_matrix(int32_t unit, bool all, const char* heading, int32_t M, int32_t N,
                     int32_t NB, Arr<int32_t> KEEP, Arr<int32_t> IRN, Arr<float> A,
                     bool with_values);

// " Factorized matrix by blocks": for every non-triangular block its columns
// of U and L, and of its full block the row indices, the column pivoting
// information and the reals by columns.  NEP: the stored entries.
void factors(int32_t unit, bool all, int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP,
             int32_t NEP, Arr<float> A, Arr<int32_t> IRN);

// " Contents of KEEP array": the row and column positions, the pointers
// (with `factor_pointers` also IPTRL, IPTRU and the block starts) and the
// block table.
void keep_contents(int32_t unit, bool all, int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP,
                   bool factor_pointers, bool flagged);

}  // namespace qm::ma48print
