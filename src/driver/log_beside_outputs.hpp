// The log file named on the command line, made in a Command-file run once
// its inputs are known, beside the outputs the Command file names.
#pragma once

#include "runctl/errstr.hpp"

namespace qm {

// open_deferred_log with the outputs the Command file names (its Solution
// file and the files beside it, its Display file, its updated data files)
// noted as planned outputs while the log is made: a log named as one of
// them is refused ("E-Unable to open log file"), as one named as an input
// is, before anything is replaced.  The log had replaced such a file (the
// results of an earlier run), after which the run failed opening it.  The
// notes are forgotten again, for the set-up to open those files.
void open_log_beside_outputs(Chr err);

}  // namespace qm
