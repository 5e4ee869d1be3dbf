// The allocator of the sparse equation store: the probing margins in single
// precision, the kept half margin, the exact actions and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "model/equation_store.hpp"
#include "runctl/memory_limit.hpp"

namespace qm {
namespace {

class EquationStore : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    memory::restore_machine_bytes();
  }
  static void reset() {
    reset_equation_store();
    allmnz_testing::limit = 0;
    allmnz_testing::fail_reduced = false;
  }
  // The lines of the terminal that are not blank, without the terminal's
  // leading blank.
  std::vector<std::string> said() const {
    std::vector<std::string> v;
    for (const std::string& l : screen.lines())
      if (l.find_first_not_of(' ') != std::string::npos) v.push_back(l.substr(1));
    return v;
  }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  void expect_sizes(int32_t m, int32_t m1) const {
    EXPECT_EQ(ZVMNZ::MMNZ, m);
    EXPECT_EQ(ZVMNZ::MMNZ1, m1);
    EXPECT_EQ(ZVMNZ::MMNZ48, std::min(m, m1));
    EXPECT_EQ(ZVMNZ::EQROW.size(), m);
    EXPECT_EQ(ZVMNZ::EQCOL.size(), m1);
    EXPECT_EQ(ZVMNZ::EQCOEF.size(), m1);
  }
  coretest::Screen screen;
  ErrText err;
};

