// Factorisation of an analysed sparse matrix (MA48B): the values are put in
// the order of the analysis record, then the diagonal blocks are taken in
// order along the block triangular form.  A triangular block whose diagonal
// values are all above the zero tolerance is its own factor; one with a
// (near) zero diagonal value becomes an ordinary block (JOB 1 and 3) or ends
// a refactorisation (JOB 2).  Every ordinary block is factorised by MA50B in
// the space after the factors of the blocks before it.
//
// Work storage: IW(1..NR) the row recommendations of the block being
// factorised (the identity), IW(M+1..2M+2N) MA50B's integer work; RWORK its
// real work.
//
// JOB 3 reads each block's earlier factors while it writes the new ones.
// Because a block's new factors need not fit where its earlier ones were,
// and a factorisation uses all the free space behind its area, the earlier
// factor areas are first packed to the end of A and IRN; each block's area is
// then brought to the block's new start just before it is factorised, with
// only the space before the later blocks' areas to work in.  When that space
// is too small the block, and every later one, is factorised afresh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_print.hpp"
#include "sparse/ma48_record.hpp"
#include "sparse/ma50_analyse.hpp"
#include "sparse/ma50_factorise.hpp"

namespace qm {

namespace {

using sparse_diag::diag_ints;
using sparse_diag::diag_line;
using sparse_diag::diag_reals;
using sparse_diag::fmt_i;
using sparse_diag::fmt_r;

const char* const kErr = " Error return from MA48B/BD because ";

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

// A view of n elements from 1-based position `from` (n may be 0; the
// position may then be one past the end).
template <class T, class U>
Arr<const T> cview(Arr<U> a, int64_t from, int64_t n) {
  return Arr<const T>(a.data() + (from - 1), n < 0 ? 0 : n);
}
template <class T>
Arr<T> view(Arr<T> a, int64_t from, int64_t n) {
  return Arr<T>(a.data() + (from - 1), n < 0 ? 0 : n);
}

void print_entry(int32_t unit, int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA,
                 int32_t NB, Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> KEEP,
                 Arr<float> CNTL, Arr<int32_t> ICNTL) {
  const bool all = ICNTL(3) >= 4;
  diag_line(unit, " Entering MA48B with M =" + fmt_i(M) + "  N =" + fmt_i(N) + "  NE =" +
                      fmt_i(NE) + "  JOB =" + fmt_i(JOB) + "  LA =" + fmt_i(LA));
  diag_reals(unit, " CNTL (2:4) =", CNTL.at(2), 3);
  diag_ints(unit, " ICNTL(1:3) =", ICNTL.data(), 3);
  diag_line(unit, " ICNTL(5)   =" + fmt_i(ICNTL(5)));
  diag_line(unit, " ICNTL(8)   =" + fmt_i(ICNTL(8)));
  diag_reals(unit, " A =", A.data(), all ? NE : std::min(NE, 10));
  ma48print::permuted_matrix(unit, all, " Indices for permuted matrix by blocks", M, N, NB, KEEP,
                             IRN, A, false);
  ma48print::keep_contents(unit, all, M, N, NB, KEEP, JOB > 1, ICNTL(8) != 0);
}

void print_exit(int32_t unit, int32_t M, int32_t N, int32_t JOB, int32_t NB, int32_t NEP,
                Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> KEEP, Arr<int32_t> ICNTL,
                Arr<int32_t> INFO, float RINFO) {
  const bool all = ICNTL(3) >= 4;
  diag_line(unit, " Leaving MA48B with");
  diag_line(unit, " INFO(1)   = " + fmt_i(INFO(1)));
  diag_ints(unit, " INFO(4:6) = ", INFO.at(4), 3);
  diag_line(unit, " RINFO     =" + fmt_r(RINFO));
  ma48print::permuted_matrix(unit, all, " Permuted matrix by blocks", M, N, NB, KEEP, IRN, A, true);
  ma48print::factors(unit, all, M, N, NB, KEEP, NEP, A, IRN);
  if (JOB != 2) ma48print::keep_contents(unit, all, M, N, NB, KEEP, true, ICNTL(8) != 0);
}

// Moves n values and indices of A/IRN from position `from` to `to`.
void move_area(Arr<float> A, Arr<int32_t> IRN, int64_t from, int64_t to, int64_t n) {
  if (n <= 0 || from == to) return;
  std::memmove(A.data() + (to - 1), A.data() + (from - 1), static_cast<size_t>(n) * sizeof(float));
  std::memmove(IRN.data() + (to - 1), IRN.data() + (from - 1), static_cast<size_t>(n) * sizeof(int32_t));
}

}  // namespace

int64_t ma48b_iw_length(int32_t M, int32_t N) { return 2 * int64_t{M} + 2 * int64_t{N}; }

void MA48B(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, Arr<float> A,
           Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<float> CNTL,
           Arr<int32_t> ICNTL, Arr<float> RWORK, Arr<int32_t> IW, Arr<int32_t> INFO,
           float& RINFO) {
  if (INFO.size() < kMa48Info) return;  // nowhere to report anything
  if (CNTL.size() < kMa48Cntl || ICNTL.size() < kMa48Icntl) {
    INFO(1) = -10;
    return;
  }
  const int32_t lp = (ICNTL(3) >= 1 && ICNTL(1) > 0) ? ICNTL(1) : 0;  // errors
  const int32_t dp = (ICNTL(3) >= 3 && ICNTL(2) > 0) ? ICNTL(2) : 0;  // diagnostics
  const bool flagged = ICNTL(8) != 0;

  // 1. Checks, each ending the call.
  if (!ma48rec::call_ok(M, N, NE, LA, JOB, lp, kErr, 4, INFO)) return;
  // The views must hold what the call uses, and the record must be one
  // whose numbers can serve as indices, before anything is written.
  auto too_short = [&]() {
    INFO(1) = -10;
    diag_line(lp, std::string(kErr) + "an array argument is shorter than the call needs");
  };
  auto bad_record = [&]() {
    INFO(1) = -11;
    diag_line(lp, std::string(kErr) + "KEEP, IRN or JCN do not hold an analysis of this matrix");
  };
  if (A.size() < LA || IRN.size() < LA || JCN.size() < NE || RWORK.size() < M ||
      IW.size() < ma48b_iw_length(M, N) || KEEP.size() < ma48_keep_length(M, N, 1, false)) {
    too_short();
    return;
  }
  const int32_t NB = ma48rec::block_count(M, N, KEEP);
  if (NB == 0) {
    bad_record();
    return;
  }
  if (KEEP.size() < ma48_keep_length(M, N, NB, flagged)) {
    too_short();
    return;
  }
  int32_t NEP = 0;  // stored entries
  if (!ma48rec::block_table_ok(M, N, NB, KEEP, flagged) ||
      !ma48rec::pointers_ok(M, N, NB, KEEP, NE, NEP) || !ma48rec::rows_ok(M, N, NB, KEEP, IRN)) {
    bad_record();
    return;
  }
  for (int32_t k = 1; k <= NE; ++k) {
    const int64_t p = k == 1 ? std::abs(int64_t{JCN(1)}) : int64_t{JCN(k)};
    if (p < 1 || p > NE) {
      bad_record();
      return;
    }
  }
  int64_t total = 0;  // JOB 2, 3: storage of the earlier factors
  if (JOB > 1 && !ma48rec::factors_ok(M, N, NB, KEEP, NEP, LA, IRN, true, total)) {
    bad_record();
    return;
  }
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);

