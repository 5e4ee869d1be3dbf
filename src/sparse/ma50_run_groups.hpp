// The solves of several columns of MA50B together, so that a run of one
// structure (ma50_supernodes.hpp) that several of them apply is read once
// for all of them.
//
// Each column keeps its own order of steps: it applies the steps of its U
// list one after another as its own solve does, each in its own work
// vector, and only the moment at which a run is applied is shared.  A
// column goes on alone through steps outside runs until its next step is
// the first of a whole run, or until it needs an L column that is not
// final yet (in the sparse columns, one of a column of the same group: it
// waits for that column to finish); when every column is at a run, done or
// waiting, the earliest run in the order of steps that any of them is at
// is applied to those at it together, and they go on; when none is at a
// run, the waiting ones look again.  The earliest run first lets the
// columns behind catch up with those at later runs, which they often reach
// too: in c50's factorisation at one thread that took a fifth off the time
// of choosing the run that most columns were at.  Since no column's order
// of operations changes, each column's values are the bits its own solve
// gives, whatever the columns are grouped with.
//
// Consecutive columns of the full block reach mostly the same runs, so
// that groups of them apply most of the runs' work together (32 at one
// thread, eight on each of several).  The sparse columns at one thread
// (ma50_sparse_pipeline.hpp) are solved 32 at a time the same way.
#pragma once

#include <cstdint>

#include "sparse/ma50_supernodes.hpp"

namespace qm::ma50super {

// The columns c = 0 .. g-1 (g at most kGroup), as `cols` shows them:
//   cols.step(c)            the step c applies next (0 when it is done);
//   cols.whole(c, run, J)   the steps of run `run` from J on that c applies
//                           next, in order, or 0 when it does not apply
//                           them whole from here;
//   cols.single(c)          applies c's next step alone and moves on, true;
//                           false when that step's L column is not final
//                           yet (c waits for it);
//   cols.finish(c)          once c has applied all its steps: false stops
//                           the solve (with false);
//   cols.wait()             when every column left waits: false stops the
//                           solve (with false), true to look again;
//   cols.wrk(c), mult(c)    c's work vector (from 1) and scratch of the
//                           widest run's steps (mult_room);
//   cols.ran(c, run, J, n)  after n steps of run `run` from J were applied
//                           to c: moves c on by n.
// Columns that never wait (L columns all final) need only return true from
// single, finish and wait; the solve then always returns true.
template <class Cols>
bool solve_group(const Runs& r, int32_t g, Cols& cols) {
  // run[c]: the run c is at, 0 done, -1 waiting for its next step.
  int32_t run[kGroup], first[kGroup], steps[kGroup];
  bool moved = false;  // a column got on since the last look
  // Takes column c alone up to its next whole run, its end or a step it
  // must wait for; false when finishing it stops the solve.
  auto to_run = [&](int32_t c) {
    for (;;) {
      const int32_t J = cols.step(c);
      if (J == 0) {
        run[c] = 0;
        moved = true;
        return cols.finish(c);
      }
      const int32_t u = run_of(r, J);
      const int32_t n = u > 0 ? cols.whole(c, u, J) : 0;
      if (n > 0) {
        run[c] = u;
        first[c] = J;
        steps[c] = n;
        moved = true;
        return true;
      }
      if (!cols.single(c)) {
        run[c] = -1;
        return true;
      }
      moved = true;
    }
  };
  for (int32_t c = 0; c < g; ++c)
    if (!to_run(c)) return false;
  int32_t J0[kGroup], which[kGroup];
  float* wrk[kGroup];
  float* mult[kGroup];
  for (;;) {
    int32_t best = 0;
    for (int32_t c = 0; c < g; ++c)
      if (run[c] > 0 && (best == 0 || run[c] < best)) best = run[c];
    if (best == 0) {
      // Only waiting columns (or none) are left: look at them again.
      bool waiting = false;
      moved = false;
      for (int32_t c = 0; c < g; ++c) {
        if (run[c] != -1) continue;
        waiting = true;
        if (!to_run(c)) return false;
      }
      if (!waiting) return true;
      if (!moved && !cols.wait()) return false;
      continue;
    }
    int32_t k = 0;
    for (int32_t c = 0; c < g; ++c) {
      if (run[c] != best) continue;
      which[k] = c;
      J0[k] = first[c];
      wrk[k] = cols.wrk(c);
      mult[k] = cols.mult(c);
      ++k;
    }
    apply_many(r, best, k, J0, wrk, mult);
    for (int32_t i = 0; i < k; ++i) {
      const int32_t c = which[i];
      cols.ran(c, best, first[c], steps[c]);
      if (!to_run(c)) return false;
    }
  }
}

}  // namespace qm::ma50super
