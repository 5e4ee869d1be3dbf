// The data base of a case as Header Array files: SETDEFS (the element
// names of the ten sets, the element numbers of relations 4 and 7 and,
// where AREA has zone02, its position under ZNUM for an extra SUBSET
// statement read by numbers) and BASEDATA (the 31 data coefficients as "RE" arrays with their sets).
#pragma once

#include <string>

#include "runctl/errstr.hpp"
#include "synthetic_data.hpp"

namespace qm::instance {

// The header of the element numbers of the one-element subset {zone02} of
// AREA on SETDEFS, and that element.
inline constexpr const char* kZoneNumbersHeader = "ZNUM";
inline constexpr const char* kZoneNumbersElement = "zone02";

std::string sets_file_name(const std::string& casename);  // <case>-sets.har
std::string data_file_name(const std::string& casename);  // <case>-data.har

// Writes both files of the data base into the directory (which must
// exist); the file layer must be set up (output_setup).
void write_data_base(const DataBase& db, const std::string& dir, Chr err);

}  // namespace qm::instance
