// Stand-ins of the end-of-run results that need the reported-variable
// lists and the retained components of the solve (built with the equations
// and the solve of a step): until those land, these do nothing, and this
// file and its .cpp go when the real bindings replace them.
//   kept_results_standin      ZVWCNS "STLS"/"CUMS" under automatic accuracy
//                             (without it, ZVCMF finds the Solution file
//                             incomplete and the run fails rather than
//                             keeping a file without results)
//   accuracy_summary_standin  ZVWOAS over the run's VNFGA
//   levels_blocks_standin     ZVWCNS "STLV" columns 1 to 3, WRLSL4
#pragma once

#include "driver/run_state.hpp"
#include "runctl/errstr.hpp"

namespace qm {

void kept_results_standin(RunState& s, Chr err);
void accuracy_summary_standin(RunState& s, Chr err);
void levels_blocks_standin(Chr err);

}  // namespace qm
