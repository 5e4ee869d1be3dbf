// TEMPORARY STAND-INS (replace when their owners land): minimal versions of
// routines that belong to other parts of the program, only as far as the
// routines built so far need them.  Each is marked "TEMPORARY STAND-IN" in
// pending_standins.cpp.  Delete a declaration here when the owner's header
// provides it.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// TEMPORARY STAND-IN (duplicate headers): only the action "s" (set the
// policy, position 16, and the occurred flag, position 18).
void KQDPHS(CChr action, Chr policy, Chr occurred, int32_t unit, Chr err);

}  // namespace qm
