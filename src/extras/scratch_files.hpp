// The two scratch files of the extra-statement pass.
//
//   EXS file  (".exs", binary, the marked record layout) the actions that
//             the code stage writes for each accepted extra statement; it
//             stays open after the pass, rewound when there are actions, and
//             the main program reads it during the run.  Its last record is
//             the end record: 4 blanks and "dn".
//   INF file  (".inx", text) a second copy of every checker message;
//             deleted at the end of the pass whatever its outcome.
//
// Names: a Command file whose name (KQBAS1::CMDFIL) is longer than 4
// characters and ends in ".cmf" in any case gives its name without ".cmf"
// and the suffix (model.cmf: model.exs, model.inx; MODEL.CMF: MODEL.exs);
// any other gives the first free temporary name kqxx1 ... kqx99 in the
// current directory (KQTMPN).  Both files are created exclusively: a name
// that belongs to an existing file is passed over untouched for the next
// free temporary name, so the run never overwrites or deletes a file it
// did not make.
//
// Lifetime: the EXS-opened flag belongs to the main program, which must
// close the EXS unit with "delete" (CLSEQ) and give the unit back whenever
// the flag is set, at the end of a run and at its error exit alike.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Opens both files:
//   exsun   out  the EXS unit, taken from the unit pool
//   exsopn  out  set when the EXS file is open
//   infun   in   the INF unit, already taken by the caller
//   infopn  out  set when the INF file is open
// Sets ZPXCOM::SEMCHK and ZPXCOM::PASSOK once the INF file is open.
// Errors: "E-Unable to open EXS file" (the INF file is then not tried),
// "E-Unable to open INF file" (the EXS file stays open).
void ZVPEBG(int32_t& exsun, bool& exsopn, int32_t infun, bool& infopn, Chr err);

// Ends the pass:
//   exsun   in      the EXS unit
//   hasxtr  in      1 when some front end wrote an action
//   infun   in      the INF unit (given back to the unit pool here)
//   infopn  in/out  cleared as the INF file is deleted
// With ZPXCOM::PASSOK clear: the stopping message and "E-Errors found in
// "extra" statements on Command file".  Otherwise, with actions, the end
// record is written (a failure: KQWERR, "E-WRITE ERROR") and the EXS file
// rewound; without actions the EXS file is left as it stands.
void ZVPEND(int32_t exsun, int32_t hasxtr, int32_t infun, bool& infopn, Chr err);

}  // namespace qm