TEST_F(EquationStore, PlentifulMemoryKeepsHalfTheFirstMargin) {
  ALLMNZ("p", 10, 10, err);
  screen.out.clear();
  ALLMNZ("e", 1000, 1000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(said(), (std::vector<std::string>{
                        "(ALLMNZ - ACTION='e', N1=1000, N2=1000, MNZNOX is FALSE)",
                        "ALLMNZ. Trying MMNZ=1200, MMNZ1=1200",
                        "ALLMNZ. Trying (to be used) MMNZ=1100, MMNZ1=1100",
                        "(Reallocated MMNZ=1100, MMNZ1=1100)"}));
  expect_sizes(1100, 1100);
}

TEST_F(EquationStore, ShortMemoryProbesSmallerMarginsInSinglePrecision) {
  ALLMNZ("p", 1, 1, err);
  allmnz_testing::limit = 104;  // 120 and 110 entries cannot be had, 104 can
  screen.out.clear();
  ALLMNZ("e", 100, 100, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(said(), (std::vector<std::string>{
                        "(ALLMNZ - ACTION='e', N1=100, N2=100, MNZNOX is FALSE)",
                        "ALLMNZ. Trying MMNZ=120, MMNZ1=120", "(ALLMNZ - TRY 1 did not work)",
                        "ALLMNZ. Trying MMNZ=110, MMNZ1=110", "(ALLMNZ - TRY 2 did not work)",
                        "ALLMNZ. Trying MMNZ=104, MMNZ1=104",
                        "ALLMNZ. Trying (to be used) MMNZ=102, MMNZ1=102",
                        "(Reallocated MMNZ=102, MMNZ1=102)"}));
  expect_sizes(102, 102);
  // No margin at all: the exact sizes.
  allmnz_testing::limit = 100;
  ALLMNZ("e", 100, 100, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(printed("(ALLMNZ - TRY 3 did not work)"));
  EXPECT_TRUE(printed("(Reallocated MMNZ=100, MMNZ1=100)"));
  expect_sizes(100, 100);
}

TEST_F(EquationStore, ExactActions) {
  ALLMNZ("p", 500, 800, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(printed("Reallocated")) << screen.out;
  EXPECT_TRUE(printed("ALLMNZ. Trying MMNZ=500, MMNZ1=800"));
  expect_sizes(500, 800);
  screen.out.clear();
  ALLMNZ("d", 7, 9, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(printed("(Reallocated MMNZ=7, MMNZ1=9)"));
  expect_sizes(7, 9);
  reset();
  ALLMNZ("p", 0, 0, err);
  ASSERT_FALSE(isfatal(err));
  expect_sizes(0, 0);
}

TEST_F(EquationStore, Failures) {
  // "d" on a store never allocated: before any size is looked at.
  ALLMNZ("d", 5, 1, err);
  EXPECT_EQ(err.trimmed(), "E-Deallocation error");
  EXPECT_FALSE(printed("ALLMNZ -")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLMNZ)"));

  // N1 > N2 with "d": the store is freed, then the error.
  reset();
  err.blank_out();
  ALLMNZ("p", 3, 3, err);
  ALLMNZ("d", 5, 4, err);
  EXPECT_EQ(err.trimmed(), "E-MMNZ/MMNZ1 problem");
  EXPECT_FALSE(ZVMNZ::EQROW.allocated());

  // "p" on an allocated store fails on the exact try.
  reset();
  err.blank_out();
  ALLMNZ("p", 3, 3, err);
  ALLMNZ("p", 3, 3, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");

  // An action of another letter: nothing freed.
  reset();
  err.blank_out();
  ALLMNZ("p", 3, 3, err);
  for (const char* a : {"E", "?", "x"}) {
    err.blank_out();
    ALLMNZ(a, 3, 3, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION") << a;
    EXPECT_TRUE(ZVMNZ::EQROW.allocated());
  }

  // No memory even for the exact sizes.
  err.blank_out();
  allmnz_testing::limit = 50;
  ALLMNZ("e", 100, 100, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ALLMNZ - TRY 3 did not work)"));
  EXPECT_FALSE(ZVMNZ::EQROW.allocated());

  // The halved margin cannot be had after the larger one could.
  reset();
  err.blank_out();
  ALLMNZ("p", 3, 3, err);
  allmnz_testing::fail_reduced = true;
  screen.out.clear();
  ALLMNZ("e", 100, 100, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("\n  ** Reallocatino failed.\n")) << screen.out;
}

TEST_F(EquationStore, MarginsBeyondTheIntegersAreFailedTries) {
  ALLMNZ("p", 1, 1, err);
  allmnz_testing::limit = 1000;  // nothing large may really be allocated here
  screen.out.clear();
  ALLMNZ("e", 1900000000, 1900000000, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  // 1.2 and 1.1 times the need lie beyond the 4-byte integers: those tries
  // fail without a size; 1.05 times fits.
  EXPECT_TRUE(printed("ALLMNZ. Trying MMNZ=2147483647, MMNZ1=2147483647")) << screen.out;
  EXPECT_TRUE(printed("(ALLMNZ - TRY 2 did not work)"));
  EXPECT_TRUE(printed("ALLMNZ. Trying MMNZ=1994999909, MMNZ1=1994999909")) << screen.out;
  EXPECT_TRUE(printed("ALLMNZ. Trying MMNZ=1900000000, MMNZ1=1900000000"));
}

// A machine that cannot give the store (overcommit lets the allocation
// succeed and kills the run when the zeros are written): the store is
// refused as a whole, before any of its arrays is made.
TEST_F(EquationStore, AStoreTheMachineCannotGiveIsRefusedBeforeItIsMade) {
  const int64_t held = memory::held_bytes();
  memory::set_machine_bytes(held + 12 * 1000 - 1);  // 1000 entries need 12000 bytes
  ALLMNZ("p", 1000, 1000, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("Unable to allocate sufficient memory.")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLMNZ)"));
  EXPECT_FALSE(ZVMNZ::EQROW.allocated());
  EXPECT_FALSE(ZVMNZ::EQCOL.allocated());
  EXPECT_EQ(memory::held_bytes(), held);

  // "e" probes down to the margin the machine can give: 1049 entries (1.05
  // in single precision), of which half the margin is kept.
  reset();
  err.blank_out();
  ALLMNZ("p", 1, 1, err);
  memory::set_machine_bytes(held + 12 * 1050);
  screen.out.clear();
  ALLMNZ("e", 1000, 1000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(ALLMNZ - TRY 1 did not work)")) << screen.out;
  EXPECT_TRUE(printed("(ALLMNZ - TRY 2 did not work)"));
  EXPECT_TRUE(printed("(Reallocated MMNZ=1024, MMNZ1=1024)"));
  expect_sizes(1024, 1024);
  EXPECT_EQ(memory::held_bytes(), held + 12 * 1024);

  // A start of 2,000,000,000 entries on a machine of 1 GB: refused at once.
  reset();
  err.blank_out();
  memory::set_machine_bytes(held + (int64_t{1} << 30));
  ALLMNZ("p", 2000000000, 2000000000, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_EQ(memory::held_bytes(), held);
}

}  // namespace
}  // namespace qm
