// Dense LU factorisation of the full block left over by the sparse phase of
// MA50B: three kernels of increasing granularity that leave the same form
// (see ma50_factorise.hpp).  All three process the columns in order with r
// the next pivot step, and move a column without an acceptable pivot to the
// last position not yet processed, recording the exchange as -r there.
#include <cmath>
#include <utility>

#include "sparse/blas.hpp"
#include "sparse/dense_block_ops.hpp"
#include "sparse/ma50_factorise.hpp"

namespace qm {

namespace {

// A view of the block as a column-major M by N matrix with leading
// dimension LDA; a(i, j) is a pointer for the BLAS.
struct Block {
  float* base;
  int32_t lda;
  float* at(int32_t i, int32_t j) const {
    return base + (static_cast<int64_t>(j) - 1) * lda + (i - 1);
  }
  float& operator()(int32_t i, int32_t j) const { return *at(i, j); }
};

// Pivot search on rows r..M of column r: records the row in IPIV(r) and
// says whether its modulus is above the zero tolerance.
bool find_pivot(const Block& a, int32_t M, int32_t r, float tol, Arr<int32_t> IPIV, int32_t& p) {
  p = r - 1 + blas::ISAMAX(M - r + 1, a.at(r, r), 1);
  IPIV(r) = p;
  return std::fabs(a(p, r)) > tol;
}

// The column at position r has no pivot: clear rows r..M and exchange it
// with the last column not yet processed (position q), recording -r there.
void retire_zero_column(const Block& a, int32_t M, int32_t r, int32_t q, Arr<int32_t> IPIV) {
  for (int32_t i = r; i <= M; ++i) a(i, r) = 0.0f;
  if (q != r) blas::SSWAP(M, a.at(1, r), 1, a.at(1, q), 1);
  IPIV(q) = -r;
}

}  // namespace

void MA50E(int32_t M, int32_t N, Arr<float> A, int32_t LDA, float PIVTOL, Arr<int32_t> IPIV,
           int32_t& RANK) {
  const Block a{A.data(), LDA};
  int32_t r = 1;
  for (int32_t l = 1; l <= N; ++l) {
    const int32_t last = N - l + r;  // columns 1..last are not moved to the end
    int32_t p = 0;
    bool pivot = false;
    if (r <= M) {
      // Bring the column up to date with the earlier pivots, one at a time.
      for (int32_t k = 1; k < r; ++k)
        blas::SAXPY(M - k, -a(k, r), a.at(k + 1, k), 1, a.at(k + 1, r), 1);
      pivot = find_pivot(a, M, r, PIVTOL, IPIV, p);
    }
    if (!pivot) {
      retire_zero_column(a, M, r, last, IPIV);
      continue;
    }
    if (p != r) blas::SSWAP(last, a.at(r, 1), LDA, a.at(p, 1), LDA);
    blas::SSCAL(M - r, 1.0f / a(r, r), a.at(r + 1, r), 1);
    ++r;
  }
  RANK = r - 1;
}

void MA50F(int32_t M, int32_t N, Arr<float> A, int32_t LDA, float PIVTOL, Arr<int32_t> IPIV,
           int32_t& RANK) {
  const Block a{A.data(), LDA};
  int32_t r = 1;
  for (int32_t l = 1; l <= N; ++l) {
    const int32_t last = N - l + r;
    int32_t p = 0;
    bool pivot = false;
    if (r <= M) {
      // Its part of U is complete; update rows r..M with the L columns.
      if (r > 1)
        blas::SGEMV('N', M - r + 1, r - 1, -1.0f, a.at(r, 1), LDA, a.at(1, r), 1, 1.0f,
                    a.at(r, r), 1);
      pivot = find_pivot(a, M, r, PIVTOL, IPIV, p);
    }
    if (!pivot) {
      retire_zero_column(a, M, r, last, IPIV);
      continue;
    }
    if (p != r) blas::SSWAP(last, a.at(r, 1), LDA, a.at(p, 1), LDA);
    blas::SSCAL(M - r, 1.0f / a(r, r), a.at(r + 1, r), 1);
    // Row r of U for the columns still to be processed.
    if (r > 1 && last > r)
      blas::SGEMV('T', r - 1, last - r, -1.0f, a.at(1, r + 1), LDA, a.at(r, 1), LDA, 1.0f,
                  a.at(r, r + 1), LDA);
    ++r;
  }
  RANK = r - 1;
}

void MA50G(int32_t M, int32_t N, Arr<float> A, int32_t LDA, int32_t NB, float PIVTOL,
           Arr<int32_t> IPIV, int32_t& RANK) {
  // The reference BLAS operations of the blocked kernel, in their order
  // (dense_block_ops.hpp): the same bits, faster.
  const Block a{A.data(), LDA};
  const int32_t B = NB < 1 ? 1 : NB;
  int32_t r = 1;
  int32_t last = N;   // last column not yet processed
  while (r <= last) {
    // The panel: columns j1..j2.
    const int32_t j1 = r;
    int32_t j2 = (static_cast<int64_t>(j1) + B - 1 < last) ? j1 + B - 1 : last;
    while (r <= j2) {
      int32_t p = 0;
      bool pivot = false;
      if (r <= M) {
        if (r > j1) dense::subtract_product(M - r + 1, r - j1, a.at(r, j1), LDA, a.at(j1, r), a.at(r, r));
        p = r - 1 + dense::first_largest(M - r + 1, a.at(r, r));
        IPIV(r) = p;
        pivot = std::fabs(a(p, r)) > PIVTOL;
      }
      if (!pivot) {
        const int32_t q = last;
        retire_zero_column(a, M, r, q, IPIV);
        --last;
        if (q > j2) {
          // The column brought in from beyond the panel: apply the panel's
          // interchanges so far and solve its rows j1..r-1 with the
          // panel's unit lower triangle.
          for (int32_t k = j1; k < r; ++k) {
            const int32_t pk = IPIV(k);
            if (pk != k) std::swap(a(k, r), a(pk, r));
          }
          if (r > j1) dense::unit_lower_solve(r - j1, a.at(j1, j1), LDA, a.at(j1, r));
        } else {
          --j2;  // the zero column was the panel's last
        }
        continue;
      }
      if (p != r)
        for (int32_t j = j1; j <= j2; ++j) std::swap(a(r, j), a(p, j));
      dense::scale(M - r, 1.0f / a(r, r), a.at(r + 1, r));
      if (r > j1 && j2 > r)
        dense::subtract_transposed_product(r - j1, j2 - r, a.at(j1, r + 1), LDA, a.at(r, j1), LDA,
                                           a.at(r, r + 1), LDA);
      ++r;
    }
    // The panel is complete: its row interchanges go to the columns before
    // it and to the unprocessed columns after it, which are then brought up
    // to date with its L and U (column by column, on the worker threads).
    if (j2 >= j1) dense::after_panel_all(M, j1, j2, last, IPIV.data(), A.data(), LDA);
  }
  RANK = r - 1;
}

}  // namespace qm
