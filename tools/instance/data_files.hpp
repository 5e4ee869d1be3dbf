// The data base of a case as Header Array files: SETDEFS (the element
// names of the ten sets and the element numbers of relations 4 and 7) and
// BASEDATA (the 31 data coefficients as "RE" arrays with their sets).
#pragma once

#include <string>

#include "runctl/errstr.hpp"
#include "synthetic_data.hpp"

namespace qm::instance {

std::string sets_file_name(const std::string& casename);  // <case>-sets.har
std::string data_file_name(const std::string& casename);  // <case>-data.har

// Writes both files of the data base into the directory (which must
// exist); the file layer must be set up (output_setup).
void write_data_base(const DataBase& db, const std::string& dir, Chr err);

}  // namespace qm::instance