  // Where the values wait while they are put in place: after the earlier
  // factors when there is room (JOB 2 and 3 read parts of those factors
  // that they do not compute again: kept columns, and for JOB 3 the earlier
  // pivots), otherwise from position NE + 1, as always for JOB 1.
  bool fresh = JOB != 3;  // blocks are factorised without earlier factors
  bool overwrote = false;  // the value copy overlapped the earlier factors
  int64_t copy_at = int64_t{NE} + 1;
  if (JOB > 1) {
    if (int64_t{NEP} + total + NE <= LA) {
      copy_at = int64_t{NEP} + total + 1;
    } else {
      overwrote = true;
      fresh = true;
      bool kept = false;  // a block keeps columns of its earlier factors
      if (JOB == 2 && flagged) {
        for (int32_t b = 1; b <= NB; ++b) {
          const int32_t nc = KEEP(o.NBLOCK + 3 * b), np = KEEP(o.MBLOCK + 3 * b);
          const int32_t l = KEEP(o.LBLOCK + b);
          if (np > 0 && l > 0 && l < nc) kept = true;
        }
      }
      if (kept) {
        INFO(1) = -3;
        INFO(4) = clamp32(int64_t{NEP} + total + NE);
        diag_line(lp, std::string(kErr) + "LA is" + fmt_i(LA));
        diag_line(lp, " and must be at least" + fmt_i(INFO(4)));
        return;
      }
    }
  }

