// The example Command files of a case (docs/INSTANCE.md, section 12): a run
// of the reads, formulas, display and writes without a simulation, and a
// simulation with the standard closure.
#pragma once

#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm::instance {

// The texts: the data base's files under prefix (blank: beside the Command
// file), the run's own files named from stem.
std::string check_command_file(const std::string& casename, const std::string& prefix,
                               const std::string& stem);
std::string simulation_command_file(const std::string& casename, const std::string& prefix,
                                    const std::string& stem);

// The names of the Command files written for a case (<case>-check.cmf,
// <case>-sim.cmf), and their writing into the directory.
std::vector<std::string> command_file_names(const std::string& casename);
void write_command_files(const std::string& casename, const std::string& dir, Chr err);

}  // namespace qm::instance
