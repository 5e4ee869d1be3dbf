// An LU file a run saved, used by a later run from the same Equations and
// BCV files: the factors are checked against the matrix the file keeps
// (their backward error) before they are used.  Factors made with a small
// pivot threshold grow: a good file of such factors was refused as damaged.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "generated_case.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace inst = qm::instance;

// The generated Command file's statements but its method and step counts.
std::string without_method(const std::string& cmf) {
  std::istringstream in(cmf);
  std::string out, line;
  while (std::getline(in, line))
    if (line.rfind("method", 0) != 0 && line.rfind("steps", 0) != 0) out += line + "\n";
  return out;
}

TEST(LuFileReuseRun, AGoodFileOfFactorsMadeWithASmallPivotThresholdIsUsed) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  // (Its factors at the threshold 1e-6 give a backward error of 6.3e-3 in
  // one solve without refinement.)
  const inst::CaseDef c{"d5", 2, 6, 0, 4, 4, 4, 8};
  inst::DataBase db;
  ASSERT_EQ(inst::generate(c, db), "");
  for (const std::string threshold : {"1e-6", "0.1"}) {
    SCOPED_TRACE(threshold);
    Workdir w;
    ASSERT_TRUE(write_generated_case(c, db, w));
    const std::string sim = without_method(w.read("d5-sim.cmf")) + "method = johansen ;\nHarwell parameter = " +
                            threshold + " ;\n";
    w.write("s.cmf", sim + "save LU file s ;\nBCV file = s ;\nequations file = s ;\n");
    const Result saved = run(w, {"-cmf", "s.cmf"});
    ASSERT_EQ(saved.status, 0) << saved.out;
    // The later run: its own outputs, the closure and the factors from the
    // LU file.
    std::string later;
    std::istringstream in(sim);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("exogenous", 0) == 0 || line.rfind("   ", 0) == 0 || line.rfind("rest ", 0) == 0) continue;
      if (line.rfind("updated file", 0) == 0) line = "updated file BASEDATA = u-upd.har ;";
      if (line.rfind("solution file", 0) == 0) line = "solution file = u ;";
      if (line.rfind("file REPORT", 0) == 0) line = "file REPORT = u-report.har ;";
      if (line.rfind("log file", 0) == 0 || line.rfind("display file", 0) == 0) continue;
      later += line + "\n";
    }
    w.write("u.cmf", later + "use equations file s ;\nuse BCV file s ;\nuse LU file s ;\n");
    const Result used = run(w, {"-cmf", "u.cmf"});
    EXPECT_EQ(used.status, 0) << used.out;
    EXPECT_TRUE(contains(used.out, "(Old LU decomposition read.)")) << used.out;
    EXPECT_FALSE(contains(used.out, "damaged")) << used.out;
    EXPECT_EQ(clockless_arrays(w.path() / "u-upd.har"), clockless_arrays(w.path() / "d5-sim-data-upd.har"));
  }
}

}  // namespace
