// Pieces shared by the real and integer array readers and writers of text
// data files: the partial index of prompts and headings, the question of
// the order of terminal input, and the heading comment above each matrix.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The partial index "(" item ", " item ... ")" of dimensions 1 ... ndim:
// index[k-1] < 0 gives "%1", "%2", ... (a running count), otherwise count
// 1 the index, count 0 "0", count n > 1 "index-(index+n-1)".  length is
// the characters written; the rest of text is blank.  ndim below 1
// ("E-Expected ACDIM at least 1"), a negative count ("E-Unexpected N
// value, ") and a text too short ("E-CHAR not long enough") are internal
// errors.
void KQCPSZ(int32_t ndim, const int32_t index[7], const int32_t count[7], Chr text,
            int32_t& length, Chr err);

// The order of terminal input: "col" for at most one shown dimension,
// otherwise asked: "r" or an empty answer "row", "c" "col".
void TXORTR(int32_t nshown, Chr order, Chr err);

// The heading comment above one matrix of an array in a text data file,
// filled with "+" to column 78, written to unit through the formatter.
//
// | argument   | meaning                                                     |
// |------------|-------------------------------------------------------------|
// | ndecl      | number of declared dimensions (1 to 7)                       |
// | setlabels  | name the matrix by coefficient, elements and sets           |
// | coefname   | the coefficient's name (12 characters)                       |
// | separator  | between the items of the labelled index text                |
// | sets       | sets[k-1]: set number of declared dimension k (0: no set)    |
// | current    | current[k-1]: current index of declared dimension k          |
// | dim1, dim2 | the declared dimensions that are shown dimensions 1 and 2    |
// | shown      | the shown sizes (R = shown[0], C = shown[1])                 |
// | nsets ... names | the set tables as in KQSES2 (text/index_texts.hpp)      |
//
// Without set labels: " ! The (%1, %2, 3) submatrix with %1=1-R, %2=1-C.";
// with them: " ! The matrix SHR(%1,%2,"food") with %1 in COM and %2 in
// IND.".  A heading longer than 72 characters is split before " with",
// the rest on a line that begins with " ! ".
void TXSMHD(int32_t unit, int32_t ndecl, bool setlabels, CChr coefname, CChr separator,
            const int32_t sets[7], const int32_t current[7], int32_t dim1, int32_t dim2,
            const Dims7& shown, int32_t nsets, const CharArray& setnames, const CharArray& kinds,
            const int32_t* firstelem, int32_t nnames, const CharArray& names, Chr err);

}  // namespace qm
