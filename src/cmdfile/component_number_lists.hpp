// Lists of component numbers after a variable's name: single numbers and
// ranges "M - N" separated by commas or blanks ("1 - 3 , 5 7"), and the
// components that an argument list of a variable denotes.
//
// Component list (the caller owns it):
//   LIST(1..DCOMP)  entries up to OFFSET belong to the caller and are never
//                   changed; a reading stores its numbers at OFFSET+1 on
//   COUNT           numbers this reading stored (set to 0 when it starts)
//   SORTED          true while every number stored is larger than the one
//                   before it
//   capname         names DCOMP in the message that asks for a larger
//                   capacity (INCPAR), e.g. "MMCOMP"
// Component numbers count from 1 with the first argument varying fastest.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CLCMP2: reads a list of component numbers from a text that may come in
// pieces.  The state (1 number expected, 2 number M pending, 3 "M -" read),
// the pending M and the range flag are kept here: one list at a time.
//
//   ACTION   "s" start, "c" continue, "e" end (reads its text, then
//            finishes), "w" the whole list in this text
//   text     the piece, scanned from its first character
//   CHECK    a full LIST whose needed size exceeds NCOMP is the user's
//            fault: "E-Too many components specified"
//   varname, NCOMP   the variable (for that message)
//   DCOMP, capname, LIST, OFFSET   the list and its capacity
//   NTOT     numbers expected (0: no fixed count)
//   COUNT    numbers stored by this reading
//   OK       false after a reported user error (err stays blank; the
//            numbers stored so far remain)
//   SORTED   see above
//   DONE     the list ended inside the text; ENDPOS is then where the
//            caller goes on (the token that ended it, or just after ";")
//   ENDNI    a token that is no integer ends the list
//   ENDSCO   ";" ends the list
//   DUPOK    repeated numbers allowed
// Exactly one of NTOT > 0, ENDNI, ENDSCO must hold.  Integers are digits
// only; numbers are not compared with NCOMP here (the callers check).
// Internal errors (banner): "E-Unexpected ACTION", "E-NTOT,ENDNI,ENDSCO
// problem", "E-Expect ERVAL > DCOMP"; OFFSET below 0 "E 1 110", beyond
// DCOMP "E 1 120"; a marker beyond position 200 "E 1 410".  A full LIST:
// INCPAR naming capname.
void CLCMP2(CChr ACTION, CChr text, bool CHECK, CChr varname, int32_t NCOMP, int32_t DCOMP,
            CChr capname, Arr<int32_t> LIST, int32_t OFFSET, int32_t NTOT, int32_t& COUNT,
            bool& OK, bool& SORTED, bool& DONE, int32_t& ENDPOS, bool ENDNI, bool ENDSCO,
            bool DUPOK, Chr err);

// CMGVCL: a variable's name at or after position start of stored statement
// num, then an optional list of its component numbers.
//
//   end      (out) where the caller goes on: the start of the word after
//            the name (mode "a") or of the word that ended the list ("s")
//   varname  (out) the name as written
//   mode     (out) "a" all components (the next word does not begin with a
//            digit), "s" the numbers read into LIST(1..COUNT)
//   numvar, varnames, ncomps   the variables and their sizes (1..numvar)
//   second, second_names  when second is true a name not among varnames
//            is looked up in second_names (same numbering)
//   DCOMP, capname, LIST, COUNT, SORTED   the list (OFFSET 0)
//   MMCMCH, CMCH, MMCM, CMST, CMEN         the store (KQCM)
// Errors: an unknown variable, the statement report and "E-Unknown
// variable"; a list CLCMP2 reported, "E- can not find components.".
void CMGVCL(int32_t num, int32_t start, int32_t& end, Chr varname, Chr mode, int32_t numvar,
            const CharArray& varnames, Arr<const int32_t> ncomps, bool second,
            const CharArray& second_names, int32_t DCOMP, CChr capname, Arr<int32_t> LIST,
            int32_t& COUNT, bool& SORTED, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err);

// The set, element, variable and subset tables that CLCMPA reads (views of
// the model's tables; every array indexed from 1):
struct ArgumentTables {
  int32_t MMNST = 0;            // allocated sets
  int32_t NUMST = 0;            // sets in use
  const CharArray* STNM = nullptr;   // set names
  const int32_t* SSZ = nullptr;      // set sizes (extents of the numbering)
  const int32_t* NELEM = nullptr;    // element names stored per set (or SSZ)
  const CharArray* STELST = nullptr; // *1 element status: "k" names in STEL
  const CharArray* STTP = nullptr;   // *1 set type ("i" intertemporal)
  int32_t NUMVAR = 0;                // variables
  const CharArray* VCNAM = nullptr;  // variable names
  const int32_t* VCNARG = nullptr;   // arguments of each variable
  int32_t DARGS = 0;                 // entries of VCARGS
  const int32_t* VCARGS = nullptr;   // argument sets, variable after variable
  int32_t MMEL = 0;                  // entries of STEL
  const CharArray* STEL = nullptr;   // element names (12), set after set
  int32_t MMNSS = 0, NUMSS = 0;      // subsets allocated, in use
  const int32_t* SSLTSN = nullptr;   // small set of subset pair k
  const int32_t* SSBGSN = nullptr;   // big set of subset pair k
  const int32_t* SSIOS = nullptr;    // intertemporal offset of pair k
  const int32_t* SSMPST = nullptr;   // start of pair k's map in SSMP
  int32_t DSSMP = 0;                 // entries of SSMP
  int32_t NSSMP = 0;                 // entries of SSMP in use
  const int32_t* SSMP = nullptr;     // the subset maps
  bool second = false;               // also search second_names
  const CharArray* second_names = nullptr;
};

// CLCMPA: checks the argument list (NARG, ARGSET, ARGTXT of CLAS) of the
// variable `varname` against its declared argument sets and appends the
// component numbers it denotes to LIST(OFFSET + 1 ..), COUNT of them,
// argument 1 varying fastest.  An element fixes its argument; a set runs
// over its elements (mapped into the declared set when it is a subset).
// OK true with the list made (SORTED when the numbers strictly increase).
// User errors (unknown variable, wrong number of arguments, an element not
// in the required set, a set that is no subset of it) are reported; in
// recovery mode OK is then false, otherwise "E-Unexpected input in
// non-recovery mode".  Internal (banner): NARG above 10 "E-XMMARG too
// small", 8 or more "E-NARG too large", a colon-form argument "E-Unexpected
// ARG value".  A full LIST: INCPAR naming capname.
void CLCMPA(CChr varname, int32_t MAXARG, int32_t NARG, Arr<const int32_t> ARGSET,
            const CharArray& ARGTXT, const ArgumentTables& t, int32_t DCOMP, CChr capname,
            int32_t OFFSET, Arr<int32_t> LIST, int32_t& COUNT, bool& OK, bool& SORTED, Chr err);

}  // namespace qm
