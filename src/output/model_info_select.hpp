// The selecting writers of the variable and equation blocks, and the
// reader of the element names of a Base Coefficient Values file.
//
// Which variables and equations a file receives:
//   Equations file (ZVWCVA "c", ZVWCEI): the variables of status "c" in
//     "VCNA", "VCAR", "VCLB" (no "VCST"); the equations of status "c".
//   Solution file (ZVWCVA "b"): the reported variables, status "c" or "b",
//     in "VCNA", "VCAR", "VCLB" and "VCST"; "B" and "s" are left out.
//
// The selection is built in working copies: the caller's tables (the
// variable and equation tables as read from the Auxiliary Table file) are
// never changed, so they hold the whole lists when the routines return.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Selects the variables and writes their blocks (WRVCAL; with action "b"
// also WRVCST).
//   action   "c" status "c" only (Equations file); "b" status "c" or "b"
//            (Solution file); another: "E-Unexpected ACTION" (banner)
//   unit     the output file; axtunit the Auxiliary Table file (kept for
//            the calling form; the tables are not re-read)
//   nvar     number of variables; VCST(1..nvar) status letters (1 char)
//   VNIN     argument counts; MMARG, VSTN the argument set numbers, the
//            variables' lists one after another; VCLB labels (80 chars)
// No variable kept: "E-Unexpected NUMCVC".
void ZVWCVA(CChr action, int32_t unit, int32_t axtunit, int32_t nvar, const CharArray& VCST,
            Arr<const int32_t> VNIN, int32_t MMARG, Arr<const int32_t> VSTN,
            const CharArray& VCLB, int32_t intlim, int32_t chlim, Chr err);

// Selects the equations of status "c" and writes their blocks (WREQI).  An
// equation of status "b" is passed over; one of any other status must have
// size 0 ("E-Expected EQSZ = 0", banner); a kept equation of negative size
// is "E-Expected EQSZ > 0" (banner); none kept "E-Unexpected NUMCEQ"
// (banner).
//   neq, EQST (1 char), EQNM (20 chars), EQSZ, ENIN, MMARG/ESTN, EQLB (80)
void ZVWCEI(int32_t unit, int32_t axtunit, int32_t neq, const CharArray& EQST,
            const CharArray& EQNM, Arr<const int32_t> EQSZ, Arr<const int32_t> ENIN,
            int32_t MMARG, Arr<const int32_t> ESTN, const CharArray& EQLB, int32_t intlim,
            int32_t chlim, Chr err);

// Reads "ELST" and the element-name blocks back (the header searches are
// case-blind).
//   unit          the file (positioned anywhere)
//   MMNST, stname capacity of the set tables and its name for INCPAR
//   NUMST, SSZ, SZUB   the sets: number, actual sizes, size upper bounds
//   mode          "a": each set's names start after the previous "k" set's
//                 SSZ names; "u": after its SZUB places; another mode is
//                 "E-Unexpected WHICH" (banner)
//   ELAD (out)    start of each set's names in STEL, 0 for a set not "k"
//   found (out)   false, with no error, when "ELST" or the element block of
//                 a "k" set is not on the file
//   STELST (out)  status letters; the count read must be NUMST ("E 1 110")
//   MMEL, elname, STEL (out)  the element table, its capacity and name;
//                 a set's names must fit (INCPAR) and their count be SSZ
//                 ("E 1 210")
void RDSTE2(int32_t unit, int32_t MMNST, CChr stname, int32_t NUMST, Arr<const int32_t> SSZ,
            Arr<const int32_t> SZUB, CChr mode, Arr<int32_t> ELAD, bool& found,
            CharArray& STELST, int32_t MMEL, CChr elname, CharArray& STEL, Chr err);

}  // namespace qm
