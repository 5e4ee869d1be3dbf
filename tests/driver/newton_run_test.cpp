// The pass heading in whole runs: the headings of a run without
// simulation, Newton's method refused with Gragg's method at the
// preliminary heading, and Newton questions in a Command-file run without
// answers ending with the input error instead of waiting.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The bundled simulation Command file with its method line replaced.
std::string simulation_cmf(const std::string& method_lines) {
  std::ifstream in(std::string(QM_EXAMPLES_DIR) + "/tiny-sim.cmf");
  std::string text, line;
  const std::string d = QM_EXAMPLES_DIR;
  while (std::getline(in, line)) {
    if (line.rfind("method = ", 0) == 0) {
      text += method_lines;
      continue;
    }
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) {
      const size_t at = line.find(f);
      if (at != std::string::npos && line.rfind("file", 0) == 0)
        line = line.substr(0, at) + d + "/" + line.substr(at);
    }
    text += line + "\n";
  }
  return text;
}

TEST(PassHeadingRun, RunWithoutSimulationHeadsItsPasses) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " --->  Beginning the preliminary pass (aimed at sets and subsets)."))
      << r.out;
  EXPECT_TRUE(contains(r.out, " --->  Beginning the reads, formulas (etc)."));
}

TEST(PassHeadingRun, NewtonWithGraggStopsAtThePreliminaryHeading) {
  Workdir w;
  w.write("run.cmf", simulation_cmf("method = gragg ;\nNWT = yes ;\n"));
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, " For Newton solution, you must select Euler's method.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E - Newton solution needs Euler method)"));
}

TEST(PassHeadingRun, NewtonQuestionsWithoutAnswersEndTheRun) {
  Workdir w;
  w.write("run.cmf", simulation_cmf("method = euler ;\nNWT = yes ;\n"));
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "    add a Newton correction to the usual shocks  [c], or")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ZVNEWT)"));
}

}  // namespace
}  // namespace qm::drivertest
