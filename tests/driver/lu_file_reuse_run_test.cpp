// An LU file a run saved, used by a later run from the same Equations and
// BCV files: the factors are checked against the matrix the file keeps
// (their backward error) before they are used.  Factors made with a small
// pivot threshold grow: a good file of such factors was refused as damaged.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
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

// The later run's Command file: the saving run's statements for its own
// outputs `root`, without the closure, from the files the saving run made.
std::string later_run(const std::string& sim, const std::string& root, const std::string& files) {
  std::string later;
  std::istringstream in(sim);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("exogenous", 0) == 0 || line.rfind("   ", 0) == 0 || line.rfind("rest ", 0) == 0) continue;
    if (line.rfind("updated file", 0) == 0) line = "updated file BASEDATA = " + root + "-upd.har ;";
    if (line.rfind("solution file", 0) == 0) line = "solution file = " + root + " ;";
    if (line.rfind("file REPORT", 0) == 0) line = "file REPORT = " + root + "-report.har ;";
    if (line.rfind("log file", 0) == 0 || line.rfind("display file", 0) == 0) continue;
    later += line + "\n";
  }
  return later + "use equations file " + files + " ;\nuse BCV file " + files + " ;\nuse LU file s ;\n";
}

// Each solver's file, at a small and at the default pivot threshold: used
// with its own Equations and BCV files it gives the saving run's results;
// with those of another data base of the same sizes it is refused.  (An
// MA28 file keeps no matrix: the product of its factors is compared; a
// first check by the backward error of a solve refused good files of
// large models.)
TEST(LuFileReuseRun, AGoodFileOfFactorsMadeWithASmallPivotThresholdIsUsed) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  // (Its factors at the threshold 1e-6 give a backward error of 6.3e-3 in
  // one solve without refinement.)
  const inst::CaseDef c{"d5", 2, 6, 0, 4, 4, 4, 8};
  const inst::CaseDef other{"o5", 2, 6, 0, 4, 4, 4, 9};
  inst::DataBase db, odb;
  ASSERT_EQ(inst::generate(c, db), "");
  ASSERT_EQ(inst::generate(other, odb), "");
  const std::vector<std::pair<std::string, std::string>> runs = {
      {"", "1e-6"}, {"", "0.1"}, {"M28 = yes ;\n", "1e-6"}, {"M28 = yes ;\n", "0.1"}};
  for (const auto& [solver, threshold] : runs) {
    SCOPED_TRACE(solver + threshold);
    Workdir w;
    ASSERT_TRUE(write_generated_case(c, db, w));
    ASSERT_TRUE(write_generated_case(other, odb, w));
    const std::string options = "method = johansen ;\n" + solver + "Harwell parameter = " + threshold + " ;\n";
    const std::string sim = without_method(w.read("d5-sim.cmf")) + options;
    w.write("s.cmf", sim + "save LU file s ;\nBCV file = s ;\nequations file = s ;\n");
    const Result saved = run(w, {"-cmf", "s.cmf"});
    ASSERT_EQ(saved.status, 0) << saved.out;
    // The later run: its own outputs, the closure and the factors from the
    // LU file.
    w.write("u.cmf", later_run(sim, "u", "s"));
    const Result used = run(w, {"-cmf", "u.cmf"});
    EXPECT_EQ(used.status, 0) << used.out;
    EXPECT_TRUE(contains(used.out, "(Old LU decomposition read.)")) << used.out;
    EXPECT_FALSE(contains(used.out, "damaged")) << used.out;
    EXPECT_EQ(clockless_arrays(w.path() / "u-upd.har"), clockless_arrays(w.path() / "d5-sim-data-upd.har"));
    // The other data base's Equations and BCV files with the same LU file.
    const std::string osim = without_method(w.read("o5-sim.cmf")) + options;
    w.write("o.cmf", osim + "BCV file = o ;\nequations file = o ;\n");
    ASSERT_EQ(run(w, {"-cmf", "o.cmf"}).status, 0);
    w.write("ou.cmf", later_run(osim, "ou", "o"));
    const Result refused = run(w, {"-cmf", "ou.cmf"});
    EXPECT_EQ(refused.status, 1) << refused.out;
    // (The MA48 file's count of entries differs already.)
    EXPECT_TRUE(contains(refused.out, solver.empty() ? "(E-LHSNZ mismatch on LU file)"
                                                     : " rows differ (the data or the Equations file"))
        << refused.out;
    EXPECT_TRUE(contains(refused.out, "%% Cannot use this LU file since the")) << refused.out;
    EXPECT_FALSE(w.has("ou.sl4"));
    EXPECT_FALSE(w.has("ou-upd.har"));
  }
}

}  // namespace
