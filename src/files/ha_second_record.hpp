// The second record of every array of a Header Array file, as the readers
// of arrays read it:
//
//   tag "    " (4) | type (2) | storage "FULL" (4) | long name (70) |
//   number of dimensions n (4-byte integer) | n dimensions (4-byte integers)
//
// The types are "1C" (strings: number of strings, string length), "2I" and
// "2R" (matrices: rows, columns), "RE" and "RL" (real arrays of up to seven
// dimensions, written with seven sizes).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads the second record at the current position of unit into type (2
// characters), storage (4) and long name (70), n := its number of
// dimensions and dims(1 ... min(n, listsize)) := its first dimensions (the
// other entries of dims are left as they were; the rest of the record is
// stepped over).  Checks the tag, 1 <= n <= listsize and, by type, the
// storage and the dimensions; the file is left after the record.
void RDR2HA(int32_t unit, Chr type, Chr storage, int32_t listsize, int32_t& ndim, int32_t* dims,
            Chr longname, Chr err);

}  // namespace qm
