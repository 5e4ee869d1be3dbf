// Editing a closure at the terminal (or from the Stored-input file): the
// dialogue ENMOD and its commands (help ENHLP, swap ENSWP with ENCHV, the
// exogenous/endogenous views ENWXN with ENDEC).
//
// The closure is edited in its letter vector: letters(1..mmncol), one
// 1-character letter per component, variable i's components at offsets(i)
// + 1 .. offsets(i) + sizes(i), "x" exogenous, "n" endogenous.  Per variable
// the exogenous and endogenous counts are kept with exogenous + endogenous =
// size.  The pointer forms (closure/component_lists.hpp layout) are read on
// entry (exogenous) and rebuilt from the letters on "f" and "save".
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ENMOD: the closure-modification dialogue.  Commands (first four
// characters count, capitals accepted): sx, sn, sxs, sns <variables>; sw
// <v1> <v2>; wx, wn [<variables>]; save; f; a; ? [<commands>].
//
//   NVAR, required, total   variables, endogenous components a valid closure
//                           needs, all components of the NVAR variables
//   sizes, names            the variables (1..NVAR; names 15 characters)
//   version, modelname, identifier   the model, for the Environment file
//   unit                    the Environment-file unit (from the pool, free)
//   kind, suffix            OPAPPS's file kind ("unformatted") and suffix
//   offsets                 1..NVAR components of the variables before
//   valid                   (in/out) the closure is valid; false after "a"
//   exoT, endT              (out) entries of EXLST and ENDLST
//   exocounts, endcounts    (in/out) 1..NVAR; on entry only the exogenous
//                           counts and EXLST count
//   mmncol, letters         the letter vector (work)
//   EXLST, ENDLST           (in/out) the lists, capacity mmlist (listname)
//   work                    a work list of at least the largest size
//   args                    set and argument tables for the variable lists
//                           (null: none; CHASL then refuses set patterns)
//   mmrli, mmrlch           record capacities of the Environment file
// Returns after "f" (valid, both pointer forms rebuilt) or "a" (valid
// false).  In non-recovery mode an unknown command, "save" or "f" on an
// invalid closure and an unknown variable after "wx"/"wn" end with "E -
// Error in non-recovery mode".  Errors of SSLTC, SSCTL ("E-Count
// mismatch"), WREN4 and the callees, passed up.
void ENMOD(int32_t NVAR, int32_t required, int32_t total,
           Arr<const int32_t> sizes, const CharArray &names, int32_t version,
           CChr modelname, CChr identifier, int32_t unit, CChr kind,
           CChr suffix, Arr<const int32_t> offsets, bool &valid, int32_t &exoT,
           int32_t &endT, Arr<int32_t> exocounts, Arr<int32_t> endcounts,
           int32_t mmncol, CharArray &letters, Arr<int32_t> EXLST,
           Arr<int32_t> ENDLST, Arr<int32_t> work, int32_t mmlist,
           CChr listname, const ChoiceArguments *args, int32_t mmrli,
           int32_t mmrlch, Chr err);

// ENHLP: the help of the commands named in line after position pos (the
// general help when none is named).  table(1..nentries): the command words.
void ENHLP(CChr line, int32_t pos, int32_t nentries, const CharArray &table,
           Chr err);

// ENSWP: "sw": the first two words of line after pos name an all-exogenous
// and an all-endogenous variable of the same size, which change places;
// every other case explains itself and ends "(No change made.)".
void ENSWP(CChr line, int32_t pos, int32_t NVAR, Arr<const int32_t> sizes,
           Arr<const int32_t> offsets, const CharArray &names, int32_t mmncol,
           CharArray &letters, Arr<int32_t> exocounts, Arr<int32_t> endcounts,
           Chr err);

// ENCHV: every component of one variable gets `letter` ("x" or "n"; else
// "E-invalid value for variable COMP.", banner); the counts follow.
void ENCHV(CChr letter, CChr name, int32_t size, int32_t offset, int32_t mmncol,
           CharArray &letters, int32_t &exocount, int32_t &endcount, Chr err);

// ENWXN: "wx"/"wn" (letter "x"/"n"; else "E-illegal value in the variable
// COMParer.", banner): ENDEC for the variables named after pos, or for all.
void ENWXN(CChr letter, CChr line, int32_t pos, int32_t NVAR,
           const CharArray &names, int32_t mmncol, const CharArray &letters,
           Arr<const int32_t> exocounts, Arr<const int32_t> endcounts,
           Arr<const int32_t> sizes, Arr<const int32_t> offsets,
           Arr<int32_t> work, Chr err);

// ENDEC: which components of one variable carry `letter`: none, all, or the
// list (collected in work(1..), printed by PRCMP with width 78).
void ENDEC(CChr letter, CChr kind, CChr name, int32_t mmncol,
           const CharArray &letters, int32_t exocount, int32_t endcount,
           int32_t size, int32_t offset, Arr<int32_t> work, Chr err);

} // namespace qm
