// The checks of the files a run saves and a later run reads back
// (Environment, LU, Equations and BCV files).  Such a file comes from the
// user's disk: it may have been cut short, edited, damaged or written by
// another version, so its readers check every count and size it declares
// against what it holds, and what the run can take, before anything is
// sized or filled by it.  A file that fails is refused as damaged, with
// the file's name and without the internal-error banner.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The refusal of a damaged file read through unit:
//
//    %% The LU file is damaged:
//    a row index of its entries lies outside the rows of its block (N =
//   197, 3 blocks).
//
//   (The damaged file is 'NAME'.)
//
// (with a blank kind: "This file is damaged:"), then err := "E-Damaged
// file" and the origin lines of routine.
void damaged_file(int32_t unit, CChr kind, const std::string& what, CChr routine, Chr err);

// Whether the n values a[0..n-1] just read from the file are numbers (none
// infinite or NaN): the values of a saved file are the run's own results,
// and one that is not a number only shows much later as an arithmetic
// failure elsewhere.  Else damaged_file, naming the first such value:
//   value 173 of its factor values is -Infinity, not a number.
// what: the values' name after "of its" ("factor values").  One pass over
// the values, nothing allocated.
bool values_finite(int32_t unit, CChr kind, const std::string& what, const float* a, int64_t n,
                   CChr routine, Chr err);

// After any other refusal of a saved file (an assertion, a read error, a
// size beyond what the run takes): "(The file refused is 'NAME'.)".
// Prints nothing when the error string is not fatal, or holds "E-Damaged
// file" (damaged_file named the file already).  The error string is not
// changed.  Each reader of a whole saved file calls it once at its end.
void name_refused_file(int32_t unit, CChr err);

// The head of the blocked array whose first record is next on the unit,
// read without moving (files/blocked_records.hpp): its total count, and
// the bytes of the file from that record on.  Returns the record layer's
// status (0, -1 at the end of the file, an error); a record too short for
// the head is records::kShortRecord.
struct BlockedHead {
  int32_t total = 0;
  int64_t bytes_left = 0;
};
int32_t peek_blocked_head(int32_t unit, int32_t taglen, BlockedHead& head);

// Whether the tagged blocked array next on the unit can be read into an
// array of `capacity` elements of `elembytes` bytes on the file: its total
// (out) is at least 0 and no more than the rest of the file can hold
// (else damaged_file, naming the array `what`), and at most the capacity
// (else file_needs_more, naming `capname`).  A failed read of the head is
// reported as the blocked readers report one.  The unit is not moved.
bool blocked_array_fits(int32_t unit, CChr kind, CChr what, int32_t elembytes, int64_t capacity,
                        CChr capname, int32_t& total, CChr routine, Chr err);

}  // namespace qm
