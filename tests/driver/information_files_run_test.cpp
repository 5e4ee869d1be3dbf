// The Set/Variable Information file and the Closure Information file are
// written at the closure point and closed: another output of the run under
// the same name (the other information file, a saved LU or Environment
// file) is refused before any output is made, and a file of the name is
// left as it was; an intermediate version of their name is refused at the
// set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

struct Case {
  const char* what;
  std::string statement;  // the information file's statement, up to its name
  std::string more;       // the statements of the output that clashes with it
  std::string name;       // the file both name
};

std::string command_file(const std::string& statements, const std::string& updated) {
  std::string cmf = tiny_simulation_cmf("information file", "method = euler ;\nsteps = 2 4 6 ;\n" + statements);
  // (A root longer than four letters, so that the multi-step run's
  // versions are named after it.)
  const size_t at = cmf.find("upd.har");
  cmf.replace(at, 7, updated);
  return cmf;
}

TEST(InformationFilesRun, ALaterOutputOfTheRunDoesNotReplaceThem) {
  // (Both named in the Command file: refused before any output is made,
  // and a file of the name from before is left as it was.)
  const std::vector<Case> cases = {
      {"the Closure Information file", "SVI file = ", "closure information file = ./x.txt ;\n", "./x.txt"},
      {"a saved LU file", "SVI file = ", "save LU file ll ;\n", "ll.lu4"},
      {"a saved Environment file", "SVI file = ", "save environment file ee ;\n", "ee.en4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = c.name.substr(c.name.rfind('/') + 1);
    Workdir w;
    w.write(base, "a file from before");
    w.write("sim.cmf", command_file(c.statement + base + " ;\n" + c.more, "updated.har"));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = unbroken(r.out);
    EXPECT_TRUE(contains(out, "The Command file names the file '" + base + "' both as")) << r.out;
    EXPECT_TRUE(contains(out, "and as the SVI file this Command file names.")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-One file named as two outputs)")) << r.out;
    EXPECT_FALSE(contains(out, "has been deleted")) << r.out;
    EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
    EXPECT_EQ(w.read(base), "a file from before");
  }
}

// An intermediate version of the run (of a multi-step solution, one SUP
// keeps) named like an information file, however spelt: the version was
// refused only where it was made, after the solutions before it, and the
// failed run's removal of its versions then took the information file
// where the two names were spelt otherwise.  It is refused at the set-up,
// before anything is written, and an old file of the name is left as it was.
TEST(InformationFilesRun, AnIntermediateVersionOfTheirNameIsRefusedAtTheSetUp) {
  struct Version {
    const char* what;
    std::string statement;  // the information file's statement
    std::string more;
    std::string named;  // its name, as the refusal gives it
    const char* role;   // the information file's role, as the refusal gives it
    std::string updated = "updated.har";
  };
  const char* svi = "the SVI file this Command file names";
  const char* cif = "the Closure Information file this Command file names";
  const std::vector<Version> cases = {
      {"a version of the multi-step run", "SVI file = updated.ud6 ;\n", "", "updated.ud6", svi},
      {"a version SUP keeps", "SVI file = updated.ud6 ;\n", "SUP = all ;\n", "updated.ud6", svi},
      {"a version SUP keeps, of the Closure Information file", "closure information file = updated.ud7 ;\n",
       "SUP = all ;\n", "updated.ud7", cif},
      {"a version of updated data named './updated.har'", "SVI file = updated.ud3 ;\n", "", "updated.ud3", svi,
       "./updated.har"},
      {"a version SUP keeps, the information file named './updated.ud7'",
       "closure information file = ./updated.ud7 ;\n", "SUP = all ;\n", "./updated.ud7", cif},
  };
  for (const Version& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const std::string old = "an old file of the name\n";
    const std::string file = "updated.ud" + c.named.substr(c.named.size() - 1);
    w.write(file, old);
    w.write("sim.cmf", command_file(c.statement + c.more, c.updated));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "%% The Command file names the file '" + c.named +
                                    "' both as\n   an intermediate version of an updated data file this run may "
                                    "make\n   and as " + c.role + "."))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-One file named as two outputs)")) << r.out;
    EXPECT_FALSE(contains(r.out, "Beginning the backsolve")) << r.out;
    EXPECT_EQ(w.read(file), old);
    EXPECT_FALSE(w.has("sim.sl4"));
  }
}

}  // namespace
