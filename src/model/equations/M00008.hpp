// Equation group M00008: the fifteen equations SAVINGS to GLOBALINV
// (equation numbers 35, 36, 42, 44, 47 to 57), 51 submatrix calls: 20
// generated submatrix routines and 31 general submatrices (ZVCSM2), in
// their fixed order.  Reads the coefficients of QM4471_C1; writes the
// equation store and the right-hand sides through ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00008".
void M00008(EquationArgs& a, Chr err);

// The submatrix routines (each the template of equation_args.hpp).
void S00242(EquationArgs& a, Chr err);  // GOVERTU, pm (guarded by GOVEXP)
void S00243(EquationArgs& a, Chr err);  // GOVERTU, pim (guarded by GOVEXP)
void S00250(EquationArgs& a, Chr err);  // PRIVATEU, up (inner sum)
void S00252(EquationArgs& a, Chr err);  // PCOMPRICE, pm
void S00254(EquationArgs& a, Chr err);  // ENDW_PRICE, pm
void S00255(EquationArgs& a, Chr err);  // ENDW_PRICE, pmes
void S00256(EquationArgs& a, Chr err);  // ENDW_SUPPLY, qo
void S00258(EquationArgs& a, Chr err);  // ENDW_SUPPLY, pm
void S00260(EquationArgs& a, Chr err);  // ENDW_SUPPLY, endwslack
void S00261(EquationArgs& a, Chr err);  // KAPSVCES, qo (guarded by the row sum)
void S00263(EquationArgs& a, Chr err);  // KAPRENTAL, ps (guarded by the row sum)
void S00265(EquationArgs& a, Chr err);  // CAPGOODS, qo (guarded by REGINV)
void S00267(EquationArgs& a, Chr err);  // PRCGOODS, ps (guarded by REGINV)
void S00278(EquationArgs& a, Chr err);  // RORGLOBAL, qcgds (guarded by NETINV)
void S00279(EquationArgs& a, Chr err);  // RORGLOBAL, kb (guarded by NETINV)
void S00280(EquationArgs& a, Chr err);  // RORGLOBAL, globalcgds
void S00284(EquationArgs& a, Chr err);  // GLOBALINV, qcgds (guarded by GLOBINV)
void S00285(EquationArgs& a, Chr err);  // GLOBALINV, kb (guarded by GLOBINV)
void S00287(EquationArgs& a, Chr err);  // GLOBALINV, rore (guarded by GLOBINV)
void S00288(EquationArgs& a, Chr err);  // GLOBALINV, rorg

}  // namespace qm::equations
