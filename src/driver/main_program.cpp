// The main program.  It starts the run-control services, settles the log
// file and stops the run; every other stage of the run comes between the
// start-up and the log's settling as it is built.
#include "driver/main_program.hpp"

#include "driver/program_identity.hpp"
#include "runctl/errstr.hpp"
#include "runctl/log_file.hpp"
#include "runctl/startup.hpp"
#include "runctl/stop.hpp"

namespace qm {
namespace {

// The run-state words of the main program that decide the error exit.
struct RunState {
  // The log file is settled: the error exit writes no log-file entry of
  // the report file then.
  bool LOGSET = false;
  // The temporary log of the start-up is still the log, and whether to
  // keep it when no log file is chosen.
  bool TMPLOG = true;
  bool KEEPTL = false;
};

// The error exit: the trace-back line of the main program, the log's entry
// of the report file while the log is not settled, then the stop.
[[noreturn]] void error_exit(RunState& s, Chr err) {
  PERET("Main Program");
  if (!s.LOGSET) KQLFRP(err);
  KQSTOP(err);
}

}  // namespace

void main_program() {
  ErrText ERRMES;
  RunState s;

  // The run-control services: defaults, command line, log, Stored-input
  // file.
  KQSTRT(driver::kIdentification, driver::kProgramKind, driver::kProgramVersion, ERRMES);
  if (isfatal(ERRMES)) error_exit(s, ERRMES);
  // A log file named on the command line has taken over the temporary log.
  if (KQBAS1::LOGCML || KQBAS1::LONCML) {
    s.LOGSET = true;
    s.TMPLOG = false;
  }

  // The temporary log becomes the log file or is deleted.
  KQTLG(s.TMPLOG, s.KEEPTL, ERRMES);
  if (isfatal(ERRMES)) error_exit(s, ERRMES);
  s.LOGSET = true;

  KQSTOP(ERRMES);
}

}  // namespace qm
