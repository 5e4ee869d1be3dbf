// The columns of the full block in MA50B's sparse phase (JOB 1 and 3),
// computed in parallel.
//
// Once the sparse pivots are chosen (column NP), no later column changes
// IP, and each column after NP only reads the L columns: its structure, its
// U part and its full-block values depend on the L columns and on which of
// them are pruned when the column comes.  Those columns are therefore
// computed on the worker threads, each with its own marks, resume
// positions and work vector, after two preparations:
//   1. every column's U set (the steps its search reaches, which pruning
//      does not change) is found, giving the length of its U part, so the
//      place of every U part in the front, and for each L column the first
//      column after NP that reaches it;
//   2. the L columns that a column after NP reaches while they are not yet
//      pruned are pruned now, as that first column would prune them at its
//      end, and their order before pruning is kept for that column's search.
// Each column then searches exactly as the column loop would (an L column
// in its order before pruning for the first column that reaches it, pruned
// for every later one), solves with its L columns (their entries read in
// the same order as there: the values do not depend on it, the speed does), and
// stores its U part and full-block values in their places; the operation
// count is added up afterwards in the column loop's order.  The factors,
// IP, the pointers and INFO are the same bits as the column loop's; what
// differs is only scratch: the marks and resume positions left in IWRK and
// the unused part of IRNF, which nothing reads.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "sparse/ma50_column_search.hpp"

namespace qm::ma50full {

struct Columns {
  int32_t M = 0, N = 0, NE = 0, NP = 0, FR = 0, LFACT = 0;
  Arr<const float> AVAL;
  Arr<const int32_t> AROW, ACOLST, IQ;
  ma50col::Arrays arrays;
  int32_t* lend = nullptr;   // IWRK(M+N+1..): written for the L columns pruned
  int32_t* resume = nullptr; // IWRK(1..N): written for the columns after NP
  int64_t front = 0;         // end of the front before column NP+1
  int64_t ast = 0;           // start of the full-block value area
  int64_t rls = 0;           // start of the full-block row list
};

// Whether the columns after NP are worth computing this way (decided by the
// matrix alone, so the results do not depend on the number of threads).
bool worth_it(int32_t N, int32_t NP, int32_t FR);

// Does columns NP+1..N: returns false, having changed nothing, when the
// column loop must do them (a column that would not fit the storage, a row
// index repeated or out of range in a column: the loop reports those).  On
// success front is the end of the front after column N, est is raised to
// the storage estimate of these columns, and RINFO has their operations.
bool compute(Columns& c, int64_t& est, float& RINFO);

// JOB 2: columns NP+1..N with the stored structure, each on its own work
// vector (no search there, so every word is the column loop's).  fb is
// the start of the full block next to the factors.  False, having changed
// nothing, when a row index is out of range (the loop reports it); on
// success RINFO has the columns' operations, in the loop's order.
bool refactorise(Columns& c, int64_t fb, float& RINFO);

// For tests: the smallest full block (columns) computed this way, and 0 to
// go back to the program's own threshold.
void set_threshold_for_tests(int32_t columns);
// For tests: how many columns a thread solves together (0: the program's
// own number), and whether the memory for more than one is refused.
void set_group_for_tests(int32_t columns);
void refuse_group_memory_for_tests(bool refuse);

}  // namespace qm::ma50full
