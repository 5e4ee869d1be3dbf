// Solve with the factors of MA50B: forward elimination with the sparse L,
// the dense solve of the full block, back substitution with U (and the
// transposed sequence for A^T x = b).
#include <algorithm>
#include <string>
#include <utility>

#include "sparse/blas.hpp"
#include "sparse/ma50_print.hpp"
#include "sparse/ma50_solve.hpp"
#include "sparse/diag_units.hpp"

namespace qm {

// Solves linear systems from stored factors, in two layers. MA50C runs the sparse steps 1..NP and
// hands the remaining rows and columns to MA50H, which solves the dense block in place. The plain
// solve reduces a copy of B in WRK, indexed by row, and builds X indexed by step, permuting it
// through IQ last. The transposed solve runs the same stages in reverse: WRK then holds values by
// step and X holds them by row. B and the factors are only read.
void MA50H(bool TRANS, int32_t M, int32_t N, Arr<const float> A, int32_t LDA,
           Arr<const int32_t> IPIV, Arr<float> X, int32_t ICNTL5) {
  // The rank is where the record of column exchanges begins.
  int32_t rank = std::min(M, N);
  while (rank > 0 && IPIV(rank) < 1) --rank;
  // Address of entry (i, j), counted from 1 and stored by columns: with LDA = 3, entry (2, 3) lies
  // at offset 2*3 + 1 = 7.
  auto a = [&](int32_t i, int32_t j) -> const float* {
    return A.data() + (static_cast<int64_t>(j) - 1) * LDA + (i - 1);
  };
  float* x = X.data();
  if (!TRANS) {
    for (int32_t k = 1; k <= rank; ++k) {
      const int32_t p = IPIV(k);
      if (p != k) std::swap(X(k), X(p));
    }
    if (ICNTL5 <= 0) {
      // L has an implied unit diagonal, so nothing is divided here. The pointer x counts from 0,
      // so x + k addresses X(k + 1), the first value below the pivot.
      for (int32_t k = 1; k < rank; ++k)
        if (X(k) != 0.0f) blas::SAXPY(rank - k, -X(k), a(k + 1, k), 1, x + k, 1);
      for (int32_t k = rank; k >= 2; --k) {
        if (X(k) == 0.0f) continue;
        X(k) = X(k) / *a(k, k);
        blas::SAXPY(k - 1, -X(k), a(1, k), 1, x, 1);
      }
      if (rank >= 1) X(1) = X(1) / *a(1, 1);
    } else if (rank > 0) {
      blas::STRSV('L', 'N', 'U', rank, a(1, 1), LDA, x, 1);
      blas::STRSV('U', 'N', 'N', rank, a(1, 1), LDA, x, 1);
    }
    // Unknowns beyond the rank are set to zero before the exchanges carry them to their own
    // columns. With rank 2 and IPIV(3) = -1, X(1) becomes 0 and X(3) takes the old X(1).
    for (int32_t k = rank + 1; k <= N; ++k) X(k) = 0.0f;
    for (int32_t k = rank + 1; k <= N; ++k) {
      const int32_t q = -IPIV(k);
      if (q != k) std::swap(X(k), X(q));
    }
  } else {
    // The column exchanges come first here and in the opposite order to the plain solve; the row
    // interchanges below are likewise run backwards.
    for (int32_t k = N; k >= rank + 1; --k) {
      const int32_t q = -IPIV(k);
      if (q != k) std::swap(X(k), X(q));
    }
    if (ICNTL5 <= 0) {
      if (rank >= 1) X(1) = X(1) / *a(1, 1);
      for (int32_t k = 2; k <= rank; ++k)
        X(k) = (X(k) - blas::SDOT(k - 1, a(1, k), 1, x, 1)) / *a(k, k);
      for (int32_t k = rank - 1; k >= 1; --k)
        X(k) -= blas::SDOT(rank - k, a(k + 1, k), 1, x + k, 1);
    } else if (rank > 0) {
      blas::STRSV('U', 'T', 'N', rank, a(1, 1), LDA, x, 1);
      blas::STRSV('L', 'T', 'U', rank, a(1, 1), LDA, x, 1);
    }
    for (int32_t k = rank + 1; k <= M; ++k) X(k) = 0.0f;
    for (int32_t k = rank; k >= 1; --k) {
      const int32_t p = IPIV(k);
      if (p != k) std::swap(X(k), X(p));
    }
  }
}

void MA50C(int32_t M, int32_t N, Arr<const int32_t> ICNTL, Arr<const int32_t> IQ, int32_t NP,
           bool TRANS, int32_t LFACT, Arr<const float> FVAL, Arr<const int32_t> IRNF,
           Arr<const int32_t> IPTRL, Arr<const int32_t> IPTRU, Arr<const float> B, Arr<float> X,
           Arr<float> WRK, int32_t& INFO) {
  using sparse_diag::fmt_i;
  using sparse_diag::diag_line;
  (void)LFACT;  // only the declared length of FVAL and IRNF
  const int32_t level = ICNTL(3);
  const int32_t lp = level >= 1 ? ICNTL(1) : 0;
  const int32_t mp = level >= 2 ? ICNTL(2) : 0;
  // This must precede the set-up below, which reads IPTRL(N).
  if (M < 1 || N < 1) {
    INFO = -1;
    if (lp > 0) {
      diag_line(lp, "");
      diag_line(lp, " **** Error return from MA50C ****");
      diag_line(lp, " M =" + fmt_i(M, 8) + " N =" + fmt_i(N, 8));
    }
    return;
  }
  const int32_t FR = IRNF(2);
  const int32_t FC = N - NP;
  // The full block follows the last column. If IPTRL(N) = 20 and FR = 2, its rows are
  // IRNF(21..22), its interchange record starts at IRNF(23) and its values at FVAL(21).
  const int32_t FB = IPTRL(N) + 1;
  const bool print = mp > 0 && level >= 3;
  if (print) {
    diag_line(mp, " Entering MA50C with M=" + fmt_i(M, 8) + " N =" + fmt_i(N, 8) + " NP =" +
                     fmt_i(NP, 8) + " TRANS =" + (TRANS ? " T" : " F"));
    diag_line(mp, " Size of full submatrix" + fmt_i(FR, 8) + " by" + fmt_i(FC, 8));
    if (level >= 4) {
      ma50_print::put_factors(mp, N, NP, FVAL, IRNF, IPTRL, IPTRU);
      sparse_diag::diag_reals(mp, " B =", B.data(), TRANS ? N : M);
    }
  }
  auto has_pivot = [&](int32_t k) { return IPTRU(k) + 1 <= IPTRL(k); };
  // A column's U entries start just after the previous column's L part. Column 1 starts at 3,
  // because positions 1 and 2 come before the factors.
  auto u_start = [&](int32_t k) { return (k == 1 ? 2 : IPTRL(k - 1)) + 1; };
  const bool dense = FR >= 1 && FC >= 1;
  Arr<const float> block(dense ? FVAL.at(FB) : nullptr, dense ? static_cast<int64_t>(FR) * FC : 0);
  Arr<const int32_t> record(dense ? IRNF.at(FB + FR) : nullptr, dense ? FC : 0);

  if (!TRANS) {
    for (int32_t i = 1; i <= M; ++i) WRK(i) = B(i);
    for (int32_t k = 1; k <= NP; ++k) {
      if (!has_pivot(k)) continue;
      const int32_t p = IPTRU(k) + 1;
      // The pivot is stored as its reciprocal: a pivot of 4 is held as 0.25, so a value of 8 gives
      // X(k) = 2.
      const float xk = WRK(IRNF(p)) * FVAL(p);
      X(k) = xk;
      if (xk != 0.0f)
        for (int32_t t = p + 1; t <= IPTRL(k); ++t) WRK(IRNF(t)) -= FVAL(t) * xk;
    }
    if (!dense) {
      for (int32_t k = NP + 1; k <= N; ++k) X(k) = 0.0f;
    } else {
      // Gather in place: the row list is increasing, so WRK(i) is read
      // before it is overwritten.
      for (int32_t i = 1; i <= FR; ++i) WRK(i) = WRK(IRNF(FB + i - 1));
      MA50H(false, FR, FC, block, FR, record, WRK, ICNTL(5));
      for (int32_t i = 1; i <= FC; ++i) X(NP + i) = WRK(i);
    }
    for (int32_t k = N; k >= std::max(NP + 1, 2); --k) {
      const float xk = X(k);
      // In U, IRNF holds step numbers, not rows, and the values are stored negated, hence the
      // addition.
      for (int32_t t = u_start(k); t <= IPTRU(k); ++t) X(IRNF(t)) += FVAL(t) * xk;
    }
    for (int32_t k = NP; k >= 2; --k) {
      if (!has_pivot(k)) {
        // The forward loop skipped this step and left X(k) unset.
        X(k) = 0.0f;
        continue;
      }
      const float xk = X(k);
      for (int32_t t = u_start(k); t <= IPTRU(k); ++t) X(IRNF(t)) += FVAL(t) * xk;
    }
    if (NP > 0 && !has_pivot(1)) X(1) = 0.0f;
    if (IQ(1) > 0) {
      // The copy keeps the permutation from overwriting values not yet moved.
      for (int32_t j = 1; j <= N; ++j) WRK(j) = X(j);
      for (int32_t j = 1; j <= N; ++j) X(IQ(j)) = WRK(j);
    }
  } else {
    for (int32_t j = 1; j <= N; ++j) WRK(j) = IQ(1) > 0 ? B(IQ(j)) : B(j);
    for (int32_t i = 1; i <= M; ++i) X(i) = 0.0f;
    // Ascending order matters: each sum uses WRK values of earlier steps, which must already be
    // final.
    for (int32_t k = 2; k <= N; ++k) {
      float s = WRK(k);
      for (int32_t t = u_start(k); t <= IPTRU(k); ++t) s += FVAL(t) * WRK(IRNF(t));
      WRK(k) = s;
    }
    for (int32_t i = 1; i <= FC; ++i) X(i) = WRK(NP + i);
    if (!dense) {
      for (int32_t i = 1; i <= FR; ++i) X(i) = 0.0f;
    } else {
      MA50H(true, FR, FC, block, FR, record, X, ICNTL(5));
    }
    // Scatter downwards: the row list is increasing.
    for (int32_t i = FR; i >= 1; --i) {
      const int32_t row = IRNF(FB + i - 1);
      // With rows 2 and 4, X(2) moves to X(4) before X(1) moves to X(2); upwards, the old X(2)
      // would be lost.
      if (row != i) X(row) = X(i);
    }
    // Descending order, since column k's L rows belong to later pivots or the full block and need
    // their final X first.
    for (int32_t k = NP; k >= 1; --k) {
      if (!has_pivot(k)) continue;
      const int32_t p = IPTRU(k) + 1;
      float s = WRK(k);
      for (int32_t t = p + 1; t <= IPTRL(k); ++t) s -= FVAL(t) * X(IRNF(t));
      X(IRNF(p)) = s * FVAL(p);
    }
  }
  if (print && level >= 4)
    sparse_diag::diag_reals(mp, " Leaving MA50C with X =", X.data(), TRANS ? M : N);
}

}  // namespace qm
