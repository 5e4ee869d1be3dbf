// The subtotals as the main program sets them up: the count at set-up,
// shown with debug option 81, on the bundled data base, and their blocks on
// the Solution file of an extrapolated Euler run.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

TEST(SubtotalsRun, TwoSubtotalStatementsAreCountedAtSetUp) {
  Workdir w;
  const std::string d = QM_EXAMPLES_DIR;
  w.write("sim.cmf", "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
                         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
                         "solution file = sim ;\n"
                         "verbal description = two subtotals ;\nmethod = euler ;\nsteps = 2 4 6 ;\n"
                         + kStandardClosure +
                         "rest endogenous ;\nshock pop = uniform 1 ;\n"
                         "debug options = 81 ;\nsubtotal pop = population ;\n"
                         "subtotal tm tx = taxes ;\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_TRUE(contains(r.out, "\n  NSUBTO=2\n")) << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  // The subtotal work file is scratch: the end of the run deletes it, once
  // its definitions (with their descriptions) are on the Solution file.
  EXPECT_FALSE(w.has("sim.sbt")) << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::string sln = w.read("sim.sl4");
  EXPECT_NE(sln.find("population"), std::string::npos);
  EXPECT_NE(sln.find("taxes"), std::string::npos);
  // The Solution file holds each subtotal's block before the cumulative one.
  const size_t stls = sln.find("STLS"), cums = sln.find("CUMS");
  EXPECT_NE(stls, std::string::npos);
  EXPECT_NE(cums, std::string::npos);
  EXPECT_LT(stls, cums);
  EXPECT_TRUE(contains(r.out, "Subtotal 2 written to Solution file,")) << r.out;
}

}  // namespace
