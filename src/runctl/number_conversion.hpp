// Texts read as numbers: a text of decimal digits as a non-negative 4-byte
// integer, and a text with the form of a real number as a 4-byte real.
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The digits of text (every character a digit 0-9; an empty text gives 0)
// as a non-negative integer.  A character that is not a digit is a fault of
// the caller: "E-Character is not a digit", the banner and the origin line.
// The value is accumulated in 64 bits: a value above the largest 4-byte
// integer is refused in the same way ("E-Integer too large") instead of
// overflowing.  value is set only on success.
void KQCHTI(CChr text, int32_t& value, Chr err);

// Whether text, up to its last non-blank, has the form of a real number:
// an optional sign, digits with at most one decimal point, at most one
// exponent letter (E, e, D or d; not the last character and not followed by
// a decimal point) with an optional sign right after it.  When it has, ok is
// true and value the nearest 4-byte real; otherwise ok is false and value is
// left alone.  A text without any digit before the exponent (".", "+.",
// "E5") reads as zero and an exponent without digits ("1E+") as exponent 0.
// A value beyond the range of a 4-byte real is refused like a text that is no
// number (ok false).  A leading blank is no part of a number.
void KQCHTR(CChr text, bool& ok, float& value, Chr err);

// What a word a reader refused as a number is, for the line that says why:
// one holding a control character (code: the first, as none prints; a
// Control-Z an old editor left at a file's end is the usual one), a number
// beyond the range of its type (a 4-byte real; whole: a 4-byte integer;
// exponent letters E or D), or no number.
enum class RefusedWord { no_number, beyond_range, control };
RefusedWord refused_word(const std::string& word, bool whole, int& code);
// The line that says so, on the terminal: "(A value holds the control
// character of code N.)", "(The value 'w' is beyond the range of real
// numbers (3.4E+38).)" (or "of 4-byte whole numbers"), and, with plain,
// "(The value 'w' is no number.)" for a word of at most 40 characters (one
// that is longer is not shown).  Nothing for an empty word.
void say_refused_word(const std::string& word, bool whole, bool plain, Chr err);

}  // namespace qm
