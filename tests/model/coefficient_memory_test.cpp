// The coefficient memory areas (the grow-only "?", the fill of new storage
// by the run's fill setting) and the growth of the shared areas that keeps
// their contents.
#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"
#include "cmdfile/run_options.hpp"
#include "model/area_growth.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"

namespace qm {
namespace {

// Exercises the allocators of the shared coefficient areas, which take an action letter and a
// length, and ZVINCP, which enlarges an area chosen by name. The areas and RUNOPT are global, so
// the fixture empties the areas before and after a test and puts the saved options back. A failing
// call leaves its message in err, and the tests blank it before they provoke the next failure.
class CoefficientMemory : public ::testing::Test {
protected:
  void SetUp() override {
    reset();
    saved = RUNOPT;
  }
  void TearDown() override {
    reset();
    RUNOPT = saved;
  }
  static void reset() {
    reset_coefficient_memory();
    reset_shared_tables();
  }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  coretest::Screen screen;
  ErrText err;
  RunOptions saved;
};

TEST_F(CoefficientMemory, QueryKeepsALongEnoughAreaAndRenewsAShortOne) {
  RUNOPT.fill_flag = true;
  // 0.25 is exact in binary and differs from zero, so exact comparison tells a filled element from
  // a zeroed one.
  RUNOPT.fill_value = 0.25f;
  ALLRCM("?", 4, err);  // never allocated: allocated and filled like "p"
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC4::DRCMEM, 4);
  EXPECT_EQ(JVINC4::RCMEM(4), 0.25f);
  // A marker unlike the fill value: it survives only if the next two calls neither renew nor
  // refill the area.
  JVINC4::RCMEM(2) = 9.0f;
  ALLRCM("?", 4, err);  // the same length: contents kept, no fill
  ALLRCM("?", 3, err);  // shorter: never shrinks
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC4::DRCMEM, 4);
  EXPECT_EQ(JVINC4::RCMEM(2), 9.0f);
  ALLRCM("?", 5, err);  // one more: a new area, all fill
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC4::DRCMEM, 5);
  // Element 2 is checked too: its 9 is gone, because "?" renews without copying, unlike ZVINCP.
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(JVINC4::RCMEM(k), 0.25f) << k;
  ALLRCM("d", 2, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC4::DRCMEM, 2) << "\"d\" may shrink";
}

TEST_F(CoefficientMemory, FillFollowsTheRunsSetting) {
  struct Case {
    bool flag;
    float value;
    float real;
    int32_t integer;
  };
  // The integer area takes the fill value cut toward zero: 2.7 gives 2 and -2.7 gives -2, where
  // rounding down would give -3. With the flag off, the 5 is ignored and the areas hold 0.
  for (const Case& c : {Case{true, 2.7f, 2.7f, 2}, Case{true, -2.7f, -2.7f, -2},
                        Case{false, 5.0f, 0.0f, 0}}) {
    // Needed in each pass, since "p" fails on an area that is still allocated and "?" would keep
    // the previous one.
    reset();
    RUNOPT.fill_flag = c.flag;
    RUNOPT.fill_value = c.value;
    ALLRCM("p", 3, err);
    ALLICM("p", 3, err);
    ALLUCM("?", 3, err);
    ALLCOW("p", 3, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    for (int32_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(JVINC4::RCMEM(k), c.real);
      EXPECT_EQ(JVINC4::ICMEM(k), c.integer);
      EXPECT_EQ(JVINC7::UCMEM(k), 0.0f) << "the update memory is never filled";
      EXPECT_EQ(JVINC8::RCOW(k), 0.0f);
    }
  }
}

TEST_F(CoefficientMemory, ActionsAndFailures) {
  ALLCOW("?", 1, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLCOW)"));
  err.blank_out();
  // The fixture has just emptied the areas, so "d" finds nothing to release.
  ALLICM("d", 1, err);
  EXPECT_EQ(err.trimmed(), "E-Deallocation error");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLICM)"));
  err.blank_out();
  // Length 0 still counts as allocated, so the later "p" with length 1 fails although the area
  // holds no element.
  ALLUCM("p", 0, err);
  ALLUCM("?", 0, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(JVINC7::UCMEM.allocated());
  EXPECT_EQ(JVINC7::DUCMEM, 0);
  ALLUCM("p", 1, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLUCM)"));
  err.blank_out();
  ALLRCM("x", 1, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
}

TEST_F(CoefficientMemory, GrowthKeepsTheOldValues) {
  RUNOPT.fill_flag = true;
  RUNOPT.fill_value = 0.0f;
  ALLRCM("p", 10, err);
  for (int32_t k = 1; k <= 10; ++k) JVINC4::RCMEM(k) = static_cast<float>(k);
  ZVINCP(15, JVINC4::DRCMEM, "DRCMEM", err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC4::DRCMEM, 15);
  for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(JVINC4::RCMEM(k), static_cast<float>(k));
  for (int32_t k = 11; k <= 15; ++k) EXPECT_EQ(JVINC4::RCMEM(k), 0.0f);

  ALLEL("p", 10, err);
  for (int32_t k = 1; k <= 10; ++k) JVINC3::STEL(k).assign("name" + std::to_string(k));
  // Growth takes the larger of the need and one and a half times the current length: 11 from 10
  // gives 15, while 400 from 150 gives 400 because 225 is too short.
  ZVINCP(11, JVINC3::MMEL, "MMEL", err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC3::MMEL, 15);
  for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(JVINC3::STEL(k).trimmed(), "name" + std::to_string(k));

  ALLSSM("p", 100, err);
  // The marker sits in the last old element, so a copy that stops one short would lose it.
  JVINC6::SSMP(100) = 42;
  ZVINCP(101, JVINC6::DSSMP, "DSSMP ", err);  // trailing blanks are no part of the name
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC6::DSSMP, 150);
  EXPECT_EQ(JVINC6::SSMP(100), 42);
  ZVINCP(400, JVINC6::DSSMP, "DSSMP", err);
  EXPECT_EQ(JVINC6::DSSMP, 400);

  ALLICM("p", 0, err);
  ZVINCP(7, JVINC4::DICMEM, "DICMEM", err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC4::DICMEM, 7) << "from 0 exactly the need";
}

TEST_F(CoefficientMemory, GrowthFailures) {
  ZVINCP(5, 5, "XYZ", err);  // not larger: nothing is checked
  ASSERT_FALSE(isfatal(err));
  ZVINCP(6, 5, "XYZ", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DNAME 'XYZ'");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVINCP)"));
  err.blank_out();
  ALLRCM("p", 4, err);
  JVINC4::RCMEM(1) = 3.0f;
  // 9 exceeds 3 and the name is known, but the area really has 4 elements, so the stated current
  // length is refused before anything is reallocated.
  ZVINCP(9, 3, "DRCMEM", err);
  EXPECT_EQ(err.trimmed(), "E-curval/DRCMEM problem");
  EXPECT_EQ(JVINC4::DRCMEM, 4);
  EXPECT_EQ(JVINC4::RCMEM(1), 3.0f) << "the area is untouched";
}

}  // namespace
}  // namespace qm
