// The fixture of the tests of the equation store and the LHS checks: a
// fresh run state with the terminal captured, a scratch directory, record
// files on units of the pool, and the step context of a small system.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "solve/equation_store.hpp"
#include "support/record_reads.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace qm::solvetest {

// One record of (value, row, column).
struct Triple {
  float v;
  int32_t row, col;
  bool operator==(const Triple& o) const {
    return std::memcmp(&v, &o.v, 4) == 0 && row == o.row && col == o.col;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Triple& t) {
  return os << "(" << t.v << ", " << t.row << ", " << t.col << ")";
}

// A step context over ncomp components, nrow rows and nsub subtotals, with
// every component endogenous (LHSMAP the identity) until a test changes it.
struct Step {
  Array<float> xshock, xshoc2, xshoc3, cumcol, mstsol;
  Array<int32_t> lhsmap;
  Array<char> shenv;
  StepContext ctx;
  Step(int32_t ncomp, int32_t nrow, int32_t nsub) {
    xshock.allocate({ncomp});
    xshoc2.allocate({ncomp});
    xshoc3.allocate({ncomp});
    lhsmap.allocate({ncomp});
    shenv.allocate({{1, ncomp}, {0, nsub}});
    shenv.fill('n');
    for (int32_t c = 1; c <= ncomp; ++c) lhsmap(c) = c;
    cumcol.allocate({{1, nrow}, {0, nsub}});
    mstsol.allocate({{1, nrow}, {0, nsub}, {1, 3}});
    ctx.XSHOCK = xshock.view();
    ctx.XSHOC2 = xshoc2.view();
    ctx.XSHOC3 = xshoc3.view();
    ctx.LHSMAP = lhsmap.view();
    ctx.SHENV = shenv.view();
    ctx.CUMCOL = cumcol.view();
    ctx.MSTSOL = mstsol.view();
    ctx.NSUBTO = nsub;
  }
};

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::enter_scratch_dir("solve_test", home_, dir_); }
  void TearDown() override {
    for (int32_t u : units_) {
      ErrText e;
      CLFILE(u, "delete", e);
    }
    testsupport::leave_scratch_dir(home_, dir_);
  }

  // A new record file on a unit of the pool.
  int32_t record_file(const std::string& name) {
    int32_t u = 0;
    ErrText e;
    KQUNIT("new", u, e);
    EXPECT_EQ(records::open(u, name, unitio::Access::create), 0) << name;
    units_.push_back(u);
    return u;
  }

  // The records of a unit from its start, as triples.
  static std::vector<Triple> triples(int32_t unit) {
    ErrText e;
    KQREW(unit, e);
    std::vector<Triple> t;
    for (const std::string& r : testsupport::remaining_records(unit)) {
      EXPECT_EQ(r.size(), 12u);
      Triple x{};
      std::memcpy(&x.v, r.data(), 4);
      std::memcpy(&x.row, r.data() + 4, 4);
      std::memcpy(&x.col, r.data() + 8, 4);
      t.push_back(x);
    }
    return t;
  }

  std::vector<std::string> lines() const { return screen.lines(); }
  std::string text() const { return screen.out; }

  coretest::Screen screen;
  ErrText err;

 private:
  std::string home_, dir_;
  std::vector<int32_t> units_;
};

}  // namespace qm::solvetest
