// Diagnostic printing of the MA48 analysis (see ma48_analyse_print.hpp).
#include "sparse/ma48_analyse_print.hpp"

#include <algorithm>
#include <string>

#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"

namespace qm {

using sparse_diag::diag_ints;
using sparse_diag::diag_line;
using sparse_diag::diag_reals;
using sparse_diag::fmt_i;
using sparse_diag::fmt_r;

// Prints the arguments of an analysis at its start and its results at its end, and changes none of
// the arrays. MA48A calls the first function after its argument checks and before it links the
// entries, since linking overwrites the column indices in JCN. It calls the second as its last
// step, so a call that ends in an error prints no results. Print level 4 gives whole arrays, level
// 3 short extracts.
void ma48a_print_entry(int32_t unit, int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA,
                       Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP,
                       Arr<float> CNTL, Arr<int32_t> ICNTL, Arr<int32_t> IW) {
  diag_line(unit, " Entering MA48A with M =" + fmt_i(M) + "  N =" + fmt_i(N) + "  NE =" + fmt_i(NE) +
                      "  JOB =" + fmt_i(JOB) + "  LA =" + fmt_i(LA));
  diag_reals(unit, " CNTL (1:4) =", CNTL.data(), 4);
  diag_ints(unit, " ICNTL(1:4) = ", ICNTL.data(), 4);
  diag_ints(unit, " ICNTL(6:8) = ", ICNTL.at(6), 3);
  const int32_t shown = ICNTL(3) >= 4 ? NE : std::min(NE, 9);
  for (int32_t k = 1; k <= shown; ++k) {
    diag_line(unit, "   " + fmt_i(k) + fmt_r(A(k)) + fmt_i(IRN(k)) + fmt_i(JCN(k)));
  }
  if (JOB == 2) {
    diag_line(unit, " Permutations input (JOB=2)");
    diag_ints(unit, "   ", KEEP.data(), ICNTL(3) >= 4 ? M : std::min(M, 10));
    diag_ints(unit, "   ", KEEP.at(M + 1), ICNTL(3) >= 4 ? N : std::min(N, 10));
  }
  // A zero in IW(j) flags column j. The pivot analysis later reuses this part of IW, so the flags
  // can be shown only here.
  if (ICNTL(8) != 0) {
    diag_line(unit, " Value of IW entries on call with ICNTL(8) =" + fmt_i(ICNTL(8)));
    diag_ints(unit, "   ", IW.data(), ICNTL(3) >= 4 ? N : std::min(N, 10));
  }
}

void ma48a_print_exit(int32_t unit, int32_t level, int32_t M, int32_t N, int32_t NE,
                      Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<int32_t> ICNTL,
                      Arr<int32_t> INFO, float RINFO) {
  const bool all = level >= 4;
  auto cut = [all](int64_t n) { return all ? n : std::min<int64_t>(n, 10); };
  diag_line(unit, " Leaving MA48A with");
  diag_ints(unit, " INFO  =", INFO.data(), kMa48Info);
  diag_line(unit, " RINFO =" + fmt_r(RINFO));
  // Only the LBLOCK offset depends on the block count, so offsets for one block are enough to find
  // the count itself: with M = N = 4 it is in KEEP(29). The offsets are then taken again with the
  // true count.
  const int32_t nb = KEEP(ma48_keep_offsets(M, N, 1).KBLOCK + 3);
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, nb);
  diag_line(unit, " Permuted matrix by blocks (IRN)");
  if (!all) diag_line(unit, " Only first column of up to 10 blocks printed");
  for (int part = 0; part < 2; ++part) {
    diag_line(unit, part == 0 ? " Diagonal blocks" : " Off-diagonal entries");
    const int32_t ptr = part == 0 ? o.IPTRD : o.IPTRO;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb && (all || b <= 10); ++b) {
      diag_line(unit, " Block" + fmt_i(b));
      const int32_t order = KEEP(o.NBLOCK + 3 * b);
      // The short form prints one column per block, but j1 still moves on by the full order:
      // blocks of order 3 and 2 show columns 1 and 4.
      for (int32_t j = j1; j < j1 + (all ? order : 1); ++j) {
        // The end pointer is exclusive: 5 and 8 give the three indices at 5 to 7, and equal
        // pointers an empty column.
        const int32_t b0 = KEEP(ptr + j), e0 = KEEP(ptr + j + 1);
        diag_ints(unit, " Column" + fmt_i(j) + "  ", IRN.at(b0), e0 - b0 > 0 ? e0 - b0 : 0);
      }
      j1 += order;
    }
  }
  // Duplicates share one position and make JCN(1) negative; out-of-range entries map to NE.
  diag_ints(unit, " JCN (MAP) =", JCN.data(), cut(NE));
  diag_line(unit, " Contents of KEEP array");
  diag_line(unit, " Positions of original rows in the permuted matrix");
  diag_ints(unit, "   ", KEEP.data(), cut(M));
  diag_line(unit, " Columns of the original matrix at each position");
  diag_ints(unit, "   ", KEEP.at(M + 1), cut(N));
  diag_line(unit, " Pointer information from KEEP");
  diag_ints(unit, " IPTRD =", KEEP.at(o.IPTRD + 1), cut(int64_t{N} + 1));
  diag_ints(unit, " IPTRO =", KEEP.at(o.IPTRO + 1), cut(int64_t{N} + 1));
  diag_line(unit, " Block structure information from KEEP");
  std::string nbl, mbl;
  for (int32_t b = 1; b <= nb && (all || b <= 10); ++b) {
    nbl += fmt_i(KEEP(o.NBLOCK + 3 * b));
    // A negative value marks a triangular block: three merged blocks of order 1 show order 3 and
    // flag -3.
    mbl += fmt_i(KEEP(o.MBLOCK + 3 * b));
  }
  diag_line(unit, " NBLOCK (order blocks) =" + nbl);
  diag_line(unit, " MBLOCK (triangular flag and number packed rows) =" + mbl);
  // MA48A fills LBLOCK, and requires KEEP to have room for it, only when ICNTL(8) is nonzero.
  if (ICNTL(8) != 0) diag_ints(unit, " LBLOCK (number of changed columns) =", KEEP.at(o.LBLOCK + 1), cut(nb));
}

}  // namespace qm
