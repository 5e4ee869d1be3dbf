// Whole runs of the tiny data base with the standard closure in the
// combinations of method, step counts and options that take the run down
// paths of their own: Gragg with one step, automatic accuracy redoing a
// subinterval whose first solution has one step, a singular later step
// under automatic accuracy, the echo of the backsolves and updates, and
// scaled equations with their LU file.  Each run is judged by what it
// wrote: its Solution file, its LU file, its Equations file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "lu_file_reader.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"
#include "solve/singular_hook.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

// A simulation of the tiny data base, its files under `name`, with the
// standard closure (or the closure the statements take from a file) and
// the statements (method, steps, shocks, options).
std::string tiny_cmf(const std::string& name, const std::string& statements,
                     bool closure = true) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = " + name + "-report.har ;\nupdated file BASEDATA = " +
         name + "-upd.har ;\nsolution file = " + name +
         " ;\nverbal description = population up ;\n" +
         (closure ? kStandardClosure + "rest endogenous ;\n" : "") + statements;
}

struct SimRun {
  Result r;
  SolutionRead sln;
};

SolutionRead solution_of(const Workdir& w, const std::string& name) {
  if (!w.has(name + ".sl4")) {
    SolutionRead none;
    none.error = "no Solution file";
    return none;
  }
  return read_solution((w.path() / (name + ".sl4")).string());
}

SimRun simulate(const Workdir& w, const std::string& name, const std::string& statements,
                bool closure = true) {
  w.write(name + ".cmf", tiny_cmf(name, statements, closure));
  SimRun x;
  x.r = run(w, {"-cmf", name + ".cmf"});
  x.sln = solution_of(w, name);
  return x;
}

void expect_completed(const SimRun& x) {
  EXPECT_EQ(x.r.status, 0) << x.r.out;
  EXPECT_TRUE(contains(x.r.out, "(The program has completed without error.)")) << x.r.out;
  EXPECT_FALSE(contains(x.r.out, "An internal error has occurred")) << x.r.out;
  EXPECT_EQ(x.sln.error, "");
  EXPECT_FALSE(x.sln.cums.empty());
}

// The largest difference between two sets of cumulative results, relative
// to the largest result of the second.
double difference(const SolutionRead& a, const SolutionRead& b) {
  EXPECT_EQ(a.cums.size(), b.cums.size());
  double worst = 0.0, big = 0.0;
  for (size_t i = 0; i < std::min(a.cums.size(), b.cums.size()); ++i) {
    worst = std::max(worst, std::fabs(static_cast<double>(a.cums[i]) - b.cums[i]));
    big = std::max(big, std::fabs(static_cast<double>(b.cums[i])));
  }
  return big > 0.0 ? worst / big : worst;
}

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

const std::string kShock1 = "shock pop = uniform 1 ;\n";

// Gragg's method with one step has two passes (its extra step).  The run
// goes to its end, and its results are those of the other methods: its
// extra step starts from the levels the first step reached, so it is of
// the second order, much nearer the extrapolated Euler 2-4-6 results than
// Johansen's.
TEST(OptionPathsRun, GraggWithOneStepRunsToTheEndAndAgreesWithTheOtherMethods) {
  Workdir w;
  const SimRun gragg = simulate(w, "gragg1", "method = gragg ;\nsteps = 1 ;\n" + kShock1);
  expect_completed(gragg);
  EXPECT_FALSE(contains(gragg.r.out, "E-AFN problem")) << gragg.r.out;
  EXPECT_TRUE(w.has("gragg1-upd.har"));
  const SimRun euler = simulate(w, "euler246", "method = euler ;\nsteps = 2 4 6 ;\n" + kShock1);
  expect_completed(euler);
  const SimRun johansen = simulate(w, "johansen", "method = johansen ;\n" + kShock1);
  expect_completed(johansen);
  const double g = difference(gragg.sln, euler.sln), j = difference(johansen.sln, euler.sln);
  EXPECT_LT(g, 2e-5);
  EXPECT_GT(j, 100 * g);
}

