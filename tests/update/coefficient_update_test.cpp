// ZVUDA: the update rules of the multi-step methods, the guarded rules of
// debug option 11 and the read of the kept values from the Data Work file.
#include <gtest/gtest.h>

#include <vector>

#include "cmdfile/debug_options.hpp"
#include "files/direct_files.hpp"
#include "files/ha_real_write.hpp"
#include "files/unit_pool.hpp"
#include "files/unit_io.hpp"
#include "update/coefficient_update.hpp"
#include "update_fixture.hpp"

namespace qm {
namespace {

class Rules : public updatetest::UpdateTest {
protected:
  // Zero means that no file has been opened, and TearDown closes the unit only when this has
  // changed.
  int32_t dwk = 0;
  const Dims7 d{2, 1, 1, 1, 1, 1, 1};
  // C holds the current coefficient and U the change that comes back as the updated value. W is
  // the work array handed to ZVUDA, filled with -1 so that it starts with no plausible data.
  std::vector<float> C{10.0f, 20.0f}, W{-1.0f, -1.0f};
  void TearDown() override {
    // The option table outlives a single test, so the guard must be switched off again or it would
    // alter later updates.
    ZVDEBG::table()(11) = 0;
    if (dwk != 0) unitio::close(dwk);
    updatetest::UpdateTest::TearDown();
  }
  // A Data Work file holding z(k-1) at record 4 with the given sizes.
  void kept(const Dims7& n, std::vector<float> z) {
    KQUNIT("new", dwk, err);
    bool ok = false;
    OPDIR(dwk, "data.dwk", "new", "unformatted", 0, 0, 200 - 5, ok, err);
    ASSERT_TRUE(ok);
    WR7RM(dwk, "dir", " ", 4, n, z.data(), {1, 1, 1, 1, 1, 1, 1}, n, 200, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  // U is taken by value, so each call starts from its own copy and the returned vector is what
  // ZVUDA left in it.
  std::vector<float> rule(CChr method, int32_t istep, int32_t nstpa, std::vector<float> U,
                          CChr kind = "p") {
    ZVUDA(dwk, 4, istep, nstpa, method, d, d, C.data(), U.data(), W.data(), 1, kind, err);
    return U;
  }
};

TEST_F(Rules, GraggOfTwoStepsPlainLeapfrogAndClosing) {
  kept(d, {4.0f, 6.0f});
  // Step 1 gives C + U = 10 + 1 = 11. Step 2 leaps from the kept value: 4 + 2 * 1 = 6. Step 3, one
  // past nstpa, closes with the mean (4 + 10 + 1) / 2 = 7.5.
  EXPECT_EQ(rule("gragg", 1, 2, {1.0f, 2.0f}), (std::vector<float>{11.0f, 22.0f}));
  EXPECT_EQ(rule("gragg", 2, 2, {1.0f, 2.0f}), (std::vector<float>{6.0f, 10.0f}));
  EXPECT_EQ(rule("gragg", 3, 2, {1.0f, 2.0f}), (std::vector<float>{7.5f, 14.0f}));
  // The midpoint rule shares the leapfrog step, z + 2U, with Gragg.
  EXPECT_EQ(rule("midpt", 2, 2, {1.0f, 2.0f}), (std::vector<float>{6.0f, 10.0f}));
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(C, (std::vector<float>{10.0f, 20.0f})) << "the coefficient is not changed";
}

TEST_F(Rules, EulerAndFirstStepsReadNothing) {
  // No Data Work file is open (unit 0): a read would fail.
  EXPECT_EQ(rule("euler", 5, 6, {1.0f, 2.0f}), (std::vector<float>{11.0f, 22.0f}));
  EXPECT_EQ(rule("midpt", 1, 1, {1.0f, 2.0f}), (std::vector<float>{11.0f, 22.0f}));
  EXPECT_TRUE(err.blank()) << err.trimmed();
}

TEST_F(Rules, DebugOptionElevenGuardsNegativePercentageUpdates) {
  C = {40.0f, 40.0f};
  EXPECT_EQ(rule("euler", 1, 1, {-40.5f, -40.0f}), (std::vector<float>{-0.5f, 0.0f}));
  ZVDEBG::table()(11) = 1;
  // 40 - 40.5 would be -0.5, and the guard turns it into the small positive value 0.4. A result of
  // exactly zero is left alone.
  EXPECT_EQ(rule("euler", 1, 1, {-40.5f, -40.0f}), (std::vector<float>{0.4f, 0.0f}));
  EXPECT_EQ(rule("euler", 1, 1, {-40.5f, -40.0f}, "c"), (std::vector<float>{-0.5f, 0.0f}))
      << "only the percentage-change kind is guarded";
}

TEST_F(Rules, KeptValuesOfOtherSizesStopTheUpdate) {
  kept({1, 1, 1, 1, 1, 1, 1}, {1.0f});
  std::vector<float> U{1.0f, 2.0f};
  // Step 2 needs the kept values, but the record has one element where two are expected. U must
  // come back unchanged, not half updated.
  ZVUDA(dwk, 4, 2, 3, "gragg", d, d, C.data(), U.data(), W.data(), 1, "p", err);
  EXPECT_EQ(err.trimmed(), "E-Sizes not as expected");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVUDA)"));
  EXPECT_EQ(U, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(Rules, EmptyDimensionTouchesNothing) {
  // The second size of 0 leaves no elements, although U still has two that must survive.
  const Dims7 n{2, 0, 1, 1, 1, 1, 1};
  kept(n, {});
  std::vector<float> U{1.0f, 2.0f};
  ZVUDA(dwk, 4, 2, 3, "midpt", d, n, C.data(), U.data(), W.data(), 1, "p", err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(U, (std::vector<float>{1.0f, 2.0f}));
}

}  // namespace
}  // namespace qm
