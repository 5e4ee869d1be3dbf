// Analysis of a sparse matrix given as a list of entries (MA48A): the
// entries are checked and linked by columns, a square matrix is put in block
// upper triangular form (maximum transversal and strong components of the
// transposed pattern), the entries are sorted by permuted columns into the
// diagonal blocks (front of IRN) and the parts above them (back of IRN),
// every non-triangular diagonal block gets its pivot sequence from MA50A, and
// the final layout is recorded in KEEP, IRN and JCN.
//
// Work storage (all the caller's):
//   IW(1..N)             column flags on entry (ICNTL(8) != 0), kept until
//                        they have been used
//   IW(N+1..2N)          heads of the column lists of entries
//   block triangular form: IW(2N+1..4N) each column's start and count in
//                        the pattern copy after IRN(NE); IW(4N+1..5N) marks,
//                        then the block starts; IW(5N+2..6N+1) the matching
//                        (column of each row); IW(6N+2..8N+1) the pattern of
//                        the matched columns; KEEP(2N+1..6N) the work of
//                        MC21A and MC13D, KEEP(M+1..M+N) the order
//   sorting: IW(2N+1..2N+M) the column last stored in each row,
//            IW(2N+M+1..2N+2M) where
//   pivot analysis of the blocks: IW(1..M) the row positions and
//            IW(M+1..M+N) the column order that each block's analysis
//            returns (kept to the end), IW(M+N+1..6M+N) its row work,
//            IW(6M+N+1..6M+3N) and KEEP(IPTRL+1..IPTRU+N) its column work;
//            each block's storage figure in KEEP(KBLOCK+3b) (b >= 2)
//   final layout: IRN(NE+1..) and JCN(NE+1..2NE) (old position -> new)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "sparse/btf.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_record.hpp"
#include "sparse/ma48_analyse_print.hpp"
#include "sparse/ma50_analyse.hpp"

