// What a simulation that fails before it writes any result leaves behind:
// the log and the Display file, never an empty updated data file, an
// empty new REPORT data file or a work file under the names the run
// claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The bundled simulation Command file, its input files named absolutely,
// with the line beginning `from` replaced by `to`.
std::string simulation_cmf(const std::string& from, const std::string& to) {
  std::ifstream in(std::string(QM_EXAMPLES_DIR) + "/tiny-sim.cmf");
  const std::string d = QM_EXAMPLES_DIR;
  std::string text, line;
  bool replaced = false;
  while (std::getline(in, line)) {
    if (line.rfind(from, 0) == 0) {
      line = to;
      replaced = true;
    }
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) {
      const size_t at = line.find(f);
      if (at != std::string::npos && line.rfind("file", 0) == 0)
        line = line.substr(0, at) + d + "/" + line.substr(at);
    }
    text += line + "\n";
  }
  EXPECT_TRUE(replaced) << from;
  return text;
}

TEST(FailedRunFiles, AnEarlyFailureLeavesOnlyTheFilesMeantToStay) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      // v100 is endogenous: the run stops at the shocks.
      {"shock of an endogenous variable", "shock pop", "shock v100 = uniform 1 ;"},
      // Far too few exogenous variables: the run stops at the closure.
      {"invalid closure", "exogenous pop", "exogenous pop ;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::string cmf = simulation_cmf(c.from, c.to);
    if (std::string(c.what) == "invalid closure") {
      // The continuation lines of the exogenous statement go with it.
      const size_t at = cmf.find("exogenous pop ;\n") + 16;
      cmf.erase(at, cmf.find("rest endogenous") - at);
    }
    w.write("run.cmf", cmf);
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
    std::vector<std::string> left = w.files();
    std::sort(left.begin(), left.end());
    // The REPORT file, which none of the model's writes reached, goes too.
    const std::vector<std::string> kept = {"run.cmf", "tiny-sim-display.txt", "tiny-sim.log"};
    EXPECT_EQ(left, kept) << r.out;
    EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
    EXPECT_FALSE(w.has("tiny-sim.swk"));
  }
}

// The names of the directory's intermediate updated versions (".ud3" to
// ".ud9").
std::vector<std::string> intermediate_files(const Workdir& w) {
  std::vector<std::string> v;
  for (const std::string& f : w.files()) {
    const size_t n = f.size();
    if (n > 4 && f.compare(n - 4, 3, ".ud") == 0 && f[n - 1] >= '3' && f[n - 1] <= '9')
      v.push_back(f);
  }
  return v;
}

// A simulation over two subintervals, with three solutions extrapolated,
// writes intermediate versions between them.  Whether it ends well or
// not, none is left behind, and a second run in the same directory is
// not stopped by the first one's files: it ends as the first did.
TEST(FailedRunFiles, TwoSubintervalsLeaveNoIntermediateVersionForTheNextRun) {
  Workdir w;
  w.write("run.cmf", simulation_cmf("log file", "log file = tiny-sim.log ;\nsubintervals = 2 ;"));
  const Result first = run(w, {"-cmf", "run.cmf"});
  if (first.status != 0) {
    EXPECT_TRUE(contains(first.out, "(The program terminated with an error.)")) << first.out;
    // The run got as far as writing the first subinterval's end version.
    EXPECT_TRUE(contains(first.out, "(Beginning the update after the extrapolation.)")) << first.out;
  }
  EXPECT_EQ(intermediate_files(w), std::vector<std::string>{}) << first.out;
  const Result second = run(w, {"-cmf", "run.cmf"});
  EXPECT_FALSE(contains(second.out, "Unable to open one of the intermediate update files."))
      << second.out;
  EXPECT_EQ(second.status, first.status) << second.out;
  EXPECT_EQ(intermediate_files(w), std::vector<std::string>{}) << second.out;
}

// A file already standing under an intermediate name is not the run's:
// the run refuses it, naming it, and leaves it as it was, with nothing of
// its own behind.
TEST(FailedRunFiles, AnIntermediateNameAlreadyTakenIsRefusedAndNamed) {
  Workdir w;
  w.write("run.cmf", simulation_cmf("log file", "log file = tiny-sim.log ;\nsubintervals = 2 ;"));
  w.write("tiny-sim-data-upd.ud8", "left by someone");
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "**UNABLE TO OPEN NEW FILE 'tiny-sim-data-upd.ud8'.")) << r.out;
  EXPECT_TRUE(contains(r.out, "A file of this name exists already")) << r.out;
  EXPECT_TRUE(contains(r.out, "Unable to open one of the intermediate update files.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
  EXPECT_EQ(w.read("tiny-sim-data-upd.ud8"), "left by someone");
  EXPECT_EQ(intermediate_files(w), std::vector<std::string>{"tiny-sim-data-upd.ud8"});
  EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
}

}  // namespace
}  // namespace qm::drivertest
