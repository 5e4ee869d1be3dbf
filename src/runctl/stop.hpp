// The stop of a run: every run ends here, after success and after a fatal
// error alike.
#pragma once

#include "runctl/fixtext.hpp"

namespace qm {

// Ends the run: exit status 1 when the error string holds a fatal code,
// 0 otherwise.  Never returns.
[[noreturn]] void KQSTOP(Chr err);

}  // namespace qm
