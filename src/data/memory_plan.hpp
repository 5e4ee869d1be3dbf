// The storage plan made once after the preliminary step, and the memory
// report: ZVAPR1 (coefficients: argument sizes, positions in the real or
// integer coefficient memory, the totals TPRCM/TPICM, the set-size bounds,
// the closed subset-map table), ZVAPR2 (variables: argument sizes, the
// condensed rows and columns, the largest variable), ZVMEM1 (estimate of
// the coefficient and simulation arrays, printed in MB) and ZVMEM2 (the
// arrays the model description fixes, printed in bytes).  ZVAPR3 (the
// work-storage plan) is in data/memory_totals.hpp.
//
// Sizes are products of the current SSZ (a negative size counts as 0),
// worked in 64 bits; a size or total past the 4-byte integers is refused
// with "E-Memory total too large" (origin lines), nothing stored for that
// object.  List positions and set numbers are asserted before use: "E 1
// 110" (a coefficient, variable or equation count past its capacity), "E 1
// 120" (a list position outside its list), "E 1 130" (a set number outside
// 1..MMNST), "E 1 140" (NUMSS + 1 past SSMPST).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The coefficient plan.
//
//   kind, prelim  in   program kind tag, preliminary-step indicator (not used)
//   planned  out  set on every call
//   plan     in   make the plan (sizes, positions, totals, SZUB)
//   TPRCM, TPICM  out  lengths in values of the real / integer memories
//   subsets  in   close the subset table: SSMPST(NUMSS + 1) = inuse + 1
//   inuse    in   subset-map entries in use
//   MMNSS, NUMSS, SSMPST (MMNSS + 1)  in/out
//   capcoef, ncoef  in   coefficient capacity (137), coefficients in use
//   CSPS     in/out  -1: takes no room (becomes 0); else the position
//                    (from 1, in coefficient order) in its memory
//   CNIN, CSTNST  in  argument count, first position in CSTN, per coefficient
//   CSTP     in   *1 "r" real, "i" integer
//   CSDM     out  (capcoef, 7) the size of each argument
//   capcstn, CSTN  in   the argument-set list
//   MMNST, NUMST, SSZ  in   the set sizes
//   SZUB     out  SZUB(s) = SSZ(s), s = 1..NUMST
// Codes: a CSTP other than "r"/"i" "E-Unexpected CSTP" (banner, origin
// lines "ZVAPR1"): the coefficients before it keep their positions, the
// totals are partial, SZUB and SSMPST are not touched.
void ZVAPR1(CChr kind, bool prelim, bool& planned, bool plan, int32_t& TPRCM, int32_t& TPICM,
            bool subsets, int32_t inuse, int32_t MMNSS, int32_t NUMSS, Array<int32_t>& SSMPST,
            int32_t capcoef, int32_t ncoef, Array<int32_t>& CSPS, const Array<int32_t>& CNIN,
            const Array<int32_t>& CSTNST, const CharArray& CSTP, Array<int32_t>& CSDM,
            int32_t capcstn, const Array<int32_t>& CSTN, int32_t MMNST, int32_t NUMST,
            const Array<int32_t>& SSZ, Array<int32_t>& SZUB, Chr err);

// The variable plan, made only when plan and eqswitch are both on
// (otherwise VCDM and the three counts keep their values).
//
//   planned  out  set on every call
//   capvar, nvar, VNIN, VSTNST, VCDM (capvar, 7), VCST *1, capvstn, VSTN
//   MMNST, SSZ
//   capeq, neq, ENIN, ESTNST, EQST *1, capestn, ESTN
//   rows     out  components of the equations with EQST "c"
//   cols     out  components of the variables with VCST "c"
//   largest  out  components of the largest "c" or "b" variable, at least 1
void ZVAPR2(CChr kind, bool prelim, bool& planned, bool plan, int32_t capvar, int32_t nvar,
            const Array<int32_t>& VNIN, const Array<int32_t>& VSTNST, Array<int32_t>& VCDM,
            const CharArray& VCST, int32_t capvstn, const Array<int32_t>& VSTN, int32_t MMNST,
            const Array<int32_t>& SSZ, int32_t capeq, int32_t neq, const Array<int32_t>& ENIN,
            const Array<int32_t>& ESTNST, const CharArray& EQST, int32_t capestn,
            const Array<int32_t>& ESTN, bool eqswitch, int32_t& rows, int32_t& cols,
            int32_t& largest, Chr err);

// What ZVMEM1 counts.
struct SimulationMemoryInputs {
  bool multistep = false;  // the program can carry out multi-step simulations
  bool shocks = false;     // the Command file has shock statements
  bool equations = false;  // the model has variables and equations (the note)
  bool eqswitch = false;   // as passed to ZVAPR2
  Text<6> method;          // the solution method
  int32_t TPRCM = 0, TPICM = 0;            // ZVAPR1
  int32_t NCOL = 0, NROW = 0, MAXV = 0;    // ZVAPR2
  int32_t TPUCM = 0, XSMRES = 0, RDR = 0, RDI = 0, NCB = 0, NDW = 0, NRB = 0;  // ZVAPR3
  int32_t NSUBTO = 0;      // subtotals: NSUBTO + 1 solution columns
};

// Estimates the bytes of the coefficient and simulation arrays (single-
// precision sums) and prints them in MB on the terminal: two decimals in 5
// characters below 10 MB, one in 6 below 9999.99, one in 10 beyond (a
// figure that rounds to 10000.0 takes the wide field; asterisks only past
// the wide field).  kind "zv" or "jv" (else
// "E-Unexpected CALLER", banner, nothing printed).  bytes: the estimate
// truncated toward zero (64 bits).  DEBG is not acted on.
void ZVMEM1(const SimulationMemoryInputs& in, CChr kind, Arr<const int32_t> DEBG,
            int64_t& bytes, Chr err);

// The counts ZVMEM2 adds up (NEX*: extra statements of each kind).
struct FixedMemoryCounts {
  bool multistep = false, equations = false;
  int32_t NCSMV = 0;              // entries of CSMV
  int32_t NUMIG = 0, NEXIG = 0;   // statement groups
  int32_t NCSRIG = 0;             // entries of CSRIG on the Auxiliary Statement file
  int32_t NEXST = 0, NEXWR = 0, NEXDS = 0, NEXSS = 0, NEXFL = 0;
  int32_t NUMST = 0, NUMSS = 0, NUMCS = 0, NCSTN = 0, NUMWR = 0, NUMRD = 0, NUMFL = 0;
  int32_t NUMVC = 0, NVSTN = 0, NUMEQ = 0, NESTN = 0, NCVTP = 0, NBVTP = 0;
};

// The bytes of the arrays whose size the model description fixes, printed
// in bytes.  kind "zv" or "jv" (else "E-Unexpected CALLER", banner, nothing
// printed).  DEBG is not acted on.
void ZVMEM2(const FixedMemoryCounts& in, CChr kind, Arr<const int32_t> DEBG, int64_t& bytes,
            Chr err);

// The figure of the ZVMEM1 message for a number of megabytes.
std::string memory_figure(float mb);

}  // namespace qm
