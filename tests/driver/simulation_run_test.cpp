// A simulation end to end on the bundled tiny data base: the closure and
// shock of the example simulation, solved by Johansen's method in one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "run_process.hpp"
#include "support/text_lines.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;
using qm::testsupport::occurrences;

// The example's Command file with the given method lines and extras.
std::string command_file(const std::string& method, const std::string& extra = "") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = population up by 1 per cent ;\n" +
         method +
         kStandardClosure +
         "rest endogenous ;\nshock pop = uniform 1 ;\n" +
         extra;
}

TEST(SimulationRun, JohansenEndsWithTheCumulativeResultsOnTheSolutionFile) {
  Workdir w;
  w.write("sim.cmf", command_file("method = johansen ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "there are 107 exogenous and 197 endogenous.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Total number of endogenous variables is 197.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Final solution written to Solution file.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::string sln = w.read("sim.sl4");
  EXPECT_NE(sln.find("CUMS"), std::string::npos);
  // No subtotals asked for: no block of them.
  EXPECT_EQ(sln.find("STLS"), std::string::npos);
}

// The example simulation: three Euler solutions (2, 4, 6 steps), the later
// solutions' first steps taken over from the first solve, extrapolated.
// The solutions must agree as a smooth one-per-cent shock makes them: every
// result judged convergent, none oscillating (but within its figures or
// near zero) or diverging, and no warning that successive passes vary.
TEST(SimulationRun, EulerTwoFourSixExtrapolatesToConvergentResults) {
  Workdir w;
  w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 4 6 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(Second cumulative solution obtained.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(Third cumulative solution obtained.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "Beginning pass number 6 of 6-pass calculation.")) << r.out;
  EXPECT_TRUE(contains(r.out, "Confidence in the extrapolated result")) << r.out;
  // Oscillations within the figures judged accurate ("very close
  // together") are allowed, and so are those of results near zero (under
  // the standard closure the population shock leaves investment and the
  // quantities that follow it at some 1e-5 per cent); none wider, none
  // diverging.
  for (const std::string& l : split_lines(r.out)) {
    if (contains(l, "Oscillating")) {
      EXPECT_TRUE(contains(l, "very close together") || contains(l, "results near zero")) << l;
    }
  }
  EXPECT_FALSE(contains(r.out, "diverging")) << r.out;
  EXPECT_FALSE(contains(r.out, "Variation in endogenous values")) << r.out;
  // The temporary BCV file goes once the last solution has taken it over.
  EXPECT_TRUE(contains(r.out, "(Deleted new Base Coefficient Values file")) << r.out;
  EXPECT_FALSE(contains(r.out, "Incomplete new BCV file")) << r.out;
  EXPECT_FALSE(w.has("sim.bcv"));
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  EXPECT_NE(w.read("sim.sl4").find("CUMS"), std::string::npos);
}

// The fewest figures of agreement in the run's summaries of convergence
// ("Min Figs Agree"), leaving out the classes of results near zero (MN0,
// ON0), whose few figures are those of rounding.
int fewest_figures_away_from_zero(const std::string& out) {
  int k = 99;
  for (const std::string& l : split_lines(out)) {
    static const std::regex row(R"(^ +([A-Z][A-Z0-9?!]*) +[A-Z].*? +\d+ +(\d+) *$)");
    std::smatch m;
    if (std::regex_match(l, m, row) && m[1] != "MN0" && m[1] != "ON0") k = std::min(k, std::stoi(m[2]));
  }
  return k;
}

// Midpoint and Gragg 2-4-6 (the Data Work file between passes; Gragg's
// extra step, after which the pivot work file is still there) extrapolate
// to results of at least three figures (results near zero apart).
TEST(SimulationRun, MidpointAndGraggTwoFourSixEndWithAccurateResults) {
  struct Case {
    const char* method;
    const char* lastpass;
  };
  for (const Case& c : {Case{"midpoint", "Beginning pass number 6 of 6-pass calculation."},
                        Case{"gragg", "Beginning pass number 7 of 7-pass calculation."}}) {
    SCOPED_TRACE(c.method);
    Workdir w;
    w.write("sim.cmf", command_file(std::string("method = ") + c.method + " ;\nsteps = 2 4 6 ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, c.lastpass)) << r.out;
    EXPECT_TRUE(contains(r.out, "(Third cumulative solution obtained.)")) << r.out;
    for (const char* f : {"accurate to 0 figures", "accurate to 1 figures"})
      EXPECT_FALSE(contains(r.out, f)) << f;
    EXPECT_GE(fewest_figures_away_from_zero(r.out), 3) << r.out;
    EXPECT_LT(fewest_figures_away_from_zero(r.out), 99) << "no summary of convergence";
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    ASSERT_TRUE(w.has("sim.sl4")) << r.out;
    EXPECT_NE(w.read("sim.sl4").find("CUMS"), std::string::npos);
  }
}

// The nonzero spill file is scratch named after the Command file: a file,
// folder or dangling symbolic link of that name that is there already is
// the user's (or a killed run's), left as it was; the run says so, spills
// under a temporary name and removes it.
TEST(SimulationRun, AUsersFileNamedLikeTheSpillFileIsLeftAlone) {
  for (const char* what : {"a file", "a folder", "a dangling link"}) {
    SCOPED_TRACE(what);
    const std::string kind = what;
    Workdir w;
    if (kind == "a folder") {
      fs::create_directory(w.path() / "sim.e2k");
    } else if (kind == "a file") {
      w.write("sim.e2k", "mine\n");
    } else {
      fs::create_symlink("nowhere/x", w.path() / "sim.e2k");
    }
    w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 ;\n"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "sim.e2k' has been deleted")) << r.out;
    // (The Command file's root is a full path here.)
    EXPECT_TRUE(contains(r.out, "sim.e2k'\n  is there already and is left as it is: this run's\n"
                                "    work file of that name is 'kqxx1.e2k'.)"))
        << r.out;
    if (kind == "a folder") {
      EXPECT_TRUE(fs::is_directory(w.path() / "sim.e2k"));
    } else if (kind == "a file") {
      EXPECT_EQ(w.read("sim.e2k"), "mine\n");
    } else {
      EXPECT_EQ(fs::read_symlink(w.path() / "sim.e2k"), fs::path("nowhere/x"));
    }
    for (const std::string& f : w.files()) EXPECT_FALSE(f.rfind("kqx", 0) == 0 && contains(f, ".e2k")) << f;
  }
}

// A run that stops with an error keeps no Solution file that could be taken
// for a good one.
// A sparse equation store started far below the left-hand side: the
// entries beyond it go to the nonzero spill file and come back when the
// store is enlarged, so the run ends as one with a large store does, with
// the same cumulative results. Debug option 71 starts the store at 10
// entries (a "start with MMNZ" statement cannot go below 50,000); the
// store then also grows under the step solve, which must see it grown.
TEST(SimulationRun, AStoreStartedSmallSpillsAndEndsWithTheSameResults) {
  const auto solve = [](const std::string& extra, SolutionRead& sln) {
    Workdir w;
    w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 ;\n", extra));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR during write")) << r.out;
    ASSERT_TRUE(w.has("sim.sl4")) << r.out;
    sln = read_solution((w.path() / "sim.sl4").string());
    ASSERT_EQ(sln.error, "");
    // The spill file is scratch: nothing of it is left behind.
    EXPECT_FALSE(w.has("sim.e2k"));
  };
  SolutionRead large;
  solve("start with MMNZ = 200000 ;\n", large);
  ASSERT_FALSE(large.cums.empty());
  SolutionRead small;
  solve("debug options = 71 ;\n", small);
  ASSERT_EQ(small.cums.size(), large.cums.size());
  // The entries come back in another order (the spilled ones first), so
  // the factors may differ in the last bits of a float: relative to the
  // result, and for results that are rounding only (some 1e-8, as the
  // Walras slack) relative to the largest result.
  float largest = 0.0f;
  for (float x : large.cums) largest = std::max(largest, std::fabs(x));
  for (size_t k = 0; k < large.cums.size(); ++k)
    EXPECT_NEAR(small.cums[k], large.cums[k], 1e-4 * std::fabs(large.cums[k]) + 1e-6 * largest) << k;
}

// A line of the verbal description longer than 79 characters and without a
// blank to break it at is broken after its 79th character, on the terminal
// and on the Solution file (the rest of the line was dropped).
TEST(SimulationRun, ALongUnbrokenDescriptionLineIsBrokenAfter79Characters) {
  Workdir w;
  std::string cmf = command_file("method = johansen ;\n");
  const std::string one = "verbal description = population up by 1 per cent ;\n";
  const std::string long_line = std::string(79, 'x') + "yyyyyy";
  cmf.replace(cmf.find(one), one.size(), "verbal description = a long line\n" + long_line + "\nend ;\n");
  w.write("sim.cmf", cmf);
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "VERBAL DESCRIPTION IS AS FOLLOWS:\n  \n  a long line\n " +
                                  std::string(79, 'x') + "\n yyyyyy\n end\n [Solution method is"))
      << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  // The description's block (the file keeps the Command file too, in a
  // block of its own), lines of 79 characters.
  const std::string sln = w.read("sim.sl4");
  const size_t from = sln.find("VDSC"), to = sln.find("VARS", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string vdsc = sln.substr(from, to - from);
  EXPECT_TRUE(contains(vdsc, std::string(79, 'x') + "yyyyyy" + std::string(73, ' ') + "end" + std::string(76, ' ')))
      << vdsc;
}

// Levels results asked for in the Command file where there can be none are
// said to be unavailable, with the reason; a run that does not ask (the
// option is on by default) or asks for none is told nothing.
TEST(SimulationRun, LevelsResultsAskedForThatCannotBeHadAreSaidToBeUnavailable) {
  const struct {
    const char* lines;
    const char* said;  // nullptr: no such line
  } cases[] = {
      {"method = johansen ;\nlevels results = yes ;\n", "no variable of this model has levels values."},
      {"method = euler ;\nsteps = 2 4 6 ;\nSSL = all ;\nlevels results = yes ;\n",
       "no variable of this model has levels values."},
      {"method = johansen ;\nsimulation = no ;\nlevels results = yes ;\n", "this run does no simulation."},
      {"method = johansen ;\n", nullptr},
      {"method = johansen ;\nlevels results = no ;\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Workdir w;
    w.write("sim.cmf", command_file(c.lines));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    if (c.said != nullptr) {
      EXPECT_TRUE(contains(r.out, std::string("Levels results will not be available since\n  ") + c.said)) << r.out;
    } else {
      EXPECT_FALSE(contains(r.out, "Levels results will not be available")) << r.out;
    }
  }
}

// An output the run does not make is no clash: a run without equations
// (NEQ) that names an Equations file like its Display file, one that does
// not simulate and names a Solution file or a BCV file like it, a
// simulation that names a CVL file (it writes none), an xfile under the
// name of formula(initial) data without "SUI = yes", or under the name of
// the XAC file or of an intermediate version in a run of one solution of
// one step: each runs (the check of one file named as two outputs had
// refused the first four).
TEST(SimulationRun, AnOutputTheRunDoesNotMakeClashesWithNone) {
  const std::string d = QM_EXAMPLES_DIR;
  const std::string head = "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
                           "/tiny-data.har ;\nfile REPORT = report.har ;\nsimulation = no ;\n";
  const std::string xfile = "xfile (new) XO \"NAME\" ;\nxwrite SAVE to file XO header \"XSAV\" ;\n";
  const auto named = [&](const std::string& name) { return std::regex_replace(xfile, std::regex("NAME"), name); };
  const std::string cases[] = {
      head + "NEQ = yes ;\nequations file = e ;\ndisplay file = e.eq4 ;\n",
      head + "solution file = s ;\ndisplay file = s.sl4 ;\n",
      head + "NEQ = yes ;\nBCV file = b ;\ndisplay file = b.bcv ;\n",
      command_file("method = johansen ;\n", "CVL file = c.cvl ;\ndisplay file = c.cvl ;\n"),
      command_file("method = johansen ;\n", "updated formula initial data = sui.har ;\n" + named("sui.har")),
      // (One solution: no XAC file and no intermediate versions.)
      command_file("method = johansen ;\n", "extrapolation accuracy file = yes ;\n" + named("sim.xac")),
      command_file("method = johansen ;\n", named("upd.ud5")),
      command_file("method = euler ;\nsteps = 1 ;\n", named("upd.ud6")),
  };
  for (const std::string& cmf : cases) {
    SCOPED_TRACE(cmf.substr(cmf.size() > 160 ? cmf.size() - 160 : 0));
    Workdir w;
    w.write("chk.cmf", cmf);
    const Result r = run(w, {"-cmf", "chk.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "E-One file named as two outputs")) << r.out;
  }
}

// A Command file whose full name with "<cmf>" put in the name of an output
// it makes would be too long: refused before any output replaces an earlier
// run's (the refusal came where the file is opened, after the Solution
// file was replaced).
TEST(SimulationRun, ACmfNameMadeTooLongIsRefusedBeforeAnyOutput) {
  Workdir w;
  std::string folder;
  while (folder.size() + 61 <= 440) folder.append(60, 'd').append("/");
  fs::create_directories(w.path() / folder);
  // (The Command file's full name has 510 characters, its root 506: with
  // "-report.har" in place of "<cmf>" the REPORT file's would have 517.)
  const std::string base = fs::weakly_canonical(w.path() / folder).string() + "/";
  const std::string leaf = std::string(510 - base.size() - 4, 'r') + ".cmf";
  std::string cmf = command_file("method = johansen ;\n", "display file = sim.dis ;\n");
  const std::string report = "file REPORT = report.har ;";
  cmf.replace(cmf.find(report), report.size(), "file REPORT = <cmf>-report.har ;");
  w.write(folder + leaf, cmf);
  w.write("sim.sl4", "earlier results");
  const Result r = run(w, {"-cmf", folder + leaf});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Name too long after replacement)")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: refuse_outputs_named_twice)")) << r.out;
  EXPECT_EQ(w.read("sim.sl4"), "earlier results");
}

// A Command file whose name does not end in ".cmf" gives no root: "<cmf>"
// in the name of an output the run makes, or a Display file no statement
// names, is refused, once, before any output replaces an earlier run's (the
// "<cmf>" refusal had been printed at the set-up's first look at the
// outputs, the run going on to delete the Solution file and stop at the
// binding; the Display file's came after the Solution file was opened); an
// output the run does not make (a simulation writes no CVL file) is passed
// over in silence (its "<cmf>" had been refused, the run then ending with
// status 0).
TEST(SimulationRun, ACommandFileNotNamedCmfIsRefusedBeforeAnyOutput) {
  const char* cmf_refused = "You are not allowed to use \"<cmf>\" as a replacement string in your";
  const char* no_display = "Display file name has not been specified.";
  const struct {
    const char* more;
    const char* refusal;  // (nullptr: the run ends well)
  } cases[] = {
      {"display file = sim.dis ;\nupdated file BASEDATA = <cmf>-u.har ;\n", cmf_refused},
      {"display file = sim.dis ;\nCVL file = <cmf>-c ;\n", nullptr},
      // (Nothing is saved without "SUI = yes"; an extra file's name is
      // taken as it stands, "<cmf>" and all.)
      {"display file = sim.dis ;\nupdated formula initial data = <cmf>f.har ;\n", nullptr},
      {"display file = sim.dis ;\nxfile (new) XO \"<cmf>x.har\" ;\nxwrite SAVE to file XO header \"XSAV\" ;\n",
       nullptr},
      {"", no_display},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    Workdir w;
    w.write("sim.txt", command_file("method = euler ;\nsteps = 2 4 ;\n", c.more));
    w.write("sim.sl4", "earlier results");
    const Result r = run(w, {"-cmf", "sim.txt"});
    if (c.refusal != nullptr) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(occurrences(r.out, c.refusal), 1) << r.out;
      EXPECT_EQ(w.read("sim.sl4"), "earlier results");
    } else {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(occurrences(r.out, cmf_refused), 0) << r.out;
      EXPECT_FALSE(contains(r.out, "(E-")) << r.out;
      EXPECT_NE(w.read("sim.sl4"), "earlier results");
    }
  }
}

