// Pivot reuse between steps and the pivot work file: the reuse decision and
// remap, the analysis and its read-back, the rebuilding after a failed
// reuse, the MA28 decision and the comparison of two matrices.
#include "solve/pivot_reuse.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "linear_solve_fixture.hpp"
#include "solve/equation_store.hpp"
#include "solve/mc20a.hpp"
#include "solve/pivot_work_file.hpp"
#include "solve_fixture.hpp"
#include "sparse/ma48_factorise.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// The sparse store of one small system with everything a step's
// factorisation needs, and the step solve's reuse protocol over it.
class PivotReuse : public SolveTest {
 protected:
  static constexpr int32_t N = 5;
  int32_t cap = 200;
  Array<float> EQCOEF, CNTL{{5}}, RWORK{{N}}, SIMRW{{5 * N}}, ITREFR{{N}}, ITREFY{{N}}, ITRFAR{{N}},
      ERRS{{3}}, RHS{{N}};
  Array<int32_t> EQROW, EQCOL, COLPTR{{N + 1}}, IKEEP1, IW, ICNTL{{9}}, INFO{{20}}, DEBG{{200}};
  Array<double> ITRFDR{{N}};
  float RINFO = 0;
  int32_t NZ = 0, NZold = 0, NZ1 = 0;
  Text<4> lhsname = "????", pivname = "????";
  ReuseContext c;
  RowNames names;
  std::vector<std::string> notes;

  // In SetUp, after the scratch directory is entered: the pivot work file
  // must be the test's own, not one in the folder that parallel test
  // processes share.
  void SetUp() override {
    SolveTest::SetUp();
    step_words::reset_step_words();
    coretest::fixed_clock();
    KQRCONM::number(49) = KQDNO(3, 31, 2005);
    KQRCONM::number(50) = 2005;
    allocate(cap);
    IKEEP1.allocate({static_cast<int64_t>(ma48_keep_length_max(N, N, false))});
    IW.allocate({static_cast<int64_t>(ma48a_iw_length(N, N))});
    DEBG.fill(0);
    MA48I(CNTL.view(), ICNTL.view());
    c.unit = record_file("run.pwk");
    c.DEBG = DEBG.view();
  }
  ~PivotReuse() override { platform::reset_clock(); }

  // An existing record file on a unit of the pool (closed by the test).
  int32_t record_file_old(const std::string& name) {
    int32_t u = 0;
    ErrText e;
    KQUNIT("new", u, e);
    EXPECT_EQ(records::open(u, name, unitio::Access::read), 0) << name;
    olh_units_.push_back(u);
    return u;
  }
  std::vector<int32_t> olh_units_;
  void TearDown() override {
    for (int32_t u : olh_units_) records::close(u, true);
    SolveTest::TearDown();
  }

  void allocate(int32_t n) {
    cap = n;
    EQCOEF.allocate({n});
    EQROW.allocate({n});
    EQCOL.allocate({n});
  }
  LhsArrays store() {
    return {EQCOEF.view(), EQROW.view(), EQCOL.view(), COLPTR.view(), IKEEP1.view()};
  }

