// The full vector of a solution column (FULSLN for the total column,
// ZVFSSB for a subtotal column) and its spread into the bounded layout of
// SIMRES (ZVSPDV, ZVSPD1).
#include "update/full_solution.hpp"

#include <algorithm>

#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

using FullSolution = UpdateTest;

TEST_F(FullSolution, TheTotalColumnTakesSolveResultsZerosAndShocksFromTheLists) {
  // v1 all endogenous (takes no list entries), v2 partly endogenous,
  // exogenous and shocked (component 4 both exogenous and shocked), v3 all
  // exogenous and all shocked, v4 named by no count.
  const std::vector<int32_t> ncomp{3, 4, 2, 1}, nend{3, 2, 0, 0}, nexo{0, 2, 2, 0},
      nshk{0, 1, 2, 0};
  const std::vector<int32_t> endlst{1, 3}, exlst{2, 4}, shlst{4};
  const std::vector<float> shock{5, 6, 7}, stepsol{10, 11, 12, 20, 21};
  std::vector<float> full(10, -9.0f);
  FULSLN(4, in(ncomp), in(nend), in(nexo), in(nshk), in(endlst), in(exlst), in(shlst), in(shock),
         in(stepsol), io(full));
  EXPECT_EQ(full, (std::vector<float>{10, 11, 12, 20, 0, 21, 5, 6, 7, -9}));
}

// A run with two subtotals: slice 0 the run's letters, slices 1 and 2 the
// shocks of each subtotal.
struct Closure {
  std::vector<char> shenv = std::vector<char>(6 * 3, ' ');
  Closure() {
    const char* run = "nsxssn";
    const char* sub1 = " s  s ";
    const char* sub2 = "   s  ";
    for (int j = 0; j < 6; ++j) {
      shenv[j] = run[j];
      shenv[6 + j] = sub1[j];
      shenv[12 + j] = sub2[j];
    }
  }
  Arr<const char> view() const { return Arr<const char>(shenv.data(), Shape({Dim(6), Dim(0, 2)})); }
};

