// A data base in very small units: every flow of the shape case times 2^-40
// (exactly), its parameters as they are.  The LU decomposition of a step of
// Euler's method over two subintervals solved its equations wrong in the
// first figure, and the equations' residual tests (which test no row whose
// terms sum to less than 1e-5) said nothing: the run ended with status 0
// and no warning.  The backward error of the first solve warns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "file_output.hpp"
#include "generated_case.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace inst = qm::instance;

constexpr const char* kWarning = "WARNING. The LU decomposition may be inaccurate:  the backward error of its first solution for";

TEST(SmallUnitsRun, AnInaccurateDecompositionIsWarnedOf) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  inst::CaseDef c;
  ASSERT_TRUE(inst::preset_case("shape", c));
  inst::DataBase db;
  ASSERT_EQ(inst::generate(c, db), "");
  for (const int power : {0, -40}) {
    SCOPED_TRACE(power);
    inst::DataBase data = db;
    for (int k = 1; k <= 23; ++k)
      for (float& v : data.values[static_cast<size_t>(k)]) v = std::ldexp(v, power);
    Workdir w;
    ASSERT_TRUE(write_generated_case(c, data, w));
    w.write("run.cmf", w.read("shape-sim.cmf") + "subintervals = 2 ;\n");
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(contains(unbroken(r.out), kWarning), power != 0) << r.out;
  }
}

}  // namespace
