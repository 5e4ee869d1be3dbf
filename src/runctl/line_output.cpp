// The line writers, the width query of a unit and the warning counter.
#include "runctl/line_output.hpp"

#include <cstdio>
#include <string>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// Position of the log mode in the run-control string and of the log unit and
// the warning count in its number table.
constexpr int32_t kLogModePos = 19;
constexpr int32_t kLogUnitEntry = 3;
constexpr int32_t kWarningEntry = 4;

// The line as it is written: a blank column first in mode "x".
std::string compose(char mode, CChr text, int32_t len) {
  std::string line;
  line.reserve(static_cast<size_t>(len) + 1);
  if (mode == 'x') line += ' ';
  line.append(text.data(), static_cast<size_t>(len));
  return line;
}

// One line to a unit; unit 0 is the second console stream.  The file
// layer's status: 0 success, above 0 an error.
int32_t unit_write(int32_t unit, const std::string& line) {
  if (unit == 0) {
    platform::console2_write(line);
    return 0;
  }
  return unitio::write_line(unit, line);
}

// A number right-aligned in 12 columns (the status and unit fields of the
// write-failure reports).
std::string i12(int32_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%12d", static_cast<int>(v));
  return buf;
}

// The unit and file whose failed write was reported (-1: none).
int32_t g_reported_unit = -1;
std::string g_reported_file;

// The report of a failed write to a unit (the log unit or the caller's):
// once for a file, whose later lines fail the same way.
void report_unit_write_failure(int32_t unit, int32_t status, Chr err) {
  if (write_failure_reported(unit)) {
    // (A run stopping with an error keeps its own: its closing lines
    // still go to the log it was writing.)
    if (!isfatal(err)) err.assign("E-WRITE ERROR in KQTOW ");
    return;
  }
  g_reported_unit = unit;
  g_reported_file = unitio::name_of(unit);
  KQTOWE("f", 0, "a", "  ** ERROR during write to unit number " + i12(unit));
  KQTOWE("t", 0, "x", " ");
  KQTOWE("t", 0, "x", " ?? Is the disk full?");
  KQTOWE("f", 0, "a", "     (IOSTAT value is " + i12(status) + ".)");
  // The first two lines reach the second console stream only: the
  // terminal is told which file took no more (the log, as a rule).
  name_file_of(unit);
  KQTIOS(status);
  error_return("E-WRITE ERROR in KQTOW ", "KQTOW", err);
}

// The report of a failed write to the terminal.  Its lines go to the
// terminal (which takes no more lines now) and to the log as the terminal's
// lines do, and to the second console stream, so that the run's end is told
// somewhere when the terminal is a full device or a pipe whose reader has
// gone.
void report_terminal_write_failure(int32_t status, Chr err) {
  for (const std::string& line : platform::terminal_failure_lines(status)) {
    KQTOWE("t", 0, "a", line);
    KQTOWE("f", 0, "a", line);
  }
  KQTIOS(status);
  error_return("E-WRITE ERROR in KQTOW ", "KQTOW", err);
}

// The checked write of step "unit": width, length, then the line.  False
// after a failure (the error string then holds the code).
bool checked_unit_write(int32_t unit, char mode, CChr text, int32_t len, Chr err) {
  int32_t width = 0;
  KQWIDE(unit, width, err);
  if (failed(err, "KQTOW")) return false;
  if (width <= 1) {
    internal_error("E - Output line length too short", "KQTOW", err);
    return false;
  }
  const int32_t room = mode == 'x' ? width - 1 : width;
  if (len > room) {
    internal_error("E - Character string too long", "KQTOW", err);
    return false;
  }
  const int32_t status = unit_write(unit, compose(mode, text, len));
  if (status != 0) {
    report_unit_write_failure(unit, status, err);
    return false;
  }
  return true;
}

// A signal caught ends the run at its next line: said once, on the
// terminal and in the log, then every line until the run's end holds the
// signals fails with the code, so that no caller carries on past it.
void interrupted(int32_t signo, Chr err) {
  static bool said = false;
  if (!said) {
    said = true;
    const std::string line = " %% The run was stopped by a signal (" + std::to_string(signo) +
                             "): it ends here, as after an error.";
    // (To the terminal, and to the log when the run has one.)
    for (const std::string& l : {std::string(" "), line}) KQTOWE("t", 0, "a", l);
  }
  error_return("E-Run interrupted", "KQTOW", err);
}

}  // namespace

