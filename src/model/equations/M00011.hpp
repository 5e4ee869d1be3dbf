// Equation group M00011: the ten equations QREGEX_ir to TRADEBALANCE
// (equation numbers 88 to 97), 30 submatrix calls: 4 generated submatrix
// routines and 26 general submatrices (ZVCSM2, each with the placeholder
// word), in their fixed order; the last group of a step.  Reads VXW, VIW,
// VXWREGION and VIWREGION of QM4471_C1; writes the equation store and the
// right-hand sides through ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00011".
void M00011(EquationArgs& a, Chr err);

// The submatrix routines: one entry per row, a coefficient divided by the
// single-precision constant 100 (a division, not a product with 0.01).
void S00421(EquationArgs& a, Chr err);  // TRADEBAL_i, viwcif:  VIW / 100
void S00422(EquationArgs& a, Chr err);  // TRADEBAL_i, vxwfob: -(VXW / 100)
void S00424(EquationArgs& a, Chr err);  // TRADEBALANCE, vxwreg: -(VXWREGION / 100)
void S00425(EquationArgs& a, Chr err);  // TRADEBALANCE, viwreg:  VIWREGION / 100

}  // namespace qm::equations
