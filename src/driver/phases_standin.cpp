// The phases of the main program's loops.  Those that later parts of the
// program build (the flags, reads and formulas, extra statements and levels
// of a step, the memory plan, the equations, the solve, the end of a step
// and of a subinterval, the complementarity set-up) are stand-ins here that
// do nothing; the per-step resets, the preliminary tables and the rewind of
// the equations work file are the real ones.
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

// Stand-ins of the later parts of the main program.
void MainPhases::extrapolation(RunState&, Chr) {}

}  // namespace qm
