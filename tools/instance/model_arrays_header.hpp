// The text of src/model/generated/model_arrays.hpp, made from the
// catalogue (model/catalogue.hpp): the storage of the model's coefficients
// (module QM4471_C1) and update arrays (module QM4471_U1), and the table by
// coefficient number through which the select-by-number routines reach
// them.  The model tests compare the file with this text, and rewrite it
// when QM_WRITE_GENERATED=1 is set.
#pragma once

#include <string>

namespace qm::instance {

std::string model_arrays_header();

}  // namespace qm::instance
