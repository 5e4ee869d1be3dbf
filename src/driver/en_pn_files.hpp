// The EN and PN work files: one blocked real vector of ZPCOL values per
// solution column (tag four blanks, records of at most KQBNF1("mmrlr")
// words), in the order the extrapolation cycle handles the columns (2, 3,
// ..., NSUBTO+1, then 1).  The PN work file holds each column's results at
// the start of the current subinterval, the EN work file those at its end.
// Both are opened by the run's files (when NSUBTO > 0 and the run has
// several subintervals or automatic accuracy) and deleted at its end.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVCEPS: prepares the PN work file for the extrapolation of a subinterval.
//   MBNCOL   in   allocated length of PNDSOL
//   PNDSOL   --   transfer buffer (zeros after the first subinterval's call)
//   ENSUN, PNSUN    in   units of the EN and PN work files
//   ENUSE, PNUSE    in   their in-use switches
//   ZPCOL, NSUBTO   in   values per vector; subtotals (NSUBTO+1 vectors)
//   AUTOAC   in   automatic-accuracy switch of the caller
//   ACCEPTED in   the subinterval has been accepted
//   KSINT    in   current subinterval
// Subinterval 1 not accepted: NSUBTO+1 zero vectors.  Automatic accuracy
// and not accepted: nothing.  Otherwise the EN work file is copied into
// the PN work file.  Errors: a file not in use "E - ENSUN,PNSUN not open";
// read errors of the blocked-record reader.
void ZVCEPS(int32_t MBNCOL, float* PNDSOL, int32_t ENSUN, int32_t PNSUN, bool ENUSE, bool PNUSE,
            int32_t ZPCOL, int32_t NSUBTO, bool AUTOAC, bool ACCEPTED, int32_t KSINT, Chr err);

}  // namespace qm
