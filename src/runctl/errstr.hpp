// The error string: the last ordinary argument of every routine that can
// fail.  Its length is the caller's choice (70 in the main program).  Only
// its first character is a state: blank no error, "E" a fatal error in
// progress (the field holds the error code), "W" a warning code.
//
// After every call that takes the error string the caller tests it and,
// when it is fatal, adds its own trace-back line and returns at once:
//
//   KQTO1(R"(\n Element %i is out of range.)", " ", i, err);
//   if (failed(err, "MYSUB")) return;
//
// `failed` is that test: true (after printing the trace-back line through
// PERET) when the error string holds a fatal code.
#pragma once

#include "runctl/fixtext.hpp"

namespace qm {

// The trace-back line of a routine returning because of a fatal error.
void PERET(CChr routine);

inline bool isfatal(CChr err) { return err.first() == 'E'; }
inline bool iswarning(CChr err) { return err.first() == 'W'; }

inline bool failed(CChr err, CChr routine) {
  if (!isfatal(err)) return false;
  PERET(routine);
  return true;
}

// The length of the error string of the main program.
inline constexpr int32_t kErrLen = 70;
using ErrText = Text<kErrLen>;

}  // namespace qm
