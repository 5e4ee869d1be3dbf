// A simulation whose standard streams are not the usual ones.  Closed at the
// start, a stream takes none of the run's files: no output gets the
// terminal's lines, and the run ends as it would with its output discarded.
// A terminal that cannot be written to (a full device, a pipe whose reader
// has gone) stops the run with a write error and exit status 1, its
// incomplete outputs removed, instead of a success no one was told of or a
// signal that ends the process with its files half written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The tiny data base's simulation with a saved LU file and a Display file,
// with a log of its own or not: each a file that once took a closed
// stream's descriptor.
std::string command_file(bool log) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\n" + std::string(log ? "log file = sim.log ;\n" : "") +
         "display file = sim-display.txt ;\nsave LU file sim ;\nverbal description = standard streams ;\n"
         "method = euler ;\nsteps = 2 ;\n" + kStandardClosure + "rest endogenous ;\nshock pop = uniform 1 ;\n";
}

// How many times a file holds a line the run writes once, to the terminal
// (and so to its log) alone.
size_t terminal_lines_in(const std::string& bytes) {
  const std::string line = "Full path name of running EXE";
  size_t n = 0;
  for (size_t at = bytes.find(line); at != std::string::npos; at = bytes.find(line, at + 1)) ++n;
  return n;
}

// What the streams are for the program: set in the child before it starts.
enum class Streams { usual, out_closed, err_closed, all_closed, out_full, out_pipe_gone };

std::function<void()> streams(Streams s) {
  return [s] {
    // The test program may run with a broken pipe's signal ignored or not;
    // the program must not rely on either.
    std::signal(SIGPIPE, SIG_DFL);
    // A run that waits for ever fails the test instead of holding it.
    ::alarm(120);
    switch (s) {
      case Streams::usual: break;
      case Streams::out_closed: ::close(1); break;
      case Streams::err_closed: ::close(2); break;
      case Streams::all_closed:
        ::close(0);
        ::close(1);
        ::close(2);
        break;
      case Streams::out_full: {
        const int fd = ::open("/dev/full", O_WRONLY);
        if (fd >= 0) ::dup2(fd, 1);
        break;
      }
      case Streams::out_pipe_gone: {
        int p[2];
        if (::pipe(p) == 0) {
          ::close(p[0]);
          ::dup2(p[1], 1);
        }
        break;
      }
    }
  };
}

TEST(StandardStreams, AClosedStreamTakesNoFileAndAFailedTerminalStopsTheRun) {
  const struct {
    const char* what;
    Streams s;
    bool fails;
  } cases[] = {
      {"standard output closed", Streams::out_closed, false},
      {"standard error closed", Streams::err_closed, false},
      {"all three closed", Streams::all_closed, false},
      {"standard output a full device", Streams::out_full, true},
      {"standard output a pipe whose reader has gone", Streams::out_pipe_gone, true},
  };
  for (const bool log : {true, false}) {
    Workdir usual;
    usual.write("sim.cmf", command_file(log));
    const Result ok = run(usual, {"-cmf", "sim.cmf"}, QM4471_EXE, "", streams(Streams::usual));
    ASSERT_EQ(ok.status, 0) << ok.out;
    std::vector<std::string> made = usual.files();
    std::sort(made.begin(), made.end());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (log ? ", with a log" : ""));
      Workdir w;
      w.write("sim.cmf", command_file(log));
      const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", streams(c.s));
      if (!c.fails) {
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> left = w.files();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, made);
        // No output holds the terminal's lines; the log holds them once.
        for (const std::string& name : left) {
          SCOPED_TRACE(name);
          const std::string bytes = w.read(name);
          EXPECT_EQ(terminal_lines_in(bytes), name == "sim.log" ? 1u : 0u);
          if (name != "sim.cmf") {
            EXPECT_EQ(bytes.size(), usual.read(name).size());
          }
        }
        continue;
      }
      EXPECT_EQ(r.status, 1);  // not ended by a signal (-1)
      EXPECT_TRUE(contains(r.err, "**ERROR during write to unit *")) << r.err;
      for (const char* gone : {"sim.sl4", "upd.har", "sim.lu4", "report.har"}) {
        EXPECT_FALSE(w.has(gone)) << gone;
      }
      if (!log) continue;
      const std::string text = w.read("sim.log");
      EXPECT_TRUE(contains(text, "E-WRITE ERROR in KQTOW")) << text;
      EXPECT_TRUE(contains(text, "(The program terminated with an error.)")) << text;
    }
  }
}

// A run logging to the file alone ("-lon") has its log as its record: the
// few lines it still shows on the terminal (at its start and its end) are no
// part of its work, and a terminal that takes none of them fails nothing.
// (It had done all its work, its log ending "completed without error", and
// then ended with status 1 when the last flush failed.)
TEST(StandardStreams, ARunLoggingToTheFileAloneDoesNotNeedTheTerminal) {
  Workdir usual;
  usual.write("sim.cmf", command_file(false));
  const Result ok = run(usual, {"-cmf", "sim.cmf", "-lon", "sim.log"}, QM4471_EXE, "", streams(Streams::usual));
  ASSERT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(terminal_lines_in(ok.out), 0u);
  EXPECT_EQ(terminal_lines_in(usual.read("sim.log")), 1u);
  for (const Streams s : {Streams::out_full, Streams::out_pipe_gone}) {
    SCOPED_TRACE(s == Streams::out_full ? "a full device" : "a pipe whose reader has gone");
    Workdir w;
    w.write("sim.cmf", command_file(false));
    const Result r = run(w, {"-cmf", "sim.cmf", "-lon", "sim.log"}, QM4471_EXE, "", streams(s));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(contains(r.err, "**ERROR during write")) << r.err;
    for (const char* made : {"sim.sl4", "upd.har", "sim.lu4", "report.har"}) {
      ASSERT_TRUE(w.has(made)) << made;
      EXPECT_EQ(w.read(made).size(), usual.read(made).size()) << made;
    }
    const std::string text = w.read("sim.log");
    EXPECT_TRUE(contains(text, "(The program has completed without error.)")) << text;
    EXPECT_FALSE(contains(text, "E-WRITE ERROR")) << text;
  }
}

}  // namespace
}  // namespace qm::drivertest
