// The first step of every subinterval under automatic accuracy, tried as a
// modeller meets it: its right-hand sides are those the equation routines
// formed, so a run whose two halves are accepted gives the results of the
// same run with "subintervals = 2", bit for bit, with no warning about the
// variation between passes; and a subinterval that is rejected is redone
// from its start, its first step computed again (as debug option 74 asks),
// so the run ends well.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// The example simulation of the tiny data base with the shock and the
// further statements (Euler 2-4-6).
std::string cmf(const std::string& shock, const std::string& more) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = automatic accuracy ;\n"
         "method = euler ;\nsteps = 2 4 6 ;\n"
         + kStandardClosure +
         "rest endogenous ;\nshock pop = uniform " +
         shock + " ;\n" + more;
}

struct Sim {
  Result r;
  SolutionRead sln;
};

Sim simulate(const std::string& text) {
  Workdir w;
  w.write("sim.cmf", text);
  Sim s;
  s.r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(s.r.status, 0) << s.r.out;
  EXPECT_TRUE(contains(s.r.out, "(The program has completed without error.)")) << s.r.out;
  if (w.has("sim.sl4")) s.sln = read_solution((w.path() / "sim.sl4").string());
  return s;
}

void expect_same(const Sim& a, const Sim& b) {
  ASSERT_EQ(a.sln.error, "");
  ASSERT_EQ(b.sln.error, "");
  ASSERT_FALSE(a.sln.cums.empty());
  EXPECT_EQ(a.sln.cums, b.sln.cums);
}

TEST(AutomaticAccuracySteps, TwoAcceptedHalvesGiveTheResultsOfTwoSubintervals) {
  const Sim fixed = simulate(cmf("1", "subintervals = 2 ;\n"));
  const Sim automatic = simulate(cmf("1", "automatic accuracy = yes ;\n"));
  EXPECT_TRUE(contains(automatic.r.out, "(Automatic accuracy testing will be done.)"));
  EXPECT_FALSE(contains(automatic.r.out, "Redoing subinterval")) << automatic.r.out;
  EXPECT_FALSE(contains(automatic.r.out, "Variation in endogenous values")) << automatic.r.out;
  expect_same(fixed, automatic);
}

// A shock of 60 per cent with 6 figures asked for: the first half is
// rejected and redone shorter.
TEST(AutomaticAccuracySteps, ARejectedSubintervalIsRedoneFromItsStart) {
  const std::string accuracy = "automatic accuracy = yes ;\naccuracy figures = 6 ;\n";
  const Sim redone = simulate(cmf("60", accuracy));
  EXPECT_TRUE(contains(redone.r.out, "+++>  Redoing subinterval number 1.")) << redone.r.out;
  EXPECT_TRUE(contains(redone.r.out, "(Now have completed the whole simulation.)")) << redone.r.out;
  const Sim recomputed = simulate(cmf("60", accuracy + "debug options = 74 ;\n"));
  expect_same(recomputed, redone);
}

}  // namespace
