#include "runctl/platform.hpp"

#include <fcntl.h>
#include <poll.h>
#include <stdio_ext.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cfenv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

#include "files/unit_io.hpp"

namespace qm::platform {
namespace {

std::string* g_terminal_sink = nullptr;
std::string* g_console2_sink = nullptr;
std::function<bool(std::string&)> g_source;
std::string g_program_path;
volatile std::sig_atomic_t g_interrupt = 0;
bool g_interrupts_held = false;
bool g_terminal_lost = false;   // a terminal write has failed
bool g_terminal_needed = true;  // a failed one fails the run
int32_t g_terminal_failure = 0;  // its status, until taken

bool g_fixed_clock = false;
DateTime g_fixed_time;
double g_fixed_step = 0.0;
double g_fixed_seconds = 0.0;

void strip_line_end(std::string& line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Waits till standard input has a line to give (or its end, or an error,
// which the read then tells), or till a signal is caught (false).  A run
// waiting for an answer would otherwise wait on after Ctrl-C until the
// answer came; now it ends as a working run does.  What stdio holds
// already is given without a wait (glibc's own fields of FILE).
bool input_or_interrupt() {
  if (stdin->_IO_read_ptr < stdin->_IO_read_end) return true;
  for (;;) {
    if (interrupt_pending() != 0) return false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int n = ::poll(&p, 1, 100);
    if (n > 0 || (n < 0 && errno != EINTR)) return true;
  }
}

// After a failed write or flush of the terminal: whether it was a write
// blocked on a reader that has stopped reading (standard output a pipe no
// one empties) and interrupted by the signal that asks the run to stop.
// The handler does not restart blocked calls, so the run can stop as asked
// instead of waiting on the reader; the lines held for the terminal are
// then given up (the exit's own flush would wait again), and the terminal
// with them, its lines going on in the log.  That is no failure of the
// terminal: the run stops for the signal.
bool given_up_for_signal(int status) {
  if (status != EINTR || g_interrupt == 0) return false;
  __fpurge(stdout);
  g_terminal_lost = true;
  return true;
}

// The alarm every half second from now on: a write that waits on the
// terminal's reader is interrupted, and so is each retry of the rest of a
// line a write put through in part (stdio writes the rest at once).  Also
// armed by the stop request itself, which may come in the middle of such
// a write.  (setitimer may be called in a signal handler.)
void arm_wait_limit() {
  itimerval t{};
  t.it_value.tv_usec = 500000;
  t.it_interval.tv_usec = 500000;
  ::setitimer(ITIMER_REAL, &t, nullptr);
}

// While it lives, once the run has been asked to stop: a write of the
// terminal's that waits on its reader is interrupted after half a second
// (SIGALRM, caught by a handler that does nothing and restarts nothing).  A
// signal that came while the run was working, its output pipe full and no
// one reading it (or a terminal stopped with Ctrl-S), interrupted no write:
// the run's ending, or the exit's flush, then waited for good.
class WaitLimit {
public:
  WaitLimit() : armed_(g_interrupt != 0) {
    if (armed_) arm_wait_limit();
  }
  ~WaitLimit() {
    if (!armed_) return;
    itimerval t{};
    ::setitimer(ITIMER_REAL, &t, nullptr);
  }
  WaitLimit(const WaitLimit&) = delete;
  WaitLimit& operator=(const WaitLimit&) = delete;

private:
  bool armed_;
};

}  // namespace

void terminal_write(std::string_view line) {
  if (g_terminal_sink) {
    g_terminal_sink->append(line);
    g_terminal_sink->push_back('\n');
    return;
  }
  if (g_terminal_lost) return;
  const WaitLimit limit;
  errno = 0;
  std::fwrite(line.data(), 1, line.size(), stdout);
  if (std::ferror(stdout) == 0) std::fputc('\n', stdout);
  // The stream's error indicator stays set after a failed write, also one
  // of earlier lines held in its buffer.
  if (std::ferror(stdout) == 0) return;
  const int status = errno > 0 ? errno : EIO;
  if (given_up_for_signal(status)) return;
  g_terminal_lost = true;
  if (g_terminal_needed) g_terminal_failure = status;
}

int32_t take_terminal_failure() { return std::exchange(g_terminal_failure, 0); }

std::vector<std::string> terminal_failure_lines(int32_t status) {
  char iostat[48];
  std::snprintf(iostat, sizeof iostat, "     (IOSTAT value is %12d.)", status);
  return {"  **ERROR during write to unit *", iostat};
}

void console2_write(std::string_view line) {
  if (g_console2_sink) {
    g_console2_sink->append(line);
    g_console2_sink->push_back('\n');
    return;
  }
  const WaitLimit limit;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

bool terminal_read(std::string& line) {
  line.clear();
  if (g_source) {
    if (!g_source(line)) return false;
    strip_line_end(line);
    return true;
  }
  terminal_flush();
  if (!input_or_interrupt()) return false;
  // (The reads of text files' lines: a line without end, such as standard
  // input from a device of endless zero bytes, is the end of the input.)
  return unitio::read_text_line(stdin, line) == 0;
}

void terminal_flush() {
  if (g_terminal_sink || g_terminal_lost) return;
  const WaitLimit limit;
  errno = 0;
  if (std::fflush(stdout) == 0) return;
  // (A failure otherwise stays in the stream's indicator, for the next
  // line's write to find.)
  given_up_for_signal(errno);
}

void terminal_not_needed() { g_terminal_needed = false; }

void reserve_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

namespace {

// The alarm of a WaitLimit: it only interrupts the write it came in.
extern "C" void on_wait_limit(int) {}

// When the first stop request came (CLOCK_MONOTONIC nanoseconds; 0: none).
std::atomic<int64_t> g_first_interrupt{0};
static_assert(std::atomic<int64_t>::is_always_lock_free);

// The first request stops the run at its next line of output.  A second
// one, a second or more later, ends it at once: the default action of the
// signal.  One sooner is the same request sent twice, as `timeout` sends
// its signal to the run and then to the run's process group (the second
// copy ended the run at once, leaving its half-written files in the way
// of a rerun).
extern "C" void on_interrupt(int signo) {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t t = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  int64_t first = 0;
  if (g_first_interrupt.compare_exchange_strong(first, t > 0 ? t : 1)) {
    g_interrupt = signo;
    arm_wait_limit();
    return;
  }
  // A CPU time limit's signal comes again every second of CPU time until
  // the hard limit ends the process: its repeats are no second request.
  if (signo == SIGXCPU || t - first < 1000000000) return;
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(signo, &dfl, nullptr);
  ::raise(signo);  // delivered with the default action once the handler returns
}
}  // namespace

void catch_interrupts() {
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  // (No SA_RESTART: a write to the terminal blocked on a reader that has
  // stopped is interrupted, and the run stops as asked.)
  sa.sa_flags = 0;
  // (SIGXCPU: a soft CPU time limit, a batch system's warning before its
  // hard limit, whose default action ends the process with its files cut;
  // SIGQUIT: Ctrl-\ at the terminal, whose default action does the same.)
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU}) {
    struct sigaction old {};
    // A signal the run was started to ignore (a job run with nohup) stays
    // ignored.
    if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signo, &sa, nullptr);
  }
  struct sigaction alarm {};
  alarm.sa_handler = on_wait_limit;
  sigemptyset(&alarm.sa_mask);
  alarm.sa_flags = 0;
  ::sigaction(SIGALRM, &alarm, nullptr);
}

int32_t interrupt_pending() { return g_interrupts_held ? 0 : static_cast<int32_t>(g_interrupt); }

void hold_interrupts() { g_interrupts_held = true; }

void set_terminal_sink(std::string* sink) { g_terminal_sink = sink; }
void set_console2_sink(std::string* sink) { g_console2_sink = sink; }
void set_terminal_source(std::function<bool(std::string&)> source) { g_source = std::move(source); }

std::string program_path() {
  if (!g_program_path.empty()) return g_program_path;
  char buf[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  return std::string(buf, static_cast<size_t>(n));
}

std::string current_dir() {
  char buf[PATH_MAX + 1];
  if (!getcwd(buf, sizeof buf)) return "";
  return buf;
}

void set_program_path(const std::string& path) { g_program_path = path; }

DateTime now() {
  if (g_fixed_clock) return g_fixed_time;
  const auto tp = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.hundredths = static_cast<int32_t>(ms / 10);
  return d;
}

double clock_seconds() {
  if (g_fixed_clock) {
    const double s = g_fixed_seconds;
    g_fixed_seconds += g_fixed_step;
    return s;
  }
  const auto d = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(d).count();
}

void set_clock(const DateTime& t, double step_seconds) {
  g_fixed_clock = true;
  g_fixed_time = t;
  g_fixed_step = step_seconds;
  g_fixed_seconds = 0.0;
}

void reset_clock() { g_fixed_clock = false; }

FpFlags fp_test_and_clear() {
  FpFlags f;
  const int e = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  f.overflow = (e & FE_OVERFLOW) != 0;
  f.divbyzero = (e & FE_DIVBYZERO) != 0;
  f.invalid = (e & FE_INVALID) != 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return f;
}

void fp_clear() { std::feclearexcept(FE_ALL_EXCEPT); }

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

uint32_t random_seed() {
  std::random_device rd;
  return rd();
}

void exit_process(int status) {
  // The run's last lines held in the terminal's buffer: when they cannot be
  // written, a run that ended without error ends with status 1, and says so
  // on the second console stream (not a run logging to its file alone).
  {
    const WaitLimit limit;
    errno = 0;
    if (!g_terminal_sink && !g_terminal_lost && std::fflush(stdout) != 0 && !given_up_for_signal(errno) &&
        g_terminal_needed) {
      for (const std::string& line : terminal_failure_lines(errno > 0 ? errno : EIO))
        std::fprintf(stderr, "%s\n", line.c_str());
      if (status == 0) status = 1;
    }
    std::fflush(stderr);
  }
  // (Nothing of the terminal's is left for the exit's own flush to wait on.)
  if (g_terminal_lost) __fpurge(stdout);
  std::exit(status);
}

}  // namespace qm::platform
