// The run's Command file is never replaced by a file the run makes: every
// open of a new file (OPSEQ2 and OPDIR with status "new" or "nwk") refuses
// a name that is the Command file, whichever statement named it.
#pragma once

#include "runctl/fixtext.hpp"

namespace qm {

// Whether name is that of the run's Command file (an existing file that is
// the same file, under any spelling of its path).
bool is_command_file(CChr name);
// The refusal of a new file that would replace the Command file: "Will not
// open ... as a new file: it is the Command file of this run."
void refuse_command_file(CChr name, Chr err);

}  // namespace qm
