// The MA28 driver: checks the entries, sums duplicates, sorts by rows,
// permutes to block lower triangular form, factorises the diagonal blocks,
// permutes the off-diagonal blocks into pivot order (MC22A) and estimates
// the growth of the entries (MC24A).  Also the shared words' reset.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"
#include "solve/mc20a.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma28_lines.hpp"
#include "sparse/ma30.hpp"

namespace qm {
namespace {

using ma28_detail::column;
using ma28_detail::Line79;
using ma28_detail::ro;
using ma28_detail::tail;

// " Error return from MA28A because" in columns 1 to 36, the reason from
// column 37, and a right-aligned value of 10 places when there is one.
void driver_line(CChr reason, bool with_value, int64_t value, Chr err) {
  Line79 line;
  ma28_detail::put_text(line, 1, " Error return from MA28A because");
  const int32_t c = ma28_detail::put_text(line, 37, reason);
  // The column returned by put_text is where the 10-place field starts: after a reason ending at
  // column 53 the value fills columns 54 to 63.
  if (with_value) ma28_detail::put_int(line, c, 10, value);
  ma28_detail::print_line(line, err);
}

}  // namespace

// The MA28 and MC23B values repeat the initialisers in ma28.hpp, so a changed default has to be
// changed in both places. Zeroing LUPOS also makes stored factors unusable:
// ma28_factors_consistent rejects LUPOS(1) < 1, so MA28BX refuses to run until MA28AX has set the
// words again.
void reset_ma28_words() {
  MA28E::MSGUNT = 6;
  MA28E::DIAUNT = 6;
  MA28E::BTFSW = true;
  MA28E::GROWSW = true;
  MA28F::PIVTOL = 1.0e-4f;
  MA28F::MINRAT = 0.0f;
  MA28F::RESMAX = 0.0f;
  MA28F::IRNCP = 0;
  MA28F::ICNCP = 0;
  MA28F::MINIRN = 0;
  MA28F::MINICN = 0;
  MA28F::RANKST = 0;
  MA28F::STRSTP = true;
  MA28F::NUMSTP = true;
  MA28H::DRPTOL = 0.0f;
  MA28H::AMAXIN = 0.0f;
  MA28H::AMAXLU = 0.0f;
  MA28H::SPARE4 = 0.0f;
  MA28H::RFERR = 0.0f;
  MA28H::SPARE6 = 0.0f;
  MA28H::SPARE7 = 0.5f;
  MA28H::NDRPD = 0;
  MA28H::RFMAXI = 16;
  MA28H::RFITER = 0;
  MA28H::SRCHLM = 32768;
  MA28H::RFSTRT = 1;
  MA28H::BIGSW = true;
  MC23B::MSGUNT = 6;
  MC23B::STRRNK = 0;
  MC23B::NUMBLK = 0;
  MC23B::MAXBLK = 0;
  MC23B::STRSTP = false;
  MA28LU::LUPOS(1) = 0;
  MA28LU::LUPOS(2) = 0;
  MA30E::MSGUNT = 6;
  MA30E::STRSTP = true;
  MA30E::NUMSTP = true;
  MA30E::SPCSTP = false;
  MA30G::PIVTOL = 1.0e-4f;
  MA30G::MINRAT = 0.0f;
  MA30I::DRPTOL = 0.0f;
  MA30I::AMAXLU = 0.0f;
  MA30I::NDRPD = 0;
  MA30I::SRCHLM = 32768;
  MA30I::BIGSW = true;
  MA30ST::IRNCP = 0;
  MA30ST::ICNCP = 0;
  MA30ST::RANKST = 0;
  MA30ST::MINIRN = 0;
  MA30ST::MINICN = 0;
  MA30RW::RESMAX = 0.0f;
}

// Moves the entries in place, with one row mark per position instead of a second copy of A and
// ICN. Example: lengths 2 and 1 with ROWPRM = (2, 1) give disp(2) = 3 - 1 = 2 and disp(1) = 1 - 2
// = -1, and marks 2, 1, 1. Position 1 then takes entry 3, position 3 takes entry 2, and position 2
// takes the saved entry 1, which closes the cycle.
void MC22A(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t NZ, Arr<int32_t> OFFLEN,
           Arr<const int32_t> ROWPRM, Arr<const int32_t> COLPRM, Arr<int32_t> IW,
           Arr<int32_t> IWP) {
  if (NZ <= 0 || N <= 0) return;
  Arr<int32_t> disp = column(IW, N, 1);  // old start, then old start - new start
  Arr<int32_t> inv = column(IW, N, 2);   // old length, then the inverse column permutation
  disp(1) = 1;
  for (int32_t i = 2; i <= N; ++i) disp(i) = disp(i - 1) + OFFLEN(i - 1);
  for (int32_t i = 1; i <= N; ++i) inv(i) = OFFLEN(i);
  int32_t newstart = 1;
  for (int32_t k = 1; k <= N; ++k) {
    // The signs of ROWPRM and COLPRM carry block ends and singular pivots, so the index is the
    // absolute value.
    const int32_t r = std::abs(ROWPRM(k));
    const int32_t len = inv(r);
    OFFLEN(k) = len;
    if (len == 0) continue;
    disp(r) -= newstart;
    for (int32_t p = newstart; p < newstart + len; ++p) IWP(p) = r;
    newstart += len;
  }
  // The old lengths in inv are used up by now, so its space can take the inverse column
  // permutation.
  for (int32_t k = 1; k <= N; ++k) inv(std::abs(COLPRM(k))) = k;
  // Follow the cycles of the position permutation: position q receives the
  // entry at q + displacement of the row marked at q.
  for (int32_t p = 1; p <= NZ; ++p) {
    // A zero mark means that an earlier cycle has already filled this position; moving it again
    // would undo the permutation.
    if (IWP(p) == 0) continue;
    const float aval = A(p);
    const int32_t icol = ICN(p);
    int32_t q = p;
    for (int32_t step = 1; step <= NZ; ++step) {
      const int32_t src = q + disp(IWP(q));
      IWP(q) = 0;
      if (src == p) {
        A(q) = aval;
        ICN(q) = inv(icol);
        break;
      }
      A(q) = A(src);
      ICN(q) = inv(ICN(src));
      q = src;
    }
  }
}

// Each stored row is its L entries, then the pivot, then the rest of U. Absolute L sums of 5 and 3
// with a largest U entry of 4 give W(1) = 5 * 4 = 20. The U loop starts at LLEN(k) + 1 to pass
// over the pivot.
void MC24A(int32_t N, Arr<const int32_t> /*ICN*/, Arr<const float> A, int32_t NZ,
           Arr<const int32_t> ROWLEN, Arr<const int32_t> LLEN, Arr<float> W) {
  float lmax = 0.0f, umax = 0.0f;
  int64_t pos = 1;
  for (int32_t k = 1; k <= N; ++k) {
    const int32_t len = ROWLEN(k);
    if (len <= 0) continue;
    if (pos + len - 1 > NZ) break;
    float sum = 0.0f;
    for (int32_t t = 0; t < LLEN(k); ++t) sum += std::fabs(A(pos + t));
    lmax = std::max(lmax, sum);
    for (int32_t t = LLEN(k) + 1; t < len; ++t) umax = std::max(umax, std::fabs(A(pos + t)));
    pos += len;
  }
  W(1) = lmax * umax;
}

// The steps depend on their order: the index check precedes every move, duplicates are summed
// before the block form is sought, and the off-diagonal part is permuted last because MA30AX
// settles the final pivot order. IRN is the sort key first and workspace later, so its row numbers
// cannot be relied on after the call.
void MA28AX(int32_t N, int32_t NZ, Arr<float> A, int32_t LICN, Arr<int32_t> IRN, int32_t LIRN,
            Arr<int32_t> ICN, float U, Arr<int32_t> IKEEP, Arr<int32_t> IW, Arr<float> W,
            int32_t& IFLAG, Chr err) {
  IFLAG = 0;
  // The kernel and the block routine read their own copies of the controls, so the MA28E, MA28F
  // and MA28H settings must be handed over on each call before any of them is used.
  MA30E::MSGUNT = MA28E::MSGUNT;
  MC23B::MSGUNT = MA28E::MSGUNT;
  MA30E::STRSTP = MA28F::STRSTP;
  MC23B::STRSTP = MA28F::STRSTP;
  MA30E::NUMSTP = MA28F::NUMSTP;
  MA30I::DRPTOL = MA28H::DRPTOL;
  MA30I::BIGSW = MA28H::BIGSW;
  MA30I::SRCHLM = MA28H::SRCHLM;
  float ucopy = U;

  // Sizes, in order.
  if (N < 1) {
    IFLAG = -8;
    driver_line("N OUT OF RANGE = ", true, N, err);
  } else if (NZ < 1) {
    IFLAG = -9;
    driver_line("NZ NON POSITIVE = ", true, NZ, err);
  } else if (LICN < NZ) {
    IFLAG = -10;
    driver_line("LICN TOO SMALL = ", true, LICN, err);
  } else if (LIRN < NZ) {
    IFLAG = -11;
    driver_line("LIRN TOO SMALL = ", true, LIRN, err);
  }
  if (IFLAG < 0) {
    failed(err, "MA28AX");
    return;
  }

  // Every index in range before anything is moved.
  for (int32_t i = 1; i <= NZ; ++i) {
    if (IRN(i) >= 1 && IRN(i) <= N && ICN(i) >= 1 && ICN(i) <= N) continue;
    // IFLAG is still 0 at the first bad entry, so the heading is printed once; the loop then goes
    // on to report the remaining bad entries, and the arrays are still as given at the return
    // below.
    if (IFLAG == 0) {
      KQTO1(R"(\n Error return from MA28A because indices %s\n)", "found out of range.", 0, err);
      if (failed(err, "MA28AX")) return;
    }
    IFLAG = -12;
    KQTOG("t", 0, " Element number %i with value %r is out of range with", R"(\x)", R"(\x)", " ",
          " ", " ", i, 0, A(i), 0.0f, err);
    if (failed(err, "MA28AX")) return;
    KQTO2("  indices %i and %i.", R"(\x)", " ", " ", IRN(i), ICN(i), err);
    if (failed(err, "MA28AX")) return;
  }
  if (IFLAG < 0) return;

  Arr<int32_t> rowlen = column(IKEEP, N, 1);
  Arr<int32_t> rowprm = column(IKEEP, N, 2);
  Arr<int32_t> colprm = column(IKEEP, N, 3);
  Arr<int32_t> llen = column(IKEEP, N, 4);
  Arr<int32_t> offlen = column(IKEEP, N, 5);
  Arr<int32_t> rowstart = column(IW, N, 1);
  Arr<int32_t> LUPOS = MA28LU::LUPOS;

  // Row order; the row numbers are the sort key.
  MC20A(N, NZ, A, ICN, rowstart, IRN, 0);

  // Duplicates are summed into their first occurrence and the rows closed up.
  for (int32_t j = 1; j <= N; ++j) {
    // Until the block form is built, rowprm(j) holds the last row in which column j was seen and
    // colprm(j) the position where that entry now stands.
    rowprm(j) = 0;
    colprm(j) = 0;
  }
  MA28H::AMAXIN = 0.0f;
  int32_t moves = 0;
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t s = rowstart(i);
    // rowstart has N elements and no closing one, so the last row ends at NZ.
    const int32_t e = i < N ? rowstart(i + 1) - 1 : NZ;
    const int32_t moves_before = moves;
    for (int32_t k = s; k <= e; ++k) {
      const int32_t j = ICN(k);
      MA28H::AMAXIN = std::max(MA28H::AMAXIN, std::fabs(A(k)));
      if (rowprm(j) == i) {
        ++moves;
        KQTOG("t", 0, R"(\n Duplicate element in position %i, %i with value %r.)", R"(\x)",
              R"(\x)", " ", " ", " ", i, j, A(k), 0.0f, err);
        if (failed(err, "MA28AX")) return;
        // Columns 3, 5, 3, 7 in the first row show the packing: the third entry is added to
        // position 1, moves becomes 1, column 7 shifts from position 4 to 3, and rowlen is 4 - 1 =
        // 3.
        const int32_t at = colprm(j);
        A(at) = A(at) + A(k);
        MA28H::AMAXIN = std::max(MA28H::AMAXIN, std::fabs(A(at)));
      } else {
        rowprm(j) = i;
        colprm(j) = k - moves;
        if (moves > 0) {
          A(k - moves) = A(k);
          ICN(k - moves) = ICN(k);
        }
      }
    }
    rowlen(i) = (e - s + 1) - (moves - moves_before);
  }
  const int32_t nz1 = NZ - moves;