void KQTOW(CChr dest, int32_t unit, CChr mode, CChr text, Chr err) {
  if (const int32_t signo = platform::interrupt_pending(); signo != 0 && !isfatal(err))
    return interrupted(signo, err);
  const char d = dest.first();
  bool to_terminal = false;
  bool to_unit = false;
  switch (d) {
    case 't': to_terminal = true; break;
    case 'f': to_unit = true; break;
    case 'b': to_terminal = to_unit = true; break;
    case 'u': (unit == 0 ? to_terminal : to_unit) = true; break;
    default: internal_error("E-Unexpected ACT", "KQTOW", err); return;
  }
  const char m = mode.first();
  if (m != 'a' && m != 'x') {
    internal_error("E-Unexpected SPACE", "KQTOW", err);
    return;
  }
  int32_t len = 0;
  ZPSLL(text, len, err);
  if (failed(err, "KQTOW")) return;
  // A field of length 0 is written as one blank, as a blank field is.
  const CChr line = len > 0 ? text : CChr(" ");
  if (len <= 0) len = 1;

  if (to_terminal) {
    Text<1> logmode;
    int32_t logunit = 0;
    KQLOG(logmode, logunit, err);
    if (failed(err, "KQTOW")) return;
    const char lm = logmode.first();
    // A failed terminal write leaves the log without the line.
    if (lm == 'n' || lm == 'b') {
      platform::terminal_write(compose(m, line, len));
      if (const int32_t status = platform::take_terminal_failure(); status != 0) {
        report_terminal_write_failure(status, err);
        return;
      }
    }
    if (lm == 'l' || lm == 'b') {
      if (!checked_unit_write(logunit, m, line, len, err)) return;
    }
  }
  if (to_unit) {
    if (!checked_unit_write(unit, m, line, len, err)) return;
  }
}

bool write_failure_reported(int32_t unit) {
  return unit == g_reported_unit && unitio::connected(unit) && unitio::first_write_failure(unit) != 0 &&
         unitio::name_of(unit) == g_reported_file;
}

int32_t KQTOWE(CChr dest, int32_t unit, CChr mode, CChr text) {
  const char d = dest.first();
  bool to_terminal = false;
  switch (d) {
    case 't': to_terminal = true; break;
    case 'f': break;
    case 'u': to_terminal = unit == 0; break;
    default: return 0;
  }
  const char m = mode.first();
  if (m != 'a' && m != 'x') return 0;
  int32_t len = text.len_trim();
  const CChr line = len > 0 ? text : CChr(" ");
  if (len <= 0) len = 1;
  const std::string out = compose(m, line, len);
  if (to_terminal) {
    const char lm = KQRCONM::KQRCON.at(kLogModePos);
    if (lm == 'n' || lm == 'b') platform::terminal_write(out);
    if (lm == 'l' || lm == 'b') return unit_write(KQRCONM::number(kLogUnitEntry), out);
    return 0;
  }
  return unit_write(unit, out);
}

void KQWIDE(int32_t unit, int32_t& width, Chr err) {
  int32_t w = unit;  // the pool writes the width over its unit argument
  KQUNIT("width", w, err);
  if (failed(err, "KQWIDE")) return;
  width = w;
}

void KQWRN(CChr action, int32_t& count) {
  int32_t& total = KQRCONM::number(kWarningEntry);
  if (eq(action, "hm")) {
    count = total;
    return;
  }
  KQWRN(action, static_cast<const int32_t&>(count));
}

void KQWRN(CChr action, const int32_t& count) {
  int32_t& total = KQRCONM::number(kWarningEntry);
  if (eq(action, "st")) {
    total = count;
  } else if (eq(action, "in")) {
    // The count saturates rather than overflow.
    const int64_t t = static_cast<int64_t>(total) + count;
    total = t > INT32_MAX ? INT32_MAX : (t < INT32_MIN ? INT32_MIN : static_cast<int32_t>(t));
  }
}

}  // namespace qm
