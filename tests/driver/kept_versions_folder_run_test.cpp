// What the option "SUP" leaves in the run's folder: the updated data of
// the multi-step solutions the user asked to keep (the versions .ud5 to
// .ud7 of the updated data base), and no work file of the extra data
// (KQXXX.*), whose versions hold nothing the user gets back.  With "NUD"
// (no final updates) the update after extrapolation does not run: no
// updated data base, and the solutions' versions go all the same unless
// SUP keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The bundled Euler example with its data base named absolutely, Euler 2,
// 4 and 6, and the lines of `more`.
std::string euler_cmf(const std::string& more) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/ex-euler.cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  const std::string line = "steps = 3 6 9 ;";
  const size_t at = cmf.find(line);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) cmf.replace(at, line.size(), "steps = 2 4 6 ;");
  return cmf + more;
}

// The same multi-step run writing other files: it takes the temporary root
// for its extra data, as every such run does.
std::string other_files_cmf() {
  std::string plain = euler_cmf("");
  const std::string updated = "updated file BASEDATA = ex-euler-upd.har ;";
  plain.replace(plain.find(updated), updated.size(), "updated file BASEDATA = other.har ;");
  return plain;
}

// That run in the folder of an earlier one: it ends well, nothing of the
// earlier run (its kept versions) in its way.
void expect_other_run_unhindered(const Workdir& w) {
  w.write("plain.cmf", other_files_cmf());
  const Result r = run(w, {"-cmf", "plain.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(w.has("other.har"));
}

TEST(KeptVersionsFolder, SupKeepsTheAskedSolutionsAndNoExtraDataWorkFile) {
  struct Case {
    const char* option;
    std::vector<std::string> versions;  // the intermediate versions left
    bool updated = true;                // the final updated data base is written
  };
  const std::vector<std::string> all = {"ex-euler-upd.ud5", "ex-euler-upd.ud6",
                                        "ex-euler-upd.ud7"};
  const std::vector<Case> cases = {
      {"SUP = all ;\n", all},
      {"SUP = last ;\n", {"ex-euler-upd.ud7"}},
      {"", {}},
      {"NUD = yes ;\n", {}, false},
      {"NUD = yes ;\nSUP = all ;\n", all, false},
      {"NUD = yes ;\nSUP = last ;\n", {"ex-euler-upd.ud7"}, false},
      {"NUD = yes ;\nsubintervals = 2 ;\n", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Workdir w;
    w.write("run.cmf", euler_cmf(c.option));
    const Result r = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> versions;
    for (const std::string& f : w.files()) {
      EXPECT_NE(f.rfind("KQXX", 0), 0u) << f;
      EXPECT_NE(f.rfind("kqxx", 0), 0u) << f;
      if (f.find(".ud") != std::string::npos) versions.push_back(f);
    }
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, c.versions);
    for (const char* f : {"ex-euler.sl4", "ex-euler-report.har"}) EXPECT_TRUE(w.has(f)) << f;
    EXPECT_EQ(w.has("ex-euler-upd.har"), c.updated);
    // Besides these only the run's Command, Display and SLC files stay.
    std::vector<std::string> rest;
    for (const std::string& f : w.files()) {
      if (f.find(".ud") != std::string::npos) continue;
      if (f == "ex-euler.sl4" || f == "ex-euler-report.har" || f == "ex-euler-upd.har") continue;
      rest.push_back(f);
    }
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"ex-euler.slc", "run.cmf", "run.dis"}));
  }
}


