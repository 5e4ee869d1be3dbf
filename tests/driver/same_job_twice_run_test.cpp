// Two simulations started at once in one folder share the temporary root
// of the extra data's versions (KQXXX.ud3 ...).  Each run marks the files
// it made as its own for as long as it runs, also while they are closed
// between steps, so the later one is refused with status 1 and no run
// deletes the other's versions: both used to fail, the one having deleted
// the other's live version (or its clean-up by name having taken it).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/unit_io.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

std::string job(const std::string& name, const std::string& shock) {
  std::string cmf = tiny_simulation_cmf("run " + name, "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
                                        "shock pop = uniform " + shock + " ;\n");
  for (const char* f : {"report", "upd", "sim"}) {
    const std::string from = std::string(" ") + f, to = " " + name + "-" + f;
    cmf.replace(cmf.find(from + (std::string(f) == "sim" ? " ;" : ".har")), from.size(), to);
  }
  return cmf;
}

// The program started on cmf in w, its streams into <name>.out.
pid_t start(const Workdir& w, const std::string& name) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(w.path().c_str()) != 0) ::_exit(126);
    const int o = ::open((name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (o < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(o, 2);
    const std::string cmf = name + ".cmf";
    ::execl(QM4471_EXE, QM4471_EXE, "-cmf", cmf.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int status_of(pid_t pid) {
  int st = 0;
  if (::waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

TEST(SameJobTwice, TheLaterRunIsRefusedAndTheOtherFinishesAsAlone) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Each run's results alone.
  std::vector<std::vector<float>> alone;
  for (const auto& [name, shock] : {std::pair{"a", "1"}, std::pair{"b", "2"}}) {
    Workdir w;
    w.write(std::string(name) + ".cmf", job(name, shock));
    const Result r = run(w, {"-cmf", std::string(name) + ".cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    alone.push_back(read_solution((w.path() / (std::string(name) + "-sim.sl4")).string()).cums);
  }
  int finished = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    Workdir w;
    w.write("a.cmf", job("a", "1"));
    w.write("b.cmf", job("b", "2"));
    const pid_t a = start(w, "a"), b = start(w, "b");
    const int sa = status_of(a), sb = status_of(b);
    int k = 0;
    for (const auto& [name, st] : {std::pair{"a", sa}, std::pair{"b", sb}}) {
      const std::string sl4 = std::string(name) + "-sim.sl4";
      EXPECT_TRUE(st == 0 || st == 1) << name << " " << st << "\n" << w.read(std::string(name) + ".out");
      if (st == 0) {
        ++finished;
        ASSERT_TRUE(w.has(sl4)) << w.read(std::string(name) + ".out");
        EXPECT_EQ(read_solution((w.path() / sl4).string()).cums, alone[static_cast<size_t>(k)]) << name;
      } else {
        EXPECT_FALSE(w.has(sl4)) << name;
      }
      ++k;
    }
    EXPECT_TRUE(sa == 0 || sb == 0) << w.read("a.out") << "\n----\n" << w.read("b.out");
  }
  EXPECT_GE(finished, 4);
}

// Unrelated jobs started at once in one folder, each with a file under its
// Command file's name for its own scratch BCV file (a BCV file it saved, or
// one a killed run left), take temporary names for it: each chooses and
// makes its own with no other choosing meanwhile.  Two of five had chosen
// one name, and the later was refused ("Will not open 'kqxx1.bcv' as a new
// file:  another run of this program is writing it now.").
TEST(SameJobTwice, UnrelatedJobsAtOnceTakeTemporaryNamesOfTheirOwn) {
  const auto johansen = [](const std::string& name) {
    std::string cmf = tiny_simulation_cmf("run " + name, "method = johansen ;\n");
    for (const char* f : {"report", "upd", "sim"}) {
      const std::string from = std::string(" ") + f, to = " " + name + "-" + f;
      cmf.replace(cmf.find(from + (std::string(f) == "sim" ? " ;" : ".har")), from.size(), to);
    }
    return cmf;
  };
  const std::vector<std::string> names = {"j1", "j2", "j3", "j4", "j5"};
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    Workdir w;
    for (const std::string& n : names) {
      w.write(n + ".cmf", johansen(n));
      w.write(n + ".bcv", "the user's\n");
    }
    std::vector<pid_t> pids;
    for (const std::string& n : names) pids.push_back(start(w, n));
    for (size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(status_of(pids[k]), 0) << names[k] << "\n" << w.read(names[k] + ".out");
      EXPECT_EQ(w.read(names[k] + ".bcv"), "the user's\n");
      EXPECT_TRUE(w.has(names[k] + "-sim.sl4")) << names[k];
    }
    for (const std::string& f : w.files()) EXPECT_EQ(f.rfind("kqxx", 0), std::string::npos) << f;
  }
}

// The folder's lock for temporary names held by a run that does not go on
// (here the test itself holds it, as a run suspended at the terminal
// would): a run there waits for it a while and then goes on without it.
TEST(SameJobTwice, AHeldLockForTemporaryNamesDelaysARunButDoesNotStopIt) {
  Workdir w;
  std::string cmf = tiny_simulation_cmf("held lock", "method = johansen ;\n");
  w.write("run.cmf", cmf);
  w.write("run.bcv", "the user's\n");  // (so that its scratch BCV file takes a temporary name)
  const int dir = ::open(w.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  ASSERT_EQ(::flock(dir, LOCK_EX | LOCK_NB), 0);
  const pid_t pid = start(w, "run");
  const int st = status_of(pid);
  ::close(dir);
  EXPECT_EQ(st, 0) << w.read("run.out");
  EXPECT_TRUE(w.has("sim.sl4"));
  EXPECT_EQ(w.read("run.bcv"), "the user's\n");
}

// A run holds the root of its intermediate versions: while another process
// of the program holds it (here a child of the test holding "KQXXX" and
// "shared" in the folder), a run there naming it, however spelt, is
// refused before it makes any version, naming the statement that gives the
// files a name of its own; with a name of its own it runs, and so does the
// first once the folder is free.  (Two runs at once with one root used to
// take each other's versions between their steps, where a run holds none,
// and the earlier, or both, failed.)
TEST(SameJobTwice, ARootInUseRefusesTheLaterRunUntilItNamesItsOwn) {
  Workdir w;
  const auto with_root = [](const std::string& statement) {
    std::string cmf = job("a", "1");
    if (!statement.empty()) cmf.insert(cmf.find("shock pop"), statement + "\n");
    return cmf;
  };
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const bool held = unitio::hold_root((w.path() / "KQXXX").string()) &&
                      unitio::hold_root((w.path() / "shared").string());
    const char c = held ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    char x = 0;
    (void)!::read(done[0], &x, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  for (const std::string& statement :
       {std::string(), std::string("intermediate extra data = ./KQXXX ;"),
        "intermediate extra data = " + (w.path() / "KQXXX").string() + " ;",
        std::string("intermediate extra data = shared ;")}) {
    SCOPED_TRACE(statement);
    w.write("a.cmf", with_root(statement));
    const Result r = run(w, {"-cmf", "a.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("**UNABLE TO OPEN NEW FILE '"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Another run of this program in this folder is using files of this name now;"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"intermediate extra data = ... ;\""), std::string::npos) << r.out;
    EXPECT_FALSE(w.has("a-sim.sl4"));
    for (const auto& e : std::filesystem::directory_iterator(w.path())) {
      const std::string f = e.path().filename().string();
      EXPECT_TRUE(f.rfind("KQXXX", 0) != 0 && f.rfind("shared", 0) != 0) << f;
    }
  }
  w.write("a.cmf", with_root("intermediate extra data = mine ;"));
  const Result own = run(w, {"-cmf", "a.cmf"});
  EXPECT_EQ(own.status, 0) << own.out;
  EXPECT_TRUE(w.has("a-sim.sl4"));
  const char x = 'x';
  EXPECT_EQ(::write(done[1], &x, 1), 1);
  EXPECT_EQ(status_of(holder), 0);
  for (const int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  w.write("a.cmf", with_root(""));
  const Result later = run(w, {"-cmf", "a.cmf"});
  EXPECT_EQ(later.status, 0) << later.out;
}

// The descriptors kept to mark the run's files are given up before the
// run's own opens go short: under a low limit of open files a run that
// needed no more than it (about 26 here) failed after its simulation,
// "Not enough file handles", its results lost.
TEST(SameJobTwice, TheMarksDoNotTakeTheDescriptorsTheRunNeeds) {
  Workdir w;
  w.write("a.cmf", job("a", "1").replace(job("a", "1").find("subintervals = 2"), 16, "subintervals = 3"));
  const Result r = run(w, {"-cmf", "a.cmf"}, QM4471_EXE, "", [] {
    const rlimit lim{34, 34};
    ::setrlimit(RLIMIT_NOFILE, &lim);
  });
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(w.has("a-sim.sl4"));
  EXPECT_TRUE(w.has("a-upd.har"));
}

}  // namespace
}  // namespace qm::drivertest
