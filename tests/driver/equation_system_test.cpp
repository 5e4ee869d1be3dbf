// SSEQB: the store checks, the column sort, the Equations-file condition,
// the Newton terms, the CPU line and when the solve is called.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/equation_system.hpp"
#include "model/equation_store.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

struct Parts : EquationSystemParts {
  std::string calls;
  bool small = false;  // the solve finds the store too small
  bool* MMNZSM = nullptr;
  void write_equations_file(Chr) override { calls += "E"; }
  void sort_as_equations_file(Chr) override { calls += "O"; }
  void newton_terms(Chr) override { calls += "N"; }
  void solve(Chr) override {
    calls += "S";
    *MMNZSM = small;
  }
  void echo_solution(Chr) override { calls += "X"; }
};

// Two variables: "x" condensed (3 columns), "y" backsolved (1).
struct Organise : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  CharArray vcnm{15, {Dim(2)}}, vcst{1, {Dim(2)}}, cvnm{15, {Dim(2)}}, bvnm{15, {Dim(2)}};
  std::vector<int32_t> size{3, 1}, csize{0, 0}, bsize{0, 0}, colptr = std::vector<int32_t>(4, -1),
                       debg = std::vector<int32_t>(200, 0);
  bool mmnzsm = false, xacwrt = false;
  EquationSystemArgs a;
  Parts parts;

  void SetUp() override {
    vcnm(1).assign("x");
    vcnm(2).assign("y");
    vcst(1).assign("c");
    vcst(2).assign("b");
    a.NUMVC = 2;
    a.VCNM = &vcnm;
    a.VCSIZE = Arr<int32_t>(size.data(), 2);
    a.VCST = &vcst;
    a.NCVC = 1;
    a.CVNM = &cvnm;
    a.CVSIZE = Arr<int32_t>(csize.data(), 2);
    a.NBVC = 2;
    a.BVNM = &bvnm;
    a.BVSIZE = Arr<int32_t>(bsize.data(), 2);
    a.NROW = 3;
    a.NCOL = 3;
    a.MMNZSM = &mmnzsm;
    a.XACWRT = &xacwrt;
    a.DEBG = Arr<int32_t>(debg.data(), 200);
    a.COLPTR = Arr<int32_t>(colptr.data(), 4);
    parts.MMNZSM = &mmnzsm;
    store(1000, 1200);
  }
  void TearDown() override { free_store(); }
  static void free_store() {
    ZVMNZ::EQCOEF.deallocate();
    ZVMNZ::EQROW.deallocate();
    ZVMNZ::EQCOL.deallocate();
    ZVMNZ::MMNZ = ZVMNZ::MMNZ1 = ZVMNZ::MMNZ48 = ZVMNZ::EQNZ = 0;
  }
  // A store of the given lengths holding entries in columns 2, 1, 2, 3, 1.
  void store(int32_t mmnz, int32_t mmnz1) {
    free_store();
    ErrText e;
    ALLMNZ("p", mmnz, mmnz1, e);
    ASSERT_TRUE(e.blank()) << e.str();
    const int32_t cols[5] = {2, 1, 2, 3, 1};
    for (int32_t k = 1; k <= 5; ++k) {
      ZVMNZ::EQCOL(k) = cols[k - 1];
      ZVMNZ::EQROW(k) = k;
      ZVMNZ::EQCOEF(k) = 10.0f * static_cast<float>(k);
    }
    ZVMNZ::EQNZ = 5;
  }
  std::string out() const { return started.screen.out; }
};

