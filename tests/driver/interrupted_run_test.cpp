// A run ended by a signal (Ctrl-C, a batch system's SIGTERM) ends through
// its error exit at its next line of output: exit status 1, the files it
// had finished kept and named, the ones it had not (the Solution file, the
// updated data) deleted, and no work file or intermediate version left to
// refuse the rerun in the same folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "generated_case.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

TEST(InterruptedRun, ASignalEndsTheRunAsAnErrorDoes) {
  // (Twice at once: as `timeout` signals the run and then its process
  // group; the second copy ended the run at once, its files left
  // half-written in the way of a rerun.)
  struct Stop {
    int signo;
    int copies;
    int gap_ms = 0;  // between the copies
  };
  // (SIGXCPU: a soft CPU time limit reached; it had ended the run by the
  // signal with its files cut.  Sent again a second later, as the limit
  // sends it, it must not end the run before its error exit has cleaned up.)
  // (SIGQUIT, Ctrl-\ at the terminal: it too ended the run by the signal.)
  for (const Stop stop :
       {Stop{SIGTERM, 1}, Stop{SIGINT, 1}, Stop{SIGTERM, 2}, Stop{SIGXCPU, 2, 1100}, Stop{SIGQUIT, 1}}) {
    const int signo = stop.signo;
    SCOPED_TRACE(std::to_string(signo) + " sent " + std::to_string(stop.copies) + " times");
    Workdir w;
    ASSERT_TRUE(write_second_pass_case(w));
    {
      std::ofstream more(w.path() / "sig-sim.cmf", std::ios::app);
      more << "equations file = eqs ;\nBCV file = bcv ;\n";
    }
    // Once the run is in its second pass's factorisation, it is signalled.
    bool sent = false;
    const Result r = run_acting_at(w, {"-cmf", "sig-sim.cmf"}, kSecondPass, [&] {
      for (int k = 0; k < stop.copies; ++k) {
        if (k > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stop.gap_ms));
        for (pid_t p : child_pids()) ::kill(p, signo);
      }
    }, sent);
    ASSERT_TRUE(sent) << "the run ended before its second pass\n" << r.out;
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "%% The run was stopped by a signal (" + std::to_string(signo) + ")"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Run interrupted)")) << r.out;
    // Finished at the first pass: kept and named.
    EXPECT_TRUE(contains(r.out, "(New Equations file is 'eqs.eq4'.)")) << r.out;
    EXPECT_TRUE(w.has("eqs.eq4"));
    EXPECT_TRUE(w.has("bcv.bcv"));
    // Not finished: gone, with every work file and intermediate version.
    EXPECT_FALSE(w.has("sig-sim.sl4"));
    EXPECT_FALSE(w.has("sig-sim-data-upd.har"));
    for (const std::string& f : w.files()) {
      const std::string ext = fs::path(f).extension().string();
      EXPECT_FALSE(ext.rfind(".ud", 0) == 0 || ext == ".pwk" || ext == ".dwk" || ext == ".swk" ||
                   ext == ".e2k" || ext == ".exs" || ext == ".rdt")
          << f;
    }
    // The rerun in the folder is not refused by anything the first left.
    if (signo == SIGTERM) {
      SCOPED_TRACE("the rerun");
      const Result again = run(w, {"-cmf", "sig-sim.cmf"});
      EXPECT_EQ(again.status, 0) << again.out;
    }
  }
}

