// The main program's complementarity phases over the run's own tables (the
// instance has no complementarities): a small model with the complementarity
// UPPER (comptest::UpperModel) and a shocked percentage-change variable,
// run through the phases as the loops call them: the approximate run's
// words, the start of the accurate run (its shocks from the approximate
// run's results, its method, states and closure), the closure restored for
// a further approximate run, the check at the end of the accurate run's
// subinterval, the step checks and step control of the approximate run,
// the states after a singular matrix and the check at the end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "closure/complementarity_checks.hpp"
#include "closure/complementarity_runs.hpp"
#include "closure/shock_partition.hpp"
#include "closure/simulation_shocks.hpp"
#include "closure/complementarity_fixture.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/run_options.hpp"
#include "driver/complementarity_phases.hpp"
#include "driver/model_state.hpp"
#include "driver/pass_control.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "driver/program_pass_services.hpp"
#include "driver/subtotal_setup.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "small_environment.hpp"

namespace qm {
namespace {

using comptest::UpperModel;

// The complementarity UPPER over xv (VDPA) and xe (VIPA), the dummy xd, and
// xs: a percentage-change variable over set 1 (3 components), exogenous and
// shocked by 10, 20 and 30 over the whole simulation.  Components: xv 1-12,
// xe 13-24, xd 25-36, xs 37-39.  Levels: xv 4, xe 0 at the start.
class ComplementarityPhases : public closuretest::ClosureTest {
protected:
  void SetUp() override {
    reset_shared_tables();
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    reset_coefficient_tables();
    CPRUNW::reset();
    RUNOPT = RunOptions{};
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    ALLST("p", UpperModel::kSets, err);
    ALLEL("p", 1, err);  // no element names known
    JVINC5::NUMST = UpperModel::kSets;
    for (int32_t s = 1; s <= UpperModel::kSets; ++s) {
      JVINC5::SSZ(s) = model.sizes[static_cast<size_t>(s - 1)];
      JVINC5::STNM(s).assign(model.setnames[static_cast<size_t>(s - 1)]);
    }
    // VDPA 4 and VIPA 0 at the start of the step, VDPA 6 after its update.
    model.storage(JVINC5::SSZ, 4.0f, 0.0f, 6.0f, 0.0f, err);
    model.complementarity(err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    model_tables();
    simulation_tables();
    environment();
    shock_work_file();
    m.LEVCAL = true;
    m.VNEED.allocate(1, {4});
    for (int32_t v = 1; v <= 4; ++v) m.VNEED(v).assign("n");
    p.model = &m;
    p.env = &env;
    p.VNEED = &m.VNEED;
    // The method of the Command file, saved for the accurate run.
    CPRUNW::SVMETH = "gragg";
    CPRUNW::SVNMSO = 3;
    CPRUNW::SVMSTS[0] = 2;
    CPRUNW::SVMSTS[1] = 4;
    CPRUNW::SVMSTS[2] = 6;
    s.METHOD = "gragg";
    s.NMSOL = 3;
    s.MSTSL[0] = 2;
    s.MSTSL[1] = 4;
    s.MSTSL[2] = 6;
    s.NMSTSL = 4;
    s.EXTRAP = true;
    s.NSUBIN = 2;
    s.KSINT = 1;
    s.KSINTA = 1;
    s.DOSIM = true;
    s.CPAPRX = s.CPAPRQ = true;
  }
  void TearDown() override {
    for (int32_t u : opened)
      if (unitio::connected(u)) unitio::close(u);
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    reset_coefficient_tables();
    reset_shared_tables();
    CPRUNW::reset();
    RUNOPT = RunOptions{};
    ClosureTest::TearDown();
  }

  void model_tables() {
    CoefficientTables& cs = m.tables.cs;
    cs.NUMCS = UpperModel::kCoef;
    for (int32_t c = 1; c <= cs.NUMCS; ++c) {
      const size_t i = static_cast<size_t>(c - 1);
      cs.CSNM(c).assign(model.csnames[i]);
      cs.CNIN(c) = model.csnarg[i];
      cs.CSTNST(c) = model.csarg1[i];
      cs.CSDI(c) = model.csdif[i];
    }
    for (size_t k = 0; k < model.csargs.size(); ++k)
      cs.CSTN(static_cast<int64_t>(k + 1)) = model.csargs[k];
    cs.NCSTN = static_cast<int32_t>(model.csargs.size());
    VariableTables& vc = m.tables.vc;
    vc.NUMVC = 4;
    const char* names[4] = {"xv", "xe", "xd", "xs"};
    const char* types[4] = {"c", "c", "c", "p"};
    const int32_t nargs[4] = {2, 2, 2, 1}, first[4] = {1, 3, 5, 7}, levels[4] = {6, 7, 0, 0};
    const int32_t sets[7] = {2, 1, 2, 1, 2, 1, 1};
    for (int32_t v = 1; v <= 4; ++v) {
      vc.VCNM(v).assign(names[v - 1]);
      vc.VCST(v).assign("c");
      vc.VNIN(v) = nargs[v - 1];
      vc.VSTNST(v) = first[v - 1];
      vc.VCLV(v) = levels[v - 1];
      vc.CVTP(v).assign(types[v - 1]);
      vc.BVTP(v).assign(types[v - 1]);
    }
    for (int32_t k = 1; k <= 7; ++k) vc.VSTN(k) = sets[k - 1];
    vc.NVSTN = 7;
    vc.NCVTP = vc.NBVTP = 4;
  }
  void simulation_tables() {
    ALLSH(kShk, err);
    ALLMLI(kList, err);
    ALLMNC(kCols, err);
    ALLMCO2(12, err);
    ALLLVA(24, err);
    ALLBNC(kCols, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    JVINC5::TLVAL = 24;
    for (int32_t k = 1; k <= 12; ++k) {
      JVINC5::PRELEV(k) = JVINC5::PRELVI(k) = 4.0f;
      JVINC5::PRELEV(12 + k) = JVINC5::PRELVI(12 + k) = 0.0f;
    }
    for (int32_t k = 1; k <= kCols; ++k) JVINC5::ENDSOL(k) = 0.0f;
  }
  // The closure of the run as ZVEN and ZVSHK leave it: xd and xs
  // exogenous, xs shocked; the approximate run's letters kept.
  void environment() {
    env.tables = &m.tables;
    condensed_variables(env);
    const int32_t offsets[4] = {0, 12, 24, 36}, exo[4] = {0, 0, 12, 3}, endo[4] = {12, 12, 0, 0},
                  shk[4] = {0, 0, 0, 3};
    for (int32_t v = 1; v <= 4; ++v) {
      env.offsets(v) = offsets[v - 1];
      env.exocounts(v) = exo[v - 1];
      env.endcounts(v) = endo[v - 1];
      env.shkcounts(v) = shk[v - 1];
    }
    JVINC5::TEXLST = JVINC5::TNDLST = JVINC5::TSHLST = 0;
    JVINC5::TSHOCK = 3;
    for (int32_t k = 1; k <= 3; ++k) JVINC5::SHOCK(k) = whole[static_cast<size_t>(k - 1)];
    const std::string x = std::string(24, 'n') + std::string(15, 'x');
    const std::string y = std::string(36, 'n') + std::string(3, 'y');
    for (int32_t k = 1; k <= kCols; ++k) {
      JVINC5::CPXNAP(k).assign(std::string(1, x[static_cast<size_t>(k - 1)]));
      JVINC5::CPSHAP(k).assign(std::string(1, y[static_cast<size_t>(k - 1)]));
    }
  }
  // The shock work file as ZVSHK writes it: the whole simulation's shocks
  // after "SHOC" and again after "SHCI".
  void shock_work_file() {
    m.files.SWKUN = binary("run.swk", unitio::Access::create);
    m.files.MMRLR = 8000;
    write_shock_work_file(m.files.SWKUN, 8000, Arr<const float>(whole.data(), 3), 3, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  // The values after the header record "SHCI" of the shock work file.
  std::vector<float> shci() {
    ErrText e;
    KQREW(m.files.SWKUN, e);
    Text<4> work, tag;
    POSFIL(m.files.SWKUN, "SHCI", work, e);
    std::vector<float> v(kShk, 0.0f);
    int32_t n = 0;
    R1R1BD(m.files.SWKUN, kShk, "MMSHK", v.data(), 1, n, "    ", tag, e);
    EXPECT_TRUE(e.blank()) << e.trimmed();
    v.resize(static_cast<size_t>(n));
    return v;
  }
  std::vector<int32_t> counts(const Array<int32_t>& a) const {
    return std::vector<int32_t>(a.data(), a.data() + 4);
  }
  // The approximate run of the subinterval, as the loops start it.
  void approximate_run() {
    p.ZVCPPR("approx", s, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    s.CPAPPR = true;
    s.CPACCR = false;
    s.CPSCTL = true;
  }
  // The shocks of the accurate run of subinterval 2 (start 0.5, length 0.5):
  // the whole simulation's percentage change x over it.
  static float part(float x) { return static_cast<float>(x * 0.5 * 100.0 / (x * 0.5 + 100.0)); }

  static constexpr int32_t kCols = 39, kShk = 40, kList = 40;
  const std::vector<float> whole = {10.0f, 20.0f, 30.0f};
  const UpperModel model;
  ModelState m;
  EnvironmentSetup env;
  MainPhases p;
  RunState s;
  std::vector<int32_t> opened;
};

TEST_F(ComplementarityPhases, ApproximateRunStartsWithItsStepLengthAndShockWords) {
  CPRUNW::CPVRSL = 1;
  approximate_run();
  EXPECT_EQ(s.METHOD.trimmed(), "euler");
  EXPECT_EQ(s.MSTSL[0], 12);
  EXPECT_EQ(CPRUNW::CPVRSL, 0);
  EXPECT_EQ(CPRUNW::CPCASE, 1);
  EXPECT_DOUBLE_EQ(CPRUNW::CPSLEN, 1.0 / 12);
  EXPECT_EQ(CPRUNW::CPDONE, 0.0);
  // Debug option 182: no step control, the Euler steps as they are.
  ZVDEBG::DEBG[182 - 1] = 1;
  s.KSINTA = 2;
  p.ZVCPPR("approx", s, err);
  EXPECT_EQ(CPRUNW::CPCASE, 0);
}

// The accurate run of subinterval 2: the percentage shocks of xs are the
// subinterval's part of the whole simulation's, and every component of
// UPPER, which the approximate run left above its bound (VDPA 6 > 5), is
// held in state 3: xv exogenous with the shock 5 - 4 that puts it on the
// bound, the dummy endogenous.  The accurate run reads these after "SHCI".
TEST_F(ComplementarityPhases, AccurateRunTakesItsShocksAndStatesFromTheApproximateRun) {
  approximate_run();
  s.KSINT = 2;
  s.KSINTA = 2;
  s.SISTRT = 0.5;
  s.SILEN = 0.5;
  p.accurate_run(s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  // The method of the Command file again, without step control.
  EXPECT_EQ(s.METHOD.trimmed(), "gragg");
  EXPECT_EQ(s.NMSOL, 3);
  EXPECT_EQ(s.NMSTSL, 4);
  EXPECT_TRUE(s.EXTRAP);
  EXPECT_FALSE(s.CPSCTL);
  EXPECT_EQ(CPRUNW::CPCASE, 0);
  EXPECT_EQ(CPRUNW::CPVRSL, 1);
  // The closure swapped to hold state 3.
  EXPECT_EQ(counts(env.exocounts), (std::vector<int32_t>{12, 0, 0, 3}));
  EXPECT_EQ(counts(env.endcounts), (std::vector<int32_t>{0, 12, 12, 0}));
  EXPECT_EQ(counts(env.shkcounts), (std::vector<int32_t>{12, 0, 0, 3}));
  EXPECT_EQ(JVCOMP::CPCST(1), '3');
  // The shocks in global component order: xv's twelve, then xs's three.
  std::vector<float> want(12, 1.0f);
  for (float x : whole) want.push_back(part(x));
  ASSERT_EQ(JVINC5::TSHOCK, 15);
  EXPECT_EQ(std::vector<float>(JVINC5::SHOCK.data(), JVINC5::SHOCK.data() + 15), want);
  EXPECT_EQ(shci(), want);
  // The shock read of a step of the accurate run takes them.
  std::vector<float> step(kShk, 0.0f);
  int32_t t = 0;
  read_step_shocks(m.files.SWKUN, kShk, Arr<float>(step.data(), kShk), t, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(t, 15);
  EXPECT_EQ(std::vector<float>(step.begin(), step.begin() + 15), want);
  // Every variable is needed again; no subtotals were asked for.
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(m.VNEED(v).trimmed(), "y") << v;
  EXPECT_EQ(s.NSUBTO, 0);
  EXPECT_TRUE(printed("===> Beginning accurate complementarity calculation."));
  EXPECT_TRUE(printed("[Processing complementarity UPPER.]"));
  EXPECT_TRUE(printed("[Are 12 changing from state 2 to state 3, and")) << out();
  EXPECT_FALSE(printed("Number of subtotal columns"));
}

TEST_F(ComplementarityPhases, AZeroLevelsValueBeforeTheSubintervalStopsTheAccurateRun) {
  approximate_run();
  s.SISTRT = 0.5;
  s.SILEN = 0.5;
  const float shocks[3] = {-200.0f, 20.0f, 30.0f};
  KQREW(m.files.SWKUN, err);
  write_shock_work_file(m.files.SWKUN, 8000, Arr<const float>(shocks, 3), 3, err);
  p.accurate_run(s, err);
  EXPECT_EQ(err.trimmed(), "E-Partition shock error");
  EXPECT_TRUE(printed("Levels value is zero before this subinterval."));
  EXPECT_EQ(CPRUNW::CPVRSL, 0);
}

// The accurate run works out the subtotals that the approximate run went
// without: the subtotal statements are set up again over the accurate
// run's closure.  A count other than the statements' is an internal error.
class AccurateRunSubtotals : public ComplementarityPhases,
                             public ::testing::WithParamInterface<int32_t> {};

TEST_P(AccurateRunSubtotals, AreSetUpAgain) {
  const int32_t statements = GetParam();
  SBTRUN::reset_subtotal_setup();
  const std::string cmf = run_.dir.path() + "/sub.cmf";
  run_.dir.write("sub.cmf", "subtotal xs = the shocks of xs ;\n");
  int32_t unit = 0;
  drivertest::load_command_file(cmf, unit, err);
  opened.push_back(unit);
  // What the closure phase hands the subtotals.
  SBTRUN::NVAR = env.NUMVC;
  SBTRUN::names = &env.names;
  SBTRUN::sizes = Arr<const int32_t>(env.sizes.data(), env.sizes.shape());
  SBTRUN::nargs = Arr<const int32_t>(env.nargs.data(), env.nargs.shape());
  SBTRUN::argsets = Arr<const int32_t>(env.argsets.data(), env.argsets.shape());
  SBTRUN::exocounts = Arr<const int32_t>(env.exocounts.data(), env.exocounts.shape());
  SBTRUN::shkcounts = Arr<const int32_t>(env.shkcounts.data(), env.shkcounts.shape());
  SBTRUN::SLNAME = "sim.sl4";
  m.NSUBSV = statements;
  approximate_run();
  s.SISTRT = 0.5;
  s.SILEN = 0.5;
  out().clear();
  p.accurate_run(s, err);
  if (SBTRUN::SBTUN != 0) opened.push_back(SBTRUN::SBTUN);
  if (statements == 1) {
    ASSERT_TRUE(err.blank()) << err.trimmed() << out();
    EXPECT_EQ(s.NSUBTO, 1);
    EXPECT_EQ(s.NSUBCT, 1);
    EXPECT_TRUE(printed("(Number of subtotal columns is 1.)")) << out();
    EXPECT_EQ(JVINC5::TSUBLI, 0);  // all of xs: no list entries
  } else {
    EXPECT_EQ(err.trimmed(), "E - Inconsistent NSUBTO");
    EXPECT_TRUE(banner());
  }
  drivertest::clear_command_store();
  SBTRUN::reset_subtotal_setup();
}

// One subtotal statement; a count of two that the statements do not give.
INSTANTIATE_TEST_SUITE_P(Counts, AccurateRunSubtotals, ::testing::Values(1, 2));

// A further approximate run: the closure and shocks of the approximate run
// come back from the letters ZVSHK kept.
TEST_F(ComplementarityPhases, FurtherApproximateRunRestoresItsClosureAndShocks) {
  approximate_run();
  s.SISTRT = 0.5;
  s.SILEN = 0.5;
  p.accurate_run(s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // One component of xs endogenous in the approximate run's letters.
  JVINC5::CPXNAP(38).assign("n");
  JVINC5::CPSHAP(38).assign("n");
  p.ZVCPEP(s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(counts(env.exocounts), (std::vector<int32_t>{0, 0, 12, 2}));
  EXPECT_EQ(counts(env.endcounts), (std::vector<int32_t>{12, 12, 0, 1}));
  EXPECT_EQ(counts(env.shkcounts), (std::vector<int32_t>{0, 0, 0, 2}));
  ASSERT_EQ(JVINC5::TEXLST, 2);
  EXPECT_EQ(JVINC5::EXLST(1), 1);
  EXPECT_EQ(JVINC5::EXLST(2), 3);
  ASSERT_EQ(JVINC5::TNDLST, 1);
  EXPECT_EQ(JVINC5::ENDLST(1), 2);
  EXPECT_EQ(JVINC5::TSHLST, 2);
  // A letter the approximate run cannot have is an internal error.
  JVINC5::CPXNAP(1).assign("u");
  p.ZVCPEP(s, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CPXNAP character u");
  EXPECT_TRUE(banner());
}

// The end of the accurate run's subinterval: the levels after it from the
// cumulative results, then the states against the approximate run's.
struct SubintervalCase {
  float change;    // cumulative change of xv over the simulation
  bool autoacc, warn;
  const char* error;
  bool cpok, rejected;
};

class AccurateSubintervalEnd : public ComplementarityPhases,
                               public ::testing::WithParamInterface<SubintervalCase> {};

TEST_P(AccurateSubintervalEnd, ChecksItsStatesAgainstTheApproximateRun) {
  const SubintervalCase& c = GetParam();
  approximate_run();
  s.SISTRT = 0.0;
  s.SILEN = 0.5;
  s.SIEND = 0.5;
  p.accurate_run(s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The loops' subinterval head for the accurate run.
  s.CPAPPR = false;
  s.CPACCR = true;
  s.CPOK = true;
  s.EXTRAP = false;
  s.NMSOL = 1;
  s.AUTOAC = s.AUTOSV = c.autoacc;
  RUNOPT.CPSBFT = !c.warn;
  for (int32_t k = 1; k <= 12; ++k) JVINC5::ENDSOL(k) = c.change;
  out().clear();
  p.end_of_subinterval(s, err);
  EXPECT_EQ(err.trimmed(), c.error) << out();
  EXPECT_EQ(JVINC5::PSTLVI(1), 4.0f + c.change);
  EXPECT_EQ(JVINC5::PSTLVI(13), 0.0f);
  EXPECT_EQ(s.CPOK, c.cpok);
  EXPECT_EQ(s.SIREJ, c.rejected);
  EXPECT_TRUE(printed("Summary of state changes after accurate")) << out();
  if (c.change < 0) {
    EXPECT_TRUE(printed("simulation is different from state 3 after approx")) << out();
  }
  if (c.autoacc) {
    EXPECT_TRUE(printed("[Because of errors reported earlier, will reduce subinterval length.]"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, AccurateSubintervalEnd,
    ::testing::Values(
        // on its bound: state 3 as the approximate run left it
        SubintervalCase{1.0f, false, false, "", true, false},
        // below it: state 2, fatal or a warning
        SubintervalCase{-1.0f, false, false, "E-Problem with accurate simulation", true, false},
        SubintervalCase{-1.0f, false, true, "W-Problem with accurate simulation", true, false},
        // automatic accuracy redoes the subinterval shorter
        SubintervalCase{-1.0f, true, false, "", false, true}));

// After every step of the approximate run: the states of the step and the
// length of the next step.  VDPA goes from 4 to 6 in a step of 0.1: the
// bound 5 is crossed half-way, so the step is redone at 0.5001 of its
// length from the stored step solution; the redone step, whose state
// changes, stands and the run goes on with a standard step.
TEST_F(ComplementarityPhases, StepsOfTheApproximateRunAreCheckedAndRedoneShorter) {
  ProgramPassServices ps;
  ps.model = &m;
  ps.env = &env;
  FullStepArgs full;
  ps.full = &full;
  PassWords w;
  s.CPAPPR = true;
  s.CPSCTL = true;
  s.ISTEP = 2;
  s.CPSTLN = 0.1;
  CPRUNW::CPSLEN = 0.1;
  CPRUNW::CPCASE = 1;
  ps.complementarity_checks(s, w, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("State change from 2 to 3 during this step.")) << out();
  EXPECT_TRUE(printed("(Redoing this step to change state more gradually.)"));
  EXPECT_TRUE(w.CPRDST);
  EXPECT_NEAR(CPRUNW::CPSLEN, 0.1 * 0.5001, 1e-7);
  EXPECT_NEAR(full.fraction, 0.5001, 1e-6);
  EXPECT_EQ(s.CPDONE, 0.0);
  EXPECT_NEAR(s.CPNEXT, 0.05001, 1e-7);
  // The redone step: VDPA ends just past its bound.
  QM4471_U1::U00006.fill(5.0001f);
  out().clear();
  ps.complementarity_checks(s, w, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_FALSE(w.CPRDST);
  EXPECT_NEAR(s.CPDONE, 0.05001, 1e-7);
  EXPECT_EQ(CPRUNW::CPDONE, s.CPDONE);
  EXPECT_DOUBLE_EQ(CPRUNW::CPSLEN, 0.1);
  EXPECT_NEAR(s.CPNEXT, 0.15001, 1e-7);
  // Without step control (debug option 182) the step stands as it is.
  s.CPSCTL = false;
  QM4471_U1::U00006.fill(6.0f);
  ps.complementarity_checks(s, w, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(w.CPRDST);
  EXPECT_NEAR(s.CPDONE, 0.05001, 1e-7);
}

TEST_F(ComplementarityPhases, SingularMatrixInTheApproximateRunReportsThePreStepStates) {
  ProgramPassServices ps;
  ps.model = &m;
  ps.env = &env;
  PassWords w;
  s.CPAPPR = true;
  s.ISTEP = 3;
  ErrText own;
  ps.complementarity_states(s, w, own);
  EXPECT_TRUE(own.blank()) << own.trimmed();
  EXPECT_TRUE(printed("Pre-step state is 2.")) << out();
}

// The end of the run: the states over the whole simulation and the
// "$CPINFO" array of UPPER on the SLC file, which the check then closes;
// without an SLC file ("slc file = no ;") only the states are reported.
TEST_F(ComplementarityPhases, EndOfTheRunWritesTheCpinfoArraysWhenThereIsAnSlcFile) {
  for (int32_t k = 1; k <= 24; ++k) JVINC5::PSTLEV(k) = JVINC5::PRELEV(k);
  for (const bool slcfile : {true, false}) {
    SCOPED_TRACE(slcfile);
    reset_complementarity_checks();
    m.files.SLCOPN = slcfile;
    m.ends.SLCDON = false;
    if (slcfile) {
      KQUNIT("new", m.files.SLCUN, err);
      bool ok = false;
      OPFLPN(m.files.SLCUN, "run.slc", "new", "header", ok, err);
      ASSERT_TRUE(ok);
      opened.push_back(m.files.SLCUN);
    }
    out().clear();
    complementarity_end_check(m, env, s, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << out();
    EXPECT_TRUE(printed("Summary of state changes over whole simulation:"));
    EXPECT_TRUE(printed("[Are no state changes.]")) << out();
    EXPECT_FALSE(m.files.SLCOPN);
    EXPECT_EQ(m.ends.SLCDON, slcfile);
  }
  // The array is on the file under "C001".
  int32_t u = 0;
  bool ok = false;
  KQUNIT("new", u, err);
  OPFLPN(u, "run.slc", "old", "header", ok, err);
  ASSERT_TRUE(ok);
  opened.push_back(u);
  CharArray heads(4, {10});
  int32_t n = 0;
  LISTHD(u, 10, "MMHEAD", heads, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_EQ(n, 1);
  EXPECT_EQ(heads(1).trimmed(), "C001");
}

// Without complementarities none of the phases does anything.
TEST_F(ComplementarityPhases, WithoutComplementaritiesNothingHappens) {
  JVCOMP::NUMCP = 0;
  ProgramPassServices ps;
  ps.model = &m;
  ps.env = &env;
  PassWords w;
  w.CPRDST = true;
  s.CPAPPR = true;
  const RunState before = s;
  ps.complementarity_checks(s, w, err);
  ps.complementarity_states(s, w, err);
  p.ZVCPEP(s, err);
  p.accurate_run(s, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(w.CPRDST);
  EXPECT_EQ(counts(env.exocounts), (std::vector<int32_t>{0, 0, 12, 3}));
  EXPECT_EQ(JVINC5::TSHOCK, 3);
  EXPECT_EQ(s.METHOD.trimmed(), before.METHOD.trimmed());
  EXPECT_EQ(out(), "");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A structurally singular first step solved with modified equations ends
// the approximate run: the run is one Euler step, whose shocks are whole
// and which needs no completed fraction to end.
struct SingularFirstStep : PassServices {
  void organise_and_solve(RunState& s, PassWords&, Chr) override { s.SNGMOD = true; }
};

class ComplementarityFallback : public closuretest::ClosureTest {};

TEST_F(ComplementarityFallback, StructurallySingularFirstStepEndsTheApproximateRun) {
  CPRUNW::reset();
  CPRUNW::CPCASE = 1;
  RunState s;
  s.KSINT = s.KSTEPA = s.KMSTSL = 1;
  s.NMSTSL = 1;
  s.DOSIM = s.DOEQ = true;
  s.CPAPRQ = s.CPAPPR = s.CPSCTL = true;
  PassWords w;
  SingularFirstStep p;
  pass_solve(s, w, p, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(s.CPAPPR);
  EXPECT_FALSE(s.CPSCTL);
  EXPECT_EQ(CPRUNW::CPCASE, 0);
  CPRUNW::reset();
}

}  // namespace
}  // namespace qm
