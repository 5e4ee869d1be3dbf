// The allocators of the simulation bookkeeping tables: the extents that
// follow from their sizes and the subtotals, the grow-and-keep action of
// the stored values, and the failures with their origin lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../runctl/core_test_support.hpp"
#include "model/simulation_tables.hpp"

namespace qm {
namespace {

// The tables live at namespace level and outlast a test, so they are reset on both sides of it. An
// allocation left over from an earlier test would turn the next first call into a failing second
// call.
class SimulationTables : public ::testing::Test {
protected:
  void SetUp() override { reset_simulation_tables(); }
  void TearDown() override { reset_simulation_tables(); }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  coretest::Screen screen;
  ErrText err;
};

TEST_F(SimulationTables, RowsColumnsAndResultsFollowTheirSizesAndSubtotals) {
  using namespace JVINC5;
  // The subtotals must be set before the allocator runs, because it takes them over into MMSBT.
  // The extents that depend on them come out one larger: with 2 subtotals they are 3, and with
  // none, as for SHENV below, 1.
  NSUBTO = 2;
  ALLBNC(4, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(MMSBT, 2);
  EXPECT_EQ(MBNCOL, 4);
  EXPECT_EQ(MSTSOL.extent(1), 4);
  EXPECT_EQ(MSTSOL.extent(2), 3);
  EXPECT_EQ(MSTSOL.extent(3), 3);
  EXPECT_EQ(LSTSOL.extent(2), 3);
  EXPECT_EQ(LEVRES.size(), 12);
  EXPECT_EQ(VNFGA.len(), 6);
  EXPECT_TRUE(SUBSET.allocated());

  ALLMNR(5, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(MMNROW, 5);
  EXPECT_EQ(ROWPTR.size(), 6);
  EXPECT_EQ(IWW.size(), 45);
  EXPECT_EQ(DKEEP1, 57);
  EXPECT_EQ(IKEEP1.size(), 57);
  EXPECT_EQ(CUMCOL.extent(2), 3);
  EXPECT_EQ(ITRFDR.size(), 5);

  // Changed only now, so that ALLMNC sees 0 while the tables made by ALLBNC keep the shape they
  // got with 2.
  NSUBTO = 0;
  ALLMNC(4, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(MMSBT, 0) << "each allocator reads the subtotals at its own call";
  EXPECT_EQ(COLPTR.size(), 5);
  EXPECT_EQ(SHENV.extent(1), 4);
  EXPECT_EQ(SHENV.extent(2), 1);
  EXPECT_EQ(MSTSOL.extent(2), 3) << "earlier tables keep their shape";

  ALLSH(3, err);
  ALLMLI(6, err);
  ALLRUX(1, err);
  ALLIUX(1, err);
  ALLMCO2(8, err);
  ALLSRW(9, err);
  ALLLVA(2, err);
  ZVALCP("p", 2, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(MMSHK, 3);
  EXPECT_EQ(SBLIST.size(), 6);
  EXPECT_EQ(CMPWK2.size(), 8);
  EXPECT_EQ(DSIMRW, 9);
  EXPECT_EQ(PSTLVI.size(), 2);
  EXPECT_EQ(JVCOMP::CPINT.size(), 22);
  EXPECT_EQ(JVCOMP::CPCHAR.len(), 63);
}

TEST_F(SimulationTables, EquationWorkArraysAnnounceEveryCall) {
  ALLMCO1(7, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5B::MCO, 7);
  EXPECT_EQ(JVINC5B::ENT.size(), 7);
  ALLMCO1(9, err);  // a second call: the arrays are still allocated
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("ALLMCO1 called with N1=9")) << screen.out;
  // The origin line gives the routine as ALLMCO, without the digit. ALLMCO2 reports the same name
  // in the next test.
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLMCO)"));
}

TEST_F(SimulationTables, SecondCallsFailNamingTheAllocator) {
  struct Case {
    const char* name;
    std::function<void(Chr)> call;
  };
  // The names are matched together with the closing bracket, so the blank in "ALLSH " counts: the
  // routine name is printed six characters wide.
  const Case cases[] = {
      {"ALLSH ", [](Chr e) { ALLSH(1, e); }},   {"ALLMLI", [](Chr e) { ALLMLI(1, e); }},
      {"ALLRUX", [](Chr e) { ALLRUX(1, e); }},  {"ALLIUX", [](Chr e) { ALLIUX(1, e); }},
      {"ALLMCO", [](Chr e) { ALLMCO2(1, e); }}, {"ALLBNC", [](Chr e) { ALLBNC(1, e); }},
      {"ALLMNR", [](Chr e) { ALLMNR(1, e); }},  {"ALLMNC", [](Chr e) { ALLMNC(1, e); }},
      {"ALLSRW", [](Chr e) { ALLSRW(1, e); }},  {"ALLLVA", [](Chr e) { ALLLVA(1, e); }},
      {"ZVALCP", [](Chr e) { ZVALCP("p", 1, e); }},
      {"ALLSMV", [](Chr e) { ALLSMV("p", 1, e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err.blank_out();
    c.call(err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // Emptied between the two calls, so that the origin line found below can only come from the
    // second one.
    screen.out.clear();
    c.call(err);
    EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
    EXPECT_TRUE(printed(std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")")) << screen.out;
  }
  err.blank_out();
  // The arrays are still allocated from the loop, yet the error is about the action and not about
  // memory. ALLSMV differs: it passes over an unknown action without an error.
  ZVALCP("?", 1, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
}

TEST_F(SimulationTables, StoredValuesGrowKeepingTheValuesInUse) {
  using namespace ZVSMVL;
  ALLSMV("p", 100, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(DSMVAL, 100);
  // Each element gets its own value, and halves are exact in a float, so the comparisons after the
  // growth can ask for equality.
  for (int32_t k = 1; k <= 100; ++k) STMVAL(k) = static_cast<float>(k) + 0.5f;
  // Only the first 60 of the 100 values count as in use. Growing has to carry those over; nothing
  // is expected of elements 61 to 100 afterwards.
  TPSMVL = 60;
  ALLSMV("d", 100, err);  // not larger: nothing changes
  ALLSMV("x", 500, err);  // no such action: nothing, no error
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(DSMVAL, 100);
  EXPECT_EQ(STMVAL(100), 100.5f);
  ALLSMV("d", 250, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(DSMVAL, 250);
  ASSERT_EQ(STMVAL.size(), 250);
  for (int32_t k = 1; k <= 60; ++k) EXPECT_EQ(STMVAL(k), static_cast<float>(k) + 0.5f) << k;
  EXPECT_EQ(err.trimmed(), "");
}

}  // namespace
}  // namespace qm