namespace qm {

namespace {

using sparse_diag::diag_line;
using sparse_diag::fmt_i;

// A view of n elements of `a` from position `from`; empty when n < 1.
template <class T>
Arr<T> tail(Arr<T> a, int64_t from, int64_t n) {
  if (n < 1) return Arr<T>(a.data(), int64_t{0});
  return Arr<T>(a.at(from), n);
}

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

const char* const kErr = " Error return from MA48A/AD because ";

}  // namespace

Ma48Shortage& ma48_shortage() {
  static Ma48Shortage sh;
  return sh;
}

void MA48A(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<float> CNTL,
           Arr<int32_t> ICNTL, Arr<int32_t> IW, Arr<int32_t> INFO, float& RINFO) {
  if (INFO.size() < kMa48Info) return;  // nowhere to report anything
  if (CNTL.size() < kMa48Cntl || ICNTL.size() < kMa48Icntl) {
    INFO(1) = -10;
    return;
  }
  const int32_t lp = (ICNTL(3) >= 1 && ICNTL(1) > 0) ? ICNTL(1) : 0;  // errors
  const int32_t mp = (ICNTL(3) >= 2 && ICNTL(2) > 0) ? ICNTL(2) : 0;  // warnings
  const int32_t dp = (ICNTL(3) >= 3 && ICNTL(2) > 0) ? ICNTL(2) : 0;  // diagnostics
  const bool flagged = ICNTL(8) != 0;

  // 1. Checks, each ending the call.
  ma48_shortage() = Ma48Shortage{};
  if (!ma48rec::call_ok(M, N, NE, LA, JOB, lp, kErr, 3, INFO)) return;
  // The views must hold what the call uses before the block count is known
  // (KEEP is checked again once it is).
  if (A.size() < LA || IRN.size() < LA || JCN.size() < LA || IW.size() < ma48a_iw_length(M, N) ||
      KEEP.size() < ma48_keep_length(M, N, 1, flagged)) {
    INFO(1) = -10;
    diag_line(lp, std::string(kErr) + "an array argument is shorter than the call needs");
    return;
  }
  if (JOB == 2) {
    bool ok = true;
    const int32_t mx = std::max(M, N);
    for (int32_t k = 1; k <= mx; ++k) IW(N + k) = 0;
    for (int32_t i = 1; ok && i <= M; ++i) {
      const int32_t p = KEEP(i);
      ok = p >= 1 && p <= M && IW(N + p) != 1;
      if (ok) IW(N + p) = 1;
    }
    for (int32_t j = 1; ok && j <= N; ++j) {
      const int32_t c = KEEP(M + j);
      ok = c >= 1 && c <= N && IW(N + c) != 2;
      if (ok) IW(N + c) = 2;
    }
    if (!ok) {
      INFO(1) = -5;
      diag_line(lp, std::string(kErr) + "faulty permutations input when JOB = 2");
      return;
    }
  }

  // 2. Information.
  INFO(1) = 0;
  INFO(2) = 0;
  INFO(3) = clamp32(2 * int64_t{NE});
  INFO(4) = NE;
  for (int32_t k = 5; k <= 9; ++k) INFO(k) = 0;
  INFO(10) = std::min(M, N);
  INFO(11) = INFO(12) = 0;
  RINFO = 0.0f;
  if (dp > 0) ma48a_print_entry(dp, M, N, NE, JOB, LA, A, IRN, JCN, KEEP, CNTL, ICNTL, IW);

  // 3. Controls of the pivot analysis.
  float cntl5[kMa50Cntl];
  int32_t icntl5[kMa50Icntl];
  for (int32_t k = 0; k < 4; ++k) cntl5[k] = CNTL(k + 1);
  for (int32_t k = 0; k < 4; ++k) icntl5[k] = ICNTL(k + 1);
  icntl5[2] = 0;
  icntl5[4] = ICNTL(5);
  icntl5[5] = 0;
  icntl5[6] = 0;
  if (JOB == 2) {
    icntl5[6] = 2;
    icntl5[3] = 1;
  } else if (JOB == 3) {
    icntl5[6] = 1;
  }
  const float zerotol = std::max(0.0f, CNTL(4));
  const int32_t minblk = std::max(1, ICNTL(6));

  // 4. Link the entries by columns (each list in decreasing entry number).
  for (int32_t j = 1; j <= N; ++j) IW(N + j) = 0;
  for (int32_t k = 1; k <= NE; ++k) {
    const int32_t i = IRN(k), j = JCN(k);
    if (i < 1 || i > M || j < 1 || j > N) {
      ++INFO(12);
      if (INFO(12) <= 10) {
        diag_line(mp, " Message from MA48A/AD .. indices for entry" + fmt_i(k) + " are" + fmt_i(i) +
                          fmt_i(j));
      }
      JCN(k) = 0;
      continue;
    }
    JCN(k) = IW(N + j);
    IW(N + j) = k;
  }
  if (INFO(12) == NE) {
    // Nothing in range: there is no matrix to analyse.
    INFO(1) = -2;
    diag_line(lp, std::string(kErr) + "all" + fmt_i(NE) + " entries are out of range");
    return;
  }

  // 5. Block triangular form.
  int32_t NB = 1;
  bool btf = false;     // the block triangular form was found
  bool counted = false; // duplicates were counted while copying the pattern
  if (M == N && N > minblk && JOB == 1) {
    counted = true;
    // 5.1 The pattern by columns after IRN(NE), duplicates left out.
    for (int32_t i = 1; i <= N; ++i) IW(4 * N + i) = 0;
    int32_t pos = 0;
    for (int32_t j = 1; j <= N; ++j) {
      IW(2 * N + j) = pos + 1;
      for (int32_t k = IW(N + j); k != 0; k = JCN(k)) {
        const int32_t i = IRN(k);
        if (IW(4 * N + i) == j) {
          ++INFO(11);
          if (INFO(11) <= 10) {
            diag_line(mp, " Message from MA48A/AD .. duplicate in position" + fmt_i(k) + " with indices" +
                              fmt_i(i) + fmt_i(j));
          }
          continue;
        }
        IW(4 * N + i) = j;
        IRN(NE + (++pos)) = i;
      }
      IW(3 * N + j) = pos + 1 - IW(2 * N + j);
    }
    Arr<int32_t> cols = tail(IRN, int64_t{NE} + 1, int64_t{LA} - NE);
    // 5.2 Maximum transversal: MATCH(i) = the column matched to row i.
    Arr<int32_t> match = tail(IW, 5 * int64_t{N} + 2, N);
    int32_t nmatch = 0;
    MC21A(N, cols, pos, tail(IW, 2 * int64_t{N} + 1, N), tail(IW, 3 * int64_t{N} + 1, N), match, nmatch,
          tail(KEEP, 2 * int64_t{N} + 1, 4 * int64_t{N}));
    INFO(10) = nmatch;
    if (nmatch < N) {
      // 5.3 Structurally singular.  KEEP(5N+1..5N+N-rank) now lists the
      // rows left unmatched and IW(5N+1+r) the column paired with row r.
      if (ICNTL(7) != 0) {
        INFO(1) = -4;
        diag_line(lp, std::string(kErr) + "matrix structurally  singular");
        diag_line(lp, " order is" + fmt_i(N) + " and structural rank" + fmt_i(nmatch));
        return;
      }
    } else {
      btf = true;
      // 5.4 Strong components of the pattern whose row j is the column
      // matched to row j: block lower triangular for the transpose, so block
      // upper triangular for the matrix.
      for (int32_t j = 1; j <= N; ++j) {
        IW(6 * N + 1 + j) = IW(2 * N + match(j));
        IW(7 * N + 1 + j) = IW(3 * N + match(j));
      }
      int32_t nblk = 0;
      Arr<int32_t> blkstart = tail(IW, 4 * int64_t{N} + 1, N);
      MC13D(N, cols, pos, tail(IW, 6 * int64_t{N} + 2, N), tail(IW, 7 * int64_t{N} + 2, N),
            tail(KEEP, int64_t{M} + 1, N), blkstart, nblk, tail(KEEP, 2 * int64_t{N} + 1, 3 * int64_t{N}));
      // 5.5 Block orders; runs of blocks of order 1 become one triangular
      // block (minus its order); small blocks absorb the next ones.  The
      // signed orders replace the block starts.
      for (int32_t b = 1; b <= nblk; ++b) {
        const int32_t next = b < nblk ? blkstart(b + 1) : N + 1;
        blkstart(b) = next - blkstart(b);
      }
      int32_t nb = 0;
      for (int32_t b = 1; b <= nblk;) {
        if (blkstart(b) == 1) {
          int32_t run = 0;
          while (b <= nblk && blkstart(b) == 1) {
            ++run;
            ++b;
          }
          blkstart(++nb) = -run;
        } else {
          blkstart(++nb) = blkstart(b++);
        }
      }
      NB = 0;
      for (int32_t b = 1; b <= nb;) {
        int32_t v = blkstart(b++);
        while (std::abs(v) < minblk && b <= nb) v = std::abs(v) + std::abs(blkstart(b++));
        blkstart(++NB) = v;
      }
      if (KEEP.size() < ma48_keep_length(M, N, NB, flagged)) {
        INFO(1) = -10;
        diag_line(lp, std::string(kErr) + "an array argument is shorter than the call needs");
        return;
      }
      const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
      for (int32_t b = 1; b <= NB; ++b) {
        const int32_t v = blkstart(b);
        KEEP(o.NBLOCK + 3 * b) = std::abs(v);
        KEEP(o.MBLOCK + 3 * b) = v < 0 ? v : 0;
      }
      // 5.6 The permutations.
      for (int32_t k = 1; k <= N; ++k) {
        const int32_t r = KEEP(M + k);
        KEEP(r) = k;
        KEEP(M + k) = match(r);
      }
    }
  }
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  if (!btf) {
    // 6. One block.
    if (JOB != 2) {
      for (int32_t i = 1; i <= M; ++i) KEEP(i) = i;
      for (int32_t j = 1; j <= N; ++j) KEEP(M + j) = j;
    }
    KEEP(o.NBLOCK + 3) = N;
    KEEP(o.MBLOCK + 3) = 0;
  }

  // 7. Flagged columns last in their blocks.
  if (flagged) {
    if (JOB == 2) {
      int32_t first = 0;
      for (int32_t j = 1; j <= N && first == 0; ++j)
        if (IW(j) == 0) first = j;
      KEEP(o.LBLOCK + 1) = first == 0 ? 0 : N + 1 - first;
    } else {
      int32_t j1 = 1;
      for (int32_t b = 1; b <= NB; ++b) {
        const int32_t order = KEEP(o.NBLOCK + 3 * b);
        int32_t count = 0;
        if (KEEP(o.MBLOCK + 3 * b) >= 0) {
          int32_t last = j1 + order - 1;
          for (int32_t j = j1; j <= last;) {
            if (IW(KEEP(M + j)) == 0) {
              std::swap(KEEP(M + j), KEEP(M + last));
              --last;
              ++count;
            } else {
              ++j;
            }
          }
        }
        KEEP(o.LBLOCK + b) = count;
        j1 += order;
      }
    }
  }

  // 8. Sort the entries by permuted columns into the front (diagonal
  // blocks) and back (above them) parts after position NE.
  KEEP(o.KBLOCK + 3) = NB;
  {
    const int32_t mark = 2 * N, where = 2 * N + M;
    for (int32_t r = 1; r <= M; ++r) IW(mark + r) = 0;
    int32_t front = 1, back = NE;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= NB; ++b) {
      const int32_t j2 = j1 + KEEP(o.NBLOCK + 3 * b) - 1;
      const bool tri = KEEP(o.MBLOCK + 3 * b) < 0;
      for (int32_t j = j1; j <= j2; ++j) {
        KEEP(o.IPTRD + j) = front;
        KEEP(o.IPTRO + j) = back;
        if (tri) {
          A(NE + front) = 0.0f;
          IRN(NE + front) = j;
          IW(mark + j) = j;
          IW(where + j) = front;
          ++front;
        }
        const int32_t c = KEEP(M + j);
        for (int32_t k = IW(N + c); k != 0;) {
          const int32_t next = JCN(k);
          const int32_t r = KEEP(IRN(k));
          if (IW(mark + r) == j) {
            const int32_t p = IW(where + r);
            A(NE + p) += A(k);
            JCN(k) = p;
            if (!counted) {
              ++INFO(11);
              if (INFO(11) <= 10) {
                diag_line(mp, " Message from MA48A/AD .. duplicate in position" + fmt_i(k) +
                                  " with indices" + fmt_i(IRN(k)) + fmt_i(c));
              }
            }
          } else {
            const int32_t p = (M == N && (r < j1 || r > j2)) ? back-- : front++;
            A(NE + p) = A(k);
            IRN(NE + p) = r;
            JCN(k) = p;
            IW(mark + r) = j;
            IW(where + r) = p;
          }
          k = next;
        }
      }
      j1 = j2 + 1;
    }
    KEEP(o.IPTRD + N + 1) = front;
    KEEP(o.IPTRO + N + 1) = back;
    for (int32_t p = 1; p < front; ++p) IRN(p) = IRN(NE + p);
    for (int32_t p = front; p <= back; ++p) IRN(p) = 0;
    for (int32_t p = back + 1; p <= NE; ++p) IRN(p) = IRN(NE + p);
  }

