// The modified solve of a structurally singular LHS: the D equations that
// the analysis could not use are replaced by unit entries in the columns
// assigned to them, so that the system can be solved once.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Modifies the LHS (EQCOEF, EQROW, EQCOL; NZ entries sorted by column with
// the starts COLPTR) of order N:
//   - writes eqnames(1..D) as "STSE" ("Altered equations") and
//     varnames(1..D) as "STSV" ("Altered variables") to the Solution file
//     on slnunit (names of 128 characters);
//   - sets every entry's column from COLPTR (column N runs to NZ);
//   - removes every entry of the rows rows(1..D), keeping the order of the
//     others, and appends for k = 1..D the entry 1.0 at (rows(k),
//     colmap(rows(k)));
//   - sets RHS(rows(k)) to zero.
// Afterwards the entries are no longer sorted and COLPTR no longer
// describes them.  Debug option 166 lists the entries before and after.
// Too little room (MMNZ < entries kept + D): "E-MMNZ not large enough to
// modify equations", the deleted entries removed.
void ZVSING(int32_t MMNZ, Arr<float> EQCOEF, Arr<int32_t> EQROW, Arr<int32_t> EQCOL,
            int32_t slnunit, int32_t N, Arr<float> RHS, float zero, int32_t& NZ,
            const CharArray& eqnames, const CharArray& varnames, Arr<int32_t> COLPTR, int32_t D,
            Arr<int32_t> rows, Arr<int32_t> colmap, int32_t ndebg, Arr<int32_t> DEBG, Chr err);

}  // namespace qm
