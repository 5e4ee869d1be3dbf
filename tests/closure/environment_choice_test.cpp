// The choice of the economic environment: the condensed argument tables
// and levels names ZVEN completes, the closure it has the closure driver
// set, the pivot threshold, the stop of a run without a simulation from an
// existing BCV file, and its internal checks.
#include <string>
#include <vector>

#include "closure/environment_choice.hpp"
#include "closure_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "model/command_store.hpp"
#include "runctl/run_control.hpp"

namespace qm::closuretest {
namespace {

// The command store is global and outlives a test. Its counts are reset together with its arrays,
// so that no count describes an array that is gone.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// Model variables: a (condensed, no arguments), b (backsolved, set 1), c
// (condensed, set 2; 3 components), d (substituted, sets 1 and 2).
// Coefficients LA (levels of a), LB (levels of b), X (none).  Sets S1 (2
// elements) and S2 (3); equations E1 (condensed, over S2) and E2
// (substituted, no arguments).
class EnvironmentChoice : public ClosureTest {
protected:
  void SetUp() override {
    clear_store();
    // The debug switches are global too, and load_cmf passes their table to ZVRCMF, so each test
    // starts with all of them off.
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    KQSFPR(false);
    names = names15({"a", "c"});
    mvnames = names15({"a", "b", "c", "d"});
    status.allocate(1, {{1, 4}});
    const char* st[4] = {"c", "b", "c", "s"};
    for (int32_t v = 1; v <= 4; ++v) status(v).assign(st[v - 1]);
    csnames.allocate(12, {{1, 3}});
    csnames(1).assign("LA");
    csnames(2).assign("LB");
    csnames(3).assign("X");
    // There is one name for each of the 2 condensed variables here, and in cbvlvn one for each of
    // the 3 that are condensed or backsolved.
    cvclvn.allocate(12, {{1, 2}});
    cbvlvn.allocate(12, {{1, 3}});
    setnames = names12({"S1", "S2"});
    stelst = letters1("kk");
    sttp = letters1("nn");
    // The elements of both sets lie one after the other: p and q belong to S1, r, s and t to S2.
    stel = names12({"p", "q", "r", "s", "t"});
    eqstatus = letters1("cs");
    sets.MMNST = sets.NUMST = 2;
    // The table points at members of the fixture instead of holding its own names, so those
    // members must stay in place until ZVEN has returned.
    sets.STNM = &setnames;
    sets.SSZ = ssz.data();
    sets.NELEM = ssz.data();
    sets.STELST = &stelst;
    sets.STTP = &sttp;
    sets.MMEL = 5;
    sets.STEL = &stel;
  }
  void TearDown() override {
    // This must come before the base class clears up. The unit may be 0 or already closed, when a
    // test loaded no file or closed it itself.
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    clear_store();
    KQSCMF(false);
    KQSFPR(true);
    ClosureTest::TearDown();
  }
  // Reads the statements in two passes. The first runs on arrays of minimal size and leaves the
  // sizes needed in NCM and CMST(1); the arrays are then allocated to these sizes and the second
  // pass fills them. The ASSERT checks leave only this helper, not the test that called it.
  void load_cmf(const std::string& text) {
    run_.dir.write("t.cmf", text);
    KQUNIT("new", cmfunit, err);
    bool ok = false;
    OPFLPN(cmfunit, "t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, err);
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQSCMF(true);
    // What the reading printed is dropped, so later checks see only the output of ZVEN.
    out().clear();
  }
  // Builds the arguments anew from the fixture's members at each call. A test changes a member and
  // calls run again to try another input.
  void run(const char* caller = "zv") {
    EnvironmentInputs in;
    in.caller = caller;
    in.NUMVC = numvc;
    in.names = &names;
    in.sizes = cview(sizes);
    in.NUMBVC = numbvc;
    in.modelname = "QM4471";
    in.version = 1;
    in.identifier = "test";
    in.existingbcv = existingbcv;
    in.simulation = simulation;
    in.NCOEF = 3;
    in.csnames = &csnames;
    in.cslinvar = cview(linvar);
    in.csnargs = cview(csnargs);
    in.NMVAR = 4;
    in.mvnames = &mvnames;
    in.mvstatus = &status;
    in.mvnargs = cview(mvnargs);
    in.mvargsets = cview(mvargsets);
    // Equation E1 over S2 has 3 components. The condensed variables have 1 + 3 = 4, so the
    // closures tested here make one exogenous and leave three endogenous.
    in.required = 3;
    in.MMLIST = 10;
    in.MMCOMP = 10;
    in.MMNCOL = 10;
    in.NEQN = 2;
    in.eqstatus = &eqstatus;
    in.eqnargs = cview(eqnargs);
    in.eqargsets = cview(eqargsets);
    in.sets = &sets;
    in.letters = &letters;
    in.wk1 = view(wk1);
    in.wk2 = view(wk2);
    in.SHOCK = Arr<float>(shock.data(), static_cast<int64_t>(shock.size()));
    in.MMSHK = static_cast<int32_t>(shock.size());
    KQUNIT("new", in.closureunit, err);
    o.cnargs = view(cnargs);
    o.cargsets = view(cargsets);
    o.CVCLVN = &cvclvn;
    o.CBVLVN = &cbvlvn;
    // The lists share storage with exo and end, but the totals are kept in o. After a run the
    // length is o.exo.T, not exo.t.
    o.exo = ChoiceList{exo.c(), 0, exo.l()};
    o.end = ChoiceList{end.c(), 0, end.l()};
    o.offsets = view(offsets);
    ZVEN(in, o, err);
  }

  int32_t numvc = 2, numbvc = 3;
  bool existingbcv = false, simulation = true;
  std::vector<int32_t> sizes{1, 3};
  // The variable whose levels each coefficient holds: a for LA, b for LB, and 0 for X, which has
  // none.
  std::vector<int32_t> linvar{1, 2, 0};
  std::vector<int32_t> mvnargs{0, 1, 1, 2};
  // The argument sets of all variables in one row, taken up in turn by the counts in mvnargs: a
  // has none, b takes 1, c takes 2, d takes 1 and 2.
  std::vector<int32_t> mvargsets{1, 2, 1, 2};
  // The start value -1 shows which entries ZVEN has filled.
  std::vector<int32_t> cnargs = std::vector<int32_t>(2, -1);
  std::vector<int32_t> cargsets = std::vector<int32_t>(4, -1);
  std::vector<int32_t> offsets = std::vector<int32_t>(2, 0);
  std::vector<int32_t> ssz{2, 3};
  std::vector<int32_t> eqnargs{1, 0};
  std::vector<int32_t> eqargsets{2};
  std::vector<int32_t> wk1 = std::vector<int32_t>(10, 0), wk2 = std::vector<int32_t>(10, 0);
  std::vector<float> shock = std::vector<float>(10, 0.0f);
  CharArray letters{1, {10}};
  ArgumentTables sets;
  List exo{2, 10}, end{2, 10};
  std::vector<int32_t> csnargs = {0, 1, 0};
  CharArray names, mvnames, status, csnames, cvclvn, cbvlvn, setnames, stelst, sttp, stel, eqstatus;
  EnvironmentResults o;
  int32_t cmfunit = 0;
};

TEST_F(EnvironmentChoice, CompletesTheTablesAndSetsTheClosure) {
  load_cmf("exogenous a ;\nrest endogenous ;\n");
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out();
  // The condensed variables get the argument counts they have in the model, 0 for a and 1 for c,
  // whose set is 2.
  EXPECT_EQ(cnargs, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(o.ncargsets, 1);
  EXPECT_EQ(cargsets[0], 2);
  EXPECT_EQ(cvclvn(1).trimmed(), "LA");
  // No coefficient holds the levels of c, so its name stays blank. The longer table has b in
  // second place and c in third.
  EXPECT_EQ(cvclvn(2).trimmed(), "");
  EXPECT_EQ(cbvlvn(1).trimmed(), "LA");
  EXPECT_EQ(cbvlvn(2).trimmed(), "LB");
  EXPECT_EQ(cbvlvn(3).trimmed(), "");
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{0, 3}));
  EXPECT_FALSE(o.stop);
  EXPECT_FLOAT_EQ(o.U, 0.1f);
  EXPECT_TRUE(printed("CHOICE OF ECONOMIC ENVIRONMENT")) << out();
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << out();
}

// The closure statements see the condensed variables as ZVEN completed
// them: an argument over the condensed argument sets, a variable named by
// its levels coefficient.
TEST_F(EnvironmentChoice, ClosureStatementsUseTheCondensedArgumentsAndLevelsNames) {
  struct Case {
    const char* statements;
    std::vector<int32_t> exocounts, endcounts, exolist;
  };
  // Element s is the second of S2, so c("s") is component 2 and leaves two of c endogenous. LA
  // stands for the whole of a, which needs no list entry.
  const Case cases[] = {
      {"exogenous c(\"s\") ;\nrest endogenous ;\n", {0, 1}, {1, 2}, {2}},
      {"exogenous LA ;\nrest endogenous ;\n", {1, 0}, {0, 3}, {}},
  };
  for (const Case& c : cases) {
    // load_cmf takes a new unit and overwrites cmfunit, and TearDown closes only the last one, so
    // the unit of the previous case is closed here.
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    clear_store();
    exo = List(2, 10);
    end = List(2, 10);
    load_cmf(c.statements);
    run();
    ASSERT_FALSE(isfatal(err)) << c.statements << err.trimmed() << out();
    EXPECT_EQ(exo.counts, c.exocounts) << c.statements;
    EXPECT_EQ(end.counts, c.endcounts) << c.statements;
    EXPECT_EQ(std::vector<int32_t>(exo.list.begin(), exo.list.begin() + o.exo.T), c.exolist)
        << c.statements;
    EXPECT_TRUE(printed("[ Current closure is valid")) << out();
  }
}

TEST_F(EnvironmentChoice, NoSimulationFromAnExistingBcvFileStopsAfterTheClosure) {
  load_cmf("exogenous a ;\nrest endogenous ;\n");
  // Both values differ from the fixture's defaults, with which the first test expects no stop.
  simulation = false;
  existingbcv = true;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out();
  EXPECT_TRUE(o.stop);
}

TEST_F(EnvironmentChoice, InternalChecks) {
  load_cmf("exogenous a ;\nrest endogenous ;\n");
  run("fx");
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER: fx");
  EXPECT_TRUE(banner());
  // All runs share one error string. It is blanked so that each code is the work of its own run.
  err.blank_out();
  // The model has two condensed variables, a and c. Each wrong value is put right before the next
  // one is tried, so only one check can fail at a time.
  numvc = 1;
  run();
  EXPECT_EQ(err.trimmed(), "E - NUMCVC incorrect");
  err.blank_out();
  numvc = 2;
  numbvc = 2;
  run();
  EXPECT_EQ(err.trimmed(), "E - NUMBVC incorrect");
  err.blank_out();
  numbvc = 3;
  // Variable c needs one entry for its argument set, and there is no room for it now.
  cargsets.resize(0);
  run();
  EXPECT_EQ(err.trimmed(), "E-DCVCSN error");
  err.blank_out();
  cargsets.assign(4, -1);
  sets.STNM = nullptr;
  run();
  EXPECT_EQ(err.trimmed(), "E-Closure tables not given");
}

}  // namespace
}  // namespace qm::closuretest