  if (!MA28E::BTFSW) {  // one block: the entries go to the end as they are
    // Copies from the top down because source and destination may overlap; going upwards could
    // overwrite entries not yet moved.
    for (int32_t k = nz1; k >= 1; --k) {
      A(LICN - nz1 + k) = A(k);
      ICN(LICN - nz1 + k) = ICN(k);
    }
    LUPOS(1) = 1;
    LUPOS(2) = LICN - nz1 + 1;
    for (int32_t i = 1; i <= N; ++i) {
      rowprm(i) = i;
      colprm(i) = i;
    }
    // A negative offlen(1) stands for a single block; the other elements of offlen are not set
    // here and must not be read in that case.
    offlen(1) = -1;
  } else {
    // IWP takes columns 1 and 2 of IW and the block routine's IW columns 3 to 6, so the two
    // workspaces do not overlap. The row starts in column 1 are no longer needed.
    MC23AX(N, ICN, A, LICN, rowlen, LUPOS, rowprm, colprm, offlen, tail(IW, 2 * static_cast<int64_t>(N) + 1),
           IW, err);
    if (failed(err, "MA28AX")) return;
    if (LUPOS(1) < 1) {
      // MC23AX reports through LUPOS(1): -1 for a singular structure becomes IFLAG -1, and -2 for
      // too little room becomes -7.
      IFLAG = LUPOS(1) == -1 ? -1 : -7;
      driver_line("ERROR RETURN FROM MC23A/AD", false, 0, err);
      failed(err, "MA28AX");
      return;
    }
  }

