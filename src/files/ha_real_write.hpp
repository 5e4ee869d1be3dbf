// Real arrays of up to seven dimensions on Header Array files and in
// direct-access work files: writing.
//
// An array of type "RL" (values only) or "RE" (values with the sets over
// which it ranges and their element names) is, after its header record and
// its second record ("RL"/"RE", "FULL", long name, 7, N1 ... N7):
//
//   "RE" only: the set-information record
//     tag | blocks | complete-sets flag | ACDIM | coefficient name (12) |
//     element-names flag | ACDIM set names (12) | ACDIM letters (1) |
//     ACDIM set sizes | number of single names | single names (12)
//   and one element-name block per distinct (case-blind) set name with the
//   letter "k": the data records of a character array of N_k names of 12
//   characters (character record limit "mmrlch");
//   then the values:
//     dimension record  tag | NREC | 7 | N1 ... N7
//     per chunk         tag | to come | box (first, last of each dimension)
//                       tag | to come | the chunk's values, column-major
//
// The capacity C of a chunk is the record limit (in 4-byte words) less 4.
// KDIM is the largest k with N1 ... Nk <= C; a chunk spans dimensions 1 ...
// KDIM whole, a run of at most P = C div (N1 ... N_KDIM) positions of
// dimension KDIM + 1 and single positions of the later dimensions; NREC is
// 1 + 2 x chunks (an empty block whose leading sizes exceed C has no chunk
// and NREC 1).
//
// The direct form (work files) has no tag and a chunk's box and values in
// one record: record R [NREC | 7 | N1 ... N7], records R + 1 ... [to come |
// box | values], with C = record limit - 20; NREC = 1 + chunks.
//
// Logicals are 4-byte 1/0.  Set letters: "k" the set's elements are listed
// in an element-name block, "e" only the name of one element is recorded
// (a single name, taken from the element list at ELAD), "u" none.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Writes the values of the block (s, n) of a (extents d): the dimension
// record and the chunk records.  access "seq": at the current position,
// each record beginning with prefix; "dir": from direct record recno on
// (the next free record is recno + NREC).  limit is the record limit in
// 4-byte words.
void WR7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, const float* a,
           const Dims7& s, const Dims7& n, int32_t limit, Chr err);

// Writes the block as a whole "RL" (re false) or "RE" array at header at
// the current position of unit.  The set tables hold setsize entries:
// setnames (12-character fields), stelst (one-character fields), setsizes
// and elad (the position in elist of each set's first element name); elist
// holds nelist element names of 12 characters.  Every check (header and
// long name, ACDIM, the complete-sets flag against the sizes, the letters,
// the element addresses, the record limit) is made before the first record
// is written.  A long name over 70 characters is cut with the warning
// "W-Long name truncated".  echo asks for the echo of the write.
void PUT7RE(int32_t unit, CChr header, const float* a, const Dims7& d, const Dims7& s,
            const Dims7& n, bool re, bool complete, int32_t acdim, CChr coefname, bool elnames,
            int32_t setsize, const CharArray& setnames, const CharArray& stelst,
            const int32_t* setsizes, const int32_t* elad, int32_t nelist, const CharArray& elist,
            CChr longname, int32_t limit, bool echo, Chr err);

// PUT7RE for an "RL" array.
void PUT7R(int32_t unit, CChr header, const float* a, const Dims7& d, const Dims7& s,
           const Dims7& n, CChr longname, int32_t limit, bool echo, Chr err);

}  // namespace qm