// A version SUP keeps replaces a file an earlier run left under its name,
// but never one of the run's own files spelt another way: an input, the
// Command or Stored-input file, the log, the Display file, the REPORT or
// the updated data.  Each is refused as any clash with an intermediate
// name is, and the file stays as it was.
TEST(KeptVersionsFolder, SupReplacesNoFileOfTheRunUnderAVersionsName) {
  const std::string sets = std::string(QM_EXAMPLES_DIR) + "/tiny-sets.har";
  struct Case {
    const char* what;
    std::string lines;    // added to the Command file
    const char* file;     // the file under a version's name before the run
    bool from_sets;       // that file is a copy of the sets file (else of the Command file)
    bool sti = false;     // the run takes its inputs from that file
    bool written = false;  // the run itself writes the file before the clash (a log)
    // How the run refuses it: a log is refused before it is made.
    const char* says = "The file of this name is one this run uses";
  };
  const std::string sup = "SUP = all ;\n";
  const char* early = "an intermediate version of an updated data file this run may make";
  const std::vector<Case> cases = {
      {"an input", sup + "file SETDEFS = ./ex-euler-upd.ud5 ;\n", "ex-euler-upd.ud5", true},
      {"the Command file", sup + "display file = d.dis ;\n", "ex-euler-upd.ud6", false},
      {"the Stored-input file", sup, "ex-euler-upd.ud7", false, true},
      {"the log", sup + "log file = ex-euler-upd.ud6 ;\n", "ex-euler-upd.ud6", false, false, true,
       "it is an intermediate version of an updated data file this run may make"},
      // (Outputs the Command file names: refused before any output is made.)
      {"the Display file", sup + "display file = ./ex-euler-upd.ud6 ;\n", "ex-euler-upd.ud6", false, false,
       true, early},
      {"the REPORT file", "SUP = last ;\nfile REPORT = ./ex-euler-upd.ud7 ;\n", "ex-euler-upd.ud7", false,
       false, true, early},
      {"the updated data", sup + "updated file BASEDATA = ./ex-euler-upd.ud5 ;\n", "ex-euler-upd.ud5", false,
       false, true, early},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    // A statement naming a file the example names already replaces it.
    std::string cmf = euler_cmf("");
    for (const char* statement : {"file SETDEFS =", "file REPORT =", "updated file BASEDATA ="}) {
      if (c.lines.find(statement) == std::string::npos) continue;
      const size_t at = cmf.find(statement);
      ASSERT_NE(at, std::string::npos) << statement;
      cmf.erase(at, cmf.find('\n', at) + 1 - at);
    }
    cmf += c.lines;
    if (c.from_sets) {
      w.write(c.file, slurp(sets));
      w.write("run.cmf", cmf);
    } else if (c.sti) {
      w.write("run.cmf", cmf);
      w.write(c.file, "cmf\nrun.cmf\n");
    } else if (c.written) {
      w.write("run.cmf", cmf);
    } else {
      w.write(c.file, cmf);
    }
    const std::string before = w.has(c.file) ? w.read(c.file) : "";
    const Result r = c.sti ? run(w, {"-sti", c.file})
                           : run(w, {"-cmf", c.written || c.from_sets ? "run.cmf" : c.file});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(unbroken(r.out), c.says)) << r.out;
    EXPECT_FALSE(contains(r.out, "(Existing file")) << r.out;
    EXPECT_FALSE(w.has("ex-euler.sl4"));
    if (!c.written) {
      EXPECT_EQ(w.read(c.file), before);
    } else if (w.has(c.file)) {
      // What the run wrote there is its own file still, not a data version.
      EXPECT_EQ(w.read(c.file).find("XXCD"), std::string::npos);
    }
  }
}

// With saved formula(initial) data the extra data's versions are the
// user's too: SUP keeps them under the formula(initial) file's root, not
// the temporary one, and a rerun in the folder replaces them as it does the
// data's.  Kept as KQXXX.ud5 to .ud7, they once made every later
// multi-step run in the folder stop at its set-up.
TEST(KeptVersionsFolder, SupKeepsTheExtraDataOfSavedFormulaInitialDataUnderTheirOwnName) {
  Workdir w;
  w.write("run.cmf", euler_cmf("SUP = all ;\nsui = yes ;\nupdated formula initial data = fi.har ;\n"));
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass == 1 ? "first run" : "the same run again");
    const Result r = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> versions;
    for (const std::string& f : w.files()) {
      EXPECT_NE(f.rfind("KQXX", 0), 0u) << f;
      if (f.find(".ud") != std::string::npos) versions.push_back(f);
    }
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (std::vector<std::string>{"ex-euler-upd.ud5", "ex-euler-upd.ud6", "ex-euler-upd.ud7",
                                                  "fi.ud5", "fi.ud6", "fi.ud7"}));
  }
  // A multi-step run of other files finds nothing of theirs in its way.
  expect_other_run_unhindered(w);
}

