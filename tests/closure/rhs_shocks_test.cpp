// Right-hand sides from the column-sorted entries: the total without
// subtotals (FXCIRH), each solution column with subtotals (ZVSTRH), and
// which right-hand sides ZVSIM1 forms for the modes, solves and step
// kinds.  Checked against the entries times the shocks summed in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "closure/complementarity_runs.hpp"
#include "closure/rhs_shocks.hpp"
#include "closure_fixture.hpp"
#include "solve/equation_namer.hpp"
#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"

namespace qm {
namespace {

using closuretest::ClosureTest;
using closuretest::names15;

// Variables a (2 components) and b (2), $del_Newton (1): columns a1 a2 b1
// b2 N.  Shocked: a2 (4), b1 (6), $del_Newton (0).  Two rows.  Entries by
// column: a1 (1,1)=1; a2 (1,2)=2 (2,2)=3; b1 (2,3)=5; b2 none; N (1,5)=7.
// Subtotal 1 sums over b1, subtotal 2 over a2.
class RhsShocks : public ClosureTest {
protected:
  void SetUp() override {
    CPRUNW::reset();
    swk = binary("run.swk", unitio::Access::create);
    const float shocks[3] = {4, 6, 0};
    ASSERT_EQ(records::write(swk, "SHOC", 4), 0);
    WR1R1B(swk, 3, shocks, 1, 3, 8000, "    ", err);
    cumcol.fill(99.0f);
    mstsol.fill(99.0f);
    const char* l0 = "nssxs";
    const char* l1 = "nxsxx";
    const char* l2 = "nsxxx";
    for (int32_t i = 1; i <= 5; ++i) {
      shenv(i, 0) = l0[i - 1];
      shenv(i, 1) = l1[i - 1];
      shenv(i, 2) = l2[i - 1];
    }
    a.NMSOL = 1;
    a.MSTSL = Arr<const int32_t>(mstsl, 3);
    a.n = 2;
    a.NVAR = 3;
    a.types = Arr<const char>(types, 3);
    a.names = &names;
    a.METHOD = "euler";
    a.sizes = Arr<const int32_t>(sizes, 3);
    a.swkunit = swk;
    a.MMSHK = 3;
    a.DEBG = Arr<const int32_t>(debg, 200);
    a.MMNCOL = 5;
    a.MBNCOL = 2;
    a.NCOL = 5;
    a.MMNROW = 2;
    a.NROW = 2;
    a.values = Arr<const float>(values, 5);
    a.rows = Arr<const int32_t>(rows, 5);
    a.cols = Arr<const int32_t>(cols, 5);
    a.colptr = Arr<const int32_t>(colptr, 6);
    a.MMLIST = 4;
    a.TSHOCK = &tshock;
    a.SHOCK = shock.view();
    a.shkcounts = Arr<const int32_t>(shkc, 3);
    a.SHLST = Arr<int32_t>(shkl, 4);
    a.CUMCOL = cumcol.view();
    a.MSTSOL = mstsol.view();
    a.POS1 = pos1.view();
    a.POS2 = pos2.view();
    a.MMSBT = 2;
    a.SHENV = Arr<const char>(shenv.data(), shenv.shape());
  }
  // The right-hand side of the columns lettered "s" in solution column 0
  // and in column j, with the shocks given per column.
  std::vector<float> expected(int32_t j, const std::vector<float>& xcol) const {
    std::vector<float> t(2, 0.0f);
    for (int32_t c = 1; c <= 5; ++c) {
      if (shenv(c, 0) != 's' || shenv(c, j) != 's') continue;
      for (int32_t e = colptr[c - 1]; e < colptr[c]; ++e)
        t[static_cast<size_t>(rows[e - 1] - 1)] += xcol[static_cast<size_t>(c - 1)] * values[e - 1];
    }
    return t;
  }
  std::vector<float> cum(int32_t j) const { return {cumcol(1, j), cumcol(2, j)}; }
  std::vector<float> slab(int32_t j, int32_t r) const { return {mstsol(1, j, r), mstsol(2, j, r)}; }