  // 9. The diagonal blocks, last to first: each block's analysis may use
  // everything in A and IRN from its own first entry on.
  int64_t figure1 = 0;
  // After a block's -3: the bound of the storage figure of each block that
  // ran short (0 for the others), and the largest LA a block's analysis can
  // need (see Ma48Shortage); unbounded when a block ran short before its
  // pivot steps (nothing is known of it).
  std::vector<int64_t> figure_bound;
  int64_t analysis_bound = 0;
  bool unbounded = false;
  {
    int32_t j2 = N;
    for (int32_t b = NB; b >= 1; --b) {
      const int32_t nc = KEEP(o.NBLOCK + 3 * b);
      const int32_t j1 = j2 - nc + 1;
      if (KEEP(o.MBLOCK + 3 * b) < 0) {
        for (int32_t j = j1; j <= j2; ++j) {
          if (std::fabs(A(NE + KEEP(o.IPTRD + j))) > zerotol) ++INFO(5);
          IW(j) = j;
          IW(M + j) = j;
        }
        j2 = j1 - 1;
        continue;
      }
      const int32_t nr = NB == 1 ? M : nc;
      const int32_t K = KEEP(o.IPTRD + j1) - 1;
      const int32_t nz = KEEP(o.IPTRD + j2 + 1) - 1 - K;
      for (int32_t p = NE + K + 1; p <= NE + K + nz; ++p) IRN(p) -= j1 - 1;
      for (int32_t jj = 1; jj <= nc; ++jj) IW(M + j1 - 1 + jj) = KEEP(o.IPTRD + j1 - 1 + jj) - K;
      if (JOB == 2) {
        for (int32_t ii = 1; ii <= nr; ++ii) IW(j1 - 1 + ii) = ii;
        for (int32_t jj = 1; jj <= nc; ++jj) IW(6 * M + N + jj) = jj;
      }
      INFO(7) = std::max(INFO(7), nr);
      INFO(8) += nc;
      INFO(9) += nz;
      icntl5[5] = flagged ? KEEP(o.LBLOCK + b) : 0;
      int32_t info5[kMa50Info] = {0, 0, 0, 0, 0, 0, 0};
      float rinfo5 = 0.0f;
      const int32_t la5 = LA - NE - K;
      const int64_t rw = int64_t{M} + N;  // start of the row work
      MA50A(nr, nc, nz, la5, tail(A, int64_t{NE} + K + 1, la5), tail(IRN, int64_t{NE} + K + 1, la5),
            tail(JCN, int64_t{NE} + 1, int64_t{LA} - NE), tail(IW, int64_t{M} + j1, nc),
            Arr<float>(cntl5, kMa50Cntl), Arr<int32_t>(icntl5, kMa50Icntl), tail(IW, j1, nr),
            KEEP(o.MBLOCK + 3 * b), tail(IW, rw + 1, nr), tail(IW, rw + M + 1, nr),
            tail(IW, rw + 2 * int64_t{M} + 1, nr), tail(IW, rw + 3 * int64_t{M} + 1, nr),
            tail(IW, rw + 4 * int64_t{M} + 1, nr), tail(IW, 6 * int64_t{M} + N + 1, nc),
            tail(IW, 6 * int64_t{M} + 2 * int64_t{N} + 1, nc), tail(KEEP, int64_t{o.IPTRL} + 1, nc),
            tail(KEEP, int64_t{o.IPTRU} + 1, nc), Arr<int32_t>(info5, kMa50Info), rinfo5);
      if (info5[0] == -3) {
        INFO(1) = -3;
        if (figure_bound.empty()) figure_bound.assign(static_cast<size_t>(NB) + 1, 0);
        const Ma50Shortage& sh = ma50_shortage();
        figure_bound[static_cast<size_t>(b)] = sh.factorisation;
        if (sh.analysis > 0) analysis_bound = std::max(analysis_bound, int64_t{NE} + K + sh.analysis);
        unbounded = unbounded || sh.analysis == 0;
      } else if (info5[0] < 0) {
        // Cannot happen for a block prepared as above; reported as it is.
        INFO(1) = info5[0];
        return;
      } else {
        if (INFO(1) >= 0) {
          if ((info5[0] & 1) && !(INFO(1) & 2)) INFO(1) += 2;
          if ((info5[0] & 2) && !(INFO(1) & 4)) INFO(1) += 4;
        }
        // Positions back to the whole matrix.
        for (int32_t ii = 1; ii <= nr; ++ii) IW(j1 - 1 + ii) += j1 - 1;
        for (int32_t jj = 1; jj <= nc; ++jj) IW(M + j1 - 1 + jj) += j1 - 1;
      }
      INFO(2) += info5[1];
      INFO(3) = clamp32(std::max<int64_t>(INFO(3), int64_t{NE} + K + info5[2]));
      INFO(5) += info5[4];
      INFO(6) += info5[5];
      RINFO += rinfo5;
      if (b == 1) {
        figure1 = info5[3];
      } else {
        KEEP(o.KBLOCK + 3 * b) = info5[3];
      }
      j2 = j1 - 1;
    }
  }

