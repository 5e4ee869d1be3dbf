// The failure flags of the sparse routines, the residual checks, the
// refinement, the solve of the right-hand sides and the end-of-run reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "linear_solve_fixture.hpp"
#include "solve/equation_reports.hpp"
#include "solve/failure_flags.hpp"
#include "solve/residual_checks.hpp"
#include "sparse/ma48_solve.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// --- FXIFLG -------------------------------------------------------------------

struct FlagCase {
  // One row of the table: the arguments for FXIFLG, then what it must leave in err, in the output
  // and in the singularity word.
  const char* caller;
  const char* routine;
  // The MA28 rows carry their result in iflag and the MA48 rows in info1, which the test stores as
  // INFO(1); the other one is 0.
  int32_t iflag, info1;
  const char* calctp;
  // value1 and value2 are the present sizes of the two storage parameters; need1 and need2 are the
  // sizes wanted, which the MA48 rows leave at 0 because those come from INFO.
  int32_t value1, value2, need1, need2;
  const char* code;
  // Fragments that must appear, and fragments that must not. The second list catches advice meant
  // for another caller or routine.
  std::vector<std::string> printed, absent;
  int32_t singular;
};

class FailureFlags : public LinearSolveTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FailureFlags, ExplainsTheFlagAndSetsTheCode) {
  const FlagCase& c = GetParam();
  int32_t info[20] = {};
  // INFO(1) is element 0 here. The other slots get numbers that differ from each other, so a
  // number in the printed text shows which slot was read: 950 for MA48B, 900 for MA48A, 7 and 6
  // for the two ranks.
  info[0] = c.info1;
  info[2] = 900;  // storage the analysis needs
  info[3] = 950;  // storage the factorisation needs
  info[4] = 7;    // numerical rank
  info[9] = 6;    // structural rank
  FXIFLG(c.caller, c.routine, c.iflag, Arr<int32_t>(info, 20), c.calctp, c.value1,
         "MMNZ1 declared in subroutine SSEQB", c.value2, "MMNZ declared in subroutine SSEQB",
         c.need1, c.need2, err);
  EXPECT_EQ(err.trimmed(), c.code);
  for (const std::string& p : c.printed) EXPECT_TRUE(contains(text(), p)) << p << "\n" << text();
  for (const std::string& p : c.absent) EXPECT_FALSE(contains(text(), p)) << p;
  // The fixture resets the step words before each test, so a 0 here means that FXIFLG left the
  // word alone or cleared it, and a 1 must come from this call.
  EXPECT_EQ(step_words::LHSSNG, c.singular);
}

// The expected text breaks off in mid-word after 70 characters, where the stored error text ends;
// the full name of the second parameter does not fit.
const char* kMustBoth = "E-Must increase MMNZ1 declared in subroutine SSEQB and/or MMNZ declare";

// The rows cover singular matrices, lack of storage, other flags, MA48C, flag 0 and unknown
// arguments. In the storage rows a size is suggested only when the need exceeds the present value.
// With sizes 500 and 400, needs of 300 and 200 print no advice at all, while needs of 300 and 600
// ask for a change from 400 to 600 and never mention 300. The code in err names both parameters in
// either case.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureFlags,
    ::testing::Values(
        FlagCase{"zv",
                 "ma48a",
                 0,
                 -4,
                 "m",
                 10,
                 10,
                 0,
                 0,
                 "E-LHS structurally singular",
                 {"  %% Left-hand-side matrix is STRUCTURALLY singular.",
                  "   This indicates that either the exogenous/endogenous split is not",
                  "    appropriate or else there is an error in the model implementation.",
                  "   (Structural rank is 6.)", "(ERROR RETURN FROM ROUTINE: FXIFLG)"},
                 {},
                 1},
        FlagCase{"zv",
                 "ma28a",
                 -1,
                 0,
                 "m",
                 10,
                 10,
                 0,
                 0,
                 "E-LHS structurally singular",
                 {"STRUCTURALLY singular."},
                 {"Structural rank"},
                 1},
        FlagCase{"zv",
                 "ma48b",
                 0,
                 2,
                 "m",
                 10,
                 10,
                 0,
                 0,
                 "E-LHS numerically singular",
                 {"  %% Left-hand-side matrix is NUMERICALLY singular.",
                  "  (Numerical rank seems to be 7.)"},
                 {},
                 1},
        FlagCase{"zv",
                 "ma48b",
                 0,
                 -3,
                 "m",
                 500,
                 400,
                 0,
                 0,
                 "E-Must increase MMNZ1 declared in subroutine SSEQB",
                 {"    (INFO(1) returned from MA48B has the value -3.)",
                  "  The parameters MMNZ declared in subroutine SSEQB and\n MMNZ1 declared in",
                  "must be increased from their present value to 950.",
                  "  (Increasing to this value will ensure completion of the LU decomposition",
                  "You should edit this ZEPLA-generated program to make this change or",
                  "  In either case you must then recompile and relink"},
                 {},
                 0},
        FlagCase{"jv",
                 "ma28a",
                 -5,
                 0,
                 "1",
                 500,
                 400,
                 800,
                 0,
                 "E-Must increase MMNZ1 declared in subroutine SSEQB",
                 {"    (IFLAG returned from MA28A has the value -5.)",
                  "   from its present value of 500 to 800."},
                 {"Increasing to this value", "ZEPLA"},
                 0},
        FlagCase{"zv",
                 "ma28a",
                 -3,
                 0,
                 "m",
                 500,
                 400,
                 300,
                 200,
                 kMustBoth,
                 {},
                 {"Not enough memory", "However", "must be increased"},
                 0},
        FlagCase{"zv",
                 "ma28a",
                 -4,
                 0,
                 "m",
                 500,
                 400,
                 300,
                 600,
                 kMustBoth,
                 {"   (IFLAG returned from MA28A has the value -4.)",
                  "   from its present value of 400 to 600.",
                  "  However the value 600 may not be large enough to ensure completion of"},
                 {"to 300."},
                 0},
        FlagCase{"zv",
                 "ma48a",
                 0,
                 -3,
                 "m",
                 500,
                 400,
                 0,
                 0,
                 kMustBoth,
                 {"   (INFO(1) returned from MA48A has the value -3.)",
                  "  However the value 900 may not be large enough to ensure completion of",
                  "   the LU decomposition, so we suggest using a larger value if possible."},
                 {},
                 0},
        FlagCase{"zv",
                 "ma28a",
                 -14,
                 0,
                 "m",
                 1,
                 1,
                 0,
                 0,
                 "E--Problem detected in MA28A",
                 {"  After call to MA28A, IFLAG = -14."},
                 {},
                 0},
        FlagCase{"zv",
                 "ma48a",
                 0,
                 1,
                 "m",
                 1,
                 1,
                 0,
                 0,
                 "E--Problem detected in MA48A/MA48B",
                 {"  After call to ma48a, INFO(1) = 1."},
                 {},
                 0},
        FlagCase{" ",
                 "ma48c",
                 0,
                 -8,
                 " ",
                 0,
                 0,
                 0,
                 0,
                 "W-Iterative refinement in MA48C did not converge",
                 {" %%WARNING. Iterative refinement in MA48C has not converged.",
                  "   The LHS matrix may be very ill-conditioned."},
                 {"ERROR RETURN"},
                 0},
        FlagCase{" ",
                 "ma48c",
                 0,
                 -9,
                 " ",
                 0,
                 0,
                 0,
                 0,
                 "E--Problem detected in MA48C",
                 {"  After call to MA48C, INFO(1) = -9."},
                 {},
                 0},
        FlagCase{"zv", "ma48b", 0, 0, "m", 0, 0, 0, 0, "", {}, {"%%", "After"}, 0},
        FlagCase{"zv",
                 "ma48x",
                 0,
                 0,
                 "m",
                 0,
                 0,
                 0,
                 0,
                 "E-Unexpected WHICHR",
                 {"This is probably the result of an internal program error."},
                 {},
                 0},
        FlagCase{"zz", "ma48a", 0, -4, "m", 0, 0, 0, 0, "E-Unexpected CALLER", {}, {}, 0},
        FlagCase{"zv", "ma48a", 0, -4, "2", 0, 0, 0, 0, "E-Unexpected CALCTP", {}, {}, 0}));

