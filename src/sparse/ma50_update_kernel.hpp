// The inner loop of the pivot analysis MA50A: the update of one column of
// the active submatrix by the pivot column, over the column's own entries.
//
// For each entry k of the column (a[k], row irn[k]), with m = mark[irn[k]]
// the offset of that row's entry in the pivot column (0: the row is not in
// it), an entry with m > 0 becomes a[k] + mult * vq[m] (the product rounded,
// then the sum: the same two operations on every path); the others are left
// as they are, bit for bit.  vq[0] must be 0 and every mark >= 0.  Returns the
// number of entries updated; `met` (when not null, room for as many as the
// pivot column has rows) gets their offsets m.  Where the processor has
// 256-bit vectors (and `vectors`) eight entries are done at a time; the
// result is the same.  `qrows` (when not null) are the nq rows with a mark
// above 0, the rows of the pivot column: when there are at most kFewRows of
// them the rows of the entries are compared with them instead of looked up
// in the marks.
#pragma once

#include <cstdint>

namespace qm::ma50k {

constexpr int32_t kFewRows = 8;
int32_t update_column(float* a, const int32_t* irn, int32_t n, const int32_t* mark, const float* vq,
                      float mult, bool vectors, const int32_t* qrows = nullptr, int32_t nq = 0,
                      int32_t* met = nullptr);

// The scans of the compression of the analysis' packed files, over the
// index words idx[k..end-1] (0 marks a free slot, a negative word the head
// of a list): the first slot from k on that is used, and the first that is
// free or a head; `end` when there is none.  Eight words at a time where the
// processor can.
int32_t next_used(const int32_t* idx, int32_t k, int32_t end);
int32_t next_free_or_head(const int32_t* idx, int32_t k, int32_t end);

}  // namespace qm::ma50k
