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

#include "support/file_bytes.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace {

namespace fs = std::filesystem;

using qm::testsupport::contains;
using qm::testsupport::slurp;
using qm::testsupport::split_lines;

// A scratch directory in which the program runs.
class Workdir {
public:
  Workdir() : dir_(qm::testsupport::make_temp_dir("qm_run_")) {}
  ~Workdir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Workdir(const Workdir&) = delete;
  Workdir& operator=(const Workdir&) = delete;

  const fs::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const { return slurp(dir_ / name); }
  bool has(const std::string& name) const { return fs::exists(dir_ / name); }
  // The names in the directory but the captured streams.
  std::vector<std::string> files() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n != ".out" && n != ".err") v.push_back(n);
    }
    return v;
  }

private:
  fs::path dir_;
};

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program in the directory with the arguments, standard input
// from /dev/null.
Result run(const Workdir& w, const std::vector<std::string>& args) {
  const std::string exe = QM4471_EXE;
  const fs::path out = w.path() / ".out", err = w.path() / ".err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(w.path().c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  Result r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

const std::vector<std::string> kCompleted = {"  ", "  (The program has completed without error.)",
                                             "  "};
const std::string kIdentification = " <qm4471 31-MAR-2005 (a ZEPLA-generated program)>";

TEST(RunProgram, WithoutArgumentsStartsAndEndsWithoutError) {
  Workdir w;
  const Result r = run(w, {});
  EXPECT_EQ(r.status, 0);
  const auto l = split_lines(r.out);
  ASSERT_GE(l.size(), 7u) << r.out;
  EXPECT_EQ(l[1], kIdentification);
  EXPECT_EQ(l[2], "   This program accesses some of the routines in the KORVANE software release");
  EXPECT_EQ(l[3], " <KORVANE  Release 8.0-006   October 2004>");
  EXPECT_TRUE(contains(r.out, "  Full path name of running EXE is: " + std::string(QM4471_EXE) + "\n"));
  EXPECT_TRUE(contains(r.out, "  Current directory is: " + fs::canonical(w.path()).string() + "\n"));
  EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()), kCompleted);
  EXPECT_EQ(r.err, "");
  // The temporary log is gone: nothing is left behind.
  EXPECT_TRUE(w.files().empty());
}

TEST(RunProgram, StoredInputFileAndLogOnly) {
  Workdir w;
  w.write("run.sti", "! answers of later questions\n");
  const Result r = run(w, {"-sti", "run.sti", "-lon", "run.log"});
  EXPECT_EQ(r.status, 0) << r.out;
  // The terminal sees the lines before the log took over and the closing
  // lines, nothing of the run itself.
  EXPECT_FALSE(contains(r.out, kIdentification)) << r.out;
  EXPECT_FALSE(contains(r.out, "Taking inputs"));
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n"));
  EXPECT_TRUE(contains(r.out, " (Output has also been written to log file 'run.log'.)\n"));
  const std::string log = w.read("run.log");
  EXPECT_TRUE(contains(log, " This KORVANE log file was created at "));
  EXPECT_TRUE(contains(log, " Sending output just to a log file\n"));
  EXPECT_TRUE(contains(log, " Taking inputs from a Stored-input file\n"));
  EXPECT_TRUE(contains(log, kIdentification + "\n"));
  EXPECT_TRUE(contains(log, "  (The program has completed without error.)\n"));
  const auto ll = split_lines(log);
  ASSERT_FALSE(ll.empty());
  EXPECT_EQ(ll.back().rfind(" This run ended at ", 0), 0u) << ll.back();
  EXPECT_EQ(w.files().size(), 2u) << "run.sti and run.log only";
}

TEST(RunProgram, SilentRunWritesNothingToTheTerminal) {
  Workdir w;
  w.write("run.sti", "");
  const Result r = run(w, {"-STI", "run.sti", "-los", "%sti"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(contains(w.read("run.log"), "  (The program has completed without error.)\n"));
}

TEST(RunProgram, LogNamedAfterTheStoredInputFileAndTheTerminalToo) {
  Workdir w;
  w.write("case.sti", "");
  const Result r = run(w, {"-sti", "case.sti", "-log", "#sti.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.out, kIdentification));
  EXPECT_TRUE(contains(w.read("case.txt"), kIdentification));
}

TEST(RunProgram, CommandLineRefusals) {
  const struct {
    std::vector<std::string> args;
    const char* code;
  } cases[] = {
      {{"-log", "x"}, "E-log/lon without sti/cmf"},
      {{"-sti", "a", "-cmf", "b"}, "E-sti and cmf both on command line"},
      {{"-los", "x", "-lon", "y"}, "E-Repeated key on command line"},
      {{"-sti", "missing.sti"}, "E-Unexpected input in non-recovery mode"},
  };
  for (const auto& c : cases) {
    Workdir w;
    const Result r = run(w, c.args);
    EXPECT_EQ(r.status, 1) << c.code;
    EXPECT_TRUE(contains(r.out, std::string("   (") + c.code + ")\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: Main Program)\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
    EXPECT_FALSE(w.has("x")) << "no log file of a refused command line";
  }
}

}  // namespace
