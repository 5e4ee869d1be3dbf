// The sparse columns of MA50B's first factorisation (JOB 1) in a pipeline
// on the worker threads.
//
// A column's pivot is, of the rows that pass the threshold, the one
// recommended first.  With the values the analysis saw, that is nearly
// always the row the analysis recommended for the column's step, which is
// also the row recommended first of all the rows in the column's L part.
// Taking that row as the pivot, the structure of every column (its
// depth-first search, its U list and L part, the pivot row and the pruning
// it does) is found on one thread, ahead of the values, while the other
// threads compute the values of the columns whose structure is known: each
// column applies its L columns in the order of its own search, as the
// column loop does, and waits for an L column only when it reaches it.
// At one thread the structure of a group of columns (ma50super::kGroup) is
// found, then their values together (ma50_run_groups.hpp), so that each run
// of one structure they apply is read from memory once for the group.
//
// A column whose values fail the expected pivot (below the threshold, or
// not above the zero tolerance) ends the pipeline, as does anything the
// column loop reports (a row out of range or repeated, a store too small):
// IP and the row marks are put back as they came and the column loop does
// the whole phase from its start, so the results are always the loop's.
//
// While the pipeline runs, the structure thread does not reorder the L
// columns it prunes (the other threads are reading them): it keeps the part
// that later searches scan in a list of its own, and once every column is
// done the L columns are reordered as the loop would have left them.  A
// column's entries are applied in their order before pruning, which changes
// no value (each goes to a row of its own).  The operation count is added
// up by the structure thread in the loop's order.  The factors, IP, the
// pointers, the marks, the scanned ends and INFO are then the same words as
// after the loop's column NP.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::ma50pipe {

struct Sparse {
  int32_t M = 0, N = 0, NE = 0, NP = 0, LFACT = 0;
  float u = 0.0f;        // the threshold
  float zerotol = 0.0f;  // pivots must be above it
  Arr<const float> AVAL;
  Arr<const int32_t> AROW, ACOLST, IQ;
  // MA50B's arrays as plain pointers, indexed from 1 (ma50col::at).
  int32_t* irnf = nullptr;
  float* fval = nullptr;
  int32_t* ip = nullptr;     // recommended positions (all >= 1); pivoted rows get -step
  int32_t* iptrl = nullptr;
  int32_t* iptru = nullptr;
  int32_t* resume = nullptr;  // IWRK(1..N)
  int32_t* mark = nullptr;    // IWRK(N+1..N+M), all 0 on entry
  int32_t* lend = nullptr;    // IWRK(M+N+1..M+2N)
};

// What the column loop carries on with after column NP.
struct Done {
  int64_t front = 0;   // the last position of the factors (IPTRL(NP))
  int64_t est = 0;     // the storage estimate of columns 1..NP
  int32_t pivots = 0;  // pivots chosen
};

// Whether columns 1..NP go this way: enough of them.  The results are the
// same bits either way.
bool worth_it(int32_t NP);

// Columns 1..NP of a factorisation with pivot choice and no dropping,
// before any column of the full block.  True with the loop's state after
// column NP and RINFO raised by their operations; false, with IP, the
// marks, RINFO and the floating-point flags as they came, when the column
// loop must do them.
bool factorise(const Sparse& s, Done& d, float& RINFO);

// For tests: the fewest columns (NP) that go this way, and 0 to go back to
// the program's own; the columns solved together at one thread (0: the
// program's own).
void set_threshold_for_tests(int32_t columns);
void set_together_for_tests(int32_t columns);
// For tests: the structure of this column (0: none) is refused memory.
void refuse_structure_memory_for_tests(int32_t column);

// For tests: pipelines run, and how many of them handed back to the loop.
struct Stats {
  int64_t runs = 0;
  int64_t handed_back = 0;
};
Stats& stats();

}  // namespace qm::ma50pipe
