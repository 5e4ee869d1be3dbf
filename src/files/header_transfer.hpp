// Copying one array from a Header Array file to another.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Copies the array at header (4 characters, found without regard to case;
// missing is fatal) from the Header Array file on src to the current
// position of the one on dst: same type, long name, sizes and values, and
// for "RE" the same set and element information.  The array is read whole
// into a shared work array (IWORK "2I", RWORK "2R", "RL", "RE", CWORK
// "1C") and written again by the writer of its type, under the header as
// the source file stores it ("RL": as the caller gives it).  src is left
// after the copied array.  Sizes that need more data than the source file
// holds are refused before anything is allocated.
void KQTRHD(CChr header, int32_t src, int32_t dst, Chr err);

}  // namespace qm