// Debug options 49 and 50 send the sparse solver's diagnostics to the log
// (at levels 3 and 4: 50 lists every entry), and change no result.  They
// had gone nowhere.
TEST(SimulationRun, DebugOptions49And50PutTheSolversDiagnosticsInTheLog) {
  const std::string method = "method = euler ;\nsteps = 2 4 6 ;\nlog file = sim.log ;\n";
  const auto simulate = [&](const std::string& more, std::string& log) {
    Workdir w;
    w.write("sim.cmf", command_file(method, more));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    log = w.read("sim.log");
    // (Not on the terminal.)
    EXPECT_FALSE(contains(r.out, " Entering MA48A with M =")) << more;
    return read_solution((w.path() / "sim.sl4").string());
  };
  std::string plain_log, log49, log50;
  const SolutionRead plain = simulate("", plain_log);
  const SolutionRead d49 = simulate("debug options = 49 ;\n", log49);
  const SolutionRead d50 = simulate("debug options = 50 ;\n", log50);
  EXPECT_FALSE(contains(plain_log, " Entering MA48A with M ="));
  for (const std::string* log : {&log49, &log50}) {
    for (const char* line : {" Entering MA48A with M =", " Entering MA48B with M =", " Entering MA48C with"})
      EXPECT_TRUE(contains(*log, line)) << line;
  }
  EXPECT_GT(log50.size(), log49.size());
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(d49.cums, plain.cums);
  EXPECT_EQ(d50.cums, plain.cums);
}

TEST(SimulationRun, AShockToAnEndogenousVariableLeavesNoSolutionFile) {
  Workdir w;
  w.write("sim.cmf", command_file("method = johansen ;\n", "shock pm = uniform 1 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\n  No components of 'pm' are exogenous.\n"
                              "  Hence none can be chosen to be shocked.\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
  EXPECT_FALSE(w.has("sim.sl4")) << r.out;
}

}  // namespace