TEST_F(Organise, UsableLengthIsTheSmallerOfTheTwo) {
  SSEQB(a, parts, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(ZVMNZ::MMNZ48, 1000);
  EXPECT_EQ(cvnm(1).trimmed(), "x");
  EXPECT_EQ(bvnm(2).trimmed(), "y");
  EXPECT_EQ(csize[0], 3);
}

TEST_F(Organise, ShortColumnStoreStopsBeforeAnythingElse) {
  ZVMNZ::MMNZ1 = 999;  // the recorded length is all the check reads
  SSEQB(a, parts, err);
  ZVMNZ::MMNZ1 = 1200;
  EXPECT_EQ(err.trimmed(), "E-MMNZ1 less than MMNZ");
  EXPECT_EQ(parts.calls, "");
  EXPECT_EQ(cvnm(1).trimmed(), "");
}

TEST_F(Organise, SortGivesColumnStarts) {
  a.SLVSRT = false;
  a.CPUREP = true;
  SSEQB(a, parts, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(colptr, (std::vector<int32_t>{1, 3, 5, 6}));
  // The entries of column 1 (rows 2 and 5) come first.
  const std::vector<int32_t> first{ZVMNZ::EQROW(1), ZVMNZ::EQROW(2)};
  EXPECT_TRUE(first == (std::vector<int32_t>{2, 5}) || first == (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(ZVMNZ::EQCOEF(1), 10.0f * static_cast<float>(ZVMNZ::EQROW(1)));
  EXPECT_NE(out().find("[CPU for organising equations is "), std::string::npos) << out();
  EXPECT_EQ(parts.calls, "S");
}

TEST_F(Organise, SolveThatSortsItselfKeepsTheOrderAndWritesNoCpuLine) {
  a.SLVSRT = true;
  a.CPUREP = true;
  SSEQB(a, parts, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(colptr, (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(ZVMNZ::EQCOL(1), 2);
  EXPECT_EQ(out().find("[CPU for organising"), std::string::npos);
  EXPECT_EQ(parts.calls, "S");
}

TEST_F(Organise, EquationsOnlyRunWritesTheFileOnceAndDoesNotSolve) {
  a.DOSIM = false;
  a.EQONLY = true;
  a.SLVSRT = false;
  a.CPUREP = true;
  a.NEWTON = true;
  SSEQB(a, parts, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(parts.calls, "EN");
  EXPECT_EQ(colptr[0], -1) << "not sorted";
  EXPECT_NE(out().find("[CPU for organising equations is "), std::string::npos);
  // After an enlargement of the store (MMNZAN 2) the entries are sorted instead.
  parts.calls.clear();
  a.MMNZAN = 2;
  a.NEWTON = false;
  SSEQB(a, parts, err);
  EXPECT_EQ(parts.calls, "");
  EXPECT_EQ(colptr, (std::vector<int32_t>{1, 3, 5, 6}));
}

// The pass that wrote a simulation's new Equations file, assembled again
// with a larger store, is sorted as the writing sorted it (COLPTR over every
// column, "O"), nothing written; every other pass of a run that wrote the
// file is sorted by column as before.
TEST_F(Organise, ARedoneWritingPassIsSortedAsTheFileWithoutWritingIt) {
  struct Case {
    const char* what;
    bool EQWRIT;
    int32_t KSINTA, KSTEPA, MMNZAN;
    bool CPRDST;
    const char* calls;
  };
  const Case cases[] = {
      {"the redo", true, 1, 1, 2, false, "OS"},
      {"a second redo", true, 1, 1, 3, false, "OS"},
      {"no file written", false, 1, 1, 2, false, "S"},
      {"the first attempt of a later step", true, 1, 2, 1, false, "S"},
      {"a redo of a later step", true, 1, 2, 2, false, "S"},
      {"a redo in a later subinterval", true, 2, 1, 2, false, "S"},
      {"a step redone for a state change", true, 1, 1, 2, true, "S"},
  };
  a.SLVSRT = false;
  a.NEWEQF = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store(1000, 1200);
    std::fill(colptr.begin(), colptr.end(), -1);
    parts.calls.clear();
    a.EQWRIT = c.EQWRIT;
    a.KSINTA = c.KSINTA;
    a.KSTEPA = c.KSTEPA;
    a.MMNZAN = c.MMNZAN;
    a.CPRDST = c.CPRDST;
    SSEQB(a, parts, err);
    ASSERT_TRUE(err.blank()) << err.str();
    EXPECT_EQ(parts.calls, c.calls);
    if (std::string(c.calls) == "OS") {
      EXPECT_EQ(colptr[0], -1) << "sorted by column as well";
    } else {
      EXPECT_EQ(colptr, (std::vector<int32_t>{1, 3, 5, 6}));
    }
  }
}

TEST_F(Organise, TakenOverEquationsGoStraightToTheSolve) {
  a.RDFORM = false;
  a.CLSTOP = true;
  a.SLVSRT = false;
  a.CPUREP = true;
  SSEQB(a, parts, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(parts.calls, "S");
  EXPECT_EQ(colptr[0], -1);
  EXPECT_EQ(out().find("[CPU for organising"), std::string::npos);
  // Organised equations with CLSTOP are not solved.
  parts.calls.clear();
  a.RDFORM = true;
  SSEQB(a, parts, err);
  EXPECT_EQ(parts.calls, "");
}

TEST_F(Organise, SolutionEchoNeedsTheOptionTheFileAndRoom) {
  debg[0] = 1;
  SSEQB(a, parts, err);
  EXPECT_EQ(parts.calls, "S");
  EXPECT_FALSE(xacwrt);
  a.XACOPN = true;
  parts.small = true;
  SSEQB(a, parts, err);
  EXPECT_EQ(parts.calls, "SS");
  parts.small = false;
  SSEQB(a, parts, err);
  EXPECT_EQ(parts.calls, "SSSX");
  EXPECT_TRUE(xacwrt);
}

}  // namespace
}  // namespace qm
