// The shocks a Solution file records are those of the whole simulation,
// whatever the method, the steps and the subintervals: each step applies
// its own share of them, and the file must not keep the share of the
// step that opened it.  Shocks of different sizes to a percentage-change
// variable and to a change variable, whose shares are formed differently.
// The shocks read from Header Array files are those of the file each
// statement names; shocks the run cannot apply stop it before it solves
// anything, with no Solution file and no updated data.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "file_output.hpp"
#include "files/ha_real_write.hpp"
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

// The shocks the Solution file records, by variable.
std::map<std::string, std::vector<float>> recorded(const SolutionRead& s) {
  std::map<std::string, std::vector<float>> got;
  size_t at = 0;
  for (size_t v = 0; v < s.names.size(); ++v)
    for (int32_t k = 0; k < s.shkcounts[v] && at < s.shocks.size(); ++k) got[s.names[v]].push_back(s.shocks[at++]);
  return got;
}

// A Header Array file in w holding the 1-dimensional real arrays given.
void write_reals(const Workdir& w, const std::string& file,
                 const std::vector<std::pair<std::string, std::vector<float>>>& arrays) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  int32_t u = 0;
  instance::open_new_header_file((w.path() / file).string(), u, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  for (const auto& [head, values] : arrays) {
    const int32_t n = static_cast<int32_t>(values.size());
    PUT7R(u, Text<4>(head), values.data(), Dims7{n, 1, 1, 1, 1, 1, 1}, Dims7{1, 1, 1, 1, 1, 1, 1},
          Dims7{n, 1, 1, 1, 1, 1, 1}, "shocks", 8000, false, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  instance::close_new_header_file(u, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
}

// Every exogenous variable shocked, then an "ashock" or a "tshock" to one
// already shocked: the staging of those components again and of their
// values fits the run's room for shocks, and the Solution file records the
// replacement or, of these percentage changes, the compound of the two.
TEST(SolutionShocks, AddedOrReplacedAfterEveryExogenousVariableIsShockedAreRecordedWhole) {
  std::string shocks;
  for (const char* v : {"pop", "v113", "v115", "v116", "v117", "tm", "tx", "tradslack", "atr", "txs", "tms", "v082",
                        "ao", "ava", "profitslack", "endwslack", "af", "afe", "v059", "qo"})
    shocks += std::string("shock ") + v + " = uniform 1 ;\n";
  for (const auto& [extra, value] : std::vector<std::pair<std::string, float>>{
           {"ashock af = uniform 1 ;\n", 2.01f}, {"tshock af = uniform 3 ;\n", 3.0f},
           {"ashock qo = uniform 0.5 ;\n", 1.505f}}) {
    SCOPED_TRACE(extra);
    Workdir w;
    w.write("sim.cmf", tiny_simulation_cmf("every shock and one more", "method = johansen ;\n", shocks + extra));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "MMSHK")) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    ASSERT_EQ(s.error, "");
    const std::map<std::string, std::vector<float>> got = recorded(s);
    EXPECT_EQ(got.size(), 20u);
    const std::string var = extra.substr(7, 2);
    ASSERT_EQ(got.count(var), 1u);
    for (const float g : got.at(var)) EXPECT_FLOAT_EQ(g, value);
    EXPECT_EQ(got.at("pop"), std::vector<float>(got.at("pop").size(), 1.0f));
  }
}

// Two files of shocks whose names differ only in case: each statement's
// shocks come from the file it names.
TEST(SolutionShocks, ComeFromEachFileNamedThoughTwoNamesDifferOnlyInCase) {
  Workdir w;
  write_reals(w, "sk.har", {{"POPS", {1, 2}}, {"TM4", {1, 2, 3, 4}}});
  write_reals(w, "SK.har", {{"POPS", {5, 6}}, {"TM4", {9, 8, 7, 6}}});
  w.write("sim.cmf", tiny_simulation_cmf("shocks from two files", "method = johansen ;\n",
                                         "shock pop = file sk.har header \"POPS\" ;\n"
                                         "shock tm = file SK.har header \"TM4\" ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
  ASSERT_EQ(s.error, "");
  const std::map<std::string, std::vector<float>> want = {{"pop", {1, 2}}, {"tm", {9, 8, 7, 6}}};
  EXPECT_EQ(recorded(s), want);
  EXPECT_TRUE(w.has("upd.har"));
}

// Shocks read from a new text file that the run's own WRITE statement makes
// (the shocks wait for it): they are what the WRITE wrote, the file is
// whole when it is read, and the results are those of the same shocks given
// in the Command file, whatever the method.
TEST(SolutionShocks, ComeFromATextFileTheRunsOwnWriteMakes) {
  const std::string written = "xfile (new,text) SHF \"shk.txt\" ;\nxwrite (all,r,AREA) SAVE(r) to file SHF ;\n";
  for (const char* method : {"method = johansen ;\n", "method = euler ;\nsteps = 2 4 6 ;\n",
                             "method = gragg ;\nsteps = 2 ;\nsubintervals = 2 ;\n"}) {
    SCOPED_TRACE(method);
    Workdir w;
    w.write("sim.cmf", tiny_simulation_cmf("shocks an xwrite wrote", method,
                                           "shock pop = file shk.txt ;\n" + written));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SolutionRead s = read_solution((w.path() / "sim.sl4").string());
    ASSERT_EQ(s.error, "");
    // The values the file holds after its "2 real ;" line, as the Command
    // file's own shocks.
    const std::string text = w.read("shk.txt");
    const size_t semi = text.find(';');
    ASSERT_NE(semi, std::string::npos) << text;
    std::string values;
    std::istringstream rest(text.substr(semi + 1));
    for (std::string line; std::getline(rest, line);) {
      if (line.find('!') == std::string::npos) values += line + " ";
    }
    Workdir g;
    g.write("sim.cmf", tiny_simulation_cmf("shocks an xwrite wrote", method,
                                           "shock pop = " + values + " ;\n" + written));
    const Result gr = run(g, {"-cmf", "sim.cmf"});
    ASSERT_EQ(gr.status, 0) << gr.out;
    const SolutionRead want = read_solution((g.path() / "sim.sl4").string());
    ASSERT_EQ(want.error, "");
    EXPECT_EQ(recorded(s), recorded(want));
    EXPECT_EQ(s.cums, want.cums);
    EXPECT_EQ(w.read("upd.har").size(), g.read("upd.har").size());
  }
}

// A shock of NaN or infinity in a Header Array file of shocks is refused as
// the file is read: status 1, the file, the header and the component named,
// nothing solved and no results written.
TEST(SolutionShocks, ThatAreNotFiniteNumbersInAHeaderArrayFileStopTheRunAsItReadsThem) {
  const float nan = std::nanf(""), inf = HUGE_VALF;
  for (const auto& [head, what] : std::vector<std::pair<std::string, std::string>>{{"PNAN", "(NaN)."},
                                                                                  {"PINF", "(Infinity)."}}) {
    SCOPED_TRACE(head);
    Workdir w;
    write_reals(w, "bad.har", {{"PNAN", {nan, 1}}, {"PINF", {inf, 1}}});
    w.write("sim.cmf", tiny_simulation_cmf("a shock that is not a number", "method = euler ;\nsteps = 2 ;\n",
                                           "shock pop = file bad.har header \"" + head + "\" ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = squeezed(r.out);
    EXPECT_TRUE(contains(out, squeezed("%% Value number 1 at header \"" + head +
                                       "\" of shock file 'bad.har' is not a finite number " + what)))
        << r.out;
    EXPECT_TRUE(contains(out, squeezed("It is the value for pop(\"zone01\")."))) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Error reading shocks)")) << r.out;
    EXPECT_FALSE(contains(r.out, "Arithmetic problem")) << r.out;
    EXPECT_FALSE(contains(r.out, "Submatrix for variable")) << "no equations built: " << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
    EXPECT_FALSE(w.has("upd.har"));
  }
}

// A percentage shock that the first subinterval takes to a levels value of
// exactly zero, so that the second would start from it: the run stops
// before its first solve, naming the variable, the component and the
// subinterval, with status 1 and no results of the first subinterval.
TEST(SolutionShocks, ThatWouldStartASubintervalFromAZeroLevelStopTheRunBeforeItSolves) {
  Workdir w;
  w.write("sim.cmf", tiny_simulation_cmf("pop down 200 per cent over two subintervals",
                                         "method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;\n",
                                         "shock pop = uniform -200 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string out = squeezed(r.out);
  EXPECT_TRUE(contains(out, squeezed("The shock of -200.00000 per cent to component 1 of 'pop' would result in that "
                                     "variable being exactly zero (in levels) at the start of subinterval number 2.")))
      << r.out;
  EXPECT_TRUE(contains(out, squeezed("either change the number of subintervals in this simulation or change the "
                                     "shock slightly.")))
      << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Will not be able to partition shock)")) << r.out;
  EXPECT_FALSE(contains(r.out, "automatic accuracy")) << r.out;
  EXPECT_FALSE(contains(r.out, "Beginning subinterval number 2")) << r.out;
  EXPECT_FALSE(contains(r.out, "Beginning pass number 2")) << r.out;
  EXPECT_FALSE(contains(r.out, "Submatrix for variable")) << "no equations built: " << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
  EXPECT_FALSE(w.has("upd.har"));
}

}  // namespace
}  // namespace qm::drivertest
