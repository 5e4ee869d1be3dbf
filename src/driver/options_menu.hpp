// The options menu (ZVCOP), the first dialogue of a run, and its screen
// (ZVDOP).  A three-letter code selects an option, "-code" deselects it,
// "?code" shows its help and "??" every help screen, "/" draws the screen
// again, "dto" opens the display-options sub-screen, "cmf" names the
// Command file and ends the menu, and an empty answer ends it without one
// (every later input is then asked at the terminal).  Codes are case-blind
// and only their first three characters count.  Every answer is read
// through the prompted-input services, so a Stored-input file replays the
// menu; with a Stored-input file or in batch an invalid code is fatal.
// With "-cmf" on the command line the screen is drawn once and "cmf" is
// taken at once.
#pragma once

#include "cmdfile/run_options.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

//   kind    in      program kind tag, "zv" or "jv" ("E-Unexpected CALLER"
//                   after the banner otherwise); "jv" has no NAX
//   o       in/out  the run-option record: the menu's start values
//                   (preset_menu_options), the codes chosen, then the End
//                   values (DSPALL, TWRALL, TWORD, WARNEQ, AXSNAM/AXTNAM,
//                   NEWBCV, EQONLY, DSPNPC, DSPNOI, DSP1DR, NOELAB, USEM48);
//                   CORSET: "wynn", "nnnn" (crn), "wwwn" (crw), "yyyn" (crf)
//   ident   in      identification line, passed to the basic options
//   ndebg, DEBG     the debug-option table, cleared, set by "deb"
// A Command file: opened "old" on a new unit (o.CMFUN; the unit goes back
// to the pool when the open fails), CMFON, KQBAS1::CMDFIL := its full name,
// Command-file mode on, batch on, recovery mode off.  Failures: "E-Unable
// to open Command file" (with "-cmf"), "E-INQUIRE error", "E-Unexpected
// input in non-recovery mode", "E-Options NSC/NSE no longer available", and
// the errors of the input services; none of the End values is then stored.
void ZVCOP(CChr kind, RunOptions& o, CChr ident, int32_t ndebg, Arr<int32_t> DEBG, Chr err);

// The menu's own state, as ZVDOP shows it.
struct MenuMarks {
  bool batch = false, brief = false, storing = false, logging = false;
  char sti = 'n';
  bool NAX = false, NWE = false, SSI = false, M28 = false, CR = false;
};

// ZVDOP: draws the menu screen; changes nothing.
void ZVDOP(CChr kind, const MenuMarks& m, const RunOptions& o, Chr err);

}  // namespace qm
