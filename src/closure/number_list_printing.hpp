// The two compact printed forms of a list of component numbers.
//
// Form of PRCMPC (closure listings, component reports): items separated by
// ", "; a maximal run of three or more consecutive numbers (each one greater
// than the one before) is one item "M - N", a run of one or two numbers one
// item per number: 1 2 3 5 6 8 9 10 11 is "1 - 3, 5, 6, 8 - 11".  A line cut
// before the end of the list ends with "," or ", ", and every line keeps at
// least one position free.  Numbers must lie in 0 .. 999999.
//
// Form of KQLSTC (component-choice echo, equation reports): items separated
// by ", "; a maximal run of two or more consecutive numbers is one item M-N;
// the same list is " 1-3, 5-6, 8-11".  Only the first line of a list begins
// with a blank.
//
// Texts are written from their first position: a text of capacity cap with
// `room` positions left holds its characters at 1 .. cap - room, and the
// text is empty while room = cap.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// NUMLEN: decimal digits of number (1 for 0..9, ..., 6 for 100000 and
// above).  1000000 or more: "E-NUMBER too large" and the value 0.
int32_t NUMLEN(int32_t number, Chr err);

// PRNUMC: writes number at position cap - room + 1 of text.  sep 1: ", " is
// written first when the text is not empty (a lone "," with one position
// left; with none the number does not fit); any other value: no separator.
// The number needs its digits plus one free position; when it does not fit,
// fitted is false and a separator already written stays.
// Errors: a negative number "E-NUMBER expected positive"; NUMLEN's; a digit
// conversion left over, "E-Error converting integer to character" (banner).
void PRNUMC(int32_t number, int32_t sep, int32_t cap, int32_t &room, Chr text,
            bool &fitted, Chr err);

// PRDSHC: writes the item "M - N" (with ", " first on a non-empty text)
// whole or not at all; when it does not fit a text that holds something
// gets a lone "," (when a position is left) to show that the list goes on.
// Errors: "E-Expected room" (banner) when the numbers do not fit after all.
void PRDSHC(int32_t M, int32_t N, int32_t cap, int32_t &room, Chr text,
            bool &fitted, Chr err);

// PRSEQC: writes the consecutive run LIST(first..last): one or two numbers
// one by one (stopping at the first that does not fit), three or more as
// one range or not at all.  written: the numbers that fitted.  Assertions:
// first >= 1 ("E 1 110"), first <= last ("E 1 120").
void PRSEQC(Arr<const int32_t> LIST, int32_t first, int32_t last, int32_t cap,
            int32_t &room, Chr text, int32_t &written, bool &fitted, Chr err);

// PRCMPC: as many of the entries LIST(base+1 .. base+n) as fit in cap
// characters of text (blanked first).
//
//   mmlist   capacity of LIST
//   n, base  the entries to write
//   cap      text capacity (at most text's length)
//   len      (out) characters used
//   taken    (out) entries written (0 when the first item does not fit)
// Assertions: base >= 0 ("E 1 110"), n >= 1 ("E 1 120"), base + n <=
// mmlist ("E 1 130"), cap >= 1 ("E 1 140"), cap <= text's length ("E 1
// 150").  Errors of PRNUMC and PRDSHC.
void PRCMPC(int32_t mmlist, Arr<const int32_t> LIST, int32_t n, int32_t base,
            int32_t cap, Chr text, int32_t &len, int32_t &taken, Chr err);

// KQLSPR: adds the item first (first = last) or first-last (at most 80
// characters) to line, whose characters 1..pos are in use.  When pos + the
// item + 2 exceeds width - 1 the line gets a closing "," at pos + 1, is
// printed (format "%t" on unit; 0 the terminal) and the item starts the next
// line at position 1 without a blank; else an empty line becomes " item" and
// a non-empty one gets ", item".  final: the line is printed and pos is 0.
// width is already the smaller of the caller's width and line's length.
void KQLSPR(int32_t unit, Chr line, int32_t width, int32_t &pos, int32_t first,
            int32_t last, bool final, Chr err);

// KQLSTC: the streamed list, one number per call (more true) and a final
// call (more false) that prints what is pending.  started, last, first and
// pos are the caller's running state; started is false before the first
// number.  The effective width is the smaller of width and line's length.
// Errors: KQLSPR's (the printer's).
void KQLSTC(int32_t unit, int32_t width, Chr line, bool more, int32_t number,
            bool &started, int32_t &last, int32_t &first, int32_t &pos,
            Chr err);

} // namespace qm
