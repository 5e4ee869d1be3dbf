// Stand-in, until its owner lands, of the writer of the coefficient values
// after a pass (ZVWACV "w"): "slc" the Solution Coefficients or Coefficient
// Values file of the first pass, "udctmp" the temporary UDC file of the
// extra step.  It writes nothing and leaves the error string as it is.
#pragma once

#include "driver/run_state.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

void write_coefficient_values(CChr action, const RunState& s, Chr err);

}  // namespace qm
