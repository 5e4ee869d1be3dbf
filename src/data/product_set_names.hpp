// The element names of a product set: every pair of an element a of a
// first set and an element b of a second set, the first set's index
// fastest, named part A + "_" + part B within 12 characters.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Builds the product names and reports whether they are all distinct.
//
//   unit            in   0: the names are in STEL; else the element-name
//                        scratch file on that unit (record k = name k, 12
//                        characters, read and written by ZPGTRC/ZPPTRC)
//   STEL            in/out  JVINC3::STEL (*12), used when unit is 0
//   name1, name2    in   the two sets' names (only their first characters
//                        are used, in the tags of abbreviated parts)
//   start1, start2  in   position of each set's first name in the list
//   startp          in   position of the product set's first name
//   size1, size2    in   sizes of the two sets
//   distinct        out  true when no two product names are equal (case
//                        ignored)
//   el1, el2        out  *12 the elements that made the first repeated
//                        name, and pos1, pos2 their positions in their sets
//   err             in/out
//
// With LA, LB the longest names of the two sets: LA + LB < 12 keeps both
// names whole; else a set whose longest name is below 6 keeps its names
// whole and the other part is abbreviated to 11 - that length; else the
// parts are abbreviated to 6 and 5.  An abbreviated part is a tag (the
// set name's first letter in upper case and the element's number) and the
// element's name (without the tag when the name begins with it), cut to
// its limit.  All names are stored even after a repeat.  With unit 0 a
// product set reaching past STEL is the assertion "E 1 110".
void ZVELPR(int32_t unit, CharArray& STEL, CChr name1, CChr name2, int32_t start1,
            int32_t start2, int32_t startp, int32_t size1, int32_t size2, bool& distinct,
            Chr el1, Chr el2, int32_t& pos1, int32_t& pos2, Chr err);

}  // namespace qm
