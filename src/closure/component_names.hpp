// Names of variable components in messages, and signed integers read from
// text.
//
// A component of a variable with k arguments (at most 7) over sets of sizes
// s1 ... sk is numbered from 1 with the first argument fastest.  Its text is
// the variable's name followed by the element names of its arguments in
// parentheses, separated by the separator: x("food","north").  An element
// of a set whose element names are not known shows as its position (3).
//
// The tables are the model's:
//   capargc, numvar   capacity of the argument-count table, variables in use
//   names             variable names (at most 20 characters are used)
//   nargs             the number of arguments of each variable
//   capargs, argsets  the argument set numbers of all variables, in variable
//                     order (those of v follow the counts of 1 .. v-1)
//   capsets, stelst, ssz
//                     per set: "k" when its element names are known, size
//   capel, stel       the element names (12 characters or more), the sets
//                     with "k" one after another in increasing set number
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The text of component cmpno of variable vcno into text, its length in
// len (never more than the text's length; a longer text is cut).  quote not
// 0: element names in double quotes.  A variable number outside 1..numvar:
// "E-VCNO out of range" (banner, origin lines).
void KQCTA2(int32_t vcno, int32_t cmpno, int32_t capargc, int32_t numvar, const CharArray& names,
            const int32_t* nargs, int32_t capargs, const int32_t* argsets, int32_t capsets,
            const CharArray& stelst, const int32_t* ssz, int32_t capel, const CharArray& stel,
            CChr separator, int32_t quote, Chr text, int32_t& len, Chr err);

// The argument part alone, from the positions of the k arguments in their
// sets: "(" a "," b ")" for two or more arguments, the bare element for
// one.  A text too short: "E-CHAR too short".
void KQATC2(int32_t k, int32_t cap, const int32_t* positions, const int32_t* sets, int32_t capsets,
            const CharArray& stelst, const int32_t* ssz, int32_t capel, const CharArray& stel,
            CChr separator, int32_t quote, Chr text, int32_t& len, Chr err);

// Component number cmpno split into the positions of its k arguments over
// sets of the given sizes.  A number beyond the variable's size: "E-CMPNO
// too small" (banner, origin lines).
void KQCNTA(int32_t cmpno, int32_t k, int32_t cap, const int32_t* sizes, int32_t* positions,
            Chr err);

// A text of decimal digits with an optional leading "-" (no "+") as an
// integer: ok true and value, or ok false and value unchanged.  The error
// string is set only by a failing service.
void KQCTAI(CChr text, bool& ok, int32_t& value, Chr err);

}  // namespace qm
