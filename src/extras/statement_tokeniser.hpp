// The tokeniser of extra statements: the stored text of one Command-file
// statement (model/command_store.hpp) read token by token for the
// statement checkers.
//
// Each call of ZPSNT2 hands back one token: its kind, its text (a field of
// 80 characters, blank beyond the length), its length (at least 1) and the
// position in CMCH where it began.  Kinds:
//
//   "n" word: a word character or "$" then word characters; not all digits,
//       not a word operator
//   "d" integer: digits only
//   "r" real number: digits, one ".", digits (either side may be empty)
//   "o" operator: one of ,()+-*/=[]{}^:&; a relation "<" "<=" ">" ">=" "<>"
//       as "LT" "LE" "GT" "GE" "NE"; a word operator in upper case (LT LE GT
//       GE EQ NE OR IF AND NOT SUM PROD MAXS MINS, written in any case)
//   "q" text between double quotes, "i" text between two "#" (the quotes
//       left out; an empty text is one blank of length 1)
//   "$" the word $POS in any case, as "$POS"
//   "e" a lexical error, already reported (one blank, length 1)
//   "f" the end of the statement (one blank, length 1); after the ";" every
//       further call gives "f"
//
// Word characters: digits, "_", "@" and letters.  A word or number longer
// than 80 characters keeps its first 80 (the length is then 80) and the
// rest is read over.  Lexical errors are reported through ZPSSE2 with an
// explanation on the terminal and in the INF file; the error string stays
// blank.  The read position is ZPXCOM::RDCPOS.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The next character of the statement: RDCPOS moves on by one and ch is
// CMCH(RDCPOS) while RDCPOS is below sc.endpos; otherwise ch is blank, end
// is set and RDCPOS stays.  eol is never set (it belongs to the
// translator's line reader).
void ZPSGNC(bool& end, bool& eol, Chr ch, const StmtContext& sc, Chr err);

// The next token (see above):
//   kind   out  (1) the token kind
//   start  out  position in CMCH where the token began
//   text   out  (80) the token's text
//   len    out  its length
// Leaves RDCPOS on the last character that belongs to the token.
void ZPSNT2(Chr kind, int32_t& start, Chr text, int32_t& len, const StmtContext& sc, Chr err);

// Saves the read position (one level: a second save overwrites the first).
void ZPSSRP();
// Restores the saved read position; without one, "E-values not stored".
void ZPSRRP(Chr err);

// Looks ahead for a quantifier opening: "(" (nmchrq 1), then "ALL" in any
// case (2), then "," (3).  isq is set when all nmchrq tokens are there; a
// token "e" sets bad, "f" ends the test.  The caller brackets the call with
// ZPSSRP and ZPSRRP.  nmchrq outside 1..3: "E-Unexpected value of NMCHRQ".
void ZPSIQ(int32_t nmchrq, bool& bad, bool& isq, const StmtContext& sc, Chr err);

}  // namespace qm
