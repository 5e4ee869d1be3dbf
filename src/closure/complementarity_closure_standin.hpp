// Stand-in of the complementarity closure set-up (ZVCPBC) until its owner
// builds it: only the path of a model without complementarities (NUMCP =
// 0), where nothing is closed.
#pragma once

#include "runctl/errstr.hpp"

namespace qm {

// With JVCOMP::NUMCP = 0 nothing happens; a model with complementarities is
// refused with "E-Complementarities not handled yet" (banner).
void ZVCPBC(bool cmf, Chr err);

}  // namespace qm
