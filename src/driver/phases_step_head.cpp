// The phases of the head of a step: the preliminary tables of step 0, the
// per-step resets of the coefficient memory (ZVBPRE) and the rewind of the
// equations work file of automatic accuracy.
#include "driver/phases.hpp"

#include "files/file_position.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_selection.hpp"

namespace qm {

void MainPhases::preliminary_tables(RunState&, Chr err) {
  ALLSSM("p", 1, err);
  if (failed(err, "Main Program")) return;
  ALLCOW("p", 1, err);
}

void MainPhases::ZVBPRE(RunState& s, Chr err) {
  if (cs == nullptr) return;
  qm::ZVBPRE(s.PRELIM, s.OLDEQF, NXRCM, NXICM, *cs, NSSMP, err);
}

void MainPhases::rewind_ewk(RunState& s, Chr err) {
  if (s.EWKUN > 0) KQREW(s.EWKUN, err);
}

}  // namespace qm
