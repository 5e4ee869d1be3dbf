// The message formatter: every message of the program, on the terminal, in
// the log file or in a text file, is laid out here.
//
// A message is given as up to three text pieces holding two-character
// escapes and placeholders, and the values the placeholders take in order:
//
//   escapes       \n line break   \b break mark   \t tab   \f form feed
//                 \\ backslash    \% percent      \x empty piece
//   placeholders  %i integer      %r real         %s string (full length)
//                 %t string up to its last non-blank
//
// Lines are wrapped to the width of the destination (79 usable columns on
// the terminal, the unit's width in a file), at the last break mark or at a
// blank, and wrapped comment lines ("!" or " !") stay comments.  Write the
// texts as raw literals so that the escapes stay two characters:
//
//   KQTO1(R"(\n **UNABLE TO OPEN FILE \b'%t'.)", name, 0, err);
//
// Calling the formatter while the error string already holds a fatal code
// is a fault of the caller: the run is stopped (KQSTOP).
#pragma once

#include <cstdint>

#include "runctl/errors.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Formats one message and writes it.  `dest` "t" terminal, "u" the unit
// (the terminal for unit 0), "f" the unit, "b" the terminal and then the
// unit.  Pieces not needed are R"(\x)", strings not needed " ".
void KQTOG(CChr dest, int32_t unit, CChr text1, CChr text2, CChr text3,
           CChr string1, CChr string2, CChr string3, int32_t integer1,
           int32_t integer2, float real1, float real2, Chr err);

// The terminal forms that most of the program uses.
void KQTO(CChr text, Chr err);
void KQTO1(CChr text, CChr string, int32_t integer, Chr err);
void KQTO2(CChr text1, CChr text2, CChr string1, CChr string2,
           int32_t integer1, int32_t integer2, Chr err);

// The 15-character field of "%r" (before trimming): the value rounded once
// to eight significant figures, fixed form for magnitudes from 0.1 below
// 1E8 (the field then ends in four blanks), else d.ddddddddE+dd; zero is
// 0.0000000, infinities and not-a-number values fifteen asterisks.
Text<15> real_field15(float value);

}  // namespace qm
