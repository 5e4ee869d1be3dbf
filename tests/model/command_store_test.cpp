// The allocator of the Command-file store.
#include <gtest/gtest.h>

#include "../runctl/core_test_support.hpp"
#include "model/command_store.hpp"

namespace qm {
namespace {

// Checks that KQALCM sizes the shared KQCM arrays and records their sizes in MMCM and MMCMCH.
// Action "p" makes the first allocation, while "d" frees the arrays and makes them again at the
// new sizes. That state outlives a test, so it is cleared before and after each one.
class CommandStore : public ::testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    KQCM::CMCH.deallocate();
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::MMCM = KQCM::MMCMCH = KQCM::NCM = 0;
  }
  coretest::Screen screen;
  ErrText err;
};

TEST_F(CommandStore, AllocateThenResize) {
  KQALCM("p", 1, 1, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(KQCM::MMCM, 1);
  EXPECT_EQ(KQCM::MMCMCH, 1);
  EXPECT_EQ(KQCM::CMST.size(), 1);
  KQCM::NCM = 7;  // a count in use is never the allocator's
  // Unequal counts show which size each array takes: 40 for CMST and CMEN, 1200 for CMCH.
  KQALCM("d", 40, 1200, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(KQCM::MMCM, 40);
  EXPECT_EQ(KQCM::MMCMCH, 1200);
  EXPECT_EQ(KQCM::CMST.size(), 40);
  EXPECT_EQ(KQCM::CMEN.size(), 40);
  EXPECT_EQ(KQCM::CMCH.size(), 1200);
  EXPECT_EQ(KQCM::NCM, 7);
  KQALCM("d", 0, 0, err);  // an empty Command file
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(KQCM::MMCM, 0);
  EXPECT_EQ(KQCM::CMCH.size(), 0);
  // Size 0 still counts as allocated, unlike the cleared state.
  EXPECT_TRUE(KQCM::CMCH.allocated());
}

TEST_F(CommandStore, WrongUseOfTheActions) {
  // Actions are case-sensitive: "P" is refused before anything is allocated.
  KQALCM("P", 1, 1, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  EXPECT_FALSE(KQCM::CMST.allocated());
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);

  err.blank_out();
  KQALCM("d", 1, 1, err);  // never allocated
  EXPECT_EQ(err.trimmed(), "E-Deallocation error");
  EXPECT_NE(screen.out.find("Error deallocating memory."), std::string::npos);

  // Blanked so that the next check sees only its own call's outcome.
  err.blank_out();
  KQALCM("p", 1, 1, err);
  ASSERT_FALSE(isfatal(err));
  KQALCM("p", 2, 2, err);  // still allocated
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_EQ(KQCM::MMCM, 2);  // the sizes are already the new ones
}

// Counts below zero are stored as 0, so -3 and -1 succeed as an empty store.
TEST_F(CommandStore, NegativeCountsAllocateNothing) {
  KQALCM("p", -3, -1, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(KQCM::MMCM, 0);
  EXPECT_EQ(KQCM::MMCMCH, 0);
  EXPECT_EQ(KQCM::CMST.size(), 0);
}

}  // namespace
}  // namespace qm
