// The model modules the generated backsolve and update routines read and
// write, under the short names the generated code uses: V1 the variables
// (QM4471_V1), C1 the coefficients (QM4471_C1), U1 the update arrays
// (QM4471_U1).
#pragma once

#include "model/generated/model_arrays.hpp"
#include "model/generated/model_variables.hpp"

namespace qm::generated {
namespace V1 = qm::QM4471_V1;
namespace C1 = qm::QM4471_C1;
namespace U1 = qm::QM4471_U1;
}  // namespace qm::generated