TEST_F(LinearSolveTest, ZeroFlagPrintsNothingAndNonConvergenceCountsOneWarning) {
  int32_t info[20] = {};
  // With a zero flag the INFO array, the sizes and the names must have no effect, neither in the
  // output nor in err.
  FXIFLG("zv", "ma28a", 0, Arr<int32_t>(info, 20), "m", 1, "a", 1, "b", 0, 0, err);
  EXPECT_TRUE(text().empty());
  EXPECT_TRUE(err.blank());
  // Flag -8 is the one MA48C result in these tests that is a mere warning, so the run's warning
  // counter, started at zero by the fixture, must show 1.
  info[0] = -8;
  FXIFLG(" ", "ma48c", 0, Arr<int32_t>(info, 20), " ", 0, " ", 0, " ", 0, 0, err);
  EXPECT_EQ(warnings(), 1);
}

// --- FXRSID -------------------------------------------------------------------

// A diagonal-free kept copy in coordinate form (MA28 layout) with rows of
// one or two terms.
struct Coordinate {
  // Parallel vectors in the order of the entry list, so the k-th value can be traced back to the
  // k-th entry after a call.
  std::vector<float> a;
  std::vector<int32_t> row, col;
  std::vector<float> b, x, r, t, p;
  std::vector<double> R;
  // FXRSID still wants a KEEP array for the coordinate layout, where the argument before it is 0.
  // Calls on an MA48 copy pass 1 and the real KEEP instead.
  int32_t ikeep[1] = {0};
  Coordinate(int32_t n, std::vector<Entry> e) : b(n), x(n), r(n), t(n), p(n), R(n) {
    for (const Entry& k : e) {
      row.push_back(std::get<0>(k));
      col.push_back(std::get<1>(k));
      a.push_back(std::get<2>(k));
    }
  }
  // Calls FXRSID over the whole system and leaves the results in the members. check turns the
  // accuracy test on, stats the summary lines; both can be set independently of the data.
  void run(int32_t check, Chr err, int32_t stats = 0) {
    const int32_t n = static_cast<int32_t>(b.size()), nz = static_cast<int32_t>(a.size());
    FXRSID(n, 1, nz, check, "Cumulative solution", Arr<float>(a.data(), nz),
           Arr<int32_t>(col.data(), nz), Arr<int32_t>(row.data(), nz), Arr<float>(b.data(), n),
           Arr<float>(x.data(), n), Arr<float>(r.data(), n), Arr<double>(R.data(), n),
           Arr<float>(t.data(), n), Arr<float>(p.data(), n), stats, 0, Arr<int32_t>(ikeep, 1), err);
  }
};

// Row i: b(i) = p, one term 1 * x(i) with x(i) = q, so T = p + q and the
// residual p - q.
Coordinate one_term_rows(const std::vector<std::pair<float, float>>& pq) {
  // The coefficient matrix is the identity, so each residual depends on one pair alone and a
  // failing row can be tied to its numbers.
  const int32_t n = static_cast<int32_t>(pq.size());
  std::vector<Entry> e;
  for (int32_t i = 1; i <= n; ++i) e.emplace_back(i, i, 1.0f);
  Coordinate c(n, e);
  for (int32_t i = 1; i <= n; ++i) {
    c.b[i - 1] = pq[i - 1].first;
    c.x[i - 1] = pq[i - 1].second;
  }
  return c;
}

// p, q with p + q = T exactly and p - q about frac * T.
std::pair<float, float> split(float T, float frac) {
  // For T = 1 and frac = 0.03 this gives p = 0.515 and q = 0.485, with residual 0.03. The sum is
  // checked in float because a rounded T could move the row into another tolerance band.
  const float p = T * (1.0f + frac) / 2.0f;
  const float q = T - p;
  EXPECT_EQ(p + q, T);
  return {p, q};
}

