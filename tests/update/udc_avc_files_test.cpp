// ZVWUDC: post-simulation values extrapolated from the temporary UDC files,
// and the averages of the SLC and UDC values.
#include <cmath>
#include <filesystem>

#include "files/ha_matrices.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "model/coefficient_memory.hpp"
#include "output/slc_model_fixture.hpp"
#include "update/udc_avc_files.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

namespace fs = std::filesystem;
using outtest::SlcModel;

// Runs ZVWUDC on small files and checks the values, messages and files it leaves. prepare writes
// the SLC file, one temporary file for each solution and the opening parts of the UDC and, if
// asked, AVC files, all through ZVWACV; run then calls ZVWUDC, and real_of reads a coefficient
// back. The file names, units and open flags travel in f, and the completion flags come back in g.
// Coefficient values lie in memory shared between tests, so it is reset before and after each one.
class UdcFiles : public UpdateTest {
protected:
  SlcModel mdl;
  RunFiles f;
  EndOfRunFlags g;
  std::vector<int32_t> steps{2, 4, 6};
  // One entry for each option, 0 meaning off; option n is element n - 1.
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);

  void SetUp() override {
    UpdateTest::SetUp();
    reset_coefficient_memory();
    f.SYSCOF = false;
    f.SLCNAME = "run.slc";
    f.UDCNAME = "run.udc";
    f.AVCNAME = "run.avc";
  }
  void TearDown() override {
    reset_coefficient_memory();
    UpdateTest::TearDown();
  }
  // The pass is the solution number and selects the temporary file: passes 1, 2 and 3 belong to
  // the endings uc5, uc6 and uc7.
  void acv(const char* kind, int32_t unit, int32_t pass) {
    ZVWACV("zv", "w", kind, unit, pass, 1, mdl.c, mdl.t, mdl.x, mdl.SSZ, f, g, 8000, false, 0,
           false, err);
    ASSERT_TRUE(err.blank()) << kind << " " << err.trimmed();
  }
  // The SLC file, nsol temporary files (element e of coefficient 7 is
  // 100 + (e - 1) + 1/N) and the table parts.
  void prepare(int32_t nsol, bool avc) {
    f.SLCUN = new_file("run.slc");
    f.SLCOPN = true;
    // The SLC file has to be written before the loop changes coefficient 7, since the averages are
    // checked against its original values, such as 71 for the first element.
    acv("slc", 0, 1);
    for (int32_t p = 1; p <= nsol; ++p) {
      float* r7 = SlcModel::values(7);
      // The error is exactly 1/N, which Euler extrapolation removes. For element 0 the solutions
      // of 2, 4 and 6 steps give 100.5, 100.25 and about 100.1667, and the limit is 100.
      for (int64_t e = 0; e < SlcModel::count(7); ++e) r7[e] = 100.0f + static_cast<float>(e) + 1.0f / static_cast<float>(steps[static_cast<size_t>(p - 1)]);
      acv("udctmp", 0, p);
    }
    f.UDCUN = new_file("run.udc");
    f.UDCOPN = true;
    acv("top", f.UDCUN, 1);
    if (avc) {
      f.AVCFLG = f.AVCOPN = true;
      f.AVCUN = new_file("run.avc");
      acv("top", f.AVCUN, 1);
    }
  }
  std::vector<float> real_of(const char* file, const char* header, int32_t n) {
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, file, "old", "unformatted", ok, err);
    std::vector<float> v(static_cast<size_t>(n), 0.0f);
    int32_t sizes[7] = {};
    Text<70> ln;
    GTRVAD(u, header, v.data(), n, "w", 1, sizes, 7, ln, false, err);
    last_longname = ln.trimmed();
    unitio::close(u);
    return v;
  }
  void run(int32_t nsol) {
    // Starts at a value other than the expected 6, so the check shows that ZVWUDC has set it.
    int32_t r = 9;
    ZVWUDC(f, g, 3, nsol, in(steps), "euler", r, mdl.t, mdl.c, 18, 20, in(debg), err);
    if (err.blank()) {
      EXPECT_EQ(r, 6);
    }
  }
  std::string last_longname;
};

