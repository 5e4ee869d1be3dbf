// The model-bound writers and readers of the coefficient values kept
// between passes: the Base Coefficient Values file (or, after the first
// subinterval, the Interval Work file) of the coefficients marked CSNU "y"
// (SSRWCV), and the Data Work file of the midpoint and Gragg methods
// (SSWDWK).  Each coefficient moves between its own storage and the flat
// working memory (RCMEM, ICMEM) through SSCTRI / SSRITC; its array on the
// file has the header bcv_coefficient_header(k) ("   5" for coefficient 5)
// and the extents of its argument sets' current sizes (1 past its
// arguments).
#pragma once

#include <cstdint>

#include "model/fixed_tables.hpp"
#include "output/bcv_file.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// SSRWCV.
//   action    "w" write, "r" read back
//   filekind  "b" (a later subinterval goes to the Interval Work file) or
//             "u"; passed to ZVRWCV with the set and subset tables t
//   bcvunit, iwkunit, ksint  the BCV and Interval Work units, the subinterval
//   echo      ECHO1: ZVRWCV's report and the echo of the real reads
//   cs        the model's coefficient tables (NUMCS, CNIN, CSTNST, CSTN,
//             CSOW, CSTP, CSNM, CSNU)
//   limit     the record limit of the real writes (MMRLR, "mmrlr")
//   err       in/out; internal errors (banner, trace-back "SSRWCV"): "E-
//             Integers should be in memory", "E-should be in memory" (a
//             coefficient of CSNU "y" kept on the coefficient work file);
//             the codes of ZVRWCV, the copies and the file routines
// A coefficient whose type letter is neither "r" nor "i" is passed over.
void SSRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool echo, BcvTables& t, const CoefficientTables& cs, int32_t limit, Chr err);

// SSWDWK: ZVWDWK, then every coefficient with DWKP(k) > 0 written to the
// Data Work file (WR7RM direct from record DWKP(k)).  rdform false: the
// values come from the BCV file (ksint 1) or the Interval Work file at the
// coefficient's header, through RWORK; RCMEM is not touched.  rdform true:
// from the coefficient's storage through RCMEM ("E-Expect CSOW false",
// banner, when it is kept on the coefficient work file).
//   limit   the record limit ("mmrdr", 200)
void SSWDWK(bool rdform, int32_t bcvunit, int32_t ksint, int32_t iwkunit, int32_t dwkunit,
            bool echo, int32_t limit, const CoefficientTables& cs, Chr err);

}  // namespace qm
