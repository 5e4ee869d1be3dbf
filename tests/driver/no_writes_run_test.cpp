// "NWR = yes ;" skips the model's WRITE statements only: the updated data
// still go from pass to pass and into the multi-step solutions' versions,
// so that a run without writes ends with the same updated data base as the
// run with them.  And an error after the first results block (here the
// range test of the update after extrapolation, which follows "CUMS")
// keeps the Solution file (one before any block deletes it:
// failed_run_temporaries_run_test).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

// The tiny data base with the method lines, the shock and the lines of
// `more`.
std::string command_file(const std::string& method, const std::string& shock,
                         const std::string& more) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = no writes ;\n" +
         method +
         kStandardClosure +
         "rest endogenous ;\nshock pop = uniform " +
         shock + " ;\n" + more;
}

// The bytes of a file with the creation stamps ("at HH:MM:SS on
// DD-MON-YYYY", the same length whatever the time) made equal.
std::string unstamped(const std::string& bytes) {
  static const std::regex stamp("at [0-9]{2}:[0-9]{2}:[0-9]{2} on [0-9]{2}-[A-Z]{3}-[0-9]{4}");
  return std::regex_replace(bytes, stamp, "at 00:00:00 on 01-JAN-2000");
}

struct Outcome {
  Result r;
  std::string upd;     // the updated data base, unstamped
  std::string report;  // the REPORT file
};

Outcome simulate(const std::string& method, const std::string& more) {
  Workdir w;
  w.write("sim.cmf", command_file(method, "1", more));
  Outcome o{run(w, {"-cmf", "sim.cmf"}), "", ""};
  if (w.has("upd.har")) o.upd = unstamped(w.read("upd.har"));
  if (w.has("report.har")) o.report = w.read("report.har");
  return o;
}

TEST(NoWrites, TheUpdatedDataAreThoseOfTheRunWithWrites) {
  const struct {
    const char* what;
    const char* method;
  } cases[] = {
      {"Euler 2 4 6, extrapolated", "method = euler ;\nsteps = 2 4 6 ;\n"},
      {"Gragg 2 4 6, extrapolated", "method = gragg ;\nsteps = 2 4 6 ;\n"},
      {"Gragg 4 alone", "method = gragg ;\nsteps = 4 ;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome with = simulate(c.method, "");
    const Outcome without = simulate(c.method, "NWR = yes ;\n");
    ASSERT_EQ(with.r.status, 0) << with.r.out;
    ASSERT_EQ(without.r.status, 0) << without.r.out;
    EXPECT_TRUE(contains(without.r.out, "(Doing no writes.)"));
    EXPECT_FALSE(contains(without.r.out, "E-HEADER NOT FOUND")) << without.r.out;
    // The updated data base holds every array, as the run with writes
    // leaves it.
    ASSERT_NE(with.upd.find("D034"), std::string::npos);
    EXPECT_EQ(without.upd, with.upd);
    // The WRITE statements themselves are skipped, and the new file they
    // write to is not even created.
    EXPECT_TRUE(contains(with.r.out, "Writing 'COMPDEM'"));
    EXPECT_FALSE(contains(without.r.out, "Writing 'COMPDEM'"));
    EXPECT_FALSE(with.report.empty());
    EXPECT_EQ(without.report, "");
  }
}

// Population down 130 per cent takes extrapolated values out of their
// range; "range test updated values = extrapolated" makes that an error of
// the update after extrapolation.
TEST(NoWrites, AnErrorAfterTheResultsBlockKeepsTheSolutionFile) {
  Workdir w;
  w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 4 6 ;\n", "-130",
                                  "range test updated values = extrapolated ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Extrap value out of range)")) << r.out;
  const size_t written = r.out.find("(Final solution written to Solution file.)");
  const size_t failed = r.out.find("(E-Extrap value out of range)");
  ASSERT_NE(written, std::string::npos) << r.out;
  EXPECT_LT(written, failed);
  EXPECT_TRUE(contains(r.out, "(Solution file is 'sim.sl4'.)")) << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
  EXPECT_EQ(s.error, "");
  EXPECT_FALSE(s.cums.empty());
}

}  // namespace
}  // namespace qm::drivertest