TEST_F(LinearSolveTest, ResidualBandsAtTheirLowerEdgesAndTheBoundItself) {
  // T = 1.0 with residual 0.03 (fails only with divisor 50), T = 0.01 with
  // 0.0015 (fails only with 10), T = 1.0E-5 with 3E-6 (fails only with 5),
  // T = 1.5625 with residual exactly T/50 (fails), and the same row with a
  // residual just below it (passes).
  Coordinate c = one_term_rows({split(1.0f, 0.03f),
                                split(0.01f, 0.15f),
                                split(1.0E-5f, 0.3f),
                                {51.0f / 64, 49.0f / 64},
                                {51.0f / 64, 0.7656251f}});
  // In row 4, 51/64 + 49/64 = 1.5625 and the residual is 2/64 = 0.03125, which equals 1.5625/50:
  // the bound itself counts as a failure. Row 5 has a residual of about 0.0312499 against a bound
  // of about 0.03125 and passes.
  c.run(1, err);
  EXPECT_EQ(err.trimmed(), "W-One equation is not satisfied very accurately");
  EXPECT_EQ(count("WARNING. Equation"), 4);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(contains(text(), "Equation E1(" + std::to_string(i) + ") is not satisfied"));
  EXPECT_FALSE(contains(text(), "E1(5)"));
  EXPECT_EQ(step_words::NBDEQT, 4);
  EXPECT_EQ(warnings(), 4);
  // All numbers in row 4 are multiples of 1/64, so the residual is exact and can be compared
  // without a tolerance.
  EXPECT_EQ(c.r[3], 1.0f / 32);
}

TEST_F(LinearSolveTest, ElevenInaccurateEquationsPrintTenWarningsAndCountEleven) {
  Coordinate c = one_term_rows(std::vector<std::pair<float, float>>(11, {1.0f, 0.0f}));
  // A nonzero start shows that the check adds to the count of earlier right-hand sides: 5 + 11 =
  // 16 afterwards.
  step_words::NBDEQT = 5;
  c.run(1, err);
  EXPECT_EQ(count("Cumulative solution"), 1);
  EXPECT_EQ(count("WARNING. Equation"), 10);
  EXPECT_EQ(count("This is serious (see section 12.6.1 of KQD-3) since it"), 10);
  EXPECT_TRUE(contains(text(), " (%% Another 1 such warnings for this RHS have been suppressed.)"));
  EXPECT_EQ(step_words::NBDEQT, 16);
  // The suppressed eleventh message is counted in NBDEQT but not as a warning of the run, so the
  // two counters differ.
  EXPECT_EQ(warnings(), 10);
}

TEST_F(LinearSolveTest, CheckSwitchOffOnlyComputesTheResiduals) {
  // Both rows are far outside their bounds, with residual 1 against T = 1 and residual 1.5 against
  // T = 2.5, so silence can come only from the switch.
  Coordinate c = one_term_rows({{1.0f, 0.0f}, {2.0f, 0.5f}});
  c.run(0, err);
  EXPECT_TRUE(text().empty());
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(step_words::NBDEQT, 0);
  EXPECT_EQ(c.r[0], 1.0f);
  EXPECT_EQ(c.r[1], 1.5f);
}

TEST_F(LinearSolveTest, RowWithZeroRightHandSideAndOnlyNegativeValuesIsNotTested) {
  // Row 1: b = 0, coefficient 1 on x = -1000 (XPOSMAX stays 0, signed):
  // residual 1000, not tested.  Row 2: b = 0, x = 2.0E-5: tested, fails.
  Coordinate c = one_term_rows({{0.0f, -1000.0f}, {0.0f, 2.0E-5f}});
  // The statistics are switched on to show what they include: the maximum residual takes in the
  // untested row 1, while the number of ratios counts row 2 alone.
  c.run(1, err, 1);
  EXPECT_EQ(c.r[0], 1000.0f);
  EXPECT_EQ(c.p[0], 0.0f);
  EXPECT_FALSE(contains(text(), "E1(1)"));
  EXPECT_TRUE(contains(text(), "E1(2)"));
  EXPECT_TRUE(contains(text(), " Max (absolute) residual is 1000.0000"));
  EXPECT_TRUE(contains(text(), " Number of residual ratios is 1."));
}

