// An output of a run named like the program that runs it: a copy of the
// program and its Auxiliary files in a folder prog/, run with a Command
// file that names the program's file (under its name, another spelling or
// a link) as one of the run's new files.  The run is refused with status 1
// and the program is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Case {
  const char* what;
  std::string cmf;                // the Command file
  std::vector<std::string> more;  // after "-cmf run.cmf"
  std::string named;              // the name the refusal gives
};

TEST(ProgramFileOutputsRun, AnOutputThatIsTheRunningProgramIsRefused) {
  const std::string sim = tiny_simulation_cmf("own program", "method = johansen ;\n");
  const std::string prog = "prog/qm4471";
  const std::vector<Case> cases = {
      {"the REPORT file", replaced(sim, "report.har", prog), {}, prog},
      {"the updated data", replaced(sim, "upd.har", prog), {}, prog},
      {"the Display file", "display file = " + prog + " ;\n" + sim, {}, prog},
      {"the log file of the Command file", "log file = " + prog + " ;\n" + sim, {}, prog},
      {"the log file of the command line", sim, {"-log", prog}, prog},
      {"another spelling", replaced(sim, "report.har", "./prog/../" + prog), {}, "./prog/../" + prog},
      {"a link to the program", replaced(sim, "report.har", "exe-link"), {}, "exe-link"},
  };
  Workdir w;
  fs::create_directories(w.path() / "prog");
  const fs::path exe = w.path() / prog;
  const std::string stem = fs::path(QM4471_EXE).replace_extension("").string();
  fs::copy_file(QM4471_EXE, exe);
  fs::copy_file(stem + ".axs", w.path() / "prog/qm4471.axs");
  fs::copy_file(stem + ".axt", w.path() / "prog/qm4471.axt");
  fs::create_symlink(prog, w.path() / "exe-link");
  const std::string program = slurp(exe);
  ASSERT_FALSE(program.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (slurp(exe) != program) {
      // (A case before this one lost the program: the next runs a fresh copy.)
      fs::copy_file(QM4471_EXE, exe, fs::copy_options::overwrite_existing);
    }
    w.write("run.cmf", c.cmf);
    std::vector<std::string> args = {"-cmf", "run.cmf"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Result r = run(w, args, exe.string());
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = unbroken(r.out);
    EXPECT_TRUE(contains(out, "Will not open '" + c.named + "' as a new file:")) << r.out;
    EXPECT_TRUE(contains(out, "it is the program this run is running ('" + exe.string() + "').")) << r.out;
    EXPECT_FALSE(contains(out, "Existing file '" + c.named + "' has been deleted")) << r.out;
    EXPECT_FALSE(contains(out, "Existing file '" + c.named + "' has been replaced")) << r.out;
    EXPECT_TRUE(slurp(exe) == program) << "the program's file was written";
    EXPECT_TRUE(fs::is_symlink(w.path() / "exe-link"));
    EXPECT_FALSE(w.has("sim.sl4"));
  }
}

// The options menu's own files ("sif", "rpt", "log"), chosen before the
// run has found its Auxiliary files, are refused under the name of one
// beside the program: such a file had replaced it, and every later run of
// the program failed reading it.
TEST(ProgramFileOutputsRun, AMenuFileThatIsTheProgramsAuxiliaryFileIsRefused) {
  Workdir w;
  fs::create_directories(w.path() / "prog");
  const fs::path exe = w.path() / "prog/qm4471";
  const std::string stem = fs::path(QM4471_EXE).replace_extension("").string();
  fs::copy_file(QM4471_EXE, exe);
  fs::copy_file(stem + ".axs", w.path() / "prog/qm4471.axs");
  fs::copy_file(stem + ".axt", w.path() / "prog/qm4471.axt");
  const std::string axs = slurp(w.path() / "prog/qm4471.axs"), axt = slurp(w.path() / "prog/qm4471.axt");
  w.write("run.cmf", tiny_simulation_cmf("menu files", "method = johansen ;\n"));
  const struct {
    const char* answers;
    const char* named;
    const char* what;
  } cases[] = {{"sif\nprog/qm4471.axs\ncmf\nrun.cmf\n", "prog/qm4471.axs", "Statement"},
               {"rpt\nprog/qm4471.axt\ncmf\nrun.cmf\n", "prog/qm4471.axt", "Table"},
               {"log\nb\nprog/qm4471.axs\ncmf\nrun.cmf\n", "prog/qm4471.axs", "Statement"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    w.write("r.sti", c.answers);
    const Result r = run(w, {"-sti", "r.sti"}, exe.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(unbroken(r.out), std::string("Will not open '") + c.named + "' as a new file:  it is the " +
                                              "Auxiliary " + c.what + " file of this program."))
        << r.out;
    EXPECT_TRUE(slurp(w.path() / "prog/qm4471.axs") == axs);
    EXPECT_TRUE(slurp(w.path() / "prog/qm4471.axt") == axt);
  }
  // The program still runs.
  const Result fine = run(w, {"-cmf", "run.cmf"}, exe.string());
  EXPECT_EQ(fine.status, 0) << fine.out;
  // Auxiliary files named at the menu ("nax"), and those of a program whose
  // name ends in ".Exe" (taken off in any case, as the run does).
  fs::create_directories(w.path() / "alt");
  fs::create_directories(w.path() / "other");
  fs::copy_file(stem + ".axs", w.path() / "alt/qm4471.axs");
  fs::copy_file(stem + ".axt", w.path() / "alt/qm4471.axt");
  fs::copy_file(QM4471_EXE, w.path() / "other/qm.Exe");
  fs::copy_file(stem + ".axs", w.path() / "other/qm.axs");
  fs::copy_file(stem + ".axt", w.path() / "other/qm.axt");
  const struct {
    const char* answers;
    const char* program;
    const char* named;
    const char* whose;
  } more[] = {{"nax\nalt/qm4471\nlog\nb\nalt/qm4471.axs\ncmf\nrun.cmf\n", "prog/qm4471", "alt/qm4471.axs", "this run"},
              {"sif\nother/qm.axs\ncmf\nrun.cmf\n", "other/qm.Exe", "other/qm.axs", "this program"}};
  for (const auto& c : more) {
    SCOPED_TRACE(c.answers);
    w.write("r.sti", c.answers);
    const std::string before = slurp(w.path() / c.named);
    const Result r = run(w, {"-sti", "r.sti"}, (w.path() / c.program).string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(unbroken(r.out), std::string("Will not open '") + c.named +
                                              "' as a new file:  it is the Auxiliary Statement file of " + c.whose))
        << r.out;
    EXPECT_TRUE(slurp(w.path() / c.named) == before);
  }
  // Named at the menu and then given up ("-nax"), those files are no inputs
  // of the run: the menu's log may take the name as any other (it had been
  // refused as "the Auxiliary Statement file of this run").
  w.write("r.sti", "nax\nalt/qm4471\n-nax\nlog\nb\nalt/qm4471.axs\ncmf\nrun.cmf\n");
  const Result undone = run(w, {"-sti", "r.sti"}, exe.string());
  EXPECT_EQ(undone.status, 0) << undone.out;
  EXPECT_FALSE(contains(undone.out, "Will not open")) << undone.out;
}

}  // namespace
