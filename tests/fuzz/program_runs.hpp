// Whole runs of the program in a fuzzing child: a Command file of the tiny
// data base that names the input where a saved or companion file goes, run
// by the program's own main routine in the child, so that the input meets
// the readers exactly as a modeller's run meets them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fuzz_engine.hpp"

namespace qm::fuzz {

// The Auxiliary files and the tiny data base in the directory "program"
// of the run's scratch directory (made once; in the parent, from the
// harness's seeds).  Its absolute path, or "" when they could not be made.
std::string program_files();

// The start of a Command file of the tiny data base: its files, a Johansen
// simulation, the run's own files named "run".
std::string tiny_command_file_head();
// The standard closure's "exogenous" statement and "rest endogenous ;".
std::string tiny_standard_closure();

// Runs the Command file in the child (never returns).  When the run ends,
// a reader marked by a line of probes counts as reached when the run's
// output (child_terminal()) holds that line's text.
[[noreturn]] void run_program(const std::string& command_file,
                              const std::vector<std::pair<int, std::string>>& probes, Reached& reached);

}  // namespace qm::fuzz
