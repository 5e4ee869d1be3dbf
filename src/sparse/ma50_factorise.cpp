// Numerical LU factorisation of one sparse matrix with a given column order
// and sparse/full split (see ma50_factorise.hpp for the factor layout).
//
// Sparse phase (JOB 1 and 3), column by column (left-looking): the column is
// copied into the back of IRNF, a depth-first search over the L columns
// reached finds its structure (the U list grows upwards from the end of the
// factors stored so far, the L structure downwards below the copy), a
// sparse triangular solve in the dense work vector WRK computes its values,
// and threshold pivoting chooses its pivot.  L columns are pruned
// symmetrically so that later searches scan only their pivoted rows.  The
// columns after NP are reduced by the sparse pivots and collected, at the
// back, into the full block, which is moved next to the sparse factors at
// the end and factorised by a dense kernel.
//
// JOB 2 repeats the numerical work for new values with the stored structure
// and pivots: no search and no pivot choice in the sparse phase.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "sparse/ma50_factorise.hpp"
#include "sparse/ma50_column_search.hpp"
#include "sparse/ma50_full_columns.hpp"
#include "sparse/ma50_sparse_pipeline.hpp"
#include "sparse/ma50_supernodes.hpp"
#include "sparse/ma50_print.hpp"
#include "sparse/diag_units.hpp"

namespace qm {

namespace {

using sparse_diag::fmt_i;
using sparse_diag::fmt_r;
using sparse_diag::diag_line;

int32_t clamp32(int64_t v) {
  return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                 : static_cast<int32_t>(v);
}

// An error return: INFO(1) and, when the error unit is active, a blank line
// and the two lines of the message.
void error_return(Arr<int32_t> INFO, int32_t code, int32_t lp, const std::string& l1,
                  const std::string& l2) {
  INFO(1) = code;
  if (lp <= 0) return;
  diag_line(lp, "");
  diag_line(lp, l1);
  diag_line(lp, l2);
}

const char* const kHead = " **** Error return from MA50B ****";

// The runs of one structure the column loop packs as it goes, kept from
// call to call.
ma50super::Runs& loop_runs() {
  static ma50super::Runs r;
  return r;
}

void print_entry(int32_t mp, int32_t level, int32_t M, int32_t N, int32_t NE, int32_t JOB,
                 Arr<const float> AVAL, Arr<const int32_t> AROW, Arr<const int32_t> ACOLST,
                 Arr<const float> CNTL, Arr<const int32_t> ICNTL, Arr<const int32_t> IP,
                 Arr<const int32_t> IQ, int32_t NP, int32_t LFACT) {
  diag_line(mp, " Entering MA50B with M =" + fmt_i(M, 8) + " N =" + fmt_i(N, 8) + " NE =" +
                   fmt_i(NE, 10) + " JOB =" + fmt_i(JOB, 3));
  diag_line(mp, " LFACT =" + fmt_i(LFACT, 10) + " NP =" + fmt_i(NP, 8));
  sparse_diag::diag_reals(mp, " CNTL =", CNTL.data(), 4);
  sparse_diag::diag_ints(mp, " ICNTL =", ICNTL.data(), 7);
  if (level < 4) return;
  sparse_diag::diag_ints(mp, " IP = ", IP.data(), M);
  sparse_diag::diag_ints(mp, " IQ = ", IQ.data(), IQ(1) > 0 ? N : 1);
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t a = ACOLST(j), e = j < N ? ACOLST(j + 1) : NE + 1;
    if (e > a)
      ma50_print::put_pairs(mp, " Column" + fmt_i(j, 7), AVAL.at(a), AROW.at(a), e - a);
  }
}

void print_exit(int32_t mp, int32_t level, int32_t M, int32_t N, int32_t JOB, int32_t NP,
                Arr<const int32_t> IP, Arr<float> FVAL, Arr<int32_t> IRNF, Arr<int32_t> IPTRL,
                Arr<int32_t> IPTRU, Arr<int32_t> INFO, float RINFO, bool factors_valid) {
  diag_line(mp, " Leaving MA50B with IRNF(2) =" + fmt_i(IRNF(2), 8));
  diag_line(mp, " RINFO =" + fmt_r(RINFO));
  diag_line(mp, " INFO(1) =" + fmt_i(INFO(1), 5));
  diag_line(mp, " INFO(4:7) =" + fmt_i(INFO(4), 10) + fmt_i(INFO(5), 10) + fmt_i(INFO(6), 10) +
                   fmt_i(INFO(7), 10));
  if (level < 4 || !factors_valid) return;
  if (JOB != 2) sparse_diag::diag_ints(mp, " IP = ", IP.data(), M);
  ma50_print::put_factors(mp, N, NP, Arr<const float>(FVAL.data(), FVAL.shape()),
                              Arr<const int32_t>(IRNF.data(), IRNF.shape()),
                              Arr<const int32_t>(IPTRL.data(), IPTRL.shape()),
                              Arr<const int32_t>(IPTRU.data(), IPTRU.shape()));
}

// Operations of the dense factorisation of an FR by FC block.
double dense_flops(int32_t FR, int32_t FC) {
  double s = 0.0;
  const int32_t k = std::min(FR, FC);
  for (int32_t i = 1; i <= k; ++i)
    s += 1.0 + (FR - i) + 2.0 * (FR - i) * static_cast<double>(FC - i);
  return s;
}

}  // namespace

