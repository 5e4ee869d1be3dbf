// The file for updated formula(initial) data ("sui = yes ;") is the run's
// from its set-up on, as its updated data file is: another run of the
// program that names the same file, or names as that file an output the
// first run made (or the reverse), is refused at its set-up with the file
// named and status 1, and the first run's files stay.  The file was only
// made at the run's end: two jobs at once both ended with status 0, the
// later having deleted the earlier's file (or the other job's updated
// data) to write its own there, or one did its whole simulation and then
// stopped at the file, its updated data deleted.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "file_output.hpp"
#include "files/unit_io.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// A job of the tiny data base in a shared folder: its REPORT, Solution and
// intermediate files named after it, its updated data in upd, its
// formula(initial) data in sui (none when empty).
std::string job(const std::string& name, const std::string& upd, const std::string& sui) {
  std::string cmf = tiny_simulation_cmf("job " + name, "method = euler ;\nsteps = 2 4 6 ;\n");
  const auto swap = [&cmf](const std::string& from, const std::string& to) {
    cmf.replace(cmf.find(from), from.size(), to);
  };
  swap("= report.har ;", "= " + name + "-report.har ;");
  swap("= upd.har ;", "= " + upd + " ;");
  swap("= sim ;", "= " + name + "-sim ;");
  cmf += "intermediate extra data = " + name + "-x ;\n";
  if (!sui.empty()) cmf += "sui = yes ;\nupdated formula initial data = " + sui + " ;\n";
  return cmf;
}

// The pipes between the test and a run it stopped in the middle.
int g_stopped = -1, g_go_on = -1;

// The run stops at its second making of an intermediate version ".ud3"
// (the first is the set-up's trial of the name, the second its first
// step) until the test lets it go on.
void stop_at_the_first_step(const std::string& name) {
  static int made = 0;
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ud3") != 0 || ++made < 2) return;
  unitio::set_make_hook(nullptr);
  char c = 's';
  if (::write(g_stopped, &c, 1) != 1) ::_exit(126);
  (void)!::read(g_go_on, &c, 1);
}

// A run of <name>.cmf in w in a child of the test (its streams in
// <name>.out), stopped at its first step: it has made its claims.
struct StoppedRun {
  pid_t pid = -1;
  int stopped[2] = {-1, -1}, go_on[2] = {-1, -1};

