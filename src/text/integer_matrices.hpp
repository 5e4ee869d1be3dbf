// Integer matrices in text data files (integer data have at most two
// dimensions): the how-much-data statement with type "integer", then the
// values in row order, column order or spreadsheet rows.  The integer
// counterpart of text/real_arrays.hpp.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads or writes the block of rows x cols values at (srow, scol) of an
// integer matrix of drows x dcols (column-major), or reads it from the
// terminal.
//
// | argument   | meaning                                                      |
// |------------|--------------------------------------------------------------|
// | action     | "r" read, "w" write                                          |
// | unit       | the text file's unit; 0 the terminal                         |
// | order      | "row", "col", "sso"; reading from a file: out (found)        |
// | ndecl      | number of declared dimensions of the data (headings, labels) |
// | matrix     | the matrix, drows x dcols values                             |
// | separator  | after each value of a spreadsheet line                       |
// | reclen     | record length of the file (spreadsheet order)                |
// | drows, dcols | declared extents                                           |
// | srow, scol | start of the block, each >= 1                                |
// | rows, cols | the block's sizes                                            |
// | nolabels   | no label comments                                            |
// | setlabels  | headings and labels by coefficient, set and element names   |
// | coefname   | the coefficient's name (12 characters) for headings         |
// | rowset, colset | set numbers of the two dimensions (0: none)              |
// | nsets ... names | the set tables as in KQSES2 (text/index_texts.hpp)      |
// | echo       | report the transfer (RPRWHS) except at the terminal          |
// | valid      | out: true on success; false, without error, after a missing, |
// |            | refused or mismatched statement or bad values                |
// | hgiven, header, longname | the header and long name of the statement      |
//
// A block outside the matrix is an internal error ("E-Start pos error",
// "E-End pos error"), and so is order "sso" written to the terminal.
void RWI2TX(CChr action, int32_t unit, Chr order, int32_t ndecl, int32_t* matrix,
            CChr separator, int32_t reclen, int32_t drows, int32_t dcols, int32_t srow,
            int32_t scol, int32_t rows, int32_t cols, bool nolabels, bool setlabels,
            CChr coefname, int32_t rowset, int32_t colset, int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nnames, const CharArray& names, bool echo, bool& valid, bool hgiven,
            CChr header, CChr longname, Chr err);

// Reads the values of the block from the file (its statement showed
// nshown dimensions of sizes shown1, shown2) or from the terminal.
void R2IATX(int32_t unit, int32_t drows, int32_t dcols, int32_t* matrix, int32_t srow,
            int32_t scol, int32_t rows, int32_t cols, int32_t nshown, int32_t shown1,
            int32_t shown2, CChr order, bool& valid, Chr err);

// Writes count values of matrix (length values), the k-th at position
// start + (k - 1) * stride, as spreadsheet lines of (reclen - 1) / 12
// values, each in 10 columns followed by the separator.  An output error
// prints its message and returns valid false without error.
void TXWISS(int32_t unit, int32_t length, const int32_t* matrix, int32_t start, int32_t count,
            int32_t stride, int32_t reclen, CChr separator, bool& valid, Chr err);

}  // namespace qm
