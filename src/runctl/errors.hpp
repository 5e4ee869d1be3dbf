// The error discipline of the whole program: the trace-back lines, the
// internal-error banner, the assertions and the size-parameter check.
//
// The routine where an error arises prints its explanation, puts the code
// into its error string, prints the banner (only for a fault of the
// program itself), prints the origin lines with PERETM and returns.  Every
// caller above it adds one line with PERET (see `failed` in errstr.hpp).
//
// Assertion codes are "E", a blank, a type digit, a blank and a position in
// three columns ("E 1 110"); a failed assertion leaves the decoded form
// "E--TYPE: 1  POSITION: 110" in the error string.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// (PERET(routine), the trace-back line, is declared in errstr.hpp.)

// The origin lines: an empty line, the trace-back line of `routine` and
// the error code in parentheses.  The error string is not changed.
void PERETM(CChr routine, Chr err);

// The internal-error banner, to `unit` (0: the terminal).  The error string
// is neither read nor changed.
void KQPGER(int32_t unit, Chr err);

// The end of a routine stopping on an error it has explained: the code
// into the error string, then the origin lines of routine.
void error_return(CChr code, CChr routine, Chr err);
// The same for a fault of the program itself: the code, the internal-error
// banner on the terminal, then the origin lines of routine.
void internal_error(CChr code, CChr routine, Chr err);

// Asserts value <= limit.
void TSTLEI(int32_t value, int32_t limit, CChr code, Chr err);
// Asserts value1 == value2.
void TSTEQI(int32_t value1, int32_t value2, CChr code, Chr err);
// Asserts text1 == text2, the shorter taken as padded with blanks (texts of
// different lengths also give a warning).
void TSTEQC(CChr text1, CChr text2, CChr code, Chr err);
// Puts the decoded form of an assertion code into the error string.
void DCDEV(CChr code, Chr err);
// Checks that the size parameter `name` (current value `current`) is at
// least `needed`: when it is not, the parameter's lines, the internal-error
// banner (or, while user_limit_text is set, that text) and "E-Parameter
// value problem".
void INCPAR(int32_t needed, int32_t current, CChr name, Chr err);
// The same check for a size that a file asks for: INCPAR's explanation and
// code ("E-Parameter value problem") but no banner, since the cause is the
// file (written for a larger model, or damaged), not the program.
void file_needs_more(int32_t needed, int32_t current, CChr name, CChr routine, Chr err);

// While not null, a parameter too small for INCPAR is a limit of the
// program that the user's input went beyond, not an internal fault: INCPAR
// prints this explanation in place of the internal-error banner.  The
// extra-statement pass sets it while it checks the Command file's
// statements (the tables it fills are sized from their counts, so a limit
// met there is one of the statements' own: the index names of the pass,
// the indices of a statement, its token records, the depth of the subset
// chains it searches).
namespace parameter_limits {
inline const char* user_limit_text = nullptr;
}

}  // namespace qm
