// Automatic accuracy end to end on the bundled tiny data base: the results
// are kept back while subintervals may still be redone and written only
// at the end of the run (subtotal blocks first, then the cumulative one),
// followed by the end-of-run reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

// The example simulation (Euler 2, 4, 6) under automatic accuracy starting
// with the subintervals given, the population shocked by the percent given,
// with the extra statements.
std::string command_file(const std::string& extra = "", const std::string& shock = "1",
                         int subintervals = 1) {
  return tiny_simulation_cmf("population up by " + shock + " per cent",
                             "method = euler ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\nsubintervals = " +
                                 std::to_string(subintervals) + " ;\n",
                             "shock pop = uniform " + shock + " ;\n" + extra);
}

size_t at(const std::string& text, const std::string& what) {
  const size_t p = text.find(what);
  EXPECT_NE(p, std::string::npos) << what;
  return p;
}

TEST(AutomaticAccuracyRun, TheKeptCumulativeResultsAreWrittenAtTheEndOfTheRun) {
  Workdir w;
  w.write("sim.cmf", command_file());
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(Automatic accuracy testing will be done.)")) << r.out;
  // After the accepted last subinterval, before the end-of-run advice.
  const size_t accepted = at(r.out, "Accuracy for subinterval 1 is sufficient");
  const size_t cums = at(r.out, "(Final solution written to Solution file.)");
  const size_t advice = at(r.out, "(Minimum values for successful completion seem to be:");
  EXPECT_LT(accepted, cums);
  EXPECT_LT(cums, advice);
  EXPECT_EQ(r.out.find("(Final solution written to Solution file.)", cums + 1), std::string::npos)
      << "the cumulative block is written once";
  // No convergence problem between subintervals, no range-check warnings.
  EXPECT_FALSE(contains(r.out, "convergence problems have")) << r.out;
  EXPECT_FALSE(contains(r.out, "range-check warnings")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::string sln = w.read("sim.sl4");
  const size_t c = sln.find("CUMS"), v = sln.find("VCTP");
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(v, std::string::npos);
  EXPECT_LT(c, v);
  EXPECT_EQ(sln.find("STLS"), std::string::npos);
  EXPECT_TRUE(w.has("upd.har")) << r.out;
}

// With subtotals the kept columns come back from the EN work file in the
// order they went there: subtotal 1, subtotal 2, then the cumulative.
TEST(AutomaticAccuracyRun, SubtotalBlocksPrecedeTheCumulativeBlockAtTheEnd) {
  Workdir w;
  w.write("sim.cmf", command_file("subtotal pop = population ;\nsubtotal tm tx = taxes ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t accepted = at(r.out, "Accuracy for subinterval 1 is sufficient");
  const size_t s1 = at(r.out, "Subtotal 1 written to Solution file");
  const size_t s2 = at(r.out, "Subtotal 2 written to Solution file");
  const size_t cums = at(r.out, "(Final solution written to Solution file.)");
  EXPECT_LT(accepted, s1);
  EXPECT_LT(s1, s2);
  EXPECT_LT(s2, cums);
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::string sln = w.read("sim.sl4");
  // The subtotals are one series under one header, before "CUMS".
  const size_t b = sln.find("STLS"), c = sln.find("CUMS");
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(b, c);
}

}  // namespace

// The criterion decides what is judged: the updated data, the extrapolated
// solution or both. A large shock over two subintervals: of the 363
// results 97.2 per cent reach 4 figures and 61.7 per cent of the results
// and data together reach 6, while the data alone reach 6 in 63.0 per
// cent. A subinterval judged short of the percent is redone shorter, so
// the run's accuracy log lists more subintervals, the first of them short
// of the 50 per cent it first tried.
TEST(AutomaticAccuracyRun, TheCriterionChoosesWhatIsJudged) {
  struct Row {
    const char* criterion;
    int figures, percent;
    bool redone;
  };
  const Row rows[] = {
      {"solution", 4, 95, false},
      {"solution", 4, 99, true},  // the solution alone falls short
      {"data", 6, 62, false},
      {"both", 6, 62, true},  // the solution pulls the data's 63 per cent down
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.criterion) + " " + std::to_string(row.figures) + " " +
                 std::to_string(row.percent));
    Workdir w;
    w.write("sim.cmf", command_file("accuracy figures = " + std::to_string(row.figures) +
                                        " ;\naccuracy percent = " + std::to_string(row.percent) +
                                        " ;\naccuracy criterion = " + row.criterion + " ;\n",
                                    "80", 2));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(w.has("sim.aal")) << r.out;
    const std::string aal = w.read("sim.aal");
    const auto lines = std::count(aal.begin(), aal.end(), '\n');
    const bool whole_first = aal.rfind(" Subinterval 1. Completed 50.000000 percent.", 0) == 0;
    if (row.redone) {
      EXPECT_GT(lines, 2) << aal;
      EXPECT_FALSE(whole_first) << aal;
    } else {
      EXPECT_EQ(lines, 2) << aal;
      EXPECT_TRUE(whole_first) << aal;
    }
    EXPECT_TRUE(w.has("sim.sl4")) << r.out;
  }
}

// A redone first subinterval that computes its first step again (debug
// option 74 takes it afresh instead of from the Equations work file) makes
// no second copy of a transferred array: the run ends, and its REPORT file
// holds the model's writes and the array once.
TEST(AutomaticAccuracyRun, ARedoneFirstSubintervalTransfersOnce) {
  Workdir w;
  w.write("sim.cmf", command_file("accuracy percent = 100 ;\naccuracy figures = 6 ;\n"
                                  "minimum subinterval length = 0.5 ;\nminimum subinterval fails = continue ;\n"
                                  "debug options = 74 ;\nxtransfer \"MP04\" from file SETDEFS to file REPORT ;\n",
                                  "80"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Redoing subinterval number 1.")) << r.out;
  ASSERT_TRUE(w.has("report.har")) << r.out;
  const std::vector<std::string> heads = array_headers(w.path() / "report.har");
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "MP04"), 1) << r.out;
  EXPECT_GT(heads.size(), 1u);  // the model's writes are there too
  EXPECT_TRUE(w.has("sim.sl4")) << r.out;
}

