// A generated case's data base and Command files, written into a test's
// folder, as the instance generator writes them for a modeller.
#pragma once

#include <gtest/gtest.h>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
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

// A generated case whose simulation runs long enough for a test to act on
// it in its second pass (kSecondPass in its terminal output), written into w
// as write_generated_case writes it (its Command file "sig-sim.cmf").
inline const char* const kSecondPass = "(Beginning pass number 2 of";
inline bool write_second_pass_case(const Workdir& w) {
  qm::ErrText err;
  qm::instance::output_setup(err);
  EXPECT_FALSE(qm::isfatal(err)) << err.trimmed();
  const qm::instance::CaseDef c{"sig", 8, 10, 2, 3, 1, 1, 7, true};
  qm::instance::DataBase db;
  EXPECT_EQ(qm::instance::generate(c, db), "");
  return !qm::isfatal(err) && write_generated_case(c, db, w);
}

}  // namespace qm::drivertest
