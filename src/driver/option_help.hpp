// Help screens of the options menu ("?code", and "??" for all of them) and
// of its display-options sub-screen.  A screen is at most 24 lines of 79
// characters: the three heading lines (KQBHM), then the body lines, each
// ten blanks and its text; lines 1 to N are printed (N fixed per screen).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVHOP: help on the main menu's codes.  topic: the answer after its "?"
// (asked for when blank; "?" means every screen); the code found goes to
// code (codelen characters).  Basic codes go to KQBHOP.  A code without a
// screen: " Either '<code>' is not an option or help is not available
// yet.".  "nsc"/"nse" by name: "E-Options NSC/NSE no longer available".
// In all mode the user is asked between screens whether to go on, and the
// basic options' help follows the last screen.  kind "jv" has no NAX.
void ZVHOP(CChr kind, Chr topic, int32_t codelen, Chr code, Chr err);

// ZVHXO1: the same for the display-option codes (dws twc dpw dpl ddc dpn
// d1c doi nel); basic codes are not options here; in all mode the question
// follows every screen, the last one included.
void ZVHXO1(Chr topic, int32_t codelen, Chr code, Chr err);

// The number of body lines of every screen of ZVHOP ("zv", then the
// display screens), for the tests: each must be at most N - 3.
int32_t option_help_overflow();

}  // namespace qm
