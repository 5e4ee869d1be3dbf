// Questions asked of the stored Command file (model/command_store.hpp):
// the next statement that begins with given keywords, a word of a
// statement, the value after the keywords as a word, an integer or a real,
// a yes/no or one-of-a-list statement, an expected word, and the located
// error report that shows a statement with a "?" under the offending place.
//
// Statement i occupies CMCH(|CMST(i)|) to CMCH(CMEN(i)); its words are
// separated by single blanks and its last word is ";"; keywords are stored
// in full as the templates spell them, values as typed.  A statement found
// by CMGNCK is taken: its CMST entry is made negative and later searches
// pass it by (a reader that only looks makes it positive again).  Every
// other operation uses the absolute value, so a taken statement can still
// be read.  Positions within a statement count from 1 at its first
// character; an end position is the position just after a word.
//
// The store's arguments come in the order MMCMCH, CMCH, MMCM, CMST, CMEN
// (then NCM where it is taken); CMEXWD and CMSEP take them in their own
// order, as their declarations show.  Texts passed out are cut or padded
// with blanks to the length the caller gives them.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The first statement not yet taken whose first words are the words of
// keys (same length and letters without regard to case; no abbreviations):
// num := its number, and it is taken.  num := 0 when there is none.  With no
// key words the first statement not yet taken is the answer.
void CMGNCK(CChr keys, int32_t& num, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err);

// word := the (n+1)-th word of statement num at or after position start
// (words separated by blanks; a word beginning with a double quote runs to
// the next one, both quotes included); end := the position just after it.
// A statement with fewer words is "E-Word not found" after the banner.
void CMGNWC(Chr word, int32_t num, int32_t start, int32_t& end, int32_t n, int32_t MMCMCH,
            Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, Chr err);

// CMGNWC for a value the statement must give (a file name, the word after
// "="): the word ";" in its place means the value is missing, which is the
// user's error, reported at the ";" with "Expected word after "..."." (the
// statement up to the value) and "E-Expected word in Command file
// statement", traced back under the caller's name who.  Statements always
// end with ";", so a reader that takes its value this way never asks for a
// word beyond the statement's end.
void value_word(Chr word, int32_t num, int32_t start, int32_t& end, int32_t n, int32_t MMCMCH,
                Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, const char* who,
                Chr err);

// text := statement num from position start to its end, as far as text
// holds, the rest blank.
void CMRFPC(int32_t num, int32_t start, Chr text, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN);

// The value of the single statement that begins with keys: word number
// wordnum (counting the keywords: "model =" takes 3), which must be followed
// by ";".  kind "c" a word (";" in its place is an error), "i" digits only,
// "r" a decimal number.  Without a statement found is false, word blank,
// ival -1 and rval -1.0.  A second statement with the same keys is "E-
// Repeated command not allowed here".  The statement stays taken.
void CMPSC(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
           float& rval, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
           Arr<int32_t> CMEN, int32_t NCM, Chr err);
// CMPSC that gives the statement back, untaken, for the stage it belongs
// to (another stage's statement looked at early).
void peek_statement_value(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
                          float& rval, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
                          Arr<int32_t> CMEN, int32_t NCM, Chr err);

// One of a list: CMPSC with kind "c", then choice := the first letter of
// choices that agrees with the value's first character in either case (as
// choices spells it).  No letter agrees (a value that a "*" of the
// template let through): the statement shown at the value, " Value ...
// is not one of those allowed after ..." and "E-Unexpected value in
// Command file statement".
void CMPSOC(CChr keys, int32_t wordnum, CChr choices, bool& found, Chr choice, int32_t MMCMCH,
            Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM,
            Chr err);

// A yes/no statement "keys = yes|no ;": flag := true or false when the
// statement is present, with "(yestext.)" or "(notext.)" on the terminal (a
// blank notext: "Not " and yestext with its first letter in the other
// case).  Absent: flag unchanged, nothing printed.
void CMPYN(CChr keys, bool& flag, CChr yestext, CChr notext, int32_t MMCMCH, Arr<char> CMCH,
           int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err);

// The (n+1)-th word at or after start must be expected (without regard to
// case, trailing blanks ignored); otherwise a semantic error at that word,
// " Expected '...' but found '...'." and "E-Error in Command file
// statement".  end: as CMGNWC.
void CMEXWD(CChr expected, int32_t start, int32_t& end, int32_t n, int32_t MMCM, int32_t num,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t MMCMCH, Arr<char> CMCH, Chr err);

// The located error report of statement num at position pos of CMCH: a
// window of at most 76 characters with a "?" under pos, then "%% Syntax"
// (kind "sy") or "Semantic" (kind "sm") " error in Command file statement
// number ... near character number ...".  The error string stays blank;
// the caller explains, sets its code and returns.
void CMSEP(CChr kind, int32_t MMCM, int32_t num, Arr<int32_t> CMST, Arr<int32_t> CMEN,
           int32_t MMCMCH, int32_t pos, Arr<char> CMCH, Chr err);

}  // namespace qm
