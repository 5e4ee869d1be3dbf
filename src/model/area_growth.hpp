// Growing a shared area on demand while keeping its contents: the element
// names STEL (JVINC3), the coefficient working memory RCMEM and ICMEM
// (JVINC4) and the subset maps SSMP (JVINC6).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Grows the area whose length variable is named dname to at least needed
// elements.
//
//   needed  in   the length the caller needs; not above curval: nothing is
//                done or checked
//   curval  in   the area's current length: every caller passes the length
//                variable itself (MMEL, DRCMEM, DICMEM or DSSMP)
//   dname   in   "MMEL", "DRCMEM", "DICMEM" or "DSSMP" (trailing blanks
//                ignored)
//   err     out  blank on success, or:
//                "E-Unexpected DNAME '<dname>'" (banner)
//                "E-curval/<name> problem" (curval is not the length; banner;
//                the area untouched)
//                "E-Insufficient memory" (the temporary copy; area untouched)
//                the allocator's error (the old contents are lost)
//                "E-Deallocation error" (the temporary copy could not be freed)
//
// The new length is max(needed, 3 curval / 2); the area is reallocated by
// its allocator with "d" (RCMEM and ICMEM then hold the fill), and its
// first curval elements get their old values back.  No caller may keep a
// position inside the area across the call: the area moves.
void ZVINCP(int32_t needed, int32_t curval, CChr dname, Chr err);

}  // namespace qm
