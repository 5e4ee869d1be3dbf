// The updated formula(initial) data ("sui = yes ;" and the file named by
// "updated formula initial data = ... ;") after every kind of solution:
// the extrapolated ones, and single solutions of one step or several,
// which once stopped at their update with an internal error and left
// their updated data cut short.  Every run writes the same arrays into the
// file, and leaves no version of the extra data behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "file_output.hpp"
#include "ha_file_reads.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

std::string command_file(const std::string& method, const std::string& fi = "fi.har") {
  return tiny_simulation_cmf("formula initial data saved",
                             method + "sui = yes ;\nupdated formula initial data = " + fi + " ;\n");
}

// The arrays of a Header Array file of w by header, the creation and
// history arrays (XX...) left out: they carry the clock and the method.
std::vector<std::pair<std::string, std::vector<std::string>>> arrays(const Workdir& w, const std::string& file) {
  return clockless_arrays(w.path() / file);
}

std::vector<std::string> headers(const std::vector<std::pair<std::string, std::vector<std::string>>>& a) {
  std::vector<std::string> v;
  for (const auto& [h, records] : a) v.push_back(h);
  return v;
}

TEST(FormulaInitialDataRun, EverySolutionSavesTheUpdatedFormulaInitialData) {
  ErrText err;
  instance::output_setup(err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  struct Case {
    const char* what;
    const char* method;
  };
  const Case cases[] = {
      {"euler 2 4 6", "method = euler ;\nsteps = 2 4 6 ;\n"},
      {"johansen", "method = johansen ;\n"},
      {"euler 1", "method = euler ;\nsteps = 1 ;\n"},
      {"euler 4", "method = euler ;\nsteps = 4 ;\n"},
      {"gragg 4", "method = gragg ;\nsteps = 4 ;\n"},
  };
  std::vector<std::string> expected;
  std::vector<std::pair<std::string, std::vector<std::string>>> johansen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("sim.cmf", command_file(c.method));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(Saving updated formula(initial) data.)")) << r.out;
    ASSERT_TRUE(w.has("fi.har"));
    EXPECT_TRUE(w.has("upd.har"));
    const auto fi = arrays(w, "fi.har");
    if (expected.empty()) {
      expected = headers(fi);
      ASSERT_FALSE(expected.empty()) << "the extrapolated run saved no arrays";
    }
    EXPECT_EQ(headers(fi), expected);
    // Each array keeps the long name its version was read with (no READ
    // statement names these coefficients): they were written blank.
    for (const auto& [h, records] : fi) {
      ASSERT_FALSE(records.empty()) << h;
      EXPECT_NE(records.front().find("coefficient "), std::string::npos) << h << ": " << records.front();
    }
    // One Euler step is the Johansen solution.
    if (std::string(c.what) == "johansen") johansen = fi;
    if (std::string(c.what) == "euler 1") {
      EXPECT_EQ(fi, johansen);
    }
    for (const std::string& f : w.files()) {
      EXPECT_NE(f.rfind("KQXX", 0), 0u) << f;
      EXPECT_EQ(f.find(".ud"), std::string::npos) << f;
    }
  }
}

