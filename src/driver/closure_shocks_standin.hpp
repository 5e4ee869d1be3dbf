// Stand-ins of the closure, shock and subtotal readers, until their owners
// build them: they only look at the first words of the statements not yet
// taken (nothing is taken, nothing is checked).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"

namespace qm {

// HASCLS: the store holds a closure statement ("exogenous", "endogenous",
// "rest", "swap", "take"); HASSHK: a shock statement ("shock",
// "ashock", "tshock", "final_level"); HASRSH stays false.
void ZVCLOS(bool& HASCLS, bool& HASSHK, bool& HASRSH, Chr err);

}  // namespace qm
