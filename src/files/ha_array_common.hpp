// What the writers and readers of Header Array arrays share: the header
// record and the second record as they are written, the test for the
// system's own headers, the echo setting and checked access to the fields
// of a character vector.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::haarray {

// Writes the header record (the header's 4 characters) and the second
// record: four blanks, type (2), "FULL", the long name (70 characters), ndim
// and dims[0 .. ndim-1].  A failed write is reported (KQWERR) with the
// origin lines of `routine`; false then.
bool write_head(int32_t unit, CChr header, CChr type, CChr longname70, int32_t ndim,
                const int32_t* dims, CChr routine, Chr err);

// Whether the first two characters of a header are the letters XX in
// either case (the system's arrays about the file, never echoed).
bool system_header(CChr header, Chr err);

// Whether reads and writes of Header Array arrays are echoed ("on" or
// "local").
bool echo_wanted(Chr err);

// Field i (1-based) of a character array taken as a vector of size()
// fields; an index outside is a fault of the program.
char* field(CharArray& a, int64_t i);
const char* field(const CharArray& a, int64_t i);
// A vector size larger than the array is a fault of the program.
void check_vector(const CharArray& a, int64_t size);

// A value clamped to the range of a 4-byte integer (for reports and
// assertions of values computed in 64 bits).
int32_t clamp32(int64_t v);

// value <= limit and a == b in 64 bits, reported as the assertions of
// 4-byte integers under code.
void assert_le(int64_t value, int64_t limit, CChr code, Chr err);
void assert_eq(int64_t a, int64_t b, CChr code, Chr err);

// The kinds of data that the array readers expect.
enum class DataKind { character, integer, real };

// The report of an array of another type than the reader expects, on two
// lines: one naming the data found by its type code against the data
// expected (character "1C", integer "2I", real "2R", "RL" and "RE"; any
// other type gets "Unexpected data type and storage method"), then
// "  at header '...'".  The caller sets its own error code after it.
void wrong_type_report(DataKind expected, CChr type, CChr header, Chr err);

// The line on the boxes of an array read from a file that do not cover it
// exactly once: "The boxes of the real array at header 'ABCD' overlap: a
// value of it is in two of them." (overlap), else "... leave N of its SIZE
// values out." (leftout of size values in no box).  kind says what the
// array is ("real array", "real matrix", "integer matrix"); a blank header
// gives "a real array on the file".  The caller reports the damaged record
// after it.
void bad_boxes_report(CChr kind, CChr header, bool overlap, int64_t leftout, int64_t size, Chr err);

// The origin lines of `routine` when the error string is fatal; true then.
bool stopped(CChr routine, Chr err);

}  // namespace qm::haarray
