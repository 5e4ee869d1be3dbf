// Equation group M00007: the twelve equations KEND to UTILITY (equation
// numbers 8 to 14, 22, 24, 25, 33, 34), 52 submatrix calls: 26 generated
// submatrix routines and 26 general submatrices (ZVCSM2), in their fixed
// order.  Reads the coefficients of QM4471_C1; writes the equation store
// and the right-hand sides through ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00007".
void M00007(EquationArgs& a, Chr err);

// The submatrix routines (each the template of equation_args.hpp).
void S00187(EquationArgs& a, Chr err);  // KEND, kb
void S00199(EquationArgs& a, Chr err);  // MPFACTPRICE, pfe
void S00200(EquationArgs& a, Chr err);  // MPFACTPRICE, pm
void S00201(EquationArgs& a, Chr err);  // SPFACTPRICE, pfe
void S00203(EquationArgs& a, Chr err);  // PRICETGT, pm
void S00206(EquationArgs& a, Chr err);  // DPRICEIMP, pm
void S00209(EquationArgs& a, Chr err);  // DPRICEIMP, atr
void S00210(EquationArgs& a, Chr err);  // DPRICEIMP, txs
void S00213(EquationArgs& a, Chr err);  // DPRICEIMP, tx
void S00216(EquationArgs& a, Chr err);  // IMPORTDEMAND, pm
void S00217(EquationArgs& a, Chr err);  // IMPORTDEMAND, pim
void S00218(EquationArgs& a, Chr err);  // IMPORTDEMAND, pt
void S00219(EquationArgs& a, Chr err);  // IMPORTDEMAND, atr
void S00220(EquationArgs& a, Chr err);  // IMPORTDEMAND, txs
void S00221(EquationArgs& a, Chr err);  // IMPORTDEMAND, tms
void S00222(EquationArgs& a, Chr err);  // IMPORTDEMAND, tm
void S00223(EquationArgs& a, Chr err);  // IMPORTDEMAND, tx
void S00224(EquationArgs& a, Chr err);  // ZEROPROFITS, ps
void S00225(EquationArgs& a, Chr err);  // ZEROPROFITS, pfe
void S00226(EquationArgs& a, Chr err);  // ZEROPROFITS, pm
void S00227(EquationArgs& a, Chr err);  // ZEROPROFITS, pim
void S00228(EquationArgs& a, Chr err);  // ZEROPROFITS, ao
void S00229(EquationArgs& a, Chr err);  // ZEROPROFITS, afe
void S00230(EquationArgs& a, Chr err);  // ZEROPROFITS, af
void S00232(EquationArgs& a, Chr err);  // ZEROPROFITS, profitslack
void S00234(EquationArgs& a, Chr err);  // UTILITY, pop

}  // namespace qm::equations
