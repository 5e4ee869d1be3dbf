// The log file named on the command line, made in a Command-file run once
// its inputs are known, beside the outputs the Command file names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm {

// The outputs a Command file names (its Solution file, named or the
// Command file's own root, and the files beside it, the accuracy log among
// them; its Display file; its updated data files and the intermediate
// versions under every root the binder takes; its saved Equations, BCV,
// Environment, LU, CVL and SUI files; its Closure Information and SVI files;
// the new files of its extra FILE statements), noted as planned outputs for
// as long as the object lives: the
// log made meanwhile (the one named on the command line, open_deferred_log,
// or by the Command file's "log file" statement, ZVOPCF) is refused under
// one of their names ("E-Unable to open log file"), as under an input's,
// before anything is replaced.  The log had replaced such a file (the
// results of an earlier run), after which the run failed opening it.  The
// notes go with the object, for the set-up to open those files.
// What the run makes, for the check below.
struct OutputsMade {
  bool simulation = false;          // it simulates (Solution file, updated data, saved files)
  bool displays = false;            // it makes a Display file
  bool equations = false;           // it builds equations (its Equations file, when named)
  bool final_updates = false;       // it writes its final updated data (not NUD)
  bool sui = false;                 // "SUI = yes": it saves formula(initial) data
  bool svi = false;                 // it writes its SVI file
  bool closure = false;             // it sets up a closure (its Closure Information file)
  int32_t data_files = 0;           // the model's logical files (some new: a REPORT)
};

// Refuses a Command file that names one file as two of the outputs the run
// makes (its Display file as its Solution file or an updated data file, an
// extra file as a saved file, ...), before any output is opened: the later
// refusal ("it is open in this run") came after the first of them had
// replaced the file, the results of an earlier run.  Only outputs the run
// makes count (a file it is not asked for, or does not write in this kind
// of run, is no clash).  "E-One file named as two outputs", the file and
// both roles said.
void refuse_outputs_named_twice(const OutputsMade& run, Chr err);

// Refuses a log named on the command line, made at the start (no file had
// its name), under the name of an output the Command file names, read once
// the planned outputs are noted: the run went on to make the set-up's
// outputs over an earlier run's and failed only at that output's open ("it
// is open in this run").  The log stays the run's log and tells why.
// "E-One file named as two outputs".
void refuse_log_named_as_output(Chr err);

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
