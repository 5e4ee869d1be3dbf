// Stand-ins for two services of the simulation driver that the generated
// updates call, until the driver's owners build them:
//
//   SSSCRS  the statement executor of the Auxiliary Statement file's
//           records.  The stand-in carries out nothing: it counts the
//           records it is asked for and keeps the final-step and echo flags
//           of each call (`ssscrs_log`), and fails with "E-Expect wr in
//           UPDMOD" at the call numbered `ssscrs_fail_at` (0: never), so
//           that the group routines' order and error paths can be tested.
//   ZVUDA   the update rules (Euler, midpoint, Gragg), complete, reading
//           the kept values from the Data Work file with RD7RM in its
//           direct mode and checking their sizes.
//
// Namespace qm::update_standin; the owners' routines replace them.
#pragma once

#include <cstdint>
#include <vector>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::update_standin {

struct SsscrsCall {
  int32_t count;
  int32_t finalstep;
  int32_t echo;
};
inline std::vector<SsscrsCall> ssscrs_log;
inline int32_t ssscrs_fail_at = 0;

// Carries out the next `count` statement records (stand-in: records them).
void SSSCRS(CChr tag, int32_t count, int32_t axsunit, int32_t finalstep, int32_t echo, Chr err);

// ZVUDA: turns the step's change of a coefficient into its new value.
//
//   dwkunit  in   unit of the Data Work file
//   recno    in   first record of the coefficient's kept values there
//   step     in   step number STEP of the solution, from 1
//   nsteps   in   step count NSTEPS (Gragg runs step NSTEPS+1 too)
//   method   in   method word ("euler", "midpt", "gragg", ...)
//   d        in   declared extents of c and u
//   e        in   the block to update, from position 1 in every dimension
//   c        in   the coefficient's values at the start of the step
//   u        in   the change; out: the new values
//   work     --   room for the kept values K (at least the block's size)
//   readflag in   nonzero: read K where the method needs it
//   kind     in   "p": the update is of the percentage-change form
//
// Per element: another method or STEP < 2: U := C + U; "gragg"/"midpt" and
// 2 <= STEP <= NSTEPS: U := 2U + K; STEP > NSTEPS: U := (K + C + U)/2.
// With debug option 11 and kind "p" a negative result becomes C/100.
void ZVUDA(int32_t dwkunit, int32_t recno, int32_t step, int32_t nsteps, CChr method,
           const Dims7& d, const Dims7& e, const float* c, float* u, float* work,
           int32_t readflag, CChr kind, Chr err);

}  // namespace qm::update_standin
