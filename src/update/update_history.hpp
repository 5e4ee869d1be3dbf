// ZVWHS: the history of an updated data file, up to five lines of 60
// characters:
//
//   1  the date part (characters 16 to 26) of the time-and-date text, only
//      when its characters 18 and 22 are both "-"
//   2  " This file contains updated data obtained via a"
//   3  "  Johansen simulation." for one solution of one step (whatever the
//      method), else "  " + the step counts joined by "," + "-step
//      simulation using " + the method's phrase
//   4  " This file was written by the program"
//   5  "  " + the program identification line (trimmed) + "."
//
// Lines 3 and 5 are cut at column 60.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVWHS:
//
//   unit     in   the file, positioned where the history goes
//   ftype    in   "header": the array "XXHS" (WRHIST); "text": a line of
//                 one blank, each line as " ! <line>", a line of one blank
//   ident    in   the program identification line (70 characters)
//   unused   in   not used
//   nsol     in   number of multi-step solutions
//   steps    in   (1..nsol) their step counts
//   method   in   "euler", "midpt" or "gragg" (6 characters)
// Errors: another method word (not a one-step run) "E-Unexpected METHOD",
// another file type "E-Unexpected FTYPE" (both with the banner).
void ZVWHS(int32_t unit, CChr ftype, CChr ident, CChr unused, int32_t nsol,
           Arr<const int32_t> steps, CChr method, Chr err);

}  // namespace qm