  int32_t swk = 0;
  int32_t mstsl[3] = {2, 4, 1};
  char types[3] = {'c', 'c', 'c'};
  CharArray names = names15({"a", "b", "$del_Newton"});
  int32_t sizes[3] = {2, 2, 1};
  int32_t debg[200] = {};
  float values[5] = {1, 2, 3, 5, 7};
  int32_t rows[5] = {1, 1, 2, 2, 1}, cols[5] = {1, 2, 2, 3, 5};
  int32_t colptr[6] = {1, 2, 4, 5, 5, 6};
  int32_t tshock = 0;
  int32_t shkc[3] = {1, 1, 1}, shkl[4] = {2, 1};
  Array<float> shock{{3}}, cumcol{{1, 2}, {0, 2}}, mstsol{{1, 2}, {0, 2}, {1, 3}};
  Array<char> shenv{{1, 5}, {0, 2}};
  Array<int32_t> pos1{{2}}, pos2{{2}};
  RhsShockArgs a;
};

// Two subtotals: each shocked column adds only to the total and to the
// subtotal that sums over it, with the same share of its shock.
TEST_F(RhsShocks, TwoSubtotalsGetTheirOwnColumns) {
  a.NSUBTO = 2;
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  const std::vector<float> x = {0, 2, 3, 0, 0};  // halves over two steps
  EXPECT_EQ(cum(0), expected(0, x));
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
  EXPECT_EQ(cum(1), (std::vector<float>{0, 15}));
  EXPECT_EQ(cum(2), (std::vector<float>{4, 6}));
  EXPECT_EQ(slab(0, 2), (std::vector<float>{99, 99})) << "one multi-step solution";
}

TEST_F(RhsShocks, WithoutSubtotalsTheTotalComesFromTheShockedColumns) {
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
  EXPECT_EQ(cum(1), (std::vector<float>{99, 99}));
}

// A shocked column without entries (b1 here) adds nothing but uses its
// shock: the next shocked column takes the next value.
TEST_F(RhsShocks, AShockedColumnWithoutEntriesStillUsesItsShock) {
  // Entries: a1 (1,1)=1; a2 (1,2)=2 (2,2)=3; b1 none; N (1,5)=7.
  const float v[5] = {1, 2, 3, 7, 0};
  const int32_t r[5] = {1, 1, 2, 1, 0}, p[6] = {1, 2, 4, 4, 4, 5};
  std::copy(v, v + 5, values);
  std::copy(r, r + 5, rows);
  std::copy(p, p + 6, colptr);
  a.NSUBTO = 2;
  a.kind = 'c';  // N is shocked by 1, after b1's share 3
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(cum(0), (std::vector<float>{11, 6}));
  EXPECT_EQ(cum(1), (std::vector<float>{0, 0}));
  EXPECT_EQ(cum(2), (std::vector<float>{4, 6}));
  // The same without subtotals.
  a.NSUBTO = 0;
  cumcol.fill(99.0f);
  ZVSIM1(a, err);
  EXPECT_EQ(cum(0), (std::vector<float>{11, 6}));
}

// Debug option 15: the Newton-correction terms of the stored entries are
// reported before the right-hand sides are formed: $del_Newton's column
// holds one entry, 7 in row 1, which is named through the model's tables.
TEST_F(RhsShocks, DebugOption15ReportsTheNewtonTermsOfTheStore) {
  CharArray stelst = names15({"k"}), stel(12, {2}), enames = names15({"bal"}), estat(1, {1});
  stel(1).assign("r1");
  stel(2).assign("r2");
  estat(1).assign("c");
  int32_t ssz[1] = {2}, enin[1] = {1}, estn[1] = {1};
  const SetNames sets{&stelst, Arr<int32_t>(ssz, 1), &stel};
  const ObjectNames eqs{1, &enames, Arr<int32_t>(enin, 1), Arr<int32_t>(estn, 1), &estat};
  join_row_namer(sets, eqs);
  debg[14] = 1;
  a.step = 2;
  ZVSIM1(a, err);
  leave_row_namer();
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed(" [Step number 2.]")) << out();
  EXPECT_TRUE(printed(" Sum of absolute values of the del_Newton terms is 7.0")) << out();
  EXPECT_TRUE(printed("  The norm of this vector is 7.0")) << out();
  EXPECT_TRUE(printed(R"( Largest $del_Newton term is in equation bal("r1").)")) << out();
  EXPECT_TRUE(printed(" The $del_newton term in this is 7.0")) << out();
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
}

// On the first solve of pass 1 with three solutions: the first steps of
// solutions 2 and 3 from their own partitions; a Newton correction alone
// puts the Newton term alone into all three.
TEST_F(RhsShocks, FirstSolveOfPassOneFormsTheOtherSolutionsFirstSteps) {
  a.NMSOL = 3;
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
  EXPECT_EQ(slab(0, 2), (std::vector<float>{2, 10.5f}));  // four steps
  EXPECT_EQ(slab(0, 3), (std::vector<float>{8, 42}));     // one step
  a.kind = 'n';
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t r = 2; r <= 3; ++r) EXPECT_EQ(slab(0, r), (std::vector<float>{7, 0})) << r;
  EXPECT_EQ(cum(0), (std::vector<float>{7, 0}));
  // A later solve forms the first right-hand side only.
  mstsol.fill(99.0f);
  a.kind = 'u';
  a.solve = 2;
  ZVSIM1(a, err);
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
  EXPECT_EQ(slab(0, 2), (std::vector<float>{99, 99}));
}

TEST_F(RhsShocks, ReducedModeFormsNothingUnlessAskedOnTheFirstSolve) {
  a.reduced = 1;
  a.NMSOL = 2;
  ZVSIM1(a, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(cum(0), (std::vector<float>{99, 99}));
  EXPECT_EQ(slab(0, 2), (std::vector<float>{99, 99}));
  EXPECT_EQ(tshock, 0) << "nothing read";
  a.first = 1;
  ZVSIM1(a, err);
  EXPECT_EQ(cum(0), (std::vector<float>{4, 21}));
  EXPECT_EQ(slab(0, 2), (std::vector<float>{2, 10.5f}));
}

TEST_F(RhsShocks, ErrorsOfThePartitionEndTheRoutine) {
  types[1] = 'u';
  ZVSIM1(a, err);
  EXPECT_EQ(err.trimmed(), "E-Cannot shock this type of variable");
  EXPECT_TRUE(printed("ZVSIM1")) << out();
}

TEST_F(RhsShocks, FxcirhRefusesAVariableLargerThanItsPositionMap) {
  float target[2] = {};
  int32_t off = -1;
  Array<int32_t> small{{1}};
  FXCIRH(3, Arr<const int32_t>(sizes, 3), 2, Arr<const int32_t>(shkc, 3), 4, Arr<int32_t>(shkl, 4),
         3, Arr<const float>(values, 3), Arr<const float>(values, 5), Arr<const int32_t>(rows, 5),
         Arr<const int32_t>(colptr, 6), Arr<float>(target, 2), off, small.view(), small.view(), 1,
         err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

}  // namespace
}  // namespace qm
