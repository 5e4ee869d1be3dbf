// The example Command files of a case (docs/INSTANCE.md, section 12).
#pragma once

#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm::instance {

// The names of the Command files written for a case.
std::vector<std::string> command_file_names(const std::string& casename);
// Writes them into the directory.
void write_command_files(const std::string& casename, const std::string& dir, Chr err);

}  // namespace qm::instance
