// One record of an unformatted direct-access scratch file as text: the
// record routines behind the text-block actions that pass lines through a
// direct-access file (one line per record).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads record `recno` of the direct-access file on unit into text, as many
// bytes as the text field is long.  A failed read (a record beyond the end
// of the file included) names the record, makes the read-error report
// ("E-Read error") and the origin lines.
void ZPGTRC(int32_t unit, int32_t recno, Chr text, Chr err);

// Writes the whole text field as record `recno` of the direct-access file
// on unit (a field shorter than the record length leaves the rest of the
// record zero).  A failed write names the record and makes the write-error
// report.
void ZPPTRC(int32_t unit, int32_t recno, CChr text, Chr err);

}  // namespace qm
