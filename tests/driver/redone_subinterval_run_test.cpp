// Automatic accuracy redoing subintervals, end to end on the tiny data base.
//
// A rejected subinterval is redone shorter.  Its first step is not computed
// again: the decomposition comes from the pivot work file and the right-
// hand sides from the shocked entries that the first attempt kept in the
// equations work file.  Debug option 74 switches that off, so that the
// redo computes its first step afresh; both ways must give the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// Euler 2-4-6, results under `name`, on the closure with fixed investment
// (the builders' output exogenous, the income slack endogenous: a valid
// closure, the standard one of earlier versions) whose path of accuracy
// judgements redoes subinterval 1 three times and a later one once.
std::string command_file(const std::string& name, const std::string& extra) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = " + name + "-report.har ;\nupdated file BASEDATA = " +
         name + "-upd.har ;\nsolution file = " + name +
         " ;\nverbal description = population up ;\nmethod = euler ;\nsteps = 2 4 6 ;\n"
         "exogenous pop v115 v116 v117 tm tx tradslack atr txs tms v082\n"
         "  ao ava profitslack endwslack af afe v059\n"
         "  qo(RESOURCE,AREA) qo(BUILDER,AREA) ;\n"
         "rest endogenous ;\n" +
         extra;
}

// A 10 per cent shock judged at 6 figures for every result: subinterval 1
// (of 2 to start with) is rejected three times, subinterval 3 once.
std::string strict(const std::string& more = "") {
  return "automatic accuracy = yes ;\nsubintervals = 2 ;\naccuracy figures = 6 ;\n"
         "accuracy percent = 100 ;\nshock pop = uniform 10 ;\n" +
         more;
}

struct RunOutcome {
  Result r;
  SolutionRead sln;
  std::vector<std::string> aal;  // the AAL lines without their clock times
};

RunOutcome run_named(Workdir& w, const std::string& name, const std::string& extra) {
  w.write(name + ".cmf", command_file(name, extra));
  RunOutcome x;
  x.r = run(w, {"-cmf", name + ".cmf"});
  if (w.has(name + ".sl4")) x.sln = read_solution((w.path() / (name + ".sl4")).string());
  if (w.has(name + ".aal"))
    for (std::string line : split_lines(w.read(name + ".aal"))) {
      const size_t p = line.find("percent.");
      if (p != std::string::npos) line.resize(p + 8);
      if (!line.empty()) x.aal.push_back(line);
    }
  return x;
}

