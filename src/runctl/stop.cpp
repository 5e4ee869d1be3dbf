// TEMPORARY FORM OF KQSTOP: only the code line and the exit status.  The
// full stop of a run (pending reports, the completion line and the warning
// summary, the log and report files) replaces this file.
#include "runctl/stop.hpp"

#include "runctl/errstr.hpp"
#include "runctl/line_output.hpp"
#include "runctl/platform.hpp"

namespace qm {

// TEMPORARY FORM: writes the error string's code line to the terminal and
// ends the process, status 1 after a fatal error, 0 otherwise.
void KQSTOP(Chr err) {
  KQTOWE("t", 0, "x", err);
  platform::exit_process(isfatal(err) ? 1 : 0);
}

}  // namespace qm
