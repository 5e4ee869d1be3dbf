// "NUD = yes ;" (no final updates) with a UDC file, by method: the run
// writes no updated data base, and its UDC file holds the coefficients'
// values after the simulation all the same, the values of the same run
// without NUD.  A single solution skipped its last update, so the extra
// pass of the UDC file read the values of the pass before the last (a
// two-pass run wrote them as a success) or none at all (a one-pass run
// stopped dividing by zero).  A single solution of several passes without
// final updates also left the version its last pass read, which stopped
// the next run in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

using Arrays = std::map<std::string, std::vector<std::string>>;

// The arrays of a Header Array file by header, the creation and time-stamp
// arrays (XX...) and the Command file's name left out: they carry the
// clock and the folder.
Arrays arrays(const Workdir& w, const std::string& file) {
  Arrays v;
  for (const std::string& h : array_headers(w.path() / file))
    if (h.compare(0, 2, "XX") != 0 && h != "CMFN") v[h] = array_records(w.path() / file, h);
  return v;
}

// The headers of a whose arrays b has otherwise, or not at all.
std::vector<std::string> differing(const Arrays& a, const Arrays& b) {
  std::vector<std::string> v;
  for (const auto& [h, records] : a) {
    const auto at = b.find(h);
    if (at == b.end() || at->second != records) v.push_back(h);
  }
  return v;
}

// The coefficients' values of a UDC or SLC file: the arrays at the
// coefficients' four-digit headers, their values only (the long name,
// which says which file they are of, left out).
Arrays coefficient_values(const Arrays& a) {
  Arrays v;
  for (const auto& [h, records] : a) {
    if (h.find_first_not_of("0123456789") != std::string::npos || records.empty()) continue;
    v[h] = std::vector<std::string>(records.begin() + 1, records.end());
  }
  return v;
}

// A name of an intermediate version of the data ("upd.ud3", "KQXXX.ud5").
bool intermediate_version(const std::string& f) {
  return f.size() > 4 && f.compare(f.size() - 4, 3, ".ud") == 0 && f.back() >= '1' && f.back() <= '9';
}

std::string command_file(const std::string& method, bool udc, bool nud) {
  std::string options = method;
  if (udc) options += "UDC file = yes ;\n";
  if (nud) options += "NUD = yes ;\n";
  return tiny_simulation_cmf("no final updates", options);
}

