// The temporary logs that earlier runs left behind, and the reuse of the
// oldest of them when every short temporary name of a log is taken.
//
// A run keeps its temporary log when the Command file had an error (the
// user is told to read the errors there), when the run logged to the file
// alone, or at the user's wish.  After a hundred such runs every name
// kqxx1.log ... kqx99.log, kqxxx.log exists and no run could start.  Then
// the oldest of those files that is, beyond doubt, a finished log of this
// program makes room for the new run's log; no other file is ever touched.
#pragma once

#include <string>

#include "runctl/fixtext.hpp"

namespace qm {

// True when the text of a file is a finished log of this program: it begins
// with the log header of the program of the identification line and its
// last line is the closing line a run writes when it closes its log.
bool finished_log_of(const std::string& head, const std::string& tail, CChr identification);

// Removes the oldest of the files under the short temporary names with the
// suffix that is a finished log of this program (a regular file of this
// user with one link, not a symbolic link, its text as finished_log_of
// wants it), holding a lock on it while it checks, so that two runs never
// take the same file.  name receives the name of the removed file; false
// (and nothing removed) when there is none.
bool remove_oldest_kept_log(const std::string& suffix, CChr identification, std::string& name);

}  // namespace qm
