// Header lists, duplicate headers, the closing of a new Header Array file
// and the one-line echo of array reads and writes.
//
// A Header Array file should hold each header once (compared without
// regard to case).  Every new Header Array file is checked when it is
// closed; duplicates are reported and then handled by the run's policy,
// position 16 of the run-control string:
//
//   "d" (the default)  fatal "E-Duplicate headers"; the file is deleted
//   "k"                fatal "E-Duplicate headers"; the file is kept
//   "w", "i"           not fatal: the file is kept, a warning is counted and
//                      the run ends with a closing warning
//
// Position 18 says whether duplicates occurred ("y"/"n"); the name of the
// first file with duplicates is kept by KQDPHS.  Only KQDPHS touches
// positions 16 and 18.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Closes the new Header Array file on unit with status "keep" or "delete"
// (any case) after listing its headers and checking them for duplicates;
// "delete" closes at once.  Duplicates under a non-fatal policy leave
// "W-Duplicate headers"; under "d" or "k" the run's error "E-Duplicate
// headers" (the file deleted or kept).  The unit is not given back.
void CLNWHF(int32_t unit, CChr status, Chr err);

// Reports the duplicates among headers(1 ... count) (4-character fields):
// one warning, then for each group of equal headers its positions in file
// order.  nodup true when there are none; otherwise one warning counted and
// "W-Duplicate headers".
void DUPHD(int32_t capacity, int32_t count, const CharArray& headers, bool& nodup, Chr err);

// Lists the headers of the file on unit into headers (4-character fields,
// room for capacity, reported under capname when too small), reports its
// duplicates and records them under the policy (policy "d" or "k": "E-
// Duplicate headers"), then sorts the list into header collating order.
// The file is left rewound.
void LISTHD(int32_t unit, int32_t capacity, CChr capname, CharArray& headers, int32_t& count,
            Chr err);

// The keeper of the duplicate-header policy and of the occurred flag.
// action "s": set (policy "d", "k", "w" or "i"; occurred "y", "n", or one
// blank to leave it) and forget the first file; "o": duplicates occurred
// (occurred in; the first file is recorded from unit; policy out, "E-
// Duplicate headers" for "d" and "k"); "?": policy and occurred out; "m":
// the closing warning of a run with duplicates under a non-fatal policy.
void KQDPHS(CChr action, Chr policy, Chr occurred, int32_t unit, Chr err);

// The echo of a read (action "r") or write ("w") of a real ("r") or integer
// ("i") array with ndim (at most 7) sizes, with or without its header:
// "(Read real array, size 3x4x5, header 'ABCD'.)".  Printed only when the
// Header Array echo is on; a line longer than maxlen is broken into lines
// of at most maxlen characters.
void RPRWHS(CChr action, CChr kind, int32_t ndim, const int32_t* sizes, bool hgiven, CChr header,
            int32_t maxlen, Chr err);

namespace KQDPHSM {
// The full name of the first file with duplicate headers in this run
// (blank until then).
inline Text<512> FIRST;
}  // namespace KQDPHSM

}  // namespace qm
