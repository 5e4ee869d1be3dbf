// The levels results at the end of a run on the Solution file: three
// "STLV" blocks (levels before, after, change) over the retained choice,
// then the levels block with the reported variables' flags, the
// cumulative results and the levels before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/step_columns.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errstr.hpp"
#include "runctl/core_test_support.hpp"
#include "support/record_reads.hpp"

namespace qm {
namespace {

float real_at(const std::string& r, size_t off) {
  float f;
  std::memcpy(&f, r.data() + off, 4);
  return f;
}

int32_t int_at(const std::string& r, size_t off) {
  int32_t i;
  std::memcpy(&i, r.data() + off, 4);
  return i;
}

class LevelsBlocks : public ::testing::Test {
protected:
  void SetUp() override {
    reset_simulation_tables();
    ErrText e;
    ALLBNC(5, e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed();
    ALLLVA(3, e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed();
    using namespace JVINC5;
    ZPCOL = 5;
    TLVAL = 3;
    for (int32_t j = 1; j <= 5; ++j) {
      ENDSOL(j) = 0.5f * j;
      for (int32_t c = 1; c <= 3; ++c) LEVRES(j, c) = 10.0f * c + j;
    }
    for (int32_t l = 1; l <= 3; ++l) {
      PRELEV(l) = 100.0f + l;
      PSTLEV(l) = 200.0f + l;
    }
    // Two reported variables of sizes 2 and 3, all five components kept.
    t.joined = true;
    t.NCB = 2;
    t.mmrlr = 8000;
    RetainedColumns& rc = t.retained;
    rc.nrep = 2;
    rc.sizes = Arr<const int32_t>(sizes, 2);
    rc.MMLIST = 10;
    rc.CMCOUNT = Arr<int32_t>(counts, 2);
    rc.TCNLST = 5;
    rc.CNDLST = Arr<int32_t>(list, 10);
    rc.SIMRW = Arr<float>(work, 10);
    rc.MMCOMP = 10;
    rc.CMPWK1 = Arr<int32_t>(wk1, 10);
    rc.CMPWK3 = Arr<int32_t>(wk3, 10);
    flags.allocate(1, {Dim(2)});
    flags(1).assign("y");
    flags(2).assign("n");
    KQUNIT("new", t.slnunit, e);
    ASSERT_EQ(records::open(t.slnunit, "levels.sl4", unitio::Access::create), 0);
  }
  void TearDown() override {
    records::close(t.slnunit);
    reset_simulation_tables();
  }
  // The records written, from the file's start.
  std::vector<std::string> records() {
    KQREW(t.slnunit, err);
    return testsupport::remaining_records(t.slnunit);
  }

  coretest::StartedRun started;
  StepColumnTables t;
  CharArray flags;
  int32_t sizes[2] = {2, 3};
  int32_t counts[2] = {2, 3};
  int32_t list[10] = {1, 2, 1, 2, 3};
  float work[10] = {};
  int32_t wk1[10] = {}, wk3[10] = {};
  ErrText err;
};

TEST_F(LevelsBlocks, ThreeLevelsColumnsThenTheLevelsBlock) {
  write_levels_results(t, flags, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::vector<std::string> r = records();
  std::vector<std::string> heads;
  for (const std::string& x : r)
    if (x.size() == 4 && x != "    ") heads.push_back(x);
  EXPECT_EQ(heads, (std::vector<std::string>{"STLV", "LV61", "LVOK", "LINS", "LEVB", "LEVA"}));
  // One head for the series of three; each "STLV" block has its retained
  // list (five integers) and then its five values; "LINS" five values.
  std::vector<std::vector<float>> runs;
  for (const std::string& x : r) {
    if (x.size() == 16 + 4 * 5 && int_at(x, 8) == 5) {
      std::vector<float> v;
      for (int i = 0; i < 5; ++i) v.push_back(real_at(x, 16 + 4 * i));
      runs.push_back(v);
    }
  }
  ASSERT_EQ(runs.size(), 7u);
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(runs[2 * c - 1][j - 1], 10.0f * c + j);
  }
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(runs[6][j - 1], 0.5f * j);
  // The levels before and after follow "LEVB" and "LEVA".
  const auto levb = std::find(r.begin(), r.end(), std::string("LEVB"));
  ASSERT_NE(levb, r.end());
  const std::string& before = *(levb + 1);
  ASSERT_GE(before.size(), 16u + 12u);
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(real_at(before, 16 + 4 * (l - 1)), 100.0f + l);
  const auto leva = std::find(r.begin(), r.end(), std::string("LEVA"));
  ASSERT_NE(leva, r.end());
  const std::string& after = *(leva + 1);
  ASSERT_GE(after.size(), 16u + 12u);
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(real_at(after, 16 + 4 * (l - 1)), 200.0f + l);
}

TEST_F(LevelsBlocks, TablesTooSmallForTheRunAreAnInternalError) {
  struct Case {
    const char* what;
    void (*spoil)(StepColumnTables&, CharArray&);
  };
  const Case cases[] = {
      {"not joined", [](StepColumnTables& s, CharArray&) { s.joined = false; }},
      {"flags short", [](StepColumnTables& s, CharArray&) { s.NCB = 3; }},
      {"levels count", [](StepColumnTables&, CharArray&) { JVINC5::TLVAL = 4; }},
      {"columns in use", [](StepColumnTables&, CharArray&) { JVINC5::ZPCOL = 6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepColumnTables s = t;
    CharArray f = flags;
    const int32_t tl = JVINC5::TLVAL, zp = JVINC5::ZPCOL;
    c.spoil(s, f);
    ErrText e;
    write_levels_results(s, f, e);
    EXPECT_EQ(e.trimmed(), "E-Levels results not available");
    JVINC5::TLVAL = tl;
    JVINC5::ZPCOL = zp;
  }
  // Nothing was written.
  EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace qm
