// The two line writers in which all text output of the program ends, the
// width query of a unit and the run's warning counter.
//
//   destination  "t" terminal, "f" the unit, "u" the unit (the terminal for
//                unit 0), "b" terminal and unit (KQTOW only)
//   line mode    "x" one blank column before the text, "a" the text as is
//
// Trailing blanks are never written; an all-blank text is one blank.
// Terminal lines are copied to the log file or replaced by it as the log
// mode of the run-control string says.
#pragma once

#include <cstdint>

#include "runctl/errors.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Writes one line, checking the width of the unit (and of the log file)
// and reporting write failures through the error string.
void KQTOW(CChr dest, int32_t unit, CChr mode, CChr text, Chr err);

// Writes one line without any check and without an error string: for the
// error routines and the error paths, where a second failure must not
// start another report.  Unit 0 is the second console stream.  Returns the
// file layer's status of the line's write to a unit (0, or the file
// system's error number), for a caller that must know whether a record
// such as the log took it; 0 for the terminal alone.
int32_t KQTOWE(CChr dest, int32_t unit, CChr mode, CChr text);

// Whether KQTOW has reported a failed write to the file now on the unit:
// the unit takes no write after a failed one, so every later line to it
// fails the same way (a full log, for the rest of the run) and is not
// reported again; the error code is set all the same.
bool write_failure_reported(int32_t unit);

// The line width of a unit of the unit pool.
void KQWIDE(int32_t unit, int32_t& width, Chr err);

// The warning count: "st" sets it to `count`, "in" adds `count`, "hm"
// returns it in `count`; any other action does nothing.
void KQWRN(CChr action, int32_t& count);
// The same for a count given as a value ("st" and "in"); "hm" has nowhere
// to put its answer here and does nothing.
void KQWRN(CChr action, const int32_t& count);

}  // namespace qm
