// The names of a shock file and of a closure-values file, as every other
// file name of a Command file: "<cmf>" stands for the Command file's name
// without ".cmf", and a name in quotes may hold blanks.  Both had been
// taken as written ("**UNABLE TO OPEN FILE '<cmf>-pop.txt'", status 1),
// and a closure-values file's name kept its quotes.
#include <gtest/gtest.h>

#include <string>

#include "run_process.hpp"
#include "solution_reader.hpp"

namespace qm::drivertest {
namespace {

// The standard closure with qo(RESOURCE,AREA) taken from a values file
// (the 10 components of qo, the positive ones exogenous).
std::string closure_from_values(const std::string& name) {
  std::string closure = kStandardClosure;
  const std::string part = "\n  qo(RESOURCE,AREA) ;\n";
  closure.replace(closure.find(part), part.size(), " ;\nexogenous qo = positive value on file " + name + " ;\n");
  return closure;
}

struct NamedFiles {
  const char* what;
  std::string shock;    // the shock statement
  std::string closure;  // the closure's statements ("": the standard one)
};

TEST(ClosureFileNamesRun, CmfAndQuotesInShockAndClosureValuesFileNames) {
  const std::string values = "10 real ;\n1 0 0 0 1 1 0 0 0 1\n", shocks = "2 ;\n1.0 1.0\n";
  const NamedFiles cases[] = {
      {"plain names", "shock pop = file sim-pop.txt ;\n", closure_from_values("sim-qo.txt")},
      {"<cmf>", "shock pop = file <cmf>-pop.txt ;\n", closure_from_values("<cmf>-qo.txt")},
      {"quoted", "shock pop = file \"my pop.txt\" ;\n", closure_from_values("\"my qo.txt\"")},
      {"quoted <cmf>", "shock pop = file \"<cmf> pop.txt\" ;\n", closure_from_values("\"<CMF> qo.txt\"")},
  };
  Workdir ref;
  ref.write("sim.cmf", tiny_simulation_cmf("names", "method = johansen ;\n"));
  const Result base = run(ref, {"-cmf", "sim.cmf"});
  ASSERT_EQ(base.status, 0) << base.out;
  const SolutionRead expected = read_solution((ref.path() / "sim.sl4").string());
  ASSERT_TRUE(expected.error.empty()) << expected.error;
  for (const NamedFiles& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    for (const char* f : {"sim-pop.txt", "my pop.txt", "sim pop.txt"}) w.write(f, shocks);
    for (const char* f : {"sim-qo.txt", "my qo.txt", "sim qo.txt"}) w.write(f, values);
    std::string cmf = tiny_simulation_cmf("names", "method = johansen ;\n", c.shock);
    cmf.replace(cmf.find(kStandardClosure), kStandardClosure.size(), c.closure);
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    const SolutionRead got = read_solution((w.path() / "sim.sl4").string());
    ASSERT_TRUE(got.error.empty()) << got.error;
    EXPECT_EQ(got.cums, expected.cums);
    EXPECT_EQ(got.shocks, expected.shocks);
  }
}

}  // namespace
}  // namespace qm::drivertest
