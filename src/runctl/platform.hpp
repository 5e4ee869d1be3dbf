// What the program needs of the machine it runs on, in one place: the
// terminal and the second console stream, the program's own path and the
// current directory, the clock, the floating-point status flags, the
// environment and a random seed.  Tests replace the terminal, the clock and
// the program path through the setters below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// --- console -------------------------------------------------------------
// One line to the terminal (standard output); a line end is added.  After
// a failed write (a full device, a pipe whose reader has gone) the terminal
// takes no more lines.
void terminal_write(std::string_view line);
// The status of the terminal's failed write, once (0 when none, or when it
// has been taken): found by a write of a line or of lines before it that
// the stream held back.
int32_t take_terminal_failure();
// The two lines that report a failed terminal write of that status.
std::vector<std::string> terminal_failure_lines(int32_t status);
// One line to the second console stream (standard error).
void console2_write(std::string_view line);
// One line from the terminal (standard input) without its line end (LF or
// CR LF).  False at end of input or on a read error.
bool terminal_read(std::string& line);
// Flush the terminal.
void terminal_flush();
// From now on the run logs to its file alone, which holds what the
// terminal would show: a failed terminal write (of the few lines it still
// shows, at the start and the end) is no failure of the run, and the
// terminal takes no more lines after it.
void terminal_not_needed();
// At the program's start: a standard stream that is closed (a run started
// with ">&-") is opened on the null device, so that no file the run opens
// takes its descriptor and gets the terminal's lines; and a pipe whose
// reader has gone makes a failed write, not a signal that ends the process.
void reserve_standard_streams();

// --- interrupts -------------------------------------------------------------
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGXCPU are caught once each (the same signal
// again, a second or more later, acts as it would without the program's
// handler; SIGXCPU's repeats do not): the run ends at its next line of
// output through its error exit, which deletes what it had not finished.
void catch_interrupts();
// The signal caught (0 when none, and 0 once the run's end holds them).
int32_t interrupt_pending();
// The run is ending (normally or through its error exit): a signal caught
// from now on is not acted on.
void hold_interrupts();

// Tests: send terminal output into `sink` (nullptr restores standard
// output), take terminal input from `source` (nullptr restores standard
// input).  Each line written is appended with a trailing "\n".
void set_terminal_sink(std::string* sink);
void set_console2_sink(std::string* sink);
void set_terminal_source(std::function<bool(std::string&)> source);

// --- program and directory ------------------------------------------------
// Full path of the running program ("" when it cannot be found).
std::string program_path();
// The current directory ("" when it cannot be found).
std::string current_dir();
// Tests: pretend the program lives at `path` ("" restores the real one).
void set_program_path(const std::string& path);

// --- clock -----------------------------------------------------------------
struct DateTime {
  int32_t year = 0, month = 0, day = 0;      // local date
  int32_t hour = 0, minute = 0, second = 0;  // local time of day
  int32_t hundredths = 0;                    // hundredths of a second
};
// The local date and time.
DateTime now();
// Seconds since an arbitrary fixed origin, from the same clock as now(); the
// run's timings are differences of two readings.
double clock_seconds();
// Tests: a fixed clock (every reading gives `t`, advanced by `step_seconds`
// per clock_seconds() call), or nullptr-equivalent reset_clock().
void set_clock(const DateTime& t, double step_seconds = 0.0);
void reset_clock();

// --- floating point ----------------------------------------------------------
struct FpFlags {
  bool overflow = false;
  bool divbyzero = false;
  bool invalid = false;
  bool any() const { return overflow || divbyzero || invalid; }
};
// The sticky overflow, division-by-zero and invalid-operation flags; all
// flags are cleared afterwards.
FpFlags fp_test_and_clear();
// Clear all sticky flags.
void fp_clear();

// --- environment -----------------------------------------------------------
// The value of an environment variable, or "" when it is not set.
std::string env(const char* name);
// A seed for a random-number generator.
uint32_t random_seed();

// --- process -----------------------------------------------------------------
// End the process with the given status (standard output flushed first).
[[noreturn]] void exit_process(int status);

}  // namespace qm::platform
