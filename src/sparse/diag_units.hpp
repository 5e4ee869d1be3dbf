// The diagnostic units of the sparse routines.  The MA48/MA50 family prints
// only on the units its controls name (ICNTL(1) for errors, ICNTL(2) for
// warnings and diagnostics) and only at the print level ICNTL(3); this is the
// one place those lines go through.
//
//   unit <= 0        nothing is printed
//   unit 6           the terminal (standard output)
//   any other unit   nothing, unless a hook is installed
//
// A hook (tests, or a caller that wants the lines elsewhere) receives every
// line for every positive unit, unit 6 included, in place of the rules above.
// Lines are plain texts without a line end; values are formatted by the
// helpers below so that every routine prints them alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm::sparse_diag {

using DiagHook = std::function<void(int32_t unit, std::string_view line)>;

// Installs a hook for every diagnostic line (an empty hook removes it).
void set_diag_hook(DiagHook hook);

// One line on `unit`.
void diag_line(int32_t unit, std::string_view line);

// Texts of values: an integer right-aligned in `width` characters (wider when
// it needs more), a real as a signed scientific number with 4 decimals.
std::string fmt_i(int64_t v, int width = 8);
std::string fmt_r(float v);

// Writes `label` followed by `n` integers (or reals) from `v`, ten integers
// (five reals) to a line; continuation lines are indented like the first.
void diag_ints(int32_t unit, std::string_view label, const int32_t* v, int64_t n);
void diag_reals(int32_t unit, std::string_view label, const float* v, int64_t n);

}  // namespace qm::sparse_diag