TEST(NoFinalUpdatesRun, UdcFileHoldsThePostSimulationValuesAndNoVersionStays) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  struct Case {
    const char* what;
    std::string method;
    bool udc = true;                    // a UDC file is asked for
    std::vector<std::string> versions;  // the intermediate versions SUP keeps
  };
  const std::string sup = "SUP = all ;\n";
  const std::vector<Case> cases = {
      {"johansen", "method = johansen ;\n", true, {}},
      {"euler 1", "method = euler ;\nsteps = 1 ;\n", true, {}},
      {"euler 2", "method = euler ;\nsteps = 2 ;\n", true, {}},
      {"midpoint 2", "method = midpoint ;\nsteps = 2 ;\n", true, {}},
      {"gragg 2", "method = gragg ;\nsteps = 2 ;\n", true, {}},
      {"euler 1 2", "method = euler ;\nsteps = 1 2 ;\n", true, {}},
      {"gragg 2 4 6", "method = gragg ;\nsteps = 2 4 6 ;\n", true, {}},
      {"euler 1 2 over 2 subintervals", "method = euler ;\nsteps = 1 2 ;\nsubintervals = 2 ;\n", true, {}},
      {"johansen, SUP", "method = johansen ;\n" + sup, true, {}},
      {"euler 2, SUP", "method = euler ;\nsteps = 2 ;\n" + sup, true, {}},
      {"euler 1 2, SUP", "method = euler ;\nsteps = 1 2 ;\n" + sup, true, {"upd.ud5", "upd.ud6"}},
      {"euler 2 without a UDC file", "method = euler ;\nsteps = 2 ;\n", false, {}},
      {"midpoint 2 without a UDC file", "method = midpoint ;\nsteps = 2 ;\n", false, {}},
      {"gragg 2 without a UDC file", "method = gragg ;\nsteps = 2 ;\n", false, {}},
      {"gragg 2, its own extra data root, without a UDC file",
       "method = gragg ;\nsteps = 2 ;\nintermediate extra data = myx ;\n", false, {}},
      {"gragg 2, SUI, without a UDC file",
       "method = gragg ;\nsteps = 2 ;\nsui = yes ;\nupdated formula initial data = fi.har ;\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("sim.cmf", command_file(c.method, c.udc, true));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(w.has("sim.sl4"));
    EXPECT_FALSE(w.has("upd.har"));
    EXPECT_EQ(w.has("sim.udc"), c.udc);
    std::vector<std::string> versions;
    for (const std::string& f : w.files()) {
      EXPECT_NE(f.rfind("KQXX", 0), 0u) << f;
      EXPECT_EQ(f.find(".uc"), std::string::npos) << f;
      if (intermediate_version(f)) versions.push_back(f);
    }
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, c.versions);
    if (c.udc) {
      // The same run with its final updates: NUD takes nothing from the UDC file.
      Workdir plain;
      plain.write("sim.cmf", command_file(c.method, true, false));
      const Result p = run(plain, {"-cmf", "sim.cmf"});
      ASSERT_EQ(p.status, 0) << p.out;
      ASSERT_TRUE(plain.has("upd.har"));
      const Arrays udc = arrays(w, "sim.udc"), expected = arrays(plain, "sim.udc");
      ASSERT_FALSE(coefficient_values(expected).empty());
      EXPECT_EQ(differing(udc, expected), std::vector<std::string>{});
      EXPECT_EQ(differing(expected, udc), std::vector<std::string>{});
      // And they are the values after the simulation, not before it.
      const Arrays before = coefficient_values(arrays(w, "sim.slc"));
      EXPECT_FALSE(differing(coefficient_values(udc), before).empty());
    }
    // Nothing of the run stands in the way of the same run again.
    const Result again = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(again.status, 0) << again.out;
  }
}

