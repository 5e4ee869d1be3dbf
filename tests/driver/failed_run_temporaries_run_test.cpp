// A run that fails leaves no temporary file: the temporary log (kqxx1.log)
// of a run that ends before its log is settled goes at the stop, as do the
// work versions of the data (KQXXX.*); the log stays when the user asked to
// keep it (basic option "klg") or when the run named it as the place to
// read the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

// The bundled Command file `name`.cmf with its data base named absolutely.
std::string example(const std::string& name) {
  std::string cmf = slurp(std::string(QM_SOURCE_DIR) + "/examples/" + name + ".cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  return cmf;
}

bool temporary(const std::string& f) {
  return f.rfind("kqxx", 0) == 0 || f.rfind("kqx", 0) == 0 || f.rfind("KQXX", 0) == 0;
}

TEST(FailedRunTemporaries, ARestartWithoutItsSavedFilesLeavesNoTemporaryLog) {
  struct Case {
    const char* what;
    bool equations_first;  // ex-eqs has written the Equations file
    const char* error;
  };
  const Case cases[] = {
      {"empty folder", false, "(E-Could not open Equations file)"},
      {"no BCV file", true, "(E-Could not open BCV file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    std::vector<std::string> before;
    if (c.equations_first) {
      w.write("ex-eqs.cmf", example("ex-eqs"));
      const Result e = run(w, {"-cmf", "ex-eqs.cmf"});
      ASSERT_EQ(e.status, 0) << e.out;
      ASSERT_TRUE(w.has("ex-eqs.eq4"));
    }
    w.write("ex-restart.cmf", example("ex-restart"));
    before = w.files();
    const Result r = run(w, {"-cmf", "ex-restart.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.error)) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "Output has also been written to log file")) << r.out;
    // Nothing new in the folder, and the existing Equations file the run
    // could not use is still there.
    EXPECT_EQ(w.files().size(), before.size());
    if (c.equations_first) {
      EXPECT_TRUE(w.has("ex-eqs.eq4"));
      EXPECT_FALSE(contains(r.out, "(Incomplete new Equations file has been deleted.)")) << r.out;
    }
    for (const std::string& f : w.files()) EXPECT_FALSE(temporary(f)) << f;
  }
}

TEST(FailedRunTemporaries, EveryEarlyEndRemovesTheTemporaryLogUnlessItIsKept) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* sti;       // the Stored-input file run.sti, when not empty
    const char* cmf;       // the Command file run.cmf
    const char* error;
    bool log_kept;
  };
  const std::vector<Case> cases = {
      {"refused command line", {"-cmf", "run.cmf", "-sti", "run.sti"}, "cmf\nrun.cmf\n",
       "method = euler ;\n", "(E-sti and cmf both on command line)", false},
      {"no answer to the menu", {"-sti", "run.sti"}, "! nothing\n", "", "(E--END OF FILE DURING READ)",
       false},
      {"missing data file", {"-cmf", "run.cmf"}, "", "file SETDEFS = nowhere.har ;\n",
       "(ERROR RETURN FROM ROUTINE: Main Program)", false},
      {"kept with klg", {"-sti", "run.sti"}, "klg\ncmf\nrun.cmf\n", "use BCV file nowhere ;\n",
       "(ERROR RETURN FROM ROUTINE: Main Program)", true},
      // The reader names the log where its messages stand: it stays.
      {"error in the Command file", {"-cmf", "run.cmf"}, "", "method = nonsense ;\n",
       "(E-Error in command file input)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    if (*c.sti != '\0') w.write("run.sti", c.sti);
    if (*c.cmf != '\0') w.write("run.cmf", c.cmf);
    const Result r = run(w, c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.error)) << r.out;
    EXPECT_EQ(w.has("kqxx1.log"), c.log_kept) << r.out;
    EXPECT_EQ(contains(r.out, " (Output has also been written to log file 'kqxx1.log'.)"), c.log_kept)
        << r.out;
    if (c.log_kept) {
      // The kept log holds the run up to its end.
      const std::string log = w.read("kqxx1.log");
      EXPECT_TRUE(contains(log, c.error)) << log;
      EXPECT_TRUE(contains(log, " This run ended ")) << log;
    }
    for (const std::string& f : w.files())
      if (f != "kqxx1.log" || !c.log_kept) {
        EXPECT_FALSE(temporary(f)) << f;
      }
  }
}

// A run that fails after its first subinterval has been solved and
// updated (the multi-step solutions' versions .ud5 to .ud7 and the
// subinterval's .ud8 written on the way) leaves none of the intermediate
// versions: automatic accuracy that is not met, redoing the subinterval
// at the minimum length with "stop" (a shock of 10 per cent, which the
// first subinterval does not meet at 6 figures).
TEST(FailedRunTemporaries, AFailureAfterASubintervalLeavesNoIntermediateVersion) {
  Workdir w;
  std::string cmf = example("ex-autoacc");
  const std::string shock = "shock pop = uniform 1 ;";
  const size_t at = cmf.find(shock);
  ASSERT_NE(at, std::string::npos) << cmf;
  cmf.replace(at, shock.size(), "shock pop = uniform 10 ;");
  w.write("run.cmf", cmf +
                         "accuracy figures = 6 ;\naccuracy percent = 100 ;\n"
                         "minimum subinterval length = 0.4 ;\nminimum subinterval fails = stop ;\n");
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "+++>  Beginning subinterval number 1.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Insufficient accuracy)")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)")) << r.out;
  EXPECT_FALSE(w.has("ex-autoacc.sl4"));
  for (const std::string& f : w.files()) {
    EXPECT_FALSE(temporary(f)) << f;
    EXPECT_EQ(f.find(".ud"), std::string::npos) << f;
  }
}

}  // namespace
}  // namespace qm::drivertest
