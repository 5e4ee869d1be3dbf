// ZVPEXT: the hand-off of one solution column in the final cycle of the
// solution loop.  In the extrapolation cycle the column's multi-step
// solutions are extrapolated (ZVREXT), added onto the column's results at
// the start of the subinterval (ZVCBS2), written to the EN work file when
// it is in use, judged and reported (ZVEXSL), and for column 1 spread into
// SIMRES (ZVSPDV "b").  In the final cycle of a one-solution run the
// column's result is the one solution's.  Any other cycle: nothing.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/accuracy_reports.hpp"
#include "update/result_tables.hpp"

namespace qm {

// What ZVPEXT only passes on to the routines it calls.
struct ExtrapolationTables {
  // The reported variables (ZVREXT, ZVCBS2): components and type letters
  // of each, their number (capvar) and the naming tables.
  int32_t capvar = 0;
  Arr<const int32_t> ncomp;
  Arr<const char> types;
  const ResultNames* names = nullptr;
  // The judgement and report (ZVEXSL).
  ReportedResults* res = nullptr;
  int32_t xacun = 0;        // SLXUN
  int32_t swkun = 0;        // shock work file ("SLXR" re-read when reread)
  bool reread = false;
  int32_t* rqfig = nullptr; // RQFIG, required figures
  int32_t lmmres = 18;
  Arr<int32_t> slcnt;       // (1..18) SLCNT
  int32_t lmmfig = 20;
  Arr<int32_t> slfig;       // (0..20) SLFIG
  CharArray* mvxtpc = nullptr;
  CharArray* vnfga = nullptr;
  Arr<const int32_t> debg;
  // The full layout (ZVSPDV "b").
  int32_t numst = 0;
  Arr<const int32_t> ssz, szub;
  int32_t nvar = 0;
  Arr<const char> status;
  Arr<const int32_t> nargs, argsets;
  Arr<float> simres;
};

// ZVPEXT:
//   EXTPAS          in   the current cycle is the extrapolation cycle
//   NMSOL, KMSTSL   in   number of multi-step solutions; current cycle
//   MBNCOL, ZPCOL   in   allocated and used length of a column
//   MSTSL           in   (1..3) steps of each multi-step solution
//   MMSBT, NSUBTO   in   subtotal columns allocated; asked for
//   col             in   the column: 1 cumulative, s+1 subtotal s
//   MSTSOL          in   (MBNCOL, MMSBT+1, 3) the multi-step solutions
//   METHOD          in   method word
//   EXTSOL          out  the column's extrapolated result
//   ENDSOL          in/out  the column's results at the start, then at the
//                           end of the subinterval
//   PNDSOL          out  the results at the start (PN work file not in use)
//   PNSUN, PNUSE, ENSUN, ENUSE   in   the work files and their switches
//   XACOPN          in   the XAC file is open; XACWRT out := XACOPN
//   PCM100          in/out  set by ZVCBS2 for a result of -100 or less
//   AUTOAC, KSINT, NSUBIN   in   passed on
// Errors of the callees, with "ZVPEXT" in the trace-back.
void ZVPEXT(bool EXTPAS, int32_t NMSOL, int32_t KMSTSL, int32_t MBNCOL, int32_t ZPCOL,
            Arr<const int32_t> MSTSL, int32_t MMSBT, int32_t NSUBTO, int32_t col,
            Arr<const float> MSTSOL, CChr METHOD, Arr<float> EXTSOL, Arr<float> ENDSOL,
            Arr<float> PNDSOL, int32_t PNSUN, bool PNUSE, int32_t ENSUN, bool ENUSE,
            bool XACOPN, bool& XACWRT, bool& PCM100, bool AUTOAC, int32_t KSINT, int32_t NSUBIN,
            ExtrapolationTables& t, Chr err);

}  // namespace qm
