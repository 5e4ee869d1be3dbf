// Runs of L columns with one structure, for the column solves of MA50B
// (the sparse columns and the full block's).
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
//
// The runs that build() finds for the full block may also take steps whose
// L column lacks some of the next column's rows (it still holds the next
// step's pivot row, and no row the next lacks): the search still applies
// the next step right after it, and the run keeps a mark for each entry it
// has, so that the rows a step lacks keep their values there, untouched.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "sparse/ma50_column_search.hpp"

namespace qm::ma50super {

struct Run {
  int32_t js = 0, je = 0;  // the steps
  int32_t nr = 0;          // rows in R
  int32_t* rows = nullptr; // the pivot rows of js..je, then R
  float* vals = nullptr;   // the pivots' stored values (their reciprocals), from vals[0]
  int64_t tri = 0;         // column j of the triangle: vals[tri + j*w - j*(j+1)/2 ..], w-1-j values
  int64_t rect = 0;        // R's rows by eights: eight rows t, column j at vals[rect + (t*w + j)*8 ..]
  // A run whose earlier steps miss some of the rows (null when none does):
  // whether each value of the triangle is an entry (a byte each, as the
  // triangle's values), and for eight rows t and step j which of them are
  // (bit l of rmask[t*w + j] for row 8t+l).  Missing values are zero.
  uint8_t* tmask = nullptr;
  uint8_t* rmask = nullptr;
};

struct Runs {
  int32_t NP = 0;
  std::vector<int32_t> of;  // of[J-1]: 1 + the run that holds step J, 0 if none
  std::vector<Run> runs;
  // build(): the runs' rows and values in one array each.
  std::vector<int32_t> rows;
  std::vector<float> vals;
  // begin(): runs made in place (runs is sized first, so that nothing the
  // threads read moves; `made` of them are in use), an array of each per
  // run, and whether it is packed.
  std::vector<std::vector<int32_t>> run_rows;
  std::vector<std::vector<float>> run_vals;
  std::vector<uint8_t> state;  // 0 reserved, 1 being packed, 2 packed (atomic_ref)
  int32_t made = 0;
  // Scratch kept from call to call.
  std::vector<uint8_t> same;
  std::vector<std::vector<int32_t>> place;
  std::vector<int32_t> stamp;
  std::vector<int64_t> row_at, val_at, mask_at;
  std::vector<uint8_t> masks;
  // Runs added one at a time: the first step of the joined steps not yet
  // in a run (0 none), the last step seen, whether memory ran out.
  int32_t pending = 0, last = 0;
  bool no_room = false;
};

// The runs of at least `width` steps among steps 1..NP for which wanted(J)
// holds (wanted must hold for J+1 whenever it holds for J and J's column
// has J+1's pivot row, as reachability does), with their values packed;
// steps whose columns lack rows of the next join too, marked.  Kept
// storage is reused; false, with no runs, when memory runs out.
bool build(Runs& r, const ma50col::Arrays& a, int32_t M, int32_t NP, int32_t width,
           const std::function<bool(int32_t)>& wanted);

// The run holding step J (1-based), 0 if none.  (Read with acquire: in
// the pipeline a run is made while other threads look steps up.)
inline int32_t run_of(const Runs& r, int32_t J) {
  if (J > r.NP) return 0;
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(r.of[static_cast<size_t>(J - 1)]))
      .load(std::memory_order_acquire);
}

// The most steps in one of the runs build() made, and the room the scratch
// `mult` of apply() and apply_many() needs for them (rounded up to eight).
int32_t widest(const Runs& r);
int32_t mult_room(const Runs& r);

// Applies steps J0 .. je of run `run` (1-based as in Runs::of) to the work
// vector wrk (indexed from 1), as the solve applies their L columns one
// after another: for each step its multiplier -wrk(I) * pivot is stored at
// its pivot row I and its column is added with it.  mult is scratch of at
// least je-js+1 values rounded up to eight.
void apply(const Runs& r, int32_t run, int32_t J0, float* wrk, float* mult);

// Applies run `run` to g columns at once (g at most kGroup): column c from
// its step J0[c] on, in its work vector wrk[c] with scratch mult[c], each
// as apply() would.  Each value of R is read from memory once for all the
// columns: sixteen of its rows are taken through the steps for eight of the
// columns at a time (their sums held in registers), then for the next
// eight, which find the rows' values in the nearest cache.
constexpr int32_t kGroup = 32;
void apply_many(const Runs& r, int32_t run, int32_t g, const int32_t* J0, float* const* wrk, float* const* mult);