// Automatic accuracy strict enough to redo subinterval 1 twice, with a
// first solution of one step and one subinterval to begin with: the redone
// first step (taken over from the first attempt) still writes its updated
// extra data as a step of a subinterval that is no longer the last, and the
// first-step decomposition kept for the redos survives the first redo.
// The run ends with the results of the same run without pivot reuse.
TEST(OptionPathsRun, RedoneSubintervalsWithAFirstSolutionOfOneStep) {
  const std::string acc =
      "method = euler ;\nsteps = 1 2 3 ;\nsubintervals = 1 ;\nautomatic accuracy = yes ;\n"
      "accuracy figures = 4 ;\naccuracy percent = 95 ;\nshock pop = uniform 100 ;\n";
  Workdir w;
  const SimRun reuse = simulate(w, "reuse", acc);
  expect_completed(reuse);
  EXPECT_EQ(occurrences(reuse.r.out, "+++>  Redoing subinterval number 1."), 2) << reuse.r.out;
  EXPECT_TRUE(w.has("reuse-upd.har"));
  const SimRun fresh = simulate(w, "fresh", acc + "NRP = yes ;\n");
  expect_completed(fresh);
  EXPECT_EQ(occurrences(fresh.r.out, "+++>  Redoing subinterval number 1."), 2) << fresh.r.out;
  EXPECT_LT(difference(reuse.sln, fresh.sln), 1e-5);
}

// A left-hand side found singular at a later step under automatic accuracy
// (the solve's outcome made so at the first step 2 of the run: in the first
// solution of 2 steps, or in the second solution when the first has one
// step, after the first solution's updated versions were written): the
// subinterval is redone shorter and the run ends with the results of the
// run that met no singularity.  Without automatic accuracy the same
// singularity ends the run.
TEST(OptionPathsRun, ASingularLaterStepUnderAutomaticAccuracyRedoesTheSubinterval) {
  const auto singular_step_2 = [] { qm::solve_hook::make_singular(2, 1); };
  for (const char* steps : {"2 4 6", "1 2 3"}) {
    SCOPED_TRACE(steps);
    const std::string euler =
        "method = euler ;\nsteps = " + std::string(steps) + " ;\n" + kShock1;
    const std::string acc = "automatic accuracy = yes ;\n" + euler;
    Workdir w;
    w.write("plain.cmf", tiny_cmf("plain", acc));
    const Result plain = run(w, {"-cmf", "plain.cmf"});
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_FALSE(contains(plain.out, "Redoing subinterval")) << plain.out;

    w.write("singular.cmf", tiny_cmf("singular", acc));
    const Result r = run_in_child(w, {"-cmf", "singular.cmf"}, singular_step_2);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "Left-hand-side matrix is NUMERICALLY singular.")) << r.out;
    EXPECT_TRUE(contains(r.out, "(Will redo this subinterval to try to avoid this singularity.)"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "+++>  Redoing subinterval number 1.")) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    const SolutionRead got = solution_of(w, "singular");
    ASSERT_EQ(got.error, "");
    EXPECT_LT(difference(got, solution_of(w, "plain")), 1e-4);
    EXPECT_TRUE(w.has("singular-upd.har"));

    w.write("stop.cmf", tiny_cmf("stop", euler));
    const Result stop = run_in_child(w, {"-cmf", "stop.cmf"}, singular_step_2);
    EXPECT_EQ(stop.status, 1) << stop.out;
    EXPECT_TRUE(contains(stop.out, "(E-LHS numerically singular)")) << stop.out;
    EXPECT_FALSE(contains(stop.out, "Will redo this subinterval")) << stop.out;
    EXPECT_FALSE(w.has("stop.sl4"));
  }
}

