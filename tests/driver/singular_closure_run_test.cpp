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

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The standard closure with u and v109 exogenous in place of v113 and
// v115("zone01"): the regional incomes' equation of zone01 is left with the
// Walras slack v119, and the shock to pop is in that equation.
std::string walras_cmf(const std::string& method) {
  std::string cmf = singular_cmf("structurally singular solve modified equations = yes ;\n"
                                 "swap v109 = v115(\"zone01\") ;\nswap v113 = u ;\n" + method);
  cmf.replace(cmf.find(" pp "), 4, " endwslack ");
  const std::string euler = "method = euler ;\nsteps = 2 4 6 ;\n";
  cmf.erase(cmf.find(euler), euler.size());
  return cmf;
}

// The modified system is one Euler step of the whole shock, whatever the
// run planned: every plan gives the results of Johansen's method, and the
// modified equation sets its variable to zero. The first step had its
// share of the shock only (a half with Euler 2-4-6, a sixth over three
// subintervals), and the modified equation's variable took the removed
// equation's shocked term (0.35).
TEST(SingularClosureRun, TheModifiedSystemIsSolvedForTheWholeShock) {
  struct Case {
    const char* what;
    const char* method;
    bool same_bits;  // the right-hand sides summed in the same order as Johansen's
  };
  const Case cases[] = {
      {"johansen", "method = johansen ;\n", true},
      {"euler 2 4 6", "method = euler ;\nsteps = 2 4 6 ;\n", true},
      {"euler 2 4 6, three subintervals", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\n", true},
      {"gragg 2 4 6", "method = gragg ;\nsteps = 2 4 6 ;\n", true},
      {"automatic accuracy", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nautomatic accuracy = yes ;\n",
       true},
      // The step that writes the Equations file has every column in the
      // store: the solve forms the right-hand sides itself.
      {"euler 2 4 6 writing an Equations file", "method = euler ;\nsteps = 2 4 6 ;\nequations file = eqs ;\n", false},
  };
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  std::vector<float> johansen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("sim.cmf", walras_cmf(c.method));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "to solve for variable \"v119\".")) << r.out;
    EXPECT_TRUE(contains(r.out, "Equation \"EVREG(\"zone01\")\" would not be used.")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-LHS Structurally Singular)")) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.where.count("v119"), 1u);
    EXPECT_EQ(s.cums.at(s.where.at("v119").at(1)), 0.0f);
    if (johansen.empty()) {
      johansen = s.cums;
      continue;
    }
    ASSERT_EQ(s.cums.size(), johansen.size());
    for (size_t i = 0; i < johansen.size(); ++i) {
      if (c.same_bits) {
        EXPECT_EQ(s.cums[i], johansen[i]) << i;
      } else {
        EXPECT_NEAR(s.cums[i], johansen[i], 1e-5 * std::max(1.0f, std::fabs(johansen[i]))) << i;
      }
    }
  }
}

// The LU file a modified run was asked to save would hold the modified
// system's factors, which a later run took for its own LHS's (exit 0, other
// results): it is deleted, and said so.
TEST(SingularClosureRun, AModifiedRunSavesNoLuFile) {
  for (const char* method : {"method = johansen ;\n", "method = euler ;\nsteps = 2 4 6 ;\n"}) {
    SCOPED_TRACE(method);
    Workdir w;
    w.write("sim.cmf", walras_cmf(std::string(method) + "save LU file sing ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(New LU file 'sing.lu4' has been deleted:\n"
                                "   its factors would be those of the modified equations.)"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-LHS Structurally Singular)")) << r.out;
    EXPECT_FALSE(contains(r.out, "E-SAVELU")) << r.out;
    EXPECT_FALSE(w.has("sing.lu4"));
    EXPECT_TRUE(w.has("sim.sl4"));
  }
}

// A modified run is one solution, and keeps no solutions' versions with
// "SUP = all|last", as a run planned with one keeps none: the version 5 of
// the formula(initial) data was kept beside the file (fi.ud5) and stopped
// the next multi-step run in the folder at its set-up.
TEST(SingularClosureRun, AModifiedRunKeepsNoSolutionsVersions) {
  for (const char* sup : {"SUP = all ;\n", "SUP = last ;\n"}) {
    SCOPED_TRACE(sup);
    Workdir w;
    const std::string fi = "sui = yes ;\nupdated formula initial data = fi.har ;\n";
    w.write("sim.cmf", walras_cmf("method = euler ;\nsteps = 2 4 6 ;\n" + std::string(sup) + fi));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-LHS Structurally Singular)")) << r.out;
    EXPECT_TRUE(w.has("fi.har"));
    for (const char* version : {"fi.ud5", "fi.ud6", "fi.ud7", "upd.ud5", "upd.ud6", "upd.ud7"})
      EXPECT_FALSE(w.has(version)) << version;
    // The next run in the folder, not singular, finds nothing in its way.
    std::string next_cmf = singular_cmf(fi);
    next_cmf.replace(next_cmf.find(" pp "), 4, " endwslack ");
    w.write("next.cmf", next_cmf);
    const Result next = run(w, {"-cmf", "next.cmf"});
    EXPECT_EQ(next.status, 0) << next.out;
  }
}

// A modified run is one Euler step, not extrapolated: its Extrapolation
// Accuracy file held its heading alone and was kept as a result (the
// closing raised an internal error once the file was no longer marked
// complete).  It is deleted, and said so.
TEST(SingularClosureRun, AModifiedRunKeepsNoExtrapolationAccuracyFile) {
  Workdir w;
  w.write("sim.cmf", walras_cmf("method = gragg ;\nsteps = 2 4 6 ;\nextrapolation accuracy file = yes ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-LHS Structurally Singular)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Deleted Extrapolation accuracy file (no extrapolated results) 'sim.xac'.)")) << r.out;
  EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
  EXPECT_FALSE(w.has("sim.xac"));
  EXPECT_TRUE(w.has("sim.sl4"));
}

// With a closure that is not singular the option changes nothing that is
// written (the right-hand sides of the shocks taken whole are made beside
// the step's own, in every such run), also with subtotals, subintervals and
// a shock that takes a levels value to zero.
TEST(SingularClosureRun, TheOptionChangesNothingInARunThatIsNotSingular) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  std::vector<float> results[2];
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option ? "with the option" : "without it");
    std::string cmf = singular_cmf(option ? "structurally singular solve modified equations = yes ;\n" : "");
    cmf.replace(cmf.find(" pp "), 4, " endwslack ");
    cmf.replace(cmf.find("uniform 1 ;"), 11, "uniform -100 ;\nsubtotal pop = population ;\nsubintervals = 2 ;");
    Workdir w;
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.stls.size(), 1u);
    results[option ? 1 : 0] = s.cums;
    results[option ? 1 : 0].insert(results[option ? 1 : 0].end(), s.stls[0].values.begin(), s.stls[0].values.end());
  }
  EXPECT_EQ(results[0], results[1]);
}

}  // namespace
}  // namespace qm::drivertest
