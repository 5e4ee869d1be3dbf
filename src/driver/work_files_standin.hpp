// Stand-in for the preparation of the PN work file, until the pass-results
// work files are built in their own place (this file and its .cpp are then
// removed and the real routine takes the same arguments).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// Prepares the PN work file (the results of every solution column at the
// start of the coming subinterval):
//   KSINT 1 and not accepted   PNDSOL := 0 and NSUBTO+1 zero vectors written
//   autoac and not accepted    nothing
//   otherwise                  the NSUBTO+1 vectors of the EN work file copied
// PNDSOL(1..MBNCOL) is the transfer buffer.  Either file not in use:
// "E - ENSUN,PNSUN not open".
void ZVCEPS(int32_t MBNCOL, Arr<float> PNDSOL, int32_t ENSUN, int32_t PNSUN, bool enuse,
            bool pnuse, int32_t ZPCOL, int32_t NSUBTO, bool autoac, bool accepted, int32_t KSINT,
            Chr err);

}  // namespace qm
