// Index texts of arrays and parts of arrays, such as (COM,IND), (%1,%2,3)
// or (%1,"food"), built from the set tables.  The displays, the text data
// files and the read and write statements of data files share them.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// KQSES2 writes into text "(" item sep item ... item ")", one item per
// dimension 1 ... ndim (1 to 7), and blanks the rest of text; length is
// the position of the ")".
//
// | argument  | meaning                                                    |
// |-----------|------------------------------------------------------------|
// | ndim      | number of dimensions, 1 to 7                               |
// | separator | one character between the items                            |
// | sets      | sets[k-1]: set number of dimension k (1 ... nsets)         |
// | codes     | codes[k-1]: 0 the whole set (its name), < 0 a dimension the |
// |           | table spans ("%1", "%2", ... counting the negative codes),   |
// |           | p > 0 element p: its name in double quotes when the set's   |
// |           | kind is "k", the number p otherwise                        |
// | nsets     | capacity of the set tables (MMNST)                         |
// | setnames  | setnames(1 ... nsets): set names, 12 characters (STNM)     |
// | kinds     | kinds(1 ... nsets): "k" when the element names are known   |
// |           | (STELST)                                                   |
// | firstelem | firstelem[s-1]: position in elements of the first element  |
// |           | name of set s of kind "k" (ELAD)                           |
// | nelements | capacity of the element-name table (MMEL)                  |
// | elements  | elements(1 ... nelements): element names (STEL)            |
// | text      | the index text (out), any length                           |
// | length    | position of the closing ")" (out)                          |
//
// An item that does not fit (with the character after it) is left out
// and the call ends with the internal error "E-SECH too small"; text is
// then not to be used.  Set numbers are read only where an item needs
// them (a set number of 0 or less with a code p > 0 gives the number p);
// a whole set outside the table, or an element position outside its
// table, is the internal error "E-Bad set or element number".
void KQSES2(int32_t ndim, CChr separator, const int32_t sets[7], const int32_t codes[7],
            int32_t nsets, const CharArray& setnames, const CharArray& kinds,
            const int32_t* firstelem, int32_t nelements, const CharArray& elements, Chr text,
            int32_t& length, Chr err);

// KQSES2 with the separator ",".
void KQSESZ(int32_t ndim, const int32_t sets[7], const int32_t codes[7], int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nelements, const CharArray& elements, Chr text, int32_t& length, Chr err);

}  // namespace qm
