// Labelled text output of WRITE statements: coefficients and sets in text
// files for the GAMS modelling system, sets as character arrays of a
// Header Array file or a text data file, and the comment block that
// introduces a coefficient in a text data file.
//
// File-form codes (FLFORM): "h" Header Array file, "t" text data file, "g"
// text file for the GAMS modelling system.  The set tables are read only:
// ssz[s-1] the size of set s, and SetLabels (text/labelled_tables.hpp).
// Lines go through the message formatter ("%t", trailing blanks removed),
// which breaks lines longer than the unit's width.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/labelled_tables.hpp"

namespace qm {

// ZVWRIG: a coefficient as a PARAMETER block (a SCALAR for ndim 0):
//
//   PARAMETER SHR( COM, REG)  /
//   (blank)
//   "c1"."r2"    0.150000000000E+01     one line per non-zero value
//   (blank)
//   /;
//
// | argument | meaning                                                     |
// |----------|-------------------------------------------------------------|
// | dattp    | "r" the real values rv, "i" the integer values iv           |
// | ndim     | number of arguments, 0 to 7                                 |
// | D        | declared extents of the values (each at least the size of   |
// |          | its argument's set; 1 beyond ndim)                          |
// | name     | the coefficient's name; cut to 10 characters in the header  |
// | sets     | sets[k]: set number of argument k + 1 (kind "k" needed)     |
// | echo     | report the write (RPRWHS)                                   |
// | descr    | description placed before the "/" (blank from the executor) |
// An array of zeros is written as one line, its last element with 0.
// Internal errors, before anything is written: "E-Unexpected DATTP",
// "E-SETNO problem", "E-The elements of one of the sets have not been
// specified".
void ZVWRIG(int32_t unit, CChr dattp, int32_t ndim, const int32_t D[7], const float* rv,
            const int32_t* iv, CChr name, const int32_t sets[7], const int32_t* ssz,
            const SetLabels& tables, bool echo, CChr descr, Chr err);

// ZVWSE: the element names of set `set` (kind "k", else "E-Unexpected
// STELST " and the letter) to a file of form flform: "h" a character array
// with header and longname (PUTCV), "t" a character array in a text data
// file (TXWCAR), "g" a SET block (ZVWSEG); another form "E-Unexpected
// FLFORM".
void ZVWSE(CChr flform, int32_t unit, int32_t set, const int32_t* ssz, const SetLabels& tables,
           CChr header, CChr longname, Chr err);

// ZVWSEG: set `set` as a SET block: "SET NAME /", a blank line, the
// element names one a line, a blank line and "/;".
void ZVWSEG(int32_t unit, int32_t set, const int32_t* ssz, const SetLabels& tables, Chr err);

// ZVWASE: every set 1 ... last (0: all numst sets) whose kind is "k" as a
// character array of a Header Array file, under its own header (STELHD)
// or its number in four digits (0003); a header that another set of the
// range uses (letter case ignored) is replaced by the number + numst (+
// 2 numst, ...).  Long name "Set " NAME(12) " " LABEL, cut to 70.
// stlb(s): set labels (80), stelhd(s): headers of the sets' names (4).
void ZVWASE(CChr flform, int32_t unit, int32_t last, int32_t numst, const int32_t* ssz,
            const SetLabels& tables, const CharArray& stlb, const CharArray& stelhd, Chr err);

// ZVHWCT: the comment block before a coefficient in a text data file:
//
//   (blank)
//    !
//    ! Values of COEF(COM,REG) - an array of size 3x4
//    !------------------------
//    !
//
// sets and codes give the index text (KQSESZ); D the sizes written.  When
// the text with the size would pass column 78 the size follows on a line
// " ! This array is of size 3x4" and one more " !".  A scalar (ndim 0)
// reads " ! Values of NAME  (a single number)".
void ZVHWCT(int32_t unit, CChr name, int32_t ndim, const int32_t D[7], const int32_t sets[7],
            const int32_t codes[7], const SetLabels& tables, Chr err);

}  // namespace qm
