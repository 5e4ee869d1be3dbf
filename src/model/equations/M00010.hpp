// Equation group M00010: the seventeen equations QGDP_r to PWLDOUT
// (equation numbers 71 to 87), 51 submatrix calls: 11 generated submatrix
// routines and 40 general submatrices (ZVCSM2), in their fixed order.
// Reads the coefficients of QM4471_C1; writes the equation store and the
// right-hand sides through ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00010".
void M00010(EquationArgs& a, Chr err);

// The submatrix routines (each the template of equation_args.hpp; none
// sums duplicate components, none divides).
void S00351(EquationArgs& a, Chr err);  // VREGEX_ir, pm
void S00356(EquationArgs& a, Chr err);  // VREGIM_is, pm (inner r)
void S00358(EquationArgs& a, Chr err);  // VREGIM_is, atr (inner r)
void S00359(EquationArgs& a, Chr err);  // VREGIM_is, txs (inner r)
void S00360(EquationArgs& a, Chr err);  // VREGIM_is, tx (inner r)
void S00372(EquationArgs& a, Chr err);  // VWLDOUT, qo (inner r)
void S00375(EquationArgs& a, Chr err);  // PREGEX_ir, pm
void S00379(EquationArgs& a, Chr err);  // PREGIM_is, pm (inner r)
void S00382(EquationArgs& a, Chr err);  // PREGIM_is, atr (inner r)
void S00383(EquationArgs& a, Chr err);  // PREGIM_is, txs (inner r)
void S00384(EquationArgs& a, Chr err);  // PREGIM_is, tx (inner r)

}  // namespace qm::equations
