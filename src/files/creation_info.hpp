// Creation information, time stamps and history.
//
// Creation information: three 70-character fields, blank-padded: the
// creating program's identification text, the release text of the suite's
// routines and the time and date of creation ("at 14:05:09 on 07-MAR-2005").
// Its stored form by file kind:
//
//   "header"       arrays "XXCR" (2 strings of 70: identification, release)
//                  and "XXCD" (1 string of 70: time and date), both with the
//                  long name "CREATION INFORMATION"
//   "unformatted"  record "CREI", then a record of four blanks and the three
//                  fields (214 bytes; the older form without the time and
//                  date, 144 bytes, is still read)
//   "formatted"    lines "CREI", the identification, the release
//   "print"        four comment lines through the message formatter
//
// Time stamp: a 40-character text under a 4-character header ("1C" array of
// one string in a binary file; a header line and a stamp line in a text
// file).  History: the "1C" array "XXHS" of 60-character lines.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Writes the creation information into the file just opened on unit, at
// its position; kind "header", "formatted", "unformatted" or "print" (any
// case).  The time and date come from the run's clock.
void WRCREF(int32_t unit, CChr ident, CChr kind, Chr err);

// Reads the creation information of an existing file just opened on unit
// (kind as for WRCREF, "print" excluded) and, when report is true, reports
// it on reportunit (0: the terminal).  A file without creation information
// is no error.  A binary or text file is left after its creation records
// (at its start when it has none); a Header Array file is read only when
// report is true.
void RCREPW(int32_t unit, CChr kind, bool report, int32_t reportunit, Chr err);

// Writes a 40-character time stamp at header with the long name; form
// "unformatted" or "formatted" (exact lower case).
void WRTMDT(int32_t unit, CChr form, CChr stamp, CChr header, CChr longname, Chr err);

// Finds and reads a time stamp: found, the stamp (a 40-character field)
// and the long name; before the search the stamp is "??" and the long name
// "?".  A binary file is searched by the exact header (4 characters); a text
// file for a whole line equal to the header, once from its start.
void RDTMDT(int32_t unit, CChr form, CChr header, bool& found, Chr stamp, Chr longname, Chr err);

// Writes lines(1 ... nlines) of an array of 60-character lines (capacity
// fields) as the history array "XXHS".
void WRHIST(int32_t unit, int32_t capacity, const CharArray& lines, int32_t nlines, Chr err);

}  // namespace qm
