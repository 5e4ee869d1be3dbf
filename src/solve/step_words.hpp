// The run words of the main program that the linear solve of a step sets
// and the main program reads.  They are kept here, as a module table of
// the solve, because the solve routines that raise them (the failure
// flags, the residual checks, the decompositions) are called deep inside
// the step solve and the solve library does not see the main program's
// run state.
//
// | word | meaning | reset | set | read |
// |---|---|---|---|---|
// | LHSSNG | 1 when the LHS of the step was found structurally or numerically singular | 0 before every solve (the main program's solve phase, which copies it into its run state's LHSSNG, cleared at each step head) | FXIFLG | the main program: the redo decision, the complementarity report and the run end |
// | NBDEQT | the run's total of equations not satisfied accurately | 0 at the start of the run (reset_step_words) | FXRSID | FXRENS at the end of the run |
// | MINNZ, MINNZ1 | the largest MMNZ and MMNZ1 any decomposition of the run needed | 1 at the start of the run (reset_step_words) | the decomposition stage, ZVSIM5, the LU file | the end of the run ("Minimum values for successful completion") |
#pragma once

#include <cstdint>

namespace qm::step_words {

inline int32_t LHSSNG = 0;
inline int32_t NBDEQT = 0;
inline int32_t MINNZ = 1;
inline int32_t MINNZ1 = 1;

// The words as at the start of a run.
inline void reset_step_words() {
  LHSSNG = 0;
  NBDEQT = 0;
  MINNZ = 1;
  MINNZ1 = 1;
}

}  // namespace qm::step_words
