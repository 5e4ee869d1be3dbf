// The Base Coefficient Values (BCV) file and the Interval Work file: the
// coefficient values at the start of the simulation (of a subinterval),
// with the set and subset tables, the element status and names of the sets
// and the bookkeeping of the data reads.  Header Array files (units BCVUN,
// IWKUN).
//
// BCV file, in the order written (ZVRWCV "w" in the first subinterval;
// each write starts at the beginning of the file):
//   "VRNO" "BCV version number"  the value 1
//   "SZUB" "SZUB"  "SSZ " "SSZ"  "SIST" "STIST"   NUMST integers each
//   "STNM" "STNM" (12 characters)  "STTP" "STTP" (1 character)
//   "SSMP" "SSMAP" (the subset maps in use)  "SSIO" "SSIOS" (NUMSS)
//   "SSMS" "SSMPST" (NUMSS + 1)  "SSLS" "SSLTSN"  "SSBS" "SSBGSN" (NUMSS)
//   "ELST" group (WRSTEL, output/model_info_blocks.hpp)
//   "RDTX" "RDTXOR" (1 character)  "RDLN" "RDLNM" (70 characters)
//   then the caller's coefficient arrays, header bcv_coefficient_header(c)
// The Interval Work file holds the coefficient arrays alone.  Integer
// arrays are matrices n x 1.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The set, subset and read tables the BCV file holds (views of JVINC3/5/6
// and the read bookkeeping; the readers fill them).
struct BcvTables {
  int32_t MMNST = 0, NUMST = 0;
  Arr<int32_t> SSZ, SZUB, STIST, ELAD;   // 1..MMNST
  CharArray* STNM = nullptr;             // 12 characters
  CharArray* STTP = nullptr;             // 1 character
  CharArray* STELST = nullptr;           // 1 character
  int32_t MMEL = 0;
  CharArray* STEL = nullptr;             // 12 characters, MMEL
  int32_t MMNSS = 0, NUMSS = 0;
  Arr<int32_t> SSIOS, SSLTSN, SSBGSN;    // 1..MMNSS
  Arr<int32_t> SSMPST;                   // 1..MMNSS + 1
  int32_t MMSSMP = 0, NSSMP = 0;         // subset maps: allocated, in use
  Arr<int32_t> SSMP;
  int32_t MMRD = 0, NRD = 0;             // data reads: capacity, count
  CharArray* RDTX = nullptr;             // 1 character
  CharArray* RDLN = nullptr;             // 70 characters
};

// The header of coefficient c's array: c right-justified in 4 characters.
Text<4> bcv_coefficient_header(int32_t c);

// ZVRWCV: writes ("w") or reads ("r") the file-level arrays and positions
// the file for the coefficient arrays, which the caller then writes or
// reads on cunit (out): the BCV unit in subinterval 1, the Interval Work
// unit later.
//   filekind  "u" or "b" ("E-Unexpected CFHTP", banner); action "w" or
//             "r" ("E-Unexpected ACT")
//   report    print what is being done
void ZVRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool report, const BcvTables& t, int32_t& cunit, Chr err);
// The reading form: "RDTX" and "RDLN" are read back into t.
void ZVRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool report, BcvTables& t, int32_t& cunit, Chr err);

// ZVNTB1: the numbers of sets ("SSZ "), subsets ("SSIO") and subset-map
// entries ("SSMP") on an existing BCV file; a file whose sets or subsets
// differ from the model's: the explanation and "E-Incompatible BCV file".
void ZVNTB1(int32_t unit, int32_t NUMST, int32_t NUMSS, int32_t& nsets, int32_t& nsubsets,
            int32_t& nmaps, Chr err);

// ZVRTB1: checks the version ("VRNO" 1, missing counts as 0: "E-Not
// current BCV file") and reads the set and subset tables and the element
// status letters into t; knownels (out) the number of elements of the sets
// of status "k".  echo: the caller's Header Array echo, set back at the
// end.  Internal errors (banner): "E-NMSTF/NUMSSF problem", "E-N1/NUMSTF
// problem", "E-STELST info not available"; subset maps beyond their
// capacity: INCPAR naming "MMSSMP".
void ZVRTB1(int32_t unit, BcvTables& t, bool echo, int32_t& knownels, Chr err);

// ZVRTB2: the element names of the sets of status "k" (RDSTE2 mode "u":
// the names of set i start after SZUB places of each earlier "k" set, as
// in memory and as WRSTEL writes them); none: "E-RDSTEL:Elements not on
// BCV file".
void ZVRTB2(int32_t unit, BcvTables& t, bool echo, Chr err);

}  // namespace qm
