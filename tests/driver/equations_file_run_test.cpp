// The Equations file of a run without a simulation, tried as a new user
// would: the bundled check Command file with "equations file = tiny-check ;"
// in place of "NEQ = yes ;".  The run builds every equation over the
// coefficients its formulas compute, writes the file once and ends well;
// the file read back holds the condensed system of the tiny case, 197 rows
// and 304 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "equations_file_reader.hpp"
#include "file_output.hpp"
#include "files/record_layout.hpp"
#include "model/catalogue.hpp"
#include "support/record_reads.hpp"
#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "output/equations_file.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/run_control.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

// The bundled check Command file with its "NEQ = yes ;" line replaced by
// `replacement`.
std::string check_cmf(const std::string& replacement) {
  std::ifstream in(std::string(QM_EXAMPLES_DIR) + "/tiny-check.cmf");
  std::string text, line;
  bool replaced = false;
  while (std::getline(in, line)) {
    if (line == "NEQ = yes ;") {
      text += replacement;
      replaced = true;
      continue;
    }
    text += line + "\n";
  }
  EXPECT_TRUE(replaced) << "no \"NEQ = yes ;\" in the check Command file";
  return text;
}

class EquationsFileRun : public ::testing::Test {
protected:
  void SetUp() override {
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    for (const char* f : {"tiny-sets.har", "tiny-data.har"})
      fs::copy_file(fs::path(QM_EXAMPLES_DIR) / f, w.path() / f);
  }
  int32_t open_old(const std::string& name) {
    int32_t u = 0;
    bool ok = false;
    qm::KQUNIT("new", u, err);
    qm::OPFLPN(u, (w.path() / name).string(), "old", "unformatted", ok, err);
    EXPECT_TRUE(ok && !qm::isfatal(err)) << name << " " << err.trimmed();
    return u;
  }
  void close(int32_t u) {
    qm::ErrText e2;
    qm::CLSEQ(u, "keep", e2);
    qm::KQUNIT("end", u, e2);
  }

  // The matrix of the Equations file `name`, by columns.
  using Matrix = EquationsMatrix;
  Matrix read_matrix(const std::string& name) {
    return read_equations_matrix((w.path() / name).string(), err);
  }
  // The values of the "CUMS" block of the Solution file `name`.
  std::vector<float> cumulative(const std::string& name) {
    std::vector<float> v;
    const int32_t u = open_old(name);
    qm::records::rewind(u);
    const std::vector<std::string> r = qm::testsupport::remaining_records(u);
    close(u);
    auto int_at = [](const std::string& s, size_t off) {
      int32_t x = 0;
      std::memcpy(&x, s.data() + off, 4);
      return x;
    };
    for (size_t k = 0; k + 3 < r.size(); ++k) {
      if (r[k] != "CUMS") continue;
      const int32_t m = int_at(r[k + 1], 4);
      for (size_t j = k + 3; j < r.size() && static_cast<int32_t>(v.size()) < m; ++j) {
        const int32_t count = int_at(r[j], 12);
        for (int32_t i = 0; i < count; ++i) {
          float x = 0.0f;
          std::memcpy(&x, r[j].data() + 16 + 4 * i, 4);
          v.push_back(x);
        }
      }
      break;
    }
    return v;
  }

  Workdir w;
  qm::ErrText err;
};

TEST_F(EquationsFileRun, TheCheckFileWritesTheEquationsOfTheCondensedSystemOnce) {
  w.write("tiny-check.cmf", check_cmf("equations file = tiny-check ;\n"));
  const Result r = run(w, {"-cmf", "tiny-check.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(occurrences(r.out, " (Writing the Equations file.)"), 1) << r.out;
  EXPECT_TRUE(contains(r.out, "total number of rows is 197,")) << r.out;
  EXPECT_TRUE(contains(r.out, "total number of columns is 304, and")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  // The coefficients the equations read were all computed: no division
  // by zero, nothing left incomplete.
  EXPECT_FALSE(contains(r.out, "ZERODIVIDE")) << r.out;
  EXPECT_FALSE(contains(r.out, "Incomplete new")) << r.out;
  ASSERT_TRUE(w.has("tiny-check.eq4")) << r.out;

  const Matrix m = read_matrix("tiny-check.eq4");
  EXPECT_EQ(m.NROW, 197);
  EXPECT_EQ(m.NCOL, 304);
  EXPECT_EQ(m.nvar, 88);
  EXPECT_TRUE(m.sets && m.elements && m.variables);
  ASSERT_GT(m.NNZ, 0);
  int64_t components = 0;
  for (int32_t n : m.sizes) components += n;
  EXPECT_EQ(components, 304);
  // Every row has an entry, every value is finite.
  std::vector<int> seen(197, 0);
  for (int32_t k = 0; k < m.NNZ; ++k) {
    const int32_t i = m.row[static_cast<size_t>(k)];
    ASSERT_GE(i, 1);
    ASSERT_LE(i, 197);
    seen[static_cast<size_t>(i - 1)] = 1;
    EXPECT_TRUE(std::isfinite(m.val[static_cast<size_t>(k)])) << "entry " << k + 1;
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "row " << i + 1;
}

// The Equations file's left-hand side times the Johansen solution of the
// example closure and shock (the exogenous components at their shocks)
// vanishes row by row: the file holds the system the simulation solved.
TEST_F(EquationsFileRun, TheJohansenSolutionSatisfiesTheEquationsOfTheFile) {
  w.write("tiny-check.cmf", check_cmf("equations file = tiny-check ;\n"));
  Result r = run(w, {"-cmf", "tiny-check.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  w.write("sim.cmf",
          "file SETDEFS = tiny-sets.har ;\nfile BASEDATA = tiny-data.har ;\n"
          "file REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
          "solution file = sim ;\nverbal description = population up by 1 per cent ;\n"
          "method = johansen ;\n"
          + kStandardClosure +
          "rest endogenous ;\nshock pop = uniform 1 ;\n");
  r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  const Matrix m = read_matrix("tiny-check.eq4");
  ASSERT_EQ(m.NCOL, 304);
  const std::vector<float> cums = cumulative("sim.sl4");

  const std::vector<double> x =
      tiny_standard_columns(m, cums, (w.path() / "tiny-sets.har").string(), err);
  ASSERT_EQ(x.size(), 304u);
  expect_equations_satisfied(m, x);
}

// Without an Equations file to write and without a simulation the run
// builds no equations: it ends after the formulas, with no Equations file.
TEST_F(EquationsFileRun, WithoutAnEquationsFileNoEquationsAreBuilt) {
  w.write("tiny-check.cmf", check_cmf(""));
  const Result r = run(w, {"-cmf", "tiny-check.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "(Writing the Equations file.)")) << r.out;
  EXPECT_FALSE(contains(r.out, "ALLMNZ")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  EXPECT_FALSE(w.has("tiny-check.eq4"));
}

}  // namespace
