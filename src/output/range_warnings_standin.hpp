// Stand-in for the reset of the warning limits and counts that the option
// stage makes just before the simulation (its owner is the run-option
// record's code); the range tests and their tests use it until that reset
// is built.
#pragma once

#include "cmdfile/run_options.hpp"

namespace qm {

// The range-check counts RWCNTI, RWCNTU, RWCNTE and the assertion-warning
// count ASWCNT to 0, their limits RWMAXI, RWMAXU, RWMAXE, ASWMAX to 5.
void ZVIRWA(RunOptions& o);

}  // namespace qm