// The "judged accurate to N figures" counts of a summary's two parts
// (linearised results, then levels), from its lines up to its end.
std::pair<std::map<int, int>, std::map<int, int>> judged(const std::string& text) {
  std::map<int, int> lin, lev;
  bool levels = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Below are for") != std::string::npos) levels = true;
    int n = 0, f = 0;
    if (std::sscanf(line.c_str(), " %d results are judged accurate to %d figures.", &n, &f) == 2)
      (levels ? lev : lin)[f] += n;
  }
  return {lin, lev};
}

// The overall accuracy summary judges the subintervals kept: a subinterval
// judged not accurate enough and redone shorter leaves no mark on it. Here
// the second subinterval is redone; the summary must be what the kept
// subintervals' lines of the XAC file give, component by component (the
// smallest figures each reached).
TEST(AutomaticAccuracyRun, TheOverallSummaryJudgesTheKeptSubintervals) {
  Workdir w;
  w.write("sim.cmf", command_file("accuracy figures = 5 ;\naccuracy percent = 95 ;\n"
                                  "extrapolation accuracy file = yes ;\nXAC-retained qo(WARE,AREA) ;\n",
                                  "-50", 2));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(contains(r.out, "Accuracy for subinterval 2 not sufficient")) << r.out;
  ASSERT_TRUE(w.has("sim.xac")) << r.out;
  const std::string xac = w.read("sim.xac");
  const size_t overall = xac.find("ACCURACY SUMMARY FOR OVERALL RESULTS");
  ASSERT_NE(overall, std::string::npos) << xac;
  // The kept subintervals' component lines: index, four results, code,
  // linear figures, "L" and levels figures.
  std::map<int, std::pair<int, int>> least;
  int sections = 0;
  std::istringstream in(xac.substr(0, overall));
  for (std::string line; std::getline(in, line);) {
    if (line.find("EXTRAPOLATION RESULTS for SUBINTERVAL number") != std::string::npos) ++sections;
    int k = 0, f = 0, fl = 0;
    float v[4];
    char code[8];
    if (std::sscanf(line.c_str(), " %d %g %g %g %g %7s %d L%d", &k, &v[0], &v[1], &v[2], &v[3], code,
                    &f, &fl) != 8)
      continue;
    auto [it, fresh] = least.try_emplace(k, f, fl);
    if (!fresh) it->second = {std::min(it->second.first, f), std::min(it->second.second, fl)};
  }
  ASSERT_GE(sections, 3) << xac;  // the second subinterval redone as two
  ASSERT_FALSE(least.empty()) << xac;
  std::map<int, int> lin, lev;
  for (const auto& [k, figs] : least) {
    ++lin[figs.first];
    ++lev[figs.second];
  }
  const auto [said_lin, said_lev] = judged(xac.substr(overall));
  EXPECT_EQ(said_lin, lin) << xac.substr(overall);
  EXPECT_EQ(said_lev, lev) << xac.substr(overall);
}

// The accuracy log is the run's own file from its start: no new file of
// the run may take its name, or the log's lines would go into it (a
// REPORT file ended with status 0 and text lines appended).
TEST(AutomaticAccuracyRun, NoOtherNewFileOfTheRunTakesTheAccuracyLogsName) {
  struct Case {
    const char* what;
    std::string from, to;  // a statement of the Command file changed
    std::string extra;
    const char* said;  // the refusal
  };
  // (Refused before any output is made.)
  const char* early = "   the AAL file of this run\n   and as ";
  const std::vector<Case> cases = {
      {"REPORT", "file REPORT = report.har", "file REPORT = sim.aal", "", early},
      {"updated data", "updated file BASEDATA = upd.har", "updated file BASEDATA = sim.aal", "", early},
      {"xfile", "", "", "xfile (new) xout \"sim.aal\" ;\nxwrite (set) AREA to file xout header \"XARE\" ;\n",
       early},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::string cmf = command_file(c.extra, "1", 2);
    if (!c.from.empty()) cmf.replace(at(cmf, c.from), c.from.size(), c.to);
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.said)) << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
    // The log of no accepted subinterval is not left.
    EXPECT_FALSE(w.has("sim.aal"));
  }
}

// The AAL file has a line for each accepted subinterval.  A run that
// accepted none left it empty, as if a result: one refused at its set-up,
// and one whose modified equations (a structurally singular closure) made
// it one Euler step.
TEST(AutomaticAccuracyRun, ARunThatAcceptsNoSubintervalLeavesNoAccuracyLog) {
  struct Case {
    const char* what;
    bool singular;
    std::string extra;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"SUP beside automatic accuracy", false, "SUP = all ;\n", "(E-Aut acc and SUP,SSL incompatible)"},
      {"modified equations", true, "structurally singular solve modified equations = yes ;\n",
       "(E-LHS Structurally Singular)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::string cmf = command_file(c.extra, "1", 2);
    if (c.singular) cmf.replace(at(cmf, " endwslack "), 11, " pp ");
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.code)) << r.out;
    EXPECT_FALSE(w.has("sim.aal"));
  }
  // A run that accepts its subintervals keeps its log.
  Workdir w;
  w.write("sim.cmf", command_file("", "1", 2));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(w.read("sim.aal"), " Subinterval 2. Completed")) << w.read("sim.aal");
}
