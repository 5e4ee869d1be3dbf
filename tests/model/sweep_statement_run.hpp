// The statement executor's words for the sweep tests on an instance data
// base.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runctl/errstr.hpp"

namespace qm {
struct StatementRun;
}

namespace qm::modeltest {

class SweepStatementRun {
public:
  SweepStatementRun();
  ~SweepStatementRun();
  // The data base `data_file` as the model's second logical file, a report
  // file as its third, their own read and write units, the model's read
  // tables and coefficient labels, the working memories allocated; no
  // writes or displays carried out after the preliminary step (the sweep
  // tests check the formulas and the reads).
  StatementRun* build(const std::string& data_file, int32_t numfl, Chr err);
  // The step the next sweep belongs to.
  void step(bool prelim, bool firststep);
  // Closes the units and frees the working memories.
  void close();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::modeltest
