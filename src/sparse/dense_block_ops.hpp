// Dense operations of the blocked kernel MA50G, computed as the reference
// BLAS computes them: every result element gets the same operations in the
// same order (no fused multiply-add, no reordered sums), so the factors are
// the same bits as with the reference BLAS routines they stand for, on any
// processor and with any number of threads.  They are faster because they
// keep a tile of results in registers while they run over the panel, and
// because the columns after a panel are brought up to date in parallel.
//
// Matrices are column-major with a leading dimension; indices are 0-based
// here.  The reference routine and its arguments are named at each entry.
#pragma once

#include <cstdint>

namespace qm::dense {

// ISAMAX(n, x, 1): the first index (1-based) of the largest |x(i)|, 0 for
// n < 1.
int32_t first_largest(int32_t n, const float* x);

// SGEMV('N', m, k, -1, A, lda, x, 1, 1, y, 1): y(i) = y(i) + (-x(l)) * A(i, l)
// for l = 0..k-1 in turn.
void subtract_product(int32_t m, int32_t k, const float* A, int64_t lda, const float* x,
                      float* y);

// SGEMV('T', k, n, -1, A, lda, x, incx, 1, y, incy): y(j) = y(j) + (-t(j))
// with t(j) = 0 + A(0, j) x(0) + A(1, j) x(1) + ... summed in that order.
void subtract_transposed_product(int32_t k, int32_t n, const float* A, int64_t lda,
                                 const float* x, int64_t incx, float* y, int64_t incy);

// SSCAL(n, s, x, 1).
void scale(int32_t n, float s, float* x);

// STRSV('L', 'N', 'U', n, A, lda, x, 1): forward substitution with the unit
// lower triangle; a zero x(j) is passed over, as the reference does.
void unit_lower_solve(int32_t n, const float* A, int64_t lda, float* x);

// The work of MA50G after a panel of kb pivots (rows and columns p0..p0+kb-1
// of the block, 0-based, with the panel's L in columns p0.. of A), for the
// columns [c0, c1) of the block: the panel's row interchanges ipiv(k) (the
// 1-based row exchanged with row k + 1 at step k + 1, k = p0..p0+kb-1) are
// applied to every such column; then, for the columns from `trail` on, rows
// p0.. p0+kb-1 are solved with the panel's unit lower triangle (STRSM 'L',
// 'L', 'N', 'U', alpha 1) and rows p0+kb..m-1 lose the product of the
// panel's L below it and those rows (SGEMM 'N', 'N', alpha -1, beta 1).
// Columns are independent: any split of [c0, c1) gives the same results.
void after_panel(int32_t m, int32_t p0, int32_t kb, const int32_t* ipiv, float* A, int64_t lda,
                 int32_t c0, int32_t c1, int32_t trail);

// The same over the columns before the panel (interchanges only) and from
// j2 + 1 to last (1-based, all three steps), shared among the worker
// threads when the work is large enough.
void after_panel_all(int32_t m, int32_t j1, int32_t j2, int32_t last, const int32_t* ipiv,
                     float* A, int64_t lda);

}  // namespace qm::dense
