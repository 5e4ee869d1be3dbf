// The element names of the sets whose elements were known when the program
// was generated travel from the Auxiliary Statement file (block "BFE ")
// through a scratch file into STEL (JVINC3): ZVRFE, right after the model
// tables are read, gives every such set its place and writes its names to
// the scratch file; ZVTEM, once the extra statements have been processed
// (they may add sets), allocates STEL at exactly the count of names and
// reads them back.
//
// The "BFE " block: one record (tag, name c12) for each element of each set
// whose STELST is "f", sets in order of their numbers, SZUB(s) records per
// set.
//
// The scratch file: direct access, records of 12 bytes, record k the name of
// place k of STEL.  Its name is the Command file's name with ".el2" in
// place of a final ".cmf" (any case; the name longer than 4 characters),
// otherwise a temporary name (KQTMPN, suffix ".el2").  The file is created
// exclusively: when a file of the Command-file name exists, it is left
// alone and the temporary name is used.  It exists only between ZVRFE and
// ZVTEM; on a failure it stays on disk.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The most element names the sets of a run may have together: every name
// is held in STEL (12 bytes) and on the scratch file, and is written with
// the sets to the run's files.  10^8 names (1.2 GB of names) is far beyond
// the sets of any model; a set that would take the names past it is
// refused with a user's message before its names are written (the extra
// SET checker, the run-time set builder ZVST).
inline constexpr int64_t kMaxElementNames = 100000000;

// Places the fixed element names and writes them to the scratch file.
//
//   AXSUN   in      unit of the Auxiliary Statement file
//   MMNST, NUMST    in  allocated and used sets (NUMST <= MMNST)
//   STELST  in      (MMNST) *1 element status; "f": names in "BFE "
//   ELAD    in/out  (MMNST) a set with status "f" starts at the count + 1,
//                   every other set gets 0
//   SZUB    in      (MMNST) size of each set
//   NELUSE  out     the names-in-use count: places of STEL handed out
//   ELUN    out     the scratch unit (taken from the unit pool)
//
// Errors: "E-EL2UN not open"; POSFIL's (no "BFE "); "E--READ ERROR" and
// "E--END OF FILE DURING READ" in the block; the record writes'; "E-Damaged
// Auxiliary Table file" for a fixed set with a negative size or more names
// than STEL can hold.  Origin lines "ZVRFE ".
void ZVRFE(int32_t AXSUN, int32_t MMNST, int32_t NUMST, const CharArray& STELST,
           Array<int32_t>& ELAD, const Array<int32_t>& SZUB, int32_t& NELUSE, int32_t& ELUN,
           Chr err);

// Allocates STEL with the names-in-use count (ALLEL "p"; at least 1 place),
// reads the NELUSE names back from the scratch file, deletes the file and
// gives its unit back to the pool (ELUN := 0).  Origin lines "ZVTEM ".
void ZVTEM(int32_t NELUSE, int32_t& ELUN, Chr err);

}  // namespace qm