TEST_F(LinearSolveTest, PermutedKeptCopyOfMa48GivesTheResidualsOfTheCoordinateCopy) {
  const int32_t n = 9;
  const std::vector<Entry> e = test_matrix(n);
  Ma48System s(n, e);
  Coordinate c(n, e);
  std::vector<float> r48(n), t48(n), p48(n);
  std::vector<double> R48(n);
  for (int32_t i = 1; i <= n; ++i) {
    // The values run from -0.75 to 1.25 and pass through 0 at i = 4, so rows with negative, zero
    // and positive terms are all compared.
    c.x[i - 1] = 0.25f * static_cast<float>(i) - 1.0f;
    c.b[i - 1] = static_cast<float>(i);
  }
  c.run(0, err);
  // The factors live in the same arrays as the kept copy. The copy starts at position 1, and the
  // last flag together with KEEP tells FXRSID how its rows and columns are permuted.
  FXRSID(n, 1, s.NE, 0, " ", s.A.view(), s.JCN.view(), s.IRN.view(), Arr<float>(c.b.data(), n),
         Arr<float>(c.x.data(), n), Arr<float>(r48.data(), n), Arr<double>(R48.data(), n),
         Arr<float>(t48.data(), n), Arr<float>(p48.data(), n), 0, 1, s.KEEP.view(), err);
  for (int32_t i = 0; i < n; ++i) {
    // The two layouts add the terms of a row in different orders, so the residuals may differ by
    // rounding and get a tolerance.
    EXPECT_NEAR(r48[i], c.r[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(t48[i], c.t[i]) << i;
    EXPECT_EQ(p48[i], c.p[i]) << i;
  }
}

TEST_F(LinearSolveTest, UnscaledRecheckLeavesTheKeptEntriesAsTheyWere) {
  const int32_t n = 4;
  Coordinate c(n, {{1, 1, 2.0f}, {2, 2, 8.0f}, {3, 3, 0.5f}, {4, 4, 4.0f}, {1, 4, 1.0f}});
  std::vector<float> rs = {0.5f, 0.25f, 2.0f, 1.0f}, cs = {1.0f, 0.5f, 1.0f, 0.25f};
  const std::vector<float> before = c.a;
  // Unscaled matrix: a / (rs * cs); x solves the unscaled system.
  c.x = {1.0f, 1.0f, 1.0f, 1.0f};
  for (int32_t i = 0; i < n; ++i) c.b[i] = 0.0f;
  // The right-hand side stays scaled by rows although x is unscaled. Row 1: 2/(0.5 * 1) + 1/(0.5 *
  // 0.25) = 4 + 8 = 12, times the row factor 0.5 gives 6.
  for (size_t k = 0; k < c.a.size(); ++k)
    c.b[c.row[k] - 1] += c.a[k] / (rs[c.row[k] - 1] * cs[c.col[k] - 1]) * rs[c.row[k] - 1];
  FXRSOS(n, 1, 5, 1, "Cumulative solution", Arr<float>(c.a.data(), 5),
         Arr<int32_t>(c.col.data(), 5), Arr<int32_t>(c.row.data(), 5), Arr<float>(c.b.data(), n),
         Arr<float>(c.x.data(), n), Arr<float>(c.r.data(), n), Arr<double>(c.R.data(), n),
         Arr<float>(c.t.data(), n), Arr<float>(c.p.data(), n), 0, 0, Arr<int32_t>(c.ikeep, 1),
         Arr<float>(rs.data(), n), Arr<float>(cs.data(), n), err);
  EXPECT_TRUE(err.blank()) << text();
  EXPECT_TRUE(contains(text(), " [Above relates to scaled problem, below to original.]"));
  // Exact equality is possible because the factors are powers of two, so dividing them out and
  // multiplying them back loses no bits.
  EXPECT_EQ(c.a, before);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(c.r[i], 0.0f) << i;
}

TEST_F(LinearSolveTest, UnscaledRecheckOfTheMa48CopyUsesTheGivenNumbering) {
  // The factors are of the scaled matrix diag(r) A diag(c); x solves the
  // unscaled system A x = b, so the recheck finds residuals of 0 and the
  // stored entries come back exactly (the factors are powers of two).
  const int32_t n = 7;
  const std::vector<Entry> e = test_matrix(n);
  std::vector<float> r = {2, 1, 0.5f, 4, 1, 0.25f, 8}, c = {1, 0.5f, 2, 1, 4, 1, 0.125f};
  std::vector<Entry> scaled;
  for (const Entry& t : e)
    scaled.emplace_back(std::get<0>(t), std::get<1>(t),
                        std::get<2>(t) * r[std::get<0>(t) - 1] * c[std::get<1>(t) - 1]);
  Ma48System s(n, scaled);
  // Taken after the factorisation, since MA48 reorders the entries; the order of the list given to
  // the constructor would not match.
  const std::vector<float> before(s.A.data(), s.A.data() + s.NE);
  std::vector<float> x(n), b(n), res(n), t(n), p(n);
  std::vector<double> R(n);
  for (int32_t i = 0; i < n; ++i) x[i] = 1.0f;
  const std::vector<double> ax = product(n, e, x.data());
  // product numbers its rows from 1 and leaves element 0 unused, hence the shift. The row factor
  // is applied to b, as in the coordinate test above.
  for (int32_t i = 0; i < n; ++i) b[i] = static_cast<float>(ax[i + 1]) * r[i];
  FXRSOS(n, 1, s.NE, 1, "Cumulative solution", s.A.view(), s.JCN.view(), s.IRN.view(),
         Arr<float>(b.data(), n), Arr<float>(x.data(), n), Arr<float>(res.data(), n),
         Arr<double>(R.data(), n), Arr<float>(t.data(), n), Arr<float>(p.data(), n), 0, 1,
         s.KEEP.view(), Arr<float>(r.data(), n), Arr<float>(c.data(), n), err);
  EXPECT_TRUE(err.blank()) << text();
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(res[i], 0.0f) << i;
  EXPECT_EQ(std::vector<float>(s.A.data(), s.A.data() + s.NE), before);
}

// --- M4828I ------------------------------------------------------------------

TEST_F(LinearSolveTest, RefinementLimitZeroMakesOnlyTheFirstSolve) {
  const int32_t n = 12;
  const std::vector<Entry> e = test_matrix(n);
  Ma48System s(n, e);
  // ICNTL(9) is the limit on refinement steps. Debug option 10 makes each iteration print a line,
  // so the missing line below proves that none was run.
  s.ICNTL(9) = 0;
  s.DEBG(10) = 1;
  // x starts at 1, so the zeros expected at the end must have been written by the solve.
  std::vector<float> b(n), x(n, 1.0f);
  for (int32_t i = 0; i < n; ++i) b[i] = static_cast<float>(i % 5) - 2.0f;
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "c", err);
  // MA48C itself refuses to solve without a refinement step (X = 0, -8).
  EXPECT_EQ(err.trimmed(), "W-Iterative refinement in MA48C did not converge");
  EXPECT_EQ(MA28H::RFITER, 0);
  EXPECT_EQ(MA28H::RFMAXI, 0);
  EXPECT_FALSE(contains(text(), "ITERATION"));
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(x[i], 0.0f);
}

TEST_F(LinearSolveTest, ExactFirstSolutionEndsAtTheFirstIteration) {
  // A diagonal of powers of two solves exactly: the first residual is 0.
  const int32_t n = 5;
  std::vector<Entry> e;
  for (int32_t i = 1; i <= n; ++i) e.emplace_back(i, i, std::ldexp(1.0f, i));
  Ma48System s(n, e);
  s.DEBG(10) = 1;
  // The diagonal is 2, 4, 8, 16, 32, so the third component is 3/8, which float holds exactly.
  std::vector<float> b = {1, 2, 3, 4, 5}, x(n);
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "c", err);
  EXPECT_EQ(MA28H::RFITER, 0);
  EXPECT_FALSE(contains(text(), "ITERATION"));
  EXPECT_EQ(x[2], 3.0f / 8);
}

