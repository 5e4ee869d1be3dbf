// The decomposition stage of the step solve: fresh factors of both
// families, reuse at a later step, the store too small with its redo,
// structural singularity with its report, advice and modified system.
#include "solve/step_decomposition.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "solve/lu_file.hpp"
#include "solve/step_solve.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linear_solve_fixture.hpp"
#include "closure/complementarity_runs.hpp"
#include "closure/environment_file.hpp"
#include "closure/pointer_blocks.hpp"
#include "files/blocked_records.hpp"
#include "model/equation_store.hpp"
#include "output/equations_file.hpp"
#include "runctl/memory_limit.hpp"
#include "solve/mc20a.hpp"
#include "solution_opening_fixture.hpp"
#include "solve_fixture.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

class StepDecomposition : public SolveTest {
 protected:
  int32_t N = 5;
  int32_t cap = 0;
  Array<float> EQCOEF, CNTL{{5}}, SIMRW, RHS, RSCAL, CSCAL;
  Array<int32_t> EQROW, EQCOL, COLPTR, IKEEP1, IWW, ICNTL{{9}}, INFO{{20}}, DEBG{{200}};
  float RINFO = 0;
  int32_t NZ = 0;
  DecompositionWords w;
  DecompositionArgs a;
  std::vector<Entry> entries;
  // The run's method words and the namers of rows and columns.
  Text<6> method{"gragg"};
  int32_t nsteps = 2, npasses = 3, nsubint = 4, autoacc = 1, eqnz = 0;
  RowNames rows;
  CharArray vname{15, {1}};
  int32_t vnargs[1] = {1}, vargs[1] = {1}, vsize[1] = {0}, vnend[1] = {0}, vlist[1] = {0};
  ObjectNames vars;
  ClosurePointers closure;

  StepDecomposition() {
    step_words::reset_step_words();
    reset_ma28_words();
    coretest::fixed_clock();
    KQRCONM::number(49) = KQDNO(3, 31, 2005);
    KQRCONM::number(50) = 2005;
    DEBG.fill(0);
    vname(1).assign("x");
    vars = {1, &vname, Arr<int32_t>(vnargs, 1), Arr<int32_t>(vargs, 1), nullptr};
    closure = {Arr<int32_t>(vsize, 1), Arr<int32_t>(vnend, 1), Arr<int32_t>(vlist, 1)};
  }
  ~StepDecomposition() override { platform::reset_clock(); }

  // The store of capacity c holding the entries sorted by columns, and the
  // arguments of the stage over it.
  void setup(int32_t n, const std::vector<Entry>& e, int32_t c, int32_t use48 = 1) {
    N = n;
    cap = c;
    entries = e;
    vsize[0] = vnend[0] = n;
    EQCOEF.allocate({c});
    EQROW.allocate({c});
    EQCOL.allocate({c});
    COLPTR.allocate({n + 1});
    IKEEP1.allocate({static_cast<int64_t>(std::max<int64_t>(ma48_keep_length_max(n, n, false), 10 * n + 7))});
    IWW.allocate({static_cast<int64_t>(ma48a_iw_length(n, n) + ma48b_iw_length(n, n) + 9 * n)});
    SIMRW.allocate({5 * n});
    RHS.allocate({n});
    RSCAL.allocate({n});
    CSCAL.allocate({n});
    assemble();
    a = DecompositionArgs{};
    a.USE48 = use48;
    a.N = n;
    a.s = {EQCOEF.view(), EQROW.view(), EQCOL.view(), COLPTR.view(), IKEEP1.view()};
    a.MMNZ48 = c;
    a.CNTL = CNTL.view();
    a.ICNTL = ICNTL.view();
    a.INFO = INFO.view();
    a.RINFO = &RINFO;
    a.IWW = IWW.view();
    a.SIMRW = SIMRW.view();
    a.ctx.DEBG = DEBG.view();
    a.ctx.unit = record_file("run.pwk");
    a.RHS = RHS.view();
    a.RSCAL = RSCAL.view();
    a.CSCAL = CSCAL.view();
    a.vars = &vars;
    a.closure = &closure;
    a.sets = &rows.sets;
    a.eqs = &rows.eqs;
    a.method = {method, &nsteps, &npasses, &nsubint, &autoacc, &eqnz};
    set_ma48_controls(a);
    lhs_store_layout(use48, 1, NZ, a.s, a.LHSCST, a.LHSRST, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  void assemble() {
    NZ = static_cast<int32_t>(entries.size());
    for (int32_t k = 1; k <= NZ; ++k) {
      EQROW(k) = std::get<0>(entries[k - 1]);
      EQCOL(k) = std::get<1>(entries[k - 1]);
      EQCOEF(k) = std::get<2>(entries[k - 1]);
    }
    MC20A(N, NZ, EQCOEF.view(), EQROW.view(), COLPTR.view(), EQCOL.view(), 0);
    COLPTR(N + 1) = NZ + 1;
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) EQCOL(k) = j;
  }

  // The solution of A x = b with the factors, b(i) = i.
  std::vector<float> solve() {
    std::vector<float> b(static_cast<size_t>(N)), x(static_cast<size_t>(N));
    for (int32_t i = 1; i <= N; ++i) b[static_cast<size_t>(i - 1)] = static_cast<float>(i);
    if (a.USE48 == 0) {
      x = b;
      MA28C(N, Arr<const float>(EQCOEF.data(), cap), a.LHSCST - 1,
            Arr<const int32_t>(EQCOL.data(), cap), IKEEP1.view(), Arr<float>(x.data(), N),
            Arr<float>(SIMRW.data(), N), 1);
      return x;
    }
    Array<float> rw{{N}}, ry{{N}}, ra{{N}}, errs{{3}};
    Array<double> rd{{N}};
    SolveFactors f;
    f.N = N;
    f.NZLHS = NZ;
    f.EQCOEF = EQCOEF.view();
    f.EQCOL = EQCOL.view();
    f.EQROWL = EQROW.view();
    f.IKEEP1 = IKEEP1.view();
    f.MMNZ48 = a.MMNZ48;
    f.IWW = IWW.view();
    f.CNTL = CNTL.view();
    f.ICNTL = ICNTL.view();
    f.ERRS = errs.view();
    f.INFO = INFO.view();
    f.DEBG = DEBG.view();
    SolveWork sw{rw.view(), SIMRW.view(), ry.view(), rd.view(), ra.view()};
    M4828I(f, sw, Arr<float>(b.data(), N), Arr<float>(x.data(), N), "Cumulative solution", err);
    return x;
  }
  void expect_solution(const std::vector<Entry>& e) {
    const std::vector<float> x = solve();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const std::vector<double> ax = product(N, e, x.data());
    for (int32_t i = 1; i <= N; ++i) EXPECT_NEAR(ax[static_cast<size_t>(i)], i, 1e-4) << i;
  }
};

// Unsymmetric, with a 2 by 2 block, fill-in and a duplicated entry.
std::vector<Entry> system5(float scale = 1.0f) {
  return {{1, 1, 1.0f * scale}, {2, 1, 0.5f}, {2, 2, 2.0f}, {3, 2, -1.0f}, {3, 3, 3.0f},
          {4, 3, 1.0f},         {4, 4, 4.0f}, {4, 5, 1.0f}, {5, 4, 1.0f},  {5, 5, 5.0f * scale},
          {1, 1, 1.5f},         {1, 5, 0.25f}};
}

TEST_F(StepDecomposition, FreshFactorsOfBothFamiliesSolveTheSystem) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    setup(5, system5(), 200, use48);
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(w.storage_small, 0);
    EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition.)"));
    EXPECT_TRUE(contains(text(), use48 ? "(Minimum size of MMNZ and MMNZ1 to allow LU decomposition by MA48 is"
                                       : "(After LU decomposition by MA28A, the total number of"));
    expect_solution(system5());
    screen.out.clear();
  }
}

TEST_F(StepDecomposition, LaterStepReusesThePivotsOfBothFamilies) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    setup(5, system5(), 200, use48);
    a.ctx.step = 1;
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    entries = system5(1.25f);
    assemble();
    lhs_store_layout(use48, 1, NZ, a.s, a.LHSCST, a.LHSRST, err);
    a.ctx.step = 2;
    screen.out.clear();
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition reusing pivots.)")) << text();
    expect_solution(system5(1.25f));
    w = DecompositionWords{};
    step_words::reset_step_words();
  }
}

