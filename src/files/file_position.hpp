// Positioning and closing files: close with keep or delete, stand at the end
// of a sequential file, backspace, rewind and the end-of-file record.  Each
// routine reports a failure in the same way (unit number, status value, the
// unit's description and the platform's text for the status).  Closing and
// rewinding also work while the run is already failing: the error exit
// closes every file it has open.
//
// Unformatted files are positioned by the record layer (records::), text
// files line by line.  None of these routines takes a unit from the unit
// pool or gives one back; the callers do that.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Closes the unit; status "keep" or "delete" (lower case, blank-padded
// comparison).  During a fatal error any other status closes with keep and
// a failed close is silent, but a file to delete that could not be deleted
// is named (say_not_deleted).  A converted copy of a file (layout_conversion)
// open on the unit is removed as it is closed.
void CLFILE(int32_t unit, CChr status, Chr err);
// On the terminal (and the log): the file `name`, which was to be deleted,
// could not be (st: the system's error number), so that a failed run's
// incomplete output is not left under its name without a word.
void say_not_deleted(const std::string& name, int32_t st);
// Positions a sequential file after its last record: kind "header",
// "formatted" or "unformatted" (any case).  found true when that succeeded.
void ENDSEQ(int32_t unit, CChr kind, bool& found, Chr err);
// Backspaces the unit count times (0 or less: nothing).
void KQBSP(int32_t unit, int32_t count, Chr err);
// Rewinds the unit.  A unit that is not connected is left alone; a failure
// during a fatal error is silent.
void KQREW(int32_t unit, Chr err);
// Writes an end-of-file record: the file ends at the unit's position.
void KQWNDF(int32_t unit, Chr err);

}  // namespace qm
