// The log file named on the command line, made in a Command-file run once
// its inputs are known, beside the outputs the Command file names.
#pragma once

#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm {

// Refuses a log named on the command line, made at the start (no file had
// its name), under the name of an output the Command file names, read once
// the planned outputs are noted: the run went on to make the set-up's
// outputs over an earlier run's and failed only at that output's open ("it
// is open in this run").  The log stays the run's log and tells why.
// "E-One file named as two outputs".
void refuse_log_named_as_output(Chr err);

// The outputs a Command file names (keep_command_file_outputs,
// output/outputs_named_twice.hpp), noted as planned outputs for as long as
// the object lives: the log made meanwhile (the one named on the command
// line, open_deferred_log, or by the Command file's "log file" statement,
// ZVOPCF) is refused under one of their names ("E-Unable to open log
// file"), as under an input's, before anything is replaced.  The log had
// replaced such a file (the results of an earlier run), after which the run
// failed opening it.  The notes go with the object, for the set-up to open
// those files.
class OutputsPlannedForTheLog {
public:
  OutputsPlannedForTheLog();
  ~OutputsPlannedForTheLog();
  OutputsPlannedForTheLog(const OutputsPlannedForTheLog&) = delete;
  OutputsPlannedForTheLog& operator=(const OutputsPlannedForTheLog&) = delete;

private:
  std::vector<std::string> names_;
};

}  // namespace qm
