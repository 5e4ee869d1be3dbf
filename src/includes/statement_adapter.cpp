/*
 * Runs statements one at a time: the action record is read, the coefficient it names is copied
 * into working memory, ZVSCRS carries out the statement, and a result it flags is copied back to
 * storage. RCMEM, ICMEM and UCMEM are shared by all statements, so each copy back must happen
 * before the next statement refills them.
 */
#include "includes/statement_adapter.hpp"

#include <algorithm>

#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

// RCMEM (type "r") or ICMEM (type "i") grown to n places; any other type
// grows neither.
void grow_area(CChr cstp, int32_t n, Chr err) {
  if (eq(cstp, "r")) {
    ALLRCM("?", n, err);
  } else if (eq(cstp, "i")) {
    ALLICM("?", n, err);
  }
}

void copy_in(int32_t csno, Chr err) {
  SSCTRI(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
         JVINC4::ICMEM.data(), err);
}

void copy_update_in(int32_t csno, int32_t n, Chr err) {
  ALLUCM("?", n, err);
  if (isfatal(err)) return;
  SSCTU(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC7::DUCMEM, JVINC7::UCMEM.data(), err);
}

}  // namespace

void SSSCRS(CChr tag, int32_t nstmt, int32_t unit, bool firstpass, StatementRun& run, Chr err) {
  for (int32_t k = 1; k <= nstmt; ++k) {
    Text<2> action;
    Text<1> actp, cstp, hasv;
    int32_t csno = 0, updmod = 0;
    ZVR3TI(unit, action, csno, actp, updmod, cstp, hasv, err);
    if (failed(err, "SSSCRS")) return;
    const bool rd = eq(action, "rd");
    if (!rd && !eq(action, "wr") && !eq(action, "ds") && !eq(action, "wm")) {
      internal_error("E-Unexpected IGTYPE", "SSSCRS", err);
      return;
    }
    if (updmod != 0 && !eq(action, "wr")) {
      internal_error("E-Expect wr in UPDMOD", "SSSCRS", err);
      return;
    }
    int32_t n = 0;
    if (csno > 0) {
      n = SSCSZ(csno, err);
      // A coefficient without values still gets one place, so the area is not empty.
      const int32_t room = std::max(n, 1);
      if (updmod == 0) {
        grow_area(cstp, room, err);
        if (failed(err, "SSSCRS")) return;
        // An "rd" with actp "s" skips the copy, so the area still holds whatever was there before.
        if (!rd || !eq(actp, "s")) {
          copy_in(csno, err);
          if (failed(err, "SSSCRS")) return;
        }
        // Update values are added only after the preliminary step and the first pass.
        if (rd && eq(hasv, "y") && !run.prelim && !firstpass) {
          copy_update_in(csno, room, err);
          if (failed(err, "SSSCRS")) return;
        }
      } else if (eq(hasv, "y")) {
        copy_update_in(csno, room, err);
        if (failed(err, "SSSCRS")) return;
      } else {
        grow_area(cstp, room, err);
        if (failed(err, "SSSCRS")) return;
        copy_in(csno, err);
        if (failed(err, "SSSCRS")) return;
      }
    }
    // UCMEM gets a place even when this statement copied no update values.
    if (JVINC7::DUCMEM <= 0) {
      ALLUCM("?", 1, err);
      if (failed(err, "SSSCRS")) return;
    }
    // Cleared each time, so that a 1 from the statement before cannot cause a copy back.
    run.copyback = 0;
    ZVSCRS(tag, 1, unit, run, err);
    if (failed(err, "SSSCRS")) return;
    if (rd && run.copyback == 1 && updmod == 0 && csno > 0) {
      // A cstp other than "r" or "i" fits neither area and ends in the internal error.
      const bool fits = (eq(cstp, "r") && n <= JVINC4::DRCMEM) || (eq(cstp, "i") && n <= JVINC4::DICMEM);
      if (!fits) {
        internal_error("E-DRCMEM/DICMEM problem", "SSSCRS", err);
        return;
      }
      // SSRITC is handed both areas, so the one this type does not use is given a place too.
      if (JVINC4::DICMEM <= 0) ALLICM("?", 1, err);
      if (JVINC4::DRCMEM <= 0) ALLRCM("?", 1, err);
      if (failed(err, "SSSCRS")) return;
      SSRITC(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
             JVINC4::ICMEM.data(), err);
      if (failed(err, "SSSCRS")) return;
    }
  }
}

}  // namespace qm
