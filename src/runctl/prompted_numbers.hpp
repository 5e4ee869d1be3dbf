// Numbers asked for: a count, a choice, a list of integers, one or more
// reals.  The caller prints the prompt; the answer is read through KQINC2
// (prompted_input.hpp), from the terminal or the Stored-input file (unit 0)
// or from a text file the caller has open.
//
// The free style "kq": values separated by blanks, tabs or commas (a comma
// right after a value is only a separator; any other comma is an error),
// r*v for r copies of v (r digits only, 0 allowed), integers with an
// optional "-" and no "+", and as many lines as it takes to give the count;
// lines without a value are skipped, and a line that brings the total
// beyond the count is an error.  At most 500 characters a line.  Style
// "ft" (text files only): one binary record of the values.
//
// Arrays are given as a pointer to element 1 and their declared length; the
// k-th value (k from 1) goes to element first + (k - 1) * step.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads count integers.  done false with a blank error string: a text file
// gave a bad answer in recovery mode, or its binary record was unreadable.
void KQINI2(int32_t unit, CChr style, int32_t length, int32_t* array, int32_t first,
            int32_t count, int32_t step, bool& done, Chr err);
// Reads count reals, in the same way.
void KQINRA(int32_t unit, CChr style, int32_t length, float* array, int32_t first, int32_t count,
            int32_t step, bool& done, Chr err);

// KQINI2 from the terminal or the Stored-input file in the style "kq".
void KQINIA(int32_t length, int32_t* array, int32_t first, int32_t count, int32_t step, Chr err);
// One integer (of either sign).
void KQINNT(int32_t& value, Chr err);
// One real.
void KQINRL(float& value, Chr err);
// One integer not below minimum (asked again in recovery mode).
void KQINIM(int32_t& value, int32_t minimum, Chr err);
// One integer from low to high (asked again in recovery mode).
void KQBET(int32_t low, int32_t high, int32_t& value, Chr err);

}  // namespace qm
