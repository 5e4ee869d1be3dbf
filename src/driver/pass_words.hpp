// The words of a pass that its heading, equations, solve and end share
// (driver/pass_control.hpp), owned by the main program beside RunState.
#pragma once

#include <cstdint>

#include "runctl/fixtext.hpp"

namespace qm {

// How the solve left the pass (read by the end of the step).
enum class SolveEnd {
  update_done,   // the update ran: the end of a step follows
  no_update,     // the skip rule, the extrapolation cycle, a final cycle: the step-loop tail
  end_of_run,    // the run does not simulate, or the closure asked to stop
  store_small,   // the sparse equation store was too small: redo
};

// The words of a pass that the equations, the solve and the end of a step
// share (owned by the main program, beside RunState).
struct PassWords {
  bool NEWTAS = false;     // the user may be asked about Newton corrections in this pass
  Text<1> NEWTCH = " ";    // "u", "c" or "n" (ZVNEWT; "n" in a correction pass)
  int32_t NEWTCA = 0;      // Newton corrections still to run
  bool BCVDON = false;     // the Base Coefficient Values file has been written
  bool SLNDON = false;     // a complete results block is on the Solution file
  bool CUMDON = false;     // ... and it is "CUMS", the simulation's results
  bool ECHO1 = false;      // statement actions of this pass are echoed (the step's
                           // RunState::ECHO1, set with it at the head of every step)
  int32_t RDFSNO = 1;      // data-file slot read by this pass
  int32_t WRFSNO = 1;      // slot receiving this pass's updated data
  bool DOUD = false;       // the final updates are done
  bool HASSHK = false;     // the Command file has shock statements
  bool CLSTOP = false;     // the closure set-up asked to end the run
  bool AUTOSV = false;     // automatic accuracy as requested for the run
  bool PNUSE = false;      // the PN work file is in use
  Text<1> SSLOPT = "n";    // individual solutions: "n", "a" all, "l" last
  bool NEWBCV = false;     // the Base Coefficient Values file has a temporary name
  bool CPRDST = false;     // the step is to be redone shorter (set by ZVCPRS)
  bool MEMDBG = false;     // debug option 95: memory reports around a reallocation
  SolveEnd solved = SolveEnd::update_done;
  // CPU readings (seconds): start of the equations, solve start, the
  // running mark (the start of the update once the backsolve is over).
  float EQCPU0 = 0, SLCPU0 = 0, CPUMRK = 0;
};

}  // namespace qm
