// The memory plan of the preliminary step and the first allocation of the
// sparse equation store, on a model without coefficients, variables or
// equations (the sizes then come from the switches alone).
#include <gtest/gtest.h>

#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/model_state.hpp"
#include "driver/phases.hpp"
#include "model/coefficient_memory.hpp"
#include "model/equation_store.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/variable_storage.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

struct MemoryPlan : ::testing::Test {
  coretest::StartedRun started;
  ModelState m;
  RunState s;
  MainPhases p;
  ErrText err;
  RunOptions saved = RUNOPT;

  void SetUp() override {
    p.model = &m;
    reset_shared_tables();
    reset_coefficient_memory();
    reset_variable_tables();
    ALLST("p", 1, err);
    ALLSS("p", 1, err);
    ALLFL(4, err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::NUMST = JVINC5::NUMSS = 0;
    reset_simulation_tables();
    reset_equation_store();
    s.PRELIM = true;
    s.METHOD = "euler";
  }
  void TearDown() override {
    RUNOPT = saved;
    ZVDEBG::DEBG[71 - 1] = 0;
    reset_simulation_tables();
    reset_equation_store();
    reset_shared_tables();
    reset_coefficient_memory();
    reset_variable_tables();
  }
  void plan() {
    p.memory_plan(s, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  bool printed(const std::string& t) const { return started.screen.out.find(t) != std::string::npos; }
};

// Without a simulation or shocks every simulation table and the shock
// table get length 1; the estimates are written; the plan is made.
TEST_F(MemoryPlan, ARunWithoutSimulationGetsTablesOfLengthOne) {
  s.DOEQ = s.DOSIM = false;
  plan();
  EXPECT_TRUE(s.MEMPLN);
  EXPECT_EQ(JVINC5::MMSHK, 1);
  EXPECT_EQ(JVINC5::DRUX, 1);
  EXPECT_EQ(JVINC5::DIUX, 1);
  EXPECT_EQ(JVINC5::DSIMRW, 1);
  EXPECT_EQ(JVINC5::MBNCOL, 1);
  EXPECT_EQ(JVINC5::MMNCOL, 0);  // no linear-system tables without equations
  EXPECT_TRUE(printed(" Memory required for coefficient and sim-related"));
  EXPECT_TRUE(printed("   approximately "));
  EXPECT_TRUE(printed("(the ZVMEM2 part) in this program is"));
  EXPECT_FALSE(printed("[This does NOT include memory related to MMNZ,MMNZ1.]"));
}

// With equations the linear-system tables are allocated for the empty
// system (one place each) and the note on the store is written; the
// midpoint method gets the coefficient work area even without simulation.
TEST_F(MemoryPlan, EquationsAndTheMidpointWorkArea) {
  s.DOEQ = true;
  s.DOSIM = false;
  s.METHOD = "midpt";
  ALLCOW("p", 1, err);  // as the preliminary step's tables left it
  plan();
  EXPECT_EQ(JVINC5::MMNCOL, 1);
  EXPECT_EQ(JVINC5::MMNROW, 1);
  EXPECT_TRUE(printed("[This does NOT include memory related to MMNZ,MMNZ1.]"));
  EXPECT_EQ(JVINC8::DRCOW, 1);  // K = 0 without Data Work coefficients
}

// The first allocation of the store: a floor of 50000 for each length
// (10 with debug option 71), the start sizes when larger, each settled on
// its own; only in the first pass of the first start.
TEST_F(MemoryPlan, FirstAllocationOfTheStore) {
  struct Case {
    int32_t mmnz0, mmnz10;
    bool debug71;
    int32_t n1, n2;
  } cases[] = {{0, 0, false, 50000, 50000},
               {20000, 80000, false, 50000, 80000},
               {0, 20, true, 10, 20}};
  s.PRELIM = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mmnz0 << " " << c.mmnz10 << " " << c.debug71);
    reset_equation_store();
    m.MMNZ0 = c.mmnz0;
    m.MMNZ10 = c.mmnz10;
    ZVDEBG::DEBG[71 - 1] = c.debug71 ? 1 : 0;
    s.KSTEPA = s.KMSTSL = s.KSINTA = 1;
    p.allocate_store(s, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(ZVMNZ::MMNZ, c.n1);
    EXPECT_EQ(ZVMNZ::MMNZ1, c.n2);
  }
  // A redone first subinterval keeps the store it has.
  ZVDEBG::DEBG[71 - 1] = 0;
  s.KSINTA = 2;
  m.MMNZ0 = 90000;
  p.allocate_store(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(ZVMNZ::MMNZ, 10);
}

}  // namespace
}  // namespace qm