void MA50B(int32_t M, int32_t N, int32_t NE, int32_t JOB, Arr<const float> AVAL,
           Arr<const int32_t> AROW, Arr<const int32_t> ACOLST, Arr<const float> CNTL,
           Arr<const int32_t> ICNTL, Arr<int32_t> IP, Arr<const int32_t> IQ, int32_t NP,
           int32_t LFACT, Arr<float> FVAL, Arr<int32_t> IRNF, Arr<int32_t> IPTRL,
           Arr<int32_t> IPTRU, Arr<float> WRK, Arr<int32_t> IWRK, Arr<int32_t> INFO,
           float& RINFO) {
  INFO(1) = 0;
  INFO(4) = 0;
  INFO(5) = 0;
  INFO(6) = 0;
  INFO(7) = 0;
  RINFO = 0.0f;
  const int32_t level = ICNTL(3);
  const int32_t lp = level >= 1 ? ICNTL(1) : 0;
  const int32_t mp = level >= 2 ? ICNTL(2) : 0;

  // --- checks, in this order -------------------------------------------
  if (M < 1 || N < 1) {
    error_return(INFO, -1, lp, kHead, " M =" + fmt_i(M, 8) + " N =" + fmt_i(N, 8));
    return;
  }
  if (NE < 1) {
    error_return(INFO, -2, lp, kHead, " NE =" + fmt_i(NE, 10));
    return;
  }
  if (NP < 0 || NP > N) {
    error_return(INFO, -7, lp, kHead, " NP =" + fmt_i(NP, 8) + " N =" + fmt_i(N, 8));
    return;
  }
  const int32_t minlf = std::max<int32_t>(M, clamp32(static_cast<int64_t>(NE) + 2));
  if (LFACT < minlf) {
    INFO(4) = minlf;
    error_return(INFO, -3, lp, std::string(kHead) + " ",
                 " LFACT must be increased from" + fmt_i(LFACT, 10) + " to at least" +
                     fmt_i(INFO(4), 10));
    return;
  }
  if (JOB < 1 || JOB > 3) {
    error_return(INFO, -5, lp, kHead, " JOB =" + fmt_i(JOB, 8));
    return;
  }
  if (JOB > 1 && IRNF(1) != 0) {
    error_return(INFO, -6, lp, " **** Error return from MA50B ***",
                 " Call with JOB=" + fmt_i(JOB, 1) +
                     " follows JOB=1 call in which entries were dropped");
    return;
  }
  // The column starts must describe NE entries: a start outside 1..NE+1 or
  // a column ending before it starts would take entries outside AVAL/AROW.
  for (int32_t k = 1; k <= N; ++k) {
    const int32_t j = IQ(1) > 0 ? IQ(k) : k;
    const int64_t a = j >= 1 && j <= N ? ACOLST(j) : 0;
    const int64_t e = j >= 1 && j < N ? ACOLST(j + 1) : static_cast<int64_t>(NE) + 1;
    if (a < 1 || e < a || e > static_cast<int64_t>(NE) + 1) {
      error_return(INFO, -2, lp, kHead, " NE =" + fmt_i(NE, 10));
      return;
    }
  }
  if (mp > 0 && level >= 3)
    print_entry(mp, level, M, N, NE, JOB, AVAL, AROW, ACOLST, CNTL, ICNTL,
                Arr<const int32_t>(IP.data(), IP.shape()), IQ, NP, LFACT);

  // --- set-up -------------------------------------------------------------
  const int32_t C0 =
      (JOB > 1 && ICNTL(6) > 0 && ICNTL(6) < N) ? std::min(NP, N - ICNTL(6)) : 0;
  const float u = std::min(1.0f, std::max(0.0f, CNTL(2)));
  const float droptol = CNTL(3);
  const float zerotol = CNTL(4);
  const bool dropping = droptol > 0.0f;
  for (int32_t i = 1; i <= M; ++i) {
    WRK(i) = 0.0f;
    IWRK(N + i) = 0;
  }
  const int32_t FC = N - NP;
  // Marks and pruning ends in IWRK.
  auto mark = [&](int32_t i) -> int32_t& { return IWRK(N + i); };
  auto lend = [&](int32_t j) -> int32_t& { return IWRK(M + N + j); };
  auto iptrl0 = [&](int32_t k) { return k == 0 ? 2 : IPTRL(k); };
  auto col_range = [&](int32_t k, int32_t& a, int32_t& e) {
    return ma50col::column_range(IQ, ACOLST, N, NE, k, a, e);
  };

  int32_t FR = 0;
  int32_t rank_kept = 0;  // pivots of columns kept from the earlier factorisation
  // The same arrays as plain pointers for the hot loops (IWRK: resume
  // positions 1..N, marks N+1..N+M, ends of the scanned parts after M+N).
  const ma50col::Arrays arrays{IRNF.data(), FVAL.data(), IP.data(), IPTRL.data(), IPTRU.data(),
                               IWRK.data() + (int64_t{M} + N)};
  const ma50col::Work work{IWRK.data(), IWRK.data() + N, WRK.data()};
  // What the columns of the full block computed on the threads need.
  auto full_columns = [&]() {
    ma50full::Columns fc;
    fc.M = M;
    fc.N = N;
    fc.NE = NE;
    fc.NP = NP;
    fc.FR = FR;
    fc.LFACT = LFACT;
    fc.AVAL = AVAL;
    fc.AROW = AROW;
    fc.ACOLST = ACOLST;
    fc.IQ = IQ;
    fc.arrays = arrays;
    return fc;
  };

  if (JOB == 2) {
    // --- fast path: the stored structure and pivots ----------------------
    FR = IRNF(2);
    const int64_t FB = static_cast<int64_t>(IPTRL(N)) + 1;
    const int64_t need = std::max<int64_t>(FB + FR + FC - 1, FB - 1 + static_cast<int64_t>(FR) * FC);
    if (FR < 0 || FR > M || need > LFACT) {
      // The stored factors do not fit the arrays given.
      INFO(4) = clamp32(need);
      error_return(INFO, -3, lp, std::string(kHead) + " ",
                   " LFACT must be increased from" + fmt_i(LFACT, 10) + " to at least" +
                       fmt_i(INFO(4), 10));
      return;
    }
    for (int32_t k = 1; k <= C0; ++k)
      if (IPTRL(k) > IPTRU(k)) ++rank_kept;
    for (int32_t K = C0 + 1; K <= N; ++K) {
      if (K == NP + 1 && ma50full::worth_it(N, NP, FR)) {
        // The columns of the full block, on the worker threads.
        ma50full::Columns fc = full_columns();
        if (ma50full::refactorise(fc, FB, RINFO)) break;
      }
      int32_t a, e;
      const int32_t J = col_range(K, a, e);
      for (int32_t q = a; q < e; ++q) {
        const int32_t I = AROW(q);
        if (I < 1 || I > M) {
          error_return(INFO, -4, lp, kHead,
                       " Entry in row" + fmt_i(I, 8) + " and column" + fmt_i(J, 8) +
                           " out of range");
          return;
        }
        WRK(I) = AVAL(q);
      }
      const int32_t u0 = iptrl0(K - 1) + 1, u1 = IPTRU(K);
      for (int32_t q = u1; q >= u0; --q) {
        const int32_t Jp = IRNF(q);
        const int32_t p = IPTRU(Jp) + 1;
        const int32_t I = IRNF(p);
        const float m = -WRK(I) * FVAL(p);
        FVAL(q) = m;
        WRK(I) = 0.0f;
        const int32_t pe = IPTRL(Jp);
        ma50col::axpy(WRK.data(), IRNF.data() + p, FVAL.data() + p, pe - p, m);
        RINFO += static_cast<float>(1 + 2 * (pe - p));
      }
      if (K > NP) {
        const int64_t base = FB + static_cast<int64_t>(K - NP - 1) * FR;
        for (int32_t i = 1; i <= FR; ++i) {
          const int32_t row = IRNF(FB + i - 1);
          FVAL(base + i - 1) = WRK(row);
          WRK(row) = 0.0f;
        }
      } else if (IPTRL(K) > IPTRU(K)) {
        const int32_t p = IPTRU(K) + 1;
        for (int32_t t = p; t <= IPTRL(K); ++t) {
          const int32_t row = IRNF(t);
          FVAL(t) = WRK(row);
          WRK(row) = 0.0f;
        }
        if (std::fabs(FVAL(p)) <= zerotol) {
          error_return(INFO, -(K + 7), lp, std::string(kHead) + " ",
                       " Small pivot found in column" + fmt_i(K, 8) + " of the permuted matrix.");
          return;
        }
        FVAL(p) = 1.0f / FVAL(p);
        ++INFO(5);
        RINFO += 1.0f;
      } else {
        // No pivot here in the earlier factorisation: clear what the column
        // left in WRK (its own rows and the rows its updates reached).
        for (int32_t q = a; q < e; ++q) WRK(AROW(q)) = 0.0f;
        for (int32_t q = u0; q <= u1; ++q) {
          const int32_t Jp = IRNF(q);
          for (int32_t t = IPTRU(Jp) + 2; t <= IPTRL(Jp); ++t) WRK(IRNF(t)) = 0.0f;
        }
      }
    }
    INFO(4) = clamp32(need);
  } else {
    // --- sparse phase with pivot choice (JOB 1 and 3) ---------------------
    // A row without a recommended position (IP(I) < 1) is recommended last:
    // a non-positive IP marks a pivoted row below.
    for (int32_t i = 1; i <= M; ++i)
      if (IP(i) < 1) IP(i) = clamp32(static_cast<int64_t>(M) + 1);
    int32_t npiv = 0;  // sparse pivots so far
    if (JOB == 3) {
      // The stored factors recommend each row for its earlier position and
      // supply the kept columns 1..C0.
      const int32_t FRold = IRNF(2);
      const int32_t FBold = IPTRL(N) + 1;
      for (int32_t j = 1; j <= NP; ++j) {
        if (IPTRL(j) <= IPTRU(j)) continue;
        const int32_t row = IRNF(IPTRU(j) + 1);
        if (j <= C0) {
          IP(row) = -j;
          ++npiv;
        } else {
          IP(row) = j;
        }
      }
      for (int32_t i = 1; i <= FRold; ++i) IP(IRNF(FBold + i - 1)) = NP + i;
      for (int32_t k = 1; k <= C0; ++k) lend(k) = IPTRL(k);
      rank_kept = npiv;
    }

    int64_t front = C0 > 0 ? IPTRL(C0) : 2;  // last position used by the factors so far
    int64_t ast = static_cast<int64_t>(LFACT) + 1;  // start of the full-block value area
    int64_t rls = static_cast<int64_t>(LFACT) + 1;  // start of the full-block row list
    int64_t D = 0;                                   // storage discarded after a shortage
    int64_t est = 0;                                 // storage estimate (INFO(4))
    bool shortage = false;                           // INFO(1) = -3 in progress
    bool stopped = false;
    bool rowlist_placed = false;

    // The sparse columns of a first factorisation in a pipeline on the
    // threads, when there are enough of them; the loop below then starts at
    // the full block.  When the pipeline hands back, the loop does them.
    int32_t K0 = C0 + 1;
    if (JOB == 1 && !dropping && ma50pipe::worth_it(NP)) {
      const ma50pipe::Sparse sp{.M = M, .N = N, .NE = NE, .NP = NP, .LFACT = LFACT, .u = u,
                                .zerotol = zerotol, .AVAL = AVAL, .AROW = AROW, .ACOLST = ACOLST,
                                .IQ = IQ, .irnf = IRNF.data(), .fval = FVAL.data(), .ip = IP.data(),
                                .iptrl = IPTRL.data(), .iptru = IPTRU.data(), .resume = IWRK.data(),
                                .mark = IWRK.data() + N, .lend = IWRK.data() + (int64_t{M} + N)};
      ma50pipe::Done done;
      if (ma50pipe::factorise(sp, done, RINFO)) {
        front = done.front;
        est = std::max(est, done.est);
        npiv = done.pivots;
        INFO(5) += done.pivots;
        K0 = NP + 1;
      }
    }

    // Steps of one structure are packed as runs as the loop goes, and the
    // columns after them apply them whole (not with dropping, where each
    // step's multiplier decides whether it is applied).
    ma50super::Runs& runs = loop_runs();
    ma50super::begin(runs, M, dropping || K0 > NP ? 0 : NP, 1);
    float run_mult[ma50super::kChunk];

    for (int32_t K = K0; K <= N; ++K) {
      if (K == NP + 1) {
        // The full block: the rows still unpivoted, in increasing order.
        FR = M - npiv;
        rls = static_cast<int64_t>(LFACT) + 1 - FR;
        int32_t c = 0;
        for (int32_t i = 1; i <= M; ++i) {
          if (IP(i) <= 0) continue;
          ++c;
          mark(i) = N;
          IP(i) = NP + c;
        }
        const int64_t size =
            std::max<int64_t>(static_cast<int64_t>(FR) * FC, static_cast<int64_t>(FR) + FC);
        if (shortage) {
          // After a shortage the values are not kept: the area is the row
          // list alone, and the values' room counts as discarded storage so
          // that the estimate covers it.
          ast = rls;
          D += size - FR;
        } else {
          ast = static_cast<int64_t>(LFACT) + 1 - size;
        }
      }
      int32_t a, e;
      const int32_t J = col_range(K, a, e);
      const int32_t nz = e - a;
      int64_t s = ast - nz;
      est = std::max(est, D + (static_cast<int64_t>(LFACT) - s + 1) + front + M);
      if (s - 1 - front < M) {
        if (!shortage) {
          // First shortage: keep only the L parts (needed by the searches),
          // packed to the front, and go on to learn the storage needed.
          shortage = true;
          INFO(1) = -3;
          int64_t kept = 0;
          int32_t pos = 2;
          const int32_t last_sparse = std::min(K - 1, NP);
          for (int32_t j = 1; j <= K - 1; ++j) {
            if (j > last_sparse) {
              IPTRU(j) = pos;
              IPTRL(j) = pos;
              continue;
            }
            const int32_t l0 = IPTRU(j) + 1, l1 = IPTRL(j);
            const int32_t len = l1 - l0 + 1;
            const int32_t shift = l0 - (pos + 1);
            for (int32_t t = 0; t < len; ++t) {
              IRNF(pos + 1 + t) = IRNF(l0 + t);
              FVAL(pos + 1 + t) = FVAL(l0 + t);
            }
            IPTRU(j) = pos;
            IPTRL(j) = pos + len;
            if (lend(j) >= 0)
              lend(j) = IPTRL(j);
            else
              lend(j) = -(-lend(j) - shift);
            pos += len;
            kept += len;
          }
          // Storage discarded: everything of the front but the L parts
          // (counted up to s-1, or to the end of the front when that lies
          // beyond s-1, so that the U parts are never under-counted), and
          // the room of the full-block values.
          D = std::max(s - 1, front) + (rls - ast) - kept;
          front = pos;
          ast = rls;
          s = ast - nz;
          est = std::max(est, D + (static_cast<int64_t>(LFACT) - s + 1) + front + M);
        }
        if (s - 1 - front < M) {
          // Not even the L parts leave room: stop at this column.
          stopped = true;
          // Pivoted rows get their step, the others positions K, K+1, ... in
          // the order of their recommended positions.
          int32_t cnt = 0;
          for (int32_t i = 1; i <= M; ++i)
            if (IP(i) > 0) IWRK(++cnt) = i;
          std::sort(IWRK.at(1), IWRK.at(1) + cnt, [&](int32_t x, int32_t y) {
            return IP(x) != IP(y) ? IP(x) < IP(y) : x < y;
          });
          for (int32_t i = 1; i <= M; ++i)
            if (IP(i) < 0) IP(i) = -IP(i);
          for (int32_t c = 1; c <= cnt; ++c) IP(IWRK(c)) = K + c - 1;
          break;
        }
      }
      if (K == NP + 1 && !rowlist_placed) {
        int32_t c = 0;
        for (int32_t i = 1; i <= M; ++i)
          if (IP(i) > 0) IRNF(rls + c++) = i;
        rowlist_placed = true;
      }
      if (K == NP + 1 && !shortage && !dropping && ma50full::worth_it(N, NP, FR)) {
        // The columns of the full block, on the worker threads.
        ma50full::Columns fc = full_columns();
        fc.lend = IWRK.data() + (int64_t{M} + N);
        fc.resume = IWRK.data();
        fc.front = front;
        fc.ast = ast;
        fc.rls = rls;
        if (ma50full::compute(fc, est, RINFO)) {
          front = fc.front;
          break;
        }
      }

      // Load the column into WRK and its rows into IRNF(s..ast-1).
      const int32_t cs = static_cast<int32_t>(s);
      for (int32_t t = 0; t < nz; ++t) {
        const int32_t I = AROW(a + t);
        if (I < 1 || I > M) {
          error_return(INFO, -4, lp, kHead,
                       " Entry in row" + fmt_i(I, 8) + " and column" + fmt_i(J, 8) +
                           " out of range");
          return;
        }
        if (mark(I) == -1) {
          error_return(INFO, -4, lp, kHead,
                       " Entry in row" + fmt_i(I, 8) + " and column" + fmt_i(J, 8) +
                           " duplicated");
          return;
        }
        mark(I) = -1;
        WRK(I) = AVAL(a + t);
        IRNF(cs + t) = I;
      }

      // Structure by depth-first search; the copy is scanned as column K.
      const int32_t fr0 = static_cast<int32_t>(front);
      IPTRL(K) = static_cast<int32_t>(ast - 1);
      lend(K) = static_cast<int32_t>(ast - 1);
      int32_t nl = 0;
      // (Positions as pointers: the copy may be empty at the end of IRNF.)
      int32_t* const copy = IRNF.data() + (cs - 1);
      int32_t* const ulist = IRNF.data() + fr0;
      const int32_t nu = ma50col::search(arrays, work, K, copy, cs, static_cast<int32_t>(ast - 1),
                                         ulist, copy, nl,
                                         [&](int32_t jc) { return ma50col::stored(arrays, jc); });
      const int32_t lpos = cs - nl;  // L structure at IRNF(lpos .. cs-1)

      // Numerical values: the sparse triangular solve, in topological order.
      if (dropping)
        ma50col::solve(arrays, work, ulist, nu, dropping, droptol, RINFO,
                       [&](int32_t J) { return ma50col::stored_entries(arrays, J); });
      else
        ma50super::solve(runs, arrays, work.wrk, ulist, nu, run_mult, &RINFO,
                         [&](int32_t J) { return ma50col::stored_entries(arrays, J); });

      // The U part, stored from the front (steps and values).
      int32_t uend = fr0;
      for (int32_t t = 1; t <= nu; ++t) {
        const int32_t I = IRNF(fr0 + t);
        if (dropping && std::fabs(WRK(I)) < droptol) {
          ++INFO(6);
        } else {
          ++uend;
          IRNF(uend) = -IP(I);
          FVAL(uend) = WRK(I);
        }
        WRK(I) = 0.0f;
      }
      IPTRU(K) = uend;

      bool col_dropped = false;
      int32_t lstart = uend + 1;
      int32_t lstop = uend;
      int32_t pivot_row = 0;
      if (K > NP) {
        // A column of the full block: its values in the full-block rows.
        const int64_t base = ast + static_cast<int64_t>(K - NP - 1) * FR;
        for (int32_t i = 1; i <= FR; ++i) {
          const int32_t row = IRNF(rls + i - 1);
          if (!shortage) FVAL(base + i - 1) = WRK(row);
          WRK(row) = 0.0f;
        }
        IPTRL(K) = uend;
      } else {
        // The L part after the U part; then the pivot.
        float c = 0.0f;
        for (int32_t t = lpos; t < cs; ++t) {
          const int32_t I = IRNF(t);
          const float v = WRK(I);
          WRK(I) = 0.0f;
          if (dropping && std::fabs(v) < droptol) {
            ++INFO(6);
            col_dropped = true;
            continue;
          }
          ++lstop;
          IRNF(lstop) = I;
          FVAL(lstop) = v;
          c = std::max(c, std::fabs(v));
        }
        if (lstop >= lstart) {
          const float limit = u * c;
          int32_t best = 0;
          for (int32_t q = lstart; q <= lstop; ++q) {
            const float v = std::fabs(FVAL(q));
            if (v >= limit && v > zerotol && (best == 0 || IP(IRNF(q)) < IP(IRNF(best))))
              best = q;
          }
          if (best == 0) {
            if (dropping) {
              INFO(6) += lstop - lstart + 1;
              col_dropped = true;
            }
            lstop = uend;
          } else {
            std::swap(IRNF(best), IRNF(lstart));
            std::swap(FVAL(best), FVAL(lstart));
            FVAL(lstart) = 1.0f / FVAL(lstart);
            ++INFO(5);
            RINFO += 1.0f;
            ++npiv;
            pivot_row = IRNF(lstart);
            IP(pivot_row) = -K;
          }
        }
        IPTRL(K) = lstop;
        lend(K) = lstop;
      }

      // Symmetric pruning of the L columns used by this column.
      if (!col_dropped && (K > NP || pivot_row != 0)) {
        for (int32_t t = fr0 + 1; t <= uend; ++t) {
          const int32_t Jp = IRNF(t);
          if (lend(Jp) < 0) continue;
          const int32_t p = IPTRU(Jp) + 1;
          const int32_t pe = IPTRL(Jp);
          if (K <= NP) {
            bool has = false;
            for (int32_t q = p + 1; q <= pe; ++q)
              if (IRNF(q) == pivot_row) {
                has = true;
                break;
              }
            if (!has) continue;
          }
          ma50col::prune(arrays, IWRK.data() + (int64_t{M} + N), Jp);
        }
      }

      if (shortage) {
        // U parts are not kept after a shortage: move the L part down.
        const int32_t shift = uend - fr0;
        D += shift;
        if (shift > 0) {
          for (int32_t q = uend + 1; q <= IPTRL(K); ++q) {
            IRNF(q - shift) = IRNF(q);
            FVAL(q - shift) = FVAL(q);
          }
        }
        IPTRU(K) = fr0;
        IPTRL(K) -= shift;
        if (K <= NP) lend(K) = IPTRL(K);
      }
      front = IPTRL(K);
      if (pivot_row != 0) ma50super::after_step(runs, arrays, K, true);
    }

    // --- end of the sparse phase -------------------------------------------
    if (!stopped) {
      if (N == NP) FR = M - npiv;
      int32_t c = 0;
      for (int32_t i = 1; i <= M; ++i) {
        if (IP(i) < 0)
          IP(i) = -IP(i);
        else if (N == NP)
          IP(i) = NP + ++c;
      }
    }
    IRNF(1) = INFO(6);
    IRNF(2) = FR;
    INFO(7) = FR;
    FVAL(1) = droptol;
    FVAL(2) = zerotol;
    const int64_t FB = front + 1;
    const int64_t need =
        std::max<int64_t>(FB + FR + FC - 1, FB - 1 + static_cast<int64_t>(FR) * FC);
    if (!stopped) est = std::max(est, need);
    est = std::max<int64_t>(est, minlf);
    INFO(4) = clamp32(est);
    if (!shortage && need > LFACT) {
      // The row list of the rows left unpivoted does not fit behind the
      // factors.
      shortage = true;
      INFO(1) = -3;
    }
    if (shortage) {
      error_return(INFO, -3, lp, std::string(kHead) + " ",
                   " LFACT must be increased from" + fmt_i(LFACT, 10) + " to at least" +
                       fmt_i(INFO(4), 10));
      if (mp > 0 && level >= 3)
        print_exit(mp, level, M, N, JOB, NP, Arr<const int32_t>(IP.data(), IP.shape()), FVAL,
                   IRNF, IPTRL, IPTRU, INFO, RINFO, false);
      return;
    }
    // The full block next to the sparse factors.
    if (N == NP) {
      int32_t c = 0;
      for (int32_t i = 1; i <= M; ++i)
        if (IP(i) > NP) IRNF(FB + c++) = i;
    } else {
      const int64_t nv = static_cast<int64_t>(FR) * FC;
      for (int64_t t = 0; t < nv; ++t) FVAL(FB + t) = FVAL(ast + t);
      for (int32_t t = 0; t < FR; ++t) IRNF(FB + t) = IRNF(rls + t);
    }
  }

  // --- dense phase ----------------------------------------------------------
  if (FR > 0 && FC > 0) {
    const int64_t FB = static_cast<int64_t>(IPTRL(N)) + 1;
    Arr<float> block(FVAL.at(FB), static_cast<int64_t>(FR) * FC);
    Arr<int32_t> record(IRNF.at(FB + FR), FC);
    int32_t rank = 0;
    if (ICNTL(5) <= 0)
      MA50E(FR, FC, block, FR, zerotol, record, rank);
    else if (ICNTL(5) == 1)
      MA50F(FR, FC, block, FR, zerotol, record, rank);
    else
      MA50G(FR, FC, block, FR, ICNTL(5), zerotol, record, rank);
    INFO(5) += rank;
    RINFO += static_cast<float>(dense_flops(FR, FC));
  }
  // Rank deficiency, counting the pivots of columns kept from the earlier
  // factorisation too.
  if (INFO(1) == 0 && INFO(5) + rank_kept < std::min(M, N)) INFO(1) = 1;
  if (mp > 0 && level >= 3)
    print_exit(mp, level, M, N, JOB, NP, Arr<const int32_t>(IP.data(), IP.shape()), FVAL, IRNF,
               IPTRL, IPTRU, INFO, RINFO, true);
}

}  // namespace qm
