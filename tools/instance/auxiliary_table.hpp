// The Auxiliary Table file qm4471.axt: a Header Array file with every
// model table the program reads at its preparation (docs/INSTANCE.md,
// section 9).
#pragma once

#include <set>
#include <string>

#include "runctl/errstr.hpp"

namespace qm::instance {

// Writes the Auxiliary Table file at path; the file layer must be set up
// (output_setup).  The arrays whose headers are in `omit` are left out (a
// damaged file for the tests of its readers).
void write_auxiliary_table(const std::string& path, Chr err, const std::set<std::string>& omit = {});

}  // namespace qm::instance