  // Sorts the first NZ entries by column as the step organiser does.
  void sort_store() {
    MC20A(N, NZ, EQCOEF.view(), EQROW.view(), COLPTR.view(), EQCOL.view(), 0);
    COLPTR(N + 1) = NZ + 1;
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) EQCOL(k) = j;
  }
  // Puts the entries in arrival order and sorts them.
  void assemble(const std::vector<Entry>& e) {
    NZ = static_cast<int32_t>(e.size());
    for (int32_t k = 1; k <= NZ; ++k) {
      EQROW(k) = std::get<0>(e[k - 1]);
      EQCOL(k) = std::get<1>(e[k - 1]);
      EQCOEF(k) = std::get<2>(e[k - 1]);
    }
    sort_store();
  }

  // The factorisation of one step as the step solve runs the protocol: the
  // reuse decision, the analysis or its read-back, MA48B (JOB 2 after a
  // remap), the rebuilding and a fresh analysis after a failed reuse, and
  // the pivot section after every fresh factorisation.
  void factorise_step(int32_t step, bool force_failure = false) {
    c.step = step;
    c.reuse_failed = 0;
    for (;;) {
      int32_t afresh = 1;
      ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
      AnalysisInputs in;
      in.afresh = afresh;
      AnalysisResult out;
      ZVSIM5(c, in, N, NZ, cap, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(),
             out, pivname, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
      const int32_t job = afresh == 0 ? 2 : 1;
      MA48B(N, N, NZ, job, cap, EQCOEF.view(), EQROW.view(), EQCOL.view(), IKEEP1.view(),
            CNTL.view(), ICNTL.view(), RWORK.view(), IW.view(), INFO.view(), RINFO);
      if (job == 2 && (INFO(1) != 0 || force_failure)) {
        force_failure = false;
        notes.push_back("failed reuse");
        rebuild_after_failed_reuse(N, NZ, store(), err);
        ASSERT_FALSE(isfatal(err)) << err.trimmed() << text();
        c.reuse_failed = 1;
        continue;
      }
      ASSERT_EQ(INFO(1), 0);
      notes.push_back(job == 2 ? "reused" : "analysed");
      if (job == 1) {
        pwk::position_after(c.unit, step == 1 ? "PIV1" : "PIV2", "TEST", err);
        pwk::write_ma48_pivots(c.unit, N, INFO(4), NZ, EQROW.view(), EQCOL.view(), IKEEP1.view(),
                               "TEST", err);
        if (step == 1) pwk::write_header(c.unit, "LH2 ", "TEST", err);
        ASSERT_FALSE(isfatal(err)) << err.trimmed();
        pivname = step == 1 ? "PIV1" : "PIV2";
      }
      return;
    }
  }

  // Solves A x = b with the factors and the kept copy at the front.
  std::vector<float> solve(const std::vector<float>& b) {
    SolveFactors f;
    f.N = N;
    f.NZLHS = NZ;
    f.EQCOEF = EQCOEF.view();
    f.EQCOL = EQCOL.view();
    f.EQROWL = EQROW.view();
    f.IKEEP1 = IKEEP1.view();
    f.MMNZ48 = cap;
    f.IWW = IW.view();
    f.CNTL = CNTL.view();
    f.ICNTL = ICNTL.view();
    f.ERRS = ERRS.view();
    f.INFO = INFO.view();
    f.DEBG = DEBG.view();
    SolveWork w{ITREFR.view(), SIMRW.view(), ITREFY.view(), ITRFDR.view(), ITRFAR.view()};
    std::vector<float> x(N);
    std::vector<float> bb = b;
    M4828I(f, w, Arr<float>(bb.data(), N), Arr<float>(x.data(), N), "Cumulative solution", err);
    return x;
  }

  // The header records of the pivot work file from its start, and "#n" for
  // a blocked array of n values.
  std::vector<std::string> layout() {
    records::rewind(c.unit);
    std::vector<std::string> v;
    for (const std::string& r : testsupport::remaining_records(c.unit)) {
      if (r.size() == 4) {
        v.push_back(r);
        continue;
      }
      int32_t tocome = 0, total = 0;
      std::memcpy(&tocome, r.data() + 4, 4);
      std::memcpy(&total, r.data() + 8, 4);
      if (tocome == 1) v.push_back("#" + std::to_string(total));
    }
    return v;
  }
};

// Lower bidiagonal with a 2 by 2 block at rows/columns 4 and 5, and the
// entry (1,1) delivered twice (two submatrices of one equation).
std::vector<Entry> system(float scale) {
  return {{1, 1, 1.0f * scale}, {2, 1, 0.5f},         {2, 2, 2.0f}, {3, 2, -1.0f},
          {3, 3, 3.0f},         {4, 3, 1.0f},         {4, 4, 4.0f}, {4, 5, 1.0f},
          {5, 4, 1.0f},         {5, 5, 5.0f * scale}, {1, 1, 1.5f}};
}

