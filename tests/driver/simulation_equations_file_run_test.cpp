// The Equations file of a simulation, tried as a new user would: the
// example simulation with "equations file = simeq ;".  The first step of
// the run is assembled with every column of the condensed system, written
// to the file once and then reduced to the closure's endogenous columns
// for the solve, so the file is the one a run without a simulation writes,
// the run's results are those of the same run without the file, and a
// later run can start from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

const std::string kClosure =
    kStandardClosure +
    "rest endogenous ;\nshock pop = uniform 1 ;\n";

// A simulation of the tiny data base (copied into the directory) with the
// example's closure and shock, the method lines and further statements.
std::string sim_cmf(const std::string& method, const std::string& more) {
  return "file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
         "file REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = population up by 1 per cent ;\n" +
         method + kClosure + more;
}

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class SimulationEquationsFile : public ::testing::Test {
protected:
  void SetUp() override {
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  // Runs the Command file in a fresh directory holding the tiny data base.
  Result run_in(Workdir& w, const std::string& text) {
    for (const char* f : {"tiny-sets.har", "tiny-data.har"})
      if (!w.has(f)) fs::copy_file(fs::path(QM_EXAMPLES_DIR) / f, w.path() / f);
    w.write("sim.cmf", text);
    return run(w, {"-cmf", "sim.cmf"});
  }
  // The Equations file of the same data written by a run without a
  // simulation.
  EquationsMatrix equations_only() {
    Workdir w;
    const Result r = run_in(w, "file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
                               "file REPORT = report.har ;\nsimulation = no ;\n"
                               "equations file = only ;\n");
    EXPECT_EQ(r.status, 0) << r.out;
    return read_equations_matrix((w.path() / "only.eq4").string(), err);
  }
  qm::ErrText err;
};

void expect_same_matrix(const EquationsMatrix& a, const EquationsMatrix& b) {
  EXPECT_EQ(a.NROW, b.NROW);
  EXPECT_EQ(a.NCOL, b.NCOL);
  EXPECT_EQ(a.NNZ, b.NNZ);
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.sizes, b.sizes);
  EXPECT_EQ(a.cptr, b.cptr);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.val, b.val);
  EXPECT_TRUE(b.sets && b.elements && b.variables);
}

// The results of two runs agree to single precision: every cumulative
// result (and every block of individual solutions) within 1e-6 of the
// largest result.  (The pass that writes the Equations file forms its
// right-hand sides from the column-sorted matrix, as a start from an
// Equations file does, rather than while the entries are made, and its
// factors come from the matrix in another order, so the last bits may
// differ.)
void expect_same_results(const SolutionRead& a, const SolutionRead& b) {
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  ASSERT_FALSE(a.cums.empty());
  const auto close = [](const std::vector<float>& x, const std::vector<float>& y) {
    ASSERT_EQ(x.size(), y.size());
    double big = 0.0;
    for (float v : x) big = std::max(big, static_cast<double>(std::fabs(v)));
    for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], y[k], 1e-6 * big) << k;
  };
  close(a.cums, b.cums);
  ASSERT_EQ(a.stls.size(), b.stls.size());
  for (size_t k = 0; k < a.stls.size(); ++k) close(a.stls[k].values, b.stls[k].values);
}

// With Euler 2-4-6 (the example) and with Johansen's method over a store
// started at 10 entries (debug option 71), whose first step spills and
// grows the store: the file is written once, kept, holds the system of the
// equations-only run, and the results are those of the run without it.
TEST_F(SimulationEquationsFile, IsWrittenOnceKeptAndLeavesTheResultsAsTheyWere) {
  const EquationsMatrix only = equations_only();
  ASSERT_EQ(only.NROW, 197);
  ASSERT_EQ(only.NCOL, 304);
  struct Case {
    const char* name;
    std::string method, store;
  };
  const Case cases[] = {
      {"euler 2-4-6", "method = euler ;\nsteps = 2 4 6 ;\n", ""},
      {"johansen, small store", "method = johansen ;\n",
       "debug options = 71 ;\nstart with MMNZ = 10 ;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workdir plain, with;
    const Result a = run_in(plain, sim_cmf(c.method, c.store));
    ASSERT_EQ(a.status, 0) << a.out;
    const Result b = run_in(with, sim_cmf(c.method, c.store + "equations file = simeq ;\n"));
    ASSERT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(occurrences(b.out, " (Writing the Equations file.)"), 1) << b.out;
    EXPECT_TRUE(contains(b.out, "total number of columns is 304, and")) << b.out;
    EXPECT_FALSE(contains(b.out, "EQS should be kept")) << b.out;
    EXPECT_FALSE(contains(b.out, "Incomplete new Equations file")) << b.out;
    EXPECT_TRUE(contains(b.out, "(The program has completed without error.)")) << b.out;
    // The solve still sees the closure's system.
    EXPECT_TRUE(contains(b.out, "(Total number of endogenous variables is 197.)")) << b.out;
    ASSERT_TRUE(with.has("simeq.eq4")) << b.out;
    expect_same_matrix(only, read_equations_matrix((with.path() / "simeq.eq4").string(), err));
    expect_same_results(read_solution((plain.path() / "sim.sl4").string()),
                        read_solution((with.path() / "sim.sl4").string()));
  }
}

// The Johansen solution of the run satisfies the equations of its own
// Equations file, and a later run from that file and the run's BCV file
// gives the same results.
TEST_F(SimulationEquationsFile, HoldsTheSystemTheRunSolvedAndALaterRunStartsFromIt) {
  Workdir w;
  const Result r =
      run_in(w, sim_cmf("method = johansen ;\n", "equations file = simeq ;\nBCV file = simeq ;\n"));
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(w.has("simeq.eq4") && w.has("simeq.bcv")) << r.out;
  const EquationsMatrix m = read_equations_matrix((w.path() / "simeq.eq4").string(), err);
  const SolutionRead first = read_solution((w.path() / "sim.sl4").string());
  ASSERT_EQ(first.error, "");
  const std::vector<double> x =
      tiny_standard_columns(m, first.cums, (w.path() / "tiny-sets.har").string(), err);
  ASSERT_EQ(x.size(), 304u);
  expect_equations_satisfied(m, x);

  Workdir later;
  for (const char* f : {"simeq.eq4", "simeq.bcv"}) fs::copy_file(w.path() / f, later.path() / f);
  const Result again = run_in(later, sim_cmf("method = johansen ;\n", "use equations file simeq ;\n"));
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(contains(again.out, "(Using existing Equations file 'simeq.eq4'.)")) << again.out;
  expect_same_results(first, read_solution((later.path() / "sim.sl4").string()));
}

}  // namespace