// The file is made at the run's end: it may not take the name of a file the
// run saved before (the Environment, LU and SLC files were replaced by it,
// with exit status 0), nor of an intermediate version the update after
// extrapolation still reads (deleted to make it, the update then failed
// for a missing header).  All are refused before the run begins: the
// Environment and LU files it will save, whatever it uses from its start
// (the SLC file, the Command file, an input by any name), and the versions.
TEST(FormulaInitialDataRun, TheFileTakesNoOtherFileOfTheRun) {
  struct Case {
    const char* what;
    const char* method;
    const char* fi;
    const char* message;
    bool before;  // refused before the simulation
  };
  const Case cases[] = {
      // (Outputs the Command file names, refused before any output is made.)
      {"the Environment file", "method = johansen ;\nsave environment file sim ;\n", "sim.en4",
       "   the Environment file this Command file saves\n   and as the SUI file this Command file names.", true},
      {"the Environment file spelt another way", "method = johansen ;\nsave environment file sim ;\n",
       "./sim.en4", "   the Environment file this Command file saves\n   and as the SUI file this Command file names.",
       true},
      {"the LU file", "method = johansen ;\nsave LU file sim ;\n", "sim.lu4",
       "   the LU file this Command file saves\n   and as the SUI file this Command file names.", true},
      // (Work files named after the Solution file, made after the binding:
      // the first was refused after the simulation, the updated data lost;
      // the second replaced, and the UDC file lost.)
      {"the subtotal work file", "method = euler ;\nsteps = 2 4 6 ;\nsubtotal pop = population ;\n", "sim.sbt",
       "is the subtotal work file of this run.", true},
      {"a temporary of the UDC file", "method = euler ;\nsteps = 2 4 6 ;\nslc file = yes ;\nUDC file = yes ;\n",
       "./sim.uc6", "is a temporary file of the UDC file of this run.", true},
      // (Open from the run's start: refused before the simulation.)
      {"the SLC file", "method = euler ;\nsteps = 2 4 6 ;\n", "sim.slc",
       "   the SLC file of this run\n   and as the SUI file this Command file names.", true},
      {"a version of the data", "method = euler ;\nsteps = 2 4 6 ;\n", "./upd.ud5",
       "   an intermediate version of an updated data file this run may make\n"
       "   and as the SUI file this Command file names.", true},
      {"a version of the extra data", "method = johansen ;\n", "KQXXX.ud5",
       "is an intermediate version of the data of 'extra data'.", true},
      {"the updated data", "method = euler ;\nsteps = 2 4 6 ;\n", "./upd.har",
       "   an updated data file this Command file names\n   and as the SUI file this Command file names.", true},
      {"the updated data through a link", "method = euler ;\nsteps = 2 4 6 ;\n", "lnk/upd.har",
       "   an updated data file this Command file names\n   and as the SUI file this Command file names.", true},
      {"a link to the updated data, not made yet", "method = euler ;\nsteps = 2 4 6 ;\n", "to-upd.har",
       "is the updated data file of 'BASEDATA'.", true},
      {"an input spelt another way", "method = euler ;\nsteps = 2 4 6 ;\n", "examples/./tiny-data.har",
       "logical names 'formula initial data' and 'BASEDATA'.", true},
      {"an input through a link", "method = euler ;\nsteps = 2 4 6 ;\n", "to-data.har",
       "logical names 'formula initial data' and 'BASEDATA'.", true},
      {"the Command file", "method = euler ;\nsteps = 2 4 6 ;\n", "sim.cmf", "it is the Command file of this run.",
       true},
      {"the Command file by a hard link", "method = euler ;\nsteps = 2 4 6 ;\n", "hard.cmf",
       "it is the Command file of this run.", true},
      // (Named with the system's reason; only the run's error code said so.)
      {"a file in a folder that does not exist", "method = euler ;\nsteps = 2 4 6 ;\n", "nodir/fi.har",
       "**UNABLE TO OPEN NEW FILE 'nodir/fi.har'.\n  \n %% The system's own error message is:\n"
       " No such file or directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    fs::create_directory_symlink(".", w.path() / "lnk");  // the run's folder by another name
    fs::create_symlink("upd.har", w.path() / "to-upd.har");
    // The data base's folder and the data base by other names.
    fs::create_directory_symlink(QM_EXAMPLES_DIR, w.path() / "examples");
    fs::create_symlink(std::string(QM_EXAMPLES_DIR) + "/tiny-data.har", w.path() / "to-data.har");
    w.write("sim.cmf", command_file(c.method, c.fi));
    fs::create_hard_link(w.path() / "sim.cmf", w.path() / "hard.cmf");
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_EQ(contains(r.out, "(Final solution written to Solution file.)"), !c.before) << r.out;
    if (!c.before) {
      // The saved file is as the run saved it, not the formula(initial) data.
      ASSERT_TRUE(w.has(c.fi));
      EXPECT_EQ(array_records(w.path() / c.fi, "F025"), std::vector<std::string>{});
    }
  }
}

// A run without a Command file names its files at the prompts: the data
// files are its inputs all the same, and a formula(initial) file named like
// one of them by another spelling ("./tiny-data.har") is refused at its
// prompt, as the same spelling is (it replaced the input, and the run
// ended with status 0).
TEST(FormulaInitialDataRun, APromptedRunsFileTakesNoInput) {
  struct Case {
    const char* input;
    const char* message;
  };
  // (The Environment file the closure is taken from is named after it: its
  // prompt refuses the name, tests/driver/prompted_run_files_test.cpp.)
  const Case cases[] = {
      {"tiny-data.har", "logical names 'formula initial data' and 'BASEDATA'."},
      {"tiny-sets.har", "logical names 'formula initial data' and 'SETDEFS'."},
  };
  for (const Case& c : cases) {
    const char* input = c.input;
    SCOPED_TRACE(input);
    Workdir w;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"})
      w.write(f, slurp(std::string(QM_EXAMPLES_DIR) + "/" + f));
    w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file env ;\n"));
    ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
    const std::string before = w.read(input);
    // The options (SUI), Euler 2 4 with extrapolation, the model, the run's
    // files, the default intermediate names, the closure from env.en4, the
    // Environment and LU files saved, the shock and the description.
    const std::string answers = std::string("sui\n\ne\n\n2\n2\n4\nn\nqm4471\n1\nid\nrun\nrun\nn\n") +
                                "run-disp.txt\ntiny-sets.har\ntiny-data.har\nrun-rep.har\nrun-upd.har\n./" + input +
                                "\n\n\ne\ne\nenv\nu\nb\nsav\nsav\n0.1\n1\npop\ny\na\ntest run\n**end\n";
    const Result r = run(w, {}, QM4471_EXE, answers);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_FALSE(contains(r.out, "(Final solution written to Solution file.)")) << r.out;
    EXPECT_EQ(w.read(input), before);
  }
}

// At the prompts the formula(initial) file is named after the updated
// data; named like it by another spelling ("./run-upd.har") it is refused
// at once and asked for again. It was refused only when made, after the
// whole simulation, and the run failed.
TEST(FormulaInitialDataRun, APromptedRunAsksAgainForANameThatIsTheUpdatedData) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"})
    w.write(f, slurp(std::string(QM_EXAMPLES_DIR) + "/" + f));
  w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file env ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
  // As in the test above, with the refused name and then a good one.
  const std::string answers = std::string("sui\n\ne\n\n2\n2\n4\nn\nqm4471\n1\nid\nrun\nrun\nn\n") +
                              "run-disp.txt\ntiny-sets.har\ntiny-data.har\nrun-rep.har\nrun-upd.har\n./run-upd.har\n" +
                              "fi.har\n\n\ne\ne\nenv\nu\nb\nsav\nsav\n0.1\n1\npop\ny\na\ntest run\n**end\n";
  const Result r = run(w, {}, QM4471_EXE, answers);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "%% Will not open './run-upd.har' as a new file:\n"
                              "   it is the updated data file with logical name 'BASEDATA' of this run.\n"
                              "  Please enter your answer again."))
      << r.out;
  // Both files hold what they should: the data's arrays and the extra data's.
  const auto upd = arrays(w, "run-upd.har");
  const auto fi = arrays(w, "fi.har");
  EXPECT_FALSE(upd.empty());
  EXPECT_FALSE(fi.empty());
  EXPECT_NE(headers(upd), headers(fi));
}

// The binding looks at the statements that save the Environment and LU
// files and leaves them to the stage that saves them: with another name
// the run saves both, and the formula(initial) data.
TEST(FormulaInitialDataRun, TheRunStillSavesItsEnvironmentAndLuFiles) {
  Workdir w;
  w.write("sim.cmf", command_file("method = johansen ;\nsave environment file sim ;\nsave LU file sim ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(w.has("sim.en4"));
  EXPECT_TRUE(w.has("sim.lu4"));
  EXPECT_FALSE(arrays(w, "fi.har").empty());
}

// A formula(initial) file named by a link to a file not made yet replaces
// the link, as any new file of the run does; its trial failed with "File
// exists" and the run stopped.
TEST(FormulaInitialDataRun, ANameThatIsALinkToAFileNotMadeIsReplaced) {
  Workdir w;
  fs::create_symlink("not-made", w.path() / "fi.har");
  w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 4 6 ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(Existing file 'fi.har' has been deleted.)")) << r.out;
  EXPECT_FALSE(fs::exists(w.path() / "not-made"));
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(w.path() / "fi.har")));
  EXPECT_FALSE(arrays(w, "fi.har").empty());
}

}  // namespace
}  // namespace qm::drivertest
