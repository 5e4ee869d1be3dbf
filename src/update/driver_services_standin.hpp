// Stand-in for a service of the simulation driver that the generated
// updates call, until the driver's owner builds it:
//
//   ZVUDA   the update rules (Euler, midpoint, Gragg), complete, reading
//           the kept values from the Data Work file with RD7RM in its
//           direct mode and checking their sizes.
//
// Namespace qm::update_standin; the owner's routine replaces it.  (The
// statement records of the groups go through the real adapter SSSCRS.)
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::update_standin {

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
