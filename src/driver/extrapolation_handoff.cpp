// ZVPEXT: the hand-off of one solution column in the final cycle.
#include "driver/extrapolation_handoff.hpp"

#include "files/blocked_records.hpp"
#include "runctl/numeric_facts.hpp"
#include "update/extrapolation.hpp"
#include "update/full_solution.hpp"
#include "update/subinterval_combination.hpp"

namespace qm {

void ZVPEXT(bool EXTPAS, int32_t NMSOL, int32_t KMSTSL, int32_t MBNCOL, int32_t ZPCOL,
            Arr<const int32_t> MSTSL, int32_t MMSBT, int32_t NSUBTO, int32_t col,
            Arr<const float> MSTSOL, CChr METHOD, Arr<float> EXTSOL, Arr<float> ENDSOL,
            Arr<float> PNDSOL, int32_t PNSUN, bool PNUSE, int32_t ENSUN, bool ENUSE,
            bool XACOPN, bool& XACWRT, bool& PCM100, bool AUTOAC, int32_t KSINT, int32_t NSUBIN,
            ExtrapolationTables& t, Chr err) {
  int32_t limit = 0;
  KQBNF1("mmrlr", limit, err);
  if (failed(err, "ZVPEXT")) return;
  if (!EXTPAS) {
    if (NMSOL == 1 && KMSTSL == 2) {
      for (int32_t i = 1; i <= ZPCOL; ++i) ENDSOL(i) = MSTSOL(i, col, 1);
    }
    return;
  }
  ZVREXT(3, NMSOL, MSTSL, MBNCOL, ZPCOL, MSTSOL, EXTSOL, MMSBT, NSUBTO, col, METHOD, t.capvar,
         t.ncomp, *t.names, err);
  if (failed(err, "ZVPEXT")) return;
  if (!PNUSE) {
    for (int32_t i = 1; i <= ZPCOL; ++i) PNDSOL(i) = ENDSOL(i);
  } else {
    int32_t n = 0;
    Text<4> tagwork;
    R1R1BD(PNSUN, MBNCOL, "MBNCOL", &ENDSOL(1), 1, n, "    ", tagwork, err);
    if (failed(err, "ZVPEXT")) return;
  }
  // The percentage changes compound on PNDSOL: without the PN work file
  // the column's own results at the start of the subinterval (just copied),
  // with it the total column's results at the start, as the copy of the
  // work files left them (the total is their last column): a subtotal's
  // contribution compounds on the total's change, so that the subtotals
  // still add up to the total.
  int32_t flag = PCM100 ? 1 : 0;
  ZVCBS2(MBNCOL, ZPCOL, ENDSOL, Arr<const float>(&EXTSOL(1), MBNCOL), t.ncomp, t.types, *t.names,
         KSINT, flag, Arr<const float>(&PNDSOL(1), MBNCOL), err);
  PCM100 = flag != 0;
  if (failed(err, "ZVPEXT")) return;
  if (ENUSE) {
    WR1R1B(ENSUN, MBNCOL, &ENDSOL(1), 1, ZPCOL, limit, "    ", err);
    if (failed(err, "ZVPEXT")) return;
  }
  ZVEXSL(t.xacun, XACOPN, 3, NMSOL, MSTSL, MBNCOL, MSTSOL, Arr<const float>(&EXTSOL(1), MBNCOL),
         *t.res, METHOD, *t.rqfig, t.swkun, t.reread, KSINT, NSUBIN, t.lmmres, t.slcnt, t.lmmfig,
         t.slfig, AUTOAC, *t.mvxtpc, MMSBT, NSUBTO, col, *t.vnfga, t.debg, err);
  if (failed(err, "ZVPEXT")) return;
  XACWRT = XACOPN;
  if (col == 1) {
    ZVSPDV("b", t.numst, t.ssz, t.szub, t.nvar, t.status, t.nargs, t.argsets,
           Arr<const float>(&EXTSOL(1), MBNCOL), t.simres, err);
    if (failed(err, "ZVPEXT")) return;
  }
}

}  // namespace qm
