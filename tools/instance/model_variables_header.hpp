// The text of src/model/generated/model_variables.hpp, made from the
// catalogue (model/catalogue.hpp): the storage of the model's variables and
// of the results array (module QM4471_V1), and the table by variable number
// through which the select-by-number routines reach them.  The model tests
// compare the file with this text, and rewrite it when QM_WRITE_GENERATED=1
// is set.
#pragma once

#include <string>

namespace qm::instance {

std::string model_variables_header();

}  // namespace qm::instance
