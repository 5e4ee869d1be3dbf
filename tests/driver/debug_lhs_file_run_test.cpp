// The debug LHS file of a whole run: the bundled tiny simulation with debug
// option 101 writes "model.lh" at its first step, and the step solution in
// it satisfies the left-hand side and right-hand side in it (A x - b
// recomputed in double, relative to the size of each row).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../../bench/step_solve/model_lh.hpp"
#include "lu_file_reader.hpp"
#include "run_process.hpp"

namespace qm::drivertest {
namespace {

using qm::modellh::max_row_residual;
using qm::modellh::ModelLh;
using qm::modellh::read_model_lh;

// The generated tiny-sim.cmf (Euler 2 4 6, the standard closure, pop
// shocked by 1 per cent) with its data files named absolutely and the
// extra statements at the end; a method given replaces its method and steps.
std::string tiny_sim_cmf(const std::string& extra, const std::string& method = "") {
  std::ifstream in(std::string(QM_EXAMPLES_DIR) + "/tiny-sim.cmf");
  std::string text, line;
  const std::string d = QM_EXAMPLES_DIR;
  while (std::getline(in, line)) {
    if (!method.empty() && (line.rfind("method = ", 0) == 0 || line.rfind("steps = ", 0) == 0))
      continue;
    for (const char* f : {"tiny-sets.har", "tiny-data.har"}) {
      const size_t at = line.find(f);
      if (at != std::string::npos && line.rfind("file", 0) == 0)
        line = line.substr(0, at) + d + "/" + line.substr(at);
    }
    text += line + "\n";
  }
  return text + method + extra;
}

// The integer the run printed after the text (0 when absent).
long printed_count(const std::string& out, const std::string& text) {
  const size_t at = out.find(text);
  return at == std::string::npos ? 0 : std::strtol(out.c_str() + at + text.size(), nullptr, 10);
}

// Both families, with and without scaling, and a store started at 10
// entries (debug option 71: the entries spill and the store grows within
// the step): the file holds what the step solved (197 endogenous, the LHS
// count the run printed), written once.  With scaled equations the matrix
// is the scaled one the decomposition had, beside the step's right-hand
// side and solution: with the factors (R, C) of the run's LU file,
// (R A C) (C^-1 x) = R b.
TEST(DebugLhsFileRun, TinySimulationWritesAModelLhItsSolutionSatisfies) {
  for (const char* extra : {"debug options = 101 ;\n", "debug options = 101 ;\nM28 = yes ;\n",
                            "debug options = 101 ;\nscale equations = yes ;\nsave LU file f ;\n",
                            "debug options = 71 101 ;\n",
                            "debug options = 71 101 ;\nM28 = yes ;\n"}) {
    SCOPED_TRACE(extra);
    Workdir w;
    w.write("sim.cmf", tiny_sim_cmf(extra));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
    // One step writes it: each notice once.
    for (const char* notice :
         {"Written first part of LH values etc to file MODEL.LH", "Written RHS to file MODEL.LH"}) {
      const size_t at = r.out.find(notice);
      ASSERT_NE(at, std::string::npos) << notice << r.out;
      EXPECT_EQ(r.out.find(notice, at + 1), std::string::npos) << notice;
    }
    ModelLh m;
    const std::string why = read_model_lh((w.path() / "model.lh").string(), m);
    ASSERT_EQ(why, "");
    EXPECT_EQ(m.n, 197);
    EXPECT_EQ(m.n, printed_count(r.out, "(Total number of endogenous variables is "));
    EXPECT_EQ(static_cast<long>(m.val.size()),
              printed_count(r.out, "in the left hand side matrix is "))
        << r.out;
    ASSERT_EQ(m.rhs.size(), static_cast<size_t>(m.n));
    // A shock reaches the right-hand side and moves the solution (a zero
    // pair would satisfy any matrix).
    double bmax = 0, xmax = 0;
    for (int32_t i = 0; i < m.n; ++i) {
      bmax = std::max(bmax, std::fabs(static_cast<double>(m.rhs[static_cast<size_t>(i)])));
      xmax = std::max(xmax, std::fabs(static_cast<double>(m.x[static_cast<size_t>(i)])));
    }
    EXPECT_GT(bmax, 0.01);
    EXPECT_GT(xmax, 0.01);
    if (contains(extra, "scale equations")) {
      const LuScaling f = lu_scaling((w.path() / "f.lu4").string());
      ASSERT_EQ(f.error, "");
      ASSERT_TRUE(f.found);
      ASSERT_EQ(f.rows.size(), static_cast<size_t>(m.n));
      ASSERT_EQ(f.cols.size(), static_cast<size_t>(m.n));
      EXPECT_GT(max_row_residual(m), 1e-2);  // not the system as assembled
      for (size_t i = 0; i < f.rows.size(); ++i) {
        m.rhs[i] *= f.rows[i];
        m.x[i] /= f.cols[i];
      }
    }
    int32_t worst = 0;
    const double res = max_row_residual(m, &worst);
    EXPECT_LT(res, 1e-4) << "row " << worst;
  }
}

// A "model.lh" left by an earlier run is kept as it is: the notice, and
// the run goes on to its end.
TEST(DebugLhsFileRun, AnExistingModelLhIsLeftAloneAndTheRunGoesOn) {
  Workdir w;
  w.write("model.lh", "old");
  w.write("sim.cmf", tiny_sim_cmf("debug options = 101 ;\n", "method = johansen ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Error opening LH file. Not doing this.")) << r.out;
  EXPECT_TRUE(contains(r.out, "[Remember to delete any existing version of MODEL.LH.]"));
  EXPECT_FALSE(contains(r.out, "Written RHS to file MODEL.LH"));
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)"));
  EXPECT_EQ(w.read("model.lh"), "old");
}

}  // namespace
}  // namespace qm::drivertest