// The largest difference between two sets of cumulative results, relative
// to the larger value but at least `floor`.
double worst_difference(const SolutionRead& a, const SolutionRead& b, double floor) {
  EXPECT_EQ(a.cums.size(), b.cums.size());
  double worst = 0.0;
  for (size_t i = 0; i < std::min(a.cums.size(), b.cums.size()); ++i) {
    const double x = a.cums[i], y = b.cums[i];
    worst = std::max(worst, std::fabs(x - y) / std::max({floor, std::fabs(x), std::fabs(y)}));
  }
  return worst;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(RedoneSubintervalRun, RedoneSubintervalsTakeTheirFirstStepFromTheWorkFiles) {
  Workdir w;
  const RunOutcome a = run_named(w, "kept", strict());
  ASSERT_EQ(a.r.status, 0) << a.r.out;
  const std::string& out = a.r.out;
  EXPECT_TRUE(contains(out, "Accuracy for subinterval 1 not sufficient")) << out;
  EXPECT_TRUE(contains(out, "Reducing subinterval length from 0.50000000 to 0.32900435.")) << out;
  EXPECT_EQ(count(out, "+++>  Redoing subinterval number 1."), 3u) << out;
  EXPECT_EQ(count(out, "+++>  Redoing subinterval number 3."), 1u) << out;
  EXPECT_EQ(count(out, "(Read LU decomposition from PWK file.)"), 4u) << out;
  EXPECT_FALSE(contains(out, "(E-")) << out;
  EXPECT_TRUE(contains(out, "(The program has completed without error.)")) << out;
  // Only accepted subintervals reach the AAL file: the first is the one
  // of the third redo, the last ends the simulation.
  ASSERT_FALSE(a.aal.empty());
  EXPECT_EQ(a.aal.front(), " Subinterval 1. Completed 14.245080 percent.");
  EXPECT_EQ(a.aal.back(), " Subinterval " + std::to_string(a.aal.size()) +
                              ". Completed 100.00000 percent.");
  ASSERT_TRUE(a.sln.error.empty()) << a.sln.error;
  ASSERT_FALSE(a.sln.cums.empty());

  // The same run with the redone first steps computed afresh.
  const RunOutcome b = run_named(w, "afresh", strict("debug options = 74 ;\n"));
  ASSERT_EQ(b.r.status, 0) << b.r.out;
  EXPECT_EQ(count(b.r.out, "+++>  Redoing subinterval number"), 4u) << b.r.out;
  EXPECT_FALSE(contains(b.r.out, "(Read LU decomposition from PWK file.)")) << b.r.out;
  EXPECT_EQ(a.aal, b.aal);
  ASSERT_TRUE(b.sln.error.empty()) << b.sln.error;
  EXPECT_LT(worst_difference(a.sln, b.sln, 1e-4), 2e-6);

  // Without the strict accuracy no subinterval is rejected; the results
  // agree within the 4 figures that run asks for.
  const RunOutcome c = run_named(w, "loose", "automatic accuracy = yes ;\nsubintervals = 2 ;\n"
                                      "shock pop = uniform 10 ;\n");
  ASSERT_EQ(c.r.status, 0) << c.r.out;
  EXPECT_FALSE(contains(c.r.out, "Redoing subinterval")) << c.r.out;
  ASSERT_TRUE(c.sln.error.empty()) << c.sln.error;
  EXPECT_LT(worst_difference(a.sln, c.sln, 1e-2), 1e-4);
}

// The other ways of keeping the first decomposition: without pivot reuse,
// and the other sparse family (with and without reuse).
TEST(RedoneSubintervalRun, TheRedoAgreesWithAFreshFirstStepInEveryDecompositionMode) {
  for (const std::string mode : {"NRP = yes ;\n", "M28 = yes ;\n", "M28 = yes ;\nNRP = yes ;\n"}) {
    SCOPED_TRACE(mode);
    Workdir w;
    const RunOutcome a = run_named(w, "kept", strict(mode));
    ASSERT_EQ(a.r.status, 0) << a.r.out;
    EXPECT_EQ(count(a.r.out, "(Read LU decomposition from PWK file.)"), 4u) << a.r.out;
    const RunOutcome b = run_named(w, "afresh", strict(mode + "debug options = 74 ;\n"));
    ASSERT_EQ(b.r.status, 0) << b.r.out;
    EXPECT_EQ(a.aal, b.aal);
    ASSERT_TRUE(a.sln.error.empty() && b.sln.error.empty()) << a.sln.error << b.sln.error;
    EXPECT_LT(worst_difference(a.sln, b.sln, 1e-4), 2e-6);
  }
}

// Subtotals: the redo forms the right-hand side of every subtotal column
// from the kept entries too.
TEST(RedoneSubintervalRun, SubtotalsOfARedoneSubinterval) {
  Workdir w;
  const std::string sub = "subtotal pop = population ;\n";
  const RunOutcome a = run_named(w, "kept", strict(sub));
  ASSERT_EQ(a.r.status, 0) << a.r.out;
  EXPECT_EQ(count(a.r.out, "(Read LU decomposition from PWK file.)"), 4u) << a.r.out;
  const RunOutcome b = run_named(w, "afresh", strict(sub + "debug options = 74 ;\n"));
  ASSERT_EQ(b.r.status, 0) << b.r.out;
  EXPECT_EQ(a.aal, b.aal);
  ASSERT_TRUE(a.sln.error.empty() && b.sln.error.empty()) << a.sln.error << b.sln.error;
  EXPECT_LT(worst_difference(a.sln, b.sln, 1e-4), 2e-6);
  ASSERT_EQ(a.sln.stls.size(), b.sln.stls.size());
  ASSERT_EQ(a.sln.stls.size(), 1u);
  const std::vector<float>& x = a.sln.stls[0].values;
  const std::vector<float>& y = b.sln.stls[0].values;
  ASSERT_EQ(x.size(), y.size());
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_LE(std::fabs(x[i] - y[i]), 2e-6 * std::max({1e-4, std::fabs(1.0 * x[i]), std::fabs(1.0 * y[i])}))
        << i;
}

// The Extrapolation Accuracy file keeps the report of every accepted
// subinterval and none of a rejected one.  With debug option 164 each
// column (the subtotal's, then the cumulative) has its own heading: the
// redo of subinterval 3 had cut the file back at the third heading, which
// was subinterval 2's first, losing subinterval 2.
TEST(RedoneSubintervalRun, TheExtrapolationAccuracyFileKeepsEveryAcceptedSubinterval) {
  for (const bool percolumn : {false, true}) {
    SCOPED_TRACE(percolumn ? "debug option 164" : "without debug option 164");
    Workdir w;
    const RunOutcome a = run_named(w, "xac", strict(std::string("subtotal pop = population ;\n"
                                                                "extrapolation accuracy file = yes ;\n") +
                                                    (percolumn ? "debug options = 164 ;\n" : "")));
    ASSERT_EQ(a.r.status, 0) << a.r.out;
    EXPECT_EQ(count(a.r.out, "+++>  Redoing subinterval number 3."), 1u) << a.r.out;
    ASSERT_TRUE(w.has("xac.xac"));
    const std::string xac = w.read("xac.xac");
    const size_t n = a.aal.size();
    ASSERT_GE(n, 4u);
    for (size_t k = 1; k <= n; ++k)
      EXPECT_EQ(count(xac, " for SUBINTERVAL number " + std::to_string(k) + "."), percolumn ? 2u : 1u) << k;
    EXPECT_EQ(count(xac, " for SUBINTERVAL number " + std::to_string(n + 1) + "."), 0u);
  }
}

// Subintervals that automatic accuracy accepts as they come are the fixed
// subintervals of a run without it: the first step of each subinterval
// solves with the right-hand sides its equations built.
TEST(RedoneSubintervalRun, AcceptedHalvesAreTheFixedTwoSubintervals) {
  Workdir w;
  const RunOutcome a = run_named(w, "auto", "automatic accuracy = yes ;\nsubintervals = 2 ;\n"
                                     "shock pop = uniform 1 ;\n");
  ASSERT_EQ(a.r.status, 0) << a.r.out;
  EXPECT_FALSE(contains(a.r.out, "Redoing subinterval")) << a.r.out;
  EXPECT_FALSE(contains(a.r.out, "Variation in endogenous values")) << a.r.out;
  ASSERT_EQ(a.aal.size(), 2u);
  EXPECT_EQ(a.aal[0], " Subinterval 1. Completed 50.000000 percent.");
  const RunOutcome f = run_named(w, "fixed", "subintervals = 2 ;\nshock pop = uniform 1 ;\n");
  ASSERT_EQ(f.r.status, 0) << f.r.out;
  ASSERT_TRUE(a.sln.error.empty() && f.sln.error.empty()) << a.sln.error << f.sln.error;
  EXPECT_LT(worst_difference(a.sln, f.sln, 1e-4), 1e-6);
}

}  // namespace
