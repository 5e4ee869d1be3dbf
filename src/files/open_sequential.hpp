// Opening sequential files, text and binary, by their full names.
//
// Status words (any case): "old" the file must exist and is opened for
// reading; "new" a new file (an existing file of the name is deleted
// first); "wro" the file must exist and is opened for reading and writing,
// at its start; "nwk" exactly as "new"; "nwd" as "new", but an existing
// file of the name stays as it is for now: the unit gets a new file beside
// it (in its folder, the name and ".qmnew"), which takes the name when
// place_deferred_file is called, once the run knows that the name is no
// file it reads.  Closed before that (CLFILE, with either status), or left
// at the run's stop, the unit's file is deleted and the existing file is as
// it was.
//
// File kinds (any case): "header" a Header Array file (binary records; its
// creation information is read when it is old, and it is rewound after an
// old or "wro" open), "formatted" a text file, "unformatted" a binary file,
// "print" a text file that may not be "old" or "wro".
//
// A failed open is no fatal error: the opener explains it in words that
// depend on what went wrong and returns ok false; the caller decides.  When
// ok is false the unit is not connected.  Units come from the unit pool and
// go back to it through the caller; binary files are reached through the
// record layer, text files through the file layer.
//
// Requested record length (formatted files only; 0 or less: none): cut to
// the installation's maximum "mxrecl" (32000) and raised to at least 80;
// the unit's line width becomes that length, or 999 when it is larger.
#pragma once

#include <cstdint>

#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQOPNM {

// Why the last open failed (set to 0 at the start of every open): 1 the
// existing file did not stay connected, or rewinding or closing it failed;
// 2 an existing file could not be deleted before a new one was made; 3 the
// new file failed to take a record, to close with delete or to disappear;
// 4 the file to be made new is one the run reads (runctl/input_files.hpp)
// or one the run has open on another unit, refused with its explanation; 21 / 22 the existing binary file has the
// record layout this program does not read (21: a plain-layout file under
// this marked build).
inline int32_t OPFAIL = 0;
// With OPFAIL 2: the system's status of the failed open of the existing file
// (0 none); with OPFAIL 3: that of the failed write or close.
inline int32_t OPERRN = 0;

// The last-open record, set by every OPSFPN: "y" when a converted copy of
// the file was opened ("n" otherwise), the name actually opened and the
// name the caller gave.
inline Text<1> CONVFL = "n";
inline Text<512> OPENNM;
inline Text<512> GIVENM;

}  // namespace KQOPNM

// Opens the file `name` (a field of at most 512 characters) on unit.
// reclused (out) is the record length used (0 when none).  An old binary
// file of the other record layout is converted into a copy, which is opened
// instead, as the run-control string allows.  On success the opening is
// echoed when the run asks for it, and an old file's creation information
// is read; a problem there leaves the warning "W-Problem reading Creation
// Information", ok false and the file closed.
void OPSFPN(int32_t unit, CChr name, CChr status, CChr kind, int32_t reqrecl, int32_t& reclused,
            bool& ok, Chr err);
// OPSFPN with no requested record length.
void OPFLPN(int32_t unit, CChr name, CChr status, CChr kind, bool& ok, Chr err);
// OPSEQ2 with quiet false.  form: "formatted" or "unformatted" (any case).
void OPSEQ(int32_t unit, CChr name, CChr status, CChr form, int32_t reqrecl, int32_t& reclused,
           bool& ok, Chr err);
// The open itself: proves that an existing file can be opened (and, for
// "wro", opened again) and that a new file can be written and removed
// before it hands the file over.  quiet suppresses the status-value lines
// of a failed open.  Nothing else is printed on a failure but the lines of
// a deleted existing file and the advice when no file handle is left.
void OPSEQ2(int32_t unit, CChr name, CChr status, CChr form, int32_t reqrecl, int32_t& reclused,
            bool& ok, bool quiet, Chr err);
// Whether a new file named nm must not be made: it is a file the run reads
// or one it has open (a log, a Solution file, another output being
// written), which making it new would destroy.  A refused file gets its
// explanation and KQOPNM::OPFAIL 4; the caller fails the open.
bool refuse_new_file(const std::string& nm, Chr err);
// The refusal of a new file under a name another run of the program is
// writing (held, or made between this run's removal of the file under the
// name, or its trial of it, and its making): explained, KQOPNM::OPFAIL 4.
void made_by_another(const std::string& nm, Chr err);
// The name that the file of a unit opened "nwd" is to take, or "" when no
// file of that unit waits (none existed, or it has been placed or closed).
std::string deferred_file_name(int32_t unit);
// Moves the waiting file of unit to its name, replacing the existing file
// ("(Existing file 'name' has been replaced.)").  The name is checked again
// as refuse_new_file checks it (an input, a kept output, a file open on a
// unit, ...): refused, or the move failed, the open fails (explained, ok
// false) and the file still waits.  Nothing waiting: ok true.
void place_deferred_file(int32_t unit, bool& ok, Chr err);
// The stop of the run: the files still waiting are deleted.
void deferred_files_remove();
// Whether refuse_new_file would refuse nm, without a word: an input, a
// kept output, a device, pipe or socket, a file open on a unit, or one
// another run of this program is writing.
bool file_in_use(const std::string& nm);
// Whether nm is a link whose file does not exist (a new file under such a
// name replaces the link, as it does a link to a file).
bool dangling_link(const std::string& nm);
// Whether an entry of the name nm is there: a file, or a link whose file
// does not exist (a new file's open would remove the link).
bool name_taken(const std::string& nm);
// Whether an existing file named nm must not be opened to be read: it is a
// pipe (a named pipe, a process substitution's /dev/fd name).  A refused
// file gets its explanation and KQOPNM::OPFAIL 4; the caller fails the open.
bool refuse_pipe(const std::string& nm, Chr err);
// Whether an existing file named nm must not be opened to be read: it is a
// file the run has named to make later (runctl/input_files.hpp, planned
// outputs).  A refused file gets its explanation and KQOPNM::OPFAIL 4; the
// caller fails the open.
bool refuse_planned_read(const std::string& nm, Chr err);
// When the status value of a failed open means that no file handle is
// left: the advice, "E - Not enough file handles" and the origin lines.
// Otherwise nothing.  namelen: the length of the name to show.
void OPNOFH(CChr name, int32_t namelen, int32_t status, Chr err);

}  // namespace qm