  // 10. Storage recommended for the factorisation: the factors of the
  // earlier blocks stay while a block is factorised.
  {
    auto recommended = [&](auto figure_of) {
      int64_t kept = 0, need = NE;
      for (int32_t b = 1; b <= NB; ++b) {
        if (KEEP(o.MBLOCK + 3 * b) < 0) continue;
        const int64_t fig = figure_of(b);
        const int64_t nr = NB == 1 ? M : KEEP(o.NBLOCK + 3 * b);
        need = std::max(need, int64_t{NE} + kept + fig);
        kept += fig - 2 * nr;
      }
      return need;
    };
    auto figure = [&](int32_t b) -> int64_t { return b == 1 ? figure1 : KEEP(o.KBLOCK + 3 * b); };
    INFO(4) = clamp32(recommended(figure));
    if (INFO(1) == -3 && !unbounded) {
      auto bounded = [&](int32_t b) -> int64_t {
        const int64_t f = figure_bound[static_cast<size_t>(b)];
        return f > 0 ? f : figure(b);
      };
      ma48_shortage().store = std::max({int64_t{INFO(3)}, analysis_bound, recommended(bounded)});
    }
    for (int32_t b = 2; b <= NB; ++b) KEEP(o.KBLOCK + 3 * b) = 0;
  }

