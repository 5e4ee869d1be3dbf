// Stand-in for the report of the Newton-correction terms of the stored
// entries (ZVRELE), until its owner, the equation system, builds it.  The
// right-hand-side set-up calls it with debug option 15 and relies on
// nothing but its error string.
#pragma once

#include "runctl/errstr.hpp"

namespace qm {

// Stand-in: reports nothing and never fails.
void ZVRELE(Chr err);

}  // namespace qm
