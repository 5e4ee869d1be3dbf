// A run starts whatever temporary logs earlier runs left: when every
// temporary log name (kqxx1.log ... kqx99.log, kqxxx.log) is taken, the
// oldest file among them that is a finished log of this program gives way
// to the new run's log, and nothing else is touched; when none is, the run
// names the files to remove and stops with status 1, without the banner of
// an internal error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "folder_flags.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// A Command file with an error: the run keeps its temporary log for the
// user to read the errors in.
const char* const kBadCmf = "method = nonsense ;\n";

std::vector<std::string> log_names() {
  std::vector<std::string> v;
  for (int i = 1; i <= 99; ++i) {
    const std::string d = std::to_string(i);
    v.push_back(std::string("kqxxx").replace(5 - d.size(), d.size(), d) + ".log");
  }
  v.push_back("kqxxx.log");
  return v;
}

// A log that a failed run of the program kept (made by one such run).
std::string kept_log() {
  Workdir w;
  w.write("run.cmf", kBadCmf);
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(w.has("kqxx1.log")) << r.out;
  return w.read("kqxx1.log");
}

// Ages a file, or a symbolic link itself: modified `hours` hours ago.
void age(const Workdir& w, const std::string& name, int hours) {
  struct timespec t[2];
  ::clock_gettime(CLOCK_REALTIME, &t[0]);
  t[0].tv_sec -= 3600L * hours;
  t[1] = t[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, (w.path() / name).c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << name;
}

TEST(KeptLogsRun, TheOldestFinishedLogOfTheProgramGivesWayWhenEveryNameIsTaken) {
  const std::string log = kept_log();
  ASSERT_TRUE(contains(log, " This run ended ")) << log;
  std::string unfinished = log.substr(0, log.find(" This run ended "));
  std::string other_program = log;
  other_program.replace(other_program.find("<qm4471 "), 8, "<qm4472 ");

  struct Case {
    const char* what;
    // The files that are not a finished log of the program, oldest first,
    // each older than every genuine log.
    std::map<std::string, std::string> odd;  // name -> content ("->" + target: a link)
    const char* replaced;                    // the file that gives way ("" none)
  };
  const std::vector<Case> cases = {
      {"every file a kept log", {}, "kqx37.log"},
      {"the oldest is somebody's file", {{"kqx37.log", "my notes\n This run ended today\n"}}, "kqxx5.log"},
      {"the oldest belongs to a run still going", {{"kqx37.log", unfinished}}, "kqxx5.log"},
      {"the oldest is another program's log", {{"kqx37.log", other_program}}, "kqxx5.log"},
      {"the oldest is a link to a kept log", {{"kqx37.log", "->kqx50.log"}}, "kqxx5.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const std::vector<std::string> names = log_names();
    for (const std::string& n : names) {
      auto it = c.odd.find(n);
      if (it == c.odd.end()) {
        w.write(n, log);
      } else if (it->second.rfind("->", 0) == 0) {
        fs::create_symlink(it->second.substr(2), w.path() / n);
      } else {
        w.write(n, it->second);
      }
    }
    // Genuine logs from two hours ago; kqxx5 the oldest of them but for
    // kqx37, older still.
    for (const std::string& n : names) age(w, n, 2);
    age(w, "kqxx5.log", 3);
    age(w, "kqx37.log", 4);
    std::map<std::string, std::string> before;
    for (const std::string& n : w.files()) before[n] = w.read(n);

    w.write("run.cmf", kBadCmf);
    const Result r = run(w, {"-cmf", "run.cmf"});
    // The run started, read its Command file and stopped on its error.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Error in command file input)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    const std::string replaced = c.replaced;
    const std::string note = " (Every temporary log name was taken: the oldest log left by an\n"
                             "   earlier run, '" + replaced + "', has been replaced by this run's log.)\n";
    EXPECT_TRUE(contains(r.out, "\n " + note)) << r.out;
    EXPECT_TRUE(contains(r.out, "look at the LOG file '" + replaced + "'")) << r.out;
    // The replaced file holds this run's log; every other file is as it was.
    const std::string now = w.read(replaced);
    EXPECT_NE(now, log);
    EXPECT_TRUE(contains(now, "\n " + note)) << now;
    EXPECT_TRUE(contains(now, "(E-Error in command file input)")) << now;
    EXPECT_TRUE(contains(now, " This run ended ")) << now;
    EXPECT_EQ(w.files().size(), before.size() + 1);  // run.cmf
    for (const auto& [n, content] : before) {
      if (n != replaced) {
        EXPECT_EQ(w.read(n), content) << n;
      }
    }
    EXPECT_EQ(fs::is_symlink(w.path() / "kqx37.log"), c.odd.count("kqx37.log") &&
                                                          c.odd.at("kqx37.log").rfind("->", 0) == 0);
  }
}

TEST(KeptLogsRun, WithoutALogItMayReplaceTheRunNamesTheFilesAndStops) {
  Workdir w;
  for (const std::string& n : log_names()) w.write(n, "somebody's file " + n + "\n");
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\n  %% Unable to open a temporary log file.\n")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "\n  Every name it may have is taken: the files kqxx1.log to kqx99.log\n"
                       "  and kqxxx.log all exist, none of them being a finished log of an\n"
                       "  earlier run of this program.\n"))
      << r.out;
  EXPECT_TRUE(contains(unbroken(r.out), w.path().string())) << r.out;
  EXPECT_TRUE(contains(r.out, "Please remove those of these files that you no longer need")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Unable to open temporary log file)")) << r.out;
  EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
  EXPECT_FALSE(contains(r.out, "Cannot find new temporary file name")) << r.out;
  // Nothing was touched, nothing made.
  EXPECT_EQ(w.files().size(), 100u);
  for (const std::string& n : log_names()) EXPECT_EQ(w.read(n), "somebody's file " + n + "\n");
}

