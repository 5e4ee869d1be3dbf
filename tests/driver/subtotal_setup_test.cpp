// The main program's set-up of the subtotals: the definitions of the
// Command file's "subtotal" statements go to the subtotal work file named
// after the Solution file, over the run's shared lists.
#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "driver/phases.hpp"
#include "driver/subtotal_setup.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// Empties the global store of Command file statements, arrays and counts together, so no count
// outlives its array. The test calls it at both ends because the store is shared by the whole
// process.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

TEST(SubtotalSetUp, DefinitionsGoToTheFileNamedAfterTheSolutionFile) {
  coretest::StartedRun run;
  clear_store();
  reset_simulation_tables();
  SBTRUN::reset_subtotal_setup();
  KQSREC(false);
  ErrText err;
  run.dir.write("t.cmf", "subtotal xb = first ;\nsubtotal c 4 = second ;\n");
  int32_t cmf = 0;
  KQUNIT("new", cmf, err);
  bool ok = false;
  OPFLPN(cmf, run.dir.path() + "/t.cmf", "old", "formatted", ok, err);
  ASSERT_TRUE(ok);
  // The file is read twice: the first reading, into a minimal store, leaves in NCM and CMST(1) the
  // sizes that the second allocation takes.
  KQALCM("p", 1, 1, err);
  ZVRCMF(cmf, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
  KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
  ZVRCMF(cmf, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  unitio::close(cmf);
  KQSCMF(true);

  // Variables a (1), xb (3), c (4); exogenous and shocked: all of xb and
  // component 4 of c.
  ALLMLI(10, err);
  // Only a partly exogenous variable needs list entries. The count of xb equals its size (3 of 3),
  // so it has none; c has 1 of 4, so the single entry is its component number, 4.
  JVINC5::EXLST(1) = JVINC5::SHLST(1) = 4;
  JVINC5::TEXLST = JVINC5::TSHLST = 1;
  const int32_t sizes[3] = {1, 3, 4}, counts[3] = {0, 3, 1};
  CharArray names(15, {3});
  names(1).assign("a");
  names(2).assign("xb");
  names(3).assign("c");
  SBTRUN::NVAR = 3;
  SBTRUN::sizes = Arr<const int32_t>(sizes, 3);
  SBTRUN::exocounts = SBTRUN::shkcounts = Arr<const int32_t>(counts, 3);
  // This keeps the address of a local, which must outlive the set-up call below.
  SBTRUN::names = &names;
  SBTRUN::SLNAME = "sim.sl4";

  MainPhases p;
  RunState s;
  // A start value no count can have, so the 2 expected below must come from the call.
  int32_t n = -1;
  p.set_up_subtotals(s, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << run.screen.out;
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(SBTRUN::SBTOPN);
  EXPECT_TRUE(run.dir.has("sim.sbt"));
  // The list follows the same rule: "xb" whole adds nothing, "c 4" adds the one entry 4.
  EXPECT_EQ(JVINC5::TSUBLI, 1);
  EXPECT_EQ(JVINC5::SBLIST(1), 4);
  EXPECT_EQ(SBTRUN::SBDESC.trimmed(), "second");
  // The set-up leaves the work file open, so its unit is closed while SBTUN still holds the
  // number.
  unitio::close(SBTRUN::SBTUN);
  SBTRUN::reset_subtotal_setup();
  reset_simulation_tables();
  clear_store();
  KQSCMF(false);
}

}  // namespace
}  // namespace qm
