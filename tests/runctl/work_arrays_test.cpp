#include "runctl/work_arrays.hpp"

#include <gtest/gtest.h>

#include "core_test_support.hpp"

using namespace qm;

namespace {

// Each test starts with the three arrays free (a failed test must not leave
// the next one an array that is held).
class WorkArrays : public ::testing::Test {
protected:
  void SetUp() override { release(); }
  void TearDown() override { release(); }
  static void release() {
    KQRWK::RWORK.deallocate();
    KQIWK::IWORK.deallocate();
    KQCWK::CWORK.deallocate();
  }
  coretest::Screen screen;
  ErrText err;
};

}  // namespace

TEST_F(WorkArrays, AllocateUseAndFreeEachArray) {
  KQARW(500, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_EQ(KQRWK::RWORK.size(), 500);
  KQRWK::RWORK(1) = 1.5f;
  KQRWK::RWORK(500) = 2.5f;
  EXPECT_EQ(KQRWK::RWORK(500), 2.5f);
  KQDRW(err);
  EXPECT_TRUE(err.blank());
  // The length variable keeps the length of the last allocation.
  EXPECT_EQ(KQRWK::DRWORK, 500);

  KQIWK::DIWORK = 7;
  KQAIW(KQIWK::DIWORK, err);
  ASSERT_EQ(KQIWK::IWORK.size(), 7);
  KQIWK::IWORK(7) = -3;
  KQDIW(err);

  KQACW(3, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(KQCWK::CWORK.len(), 1024);
  EXPECT_EQ(KQCWK::CWORK.size(), 3);
  KQCWK::CWORK(3).assign("last");
  EXPECT_EQ(KQCWK::CWORK(3).trimmed(), "last");
  KQDCW(err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(KQCWK::DCWORK, 3);
}

TEST_F(WorkArrays, LengthZeroOrNegativeIsAnEmptyArrayThatCanBeFreed) {
  for (int32_t n : {0, -4}) {
    KQARW(n, err);
    ASSERT_TRUE(err.blank());
    EXPECT_EQ(KQRWK::RWORK.size(), 0);
    EXPECT_EQ(KQRWK::DRWORK, n);
    KQDRW(err);
    EXPECT_TRUE(err.blank());
  }
}

TEST_F(WorkArrays, SecondAllocationWithoutFreeFails) {
  KQAIW(10, err);
  ASSERT_TRUE(err.blank());
  KQAIW(20, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  // The length variable already holds the new length; the array is the old one.
  EXPECT_EQ(KQIWK::DIWORK, 20);
  EXPECT_EQ(KQIWK::IWORK.size(), 10);
  EXPECT_NE(screen.out.find("Unable to allocate sufficient memory."), std::string::npos);
  EXPECT_NE(screen.out.find("ROUTINE: KQAIW"), std::string::npos);
}

TEST_F(WorkArrays, FreeingWhatIsNotAllocatedFails) {
  struct Case {
    void (*free)(Chr);
    const char* name;
  };
  for (const Case& c : {Case{KQDRW, "ROUTINE: KQDRW"}, Case{KQDIW, "ROUTINE: KQDIW"}, Case{KQDCW, "ROUTINE: KQDCW"}}) {
    ErrText e;
    screen.out.clear();
    c.free(e);
    EXPECT_EQ(e.trimmed(), "E-Deallocation error") << c.name;
    EXPECT_NE(screen.out.find("Error deallocating memory."), std::string::npos);
    EXPECT_NE(screen.out.find(c.name), std::string::npos);
  }
}

TEST_F(WorkArrays, AnAllocationThePlatformRefusesIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  // (scripts/test.sh runs this program in the users' build too.)
  GTEST_SKIP() << "the address sanitizer's allocator stops the program on such a request";
#endif
  // 2^31 - 1 fields of 1024 characters: about 2 TB, beyond any machine.
  KQACW(2147483647, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_FALSE(KQCWK::CWORK.allocated());
  // Nothing is held, so a new allocation works.
  ErrText e2;
  KQACW(2, e2);
  EXPECT_TRUE(e2.blank());
}