// A folder that takes no file (made immutable just before the program
// starts) gets no temporary log: the run names the file, the folder and
// the file system's reason, after one try (every other name would fail
// alike), and stops with status 1.  It had said only the code.
TEST(KeptLogsRun, AFolderThatTakesNoLogIsNamedWithItsReason) {
  Workdir w;
  w.write("run.cmf", kBadCmf);
  if (!folder_flag(w.path(), FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "no immutable folders here";
  ASSERT_TRUE(folder_flag(w.path(), FS_IMMUTABLE_FL, false));
  const Result r = run(w, {"-cmf", "run.cmf"}, QM4471_EXE, "", [&] { folder_flag(w.path(), FS_IMMUTABLE_FL, true); });
  ASSERT_TRUE(folder_flag(w.path(), FS_IMMUTABLE_FL, false));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\n %% Unable to open a temporary log file 'kqxx1.log'.\n")) << r.out;
  EXPECT_TRUE(contains(unbroken(r.out), "(It would be in the directory '" + w.path().string() + "'.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "%% The system's own error message is:\n Operation not permitted\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Unable to open temporary log file)")) << r.out;
  EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
  for (const std::string& f : w.files()) EXPECT_TRUE(f == "run.cmf" || f[0] == '.') << f;
}

// A log named on the command line that exists already is replaced only
// once the files the run reads are known (it may be one of them). A run
// that stops before then leaves it as it was and says so, naming the log
// that holds this run's lines, for "-log" and "-lon" alike.
TEST(KeptLogsRun, ANamedLogNotYetReplacedIsSaidToBeLeftAsItWas) {
  struct Row {
    const char* option;
    const char* cmf;  // the Command file named: "run.cmf" has an error, "gone.cmf" is missing
    const char* error;
  };
  const Row rows[] = {{"-log", "run.cmf", "(E-Error in command file input)"},
                      {"-lon", "run.cmf", "(E-Error in command file input)"},
                      {"-log", "gone.cmf", "(E-Unable to open Command file)"},
                      {"-lon", "gone.cmf", "(E-Unable to open Command file)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.option) + " " + row.cmf);
    Workdir w;
    w.write("run.log", "an earlier run's log\n");
    w.write("run.cmf", kBadCmf);
    const Result r = run(w, {"-cmf", row.cmf, row.option, "run.log"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(w.read("run.log"), "an earlier run's log\n");
    EXPECT_TRUE(contains(r.out, "(Log file 'run.log' was not replaced: the run\n"
                                "   stopped before the files it reads were known. Its log is the file below.)"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(Output has also been written to log file 'kqxx1.log'.)")) << r.out;
    ASSERT_TRUE(w.has("kqxx1.log")) << r.out;
    EXPECT_TRUE(contains(w.read("kqxx1.log"), row.error)) << w.read("kqxx1.log");
  }
}

// The pending named log, refused once the run knows the files it reads
// (here the data base), or deselected in the options before it is made:
// the file is left as it was.  The refused one leaves the temporary log as
// the run's log, and says so; the deselected one leaves no log, as when no
// log is chosen (deselecting it stopped the run with an internal error).
TEST(KeptLogsRun, ANamedLogRefusedOrDeselectedLeavesTheFileAsItWas) {
  {
    SCOPED_TRACE("refused");
    Workdir w;
    const std::string data = slurp(std::string(QM_EXAMPLES_DIR) + "/tiny-data.har");
    w.write("data.har", data);
    std::string cmf = no_simulation_cmf();
    const std::string base = std::string(QM_EXAMPLES_DIR) + "/tiny-data.har";
    cmf.replace(cmf.find(base), base.size(), "data.har");
    w.write("run.cmf", cmf);
    const Result r = run(w, {"-cmf", "run.cmf", "-log", "data.har"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(w.read("data.har"), data);
    EXPECT_TRUE(contains(r.out, "(Log file 'data.har' was not replaced: the run stopped\n"
                                "   before it could replace it. Its log is the file below.)"))
        << r.out;
    ASSERT_TRUE(w.has("kqxx1.log")) << r.out;
    EXPECT_TRUE(contains(w.read("kqxx1.log"), "Will not open 'data.har' as a new file")) << w.read("kqxx1.log");
  }
  for (const char* option : {"-log", "-lon"}) {
    SCOPED_TRACE(std::string("deselected ") + option);
    Workdir w;
    w.write("run.log", "an earlier run's log\n");
    w.write("run.cmf", no_simulation_cmf());
    w.write("run.sti", "-log\ncmf\nrun.cmf\n");
    const Result r = run(w, {"-sti", "run.sti", option, "run.log"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    EXPECT_EQ(w.read("run.log"), "an earlier run's log\n");
    EXPECT_TRUE(w.has("report.har"));
    for (const std::string& f : w.files()) EXPECT_NE(f.rfind("kqxx", 0), 0u) << f;
  }
}

}  // namespace
}  // namespace qm::drivertest
