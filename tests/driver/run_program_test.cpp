// The program run as a process, as a user or a batch job runs it: from a
// Stored-input file or with nothing at all on its input, no terminal; its
// output, its log file and its exit status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "support/file_bytes.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

const std::vector<std::string> kTerminated = {
    "   (ERROR RETURN FROM ROUTINE: ZVONDF)", "   (ERROR RETURN FROM ROUTINE: Main Program)", "  ",
    "  (The program terminated with an error.)", "  "};
const std::string kIdentification = " <qm4471 31-MAR-2005 (a ZEPLA-generated program)>";

// Without a Command file every input is asked at the terminal: after an
// empty answer to the options menu, the first question (the method of the
// simulation) meets the end of the input.
TEST(RunProgram, WithoutArgumentsTheFirstQuestionMeetsTheEndOfInput) {
  Workdir w;
  const Result r = run(w, {}, QM4471_EXE, "\n");
  EXPECT_EQ(r.status, 1);
  const auto l = split_lines(r.out);
  ASSERT_GE(l.size(), 7u) << r.out;
  EXPECT_EQ(l[1], kIdentification);
  EXPECT_EQ(l[2], "   This program accesses some of the routines in the KORVANE software release");
  EXPECT_EQ(l[3], " <KORVANE  Release 8.0-006   October 2004>");
  // (A path too long for the line stands on lines of its own.)
  EXPECT_TRUE(contains(squeezed(r.out), squeezed("Full path name of running EXE is: " + std::string(QM4471_EXE) +
                                                 "Current directory is: " + fs::canonical(w.path()).string())))
      << r.out;
  ASSERT_GE(l.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(l.end() - 5, l.end()), kTerminated) << r.out;
  EXPECT_FALSE(contains(r.out, "Output has also been written to log file")) << r.out;
  EXPECT_EQ(r.err, "");
  // The run ended before its log was settled: the temporary log goes with
  // it, and nothing else is left behind.
  EXPECT_EQ(w.files(), std::vector<std::string>{});
}

TEST(RunProgram, StoredInputFileAndLogOnly) {
  Workdir w;
  w.write("run.sti", "\n! answers of later questions\n");
  const Result r = run(w, {"-sti", "run.sti", "-lon", "run.log"});
  EXPECT_EQ(r.status, 1) << r.out;
  // The terminal sees the lines before the log took over and the closing
  // lines, nothing of the run itself.
  EXPECT_FALSE(contains(r.out, kIdentification)) << r.out;
  EXPECT_FALSE(contains(r.out, "Taking inputs"));
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n"));
  EXPECT_TRUE(contains(r.out, " (Output has also been written to log file 'run.log'.)\n"));
  const std::string log = w.read("run.log");
  EXPECT_TRUE(contains(log, " This KORVANE log file was created at "));
  EXPECT_TRUE(contains(log, " Sending output just to a log file\n"));
  EXPECT_TRUE(contains(log, " Taking inputs from a Stored-input file\n"));
  EXPECT_TRUE(contains(log, kIdentification + "\n"));
  EXPECT_TRUE(contains(log, "   (ERROR RETURN FROM ROUTINE: ZVONDF)\n"));
  EXPECT_TRUE(contains(log, "  (The program terminated with an error.)\n"));
  const auto ll = split_lines(log);
  ASSERT_FALSE(ll.empty());
  EXPECT_EQ(ll.back().rfind(" This run ended at ", 0), 0u) << ll.back();
  EXPECT_EQ(w.files().size(), 2u) << "run.sti and run.log only";
}

TEST(RunProgram, SilentRunWritesNothingToTheTerminal) {
  Workdir w;
  w.write("run.sti", "");
  const Result r = run(w, {"-STI", "run.sti", "-los", "%sti"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(contains(w.read("run.log"), "  (The program terminated with an error.)\n"));
}

// A silent run whose named log could not be made, or was refused, has its
// end and its log's name on the terminal: it logs to a temporary log whose
// name it never said, and had ended with status 1 and nothing shown.
TEST(RunProgram, SilentRunWhoseLogWasNotMadeNamesTheLogItWrote) {
  for (const char* log : {"nodir/x.log", "run.sti"}) {
    SCOPED_TRACE(log);
    Workdir w;
    w.write("run.sti", "");
    const Result r = run(w, {"-sti", "run.sti", "-los", log});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " (Output has also been written to log file 'kqxx1.log'.)")) << r.out;
    EXPECT_TRUE(contains(w.read("kqxx1.log"), "  (The program terminated with an error.)\n"));
    EXPECT_EQ(w.read("run.sti"), "");
  }
}

TEST(RunProgram, LogNamedAfterTheStoredInputFileAndTheTerminalToo) {
  Workdir w;
  w.write("case.sti", "");
  const Result r = run(w, {"-sti", "case.sti", "-log", "#sti.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, kIdentification));
  EXPECT_TRUE(contains(w.read("case.txt"), kIdentification));
}

TEST(RunProgram, CommandLineRefusals) {
  const struct {
    std::vector<std::string> args;
    const char* code;
    const char* said = "";  // a line of the refusal
  } cases[] = {
      {{"-log", "x"}, "E-log/lon without sti/cmf"},
      {{"-sti", "a", "-cmf", "b"}, "E-sti and cmf both on command line"},
      {{"-los", "x", "-lon", "y"}, "E-Repeated key on command line"},
      {{"-sti", "missing.sti"}, "E-Unexpected input in non-recovery mode"},
      // (A key and its name as one argument: the word as given, and why.)
      {{"-cmf run.cmf"}, "E-Unexpected word on command line",
       "%% Unexpected word '-cmf run.cmf' on the command line;\n   expecting -log, -lon, -sti or -cmf.\n"
       "   (It is one argument: give the key and the file name as two.)"},
      {{"-sti", "a.sti", "x"}, "E-Unexpected word on command line", "%% Unexpected word 'x' on the command line;"},
      // (Two arguments that quotes of their own joined: no such hint.)
      {{"\"-cmf", "run.cmf\""}, "E-Unexpected word on command line",
       "%% Unexpected word '-cmf run.cmf' on the command line;\n   expecting -log, -lon, -sti or -cmf.\n  \n"},
  };
  for (const auto& c : cases) {
    Workdir w;
    const Result r = run(w, c.args);
    EXPECT_EQ(r.status, 1) << c.code;
    EXPECT_TRUE(contains(r.out, c.said)) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("   (") + c.code + ")\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: Main Program)\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
    EXPECT_FALSE(w.has("x")) << "no log file of a refused command line";
  }
}

}  // namespace