TEST_F(LinearSolveTest, GrowingResidualsKeepTheFirstSolutionAndWarnOfIllConditioning) {
  // The kept copy is -A while the factors are those of A: every correction
  // makes the residual larger, so NBAD reaches 2 at iteration 2 and x stays
  // the first solution; each correction triples a component.
  const int32_t n = 12;
  const std::vector<Entry> e = test_matrix(n);
  Ma48System s(n, e);
  std::vector<float> b(n), x(n), first(n);
  for (int32_t i = 0; i < n; ++i) b[i] = 1.0f + static_cast<float>(i);
  for (int32_t i = 0; i < n; ++i) s.rhs(i + 1) = b[i];
  // The first solution is computed directly, while s.A still holds the entries that were
  // factorised, so that the refined result can be compared with it bit for bit.
  MA48C(n, n, false, 1, s.LA, s.A.view(), s.IRN.view(), s.KEEP.view(), s.CNTL.view(),
        s.ICNTL.view(), s.rhs.view(), Arr<float>(first.data(), n), s.ERRS.view(), s.SIMRW.view(),
        s.IW.view(), s.INFO.view());
  Array<float> negated({s.LA});
  for (int32_t k = 1; k <= s.LA; ++k) negated(k) = s.A(k);
  // MA48 keeps the stored entries first: negate those only.
  const int32_t stored = s.KEEP(5 * n + 2 + n) - 1;
  // f holds views of the arrays of s, so the debug options and the negated entries set below are
  // seen through it.
  SolveFactors f = s.factors();
  s.DEBG(42) = 1;
  s.DEBG(10) = 1;
  // Negating the stored entries changes the kept copy, not the factors.
  for (int32_t k = 1; k <= stored; ++k) s.A(k) = -s.A(k);
  M4828I(f, s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "Subtotal number 2", err);
  EXPECT_EQ(err.trimmed(), "W-Possible ill-conditioned matrix");
  EXPECT_EQ(MA28H::RFITER, 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(x[i], first[i]) << i;
  EXPECT_TRUE(contains(text(), "ITERATION number 2. NBAD = 2."));
  // Ten printed and two suppressed make twelve, one for each of the 12 variables.
  EXPECT_EQ(count("Possible ill-conditioned LHS matrix."), 10);
  // (The factors are not those of the kept copy: the first solve's
  // backward error warns too, naming the right-hand side.)
  EXPECT_EQ(count("WARNING. The LU decomposition may be inaccurate:"), 1);
  EXPECT_EQ(count("Subtotal number 2"), 2);
  EXPECT_TRUE(contains(text(), " (%% Another 2 possible ill-condition warnings"));
  EXPECT_TRUE(contains(text(), "  for this RHS have been suppressed.)"));
  EXPECT_TRUE(contains(text(), " Endogenous variable 1 result is"));
}

TEST_F(LinearSolveTest, RefinementLimitOneAcceptsOneCorrection) {
  const int32_t n = 12;
  const std::vector<Entry> e = test_matrix(n);
  Ma48System s(n, e);
  s.ICNTL(9) = 1;
  std::vector<float> b(n), x(n);
  for (int32_t i = 0; i < n; ++i) b[i] = 1.0f / (1.0f + static_cast<float>(i));
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "c", err);
  // Either the first residual was 0 or one correction was accepted.
  EXPECT_LE(MA28H::RFITER, 1);
  // The result is judged by multiplying it out in double precision with the original entry list,
  // independent of the factors and of the refinement's own residuals.
  const std::vector<double> ax = product(n, e, x.data());
  for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(ax[i], b[i - 1], 1e-6);
}

TEST_F(LinearSolveTest, NegativeRefinementLimitIsAnInternalError) {
  const int32_t n = 3;
  Ma48System s(n, test_matrix(n));
  // A negative limit has no meaning as a number of steps; the routine must stop with its own name
  // in the text instead of treating it as 0.
  s.ICNTL(9) = -1;
  std::vector<float> b = {1, 2, 3}, x(n);
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "c", err);
  EXPECT_EQ(err.trimmed(), "E-Should not reach here");
  EXPECT_TRUE(contains(text(), "M4828I"));
}

// --- ZVS3C -------------------------------------------------------------------

struct RhsCase : LinearSolveTest {
  static constexpr int32_t n = 6, nsub = 3;
  std::vector<Entry> e = test_matrix(n);
  // Members are built in the order of declaration, so e has to stand before s, which is factorised
  // from it.
  Ma48System s{n, e};
  // Column 0 is the cumulative solution and columns 1 to 3 are the subtotals. mstsol has two rows
  // more than the system, which lets a test see whether the solve writes past row n.
  Array<float> cumcol{{1, n}, {0, nsub}}, mstsol{{1, n + 2}, {0, nsub}, {1, 3}};
  RhsSolveArgs a;
  RhsCase() {
    // The arguments hold views into s, so they stay valid as long as the fixture does. A test that
    // factorises another matrix must replace both f and w.
    a.f = s.factors();
    a.w = s.work();
    a.RHS = s.rhs.view();
    a.MMSBT = nsub;
    a.NSUBTO = nsub;
    for (int32_t k = 0; k <= nsub; ++k)
      for (int32_t i = 1; i <= n; ++i) {
        // Each column gets a different right-hand side, so a mixed-up column is noticed. For i = 2
        // and k = 1, cumcol holds 3 and the three layers of mstsol hold 1, 3 and 5.
        cumcol(i, k) = static_cast<float>(i + k);
        for (int32_t sl = 1; sl <= 3; ++sl) mstsol(i, k, sl) = static_cast<float>(i * sl - k);
      }
  }
  // Whether column k of a (ld, 0:nsub) array solves A x = -b.
  void expect_solution(const float* x, const std::vector<float>& b) {
    // The solve answers A x = -b: right-hand sides go in with one sign and the product of the
    // solution has the other, hence the minus in the comparison.
    const std::vector<double> ax = product(n, e, x);
    for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(ax[i], -b[i - 1], 1e-5) << i;
  }
};

