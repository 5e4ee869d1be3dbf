// The store after the equation groups of a step: every entry in memory, and
// room for the factorisation when the run solves the equations.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Makes module ZVMNZ hold all EQNZ entries in memory.
//   simulating  the run solves the equations: afterwards both capacities are
//               at least 2 EQNZ + margin (ALLMNZ "e" may give more)
//   margin      NROW of the condensed system
//   spillunit   the spill file, positioned after the records spilled in
//               this step
//   ndebg, DEBG the debug options (95: memory reports around the growth)
// The entries keep the order in which the equations made them (those held
// in memory, then the spilled ones), whatever the store's size was.
// The store grows through the spill file (written, rewound, read back), so
// no second copy is held in memory.  Errors: write "E-WRITE ERROR", read
// "E-Read error" or "E--END OF FILE DURING READ", and those of ALLMNZ.
void ZVCMNZ(bool simulating, int32_t margin, int32_t spillunit, int32_t ndebg, Arr<int32_t> DEBG,
            Chr err);

}  // namespace qm
