// The generator's view of the model's facts: the program's own catalogue
// (model/catalogue.hpp), named in the generator's namespace so that the
// generator and the program can never hold two copies.
#pragma once

#include <cstdint>
#include <vector>

#include "model/catalogue.hpp"

namespace qm::instance {
using namespace qm::catalogue;

// The coefficients a run that builds equations must compute, listed in
// "CSMV" under variable 1 (qo, whose column every equations run builds):
// every coefficient with CSNU "y".  A run that simulates requires them
// through CSNU; a run that only writes the Equations file (it writes a new
// BCV file, so CSNU is not consulted) requires them only through the
// needed variables' CSMV entries.
inline std::vector<int32_t> equation_coefficients() {
  std::vector<int32_t> c;
  for (int32_t k = 1; k <= kNumCoef; ++k)
    if (needed_in_simulation(k)) c.push_back(k);
  return c;
}
inline int32_t csmv_length() { return static_cast<int32_t>(equation_coefficients().size()); }
}  // namespace qm::instance
