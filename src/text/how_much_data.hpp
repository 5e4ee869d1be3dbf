// The how-much-data statement of a text data file: the line (or lines) in
// front of each array that says how many values follow and how:
//
//     3 4 real row_order header "ABCD" longname "A long name" ;
//
// sizes (1 to 7 unsigned integers), the type ("real", "integer", or
// "strings length n"; real by default), the order ("row_order",
// "col_order", "spreadsheet"; row order by default), an optional header,
// long name and coefficient, and ";".  Keywords are whole words in any
// case.  Blank lines and comments ("!" to the end of the line) may stand
// anywhere.
//
// Order codes: "row", "col", "sso" (spreadsheet), "sse" (spreadsheet with
// element labels, written only), "xxx" after refused input.  Type letters:
// "r", "i", "c", "x" after refused input.
//
// Sizes are Dims7 (files/ha_real_blocks.hpp): entry k-1 is dimension k.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads one statement from the text file on unit (not 0).
//
// | argument  | meaning                                                       |
// |-----------|---------------------------------------------------------------|
// | sizes     | out: the sizes given, 1 beyond them; for strings size 1 is the |
// |           | number of strings and size 2 their length                      |
// | ndim      | out: the number of sizes given (2 for strings)                 |
// | typecheck | true: type is in (the type expected) and every type the        |
// |           | statement implies is checked with KQCDT; false: type is out    |
// | type      | one character, see typecheck                                   |
// | order     | out, 3 characters                                              |
// | nothing   | out: the file ended before any word of a statement             |
// | valid     | out: false after refused input in recovery mode                |
// | hgiven, header     | out: a header was given (4 characters)                |
// | lgiven, longname   | out: a long name was given (70 characters)            |
// | cgiven, coefname   | out: a coefficient was named (12 characters)          |
//
// Refused input prints its message (syntax errors with the syntax help),
// the file read ("(The file read is '<name>'.)") and the line; in recovery
// mode it returns valid false without error, otherwise "E-Unexpected input
// in non-recovery mode".
void TXHMDF(int32_t unit, Dims7& sizes, int32_t& ndim, bool typecheck, Chr type, Chr order,
            bool& nothing, bool& valid, bool& hgiven, Chr header, bool& lgiven, Chr longname,
            bool& cgiven, Chr coefname, Chr err);

// same := expected and found type letters agree; when they differ prints
// "Expected <type> data but found <type> data on the file."
void KQCDT(CChr expected, CChr found, bool& same, Chr err);

// The statement for the array readers and writers of text data files, in
// both directions.
//
// | argument   | meaning                                                      |
// |------------|--------------------------------------------------------------|
// | action     | "r" read, "w" write                                          |
// | unit       | the file's unit; 0 the terminal                              |
// | dtype      | "r", "i" or "c"                                              |
// | known      | the caller knows the sizes (declared); required for writing  |
// |            | and for terminal input                                       |
// | keepall    | keep dimensions of size 1 in the shown shape                 |
// | order      | in for writing and terminal input; out (found) for a file   |
// | separator  | written after each size of a spreadsheet statement           |
// | sollayout  | comment lines for arrays of solutions                        |
// | shapenote  | write the " ! Showing this as an array of size ..." note     |
// | declared   | the caller's sizes (when known)                              |
// | reading, writing, terminal | out: from action and unit                    |
// | shown      | out: the shown sizes, 1 beyond nshown                        |
// | nshown     | out: the number of shown dimensions (at least 1)             |
// | map        | out: map[k-1] the declared dimension of shown dimension k    |
// |            | (0 for the single shown dimension of an all-1 array)         |
// | labelled   | the values carry labels: 4 a line for reals instead of 5     |
// | contiguous | out: the file's sizes equal the declared ones exactly        |
// | valid      | out: false for a missing or refused statement or a size      |
// |            | mismatch (no error string then)                              |
// | hgiven, header, longname | the header and long name to write              |
//
// Reading from a file with unknown sizes gives the file's sizes as shown
// sizes (map the identity).  A file without a statement, or with sizes
// other than the declared ones, is named after the message saying so, as
// TXHMDF names the file of a refused statement.
void TXPHMD(CChr action, int32_t unit, CChr dtype, bool known, bool keepall, Chr order,
            CChr separator, bool sollayout, bool shapenote, const Dims7& declared, bool& reading,
            bool& writing, bool& terminal, Dims7& shown, int32_t& nshown, Dims7& map,
            bool labelled, bool& contiguous, bool& valid, bool hgiven, CChr header,
            CChr longname, Chr err);

}  // namespace qm
