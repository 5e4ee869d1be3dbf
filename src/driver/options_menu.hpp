// The options menu (ZVCOP) as far as a run with a Command file named on the
// command line needs it: the menu's start values, the answer "cmf" taken
// at once, the Command file opened, and the finish.  Without "-cmf" the
// menu finishes as on an empty first answer (every later input is asked at
// the terminal); the screen, the dialogue and the help come with the
// interactive menu.
#pragma once

#include "cmdfile/run_options.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

//   kind    in      program kind tag, "zv" or "jv" ("E-Unexpected CALLER"
//                   after the banner otherwise)
//   o       in/out  the run-option record: the menu's start values, then
//                   CMFON, CMFUN with a Command file, then the End values
//   ndebg, DEBG     the debug-option table, cleared
// With "-cmf": the file named on the command line (KQBAS1::CMDFIL) is
// opened "old" on a new unit; a failed open is "E-Unable to open Command
// file"; on success " (Taking inputs from a command file.)", CMDFIL := the
// file's full name, Command-file mode on, batch on, recovery mode off.
void ZVCOP(CChr kind, RunOptions& o, int32_t ndebg, Arr<int32_t> DEBG, Chr err);

}  // namespace qm
