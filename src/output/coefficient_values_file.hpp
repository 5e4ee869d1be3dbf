// ZVWACV: the coefficient-value files, all Header Array files: the SLC file
// (a simulation's coefficient values at its start), the CVL file (the same
// in a run without a simulation), the temporary UDC files (one per
// multi-step solution, root + ".uc5" .. ".uc7") and the table part of the
// UDC and AVC files.
//
// Contents after the opening records, in order ("slc" and "top" write the
// table part, in subinterval 1 only):
//   "VRNO" 3, "SZUB", "SSZ ", "SIST", "STNM", "STTP", "ELST", "STLB", "ELAD",
//   "STEL" (the names up to the last element of a "k" set), "SSMP", "SSIO",
//   "SSMS" (NUMSS + 1), "S001".."S999" (the map of each subset), "SSLS",
//   "SSBS", "RDTX", "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB", "CSTP",
//   "CSMD", "CSMC"; then ("slc", "udctmp") one array per coefficient c =
//   1..LCNH not of calculation letter "n", header c in four digits ("0007"):
//   real "RE" arrays at the current set sizes with their set information,
//   integer matrices (at most 2 arguments; more are skipped).
// LCNH is the "NUCS" count, or all coefficients when the system-coefficients
// flag is set.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "output/bcv_file.hpp"
#include "output/run_closing.hpp"
#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The model's coefficient tables (views of the model tables).
struct CoefficientViews {
  int32_t MMCS = 137;                 // coefficient capacity
  int32_t NUMCS = 0;                  // total number of coefficients
  int32_t NUCS = 0;                   // the "NUCS" count (user coefficients)
  const CharArray* CSNM = nullptr;    // (1..MMCS) names, 12 characters
  Arr<const int32_t> CSNIND;          // (1..MMCS) numbers of arguments
  int32_t MMCSST = 254;               // capacity of CSSTN
  Arr<const int32_t> CSSTN;           // argument set numbers, coefficient after coefficient
  Arr<const int32_t> CSOW;            // (1..MMCS) nonzero: held outside memory
  const CharArray* CSTP = nullptr;    // (1..MMCS) "r" real, "i" integer
  Arr<const int32_t> CSMP;            // (1..MMCS) memory positions ("jv")
  const CharArray* CSCALC = nullptr;  // (1..MMCS) "n": left out of the files
  const CharArray* CSLB = nullptr;    // (1..MMCS) labels, 80 characters
  Arr<const int32_t> CSMD, CSMC;      // (1..MMCS) the "CSMD" and "CSMC" tables
};

// The set tables besides BcvTables: the set labels.
struct SlcExtraTables {
  const CharArray* STLB = nullptr;    // (1..MMNST) set labels, 80 characters
};

// One coefficient's argument sets gathered for PUT7RE: dimensions beyond the
// arguments have size 1 (status "u").
struct CoefficientSets {
  int32_t nargs = 0;
  Dims7 ssz{1, 1, 1, 1, 1, 1, 1};     // current sizes
  Dims7 szub{1, 1, 1, 1, 1, 1, 1};    // size upper bounds
  int32_t elad[7] = {1, 1, 1, 1, 1, 1, 1};
  CharArray names{12, {7}};
  CharArray stelst{1, {7}};
  int64_t room = 1;                   // product of the upper bounds
};
// Gathers coefficient c's sets; first is the position of its first argument
// in CSSTN.
void gather_coefficient_sets(const CoefficientViews& c, const BcvTables& t, int32_t coef,
                             int32_t first, CoefficientSets& out);
// The header of coefficient c: four digits with leading zeros.
Text<4> slc_coefficient_header(int32_t c);

// ZVWACV.
//
//   kind      in   "zv": each coefficient copied by the model's SSCTRI into
//                  the front of RCMEM (JVINC4), packed at the current sizes,
//                  and written at those sizes; "jv": written from
//                  RCMEM/ICMEM at CSMP, laid out at the size upper bounds
//   action    in   "w" ("E-Unexpected ACT")
//   filekind  in   "slc", "udctmp", "top" ("E-Unexpected ACTTP: " + word)
//   unit      in   the UDC or AVC unit ("top" only)
//   pass      in   the multi-step solution ("udctmp": suffix digit pass + 4)
//   ksint     in   the subinterval number
//   c, t, x   in   the coefficient, set/subset/read tables and set labels
//   SSZ       in   (1..t.MMNST) the set sizes as the model stores them
//                  (JVINC5::SSZ), passed to SSCTRI; the same values as t.SSZ
//   f         in/out the run's files: SLCUN/CVLUN, names, open flags
//   g         in/out completion flags: SLCDON, CVLDON
//   limit     in   record limit passed on to PUT7RE
//   echo      in   the step's echo flag
//   numcp     in   NUMCP@JVCOMP: with complementarities the SLC file stays open
//   accurate  in   this is the accurate run after the approximate run of a
//                  simulation with complementarities ("slc" then does nothing)
// Internal errors (banner): "E-Unexpected ACTTP: ", "E-Unexpected ACT",
// "E-Expect KSINT=1", "E - too many subset maps", "E-Unexpected STTP",
// "E-CSCALC,CSOW mismatch"; "E-Could not open temporary UDC file".
void ZVWACV(CChr kind, CChr action, CChr filekind, int32_t unit, int32_t pass, int32_t ksint,
            const CoefficientViews& c, const BcvTables& t, const SlcExtraTables& x,
            const Array<int32_t>& SSZ, RunFiles& f, EndOfRunFlags& g, int32_t limit, bool echo,
            int32_t numcp, bool accurate, Chr err);

}  // namespace qm
