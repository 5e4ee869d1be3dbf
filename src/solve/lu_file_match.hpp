// Whether an old LU file's factors are those of this run's LHS.  An MA48 LU
// file keeps the matrix its factors were computed for (the entries in front
// of the factors, in the analysis' order); the count of its entries alone
// lets the factors of another data base, or of an Equations file changed
// since, solve this run's right-hand sides, with other results and no word.
// The run's own LHS is kept before the file's arrays take the store, and the
// two are compared entry by entry.  An MA28 LU file keeps no matrix: the
// product its factors give is compared with the run's own LHS's instead.
#pragma once

#include <cstdint>
#include <vector>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The run's LHS: NZ entries by (row, column) and value, and the scale
// factors it was scaled with (none when it was not).
struct OwnLhs {
  int32_t N = 0;
  std::vector<float> value, rscal, cscal;
  std::vector<int32_t> row, col;
};

// A copy of the NZ entries of A, IRN, JCN (and, when scaled, of the N
// factors of RSCAL and CSCAL).
OwnLhs keep_own_lhs(int32_t N, int32_t NZ, Arr<const float> A, Arr<const int32_t> IRN,
                    Arr<const int32_t> JCN, bool scaled, Arr<const float> RSCAL, Arr<const float> CSCAL);

// How many of the run's entries the matrix of the MA48 arrays A, IRN and
// KEEP read from an LU file lacks or holds with another value (0: the same
// matrix).  Values are compared unscaled, each side by its own factors
// (RSCAL, CSCAL: the file's, when scaled), to within a few roundings of
// single precision.
int64_t entries_not_in_lu_file(const OwnLhs& own, Arr<const float> A, Arr<const int32_t> IRN,
                               Arr<const int32_t> KEEP, bool scaled, Arr<const float> RSCAL,
                               Arr<const float> CSCAL);

// Whether the factors of the MA48 arrays A, IRN, KEEP (LA places; the
// matrix they keep in A(1..NZ)) read from the LU file on unit `unit` solve
// that matrix: two solves, whose two backward errors (their sum) are within
// factors_backward_bound of the pivot threshold U the factors were made
// with, and whose solutions' terms can be summed in reals.  Factors a run made
// give about 1e-6 in single precision at the default threshold, and up to
// about 1e-2 at thresholds near 1e-6 (their growth); a row index of the
// factors changed to another in range gives 1e-3 to 1 where it changes the
// results more than near zero.  Otherwise the file is refused as damaged
// ("E-Damaged file", the file named) and false returned.
constexpr double kFactorsBackwardError = 1.0e-3;
// kFactorsBackwardError for U at least 0.1, growing as 1/U below it;
// infinite (no bound) for a threshold that is not positive.
double factors_backward_bound(float U);
bool factors_solve_kept_matrix(int32_t unit, int32_t N, int32_t NZ, int32_t LA, Arr<float> A, Arr<int32_t> IRN,
                               Arr<int32_t> KEEP, Arr<float> CNTL, Arr<int32_t> ICNTL, float U, Chr err);

// How many rows of the run's own LHS the factors of an MA28 LU file (A, ICN,
// IKEEP as MA28C takes them, the factors from first_factor on; the file
// keeps no matrix to compare) do not reproduce: the product of the run's
// entries (unscaled by the run's factors, scaled by the file's RSCAL and
// CSCAL when the file is scaled) with a vector of no two values alike,
// against the product the factors give (the off-diagonal blocks and
// (I - L) U), row by row to within 1e-4 of the sizes of their terms (0:
// the same matrix, or a singular one, which is not tried).  A product,
// unlike a solve, does not depend on how well conditioned the matrix is.
// The factors of another data base or Equations file had solved the run's
// right-hand sides with other results and status 0.
int64_t ma28_rows_not_of_own_lhs(const OwnLhs& own, Arr<const float> A, Arr<const int32_t> ICN,
                                 Arr<const int32_t> IKEEP, int32_t first_factor, bool scaled,
                                 Arr<const float> RSCAL, Arr<const float> CSCAL);

// The refusal of the LU file on unit `unit` whose matrix differs from the
// run's LHS in `differ` of its NZ entries (`what`: "entries"; "rows" for an
// MA28 file, NZ then the rows): "E-LHS mismatch on LU file", the file named.
void lu_file_of_another_lhs(int32_t unit, int64_t differ, int32_t NZ, CChr what, Chr err);

}  // namespace qm
