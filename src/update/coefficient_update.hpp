// ZVUDA: the rule of the multi-step method that turns the change of one
// updated coefficient, computed for the current step, into the
// coefficient's value for the next step.  The coefficient itself is not
// changed; the update array receives the new values.
//
// With z(k) the values at the start of step k and dz(k) the change computed
// from them, at step k: C = z(k), U = dz(k) and (midpoint and Gragg from
// step 2 on) W = z(k-1), read from the Data Work file.  Per element:
//   step 1, or a method other than "gragg"/"midpt":   U := C + U
//   "gragg"/"midpt", 2 <= step <= N (leapfrog):        U := W + 2 U
//   "gragg"/"midpt", step > N (Gragg's closing step):  U := (W + C + U) / 2
// With debug option 11 and kind "p" a candidate below 0 is replaced by
// C / 100.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVUDA:
//   dwkunit  in   unit of the Data Work file
//   recno    in   the coefficient's record number in the Data Work file
//   istep    in   ISTEP, the step within the multi-step solution (from 1)
//   nstpa    in   NSTPA, its number of steps N (Gragg's extra step not counted)
//   method   in   method word, compared blank-padded with "gragg", "midpt"
//   d        in   declared extents of C, U and W (7; 1 beyond the rank)
//   n        in   used extents (the loops; the Data Work record's sizes)
//   C        in   the coefficient at the start of the step
//   U        in/out  the change; out: the new values
//   W        --   (extents d) the values at the start of the previous step
//   readflag in   nonzero: read W from the Data Work file where needed
//   kind     in   *1 update kind ("p": percentage-change form)
// Errors: a failed read of the Data Work file (its own code, "E-Sizes not
// as expected" for a record of other sizes than n), with "ZVUDA" in the
// trace-back; U is then as the caller filled it.
void ZVUDA(int32_t dwkunit, int32_t recno, int32_t istep, int32_t nstpa, CChr method,
           const Dims7& d, const Dims7& n, const float* C, float* U, float* W, int32_t readflag,
           CChr kind, Chr err);

}  // namespace qm
