// The heading of a pass and the Newton corrections of a cycle.
//
// ZVNEWT runs at the head of every step (not again for a Newton correction
// pass): it writes the heading that names the pass, decides the pass's
// Newton choice, asks the user for corrections when the cycle can take
// them, and, in a run without equations, marks "$del_Newton" as the only
// variable needed.  It keeps nothing between calls.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVNEWT:
//   EXTPAS   in   the current cycle is the extrapolation cycle
//   DOEQ     in   the run builds equations
//   NEWTAS   out  the user may be asked in this pass
//   NEWTON   in   Newton corrections are in use
//   NEWTCH   out  *1 the pass's Newton choice: "u" usual shocks, "c" usual
//                 shocks plus a correction, "n" a cycle without choice
//   NEWTCA   out  subsequent Newton corrections wanted (>= 0)
//   KSTEPA   in   pass number within the cycle
//   NSTEP    in/out  passes of the cycle; + NEWTCA when the user is asked
//   METHOD   in   method word ("euler", "midpt", "gragg", ...)
//   KMSTSL, NMSOL   in   current cycle; number of multi-step solutions
//   KSINT, NSUBIN   in   current subinterval; number of subintervals
//   PRELIM   in   the preliminary step is running
//   DOSIM, EQONLY   in   the run simulates; builds equations only
//   MMNVC    in   allocated variables (the extent of VCNM and NEED)
//   NUMVC    in   variables in use
//   VCNM     in   *15 (MMNVC) variable names
//   NEED     in/out  *1 (MMNVC) needed flag of each variable
// Errors: a simulating Newton run whose method is not Euler's: the
// explanation and "E - Newton solution needs Euler method"; errors of the
// dialogue and the messages, with "ZVNEWT" in the trace-back.
void ZVNEWT(bool EXTPAS, bool DOEQ, bool& NEWTAS, bool NEWTON, Chr NEWTCH, int32_t& NEWTCA,
            int32_t KSTEPA, int32_t& NSTEP, CChr METHOD, int32_t KMSTSL, int32_t NMSOL,
            int32_t KSINT, int32_t NSUBIN, bool PRELIM, bool DOSIM, bool EQONLY, int32_t MMNVC,
            int32_t NUMVC, const CharArray& VCNM, CharArray& NEED, Chr err);

}  // namespace qm
