// Equation group M00009: the twelve equations PRICGDS to PGDP_r (equation
// numbers 58 to 61 and 63 to 70; 62 belongs to no group routine), 57
// submatrix calls: 21 generated submatrix routines (seven of them merge
// two terms on one component through ADR and LRW) and 36 general
// submatrices (ZVCSM2), in their fixed order.  Reads the coefficients of
// QM4471_C1; writes the equation store and the right-hand sides through
// ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00009".
void M00009(EquationArgs& a, Chr err);

// The submatrix routines (each the template of equation_args.hpp).
void S00290(EquationArgs& a, Chr err);  // PRICGDS, pcgds (guarded by GLOBINV)
void S00291(EquationArgs& a, Chr err);  // PTRANS, pm
void S00295(EquationArgs& a, Chr err);  // TRANSVCES, pm
void S00300(EquationArgs& a, Chr err);  // REGSUPRICE, pm
void S00305(EquationArgs& a, Chr err);  // REGDEMPRICE, pm
void S00309(EquationArgs& a, Chr err);  // REGDEMPRICE, atr
void S00310(EquationArgs& a, Chr err);  // REGDEMPRICE, txs
void S00311(EquationArgs& a, Chr err);  // REGDEMPRICE, tx
void S00315(EquationArgs& a, Chr err);  // EVREG, pop
void S00316(EquationArgs& a, Chr err);  // EVREG, u
void S00322(EquationArgs& a, Chr err);  // VGDP_r, qxs (merges)
void S00327(EquationArgs& a, Chr err);  // VGDP_r, pm (merges)
void S00328(EquationArgs& a, Chr err);  // VGDP_r, pim
void S00331(EquationArgs& a, Chr err);  // VGDP_r, atr
void S00332(EquationArgs& a, Chr err);  // VGDP_r, txs (merges)
void S00333(EquationArgs& a, Chr err);  // VGDP_r, tx (merges)
void S00338(EquationArgs& a, Chr err);  // PGDP_r, pm (merges)
void S00339(EquationArgs& a, Chr err);  // PGDP_r, pim
void S00343(EquationArgs& a, Chr err);  // PGDP_r, atr
void S00344(EquationArgs& a, Chr err);  // PGDP_r, txs (merges)
void S00345(EquationArgs& a, Chr err);  // PGDP_r, tx (merges)

}  // namespace qm::equations
