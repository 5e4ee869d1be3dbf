// Set mappings and character arrays in text data files.
//
// A mapping is written as its how-much-data statement and one line per
// element of its domain set, each with a comment that says which element
// maps to which:
//    3 integer longname
//    "Mapping MAP from COM(3) to SEC(2)" ;
//   2         ! c1           maps to s2
// or, as strings ("c"), with the codomain's element names in columns 1-12
// and the comment from column 16.  A character array is its statement
// " M strings length L ;" and the strings, one a line, trailing blanks
// kept.  The reader of text data files reads both back.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/labelled_tables.hpp"

namespace qm {

// WRMPTX writes one mapping.
//
// | argument | meaning                                                     |
// |----------|-------------------------------------------------------------|
// | wrtp     | "i" the values as integers, "c" as the codomain's names     |
// | unit     | the text file's unit                                        |
// | name     | the mapping's name (12 characters)                          |
// | icap     | capacity of the integer store                               |
// | icmem    | the integer store (ICMEM(1) ... ICMEM(icap))                |
// | offset   | the value of domain element i is ICMEM(offset + i)          |
// | domain, codomain | set numbers of the domain and the codomain          |
// | ssz      | ssz[s-1]: size of set s                                     |
// | sets     | the set tables; a set has element names when its kind is   |
// |          | "k"                                                         |
//
// A value outside 1 ... the codomain's size gets its digits and the
// comment "! %% Value not in the required range 1 to " and the size, in
// both forms; the write goes on (the integer form stops at a negative
// value, "E-Negative integer not allowed here").  Internal errors, before
// anything is written: "E-Unexpected WRTP", "E-Unexpected CODESK for WRTP
// c" (strings asked for a codomain without names), "E-Mapping outside
// ICMEM".
void WRMPTX(CChr wrtp, int32_t unit, CChr name, int32_t icap, const int32_t* icmem,
            int32_t offset, int32_t domain, int32_t codomain, const int32_t* ssz,
            const SetLabels& sets, Chr err);

// TXWCAR writes strings first ... first + count - 1 of strings(1 ... cap),
// their first length characters each.  Assertions: 1 <= length ("E 1
// 110"), length <= the strings' declared length ("E 1 120"), length <=
// 2048 ("E 1 130"), 1 <= first ("E 1 140"), 0 <= count ("E 1 150"), first
// + count - 1 <= cap ("E 1 160").
void TXWCAR(int32_t unit, const CharArray& strings, int32_t cap, int32_t first, int32_t count,
            int32_t length, Chr err);

}  // namespace qm
