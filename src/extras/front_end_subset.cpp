/*
 * Carries one checked extra SUBSET statement into the tables and the action file. Nothing is
 * entered or written unless ZPXCOM::STMTOK still holds after ZPSSS, and hasxtr is raised only once
 * the action has been written without failure.
 */
#include "extras/front_end_subset.hpp"

#include "extras/code_stage.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/subset_checker.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

void ZVPESS(int32_t exsun, int32_t numfl, const StmtContext& sc, int32_t& hasxtr, Chr err) {
  int32_t eotf = 0, newss = 0, elfile = 0;
  Text<1> kind;
  Text<4> elhead;
  ZPSSS(eotf, numfl, newss, kind, elfile, elhead, sc, err);
  if (failed(err, "ZVPESS")) return;
  if (eotf != 0) return extra_internal_error("E-EOF error", "ZVPESS", err);
  if (!ZPXCOM::STMTOK) return;
  const int32_t k = JVINC5::NUMSS;
  const int32_t small = JVINC5::SSLTSN(k);
  // The subset takes as many map places as its small set has elements: with a start of 11 and a
  // size of 4, the next subset starts at 15.
  JVINC5::SSMPST(k + 1) = JVINC5::SSMPST(k) + JVINC5::SZUB(small);
  JVINC5::SSENFN(k) = elfile;
  JVINC5::SSENHD(k).assign(elhead);
  ZPCDSS(exsun, k, ZPXCOM::NSSBEF, kind, elfile, elhead, JVINC5::STISCN(small),
         JVINC5::STIECN(small), JVINC5::STISIN(small), JVINC5::STIEIN(small), err);
  if (failed(err, "ZVPESS")) return;
  hasxtr = 1;
}

}  // namespace qm
