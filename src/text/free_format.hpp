// The free-format read of values from a text data file: one read takes a
// given number of values, starting on the next line of the file and going
// on over as many lines as it needs.  Values are separated by blanks, tabs
// or commas; text after a single "!" is a comment ("!!" is one "!"), so
// that the label comments of labelled layouts read back; lines without a
// value are passed over; the values after the last one wanted on the last
// line read are ignored, so that the next read starts on a new line.
// Repeat counts (3*1.5) are not accepted.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads count values into array[first - 1 + (k - 1) * stride], k = 1 ...
// count (array of `length` values; the caller checks that the places lie
// in it).  Reals take the forms of KQCHTR, integers an optional sign and
// digits within the 4-byte range.  A value that is no number, an input
// error or the end of the file prints "\n  There was an error reading
// data from a text file." or "\n  End of file reached unexpectedly while
// reading data from a text file.", then the file's name (and the value
// that is no number, when it is printable), and returns done false with no
// error.
void free_format_read(int32_t unit, int32_t length, float* array, int32_t first, int32_t count,
                      int32_t stride, bool& done, Chr err);
void free_format_read(int32_t unit, int32_t length, int32_t* array, int32_t first, int32_t count,
                      int32_t stride, bool& done, Chr err);

// The line that names the text file a refused read was reading, after the
// read's own message: "  (The file read is '<name>'.)", the name as the file
// was opened.  Nothing for a unit without a name (the terminal).
void name_file_read(int32_t unit, Chr err);

}  // namespace qm
