// Stand-in for the run-level words of the main program that the linear
// solve of a step reads and writes, until the main program's step loop
// keeps them itself.
//
//   LHSSNG   1 when the LHS of the step was found structurally or
//            numerically singular (FXIFLG sets it; the main program clears
//            it at each step and reads it when it decides on a redo)
//   NBDEQT   the run's total of equations not satisfied accurately: 0 at
//            the start of the run, raised by FXRSID, read by FXRENS
//   MINNZ, MINNZ1  the largest MMNZ and MMNZ1 any decomposition of the
//            run needed (ZVSIM5 raises both), printed as advice at the end
#pragma once

#include <cstdint>

namespace qm::step_words {

inline int32_t LHSSNG = 0;
inline int32_t NBDEQT = 0;
inline int32_t MINNZ = 1;
inline int32_t MINNZ1 = 1;

// The words as at the start of a run (tests, and a run that starts afresh).
inline void reset_step_words() {
  LHSSNG = 0;
  NBDEQT = 0;
  MINNZ = 1;
  MINNZ1 = 1;
}

}  // namespace qm::step_words
