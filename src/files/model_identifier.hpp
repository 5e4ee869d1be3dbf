// The model identifier block with which the Equations, Environment and
// Solution files begin their model part, and the levels block that ends
// the Solution file.
//
// Model identifier block:
//   header record      "MODL"
//   identifier record  tag (4 characters) | model name | version number
//                      (4-byte integer) | model identifier
// The record has no length fields: the model name and identifier are
// fixed-length fields whose lengths the writer and the reader share (the
// reader takes the lengths of its own fields).
//
// Levels block, at the current end of the Solution file (tagged blocked
// records, tag four blanks):
//   "LV61" | "LVOK" + the one-character flags | "LINS" + the results |
//   "LEVB" + the levels before | "LEVA" + the levels after
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Finds the block "MODL" (exact header, one rewind; fatal when missing) and
// reads its identifier record: the tag into work (a field of 4
// characters), the model name and the identifier at the lengths of the
// caller's fields, and the version number.
void RMODEL(int32_t unit, Chr modelname, int32_t& version, Chr identifier, Chr work, Chr err);

// Prints the model's identity in three lines on outunit (0: the terminal).
void TMODEL(int32_t outunit, CChr modelname, int32_t version, CChr identifier, Chr err);

// Writes the levels block at the current position: flags(1 ... nflags),
// results(1 ... nresults) of an array of rescap reals, and the levels before
// and after (nlevels each, arrays of levcap reals).
void WRLSL4(int32_t unit, int32_t nflags, const CharArray& flags, int32_t rescap,
            int32_t nresults, const float* results, int32_t levcap, int32_t nlevels,
            const float* before, const float* after, Chr err);

}  // namespace qm
