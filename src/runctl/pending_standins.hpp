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

// TEMPORARY STAND-IN (text-to-number conversion): digits to a non-negative
// integer.  Every character must be a digit ("E-Character is not a digit");
// an empty text gives 0; a value above the largest 4-byte integer is refused
// ("E-Integer too large") instead of overflowing.
void KQCHTI(CChr text, int32_t& value, Chr err);

// TEMPORARY STAND-IN (text-to-number conversion): a text with the form of a
// real number converted to a 4-byte real; ok false when it has not that form.
void KQCHTR(CChr text, bool& ok, float& value, Chr err);

// TEMPORARY STAND-IN (duplicate headers): only the action "s" (set the
// policy, position 16, and the occurred flag, position 18).
void KQDPHS(CChr action, Chr policy, Chr occurred, int32_t unit, Chr err);

}  // namespace qm
