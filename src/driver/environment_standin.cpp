// Stand-in of the run's subtotal set-up until its owner lands: the
// subtotals report as many columns as the run asked for.
#include "driver/phases.hpp"

namespace qm {

void MainPhases::set_up_subtotals(RunState& s, int32_t& NSUBCT, Chr) { NSUBCT = s.NSUBTO; }

}  // namespace qm
