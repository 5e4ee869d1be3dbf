// Heading templates of the Display file: each page heading, table heading
// and page-foot line is a template that WRPARL expands into one printed
// line.
//
// Codes in a template (everything else is copied as it stands):
//   %n      (n an integer followed by a blank or ending the segment)
//           parameter text n, its first lengths[n-1] characters
//   %L( %L) the text between is placed after the text already placed
//   %C( %C) the text between is centred on the whole output line
//   %R( %R) the text between ends at the right edge of its field; later
//           text of the enclosing level stops before it
// A segment is searched for "%L(" first, then (only when there is none)
// for "%C(", then "%R(", then a single "%": the first kind found anywhere
// wins, and the text before it is copied as plain text, codes and all.
// Groups nest three deep; a code met in the third group is text.
// Malformed codes are text, never errors.  Every line is cut to
// (width - 1) characters and printed without trailing blanks.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// WRPARL prints template lines first ... last of lines (nothing when
// first > last), each as one line through the message formatter ("u",
// "%t"; unit 0 is the terminal).
//
// | argument | meaning                                                  |
// |----------|----------------------------------------------------------|
// | unit     | output unit; 0 the terminal                              |
// | nlines   | declared number of template lines (lines(1 ... nlines))  |
// | lines    | the templates (their declared length is the line length, |
// |          | at most 200)                                             |
// | first    | first line printed                                       |
// | last     | last line printed (at most nlines)                       |
// | params   | params(1 ... nparams): parameter texts                   |
// | nparams  | number of parameters                                     |
// | lengths  | lengths[n-1]: significant characters of parameter n      |
// |          | (0 or less: the reference prints nothing)                |
// | width    | output line width, 1 to 200                              |
void WRPARL(int32_t unit, int32_t nlines, const CharArray& lines, int32_t first, int32_t last,
            const CharArray& params, int32_t nparams, const int32_t* lengths, int32_t width,
            Chr err);

}  // namespace qm