// The backsolves and the updates echo their progress in the first step of
// the first subinterval; with "EAA = yes ;" in every step.
TEST(OptionPathsRun, BacksolvesAndUpdatesEchoAsTheStepsEchoSays) {
  struct Case {
    const char* what;
    std::string statement;
    int steps_echoed;
  };
  const Case cases[] = {
      {"default", "", 1},
      // Two subintervals of 2 + 4 + 6 steps.
      {"echo all activity", "EAA = yes ;\n", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const SimRun x = simulate(w, "echo",
                              "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n" + kShock1 +
                                  c.statement);
    expect_completed(x);
    EXPECT_EQ(occurrences(x.r.out, " Backsolving for variable 'qpm' using equation 'PHHLDAGRIMP'"),
              c.steps_echoed)
        << x.r.out;
    EXPECT_EQ(occurrences(x.r.out, " Update of 'URATIO'"), c.steps_echoed) << x.r.out;
    EXPECT_EQ(occurrences(x.r.out, " Update of 'VFM'"), 2 * c.steps_echoed) << x.r.out;
  }
}

bool all_ones(const std::vector<float>& v) {
  return std::all_of(v.begin(), v.end(), [](float x) { return x == 1.0f; });
}

// "scale equations = yes ;": the equations are scaled (the factors listed
// under debug options 72 and 73, kept in the new LU file's "SCAL" section),
// the solution differs from the unscaled one in its last figures and
// satisfies the equations of the run's Equations file as well, and a later
// run from the LU file scales as the file says and gives the same results.
TEST(OptionPathsRun, ScaledEquationsAreScaledKeptInTheLuFileAndUsedFromIt) {
  qm::ErrText err;
  qm::instance::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  const std::string johansen = "method = johansen ;\n" + kShock1;
  Workdir w;
  const SimRun plain = simulate(w, "plain", johansen + "equations file = plain ;\n");
  expect_completed(plain);
  const SimRun scaled =
      simulate(w, "scaled",
               johansen + "scale equations = yes ;\nequations file = scaled ;\n"
                          "BCV file = scaled ;\nsave LU file scaled ;\ndebug options = 72 73 ;\n");
  expect_completed(scaled);
  for (const char* line : {"(The equations will be scaled before solving.)", "RSCAL values:",
                           "CSCAL values:", " [Equation row scalings vary from",
                           " [Equation column scalings vary from"})
    EXPECT_TRUE(contains(scaled.r.out, line)) << line << "\n" << scaled.r.out;
  EXPECT_FALSE(contains(plain.r.out, "RSCAL values:")) << plain.r.out;

  const LuScaling lu = lu_scaling((w.path() / "scaled.lu4").string());
  ASSERT_EQ(lu.error, "");
  ASSERT_TRUE(lu.found);
  EXPECT_EQ(lu.rows.size(), 197u);
  EXPECT_EQ(lu.cols.size(), 197u);
  EXPECT_FALSE(all_ones(lu.rows));
  EXPECT_FALSE(all_ones(lu.cols));

  // Another solution of the same system, equally accurate.
  EXPECT_NE(scaled.sln.cums, plain.sln.cums);
  EXPECT_LT(difference(scaled.sln, plain.sln), 1e-5);
  for (const char* name : {"plain", "scaled"}) {
    SCOPED_TRACE(name);
    const std::string root = (w.path() / name).string();
    const EquationsMatrix m = read_equations_matrix(root + ".eq4", err);
    const std::vector<double> x = tiny_standard_columns(
        m, solution_of(w, name).cums, std::string(QM_EXAMPLES_DIR) + "/tiny-sets.har", err);
    ASSERT_EQ(x.size(), 304u);
    expect_equations_satisfied(m, x);
  }

  Workdir later;
  for (const char* f : {"scaled.eq4", "scaled.bcv", "scaled.lu4"})
    fs::copy_file(w.path() / f, later.path() / f);
  // The closure comes from the LU file.
  const SimRun again = simulate(
      later, "again", "use equations file scaled ;\nuse LU file scaled ;\n" + johansen, false);
  expect_completed(again);
  for (const char* line : {"(Will scale the equations since this was done when producing the LU "
                           "file.)",
                           "  (Old LU decomposition read.)", "  (Equations are scaled.)"})
    EXPECT_TRUE(contains(again.r.out, line)) << line << "\n" << again.r.out;
  EXPECT_EQ(again.sln.cums, scaled.sln.cums);
}

}  // namespace
