/*
 * Supplies an empty definition for callers to link; all arguments are ignored.
 */
#include "driver/coefficient_values_standin.hpp"

namespace qm {

void write_coefficient_values(CChr, const RunState&, Chr) {}

}  // namespace qm
