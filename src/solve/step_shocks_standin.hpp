// Stand-ins for the shock services the step solve calls: the right-hand
// sides of a step from its shocks (ZVSIM1), the shocks of the steps of a
// pass (ZVPSHK) and the Newton-correction term (ZVNWSH).  Their owner
// replaces this file; until then the caller of ZVSIM fills the right-hand
// sides in CUMCOL itself and the shocks of the pass are left as read.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// What the step solve hands the shock services.
// | field | meaning |
// |---|---|
// | ISTEP, NSTEP, IPASS | position in the run |
// | EQCOMP | the LHS was computed by the equation routines (their assembly added the shocked entries to CUMCOL) |
// | CUMCOL | (MMNROW, 0:MMSBT) the right-hand sides |
// | SHOCK, TSHOCK | the shock values read at the first step of the pass |
struct StepShocks {
  int32_t ISTEP = 1, NSTEP = 1, IPASS = 1, EQCOMP = 1;
  Arr<float> CUMCOL;
  Arr<float> SHOCK;
  int32_t TSHOCK = 0;
};

// Stand-in: leaves CUMCOL as the caller filled it.  Never fails.
void ZVSIM1(const StepShocks& s, Chr err);
// Stand-in: leaves the shocks as read.  Never fails.
void ZVPSHK(const StepShocks& s, Chr err);
// Stand-in: action "add" only; leaves the shocks as they are.  Another
// action: "E-Unexpected ACTION" (banner).
void ZVNWSH(CChr action, const StepShocks& s, Chr err);

}  // namespace qm
