// The shock files and closure-values files a Command file names.
//
// Their names, as every other
// file name of a Command file: "<cmf>" stands for the Command file's name
// without ".cmf", and a name in quotes may hold blanks.  Both had been
// taken as written ("**UNABLE TO OPEN FILE '<cmf>-pop.txt'", status 1),
// and a closure-values file's name kept its quotes.
#include <gtest/gtest.h>

#include <string>

#include "generated_case.hpp"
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

TEST(ShockAndClosureFilesRun, CmfAndQuotesInShockAndClosureValuesFileNames) {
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

// A file with far more values than the variable has components is refused
// with the count ("Expected 4 values but found 117."): the reader had
// asked only for a larger MMSHK (its vector's size), as if the file were
// right and the program too small.
TEST(ShockAndClosureFilesRun, TooManyValuesAreCounted) {
  struct TooMany {
    const char* what;
    std::string file;    // its values
    std::string shock;   // the shock statement
    std::string closure;
    const char* count;   // the count message
    const char* code;
  };
  // A text file of n values, all 1.
  const auto values = [](int n) {
    std::string v = std::to_string(n) + " real ;\n";
    for (int k = 0; k < n; ++k) v += "1 ";
    return v + "\n";
  };
  // (A Header Array shock file: the shape case's D002, 8 by 6 by 3.)
  qm::ErrText err;
  qm::instance::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  qm::instance::CaseDef shape;
  ASSERT_TRUE(qm::instance::preset_case("shape", shape));
  qm::instance::DataBase db;
  ASSERT_EQ(qm::instance::generate(shape, db), "");
  const TooMany cases[] = {
      {"a shock file", values(117), "shock tm = file many.txt ;\nshock pop = uniform 1 ;\n", kStandardClosure,
       "Expected 4 values but found 117.", "(E-Error reading shocks)"},
      {"a closure-values file", values(500), "shock pop = uniform 1 ;\n", closure_from_values("many.txt"),
       "Expected 10 values but found 500.", "(E-Error reading closure values file)"},
      {"a Header Array shock file", "", "shock tm = file shape-data.har header \"D002\" ;\nshock pop = uniform 1 ;\n",
       kStandardClosure, "Expected 4 values but found 144.", "(E-Parameter value problem)"},
      {"a size line beyond 32 bits", "100000 100000 ;\n1 1 1 1\n", "shock tm = file many.txt ;\nshock pop = uniform 1 ;\n",
       kStandardClosure, "Expected 4 values but found 10000000000.", "(E-Error reading shocks)"},
      {"a size line beyond 64 bits", "100000 100000 100000 100000 ;\n1 1 1 1\n",
       "shock tm = file many.txt ;\nshock pop = uniform 1 ;\n", kStandardClosure,
       "Expected 4 values but found more than 9223372036854775807.", "(E-Error reading shocks)"},
      // (Too many, within the vector: the count, as before.)
      {"a shock file within the vector", values(116), "shock tm = file many.txt ;\nshock pop = uniform 1 ;\n",
       kStandardClosure, "Expected 4 values but found 116.", "(E-Error reading shocks)"},
  };
  for (const TooMany& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    w.write("many.txt", c.file);
    ASSERT_TRUE(write_generated_case(shape, db, w));
    std::string cmf = tiny_simulation_cmf("too many", "method = johansen ;\n", c.shock);
    cmf.replace(cmf.find(kStandardClosure), kStandardClosure.size(), c.closure);
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.count)) << r.out;
    EXPECT_TRUE(contains(r.out, c.code)) << r.out;
  }
}

// The same at the prompts (no Command file): the shocks of pop (2
// components) from a file of 200 values, the closure from an Environment
// file a Command-file run saved, Euler in 2 steps.
TEST(ShockAndClosureFilesRun, TooManyValuesAtThePromptAreCounted) {
  Workdir w;
  for (const char* f : {"tiny-sets.har", "tiny-data.har"}) w.write(f, slurp(fs::path(QM_EXAMPLES_DIR) / f));
  w.write("save.cmf", tiny_simulation_cmf("save", "method = johansen ;\nsave environment file std ;\n"));
  ASSERT_EQ(run(w, {"-cmf", "save.cmf"}).status, 0);
  fs::remove(w.path() / "sim.sl4");
  fs::remove(w.path() / "upd.har");
  std::string values = "200 ;\n";
  for (int k = 0; k < 200; ++k) values += "1 ";
  w.write("pop.txt", values + "\n");
  const std::string answers =
      "\ne\ns\n2\nn\nqm4471\n1\nmyid\nsimbcv\nsim\nsim-disp.txt\ntiny-sets.har\ntiny-data.har\nrep.har\nupd.har\n"
      "\nxtra\ne\ne\nstd\nu\nn\n0.1\n1\npop\nn\nn\nf\npop.txt\na\nmy desc\n**end\n";
  const Result r = run(w, {}, QM4471_EXE, answers);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Expected 2 values but found 200.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Error reading shocks)")) << r.out;
}

}  // namespace
}  // namespace qm::drivertest
