// Blocked one-dimensional records: a one-dimensional character, integer or
// real array of any length written as a run of records, each holding
//
//   tagged form    tag | to come | total | count | count values
//   untagged form        to come | total | count | count values
//
// with 4-byte integers (to come counts down to 1 in the last record of the
// run, total is the number of values of the whole array, count the number
// in this record).  A record holds at most M values, M derived from the
// caller's record limit (in 4-byte words for numbers, in characters for
// strings):
//
//   tagged numbers      M = limit - 4
//   tagged strings      M = (limit - 4) div L   (L the element length)
//   untagged numbers    M = limit - 3
//
// An array of N values is K = (N - 1) div M + 1 records, so an empty array
// is the one record [tag, 1, 0, 0].  The caller positions the unit (an
// unformatted sequential file of the record layer) and writes the header
// record in front of the run itself; nothing here opens, positions or
// closes a file.
//
// Arrays are given as a pointer to their first element with the declared
// size; the routines work on the elements from `first` on.  A character
// array is given with its element length (or as a CharArray).  Checks fail
// as assertions ("E 1 110" ...) with the routine's origin lines; a failed
// write is reported by KQWERR; a failed read prints the read-error or
// end-of-file lines and sets "E--READ ERROR" or "E--END OF FILE DURING
// READ".  A reader never stores beyond the declared size.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// --- writers -------------------------------------------------------------------
// Elements first ... first + n - 1 of the array (declared size `size`) as one
// run at the current position of unit.
void WR1C1B(int32_t unit, int32_t size, const char* array, int32_t elemlen, int32_t first,
            int32_t n, int32_t limit, CChr tag, Chr err);
void WR1C1B(int32_t unit, int32_t size, const CharArray& array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err);
void WR1I1B(int32_t unit, int32_t size, const int32_t* array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err);
void WR1R1B(int32_t unit, int32_t size, const float* array, int32_t first, int32_t n,
            int32_t limit, CChr tag, Chr err);
// The untagged form.
void WR1I1(int32_t unit, int32_t size, const int32_t* array, int32_t first, int32_t n,
           int32_t limit, Chr err);
void WR1R1(int32_t unit, int32_t size, const float* array, int32_t first, int32_t n,
           int32_t limit, Chr err);

// --- readers -------------------------------------------------------------------
// One run at the current position into the elements from `first` on; n
// (out) is the run's total.  tagwork receives the tag of each record read
// and must be as long as tag.  An array too small for the run: INCPAR's
// report naming `sizename` without the banner (file_needs_more: the file
// is at fault; RD1I1B: the assertion "E 3 240"), after the
// values that fit have been stored.  The character reader stores each value
// with its array's element length, which must be the writer's.
void R1C1BD(int32_t unit, int32_t size, CChr sizename, char* array, int32_t elemlen,
            int32_t first, int32_t& n, CChr tag, Chr tagwork, Chr err);
void R1C1BD(int32_t unit, int32_t size, CChr sizename, CharArray& array, int32_t first,
            int32_t& n, CChr tag, Chr tagwork, Chr err);
void R1I1BD(int32_t unit, int32_t size, CChr sizename, int32_t* array, int32_t first, int32_t& n,
            CChr tag, Chr tagwork, Chr err);
void R1R1BD(int32_t unit, int32_t size, CChr sizename, float* array, int32_t first, int32_t& n,
            CChr tag, Chr tagwork, Chr err);
void RD1I1B(int32_t unit, int32_t size, int32_t* array, int32_t first, int32_t& n, CChr tag,
            Chr tagwork, Chr err);

// --- skippers ------------------------------------------------------------------
// Pass over `runs` consecutive runs by their to-come values alone, leaving
// the unit after the last record of the last run.  A caller that has read
// the first record of a run (to come k > 1) skips the rest as one run.
// SKARB: tagged runs, runs at least 1.  SKAR: untagged runs; runs of 0 or
// less do nothing.
void SKARB(int32_t unit, int32_t runs, CChr tag, Chr tagwork, Chr err);
void SKAR(int32_t unit, int32_t runs, Chr err);

// The read-failure lines of the blocked-record readers (also used by the
// array-size reader RHMD1): status -1 or unitio::kEndInside the end-of-file
// lines, the file named as cut short (cut_short_file) and "E--END OF FILE
// DURING READ"; above 0 the read-error lines with the status, the file
// named (as damaged where a record's frame or length does not hold) and
// "E--READ ERROR"; then the origin lines of `routine`.  Every caller reads a record
// that must stand in the file (one of an array already begun), so that the
// end of the file there, between records or inside one, is damage.
void blocked_read_failure(int32_t unit, int32_t status, CChr routine, Chr err);

// Names the file open on the unit as cut short where a record it must hold
// is missing (status -1: "This file ends before a record it must hold (cut
// short or damaged): 'name'.") or ends inside one (unitio::kEndInside:
// "This file ends inside a record ...").  Other statuses print nothing.
void cut_short_file(int32_t unit, int32_t status);

}  // namespace qm
