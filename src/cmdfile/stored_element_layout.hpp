// The element-name fields of ArgumentTables (STELST, NELEM) for a run's
// sets.  The argument readers (CLCMPA) take a set whose status is "k" to
// have its names right after those of the "k" sets before it.  The run's
// sets keep their names in set order from ELAD(s) on whatever their status
// from the Auxiliary Table file (names read at run time are in place while
// the status still says "u"), so a set with ELAD(s) > 0 and names counts as
// "k" and stores the room up to the next such set.  Names not laid out from
// place 1 on in set order are not offered: every set "u", and an element
// argument is then reported as not an element of its set.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

// | arg | meaning |
// |---|---|
// | MMNST, NUMST | sets allocated, in use |
// | ELAD, SSZ | (1..NUMST, pointers to entry 1) first place in STEL of each set's names (0 none); sizes |
// | status | (out) allocated 1..max(MMNST,1), 1 character: "k" names in place, "u" not |
// | stored | (out) allocated 1..max(MMNST,1): names stored for each "k" set |
void lay_out_stored_elements(int32_t MMNST, int32_t NUMST, const int32_t* ELAD, const int32_t* SSZ,
                             CharArray& status, Array<int32_t>& stored);

}  // namespace qm
