// Trace-back lines, the internal-error banner, the assertions and the
// size-parameter check.
#include "runctl/errors.hpp"

#include <string>

#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// The width of the line buffers of the trace-back lines.
constexpr size_t kTraceWidth = 79;

// Position of the last non-blank character, at least 1.
int32_t last_nonblank_min1(CChr s) {
  // The minimum of 1 keeps the range 1 ... l valid for a blank error string, which PERETM then
  // shows as a single blank in parentheses.
  const int32_t l = s.len_trim();
  return l > 0 ? l : 1;
}

// The trace-back line of a routine; false when it does not fit the buffer.
bool trace_line(CChr routine, std::string& line) {
  // The fixed text takes 30 characters and the closing parenthesis one, so a routine name of up to
  // 48 characters fits in 79. Trailing blanks in the name count.
  line = "  (ERROR RETURN FROM ROUTINE: ";
  line.append(routine.data(), static_cast<size_t>(routine.len()));
  line += ')';
  return line.size() <= kTraceWidth;
}

// Sets the first character of the error string to "E" (the rest stays).
void make_fatal(Chr err) {
  // Only the severity changes: "W-Text" becomes "E-Text". An empty string has no first character
  // to set.
  if (err.len() > 0) err.at(1) = 'E';
}

}  // namespace

// Writes the routine's line alone and takes no error string, so it suits places where the code is
// not yet set or is reported elsewhere; PERETM writes the code as well.
void PERET(CChr routine) {
  std::string line;
  if (!trace_line(routine, line)) {
    KQTOWE("t", 0, "x", " **ERROR during internal write in PERET.");
    return;
  }
  KQTOWE("t", 0, "x", line);
}

void PERETM(CChr routine, Chr err) {
  std::string line;
  if (!trace_line(routine, line)) {
    KQTOWE("t", 0, "x", " **ERROR during internal write in PERETM.");
    return;
  }
  KQTOWE("t", 0, "x", " ");
  KQTOWE("t", 0, "x", line);
  // The code is read from the error string, so callers must assign it before calling PERETM. It is
  // cut at its last non-blank character, and up to 75 characters fit; for a longer one the
  // routine's line is already out when the substitute text follows.
  const CChr code = CChr(err).sub(1, last_nonblank_min1(err));
  line = "  (";
  line.append(code.data(), static_cast<size_t>(code.len()));
  line += ')';
  if (line.size() > kTraceWidth) {
    KQTOWE("t", 0, "x", " **ERROR during internal write in PERETM.");
    return;
  }
  KQTOWE("t", 0, "x", line);
}

// For errors that the user can cause: the code and the trace-back, without the banner of
// internal_error.
void error_return(CChr code, CChr routine, Chr err) {
  err.assign(code);
  PERETM(routine, err);
}

void internal_error(CChr code, CChr routine, Chr err) {
  err.assign(code);
  KQPGER(0, err);
  PERETM(routine, err);
}

// The error string is left untouched, so a code assigned before the banner is still there for
// PERETM afterwards.
void KQPGER(int32_t unit, Chr /*err*/) {
  const std::string frame = "  " + std::string(56, '%');
  KQTOWE("u", unit, "x", " ");
  KQTOWE("u", unit, "x", frame);
  KQTOWE("u", unit, "x", "  A fatal error has occurred while running this program.");
  KQTOWE("u", unit, "x", " This is probably the result of an internal program error.");
  KQTOWE("u", unit, "x", " Please keep a copy of all relevant files EXACTLY as they");
  KQTOWE("u", unit, "x", "  are now in case they are needed to reproduce the error.");
  KQTOWE("u", unit, "x", "  (Ideally ZIP them into a single ZIP file now.)");
  KQTOWE("u", unit, "x", frame);
  KQTOWE("u", unit, "x", "  ");
}

// The code is checked before the values, so a call with a bad code ends fatal even when its values
// are in order.
void TSTLEI(int32_t value, int32_t limit, CChr code, Chr err) {
  if (code.first() != 'E') {
    // A code not beginning with "E" is a fault of the caller: a warning
    // text, one warning counted, and the error string made fatal.
    KQTO2(R"( \%\%WARNING in subroutine '%t')", R"(\n  ERRVAL is \b'%t'.)", "TSTLEI", code,
          0, 0, err);
    KQWRN("in", 1);
    make_fatal(err);
    return;
  }
  if (value <= limit) return;
  PERET("TSTLEI");
  KQTO2(R"(\n One integer with value %i)", R"(\b  should not have been greater than %i.\n)",
        " ", " ", value, limit, err);
  // If the message itself fails, its error is kept and the caller's code is not set over it.
  if (failed(err, "TSTLEI")) return;
  // Set last, because the message above works on the same error string.
  DCDEV(code, err);
}

