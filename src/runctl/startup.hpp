// The start of a run: KQSTRT and the small routines around it, and the
// start-up data that later routines read (module KQBAS1).
//
// KQSTRT runs once, before anything else touches the shared state: it gives
// the run-control string its starting values, records the start date, opens
// the temporary log, reads the command line (command_line.hpp), carries out
// the basic options the command line names (basic_options.hpp), echoes the
// program's identification and release, and records the program's own path
// and the current directory.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQBAS1 {

inline constexpr int32_t kNameLen = 512;

// The full path of the running program and the current directory at
// start-up (blank, and the flag false, when the platform cannot tell).
inline Text<kNameLen> PROGRAMFULLPATHNAME;
inline bool PROGRAMFULLPATHNAMEKNOWN = false;
inline Text<kNameLen> CURRENTDIRECTORY;
inline bool CURRENTDIRECTORYKNOWN = false;

// The command line: which keys were given and the file names after them.
inline bool LOGCML = false;       // "-log"
inline bool LONCML = false;       // "-lon" or "-los"
inline Text<kNameLen> LOGFIL;     // the log file's name
inline bool STICML = false;       // "-sti"
inline Text<kNameLen> STIFIL;     // the Stored-input file's name
inline bool CMFCML = false;       // "-cmf"
inline Text<kNameLen> CMDFIL;     // the Command file's name
// A log file named on the command line that exists already is made new
// only once the files the run reads are known (open_deferred_log), so that
// a name that is one of them is refused before anything is lost; until
// then the temporary log is the run's log.  LOGDEFMODE: 'b' or 'l'.
// LOGTRY: the run has begun to make it (the pending log stays pending till
// the new file is open).  LOGWAIT: a run without a Command file names files
// to read at its prompts, after that point: the pending log waits on, its
// name a planned output, till they are named (hold_deferred_log,
// place_waiting_log).
inline bool LOGDEF = false;
inline char LOGDEFMODE = 'b';
inline bool LOGTRY = false;
inline bool LOGWAIT = false;

}  // namespace KQBAS1

// The identification line and release of this suite.
inline constexpr int32_t kReleaseNumber = 80006;
inline constexpr const char* kReleaseText = "<KORVANE  Release 8.0-006   October 2004>";

// Starts the run.  identification: the program's 70-character
// identification line; kind: the program kind ("ZVPROG"), which becomes the
// program name; version: the program version.  The error string is blank
// after success.
void KQSTRT(CChr identification, CChr kind, int32_t version, Chr err);

// The root of the Auxiliary files that go with the program at `path`: the
// path less a final ".exe" (in any case), or the whole path.
std::string auxiliary_root(const std::string& path);

// The Auxiliary files root.axs and root.axt noted as inputs of the run
// (those that exist), `whose` ending their description ("the Auxiliary
// Statement file of <whose>"): no new file of the run, the options menu's
// own among them, may replace them.  Noted under `logical` (when not
// blank), they are forgotten with forget_data_file(logical).
void note_auxiliary_inputs(const std::string& root, const std::string& whose, const std::string& logical = "");

// Echoes the identification line and the release to the terminal (and the
// log).
void ECHPRV(CChr identification, Chr err);

// The release text (blank-padded to the field); sets number-table entry 14
// to the release number.  Cannot fail.
void RELINF(Chr release, Chr err);

// Records the program's full path and the current directory in KQBAS1.
void KQPNCD(Chr err);
// The platform's part of KQPNCD: asks for both and notes each on the
// terminal; neither being known is no error.
void KQLAPNCD(Chr err);

// newname := name with the suffix of its last path component (from its last
// ".") replaced by newsuffix; a name whose last component has no "." has
// the suffix appended after its last non-blank.  A result that does not fit:
// "E-NEWFN not long enough".
void KQCFE(CChr name, CChr newsuffix, Chr newname, Chr err);

}  // namespace qm
