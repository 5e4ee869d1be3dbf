// Two text-layout services of the text data files and labelled displays
// that the file and listing routines use: a label placed in a field of fixed
// width, and the sizes of an array written as a text such as 3x4.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Places text (up to its last non-blank; an all-blank text counts as one
// blank) into field: alignment "l" left, "r" right, "c" centred with
// (width - length) / 2 blanks before it.  A text longer than the field
// becomes its first width - 2 characters and "..", whatever the alignment.
// A field of 2 characters or fewer ("E-WIDTH too small") or another
// alignment ("E-Unexpected POSCH") is an internal error; the field is then
// left as it was.
void KQPTCS(CChr alignment, CChr text, Chr field, Chr err);

// Writes the first `count` sizes of size[0..6] as digits joined by "x"
// (3x4) into text from its first character (the rest of the field is left
// as it was) and sets length to the characters written.  Count 0 makes the
// whole field "1" (blank-padded), length 1 and count 1.  A negative count
// is first replaced by the position of the last size that is 0 or above 1
// (0 when there is none), so that trailing sizes of 1 are dropped.  A
// negative size or a text too short fails in the integer-to-text routine.
void KQCXSZ(int32_t& count, const int32_t size[7], Chr text, int32_t& length, Chr err);
// The same with the seven sizes as separate arguments.
void KQCXSZ(int32_t& count, int32_t size1, int32_t size2, int32_t size3, int32_t size4,
            int32_t size5, int32_t size6, int32_t size7, Chr text, int32_t& length, Chr err);

}  // namespace qm