  bool start(const Workdir& w, const std::string& name) {
    if (::pipe(stopped) != 0 || ::pipe(go_on) != 0) return false;
    std::fflush(nullptr);
    pid = ::fork();
    if (pid == 0) {
      const std::string out = name + ".out";
      if (::chdir(w.path().c_str()) != 0 || !std::freopen("/dev/null", "r", stdin) ||
          !std::freopen(out.c_str(), "w", stdout) || !std::freopen((name + ".err").c_str(), "w", stderr))
        ::_exit(126);
      unitio::forget_marks();
      g_stopped = stopped[1];
      g_go_on = go_on[0];
      unitio::set_make_hook(stop_at_the_first_step);
      qm::platform::set_program_path(QM4471_EXE);
      qm::set_command_line(std::vector<std::string>{"-cmf", name + ".cmf"});
      try {
        qm::main_program();
      } catch (...) {
        std::abort();
      }
      ::_exit(125);
    }
    char c = 0;
    return pid > 0 && ::read(stopped[0], &c, 1) == 1;
  }
  // Lets it go on; its exit status.
  int finish() {
    const char c = 'g';
    if (::write(go_on[1], &c, 1) != 1) return -1;
    int st = 0;
    if (::waitpid(pid, &st, 0) != pid) return -1;
    for (int fd : {stopped[0], stopped[1], go_on[0], go_on[1]}) ::close(fd);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
};

// The first job (a) stopped at its first step; the second (b) started
// then is refused at its set-up, naming the file the two share, before it
// simulates anything; a then ends as alone, its file holding its data.
TEST(FormulaInitialClaimRun, ASecondRunNamingAFileTheFirstClaimedIsRefusedAtItsSetUp) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  struct Case {
    const char* what;
    std::string a, b;  // the Command files
    const char* shared;
    bool before;  // a file of the shared name stands there before a starts
  };
  const Case cases[] = {
      {"the same formula(initial) file", job("a", "a-upd.har", "fi.har"), job("b", "b-upd.har", "fi.har"), "fi.har",
       false},
      {"the same formula(initial) file, an old one there", job("a", "a-upd.har", "fi.har"),
       job("b", "b-upd.har", "fi.har"), "fi.har", true},
      {"the second's formula(initial) file is the first's updated data", job("a", "a-upd.har", ""),
       job("b", "b-upd.har", "a-upd.har"), "a-upd.har", false},
      {"the second's updated data is the first's formula(initial) file", job("a", "a-upd.har", "b-upd.har"),
       job("b", "b-upd.har", ""), "b-upd.har", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first job alone: what the shared file holds after it.
    fs::path alone;
    Workdir first;
    first.write("a.cmf", c.a);
    const Result ra = run(first, {"-cmf", "a.cmf"});
    ASSERT_EQ(ra.status, 0) << ra.out;
    alone = first.path() / c.shared;
    ASSERT_TRUE(fs::exists(alone));

    Workdir w;
    if (c.before) w.write(c.shared, "an old file");
    w.write("a.cmf", c.a);
    w.write("b.cmf", c.b);
    StoppedRun a;
    ASSERT_TRUE(a.start(w, "a"));
    // The name is a's from its set-up on.
    EXPECT_TRUE(unitio::held_by_another((w.path() / c.shared).string()));
    if (c.before) {
      EXPECT_EQ(w.read(c.shared), "an old file");
    }
    const Result rb = run(w, {"-cmf", "b.cmf"});
    EXPECT_EQ(rb.status, 1) << rb.out;
    EXPECT_TRUE(contains(rb.out, std::string("%% Will not open '") + c.shared + "' as a new file:")) << rb.out;
    EXPECT_TRUE(contains(rb.out, "another run of this program is writing it now.")) << rb.out;
    EXPECT_TRUE(contains(rb.out, "(E-Unable to open updated data file)")) << rb.out;
    EXPECT_FALSE(contains(rb.out, "Beginning pass number")) << rb.out;
    EXPECT_FALSE(w.has("b-sim.sl4"));
    if (std::string(c.shared) != "b-upd.har") {
      EXPECT_FALSE(w.has("b-upd.har"));
    }
    EXPECT_EQ(a.finish(), 0) << w.read("a.out");
    EXPECT_TRUE(w.has("a-sim.sl4"));
    ASSERT_TRUE(w.has(c.shared));
    EXPECT_EQ(clockless_arrays(w.path() / c.shared), clockless_arrays(alone));
  }
}

// Another run that finds the formula(initial) file under its name in the
// moment between this run's making of it and its lock, and claims it as an
// existing file of its own: this run is refused at its set-up as for a file
// another run is writing (the file is the other's now), never both runs
// going on to write the one file.  The other run is a descriptor's lock
// taken in that moment, in the run's own process.
int g_other = -1;
void another_run_claims(const std::string& name) {
  if (fs::path(name).filename() != "fi.har" || g_other >= 0) return;
  g_other = ::open(name.c_str(), O_RDONLY);
  if (g_other < 0 || ::flock(g_other, LOCK_EX | LOCK_NB) != 0) ::_exit(126);
}

TEST(FormulaInitialClaimRun, ARunWhoseNewFileAnotherRunClaimedFirstIsRefusedAtItsSetUp) {
  Workdir w;
  w.write("a.cmf", job("a", "a-upd.har", "fi.har"));
  const Result r = run_in_child(w, {"-cmf", "a.cmf"}, [] { unitio::set_made_hook(another_run_claims); });
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "%% Will not open 'fi.har' as a new file:")) << r.out;
  EXPECT_TRUE(contains(r.out, "another run of this program is writing it now.")) << r.out;
  EXPECT_FALSE(contains(r.out, "Beginning pass number")) << r.out;
  EXPECT_FALSE(w.has("a-sim.sl4"));
  EXPECT_TRUE(w.has("fi.har")) << "the other run's file stays";
}

// A run alone writes its file as before, an existing file of the name kept
// until then and replaced with the words it always had; a run that fails
// after its set-up leaves no file it made to claim the name, and an
// existing file as it was.
TEST(FormulaInitialClaimRun, ARunAloneWritesItsFileAndAFailedRunLeavesNoClaim) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  Workdir ref;
  ref.write("a.cmf", job("a", "a-upd.har", "fi.har"));
  const Result alone = run(ref, {"-cmf", "a.cmf"});
  ASSERT_EQ(alone.status, 0) << alone.out;
  EXPECT_FALSE(contains(alone.out, "(Existing file 'fi.har' has been deleted.)")) << alone.out;
  const auto expected = clockless_arrays(ref.path() / "fi.har");
  ASSERT_FALSE(expected.empty());
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before ? "an old file there" : "no file there");
    Workdir w;
    if (before) w.write("fi.har", "an old file");
    w.write("a.cmf", job("a", "a-upd.har", "fi.har"));
    StoppedRun a;
    ASSERT_TRUE(a.start(w, "a"));
    EXPECT_TRUE(unitio::held_by_another((w.path() / "fi.har").string()));
    ASSERT_TRUE(w.has("fi.har"));
    EXPECT_EQ(w.read("fi.har"), before ? "an old file" : "");
    EXPECT_EQ(a.finish(), 0) << w.read("a.out");
    const std::string out = w.read("a.out");
    EXPECT_EQ(contains(out, "(Existing file 'fi.har' has been deleted.)"), before) << out;
    ASSERT_TRUE(w.has("fi.har"));
    EXPECT_EQ(clockless_arrays(w.path() / "fi.har"), expected);

    Workdir f;
    if (before) f.write("fi.har", "an old file");
    std::string cmf = job("a", "a-upd.har", "fi.har");
    cmf.replace(cmf.find("shock pop"), 9, "shock nosuchvar");
    f.write("a.cmf", cmf);
    const Result failed = run(f, {"-cmf", "a.cmf"});
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_TRUE(contains(failed.out, "FORMULA(INITIAL)s")) << failed.out;
    EXPECT_EQ(f.has("fi.har"), before);
    if (before) {
      EXPECT_EQ(f.read("fi.har"), "an old file");
    }
  }
}

}  // namespace
}  // namespace qm::drivertest
