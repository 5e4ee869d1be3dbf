// Closing the model's data files after a phase of a step (ZVCDF) and on the
// fatal-error exit (ZVCDFE).  Both work on the version table and the
// logical-file tables of module JVINC5 (data/data_units.hpp describes the
// versions and states) and on the two data units.
#pragma once

#include <cstdint>

#include "data/data_units.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What ZVCDF needs to know of the run besides the tables.
struct PhaseState {
  bool EXTIF = false;        // extra data are carried between steps (row NUMFL+1)
  bool stepversions = false; // step versions 3/4 are in use
  bool debug6 = false;       // debug option 6: keep the subinterval versions
  bool autoacc = false;      // automatic accuracy
  bool accepted = false;     // the subinterval was accepted (phase "e")
  bool approxrun = false;    // an approximate complementarity run is in progress
  int32_t subint = 1;        // the current subinterval
  int32_t nsubint = 1;       // the number of subintervals
};

// Closes what is open on the data units and removes the versions that the
// phase makes obsolete.
//
//   phase  *1  in   "c" after the reads, formulas and extra statements;
//                   "u" after the updates; "e" after a subinterval was
//                   judged (only under automatic accuracy)
//   NUMFL      in   logical files of the model
//   du         in/out  LFNORD, LFNOWR, LFFOWR cleared; LFVORD (the version
//                   read in this step) and LFVOWR are read, not changed
//   ps         in   the run's state
// The closed versions become "d" (3 to 7) or "k"; a removed version is
// deleted and becomes "n"; the final version of a Header Array file in
// phase "e", not accepted, is cut back to just before its "XXCR" record
// and kept, with "[ZVCDF. Repositioned final updated file number %i after
// %t.]".  Codes: "E-Unexpected PHASE" (banner, after the units are
// closed), "E-Unable to open file", "E 1 430" (the extra-data row past
// MMNFL); a missing "XXCR" is an end of file (KQEOFE).
void ZVCDF(CChr phase, int32_t NUMFL, DataUnits& du, const PhaseState& ps, Chr err);

// What ZVCDFE needs to know of the run.
struct ExitState {
  bool EXTIF = false;
  bool extrapolating = false;  // several multi-step solutions combined
  int32_t XUN[4] = {0, 0, 0, 0};  // the four extrapolation units (0 none)
};

// On the fatal-error exit: keeps the original, new and final updated
// versions (announced "%%Information. Retained (possibly incomplete)
// file" with the file's name) and deletes the intermediate versions that
// hold data.  Every failure is reported where it arises and forgotten;
// the routine runs to its end and hands back the error string it was
// given.  Called without a fatal error it reports "E-Expect fatal error"
// (banner), closes everything all the same and returns "E-Expect fatal
// error" (a run that ends here has failed).  Internal errors (banner):
// "E-Inconsistent LFNORD", "E-Inconsistent LFNOWR", "E-EXTIF error".
// The echo of file openings is switched off.
// First of all, a new file (version 1) that still holds only the creation
// information the binder wrote (DataUnits::CLAIMS) is deleted, with
// "(Deleted new data file holding no data, '<name>'.)"; a new file that
// the model's writes reached is kept as above.
// At its end ZVCDFE removes the intermediate versions the run claimed
// (remove_intermediate_versions), whatever their state, and the final
// updated versions claimed and never written (remove_unwritten_updates).
void ZVCDFE(int32_t NUMFL, DataUnits& du, const ExitState& xs, Chr err);

// Removes every intermediate version 3 to 9 that the binder claimed
// (du.CLAIMS: it proved that no file of the name existed) and that this
// run made (unitio::made_by_this_run; any file of the name while the run
// has given up some of its marks): after a failed run it is of no use.
// One of the name another run of the job made stays.
// Its state does not matter (a subinterval's end version 8 or 9 is "k"
// once written); a file open on a unit is removed too.  Originals are
// never claimed.  The claims are kept; nothing is reported, and a file
// that cannot be removed is left as it is.  Called by ZVCDFE.
void remove_intermediate_versions(const DataUnits& du);

// Removes every final updated version that the binder created empty to
// prove its name (du.CLAIMS) and that nothing has written since (its state
// is still "n"), so that no empty file under an updated data file's name
// outlives a run that did not write it; then all claims are forgotten,
// those of intermediate versions too.
// Called by ZVCDFE on the fatal-error exit and by the main program at the
// normal end (a run that stops after its closure writes none of them).  A
// file that cannot be removed is left as it is; nothing is reported.  The
// claim of the file for updated formula(initial) data goes too
// (remove_fi_claim).
void remove_unwritten_updates(DataUnits& du);

// Removes the empty file the binder made to claim the name of the file for
// updated formula(initial) data (du.FICLAIM), if that file still stands
// under the name and is empty, and forgets the claim.  Called by the update
// just before it makes the file, and by remove_unwritten_updates.  Nothing
// is reported; an existing file the binder found is never claimed so.
void remove_fi_claim(DataUnits& du);

}  // namespace qm
