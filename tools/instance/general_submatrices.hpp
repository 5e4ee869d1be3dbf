// The block BEQS of the Auxiliary Statement file: one marker record and
// one description record for each general submatrix of the six equation
// groups, in the order in which the group routines call the general
// submatrix routine (docs/INSTANCE.md, section 8.6).
#pragma once

#include <vector>

#include "auxiliary_statements.hpp"

namespace qm::instance {

// Appends the block (its header record and its records) to out.
void general_submatrix_records(std::vector<RecordBytes>& out);

}  // namespace qm::instance
