// Stand-ins of the run's closure, shock and subtotal set-up until their
// owners land: the closure and the shocks do nothing, and the subtotals
// report as many columns as the run asked for.
#include "driver/phases.hpp"

namespace qm {

void MainPhases::set_up_closure(RunState&, Chr) {}
void MainPhases::set_up_shocks(RunState&, Chr) {}

}  // namespace qm
