// The shocks a Solution file records are those of the whole simulation,
// whatever the method, the steps and the subintervals: each step applies
// its own share of them, and the file must not keep the share of the
// step that opened it.  Shocks of different sizes to a percentage-change
// variable and to a change variable, whose shares are formed differently.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

std::string command_file(const std::string& method) {
  return tiny_simulation_cmf("shocks recorded", method,
                             "shock pop = 20 30 ;\nshock tradslack = 0.1 0.2 0.3 0.4 ;\n");
}

TEST(SolutionShocks, AreTheCommandFilesShocksForEveryMethod) {
  const std::map<std::string, std::vector<float>> want = {{"pop", {20.0f, 30.0f}},
                                                          {"tradslack", {0.1f, 0.2f, 0.3f, 0.4f}}};
  for (const char* method :
       {"method = johansen ;\n", "method = euler ;\nsteps = 4 ;\n",
        "method = midpoint ;\nsteps = 3 ;\n", "method = gragg ;\nsteps = 2 4 6 ;\n",
        "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
        "method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n"}) {
    SCOPED_TRACE(method);
    Workdir w;
    w.write("sim.cmf", command_file(method));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    ASSERT_EQ(s.error, "");
    std::map<std::string, std::vector<float>> got;
    size_t at = 0;
    for (size_t v = 0; v < s.names.size(); ++v)
      for (int32_t k = 0; k < s.shkcounts[v] && at < s.shocks.size(); ++k)
        got[s.names[v]].push_back(s.shocks[at++]);
    EXPECT_EQ(at, s.shocks.size());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(s.shklist.empty()) << "every component of both is shocked";
  }
}

}  // namespace
}  // namespace qm::drivertest
