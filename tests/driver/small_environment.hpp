// What the closure and shock phases of the main program need, made small:
// model tables over the sets already in the shared tables, the simulation
// tables those phases use, and a Command file read into the store.
//
// Variables: x (condensed, set 1), b (backsolved, set 1), v100 (condensed,
// set 2), s (substituted).  One condensed equation over set 2: a valid
// closure has as many endogenous components as set 2 has elements.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "driver/phases_environment.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/fixed_tables.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"

namespace qm::drivertest {

// The Command-file store emptied (and Command-file mode off).
inline void clear_command_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
  KQSCMF(false);
}

// Reads the Command file at path into the store (both passes of ZVRCMF)
// on a new pool unit, left open in unit; Command-file mode on.
inline void load_command_file(const std::string& path, int32_t& unit, Chr err) {
  KQUNIT("new", unit, err);
  bool ok = false;
  OPFLPN(unit, path, "old", "formatted", ok, err);
  ASSERT_TRUE(ok) << path;
  KQALCM("p", 1, 1, err);
  ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
  ZVRCMF(unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  KQSCMF(true);
}

struct SmallEnvironment {
  std::unique_ptr<ModelTables> tables;
  EnvironmentSetup env;

  // The model tables and the simulation tables (room for 10 of each);
  // files: the program's own files (may be null).  Leaves the batch
  // settings of a Command-file run: no recovery mode, brief prompts, no
  // debug options.
  void build(RunFiles* files, Chr err) {
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSREC(false);
    KQSFPR(false);
    ALLSH(10, err);
    ALLMLI(10, err);
    ALLMCO2(10, err);
    ALLMNC(10, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    tables = std::make_unique<ModelTables>();
    VariableTables& vc = tables->vc;
    vc.NUMVC = 4;
    const char* nm[4] = {"x", "b", "v100", "s"};
    const char* st[4] = {"c", "b", "c", "s"};
    const int32_t ns[4] = {1, 1, 1, 0};
    const int32_t sets[3] = {1, 1, 2};
    for (int32_t v = 1; v <= 4; ++v) {
      vc.VCNM(v).assign(nm[v - 1]);
      vc.VCST(v).assign(st[v - 1]);
      vc.VNIN(v) = ns[v - 1];
    }
    for (int32_t k = 1; k <= 3; ++k) vc.VSTN(k) = sets[k - 1];
    vc.NVSTN = 3;
    vc.NCVTP = 2;
    vc.CVTP(1).assign("p");
    vc.CVTP(2).assign("p");
    tables->eq.NUMEQ = 1;
    tables->eq.EQST(1).assign("c");
    tables->eq.ENIN(1) = 1;
    tables->eq.ESTN(1) = 2;
    env.tables = tables.get();
    env.files = files;
  }

  // The units these phases took from the pool, closed.
  void close_units() {
    for (int32_t u : {env.closureunit, env.shockunit, env.saveunit})
      if (u != 0 && unitio::connected(u)) unitio::close(u);
  }
};

}  // namespace qm::drivertest
