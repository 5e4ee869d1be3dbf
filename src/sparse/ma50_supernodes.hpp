// Runs of L columns with one structure, for the columns of MA50B's full
// block.
//
// A run is a set of consecutive sparse steps js..je where the rows of each
// L column after its pivot are the next step's pivot row together with the
// rows of the next L column.  The run's columns then form a dense lower
// triangle over their pivot rows above a common set R of rows (the rows of
// L column je).  A column's search that reaches step J of a run reaches
// J+1 .. je too (J's column holds J+1's pivot row), and the solve applies
// them one after another with nothing between them: every other L column
// that J+1 .. je lead to is reached through je's rows, so it finishes
// before je.  The solve of those steps is then a small triangular solve
// over the pivot rows followed by an update of the rows R column after
// column, and that update is done here with R's values packed by rows, on
// eight rows at a time: each row gets the same multiplications and
// additions, rounded the same way and in the same order of steps, as the
// column after column update gives it, so the results are the same bits.
// What changes is the memory read: a value of 4 bytes per entry instead of
// a row index and a value, and each work-vector entry loaded and stored
// once per run instead of once per column.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sparse/ma50_column_search.hpp"

namespace qm::ma50super {

struct Run {
  int32_t js = 0, je = 0;  // the steps
  int32_t nr = 0;          // rows in R
  int64_t rows = 0;        // pivot rows of js..je, then R, from rows[rows]
  int64_t piv = 0;         // the pivots' stored values (their reciprocals), from vals[piv]
  int64_t tri = 0;         // column j of the triangle: vals[tri + j*w - j*(j+1)/2 ..], w-1-j values
  int64_t rect = 0;        // R's rows by eights: eight rows t, column j at vals[rect + (t*w + j)*8 ..]
};

struct Runs {
  int32_t NP = 0;
  std::vector<int32_t> of;  // of[J-1]: 1 + the run that holds step J, 0 if none
  std::vector<Run> runs;
  std::vector<int32_t> rows;
  std::vector<float> vals;
  // Scratch kept from call to call.
  std::vector<uint8_t> same;
  std::vector<std::vector<int32_t>> place;
};

// The runs of at least `width` steps among steps 1..NP for which wanted(J)
// holds (wanted must hold for J+1 whenever it holds for J and J's column
// has J+1's pivot row, as reachability does), with their values packed.
// Kept storage is reused; false, with no runs, when memory runs out.
bool build(Runs& r, const ma50col::Arrays& a, int32_t M, int32_t NP, int32_t width,
           const std::function<bool(int32_t)>& wanted);

// The run holding step J (1-based), 0 if none.
inline int32_t run_of(const Runs& r, int32_t J) { return J <= r.NP ? r.of[static_cast<size_t>(J - 1)] : 0; }

// The most steps in one run.
int32_t widest(const Runs& r);

// Applies steps J0 .. je of run `run` (1-based as in Runs::of) to the work
// vector wrk (indexed from 1), as the solve applies their L columns one
// after another: for each step its multiplier -wrk(I) * pivot is stored at
// its pivot row I and its column is added with it.  mult is scratch of at
// least je-js+1 values.
void apply(const Runs& r, int32_t run, int32_t J0, float* wrk, float* mult);

// The number of steps of run `run` from J0 on if ulist[t], ulist[t-1], ...
// (the solve's order) are the pivot rows of J0, J0+1, ... je; 0 otherwise.
inline int32_t whole_run_at(const Runs& r, int32_t run, int32_t J0, const int32_t* ulist, int32_t t) {
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  const int32_t n = u.je - J0 + 1;
  if (t + 1 < n) return 0;
  const int32_t* prow = r.rows.data() + u.rows + (J0 - u.js);
  for (int32_t i = 1; i < n; ++i)
    if (ulist[t - i] != prow[i]) return 0;
  return n;
}

// The pivot row of step J of run `run`.
inline int32_t pivot_row_of(const Runs& r, int32_t run, int32_t J) {
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  return r.rows[static_cast<size_t>(u.rows + (J - u.js))];
}

// The steps of run `run` from J0 on, or 0 unless steps(0), steps(1), ...
// are J0, J0+1, ... je, with `avail` steps there.
template <class Steps>
int32_t whole_run_of(const Runs& r, int32_t run, int32_t J0, int32_t avail, Steps&& steps) {
  const int32_t n = r.runs[static_cast<size_t>(run - 1)].je - J0 + 1;
  if (avail < n) return 0;
  for (int32_t i = 1; i < n; ++i)
    if (steps(i) != J0 + i) return 0;
  return n;
}

// The least number of steps worth packing as a run.
int32_t width();

// For tests: the least width (0: the program's own), the vector kernels on
// or off (where the processor has them), and the runs built so far.
void set_width_for_tests(int32_t steps);
void set_vectors_for_tests(bool on);
int64_t runs_built();

}  // namespace qm::ma50super
