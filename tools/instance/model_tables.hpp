// The generator's view of the model's facts: the program's own catalogue
// (model/catalogue.hpp), named in the generator's namespace so that the
// generator and the program can never hold two copies.
#pragma once

#include "model/catalogue.hpp"

namespace qm::instance {
using namespace qm::catalogue;
}  // namespace qm::instance
