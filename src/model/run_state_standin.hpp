// Stand-in for the run-wide words of the main program that the set and
// subset builders read, until the main program's run state holds them:
// its owner points these names at its own words and deletes this file.
#pragma once

namespace qm::run_state_standin {

// The preliminary-step flag: set while step 0 of the first pass runs.
inline bool PRELST = false;

}  // namespace qm::run_state_standin
