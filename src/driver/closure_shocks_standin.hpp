// Stand-in of the subtotal counter, until its owner builds it: it only
// looks at the first words of the statements not yet taken (nothing is
// taken, nothing is checked).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"

namespace qm {

// NSUBTO: the "subtotal" statements (0 without a simulation or a Command
// file).
void ZVCSBT(bool CMFON, bool DOSIM, int32_t& NSUBTO, Chr err);

}  // namespace qm
