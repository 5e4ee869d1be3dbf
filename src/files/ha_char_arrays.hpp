// Character arrays ("1C") on Header Array files: a list of strings of one
// common length under a 4-character header.
//
//   header record | second record "1C", "FULL", long name, 2, N, S |
//   data records: tag (4 blanks) | to come | N | count | count strings of S
//
// A data record holds at most M = (mmrlch - 4) div L strings, L the field
// length of the strings in memory (not the string length S written): 2499
// for fields of 12 characters, 499 for 60, 428 for 70.  Every record but
// the last holds M strings; an array of no strings is one record with count
// 0.  Readers take the count of each record as it comes.
//
// The strings are a CharArray taken as a vector of fields (the vector size
// is the number of fields the caller offers, at most the array's size); the
// array occupies the fields from a start position on, and only the first S
// characters of each field belong to it.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Writes fields start ... start + nstrings - 1, each cut to slen
// characters, as a whole "1C" array at header at the current position of
// unit, and echoes the write unless the header begins "XX".  A long name
// over 70 characters is cut with the warning "W-Long name truncated".
void PUTCV(int32_t unit, CChr header, const CharArray& strings, int32_t vsize, int32_t start,
           int32_t nstrings, int32_t slen, CChr longname, Chr err);
// Reads the "1C" array at header (found without regard to case) into the
// fields from start on, after checking that it holds nstrings strings of
// slen characters (what the caller expects); longname (70 characters)
// receives its long name.  Only the first slen characters of each field
// are changed.
void GETCVC(int32_t unit, CChr header, CharArray& strings, int32_t vsize, int32_t start,
            int32_t nstrings, int32_t slen, Chr longname, Chr err);
// As GETCVC, whatever the size of the array: nstrings, slen and longname
// receive what the file holds.
void GETCVN(int32_t unit, CChr header, CharArray& strings, int32_t vsize, int32_t start,
            int32_t& nstrings, int32_t& slen, Chr longname, Chr err);

// The data records of fields start ... start + nstrings - 1, each cut to
// slen characters, at the current position; limit is the character
// record limit, tag the 4-character tag.
void XMPWCB(int32_t unit, int32_t vsize, const CharArray& strings, int32_t start,
            int32_t nstrings, int32_t slen, int32_t limit, CChr tag, Chr err);
// Reads the data records of one array from the current position into the
// fields from start on (slen characters of each; strings past the vector
// size are passed over); nread receives the array's number of strings.  A
// vector too small is reported as INCPAR reports it, without the banner
// (file_needs_more), under sizename.  Every record's
// tag is read into tagbuf and must equal tag.
void XMRCBD(int32_t unit, int32_t vsize, CChr sizename, CharArray& strings, int32_t start,
            int32_t slen, int32_t& nread, CChr tag, Chr tagbuf, Chr err);
// As XMRCBD, for an array that must hold `expected` strings (the element
// names of a set whose size the file gives elsewhere): where its first
// record says another number, nread receives that number and nothing more
// is read, for the caller to report the file as damaged (not as a vector
// too small).
void XMRCBE(int32_t unit, int32_t vsize, CChr sizename, CharArray& strings, int32_t start,
            int32_t slen, int32_t expected, int32_t& nread, CChr tag, Chr tagbuf, Chr err);

}  // namespace qm