TEST_F(FullSolution, ASubtotalColumnTakesOnlyItsOwnShocksAndTheShockIndexStillAdvances) {
  const Closure cl;
  const std::vector<float> shock{1, 2, 3}, stepsol{7, 8};
  std::vector<float> full(6, -9.0f);
  ZVFSSB(3, in(shock), 2, in(stepsol), 6, io(full), 2, cl.view(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(full, (std::vector<float>{7, 1, 0, 0, 3, 8}));
  ZVFSSB(3, in(shock), 2, in(stepsol), 6, io(full), 3, cl.view(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(full, (std::vector<float>{7, 0, 0, 2, 0, 8}));
}

TEST_F(FullSolution, ASubtotalColumnWhoseCountsDisagreeFailsItsAssertion) {
  const Closure cl;
  const std::vector<float> shock{1, 2, 3}, stepsol{7, 8, 9};
  std::vector<float> full(6);
  ZVFSSB(3, in(shock), 3, in(stepsol), 6, io(full), 2, cl.view(), err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 360");
  EXPECT_TRUE(printed("ZVFSSB"));
  err.blank_out();
  ZVFSSB(4, in(shock), 2, in(stepsol), 6, io(full), 2, cl.view(), err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 2  POSITION: 360");
}

// More "n" (or "s") letters than solution rows (or shocks): the assertion
// fires before any value is taken, so nothing past the vectors is read. The
// vectors are views onto longer buffers whose next value is a marker.
TEST_F(FullSolution, MoreLettersThanValuesFailBeforeReadingPastTheVectors) {
  const Closure cl;  // "nsxssn": two "n", three "s"
  const std::vector<float> shock{1, 2, 3}, stepsol{7, 8};
  const std::vector<float> sol_buf{7, 99}, shock_buf{1, 2, 99};
  const Arr<const float> short_sol(sol_buf.data(), Shape({Dim(1)}));
  const Arr<const float> short_shock(shock_buf.data(), Shape({Dim(2)}));
  std::vector<float> full(6, -9.0f);
  ZVFSSB(3, in(shock), 1, short_sol, 6, io(full), 2, cl.view(), err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 360");
  EXPECT_EQ(std::count(full.begin(), full.end(), 99.0f), 0);
  err.blank_out();
  std::fill(full.begin(), full.end(), -9.0f);
  ZVFSSB(2, short_shock, 2, in(stepsol), 6, io(full), 2, cl.view(), err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 2  POSITION: 360");
  EXPECT_EQ(std::count(full.begin(), full.end(), 99.0f), 0);
}

// Sets 1..3 of current sizes 2, 3, 0 and upper bounds 4, 3, 2; variables:
//   1 "c" (1)     size 2, room 4: one argument, copied straight
//   2 "b" (2)     size 3, room 3
//   3 "c" (1, 2)  size 6, room 12: spread at stride 4
//   4 "B" (2)     room 3
//   5 "s" (1)     no block
//   6 "c" (3, 1)  size 0, room 8
//   7 "c" ()      size 1, room 1
// Blocks: 1..4, 5..7, 8..19, 20..22, 23..30, 31.
struct Spread {
  std::vector<int32_t> ssz{2, 3, 0}, szub{4, 3, 2};
  std::vector<char> status{'c', 'b', 'c', 'B', 's', 'c', 'c'};
  std::vector<int32_t> nargs{1, 1, 2, 1, 1, 2, 0};
  std::vector<int32_t> argsets{1, 2, 1, 2, 2, 1, 3, 1};
  std::vector<float> simres = std::vector<float>(31, -1.0f);
};

TEST_F(FullSolution, SpreadingTheCondensedVariablesCopiesOrSpreadsAndPassesOverOtherBlocks) {
  Spread s;
  const std::vector<float> packed{1, 2, 31, 32, 33, 34, 35, 36, 70};
  ZVSPDV("c", 3, in(s.ssz), in(s.szub), 7, in(s.status), in(s.nargs), in(s.argsets), in(packed),
         io(s.simres), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<float> want(31, -1.0f);
  want[0] = 1;
  want[1] = 2;
  // v3 (i1, i2) at 8 + (i1 - 1) + 4 (i2 - 1).
  want[7] = 31;
  want[8] = 32;
  want[11] = 33;
  want[12] = 34;
  want[15] = 35;
  want[16] = 36;
  want[30] = 70;
  EXPECT_EQ(s.simres, want);
}

TEST_F(FullSolution, SpreadingTheReportedVariablesFillsTheBacksolvedBlocksToo) {
  Spread s;
  const std::vector<float> packed{1, 2, 51, 52, 53, 31, 32, 33, 34, 35, 36, 70};
  ZVSPDV("b", 3, in(s.ssz), in(s.szub), 7, in(s.status), in(s.nargs), in(s.argsets), in(packed),
         io(s.simres), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<float>(s.simres.begin() + 4, s.simres.begin() + 7),
            (std::vector<float>{51, 52, 53}));
  EXPECT_EQ(s.simres[7], 31);
  EXPECT_EQ(s.simres[16], 36);
  EXPECT_EQ(std::vector<float>(s.simres.begin() + 19, s.simres.begin() + 30),
            std::vector<float>(11, -1.0f));  // the "B" block and the empty variable's block
  EXPECT_EQ(s.simres[30], 70);
}

TEST_F(FullSolution, AnotherActionOrMoreThanSevenArgumentsIsRefused) {
  Spread s;
  const std::vector<float> packed(12);
  ZVSPDV("x", 3, in(s.ssz), in(s.szub), 7, in(s.status), in(s.nargs), in(s.argsets), in(packed),
         io(s.simres), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  err.blank_out();
  const std::vector<int32_t> sets8(8, 1);
  ZVSPD1(8, in(sets8), 0, in(s.ssz), in(s.szub), in(packed), 0, io(s.simres), 0, err);
  EXPECT_EQ(err.trimmed(), "E-Not implemented");
}

}  // namespace
}  // namespace qm::updatetest
