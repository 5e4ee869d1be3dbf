// The last steps of the normal end of a run: the program's own files are
// closed (ZVCMF, then the EXS file), the warning about equations not well
// satisfied (FXRENS), the memory report (KQHMEM), and what the stop
// (KQSTOP) is given.  Each callee has an error string of its own, so that
// one failing does not keep the next from running; the first error left
// decides the exit status.  A run solved with modified equations after a
// structurally singular left-hand side ends here too: its files are
// complete and kept, and it ends with "E-LHS Structurally Singular" (exit
// status 1) as an error of the main program's own.
#pragma once

#include "runctl/errstr.hpp"

namespace qm {

struct RunEndCalls {
  virtual ~RunEndCalls() = default;
  virtual void close_files(Chr err) = 0;     // ZVCMF and the EXS file
  virtual void warn_equations(Chr err) = 0;  // FXRENS
  virtual void memory_report(Chr err) = 0;   // KQHMEM "at the end"
  // The origin lines of an error the main program raises itself (KQLFRP
  // when the log is not settled, PERETM "Main Program").
  virtual void origin(Chr err) = 0;
};

struct RunEndWords {
  bool DOSIM = false, WARNEQ = false;
  bool MEMREP = false;  // debug option 95
  bool SNGMOD = false;
};

// err in: what the end-of-run reports left (blank or a warning); out: what
// KQSTOP is to be given.
void close_run(const RunEndWords& w, RunEndCalls& c, Chr err);

}  // namespace qm
