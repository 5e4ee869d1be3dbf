// Stand-in for the main program's loop over the EXS file's actions, which
// is still to come: while PRESENT is false, a pass that wrote actions ends
// the run ("E-Extra statement not carried out", exit status 1) rather than
// let it finish without them.  The main program's EXS loop sets it (or
// removes this file) when it lands; tests of the pass set it themselves.
#pragma once

namespace qm::exs_executor_standin {

inline bool PRESENT = false;

}  // namespace qm::exs_executor_standin
