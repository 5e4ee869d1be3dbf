// Stand-in for EQRCZ2 "eqs" (see the header).
#include "output/eqrcz2_standin.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

// Sorts matrix entries in place by column and row, builds the column pointers and reports rows and
// columns that are empty or hold only zeros. The size and range checks come first because all
// later steps index by row and column number. One pass writes the sorted entries back and counts
// them; the column loop then turns its counts into start positions.
void EQRCZ2(CChr mode, int32_t NNZ, Arr<float> VAL, Arr<int32_t> ROW, Arr<int32_t> COL,
            int32_t NROW, int32_t NCOL, Arr<int32_t> RPTR, Arr<int32_t> CPTR, bool& rowempty,
            bool& rowzero, bool& colempty, bool& colzero, Chr err) {
  constexpr const char* kWho = "EQRCZ2";
  rowempty = rowzero = colempty = colzero = false;
  if (CChr(mode).trimmed() != "eqs") {
    internal_error("E-Unexpected MODE", kWho, err);
    return;
  }
  if (NNZ < 0 || NNZ > VAL.size() || NNZ > ROW.size() || NNZ > COL.size() || NROW < 0 ||
      NCOL < 0 || RPTR.size() < int64_t{NROW} + 1 || CPTR.size() < int64_t{NCOL} + 1) {
    internal_error("E-Unexpected array sizes", kWho, err);
    return;
  }
  for (int32_t k = 1; k <= NNZ; ++k) {
    if (ROW(k) < 1 || ROW(k) > NROW || COL(k) < 1 || COL(k) > NCOL) {
      internal_error("E-Row or column out of range", kWho, err);
      return;
    }
  }
  std::vector<int32_t> order(static_cast<size_t>(NNZ));
  std::iota(order.begin(), order.end(), 1);
  // Entries with the same row and column are kept as separate entries, in their input order.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return COL(a) != COL(b) ? COL(a) < COL(b) : ROW(a) < ROW(b);
  });
  // The sorted entries go through copies, since writing straight into VAL, ROW and COL would
  // overwrite entries still to be moved.
  std::vector<float> v(order.size());
  std::vector<int32_t> r(order.size()), c(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    v[k] = VAL(order[k]);
    r[k] = ROW(order[k]);
    c[k] = COL(order[k]);
  }
  for (int32_t j = 1; j <= NCOL + 1; ++j) CPTR(j) = 0;
  for (int32_t i = 1; i <= NROW + 1; ++i) RPTR(i) = 0;
  std::vector<char> rownz(static_cast<size_t>(NROW) + 1, 0), colnz(static_cast<size_t>(NCOL) + 1, 0);
  for (size_t k = 0; k < order.size(); ++k) {
    VAL(static_cast<int64_t>(k) + 1) = v[k];
    ROW(static_cast<int64_t>(k) + 1) = r[k];
    COL(static_cast<int64_t>(k) + 1) = c[k];
    ++CPTR(c[k]);
    ++RPTR(r[k]);
    if (v[k] != 0.0f) rownz[static_cast<size_t>(r[k])] = colnz[static_cast<size_t>(c[k])] = 1;
  }
  int32_t next = 1;
  for (int32_t j = 1; j <= NCOL; ++j) {
    // The count is saved before its place takes the pointer. Counts 2, 0, 3 give pointers 1, 3, 3
    // and the end pointer 6; an empty column starts where the next one does.
    const int32_t n = CPTR(j);
    if (n == 0) {
      colempty = true;
      KQTO1(R"( Column %i of the matrix has no entries.)", " ", j, err);
    } else if (!colnz[static_cast<size_t>(j)]) {
      colzero = true;
      KQTO1(R"( All entries of column %i of the matrix are zero.)", " ", j, err);
    }
    if (failed(err, kWho)) return;
    CPTR(j) = next;
    next += n;
  }
  CPTR(NCOL + 1) = next;
  // RPTR still holds counts here, and they are what the caller gets back.
  for (int32_t i = 1; i <= NROW; ++i) {
    if (RPTR(i) == 0) {
      rowempty = true;
      KQTO1(R"( Row %i of the matrix has no entries.)", " ", i, err);
    } else if (!rownz[static_cast<size_t>(i)]) {
      rowzero = true;
      KQTO1(R"( All entries of row %i of the matrix are zero.)", " ", i, err);
    }
    if (failed(err, kWho)) return;
  }
}

}  // namespace qm
