// SET statements: ZVST reads one set record and gives the set its size
// (JVINC5::SSZ) and, where they are made at run time, its element names in
// JVINC3::STEL from JVINC5::ELAD(set) on; ZVSZUB sets the size bounds to
// the sizes after the set tables came from a Base Coefficient Values file.
//
// The set record (after an action record of tag *4 and "st" for the
// model's statements), 74 bytes: tag *4, N1, name *12, SZUB0, TYPE *1 ("n",
// "i" intertemporal), SZST *1 ("f" fixed, "c" from a coefficient, "e"
// elements found), ELST *1 (element source: "r" read, "i" stem and range,
// "C" complement, "U" union, "I" intersection, "=" copy, "p" product, "F"
// condition, "f" fixed), element file, element header *4, start and end
// constants, SZCN, ISCN (-112 on a union: must be disjoint), IECN, ISTEM *6,
// ISCOMP *1 (blank, "c", "u", "i", "=", "p"), first and second operand,
// SETCND.
//
// What holds between calls (the two counters are the run's, passed by the
// caller):
//   1. NELUSE places of STEL are handed out; the names of the sets lie in
//      set-number order; a set with names has ELAD > 0.
//   2. NSSMP places of SSMP are handed out.
//   3. A set keeps, after the preliminary step, the size and the place in
//      STEL it was given then: a rebuild with another size is refused.  A
//      set first built after it (an extra SET statement) gets its room
//      then, as in the preliminary step.
// STEL may be reallocated during a call (ZVINCP): it is reached through
// JVINC3 directly, never through a copy of its address.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Carries out one SET statement.  The record is read at every call; the
// set is built while the preliminary step is in progress
// (run_words::PRELST) or when `build` is set.
//
//   kind     in   (2) "zv": the model's statements (action record first;
//                 SETNO must match the record); "jv": an extra statement
//                 (SETNO receives the record's set number)
//   unit     in   the statement unit
//   SETNO    in/out  the set number (see kind)
//   NUMST    in   sets in use
//   SSZ      in/out  (MMNST) set sizes; SSZ(SETNO) is written
//   SZUB     in   size bounds; SZUB0 must equal SZUB(SETNO)
//   STIST    out  start index of an intertemporal set from a stem, else 0
//   ELAD     in/out  first place of each set's names in STEL
//   STNM     in   set names (*12), for the product's name parts
//   ICMEM    in   places 1, 2, 3: the values of the size, start and end
//                 coefficients (put there by the caller)
//   MMNFL, AFN  in  actual-file names;  AFS  in/out  their states
//   lfno, lfver in/out  the file and version attached to the data unit
//   version  in   the column of AFN to use
//   dataunit in   the data (read) unit
//   build    in   build the set outside the preliminary step too
//   DSSMP, SSMP, SSMPST  the subset maps (a set selected by a condition
//                 reads and rewrites the map of its second operand)
//   check    in   the element-name check flag (RUNOPT.ZPSTYL)
//   NELUSE   in/out  the names-in-use count
//   NSSMP    in/out  the map-positions-in-use count
//   err      in/out
// Codes after their message, no banner: "E-Sets not disjoint", "E-Product
// not set up", "E-Unexpected number of names", "E-One name blank",
// "E-Illegal element name (ZEPLA style)", "E-Duplicate names", "E-Set size
// changed on rebuild", "E-Too many element names" (the room for the set
// would take the names in use past kMaxElementNames), "E-Read error",
// "E--END OF FILE DURING READ".
// Internal errors (banner): "E-Expected ST", "E-Unexpected
// ISCOMP/SETCND,TYPE", "E-Unexpected N1", "E-SZUB0 problem", "E-ELPOS
// problem", "E-Unexpected SZCN", "E-Size and Max size expected equal",
// "E-Unexpected TYPE, SZST and/or ELST", "E-SSZ(SETNO) problem", "E-ISTEM
// too long", "E-Expect ISCOMP true", "E-Expect SETCND", "E-Damaged set
// record" (an operand or a coefficient place outside the tables), and the
// assertion codes "E 1 101" ... "E 1 642".  Origin lines "ZVST".
// On the Auxiliary Statement file a record that holds what it must not (its
// action, its set number, its kind and letters, its operands, its element
// file, a complement or condition it does not have) is a damaged file
// instead ("E-Damaged file", naming it), and a size bound other than the
// Table file's, or an element file the Table file gives no file of this
// run, is the two files disagreeing (both named); the internal errors stay
// for the extra statements and for what the records cannot cause.
void ZVST(CChr kind, int32_t unit, int32_t& SETNO, int32_t NUMST, Array<int32_t>& SSZ,
          const Array<int32_t>& SZUB, Array<int32_t>& STIST, Array<int32_t>& ELAD,
          const CharArray& STNM, const Array<int32_t>& ICMEM, int32_t MMNFL, const CharArray& AFN,
          CharArray& AFS, int32_t& lfno, int32_t& lfver, int32_t version, int32_t dataunit,
          bool build, int32_t DSSMP, Array<int32_t>& SSMP, const Array<int32_t>& SSMPST,
          bool check, int32_t& NELUSE, int32_t& NSSMP, Chr err);

// Checks the set tables read from a BCV file and sets the bounds to the
// sizes.
//
//   action  in   "e" (the only action used): SZUB(s) := SSZ(s), s =
//                1..known; any other action changes no bound
//   inplace in/out  sets in place; becomes `known`
//   known   in   sets now known
//   SSZ, SZUB   the sizes and the bounds (SZUB in/out)
//   SZUBF   in   the bounds read from the BCV file
// Internal errors (banner, origin lines "ZVSZUB"), nothing changed:
// "E-NUMST,NUMSTF problem" (known < inplace), "E-SZUBF/SSZ problem" (a
// bound below its size).
void ZVSZUB(CChr action, int32_t& inplace, int32_t known, const Array<int32_t>& SSZ,
            Array<int32_t>& SZUB, const Array<int32_t>& SZUBF, Chr err);

}  // namespace qm
