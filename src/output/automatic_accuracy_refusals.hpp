// ZVCAA: the options that automatic accuracy cannot go with.  Called by
// ZVONDF once the accuracy statements are read and before it opens any
// output: called after the set-up, the refusal came after the Solution and
// SLC files had replaced an earlier run's.
#pragma once

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Refuses automatic accuracy with Newton's method, with any low-memory
// option, without final updates, and with SSL or SUP selected (in that
// order; the first refusal only).
void ZVCAA(bool NEWTON, bool LMC, bool ECS, bool SCS, bool UCS, bool DOUD, CChr SSLOPT,
           CChr SUPOPT, Chr err);

}  // namespace qm
