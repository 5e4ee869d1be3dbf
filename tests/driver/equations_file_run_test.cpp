// The Equations file of a run without a simulation, tried as a new user
// would: the bundled check Command file with "equations file = tiny-check ;"
// in place of "NEQ = yes ;".  The run builds every equation over the
// coefficients its formulas compute, writes the file once and ends well;
// the file read back holds the condensed system of the tiny case, 197 rows
// and 304 columns.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/file_position.hpp"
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

int occurrences(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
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

  // The sizes, then the matrix itself.
  int32_t u = open_old("tiny-check.eq4");
  qm::EquationsSizes sz;
  qm::RDNEQ(u, sz, err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  EXPECT_EQ(sz.NROW, 197);
  EXPECT_EQ(sz.NCOL, 304);
  EXPECT_EQ(sz.nvar, 88);
  EXPECT_TRUE(sz.sets && sz.elements && sz.variables);
  ASSERT_GT(sz.NNZ, 0);

  qm::EquationCapacities cap;
  cap.mmvar = sz.nvar;
  cap.mmcomp = sz.NCOL;
  cap.mmrow = sz.NROW;
  cap.mmval = sz.NNZ;
  cap.mmirn = sz.NNZ;
  cap.mmcptr = sz.NCOL + 1;
  qm::CharArray names(15, {sz.nvar});
  std::vector<int32_t> sizes(static_cast<size_t>(sz.nvar)), row(static_cast<size_t>(sz.NNZ)),
      cptr(static_cast<size_t>(sz.NCOL) + 1);
  std::vector<float> val(static_cast<size_t>(sz.NNZ));
  qm::EquationsRead got;
  got.names = &names;
  got.sizes = qm::Arr<int32_t>(sizes.data(), sz.nvar);
  got.VAL = qm::Arr<float>(val.data(), sz.NNZ);
  got.ROW = qm::Arr<int32_t>(row.data(), sz.NNZ);
  got.CPTR = qm::Arr<int32_t>(cptr.data(), sz.NCOL + 1);
  qm::KQREW(u, err);
  qm::RDEQ4(u, cap, got, err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  close(u);
  EXPECT_EQ(got.NROW, 197);
  EXPECT_EQ(got.NCOL, 304);
  int64_t components = 0;
  for (int32_t s : sizes) components += s;
  EXPECT_EQ(components, 304);
  // Every row has an entry, every value is finite.
  std::vector<int> seen(197, 0);
  for (int32_t k = 0; k < got.NNZ; ++k) {
    ASSERT_GE(row[static_cast<size_t>(k)], 1);
    ASSERT_LE(row[static_cast<size_t>(k)], 197);
    seen[static_cast<size_t>(row[static_cast<size_t>(k)] - 1)] = 1;
    EXPECT_TRUE(std::isfinite(val[static_cast<size_t>(k)])) << "entry " << k + 1;
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "row " << i + 1;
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