TEST_F(StepDecomposition, FailedReuseIsNotedAndTheStepFactorisedAfresh) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    setup(5, system5(), 200, use48);
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // Step 2: the two entries (1,1) now cancel, the kept first pivot is 0.
    entries = system5(-1.5f);
    assemble();
    lhs_store_layout(use48, 1, NZ, a.s, a.LHSCST, a.LHSRST, err);
    a.ctx.step = 2;
    screen.out.clear();
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_TRUE(contains(text(), "(For information only - reusing pivots unsuccessful.")) << text();
    EXPECT_TRUE(contains(text(), "simulation by recomputing the LU decomposition from scratch.)"));
    if (use48 == 0) {
      EXPECT_TRUE(contains(text(), "(After LU decomposition by MA28A, the total number of"));
    }
    expect_solution(system5(-1.5f));
    w = DecompositionWords{};
    step_words::reset_step_words();
  }
}

// Debug option 54 with MA48: the new matrix kept in "zvxxx.olh" by the
// remap is checked against the entries rebuilt after a failed reuse, and
// the file is deleted after a successful reuse as after a failed one.
TEST_F(StepDecomposition, OldLhsCheckFileIsComparedAfterAFailedReuseAndDeletedEitherWay) {
  // The system without its duplicated entry; at step 2 entry (1,1) is
  // 1.25 times its first value (the reuse succeeds) or 0 (it fails).
  const auto sys = [](float a11) {
    std::vector<Entry> e = system5();
    e.pop_back();
    e.pop_back();
    e.push_back({1, 5, 0.25f});
    std::get<2>(e[0]) = a11;
    return e;
  };
  DEBG(54) = 1;
  for (float scale : {1.25f, 0.0f}) {
    SCOPED_TRACE(scale);
    setup(5, sys(1.0f), 200, 1);
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    entries = sys(scale);
    assemble();
    lhs_store_layout(1, 1, NZ, a.s, a.LHSCST, a.LHSRST, err);
    a.ctx.step = 2;
    screen.out.clear();
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(contains(text(), "(For information only - reusing pivots unsuccessful."),
              scale == 0.0f) << text();
    EXPECT_FALSE(std::ifstream("zvxxx.olh").good());
    expect_solution(sys(scale));
    w = DecompositionWords{};
    step_words::reset_step_words();
  }
}

// Debug option 2 with MA28: the ends of the diagonal blocks, as many as
// the block count of the analysis.  A lower block-triangular matrix of
// three blocks (rows 1-2, 3, 4-5) ends its blocks at rows 2, 3 and 5.
TEST_F(StepDecomposition, Ma28DiagonalBlockEndsAreListedUnderDebugOption2) {
  DEBG(2) = 1;
  const std::vector<Entry> blocks{{1, 1, 2.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}, {2, 2, 3.0f},
                                  {3, 1, 1.0f}, {3, 3, 4.0f}, {4, 3, 1.0f}, {4, 4, 2.0f},
                                  {4, 5, 1.0f}, {5, 4, 1.0f}, {5, 5, 2.0f}};
  setup(5, blocks, 200, 0);
  decompose_step(a, w, NZ, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_EQ(MC23B::NUMBLK, 3);
  EXPECT_TRUE(contains(text(), " Diag blocks end at rows:\n  2, 3, 5\n")) << text();
  expect_solution(blocks);
}

// A store too small asks for a redo with what the failed routine knows:
// after the factorisation, its whole need and a sixteenth more; after an
// analysis short before its pivot steps (LA below twice the entries), whose
// need is only what it had in use, at least four times the present store.
// Each redo then succeeds or grows the store again, until the step is
// solved.
TEST_F(StepDecomposition, StoreTooSmallAsksForWhatTheFailedRoutineKnows) {
  // The size the factors need, from a run with room.
  setup(5, system5(), 200);
  decompose_step(a, w, NZ, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const int32_t need = INFO(4);
  const int32_t ne = static_cast<int32_t>(system5().size());
  struct Row {
    const char* what;
    int32_t store;
    bool analysis_fails;
  };
  const Row rows[] = {{"factors do not fit", need - 1, false},
                      {"analysis does not fit", 2 * ne - 1, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    step_words::reset_step_words();
    w = DecompositionWords{};
    setup(5, system5(), r.store);
    screen.out.clear();
    decompose_step(a, w, NZ, err);
    EXPECT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(w.storage_small, 1);
    EXPECT_EQ(INFO(1), -3);
    const int32_t reported = r.analysis_fails ? INFO(3) : INFO(4);
    EXPECT_GT(reported, r.store);
    const int32_t want = r.analysis_fails ? std::max(reported, 4 * r.store) : reported + reported / 16;
    EXPECT_EQ(w.NWMNZ, want);
    EXPECT_EQ(w.NWMNZ1, want);
    EXPECT_EQ(step_words::MINNZ, reported);  // the minimum sizes keep the need itself
    // The redos with the stores asked for end in the step's solution.
    int32_t redos = 0;
    do {
      setup(5, system5(), w.NWMNZ);
      w.storage_small = 0;
      decompose_step(a, w, NZ, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
    } while (w.storage_small == 1 && ++redos < 5);
    EXPECT_EQ(w.storage_small, 0);
    expect_solution(system5());
  }
}

// n equations, each with its diagonal and three other entries spread over
// the columns: the elimination fills in from its first step, so a store of
// twice the entries runs short in the pivot steps at once.
std::vector<Entry> spread(int32_t n) {
  std::vector<Entry> e;
  for (int32_t i = 1; i <= n; ++i) {
    e.emplace_back(i, i, 8.0f);
    for (int32_t t = 1; t <= 3; ++t) {
      const int32_t j = 1 + (i * 7 + t * 13 + i * t * 5) % n;
      if (j != i) e.emplace_back(i, j, -1.0f - 0.25f * static_cast<float>(t));
    }
  }
  return e;
}

// An analysis that runs short in its pivot steps knows how many rows and
// columns it had left: the redo asks for the store that cannot run short
// again (and holds the factors), so one redo solves the step.  Where the
// machine cannot hold that store, or it is far beyond four times the present
// one (short with most of the matrix left), the bound as far as half of what
// the machine can still give reaches, and at least four times the present
// store; with nothing known of the machine, four times the present store.
TEST_F(StepDecomposition, AnAnalysisShortInItsPivotStepsAsksForAStoreThatSuffices) {
  enum class Want { bound, guess, half_machine };
  struct Row {
    const char* what;
    int32_t n;
    int64_t machine;  // entries of the store the machine can give beyond what is held (-1: no limit)
    Want want;
  };
  const Row rows[] = {{"the bound fits", 60, -1, Want::bound},
                      {"the machine cannot hold the bound", 60, 0, Want::guess},
                      {"the bound is far beyond the guess, the machine unknown", 400, -1, Want::guess},
                      {"far beyond the guess, half the machine holds it", 400, 1 << 26, Want::bound},
                      {"far beyond the guess, half the machine holds less", 400, 0, Want::half_machine}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::vector<Entry> e = spread(r.n);
    const int32_t store = 2 * static_cast<int32_t>(e.size());
    // Half the machine: sixteen times the present store.
    const int64_t entries = r.want == Want::half_machine ? 2 * 15 * int64_t{store} : r.machine;
    step_words::reset_step_words();
    w = DecompositionWords{};
    setup(r.n, e, store);
    memory::set_machine_bytes(entries < 0 ? memory::kUnknown
                                          : memory::held_bytes() + entries * store_bytes(1, 1));
    decompose_step(a, w, NZ, err);
    memory::restore_machine_bytes();
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    ASSERT_EQ(w.storage_small, 1);
    ASSERT_EQ(INFO(1), -3);
    const int64_t bound = ma48_shortage().store;
    ASSERT_GT(bound, store) << "not short in the pivot steps";
    EXPECT_EQ(bound > 32 * int64_t{store}, r.n == 400);
    const int32_t guess = std::max(INFO(3), 4 * store);
    switch (r.want) {
      case Want::bound: EXPECT_EQ(w.NWMNZ, static_cast<int32_t>(std::max<int64_t>(INFO(3), bound))); break;
      case Want::guess: EXPECT_EQ(w.NWMNZ, guess); break;
      case Want::half_machine:
        // What the tables took since the machine was set comes off its half.
        EXPECT_GT(w.NWMNZ, guess);
        EXPECT_LE(w.NWMNZ, 16 * store);
        EXPECT_GT(w.NWMNZ, 12 * store);
        break;
    }
    EXPECT_EQ(w.NWMNZ1, w.NWMNZ);
    if (r.want != Want::bound) continue;
    setup(r.n, e, w.NWMNZ);
    w.storage_small = 0;
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(w.storage_small, 0) << "one redo at the bound solves the step";
    expect_solution(e);
  }
}

TEST_F(StepDecomposition, ShortageWithinTheArraysIsAnInternalError) {
  setup(5, system5(), 200);
  decompose_step(a, w, NZ, err);
  const int32_t need = INFO(4);
  setup(5, system5(), 200);
  a.MMNZ48 = need - 1;  // the arrays are large enough; LA is not
  decompose_step(a, w, NZ, err);
  EXPECT_EQ(err.trimmed(), "E-NWMNZ,NWMNZ1 problem");
  EXPECT_EQ(w.storage_small, 0);
}

TEST_F(StepDecomposition, Ma28StoreTooSmallAsksForARedo) {
  setup(5, system5(), 2 * 12 + 2, 0);  // a copy of 12 entries leaves 14 for the factors
  decompose_step(a, w, NZ, err);
  ASSERT_EQ(w.storage_small, 1);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_GT(w.NWMNZ1, cap);
  EXPECT_GE(w.NWMNZ1, (3 * cap + 1) / 2);
}

// Rows 1 and 2 have entries in column 1 only: structural rank 4 of 5.
std::vector<Entry> singular5() {
  return {{1, 1, 1.0f}, {2, 1, 2.0f}, {3, 2, 1.0f}, {3, 3, 1.0f}, {4, 3, 2.0f},
          {4, 4, 1.0f}, {5, 4, 1.0f}, {5, 5, 3.0f}, {2, 2, 0.0f}};
}

TEST_F(StepDecomposition, StructurallySingularLhsIsReportedWithAdvice) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    std::vector<Entry> e = singular5();
    e.pop_back();
    setup(5, e, 200, use48);
    decompose_step(a, w, NZ, err);
    EXPECT_EQ(err.trimmed(), "E-LHS structurally singular") << text();
    EXPECT_TRUE(contains(text(), "Structural rank is 4. Hence rank deficiency is 1.")) << text();
    EXPECT_TRUE(contains(text(), "to solve for variable \"x(")) << text();
    EXPECT_TRUE(contains(text(), " Equation \"E1(")) << text();
    EXPECT_TRUE(contains(text(), "structurally singular solve modified equations = yes ;"));
    // At a later step: the report, no advice.
    screen.out.clear();
    err.blank_out();
    setup(5, e, 200, use48);
    a.first_attempt = 0;
    decompose_step(a, w, NZ, err);
    EXPECT_EQ(err.trimmed(), "E-LHS structurally singular");
    EXPECT_FALSE(contains(text(), "structurally singular solve modified equations = yes ;"));
    screen.out.clear();
    err.blank_out();
  }
}

// Both families: the unusable row (1 or 2: both have only column 1) is
// paired with a column left without a row (2..5), never column 1.
TEST_F(StepDecomposition, ModifiedSystemTurnsTheRunIntoOneEulerStepAndIsFactorised) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    std::vector<Entry> e = singular5();
    e.pop_back();
    setup(5, e, 200, use48);
    a.solve_modified = 1;
    a.slnunit = record_file(use48 ? "run48.sl4" : "run28.sl4");
    method = "gragg";
    nsteps = 2, npasses = 3, nsubint = 4, autoacc = 1;
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(method.trimmed(), "euler");
    EXPECT_EQ(nsteps, 1);
    EXPECT_EQ(npasses, 1);
    EXPECT_EQ(nsubint, 1);
    EXPECT_EQ(autoacc, 0);
    EXPECT_EQ(eqnz, NZ);
    EXPECT_TRUE(contains(text(), "Have modified the 1 equations above and will now")) << text();
    EXPECT_TRUE(contains(text(), use48 ? "Equation \"E1(1)\" would not be used."
                                       : "Equation \"E1(2)\" would not be used.")) << text();
    EXPECT_TRUE(contains(text(), "to solve for variable \"x(")) << text();
    EXPECT_FALSE(contains(text(), "to solve for variable \"x(1)\"")) << text();
    screen.out.clear();
    w = DecompositionWords{};
    step_words::reset_step_words();
  }
}