TEST_F(RhsCase, SecondPassRightHandSidesAreSolvedAtStepOneOnly) {
  a.NPASS = 2;
  // The right-hand sides are overwritten by their solutions, so a copy is needed to check against.
  const Array<float> before = mstsol;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  EXPECT_TRUE(err.blank()) << text();
  for (int32_t k = 0; k <= nsub; ++k) {
    std::vector<float> b(n), b2(n);
    for (int32_t i = 1; i <= n; ++i) {
      b[i - 1] = before(i, k, 1) * 0 + static_cast<float>(i + k);
      b2[i - 1] = before(i, k, 2);
    }
    expect_solution(cumcol.view().at(1, k), b);
    expect_solution(mstsol.view().at(1, k, 2), b2);
    // With two passes the third layer is not a right-hand side and must survive in full, including
    // the two extra rows.
    for (int32_t i = 1; i <= n + 2; ++i) EXPECT_EQ(mstsol(i, k, 3), before(i, k, 3));
    EXPECT_EQ(mstsol(n + 1, k, 2), before(n + 1, k, 2));
  }
  // Both positions come from the same output, so comparing them checks that the cumulative
  // solution is reported before the second one.
  const size_t first = text().find("(Cumulative solution obtained.)");
  const size_t second = text().find("(Second cumulative solution obtained.)");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_FALSE(contains(text(), "Third")) << text();
}

TEST_F(RhsCase, LaterStepsLeaveTheSecondAndThirdSolutionsAlone) {
  a.NPASS = 3;
  a.ISTEP = 2;
  const Array<float> before = mstsol;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  // The comparison runs over the flat storage and so covers all layers, columns and extra rows,
  // although three passes were asked for.
  for (int64_t k = 0; k < before.size(); ++k) EXPECT_EQ(mstsol.data()[k], before.data()[k]);
  EXPECT_FALSE(contains(text(), "Second"));
}

TEST_F(RhsCase, WarningsOfASubtotalColumnAreHeadedByItsName) {
  // Only column 3 has a right-hand side; the kept copy differs from the
  // factorised matrix in one stored entry, and refinement is off.
  for (int32_t k = 0; k <= nsub; ++k)
    for (int32_t i = 1; i <= n; ++i) cumcol(i, k) = k == 3 ? 1.0f : 0.0f;
  // Refinement has to be off: it works with the changed copy and could alter the solution before
  // the accuracy check sees it.
  a.f.IROPT = 0;
  // The change comes after the factorisation, so the solve still uses the old matrix while the
  // residual check reads the new entry. The zero columns solve to zero and stay consistent with
  // both.
  s.A(1) *= 3.0f;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  EXPECT_EQ(err.trimmed(), "W-One equation is not satisfied very accurately");
  EXPECT_TRUE(contains(text(), " Subtotal number 3\n")) << text();
  EXPECT_FALSE(contains(text(), "Subtotal number 1"));
  EXPECT_FALSE(contains(text(), "Cumulative solution\n"));
}

TEST_F(RhsCase, ScaledSystemIsSolvedForTheUnscaledChanges) {
  // The factors are of diag(r) A diag(c) for the given factors r and c.
  std::vector<float> r = {2, 1, 0.5f, 4, 1, 0.25f}, c = {1, 0.5f, 2, 1, 4, 1};
  std::vector<Entry> scaled;
  for (const Entry& t : e)
    scaled.emplace_back(std::get<0>(t), std::get<1>(t),
                        std::get<2>(t) * r[std::get<0>(t) - 1] * c[std::get<1>(t) - 1]);
  Ma48System ss(n, scaled);
  // Both sets of views move to ss. a.RHS still refers to the vector of s, which has the same
  // length n.
  a.f = ss.factors();
  a.w = ss.work();
  a.SCALEQ = 1;
  a.RSCAL = Arr<float>(r.data(), n);
  a.CSCAL = Arr<float>(c.data(), n);
  a.NSUBTO = 0;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  EXPECT_TRUE(err.blank()) << text();
  std::vector<float> b(n);
  for (int32_t i = 1; i <= n; ++i) b[i - 1] = static_cast<float>(i);
  // The check multiplies by the unscaled entries, so it passes only if the column factors have
  // been applied to the solution. Column 0 held i + 0 = i on entry.
  expect_solution(cumcol.view().at(1, 0), b);
}

TEST_F(RhsCase, CpuLinesOfOneColumnAndOfManyColumns) {
  a.CPUOPT = 1;
  a.NSUBTO = 0;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  EXPECT_EQ(count("[CPU time for MA48C/MA28I is"), 1);
  EXPECT_EQ(count("[CPU time for solution accuracy check is"), 1);
  EXPECT_EQ(count("[CPU time for solving all RH sides"), 0);
  screen.out.clear();
  // NSUBTO = 2 means columns 0 to 2, so one line for the whole set replaces the line for each
  // solve. The columns now hold the solutions of the first call, which does not matter because
  // only the timing lines are counted.
  a.NSUBTO = 2;
  ZVS3C(a, cumcol.view(), mstsol.view(), err);
  EXPECT_EQ(count("[CPU time for MA48C/MA28I is"), 0);
  EXPECT_EQ(count("[CPU time for solving all RH sides is"), 1);
}

// --- FXRENS, ZVRELE ------------------------------------------------------------

