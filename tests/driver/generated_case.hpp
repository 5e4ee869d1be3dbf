// A generated case's data base and Command files, written into a test's
// folder, as the instance generator writes them for a modeller.
#pragma once

#include <gtest/gtest.h>

#include "command_files.hpp"
#include "data_files.hpp"
#include "run_process.hpp"
#include "synthetic_data.hpp"

namespace qm::drivertest {

// False, with the failure reported, when either write fails.
inline bool write_generated_case(const qm::instance::CaseDef& c, const qm::instance::DataBase& db,
                                 const Workdir& w) {
  qm::ErrText err;
  qm::instance::write_data_base(db, w.path().string(), err);
  if (!qm::isfatal(err)) qm::instance::write_command_files(c.name, w.path().string(), err, c.n9);
  EXPECT_FALSE(qm::isfatal(err)) << err.trimmed();
  return !qm::isfatal(err);
}

}  // namespace qm::drivertest
