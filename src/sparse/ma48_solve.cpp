// Solve with the factors of MA48B (MA48C) and one solve over the blocks
// (MA48D).  MA48C works in the permuted numbering of the analysis: the
// right-hand side is permuted on entry and the solution permuted back at the
// end.  Its refinement adds the solution of the residual equations to the
// iterate while each step reduces the sum of the two componentwise backward
// errors w1 (equations where |b| + |A||x| is large enough) and w2 (the
// others, measured against |A||x| + |A| max|x|) by the factor CNTL(5).
//
// Work storage WRK, mx = max(M, N):
//   WRK(1..mx)        right-hand side of the next solve, the residual r
//   WRK(mx+1..2mx)    the correction d from a solve; then sum |a_ij x_j|
//   WRK(2mx+1..3mx)   the solves' work; then sum |a_ij|
//   WRK(3mx+1..4mx)   the best iterate so far (JOB 3, 4)
//   WRK(4mx+1..5mx)   the work of the error estimate's solves (JOB 4)
// Every solve writes a whole mx-place area, which a transposed solve of a
// matrix with more columns than rows needs for its full block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"
#include "sparse/condest.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_print.hpp"
#include "sparse/ma48_record.hpp"
#include "sparse/ma48_solve.hpp"
#include "sparse/ma50_solve.hpp"

