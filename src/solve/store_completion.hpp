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

// Gives module ZVMNZ a store of exactly n1 (EQROW) and n2 (EQCOEF, EQCOL)
// entries, its EQNZ entries kept in their order through the spill file
// (written from its start, rewound, read back); nothing when the store has
// those sizes.  The pass that writes a simulation's Equations file sizes
// its store so, as a start from that file does (its factorisation, and
// whether it finds the store too small, depend on the store's size).
// Errors: "E-Store smaller than its entries" when EQNZ exceeds n1 or n2,
// those of the spill file's writes and reads as ZVCMNZ's, and of ALLMNZ.
void size_store_as_file_start(int32_t n1, int32_t n2, int32_t spillunit, Chr err);

}  // namespace qm
