// The modified solve of a structurally singular LHS.
#include "solve/singular_lhs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/open_sequential.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// A 4 x 4 LHS sorted by column; rows 4 (empty) and 2 cannot be used, the
// analysis assigned them columns 1 and 3.
class SingularTest : public SolveTest {
 protected:
  void SetUp() override {
    SolveTest::SetUp();
    KQUNIT("new", sln, err);
    bool ok = false;
    OPFLPN(sln, "run.sl4", "new", "header", ok, err);
    ASSERT_TRUE(ok);
    // column 1: rows 1, 2; column 2: rows 3, 1; column 3: row 3; column 4: rows 1, 3
    a = {1, 2, 3, 4, 5, 6, 7};
    row = {1, 2, 3, 1, 3, 1, 3};
    col = std::vector<int32_t>(7, 0);
    colptr = {1, 3, 5, 6, 8};
    rhs = {10, 20, 30, 40};
    eqn.allocate(128, {2});
    varn.allocate(128, {2});
    eqn(1).assign("E(2)");
    eqn(2).assign("E(4)");
    varn(1).assign("x(3)");
    varn(2).assign("x(1)");
  }
  void TearDown() override {
    ErrText e;
    CLFILE(sln, "delete", e);
    SolveTest::TearDown();
  }
  void modify(int32_t mmnz, std::vector<int32_t> options = {}) {
    a.resize(static_cast<size_t>(mmnz), -1.0f);
    row.resize(static_cast<size_t>(mmnz), -1);
    col.resize(static_cast<size_t>(mmnz), -1);
    std::vector<int32_t> dbg(200, 0);
    for (int32_t k : options) dbg[static_cast<size_t>(k - 1)] = 1;
    nz = 7;
    int32_t rows[2] = {4, 2};
    int32_t cmap[4] = {0, 3, 0, 1};  // row 2: column 3, row 4: column 1
    ZVSING(mmnz, Arr<float>(a.data(), mmnz), Arr<int32_t>(row.data(), mmnz),
           Arr<int32_t>(col.data(), mmnz), sln, 4, Arr<float>(rhs.data(), 4), 0.0f, nz, eqn, varn,
           Arr<int32_t>(colptr.data(), 5), 2, Arr<int32_t>(rows, 2), Arr<int32_t>(cmap, 4), 200,
           Arr<int32_t>(dbg.data(), 200), err);
  }
  int32_t sln = 0, nz = 0;
  std::vector<float> a, rhs;
  std::vector<int32_t> row, col, colptr;
  CharArray eqn, varn;
};

// The entry of row 2 goes; the others keep their order, with their columns
// from the starts; unit entries follow in the order of the unusable rows.
// MMNZ equal to what is needed (6 kept + 2) is enough.
TEST_F(SingularTest, UnusableRowsBecomeUnitRows) {
  modify(6 + 2, {166});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_EQ(nz, 8);
  EXPECT_EQ(a, (std::vector<float>{1, 3, 4, 5, 6, 7, 1, 1}));
  EXPECT_EQ(row, (std::vector<int32_t>{1, 3, 1, 3, 1, 3, 4, 2}));
  EXPECT_EQ(col, (std::vector<int32_t>{1, 2, 2, 3, 4, 4, 1, 3}));
  EXPECT_EQ(rhs, (std::vector<float>{10, 0, 30, 0}));
  EXPECT_TRUE(contains(text(), "Original LHS:")) << text();
  EXPECT_TRUE(contains(text(), "Modified LHS:")) << text();

  // The names of the altered equations and variables in the Solution file.
  CharArray back(128, {2});
  Text<70> longname;
  ErrText e;
  KQREW(sln, e);
  GETCVC(sln, "STSE", back, 2, 1, 2, 128, longname, e);
  ASSERT_TRUE(e.blank()) << e.trimmed();
  EXPECT_EQ(back(1).trimmed(), "E(2)");
  EXPECT_EQ(back(2).trimmed(), "E(4)");
  EXPECT_EQ(longname.trimmed(), "Altered equations");
  GETCVC(sln, "STSV", back, 2, 1, 2, 128, longname, e);
  ASSERT_TRUE(e.blank()) << e.trimmed();
  EXPECT_EQ(back(2).trimmed(), "x(1)");
  EXPECT_EQ(longname.trimmed(), "Altered variables");
}

TEST_F(SingularTest, OneEntryTooFew) {
  modify(7);
  EXPECT_EQ(err.trimmed(), "E-MMNZ not large enough to modify equations");
  EXPECT_EQ(nz, 6);  // the deleted entry is gone
  EXPECT_FALSE(contains(text(), "A fatal error has occurred"));
}

}  // namespace
}  // namespace qm::solvetest