void TSTEQI(int32_t value1, int32_t value2, CChr code, Chr err) {
  if (code.first() != 'E') {
    KQTO2(R"( \%\%WARNING in subroutine '%t')", R"(\n  ERRVAL is \b'%t'.)", "TSTEQI", code,
          0, 0, err);
    if (failed(err, "TSTEQI")) return;
    KQWRN("in", 1);
    make_fatal(err);
    return;
  }
  if (value1 == value2) return;
  PERET("TSTEQI");
  KQTO2(R"( Two unequal integers should have been equal.)", R"(\n  Their values are %i and %i.\n)",
        " ", " ", value1, value2, err);
  if (failed(err, "TSTEQI")) return;
  DCDEV(code, err);
}

void TSTEQC(CChr text1, CChr text2, CChr code, Chr err) {
  if (text1.len() != text2.len()) {
    KQTO2(R"( \%\%WARNING in subroutine '%t')", R"(\n  Unequal lengths %i and %i.)", "TSTEQC",
          " ", text1.len(), text2.len(), err);
    if (failed(err, "TSTEQC")) return;
    KQWRN("in", 1);
    // The comparison still takes place after this warning. With a code beginning with "E" and
    // texts that compare equal, the routine returns with this text in the error string.
    err.assign("W-Warning in TSTEQC");
  }
  if (code.first() == 'E') {
    if (eq(text1, text2)) return;
    PERET("TSTEQC");
    KQTO2(R"( Unequal character variables should have been equal.)",
          R"(\n  Their values are \b'%t' and \b'%t'.\n)", text1, text2, 0, 0, err);
    if (failed(err, "TSTEQC")) return;
    DCDEV(code, err);
    return;
  }
  KQTO2(R"( \%\%WARNING in subroutine '%t')", R"(\n  ERRVAL is \b'%t'.)", "TSTEQC", code, 0, 0,
        err);
  if (failed(err, "TSTEQC")) return;
  KQWRN("in", 1);
  make_fatal(err);
}

// Spells out a packed code: the severity, two characters of type, and the rest as position. "E 1
// 110" becomes "E--TYPE: 1  POSITION: 110", and "E 1" becomes "E- TYPE: 1". A single character is
// kept as it is.
void DCDEV(CChr code, Chr err) {
  const int32_t n = code.len();
  std::string s;
  if (n <= 1) {
    s = code.str();
  } else if (n <= 3) {
    s += code.at(1);
    s += "- TYPE:";
    s += code.sub(2, n).str();
  } else {
    s += code.at(1);
    s += "--TYPE:";
    s += code.sub(2, 3).str();
    s += "  POSITION:";
    s += code.sub(4, n).str();
  }
  err.assign(s);
}

namespace {

// INCPAR's two lines; false when the message failed.
bool parameter_lines(int32_t needed, int32_t current, CChr name, CChr routine, Chr err) {
  KQTO2(R"(\n (Parameter problem with '%t'.))",
        R"(\n (Current value is %i but should be at least %i.)\n)", name, " ", current, needed,
        err);
  return !failed(err, routine);
}

}  // namespace

// Does nothing when the current size suffices, and then leaves the error string as it was.
void INCPAR(int32_t needed, int32_t current, CChr name, Chr err) {
  if (needed <= current) return;
  if (!parameter_lines(needed, current, name, "INCPAR", err)) return;
  err.assign("E-Parameter value problem");
  if (parameter_limits::user_limit_text != nullptr) {
    // The limit text is printed with an error string of its own, so that a failure there cannot
    // replace the code just set, which PERETM prints below.
    ErrText own;
    KQTO(parameter_limits::user_limit_text, own);
  } else {
    // With no limit text set, the shortage is reported as an internal program error.
    KQPGER(0, err);
  }
  PERETM("INCPAR", err);
}

// Unlike INCPAR it prints neither the banner nor the limit text, and the trace-back names the
// routine passed in, not this one.
void file_needs_more(int32_t needed, int32_t current, CChr name, CChr routine, Chr err) {
  if (needed <= current) return;
  if (!parameter_lines(needed, current, name, routine, err)) return;
  error_return("E-Parameter value problem", routine, err);
}

}  // namespace qm