// Debug option 161 keeps the UDC file's temporary files, one per solution,
// and the run names each: nothing had told what it left in the folder.
TEST(NoFinalUpdatesRun, TheUdcFilesTemporariesKeptByDebugOption161AreNamed) {
  Workdir w;
  w.write("sim.cmf", tiny_simulation_cmf("kept temporaries", "method = gragg ;\nsteps = 2 4 6 ;\n"
                                                             "UDC file = yes ;\ndebug options = 161 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* kept : {"sim.uc5", "sim.uc6", "sim.uc7"}) {
    EXPECT_TRUE(w.has(kept)) << kept;
    EXPECT_TRUE(contains(r.out, std::string("(Debug option 161 keeps the UDC file's temporary file '") + kept + "'.)"))
        << r.out;
  }
}

// Saved formula(initial) data come from the final updates: without them
// the run saves none, says so (it only echoed that it saved them), and
// leaves a file of the name from before as it was.  Nor is a name for the
// file required (the run had been refused without one).
TEST(NoFinalUpdatesRun, SavedFormulaInitialDataAreNotSavedAndTheRunSaysSo) {
  for (const std::string method : {"method = euler ;\nsteps = 2 ;\n", "method = gragg ;\nsteps = 2 4 6 ;\n",
                                   "method = johansen ;\n"}) {
    for (const std::string name : {"updated formula initial data = fi.har ;\n", ""}) {
      SCOPED_TRACE(method + name);
      Workdir w;
      w.write("fi.har", "a file from before");
      w.write("sim.cmf", tiny_simulation_cmf("no final updates", method + "NUD = yes ;\nsui = yes ;\n" + name));
      const Result r = run(w, {"-cmf", "sim.cmf"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(contains(r.out, "%% Warning: no updated formula(initial) data are saved (SUI):\n"
                                  "   the final updates write them, and \"NUD = yes\" leaves those out.")) << r.out;
      EXPECT_EQ(w.read("fi.har"), "a file from before");
      EXPECT_FALSE(w.has("upd.har"));
    }
  }
}

// A run without a simulation has no final updates either: it says that it
// saves none, and a file under the name stays as it was (the run had
// echoed that it saved them, with status 0 and the file from before left as
// if this run's).
TEST(NoFinalUpdatesRun, NoSimulationSavesNoFormulaInitialDataAndSaysSo) {
  for (const std::string more : {"", "NEQ = yes ;\n"}) {
    SCOPED_TRACE(more);
    Workdir w;
    w.write("fi.har", "a file from before");
    w.write("none.cmf", no_simulation_cmf(more + "sui = yes ;\nupdated formula initial data = fi.har ;\n"));
    const Result r = run(w, {"-cmf", "none.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "%% Warning: no updated formula(initial) data are saved (SUI):\n"
                                "   a simulation's final updates write them, and this run does no simulation."))
        << r.out;
    EXPECT_EQ(w.read("fi.har"), "a file from before");
  }
}

// A file named for saved formula(initial) data without "SUI = yes": none
// are saved, the run says that the file is not written (it had said
// nothing), and a file under the name stays as it was.
TEST(NoFinalUpdatesRun, AFileNamedForFormulaInitialDataWithoutTheOptionIsNotWrittenAndTheRunSaysSo) {
  Workdir w;
  w.write("sim-fi.har", "a file from before");
  w.write("sim.cmf", tiny_simulation_cmf("no SUI", "method = euler ;\nsteps = 2 ;\n"
                                         "updated formula initial data = <cmf>-fi.har ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  // (The name as the run would have made it: "<cmf>" is the Command file's root.)
  EXPECT_TRUE(contains(squeezed(r.out), squeezed("%% For information only. Without \"SUI = yes ;\" no updated "
                                                 "formula(initial) data are saved, so no file '" +
                                                 (w.path() / "sim-fi.har").string() + "' will be written.")))
      << r.out;
  EXPECT_EQ(w.read("sim-fi.har"), "a file from before");
  EXPECT_TRUE(w.has("upd.har"));
}

// NUD with SUI, its file unnamed, and SUP: no formula(initial) data are
// saved, so their versions are not kept under the temporary root KQXXX,
// where every later multi-step run in the folder would find them in its way.
TEST(NoFinalUpdatesRun, UnnamedSavedFormulaInitialDataLeaveNoTemporaryVersions) {
  Workdir w;
  w.write("nud.cmf", tiny_simulation_cmf("no final updates", "method = euler ;\nsteps = 2 4 6 ;\nNUD = yes ;\n"
                                         "sui = yes ;\nSUP = all ;\n"));
  const Result r = run(w, {"-cmf", "nud.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& f : w.files()) EXPECT_NE(f.rfind("KQXXX", 0), 0u) << f;
  // (The next run's own names: the versions SUP kept under upd are kept.)
  std::string later = tiny_simulation_cmf("the next run", "method = euler ;\nsteps = 2 4 6 ;\n");
  later.replace(later.find("upd.har"), 7, "next.har");
  later.replace(later.find("solution file = sim"), 19, "solution file = next");
  w.write("next.cmf", later);
  const Result next = run(w, {"-cmf", "next.cmf"});
  EXPECT_EQ(next.status, 0) << next.out;
}

// Without final updates no updated data base is written, so none need be
// named, and a file under the name given stays as it was: the run had
// refused a Command file without "updated file", and with one replaced the
// file by an empty one at its set-up and deleted that at its end (status
// 0). The name, when given, still roots the intermediate versions that SUP
// keeps, and then it is needed: without it they were kept under the
// program's temporary root (KQXX2), which every such job in the folder
// shares, and the next job replaced them.
TEST(NoFinalUpdatesRun, TheUpdatedFileIsNeitherRequiredNorTouched) {
  struct Case {
    const char* what;
    std::string method;
    std::vector<std::string> versions;  // the versions SUP keeps under the name given
  };
  const std::vector<Case> cases = {
      {"johansen", "method = johansen ;\n", {}},
      {"euler 2", "method = euler ;\nsteps = 2 ;\n", {}},
      {"gragg 2 4 6 over 2 subintervals", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n", {}},
      {"euler 1 2, SUP", "method = euler ;\nsteps = 1 2 ;\nSUP = all ;\n", {"upd.ud5", "upd.ud6"}},
  };
  const std::string statement = "updated file BASEDATA = upd.har ;\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir named, unnamed;
    named.write("upd.har", "a file from before");
    named.write("sim.cmf", tiny_simulation_cmf("no final updates", c.method + "NUD = yes ;\n"));
    std::string cmf = tiny_simulation_cmf("no final updates", c.method + "NUD = yes ;\n");
    ASSERT_NE(cmf.find(statement), std::string::npos);
    cmf.erase(cmf.find(statement), statement.size());
    unnamed.write("sim.cmf", cmf);
    const Result a = run(named, {"-cmf", "sim.cmf"});
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(named.read("upd.har"), "a file from before");
    std::vector<std::string> versions;
    for (const std::string& f : named.files())
      if (intermediate_version(f)) versions.push_back(f);
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, c.versions);
    const Result b = run(unnamed, {"-cmf", "sim.cmf"});
    if (!c.versions.empty()) {
      // (SUP keeps versions: the name is asked for, and nothing is made.)
      EXPECT_EQ(b.status, 1) << b.out;
      EXPECT_TRUE(contains(b.out, "(E-One updated data file not named)")) << b.out;
      EXPECT_TRUE(contains(b.out, "\"updated file BASEDATA = <file_name> ;\"")) << b.out;
      for (const std::string& f : unnamed.files()) EXPECT_FALSE(intermediate_version(f)) << f;
      EXPECT_FALSE(unnamed.has("sim.sl4"));
      continue;
    }
    ASSERT_EQ(b.status, 0) << b.out;
    EXPECT_FALSE(unnamed.has("upd.har"));
    const SolutionRead x = read_solution((named.path() / "sim.sl4").string());
    const SolutionRead y = read_solution((unnamed.path() / "sim.sl4").string());
    ASSERT_TRUE(x.error.empty() && y.error.empty()) << x.error << y.error;
    ASSERT_FALSE(x.cums.empty());
    EXPECT_EQ(x.cums, y.cums);
    // (Unnamed, no version is left.)
    for (const std::string& f : unnamed.files()) EXPECT_FALSE(intermediate_version(f)) << f;
  }
}

// The same at the prompts: under NUD the updated file's name, asked for
// all the same, roots the intermediate versions only, and a file of that
// name stays as it was.  The run had made it empty to prove the name
// ("(Existing file 'upd.har' has been deleted.)") and removed it at its end
// as never written, with exit status 0.
TEST(NoFinalUpdatesRun, APromptedRunLeavesTheFileUnderTheUpdatedNameAsItWas) {
  // (With SUI chosen too, the warning that no such data are saved names the
  // menu's option, not a statement the run had no Command file for.)
  const struct {
    const char* menu;
    const char* fi;      // the answer naming the file of formula(initial) data
    const char* warned;  // nullptr: no warning
  } cases[] = {
      {"nud\n", "", nullptr},
      {"sui\nnud\n", "fi.har\n", "   the final updates write them, and the option NUD leaves those out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    Workdir w;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
    w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file std ;\n"));
    ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
    fs::remove(w.path() / "sim.sl4");
    w.write("upd.har", "a file from before");
    w.write("pop.txt", "2 real ;\n1.0 1.0\n");
    const std::string answers =
        std::string(c.menu) + "\ne\ns\n2\nn\nqm4471\n1\nmyid\nsimbcv\nsim\nsim-disp.txt\ntiny-sets.har\n" +
        "tiny-data.har\nrep.har\nupd.har\n" + c.fi +
        "\nxtra\ne\ne\nstd\nu\nn\n0.1\n1\npop\nn\nn\nf\npop.txt\na\nmy desc\n**end\n";
    const Result r = run(w, {}, QM4471_EXE, answers);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(w.has("sim.sl4")) << r.out;
    EXPECT_FALSE(contains(r.out, "(Existing file 'upd.har' has been deleted.)")) << r.out;
    EXPECT_EQ(w.read("upd.har"), "a file from before");
    if (c.warned != nullptr) {
      EXPECT_TRUE(contains(r.out, c.warned)) << r.out;
      EXPECT_FALSE(contains(r.out, "\"NUD = yes\"")) << r.out;
    }
  }
}

}  // namespace
}  // namespace qm::drivertest