TEST_F(LinearSolveTest, EndOfRunWarningBecomesFatalAfterAHundred) {
  // 100 is the last count that is still a warning; 101 below is the first that ends the run.
  FXRENS(100, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(contains(text(), " %%Warning. There have been 100 warnings about"));
  EXPECT_TRUE(
      contains(text(), "indeed that one or more of the matrices is not really invertible."));
  EXPECT_FALSE(contains(text(), "Because of the large number"));
  screen.out.clear();
  // The text set here shows that the fatal code replaces whatever err held before.
  err = "E-Something else";
  FXRENS(101, err);
  EXPECT_EQ(err.trimmed(), "E-Too many equations not well satisfied");
  EXPECT_TRUE(contains(text(), "There have been 101 warnings"));
  EXPECT_TRUE(contains(text(), "   this program is ending with a fatal error."));
  EXPECT_TRUE(contains(text(), "they are not meaningful."));
  screen.out.clear();
  err = " ";
  FXRENS(0, err);
  EXPECT_TRUE(text().empty());
}

TEST_F(LinearSolveTest, NewtonTermsReportTheirSumNormAndFirstLargestTerm) {
  CharArray vnames(15, {2});
  vnames(1).assign("p");
  vnames(2).assign("$DEL_newton");
  // The first variable takes columns 1 to 3, so the single component of the second one is column
  // 4. Its entries are positions 4 to 7, from colptr(4) = 4 up to colptr(5) - 1 = 7.
  int32_t sizes[2] = {3, 1};
  // Columns 1..3 of p, column 4 of $del_Newton with 100.0, -100.5, 100.5, 3.
  std::vector<float> a = {1, 1, 1, 100.0f, -100.5f, 100.5f, 3.0f};
  std::vector<int32_t> row = {1, 2, 3, 1, 2, 3, 4}, colptr = {1, 2, 3, 4, 8};
  // The name is stored with capitals that differ from the reported one, so it must be matched
  // without regard to case.
  ZVRELE(2, 0, Arr<const float>(a.data(), 7), Arr<const int32_t>(colptr.data(), 5), 4, 2,
         vnames, Arr<const int32_t>(sizes, 2), Arr<const int32_t>(row.data(), 7), err);
  EXPECT_TRUE(err.blank()) << text();
  // The term of exactly 100 is not listed while -100.5 is, which fixes the limit as exclusive and
  // applied to the magnitude.
  EXPECT_FALSE(contains(text(), "eqrow = 1 "));
  EXPECT_TRUE(contains(text(), " eqrow = 2 eqcoef = -100.50000"));
  EXPECT_TRUE(contains(text(), " [Step number 2.]"));
  // Rows 2 and 3 tie at magnitude 100.5; the first one is named, and the term is printed with its
  // sign.
  EXPECT_TRUE(contains(text(), "Largest $del_Newton term is in equation E1(2)."));
  EXPECT_TRUE(contains(text(), " The $del_newton term in this is -100.50000"));
  screen.out.clear();
  // Without the variable the routine has no column to examine and must say so.
  vnames(2).assign("q");
  ZVRELE(0, 0, Arr<const float>(a.data(), 7), Arr<const int32_t>(colptr.data(), 5), 4, 2,
         vnames, Arr<const int32_t>(sizes, 2), Arr<const int32_t>(row.data(), 7), err);
  EXPECT_TRUE(contains(text(), " Variable $del_newton not found."));
}

}  // namespace
}  // namespace qm::solvetest

