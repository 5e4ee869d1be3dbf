// The log file: a copy of everything the run writes to the terminal.
//
// Its name is known only once the command line and the basic options have
// been read, yet the lines printed before then belong in it too.  So the
// start-up opens a temporary log at once (KQTLOG) and every terminal line
// is copied to it.  When a log file is chosen, the temporary log is copied
// into it up to a marker line and deleted (KQPLOG); when none is chosen,
// the temporary log is deleted at the end of option processing, unless the
// user asked to keep it (KQTLG).  KQLFRP names the log in the report file.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The line that marks the end of the temporary log while it is copied.
inline constexpr const char* kLogMarker = "$$$XYXYXY$$$";

// Opens the temporary log (a new file with a temporary name and the suffix
// ".log", created exclusively) on a unit of the pool, makes it the log
// (mode "b") and writes the log header with the identification line.  When
// every temporary name is taken, the oldest log that an earlier run of the
// program left under one of them is replaced (and the run says so); when
// there is none, the run is told which files to remove: "E-Unable to open
// temporary log file".
void KQTLOG(CChr identification, Chr err);

// The heading of a log file on unit: when it was created, by the program
// of the identification line and with which release of the routines.  A
// failure is traced back under routine (the caller's name).
void log_heading(int32_t unit, CChr identification, CChr routine, Chr err);

// Copies the temporary log, which must be the log at the moment, into the
// chosen log file on logunit (already open for writing), then deletes it.
void KQPLOG(int32_t logunit, Chr err);

// Ends the temporary log after option processing when it is still the log
// (tmplog): deletes it and turns logging off, or, with keep, leaves it as
// the run's log.  tmplog is cleared.  Then the "Log file" entry of the
// report file (KQLFRP).
void KQTLG(bool& tmplog, bool keep, Chr err);

// The "Log file" entry of the report file, when a report file and a log
// are in use.  During an error exit (an error already in the error string,
// or the run stopping) it carries on over failures.
void KQLFRP(Chr err);

// The temporary log while it is still the run's log: from KQTLOG until
// KQPLOG copies it into a chosen log or KQTLG ends it.  Its unit, or 0.
int32_t temporary_log_unit();
// The user's choice to keep the temporary log (basic option "klg"), as the
// option processors record it.
void keep_temporary_log(bool keep);
bool temporary_log_kept();

}  // namespace qm
