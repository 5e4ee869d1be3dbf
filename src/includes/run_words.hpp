// The run-wide words of the main program that the model's builders and the
// extra-statement checks read.  The main program sets them as its step
// loop moves (driver/loops.hpp: with RunState::PRELIM at every step head).
#pragma once

namespace qm::run_words {

// The preliminary-step flag: set while step 0 of the first pass runs.  The
// set and subset builders reserve their tables and maps only then; the
// SET checker of the extra statements reserves element records for sets of
// status "C" and "i" only when it is off.
inline bool PRELST = false;

}  // namespace qm::run_words
