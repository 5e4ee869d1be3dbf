// Names for temporary files: a short name in the current directory
// ("kqxx1" to "kqx99" and a suffix) or a full name in the directory of
// temporary files (the environment variable TEMP, else the current
// directory): "g", the start day of the run in 3 digits, a counter in 4
// digits and a suffix.  No name is ever chosen that belongs to an existing
// file.
#pragma once

#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// While it lives, the current folder's lock for short temporary names,
// against the other runs of the program there: a run chooses such a name
// and makes its file under it (an opening of a new file tries the name
// first, removes its trial and makes the file again) with no other run
// choosing in between.  Two runs started at once chose one name, and the
// later was refused ("another run of this program is writing it now").
// Nested in one run, only the outermost locks; where the folder cannot be
// locked, or another holds the lock for ten seconds, nothing is held.
class TemporaryNameLock {
public:
  TemporaryNameLock();
  ~TemporaryNameLock();
  TemporaryNameLock(const TemporaryNameLock&) = delete;
  TemporaryNameLock& operator=(const TemporaryNameLock&) = delete;
};

// A short temporary name: the first of kqxx1 ... kqx99 followed by the
// suffix that is not the name of an existing file (chosen under the
// folder's TemporaryNameLock).
void KQTMPN(CChr suffix, Chr name, Chr err);
// The same, passing over the name `avoid` (compared without regard to
// case).  When all 99 names are taken the name is kqxxx and the suffix; when
// a file of that name exists too: "E-Cannot find new temporary file name".
void KQTMN2(CChr suffix, CChr avoid, Chr name, Chr err);
// KQTMN2 without its failure: false, with the last resort in name, when
// every one of the names is taken.
bool free_short_temporary_name(CChr suffix, CChr avoid, Chr name, Chr err);
// The short temporary names with the suffix, in the order they are tried:
// kqxx1 ... kqx99, then the last resort kqxxx.
std::vector<std::string> short_temporary_names(const std::string& suffix);
// A work file of the run (deleted at its end) under its own name (beside
// the Solution or Equations file), unless a file of that name is there
// already, or a symbolic link whose target is not: the user's, or a run's
// left behind, never replaced.  The work file then takes a short temporary
// name (the caller holds the TemporaryNameLock until it has made the file),
// and the run says so, naming both: a file a killed run left is found so.
void pass_over_existing(CChr suffix, Chr name, Chr err);
// The line that says so: the file `was` passed over, the work file's name
// `now` instead.
void say_passed_over(CChr was, CChr now, Chr err);
// A full temporary name in the directory of temporary files, proved free
// and creatable by creating the file exclusively and removing it again.
// name: a field of 512 characters.  Errors: "E-Unexpected DAYNO" (start day
// unset), "E-Cannot find new temporary file name" (all 9999 names taken),
// "E-FILE OPEN error", "E-FILE CLOSE error".
void KQLAHTMN(CChr suffix, Chr name, Chr err);

}  // namespace qm
