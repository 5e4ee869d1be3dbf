// Stand-in for the complementarity run words until the complementarity
// set-up and runs are built: the words the shock partition reads.  Their
// owner (the complementarity runs) replaces this header by its own module
// and sets them; here they keep the values of a run without
// complementarities.
//
//   CPVRSL  nonzero during the accurate run of a simulation with
//           complementarities
//   CPCASE  nonzero during its approximate run
//   CPSLEN  length of the current step of the approximate run, a fraction
//           of the subinterval
//   CPDONE  fraction of the subinterval of the approximate run completed
//           before this step
#pragma once

#include <cstdint>

namespace qm::CPRUNW {

inline int32_t CPVRSL = 0;
inline int32_t CPCASE = 0;
inline double CPSLEN = 1.0;
inline double CPDONE = 0.0;

// The words of a run without complementarities (tests).
inline void reset_complementarity_words() {
  CPVRSL = 0;
  CPCASE = 0;
  CPSLEN = 1.0;
  CPDONE = 0.0;
}

}  // namespace qm::CPRUNW
