// The Equations file of a simulation, tried as a new user would: the
// example simulation with "equations file = simeq ;".  The first step of
// the run is assembled with every column of the condensed system, written
// to the file once and then reduced to the closure's endogenous columns
// for the solve, so the file is the one a run without a simulation writes,
// the run's results are those of the same run without the file, and a
// later run can start from it.  A first step whose factorisation finds the
// store too small is assembled again as the writing attempt was, so that
// its results do not depend on the store's start size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "generated_case.hpp"
#include "ha_file_reads.hpp"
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

// A run with extra set statements saves a BCV file of the model's own sets
// (the same file as without them): the extra sets after the model's had
// made every later run refuse it ("The BCV file has 11 sets but the model
// has 10"), a run from existing files taking no extra statements.
TEST_F(SimulationEquationsFile, ABcvFileSavedWithExtraSetsServesALaterRun) {
  const std::string saves = "equations file = simeq ;\nBCV file = simeq ;\n";
  Workdir plain, extras;
  ASSERT_EQ(run_in(plain, sim_cmf("method = johansen ;\n", saves)).status, 0);
  const Result r = run_in(extras, sim_cmf("method = johansen ;\n",
                                          saves + "xset ZONE2 (zone02) ;\nxsubset ZONE2 is subset of AREA ;\n"
                                                  "xset NONFREE = RESOURCE - RESFREE ;\n"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(extras.read("simeq.bcv"), plain.read("simeq.bcv"));

  Workdir later;
  for (const char* f : {"simeq.eq4", "simeq.bcv"}) fs::copy_file(extras.path() / f, later.path() / f);
  // (With statements that would save new files, which it does not make:
  // nor are they outputs another file of theirs clashes with.)
  const Result again = run_in(later, sim_cmf("method = johansen ;\n",
                                             "use equations file simeq ;\nuse BCV file simeq ;\n"
                                             "equations file = neweq ;\nBCV file = newbcv ;\n"
                                             "display file = newbcv.bcv ;\n"));
  ASSERT_EQ(again.status, 0) << again.out;
  // (The data files the later run names are not read, and it says so.)
  EXPECT_TRUE(contains(again.out, "(The run's sets and data come from the BCV file: no data file is read.)"))
      << again.out;
  for (const char* keys : {"equations file", "BCV file"})
    EXPECT_TRUE(contains(again.out, std::string("%%WARNING. The \"") + keys +
                                        " =\" statement is ignored: a run from existing\n"
                                        "   Equations and BCV files makes no new ones."))
        << again.out;
  EXPECT_FALSE(later.has("neweq.eq4"));
  EXPECT_FALSE(later.has("newbcv.bcv"));
  expect_same_results(read_solution((extras.path() / "sim.sl4").string()),
                      read_solution((later.path() / "sim.sl4").string()));
}

// "use BCV file" goes with "use equations file": alone, it is ignored with
// a warning (it had no effect and no word), and the run is the one without.
TEST_F(SimulationEquationsFile, UseBcvFileWithoutUseEquationsFileIsIgnoredWithAWarning) {
  Workdir plain, alone;
  ASSERT_EQ(run_in(plain, sim_cmf("method = johansen ;\n", "")).status, 0);
  const Result r = run_in(alone, sim_cmf("method = johansen ;\n", "use BCV file nosuch ;\n"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "%%WARNING. The \"use BCV file\" statement is ignored:\n"
                              "   it goes with \"use equations file\".")) << r.out;
  EXPECT_FALSE(contains(r.out, "no data file is read")) << r.out;
  EXPECT_EQ(read_solution((alone.path() / "sim.sl4").string()).cums,
            read_solution((plain.path() / "sim.sl4").string()).cums);
}

// Generated data bases whose run that writes the Equations file has its
// results, bit for bit, from any start size of the store: those of the
// same run started with a store large enough (no redo) and those of a
// later run from its Equations and BCV files; the file is written once and
// holds the large store's matrix.  The writing run's first factorisation
// gets the store the later run has (twice the file's entries): where that
// is too small both redo their first step with the same larger store.
// - "redo": the first factorisation needs more than the default store
//   holds after the entries (2 x 176,323 entries of the file's matrix, and
//   the factors more).  (The redo was assembled in reduced mode and solved
//   in another order: the last figures of most results differed.)
// - "press": the factors (183,448) fit the store the writing run grew for
//   its entries (2 x 88,915 and the rows, and a tenth more) only when the
//   analysis compresses its files, which changes the order of the pivots'
//   ties; the later run's store (177,830) is too small and its redo does
//   not compress.  (The writing run solved in its grown store: the last
//   figures of some results differed.)
TEST_F(SimulationEquationsFile, ARedoneFirstStepGivesTheResultsOfALargeStoreAndOfTheFile) {
  namespace inst = qm::instance;
  struct Base {
    inst::CaseDef c;
    int32_t nnz;
  };
  const Base bases[] = {
      {{"redo", 10, 20, 0, 1, 1, 1, 7, true}, 176323},
      {{"press", 3, 40, 0, 1, 1, 1, 2, true}, 88915},
  };
  for (const Base& base : bases) {
    const inst::CaseDef& c = base.c;
    SCOPED_TRACE(c.name);
    inst::DataBase db;
    ASSERT_EQ(inst::generate(c, db), "");
    const std::string common = "file SETDEFS = " + inst::sets_file_name(c.name) +
                               " ;\nfile BASEDATA = " + inst::data_file_name(c.name) +
                               " ;\nverbal description = store redo ;\n" +
                               inst::standard_closure(c.n9, "  ") + "shock pop = uniform 1 ;\n" +
                               "file REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
                               "solution file = sim ;\n";
    struct Method {
      const char* name;
      const char* lines;
    };
    const Method methods[] = {
        {"johansen", "method = johansen ;\n"},
        {"gragg 2-4-6", "method = gragg ;\nsteps = 2 4 6 ;\n"},
        {"euler 2-4-6", "method = euler ;\nsteps = 2 4 6 ;\n"},
    };
    for (const Method& m : methods) {
      SCOPED_TRACE(m.name);
      Workdir def, big, from;
      for (Workdir* w : {&def, &big, &from}) ASSERT_TRUE(write_generated_case(c, db, *w));
      const auto simulate = [&](Workdir& w, const std::string& more) {
        w.write("run.cmf", common + m.lines + more);
        const Result r = run(w, {"-cmf", "run.cmf"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
        return r;
      };
      const Result a = simulate(def, "equations file = eqs ;\nBCV file = eqs ;\n");
      EXPECT_TRUE(contains(a.out, "(Redoing submatrices with MMNZ allocation number 2.)")) << a.out;
      EXPECT_EQ(occurrences(a.out, " (Writing the Equations file.)"), 1) << a.out;
      const Result b = simulate(big, "equations file = eqs ;\nstart with MMNZ = 3000000 ;\n");
      EXPECT_FALSE(contains(b.out, "Redoing")) << b.out;
      ASSERT_TRUE(def.has("eqs.eq4") && def.has("eqs.bcv") && big.has("eqs.eq4")) << a.out;
      for (const char* f : {"eqs.eq4", "eqs.bcv"}) fs::copy_file(def.path() / f, from.path() / f);
      const Result r = simulate(from, "use equations file eqs ;\nuse BCV file eqs ;\n");
      EXPECT_TRUE(contains(r.out, "(Using existing Equations file 'eqs.eq4'.)")) << r.out;
      EXPECT_TRUE(contains(r.out, "(Redoing simulation with MMNZ allocation number 2.)")) << r.out;

      const EquationsMatrix written = read_equations_matrix((def.path() / "eqs.eq4").string(), err);
      ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
      EXPECT_EQ(written.NNZ, base.nnz);
      expect_same_matrix(read_equations_matrix((big.path() / "eqs.eq4").string(), err), written);
      const SolutionRead first = read_solution((def.path() / "sim.sl4").string());
      ASSERT_EQ(first.error, "");
      ASSERT_FALSE(first.cums.empty());
      const auto upd = clockless_arrays(def.path() / "upd.har");
      ASSERT_FALSE(upd.empty());
      for (const Workdir* w : {&big, &from}) {
        SCOPED_TRACE(w == &big ? "large store" : "from the file");
        const SolutionRead other = read_solution((w->path() / "sim.sl4").string());
        ASSERT_EQ(other.error, "");
        ASSERT_EQ(first.cums.size(), other.cums.size());
        size_t differ = 0;
        for (size_t k = 0; k < first.cums.size(); ++k)
          if (std::memcmp(&first.cums[k], &other.cums[k], sizeof(float)) != 0) ++differ;
        EXPECT_EQ(differ, 0u) << "of " << first.cums.size() << " results";
        EXPECT_TRUE(upd == clockless_arrays(w->path() / "upd.har"));
      }
    }
  }
}

// A later run from the Equations and BCV files that a simulation wrote gives
// that simulation's results bit for bit whatever solver options it has:
// with pivots not reused, and with the other sparse solver, the writing
// run's later steps are sorted as the later run's are (they were factorised
// in their first order, and the pivots' ties fell otherwise: the last
// figures of some results differed).  Euler 2-4-6 on the generated "shape"
// data base.
TEST_F(SimulationEquationsFile, ALaterRunFromItGivesTheWritingRunsResultsWithEverySolverOption) {
  namespace inst = qm::instance;
  inst::CaseDef c;
  ASSERT_TRUE(inst::preset_case("shape", c));
  inst::DataBase db;
  ASSERT_EQ(inst::generate(c, db), "");
  const std::string common = "file SETDEFS = " + inst::sets_file_name(c.name) + " ;\nfile BASEDATA = " +
                             inst::data_file_name(c.name) + " ;\nverbal description = solver options ;\n" +
                             inst::standard_closure(c.n9, "  ") + "shock pop = uniform 1 ;\n" +
                             "file REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
                             "solution file = sim ;\nmethod = euler ;\nsteps = 2 4 6 ;\n";
  for (const char* options : {"", "NRP = yes ;\n", "M28 = yes ;\n"}) {
    SCOPED_TRACE(options);
    Workdir writes, later;
    for (Workdir* w : {&writes, &later}) ASSERT_TRUE(write_generated_case(c, db, *w));
    writes.write("run.cmf", common + options + "equations file = eqs ;\nBCV file = eqs ;\n");
    const Result a = run(writes, {"-cmf", "run.cmf"});
    ASSERT_EQ(a.status, 0) << a.out;
    for (const char* f : {"eqs.eq4", "eqs.bcv"}) fs::copy_file(writes.path() / f, later.path() / f);
    later.write("run.cmf", common + options + "use equations file eqs ;\nuse BCV file eqs ;\n");
    const Result b = run(later, {"-cmf", "run.cmf"});
    ASSERT_EQ(b.status, 0) << b.out;
    const SolutionRead first = read_solution((writes.path() / "sim.sl4").string());
    const SolutionRead again = read_solution((later.path() / "sim.sl4").string());
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(again.error, "");
    ASSERT_EQ(first.cums.size(), again.cums.size());
    ASSERT_FALSE(first.cums.empty());
    size_t differ = 0;
    for (size_t k = 0; k < first.cums.size(); ++k)
      if (std::memcmp(&first.cums[k], &again.cums[k], sizeof(float)) != 0) ++differ;
    EXPECT_EQ(differ, 0u) << "of " << first.cums.size() << " results";
    EXPECT_TRUE(clockless_arrays(writes.path() / "upd.har") == clockless_arrays(later.path() / "upd.har"));
  }
}

}  // namespace
