// The accuracy of extrapolated results: the figures to which two numbers
// agree (ZVNFA), and the judgement of one result from its three
// multi-step solutions (ZVTDS) by one of 18 accuracy codes.
//
// Codes 14 to 18 are codes 9 to 13 for oscillating results.  No judgement
// gives codes 1 and 2; they belong to the table and to its counts.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

inline constexpr int32_t kNumAccuracyCodes = 18;
// Code n (1..18) as its 3 characters ("C0 " with its blank) and its meaning
// blank-padded to 47 characters.
CChr accuracy_code(int32_t n);
CChr accuracy_meaning(int32_t n);

// ZVNFA: the significant figures, 0 to m, to which a and b agree.  An
// overflowed value gives 0 and, once while the error string holds it, the
// warning "W-Implied floating point overflow detected in routineZVNFA ".
// A not-a-number value gives 0.
void ZVNFA(float a, float b, int32_t m, int32_t& figures, Chr err);

// ZVTDS: judges one result.
//
//   maxsol   in   the largest number of solutions (3)
//   nsol     in   number of solutions (3, else "E-Not implemented", banner)
//   steps    in   (1..3) step counts, increasing
//   s1, s2, s3 in the solutions, fewest steps first
//   method   in   method word ("euler": step measures are the counts, else
//                 their squares)
//   m        in   machine figures ("machf")
//   r        in   required figures (0 or less: none)
//   code     out  the accuracy code, 3 .. 18 (-1 until set)
//   f        out  linear figures (-1 for codes 5 and 6)
//   type     in   "p" for a percentage-change result (levels judged too)
//   fl       out  levels figures (f when type is not "p")
void ZVTDS(int32_t maxsol, int32_t nsol, Arr<const int32_t> steps, float s1, float s2, float s3,
           CChr method, int32_t m, int32_t r, int32_t& code, int32_t& f, CChr type, int32_t& fl,
           Chr err);

}  // namespace qm
