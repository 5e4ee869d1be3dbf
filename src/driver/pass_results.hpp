// The results of a pass: packing a solution column into FULSOL (ZVCMPV),
// the change record of the subinterval (ZVSMV), the accumulation into the
// column's multi-step solution (ZVCBSL, with the warning ZVWNCH), the
// carrying over of the change record at the end of a subinterval (ZVCRMV)
// and the end-of-run warnings about range checks and assertions (ZVERWA).
//
// Vectors over the reported variables (status "c" or "b") are packed by
// the variables' current sizes, variable after variable in number order;
// `sizes`(v) is the number of components of reported variable v and the
// component naming tables (ResultNames, update/result_tables.hpp) name a
// component in a message.  Column s of MSTSOL and LSTSOL is 1 for the
// cumulative solution and t+1 for subtotal t; cycle K of MSTSOL is 1..3.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/result_tables.hpp"

namespace qm {

// The model's variables as ZVCMPV walks them.
struct PassVariables {
  int32_t numvc = 0;                 // variables
  const CharArray* vcst = nullptr;   // *1 (1..numvc) status: "c", "b", "B", others
  const int32_t* vnin = nullptr;     // [0..numvc-1] argument counts
  int32_t lvstn = 0;                 // entries of vstn
  const int32_t* vstn = nullptr;     // argument sets, variable after variable
  int32_t nsets = 0;                 // extent of the two set tables
  const int32_t* ssz = nullptr;      // [0..nsets-1] current set sizes
  const int32_t* szub = nullptr;     // [0..nsets-1] declared set extents
};

// ZVCMPV: packs one column's pass results of the reported variables from
// SIMRES (full extents, variables of status "c", "b", "B") into FULSOL
// (current sizes, status "c" and "b").  Errors of ZVCMP1 (a position
// outside an array) with "ZVCMPV" in the trace-back.
void ZVCMPV(const PassVariables& v, int32_t DSMRES, const float* SIMRES, int32_t MBNCOL,
            float* FULSOL, Chr err);

// ZVSMV: the change record of the current subinterval for components
// 1..ZPCOL: the largest and the time-weighted mean step rate |FULSOL/h|,
// h = SILEN/NSTPA.  MVSINT is cleared at the first step of the run's first
// subinterval start; MVMAXC, MVMEAC and MVXTPC restart at the first step
// of cycle 1.
void ZVSMV(int32_t MBNCOL, int32_t ZPCOL, const float* FULSOL, float* MVMAXC, float* MVMEAC,
           CharArray& MVXTPC, int32_t* MVSINT, double SILEN, int32_t NSTPA, int32_t ISTEP,
           int32_t KMSTSL, int32_t KSINTA, Chr err);

// ZVWNCH: warns once per variable (warned) when a percentage-change
// variable's compounding term dwarfs its values: A = |T|+|f| >= 100 and
// 100 A <= |T f|/100.  The warning names the component and leaves
// "W-Should <name> be a Change variable?" in err (not an error).
//   name   *15 the variable's name as stored; vcno, cmpno: the component
void ZVWNCH(CChr name, double T, double f, bool& warned, int32_t vcno, int32_t cmpno,
            const ResultNames& names, Chr err);

// ZVCBSL: accumulates FULSOL into MSTSOL(., s, KMSTSL) by the rules of the
// method word (Euler; midpoint and Gragg leapfrog; Gragg's closing step
// ISTEP > NSTPA), keeping the previous value in LSTSOL(., s).
//   ZPCOL   in/out  set to the total of `sizes` at the first pass of cycle 1
//   MSTSOL  in/out  (MBNCOL, MMSBT+1, 3); LSTSOL (MBNCOL, MMSBT+1)
//   sizes, BVTP     (1..names.numvar) components and type letters "p",
//                   "c", "n" of the reported variables
//   PCM100  in/out  set when a "p" result is -100 or less
//   s       in      the column (the subtotal columns come before column 1)
// Errors: another type letter "E-Not implemented"; an arithmetic problem
// "E-Arithmetic problem encountered during routine ZVCBSL".  A warning of
// ZVWNCH stays in err as its "W-" text.
void ZVCBSL(int32_t MBNCOL, int32_t& ZPCOL, Arr<float> MSTSOL, int32_t KMSTSL,
            const float* FULSOL, Arr<float> LSTSOL, Arr<const int32_t> sizes,
            const CharArray& BVTP, const ResultNames& names, CChr METHOD, int32_t ISTEP,
            int32_t KSTEPA, int32_t NSTPA, bool& PCM100, int32_t s, Chr err);

// ZVCRMV: at the end of a subinterval folds its change record into the
// record of the run (MVMAXP, MVMEAP) and reports components whose rate
// jumped (MVXTPC "b" and MVMAXC > 20 MVMEAP), marking them in MVSINT.  A
// rejected subinterval under automatic accuracy changes nothing.  With
// AUTOAC and ACSTOP: "E-Insufficient accuracy" after the folding.
void ZVCRMV(bool AUTOAC, bool ACCSUB, bool ACSTOP, int32_t KSINT, double SISTRT, double SILEN,
            Arr<const int32_t> sizes, const ResultNames& names, int32_t ZPCOL, float* MVMAXP,
            const float* MVMAXC, float* MVMEAP, const float* MVMEAC, int32_t* MVSINT,
            const CharArray& MVXTPC, Chr err);

// ZVERWA: the end-of-run warnings about range-check and assertion warnings
// (the counts of the run-option record).
void ZVERWA(Chr err);

}  // namespace qm
