// A data base in very small units: every flow of a generated case times a
// power of two (exactly), its parameters as they are.  The LU decomposition
// of a step of Euler's method over two subintervals solved its equations
// wrong in the first figure, and the equations' residual tests (which test
// no row whose terms sum to less than 1e-5) said nothing: the run ended
// with status 0 and no warning.  The solve's backward errors warn: with the
// refinement, those of the solution it keeps; without it, the first
// solve's.  A small Harwell parameter (whose factors' growth gives good
// first solves large backward errors) had silenced the warning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "file_output.hpp"
#include "generated_case.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace inst = qm::instance;

constexpr const char* kWarning = "WARNING. The LU decomposition may be inaccurate:  the backward error of its ";

struct UnitsCase {
  const char* casename;
  int power;          // every flow times 2^power
  const char* extra;  // statements after the generated simulation's
  const char* words;  // what the warning says after kWarning ("": no warning)
};

TEST(SmallUnitsRun, AnInaccurateDecompositionIsWarnedOf) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  const std::string small = "(Entries of the LHS may be too small: try \"scale equations = yes ;\".)";
  const std::string smallU = "(Entries of the LHS, or the Harwell parameter, may be too small: try";
  const UnitsCase cases[] = {
      {"shape", 0, "", ""},
      {"shape", -40, "", "refined solution for Cumulative solution is"},
      {"shape", -40, "NIR = yes ;\n", "first solution for Cumulative solution is"},
      {"c3", 0, "Harwell parameter = 0.001 ;\n", ""},
      {"c3", -36, "Harwell parameter = 0.001 ;\n", "refined solution for Cumulative solution is"},
      {"c3", 0, "Harwell parameter = 1e-6 ;\n", ""},
      // The other solver gives no backward errors: without the refinement its
      // first solution's residuals tell.
      {"shape", 0, "M28 = yes ;\nNIR = yes ;\n", ""},
      {"c3", 0, "M28 = yes ;\nNIR = yes ;\nscale equations = yes ;\n", ""},
  };
  for (const UnitsCase& u : cases) {
    SCOPED_TRACE(std::string(u.casename) + " at 2^" + std::to_string(u.power) + " " + u.extra);
    inst::CaseDef c{"c3", 3, 4, 2, 3, 1, 1, 3};
    if (std::string(u.casename) == "shape") {
      ASSERT_TRUE(inst::preset_case("shape", c));
    }
    inst::DataBase data;
    ASSERT_EQ(inst::generate(c, data), "");
    for (int k = 1; k <= 23; ++k)
      for (float& v : data.values[static_cast<size_t>(k)]) v = std::ldexp(v, u.power);
    Workdir w;
    ASSERT_TRUE(write_generated_case(c, data, w));
    w.write("run.cmf", w.read(c.name + "-sim.cmf") + "subintervals = 2 ;\n" + u.extra);
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string log = unbroken(w.read(c.name + "-sim.log"));
    const bool low = std::string(u.extra).find("Harwell") != std::string::npos;
    if (*u.words == '\0') {
      EXPECT_FALSE(contains(log, kWarning)) << r.out;
    } else {
      EXPECT_TRUE(contains(log, std::string(kWarning) + u.words)) << r.out;
      EXPECT_TRUE(contains(log, low ? smallU : small)) << r.out;
    }
  }
}

// The other solver without the refinement on a case of ordinary units
// whose factors grow to 1e12 at the default pivot threshold: its results
// were wrong in the third figure with status 0 and no word (it gives no
// backward errors, and the equations' residual tests let them pass).  Its
// first solution's residuals warn now; with the refinement, or the default
// solver, the results are good and nothing is said.
TEST(SmallUnitsRun, TheOtherSolversInaccurateFirstSolutionIsWarnedOf) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  const struct {
    const char* extra;
    bool warned;
  } cases[] = {{"M28 = yes ;\nNIR = yes ;\n", true}, {"M28 = yes ;\n", false}, {"NIR = yes ;\n", false}};
  const inst::CaseDef c{"cc", 16, 20, 2, 2, 1, 1, 13};
  inst::DataBase data;
  ASSERT_EQ(inst::generate(c, data), "");
  Workdir w;
  ASSERT_TRUE(write_generated_case(c, data, w));
  std::string cmf = w.read("cc-sim.cmf");
  const size_t at = cmf.find("method = ");
  ASSERT_NE(at, std::string::npos);
  cmf.replace(at, cmf.find(';', at) + 1 - at, "method = johansen ;");
  std::string said(kWarning);
  said.append("first solution for Cumulative solution is");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.extra);
    w.write("run.cmf", cmf + k.extra);
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string log = unbroken(w.read("cc-sim.log"));
    EXPECT_EQ(contains(log, said), k.warned) << r.out;
    EXPECT_EQ(contains(log, "(The iterative refinement, which this run goes without, may mend it.)"), k.warned);
  }
}

}  // namespace