// The arrays of the LU file over the store of the fixture.
LuArrays lu_arrays(Array<float>& A, Array<int32_t>& ICN, Array<int32_t>& IRN, Array<int32_t>& KEEP,
                   Array<float>& RS, Array<float>& CS, int32_t cap, int32_t n) {
  LuArrays x;
  x.A = A.view();
  x.ICN = ICN.view();
  x.IRN = IRN.view();
  x.KEEP = KEEP.view();
  x.RSCAL = RS.view();
  x.CSCAL = CS.view();
  x.MMNZ1 = x.MMNZ48 = cap;
  x.MMNROW = n;
  x.DKEEP1 = static_cast<int32_t>(KEEP.size());
  return x;
}

TEST_F(StepDecomposition, LuFileRoundTripOfBothFamiliesGivesTheSameSolution) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    std::vector<Entry> e = system5();
    e.erase(e.begin() + 10);  // no duplicate: the file keeps the count of distinct entries
    setup(5, e, 200, use48);
    decompose_step(a, w, NZ, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const std::vector<float> before = solve();
    if (use48 != 0) MA28LU::LUPOS(2) = INFO(4);
    const int32_t u = record_file(use48 ? "a48.lu4" : "a28.lu4");
    LuArrays x = lu_arrays(EQCOEF, use48 ? EQROW : EQCOL, EQROW, IKEEP1, RSCAL, CSCAL, cap, N);
    x.ICN = EQCOL.view();
    FXWLU(u, use48, 0.25f, N, Arr<const int32_t>(MA28LU::words, 2), x, 0, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const int32_t length = MA28LU::LUPOS(2);
    int32_t family = -1, flen = 0;
    FXRNLU(u, N, NZ, family, flen, err);
    EXPECT_EQ(family, use48);
    EXPECT_EQ(flen, length);
    // Spoil the factors, then read them back.
    EQCOEF.fill(0.0f);
    IKEEP1.fill(0);
    if (use48 != 0) EQROW.fill(0); else EQCOL.fill(0);
    MA28LU::LUPOS(1) = MA28LU::LUPOS(2) = 0;
    int32_t scaled = -1;
    FXRLU(u, "all", N, MA28LU::LUPOS, x, a.LHSCST - 1 > 0 ? a.LHSCST - 1 : cap, NZ, family, scaled,
          err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(scaled, 0);
    EXPECT_TRUE(contains(text(), "(Old LU decomposition read.)"));
    EXPECT_FALSE(contains(text(), "(Equations are scaled.)"));
    if (use48 == 0) {
      // The copy of the LHS above the factors was lost with the spoiling.
      lhs_store_layout(0, 0, NZ, a.s, a.LHSCST, a.LHSRST, err);
    }
    EXPECT_EQ(solve(), before);
    // Another number of LHS entries (MA48), or a file cut short (both).
    if (use48 != 0) {
      FXRLU(u, "all", N, MA28LU::LUPOS, x, cap, NZ + 1, family, scaled, err);
      EXPECT_EQ(err.trimmed(), "E-LHSNZ mismatch on LU file");
      err.blank_out();
    }
    screen.out.clear();
  }
}

TEST_F(StepDecomposition, TruncatedOrDamagedLuFileIsAReadError) {
  setup(5, system5(), 200);
  decompose_step(a, w, NZ, err);
  MA28LU::LUPOS(2) = INFO(4);
  const int32_t u = record_file("cut.lu4");
  LuArrays x = lu_arrays(EQCOEF, EQCOL, EQROW, IKEEP1, RSCAL, CSCAL, cap, N);
  FXWLU(u, 1, 0.1f, N, Arr<const int32_t>(MA28LU::words, 2), x, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  records::close(u);
  // The whole file, cut after its first 60 bytes, and with a permutation
  // entry out of range.
  std::ifstream in("cut.lu4", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  {
    std::ofstream out("short.lu4", std::ios::binary);
    out.write(bytes.data(), 60);
  }
  int32_t v = 0;
  KQUNIT("new", v, err);
  ASSERT_EQ(records::open(v, "short.lu4", unitio::Access::read), 0);
  int32_t family = 0, scaled = 0;
  FXRLU(v, "all", N, MA28LU::LUPOS, x, cap, NZ, family, scaled, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_NE(err.trimmed().find("E--"), std::string::npos) << err.trimmed();
  records::close(v);
  err.blank_out();
  // KEEP(1) = 99 in a copy of the file.
  IKEEP1(1) = 99;
  const int32_t d = record_file("bad.lu4");
  FXWLU(d, 1, 0.1f, N, Arr<const int32_t>(MA28LU::words, 2), x, 0, err);
  ASSERT_TRUE(err.blank());
  FXRLU(d, "all", N, MA28LU::LUPOS, x, cap, NZ, family, scaled, err);
  EXPECT_EQ(err.trimmed(), "E-Damaged file");
  EXPECT_TRUE(contains(text(), "The LU file is damaged:")) << text();
  EXPECT_TRUE(contains(text(), "not a permutation")) << text();
  EXPECT_TRUE(contains(text(), "(The damaged file is 'bad.lu4'.)")) << text();
}

// Factors of the MA28 family written with one value spoiled (as an edited
// or damaged file holds them) are refused when read back, naming the file,
// before a solve could index with them; so is a scale factor that is not
// a positive number.
TEST_F(StepDecomposition, DamagedMa28LuFileIsRefusedNamingIt) {
  std::vector<Entry> e = system5();
  e.erase(e.begin() + 10);
  setup(5, e, 200, 0);
  decompose_step(a, w, NZ, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const Array<int32_t> icn = EQCOL, keep = IKEEP1;
  const int32_t lupos1 = MA28LU::LUPOS(1), lupos2 = MA28LU::LUPOS(2);
  const int32_t llicn = a.LHSCST - 1 > 0 ? a.LHSCST - 1 : cap;
  // IKEEP(k, c): row k of column c of the keep array.
  auto ikeep = [&](int32_t k, int32_t c) -> int32_t& { return IKEEP1((c - 1) * N + k); };
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"column index 0", [&] { EQCOL(lupos1) = 0; }, "column indices of its factors are inconsistent"},
      {"column index N + 1", [&] { EQCOL(lupos2) = N + 1; }, "column indices of its factors are inconsistent"},
      {"row permutation 0", [&] { ikeep(1, 2) = 0; }, "permutations or column indices"},
      {"column at two positions", [&] { ikeep(2, 3) = ikeep(1, 3); }, "permutations or column indices"},
      {"negative row length", [&] { ikeep(1, 1) = -1; }, "the lengths, permutations"},
      {"a pivot row without its pivot", [&] { ikeep(1, 4) = ikeep(1, 1); }, "the lengths, permutations"},
      {"factors beyond their end", [&] { MA28LU::LUPOS(1) = lupos2 + 1; }, "the factors begin at"},
      {"a zero scale factor", [&] { RSCAL(2) = 0.0f; }, "scale factor 2 is not a positive number"},
  };
  int32_t k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EQCOL = icn;
    IKEEP1 = keep;
    MA28LU::LUPOS(1) = lupos1;
    MA28LU::LUPOS(2) = lupos2;
    RSCAL.fill(1.0f);
    CSCAL.fill(1.0f);
    c.spoil();
    const std::string name = "bad" + std::to_string(++k) + ".lu4";
    const int32_t u = record_file(name);
    LuArrays x = lu_arrays(EQCOEF, EQCOL, EQROW, IKEEP1, RSCAL, CSCAL, cap, N);
    FXWLU(u, 0, 0.1f, N, Arr<const int32_t>(MA28LU::words, 2), x, 1, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    int32_t family = -1, scaled = -1;
    screen.out.clear();
    FXRLU(u, "all", N, MA28LU::LUPOS, x, llicn, NZ, family, scaled, err);
    EXPECT_EQ(err.trimmed(), "E-Damaged file") << text();
    EXPECT_TRUE(contains(text(), "The LU file is damaged:")) << text();
    EXPECT_TRUE(contains(text(), c.message)) << text();
    EXPECT_TRUE(contains(text(), "(The damaged file is '" + name + "'.)")) << text();
    EXPECT_FALSE(contains(text(), "(Old LU decomposition read.)")) << text();
    err.blank_out();
  }
}

// The step solve driver over the fixture's store: one right-hand side,
// no subtotals.
class StepSolve : public StepDecomposition {
 protected:
  Array<float> cumcol, mstsol, itrefr, itrefy, itrfar, errs{{3}};
  Array<double> itrfdr;
  Array<int32_t> rowptr, cvnarg{{119}}, cvsets{{118}};
  char vcst[1] = {'c'};
  int32_t vnin[1] = {1}, vstn[1] = {1};
  LhsTables tables;
  StepSolveArgs s;
  StepSolveState st;
  int32_t pwk_open = 1;
  SolutionOpeningFixture sol;

  void prepare(int32_t n, const std::vector<Entry>& e, int32_t use48 = 1) {
    setup(n, e, 400, use48);
    cumcol.allocate({{1, n}, {0, 0}});
    mstsol.allocate({{1, n}, {0, 0}, {1, 3}});
    itrefr.allocate({n});
    itrefy.allocate({n});
    itrfar.allocate({n});
    itrfdr.allocate({n});
    rowptr.allocate({n + 1});
    tables = {vars, closure, rows.eqs, rows.sets};
    s = StepSolveArgs{};
    sol.prepare(n, s);
    s.d = a;
    s.d.LHSCST = s.d.LHSRST = 1;
    s.MBNCOL = n;
    s.MMNROW = n;
    s.CUMCOL = cumcol.view();
    s.MSTSOL = mstsol.view();
    s.ITREFR = itrefr.view();
    s.ITREFY = itrefy.view();
    s.ITRFAR = itrfar.view();
    s.ITRFDR = itrfdr.view();
    s.ERRS = errs.view();
    s.tables = &tables;
    s.ROWPTR = rowptr.view();
    s.NVAR = 1;
    s.VCST = Arr<const char>(vcst, 1);
    s.VNIN = Arr<const int32_t>(vnin, 1);
    s.VSTN = Arr<const int32_t>(vstn, 1);
    s.CVNARG = cvnarg.view();
    s.CVSETS = cvsets.view();
    s.EQNZ = &eqnz;
    s.pwk_open = &pwk_open;
    shock_file({{"SHOC", {0.5f, 1.5f}}});
    shock_tables({"x", "z", "$del_Newton"}, {n, 2, 1}, {0, 2, 0});
    refill(e);
  }
  // The condensed variables as the shock services see them (change
  // variables; shocked counts; no partly shocked variable unless list).
  CharArray shnames{15, {3}};
  int32_t shsizes[3] = {}, shcounts[3] = {}, shlist[4] = {};
  char shtypes[3] = {'c', 'c', 'c'};
  int32_t mstsl3[3] = {1, 0, 0};
  Array<int32_t> pos1{{8}}, pos2{{8}};
  void shock_tables(const std::vector<std::string>& names, const std::vector<int32_t>& sizes,
                    const std::vector<int32_t>& counts, const std::vector<int32_t>& list = {}) {
    const int32_t nv = static_cast<int32_t>(names.size());
    for (int32_t v = 0; v < nv; ++v) {
      shnames(v + 1).assign(names[static_cast<size_t>(v)]);
      shsizes[v] = sizes[static_cast<size_t>(v)];
      shcounts[v] = counts[static_cast<size_t>(v)];
    }
    for (size_t k = 0; k < list.size(); ++k) shlist[k] = list[k];
    StepShockTables& t = s.shk;
    t.NVAR = nv;
    t.sizes = Arr<const int32_t>(shsizes, nv);
    t.types = Arr<const char>(shtypes, nv);
    t.names = &shnames;
    t.MMLIST = 4;
    t.shkcounts = Arr<const int32_t>(shcounts, nv);
    t.SHLST = Arr<int32_t>(shlist, 4);
    t.MSTSL = Arr<const int32_t>(mstsl3, 3);
    t.POS1 = pos1.view();
    t.POS2 = pos2.view();
  }
  // A x = -b, recomputed in double.
  void expect_solves_rhs(const std::vector<Entry>& e, const std::vector<float>& b) {
    const std::vector<double> ax = product(N, e, cumcol.data());
    for (int32_t i = 1; i <= N; ++i)
      EXPECT_NEAR(ax[static_cast<size_t>(i)], -b[static_cast<size_t>(i - 1)], 1e-4) << i;
  }
  // The shock work file: header records each followed by its shock values.
  Array<float> shock{{4}};
  void shock_file(const std::vector<std::pair<std::string, std::vector<float>>>& sections) {
    const int32_t u = record_file("run.swk");
    for (const auto& [h, v] : sections) {
      ASSERT_EQ(records::write(u, h.data(), 4), 0);
      WR1R1B(u, static_cast<int32_t>(v.size()), v.data(), 1, static_cast<int32_t>(v.size()), 8000,
             "    ", err);
    }
    s.shock_unit = u;
    s.SHOCK = shock.view();
    s.MMSHK = 4;
    s.TSHOCK = static_cast<int32_t>(sections.front().second.size());
    shock.fill(0.0f);
  }
  // The assembled entries in arrival order (the driver sorts them).
  void refill(const std::vector<Entry>& e) {
    NZ = eqnz = static_cast<int32_t>(e.size());
    for (int32_t k = 1; k <= NZ; ++k) {
      EQROW(k) = std::get<0>(e[static_cast<size_t>(k - 1)]);
      EQCOL(k) = std::get<1>(e[static_cast<size_t>(k - 1)]);
      EQCOEF(k) = std::get<2>(e[static_cast<size_t>(k - 1)]);
    }
  }
  void rhs(float scale) {
    for (int32_t i = 1; i <= N; ++i) cumcol(i, 0) = -scale * static_cast<float>(i);
  }
  // The Equations file of one condensed variable "x" of N components, all
  // endogenous, holding the entries (by columns), and a variable "sh" of
  // one component, exogenous and shocked by 1, whose column holds -i in
  // row i: outside reduced mode the right-hand side formed from it is the
  // one rhs(1.0) writes.  Entries of one row and column are summed into
  // one, as the program's writer keeps them (a row twice in a column is a
  // damaged file).  The first step reads its LHS from the file; the store
  // holds something else until then.
  CharArray eqnames{15, {3}};
  Array<int32_t> eqsizes{{3}}, eqpos{{8}}, colptr2;
  CharArray vname2{15, {2}};
  int32_t vnargs2[2] = {1, 0}, vargs2[1] = {1}, vsize2[2] = {0, 1}, vnend2[2] = {0, 0},
          vlist2[1] = {0};
  void equations_file(const std::vector<Entry>& e) {
    std::vector<Entry> byc;
    for (const Entry& x : e) {
      auto same = std::find_if(byc.begin(), byc.end(), [&](const Entry& y) {
        return std::get<0>(y) == std::get<0>(x) && std::get<1>(y) == std::get<1>(x);
      });
      if (same == byc.end()) byc.push_back(x);
      else std::get<2>(*same) += std::get<2>(x);
    }
    for (int32_t i = 1; i <= N; ++i) byc.push_back({i, N + 1, -static_cast<float>(i)});
    std::stable_sort(byc.begin(), byc.end(),
                     [](const Entry& x, const Entry& y) { return std::get<1>(x) < std::get<1>(y); });
    const int32_t nnz = static_cast<int32_t>(byc.size());
    std::vector<float> val;
    std::vector<int32_t> row, cptr(static_cast<size_t>(N + 1), 0);
    for (int32_t k = 0; k < nnz; ++k) {
      val.push_back(std::get<2>(byc[static_cast<size_t>(k)]));
      row.push_back(std::get<0>(byc[static_cast<size_t>(k)]));
    }
    for (int32_t j = N + 1; j >= 1; --j) {
      cptr[static_cast<size_t>(j - 1)] = nnz + 1;
      for (int32_t k = nnz; k >= 1; --k)
        if (std::get<1>(byc[static_cast<size_t>(k - 1)]) == j) cptr[static_cast<size_t>(j - 1)] = k;
    }
    CharArray names{15, {2}};
    names(1).assign("x");
    names(2).assign("sh");
    const int32_t sizes[2] = {N, 1};
    const int32_t u = record_file("model.eq4");
    WREQ4(u, "TINY", 1, "an identifier", 2, 2, names, Arr<const int32_t>(sizes, 2), N, nnz, nnz,
          Arr<const float>(val.data(), nnz), Arr<const int32_t>(row.data(), nnz), N + 1, N + 1,
          Arr<const int32_t>(cptr.data(), N + 1), 8000, 8000, 30000, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    s.eq_unit = u;
    s.NUMCVC = 2;
    s.MMCOMP = N;
    s.eq_names = &eqnames;
    s.eq_sizes = eqsizes.view();
    s.POS = eqpos.view();
    s.EQCOMP = 0;
    colptr2.allocate({N + 2});
    s.d.s.COLPTR = colptr2.view();
    vname2(1).assign("x");
    vname2(2).assign("sh");
    vsize2[0] = vnend2[0] = N;
    tables.vars = {2, &vname2, Arr<int32_t>(vnargs2, 2), Arr<int32_t>(vargs2, 1), nullptr};
    tables.closure = {Arr<int32_t>(vsize2, 2), Arr<int32_t>(vnend2, 2), Arr<int32_t>(vlist2, 1)};
    shock_file({{"SHOC", {1.0f}}});
    shock_tables({"x", "sh"}, {N, 1}, {0, 1});
    EQCOEF.fill(0.0f);
    EQROW.fill(0);
    EQCOL.fill(0);
    eqnz = 0;
  }
  // A x = -(right-hand side), recomputed in double.
  void expect_solves(const std::vector<Entry>& e, float scale) {
    const std::vector<double> ax = product(N, e, cumcol.data());
    for (int32_t i = 1; i <= N; ++i) EXPECT_NEAR(ax[static_cast<size_t>(i)], scale * i, 1e-4) << i;
  }
};

TEST_F(StepSolve, OnePassOfOneStepIsSolvedAndAnnounced) {
  prepare(5, system5());
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_TRUE(contains(text(), " (Beginning a simulation.)"));
  EXPECT_TRUE(contains(text(), "(Total number of endogenous variables is 5.)"));
  expect_solves(system5(), 1.0f);
  EXPECT_EQ(cvnarg(1), 1);
}

// The very first solve of the run writes the Solution file's opening
// blocks, with the run's pivot threshold in "UVAL"; a later step of the
// same solution writes nothing more.
TEST_F(StepSolve, FirstSolveOfTheRunOpensTheSolutionFileOnce) {
  prepare(5, system5());
  s.d.U = 0.25f;
  s.NSTEP = 2;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  expect_solves(system5(), 1.0f);
  EXPECT_TRUE(contains(text(), "VERBAL DESCRIPTION IS AS FOLLOWS:")) << text();
  refill(system5());
  s.ISTEP = s.d.ctx.step = 2;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
  expect_solves(system5(), 1.0f);
  float U = 0.0f;
  const std::vector<std::string> h = sol.headers(&U);
  ASSERT_GE(h.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(h.begin(), h.begin() + 6),
            (std::vector<std::string>{"MODL", "VDSC", "VARS", "OREX", "ORND", "UVAL"}));
  EXPECT_EQ(std::count(h.begin(), h.end(), "MODL"), 1);
  EXPECT_EQ(U, 0.25f);
  EXPECT_EQ(CChr(sol.needed(1)).trimmed(), "y");
}

// Only the first subinterval attempt's step 1 of pass 1, with the store
// never enlarged, opens the Solution file: there the set-up must be given.
TEST_F(StepSolve, OnlyTheVeryFirstSolveNeedsTheSolutionFileSetUp) {
  struct Case {
    int32_t nsbatt, mmnzan, istep, pass;
    bool opens;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 1, true}, {2, 1, 1, 1, false}, {1, 2, 1, 1, false}, {1, 1, 2, 1, false},
      {1, 1, 1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nsbatt << c.mmnzan << c.istep << c.pass);
    err.blank_out();
    st = StepSolveState{};
    step_words::reset_step_words();
    prepare(5, system5());
    s.sln = {};
    s.NSBATT = c.nsbatt;
    s.MMNZAN = c.mmnzan;
    s.ISTEP = s.d.ctx.step = c.istep;
    s.d.ctx.pass = c.pass;
    s.d.ctx.reuse_on = 0;
    rhs(1.0f);
    ZVSIM(s, st, err);
    if (c.opens) {
      EXPECT_EQ(err.trimmed(), "E-Solution file set-up missing") << text();
      EXPECT_FALSE(contains(text(), "Calculating the LU decomposition"));
    } else {
      EXPECT_FALSE(isfatal(err)) << err.trimmed() << text();
    }
  }
}

// With nothing to solve the first call prepares the step and opens the
// Solution file, then goes straight to the end of the run: no
// decomposition, no solution, no shocks of the pass, and the pivot work
// file of the last step is deleted.
TEST_F(StepSolve, NoSolveEndsTheFirstCallAfterTheSolutionFile) {
  prepare(5, system5());
  s.no_solve = 1;
  s.last_step_of_run = 1;
  s.d.ctx.reuse_on = 1;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_TRUE(contains(text(), " (Beginning a simulation.)")) << text();
  EXPECT_FALSE(contains(text(), "Calculating the LU decomposition")) << text();
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(cumcol(i, 0), -static_cast<float>(i)) << i;
  EXPECT_EQ(shock(1), 0.0f);
  EXPECT_EQ(st.watch.prevsum, 0.0f);
  EXPECT_EQ(pwk_open, 0);
  EXPECT_FALSE(unitio::connected(s.d.ctx.unit));
  EXPECT_EQ(sol.headers().front(), "MODL");
}

// "path": the first call opens the Solution file and returns without the
// preparations or a solve; a later call skips the preparations (no
// progress or count messages) but decomposes, solves and watches the size
// of the solution.  With pivot reuse (both families) the first solving
// call is not step 1 and the pivot work file is still empty: it
// decomposes afresh without trying reuse, keeps its pivots as the step-1
// sections, and the next call reuses them.
class PathSolve : public StepSolve {
 protected:
  // Three calls of a "path" run: steps 1 to 3 of one pass (a system without
  // duplicated entries, which the MA28 refactorisation does not take).
  void run_path(int32_t reuse, int32_t use48) {
    std::vector<Entry> e = system5();
    e.erase(e.begin() + 10);
    prepare(5, e, use48);
    method = "path";
    s.NSTEP = 3;
    s.d.ctx.reuse_on = reuse;
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_FALSE(contains(text(), "Beginning")) << text();
    EXPECT_FALSE(contains(text(), "Total number of endogenous variables")) << text();
    EXPECT_FALSE(contains(text(), "Calculating the LU decomposition")) << text();
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(cumcol(i, 0), -static_cast<float>(i)) << i;
    EXPECT_EQ(shock(1), 0.0f);
    for (int32_t step = 2; step <= 3; ++step) {
      SCOPED_TRACE(step);
      screen.out.clear();
      refill(e);
      s.ISTEP = s.d.ctx.step = step;
      rhs(1.0f);
      ZVSIM(s, st, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
      EXPECT_FALSE(contains(text(), "Beginning")) << text();
      EXPECT_FALSE(contains(text(), "There are now")) << text();
      EXPECT_FALSE(contains(text(), "nable to reuse pivots")) << text();
      EXPECT_FALSE(contains(text(), "reusing pivots unsuccessful")) << text();
      EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition")) << text();
      EXPECT_EQ(contains(text(), "(Calculating the LU decomposition reusing pivots.)"),
                reuse != 0 && step == 3)
          << text();
      expect_solves(e, 1.0f);
      EXPECT_GT(st.watch.prevsum, 0.0f);
    }
    if (reuse != 0) {
      EXPECT_EQ(st.dec.pivname.trimmed(), "PIV1") << text();
    }
    const std::vector<std::string> h = sol.headers();
    EXPECT_EQ(std::count(h.begin(), h.end(), "MODL"), 1);
  }
};

TEST_F(PathSolve, WithoutReuseTheFirstCallOpensTheSolutionFileAndLaterCallsSolve) {
  run_path(0, 1);
}

TEST_F(PathSolve, WithReuseTheFirstSolvingCallDecomposesAfreshAndTheNextReuses) {
  run_path(1, 1);
}

TEST_F(PathSolve, WithReuseTheMa28FamilyKeepsTheFirstSolvingCallsPivotsToo) {
  run_path(1, 0);
}

// The first step of the run with a structurally singular LHS and
// "structurally singular solve modified equations = yes": the step solve
// replaces the unusable equation, solves the modified system, reports
// SNGMOD and makes the run one Euler step of one pass and one subinterval
// without automatic accuracy; that step is the last of the run (the pivot
// work file goes).  A further call starts with SNGMOD clear.
TEST_F(StepSolve, ModifiedSolveOfAStructurallySingularFirstStepSetsSngmod) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    st = StepSolveState{};
    step_words::reset_step_words();
    err.blank_out();
    screen.out.clear();
    std::vector<Entry> e = singular5();
    e.pop_back();
    prepare(5, e, use48);
    pwk_open = 1;
    s.d.ctx.reuse_on = 1;
    s.d.solve_modified = 1;
    s.d.first_attempt = 1;
    s.d.slnunit = record_file(use48 ? "mod48.sl4" : "mod28.sl4");
    method = "gragg";
    nsteps = 2, npasses = 3, nsubint = 4, autoacc = 1;
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
    EXPECT_EQ(s.d.SNGMOD, 1);
    EXPECT_EQ(method.trimmed(), "euler");
    EXPECT_EQ(nsteps, 1);
    EXPECT_EQ(npasses, 1);
    EXPECT_EQ(nsubint, 1);
    EXPECT_EQ(autoacc, 0);
    EXPECT_TRUE(contains(text(), R"(Have modified the 1 equations above and will now)")) << text();
    // The solution satisfies the other four equations of the system.
    const int32_t dropped = use48 ? 1 : 2;
    const std::vector<double> ax = product(5, e, cumcol.data());
    for (int32_t i = 1; i <= 5; ++i)
      if (i != dropped) {
        EXPECT_NEAR(ax[static_cast<size_t>(i)], i, 1e-4) << i;
      }
    // That step was the last of the run: the pivot work file is gone.
    EXPECT_EQ(pwk_open, 0);
    // A later call (not made in a run) clears the word first.
    refill(system5());
    s.d.ctx.reuse_on = 0;
    s.ISTEP = s.d.ctx.step = 2;
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
    EXPECT_EQ(s.d.SNGMOD, 0);
  }
}

TEST_F(StepSolve, StoreSortedByTheOrganiserIsNotSortedAgain) {
  prepare(5, system5());
  assemble();  // sorted, COLPTR set, EQCOL cleared as the organiser leaves it
  for (int32_t k = 1; k <= NZ; ++k) EQCOL(k) = 0;
  s.sorted = 1;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  expect_solves(system5(), 1.0f);
}

TEST_F(StepSolve, LaterStepsReuseAndWarnAboutAVariationBeyondTwice) {
  prepare(5, system5());
  s.NSTEP = 4;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const float first = st.watch.prevsum;
  // Step 2: the same pattern, a right-hand side 2.01 times as large.
  refill(system5());
  s.ISTEP = s.d.ctx.step = 2;
  rhs(2.01f);
  screen.out.clear();
  ZVSIM(s, st, err);
  EXPECT_EQ(err.trimmed(), "W-Variation in solutions between passes") << text();
  EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition reusing pivots.)")) << text();
  EXPECT_TRUE(contains(text(), "Beginning pass number 2 of a 4-pass simulation."));
  EXPECT_NEAR(st.watch.prevsum, 2.01f * first, 1e-3f);
  expect_solves(system5(), 2.01f);
}

// Step 2 of pass 1 has an entry more than step 1: it is analysed afresh
// ("LH2 ", "PIV2").  Step 2 of pass 2 goes back to the analysis of step 1
// and reuses it.
TEST_F(StepSolve, StepTwoOfALaterPassReusesTheAnalysisOfStepOne) {
  std::vector<Entry> e = system5();
  e.erase(e.begin() + 10);
  std::vector<Entry> more = e;
  more.push_back({3, 1, 0.25f});
  prepare(5, e);
  s.NSTEP = 2;
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  refill(more);
  s.ISTEP = s.d.ctx.step = 2;
  rhs(1.0f);
  screen.out.clear();
  ZVSIM(s, st, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
  EXPECT_TRUE(contains(text(), "(Unable to reuse pivots - more LHS entries this time)")) << text();
  expect_solves(more, 1.0f);
  EXPECT_EQ(st.dec.pivname.trimmed(), "PIV2");
  refill(e);
  s.d.ctx.pass = 2;
  rhs(1.0f);
  screen.out.clear();
  ZVSIM(s, st, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
  EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition reusing pivots.)")) << text();
  EXPECT_FALSE(contains(text(), "nable to reuse pivots")) << text();
  EXPECT_EQ(st.dec.pivname.trimmed(), "PIV1");
  EXPECT_EQ(st.dec.NZold, static_cast<int32_t>(e.size()));
  expect_solves(e, 1.0f);
}

TEST_F(StepSolve, FirstStepOfALaterPassTakesItsSolutionFromTheFirstSolve) {
  prepare(5, system5());
  for (int32_t i = 1; i <= 5; ++i) mstsol(i, 0, 2) = static_cast<float>(10 * i);
  s.d.ctx.pass = 2;
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(cumcol(3, 0), 30.0f);
  EXPECT_FALSE(contains(text(), "Calculating the LU decomposition"));
  EXPECT_EQ(st.watch.prevsum, 150.0f);
}

TEST_F(StepSolve, EmptyColumnStopsBeforeAnyDecomposition) {
  std::vector<Entry> e = system5();
  for (Entry& t : e)
    if (std::get<1>(t) == 3) std::get<1>(t) = 2;  // column 3 loses its entries
  prepare(5, e);
  ZVSIM(s, st, err);
  EXPECT_EQ(err.trimmed(), "E-One row or column of LHS Matrix has no entries");
  EXPECT_TRUE(contains(text(), "at least one row or column contains no entries."));
  EXPECT_FALSE(contains(text(), "Calculating the LU decomposition"));
}

// Equations read from a file: the matrix over every component (here one
// variable of six components, the fifth exogenous) is reduced to the
// endogenous columns before the decomposition.
TEST_F(StepSolve, EquationsFromAFileAreReducedToTheEndogenousColumns) {
  std::vector<Entry> full = system5();
  for (Entry& t : full)
    if (std::get<1>(t) == 5) std::get<1>(t) = 6;
  full.push_back({2, 5, 7.0f});  // the exogenous column's entry goes
  prepare(5, full);
  int32_t size6[1] = {6}, nend5[1] = {5}, endo[5] = {1, 2, 3, 4, 6};
  tables.closure = {Arr<int32_t>(size6, 1), Arr<int32_t>(nend5, 1), Arr<int32_t>(endo, 5)};
  Array<int32_t> colptr7{{7}}, pos{{6}};
  // Sorted by columns over the six components, as the Equations file holds it.
  MC20A(6, NZ, EQCOEF.view(), EQROW.view(), colptr7.view(), EQCOL.view(), 0);
  colptr7(7) = NZ + 1;
  s.d.s.COLPTR = colptr7.view();
  s.POS = pos.view();
  s.EQCOMP = 0;
  // The exogenous column is shocked by 2: the right-hand side is its
  // entry times 2, whatever CUMCOL held.
  shock_file({{"SHOC", {2.0f}}});
  shock_tables({"x"}, {6}, {1}, {5});
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_TRUE(contains(text(), "(Total number of endogenous variables is 5.)")) << text();
  EXPECT_TRUE(contains(text(), "in the left hand side matrix is 12.)")) << text();
  expect_solves_rhs(system5(), {0, 14, 0, 0, 0});
}

// The same with two subtotals: the first sums over the shocked column and
// solves like the total; the second sums over nothing and gives zeros.
TEST_F(StepSolve, EquationsFromAFileFormEverySubtotalColumn) {
  std::vector<Entry> full = system5();
  for (Entry& t : full)
    if (std::get<1>(t) == 5) std::get<1>(t) = 6;
  full.push_back({2, 5, 7.0f});
  prepare(5, full);
  cumcol.allocate({{1, 5}, {0, 2}});
  mstsol.allocate({{1, 5}, {0, 2}, {1, 3}});
  s.CUMCOL = cumcol.view();
  s.MSTSOL = mstsol.view();
  s.NSUBTO = s.MMSBT = 2;
  int32_t size6[1] = {6}, nend5[1] = {5}, endo[5] = {1, 2, 3, 4, 6};
  tables.closure = {Arr<int32_t>(size6, 1), Arr<int32_t>(nend5, 1), Arr<int32_t>(endo, 5)};
  Array<int32_t> colptr7{{7}}, pos{{6}};
  MC20A(6, NZ, EQCOEF.view(), EQROW.view(), colptr7.view(), EQCOL.view(), 0);
  colptr7(7) = NZ + 1;
  s.d.s.COLPTR = colptr7.view();
  s.POS = pos.view();
  s.EQCOMP = 0;
  shock_file({{"SHOC", {2.0f}}});
  shock_tables({"x"}, {6}, {1}, {5});
  Array<char> shenv{{1, 6}, {0, 2}};
  for (int32_t i = 1; i <= 6; ++i) shenv(i, 0) = shenv(i, 1) = shenv(i, 2) = 'n';
  shenv(5, 0) = shenv(5, 1) = 's';
  shenv(5, 2) = 'x';
  s.shk.MMNCOL = 6;
  s.shk.SHENV = Arr<const char>(shenv.data(), shenv.shape());
  cumcol.fill(3.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  expect_solves_rhs(system5(), {0, 14, 0, 0, 0});
  for (int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(cumcol(i, 1), cumcol(i, 0)) << i;
    EXPECT_EQ(cumcol(i, 2), 0.0f) << i;
  }
}

// From the second subinterval on, with automatic accuracy, an LU file
// still open for use is closed and no longer used.
TEST_F(StepSolve, LaterSubintervalWithAutomaticAccuracyGivesUpTheLuFile) {
  prepare(5, system5());
  s.d.autoacc = 1;
  s.d.ctx.subinterval = 2;
  s.d.ctx.reuse_on = 0;  // no earlier subinterval left pivots here
  s.nsubint = 2;
  int32_t uselu = 1;
  s.USELU = &uselu;
  KQUNIT("new", s.oldlu, err);
  ASSERT_EQ(records::open(s.oldlu, "old.lu4", unitio::Access::create), 0);
  rhs(1.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_EQ(uselu, 0);
  EXPECT_TRUE(contains(text(), "(Calculating the LU decomposition.)")) << text();
  expect_solves(system5(), 1.0f);
  ErrText e2;
  KQUNIT("end", s.oldlu, e2);
  std::remove("old.lu4");
}

// Existing Equations and BCV files: the LHS of the first step is read from
// the Equations file, whose variable count must be the model's; the
// right-hand side comes from its shocked column, not from what CUMCOL held.
TEST_F(StepSolve, FirstStepReadsItsLhsFromTheEquationsFile) {
  prepare(5, system5());
  s.USOEBC = 1;
  equations_file(system5());
  rhs(7.0f);
  ZVSIM(s, st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_EQ(eqnz, 11);  // the 12 entries, (1, 1) twice summed into one
  EXPECT_EQ(s.NLCOL, 6);
  EXPECT_TRUE(contains(text(), "in the left hand side matrix is 11.)")) << text();
  expect_solves(system5(), 1.0f);
  // A file of another model: two variables where the run has three.
  st = StepSolveState{};
  step_words::reset_step_words();
  prepare(5, system5());
  s.USOEBC = 1;
  equations_file(system5());
  s.NUMCVC = 3;
  ZVSIM(s, st, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 130") << text();
}

// The first step of a pass reads the shock values of the run ("SHCI" in
// the accurate run of a complementarity simulation); a Newton correction
// alone reads none; another count than the closure's is a read error.
TEST_F(StepSolve, FirstStepOfAPassReadsTheShocksFromTheShockWorkFile) {
  struct Case {
    int32_t accurate;
    char nwtype;
    int32_t tshock;
    std::vector<float> want;
    const char* error;
  };
  const std::vector<Case> cases = {
      {0, 'u', 2, {0.5f, 1.5f, 0, 0}, ""},
      {1, 'c', 3, {7, 8, 1, 0}, ""},  // the Newton term in $del_Newton's slot
      {0, 'n', 2, {0, 0, 0, 0}, ""},
      {0, 'u', 3, {0.5f, 1.5f, 0, 0}, "E--READ ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nwtype);
    st = StepSolveState{};
    step_words::reset_step_words();
    prepare(5, system5());
    shock_file({{"SHOC", {0.5f, 1.5f}}, {"SHCI", {7, 8, 9}}});
    shcounts[2] = c.tshock - 2;
    CPRUNW::CPVRSL = c.accurate;
    s.NWTYPE = c.nwtype;
    s.TSHOCK = c.tshock;
    rhs(1.0f);
    screen.out.clear();
    err.blank_out();
    ZVSIM(s, st, err);
    EXPECT_EQ(err.trimmed(), c.error) << text();
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(shock(i), c.want[static_cast<size_t>(i - 1)]) << i;
    if (*c.error != 0) {
      EXPECT_TRUE(contains(text(), "error during read from unit SWKUN")) << text();
    }
  }
  CPRUNW::reset();
}

// Later steps with RDCLOS: the closure, the pivot threshold and the
// pointer blocks are read back from the shock work file; a closure of
// another number of variables fails its assertion.
TEST_F(StepSolve, LaterStepRereadsTheClosureFromTheShockWorkFile) {
  for (int32_t numcvc : {1, 2}) {
    SCOPED_TRACE(numcvc);
    st = StepSolveState{};
    step_words::reset_step_words();
    prepare(5, system5());
    const int32_t u = record_file("closure.swk");
    CharArray names{15, {1}};
    names(1).assign("x");
    const int32_t size[1] = {5}, zero[1] = {0}, all[1] = {5}, two[1] = {2}, list[2] = {2, 4};
    const int32_t none[1] = {0};
    WREN4(u, "TINY", 1, "an identifier", 1, names, Arr<const int32_t>(size, 1),
          Arr<const int32_t>(zero, 1), Arr<const int32_t>(all, 1), 1, 0,
          Arr<const int32_t>(none, 1), 0, Arr<const int32_t>(none, 1), 8000, 30000, err);
    const float u_value = 0.25f;
    ASSERT_EQ(records::write(u, "UVAL", 4), 0);
    ASSERT_EQ(records::write(u, {{"    ", 4}, {&u_value, 4}}), 0);
    WRPTR(u, "SHCK", "    ", 8000, 1, 1, Arr<const int32_t>(two, 1), 2, 2,
          Arr<const int32_t>(list, 2), err);
    WRPTR(u, "CMND", "    ", 8000, 1, 1, Arr<const int32_t>(all, 1), 0, 1,
          Arr<const int32_t>(none, 1), err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    CharArray rnames{15, {2}};
    Array<int32_t> rsizes{{2}}, exoc{{2}}, endc{{2}}, exol{{10}}, endl{{10}}, shkc{{2}}, shkl{{10}},
        cndc{{2}}, cndl{{10}};
    int32_t exoT = -1, endT = -1, shkT = -1, cndT = -1;
    float U = 0.0f;
    ClosureReread& r = s.reread;
    r.RDCLOS = 1;
    r.MMCOMP = 5;
    r.MMLIST = 10;
    r.names = &rnames;
    r.sizes = rsizes.view();
    r.exocounts = exoc.view();
    r.endcounts = endc.view();
    r.exolist = exol.view();
    r.endlist = endl.view();
    r.exoT = &exoT;
    r.endT = &endT;
    r.U = &U;
    r.shkcounts = shkc.view();
    r.shklist = shkl.view();
    r.shkT = &shkT;
    r.cndcounts = cndc.view();
    r.cndlist = cndl.view();
    r.cndT = &cndT;
    s.shock_unit = u;
    s.NUMCVC = numcvc;
    s.ISTEP = s.d.ctx.step = 2;
    s.d.ctx.reuse_on = 0;
    rhs(1.0f);
    ZVSIM(s, st, err);
    if (numcvc == 2) {
      EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 210") << text();
      err.blank_out();
      continue;
    }
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();  // no previous sum: the variation warning
    EXPECT_EQ(U, 0.25f);
    EXPECT_EQ(rsizes(1), 5);
    EXPECT_EQ(endc(1), 5);
    EXPECT_EQ(shkT, 2);
    EXPECT_EQ(shkl(2), 4);
    EXPECT_EQ(cndc(1), 5);
    expect_solves(system5(), 1.0f);
    err.blank_out();
  }
}

TEST_F(StepSolve, DebugOption101WritesAModelLhFileTheSolutionSatisfies) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    std::remove("model.lh");
    prepare(5, system5(), use48);
    DEBG(101) = 1;
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(DEBG(101), 0);
    std::ifstream in("model.lh", std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t n = 0, nz = 0;
    std::memcpy(&n, b.data(), 4);
    std::memcpy(&nz, b.data() + 4, 4);
    ASSERT_EQ(n, 5);
    ASSERT_EQ(b.size(), static_cast<size_t>(8 + 12 * nz + 8 * n));
    auto f32 = [&](size_t p) { float v; std::memcpy(&v, b.data() + p, 4); return v; };
    auto i32 = [&](size_t p) { int32_t v; std::memcpy(&v, b.data() + p, 4); return v; };
    const size_t rpos = 8 + 4 * static_cast<size_t>(nz), cpos = rpos + 4 * static_cast<size_t>(nz),
                 bpos = cpos + 4 * static_cast<size_t>(nz), xpos = bpos + 4 * static_cast<size_t>(n);
    std::vector<double> r(6, 0.0);
    for (int32_t k = 0; k < nz; ++k)
      r[static_cast<size_t>(i32(rpos + 4 * k))] +=
          static_cast<double>(f32(8 + 4 * k)) * f32(xpos + 4 * (i32(cpos + 4 * k) - 1));
    for (int32_t i = 1; i <= 5; ++i) EXPECT_NEAR(r[static_cast<size_t>(i)], f32(bpos + 4 * (i - 1)), 1e-5);
    st = StepSolveState{};
    screen.out.clear();
  }
}

TEST_F(StepSolve, SavedLuFileIsTakenUpByALaterRunWithItsFamily) {
  for (int32_t saved48 : {1, 0}) {
    SCOPED_TRACE(saved48);
    std::vector<Entry> e = system5();
    e.erase(e.begin() + 10);  // distinct entries: the file keeps their count
    prepare(5, e, saved48);
    int32_t newlu = 1;
    s.newlu = &newlu;
    int32_t u = 0;
    KQUNIT("new", u, err);
    ASSERT_EQ(records::open(u, "saved.lu4", unitio::Access::create), 0);
    s.newlu_unit = u;
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_EQ(newlu, 0);
    EXPECT_TRUE(contains(text(), "New LU file is"));
    ErrText e2;
    KQUNIT("end", u, e2);
    // A later run with the default family.
    st = StepSolveState{};
    step_words::reset_step_words();
    prepare(5, e, 1);
    int32_t uselu = 1;
    s.USELU = &uselu;
    s.USOEBC = 1;
    equations_file(e);
    KQUNIT("new", s.oldlu, err);
    ASSERT_EQ(records::open(s.oldlu, "saved.lu4", unitio::Access::read), 0);
    screen.out.clear();
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_TRUE(contains(text(), "(Old LU decomposition read.)"));
    EXPECT_EQ(contains(text(), "(Will use MA28 routines since the LU file comes from MA28.)"),
              saved48 == 0);
    EXPECT_FALSE(contains(text(), "(Calculating the LU decomposition.)"));
    EXPECT_EQ(uselu, 0);
    EXPECT_EQ(s.d.USE48, saved48);
    expect_solves(e, 1.0f);
    KQUNIT("end", s.oldlu, e2);
    std::remove("saved.lu4");
    st = StepSolveState{};
    screen.out.clear();
  }
}

TEST_F(StepSolve, RedoneSubintervalReadsTheFirstDecompositionFromThePivotWorkFile) {
  for (int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    prepare(5, system5(), use48);
    s.d.autoacc = 1;  // the first step's values are kept for a redo
    rhs(1.0f);
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    // The redo: the store holds other things now; nothing is factorised.
    EQCOEF.fill(0.0f);
    EQROW.fill(0);
    EQCOL.fill(0);
    IKEEP1.fill(0);
    s.REDO1 = 1;
    s.NSBATT = 2;  // the second attempt of the subinterval
    equations_file(system5());  // the LHS was not kept: it is read again
    rhs(1.0f);
    screen.out.clear();
    ZVSIM(s, st, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << text();
    EXPECT_TRUE(contains(text(), " (Read LU decomposition from PWK file.)")) << text();
    EXPECT_EQ(contains(text(), " (Read LHS from PWK file.)"), use48 == 0);
    EXPECT_FALSE(contains(text(), "(Calculating the LU decomposition.)"));
    expect_solves(system5(), 1.0f);
    st = StepSolveState{};
    screen.out.clear();
  }
}

TEST_F(StepSolve, KeptMatrixLargerThanTheStoreIsAnInternalError) {
  prepare(5, system5());
  s.REDO1 = 1;
  s.NSBATT = 2;
  s.LHSEWK = 1;
  s.STRHNZ = 401;
  s.NLCOL = 5;
  s.lhs_work_unit = record_file("run.ewk");
  ZVSIM(s, st, err);
  EXPECT_EQ(err.trimmed(), "E-STRHNZ exceeds MMNZ");
}

}  // namespace
}  // namespace qm::solvetest
