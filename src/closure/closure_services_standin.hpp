// Stand-in for the closure editor (ENMOD) that the closure driver calls,
// until its own build lands.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The closure editor stand-in: prints that editing is not available here and
// abandons the closure (valid := false).
void ENMOD(bool& valid, Chr err);

}  // namespace qm