TEST_F(UdcFiles, ThreeSolutionsAreExtrapolatedJudgedAndAveraged) {
  prepare(3, true);
  run(3);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(g.UDCDON && g.AVCDON);
  EXPECT_FALSE(f.UDCOPN || f.AVCOPN);
  const auto u7 = real_of("run.udc", "0007", 6);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t e = 0; e < 6; ++e) EXPECT_NEAR(u7[static_cast<size_t>(e)], 100.0f + static_cast<float>(e), 2e-4f);
  EXPECT_EQ(last_longname, "COEF7         (post-simulation values)");
  // Three equal values: that value.
  EXPECT_EQ(real_of("run.udc", "0002", 2), (std::vector<float>{21, 22}));
  // AVC: (SLC + UDC) / 2; the integer coefficient from the SLC file.
  const auto a7 = real_of("run.avc", "0007", 6);
  // About (71 + 100) / 2 = 85.5; the computed u7 is used so that its rounding does not count
  // against the average.
  EXPECT_NEAR(a7[0], (71.0f + u7[0]) / 2.0f, 1e-5f);
  EXPECT_EQ(last_longname, "COEF7         (Average values)");
  EXPECT_EQ(real_of("run.avc", "0004", 6), (std::vector<float>{41, 42, 43, 44, 45, 46}));
  EXPECT_TRUE(printed("NEXT SUMMARY IS FOR EXTRAPOLATING VALUES OF ALL COEFFICIENTS ON UDC FILE"));
  // Coefficients that prepare leaves alone are equal in all three solutions, which is what this
  // line of the summary counts.
  EXPECT_TRUE(printed("  XMA  Three extrapolations equal to machine accuracy"));
  EXPECT_FALSE(fs::exists("run.uc5") || fs::exists("run.uc6") || fs::exists("run.uc7"));
}

TEST_F(UdcFiles, OneSolutionIsCopiedAsReadWithoutASummary) {
  prepare(1, false);
  debg[160] = 1;  // option 161 keeps the temporary file
  run(1);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto u7 = real_of("run.udc", "0007", 6);
  // The value of the 2-step solution, 100 + 1/2, with no extrapolation applied.
  EXPECT_EQ(u7[0], 100.5f);
  EXPECT_FALSE(printed("NEXT SUMMARY"));
  EXPECT_TRUE(fs::exists("run.uc5"));
  EXPECT_FALSE(fs::exists("run.avc"));
}

TEST_F(UdcFiles, TwoSolutionsAreExtrapolatedWithoutJudgement) {
  prepare(2, false);
  run(2);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto u7 = real_of("run.udc", "0007", 6);
  // The weights for 2 and 4 steps are 4 / (4 - 2) = 2 and 2 / (4 - 2) = 1.
  EXPECT_FLOAT_EQ(u7[0], 100.0f);  // 2 (100 + 1/4) - (100 + 1/2)
  EXPECT_FALSE(printed("NEXT SUMMARY"));
  EXPECT_TRUE(g.UDCDON);
}

TEST_F(UdcFiles, AMissingTemporaryFileIsReported) {
  prepare(1, false);
  // Two solutions are asked for, but prepare has written the temporary file of the first alone.
  run(2);
  EXPECT_EQ(err.trimmed(), "E-Temporary UDC file not opened");
}

TEST_F(UdcFiles, AnArithmeticProblemDeletesTheFilesAfterWritingEveryCoefficient) {
  prepare(2, false);
  // Overflow in the extrapolation of coefficient 7 (w2 V2 - w1 V1).
  fs::remove("run.uc6");
  float* r7 = SlcModel::values(7);
  // Still a finite float, but the weight of 2 takes it to 6e38, beyond the float limit of about
  // 3.4e38.
  for (int64_t e = 0; e < SlcModel::count(7); ++e) r7[e] = 3e38f;
  // This must come before UDCNAME changes, because the temporary file takes its name from it and
  // is to be renamed together with the first one.
  acv("udctmp", 0, 2);
  f.UDCUN = new_file("run2.udc");
  f.UDCNAME = "run2.udc";
  fs::rename("run.uc5", "run2.uc5");
  fs::rename("run.uc6", "run2.uc6");
  acv("top", f.UDCUN, 1);
  run(2);
  EXPECT_EQ(err.trimmed(), "E-Arithmetic problem encountered during routine ZVWUDC");
  EXPECT_TRUE(printed("to find updated values of"));
  EXPECT_FALSE(g.UDCDON);
  // After the failure the UDC file must be gone, not left behind with unusable values.
  EXPECT_FALSE(fs::exists("run2.udc"));
}

}  // namespace
}  // namespace qm::updatetest
