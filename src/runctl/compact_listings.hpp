// Compact listings of whole arrays on the terminal or in a text file.
//
// KQTOAC prints lines of a character array.  KQOAIE lists a slice of an
// integer array five values to a line, KQOARE a slice of a real array five
// (with labels four) values to a line; value k of the slice is
// array(first + (k - 1) * stride).  With labels the listings add comment
// lines (behind "!", the comment character of text data files) that name
// the columns, and a comment on the first values line that names the row,
// by element names where the set's kind is "k" and names are wanted, by
// numbers otherwise.  KQTOAI and KQTOAR are the plain forms without labels.
//
// Destinations as for the message formatter: "t" the terminal, "f" the
// unit, "u" the unit (the terminal for unit 0), "b" the terminal and the
// unit (line by line).  File lines are the terminal lines shifted right by
// one blank, cut to 80 characters.  A count of 0 gives one values line
// without values.
//
// The set tables: kinds(1 ... nsets) one-character codes, firstelem(1 ...
// nsets) the position in names(1 ... nnames) of each set's first element
// name.  Set numbers 0 mean "no set"; a negative set number with labels is
// "E-Bad SETNO" (an internal error).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Lines first ... first + count - 1 of lines(1 ... size), each through the
// formatter as "%t" (trailing blanks dropped, "\" and "%" as they are).
void KQTOAC(CChr dest, int32_t unit, int32_t size, const CharArray& lines, int32_t first,
            int32_t count, Chr err);

void KQOAIE(CChr dest, int32_t unit, int32_t size, const int32_t* array, int32_t first,
            int32_t count, int32_t stride, bool labels, bool usenames, bool alwayshead,
            CChr rowtag, CChr coltag, int32_t rowset, int32_t rowindex, int32_t colset,
            int32_t nsets, const CharArray& kinds, const int32_t* firstelem, int32_t nnames,
            const CharArray& names, Chr err);

void KQOARE(CChr dest, int32_t unit, int32_t size, const float* array, int32_t first,
            int32_t count, int32_t stride, bool labels, bool usenames, bool alwayshead,
            CChr rowtag, CChr coltag, int32_t rowset, int32_t rowindex, int32_t colset,
            int32_t nsets, const CharArray& kinds, const int32_t* firstelem, int32_t nnames,
            const CharArray& names, Chr err);

void KQTOAI(CChr dest, int32_t unit, int32_t size, const int32_t* array, int32_t first,
            int32_t count, int32_t stride, Chr err);
void KQTOAR(CChr dest, int32_t unit, int32_t size, const float* array, int32_t first,
            int32_t count, int32_t stride, Chr err);

}  // namespace qm
