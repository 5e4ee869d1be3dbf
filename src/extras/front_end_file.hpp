// The front end of an extra FILE statement: runs the checker ZPSFL and
// marks a sound statement's new file as needed in this run (FLSM 1) and
// not updated (FLUDST "n").  It writes no action and leaves the
// have-actions flag alone.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// numfl in/out: logical files in use (grows by one for a sound statement).
void ZVPEFL(int32_t& numfl, const StmtContext& sc, Chr err);

}  // namespace qm
