// Diagnostic listings of the MA48 factorisation and solve (see
// ma48_print.hpp).
#include "sparse/ma48_print.hpp"

#include <algorithm>
#include <string>

#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_record.hpp"
#include "sparse/ma50_print.hpp"

namespace qm::ma48print {

using sparse_diag::diag_ints;
using sparse_diag::diag_line;
using sparse_diag::diag_reals;
using sparse_diag::fmt_i;

namespace {

// Turns KEEP, IRN and A into readable listings on a diagnostic unit: the stored entries, the
// factors of each block, or the record itself. A unit of zero or less makes each listing return
// before it reads anything. Block orders and pointers serve directly as indices, so the record
// must already be consistent. With `all` false the block loops stop after ten blocks and one
// column of each, while the plain integer and real lists are trimmed here to ten items.
int64_t cut(bool all, int64_t n) { return all ? n : std::min<int64_t>(n, 10); }

}  // namespace

// Runs the same column walk twice, over IPTRD and then IPTRO; the entry count of column j is
// pointer j + 1 minus pointer j.
void permuted_matrix(int32_t unit, bool all, const char* heading, int32_t M, int32_t N,
                     int32_t NB, Arr<int32_t> KEEP, Arr<int32_t> IRN, Arr<float> A,
                     bool with_values) {
  if (unit <= 0) return;
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  diag_line(unit, heading);
  if (!all) diag_line(unit, " Only first column of up to 10 blocks printed");
  for (int part = 0; part < 2; ++part) {
    diag_line(unit, part == 0 ? " Diagonal blocks" : " Off-diagonal entries");
    const int32_t ptr = part == 0 ? o.IPTRD : o.IPTRO;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= NB && (all || b <= 10); ++b) {
      const int32_t order = KEEP(o.NBLOCK + 3 * b);
      diag_line(unit, " Block" + fmt_i(b));
      for (int32_t j = j1; j < j1 + (all ? order : 1); ++j) {
        const int32_t p0 = KEEP(ptr + j), n = KEEP(ptr + j + 1) - p0;
        const std::string head = " Column" + fmt_i(j);
        if (with_values)
          ma50_print::put_pairs(unit, head, A.data() + (p0 - 1), IRN.data() + (p0 - 1), n);
        else
          diag_ints(unit, head + "  ", IRN.data() + (p0 - 1), n);
      }
      // Advance by the whole order even when one column was printed: with orders 3 and 2 the
      // second block starts at column 4.
      j1 += order;
    }
  }
}

void factors(int32_t unit, bool all, int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP,
             int32_t NEP, Arr<float> A, Arr<int32_t> IRN) {
  if (unit <= 0) return;
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  diag_line(unit, " Factorized matrix by blocks");
  if (!all) diag_line(unit, " Only first column of up to 10 blocks printed");
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB && (all || b <= 10); ++b) {
    const int32_t nc = KEEP(o.NBLOCK + 3 * b), np = KEEP(o.MBLOCK + 3 * b);
    const int32_t j0 = j1 - 1;
    j1 += nc;
    diag_line(unit, " Block" + fmt_i(b));
    if (np < 0) {
      diag_line(unit, " Triangular block (its factors are its entries)");
      continue;
    }
    // The KBLOCK slot of block 1 holds the number of blocks, not a start, so its start is fixed at
    // 1.
    const int64_t start = b == 1 ? 1 : KEEP(o.KBLOCK + 3 * b);
    const float* fv = A.data() + (NEP + start - 2);    // FVAL(t) = fv[t]
    const int32_t* fi = IRN.data() + (NEP + start - 2);  // IRNF(t) = fi[t]
    // Position 2 of an area holds the full block's row count, so column 1 starts at position 3, as
    // if a column 0 had ended at 2.
    auto ptrl = [&](int32_t k) { return k == 0 ? 2 : KEEP(o.IPTRL + j0 + k); };
    auto ptru = [&](int32_t k) { return KEEP(o.IPTRU + j0 + k); };
    for (int32_t k = 1; k <= (all ? nc : 1); ++k) {
      // With ptrl(k-1) = 5, ptru(k) = 7 and ptrl(k) = 10, the U part lies at 6..7 and the L part
      // at 8..10.
      const int32_t u0 = ptrl(k - 1) + 1, u1 = ptru(k), l1 = ptrl(k);
      ma50_print::put_pairs(unit, " Column" + fmt_i(j0 + k) + " of U", fv + u0, fi + u0, u1 - u0 + 1);
      ma50_print::put_pairs(unit, " Column" + fmt_i(j0 + k) + " of L", fv + u1 + 1, fi + u1 + 1, l1 - u1);
    }
    const int32_t fr = fi[2], fc = nc - np;
    if (fr > 0 && fc > 0) {
      // Integers and reals share positions in IRN and A: for fr = 3 and fc = 2 the row list is at
      // fb..fb+2, the column record at fb+3..fb+4 and the reals at fb..fb+5.
      const int64_t fb = int64_t{ptrl(nc)} + 1;
      diag_line(unit, " Full block");
      diag_ints(unit, " Row indices", fi + fb, cut(all, fr));
      diag_ints(unit, " Column pivoting information", fi + fb + fr, cut(all, fc));
      diag_reals(unit, " Reals by columns", fv + fb, cut(all, int64_t{fr} * fc));
    }
  }
}

void keep_contents(int32_t unit, bool all, int32_t M, int32_t N, int32_t NB, Arr<int32_t> KEEP,
                   bool factor_pointers, bool flagged) {
  if (unit <= 0) return;
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  diag_line(unit, " Contents of KEEP array");
  diag_line(unit, " Positions of original rows in the permuted matrix");
  diag_ints(unit, "   ", KEEP.data(), cut(all, M));
  diag_line(unit, " Columns of the original matrix at each position");
  diag_ints(unit, "   ", KEEP.at(M + 1), cut(all, N));
  diag_line(unit, " Pointer information from KEEP");
  // One value more than the columns, since the last pointer marks the end of column N.
  diag_ints(unit, " IPTRD =", KEEP.at(o.IPTRD + 1), cut(all, int64_t{N} + 1));
  diag_ints(unit, " IPTRO =", KEEP.at(o.IPTRO + 1), cut(all, int64_t{N} + 1));
  if (factor_pointers) {
    diag_ints(unit, " IPTRL =", KEEP.at(o.IPTRL + 1), cut(all, N));
    diag_ints(unit, " IPTRU =", KEEP.at(o.IPTRU + 1), cut(all, N));
  }
  diag_line(unit, " Block structure information from KEEP");
  std::string nbl, mbl, kbl;
  for (int32_t b = 1; b <= NB && (all || b <= 10); ++b) {
    nbl += fmt_i(KEEP(o.NBLOCK + 3 * b));
    mbl += fmt_i(KEEP(o.MBLOCK + 3 * b));
    kbl += fmt_i(KEEP(o.KBLOCK + 3 * b));
  }
  diag_line(unit, " NBLOCK (order blocks) =" + nbl);
  diag_line(unit, " MBLOCK (triangular flag and number packed rows) =" + mbl);
  if (factor_pointers) diag_line(unit, " KBLOCK (position of beginning of block) =" + kbl);
  if (flagged)
    diag_ints(unit, " LBLOCK (number of changed columns) =", KEEP.at(o.LBLOCK + 1), cut(all, NB));
}

}  // namespace qm::ma48print
