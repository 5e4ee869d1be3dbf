// Solve with the MA28 factors: MA28C passes the columns of the keep array to
// the block forward and back substitution MA30C.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sparse/ma28.hpp"
#include "sparse/ma28_lines.hpp"
#include "sparse/ma30.hpp"

namespace qm {

using ma28_detail::column;
using ma28_detail::ro;

void MA30C(int32_t N, Arr<const int32_t> ICN, Arr<const float> A, int32_t /*LICN*/,
           Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<const int32_t> OFFLEN,
           Arr<const int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<float> X,
           Arr<float> W, int32_t MTYPE) {
  float resid = 0.0f;
  const bool offdiag = OFFLEN(1) >= 0;

  if (MTYPE == 1) {
    ROWPRM(N) = -ROWPRM(N);
    for (int32_t k = 1; k <= N; ++k) W(k) = X(std::abs(ROWPRM(k)));
    int32_t off = 1;             // next off-diagonal entry
    int32_t fac = LUPOS(1);      // start of factor row k
    int32_t first = 1;           // first row of the current block
    for (int32_t k = 1; k <= N; ++k) {
      float wk = W(k);
      if (offdiag) {
        for (int32_t t = off; t < off + OFFLEN(k); ++t) wk -= A(t) * W(ICN(t));
        off += OFFLEN(k);
      }
      for (int32_t t = fac; t < fac + LLEN(k); ++t) wk += A(t) * W(ICN(t));
      W(k) = wk;
      fac += ROWLEN(k);
      if (ROWPRM(k) >= 0) continue;
      // Back substitution of the block first..k, from its end.
      int32_t end = fac - 1;
      int32_t j = k;
      while (j >= first && COLPRM(j) < 1) {
        resid = std::max(resid, std::fabs(W(j)));
        W(j) = 0.0f;
        end -= ROWLEN(j);
        --j;
      }
      for (; j >= first; --j) {
        const int32_t rs = end - ROWLEN(j) + 1, piv = rs + LLEN(j);
        float s = W(j);
        for (int32_t t = piv + 1; t <= end; ++t) s -= A(t) * W(ICN(t));
        W(j) = s / A(piv);
        end = rs - 1;
      }
      first = k + 1;
    }
    ROWPRM(N) = -ROWPRM(N);
    for (int32_t k = 1; k <= N; ++k) X(std::abs(COLPRM(k))) = W(k);
  } else {
    for (int32_t k = 1; k <= N; ++k) W(k) = X(std::abs(COLPRM(k)));
    int32_t fend = LUPOS(1) - 1;  // end of the factor rows up to the current block
    for (int32_t k = 1; k <= N; ++k) fend += ROWLEN(k);
    int32_t oend = LUPOS(1) - 1;  // end of the off-diagonal rows still to be used
    int32_t last = N;
    while (last >= 1) {
      int32_t first = last;
      while (first > 1 && ROWPRM(first - 1) > 0) --first;
      int32_t fstart = fend + 1;
      for (int32_t k = first; k <= last; ++k) fstart -= ROWLEN(k);
      // U transposed, forwards.
      int32_t pos = fstart;
      for (int32_t k = first; k <= last; ++k) {
        const int32_t piv = pos + LLEN(k), rend = pos + ROWLEN(k) - 1;
        pos = rend + 1;
        if (W(k) == 0.0f) continue;
        if (COLPRM(k) < 0) {
          for (int32_t q = k; q <= last; ++q) {
            resid = std::max(resid, std::fabs(W(q)));
            W(q) = 0.0f;
          }
          break;
        }
        W(k) = W(k) / A(piv);
        for (int32_t t = piv + 1; t <= rend; ++t) W(ICN(t)) -= A(t) * W(k);
      }
      // L transposed and the off-diagonal blocks, backwards.
      int32_t rend = fend;
      for (int32_t k = last; k >= first; --k) {
        const int32_t rs = rend - ROWLEN(k) + 1;
        const float wk = W(k);
        for (int32_t t = rs; t < rs + LLEN(k); ++t) W(ICN(t)) += A(t) * wk;
        if (offdiag) {
          for (int32_t t = oend; t > oend - OFFLEN(k); --t) W(ICN(t)) -= A(t) * wk;
          oend -= OFFLEN(k);
        }
        rend = rs - 1;
      }
      fend = fstart - 1;
      last = first - 1;
    }
    for (int32_t k = 1; k <= N; ++k) X(std::abs(ROWPRM(k))) = W(k);
  }
  MA30RW::RESMAX = resid;
}

void MA28C(int32_t N, Arr<const float> A, int32_t LICN, Arr<const int32_t> ICN,
           Arr<int32_t> IKEEP, Arr<float> RHS, Arr<float> W, int32_t MTYPE) {
  MA30C(N, ICN, A, LICN, ro(column(IKEEP, N, 1)), ro(column(IKEEP, N, 4)),
        ro(column(IKEEP, N, 5)), ro(MA28LU::LUPOS), column(IKEEP, N, 2), ro(column(IKEEP, N, 3)),
        RHS, W, MTYPE);
  MA28F::RESMAX = MA30RW::RESMAX;
}

}  // namespace qm
