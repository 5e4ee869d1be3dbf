// Individual solutions on the Solution file ("SSL = all ;" and
// "SSL = last ;"): one "STLS" block per multi-step solution written, and
// each block is the solution that a run of that step count alone gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

// In text, the line `from` replaced by `to`.
void replace_line(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The bundled Euler example with its data base named absolutely, the
// method and the steps given and the lines of `more` added.
std::string example_cmf(const std::string& method, const std::string& steps,
                        const std::string& more) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/ex-euler.cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  replace_line(cmf, "method = euler ;", "method = " + method + " ;");
  replace_line(cmf, "steps = 3 6 9 ;", "steps = " + steps + " ;");
  return cmf + more;
}

// Runs the example with the method and the steps in its own folder; its
// Solution file read back.
SolutionRead solve(const std::string& method, const std::string& steps, const std::string& more,
                   std::string& out) {
  Workdir w;
  w.write("run.cmf", example_cmf(method, steps, more));
  const Result r = run(w, {"-cmf", "run.cmf"});
  out = r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  SolutionRead s = read_solution((w.path() / "ex-euler.sl4").string());
  EXPECT_EQ(s.error, "") << r.out;
  return s;
}

// Two results are the same figures: a multi-step solution of the combined
// run goes through the same arithmetic as the run of its steps alone.
void expect_same(const std::vector<float>& got, const std::vector<float>& want,
                 const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  float largest = 0.0f;
  for (float v : want) largest = std::max(largest, std::fabs(v));
  ASSERT_GT(largest, 0.1f) << what << ": the shock moved nothing";
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << what << " " << k;
}

TEST(IndividualSolutions, AllWritesEverySolutionAsTheRunOfItsStepsAloneGivesIt) {
  std::string out;
  const SolutionRead all = solve("euler", "2 4 6", "SSL = all ;\n", out);
  ASSERT_EQ(all.error, "");
  ASSERT_EQ(all.stls.size(), 3u) << out;
  const char* steps[3] = {"2", "4", "6"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(steps[k]);
    EXPECT_EQ(all.stls[k].number, k + 1);
    EXPECT_EQ(all.stls[k].description, std::string(steps[k]) + "-step euler");
    std::string alone_out;
    const SolutionRead alone = solve("euler", steps[k], "", alone_out);
    ASSERT_EQ(alone.error, "");
    EXPECT_TRUE(alone.stls.empty());
    expect_same(all.stls[k].values, alone.cums, std::string(steps[k]) + "-step solution");
  }
  // Three announcements of a written solution, then the final one.
  size_t announced = 0;
  for (size_t p = out.find("(Multistep solution written to Solution file.)"); p != std::string::npos;
       p = out.find("(Multistep solution written to Solution file.)", p + 1))
    ++announced;
  EXPECT_EQ(announced, 3u);
  EXPECT_LT(out.rfind("(Multistep solution written to Solution file.)"),
            out.find("(Final solution written to Solution file.)"));
  // The extrapolated results are not any of the three.
  EXPECT_NE(all.cums, all.stls[2].values);
}

// Gragg's solutions are labelled by their step counts as given, not by the
// n+1 steps each runs (its last, extra step closes the solution).
TEST(IndividualSolutions, GraggSolutionsAreLabelledByTheirGivenStepCounts) {
  const struct {
    const char* steps;
    const char* each[3];
  } cases[] = {{"2 4 6", {"2", "4", "6"}}, {"4 6 8", {"4", "6", "8"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    std::string out;
    const SolutionRead all = solve("gragg", c.steps, "SSL = all ;\n", out);
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(all.stls.size(), 3u) << out;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(all.stls[k].number, k + 1);
      EXPECT_EQ(all.stls[k].description, std::string(c.each[k]) + "-step gragg");
    }
    if (std::string(c.steps) != "2 4 6") continue;
    // Each is the solution of a Gragg run of its steps alone.
    for (int k = 0; k < 3; ++k) {
      std::string alone_out;
      const SolutionRead alone = solve("gragg", c.each[k], "", alone_out);
      ASSERT_EQ(alone.error, "");
      expect_same(all.stls[k].values, alone.cums, std::string(c.each[k]) + "-step gragg");
    }
  }
  std::string out;
  const SolutionRead last = solve("gragg", "2 4 6", "SSL = last ;\n", out);
  ASSERT_EQ(last.stls.size(), 1u) << out;
  EXPECT_EQ(last.stls[0].description, "6-step gragg");
  // The midpoint method runs the steps given: its labels were right.
  const SolutionRead mid = solve("midpoint", "2 4 6", "SSL = all ;\n", out);
  ASSERT_EQ(mid.stls.size(), 3u) << out;
  EXPECT_EQ(mid.stls[0].description, "2-step midpt");
}

TEST(IndividualSolutions, LastWritesOnlyTheLastSolution) {
  std::string out;
  const SolutionRead last = solve("euler", "2 4 6", "SSL = last ;\n", out);
  ASSERT_EQ(last.error, "");
  ASSERT_EQ(last.stls.size(), 1u) << out;
  EXPECT_EQ(last.stls[0].number, 1);
  EXPECT_EQ(last.stls[0].description, "6-step euler");
  const SolutionRead all = solve("euler", "2 4 6", "SSL = all ;\n", out);
  ASSERT_EQ(all.stls.size(), 3u);
  EXPECT_EQ(last.stls[0].values, all.stls[2].values);
}

TEST(IndividualSolutions, OneSolutionWritesNone) {
  std::string out;
  const SolutionRead one = solve("euler", "2", "SSL = all ;\n", out);
  ASSERT_EQ(one.error, "");
  EXPECT_TRUE(one.stls.empty());
  EXPECT_FALSE(contains(out, "(Multistep solution written to Solution file.)"));
}

}  // namespace
}  // namespace qm::drivertest