  if (MA28H::BIGSW) MA30I::AMAXLU = MA28H::AMAXIN;

  // Factorise the diagonal blocks.  Without column lists (N >= SRCHLM) the
  // kernel's column links are not used and share the column starts.
  const bool lists = N < MA28H::SRCHLM;
  Arr<int32_t> w16 = lists ? column(IW, N, 6) : column(IW, N, 1);
  Arr<int32_t> w17 = lists ? column(IW, N, 7) : column(IW, N, 1);
  Arr<int32_t> w18 = lists ? column(IW, N, 8) : column(IW, N, 6);
  MA30AX(N, ICN, A, LICN, rowlen, llen, LUPOS, rowprm, colprm, IRN, LIRN, column(IW, N, 2),
         column(IW, N, 3), column(IW, N, 4), column(IW, N, 5), w16, w17, w18, column(IW, N, 1),
         ucopy, IFLAG, err);
  // The counts are copied before the error checks, so a caller can read them after a failed
  // factorisation too.
  MA28H::NDRPD = MA30I::NDRPD;
  MA28F::IRNCP = MA30ST::IRNCP;
  MA28F::ICNCP = MA30ST::ICNCP;
  MA28F::RANKST = MA30ST::RANKST;
  if (failed(err, "MA28AX")) return;
  // The sizes are at least NZ because the input entries alone need that much room, whatever the
  // kernel used.
  MA28F::MINIRN = std::max(MA30ST::MINIRN, NZ);
  MA28F::MINICN = std::max(MA30ST::MINICN, NZ);
  if (MA28H::BIGSW) MA28H::AMAXLU = MA30I::AMAXLU;
  if (IFLAG < 0) {
    driver_line("ERROR RETURN FROM MA30A/AD", false, 0, err);
    failed(err, "MA28AX");
    return;
  }

  // The off-diagonal blocks into pivot order.
  if (LUPOS(1) > 1)
    MC22A(N, ICN, A, LUPOS(1) - 1, offlen, ro(rowprm), ro(colprm), IW, IRN);

  if (MA28E::GROWSW) {
    const int32_t from = LUPOS(1);
    MC24A(N, ro(tail(ICN, from)), ro(tail(A, from)), LICN - from + 1, ro(rowlen), ro(llen), W);
    W(1) = W(1) + MA28H::AMAXIN;
    // W has N elements, so the largest input value is given separately only when a second element
    // exists.
    if (N > 1) W(2) = MA28H::AMAXIN;
  }
  // This code is negative although the factors are complete. It also replaces a positive warning
  // left by the kernel.
  if (IFLAG >= 0 && moves > 0) IFLAG = -14;
}

}  // namespace qm
