// Real arrays of up to seven dimensions in text data files: each array is
// its how-much-data statement (text/how_much_data.hpp) followed by the
// values, laid out as a series of matrices (shown dimensions 1 and 2; the
// later dimensions vary slowest), in row order, column order or as
// spreadsheet rows.  The terminal can be read too, with prompts.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads or writes one real array, or a block of one.
//
// | argument   | meaning                                                      |
// |------------|--------------------------------------------------------------|
// | action     | "r" read, "w" write                                          |
// | unit       | the text file's unit; 0 the terminal                         |
// | kind       | "a": a block of `array` (extents, starts); "v": the values   |
// |            | lie in `work` itself (array, extents and starts not used)    |
// | known      | reading: the sizes are known (writing always knows them)     |
// | keepall    | show dimensions of size 1 too                                |
// | ndecl      | number of declared dimensions of the data (0 to 7)           |
// | extents    | the seven declared extents of array (kind "a")               |
// | array      | the array, first dimension fastest (kind "a")                |
// | starts     | start position of the block in each dimension, >= 1 ("a")    |
// | worklen    | declared length of the work vector                           |
// | workname   | the name of the parameter that sets that length              |
// | work       | the work vector: the values, first dimension fastest         |
// | workstart  | position in work of the first value                          |
// | sizes      | sizes of the data; reading with unknown sizes: out (file's)  |
// | order      | "row", "col", "sso", "sse"; reading from a file: out         |
// | separator  | after each value of a spreadsheet line                       |
// | sollayout  | the comment lines of arrays of solutions                     |
// | reclen     | record length of the file (spreadsheet orders)               |
// | nolabels   | no label comments (5 values a line)                          |
// | setlabels  | headings and labels by coefficient, set and element names   |
// | coefname   | the coefficient's name (12 characters) for headings         |
// | sets       | sets[k-1]: set of declared dimension k (0 or less: none)     |
// | fixed      | fixed[k-1]: fixed element number of declared dimension k     |
// | nsets ... names | the set tables as in KQSES2 (text/index_texts.hpp)      |
// | echo       | report the transfer (RPRWHS) except at the terminal          |
// | valid      | out: true on success; false, without error, after a missing, |
// |            | refused or mismatched statement, bad values or too small an  |
// |            | array or work vector                                         |
// | hgiven, header, longname | the header and long name of the statement      |
void RWR7TX(CChr action, int32_t unit, CChr kind, bool known, bool keepall, int32_t ndecl,
            const Dims7& extents, float* array, const Dims7& starts, int32_t worklen,
            CChr workname, float* work, int32_t workstart, Dims7& sizes, Chr order,
            CChr separator, bool sollayout, int32_t reclen, bool nolabels, bool setlabels,
            CChr coefname, const Dims7& sets, const Dims7& fixed, int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nnames, const CharArray& names, bool echo, bool& valid, bool hgiven,
            CChr header, CChr longname, Chr err);

// Reads the values of one array of the shown sizes into work from
// position start on, first shown dimension fastest: from a file in the
// order given, or at the terminal (unit 0) with a prompt for each row or
// column.  valid false, without error, after bad values or the end of the
// file.
void R7RVTX(int32_t unit, CChr order, const Dims7& shown, int32_t nshown, float* work,
            int32_t worklen, int32_t start, bool& valid, Chr err);

}  // namespace qm
