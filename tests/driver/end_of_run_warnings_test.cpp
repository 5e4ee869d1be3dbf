// The end-of-run warnings of a simulation: the range-check warnings of the
// run are counted and reported after the advice on the equation store and
// before the run's own files are closed.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

// Population down 130 per cent over Euler 2, 4, 6 takes two extrapolated
// values below their lower bound; "warn" only reports them.
TEST(EndOfRunWarnings, RangeCheckWarningsAreCountedAfterTheStoreAdvice) {
  const std::string d = QM_EXAMPLES_DIR;
  Workdir w;
  w.write("sim.cmf",
          "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
              "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
              "solution file = sim ;\nverbal description = population down ;\n"
              "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = warn ;\n"
              + kStandardClosure +
              "rest endogenous ;\nshock pop = uniform -130 ;\n");
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t test = r.out.find("%% Test that extrapolated values of");
  const size_t advice = r.out.find("(Minimum values for successful completion seem to be:");
  const size_t count = r.out.find("%%WARNING. There have been 2 range-check warnings.");
  const size_t kinds = r.out.find("These warnings relate to the following types of values:");
  const size_t closed = r.out.rfind("(Solution file is 'sim.sl4'.)");
  ASSERT_NE(test, std::string::npos) << r.out;
  ASSERT_NE(advice, std::string::npos) << r.out;
  ASSERT_NE(count, std::string::npos) << r.out;
  ASSERT_NE(kinds, std::string::npos) << r.out;
  ASSERT_NE(closed, std::string::npos) << r.out;
  EXPECT_LT(test, advice);
  EXPECT_LT(advice, count);
  EXPECT_LT(count, kinds);
  EXPECT_LT(kinds, closed);
  const std::string after = r.out.substr(kinds, closed - kinds);
  EXPECT_NE(after.find("Extrapolated"), std::string::npos) << after;
  EXPECT_EQ(after.find("Initial"), std::string::npos) << after;
  // One subinterval without automatic accuracy: no convergence record.
  EXPECT_FALSE(contains(r.out, "convergence problems have")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
}

}  // namespace
