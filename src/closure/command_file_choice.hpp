// The choice of variable components from Command-file statements
// ("subtotal ... = description ;", "cumulatively-retained endogenous ... ;",
// "XAC-retained ... ;") and the application of one variable's entry of
// such a choice (CAI1V2), shared with the shock and closure statements.
#pragma once

#include <cstdint>

#include "cmdfile/component_number_lists.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A component list (closure/component_lists.hpp layout) as a choice works
// on it: COUNTS(1..NVAR), its length T and LIST(1..MMLIST).
struct ChoiceList {
  Arr<int32_t> COUNTS;
  int32_t T = 0;
  Arr<int32_t> LIST;
};
struct ConstChoiceList {
  Arr<const int32_t> COUNTS;
  int32_t T = 0;
  Arr<const int32_t> LIST;
};

// The set and argument information a choice may use (views; setnames 12
// characters, 1..numsets).  A null pointer where it is asked for: not
// available.  nargs and argsets describe the choice's own variables
// (1..NVAR, the names given to the choice).  elements, when given, holds
// the set sizes, the element names and the subset tables that an entry
// "name(args)" needs (CLCMPA); its variable fields are not read: the
// choice's own variables take their place.  A null elements: subset
// information is not available.
struct ChoiceArguments {
  Arr<const int32_t> nargs;    // 1..NVAR arguments of each variable
  Arr<const int32_t> argsets;  // their set numbers, variable after variable
  const CharArray* setnames = nullptr;
  int32_t numsets = 0;
  const ArgumentTables* elements = nullptr;
};

// CAI1V2: one variable's entry of a choice.
//
//   NVAR, sizes, names    the variables (1..NVAR; names 15 characters)
//   firsts                firsts(i): components of variables 1..i-1
//   pooladj               the pool's adjective ("shocked exogenous", ...)
//   purpose               what the choice is for (at most 80 characters)
//   pool                  pool letter vector, "y" in the pool (1 char each)
//   target                target letter vector (updated)
//   varname               the name as written
//   which                 "a" all components, "s" NUMBERS(1..nlisted)
//   chosen, mark          the final letter and the letter while marking
//   varnum                (out) the variable's number, 0 when unknown
//   nlisted, NUMBERS      the listed component numbers (which "s")
//   usepool, poolcounts   whether the pool applies; its counts per variable
//   tcounts               target counts per variable (updated)
//   width                 line width of the echo (at most 80)
//   nnew, nold            (out) components newly chosen / already chosen
//   second, names2        a second list of names tried after names
//   shockstm              the run has shock statements (a whole variable
//                         without pool components may then be "shocked")
//   ok                    (out) the entry was applied
// A wrong entry changes nothing; in recovery mode ok is false, otherwise
// "E-Unexpected input in non-recovery mode".  Internal errors (banner):
// "E-Unexpected WHICH", "E-LINE not long enough", "E-SSDSC2 not long
// enough", "E-Unexpected SUBSET case 0/1", "E-BGCOMP,BIGSET,BIGVAL problem".
void CAI1V2(int32_t NVAR, Arr<const int32_t> sizes, const CharArray& names,
            Arr<const int32_t> firsts, CChr pooladj, CChr purpose, const CharArray& pool,
            CharArray& target, CChr varname, CChr which, CChr chosen, CChr mark,
            int32_t& varnum, int32_t nlisted, Arr<const int32_t> NUMBERS, bool usepool,
            Arr<const int32_t> poolcounts, Arr<int32_t> tcounts, int32_t width, int32_t& nnew,
            int32_t& nold, bool second, const CharArray& names2, bool shockstm, bool& ok,
            Chr err);

// CMCHSS: the components chosen by the stored statements that begin with
// `keyword`, from the pool `from` (pooladj names it in messages).
//
//   pooladj    "shocked exogenous", "endogenous", "all"
//   keyword    "subtotal", "cumulatively-retained endogenous", "XAC-retained"
//   deflt      with no such statement: "a" the pool, "n" none, "d" dflt,
//              "?" "E-set not specified"
//   NVAR, names, sizes    the variables (names 15 characters)
//   from, dflt            the pool and the default choice
//   MMLIST                capacity of out.LIST (also used for the entry
//                         number lists)
//   out, total            (out) the choice and its number of components
//   desc                  (out) the subtotal description (its length is
//                         the longest allowed: 77 for subtotals)
//   args                  set and argument information, or null
// The statements come from the Command-file store (KQCM).  Entries
// "(sets)", "%macro" and "%scalar" need args, else they are refused with
// the statement's "Cannot process" report.  An entry "name(args)" (set,
// subset and element arguments, CMGAS then CLCMPA) needs args with
// elements; its components are applied as a list (CAI1V2 "s").  A wrong
// argument or entry is the user's: reported by CLCMPA or CAI1V2, whose
// error ("E-Unexpected input in non-recovery mode") is passed on without
// the internal-error banner; components chosen twice end in "E-NOTNEW > 0
// after CLCMPA called.".
void CMCHSS(CChr pooladj, CChr keyword, CChr deflt, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, const ConstChoiceList& from, const ConstChoiceList& dflt,
            int32_t MMLIST, ChoiceList& out, int32_t& total, Chr desc,
            const ChoiceArguments* args, Chr err);

}  // namespace qm
