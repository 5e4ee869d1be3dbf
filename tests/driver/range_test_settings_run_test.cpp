// The settings of "range test updated values" in whole runs whose shock
// (population down 130 per cent, or 260 over two subintervals) takes
// extrapolated values out of their range.  Only extrapolated values are tested, so a run that announces a
// test it cannot make ("updated", a run without final updates, a single
// solution) says so, and ends well; the tests it makes stop it.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

std::string command_file(const std::string& more, const std::string& shock = "-130") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = range tests ;\n" +
         kStandardClosure + "rest endogenous ;\nshock pop = uniform " + shock + " ;\n" + more;
}

constexpr const char* kNotMade = "(No value will be range tested:";

TEST(RangeTestSettings, ATestAnnouncedAndNotMadeIsSaidSo) {
  const struct {
    const char* what;
    const char* lines;
    int status;
    const char* said;  // the line that says why no test is made, or nullptr
    const char* shock = "-130";
  } cases[] = {
      {"extrapolated", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = extrapolated ;\n", 1,
       nullptr},
      {"both", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = both ;\n", 1, nullptr},
      {"warn", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = warn ;\n", 0, nullptr},
      {"no", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = no ;\n", 0, nullptr},
      {"updated", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = updated ;\n", 0,
       R"(only extrapolated values are (use "extrapolated" or "both").))"},
      {"both, NUD", "method = euler ;\nsteps = 2 4 6 ;\nrange test updated values = both ;\nNUD = yes ;\n", 0,
       "this run does not do the final updates (NUD).)"},
      // (With several subintervals the ones before the last are tested.)
      {"both, NUD, two subintervals",
       "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nrange test updated values = both ;\nNUD = yes ;\n", 1,
       nullptr, "-260"},
      {"both, one solution", "method = euler ;\nsteps = 4 ;\nrange test updated values = both ;\n", 0,
       "only extrapolated values are, and this run has a single solution.)"},
      {"extrapolated, Johansen", "method = johansen ;\nrange test updated values = extrapolated ;\n", 0,
       "only extrapolated values are, and this run has a single solution.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("sim.cmf", command_file(c.lines, c.shock));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(contains(r.out, "(E-Extrap value out of range)"), c.status == 1) << r.out;
    if (c.said == nullptr) {
      EXPECT_FALSE(contains(r.out, kNotMade)) << r.out;
    } else {
      EXPECT_TRUE(contains(r.out, std::string(kNotMade) + "\n   " + c.said)) << r.out;
    }
    if (c.status != 0) continue;
    // What the run wrote: its results, and its updated data unless NUD.
    ASSERT_TRUE(w.has("sim.sl4")) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    EXPECT_EQ(s.error, "");
    EXPECT_FALSE(s.cums.empty());
    EXPECT_EQ(w.has("upd.har"), !contains(c.lines, "NUD")) << r.out;
  }
}

}  // namespace
}  // namespace qm::drivertest
