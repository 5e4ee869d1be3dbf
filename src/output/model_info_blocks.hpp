// The model-information blocks: named blocks that describe the model's
// sets, elements, subsets, variables and equations inside the program's
// own binary output files (Equations, Solution and Base Coefficient Values
// files).
//
// Every block is a header record of exactly 4 characters followed by one or
// more blocked arrays (files/blocked_records.hpp) with the tag of 4 blanks:
//
//   writer   header  blocked arrays (value type, count)
//   WRSTS    "STNM"  set names (12 characters, NUMST)
//            "STSZ"  set sizes SSZ (integer, NUMST)
//            "STLB"  set labels (80 characters, NUMST)
//   WRSTEL   "ELST"  element status letters STELST (1 character, NUMST)
//            "Ennn"  for each set of status "k", in set order: its SSZ
//                    element names (12 characters); nnn the set number in
//                    three digits with leading zeros (E001, E012)
//   WRSSMP   "STTP"  set type letters (1 character, NUMST)
//            "SSI1"  SSLTSN, SSBGSN, SSIOS, SSMPST (integer, NUMSS each)
//            "SSMP"  the subset map table (integer, entries in use)
//   WRVCAL   "VCNA"  argument counts of the listed variables (integer)
//            "VCAR"  their argument set numbers, list after list (integer)
//            "VCLB"  their labels (80 characters)
//   WRVCST   "VCST"  status letters of the listed variables (1 character)
//   WRVCTP   "VCTP"  type letters "p", "c" or "n" (1 character)
//   WREQI    "EQNM"  names of the listed equations (20 characters)
//            "EQSZ"  their sizes (integer)
//            "EQNA"  their argument counts (integer)
//            "EQAR"  their argument set numbers, list after list (integer)
//            "EQLB"  their labels (80 characters)
//
// Element names in memory (STEL, 12 characters each): the names of a set of
// status "k" begin at position p, p starting at 1 and advancing after each
// "k" set by that set's size upper bound SZUB; sets of other status take no
// room.
//
// A failed write of a header record is reported by KQWERR with the unit
// and the I/O status; the writer then ends with its origin lines.  Errors of
// the blocked writers come back through the error string.  The record
// limits are those of KQBNF1 ("mmrli" integers, "mmrlch" characters).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The header record of a block: exactly the 4 characters of header.  A
// failed write: KQWERR, then the origin lines of routine; false returned.
bool write_block_header(int32_t unit, CChr header, CChr routine, Chr err);

// The header of the element-name block of set `set` (1 to 999): "E" and the
// number in three digits with leading zeros.
Text<4> element_block_header(int32_t set);

// "STNM", "STSZ", "STLB".
//   unit     the output file (unformatted, positioned)
//   MMNST    capacity of the set tables; NUMST sets in use (NUMST <= MMNST)
//   STNM     set names (12 characters), STLB labels (80 characters)
//   SSZ      set sizes (1..MMNST)
//   intlim, chlim  the integer and character record limits
void WRSTS(int32_t unit, int32_t MMNST, int32_t NUMST, const CharArray& STNM,
           Arr<const int32_t> SSZ, const CharArray& STLB, int32_t intlim, int32_t chlim,
           Chr err);

// "ELST" and the element-name blocks.  Before anything of set i is written
// SSZ(i) <= SZUB(i) is asserted ("E 1 110").
//   SSZ, SZUB    actual sizes and size upper bounds (1..MMNST)
//   STELST       element status letters (1 character, 1..MMNST)
//   MMEL, STEL   capacity and the element-name table (12 characters)
//   chlim        the character record limit
void WRSTEL(int32_t unit, int32_t MMNST, int32_t NUMST, Arr<const int32_t> SSZ,
            Arr<const int32_t> SZUB, const CharArray& STELST, int32_t MMEL, const CharArray& STEL,
            int32_t chlim, Chr err);

// "STTP", "SSI1", "SSMP".
//   MMNSS, NUMSS    capacity and number of subsets
//   SSLTSN, SSBGSN  small-set and big-set numbers of each subset (1..MMNSS)
//   SSIOS, SSMPST   further index and start of the subset's map in SSMP
//   MMNST, NUMST    set capacity and number; STTP set type letters
//   MMSSMP, NSSMP   capacity of the map table and entries in use; SSMP
void WRSSMP(int32_t unit, int32_t MMNSS, int32_t NUMSS, Arr<const int32_t> SSLTSN,
            Arr<const int32_t> SSBGSN, Arr<const int32_t> SSIOS, Arr<const int32_t> SSMPST,
            int32_t MMNST, int32_t NUMST, const CharArray& STTP, int32_t MMSSMP, int32_t NSSMP,
            Arr<const int32_t> SSMP, int32_t intlim, int32_t chlim, Chr err);

// "VCNA", "VCAR", "VCLB" of n listed variables.  The total of the argument
// counts (INTTOT) must not exceed the argument capacity ("E 1 110").
//   NARG(1..n)        argument counts
//   MMARG, ARGS       capacity and the argument set numbers, list after list
//   LABELS            labels (80 characters)
void WRVCAL(int32_t unit, int32_t n, Arr<const int32_t> NARG, int32_t MMARG,
            Arr<const int32_t> ARGS, const CharArray& LABELS, int32_t intlim, int32_t chlim,
            Chr err);

// "VCST" / "VCTP": letters(1..n) (1 character each); the character record
// limit comes from KQBNF1 ("mmrlch").
void WRVCST(int32_t unit, int32_t n, const CharArray& letters, Chr err);
void WRVCTP(int32_t unit, int32_t n, const CharArray& letters, Chr err);

// "EQNM", "EQSZ", "EQNA", "EQAR", "EQLB" of n listed equations.
//   NAMES (20 characters), SIZES (rows), NARG, MMARG/ARGS, LABELS (80)
void WREQI(int32_t unit, int32_t n, const CharArray& NAMES, Arr<const int32_t> SIZES,
           Arr<const int32_t> NARG, int32_t MMARG, Arr<const int32_t> ARGS,
           const CharArray& LABELS, int32_t intlim, int32_t chlim, Chr err);

}  // namespace qm