namespace qm {

namespace {

using sparse_diag::diag_line;
using sparse_diag::diag_reals;
using sparse_diag::fmt_i;
using sparse_diag::fmt_r;

const char* const kErr = " Error return from MA48C/CD because ";

template <class T>
Arr<T> view(Arr<T> a, int64_t from, int64_t n) {
  return Arr<T>(a.data() + (from - 1), n < 0 ? 0 : n);
}
template <class T>
Arr<const T> cview(Arr<T> a, int64_t from, int64_t n) {
  return Arr<const T>(a.data() + (from - 1), n < 0 ? 0 : n);
}

}  // namespace

int64_t ma48c_wrk_length(int32_t M, int32_t N, int32_t JOB) {
  const int64_t mx = std::max<int64_t>(std::max(M, N), 0);
  return (JOB <= 1 ? 3 : JOB == 4 ? 5 : 4) * mx;
}

void MA48D(int32_t N, int32_t NEP, int32_t LA, Arr<float> AF, Arr<float> A, Arr<int32_t> IRNF,
           Arr<int32_t> IRN, Arr<int32_t> IPTRD, Arr<int32_t> IPTRO, int32_t NB,
           Arr<int32_t> IBLOCK, Arr<int32_t> IPTRL, Arr<int32_t> IPTRU, Arr<float> RHS,
           Arr<float> X, bool TRANS, Arr<int32_t> ICNTL5, Arr<float> W) {
  const int32_t iq = 0;  // columns of each block in natural order
  int32_t info = 0;      // MA50C's status, not examined
  auto block_solve = [&](int32_t b, int32_t j1, int32_t nc, bool tr) {
    const int64_t start = b == 1 ? 1 : IBLOCK(3, b);
    const int64_t lf = int64_t{LA} - NEP - start + 1;
    MA50C(nc, nc, cview(ICNTL5, 1, 7), Arr<const int32_t>(&iq, 1), IBLOCK(2, b), tr,
          static_cast<int32_t>(lf), cview(AF, start, lf), cview(IRNF, start, lf),
          cview(IPTRL, j1, nc), cview(IPTRU, j1, nc), cview(RHS, j1, nc), view(X, j1, nc),
          view(W, 1, nc), info);
  };
  if (!TRANS) {
    int32_t j2 = N;
    for (int32_t b = NB; b >= 1; --b) {
      const int32_t nc = IBLOCK(1, b);
      const int32_t j1 = j2 - nc + 1;
      if (IBLOCK(2, b) < 0) {
        for (int32_t j = j2; j >= j1; --j) {
          const int32_t p0 = IPTRD(j);
          const float xj = RHS(j) / A(p0);
          X(j) = xj;
          for (int32_t p = p0 + 1; p < IPTRD(j + 1); ++p) RHS(IRN(p)) -= A(p) * xj;
        }
      } else {
        block_solve(b, j1, nc, false);
      }
      if (b > 1) {
        for (int32_t j = j1; j <= j2; ++j) {
          const float xj = X(j);
          for (int32_t p = IPTRO(j); p < IPTRO(j + 1); ++p) RHS(IRN(p)) -= A(p) * xj;
        }
      }
      j2 = j1 - 1;
    }
  } else {
    int32_t j1 = 1;
    for (int32_t b = 1; b <= NB; ++b) {
      const int32_t nc = IBLOCK(1, b);
      const int32_t j2 = j1 + nc - 1;
      if (b > 1) {
        for (int32_t j = j1; j <= j2; ++j) {
          float s = RHS(j);
          for (int32_t p = IPTRO(j); p < IPTRO(j + 1); ++p) s -= A(p) * X(IRN(p));
          RHS(j) = s;
        }
      }
      if (IBLOCK(2, b) < 0) {
        for (int32_t j = j1; j <= j2; ++j) {
          const int32_t p0 = IPTRD(j);
          float s = RHS(j);
          for (int32_t p = p0 + 1; p < IPTRD(j + 1); ++p) s -= A(p) * X(IRN(p));
          X(j) = s / A(p0);
        }
      } else {
        block_solve(b, j1, nc, true);
      }
      j1 = j2 + 1;
    }
  }
}

void MA48C(int32_t M, int32_t N, bool TRANS, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> KEEP, Arr<float> CNTL, Arr<int32_t> ICNTL,
           Arr<float> RHS, Arr<float> X, Arr<float> ERROR, Arr<float> WRK, Arr<int32_t> IW,
           Arr<int32_t> INFO) {
  ErrText err;  // the message routine's error string, not examined
  if (INFO.size() < 1) return;
  if (CNTL.size() < kMa48Cntl || ICNTL.size() < kMa48Icntl) {
    INFO(1) = -10;
    return;
  }
  const int32_t lp = ICNTL(3) >= 1 ? ICNTL(1) : 0;  // errors
  const int32_t dp = (ICNTL(3) >= 3 && ICNTL(2) > 0) ? ICNTL(2) : 0;
  const bool all = ICNTL(3) >= 4;

  // 1. Checks.
  if (M < 1 || N < 1) {
    INFO(1) = -1;
    diag_line(lp, std::string(kErr) + "M =" + fmt_i(M) + " and N =" + fmt_i(N));
    return;
  }
  if (JOB < 1 || JOB > 4) {
    INFO(1) = -6;
    diag_line(lp, std::string(kErr) + "JOB = " + fmt_i(JOB, 1));
    return;
  }
  const int32_t neq = TRANS ? N : M;   // equations
  const int32_t nunk = TRANS ? M : N;  // unknowns
  const int64_t mx = std::max(M, N);
  if (A.size() < LA || IRN.size() < LA || KEEP.size() < ma48_keep_length(M, N, 1, false) ||
      RHS.size() < neq || X.size() < nunk || ERROR.size() < 3 ||
      WRK.size() < ma48c_wrk_length(M, N, JOB) || (JOB >= 2 && IW.size() < neq)) {
    INFO(1) = -10;
    diag_line(lp, std::string(kErr) + "an array argument is shorter than the call needs");
    return;
  }
  const int32_t NB = ma48rec::block_count(M, N, KEEP);
  int32_t NEP = 0;
  int64_t total = 0;
  if (NB > 0 && KEEP.size() < ma48_keep_length(M, N, NB, false)) {
    INFO(1) = -10;
    diag_line(lp, std::string(kErr) + "an array argument is shorter than the call needs");
    return;
  }
  if (NB == 0 || !ma48rec::block_table_ok(M, N, NB, KEEP, false) ||
      !ma48rec::permutations_in_range(M, N, KEEP) || !ma48rec::pointers_ok(M, N, NB, KEEP, LA, NEP) ||
      !ma48rec::factors_ok(M, N, NB, KEEP, NEP, LA, IRN, false, total)) {
    INFO(1) = -11;
    diag_line(lp, std::string(kErr) + "KEEP does not describe factors held in LA places");
    return;
  }
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  INFO(1) = 0;
  ERROR(3) = 0.0f;
  int32_t count = 0;  // solves made
  const float c = 1000.0f * FD05A(1);

  if (dp > 0) {
    diag_line(dp, " Entering MA48C with");
    diag_line(dp, " M =" + fmt_i(M) + "  N =" + fmt_i(N) + "  LA =" + fmt_i(LA) + "  JOB =" +
                      fmt_i(JOB) + "  TRANS =" + (TRANS ? " T" : " F"));
    diag_line(dp, " Number of blocks =" + fmt_i(NB));
    diag_line(dp, " CNTL(5)    =" + fmt_r(CNTL(5)));
    sparse_diag::diag_ints(dp, " ICNTL(1:3) =", ICNTL.data(), 3);
    diag_line(dp, " ICNTL(5)   =" + fmt_i(ICNTL(5)));
    diag_line(dp, " ICNTL(9)   =" + fmt_i(ICNTL(9)));
    ma48print::permuted_matrix(dp, all, " Permuted matrix by blocks", M, N, NB, KEEP, IRN, A, true);
    ma48print::factors(dp, all, M, N, NB, KEEP, NEP, A, IRN);
    ma48print::keep_contents(dp, all, M, N, NB, KEEP, true, false);
    diag_reals(dp, " Right-hand side =", RHS.data(), all ? neq : std::min(neq, 10));
  }

  Arr<float> R = view(WRK, 1, mx);           // right-hand side / residual
  Arr<float> D = view(WRK, mx + 1, mx);      // correction / sum |a x|
  Arr<float> S = view(WRK, 2 * mx + 1, mx);  // solve work / sum |a|
  int32_t icntl5[7] = {0, 0, 0, 0, ICNTL(5), 0, 0};
  const int32_t iq = 0;
  const bool one_block = NB == 1 && KEEP(o.MBLOCK + 3) >= 0;
  // One solve with the permuted system (trans: its transpose) from b into
  // x (mx places), with w (mx places) as work; b is consumed.
  auto solve = [&](bool trans, Arr<float> b, Arr<float> x, Arr<float> w) {
    if (one_block) {
      int32_t info = 0;
      const int64_t lf = int64_t{LA} - NEP;
      MA50C(M, N, Arr<const int32_t>(icntl5, 7), Arr<const int32_t>(&iq, 1), KEEP(o.MBLOCK + 3),
            trans, static_cast<int32_t>(lf), cview(A, int64_t{NEP} + 1, lf),
            cview(IRN, int64_t{NEP} + 1, lf), cview(KEEP, int64_t{o.IPTRL} + 1, N),
            cview(KEEP, int64_t{o.IPTRU} + 1, N), cview(b, 1, trans ? N : M), x, w, info);
    } else {
      const int64_t lf = int64_t{LA} - NEP;
      MA48D(N, NEP, LA, view(A, int64_t{NEP} + 1, lf), A, view(IRN, int64_t{NEP} + 1, lf), IRN,
            view(KEEP, int64_t{o.IPTRD} + 1, int64_t{N} + 1),
            view(KEEP, int64_t{o.IPTRO} + 1, int64_t{N} + 1), NB,
            Arr<int32_t>(KEEP.at(o.NBLOCK + 3), Shape({Dim(3), Dim(NB)})),
            view(KEEP, int64_t{o.IPTRL} + 1, N), view(KEEP, int64_t{o.IPTRU} + 1, N), b, x, trans,
            Arr<int32_t>(icntl5, 7), w);
    }
  };

  // 2. The right-hand side in permuted order.
  if (!TRANS) {
    for (int32_t i = 1; i <= M; ++i) R(KEEP(i)) = RHS(i);
  } else {
    for (int32_t j = 1; j <= N; ++j) R(j) = RHS(KEEP(M + j));
  }

  float w1 = 0.0f, w2 = 0.0f;  // backward errors of X
  if (JOB == 1) {
    // 3. One solve.
    solve(TRANS, R, D, S);
    for (int32_t k = 1; k <= nunk; ++k) X(k) = D(k);
  } else {
    // 4. Solve, residual, backward errors; refinement.
    Arr<float> XK = view(WRK, 3 * mx + 1, mx);  // the iterate kept
    for (int32_t k = 1; k <= nunk; ++k) X(k) = 0.0f;
    for (int32_t i = 1; i <= neq; ++i) RHS(i) = R(i);
    float wold = 0.0f, w1k = 0.0f, w2k = 0.0f, xmax = 0.0f;
    bool bound = false;
    if (ICNTL(9) < 1) {
      INFO(1) = -8;
    } else {
      for (int32_t k = 1;; ++k) {
        count = k;
        solve(TRANS, R, D, S);
        for (int32_t j = 1; j <= nunk; ++j) X(j) += D(j);
        // Residual of the permuted system with the sums the measures need.
        for (int32_t i = 1; i <= neq; ++i) {
          R(i) = RHS(i);
          D(i) = 0.0f;
          S(i) = 0.0f;
        }
        for (int32_t j = 1; j <= N; ++j) {
          for (int part = 0; part < 2; ++part) {
            const int32_t p0 = part == 0 ? KEEP(o.IPTRD + j) : KEEP(o.IPTRO + j);
            const int32_t p1 = part == 0 ? KEEP(o.IPTRD + j + 1) : KEEP(o.IPTRO + j + 1);
            if (!TRANS) {
              const float xj = X(j);
              for (int32_t p = p0; p < p1; ++p) {
                const int32_t i = IRN(p);
                const float t = A(p) * xj;
                R(i) -= t;
                D(i) += std::fabs(t);
                S(i) += std::fabs(A(p));
              }
            } else {
              float r = R(j), d = D(j), s = S(j);
              for (int32_t p = p0; p < p1; ++p) {
                const float t = A(p) * X(IRN(p));
                r -= t;
                d += std::fabs(t);
                s += std::fabs(A(p));
              }
              R(j) = r;
              D(j) = d;
              S(j) = s;
            }
          }
        }
        xmax = 0.0f;
        for (int32_t j = 1; j <= nunk; ++j) xmax = std::max(xmax, std::fabs(X(j)));
        w1 = 0.0f;
        w2 = 0.0f;
        for (int32_t i = 1; i <= neq; ++i) {
          const float b = std::fabs(RHS(i));
          const float tau = (b + S(i) * xmax) * static_cast<float>(nunk) * c;
          if (b + D(i) > tau) {
            w1 = std::max(w1, std::fabs(R(i)) / (b + D(i)));
            IW(i) = 1;
          } else {
            const float den = D(i) + S(i) * xmax;
            // A zero residual over a zero measure counts as no error.
            if (tau > 0.0f && (den > 0.0f || R(i) != 0.0f)) w2 = std::max(w2, std::fabs(R(i)) / den);
            IW(i) = 2;
          }
        }
        if (JOB == 2) break;
        const float w = w1 + w2;
        if (w + 1.0f <= 1.0f) {
          bound = true;
          break;
        }
        if (k > 1 && w > wold * CNTL(5)) {
          if (w > wold) {
            for (int32_t j = 1; j <= nunk; ++j) X(j) = XK(j);
            w1 = w1k;
            w2 = w2k;
          }
          bound = true;
          break;
        }
        for (int32_t j = 1; j <= nunk; ++j) XK(j) = X(j);
        w1k = w1;
        w2k = w2;
        wold = w;
        if (k == ICNTL(9)) {
          INFO(1) = -8;
          break;
        }
      }
    }
    if (INFO(1) == -8) {
      diag_line(lp, std::string(kErr) + "of nonconvergence of iterative refinement");
      diag_line(lp, " Error INFO(1) = " + fmt_i(INFO(1)) + "  with ICNTL(9) = " + fmt_i(ICNTL(9)));
    }
    // 5. The error estimate.
    if (bound && JOB == 4 && M == N) {
      bool any1 = false, any2 = false;
      for (int32_t i = 1; i <= N; ++i) {
        const float d = D(i), s = S(i);
        R(i) = IW(i) == 1 ? std::fabs(RHS(i)) + d : 0.0f;
        D(i) = IW(i) == 2 ? d + s * xmax : 0.0f;
        any1 = any1 || IW(i) == 1;
        any2 = any2 || IW(i) == 2;
      }
      Arr<float> V = view(WRK, 3 * mx + 1, mx);
      Arr<float> W = view(WRK, 4 * mx + 1, mx);
      for (int jj = 1; jj <= 2 && INFO(1) == 0; ++jj) {
        if (!(jj == 1 ? any1 : any2)) continue;
        Arr<float> g = jj == 1 ? R : D;
        int32_t kreq = 0, products = 0;
        float est = 0.0f;
        for (;;) {
          MC41A(N, kreq, V, est, RHS, IW);
          if (kreq != 1 && kreq != 2) break;
          if (++products == 40) {
            INFO(1) = -9;
            diag_line(lp, std::string(kErr) + "of error in MC41A/AD");
            diag_line(lp, " ERROR(3) not calculated");
            break;
          }
          if (kreq == 1) {
            // V := G A^-T V
            solve(!TRANS, V, S, W);
            for (int32_t i = 1; i <= N; ++i) V(i) = g(i) * S(i);
          } else {
            // V := A^-1 G V
            for (int32_t i = 1; i <= N; ++i) S(i) = g(i) * V(i);
            solve(TRANS, S, V, W);
          }
        }
        if (INFO(1) != 0) break;
        if (xmax > 0.0f) est /= xmax;
        // An estimate that overflows (or is not a number) is one that could
        // not be completed, not a bound: ERROR(3) keeps the part before it.
        const float total = ERROR(3) + (jj == 1 ? w1 : w2) * est;
        if (!std::isfinite(total)) {
          INFO(1) = -9;
          diag_line(lp, std::string(kErr) + "of error in MC41A/AD");
          diag_line(lp, " ERROR(3) not calculated");
          break;
        }
        ERROR(3) = total;
      }
    }
  }

  // 6. The solution in the input numbering.
  if (JOB >= 3) KQTO1("[Number of iterations in MA48C was %i.]", " ", count, err);
  for (int32_t k = 1; k <= nunk; ++k) R(k) = X(k);
  if (!TRANS) {
    for (int32_t j = 1; j <= N; ++j) X(KEEP(M + j)) = R(j);
  } else {
    for (int32_t i = 1; i <= M; ++i) X(i) = R(KEEP(i));
  }
  if (JOB >= 2) {
    ERROR(1) = w1;
    ERROR(2) = w2;
  }
  if (dp > 0) {
    diag_line(dp, " Leaving MA48C with INFO(1) =" + fmt_i(INFO(1)));
    if (JOB >= 2) diag_reals(dp, " ERROR =", ERROR.data(), JOB == 4 && INFO(1) != -9 ? 3 : 2);
    diag_reals(dp, " Solution =", X.data(), all ? nunk : std::min(nunk, 10));
  }
}

}  // namespace qm
