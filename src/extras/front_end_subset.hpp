// The front end of an extra SUBSET statement: runs the checker ZPSSS; for
// a sound statement it sets the map start behind the new subset and its
// element file and header, writes the subset's "ss" action and sets the
// have-actions flag.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// exsun: the EXS unit; numfl: logical files in use.  "E-EOF error" when
// the statement text ended early.
void ZVPESS(int32_t exsun, int32_t numfl, const StmtContext& sc, int32_t& hasxtr, Chr err);

}  // namespace qm
