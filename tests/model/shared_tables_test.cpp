// The allocators of the shared tables and the allocation protocol they
// share: sizes, initial values, the actions and the failures with their
// origin lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../runctl/core_test_support.hpp"
#include "model/simulation_tables.hpp"
#include "model/shared_tables.hpp"

namespace qm {
namespace {

// The shared and simulation tables are global state, so both are reset before and after each test.
// The tests rely on starting with nothing allocated, since a first allocation fails on a group
// that already exists. Messages collect in the screen's text, which printed() searches for a
// substring.
class SharedTables : public ::testing::Test {
protected:
  void SetUp() override {
    reset_shared_tables();
    reset_simulation_tables();
  }
  void TearDown() override {
    reset_shared_tables();
    reset_simulation_tables();
  }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  coretest::Screen screen;
  ErrText err;
};

TEST_F(SharedTables, SetTablesHaveAtLeastOneEntryAndUnknownSizes) {
  // Zero and negative counts are both raised to one entry, so -4 gives MMNST = 1 and a single SSZ
  // holding -1.
  for (int32_t n : {0, -4}) {
    // Without this reset the second pass would ask for "p" on tables the first pass had allocated,
    // and that is refused.
    reset_shared_tables();
    err.blank_out();
    ALLST("p", n, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(JVINC5::MMNST, 1);
    EXPECT_EQ(JVINC5::SSZ.size(), 1);
    EXPECT_EQ(JVINC5::SSZ(1), -1);
    EXPECT_EQ(JVINC5::STNM.len(), 12);
    EXPECT_EQ(JVINC5::STLB.len(), 80);
    ALLEL("p", n, err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_EQ(JVINC3::MMEL, 1);
    EXPECT_EQ(JVINC3::STEL.size(), 1);
  }
  // Renewed larger: every size unknown again, whatever it held.
  JVINC5::SSZ(1) = 7;
  JVINC5::NUMST = 3;
  // Action "d" releases the existing group and allocates it at the new size. Going from 1 to 5
  // entries, the 7 stored above is lost and entry 1 reads -1 again.
  ALLST("d", 5, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5::MMNST, 5);
  for (int32_t s = 1; s <= 5; ++s) EXPECT_EQ(JVINC5::SSZ(s), -1) << s;
  EXPECT_EQ(JVINC5::NUMST, 3) << "a count in use is never the allocator's";
}

TEST_F(SharedTables, SubsetTablesMarkEveryMapStartButTheLast) {
  ALLSS("p", 3, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5::MMNSS, 3);
  // There is one map start more than there are subsets: 3 subsets give 4 places, and 0 subsets
  // give 1.
  ASSERT_EQ(JVINC5::SSMPST.size(), 4);
  JVINC5::SSMPST(4) = 17;  // not an initial value: whatever is there stays
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(JVINC5::SSIOS(k), kSubsetUnset);
    EXPECT_EQ(JVINC5::SSMPST(k), kSubsetUnset);
  }
  // Unlike the set tables, a count of zero is kept as zero here and not raised to one.
  ALLSS("d", 0, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5::MMNSS, 0);
  EXPECT_EQ(JVINC5::SSIOS.size(), 0);
  EXPECT_EQ(JVINC5::SSMPST.size(), 1);
}

TEST_F(SharedTables, AllocatorsWithoutActionSizeTheirGroups) {
  ALLFL(4, err);
  ALLWR(2, err);
  ALLTR(0, err);
  ALLIG(558, err);
  ALLRIG(445, err);
  ALLSSM("p", 1, err);
  ZVALCP("p", 1, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::MMNFL, 4);
  // Nine names for each file: 4 files give 36 entries.
  EXPECT_EQ(JVINC5::AFN.size(), 36);
  EXPECT_EQ(JVINC5::AFN.len(), 512);
  EXPECT_EQ(JVINC5::FLLNAM.len(), 20);
  EXPECT_EQ(JVINC5::FLANAM.len(), 40);
  EXPECT_EQ(JVINC5::FLNTRU.size(), 4);
  EXPECT_EQ(JVINC5::MMNWR, 2);
  EXPECT_EQ(JVINC5::WRHD.size(), 2);
  EXPECT_EQ(JVINC5::MMNTR, 0);
  // A group sized for zero entries still counts as allocated.
  EXPECT_TRUE(JVINC5::TRHD.allocated());
  EXPECT_EQ(JVINC5::MMNIG, 558);
  EXPECT_EQ(JVINC5::IGTP.len(), 2);
  EXPECT_EQ(JVINC5::DCSRIG, 445);
  EXPECT_EQ(JVINC6::DSSMP, 1);
  EXPECT_EQ(JVCOMP::MMNCP, 1);
  EXPECT_EQ(JVCOMP::CPINT.size(), 11);
  EXPECT_EQ(JVCOMP::CPCHAR.len(), 63);
}

// Every allocator's failures: "p" (or a second call) on an allocated
// group, "d" on a group never allocated, an action in the wrong case; each
// with its 6-character origin line.
TEST_F(SharedTables, ProtocolFailuresNameTheAllocator) {
  struct Case {
    // Names shorter than six characters are padded with blanks, because the closing bracket of the
    // origin line comes after the full field.
    const char* name;  // origin line's field
    // Allocators that take no action ignore the first argument, which lets one loop drive both
    // kinds.
    std::function<void(CChr, Chr)> call;
    bool with_action;
  };
  const Case cases[] = {
      {"ALLEL ", [](CChr a, Chr e) { ALLEL(a, 2, e); }, true},
      {"ALLST ", [](CChr a, Chr e) { ALLST(a, 2, e); }, true},
      {"ALLSS ", [](CChr a, Chr e) { ALLSS(a, 2, e); }, true},
      {"ALLSSM", [](CChr a, Chr e) { ALLSSM(a, 2, e); }, true},
      {"ZVALCP", [](CChr a, Chr e) { ZVALCP(a, 2, e); }, true},
      {"ALLFL ", [](CChr, Chr e) { ALLFL(2, e); }, false},
      {"ALLWR ", [](CChr, Chr e) { ALLWR(2, e); }, false},
      {"ALLTR ", [](CChr, Chr e) { ALLTR(2, e); }, false},
      {"ALLIG ", [](CChr, Chr e) { ALLIG(2, e); }, false},
      {"ALLRIG", [](CChr, Chr e) { ALLRIG(2, e); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string origin = std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")";
    reset_shared_tables();
    reset_simulation_tables();
    if (c.with_action) {
      screen.out.clear();
      err.blank_out();
      // Deallocation must fail here, as the reset above left the group unallocated.
      c.call("d", err);
      EXPECT_EQ(err.trimmed(), "E-Deallocation error");
      EXPECT_TRUE(printed("Error deallocating memory.")) << screen.out;
      EXPECT_TRUE(printed(origin)) << screen.out;

      // The group is still unallocated during these calls. The plain "p" that follows succeeds
      // only if none of them, nor the failed "d", allocated it.
      for (const char* wrong : {"P", "D", "?", "e", "pp"}) {
        screen.out.clear();
        err.blank_out();
        c.call(wrong, err);
        EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION") << wrong;
        EXPECT_TRUE(printed("A fatal error has occurred")) << screen.out;
        EXPECT_TRUE(printed(origin));
      }
    }
    err.blank_out();
    c.call("p", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // Cleared so that the checks below see only what the second call prints.
    screen.out.clear();
    c.call("p", err);
    EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
    EXPECT_TRUE(printed("Unable to allocate sufficient memory.")) << screen.out;
    EXPECT_TRUE(printed(origin)) << screen.out;
    EXPECT_FALSE(printed("Unexpected ACTION"));
  }
}

TEST_F(SharedTables, WrongActionChangesNothing) {
  ALLST("p", 2, err);
  JVINC5::SSZ(2) = 9;
  // Had the capital letter been taken as "d", the table would now have 8 entries and SSZ(2) would
  // be back at -1, so the 2 and the 9 below show that neither step ran.
  ALLST("D", 8, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  EXPECT_EQ(JVINC5::MMNST, 2);
  EXPECT_EQ(JVINC5::SSZ(2), 9);
}

}  // namespace
}  // namespace qm
