// A closure of the tiny case that leaves the left-hand side structurally
// singular: the standard closure with pp exogenous in place of endwslack
// (the same count of exogenous components; the structural rank drops by
// one).  Without the option the run stops at the first step with the
// advice; with "structurally singular solve modified equations = yes" the
// step solve replaces the unusable equation, the run becomes one Euler
// step of one solution (the Euler 2-4-6 of the Command file dropped), its
// results and updated data are written, and it ends with "E-LHS
// Structurally Singular" and exit status 1.
#include <gtest/gtest.h>

#include <string>

#include "file_output.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

std::string singular_cmf(const std::string& extra) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\n"
         "file REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = a singular closure ;\n"
         "method = euler ;\nsteps = 2 4 6 ;\n"
         "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082\n"
         "  ao ava profitslack pp af afe v059\n"
         "  qo(RESOURCE,AREA) ;\n"
         "rest endogenous ;\nshock pop = uniform 1 ;\n" +
         extra;
}

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(SingularClosureRun, WithoutTheOptionTheFirstStepStopsWithTheAdvice) {
  Workdir w;
  w.write("sim.cmf", singular_cmf(""));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Structural rank is 196. Hence rank deficiency is 1.")) << r.out;
  EXPECT_TRUE(contains(r.out, R"("structurally singular solve modified equations = yes ;")"));
  EXPECT_TRUE(contains(r.out, "(E-LHS structurally singular)"));
  EXPECT_FALSE(contains(r.out, "Have modified the"));
  EXPECT_FALSE(contains(r.out, "Beginning the backsolve"));
}

TEST(SingularClosureRun, ModifiedEquationsMakeTheRunOneEulerStepAndEndItWithTheError) {
  Workdir w;
  w.write("sim.cmf", singular_cmf("structurally singular solve modified equations = yes ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Structural rank is 196. Hence rank deficiency is 1.")) << r.out;
  EXPECT_TRUE(contains(r.out, "Have modified the 1 equations above and will now"));
  // One solution of one step: the first step's solve covers no other
  // solution, and no second pass or extrapolation follows.
  EXPECT_TRUE(contains(r.out, "(Cumulative solution obtained.)"));
  EXPECT_FALSE(contains(r.out, "(Second cumulative solution obtained.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Beginning the backsolve after pass 1 of this 1-pass calculation.)"));
  EXPECT_TRUE(contains(r.out, "(Beginning the update after pass 1 of this 1-pass calculation.)"));
  EXPECT_FALSE(contains(r.out, "Beginning pass number 2"));
  EXPECT_FALSE(contains(r.out, "Beginning the extrapolation"));
  EXPECT_EQ(occurrences(r.out, "(Calculating the LU decomposition.)"), 2);  // singular, modified
  EXPECT_TRUE(contains(r.out, "(Final solution written to Solution file.)"));
  EXPECT_TRUE(contains(r.out, "LHS Matrix was structurally singular and have"));
  EXPECT_TRUE(contains(r.out, "(E-LHS Structurally Singular)"));
  EXPECT_TRUE(w.has("sim.sl4"));
  EXPECT_TRUE(w.has("upd.har"));
}

// The modified equation sets the variable it was given to zero, also where
// the equation it replaces held a shocked term: the solve's columns kept
// that term, and the variable got a value from the removed equation. Here
// the regional incomes' equation of zone01 is left with the Walras slack
// v119 (u and v109 exogenous, the shock to pop in the equation).
TEST(SingularClosureRun, TheModifiedEquationSetsItsVariableToZero) {
  std::string cmf = singular_cmf("structurally singular solve modified equations = yes ;\n"
                                 "swap v109 = v115(\"zone01\") ;\nswap v113 = u ;\n");
  cmf.replace(cmf.find(" pp "), 4, " endwslack ");
  const std::string euler = "method = euler ;\nsteps = 2 4 6 ;\n";
  cmf.replace(cmf.find(euler), euler.size(), "method = johansen ;\n");
  Workdir w;
  w.write("sim.cmf", cmf);
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "to solve for variable \"v119\".")) << r.out;
  EXPECT_TRUE(contains(r.out, "Equation \"EVREG(\"zone01\")\" would not be used.")) << r.out;
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.where.count("v119"), 1u);
  EXPECT_EQ(s.cums.at(s.where.at("v119").at(1)), 0.0f);
}

}  // namespace
}  // namespace qm::drivertest
