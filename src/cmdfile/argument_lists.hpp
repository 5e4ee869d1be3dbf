// Argument lists after a variable's name: "(" set names and quoted element
// names separated by commas ")", as the closure, shock, subtotal,
// complementarity and text-data statements write them.
//
// Result of a reading (the caller owns the tables):
//   NARG            arguments read
//   ARGSET(1..MAXARG)  per argument: the set's number (index in the set
//                   names) for a set; 0 for an element; minus the set's
//                   number for the colon form "elem":SET.  Not cleared when
//                   a reading starts.
//   ARGTXT(1..MAXARG)  element name without its quotes (also for the colon
//                   form), blank for a set; a CharArray of 12-character
//                   texts in every caller.  All blanked when a reading starts.
//
// User errors are written to the terminal as three lines (the text, a
// marker line with "?" under the offending token, the message); the error
// string stays blank and OK / VALID tell the caller.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CLAS: reads an argument list from a text that may come in pieces.  The
// reading state (1 "(" expected, 2 set/element expected, 3 "," or ")"
// expected, 4 ":" expected) is kept here between calls: one list at a time.
//
//   ACTION    "s" start, "c" continue with the next piece, "w" the whole
//             list in this text (an unclosed list is then an error)
//   text      the piece, scanned from its first character
//   capsets, numsets, setnames   set-name list (entries 1..numsets searched)
//   ELTOK     element names allowed
//   MAXARG    entries of ARGSET and ARGTXT
//   NARG, ARGSET, ARGTXT   the list (out)
//   OK        false after a syntax error (the reading stops)
//   VALID     false after a wrong name or count (the reading goes on)
//   CLOSED    true at the closing ")"; ENDPOS is then its position in text
//   COLON     the colon form "elem":SET allowed
// Internal errors (banner): "E-Unexpected ACTION"; a token beyond position
// 512, the assertion "E 1 410".
void CLAS(CChr ACTION, CChr text, int32_t capsets, int32_t numsets, const CharArray& setnames,
          bool ELTOK, int32_t MAXARG, int32_t& NARG, Arr<int32_t> ARGSET, CharArray& ARGTXT,
          bool& OK, bool& VALID, bool& CLOSED, int32_t& ENDPOS, bool COLON, Chr err);

// CMGAS: the argument list that begins with the word at or after position
// start of stored statement num (the store of KQCM, passed as CMGNWC takes
// it).  The list may be spread over several words ("( AREA , WARE )").
// Returns only with a complete, valid list; end := the position just after
// the word holding the ")".  No "(" in the first word: "E-no (" (banner);
// an error that CLAS reported: "E-Error reading set arguments"; a list left
// open reaches the statement's ";" and fails the same way.
void CMGAS(int32_t num, int32_t start, int32_t& end, int32_t capsets, int32_t numsets,
           const CharArray& setnames, bool ELTOK, int32_t MAXARG, int32_t& NARG,
           Arr<int32_t> ARGSET, CharArray& ARGTXT, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
           Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err);

// The three-line report of the text parsers: text, the marker line (a tab
// for every tab before position pos, a blank for every other character,
// "?" at pos) and the message (a format with %i = integer, %t = string).
// pos beyond maxlen is the assertion "E 1 410".
void report_at(CChr text, int32_t pos, int32_t maxlen, CChr message, CChr string,
               int32_t integer, Chr err);

}  // namespace qm
