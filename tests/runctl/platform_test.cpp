#include "runctl/platform.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>

using namespace qm;

TEST(Platform, TerminalCaptureAndScriptedInput) {
  std::string out;
  platform::set_terminal_sink(&out);
  platform::terminal_write(" hello");
  platform::set_terminal_sink(nullptr);
  EXPECT_EQ(out, " hello\n");

  std::deque<std::string> lines{"abc\r\n", "def"};
  platform::set_terminal_source([&](std::string& l) {
    if (lines.empty()) return false;
    l = lines.front();
    lines.pop_front();
    return true;
  });
  std::string l;
  ASSERT_TRUE(platform::terminal_read(l));
  EXPECT_EQ(l, "abc");  // CR LF belongs to the line end
  ASSERT_TRUE(platform::terminal_read(l));
  EXPECT_EQ(l, "def");
  EXPECT_FALSE(platform::terminal_read(l));
  platform::set_terminal_source(nullptr);
}

TEST(Platform, SettableClock) {
  platform::DateTime t;
  t.year = 2004; t.month = 3; t.day = 1; t.hour = 12; t.minute = 30; t.second = 5; t.hundredths = 7;
  platform::set_clock(t, 0.5);
  EXPECT_EQ(platform::now().year, 2004);
  EXPECT_EQ(platform::now().hundredths, 7);
  EXPECT_DOUBLE_EQ(platform::clock_seconds(), 0.0);
  EXPECT_DOUBLE_EQ(platform::clock_seconds(), 0.5);
  platform::reset_clock();
  EXPECT_GT(platform::now().year, 2000);
}

TEST(Platform, FloatingPointFlagsAreStickyAndCleared) {
  platform::fp_clear();
  volatile float big = 3.0e38f;
  volatile float r = big * 10.0f;
  (void)r;
  volatile float zero = 0.0f;
  volatile float q = 1.0f / zero;
  (void)q;
  const auto f = platform::fp_test_and_clear();
  EXPECT_TRUE(f.overflow);
  EXPECT_TRUE(f.divbyzero);
  EXPECT_FALSE(f.invalid);
  EXPECT_FALSE(platform::fp_test_and_clear().any());
}

TEST(Platform, ProgramPathAndDirectory) {
  EXPECT_NE(platform::program_path().find("runctl_tests"), std::string::npos);
  EXPECT_FALSE(platform::current_dir().empty());
  platform::set_program_path("/opt/x/qm4471");
  EXPECT_EQ(platform::program_path(), "/opt/x/qm4471");
  platform::set_program_path("");
}

namespace {

// Whether the child ended within a minute (st: its status); one that did
// not is killed.
bool ended_within_a_minute(pid_t pid, int& st) {
  for (int k = 0; k < 600; ++k) {
    if (::waitpid(pid, &st, WNOHANG) == pid) return true;
    ::usleep(100000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &st, 0);
  return false;
}

}  // namespace

// A stop request that came while the run was working, its output a pipe that
// is full and that no one reads: the terminal's later writes, and the exit's
// flush, give up after a short wait instead of waiting for good (the request
// interrupted no write then).  Run in a child process, whose end is awaited
// for at most a minute.
TEST(Platform, AfterAStopRequestTheTerminalDoesNotWaitOnAFullPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    // The pipe filled up: written till it takes no more.
    const int flags = ::fcntl(fds[1], F_GETFL);
    ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(512, 'x');
    while (::write(fds[1], block.data(), block.size()) > 0) {
    }
    ::fcntl(fds[1], F_SETFL, flags);
    if (::dup2(fds[1], STDOUT_FILENO) < 0) ::_exit(3);
    platform::catch_interrupts();
    ::raise(SIGTERM);  // (recorded by the handler: the run would stop at its next line)
    if (platform::interrupt_pending() == 0) ::_exit(4);
    for (int k = 0; k < 200; ++k) platform::terminal_write(" a line of the run's ending");
    platform::exit_process(0);
  }
  ::close(fds[1]);
  int st = 0;
  const bool ended = ended_within_a_minute(pid, st);
  ::close(fds[0]);
  ASSERT_TRUE(ended) << "the child waited on the full pipe";
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

// A stop request that comes in the middle of a terminal write, after part
// of it went through: stdio writes the rest at once, which waits again on
// the reader; the alarm the request arms interrupts that retry too.  (The
// run hung on a terminal stopped with Ctrl-S, one byte of its line left.)
TEST(Platform, AStopRequestInTheMiddleOfAWriteEndsTheWait) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::fcntl(fds[1], F_SETPIPE_SZ, 8192);
    if (::dup2(fds[1], STDOUT_FILENO) < 0) ::_exit(3);
    // (A buffer larger than the pipe: its flush is a write the pipe takes
    // in part, then waits on.)
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    platform::catch_interrupts();
    platform::terminal_write(std::string(60000, 'x'));
    // The request comes from another thread (which does not take it) while
    // the flush waits.
    std::thread requester([] {
      sigset_t stop;
      sigemptyset(&stop);
      sigaddset(&stop, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &stop, nullptr);
      ::usleep(300000);
      ::kill(::getpid(), SIGTERM);
    });
    platform::terminal_flush();
    requester.join();
    platform::exit_process(platform::interrupt_pending() != 0 ? 0 : 4);
  }
  ::close(fds[1]);
  int st = 0;
  const bool ended = ended_within_a_minute(pid, st);
  ::close(fds[0]);
  ASSERT_TRUE(ended) << "the child waited on the pipe after the request";
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}