void expect_solves(const std::vector<Entry>& e, const std::vector<float>& x,
                   const std::vector<float>& b) {
  const std::vector<double> ax = product(5, e, x.data());
  for (int32_t i = 1; i <= 5; ++i) EXPECT_NEAR(ax[i], b[i - 1], 1e-5) << i;
}

TEST_F(PivotReuse, DuplicatedEntryIsAnalysedReusedRebuiltAndSolved) {
  // The equations arrive through ZVANZ2; (1,1) comes in two rows' calls.
  Step st(N, N, 0);
  st.ctx.keep_zeros = true;
  EquationStore es{cap, EQCOEF.view(), EQROW.view(), EQCOL.view(), 0};
  const std::vector<float> b = {1, 2, 3, 4, 5};
  for (int32_t step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    const std::vector<Entry> e = system(1.0f + static_cast<float>(step));
    int32_t eqnz = 0, lhs = 0, shocks = 0, recs = 0;
    for (const Entry& t : e) {
      float v = std::get<2>(t);
      int32_t col = std::get<1>(t), nbuf = 1;
      ZVANZ2(1, nbuf, std::get<0>(t), Arr<float>(&v, 1), Arr<int32_t>(&col, 1), es, 0, 0, eqnz, lhs,
             st.ctx, shocks, recs, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
    }
    NZ = eqnz;
    ASSERT_EQ(NZ, 11);
    sort_store();
    // At step 3 the factorisation with the reused pivots is taken as failed
    // (as MA48B's -7 would be), so the entries are rebuilt and analysed.
    factorise_step(step, step == 3);
    if (HasFatalFailure()) return;
    const std::vector<float> x = solve(b);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    expect_solves(e, x, b);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"analysed", "reused", "failed reuse", "analysed"}));
  // The rebuilt matrix holds the duplicated entry once.
  EXPECT_EQ(NZ, 10);
  EXPECT_EQ(NZold, 10);
  EXPECT_EQ(NZ1, 11);
  EXPECT_EQ(step_words::LHSSNG, 0);
}

TEST_F(PivotReuse, RecordsOfThePivotWorkFileStandInTheirOrder) {
  assemble(system(1.0f));
  factorise_step(1);
  const int32_t keeplen = 6 * N + 2 + 3 * IKEEP1(6 * N + 5);
  std::vector<std::string> want = {"LH1 ", "#11",
                                   "#5",   "PIV1",
                                   "MA48", "#" + std::to_string(INFO(4)),
                                   "#11",  "#" + std::to_string(keeplen),
                                   "LH2 "};
  EXPECT_EQ(layout(), want);
  // A fresh analysis at step 3 (one entry more) writes the LH2 and PIV2
  // sections behind the step-1 data; step 4 reuses them.
  std::vector<Entry> more = system(1.0f);
  more.emplace_back(1, 5, 0.25f);
  assemble(more);
  factorise_step(3);
  EXPECT_TRUE(contains(text(), "(Unable to reuse pivots - more LHS entries this time)"));
  std::vector<std::string> l = layout();
  ASSERT_EQ(l.size(), want.size() + 7);
  EXPECT_EQ(l[9], "#12");
  EXPECT_EQ(l[11], "PIV2");
  EXPECT_EQ(l[12], "MA48");
  EXPECT_EQ(lhsname.str(), "LH2 ");
  EXPECT_EQ(pivname.str(), "PIV2");
  assemble(more);
  factorise_step(4);
  EXPECT_EQ(notes.back(), "reused");
  // Step 1 of a later subinterval rewrites the step-1 section in place: the
  // later sections are gone.
  c.subinterval = 2;
  c.pass = 1;
  assemble(system(1.0f));
  factorise_step(1);
  EXPECT_EQ(layout(), want);
  records::rewind(c.unit);
  bool found = true;
  Text<4> work;
  PSFILS(c.unit, "PIV2", work, found, err);
  EXPECT_FALSE(found);
}

