/*
 * Runs ZPSFL and, if the statement is still sound, fills in the new row's remaining marks.
 */
#include "extras/front_end_file.hpp"

#include "extras/file_checker.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

void ZVPEFL(int32_t& numfl, const StmtContext& sc, Chr err) {
  int32_t eotf = 0, newfl = 0;
  Text<80> info;
  ZPSFL(eotf, numfl, newfl, info, sc, err);
  if (failed(err, "ZVPEFL")) return;
  if (eotf != 0) return extra_internal_error("E-EOF error", "ZVPEFL", err);
  if (!ZPXCOM::STMTOK) return;
  // ZPSFL has already raised numfl, so it is the new file's own row.
  JVINC5::FLSM(numfl) = 1;
  JVINC5::FLUDST(numfl).assign("n");
}

}  // namespace qm
