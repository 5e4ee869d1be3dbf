// Complementarities: the closure of their system-initiated variables, the
// largest storage one complementarity's checks need, and the closure and
// shocks of a later approximate run.  The complementarity table itself is
// JVCOMP (model/simulation_tables.hpp): NUMCP entries, CPINT(11, j) and the
// 63-character CPCHAR(j) (kind, lower-bound form, upper-bound form, name
// 4-23, lower bound 24-43, upper bound 44-63).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVCPBC: the closure of the system-initiated variables.  All letters of
// the NUMVC condensed variables become "u" and their counts 0; with
// complementarities "$del_Comp" and every dummy variable are then made
// exogenous, every expression variable and bound-difference variable
// endogenous (each occurrence treated and reported).
//
//   mmvar      model-variable dimension
//   vnames     model-variable names (15 characters), 1..mmvar
//   vstat      variable status letters (1 character), 1..mmvar
//   numvc      condensed variables
//   cvnames    their names (15 characters)
//   cvncomp    their component counts (numvc)
//   exo, endo  out: exogenous and endogenous counts (numvc)
//   mmlet      length of the letter vector
//   offset     offset of variable 1's letters in it (always 0)
//   letters    out: one letter per component
//   cmfflag    0 when the run takes no Command file
//   ncoef, csnarg  the coefficients' argument counts (csnarg[c-1] of
//              coefficient c): a VAR coefficient with seven or more
//              arguments is refused here, since its "$CPINFO" array could
//              not be written at the end of the run
//   err
// Errors: "E-Command file must be used", "E-Complementarity variable
// condensed out", "E-ACDIM=7 so cannot write CPINFO to SLC file"
// (banner), "E-DSSET not large enough" (banner), "E-Comp variable not
// found in condensed" (banner).
void ZVCPBC(int32_t mmvar, const CharArray& vnames, const CharArray& vstat, int32_t numvc,
            const CharArray& cvnames, Arr<const int32_t> cvncomp, Arr<int32_t> exo,
            Arr<int32_t> endo, int32_t mmlet, int32_t offset, CharArray& letters,
            int32_t cmfflag, int32_t ncoef, const int32_t* csnarg, Chr err);

// ZVCPMS: maxsz := the largest number of reals one complementarity's
// checks hold at once (VAR and EXP coefficients and array bounds), at
// least 1.  csnarg[c-1] is the argument count of coefficient c and
// csargs[0..dargs-1] the argument set numbers, coefficient after
// coefficient; ssz[s-1] the size of set s (mmnst sets).
void ZVCPMS(int32_t& maxsz, int32_t mmnst, const int32_t* ssz, int32_t ncoef,
            const int32_t* csnarg, int32_t dargs, const int32_t* csargs, Chr err);

// ZVCPEP: the closure and shock lists of the approximate run rebuilt from
// CPXNAP ("x"/"n") and CPSHAP ("y"/"n"), one letter per component of the
// numvc condensed variables (global component numbers from 1).
//   exo, endo, shk   out: the counts (numvc)
//   mmlist           capacity of the three lists
//   texlst/exlst, tndlst/endlst, tshlst/shlst   out: the lists
// Errors: "E-Unexpected CPXNAP character " + letter, "E-Unexpected CPSHAP
// character " + letter (banner); SSCTL's.
void ZVCPEP(int32_t mmncol, const CharArray& cpxnap, const CharArray& cpshap, int32_t numvc,
            Arr<const int32_t> cvncomp, int32_t mmlist, Arr<int32_t> exo, Arr<int32_t> endo,
            int32_t& texlst, Arr<int32_t> exlst, int32_t& tndlst, Arr<int32_t> endlst,
            Arr<int32_t> shk, int32_t& tshlst, Arr<int32_t> shlst, Chr err);

}  // namespace qm
