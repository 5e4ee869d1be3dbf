// Stand-in for the "eqs" mode of the row and column check of the equation
// system (its owner is the equation system and linear solve).  It behaves
// as that mode does, so that the Equations file can be written and tested
// now; the owner replaces this file and removes it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// EQRCZ2 "eqs": sorts the NNZ entries (value, row, column) by column and
// within a column by row, builds the column pointers (CPTR(1..NCOL+1),
// CPTR(NCOL+1) = NNZ + 1) and reports the rows and columns with no entries
// or with only zero entries (by number).
//
//   mode        "eqs" (another: "E-Unexpected MODE", banner)
//   NNZ         entries in use
//   VAL, ROW, COL  the entries (in: any order; out: sorted)
//   NROW, NCOL  matrix sizes; every row and column number is checked
//               ("E-Row or column out of range", banner)
//   RPTR        work, at least NROW + 1 entries
//   CPTR        out, at least NCOL + 1 entries
//   rowempty, rowzero, colempty, colzero (out)  some row without entries,
//               some row with only zero entries, the same for columns
void EQRCZ2(CChr mode, int32_t NNZ, Arr<float> VAL, Arr<int32_t> ROW, Arr<int32_t> COL,
            int32_t NROW, int32_t NCOL, Arr<int32_t> RPTR, Arr<int32_t> CPTR, bool& rowempty,
            bool& rowzero, bool& colempty, bool& colzero, Chr err);

}  // namespace qm
