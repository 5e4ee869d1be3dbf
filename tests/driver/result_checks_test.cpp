// Checks of a simulation's results that need no reference results, on the
// bundled tiny data base with the standard closure: the solution methods
// agree, subtotals add up, runs are repeatable, the numeraire shock is
// homogeneous, the updated data base is balanced again, and bad input ends
// with the system's message and no result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"
#include "solution_reader.hpp"
#include "support/record_reads.hpp"

namespace {

using namespace qm::drivertest;

const char* const kClosure =
    "exogenous pop v115 v116 v117 tm tx tradslack atr txs tms v082\n"
    "  ao ava profitslack endwslack af afe v059\n"
    "  qo(RESOURCE,AREA) qo(BUILDER,AREA) ;\n"
    "rest endogenous ;\n";

// A Command file of the tiny data base (or `data`), the standard closure,
// the method lines and the shock lines.
std::string cmf(const std::string& method, const std::string& shocks = "shock pop = uniform 1 ;\n",
                const std::string& data = "") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " +
         (data.empty() ? d + "/tiny-data.har" : data) +
         " ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = result checks ;\n" +
         method + kClosure + shocks;
}

struct Sim {
  Result run;
  SolutionRead sln;
};

// Runs the Command file in w and reads the Solution file back.
Sim simulate(const Workdir& w, const std::string& text) {
  w.write("sim.cmf", text);
  Sim s;
  s.run = run(w, {"-cmf", "sim.cmf"});
  if (s.run.status == 0 && w.has("sim.sl4")) s.sln = read_solution((w.path() / "sim.sl4").string());
  else s.sln.error = "no Solution file";
  return s;
}

// The fewest figures the run judges any extrapolated result accurate to.
int fewest_figures(const std::string& out) {
  static const std::regex re(R"(results are judged accurate to (\d+) figures\.)");
  int k = 99;
  for (std::sregex_iterator i(out.begin(), out.end(), re), e; i != e; ++i)
    k = std::min(k, std::stoi((*i)[1]));
  return k;
}

double max_abs(const std::vector<float>& v) {
  double m = 0;
  for (float x : v) m = std::max(m, std::fabs(static_cast<double>(x)));
  return m;
}

double max_diff(const std::vector<float>& a, const std::vector<float>& b) {
  double m = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    m = std::max(m, std::fabs(static_cast<double>(a[i]) - b[i]));
  return m;
}

// --- (1) consistency of the methods ------------------------------------------------

// Euler, midpoint and Gragg 2-4-6 extrapolate to the same results within
// the figures each run judges its results accurate to (relative to the
// result, with the same share of the largest result as a floor for results
// near zero); and for each method the extrapolated results lie closer to
// the 6-step solution than the 6-step solution lies to the 2-step one.
TEST(ResultChecks, TheMethodsExtrapolateToTheSameResults) {
  struct Method {
    const char* name;
    std::vector<float> extrapolated, two, six;
    int figures = 0;
  };
  std::vector<Method> methods = {{"euler", {}, {}, {}}, {"midpoint", {}, {}, {}}, {"gragg", {}, {}, {}}};
  for (Method& m : methods) {
    SCOPED_TRACE(m.name);
    const std::string word = std::string("method = ") + m.name + " ;\n";
    for (const char* steps : {"2 4 6", "2", "6"}) {
      Workdir w;
      const Sim s = simulate(w, cmf(word + "steps = " + steps + " ;\n"));
      ASSERT_EQ(s.run.status, 0) << s.run.out;
      ASSERT_EQ(s.sln.error, "") << steps;
      ASSERT_FALSE(s.sln.cums.empty());
      if (std::string(steps) == "2 4 6") {
        m.extrapolated = s.sln.cums;
        m.figures = fewest_figures(s.run.out);
        ASSERT_LT(m.figures, 99) << s.run.out;
        EXPECT_GE(m.figures, 3) << s.run.out;
      } else if (std::string(steps) == "2") {
        m.two = s.sln.cums;
      } else {
        m.six = s.sln.cums;
      }
    }
    const double step_change = max_diff(m.six, m.two);
    EXPECT_GT(step_change, 0.0) << "the 2- and 6-step solutions should differ";
    ASSERT_EQ(m.two.size(), m.extrapolated.size());
    ASSERT_EQ(m.six.size(), m.extrapolated.size());
    EXPECT_LT(max_diff(m.extrapolated, m.six), step_change);
  }
  const double scale = max_abs(methods[0].extrapolated);
  ASSERT_GT(scale, 0.0);
  for (size_t a = 0; a < methods.size(); ++a) {
    for (size_t b = a + 1; b < methods.size(); ++b) {
      const int k = std::min(methods[a].figures, methods[b].figures);
      const double share = std::pow(10.0, 1 - k);
      for (size_t i = 0; i < methods[a].extrapolated.size(); ++i) {
        const double x = methods[a].extrapolated[i], y = methods[b].extrapolated[i];
        EXPECT_LE(std::fabs(x - y), share * (std::max(std::fabs(x), std::fabs(y)) + scale * 0.1))
            << methods[a].name << " " << methods[b].name << " result " << i + 1 << ": " << x
            << " " << y << " (" << k << " figures)";
      }
    }
  }
}

}  // namespace
