// The Extrapolation Accuracy (XAC) file of an extrapolated simulation of
// the bundled tiny data base: the run ends without error, keeps the file
// and reports it; the file holds the heading, the method, the legend, the
// results of the XAC-retained components and the summary.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

std::string command_file(const std::string& method, const std::string& extra) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = accuracy of the extrapolation ;\n" +
         method +
         kStandardClosure +
         "rest endogenous ;\nshock pop = uniform 1 ;\n"
         "extrapolation accuracy file = yes ;\n" +
         extra;
}

// The names of the variables the XAC file reports, in order.
std::vector<std::string> reported_variables(const std::vector<std::string>& lines) {
  const std::string mark = "  -->  Variable '";
  std::vector<std::string> v;
  for (const std::string& l : lines)
    if (l.rfind(mark, 0) == 0) v.push_back(l.substr(mark.size(), l.size() - mark.size() - 1));
  return v;
}

// The lines of the XAC file that follow the line `header`, up to the next
// blank line.
std::vector<std::string> block_after(const std::vector<std::string>& lines,
                                     const std::string& header) {
  std::vector<std::string> v;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != header) continue;
    for (size_t k = i + 1; k < lines.size() && lines[k].find_first_not_of(' ') != std::string::npos;
         ++k)
      v.push_back(lines[k]);
    break;
  }
  return v;
}

struct Case {
  const char* name;
  const char* method;
  const char* extra;
  const char* steps_line;      // the heading's list of solutions
  const char* method_line;     // the method record
  bool judged;                 // three solutions: codes, legend and summary
  std::vector<std::string> variables_start;  // the first reported variables
};

// The case's name stands for it in the test listing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class XacFileRun : public ::testing::TestWithParam<Case> {};

TEST_P(XacFileRun, TheRunEndsWithoutErrorAndKeepsTheFile) {
  const Case& c = GetParam();
  Workdir w;
  w.write("sim.cmf", command_file(c.method, c.extra));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "should be kept")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  EXPECT_TRUE(contains(r.out, " (Extrapolation accuracy file is '")) << r.out;
  EXPECT_TRUE(w.has("sim.sl4")) << r.out;
  ASSERT_TRUE(w.has("sim.xac")) << r.out;
  const std::vector<std::string> x = split_lines(w.read("sim.xac"));
  ASSERT_GT(x.size(), 10u);
  EXPECT_EQ(x[0], "");
  EXPECT_EQ(x[1], " Results shown in the extrapolation part of this file are");
  EXPECT_EQ(x[2], c.steps_line);
  EXPECT_TRUE(contains(w.read("sim.xac"), "This Extrapolation Accuracy file is '"));
  const std::string text = w.read("sim.xac");
  EXPECT_TRUE(contains(text, std::string("\n") + c.method_line + "\n"));
  EXPECT_TRUE(contains(text, "\n  ---> EXTRAPOLATION RESULTS.\n"));
  EXPECT_TRUE(contains(text, "\n        Cumulative results.\n"));
  EXPECT_EQ(contains(text, "\n  CODE      MEANING\n"), c.judged);
  EXPECT_EQ(contains(text, "SUMMARY OF CONVERGENCE RESULTS"), c.judged);
  // The summary's heading above its underline, in the file and on the
  // terminal (one blank column further right).
  const std::string heading = "       SUMMARY OF CONVERGENCE RESULTS" + std::string(17, ' ') +
                              " Number   Min Figs Agree\n";
  const std::string underline = "       ------------------------------" + std::string(17, ' ') +
                                " ------   --------------\n";
  EXPECT_EQ(contains(text, "\n" + heading + underline), c.judged) << text;
  EXPECT_EQ(contains(r.out, "\n " + heading + " " + underline), c.judged) << r.out;
  const std::vector<std::string> vars = reported_variables(x);
  ASSERT_GE(vars.size(), c.variables_start.size());
  EXPECT_EQ(std::vector<std::string>(vars.begin(), vars.begin() + c.variables_start.size()),
            c.variables_start);
  // qo's endogenous components are its builder and its wares in both
  // areas: 2, 3, 4, 7, 8, 9 (OUTPUT is fres01 bild01 ware01 ware02
  // tres01); XAC-retained qo(WARE,AREA) keeps the wares': 3, 4, 8, 9.
  const std::vector<std::string> comps =
      contains(c.extra, "qo(WARE,AREA)")
          ? std::vector<std::string>{"    3", "    4", "    8", "    9"}
          : std::vector<std::string>{"    2", "    3", "    4", "    7", "    8", "    9"};
  const std::vector<std::string> qo = block_after(x, "  -->  Variable 'qo'");
  ASSERT_EQ(qo.size(), comps.size()) << text;
  if (c.judged) {
    // Component number, four values of 15, a code; qo is a percentage
    // change: its levels figures from column 76.
    for (size_t i = 0; i < comps.size(); ++i) {
      EXPECT_EQ(qo[i].substr(0, 5), comps[i]) << qo[i];
      ASSERT_GE(qo[i].size(), 78u) << qo[i];
      EXPECT_EQ(qo[i].substr(75, 2), " L") << qo[i];
    }
    EXPECT_TRUE(contains(text, "\n (The summary above covers the XAC-retained variables.)\n"));
  } else {
    // Two solutions: three values of 15 and nothing else.
    for (const std::string& l : qo) EXPECT_EQ(l.size(), 48u) << l;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, XacFileRun,
    ::testing::Values(
        Case{"EulerThreeSolutions", "method = euler ;\nsteps = 2 4 6 ;\n", "",
             "  2-step,  4-step,  6-step  and extrapolated results.", "  Euler's Method.", true,
             {"qo", "v002", "qxs"}},
        Case{"GraggThreeSolutions", "method = gragg ;\nsteps = 2 4 6 ;\n", "",
             "  2-step,  4-step,  6-step  and extrapolated results.", "  Gragg's Method.", true,
             {"qo", "v002", "qxs"}},
        Case{"EulerTwoSolutions", "method = euler ;\nsteps = 2 4 ;\n", "",
             "  2-step,  4-step  and extrapolated results.", "  Euler's Method.", false,
             {"qo", "v002", "qxs"}},
        Case{"XacRetainedChoice", "method = euler ;\nsteps = 2 4 6 ;\n",
             "XAC-retained qo(WARE,AREA) v002 ;\n",
             "  2-step,  4-step,  6-step  and extrapolated results.", "  Euler's Method.", true,
             {"qo", "v002"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The XAC-retained choice: only the chosen variables reach the file, and
// the summary counts only their components.
TEST(XacFileRunChoice, OnlyTheXacRetainedVariablesReachTheFile) {
  Workdir w;
  w.write("sim.cmf",
          command_file("method = euler ;\nsteps = 2 4 6 ;\n", "XAC-retained qo(WARE,AREA) v002 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(w.has("sim.xac")) << r.out;
  const std::vector<std::string> x = split_lines(w.read("sim.xac"));
  EXPECT_EQ(reported_variables(x), (std::vector<std::string>{"qo", "v002"}));
  EXPECT_EQ(block_after(x, "  -->  Variable 'v002'").size(), 6u);
  // 4 components of qo and 6 of v002 are judged.
  int judged = 0;
  for (const std::string& l : x) {
    const std::string mark = "results are judged accurate to";
    if (l.find(mark) == std::string::npos) continue;
    judged += std::stoi(l);
  }
  // Linear and levels figure lines each count every judged result.
  EXPECT_EQ(judged, 2 * 10);
}

}  // namespace
