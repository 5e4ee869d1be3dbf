// The steps shared by the two ways entries reach the store (a buffered row,
// ZVANZ2, and one entry of a simple submatrix, ZVCSM2).  Internal to the
// solve library.
#pragma once

#include <cstdint>

#include "files/record_layout.hpp"
#include "solve/equation_store.hpp"

namespace qm::filing {

// One 12-byte record (value, row, column); the status of the record layer.
inline int32_t write_entry(int32_t unit, float v, int32_t row, int32_t col) {
  return records::write(unit, {{&v, 4}, {&row, 4}, {&col, 4}});
}

// Counts one LHS entry and keeps it in memory while there is room, else
// writes it to the spill file.  The status of the write (0 in memory).
inline int32_t store_entry(const EquationStore& s, int32_t& EQNZ, float v, int32_t row,
                           int32_t col) {
  ++EQNZ;
  if (EQNZ <= s.MMNZ) {
    s.EQCOEF(EQNZ) = v;
    s.EQROW(EQNZ) = row;
    s.EQCOL(EQNZ) = col;
    return 0;
  }
  return write_entry(s.spill_unit, v, row, col);
}

// Whether the right-hand sides of the second and third multi-step solutions
// are built in this step (step 1 of a run with that many solutions).
inline bool second_solution(const StepContext& c) { return c.nsolutions >= 2 && c.step == 1; }
inline bool third_solution(const StepContext& c) { return c.nsolutions >= 3 && c.step == 1; }

// Adds v times the shocks of component comp into the right-hand sides of
// row: the whole shock, and every subtotal whose letter is "s" (with the
// component's whole shock).
inline void add_shock(const StepContext& c, bool second, bool third, float v, int32_t row,
                      int32_t comp) {
  const float x1 = c.XSHOCK(comp);
  c.CUMCOL(row, 0) += v * x1;
  float x2 = 0.0f, x3 = 0.0f;
  if (second) {
    x2 = c.XSHOC2(comp);
    c.MSTSOL(row, 0, 2) += v * x2;
  }
  if (third) {
    x3 = c.XSHOC3(comp);
    c.MSTSOL(row, 0, 3) += v * x3;
  }
  for (int32_t j = 1; j <= c.NSUBTO; ++j) {
    if (c.SHENV(comp, j) != 's') continue;
    c.CUMCOL(row, j) += v * x1;
    if (second) c.MSTSOL(row, j, 2) += v * x2;
    if (third) c.MSTSOL(row, j, 3) += v * x3;
  }
  if (!c.whole) return;
  const float xw = c.XWHOLE(comp);
  c.WHOLE(row, 0) += v * xw;
  for (int32_t j = 1; j <= c.NSUBTO; ++j)
    if (c.SHENV(comp, j) == 's') c.WHOLE(row, j) += v * xw;
}

}  // namespace qm::filing
