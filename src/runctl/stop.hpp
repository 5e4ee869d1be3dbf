// The stop of a run: every run ends here, after success and after a fatal
// error alike, and nothing else ends the process.
//
// KQSTOP marks the run as stopping, reports what is still pending
// (duplicate headers, floating-point problems), closes the Stored-input
// and storing files, deletes the file named for deletion on success or on
// error, writes the completion line and the warning summary, closes the log
// file with its closing line and writes the end status into the report
// file.
#pragma once

#include "runctl/fixtext.hpp"

namespace qm {

// Ends the run: exit status 1 when the error string holds a fatal code at
// the end (a floating-point problem found here makes it fatal), 0
// otherwise.  Never returns.
[[noreturn]] void KQSTOP(Chr err);

}  // namespace qm