// The number of steps of run `run` from J0 on if ulist[t], ulist[t-1], ...
// (the solve's order) are the pivot rows of J0, J0+1, ... je; 0 otherwise.
inline int32_t whole_run_at(const Runs& r, int32_t run, int32_t J0, const int32_t* ulist, int32_t t) {
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  const int32_t n = u.je - J0 + 1;
  if (t + 1 < n) return 0;
  const int32_t* prow = u.rows + (J0 - u.js);
  for (int32_t i = 1; i < n; ++i)
    if (ulist[t - i] != prow[i]) return 0;
  return n;
}

// The pivot row of step J of run `run`.
inline int32_t pivot_row_of(const Runs& r, int32_t run, int32_t J) {
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  return u.rows[J - u.js];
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

// Runs added one at a time while the sparse steps are factorised in order
// (the column loop and the pipeline): begin() clears them for NP steps over
// M rows, with scratch for `threads` threads; after each step K with a
// pivot, whose L column's rows are then final, after_step() looks whether
// K-1 joins K and makes the steps joined so far a run once they are
// kChunk, or when the next does not join them and they are at least
// width() (none when width() is above kChunk).  With pack_now the run is
// packed there and then (its values must be final too); else it is only
// reserved, and packed by the first thread that takes it once its steps'
// values are final (take()).  A run is only ever applied whole, so every
// run so made serves the columns after it.
void begin(Runs& r, int32_t M, int32_t NP, int32_t threads);
void after_step(Runs& r, const ma50col::Arrays& a, int32_t K, bool pack_now);
constexpr int32_t kChunk = 32;

// Whether run `run` can be applied now: packed already, or packed here by
// the calling thread (scratch place, a thread's own) when no other thread
// is packing it and final(J) holds for each of its steps.
template <class Final>
bool take(Runs& r, const ma50col::Arrays& a, int32_t run, int32_t* place, Final&& final);

// The solve of a column whose U list is ulist[0..nu-1] (ma50col::solve
// without dropping), the runs taken whole where the list has them; RINFO,
// when not null, counts the operations in the same order.  mult: scratch
// of mult_room(r) values (kChunk for runs made one at a time).
template <class EntriesOf>
void solve(const Runs& r, const ma50col::Arrays& a, float* wrk, const int32_t* ulist, int32_t nu, float* mult,
           float* RINFO, EntriesOf&& entries) {
  for (int32_t q = nu - 1; q >= 0;) {
    const int32_t I = ulist[q];
    const int32_t J = -ma50col::at(a.ip, I);
    const int32_t run = run_of(r, J);
    const int32_t n = run > 0 ? whole_run_at(r, run, J, ulist, q) : 0;
    if (n > 0) {
      apply(r, run, J, wrk, mult);
      if (RINFO != nullptr) {
        const int32_t nr = r.runs[static_cast<size_t>(run - 1)].nr;
        for (int32_t i = n - 1; i >= 0; --i) *RINFO += static_cast<float>(1 + 2 * (nr + i));
      }
      q -= n;
      continue;
    }
    const int32_t len = ma50col::apply_column(a, wrk, I, J, entries(J));
    if (RINFO != nullptr) *RINFO += static_cast<float>(1 + 2 * len);
    --q;
  }
}

// The least number of steps worth packing as a run.
int32_t width();

// Packs run `run`: its pivot rows, R (in L column je's order), the pivots,
// the triangle and R's values by eights of rows (place: scratch by rows).
void pack(Runs& r, const ma50col::Arrays& a, int32_t run, int32_t* place);

template <class Final>
bool take(Runs& r, const ma50col::Arrays& a, int32_t run, int32_t* place, Final&& final) {
  std::atomic_ref<uint8_t> st(r.state[static_cast<size_t>(run - 1)]);
  uint8_t s = st.load(std::memory_order_acquire);
  if (s == 2) return true;
  if (s == 1) return false;
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  for (int32_t J = u.js; J <= u.je; ++J)
    if (!final(J)) return false;
  if (!st.compare_exchange_strong(s, uint8_t{1}, std::memory_order_acquire)) return false;
  pack(r, a, run, place);
  st.store(2, std::memory_order_release);
  return true;
}

// For tests: the least width (0: the program's own), the vector kernels on
// or off (where the processor has them), and the runs built so far.
void set_width_for_tests(int32_t steps);
void set_vectors_for_tests(bool on);
// For tests: the 512-bit kernels on or off (with the vector kernels on).
void set_wide_vectors_for_tests(bool on);
int64_t runs_built();
// For tests: the runs applied to several columns at once so far, and the
// runs with rows missing built so far.
int64_t joint_applications();
int64_t runs_with_rows_missing();

}  // namespace qm::ma50super
