// Estimate of the 1-norm of a square matrix that the caller can only apply
// to vectors (reverse communication), and the machine constants of single
// precision.
//
// MC41A: the caller sets KREQ = 0 and calls; while KREQ comes back 1 it
// replaces X by A*X, while 2 by A^T*X, and calls again; KREQ 0 means
// finished (ESTNRM the estimate, W the product A*x of the best test vector),
// -1 means N < 1.  X, W: N reals; IW: N integers of work that the caller
// must leave alone during the loop.  The progress lives in static storage:
// only one estimate may be in progress at a time.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

void MC41A(int32_t N, int32_t& KREQ, Arr<float> X, float& ESTNRM, Arr<float> W,
           Arr<int32_t> IW);

// The progress words of MC41A between its calls, as at program start.
namespace MC41S {
extern int32_t STAGE;  // which product the caller has just delivered (1..5)
extern int32_t J;      // index of the current unit vector
extern int32_t JLAST;  // index of the previous unit vector
extern int32_t ITER;   // unit vectors used so far, counted from 2
// Back to the values at program start (for tests).
void reset();
}  // namespace MC41S

// Single-precision machine constants by index:
//   1  relative precision (just above 2**-23)   2  half of it (just above 2**-24)
//   3  smallest positive subnormal              4  smallest positive normal
//   5  largest finite value (just below it)
// An index outside 1..5 prints " INUM =nnn OUT OF RANGE IN FD05A. EXECUTION
// TERMINATED." on the terminal and ends the run through the stop routine
// KQSTOP with a fatal code (exit status 1).
float FD05A(int32_t INUM);

}  // namespace qm
