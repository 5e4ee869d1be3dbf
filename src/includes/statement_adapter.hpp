// The model-bound statement adapter: one READ, WRITE or DISPLAY statement
// of the statement unit carried out by the statement executor ZVSCRS on the
// flat working memory, with the coefficient moved in and out of its own
// storage around the call.
//
// For each statement: ZVR3TI looks at its records (and steps back over
// them); for a coefficient (number above 0) RCMEM or ICMEM grows (action
// "?") to max(1, SSCSZ) places; outside an update group the coefficient is
// copied to the front for a WRITE, a DISPLAY, a mapping write and a READ of
// only part of it (ACTP other than "s"), and an updated coefficient's
// update-time values go into UCMEM for a READ after the first pass; in an
// update group (only "wr") the update-time values (HASV "y") or the present
// values are copied in.  ZVSCRS then reads the records again and carries
// the statement out (or not, at this point of the run).  After a READ that
// was carried out the working memory is copied back into the coefficient.
// A WRITE or DISPLAY never changes the coefficient.
#pragma once

#include <cstdint>

#include "data/statement_executor.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

//   tag        (2) the program kind, "zv"
//   nstmt      the number of statements to carry out (1 from every caller)
//   unit       the statement unit: the Auxiliary Statement file, or the
//              extra-statement file for extra statements
//   firstpass  this is the first pass (KS1MS1): no update-time values
//   run        the executor's words (run.prelim: the preliminary step);
//              run.copyback, run.wrflag, run.group out as ZVSCRS sets them
//   err        in/out
// Codes (internal errors, banner, origin "SSSCRS"): "E-Unexpected IGTYPE"
// for an action other than "rd", "wr", "ds", "wm"; "E-Expect wr in UPDMOD"
// for an update-group statement that is not a write; "E-DRCMEM/DICMEM
// problem" when the working memory no longer holds the coefficient after a
// READ.  The codes of ZVR3TI, the memory growth, the copies and ZVSCRS
// (on the Auxiliary Statement file ZVR3TI refuses, as a damaged file, the
// actions and letters that would reach the first two).
void SSSCRS(CChr tag, int32_t nstmt, int32_t unit, bool firstpass, StatementRun& run, Chr err);

}  // namespace qm
