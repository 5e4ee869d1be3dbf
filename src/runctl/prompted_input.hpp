// Answers read one line at a time, from the terminal, from the Stored-input
// file, or from a text file the caller has opened.
//
// The caller prints the prompt; KQINC2 only reads.  On the terminal and the
// Stored-input file every line is checked for control characters (a tab is
// a blank; a Control-Z is allowed as the last character of a line and then
// only blank lines may follow), echoed (so that it reaches the log), copied
// to the file that stores inputs, and cut at its comment: text after a single
// "!" is a comment, "!!" stands for one "!", and a line with nothing before
// its "!" answers nothing and the next line is read.  In recovery mode an
// unreadable line is asked for again, in non-recovery mode it ends the run.
// When a Stored-input file in the "add" state ("a") ends, the answers are
// taken from the terminal from then on and appended to that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The line buffer, and the longest answer taken from the terminal or the
// Stored-input file (the buffer less 12, never less than 80).
inline constexpr int32_t kInputLineLen = 512;
inline constexpr int32_t kMaxAnswerLen = kInputLineLen - 12 > 80 ? kInputLineLen - 12 : 80;

// One answer into `answer` (blank-padded or cut).  unit 0: the terminal or
// the Stored-input file; any other unit: the formatted text file the caller
// has opened on it.  done is true when an answer was delivered; it is false
// with no error only when a line of a text file could not be read in
// recovery mode.
void KQINC2(int32_t unit, Chr answer, bool& done, Chr err);

// Whether the line KQINC2 read last had characters other than blanks past
// the longest line it keeps (they are not in its answer): a reader of
// numbers treats such a line as too long rather than lose its values.
bool text_line_cut();

// Where the comment of line begins (counted from 0): its first "!" that is
// not one of a pair "!!" (which stands for one "!"); the line's length when
// it has none.
size_t comment_start(const std::string& line);
// Whether line holds a character other than a blank or a tab at position
// `from` (counted from 0) or after it, before its comment (a Control-Z last
// there excepted): words a reader keeping only `from` characters of the
// line would lose.
bool words_past(const std::string& line, size_t from);

// One answer from the terminal or the Stored-input file.
void KQINCS(Chr answer, Chr err);

// The same, under the name used between the pages of a display.
void KQPAUS(Chr answer, Chr err);

// Cuts the comment off line (in place): count is the number of characters
// before the comment; "!!" becomes one "!".  Never sets the error string.
void KQISEX(Chr line, int32_t& count, Chr err);

}  // namespace qm
