// Text blocks: lines of text kept inside a binary sequential file (record
// layer) under a 4-character header, so that the header search finds them
// among the file's other blocks:
//
//   record 1           the header (4 bytes)
//   record 2           4 blanks | number of lines N | line length W
//   records 3 ... N+2  4 blanks | one line of exactly W characters
//
// W is the largest length of a line up to its last non-blank, at least 1
// and at most 256 (lines are handled in a buffer of 256 characters; a
// longer line of a text file keeps its first 256, with a note).  A block
// of no lines is the header and the count record (N = 0, W = 1).
//
// KQDT4B moves lines between a text block and a text file, a direct-access
// scratch file of one line per record (record length R characters, at most
// 256), or a text block in another binary file:
//
//   action    from                                  to                      lines  found
//   "dto4b"   records 1 ... N of the direct file    a new block on unit2    in     -
//             on unit1
//   "tto4b"   all lines of the text file on unit1   a new block on unit2    out    -
//   "4bto4b"  the block at header on unit1          the same block on unit2 out    out
//   "4btod"   the block at header on unit2          records 1 ... N of the  out    out
//                                                   direct file on unit1
//   "4btot"   the block at header on unit2          lines appended to the   out    out
//                                                   text file on unit1
//
// A new block is written where the destination stands.  A block that is not
// on the source file gives found false and no error.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace textblocks {
inline constexpr int32_t kMaxLine = 256;
}  // namespace textblocks

void KQDT4B(CChr action, int32_t unit1, int32_t unit2, int32_t reclen, CChr header, bool& found,
            int32_t& nlines, Chr err);

}  // namespace qm
