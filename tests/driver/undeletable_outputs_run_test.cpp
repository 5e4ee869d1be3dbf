// A run whose output folder stops letting files go mid-run (made
// append-only: files can be made, none deleted): what the run then cannot
// delete, it names.  A failed run had left its Solution file without
// results and its empty updated data file under their names without a
// word, and said it had deleted a file still there.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "folder_flags.hpp"
#include "generated_case.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

bool append_only(const fs::path& dir, bool on) { return folder_flag(dir, FS_APPEND_FL, on); }

TEST(UndeletableOutputsRun, FilesTheRunCannotDeleteAreNamed) {
  Workdir w;
  fs::create_directory(w.path() / "out");
  if (!append_only(w.path() / "out", true)) GTEST_SKIP() << "no append-only folders here";
  ASSERT_TRUE(append_only(w.path() / "out", false));
  ASSERT_TRUE(write_second_pass_case(w));
  std::string cmf = w.read("sig-sim.cmf");
  for (const std::string s : {"updated file BASEDATA = ", "display file = ", "solution file = "}) {
    const size_t at = cmf.find(s + "sig-sim");
    ASSERT_NE(at, std::string::npos) << s;
    cmf.insert(at + s.size(), "out/");
  }
  w.write("sig-sim.cmf", cmf);
  // Once the run is in its second pass, the folder lets nothing go.
  bool set = false, acted = false;
  const Result r = run_acting_at(w, {"-cmf", "sig-sim.cmf"}, kSecondPass, [&] {
    for (pid_t p : child_pids()) ::kill(p, SIGSTOP);
    set = append_only(w.path() / "out", true);
    for (pid_t p : child_pids()) ::kill(p, SIGCONT);
  }, acted);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(w.path() / "out")) left.push_back(e.path().filename().string());
  append_only(w.path() / "out", false);
  ASSERT_TRUE(acted && set) << "the run ended before its second pass\n" << r.out;
  EXPECT_EQ(r.status, 1) << r.out;
  // The run failed where it could make no new version; every file it left
  // is named, the Solution file and the updated data among those it could
  // not delete.
  const std::string out = unbroken(r.out);
  for (const std::string& f : left) EXPECT_TRUE(contains(out, "out/" + f)) << f << "\n" << r.out;
  for (const char* f : {"out/sig-sim.sl4", "out/sig-sim-data-upd.har"})
    EXPECT_TRUE(contains(out, std::string("(File '") + f + "' could not be deleted (")) << f << "\n" << r.out;
}

// A folder that lets files be made and none deleted from the start: the
// trial file made to prove a name (the Solution file's; an intermediate
// version's, at the set-up) stays, and is named beside the refusal of the
// open.  The intermediate version's had been left unnamed and then taken
// for another run's ("another run of this program is writing it now").
TEST(UndeletableOutputsRun, TheTrialFileOfARefusedOpenIsNamed) {
  struct Trial {
    const char* what;
    const char* from;  // a statement of the simulation, and what it becomes
    const char* to;
    const char* left;  // the file left in out/
  };
  const Trial cases[] = {
      {"the Solution file", "solution file = sim ;", "solution file = out/sim ;", "sim.sl4"},
      {"an intermediate version", "solution file = sim ;", "solution file = sim ;\nintermediate file BASEDATA = out/im ;",
       "im.ud3"},
  };
  for (const Trial& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    fs::create_directory(w.path() / "out");
    if (!append_only(w.path() / "out", true)) GTEST_SKIP() << "no append-only folders here";
    std::string cmf = tiny_simulation_cmf("trial", "method = euler ;\nsteps = 2 ;\n");
    cmf.replace(cmf.find(c.from), std::string(c.from).size(), c.to);
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(w.path() / "out")) left.push_back(e.path().filename().string());
    append_only(w.path() / "out", false);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("UNABLE TO OPEN NEW FILE 'out/") + c.left + "'")) << r.out;
    EXPECT_FALSE(contains(r.out, "another run")) << r.out;
    EXPECT_EQ(left, std::vector<std::string>{c.left});
    EXPECT_TRUE(contains(unbroken(r.out), std::string("(File 'out/") + c.left + "' could not be deleted (")) << r.out;
  }
}

}  // namespace
