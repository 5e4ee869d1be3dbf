// The Set/Variable Information file and the Closure Information file are
// written at the closure point and closed: a later new file of the same
// run under the same name (the other information file, a saved LU or
// Environment file, a version SUP keeps) is refused, and the information
// file is left as it was written, at the refusal and at the failed run's
// end.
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
  std::string kept;       // the information file, as the refusal calls it
  std::string updated = "updated.har";  // the updated data's name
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
  const std::string svi = "the Set/Variable Information file of this run.";
  const std::string cif = "the Closure Information file of this run.";
  const std::vector<Case> cases = {
      {"the Closure Information file", "SVI file = ", "closure information file = ./x.txt ;\n", "./x.txt", svi},
      {"a saved LU file", "SVI file = ", "save LU file ll ;\n", "ll.lu4", svi},
      {"a saved Environment file", "SVI file = ", "save environment file ee ;\n", "ee.en4", svi},
      {"a version of the multi-step run", "SVI file = ", "", "updated.ud6", svi},
      {"a version SUP keeps", "SVI file = ", "SUP = all ;\n", "updated.ud6", svi},
      {"a version SUP keeps, after the Closure Information file", "closure information file = ", "SUP = all ;\n",
       "updated.ud6", cif},
      // (The version's name spelt otherwise than the information file's:
      // the failed run's removal of its versions took the information file.)
      {"a version of updated data named './updated.har'", "SVI file = ", "", "./updated.ud3", svi, "./updated.har"},
      {"a version SUP keeps of updated data named './updated.har'", "closure information file = ", "SUP = all ;\n",
       "./updated.ud7", cif, "./updated.har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string written;  // the information file of the run under a name of its own
    {
      Workdir w;
      w.write("sim.cmf", command_file(c.statement + "own.txt ;\n" + c.more, c.updated));
      const Result r = run(w, {"-cmf", "sim.cmf"});
      ASSERT_EQ(r.status, 0) << r.out;
      written = w.read("own.txt");
      ASSERT_FALSE(written.empty());
    }
    Workdir w;
    w.write("sim.cmf", command_file(c.statement + c.name.substr(c.name.rfind('/') + 1) + " ;\n" + c.more, c.updated));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = unbroken(r.out);
    EXPECT_TRUE(contains(out, "Will not open '" + c.name + "' as a new file:  it is " + c.kept)) << r.out;
    EXPECT_FALSE(contains(out, "Existing file '" + c.name + "' has been deleted")) << r.out;
    EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
    EXPECT_EQ(w.read(c.name), written);
  }
}

}  // namespace
