// Refactorisation of a new matrix inside the pattern of an earlier MA28AX:
// MA28BX places the new entries in the stored slots (MA28DX) and repeats the
// elimination with the stored pivot sequence (MA30BX).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma28_lines.hpp"
#include "sparse/ma30.hpp"

namespace qm {

using ma28_detail::column;
using ma28_detail::ro;
using ma28_detail::tail;

// Factorises new values with the pivots and pattern of an earlier factorisation. MA28BX tests the
// stored description with ma28_factors_consistent, lets MA28DX put the new entries into their
// slots, and has MA30BX repeat the elimination in those slots. The shared LUPOS and NDRPD words
// must still belong to the arrays passed in. MA28DX uses the signs of ICN as marks and restores
// them before MA30BX reads ICN as plain column numbers.
bool ma28_factors_consistent(int32_t N, int32_t LICN, Arr<const int32_t> ICN,
                             Arr<const int32_t> IKEEP, Arr<const int32_t> LUPOS, Arr<int32_t> IW) {
  if (N < 1 || LICN < 0 || IKEEP.size() < 5 * static_cast<int64_t>(N) || IW.size() < N)
    return false;
  const int64_t lu1 = LUPOS(1), lu2 = LUPOS(2);
  if (lu1 < 1 || lu2 < lu1 - 1 || lu2 > LICN || lu2 > ICN.size()) return false;
  Arr<const int32_t> rowlen = column(IKEEP, N, 1), rowprm = column(IKEEP, N, 2),
                     colprm = column(IKEEP, N, 3), llen = column(IKEEP, N, 4),
                     offlen = column(IKEEP, N, 5);
  int64_t nfac = 0, noff = 0;
  for (int32_t k = 1; k <= N; ++k) {
    if (rowlen(k) < 0 || llen(k) < 0 || llen(k) > rowlen(k)) return false;
    nfac += rowlen(k);
    // With offlen(1) negative there is one block and the rest of offlen is not read; noff then
    // stays 0, so the test below requires lu1 = 1.
    if (offlen(1) >= 0) {
      if (offlen(k) < 0) return false;
      noff += offlen(k);
    }
  }
  if (nfac != lu2 - lu1 + 1 || noff != lu1 - 1) return false;
  if (rowprm(N) < 0) return false;
  // Both permutations must be permutations of 1..N.
  for (const Arr<const int32_t>* perm : {&rowprm, &colprm}) {
    for (int32_t k = 1; k <= N; ++k) IW(k) = 0;
    for (int32_t k = 1; k <= N; ++k) {
      // Widened before the absolute value because the most negative 32-bit integer has no positive
      // counterpart in 32 bits.
      const int64_t v = std::abs(static_cast<int64_t>((*perm)(k)));
      if (v < 1 || v > N || IW(static_cast<int32_t>(v)) != 0) return false;
      IW(static_cast<int32_t>(v)) = 1;
    }
  }
  for (int64_t t = 1; t <= lu2; ++t)
    if (ICN(t) < 1 || ICN(t) > N) return false;
  return true;
}

// The new entries and the factor slots share A, so the target slot may still hold an entry not yet
// placed. Example with NZ = 3: entry 1 belongs in slot 3, so it is stored there and old entry 3 is
// carried on; if that belongs in slot 1, the chain ends, and the scan later skips position 3
// because its ICN is negative. After an error A no longer holds the entries in input order.
void MA28DX(int32_t N, Arr<float> A, int32_t /*LICN*/, Arr<const int32_t> IVECT,
            Arr<const int32_t> JVECT, int32_t NZ, Arr<int32_t> ICN, Arr<const int32_t> ROWLEN,
            Arr<const int32_t> LLEN, Arr<const int32_t> OFFLEN, Arr<const int32_t> ROWPRM,
            Arr<const int32_t> COLPRM, Arr<int32_t> IW3, Arr<int32_t> IW2, Arr<float> W,
            int32_t& IFLAG, Chr err) {
  Arr<int32_t> block = column(IW3, N, 1), rowpos = column(IW3, N, 2), colpos = column(IW3, N, 3);
  Arr<int32_t> offstart = column(IW2, N, 1), facstart = column(IW2, N, 2);
  const Arr<int32_t> LUPOS = MA28LU::LUPOS;
  const int32_t lu2 = LUPOS(2);

  int32_t b = 1;
  for (int32_t k = 1; k <= N; ++k) {
    block(k) = b;
    // A negative ROWPRM(k) closes a block after k: (2, -1, 3) puts positions 1 and 2 in block 1
    // and position 3 in block 2.
    if (ROWPRM(k) < 0) ++b;
    rowpos(std::abs(ROWPRM(k))) = k;
    colpos(std::abs(COLPRM(k))) = k;
  }
  const bool offdiag = OFFLEN(1) >= 0;
  if (offdiag) {
    offstart(1) = 1;
    for (int32_t k = 1; k < N; ++k) offstart(k + 1) = offstart(k) + OFFLEN(k);
  }
  facstart(1) = LUPOS(1);
  for (int32_t k = 1; k < N; ++k) facstart(k + 1) = facstart(k) + ROWLEN(k);

  IFLAG = 0;
  bool stop = false;
  for (int32_t i = 1; i <= NZ && !stop; ++i) {
    // NZ can exceed lu2 when there are duplicates, and marks exist only up to lu2, hence the first
    // test.
    if (i <= lu2 && ICN(i) < 0) continue;  // a slot already filled by a swap
    // The entry being placed: its position in the new list, value, indices.
    // A swap below carries on with the entry found in the slot; a report
    // names that entry, not the one the scan started from.
    int32_t from = i;
    float val = A(i);
    int32_t row = IVECT(i), col = JVECT(i);
    // A swap marks a slot that was unmarked, so a chain cannot need more than NZ steps.
    for (int32_t chain = 1; chain <= NZ; ++chain) {
      if (row < 1 || row > N || col < 1 || col > N) {
        KQTOG("t", 0, R"(\n Element %i with value %r has)", R"(\x)", R"(\x)", " ", " ", " ", from,
              0, val, 0.0f, err);
        if (!isfatal(err))
          KQTO2("  indices %i, %i which are out of range.", R"(\x)", " ", " ", row, col, err);
        IFLAG = -12;
        stop = true;
        break;
      }
      const int32_t r = rowpos(row), c = colpos(col);
      // In block lower triangular form a row has no entries in later blocks, so such an entry has
      // no slot.
      if (block(r) < block(c)) {
        KQTO2(R"(\n (Is nonzero %i, %i in zero off-diagonal block.))", R"(\x)", " ", " ", row,
              col, err);
        IFLAG = -13;
        stop = true;
        break;
      }
      int32_t slot = 0;
      if (block(r) == block(c)) {
        const int32_t s = facstart(r), piv = s + LLEN(r), e = s + ROWLEN(r) - 1;
        // From the pivot on, the columns are searched one by one, as no order is assumed there;
        // the L part can be halved.
        if (r <= c) {
          for (int32_t t = piv; t <= e && slot == 0; ++t)
            if (std::abs(ICN(t)) == c) slot = t;
        } else {  // L entries are in increasing column order
          int32_t lo = s, hi = piv - 1;
          for (int32_t probe = 1; probe <= N && lo <= hi; ++probe) {
            const int32_t mid = lo + (hi - lo) / 2;
            const int32_t mc = std::abs(ICN(mid));
            if (mc == c) {
              slot = mid;
              break;
            }
            if (mc < c)
              lo = mid + 1;
            else
              hi = mid - 1;
          }
        }
      } else if (offdiag) {
        for (int32_t t = offstart(r); t < offstart(r) + OFFLEN(r) && slot == 0; ++t)
          if (std::abs(ICN(t)) == c) slot = t;
      }
      if (slot == 0) {
        KQTO2(R"(\n (Element %i, %i was not in L/U pattern.))", R"(\x)", " ", " ", row, col, err);
        IFLAG = -13;
        stop = true;
        break;
      }
      if (ICN(slot) < 0) {  // a second entry in the same place: summed
        A(slot) = A(slot) + val;
        // N + 1 cannot be mistaken for a row number, and being positive it lets the placing go on.
        IFLAG = N + 1;
        break;
      }
      if (slot > i && slot <= NZ) {  // the slot still holds an unplaced new entry
        const float next = A(slot);
        A(slot) = val;
        ICN(slot) = -ICN(slot);
        val = next;
        from = slot;
        row = IVECT(slot);
        col = JVECT(slot);
        continue;
      }
      A(slot) = val;
      ICN(slot) = -ICN(slot);
      break;
    }
  }

  // Unmark the filled slots; the others hold zeros.
  W(1) = 0.0f;
  // Runs after an error as well, so ICN gets its signs back in every case. Unmarked slots are
  // fill-in or entries absent from the new matrix, and old values left there would enter the
  // elimination.
  for (int32_t t = 1; t <= lu2; ++t) {
    if (ICN(t) < 0) {
      ICN(t) = -ICN(t);
      W(1) = std::max(W(1), std::fabs(A(t)));
    } else {
      A(t) = 0.0f;
    }
  }
  if (failed(err, "MA28DX")) return;
}

// Eliminates row by row: a row is spread over W by column, reduced by the earlier pivot rows named
// in its L part, and gathered back into the same slots. W has to be zero again before the next
// row.
void MA30BX(int32_t N, Arr<const int32_t> ICN, Arr<float> A, int32_t /*LICN*/,
            Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<const int32_t> LUPOS,
            Arr<const int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<float> W, Arr<int32_t> IW,
            int32_t& IFLAG, Chr err) {
  // The ratio of a pivot to the largest entry of its U row cannot exceed 1, so a PIVTOL above 1
  // serves to switch the test off.
  const bool stability = MA30G::PIVTOL <= 1.0f;
  MA30G::MINRAT = MA30G::PIVTOL;
  IFLAG = 0;
  for (int32_t k = 1; k <= N; ++k) W(k) = 0.0f;
  Arr<int32_t> start = IW;
  start(1) = LUPOS(1);
  for (int32_t k = 1; k < N; ++k) start(k + 1) = start(k) + ROWLEN(k);

  auto raise = [](float v) {
    if (MA30I::BIGSW) MA30I::AMAXLU = std::max(MA30I::AMAXLU, std::fabs(v));
  };

  int32_t group = 0;  // first singular position of the current block, 0 none
  int32_t fail = 0;
  for (int32_t k = 1; k <= N && fail == 0; ++k) {
    const int32_t s = start(k), e = s + ROWLEN(k) - 1, p = s + LLEN(k);
    const bool has_pivot = LLEN(k) < ROWLEN(k);
    if (LLEN(k) > 0) {
      for (int32_t t = s; t <= e; ++t) W(ICN(t)) = A(t);
      // L columns increase, so W(j) has received all earlier updates when its multiplier is
      // formed. Multipliers are stored negated: W(j) = 6 over a pivot of 2 gives -3, and a
      // pivot-row entry of 4 then adds -12.
      for (int32_t t = s; t < p; ++t) {
        const int32_t j = ICN(t);
        if (LLEN(j) >= ROWLEN(j)) {  // a stored row without a pivot cannot be used
          fail = k;
          break;
        }
        const int32_t pj = start(j) + LLEN(j), ej = start(j) + ROWLEN(j) - 1;
        const float mult = -W(j) / A(pj);
        raise(mult);
        W(j) = mult;
        for (int32_t q = pj + 1; q <= ej; ++q) {
          W(ICN(q)) = W(ICN(q)) + mult * A(q);
          raise(W(ICN(q)));
        }
      }
      // Also done when the row has failed, so that W is left clear.
      for (int32_t t = s; t <= e; ++t) {
        A(t) = W(ICN(t));
        W(ICN(t)) = 0.0f;
      }
      if (fail) break;
    }
    if (COLPRM(k) < 1) {  // a position left singular by the factorisation
      if (group == 0) group = k;
      bool nonzero = has_pivot && A(p) != 0.0f;
      // The stored factors treat these columns as dependent from group on. A nonzero value there
      // means the new matrix no longer fits them, so the row is refused.
      for (int32_t t = s; t <= e && !nonzero; ++t)
        if (ICN(t) >= group && A(t) != 0.0f) nonzero = true;
      if (nonzero) {
        fail = k;
        break;
      }
      // A temporary 1 lets later rows of the block divide by this pivot.
      if (has_pivot) A(p) = 1.0f;
    } else {
      if (!has_pivot || A(p) == 0.0f) {
        fail = k;
        break;
      }
      if (stability) {
        float rmax = 0.0f;
        for (int32_t t = p; t <= e; ++t) rmax = std::max(rmax, std::fabs(A(t)));
        const float ratio = std::fabs(A(p)) / rmax;
        // MINRAT starts at PIVTOL, so one comparison both applies the tolerance and keeps the
        // minimum. With PIVTOL 1.0e-4, a ratio of 1.0e-6 at row 5 sets IFLAG = 5, and a later
        // 1.0e-5 leaves it.
        if (ratio < MA30G::MINRAT) {
          MA30G::MINRAT = ratio;
          IFLAG = k;
        }
      }
    }
    if (group > 0 && (ROWPRM(k) < 1 || k == N)) {  // the block ends: singular pivots back to 0
      for (int32_t q = group; q <= k; ++q)
        if (COLPRM(q) < 1 && LLEN(q) < ROWLEN(q)) A(start(q) + LLEN(q)) = 0.0f;
      group = 0;
    }
  }
  if (fail == 0) return;
  KQTO1(R"(\n (Cannot reuse pivots - singularity %s in row %i.))", "detected by MA30B", fail, err);
  IFLAG = -fail;
  if (failed(err, "MA30BX")) return;
}

void MA28BX(int32_t N, int32_t NZ, Arr<float> A, int32_t LICN, Arr<const int32_t> IVECT,
            Arr<const int32_t> JVECT, Arr<int32_t> ICN, Arr<const int32_t> IKEEP,
            Arr<int32_t> IW, Arr<float> W, int32_t& IFLAG, Chr err) {
  // Dropped entries leave holes in the pattern: an update falling on one would be neither copied
  // back from W nor cleared from it.
  if (MA28H::NDRPD != 0) {
    IFLAG = -15;
    KQTO2(R"(\n Error return from MA28B with IFLAG %i.)",
          R"(\n %i entries dropped from structure by MA28A.)", " ", " ", IFLAG, MA28H::NDRPD, err);
    if (failed(err, "MA28BX")) return;
    return;
  }
  IFLAG = 0;
  MA30G::PIVTOL = MA28F::PIVTOL;
  if (N < 1) {
    IFLAG = -11;
    return;
  }
  if (NZ < 1) {
    IFLAG = -10;
    return;
  }
  if (LICN < NZ) {
    IFLAG = -9;
    return;
  }
  const Arr<int32_t> LUPOS = MA28LU::LUPOS;
  if (!ma28_factors_consistent(N, LICN, ro(ICN), IKEEP, ro(LUPOS), column(IW, N, 1))) {
    IFLAG = -16;
    return;
  }
  Arr<const int32_t> rowlen = column(IKEEP, N, 1), rowprm = column(IKEEP, N, 2),
                     colprm = column(IKEEP, N, 3), llen = column(IKEEP, N, 4),
                     offlen = column(IKEEP, N, 5);

  // IW3 takes columns 3 to 5 of IW and IW2 columns 1 and 2, which is why IW needs five columns.
  MA28DX(N, A, LICN, IVECT, JVECT, NZ, ICN, rowlen, llen, offlen, rowprm, colprm,
         tail(IW, 2 * static_cast<int64_t>(N) + 1), IW, W, IFLAG, err);
  if (failed(err, "MA28BX")) return;
  MA28H::AMAXIN = W(1);
  if (MA28H::BIGSW) MA30I::AMAXLU = MA28H::AMAXIN;
  // Remembered here because MA30BX sets IFLAG back to 0.
  const bool duplicates = IFLAG == N + 1;
  if (IFLAG < 0) return;

  MA30BX(N, ro(ICN), A, LICN, rowlen, llen, ro(LUPOS), rowprm, colprm, W, column(IW, N, 1), IFLAG,
         err);
  MA28F::MINRAT = MA30G::MINRAT;
  if (failed(err, "MA28BX")) return;
  if (IFLAG < 0) {
    // The kernel returns minus the failing row; callers get the single code -2, and the row
    // appears only in the message.
    IFLAG = -2;
    return;
  }
  if (MA28E::GROWSW) {
    const int32_t from = LUPOS(1);
    MC24A(N, ro(tail(ICN, from)), ro(tail(A, from)), LICN - from + 1, rowlen, llen, W);
    W(1) = W(1) + MA28H::AMAXIN;
    if (N > 1) W(2) = MA28H::AMAXIN;
  }
  // Reported last, in place of 0 or the row of a small pivot ratio; the factors are complete, and
  // MINRAT still tells the ratio.
  if (duplicates && IFLAG >= 0) IFLAG = -14;
}

}  // namespace qm
