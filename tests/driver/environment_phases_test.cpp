// The closure and shock phases of the main program over small model
// tables: the condensed variables made from the model's variable tables,
// the closure from the Command file, the shocks into the shared tables and
// the shock work file, CLSTOP, and the refusal of a shock on a variable
// none of whose components is exogenous.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "small_environment.hpp"
#include "support/record_reads.hpp"

namespace qm {
namespace {

using drivertest::clear_command_store;
using drivertest::load_command_file;

// Variables: x (condensed, set 1 of 3), b (backsolved), v100 (condensed,
// set 2 of 2), s (substituted).  One condensed equation over set 2: two
// endogenous components are needed.
class EnvironmentPhases : public ::testing::Test {
protected:
  void SetUp() override {
    // The command store and the tables are shared by the whole process, so they are cleared before
    // as well as after a test. Otherwise sets or shocks of an earlier test would show up here.
    clear_command_store();
    reset_shared_tables();
    reset_simulation_tables();
    ALLST("p", 2, err);
    JVINC5::NUMST = 2;
    // The set sizes can be filled in only once ALLST has allocated the table. They make x three
    // components long and v100 two.
    JVINC5::SSZ(1) = 3;
    JVINC5::SSZ(2) = 2;
    small.build(&files, err);
    KQUNIT("new", files.SWKUN, err);
    ASSERT_EQ(records::open(files.SWKUN, scratch.path() + "/t.swk", unitio::Access::create), 0);
    // The test opens the shock work file itself, so it also has to record that the file is open.
    files.SWKOPN = true;
    files.MMRLR = 8000;
    phases.env = &env;
    s.DOSIM = true;
    s.NMSOL = 1;
    s.MSTSL[0] = 1;
  }
  void TearDown() override {
    // TearDown also runs when SetUp stops at a failed assertion or a test loads no Command file,
    // so a unit number of 0 means there is nothing to close.
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    if (files.SWKUN != 0) records::close(files.SWKUN);
    small.close_units();
    clear_command_store();
    reset_simulation_tables();
    reset_shared_tables();
    KQSFPR(true);
  }
  void load_cmf(const std::string& text) {
    scratch.write("t.cmf", text);
    load_command_file(scratch.path() + "/t.cmf", cmfunit, err);
    // Drops what loading printed, so that printed() finds text of the phases alone.
    screen.out.clear();
  }
  bool printed(const std::string& t) const { return screen.out.find(t) != std::string::npos; }

  coretest::Screen screen;
  coretest::ScratchDir scratch;
  ErrText err;
  RunFiles files;
  drivertest::SmallEnvironment small;
  // Refers into small, which must therefore stay declared before it.
  EnvironmentSetup& env = small.env;
  MainPhases phases;
  RunState s;
  int32_t cmfunit = 0;
};

TEST_F(EnvironmentPhases, TheClosureAndTheShocksReachTheSharedTablesAndTheWorkFile) {
  // x supplies three exogenous components and the rest leaves the two of v100 endogenous, exactly
  // as many as the condensed equation needs. The closure is thus accepted, which SZENDN shows.
  load_cmf("exogenous x ;\nrest endogenous ;\nshock x = 0 2 3 ;\n");
  phases.set_up_closure(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_FALSE(phases.CLSTOP);
  EXPECT_TRUE(s.SZENDN);
  // Only the condensed variables x and v100 count here; the backsolved b and the substituted s do
  // not.
  EXPECT_EQ(env.NUMVC, 2);
  EXPECT_EQ(env.sizes(1), 3);
  EXPECT_EQ(env.sizes(2), 2);
  EXPECT_EQ(env.exocounts(1), 3);
  EXPECT_EQ(env.endcounts(2), 2);
  EXPECT_TRUE(printed("CHOICE OF ECONOMIC ENVIRONMENT")) << screen.out;
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << screen.out;
  // Relies on the closure set just above, since only exogenous components can be shocked.
  phases.set_up_shocks(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(s.SHDONE);
  EXPECT_TRUE(printed("SHOCKS")) << screen.out;
  // The zero shock on component 1 is dropped. The values 2 and 3 are stored at places 1 and 2, and
  // SHLST gives the components they belong to, 2 and 3.
  ASSERT_EQ(JVINC5::TSHOCK, 2);
  EXPECT_EQ(JVINC5::SHOCK(1), 2.0f);
  EXPECT_EQ(JVINC5::SHOCK(2), 3.0f);
  EXPECT_EQ(JVINC5::TSHLST, 2);
  EXPECT_EQ(JVINC5::SHLST(1), 2);
  EXPECT_EQ(JVINC5::SHLST(2), 3);
  // The phase leaves the unit after its last record, so it is rewound before reading. Two label
  // records are expected, each followed by its data: the values after SHOC, the component list
  // after SHCI.
  records::rewind(files.SWKUN);
  const auto recs = testsupport::remaining_records(files.SWKUN);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0], "SHOC");
  EXPECT_EQ(recs[2], "SHCI");
  // A 16-byte header and two 4-byte values make 24 bytes, so the values start at byte 16.
  ASSERT_EQ(recs[1].size(), 24u);
  float v[2];
  std::memcpy(v, recs[1].data() + 16, 8);
  EXPECT_EQ(v[0], 2.0f);
  EXPECT_EQ(v[1], 3.0f);
}

TEST_F(EnvironmentPhases, AShockOnAnEndogenousVariableIsRefused) {
  // The closure is the valid one of the test above, so the refusal can come only from the shock:
  // "rest endogenous" leaves v100 without an exogenous component.
  load_cmf("exogenous x ;\nrest endogenous ;\nshock v100 = uniform 1 ;\n");
  phases.set_up_closure(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  phases.set_up_shocks(s, err);
  // The error text is general and does not name the variable, so the screen output is checked for
  // the reason.
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("No components of 'v100' are exogenous.")) << screen.out;
  EXPECT_TRUE(printed(" Hence none can be chosen to be shocked.")) << screen.out;
}

TEST_F(EnvironmentPhases, WithoutTheSimulationTablesThePhasesRefuseToRun) {
  // Undoes what SetUp allocated. No Command file is loaded either, so the missing tables must be
  // noticed before any closure statement is needed.
  reset_simulation_tables();
  phases.set_up_closure(s, err);
  EXPECT_EQ(err.trimmed(), "E-Simulation tables not allocated");
}

}  // namespace
}  // namespace qm
