// One file named as two of the outputs a run makes: the outputs a Command
// file names, kept before the option statements are taken, and the check
// the set-up makes of them once the method is settled, before any output
// is opened.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm {

// The outputs a Command file names, each with its role: its Solution file
// (named or the Command file's own root) and the files beside it, the
// accuracy log among them; its Display file; its updated data files and the
// intermediate versions under every root the binder takes; its saved
// Equations, BCV, Environment, LU, CVL and SUI files; its Closure
// Information and SVI files; the new files of its extra FILE statements.
using NamedOutputs = std::vector<std::pair<std::string, std::string>>;

namespace NAMEDOUT {
// The outputs as the Command file named them before the option statements
// were taken (the Closure Information and SVI files' statements are taken
// then, and a later look would not find them).
inline NamedOutputs KEPT;
}  // namespace NAMEDOUT

// Looks the outputs up in the Command file and keeps them (NAMEDOUT::KEPT).
const NamedOutputs& keep_command_file_outputs();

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
  bool gragg_step_versions = false; // the model's Gragg steps use versions 3 and 4
  // Settled with the method (ZVONDF, which has taken their statements):
  bool automatic_accuracy = false;  // under automatic accuracy (its AAL file)
  bool extrapolates = false;        // it extrapolates (its XAC file, when asked for)
  bool multi_step = false;          // more than one step: intermediate versions of its updated data
};

// Refuses a Command file that names one file as two of the outputs the run
// makes (its Display file as its Solution file or an updated data file, an
// extra file as a saved file, a new data file as an intermediate version,
// ...), before any output is opened: the later refusal ("it is open in this
// run", "E-File name conflict") came after the first of them had replaced
// the file, the results of an earlier run.  Only outputs the run makes
// count (a file it is not asked for, or does not write in this kind of
// run, is no clash).  "E-One file named as two outputs", the file and both
// roles said.
void refuse_outputs_named_twice(const OutputsMade& run, Chr err);

}  // namespace qm