// Where the formula(initial) file's name less its suffix makes no root of
// its own (the data's root, however spelt; a last part too short; "<cmf>",
// without a suffix, whose cut would reach into the folder's name), SUP
// keeps the extra data's versions under the whole name, in the run's
// folder. Under the temporary root they stopped every later multi-step run
// in the folder.
TEST(KeptVersionsFolder, SupKeepsTheExtraDataUnderTheWholeNameWhereItsRootIsNoGood) {
  struct Case {
    const char* name;     // the formula(initial) file
    const char* version;  // its version 7, in the folder
  };
  const Case cases[] = {
      {"./ex-euler-upd.sui", "ex-euler-upd.sui.ud7"},
      {"fi", "fi.ud7"},
      {"<cmf>", "run.ud7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workdir w;
    w.write("run.cmf", euler_cmf(std::string("SUP = all ;\nsui = yes ;\nupdated formula initial data = ") + c.name +
                                 " ;\n"));
    const Result r = run(w, {"-cmf", "run.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(w.has(c.version));
    EXPECT_TRUE(w.has("ex-euler-upd.ud7"));
    for (const std::string& f : w.files()) EXPECT_NE(f.rfind("KQXX", 0), 0u) << f;
    // Nothing beside the folder either.
    const std::string cut = (w.path() / "run").string();
    const fs::path beside = cut.substr(0, cut.size() - 4) + ".ud7";
    EXPECT_FALSE(fs::exists(beside)) << beside;
    std::error_code ec;
    for (const char* v : {".ud5", ".ud6", ".ud7"}) fs::remove(cut.substr(0, cut.size() - 4) + v, ec);
    // A multi-step run of other files finds nothing in its way.
    expect_other_run_unhindered(w);
  }
}

// SUP keeps nothing in a run of several subintervals or of one solution
// (the run sets it to none before its loops): such a run replaces no file
// under a version's name, which it refuses as any other, and the user's
// file stays.
TEST(KeptVersionsFolder, ARunSupKeepsNothingOfReplacesNoFile) {
  struct Case {
    const char* what;
    const char* more;
    bool one_solution;
    const char* file;  // the user's file under a version's name
  };
  const Case cases[] = {
      {"three subintervals", "SUP = all ;\nsubintervals = 3 ;\n", false, "ex-euler-upd.ud5"},
      {"one solution, the extra data's version",
       "SUP = all ;\nsui = yes ;\nupdated formula initial data = fi.har ;\n", true, "fi.ud5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::string cmf = euler_cmf(c.more);
    if (c.one_solution) cmf.replace(cmf.find("steps = 2 4 6 ;"), 15, "steps = 3 ;");
    w.write("run.cmf", cmf);
    w.write(c.file, "the user's own file\n");
    const Result r = run(w, {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(w.read(c.file), "the user's own file\n");
    EXPECT_FALSE(contains(r.out, "(Existing file '" + std::string(c.file) + "' has been deleted.)")) << r.out;
  }
}

// A run refused at one of its versions (here the data base is an earlier
// run's kept version 7) replaces none of the others first: the earlier
// run's versions 5 and 6 stay.
TEST(KeptVersionsFolder, ARunRefusedAtOneVersionReplacesNoneOfTheOthers) {
  Workdir w;
  w.write("run.cmf", euler_cmf("SUP = all ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "run.cmf"}).status, 0);
  const std::string five = w.read("ex-euler-upd.ud5"), six = w.read("ex-euler-upd.ud6");
  std::string cmf = euler_cmf("SUP = all ;\n");
  const std::string data = "file BASEDATA = " + std::string(QM_EXAMPLES_DIR) + "/tiny-data.har ;";
  ASSERT_NE(cmf.find(data), std::string::npos);
  cmf.replace(cmf.find(data), data.size(), "file BASEDATA = ./ex-euler-upd.ud7 ;");
  w.write("again.cmf", cmf);
  const Result r = run(w, {"-cmf", "again.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "The file of this name is one this run uses")) << r.out;
  EXPECT_EQ(w.read("ex-euler-upd.ud5"), five);
  EXPECT_EQ(w.read("ex-euler-upd.ud6"), six);
}

}  // namespace
}  // namespace qm::drivertest
