// Residual checks of the equations of a step: r = b - A x from the kept
// copy of the LHS (FXRSID), with a relative test of every equation and its
// warnings, and the same check repeated on the unscaled system (FXRSOS).
//
// The kept copy: MA28 family (USE48 = 0) NZLHS entries in coordinate form,
// entry k at EQCOEF(LHSCST+k-1), EQCOL(LHSCST+k-1) and EQROWL(k); MA48
// family the entries as MA48A/MA48B left them, permuted column j at the
// positions IKEEP1(4N+j) .. IKEEP1(4N+j+1)-1 and IKEEP1(5N+1+j) ..
// IKEEP1(5N+2+j)-1 (value EQCOEF(LHSCST+p-1), permuted row EQROWL(p)),
// the column IKEEP1(N+j) in the given numbering, row i at permuted
// position IKEEP1(i).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// | argument | meaning |
// |---|---|
// | N | order of the LHS |
// | LHSCST, NZLHS | first position in EQCOEF/EQCOL and count of the kept entries |
// | check | 1: test every equation, warn and count (ZVS1C, FXRSOS); 0: residuals only (M4828I) |
// | name | the name of the solution (64 characters), heads the warnings |
// | EQCOEF, EQCOL | the store's values and columns (MMNZ1) |
// | EQROWL | the store's rows from position LHSRST (MMNZ - LHSRST + 1) |
// | b, x | right-hand side and solution (N) |
// | r | out: b - A x (N) |
// | R, TERMSUM, XPOSMAX | work (N): row sums (double), sums of absolute terms, largest solution
// value met with a non-zero coefficient (signed; starts at 0) | | stats | 1: print residual
// statistics (debug option 10) | | USE48 | 1 MA48 family, 0 MA28 family | | IKEEP1 | the keep array
// of the factorisation | | err | may come back with "W-One equation is not satisfied very
// accurately" |
//
// With check 1 the count of inaccurate equations is added to the run's
// total (step_words::NBDEQT) and each printed warning to the warning count.
void FXRSID(int32_t N, int32_t LHSCST, int32_t NZLHS, int32_t check, CChr name, Arr<float> EQCOEF,
            Arr<int32_t> EQCOL, Arr<int32_t> EQROWL, Arr<float> b, Arr<float> x, Arr<float> r,
            Arr<double> R, Arr<float> TERMSUM, Arr<float> XPOSMAX, int32_t stats, int32_t USE48,
            Arr<int32_t> IKEEP1, Chr err);

// FXRSID on the unscaled system: the kept entries are divided by
// RSCAL(row) x CSCAL(column), b by RSCAL; then the check with x (already
// unscaled); then the entries are multiplied back.  b stays divided.
void FXRSOS(int32_t N, int32_t LHSCST, int32_t NZLHS, int32_t check, CChr name, Arr<float> EQCOEF,
            Arr<int32_t> EQCOL, Arr<int32_t> EQROWL, Arr<float> b, Arr<float> x, Arr<float> r,
            Arr<double> R, Arr<float> TERMSUM, Arr<float> XPOSMAX, int32_t stats, int32_t USE48,
            Arr<int32_t> IKEEP1, Arr<float> RSCAL, Arr<float> CSCAL, Chr err);

}  // namespace qm
