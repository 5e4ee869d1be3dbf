// Help on the basic options.  At the basic-options menu an answer "?code"
// shows the help screen of that option and "??" the screens of all of them
// one after the other.  A screen is at most 24 lines of 79 characters: three
// heading lines (KQBHM), then the text from column 12.  KQBHM and KQBBM
// (the question between screens) serve the help of the simulation's options
// menu too.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Serves one help answer: text is the answer after its "?" (asked for anew
// when blank); code (out, codelen characters) the code found.  A code that
// is neither an option nor "?": " Either '...' is not an option or no help
// is available yet."
void KQHOP(Chr text, int32_t codelen, Chr code, Chr err);

// Which help is wanted: the first word of text ("?" for all, otherwise its
// first three characters as the code); valid: the code is one of the eight
// options with help ("bat", "bpr", "log", "sti", "sif", "asi", "dro",
// "dre"; case counts).
void KQIBOP(Chr text, int32_t codelen, Chr code, bool& valid, bool& all, Chr err);

// Shows the screen of code, or all screens (asking between two whether to
// go on), then the closing line.
void KQBHOP(CChr code, bool all, Chr err);

// The three heading lines of a help screen for code and title at line
// width `width` into lines(1) to lines(3).
void KQBHM(CChr code, CChr title, int32_t width, CharArray& lines, Chr err);

// Between two help screens: asks whether to go on; stop true for any
// answer but an empty one.
void KQBBM(bool& stop, Chr err);

}  // namespace qm