// A run waiting at a question ends at the signal too, not once the answer
// comes: its standard input is a pipe that stays open and empty.  (Should
// the run wait on, the answer is given after a minute, so that the test
// ends with its failure instead of hanging.)
TEST(InterruptedRun, ASignalEndsARunWaitingForAnAnswer) {
  Workdir w;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::atomic<bool> sent{false}, answered{false}, done{false};
  std::thread killer([&] {
    const fs::path out = w.path() / ".out";
    const auto start = std::chrono::steady_clock::now();
    while (!done) {
      std::ifstream in(out);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!sent && text.find("Your selection >") != std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // at the read by now
        for (pid_t p : child_pids()) ::kill(p, SIGINT);
        sent = true;
      }
      if (!answered && std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
        answered = true;
        if (::write(fds[1], "\n", 1) != 1) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const Result r = run(w, {}, QM4471_EXE, "", [&] {
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    ::close(fds[1]);
  });
  done = true;
  killer.join();
  ::close(fds[0]);
  ::close(fds[1]);
  ASSERT_TRUE(sent) << r.out;
  EXPECT_FALSE(answered) << "the run waited for its answer after the signal";
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "%% The run was stopped by a signal (" + std::to_string(SIGINT) + ")")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Run interrupted)")) << r.out;
}

// A run that keeps its individual solutions (SSL) and is stopped after the
// first of them keeps its Solution file with that solution, but says that
// the file lacks the simulation's results (it was named as if finished).
TEST(InterruptedRun, AKeptSolutionFileWithoutTheResultsSaysSo) {
  Workdir w;
  ASSERT_TRUE(write_second_pass_case(w));
  {
    std::ofstream more(w.path() / "sig-sim.cmf", std::ios::app);
    more << "SSL = all ;\n";
  }
  bool sent = false;
  const Result r = run_acting_at(w, {"-cmf", "sig-sim.cmf"}, "Beginning pass number 1 of 4-pass calculation.", [] {
    for (pid_t p : child_pids()) ::kill(p, SIGTERM);
  }, sent);
  ASSERT_TRUE(sent) << "the run ended before its second solution\n" << r.out;
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Run interrupted)")) << r.out;
  EXPECT_TRUE(w.has("sig-sim.sl4"));
  EXPECT_TRUE(contains(r.out, "(Solution file is '")) << r.out;
  EXPECT_TRUE(contains(r.out, "(It holds only the individual solutions the run finished, not the results of")) << r.out;
  // The whole run keeps no such word.
  Workdir again;
  ASSERT_TRUE(write_second_pass_case(again));
  {
    std::ofstream more(again.path() / "sig-sim.cmf", std::ios::app);
    more << "SSL = all ;\n";
  }
  const Result whole = run(again, {"-cmf", "sig-sim.cmf"});
  ASSERT_EQ(whole.status, 0) << whole.out;
  EXPECT_FALSE(contains(whole.out, "It holds only the individual solutions")) << whole.out;
}

// A run whose terminal output goes to a pipe no one reads (a consumer that
// has stopped: `qm4471 ... | less` left alone) waits in its write; the
// signal that asks it to stop interrupts that write, and the run ends as
// after an error, its lines going on in the log.  It had waited on, deaf to
// SIGTERM and Ctrl-C, until the reader went away.
TEST(InterruptedRun, ASignalEndsARunWhoseOutputNoOneReads) {
  Workdir w;
  w.write("sim.cmf", tiny_simulation_cmf("stuck", "method = euler ;\nsteps = 2 4 6 ;\n"));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);  // (a small pipe, which the run soon fills)
  const int room = ::fcntl(fds[1], F_GETPIPE_SZ);
  const std::string exe = QM4471_EXE;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(w.path().c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int e = ::open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || e < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(fds[1], 1);
    ::dup2(e, 2);
    ::close(fds[0]);
    ::close(fds[1]);
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("-cmf"), const_cast<char*>("sim.cmf"),
                    const_cast<char*>("-log"), const_cast<char*>("l.log"), nullptr};
    ::execv(exe.c_str(), argv);
    ::_exit(127);
  }
  ::close(fds[1]);
  // Once the pipe holds nearly all it can and no more comes for half a
  // second, the run is waiting in its write: it is signalled.
  bool full = false;
  int last = -1, same = 0;
  for (int k = 0; k < 6000 && !full; ++k) {
    int unread = 0;
    if (::ioctl(fds[0], FIONREAD, &unread) != 0) break;
    same = unread == last ? same + 1 : 0;
    last = unread;
    full = unread > room / 2 && same >= 50;
    if (!full) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!full) ::kill(pid, SIGKILL);
  ASSERT_TRUE(full) << "the run's output did not fill the pipe (" << last << " bytes of " << room << ")";
  ::kill(pid, SIGTERM);
  // (Were it to wait on, the reader goes away after a minute, and the run
  // ends on its failed write: the test then fails, not hangs.)
  int st = 0;
  bool ended = false;
  for (int k = 0; k < 600 && !ended; ++k) {
    ended = ::waitpid(pid, &st, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::close(fds[0]);
  if (!ended) ::waitpid(pid, &st, 0);
  EXPECT_TRUE(ended) << "the run waited on its reader after the signal";
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  const std::string log = w.read("l.log");
  EXPECT_TRUE(contains(log, "%% The run was stopped by a signal (" + std::to_string(SIGTERM) + ")")) << log;
  EXPECT_TRUE(contains(log, "(E-Run interrupted)")) << log;
  // As any interrupted run: no results left as if finished, and the lost
  // terminal is no error of its own.
  EXPECT_FALSE(w.has("sim.sl4"));
  EXPECT_FALSE(w.has("upd.har"));
  EXPECT_FALSE(contains(w.read(".err"), "ERROR during write")) << w.read(".err");
}

}  // namespace
