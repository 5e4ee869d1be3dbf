/*
 * Each function has an empty body, so state and error string stay unchanged.
 */
#include "driver/run_results_standin.hpp"

namespace qm {

void kept_results_standin(RunState&, Chr) {}
void accuracy_summary_standin(RunState&, Chr) {}
void levels_blocks_standin(Chr) {}

}  // namespace qm