TEST_F(PivotReuse, RefusalsOfReuseAndTheRemapOfFewerEntries) {
  assemble(system(1.0f));
  factorise_step(1);
  ASSERT_EQ(NZold, 11);

  // One entry in a new position: the arrays come back exactly.
  std::vector<Entry> moved = system(1.0f);
  moved.back() = {1, 3, 1.5f};
  assemble(moved);
  std::vector<float> a0(EQCOEF.data(), EQCOEF.data() + NZ);
  std::vector<int32_t> r0(EQROW.data(), EQROW.data() + NZ), c0(COLPTR.data(), COLPTR.data() + N);
  int32_t afresh = 0;
  c.step = 2;
  ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
  EXPECT_EQ(afresh, 1);
  EXPECT_TRUE(contains(text(), "(Unable to reuse pivots - one entry in new position)"));
  EXPECT_EQ(std::vector<float>(EQCOEF.data(), EQCOEF.data() + 11), a0);
  EXPECT_EQ(std::vector<int32_t>(EQROW.data(), EQROW.data() + 11), r0);
  EXPECT_EQ(std::vector<int32_t>(COLPTR.data(), COLPTR.data() + N), c0);
  EXPECT_EQ(lhsname.str(), "LH2 ");

  // Fewer entries (no duplicate, (3,2) left out): remapped onto the LH2
  // structure just written; unreached positions hold 0.
  std::vector<Entry> fewer = system(1.0f);
  fewer.pop_back();
  fewer.erase(fewer.begin() + 3);
  assemble(fewer);
  afresh = 1;
  c.step = 3;
  ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
  EXPECT_EQ(afresh, 0);
  EXPECT_EQ(NZ, 11);
  int32_t zeros = 0;
  float sum11 = 0;
  for (int32_t k = 1; k <= NZ; ++k) {
    zeros += EQCOEF(k) == 0.0f;
    if (EQROW(k) == 1 && k < COLPTR(2)) sum11 += EQCOEF(k);
  }
  EXPECT_EQ(zeros, 2);  // (3,2) and (1,3), the moved entry's position
  EXPECT_EQ(sum11, 1.0f);

  // 2 NZold above MMNZ (no room to rebuild the analysed matrix after a
  // failed reuse) refuses reuse although NZold + NZ < MMNZ.
  screen.out.clear();
  allocate(21);
  assemble(fewer);
  NZold = 11;
  ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
  EXPECT_EQ(afresh, 1);
  EXPECT_TRUE(contains(text(), "(Unable to reuse pivots - MMNZ too small)"));

  // NZold + NZ equal to MMNZ refuses reuse.
  screen.out.clear();
  allocate(22);
  assemble(system(1.0f));
  NZold = 11;
  ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
  EXPECT_EQ(afresh, 1);
  EXPECT_TRUE(contains(text(), "(Unable to reuse pivots - MMNZ too small)"));
}

