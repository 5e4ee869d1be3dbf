// The check that the Display file is none of the data files.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Compares the Display file's name with every name of the version table
// (all MMNFL rows, pseudo-rows included, versions 1 to 9) and stops the
// run at the first that is the same (case-blind unless file names are
// case-sensitive; names of different lengths never match).
//
//   MMNFL, NUMFL       in  rows allocated, logical files of the model
//   AFN, FLLNAM, FLTYP in  the version table, logical names and types
//   dspunit            in  the Display file's unit, 0 when none is open
//                          (then nothing is checked)
//   dspname, dsplen    in  its name (512) and the length of that name
//   err                in/out
// A Display file waiting beside an existing file (opened "nwd" at its
// prompt, files/open_sequential.hpp) is refused as well when the name is a
// data file under another spelling, or a file the file layer would not make
// new ("E-Display file not opened"); otherwise the name is noted as a
// planned output (runctl/input_files.hpp), so that no later prompt reads
// the existing file or makes a file under its name, and the Display file
// waits on till place_waiting_display_file.
// Codes: "E-Display file is same as for another file"; internal: "E-FLEN/
// LDSPF problem", "E-Unexpected LFNO" (a pseudo-row beyond NUMFL+2),
// "E-Unexpected FSNO" (version 1 of a pseudo-row).
void ZVNTDS(int32_t MMNFL, int32_t NUMFL, const CharArray& AFN, const CharArray& FLLNAM,
            const CharArray& FLTYP, int32_t dspunit, CChr dspname, int32_t dsplen, Chr err);

// The Display file waiting on dspunit (0: none open) takes its name once
// the run has named every file it reads: after the shocks are set up, or at
// the end of a run that sets up none.  The planned output is forgotten and
// the existing file replaced ("(Existing file 'name' has been replaced.)"),
// the name checked again as a new file's; refused, or the move failed:
// "E-Display file not opened", and the file still waits (the run's stop
// deletes it).  Nothing waiting: nothing is done.
void place_waiting_display_file(int32_t dspunit, Chr err);

// Every file a run without a Command file holds back till it has named the
// files it reads takes its name: the Display file waiting on dspunit (0:
// none open), then the log named on the command line (place_waiting_log,
// runctl/basic_options.hpp).  Called after the shocks are set up and at the
// end of a run that sets up none.
void place_waiting_files(int32_t dspunit, Chr err);

// The stop of a Display file named like a data file: "%% The name of the
// <kind> file with logical name '<logical>' must be different from the name
// '<dspname>' of the Display file." (a pseudo-row's file, logical blank,
// has no logical name), then "E-Display file is same as for another file"
// returned through who.  ZVNTDS's message, and the opening of the Display
// file's when the name is a data file the run reads (by device and inode,
// before the Display file is made).
// other: the other file's name as given, when it was compared with the
// Display file's by their names (not blank: a difference in case is said).
void display_file_clash(CChr kind, CChr logical, CChr dspname, CChr who, Chr err, CChr other = " ");

}  // namespace qm