  // 11. Storage too small.
  if (INFO(1) == -3) {
    diag_line(lp, std::string(kErr) + "LA is" + fmt_i(LA));
    diag_line(lp, " and must be at least" + fmt_i(INFO(3)));
    return;
  }

  // 12. Final layout in the final column order.  IW(M+j) is the old
  // position of the column now at position j, IW(r) the final position of
  // the row at old position r.
  {
    const int32_t t1 = M + N, t2 = M + 2 * N + 1;  // new pointers, N+1 each
    int32_t pos = 1;
    for (int32_t j = 1; j <= N; ++j) {
      IW(t1 + j) = pos;
      const int32_t jo = IW(M + j);
      for (int32_t p = KEEP(o.IPTRD + jo); p < KEEP(o.IPTRD + jo + 1); ++p) {
        IRN(NE + pos) = IW(IRN(p));
        JCN(NE + p) = pos;
        ++pos;
      }
    }
    IW(t1 + N + 1) = pos;
    for (int32_t j = 1; j <= N; ++j) {
      IW(t2 + j) = pos;
      const int32_t jo = IW(M + j);
      for (int32_t p = KEEP(o.IPTRO + jo); p > KEEP(o.IPTRO + jo + 1); --p) {
        IRN(NE + pos) = IW(IRN(p));
        JCN(NE + p) = pos;
        ++pos;
      }
    }
    IW(t2 + N + 1) = pos;
    for (int32_t j = 1; j <= N + 1; ++j) {
      KEEP(o.IPTRD + j) = IW(t1 + j);
      KEEP(o.IPTRO + j) = IW(t2 + j);
    }
    for (int32_t p = 1; p < pos; ++p) IRN(p) = IRN(NE + p);
    for (int32_t p = pos; p <= NE; ++p) IRN(p) = 0;
    for (int32_t k = 1; k <= NE; ++k) JCN(k) = JCN(k) == 0 ? NE : JCN(NE + JCN(k));
    for (int32_t j = 1; j <= N; ++j) IW(t1 + j) = KEEP(M + j);
    for (int32_t j = 1; j <= N; ++j) KEEP(M + j) = IW(t1 + IW(M + j));
    for (int32_t i = 1; i <= M; ++i) KEEP(i) = IW(KEEP(i));
  }

  // 13. Duplicates and out-of-range entries.
  if (INFO(11) > 0 || INFO(12) > 0) {
    INFO(1) += 1;
    if (INFO(11) > 0) {
      diag_line(mp, " Message from MA48A/AD .." + fmt_i(INFO(11)) + " duplicates found");
      JCN(1) = -JCN(1);
    }
    if (INFO(12) > 0) diag_line(mp, " Message from MA48A/AD .." + fmt_i(INFO(12)) + " out-of-range indices found");
  }
  // 14. The rank estimate cannot exceed the structural rank.
  if (INFO(5) > INFO(10)) {
    INFO(5) = INFO(10);
    if (!(INFO(1) & 2)) INFO(1) += 2;
  }
  if (dp > 0) ma48a_print_exit(dp, ICNTL(3), M, N, NE, IRN, JCN, KEEP, ICNTL, INFO, RINFO);
}

}  // namespace qm
