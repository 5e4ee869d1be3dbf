// Equation group M00006: the seven equations MKTCLTRD to REGIONALINCOME
// (equation numbers 1 to 7), 69 submatrix calls: 43 generated submatrix
// routines and 26 general submatrices (ZVCSM2), in their fixed order.
// Reads the coefficients of QM4471_C1; writes the equation store and the
// right-hand sides through ZVANZ2 and ZVCSM2.
#pragma once

#include "model/equations/equation_args.hpp"

namespace qm::equations {

// The group routine: every call in every pass, stopping at the first
// error after the trace-back line "M00006".
void M00006(EquationArgs& a, Chr err);

// The submatrix routines (each the template of equation_args.hpp).
void S00117(EquationArgs& a, Chr err);  // MKTCLTRD, qo
void S00121(EquationArgs& a, Chr err);  // MKTCLTRD, tradslack
void S00122(EquationArgs& a, Chr err);  // MKTCLIMP, qo
void S00124(EquationArgs& a, Chr err);  // MKTCLIMP, pop
void S00125(EquationArgs& a, Chr err);  // MKTCLIMP, pp (summing)
void S00126(EquationArgs& a, Chr err);  // MKTCLIMP, pm (summing, divides)
void S00127(EquationArgs& a, Chr err);  // MKTCLIMP, pim (summing, divides)
void S00128(EquationArgs& a, Chr err);  // MKTCLIMP, ao
void S00129(EquationArgs& a, Chr err);  // MKTCLIMP, af
void S00130(EquationArgs& a, Chr err);  // MKTCLIMP, yp
void S00132(EquationArgs& a, Chr err);  // MKTCLDOM, qo
void S00134(EquationArgs& a, Chr err);  // MKTCLDOM, pop
void S00135(EquationArgs& a, Chr err);  // MKTCLDOM, pp (summing)
void S00136(EquationArgs& a, Chr err);  // MKTCLDOM, pm (summing, divides)
void S00137(EquationArgs& a, Chr err);  // MKTCLDOM, pim (summing, divides)
void S00138(EquationArgs& a, Chr err);  // MKTCLDOM, ao
void S00139(EquationArgs& a, Chr err);  // MKTCLDOM, af
void S00140(EquationArgs& a, Chr err);  // MKTCLDOM, yp
void S00142(EquationArgs& a, Chr err);  // MKTCLENDWM, qo (summing)
void S00143(EquationArgs& a, Chr err);  // MKTCLENDWM, pfe (summing)
void S00144(EquationArgs& a, Chr err);  // MKTCLENDWM, ao
void S00145(EquationArgs& a, Chr err);  // MKTCLENDWM, afe (summing)
void S00146(EquationArgs& a, Chr err);  // MKTCLENDWM, ava
void S00147(EquationArgs& a, Chr err);  // MKTCLENDWM, endwslack
void S00148(EquationArgs& a, Chr err);  // MKTCLENDWS, qo
void S00150(EquationArgs& a, Chr err);  // MKTCLENDWS, pfe (summing)
void S00151(EquationArgs& a, Chr err);  // MKTCLENDWS, ao
void S00152(EquationArgs& a, Chr err);  // MKTCLENDWS, afe (summing)
void S00153(EquationArgs& a, Chr err);  // MKTCLENDWS, ava
void S00155(EquationArgs& a, Chr err);  // PRIVATEXP, pm
void S00156(EquationArgs& a, Chr err);  // PRIVATEXP, pim
void S00161(EquationArgs& a, Chr err);  // REGIONALINCOME, qo (summing)
void S00162(EquationArgs& a, Chr err);  // REGIONALINCOME, qxs (summing)
void S00165(EquationArgs& a, Chr err);  // REGIONALINCOME, ps (summing)
void S00166(EquationArgs& a, Chr err);  // REGIONALINCOME, pfe (summing)
void S00168(EquationArgs& a, Chr err);  // REGIONALINCOME, pm (summing)
void S00169(EquationArgs& a, Chr err);  // REGIONALINCOME, pim
void S00170(EquationArgs& a, Chr err);  // REGIONALINCOME, pmes
void S00174(EquationArgs& a, Chr err);  // REGIONALINCOME, afe (summing)
void S00175(EquationArgs& a, Chr err);  // REGIONALINCOME, af
void S00177(EquationArgs& a, Chr err);  // REGIONALINCOME, atr
void S00178(EquationArgs& a, Chr err);  // REGIONALINCOME, txs (summing)
void S00181(EquationArgs& a, Chr err);  // REGIONALINCOME, tx (summing)

}  // namespace qm::equations
