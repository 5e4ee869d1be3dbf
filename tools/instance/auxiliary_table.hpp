// The Auxiliary Table file qm4471.axt: a Header Array file with every
// model table the program reads at its preparation (docs/INSTANCE.md,
// section 9).
#pragma once

#include <string>

#include "runctl/errstr.hpp"

namespace qm::instance {

// Writes the Auxiliary Table file at path; the file layer must be set up
// (output_setup).
void write_auxiliary_table(const std::string& path, Chr err);

}  // namespace qm::instance
