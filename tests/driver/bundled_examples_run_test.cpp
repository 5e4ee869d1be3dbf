// The bundled Command files of examples/, each run as the README says (from
// a folder holding a copy of examples/) but with the data base named where
// the build wrote it.  Every run ends without error and leaves the files it
// shows; a start from the saved Equations and BCV files gives the Solution
// file of the run that saved the BCV file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;

// The bundled Command file `name`.cmf written into w with its data base
// paths made absolute.
void copy_example(const Workdir& w, const std::string& name) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/" + name + ".cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  size_t replaced = 0;
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size())) {
    cmf.replace(p, from.size(), to);
    ++replaced;
  }
  EXPECT_EQ(replaced, 2u) << name;
  w.write(name + ".cmf", cmf);
}

// Runs the bundled example `name` in w; true when it ended without error.
bool run_example(const Workdir& w, const std::string& name, std::string& out) {
  copy_example(w, name);
  const Result r = run(w, {"-cmf", name + ".cmf"});
  out = r.out;
  return r.status == 0 && contains(r.out, "(The program has completed without error.)");
}

TEST(BundledExamples, EveryCommandFileRunsAndLeavesItsFiles) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;  // printed by the run
    std::vector<const char*> files;  // left by the run
  };
  const std::vector<Case> cases = {
      {"ex-johansen", {"[Solution method is euler. Steps = 1.]"}, {"ex-johansen.sl4", "ex-johansen-upd.har"}},
      {"ex-euler", {"Beginning pass number 9 of 9-pass calculation.", "(Third cumulative solution obtained.)"},
       {"ex-euler.sl4", "ex-euler-upd.har"}},
      {"ex-midpoint", {"(Third cumulative solution obtained.)"}, {"ex-midpoint.sl4", "ex-midpoint-upd.har"}},
      {"ex-gragg", {"(Third cumulative solution obtained.)"}, {"ex-gragg.sl4", "ex-gragg-upd.har"}},
      {"ex-autoacc", {"+++>  Beginning subinterval number 2."}, {"ex-autoacc.sl4", "ex-autoacc-upd.har"}},
      {"ex-subtotals", {"(Number of subtotal columns is 1.)"}, {"ex-subtotals.sl4"}},
      {"ex-files", {}, {"ex-files.sl4", "ex-files.slc", "ex-files.udc", "ex-files.avc", "ex-files.xac"}},
      {"ex-cvl", {" (Writing the Coefficient Values (CVL) file.)"}, {"ex-cvl.cvl"}},
      {"ex-save", {"(Final solution written to Solution file.)"},
       {"ex-save.sl4", "ex-save.bcv", "ex-save.en4", "ex-save.lu4"}},
      {"ex-eqs", {"(Equations file is 'ex-eqs.eq4'.)"}, {"ex-eqs.eq4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workdir w;
    std::string out;
    ASSERT_TRUE(run_example(w, c.name, out)) << out;
    EXPECT_FALSE(contains(out, "ERROR RETURN")) << out;
    for (const char* line : c.lines) EXPECT_TRUE(contains(out, line)) << line << "\n" << out;
    for (const char* f : c.files) EXPECT_TRUE(w.has(f)) << f;
    if (std::string(c.name) == "ex-save") {
      // The LU file holds the factors of the first step after its
      // Environment records: the pivot threshold "UVAL" among them.
      EXPECT_TRUE(contains(w.read("ex-save.lu4"), "UVAL"));
      EXPECT_GT(w.read("ex-save.lu4").size(), w.read("ex-save.en4").size());
    }
  }
}

// ex-newton asks for Newton corrections; its Stored-input file answers the
// options menu and the Newton questions, as a batch run takes them.  The
// model has no Newton variable "$del_Newton" (it was translated without
// Newton's method), so the run stops at the shocks with the system's
// message, leaving no Solution file, no updated data and no work file.  An
// answer missing from the Stored-input file ends the run at the question.
TEST(BundledExamples, NewtonRunTakesItsAnswersFromTheStoredInputFile) {
  struct Case {
    const char* what;
    bool answers;         // the bundled Stored-input file, or its first two lines
    const char* stopped;  // the error the run ends with
  };
  const Case cases[] = {
      {"answered", true, "(E-Newton variable not found)"},
      {"no answer", false, "(E--END OF FILE DURING READ)"},
  };
  const std::string sti = slurp(std::string(QM_SOURCE_DIR) + "/examples/ex-newton.sti");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    copy_example(w, "ex-newton");
    std::string answers = sti;
    if (!c.answers) {
      // The comment line, the menu's code and the Command file's name.
      size_t at = 0;
      for (int k = 0; k < 3; ++k) at = answers.find('\n', at) + 1;
      answers.resize(at);
    }
    w.write("ex-newton.sti", answers);
    const Result r = run(w, {"-sti", "ex-newton.sti"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, " (Using Newtons method.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "    add a Newton correction to the usual shocks  [c], or")) << r.out;
    EXPECT_EQ(contains(r.out, "  How many (if any) subsequent Newton corrections do you want?"),
              c.answers)
        << r.out;
    EXPECT_TRUE(contains(r.out, c.stopped)) << r.out;
    if (c.answers) {
      EXPECT_TRUE(contains(r.out, R"(  %% The Newton variable "$del_Newton" is not in the model.)"))
          << r.out;
    }
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)")) << r.out;
    for (const char* f : {"ex-newton.sl4", "ex-newton-upd.har"}) EXPECT_FALSE(w.has(f)) << f;
    for (const std::string& f : w.files()) {
      EXPECT_NE(f.rfind("kqxx", 0), 0u) << f;
      EXPECT_NE(f.rfind("KQXXX", 0), 0u) << f;
    }
  }
}

// ex-save saves its Environment, LU and BCV files; ex-eqs writes the
// Equations file of the same closure and data without a simulation;
// ex-restart starts from that Equations file and the saved BCV file and
// must give the same cumulative results.
//
// The run from the saved files builds no equations: it reads the left-hand
// side from the Equations file at its first step and the shocks are set up
// at once, as no statement is run.
TEST(BundledExamples, StartFromSavedEquationsAndBcvFilesGivesTheSameSolution) {
  Workdir w;
  std::string out;
  ASSERT_TRUE(run_example(w, "ex-save", out)) << out;
  for (const char* f : {"ex-save.sl4", "ex-save.bcv", "ex-save.en4", "ex-save.lu4"})
    EXPECT_TRUE(w.has(f)) << f;
  ASSERT_TRUE(run_example(w, "ex-eqs", out)) << out;
  EXPECT_TRUE(contains(out, "(Equations file is 'ex-eqs.eq4'.)")) << out;
  ASSERT_TRUE(w.has("ex-eqs.eq4"));
  ASSERT_TRUE(run_example(w, "ex-restart", out)) << out;
  ASSERT_TRUE(w.has("ex-restart.sl4")) << out;

  const SolutionRead saved = read_solution((w.path() / "ex-save.sl4").string());
  const SolutionRead again = read_solution((w.path() / "ex-restart.sl4").string());
  ASSERT_EQ(saved.error, "");
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.names, saved.names);
  EXPECT_EQ(again.sizes, saved.sizes);
  EXPECT_EQ(again.list, saved.list);
  ASSERT_EQ(again.cums.size(), saved.cums.size());
  ASSERT_FALSE(saved.cums.empty());
  float largest = 0.0f;
  for (float c : saved.cums) largest = std::max(largest, std::fabs(c));
  // The two runs factor the same matrix reached by different paths (built
  // in step, or read back from the Equations file): the results agree to
  // the rounding of single-precision figures of the size of the largest.
  const float tolerance = 4.0f * std::numeric_limits<float>::epsilon() * largest;
  for (size_t k = 0; k < saved.cums.size(); ++k)
    EXPECT_NEAR(again.cums[k], saved.cums[k], tolerance) << "CUMS entry " << k;
  // The shock moved the results: the comparison is not of two zero files.
  EXPECT_GT(largest, 0.1f);
}

}  // namespace
