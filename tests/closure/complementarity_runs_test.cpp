// Complementarity set-up and runs: the closure of the system-initiated
// variables, the storage size, the approximate run's closure restored, the
// method words of the two runs, the accurate run's shocks and the step
// length of the approximate run.
#include "closure/complementarity_runs.hpp"

#include "closure/complementarity_setup.hpp"
#include "closure_fixture.hpp"
#include "files/blocked_records.hpp"
#include "model/simulation_tables.hpp"

namespace qm::closuretest {
namespace {

// Fixture for the run routines. They share global words, CPRUNW and the simulation tables, so both
// are put back before a test and what one test leaves there cannot steer the next.
class CompRuns : public ClosureTest {
protected:
  void SetUp() override {
    reset_simulation_tables();
    CPRUNW::reset();
  }
  void TearDown() override {
    reset_simulation_tables();
    ClosureTest::TearDown();
  }
  // NUMCP complementarities, CPINT all 0, kind "L" with constant bounds.
  void table(int32_t n) {
    // The error text is local, so setting up the table leaves the fixture's err untouched. A
    // failed ASSERT here returns from table() only; the calling test goes on.
    ErrText e;
    ZVALCP("p", n, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    JVCOMP::NUMCP = n;
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t k = 1; k <= 11; ++k) JVCOMP::CPINT(k, j) = 0;
      JVCOMP::CPCHAR(j).assign("Lss");
    }
  }
  std::vector<int32_t> debg_ = std::vector<int32_t>(200, 0);
  Arr<const int32_t> debg() const { return Arr<const int32_t>(debg_.data(), 200); }
};

// ---------------------------------------------------------------- ZVCPRS
TEST_F(CompRuns, StepLengthOfRedoneAndNextSteps) {
  // Inputs and wanted results of one ZVCPRS call. The subinterval runs from 0 to 1, and done,
  // length and end of step are parts of it.
  struct Case {
    int32_t redo, lengthen;
    double cpslen, done, frac;
    double want_len, want_eos, want_done, want_frac;
  };
  // Redone: 0.1 * 0.3 gives 0.03, while a fraction of 0.001 is first raised to the minimum 0.005
  // and gives 0.0005; done does not move. Standing: done grows by the old length, 0.85 + 0.1 =
  // 0.95, which leaves only 0.05 for the next step; from 0.2 there is room for the full 0.1, so
  // the step ends at 0.4.
  const Case cases[] = {
      // shortened to the change fraction, and to the minimum fraction
      {1, 0, 0.1, 0.0, 0.3, 0.03, 0.03, 0.0, 0.3},
      {1, 0, 0.1, 0.0, 0.001, 0.0005, 0.0005, 0.0, 0.005},
      // a redone step without a change of state, lengthened by 8 %
      {1, 1, 0.0005, 0.2, 0.5, 0.0005 * 1.08, 0.2 + 0.0005 * 1.08, 0.2, 0.5 * 1.08},
      // a step that stands: the last one is cut at the end of the subinterval
      {0, 0, 0.1, 0.85, 1.0, 0.05, 1.0, 0.95, 1.0},
      {0, 0, 0.1, 0.2, 1.0, 0.1, 0.4, 0.3, 1.0},
  };
  for (const Case& c : cases) {
    // The sum is only a label that differs from case to case: 0.4, 0.101, 0.7005, 1.95 and 1.3.
    SCOPED_TRACE(c.cpslen + c.done + c.frac);
    int32_t lengthen = c.lengthen, held = 3, smw = 5;
    // eos starts at -1, a value no case wants, so a call that fails to set it is noticed.
    double len = c.cpslen, done = c.done, eos = -1, frac = c.frac;
    ErrText e;
    ZVCPRS(c.redo, lengthen, 0, 0, held, len, done, eos, 0.1, frac, 0.005f, 0, smw, 0, debg(), e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    EXPECT_NEAR(len, c.want_len, 1e-9);
    EXPECT_NEAR(done, c.want_done, 1e-12);
    EXPECT_NEAR(frac, c.want_frac, 1e-6);
    // The last step must end at exactly 1, not at a rounded sum such as 0.95 + 0.05, so this case
    // is compared without a tolerance.
    if (c.want_eos == 1.0) {
      EXPECT_EQ(eos, 1.0);
    } else {
      EXPECT_NEAR(eos, c.want_eos, 1e-9);
    }
    // With the third and fourth arguments 0, held keeps its 3 even when the step is redone; the
    // next test shows when it is cleared.
    EXPECT_EQ(held, 3);
  }
  EXPECT_TRUE(printed("(Redoing this step to change state more gradually.)"));
}

TEST_F(CompRuns, RedoneStepWithSubtotalsInTheFinalApproximateRunStops) {
  int32_t lengthen = 0, held = 2, smw = 0;
  double len = 0.1, done = 0, eos = 0, frac = 0.3;
  // The third argument is 1 for the final approximate run and the fourth is the number of
  // subtotals, which the message repeats. Redoing is refused because of the 2 subtotals.
  ZVCPRS(1, lengthen, 1, 2, held, len, done, eos, 0.1, frac, 0.005f, 0, smw, 0, debg(), err);
  EXPECT_EQ(err.trimmed(), "E-Subtotals not compatible with redoing step");
  EXPECT_TRUE(printed("continue since cannot report the 2 subtotals"));
  // Without subtotals the held data file is given up instead.
  err = " ";
  // held is set to 2 again so that the 0 checked below can only come from the second call.
  held = 2;
  ZVCPRS(1, lengthen, 1, 0, held, len, done, eos, 0.1, frac, 0.005f, 0, smw, 0, debg(), err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(held, 0);
}

// ---------------------------------------------------------------- ZVCPSI
TEST_F(CompRuns, AccurateRunShocksAreTheSubintervalsPart) {
  // One shock for the whole simulation, the subinterval's start and length as parts of it, and the
  // share that ZVCPSI should return or the error it should give.
  struct Case {
    char type;
    float shock;
    double start, length;
    float want;
    const char* error;
  };
  // A 10 % change has taken a level of 100 to 105 at the halfway point, so the remaining 5 is 500
  // / 105, about 4.76 % of the new level. With -200 % the level at 0.5 is 100 - 100 = 0 and no
  // percentage can be formed. A "c" shock is simply scaled, 3 * 0.25 = 0.75, and an "n" shock
  // stays 7 whatever the length.
  const Case cases[] = {
      {'p', 10.0f, 0.5, 0.5, static_cast<float>(10.0 * 0.5 * 100.0 / 105.0), ""},
      {'p', -200.0f, 0.5, 0.5, 0.0f, "E-Partition shock error"},
      {'c', 3.0f, 0.0, 0.25, 0.75f, ""},
      {'n', 7.0f, 0.5, 0.25, 7.0f, ""},
      {'u', 7.0f, 0.5, 0.25, 0.0f, "E-Cannot shock this type of variable"},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int32_t u = binary("run" + std::to_string(++n) + ".swk", unitio::Access::create);
    // These values go under the "SHCI" header ahead of the shocks. None of the 9s may turn up in
    // the result, so the reader has to find "SHOC" and not take the first record.
    const float other[2] = {9.0f, 9.0f};
    const float values[3] = {2.0f, c.shock, 4.0f};
    ASSERT_EQ(records::write(u, "SHCI", 4), 0);
    WR1R1B(u, 2, other, 1, 2, 8000, "    ", err);
    ASSERT_EQ(records::write(u, "SHOC", 4), 0);
    WR1R1B(u, 3, values, 1, 3, 8000, "    ", err);
    // Variable 2 has no shocked component, so the second shock in the file belongs to variable 3,
    // the one with the type under test. Taking shocks and variables in step would use the "c" of
    // variable 2 instead.
    const std::vector<int32_t> shk = {1, 0, 1, 1};
    const CharArray types = letters1(std::string("n") + "c" + c.type + "n");
    float shock[4] = {0, 0, 0, 0};
    ErrText e;
    ZVCPSI(u, 4, cview(shk), types, 4, 3, shock, c.start, c.length, debg(), e);
    EXPECT_EQ(e.trimmed(), c.error);
    if (*c.error != '\0') continue;
    EXPECT_FLOAT_EQ(shock[0], 2.0f);
    EXPECT_FLOAT_EQ(shock[1], c.want);
    EXPECT_FLOAT_EQ(shock[2], 4.0f);
  }
  EXPECT_TRUE(printed("Levels value is zero before this subinterval."));
}

// The counts in shk add up to 1 while the call and the file both say 2 shocks, so the mismatch
// must end in an error.
TEST_F(CompRuns, ShockedCountsThatMissTshockFailTheAssertion) {
  const int32_t u = binary("run.swk", unitio::Access::create);
  const float values[2] = {1.0f, 2.0f};
  ASSERT_EQ(records::write(u, "SHOC", 4), 0);
  WR1R1B(u, 2, values, 1, 2, 8000, "    ", err);
  const std::vector<int32_t> shk = {1};
  float shock[2] = {};
  ZVCPSI(u, 1, cview(shk), letters1("c"), 2, 2, shock, 0.0, 1.0, debg(), err);
  EXPECT_TRUE(contains(err.trimmed(), "150")) << err.trimmed();
}

// ---------------------------------------------------------------- ZVCPPR
TEST_F(CompRuns, ApproximateRunTakesAllStepsOrStepsApproxRunThenAccurateRestores) {
  CPRUNW::SVMETH = "gragg";
  CPRUNW::SVNMSO = 3;
  CPRUNW::SVMSTS[0] = 2;
  CPRUNW::SVMSTS[1] = 4;
  CPRUNW::SVMSTS[2] = 6;
  CPRUNW::SVAUTO = 1;
  for (int32_t nsteps : {-1, 5}) {
    SCOPED_TRACE(nsteps);
    // The saved words are cleared and filled anew on each pass, so the 5-step pass cannot lean on
    // what the 12-step pass saved.
    CPRUNW::reset();
    CPRUNW::SVMETH = "gragg";
    CPRUNW::SVNMSO = 3;
    CPRUNW::SVMSTS[0] = 2;
    CPRUNW::SVMSTS[1] = 4;
    CPRUNW::SVMSTS[2] = 6;
    CPRUNW::SVAUTO = 1;
    out().clear();
    Text<6> method = "gragg";
    // These variables go through both calls: "approx" overwrites them and "accurate" has to bring
    // them back, which is why the two calls must come in this order.
    int32_t nmsol = 3, mstsl[3] = {2, 4, 6}, npass = 4, extrap = 1, autoac = 1, neweq = 1, wrtr = 1;
    ErrText e;
    ZVCPPR("approx", nsteps, 0, method, 1, nmsol, 3, mstsl, npass, extrap, autoac, neweq, 0, 0,
           wrtr, 1, 0, 1, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    EXPECT_EQ(method.trimmed(), "euler");
    EXPECT_EQ(nmsol, 1);
    // A positive nsteps is the step count itself. With -1 the steps of all the solutions are
    // added, 2 + 4 + 6 = 12, and run as one Euler solution.
    EXPECT_EQ(mstsl[0], nsteps > 0 ? 5 : 12);
    EXPECT_EQ(npass, 1);
    EXPECT_EQ(extrap, 0);
    EXPECT_EQ(autoac, 0);
    EXPECT_EQ(wrtr, 0);
    EXPECT_TRUE(printed(nsteps > 0 ? "===> Beginning approximate complementarity run (5-step Euler)."
                                   : "===> Beginning approximate complementarity run (12-step Euler)."))
        << out();
    ZVCPPR("accurate", nsteps, 0, method, 1, nmsol, 3, mstsl, npass, extrap, autoac, neweq, 0, 0,
           wrtr, 1, 0, 1, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    EXPECT_EQ(method.trimmed(), "gragg");
    EXPECT_EQ(nmsol, 3);
    EXPECT_EQ(mstsl[0], 2);
    EXPECT_EQ(mstsl[2], 6);
    EXPECT_EQ(npass, 4);
    EXPECT_EQ(extrap, 1);
    EXPECT_EQ(autoac, 1);
    EXPECT_EQ(wrtr, 1);
    // neweq is the exception among the restored words: it went into the first call as 1 but must
    // be 0 for the accurate run.
    EXPECT_EQ(neweq, 0);
    EXPECT_TRUE(printed("===> Beginning accurate complementarity calculation."));
  }
}

TEST_F(CompRuns, FirstApproximateRunRefusesOldEquationsAndNoLevelsResults) {
  struct Case {
    int32_t levres, oldeq;
    const char* error;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, "E-Using old Eq/BCV not allowed with complementarities",
       "Cannot use existing Equations and BCV file"},
      {0, 0, "E-Ignoring levels results not allowed with complementarities",
       R"(Remove "levels results = no ;" statement from CMF file.)"},
  };
  for (const Case& c : cases) {
    Text<6> method = "euler";
    int32_t nmsol = 1, mstsl[3] = {4, 0, 0}, npass = 1, extrap = 0, autoac = 0, neweq = 0, wrtr = 0;
    ErrText e;
    // The last argument is the attempt number. Both refusals depend on its being 1; the same
    // settings pass below with 2.
    ZVCPPR("approx", -1, 0, method, 1, nmsol, 3, mstsl, npass, extrap, autoac, neweq, 0, 0, wrtr,
           c.levres, c.oldeq, 1, e);
    EXPECT_EQ(e.trimmed(), c.error);
    EXPECT_TRUE(printed(c.text)) << out();
    // A later attempt is not checked again.
    ErrText e2;
    ZVCPPR("approx", -1, 0, method, 1, nmsol, 3, mstsl, npass, extrap, autoac, neweq, 0, 0, wrtr,
           c.levres, c.oldeq, 2, e2);
    EXPECT_TRUE(e2.blank());
  }
  Text<6> method;
  int32_t x = 0, m[3] = {};
  // An unknown run word is an internal error, hence the banner. One variable can stand in for all
  // the integer outputs because only the error is looked at.
  ZVCPPR("other", 0, 0, method, 1, x, 3, m, x, x, x, x, 0, 0, x, 1, 0, 1, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WHICH");
  EXPECT_TRUE(banner());
}

// ---------------------------------------------------------------- ZVCPBC
struct BcModel {
  // Model and condensed variables are the same five: $del_Comp, xv, xe, xd, xe2.
  CharArray names = names15({"$del_Comp", "xv", "xe", "xd", "xe2"});
  // All five variables are condensed, so model numbers and condensed numbers agree; SetUpRefusals
  // changes one letter to break this.
  CharArray stat = letters1("ccccc");
  // The counts add up to 1 + 4 * 3 = 13 components. The letter vector below has 14 places, the
  // last one to show writes past the end.
  std::vector<int32_t> ncomp = {1, 3, 3, 3, 3};
  // Filled with -1 so that a count of 0 in a test is known to have been written.
  std::vector<int32_t> exo = std::vector<int32_t>(5, -1), endo = std::vector<int32_t>(5, -1);
  CharArray letters = letters1(std::string(14, '?'));
  // Coefficient 3 has seven arguments, which serves the ACDIM=7 refusal.
  std::vector<int32_t> csnarg = {1, 1, 7};
};

TEST_F(CompRuns, WithoutComplementaritiesLettersAreUnsetAndCountsZero) {
  BcModel m;
  // The command file argument is 0 here and still gives no error: that demand is made only when
  // there are complementarities.
  ZVCPBC(5, m.names, m.stat, 5, m.names, cview(m.ncomp), view(m.exo), view(m.endo), 14, 0,
         m.letters, 0, 3, m.csnarg.data(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::string(m.letters.data(), 13), std::string(13, 'u'));
  EXPECT_EQ(m.letters(14).at(1), '?');
  EXPECT_EQ(m.exo, std::vector<int32_t>(5, 0));
  EXPECT_EQ(m.endo, std::vector<int32_t>(5, 0));
}

TEST_F(CompRuns, SystemInitiatedVariablesAreClosedAndADummyOfTwoIsReportedTwice) {
  table(2);
  JVCOMP::CPINT(1, 1) = 1;
  JVCOMP::CPINT(7, 1) = 4;  // dummy xd
  JVCOMP::CPINT(4, 1) = 3;  // expression xe
  JVCOMP::CPINT(1, 2) = 2;
  JVCOMP::CPINT(7, 2) = 4;  // the same dummy
  JVCOMP::CPINT(4, 2) = 5;
  BcModel m;
  ZVCPBC(5, m.names, m.stat, 5, m.names, cview(m.ncomp), view(m.exo), view(m.endo), 14, 0,
         m.letters, 1, 3, m.csnarg.data(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // By variable: "x" for $del_Comp, "uuu" for xv, whose closure is not set by the system, "nnn"
  // for xe, "xxx" for the dummy xd and "nnn" for xe2.
  EXPECT_EQ(std::string(m.letters.data(), 13), "xuuunnnxxxnnn");
  // xd serves both complementarities but its 3 components are counted once, not as 6.
  EXPECT_EQ(m.exo, (std::vector<int32_t>{1, 0, 0, 3, 0}));
  EXPECT_EQ(m.endo, (std::vector<int32_t>{0, 0, 3, 0, 3}));
  size_t n = 0;
  const std::string xd = R"(complementarity variable "xd")";
  for (size_t p = out().find(xd); p != std::string::npos; p = out().find(xd, p + 1)) ++n;
  EXPECT_EQ(n, 2u) << out();
  EXPECT_TRUE(printed("automatically set exogenous.)"));
  EXPECT_TRUE(printed("automatically set endogenous.)"));
}

TEST_F(CompRuns, SetUpRefusals) {
  struct Case {
    int32_t cmf;
    char xdstat;
    int32_t varcoef;
    const char* error;
    const char* text;
  };
  const Case cases[] = {
      {0, 'c', 1, "E-Command file must be used", "A Command file must be used when there are"},
      {1, 'b', 1, "E-Complementarity variable condensed out",
       R"(But variable "xd)"},
      // known from the table: refused before any solve, not at the end of the run
      {1, 'c', 3, "E-ACDIM=7 so cannot write CPINFO to SLC file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The table of the previous case has to go before table(1) builds a new one.
    reset_simulation_tables();
    table(1);
    // Coefficient 3 is the one with seven arguments; the other cases use coefficient 1, so they
    // cannot run into that refusal.
    JVCOMP::CPINT(1, 1) = c.varcoef;
    JVCOMP::CPINT(7, 1) = 4;
    JVCOMP::CPINT(4, 1) = 3;
    BcModel m;
    m.stat(4).at(1) = c.xdstat;
    ErrText e;
    ZVCPBC(5, m.names, m.stat, 5, m.names, cview(m.ncomp), view(m.exo), view(m.endo), 14, 0,
           m.letters, c.cmf, 3, m.csnarg.data(), e);
    EXPECT_EQ(e.trimmed(), c.error);
    if (*c.text != '\0') {
      EXPECT_TRUE(printed(c.text)) << out();
    }
  }
  EXPECT_TRUE(banner());  // the ACDIM refusal is an internal error
  // A letter vector too short for the condensed variables.
  BcModel m;
  ErrText e;
  // 12 letters for 13 components. The table still holds the seven-argument case, so this result
  // also shows that the length is checked before that refusal.
  ZVCPBC(5, m.names, m.stat, 5, m.names, cview(m.ncomp), view(m.exo), view(m.endo), 12, 0,
         m.letters, 1, 3, m.csnarg.data(), e);
  EXPECT_EQ(e.trimmed(), "E-DSSET not large enough");
}

// ---------------------------------------------------------------- ZVCPMS
TEST_F(CompRuns, LargestStorageCountsArrayBoundsOnlyWhereTheKindHasThem) {
  table(2);
  // coefficients: 1 (set 1), 2 (sets 1, 2), 3 (set 2), 4 (no arguments)
  const std::vector<int32_t> ssz = {3, 4};
  const std::vector<int32_t> csnarg = {1, 2, 1, 0};
  // The argument sets lie end to end: 1 for coefficient 1, then 1 and 2 for coefficient 2, then 2
  // for coefficient 3. The sizes are therefore 3, 12, 4 and 1.
  const std::vector<int32_t> csargs = {1, 1, 2, 2};
  JVCOMP::CPINT(1, 1) = 2;
  JVCOMP::CPINT(2, 1) = 2;
  JVCOMP::CPINT(5, 1) = 2;
  JVCOMP::CPINT(6, 1) = 2;
  // CPINT 5 names the lower bound array and 6 the upper one. Counting the unused upper array would
  // give 48 instead of 36.
  JVCOMP::CPCHAR(1).assign("Laa");  // upper array ignored: 12 + 12 + 12
  JVCOMP::CPINT(1, 2) = 1;
  JVCOMP::CPINT(2, 2) = 1;
  JVCOMP::CPINT(6, 2) = 3;
  JVCOMP::CPCHAR(2).assign("Bsa");  // 3 + 3 + 4
  int32_t maxsz = 0;
  ZVCPMS(maxsz, 2, ssz.data(), 4, csnarg.data(), 4, csargs.data(), err);
  EXPECT_TRUE(err.blank());
  // The result is the largest need of a single complementarity, 36 against 10, not the sum of 46.
  EXPECT_EQ(maxsz, 36);
  JVCOMP::NUMCP = 0;
  ZVCPMS(maxsz, 2, ssz.data(), 4, csnarg.data(), 4, csargs.data(), err);
  // With no complementarities the size is 1 rather than 0, and the earlier 36 does not linger.
  EXPECT_EQ(maxsz, 1);
}

// ---------------------------------------------------------------- ZVCPEP
TEST_F(CompRuns, ApproximateRunClosureIsRebuiltFromItsLetters) {
  const std::vector<int32_t> ncomp = {2, 3};
  List exo(2, 5), endo(2, 5), shk(2, 5);
  // The letters run over the components of both variables: "xx" and "nxn" for the closure, "yn"
  // and "nyn" for the shocks.
  ZVCPEP(5, letters1("xxnxn"), letters1("ynnyn"), 2, cview(ncomp), 5, exo.c(), endo.c(), exo.t,
         exo.l(), endo.t, endo.l(), shk.c(), shk.t, shk.l(), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{2, 1}));
  // The lists hold component numbers within a variable. Variable 1 is wholly exogenous, so its
  // count of 2 says enough and it adds nothing; only component 2 of variable 2 is listed.
  EXPECT_EQ(exo.used(), (std::vector<int32_t>{2}));
  EXPECT_EQ(endo.counts, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(endo.used(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(shk.counts, (std::vector<int32_t>{1, 1}));
  // Component 1 of variable 1 and component 2 of variable 2, each counted from the start of its
  // own variable.
  EXPECT_EQ(shk.used(), (std::vector<int32_t>{1, 2}));
  ErrText e;
  // "u" is a valid letter elsewhere for a component with no closure yet, but a saved closure must
  // be complete, so it is refused here.
  ZVCPEP(5, letters1("xxuxn"), letters1("nnnnn"), 2, cview(ncomp), 5, exo.c(), endo.c(), exo.t,
         exo.l(), endo.t, endo.l(), shk.c(), shk.t, shk.l(), e);
  EXPECT_EQ(e.trimmed(), "E-Unexpected CPXNAP character u");
  ErrText e2;
  // The closure letters are good this time and the "x" stands among the shock letters, where only
  // "y" and "n" have a meaning.
  ZVCPEP(5, letters1("xxnxn"), letters1("nnxnn"), 2, cview(ncomp), 5, exo.c(), endo.c(), exo.t,
         exo.l(), endo.t, endo.l(), shk.c(), shk.t, shk.l(), e2);
  EXPECT_EQ(e2.trimmed(), "E-Unexpected CPSHAP character x");
}

}  // namespace
}  // namespace qm::closuretest
