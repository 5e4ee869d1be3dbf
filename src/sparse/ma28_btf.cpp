// Block lower triangular form for the MA28 driver (MC23AX): a row
// permutation that puts entries on the whole diagonal, a symmetric
// permutation to block lower triangular form, and the separation of the
// diagonal-block entries (moved to the end of A/ICN, renumbered, in the new
// row order) from the off-diagonal ones (left packed at the front in the old
// row order, with the old column numbers).
#include <cstdint>

#include "runctl/errstr.hpp"
#include "sparse/btf.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma28_lines.hpp"

namespace qm {
namespace {

using ma28_detail::column;
using ma28_detail::Line79;

// The line of a failure: "Error return from MC23A since" and the reason.
void mc23_line(CChr reason, int32_t value, Chr err) {
  Line79 line;
  ma28_detail::put_text(line, 1, "Error return from MC23A since");
  const int32_t c = ma28_detail::put_text(line, 31, reason);
  ma28_detail::put_int(line, c, 6, value);
  ma28_detail::print_line(line, err);
}

// Closes the gaps (column index 0) left in positions low .. LUPOS(1)-1 by
// entries moved away; LUPOS(1) becomes one past the last entry kept.
void close_gaps(Arr<int32_t> ICN, Arr<float> A, int32_t low, Arr<int32_t> LUPOS) {
  int32_t to = low;
  for (int32_t k = low; k < LUPOS(1); ++k) {
    if (ICN(k) == 0) continue;
    ICN(to) = ICN(k);
    A(to) = A(k);
    ++to;
  }
  LUPOS(1) = to;
}

}  // namespace

void MC23AX(int32_t N, Arr<int32_t> ICN, Arr<float> A, int32_t LICN, Arr<int32_t> ROWLEN,
            Arr<int32_t> LUPOS, Arr<int32_t> ROWPRM, Arr<int32_t> COLPRM, Arr<int32_t> OFFLEN,
            Arr<int32_t> IW, Arr<int32_t> IWP, Chr err) {
  Arr<int32_t> start = column(IWP, N, 1);    // row starts of the given order
  Arr<int32_t> pstart = column(IWP, N, 2);   // row starts in the transversal order
  Arr<int32_t> blk = column(IW, N, 4);       // first position of every block
  Arr<int32_t> inverse = column(IW, N, 2);   // position of every index (from MC13D)
  Arr<int32_t> scratch = column(IW, N, 1);

  start(1) = 1;
  for (int32_t i = 2; i <= N; ++i) start(i) = start(i - 1) + ROWLEN(i - 1);
  for (int32_t i = 1; i <= N; ++i) OFFLEN(i) = ROWLEN(i);
  LUPOS(1) = start(N) + ROWLEN(N);

  // Maximum transversal.
  MC21A(N, ICN, LICN, start, ROWLEN, ROWPRM, MC23B::STRRNK, IW);
  if (MC23B::STRRNK != N && MC23B::STRSTP) {
    mc23_line(" MATRIX IS STRUCTURALLY SINGULAR, RANK = ", MC23B::STRRNK, err);
    LUPOS(1) = -1;
    if (failed(err, "MC23AX")) return;
    return;
  }

  // Strong components of the row-permuted matrix.
  for (int32_t k = 1; k <= N; ++k) {
    pstart(k) = start(ROWPRM(k));
    ROWLEN(k) = OFFLEN(ROWPRM(k));
  }
  MC13D(N, ICN, LICN, pstart, ROWLEN, COLPRM, blk, MC23B::NUMBLK, IW);

  if (MC23B::NUMBLK == 1) {  // one block: the entries go to the end as they are
    for (int32_t i = 1; i <= N; ++i) {
      ROWLEN(i) = OFFLEN(i);
      ROWPRM(i) = i;
      COLPRM(i) = i;
    }
    OFFLEN(1) = -1;
    MC23B::MAXBLK = N;
    const int32_t nz = LUPOS(1) - 1;
    LUPOS(1) = 1;
    LUPOS(2) = LICN - nz + 1;
    if (nz != LICN) {
      for (int32_t k = nz; k >= 1; --k) {
        A(LICN - nz + k) = A(k);
        ICN(LICN - nz + k) = ICN(k);
      }
    }
    return;
  }

  // Several blocks: the composite row permutation.
  for (int32_t k = 1; k <= N; ++k) scratch(k) = ROWPRM(COLPRM(k));
  for (int32_t k = 1; k <= N; ++k) ROWPRM(k) = scratch(k);

  int32_t fill = LICN + 1;    // entries are placed downwards from the end
  int32_t emptied = LICN + 1;  // lowest position emptied since the last compression
  MC23B::MAXBLK = 0;
  for (int32_t b = MC23B::NUMBLK; b >= 1; --b) {
    const int32_t first = blk(b);
    const int32_t last = b == MC23B::NUMBLK ? N : blk(b + 1) - 1;
    if (last - first + 1 > MC23B::MAXBLK) MC23B::MAXBLK = last - first + 1;
    for (int32_t k = last; k >= first; --k) {
      const int32_t r = ROWPRM(k);
      if (fill - LUPOS(1) < OFFLEN(r)) {
        const bool moved = emptied <= LICN;
        if (moved) close_gaps(ICN, A, emptied, LUPOS);
        if (!moved || fill - LUPOS(1) < OFFLEN(r)) {
          mc23_line(" LICN NOT BIG ENOUGH INCREASE BY ", N, err);
          LUPOS(1) = -2;
          if (failed(err, "MC23AX")) return;
          return;
        }
        emptied = LICN + 1;
        for (int32_t i = 2; i <= N; ++i) start(i) = start(i - 1) + OFFLEN(i - 1);
      }
      // The entries of the row inside the block move to the fill pointer.
      int32_t count = 0;
      for (int32_t t = start(r) + OFFLEN(r) - 1; t >= start(r); --t) {
        const int32_t pos = inverse(ICN(t));
        if (pos < first) continue;
        --fill;
        A(fill) = A(t);
        ICN(fill) = pos;
        if (t < emptied) emptied = t;
        ICN(t) = 0;
        ++count;
      }
      OFFLEN(r) -= count;
      ROWLEN(k) = count;
    }
    ROWPRM(last) = -ROWPRM(last);
  }
  ROWPRM(N) = -ROWPRM(N);
  LUPOS(2) = fill;
  if (emptied <= LICN) close_gaps(ICN, A, emptied, LUPOS);
}

}  // namespace qm
