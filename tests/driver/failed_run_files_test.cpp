// What a simulation that fails before it writes any result leaves behind:
// the log, the Display file and the new REPORT data file, never an empty
// updated data file or a work file under the names the run claimed.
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
    const std::vector<std::string> kept = {"run.cmf", "tiny-sim-display.txt", "tiny-sim-report.har",
                                           "tiny-sim.log"};
    EXPECT_EQ(left, kept) << r.out;
    EXPECT_FALSE(w.has("tiny-sim-data-upd.har"));
    EXPECT_FALSE(w.has("tiny-sim.swk"));
  }
}

}  // namespace
}  // namespace qm::drivertest
