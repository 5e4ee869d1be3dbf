// The model's generated backsolve: M00012 and its 24 single-statement
// routines S00427 .. S00450, one per variable that the translator took out
// of the condensed system by substitution.
//
// M00012 runs them in a fixed order (later ones read variables backsolved
// by earlier ones), each after an optional echo line " Backsolving for
// variable '<name>' using equation '<name>'".  When it is called the
// condensed variables' arrays hold one solution column's results of the
// step; each routine writes its backsolved variable's array from them and
// the coefficients' values of the start of the step.  A zero GOVEXP
// (C00043) in a guarded quotient gives the quotient 1.0, the loops go on,
// and the routine then stops with "E-Division by zero".
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/generated/statement_eval.hpp"

namespace qm {

// echo nonzero: print the progress line before each backsolve (the
// driver passes the step's echo setting for the total column, 0 for the
// subtotal columns).
void M00012(const generated::SetTables& sets, int32_t echo, Chr err);

void S00427(const generated::SetTables& sets, int32_t echo, Chr err);  // qpm   PHHLDAGRIMP
void S00428(const generated::SetTables& sets, int32_t echo, Chr err);  // qpd   PHHLDDOM
void S00429(const generated::SetTables& sets, int32_t echo, Chr err);  // qp    PRIVDMNDS
void S00430(const generated::SetTables& sets, int32_t echo, Chr err);  // qgd   GHHLDDOM
void S00431(const generated::SetTables& sets, int32_t echo, Chr err);  // qgm   GHHLDAGRIMP
void S00432(const generated::SetTables& sets, int32_t echo, Chr err);  // pg    GCOMPRICE
void S00433(const generated::SetTables& sets, int32_t echo, Chr err);  // qg    GOVDMNDS
void S00434(const generated::SetTables& sets, int32_t echo, Chr err);  // pgov  GPRICEINDEX
void S00435(const generated::SetTables& sets, int32_t echo, Chr err);  // qf    INTDEMAND
void S00436(const generated::SetTables& sets, int32_t echo, Chr err);  // qva   VADEMAND
void S00437(const generated::SetTables& sets, int32_t echo, Chr err);  // qfe   ENDWDEMAND
void S00438(const generated::SetTables& sets, int32_t echo, Chr err);  // pva   VAPRICE
void S00439(const generated::SetTables& sets, int32_t echo, Chr err);  // qfd   INDDOM
void S00440(const generated::SetTables& sets, int32_t echo, Chr err);  // qfm   INDIMP
void S00441(const generated::SetTables& sets, int32_t echo, Chr err);  // pgd   GHHDPRICE
void S00442(const generated::SetTables& sets, int32_t echo, Chr err);  // pgm   GHHIPRICES
void S00443(const generated::SetTables& sets, int32_t echo, Chr err);  // ppd   PHHDPRICE
void S00444(const generated::SetTables& sets, int32_t echo, Chr err);  // pf    ICOMPRICE
void S00445(const generated::SetTables& sets, int32_t echo, Chr err);  // pcif  FOBCIF
void S00446(const generated::SetTables& sets, int32_t echo, Chr err);  // pfob  EXPRICES
void S00447(const generated::SetTables& sets, int32_t echo, Chr err);  // pms   MKTPRICES
void S00448(const generated::SetTables& sets, int32_t echo, Chr err);  // pfm   DMNDIPRICES
void S00449(const generated::SetTables& sets, int32_t echo, Chr err);  // ppm   PHHIPRICES
void S00450(const generated::SetTables& sets, int32_t echo, Chr err);  // pfd   DMNDDPRICE

}  // namespace qm
