// Words and characters: the small text routines the whole program shares.
//
// Trimmed length, case translation and case-blind comparison, character
// classes, the word scanners that take command lines, statements, menus and
// answers apart, removal of quotes, suffixes and control characters, the
// "<key>" replacement in file names, and texts such as 12 and 3*1.5 read as
// numbers.  Every text is a fixed-length blank-padded field; positions are
// 1-based.  No routine keeps state between calls.  Characters with codes
// 128 to 255 are neither letters, digits nor control characters here.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// --- lengths and blanks -----------------------------------------------------

// Position of the last non-blank character of s; 1 for an all-blank s, 0 for
// a field of length 0.  Never fails.
void ZPSLL(CChr s, int32_t& len, Chr err);
// The same as a value, for callers that only want the number.
int32_t ZPSLL(CChr s);
// Every position of s set to the one character ch ("E-LEN(CH) not 1" when
// ch is not one character long).
void INITCH(Chr s, CChr ch, Chr err);
// One empty line on the terminal.
void KQCPMT(Chr err);

// --- character classes (first character only; err is not used) --------------

void KQISDG(CChr ch, bool& result, Chr err);  // a digit 0-9
void KQISLT(CChr ch, bool& result, Chr err);  // a letter a-z, A-Z

// --- case -----------------------------------------------------------------------

// Case translation in place; type "UPPER"/"upper" or "LOWER"/"lower"
// (blank-padded comparison).
void ZPTRCS(Chr s, CChr type, Chr err);
// Case-blind equality of two fields of the same length (fields of different
// lengths are unequal); only the 26 letters fold.
void ICCHEQ(CChr s1, CChr s2, bool& equal, Chr err);
// Case-blind equality of the two texts up to their last non-blanks (ZPSLL).
void ICCEQ2(CChr s1, CChr s2, bool& equal, Chr err);

// --- searching --------------------------------------------------------------

// Start of the last (possibly overlapping) occurrence of text in s; found
// false and pos 0 when there is none.
void KQFPLC(CChr s, CChr text, bool& found, int32_t& pos, Chr err);

// --- quotes, suffixes, control characters, replacements ----------------------

// Remove enclosing double quotes ("abc" followed only by blanks gives abc).
void KQOMQ(Chr s, Chr err);
// Remove enclosing quotes, then a trailing suffix in any case.
void KQOMSF(Chr name, CChr suffix, Chr err);
// Copy line into out with the characters of blank_list and every control
// character (codes 0-31, 127) not in keep_list made blanks; found/pos give
// the first control character blanked that was not in blank_list.
void KQRMCC(CChr line, CChr blank_list, CChr keep_list, Chr out, bool& found,
            int32_t& pos, Chr err);
// Replace every "<key>" (key case-blind) in s by the trimmed replacement
// when repok; otherwise fail when one is present.  A result longer than the
// field s is the user's name too long: explained (the name, the key and the
// replacement), "E-Name too long after replacement", s untouched.
void KQREPS(CChr key, bool repok, CChr replacement, Chr s, Chr err);

// Whether byte `at` (from 0) of text lies inside a character of several
// bytes (UTF-8), after its first: a line cut before it would split the
// character.  Past the end: false.
inline bool inside_character(const std::string& text, size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The text as a message shows it: a control byte, or a byte that is not
// part of a whole character (UTF-8), is shown as "?" (a damaged name whose
// changed byte prints as nothing would look like the name it differs from).
inline std::string shown_as_text(const std::string& text) {
  std::string shown(text);
  size_t i = 0;
  while (i < shown.size()) {
    const unsigned char b = static_cast<unsigned char>(shown[i]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool whole = n > 0 && i + n <= shown.size();
    for (size_t k = 1; whole && k < n; ++k) whole = inside_character(shown, i + k);
    if (!whole || b < 0x20 || b == 0x7F) {
      shown[i++] = '?';
      continue;
    }
    i += n;
  }
  return shown;
}

// --- word scanners ------------------------------------------------------------
// Scan line from position start; found, word start ws and word end we of the
// next word.  Words are separated by blanks and tabs; when usedelim each of
// the characters of delims is a word by itself; when quotes, a double-quoted
// text (quotes included) is one word.  Walk a line with start 1, then we + 1.

void KQGNW3(CChr line, int32_t start, bool usedelim, CChr delims, bool quotes,
            bool& found, int32_t& ws, int32_t& we, Chr err);
void KQGNW2(CChr line, int32_t start, bool usedelim, CChr delims, bool& found,
            int32_t& ws, int32_t& we, Chr err);
void KQGNWL(CChr line, int32_t start, bool& found, int32_t& ws, int32_t& we, Chr err);

// --- numbers as text --------------------------------------------------------

// A non-negative integer written with digits only (up to its last non-blank).
void KQCTIP(CChr text, bool& ok, int32_t& value, Chr err);
// An optional repeat count and "*" before a real value (3*1.5).  On failure
// ok is false and message/pos say what was expected and where.
void KQCTMR(CChr text, bool& ok, int32_t& count, float& value, Chr message,
            int32_t& pos, Chr err);

}  // namespace qm