namespace qm::solvetest {
namespace {

// --- the MA28 family --------------------------------------------------------

// A system factorised by MA28AX in the front of the arrays, with the
// coordinate copy of the LHS kept at their top (the step solve's layout).
struct Ma28System {
  // N and NZ are declared first because the lengths after them are computed from NZ in the
  // initialiser list. With 43 entries and room 6, LICN is 258 and total is 301.
  int32_t N, NZ, LICN, LIRN, total;
  std::vector<float> a, w, simrw, itrefr, itrefy, itrfar, cntl = std::vector<float>(5);
  std::vector<int32_t> icn, irn, ikeep, iw, icntl = std::vector<int32_t>(9),
                                            info = std::vector<int32_t>(20),
                                            debg = std::vector<int32_t>(200, 0);
  std::vector<double> itrfdr;
  std::vector<float> errs = std::vector<float>(3);
  int32_t iflag = 0;
  Ma28System(int32_t n, const std::vector<Entry>& e, float U, int32_t room)
      : N(n),
        NZ(static_cast<int32_t>(e.size())),
        LICN(room * NZ),
        LIRN(room * NZ),
        total(room * NZ + NZ) {
    a.assign(static_cast<size_t>(total), 0.0f);
    icn.assign(static_cast<size_t>(total), 0);
    irn.assign(static_cast<size_t>(total), 0);
    for (int32_t k = 0; k < NZ; ++k) {
      const auto& [r, c, v] = e[static_cast<size_t>(k)];
      // The front copy is consumed by the factorisation. MA28AX is told only the lengths LICN and
      // LIRN, so the second copy behind them stays intact for residuals and refinement.
      a[static_cast<size_t>(k)] = a[static_cast<size_t>(LICN + k)] = v;
      irn[static_cast<size_t>(k)] = irn[static_cast<size_t>(LIRN + k)] = r;
      icn[static_cast<size_t>(k)] = icn[static_cast<size_t>(LICN + k)] = c;
    }
    ikeep.assign(static_cast<size_t>(5 * n), 0);
    iw.assign(static_cast<size_t>(8 * n), 0);
    w.assign(static_cast<size_t>(n), 0.0f);
    // All four vectors get 5n places for simplicity; work() hands out that length for simrw and n
    // for the others.
    for (auto* v : {&simrw, &itrefr, &itrefy, &itrfar}) v->assign(static_cast<size_t>(5 * n), 0.0f);
    itrfdr.assign(static_cast<size_t>(n), 0.0);
    ErrText err;
    // The error text is local and is dropped at the end of the constructor; the tests look at
    // iflag before they use the factors.
    MA28AX(n, NZ, Arr<float>(a.data(), LICN), LICN, Arr<int32_t>(irn.data(), LIRN), LIRN,
           Arr<int32_t>(icn.data(), LICN), U, Arr<int32_t>(ikeep.data(), 5 * n),
           Arr<int32_t>(iw.data(), 8 * n), Arr<float>(w.data(), n), iflag, err);
  }
  SolveFactors factors() {
    SolveFactors f;
    f.N = N;
    // The 1-based position of the kept copy: with LICN = 258 it occupies positions 259 to 301 of
    // EQCOEF and EQCOL.
    f.LHSCST = LICN + 1;
    f.NZLHS = NZ;
    f.EQCOEF = Arr<float>(a.data(), total);
    f.EQCOL = Arr<int32_t>(icn.data(), total);
    // Unlike the values and columns, this view begins at the kept copy itself, so its element 1 is
    // the row of the first kept entry and LHSCST is not added.
    f.EQROWL = Arr<int32_t>(irn.data() + LIRN, NZ);
    f.IKEEP1 = Arr<int32_t>(ikeep.data(), 5 * N);
    f.USE48 = 0;
    f.IWW = Arr<int32_t>(iw.data(), 8 * N);
    f.CNTL = Arr<float>(cntl.data(), 5);
    f.ICNTL = Arr<int32_t>(icntl.data(), 9);
    f.ERRS = Arr<float>(errs.data(), 3);
    f.INFO = Arr<int32_t>(info.data(), 20);
    f.DEBG = Arr<int32_t>(debg.data(), 200);
    return f;
  }
  SolveWork work() {
    return {Arr<float>(itrefr.data(), N), Arr<float>(simrw.data(), 5 * N),
            Arr<float>(itrefy.data(), N), Arr<double>(itrfdr.data(), N),
            Arr<float>(itrfar.data(), N)};
  }
};

TEST_F(LinearSolveTest, Ma28FamilySolvesAndRefinesFromTheCopyAtTheTop) {
  const int32_t n = 12;
  const std::vector<Entry> e = test_matrix(n);
  Ma28System s(n, e, 0.1f, 6);
  ASSERT_EQ(s.iflag, 0);
  // RFSTRT and RFMAXI are shared words. The fixture resets the MA28 words before each test, so the
  // settings made here do not reach the next one.
  MA28H::RFSTRT = 0;
  std::vector<float> b(n), x(n);
  for (int32_t i = 0; i < n; ++i) b[i] = static_cast<float>(i) - 3.5f;
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(x.data(), n), "c", err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  const std::vector<double> ax = product(n, e, x.data());
  for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(ax[i], b[i - 1], 1e-5);
  // RFSTRT = 1 takes x as it arrives as the first solution.
  MA28H::RFSTRT = 1;
  // With no refinement steps allowed the starting vector must come back as it was; the value 7 is
  // not a solution, so a solve that ran anyway would be noticed.
  MA28H::RFMAXI = 0;
  std::vector<float> y(n, 7.0f);
  M4828I(s.factors(), s.work(), Arr<float>(b.data(), n), Arr<float>(y.data(), n), "c", err);
  EXPECT_EQ(y, std::vector<float>(n, 7.0f));
}

// The five-point convection-diffusion stencil of an nx by nx grid.
std::vector<Entry> grid(int32_t nx) {
  std::vector<Entry> e;
  // Points are numbered row by row from 1: for nx = 100 the point (3, 2) is equation 103.
  auto id = [nx](int32_t x, int32_t y) { return (y - 1) * nx + x; };
  for (int32_t y = 1; y <= nx; ++y)
    for (int32_t x = 1; x <= nx; ++x) {
      const int32_t r = id(x, y);
      // The four neighbour coefficients add up to -4.0 and cancel the diagonal for interior
      // points. Points on the edge lack a neighbour, so their row sum is positive.
      e.emplace_back(r, r, 4.0f);
      if (x > 1) e.emplace_back(r, id(x - 1, y), -1.3f);
      if (x < nx) e.emplace_back(r, id(x + 1, y), -0.7f);
      if (y > 1) e.emplace_back(r, id(x, y - 1), -1.1f);
      if (y < nx) e.emplace_back(r, id(x, y + 1), -0.9f);
    }
  return e;
}

TEST_F(LinearSolveTest, GridSolutionOfTheMa28FamilyIsAccurateOrReported) {
  // With U = 0.1 the factors of the grid matrix grow; the refined solution
  // either satisfies every equation to its band (checked here in double
  // precision) or the check reports the equations that it does not.
  const int32_t nx = 100, n = nx * nx;
  const std::vector<Entry> e = grid(nx);
  Ma28System s(n, e, 0.1f, 40);
  ASSERT_EQ(s.iflag, 0);
  MA28H::RFSTRT = 0;
  std::vector<float> b(n);
  // Right-hand sides are whole numbers from -6 to 6 in a scattered order. The largest product,
  // 9999 * 7919, is about 79 million and fits in 32 bits.
  for (int32_t i = 0; i < n; ++i) b[i] = static_cast<float>((i * 7919) % 13) - 6.0f;
  for (const int32_t iropt : {0, 1}) {
    SCOPED_TRACE(iropt);
    // The residual check adds to this count, so it must start at 0 for each setting; otherwise
    // reports from the first round would excuse errors in the second.
    step_words::NBDEQT = 0;
    std::vector<float> x(n);
    SolveFactors f = s.factors();
    f.IROPT = iropt;
    SolveWork w = s.work();
    M4828I(f, w, Arr<float>(b.data(), n), Arr<float>(x.data(), n), "Cumulative solution", err);
    // Warnings are acceptable here, such as one about ill-conditioning; the test is about whether
    // inaccuracy is reported, so only a fatal code stops it.
    ASSERT_FALSE(isfatal(err));
    std::vector<float> r(n), t(n), p(n);
    std::vector<double> R(n);
    FXRSID(n, f.LHSCST, f.NZLHS, 1, "Cumulative solution", f.EQCOEF, f.EQCOL, f.EQROWL,
           Arr<float>(b.data(), n), Arr<float>(x.data(), n), Arr<float>(r.data(), n),
           Arr<double>(R.data(), n), Arr<float>(t.data(), n), Arr<float>(p.data(), n), 0, 0,
           f.IKEEP1, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const std::vector<double> ax = product(n, e, x.data());
    // Sums the magnitudes of the terms of each row. Together with |b| they give the size T against
    // which the residual is measured.
    std::vector<double> terms(static_cast<size_t>(n) + 1, 0.0);
    for (const Entry& k : e)
      terms[static_cast<size_t>(std::get<0>(k))] +=
          std::fabs(static_cast<double>(std::get<2>(k)) * x[std::get<1>(k) - 1]);
    int32_t bad = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double T = std::fabs(b[i - 1]) + terms[i];
      const double res = std::fabs(b[i - 1] - ax[i]);
      // Two of the tolerance bands are repeated here: for T = 2 a residual of 0.04 is counted, for
      // T = 0.5 one of 0.05. Rows with T below 0.01 are left out of this count.
      if ((T >= 1.0 && res >= T / 50) || (T >= 0.01 && T < 1.0 && res >= T / 10)) {
        ++bad;
      }
    }
    // The two counts need not agree, since this one uses double precision and leaves out small
    // rows. What must not happen is that inaccurate rows exist and none is reported.
    EXPECT_TRUE(bad == 0 || step_words::NBDEQT > 0) << bad;
    std::printf("[grid, refinement %d: steps %d, inaccurate equations %d, reported %d]\n", iropt,
                MA28H::RFITER, bad, step_words::NBDEQT);
  }
}

}  // namespace
}  // namespace qm::solvetest
