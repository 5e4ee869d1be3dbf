// Stand-in for the top of a text file of form "g", until the text-file
// writers land.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// action "top": writes the comment-style top lines to the text file on
// unit.  Any other action: "E-Unexpected ACTION" (internal).
void TXTBGF(CChr action, int32_t unit, Chr err);

}  // namespace qm