  // 2. Information.
  INFO(1) = 0;
  INFO(4) = NE;
  INFO(5) = 0;
  INFO(6) = 0;
  RINFO = 0.0f;
  const float zerotol = std::max(0.0f, CNTL(4));
  if (dp > 0) print_entry(dp, M, N, NE, JOB, LA, NB, A, IRN, KEEP, CNTL, ICNTL);

  // 3. The values in the order of the record (out-of-range entries land in
  // position NE, which no stored entry uses).
  const int64_t q = copy_at - 1;
  for (int32_t k = 1; k <= NE; ++k) A(q + k) = A(k);
  if (JCN(1) < 0) {
    for (int32_t k = 1; k <= NE; ++k) A(k) = 0.0f;
    A(-JCN(1)) = A(q + 1);
    for (int32_t k = 2; k <= NE; ++k) A(JCN(k)) += A(q + k);
  } else {
    for (int32_t k = 1; k <= NE; ++k) A(JCN(k)) = A(q + k);
  }

  // JOB 3: the earlier factor areas packed to the end, last block last;
  // KEEP(KBLOCK+3b) then holds the position of block b's area.
  if (!fresh) {
    int64_t start = 1, end = int64_t{LA} + 1;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= NB; ++b) {
      const int32_t nc = KEEP(o.NBLOCK + 3 * b), np = KEEP(o.MBLOCK + 3 * b);
      const int32_t j2 = j1 + nc - 1;
      if (np >= 0) {
        const int64_t size = ma48rec::area_size(nc, np, IRN(NEP + start + 1), KEEP(o.IPTRL + j2));
        // Keep the size in the block's slot for the pass backwards.
        KEEP(o.KBLOCK + 3 * b) = clamp32(size);
        start += size;
      }
      j1 = j2 + 1;
    }
    for (int32_t b = NB; b >= 1; --b) {
      if (KEEP(o.MBLOCK + 3 * b) < 0) continue;
      const int64_t size = KEEP(o.KBLOCK + 3 * b);
      start -= size;
      end -= size;
      move_area(A, IRN, NEP + start, end, size);
      KEEP(o.KBLOCK + 3 * b) = static_cast<int32_t>(end);
    }
  }

  // 4. The blocks in order along the diagonal.
  float cntl5[kMa50Cntl];
  int32_t icntl5[kMa50Icntl];
  for (int32_t k = 0; k < 4; ++k) cntl5[k] = CNTL(k + 1);
  icntl5[0] = ICNTL(1);
  icntl5[1] = ICNTL(2);
  icntl5[2] = 0;
  icntl5[3] = ICNTL(4);
  icntl5[4] = ICNTL(5);
  icntl5[5] = 0;
  icntl5[6] = 0;
  int32_t iq = 0;  // columns in natural order
  int64_t KK = 0;  // factor storage taken by the blocks before
  int64_t need = NE;
  bool shortage = false, rank_deficient = false;
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t nc = KEEP(o.NBLOCK + 3 * b);
    const int32_t j2 = j1 + nc - 1;
    const int32_t j0 = j1 - 1;
    const int32_t area_at = JOB == 3 ? KEEP(o.KBLOCK + 3 * b) : 0;  // JOB 3: earlier area
    bool has_area = JOB > 1;
    KEEP(o.KBLOCK + 3 * b) = 0;
    if (KEEP(o.MBLOCK + 3 * b) < 0) {
      // 4.1 Triangular block.
      bool zero = false;
      for (int32_t j = j1; j <= j2; ++j) {
        KEEP(o.IPTRL + j) = 0;
        KEEP(o.IPTRU + j) = 0;
        if (std::fabs(A(KEEP(o.IPTRD + j))) <= zerotol) zero = true;
      }
      if (!zero) {
        INFO(5) += nc;
        j1 = j2 + 1;
        continue;
      }
      if (JOB == 2) {
        INFO(1) = -7;
        diag_line(lp, " Error return from MA48B/BD with JOB=2 because ");
        diag_line(lp, " the matrix is incompatible with expectations");
        return;
      }
      // From now on an ordinary block whose columns are all sparse.
      KEEP(o.MBLOCK + 3 * b) = nc;
      has_area = false;
    }
    // 4.2 Ordinary block.
    const int32_t np = KEEP(o.MBLOCK + 3 * b);
    const int32_t nr = NB == 1 ? M : nc;
    const int32_t K0 = KEEP(o.IPTRD + j1) - 1;
    const int32_t neb = KEEP(o.IPTRD + j2 + 1) - 1 - K0;
    for (int32_t p = K0 + 1; p <= K0 + neb; ++p) IRN(p) -= j0;
    for (int32_t j = j1; j <= j2; ++j) KEEP(o.IPTRD + j) -= K0;
    icntl5[5] = flagged ? KEEP(o.LBLOCK + b) : 0;
    int32_t info5[kMa50Info] = {0, 0, 0, 0, 0, 0, 0};
    float rinfo5 = 0.0f;
    int32_t job5 = JOB;
    for (int attempt = 0; attempt < 3; ++attempt) {
      int64_t lfact = int64_t{LA} - NEP - KK;
      bool limited = false;  // working only before the later blocks' areas
      if (JOB == 3) {
        job5 = 1;
        if (!fresh) {
          int64_t limit = int64_t{LA} + 1;
          for (int32_t c = b + 1; c <= NB; ++c)
            if (KEEP(o.MBLOCK + 3 * c) >= 0) {
              limit = KEEP(o.KBLOCK + 3 * c);
              break;
            }
          const int64_t to = int64_t{NEP} + KK + 1;
          const int64_t size =
              has_area ? ma48rec::area_size(nc, np, IRN(area_at + 1), KEEP(o.IPTRL + j2)) : 0;
          if (to + size <= limit) {
            if (has_area) {
              move_area(A, IRN, area_at, to, size);
              job5 = 3;
            }
            lfact = limit - to;
            limited = true;
          } else {
            fresh = true;
          }
        }
      }
      for (int32_t i = 1; i <= nr; ++i) IW(i) = i;
      const int32_t lf = clamp32(std::max<int64_t>(lfact, 0));
      MA50B(nr, nc, neb, job5, cview<float>(A, K0 + 1, neb), cview<int32_t>(IRN, K0 + 1, neb),
            cview<int32_t>(KEEP, int64_t{o.IPTRD} + j1, nc), Arr<const float>(cntl5, kMa50Cntl),
            Arr<const int32_t>(icntl5, kMa50Icntl), view(IW, 1, nr), Arr<const int32_t>(&iq, 1),
            np, lf, view(A, int64_t{NEP} + KK + 1, lf), view(IRN, int64_t{NEP} + KK + 1, lf),
            view(KEEP, int64_t{o.IPTRL} + j1, nc), view(KEEP, int64_t{o.IPTRU} + j1, nc),
            view(RWORK, 1, M), view(IW, int64_t{M} + 1, int64_t{M} + 2 * int64_t{N}),
            Arr<int32_t>(info5, kMa50Info), rinfo5);
      // Short of the space before the later areas: this block and all later
      // ones again afresh, with all the space.
      if (limited && info5[0] == -3) {
        fresh = true;
        continue;
      }
      // The first shortage: the factors are lost anyway, so the block is
      // factorised again from the start of the factor area to learn the
      // storage it needs (with too little room it can tell only the least
      // room it needs to start).
      if (info5[0] == -3 && !shortage && KK > 0) {
        shortage = true;
        KK = 0;
        continue;
      }
      break;
    }
    for (int32_t p = K0 + 1; p <= K0 + neb; ++p) IRN(p) += j0;
    for (int32_t j = j1; j <= j2; ++j) KEEP(o.IPTRD + j) += K0;

    if (info5[0] == -6) {
      INFO(1) = -6;
      diag_line(lp, " Error return from MA48B/BD with JOB greater than 1");
      diag_line(lp, " and entries dropped during previous factorization");
      return;
    }
    if (info5[0] <= -8) {
      INFO(1) = -7;
      diag_line(lp, " Error return from MA48B/BD with JOB=2 because ");
      diag_line(lp, " the matrix is incompatible with expectations");
      return;
    }
    if (info5[0] == -3) {
      shortage = true;
    } else if (info5[0] < 0) {
      // Only a record that the analysis did not make gets here.
      bad_record();
      return;
    }
    if (shortage) {
      // Every later block is factorised from the start of the factor area
      // only to learn the storage it needs.
      need += info5[3];
      KK = 0;
    } else {
      need = std::max(need, int64_t{NEP} + KK + info5[3]);
      KEEP(o.KBLOCK + 3 * b) = clamp32(KK + 1);
      if (job5 == 2 && overwrote) {
        // The tolerances recorded in the area, which the value copy hit.
        A(NEP + KK + 1) = CNTL(3);
        A(NEP + KK + 2) = CNTL(4);
      }
      const int32_t fr = IRN(NEP + KK + 2);
      // Pivots of the columns kept from the earlier factors.
      if (job5 > 1 && icntl5[5] > 0 && icntl5[5] < nc) {
        const int32_t c0 = std::min(np, nc - icntl5[5]);
        for (int32_t k = 1; k <= c0; ++k)
          if (KEEP(o.IPTRL + j0 + k) > KEEP(o.IPTRU + j0 + k)) ++INFO(5);
      }
      KK += ma48rec::area_size(nc, np, fr, KEEP(o.IPTRL + j2));
      if (info5[0] == 1) rank_deficient = true;
    }
    RINFO += rinfo5;
    INFO(5) += info5[4];
    INFO(6) += info5[5];
    j1 = j2 + 1;
  }

  // 5. Storage and the block count.
  need = std::max(need, 2 * int64_t{NE});
  INFO(4) = clamp32(need);
  KEEP(o.KBLOCK + 3) = NB;
  if (shortage) {
    // 6. Too little storage for the factors.
    INFO(1) = -3;
    diag_line(lp, std::string(kErr) + "LA is" + fmt_i(LA));
    diag_line(lp, " and must be at least" + fmt_i(INFO(4)));
    return;
  }
  if (rank_deficient) INFO(1) = 2;
  if (dp > 0) print_exit(dp, M, N, JOB, NB, NEP, A, IRN, KEEP, ICNTL, INFO, RINFO);
}

}  // namespace qm
