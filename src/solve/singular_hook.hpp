// A hook through which a test makes the solve meet what no small data base
// gives it naturally: the left-hand side of a later step found numerically
// singular.  Set before the run (in the child process a run test starts);
// never set by the program itself.  Single-threaded, like the program.
#pragma once

#include <cstdint>

namespace qm::solve_hook {

// The next `count` decompositions of a step numbered `step` (the step
// within its pass) with the MA48 family report the matrix numerically
// singular, of rank one less than its order, as the factorisation of a
// singular matrix does.
void make_singular(int32_t step, int32_t count);

// Whether the decomposition of a step numbered `step` is to be found
// singular; each true answer uses up one of the counted decompositions.
bool take_singular(int32_t step);

}  // namespace qm::solve_hook
