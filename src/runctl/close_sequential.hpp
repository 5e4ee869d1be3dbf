// The usual close of a sequential file: rewind, then close with "keep" or
// "delete".
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Rewinds the unit (KQREW) and closes it (CLFILE) with status "keep" or
// "delete".  When no error was in progress and the run is not stopping, a
// failure of either is passed up at once (a file that failed to rewind is
// not closed).  While an error is in progress or the run is stopping the
// file is closed whatever happens and no trace-back line is added.  The unit
// is not given back to the unit pool: the caller does that ("end").
void CLSEQ(int32_t unit, CChr status, Chr err);

}  // namespace qm
