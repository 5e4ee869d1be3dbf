// The diagnostic units of the sparse routines (see diag_units.hpp).
#include "sparse/diag_units.hpp"

#include <cstdio>
#include <string>
#include <utility>

#include "runctl/line_output.hpp"
#include "runctl/platform.hpp"

namespace qm::sparse_diag {

namespace {
// Sends each diagnostic line to one destination and formats the numbers in it. diag_ints and
// diag_reals build lines from fmt_i and fmt_r pieces, and diag_line chooses the target: an
// installed hook first, then the terminal for unit 6, otherwise the file of that unit. The hook is
// one object shared by the whole program, built at its first use.
DiagHook& hook() {
  static DiagHook h;
  return h;
}
}  // namespace

void set_diag_hook(DiagHook h) { hook() = std::move(h); }

void diag_line(int32_t unit, std::string_view line) {
  if (unit <= 0) return;
  if (hook()) {
    hook()(unit, line);
    return;
  }
  if (unit == 6) {
    platform::terminal_write(line);
    return;
  }
  // A unit of the run's own files: the log, where debug options 49 and 50
  // send the diagnostics (they had gone nowhere).
  KQTOWE("f", unit, "a", CChr(std::string(line)));
}

std::string fmt_i(int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(v));
  return buf;
}

std::string fmt_r(float v) {
  char buf[32];
  // A negative value takes 11 characters (-1.5000E+00), so neighbouring finite values stay at
  // least one blank apart.
  std::snprintf(buf, sizeof buf, "%12.4E", static_cast<double>(v));
  return buf;
}

void diag_ints(int32_t unit, std::string_view label, const int32_t* v, int64_t n) {
  if (unit <= 0) return;
  std::string line(label);
  const std::string indent(label.size(), ' ');
  int count = 0;
  for (int64_t k = 0; k < n; ++k) {
    line += fmt_i(v[k]);
    if (++count == 10) {
      diag_line(unit, line);
      line = indent;
      count = 0;
    }
  }
  // Prints the partly filled last line: 23 values give lines of 10, 10 and 3, while 20 give just
  // two. With n = 0 the label still appears alone.
  if (count > 0 || n == 0) diag_line(unit, line);
}

void diag_reals(int32_t unit, std::string_view label, const float* v, int64_t n) {
  if (unit <= 0) return;
  std::string line(label);
  const std::string indent(label.size(), ' ');
  int count = 0;
  for (int64_t k = 0; k < n; ++k) {
    line += fmt_r(v[k]);
    if (++count == 5) {
      diag_line(unit, line);
      line = indent;
      count = 0;
    }
  }
  if (count > 0 || n == 0) diag_line(unit, line);
}

}  // namespace qm::sparse_diag
