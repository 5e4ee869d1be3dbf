// Stand-in for the main program's preliminary-step switch, until the main
// program's start-up sets its own: when off, the SET checker reserves
// element records for sets of status "C" and "i" too.  Off here, as in a
// run that is not a preliminary step.
#pragma once

namespace qm::prelim_standin {
inline bool PRELIMINARY_STEP = false;
}  // namespace qm::prelim_standin
