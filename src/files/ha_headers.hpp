// Header Array files and the search by header.
//
// A Header Array file is a binary sequential file (record layer) holding a
// sequence of arrays, each made of
//
//   1. the header record: exactly 4 bytes, the header (never all blank);
//   2. the second record (files/ha_second_record.hpp);
//   3. the data records of its type.
//
// Every record but a header record begins with the tag of four blanks, so
// that a record whose first 4 bytes are not blank is a header record.  The
// program's other binary files are sequences of blocks introduced by a
// header record too and are searched with the same routines.
//
// A search reads only the leading bytes of each record (the record layer
// steps over the rest unread).  It looks at the records after the current
// position first, rewinds once and then looks from the start: it finds the
// first occurrence after the position when there is one, else the first in
// the file.
//
// Headers beginning "XX" belong to the system's own arrays about the file
// (creation information, history, time stamps).  Headers are ordered by
// ANVAL: each character has its rank in " 0123456789AaBb...Zz" (blank 1,
// the digits 2 to 11, "A" 12, "a" 13, ..., "z" 63; any other character 64)
// and the value is the base-65 number of the ranks, first character most
// significant.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// --- searches ----------------------------------------------------------------
// Positions unit just after the header record of `header` (exact match);
// work receives the first bytes of each record and must be as long as the
// header.  Not found: a message, "E--TYPE: 5", the file left at its end.
void POSFIL(int32_t unit, CChr header, Chr work, Chr err);
// The same, silent: found false (no message, no error) when absent.
void PSFILS(int32_t unit, CChr header, Chr work, bool& found, Chr err);
// The general search: case-blind or exact; headerfound receives the header
// as stored (blank when not found); report: a missing header is a fatal
// error with a message.  Header and work of equal length, at most 256.
void PSFIL2(int32_t unit, CChr header, Chr work, bool caseblind, bool report, bool& found,
            Chr headerfound, Chr err);
// The search of the array readers: a 4-character non-blank header, matched
// without regard to case; found false leaves the file at its start.
void PS4BFS(int32_t unit, CChr header, bool& found, Chr err);

// --- arrays at a header ----------------------------------------------------------
// The size of the array at header (the number of strings of a "1C" array,
// the product of the dimensions otherwise); the file is left before the
// array's header record.  A missing header is fatal ("E-HEADER NOT FOUND").
void HAHMD1(int32_t unit, CChr header, int32_t& size, Chr err);
// Whether a "1C", "2I" or "2R" array is at header: its type (2 characters),
// its two dimensions and its long name (70 characters); the file is left
// before its header record.  found false (no message) when absent.
void FNDARR(int32_t unit, CChr header, Chr type, int32_t& dim1, int32_t& dim2, Chr longname,
            bool& found, Chr err);
// The total number of values of the blocked one-dimensional array at the
// current position (tagged or untagged records); the file is left after
// the array.
void RHMD1(int32_t unit, bool tagged, int32_t& size, Chr err);
// POSFIL to the 4-character header, then RHMD1 with tagged records.
void RHMD1H(int32_t unit, CChr header, int32_t& size, Chr err);

// --- lists and checks ------------------------------------------------------------
// The headers of the file in file order (duplicates included) into
// headers(1 ... count), an array of 4-character elements with room for
// `capacity` (a fuller file: INCPAR's report naming capname, without the
// banner); countonly:
// only count them.  The file is left rewound.
void LSTHD2(int32_t unit, bool countonly, int32_t capacity, CChr capname, CharArray& headers,
            int32_t& count, Chr err);
// Checks a header (4 characters, not blank) and a long name before an array
// is written; checked (70 characters) receives the long name padded or cut.
// A long name longer than 70 characters is cut with a warning and leaves
// "W-Long name truncated" (not fatal).
void CKHLN(CChr header, CChr longname, Chr checked, Chr err);
// Sorts headers(1 ... count) (4-character elements) in place by ANVAL.
void STHDAN(int32_t capacity, CharArray& headers, int32_t count, Chr err);
// The collating value of a text (all of it, trailing blanks included).
int32_t ANVAL(CChr text);

}  // namespace qm
