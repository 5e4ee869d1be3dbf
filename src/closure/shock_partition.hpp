// The shocks of one step: the share of the whole shock that a step of a
// multi-step solution applies (ZVPSHK), and the Newton-correction term
// (ZVNWSH).  Both work in place on shock values just read from the shock
// work file: a second call on the same values divides again, so every
// caller rereads the shock record first.
//
// Shock values: SHOCK(1..TSHOCK), one per shocked component, variable after
// variable over the NVAR condensed variables, the COUNTS(v) values of
// variable v together.  Arithmetic in double precision from the 4-byte
// value, stored back as a 4-byte real.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVPSHK: this step's share of every shock.
//
//   unused   an integer of the caller, not used
//   k        step number in the current pass (Gragg's extra step n + 1 too)
//   solve    solve number within the pass (1 on the pass's first solve)
//   n        steps of the current pass
//   s, S     current subinterval, number of subintervals
//   NVAR     condensed variables
//   COUNTS   (NVAR) shocked components of each variable
//   TYPES    (NVAR) change-type letters: "p" percentage change, "c" change,
//            "n" neither (any other letter cannot be shocked)
//   MMSHK    capacity of SHOCK
//   TSHOCK   values in use
//   SHOCK    (MMSHK) on entry the whole shock, on exit this step's share
//   NMSOL    multi-step solutions (1 to 3); MSTSL (3) their steps
//   pass     current pass number
//   METHOD   6 characters; only "gragg" matters
//   names    (NVAR) variable names, 15 characters (messages)
//   A        automatic accuracy on (nonzero)
//   start, len  start and length of the current subinterval as fractions
//            of the whole shock
//   DEBG     the debug options (option 43: compound rates)
//   sizes, SHLST  the components of each condensed variable and the shocked
//            components of those shocked in part (component list), only to
//            name the component in the reports; an empty sizes: not named
// The complementarity words (CPRUNW: CPVRSL, CPCASE, CPSLEN, CPDONE) are
// read directly.
//
// A change variable's share is x / (n S) (x len / n with automatic
// accuracy, x len CPSLEN in the approximate run); a percentage variable's
// the change that moves its levels value by equal increments (or, with
// option 43, an equal compound rate).  Without automatic accuracy and
// outside the approximate run a pass of one step over one subinterval
// applies every shock whole.
//
// Errors (after their messages, origin lines "ZVPSHK"): "E-Cannot shock
// this type of variable", "E-Partition shock error" (a levels value that
// is zero before a step: with automatic accuracy or in the approximate run
// the report of that case, else one naming the variable, the component,
// the step and the subinterval), "E-Will not be able to partition shock"
// (a percentage shock that would make a levels value exactly zero
// part-way, at the start of a later subinterval or of a later step, found
// on the first solve of the run, before anything is solved: the report
// names the variable, the subinterval or the step, and the component at
// the start of a subinterval); with the banner "E-CPVRSL and CPCASE not
// consistent"; the assertion "E 1 150" (the counts do not add up to
// TSHOCK).  Values already treated stay treated.
void ZVPSHK(int32_t unused, int32_t k, int32_t solve, int32_t n, int32_t s, int32_t S,
            int32_t NVAR, Arr<const int32_t> COUNTS, Arr<const char> TYPES, int32_t MMSHK,
            int32_t TSHOCK, Arr<float> SHOCK, int32_t NMSOL, Arr<const int32_t> MSTSL,
            int32_t pass, CChr METHOD, const CharArray& names, int32_t A, double start,
            double len, Arr<const int32_t> DEBG, Arr<const int32_t> sizes,
            Arr<const int32_t> SHLST, Chr err);

// ZVNWSH: the Newton-correction term.  The variable "$del_Newton" (looked
// up among names(1..NVAR)) owns the slot P = 1 + the shocked counts of the
// variables before it.  action "add": SHOCK(P) := 1; "only": SHOCK(P) := 1
// and every other value of 1..TSHOCK := 0.
// Errors (banner, origin lines "ZVNWSH"): "E-Newton variable not found",
// "E-NBEF problem" (TSHOCK < P), "E-Unexpected ACTION".
void ZVNWSH(CChr action, int32_t NVAR, const CharArray& names, Arr<const int32_t> COUNTS,
            int32_t MMSHK, int32_t TSHOCK, Arr<float> SHOCK, Chr err);

// The shock values of the run as the shock work file holds them: the unit
// rewound, positioned after the header record "SHOC" ("SHCI" during the
// accurate run of a complementarity simulation, CPRUNW::CPVRSL set) and the
// blocked real array after it read into SHOCK(1..); TSHOCK := the number
// read.  Errors: POSFIL's, R1R1BD's (the capacity named "MMSHK"); no
// origin line of the caller's is added.
void read_step_shocks(int32_t unit, int32_t MMSHK, Arr<float> SHOCK, int32_t& TSHOCK, Chr err);

}  // namespace qm
