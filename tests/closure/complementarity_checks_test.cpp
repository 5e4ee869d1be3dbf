// The complementarity state checks over small in-memory tables: the
// "$CPINFO" arrays at the end of the run, the pre/post comparison without
// an approximate run, the element-order refusal and the levels values of a
// levels variable.
#include "closure/complementarity_checks.hpp"

#include "closure/complementarity_setup.hpp"
#include "closure_fixture.hpp"
#include "complementarity_fixture.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/simulation_tables.hpp"

namespace qm::closuretest {
namespace {

// Sets: 1 REG (3, names known), 2 COM (4, names known), 3 SUB (2, a subset
// of COM mapped to COM elements 3 and 1: not in COM's order).
// Coefficients: 1 VLEV(REG, COM) levels of xv, 2 ELEV(REG, COM) levels of
// xe, 3 SLEV(REG, SUB) levels of xs.  Model variables (all condensed): xv,
// xe, xd (dummy), xs; 12, 12, 12 and 6 components.
class CompChecks : public ClosureTest, protected comptest::SystemData {
protected:
  void SetUp() override {
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    setsz.allocate({3});
    setsz(1) = 3;
    setsz(2) = 4;
    setsz(3) = 2;
    t.mmnst = 3;
    t.SSZ = &setsz;
    t.stnm = &stnm;
    t.stelst = &stelst;
    t.elad = elad.data();
    t.mmel = 7;
    t.stel = &stel;
    t.numss = 1;
    t.ssltsn = ssl.data();
    t.ssbgsn = ssb.data();
    t.ssmpst = sst.data();
    t.dssmp = 2;
    t.ssmp = ssmp.data();
    t.ncoef = 3;
    t.csnm = &csnm;
    t.csnarg = csnarg.data();
    t.csarg1 = csarg1.data();
    t.csdif = csdif.data();
    t.dcsarg = 6;
    t.csargs = csargs.data();
    t.nvar = 4;
    t.vstat = &vstat;
    t.vncomp = vncomp.data();
    t.vclev = vclev.data();
    names = names15({"xv", "xe", "xd", "xs"});
    types = letters1("cccc");
    ncomp = vncomp;
    offset = {0, 12, 24, 36};
    nargs = {2, 2, 2, 2};
    args = {1, 2, 1, 2, 1, 2, 1, 3};
    ssz = {3, 4, 2};
    stelst = letters1("kku");
    stel = names12({"r1", "r2", "r3", "c1", "c2", "c3", "c4"});
    exo = {0, 0, 12, 0};
    endo = {12, 12, 0, 6};
    shk = {0, 0, 0, 0};
    bg = letters1(std::string(24, 'n') + std::string(12, 'x') + std::string(6, 'n'));
    sb = letters1(std::string(42, 'n'));
    map = std::vector<int32_t>(12, 0);
    sys = system();
    lists.mmlist = 1;
    lists.texlst = &tl;
    lists.exlst = Arr<int32_t>(&l1, 1);
    lists.tndlst = &tl;
    lists.endlst = Arr<int32_t>(&l1, 1);
    lists.tshlst = &tl;
    lists.shlst = Arr<int32_t>(&l1, 1);
    for (int32_t k = 0; k < 12; ++k) {
      pre[static_cast<size_t>(k)] = 4.0f;        // xv: state 2 (kind B, 0..10)
      pre[static_cast<size_t>(12 + k)] = 0.0f;   // xe
    }
    post = pre;
  }
  void TearDown() override {
    // The files the test opened are closed and their units given back: the
    // next test's start frees the whole pool, and a unit still connected
    // would make its first new file fail to open.
    for (int32_t u : units) {
      if (unitio::connected(u)) unitio::close(u);
      ErrText e;
      KQUNIT("end", u, e);
    }
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    ClosureTest::TearDown();
  }
  void table(const std::string& text, int32_t exp = 2, int32_t var = 1) {
    ErrText e;
    ZVALCP("p", 1, e);
    JVCOMP::NUMCP = 1;
    for (int32_t k = 1; k <= 11; ++k) JVCOMP::CPINT(k, 1) = 0;
    JVCOMP::CPINT(1, 1) = var;
    JVCOMP::CPINT(2, 1) = exp;
    JVCOMP::CPINT(3, 1) = 1;
    JVCOMP::CPINT(4, 1) = exp == 3 ? 4 : 2;
    JVCOMP::CPINT(7, 1) = 3;
    JVCOMP::CPCHAR(1).assign(text);
  }
  // The driver's order: ZVCPMS, the memory areas grown, then the check.
  void check(CChr action, int32_t approx, bool fatal = true) {
    int32_t maxsz = 0;
    const std::vector<int32_t> sz = {3, 4, 2};
    ZVCPMS(maxsz, 3, sz.data(), 3, csnarg.data(), 6, csargs.data(), err);
    ALLRCM("?", maxsz, err);
    ALLUCM("?", maxsz, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    ZVCPSC(action, 1, 1, approx, 0, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 24,
           pre.data(), post.data(), slc, w, fatal, Arr<const int32_t>(debg.data(), 200), err);
  }
  int32_t slc_file(const std::string& name) {
    KQUNIT("new", slc.unit, err);
    bool ok = false;
    OPFLPN(slc.unit, name, "new", "header", ok, err);
    EXPECT_TRUE(ok);
    units.push_back(slc.unit);
    return slc.unit;
  }
  // An existing header file opened for reading (ok false when it cannot be).
  int32_t old_header(const std::string& name, bool& ok) {
    int32_t u = 0;
    KQUNIT("new", u, err);
    OPFLPN(u, name, "old", "header", ok, err);
    units.push_back(u);
    return u;
  }

  Array<int32_t> setsz;
  CharArray stnm = names12({"REG", "COM", "SUB"});
  std::vector<int32_t> elad = {1, 4, 1};
  std::vector<int32_t> ssl = {3}, ssb = {2}, sst = {1}, ssmp = {3, 1};
  CharArray csnm = names12({"VLEV", "ELEV", "SLEV"});
  std::vector<int32_t> csnarg = {2, 2, 2}, csarg1 = {1, 3, 5}, csdif = {1, 2, 4},
                       csargs = {1, 2, 1, 2, 1, 3};
  CharArray vstat = letters1("cccc");
  std::vector<int32_t> vncomp = {12, 12, 12, 6}, vclev = {1, 2, 0, 3};
  int32_t tl = 0, l1 = 0, accepted = 1;
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);
  std::vector<float> pre = std::vector<float>(24, 0.0f), post;
  bool opened = false, written = false;
  CompModelTables t;
  CompSystem sys;
  CompClosureLists lists;
  CompSlcFile slc{0, &opened, &written, false};
  CompStepWords w;
  std::vector<int32_t> units;  // the units of the files the test opened
};

TEST_F(CompChecks, CpinfoArrayOfKindBOverTwoSets) {
  table(std::string("Bss") + "MYCOMP              " + "0                   " + "10");
  pre[0] = 0.0f;   // component 1: VAR 0, EXP 2: state 1
  pre[12] = 2.0f;
  post = pre;
  post[1] = 10.0f;  // component 2 ends in state 3 (VAR 10, EXP -3)
  post[13] = -3.0f;
  slc_file("run.slc");
  check("end", 1);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(written);
  EXPECT_TRUE(printed("Summary of state changes over whole simulation:"));
  EXPECT_TRUE(printed("[Processing complementarity MYCOMP.]"));

  bool ok = false;
  const int32_t u = old_header("run.slc", ok);
  ASSERT_TRUE(ok);
  const Dims7 d{3, 4, 10, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> a(120, -1.0f);
  Text<70> longname;
  bool complete = false, elnames = false;
  int32_t acdim = 0;
  Text<12> coef;
  CharArray setnames(12, {7}), letters(1, {7}), elist(12, {40});
  int32_t owners[7] = {}, sizes[7] = {}, elpos[7] = {};
  FGR7CE(u, "C001", a.data(), d, ones, d, false, longname, true, complete, acdim, coef, elnames, 7,
         setnames, owners, letters, sizes, elpos, 40, "MMEL", elist, 0, nullptr, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(acdim, 3);
  EXPECT_EQ(coef.trimmed(), "MYCOMP");
  EXPECT_EQ(longname.trimmed(), "Complementarity MYCOMP");
  EXPECT_EQ(setnames(3).trimmed(), "$CPINFO");
  EXPECT_EQ(sizes[0], 3);
  EXPECT_EQ(sizes[1], 4);
  EXPECT_EQ(sizes[2], 10);
  EXPECT_EQ(elist(elpos[2]).trimmed(), "STATE-PRE");
  EXPECT_EQ(elist(elpos[2] + 9).trimmed(), "UB-POST");
  EXPECT_EQ(elist(elpos[0]).trimmed(), "r1");
  // value (c, m) at c + (m - 1) 12: states, VAR, EXP, bounds
  EXPECT_EQ(a[0], 1.0f);        // STATE-PRE of component 1
  EXPECT_EQ(a[1], 2.0f);        // STATE-PRE of component 2
  EXPECT_EQ(a[12 + 1], 3.0f);   // STATE-POST of component 2
  EXPECT_EQ(a[36 + 1], 10.0f);  // VAR-POST of component 2
  EXPECT_EQ(a[48], 2.0f);       // EXP-PRE of component 1
  EXPECT_EQ(a[108 + 5], 10.0f); // UB-POST
}

TEST_F(CompChecks, KindLHasEightItemsAndAStateChangeWithoutApproxRunStopsOrWarns) {
  for (bool fatal : {true, false}) {
    SCOPED_TRACE(fatal);
    reset_simulation_tables();
    reset_complementarity_checks();
    table(std::string("Lss") + "LOWER               " + "0");
    post[5] = -1.0f;  // component 6 moves to state 1 (below the bound, too)
    err = " ";
    slc_file(fatal ? "a.slc" : "b.slc");
    check("end", 0, fatal);
    if (fatal) {
      EXPECT_EQ(err.trimmed(), "E-Need to do approx and accurate runs");
      EXPECT_TRUE(printed(R"("complementarity do_approx_run = no ;")"));
    } else {
      EXPECT_EQ(err.trimmed(), "W-Need to do approx and accurate runs");
    }
  }
  EXPECT_TRUE(printed("Post-sim state 1"));
  EXPECT_TRUE(printed("This is lower than specified lower bound of"));
  bool ok = false;
  err = " ";
  const int32_t u = old_header("b.slc", ok);
  ASSERT_TRUE(ok);
  const Dims7 d{3, 4, 8, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> a(96, -1.0f);
  Text<70> longname;
  bool complete = false, elnames = false;
  int32_t acdim = 0;
  Text<12> coef;
  CharArray setnames(12, {7}), letters(1, {7}), elist(12, {40});
  int32_t owners[7] = {}, sizes[7] = {}, elpos[7] = {};
  FGR7CE(u, "C001", a.data(), d, ones, d, false, longname, true, complete, acdim, coef, elnames, 7,
         setnames, owners, letters, sizes, elpos, 40, "MMEL", elist, 0, nullptr, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(sizes[2], 8);
  EXPECT_EQ(elist(elpos[2] + 7).trimmed(), "LB-POST");
  EXPECT_EQ(a[12 + 5], 1.0f);  // STATE-POST of component 6
}

TEST_F(CompChecks, ExpressionOverASubsetOutOfOrderIsRefused) {
  // EXP SLEV over (REG, SUB); VAR VLEV over (REG, COM): SUB maps to COM 3, 1.
  table(std::string("Lss") + "ORDER               " + "0", 3, 1);
  check("end", 1);
  EXPECT_EQ(err.trimmed(), "E-Element order problem for a Complementarity");
  EXPECT_TRUE(printed(R"(The Complementarity Variable "VLEV" has 2 arguments.)")) << out();
  EXPECT_FALSE(banner());
}

TEST_F(CompChecks, LevelsValuesOfALevelsVariableThroughTheMap) {
  std::vector<float> levels(24);
  for (int32_t k = 0; k < 24; ++k) levels[static_cast<size_t>(k)] = static_cast<float>(k + 1);
  const std::vector<int32_t> m = {3, 1};
  float work[4] = {0, 0, 0, 0};
  ZVCPLV(2, 1, 2, 24, levels.data(), 4, work, 1, t, cview(m), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(work[1], 15.0f);  // ELEV component 3 (after xv's 12)
  EXPECT_EQ(work[2], 13.0f);
  ZVCPLV(2, 0, 2, 24, levels.data(), 4, work, 3, t, cview(m), err);
  EXPECT_EQ(err.trimmed(), "E-DRCMX too small");
  ErrText e;
  csdif[1] = 0;
  ZVCPLV(2, 0, 2, 24, levels.data(), 4, work, 0, t, cview(m), e);
  EXPECT_EQ(e.trimmed(), "E-Unexpected CSDIF");
}

}  // namespace
}  // namespace qm::closuretest

namespace qm::closuretest {
namespace {

// "acc" over two of the model's own coefficients (comptest::UpperModel:
// VDPA and VIPA, both over sets 2 and 1, here of sizes 4 and 3), whose
// current and updated values the checks copy from the coefficient and
// update storage.
class CompAcc : public ClosureTest, protected comptest::SystemData {
protected:
  void SetUp() override {
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    reset_coefficient_tables();
    ErrText e;
    model.set_sizes(setsz);
    // VAR after the approximate run: 6
    model.storage(setsz, 0.0f, 0.0f, 6.0f, 0.0f, e);
    model.complementarity(e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    model.system(*this);
    t.mmnst = comptest::UpperModel::kSets;
    t.SSZ = &setsz;
    t.stnm = &stnm;
    t.stelst = &stelst;
    t.elad = elad.data();
    t.mmel = 1;
    t.stel = &stel;
    t.ncoef = comptest::UpperModel::kCoef;
    t.csnm = &csnm;
    t.csnarg = model.csnarg.data();
    t.csarg1 = model.csarg1.data();
    t.csdif = model.csdif.data();
    t.dcsarg = static_cast<int32_t>(model.csargs.size());
    t.csargs = model.csargs.data();
    t.nvar = 3;
    t.vstat = &vstat;
    t.vncomp = ncomp.data();
    t.vclev = model.vclev.data();
    sys = system();
    lists.mmlist = 1;
    lists.texlst = &tl;
    lists.exlst = Arr<int32_t>(&l1, 1);
    lists.tndlst = &tn;
    lists.endlst = Arr<int32_t>(&l2, 1);
    lists.tshlst = &ts;
    lists.shlst = Arr<int32_t>(&l3, 1);
  }
  void TearDown() override {
    reset_simulation_tables();
    reset_complementarity_checks();
    reset_coefficient_memory();
    reset_coefficient_tables();
    ClosureTest::TearDown();
  }
  const comptest::UpperModel model;
  Array<int32_t> setsz;
  CharArray stnm = names12(model.setnames);
  std::vector<int32_t> elad = std::vector<int32_t>(10, 1);
  CharArray csnm = names12(model.csnames);
  CharArray vstat = letters1("ccc");
  int32_t tl = 0, tn = 0, ts = 0, l1 = 0, l2 = 0, l3 = 0, accepted = 1;
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);
  bool opened = false, written = false;
  CompModelTables t;
  CompSystem sys;
  CompClosureLists lists;
  CompSlcFile slc{0, &opened, &written, false};
  CompStepWords w;
};

TEST_F(CompAcc, AccHoldsEachStateSwapsTheClosureAndWritesTheShocksAfterShci) {
  const int32_t u = binary("run.swk", unitio::Access::create);
  const float old[2] = {9, 9};
  ASSERT_EQ(records::write(u, "SHOC", 4), 0);
  WR1R1B(u, 2, old, 1, 2, 8000, "    ", err);
  ASSERT_EQ(records::write(u, "SHCI", 4), 0);
  WR1R1B(u, 2, old, 1, 2, 8000, "    ", err);
  lists.swkun = u;
  // Levels at the start of the subinterval: VAR 4 (state 2), EXP 0.
  std::vector<float> pre(24, 0.0f), post(24, 0.0f);
  for (int32_t k = 0; k < 12; ++k) pre[static_cast<size_t>(k)] = 4.0f;
  int32_t maxsz = 0;
  ZVCPMS(maxsz, 10, model.sizes.data(), 7, model.csnarg.data(), 4, model.csargs.data(), err);
  EXPECT_EQ(maxsz, 24);
  ALLRCM("?", maxsz, err);
  ALLUCM("?", maxsz, err);
  ZVCPSC("acc", 1, 1, 1, 0, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 24, pre.data(),
         post.data(), slc, w, true, Arr<const int32_t>(debg.data(), 200), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Every component ends in state 3: VAR held at UB 5 by the shock 5 - 4.
  EXPECT_EQ(std::string(bg.data(), 36), std::string(12, 'x') + std::string(24, 'n'));
  EXPECT_EQ(std::string(sb.data(), 36), std::string(12, 'y') + std::string(24, 'n'));
  EXPECT_EQ(exo, (std::vector<int32_t>{12, 0, 0}));
  EXPECT_EQ(endo, (std::vector<int32_t>{0, 12, 12}));
  EXPECT_EQ(shk, (std::vector<int32_t>{12, 0, 0}));
  EXPECT_EQ(tshock, 12);
  EXPECT_EQ(JVCOMP::CPCST(1), '3');
  EXPECT_TRUE(printed("[Are 12 changing from state 2 to state 3, and")) << out();
  // The accurate run reads them after "SHCI".
  KQREW(u, err);
  Text<4> work, tagwork;
  POSFIL(u, "SHCI", work, err);
  std::vector<float> back(12, 0.0f);
  int32_t n = 0;
  R1R1BD(u, 12, "MMSHK", back.data(), 1, n, "    ", tagwork, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(n, 12);
  EXPECT_EQ(back, std::vector<float>(12, 1.0f));
}

}  // namespace
}  // namespace qm::closuretest

namespace qm::closuretest {
namespace {

TEST_F(CompAcc, FirstStepChecksTheClosureAfterAllThreeChecksHavePrinted) {
  QM4471_C1::C00006.fill(4.0f);
  QM4471_C1::C00007.fill(0.0f);
  ALLRCM("?", 24, err);
  ALLUCM("?", 24, err);
  exo = {12, 0, 12};  // xv exogenous: wrong
  endo = {0, 12, 0};
  shk = {0, 0, 12};   // the dummy shocked: wrong
  std::vector<float> none(1, 0.0f);
  w.cpslen = 0.1;
  ZVCPSC("end-step", 1, 1, 1, 0, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 1,
         none.data(), none.data(), slc, w, true, Arr<const int32_t>(debg.data(), 200), err);
  EXPECT_EQ(err.trimmed(), "E-Problem with closure/shocks and complementarities");
  EXPECT_TRUE(printed("relevant to this complementarity must be endogenous.")) << out();
  EXPECT_TRUE(printed("However, 12 such components are exogenous."));
  EXPECT_TRUE(printed("complementarity dummy variable xd can be shocked."));
  EXPECT_FALSE(banner());
}

TEST_F(CompAcc, StepOfTheApproximateRunFindsWhereTheStatesChange) {
  QM4471_C1::C00006.fill(4.0f);  // start of the step: VAR 4, state 2
  QM4471_C1::C00007.fill(0.0f);
  ALLRCM("?", 24, err);
  ALLUCM("?", 24, err);
  std::vector<float> none(1, 0.0f);
  w.cpslen = 0.1;
  ZVCPSC("end-step", 2, 1, 1, 0, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 1,
         none.data(), none.data(), slc, w, true, Arr<const int32_t>(debg.data(), 200), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // after the update VAR is 6: UB 5 is crossed half-way
  EXPECT_TRUE(printed("State change from 2 to 3 during this step.")) << out();
  EXPECT_EQ(w.redo, 1);
  EXPECT_NEAR(w.frac, 0.5 + 0.0001, 1e-6);
}

TEST_F(CompChecks, StateProblemAtTheEndOfASubintervalWithAutomaticAccuracyShortensIt) {
  table(std::string("Bss") + "MYCOMP              " + "0                   " + "10");
  slc_file("run.slc");
  check("end", 1);  // the first check of the run sets CPCST up
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t k = 1; k <= 12; ++k) JVCOMP::CPCST(k) = '2';
  JVCOMP::CPCST(4) = '3';  // the approximate run left component 4 in state 3
  int32_t maxsz = 0;
  const std::vector<int32_t> sz = {3, 4, 2};
  ZVCPMS(maxsz, 3, sz.data(), 3, csnarg.data(), 6, csargs.data(), err);
  ZVCPSC("end-subint", 1, 2, 1, 1, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 24,
         pre.data(), post.data(), slc, w, true, Arr<const int32_t>(debg.data(), 200), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(accepted, 0);
  EXPECT_TRUE(printed("Summary of state changes after accurate"));
  EXPECT_TRUE(printed("[Because of errors reported earlier, will reduce subinterval length.]"));
  // Without automatic accuracy a fatal setting stops the run.
  accepted = 1;
  ZVCPSC("end-subint", 1, 1, 1, 0, accepted, t, sys, Arr<int32_t>(map.data(), 12), lists, 24,
         pre.data(), post.data(), slc, w, true, Arr<const int32_t>(debg.data(), 200), err);
  EXPECT_EQ(err.trimmed(), "E-Problem with accurate simulation");
  EXPECT_EQ(accepted, 1);
}

}  // namespace
}  // namespace qm::closuretest