TEST_F(PivotReuse, NoReuseAtStepTwoAfterAnLuFileNorInARedo) {
  assemble(system(1.0f));
  factorise_step(1);
  for (int32_t k = 0; k < 2; ++k) {
    ReuseContext x = c;
    x.step = 2;
    if (k == 0) x.lu_from_file = 1;
    if (k == 1) x.not_a_redo = 0;
    assemble(system(2.0f));
    int32_t afresh = 0;
    ZVSIM3(x, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
    EXPECT_EQ(afresh, 1);
    EXPECT_FALSE(contains(text(), "Unable to reuse"));
  }
}

TEST_F(PivotReuse, KeepRecordTooShortIsAnN1Problem) {
  assemble(system(1.0f));
  factorise_step(1);
  // Rewrite the PIV1 section with a KEEP of 6N + 4 integers.
  pwk::position_after(c.unit, "PIV1", "TEST", err);
  pwk::write_header(c.unit, "MA48", "TEST", err);
  WR1I1B(c.unit, cap, EQROW.data(), 1, 10, 8000, "    ", err);
  WR1I1B(c.unit, cap, EQCOL.data(), 1, 11, 8000, "    ", err);
  WR1I1B(c.unit, static_cast<int32_t>(IKEEP1.size()), IKEEP1.data(), 1, 6 * N + 4, 8000, "    ",
         err);
  ASSERT_TRUE(err.blank());
  AnalysisInputs in;
  in.afresh = 0;
  AnalysisResult out;
  ZVSIM5(c, in, N, 11, cap, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         pivname, err);
  EXPECT_EQ(err.trimmed(), "E-N1 problem");
  EXPECT_TRUE(contains(text(), "internal program error"));
}

TEST_F(PivotReuse, WrongFamilyRecordIsAnInternalError) {
  assemble(system(1.0f));
  factorise_step(1);
  AnalysisInputs in;
  in.afresh = 0;
  AnalysisResult out;
  ZVSIM5(c, in, N, 11, cap, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         pivname, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(out.cols_read, 11);
  // The LH1 section's "PIV1" header is followed by "MA48"; LH1 itself is
  // followed by an array, which is no family record.
  pwk::position_after(c.unit, "LH2 ", "TEST", err);
  pwk::write_header(c.unit, "PIV2", "TEST", err);
  pwk::write_header(c.unit, "MA28", "TEST", err);
  ZVSIM5(c, in, N, 11, cap, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         Text<4>("PIV2"), err);
  EXPECT_EQ(err.trimmed(), "E-THEAD should be MA48");
}

TEST_F(PivotReuse, AnalysisStoreTooSmallAsksForARedoOrExplainsItself) {
  allocate(12);
  assemble(system(1.0f));
  AnalysisInputs in;
  AnalysisResult out;
  ZVSIM5(c, in, N, NZ, 12, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         pivname, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(out.storage_small, 1);
  EXPECT_EQ(out.stop_now, 1);
  EXPECT_GT(out.NWMNZ, 12);
  EXPECT_EQ(step_words::MINNZ, out.NWMNZ);
  in.redo_allowed = 0;
  assemble(system(1.0f));
  ZVSIM5(c, in, N, NZ, 12, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         pivname, err);
  EXPECT_EQ(err.trimmed(), "E-Must increase MMNZ1 declared in subroutine SSEQB and/or MMNZ");
}

TEST_F(PivotReuse, StructurallySingularAnalysisSetsTheSingularFlag) {
  assemble({{1, 1, 1.0f}, {2, 1, 1.0f}, {3, 3, 1.0f}, {4, 4, 1.0f}, {5, 5, 1.0f}, {5, 1, 2.0f}});
  AnalysisInputs in;
  AnalysisResult out;
  ZVSIM5(c, in, N, NZ, cap, store(), CNTL.view(), RINFO, ICNTL.view(), INFO.view(), IW.view(), out,
         pivname, err);
  EXPECT_EQ(err.trimmed(), "E-LHS structurally singular");
  EXPECT_EQ(step_words::LHSSNG, 1);
  EXPECT_TRUE(contains(text(), "   (Structural rank is 4.)"));
}

TEST_F(PivotReuse, Ma28RefactorisesOnlyWithAKeptCopyAboveTheFactors) {
  // A PIV1 section of the MA28 family: LUPOS(1) = 3, 20 column numbers.
  records::rewind(c.unit);
  pwk::write_header(c.unit, "PIV1", "TEST", err);
  pwk::write_header(c.unit, "MA28", "TEST", err);
  pwk::write_count(c.unit, 3, "TEST", err);
  std::vector<int32_t> cols(20, 1);
  WR1I1B(c.unit, 20, cols.data(), 1, 20, 8000, "    ", err);
  ASSERT_TRUE(err.blank());
  int32_t lupos[2] = {0, 0}, last = 0, afresh = 0;
  c.step = 2;
  struct Case {
    int32_t lhscst, afresh;
  };
  for (const Case k : {Case{21, 0}, Case{20, 1}, Case{cap + 1, 1}}) {
    ZVSIM4(c, k.lhscst, cap, afresh, Arr<int32_t>(lupos, 2), last, "PIV1", err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(afresh, k.afresh) << k.lhscst;
    EXPECT_EQ(lupos[0], 3);
    EXPECT_EQ(last, 20);
  }
  c.step = 1;
  ZVSIM4(c, 21, cap, afresh, Arr<int32_t>(lupos, 2), last, "PIV1", err);
  EXPECT_EQ(afresh, 1);
  // A MA48 section where MA28 is expected.
  records::rewind(c.unit);
  pwk::write_header(c.unit, "PIV1", "TEST", err);
  pwk::write_header(c.unit, "MA48", "TEST", err);
  c.step = 2;
  ZVSIM4(c, 21, cap, afresh, Arr<int32_t>(lupos, 2), last, "PIV1", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 928");
}

TEST_F(PivotReuse, ComparisonIgnoresZerosOfTheFirstMatrixAndComparesValuesExactly) {
  std::vector<float> a1 = {1, 0, 2}, a2 = {1, 2};
  std::vector<int32_t> r1 = {1, 2, 2}, p1 = {1, 3}, r2 = {1, 2}, p2 = {1, 2};
  ZVCSP(2, 3, Arr<float>(a1.data(), 3), Arr<int32_t>(r1.data(), 3), Arr<int32_t>(p1.data(), 2), 2,
        Arr<float>(a2.data(), 2), Arr<int32_t>(r2.data(), 2), Arr<int32_t>(p2.data(), 2), err);
  EXPECT_TRUE(err.blank()) << text();
  a2[1] = 2.0000002f;
  ZVCSP(2, 3, Arr<float>(a1.data(), 3), Arr<int32_t>(r1.data(), 3), Arr<int32_t>(p1.data(), 2), 2,
        Arr<float>(a2.data(), 2), Arr<int32_t>(r2.data(), 2), Arr<int32_t>(p2.data(), 2), err);
  EXPECT_EQ(err.trimmed(), "E-Matrices not equal");
  EXPECT_TRUE(contains(text(), " Entry number 3 in matrix 1 is not in matrix 2."));
  EXPECT_TRUE(contains(text(), " This entry is in row 2 and column 2 of matrix 1."));
  err = " ";
  ZVCSP(2, 1, Arr<float>(a1.data(), 3), Arr<int32_t>(r1.data(), 3), Arr<int32_t>(p1.data(), 2), 2,
        Arr<float>(a2.data(), 2), Arr<int32_t>(r2.data(), 2), Arr<int32_t>(p2.data(), 2), err);
  EXPECT_EQ(err.trimmed(), "E-NZ problem");
}

TEST_F(PivotReuse, Ma48DecompositionWithValuesAndScaleFactorsReadsBackBitForBit) {
  assemble(system(1.0f));
  factorise_step(1);
  const int32_t NF = INFO(4);
  std::vector<float> rs = {1, 2, 0.5f, 4, 0.25f}, cs = {3, 1, 1, 0.5f, 2};
  pwk::SectionExtras x{true, true, Arr<float>(rs.data(), N), Arr<float>(cs.data(), N)};
  pwk::position_after(c.unit, "PIV1", "TEST", err);
  pwk::write_ma48_section(c.unit, N, NF, NZ, EQCOEF.view(), EQROW.view(), EQCOL.view(),
                          IKEEP1.view(), x, "TEST", err);
  pwk::write_header(c.unit, "LH2 ", "TEST", err);
  ASSERT_TRUE(err.blank());
  Array<float> a2({cap});
  Array<int32_t> r2({cap}), c2({cap}), k2({IKEEP1.size()});
  std::vector<float> rs2(N), cs2(N);
  pwk::SectionExtras y{true, true, Arr<float>(rs2.data(), N), Arr<float>(cs2.data(), N)};
  int32_t nf = 0;
  pwk::read_ma48_section(c.unit, "PIV1", N, NZ, a2.view(), r2.view(), c2.view(), k2.view(), y, nf,
                         "TEST", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(nf, NF);
  EXPECT_EQ(std::memcmp(a2.data(), EQCOEF.data(), 4 * static_cast<size_t>(NF)), 0);
  EXPECT_EQ(std::memcmp(r2.data(), EQROW.data(), 4 * static_cast<size_t>(NF)), 0);
  EXPECT_EQ(std::memcmp(c2.data(), EQCOL.data(), 4 * static_cast<size_t>(NZ)), 0);
  const int32_t kl = 6 * N + 2 + 3 * IKEEP1(6 * N + 5);
  EXPECT_EQ(std::memcmp(k2.data(), IKEEP1.data(), 4 * static_cast<size_t>(kl)), 0);
  EXPECT_EQ(rs2, rs);
  EXPECT_EQ(cs2, cs);
  // An entry map of another count than the step's is an assertion failure.
  pwk::SectionExtras none;
  pwk::read_ma48_section(c.unit, "PIV1", N, NZ + 1, a2.view(), r2.view(), c2.view(), k2.view(),
                         none, nf, "TEST", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 843");
}

TEST_F(PivotReuse, Ma28SectionWithTheKeptCopyReadsBackAndRefusesBadPositions) {
  const int32_t n = 12;
  const std::vector<Entry> e = test_matrix(n);
  // Factors in front, copy of the LHS at the top (positions MMNZ1 - K + 1 on).
  std::vector<float> a(400, 0.0f);
  std::vector<int32_t> icn(400, 0), irn(400, 0), ikeep(5 * n), iw(8 * n);
  std::vector<float> w(n);
  const int32_t nz = static_cast<int32_t>(e.size()), licn = 400 - nz;
  for (int32_t k = 0; k < nz; ++k) {
    const auto& [r, col, v] = e[static_cast<size_t>(k)];
    a[static_cast<size_t>(k)] = a[static_cast<size_t>(licn + k)] = v;
    irn[static_cast<size_t>(k)] = irn[static_cast<size_t>(licn + k)] = r;
    icn[static_cast<size_t>(k)] = icn[static_cast<size_t>(licn + k)] = col;
  }
  int32_t iflag = 0;
  MA28AX(n, nz, Arr<float>(a.data(), licn), licn, Arr<int32_t>(irn.data(), licn), licn,
         Arr<int32_t>(icn.data(), licn), 0.1f, Arr<int32_t>(ikeep.data(), 5 * n),
         Arr<int32_t>(iw.data(), 8 * n), Arr<float>(w.data(), n), iflag, err);
  ASSERT_EQ(iflag, 0);
  int32_t lupos[2] = {MA28LU::LUPOS(1), MA28LU::LUPOS(2)};
  pwk::SectionExtras x;
  x.values = true;
  records::rewind(c.unit);
  pwk::write_header(c.unit, "PIV1", "TEST", err);
  pwk::write_ma28_section(c.unit, n, Arr<int32_t>(lupos, 2), Arr<float>(a.data(), 400),
                          Arr<int32_t>(icn.data(), 400), Arr<int32_t>(irn.data(), 400),
                          Arr<int32_t>(ikeep.data(), 5 * n), x, nz, "TEST", err);
  pwk::write_header(c.unit, "PIV2", "TEST", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<float> a2(400, 0.0f);
  std::vector<int32_t> icn2(400, 0), irn2(400, 0), ikeep2(5 * n);
  int32_t lupos2[2] = {0, 0}, K = 0;
  pwk::read_ma28_section(c.unit, "PIV1", n, Arr<int32_t>(lupos2, 2), Arr<float>(a2.data(), 400),
                         Arr<int32_t>(icn2.data(), 400), Arr<int32_t>(irn2.data(), 400),
                         Arr<int32_t>(ikeep2.data(), 5 * n), x, true, K, "TEST", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(K, nz);
  EXPECT_EQ(lupos2[0], lupos[0]);
  EXPECT_EQ(lupos2[1], lupos[1]);
  EXPECT_EQ(ikeep2, ikeep);
  for (int32_t k = 0; k < lupos[1]; ++k) {
    EXPECT_EQ(a2[static_cast<size_t>(k)], a[static_cast<size_t>(k)]);
    EXPECT_EQ(icn2[static_cast<size_t>(k)], icn[static_cast<size_t>(k)]);
  }
  for (int32_t k = licn; k < 400; ++k) {
    EXPECT_EQ(a2[static_cast<size_t>(k)], a[static_cast<size_t>(k)]);
    EXPECT_EQ(icn2[static_cast<size_t>(k)], icn[static_cast<size_t>(k)]);
    EXPECT_EQ(irn2[static_cast<size_t>(k)], irn[static_cast<size_t>(k)]);
  }
  // A count record that puts the factors' first position behind their last.
  records::rewind(c.unit);
  pwk::write_header(c.unit, "PIV1", "TEST", err);
  lupos[0] = lupos[1] + 1;
  pwk::write_ma28_section(c.unit, n, Arr<int32_t>(lupos, 2), Arr<float>(a.data(), 400),
                          Arr<int32_t>(icn.data(), 400), Arr<int32_t>(irn.data(), 400),
                          Arr<int32_t>(ikeep.data(), 5 * n), x, 0, "TEST", err);
  pwk::read_ma28_section(c.unit, "PIV1", n, Arr<int32_t>(lupos2, 2), Arr<float>(a2.data(), 400),
                         Arr<int32_t>(icn2.data(), 400), Arr<int32_t>(irn2.data(), 400),
                         Arr<int32_t>(ikeep2.data(), 5 * n), x, false, K, "TEST", err);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(contains(text(), "(Pivot work file section 'PIV1' does not hold what it should.)"));
}

TEST_F(PivotReuse, RebuildingFindsAPositionWithoutAColumn) {
  // Order 1 with two stored positions, of which KEEP covers only the first.
  int32_t keep[11] = {1, 1, 0, 0, 1, 2, 3, 3, 0, 0, 1};
  int32_t rows[4] = {1, 1, 0, 0}, cols[2] = {0, 0};
  int32_t ne = 2;
  ZVOLHS(ne, 1, Arr<int32_t>(rows, 4), Arr<int32_t>(cols, 2), Arr<int32_t>(keep, 11), err);
  EXPECT_EQ(err.trimmed(), "E-EQCOL problem");
  EXPECT_TRUE(contains(text(), " (EQCOL(2) is not positive.)"));
  EXPECT_EQ(cols[0], 1);
}

TEST_F(PivotReuse, OldLhsCheckFileHoldsTheRemappedMatrix) {
  assemble(system(1.0f));
  factorise_step(1);
  DEBG(54) = 1;
  assemble(system(2.0f));
  int32_t afresh = 1;
  c.step = 2;
  ZVSIM3(c, N, NZ, NZold, NZ1, store(), afresh, lhsname, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(afresh, 0);
  // Three blocked arrays, no header: the new values (11), their rows (11)
  // and their column pointers (5).
  const int32_t u = record_file_old("zvxxx.olh");
  std::vector<size_t> sizes;
  for (const std::string& r : testsupport::remaining_records(u)) sizes.push_back(r.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{16 + 44, 16 + 44, 16 + 20}));
}

}  // namespace
}  // namespace qm::solvetest
