/*
 * Takes extra WRITE, DISPLAY and TRANSFER statements from the checker to their written actions.
 * ZVPE3T notes the group, set and subset counts before its checker runs, because the checker may
 * add sets and subsets of its own, and afterwards walks the added groups to write their actions
 * ahead of the statement's own. ZVPETR has no such additions to follow and writes a single action.
 * Both raise hasxtr last, so a failure on the way leaves it as it was.
 */
#include "extras/front_ends_write_transfer.hpp"

#include "extras/code_stage.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/token_records.hpp"
#include "extras/transfer_checker.hpp"
#include "extras/write_display_checker.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

void ZVPE3T(CChr kindtag, CChr code, int32_t exsun, CharArray& indexnames, int32_t& nindex,
            const ModelTables& mt, int32_t numfl, int32_t& nelnm, int32_t& numdsp,
            int32_t& ncsrus, const StmtContext& sc, int32_t& hasxtr, Chr err) {
  constexpr const char* kWho = "ZVPE3T";
  if (!eq(kindtag, "zv") && !eq(kindtag, "jv"))
    return extra_internal_error("E-unexpected caller", kWho, err);
  const bool write = eq(code, "wr");
  if (!write && !eq(code, "ds")) return extra_internal_error("E-Unexpected IGTYPE", kWho, err);
  if (!sc.EXTRAS) return extra_internal_error("E-Expect EXTRAS true", kWho, err);
  if (write) {
    // Room for one more write is made sure of before the checker runs; after it, NUMWR is the row
    // of the new write.
    INCPAR(JVINC5::NUMWR + 1, JVINC5::MMNWR, "MMNWR", err);
    if (failed(err, kWho)) return;
  }
  const int32_t group = JVINC5::NUMIG;
  const int32_t st0 = JVINC5::NUMST;
  const int32_t ss0 = JVINC5::NUMSS;
  // The statement's records count only when it is entered.
  JVINC5::NCSRIG(group) = 0;

  CharArray buf(4, {Dim(kMMREC)});
  int32_t nrec = 0, endflag = 0;
  WriteDisplayResults res;
  ZPSRWD(code, endflag, mt, numfl, indexnames, nindex, nelnm, kMMREC, buf, nrec, numdsp, res, sc,
         err);
  if (failed(err, kWho)) return;
  if (endflag != 0) return extra_internal_error("E-EOF encountered", kWho, err);
  // Nothing is entered or written once any extra statement was in error.
  if (!ZPXCOM::PASSOK) return;

  if (write) {
    JVINC5::WRFLN(JVINC5::NUMWR) = res.fileno;
    JVINC5::WRHD(JVINC5::NUMWR).assign(res.header);
  }
  INCPAR(ncsrus + 1, JVINC5::DCSRIG, "DCSRIG", err);
  if (failed(err, kWho)) return;
  // The entry is counted here but filled only after the loop below, so nothing in between may use
  // CSRIG(ncsrus).
  ++ncsrus;
  JVINC5::NCSRIG(group) = 1;

  // The sets and subsets the checker added, in the order of their groups.
  int32_t s = st0, k = ss0;
  // Set and subset numbers are recovered by counting group types. With group 7, NUMIG 9, st0 4 and
  // ss0 2, an "st" group 8 is set 5 and an "ss" group 9 is subset 3.
  for (int32_t g = group + 1; g <= JVINC5::NUMIG; ++g) {
    JVINC5::NCSRIG(g) = 0;
    if (eq(JVINC5::IGTP(g), "st")) {
      ++s;
      ZPCDST(exsun, s, "f", JVINC5::STELFN(s), JVINC5::STELHD(s), 0, JVINC5::STISCN(s),
             JVINC5::STIECN(s), JVINC5::STISIN(s), JVINC5::STIEIN(s), JVINC5::STISTM(s), err);
      if (failed(err, kWho)) return;
    } else if (eq(JVINC5::IGTP(g), "ss")) {
      ++k;
      const int32_t small = JVINC5::SSLTSN(k);
      // Each start builds on the one before it, so added subsets must be taken in rising order.
      JVINC5::SSMPST(k + 1) = JVINC5::SSMPST(k) + JVINC5::SZUB(small);
      ZPCDSS(exsun, k, ZPXCOM::NSSBEF, "e", JVINC5::SSENFN(k), JVINC5::SSENHD(k),
             JVINC5::STISCN(small), JVINC5::STIECN(small), JVINC5::STISIN(small),
             JVINC5::STIEIN(small), err);
      if (failed(err, kWho)) return;
    } else {
      return extra_internal_error("E - Unexpected IGTP", kWho, err);
    }
  }

  // A mapping written BY_ELEMENTS is entered by its coefficient number.
  JVINC5::CSRIG(ncsrus) = res.operand < -10000 ? -(res.operand + 10000) : res.operand;
  ZPCD3T(group, exsun, code, buf, res.first, res.last, res.info, mt.cs, mt.vc, err);
  if (failed(err, kWho)) return;
  hasxtr = 1;
}

void ZVPETR(int32_t exsun, const ModelTables& mt, int32_t numfl, const StmtContext& sc,
            int32_t& hasxtr, Chr err) {
  int32_t eotf = 0, newtr = 0;
  ZPSTR(eotf, numfl, mt.rd, newtr, sc, err);
  if (failed(err, "ZVPETR")) return;
  if (eotf != 0) return extra_internal_error("E-EOF error", "ZVPETR", err);
  // A second file number that is the negative of the first, such as 3 and -3, stands for the
  // updated version of the same file. The test on newtr comes first because it is used as an
  // index.
  if (ZPXCOM::STMTOK && newtr > 0 && JVINC5::TRFLN2(newtr) == -JVINC5::TRFLN1(newtr)) {
    const int32_t f = JVINC5::TRFLN1(newtr);
    if (JVINC5::FLUDST(f).first() != 'y') {
      KQTOG("b", ZPXCOM::INFUN, R"(\%\% Semantic problem. Nothing on file '%t' is being)",
            R"(\n   updated, so updated version of this file is %s.)",
            R"(\n  Hence transferring to updated version is not allowed.)", JVINC5::FLLNAM(f),
            " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, "ZVPETR")) return;
      // Clearing STMTOK stops this statement below; clearing PASSOK also keeps ZVPE3T from writing
      // actions for later statements.
      ZPXCOM::STMTOK = false;
      ZPXCOM::PASSOK = false;
    }
  }
  if (!ZPXCOM::STMTOK) return;
  ZPCDTR(exsun, newtr, err);
  if (failed(err, "ZVPETR")) return;
  hasxtr = 1;
}

}  // namespace qm
