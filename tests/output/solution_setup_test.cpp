// ZVSSIM: the set-up records of the Solution file, the closure counts of
// the reported variables and the retained choices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure/pointer_blocks.hpp"
#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "output/solution_setup.hpp"
#include "output_fixture.hpp"
#include "set_tables_fixture.hpp"

namespace qm::outtest {
namespace {

// Variables: xc ("c", 2 components: 2 exogenous and shocked, 1
// endogenous), xb ("b", 3), xs ("s", 1), xd ("c", 1, endogenous).
class SolutionHeadTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    // ZVSSIM remembers that the top of the file has been written and refuses a second time, so
    // this state must be cleared before a test calls it.
    reset_solution_setup_state();
    VERBAL_DESCRIPTION::reset();
    const char* nm[4] = {"xc", "xb", "xs", "xd"};
    const char* st[4] = {"c", "b", "s", "c"};
    for (int32_t i = 1; i <= 4; ++i) {
      names(i).assign(nm[i - 1]);
      status(i).assign(st[i - 1]);
      labels(i).assign(std::string("label of ") + nm[i - 1]);
    }
    vars.nvar = 4;
    vars.names = &names;
    vars.sizes = Arr<const int32_t>(sizes, 4);
    vars.status = &status;
    // The set numbers in args follow one another by variable: with counts 1, 1, 0, 0 the first
    // entry, set 1, is for xc and the second, set 2, for xb.
    vars.narg = Arr<const int32_t>(narg, 4);
    vars.mmarg = 10;
    vars.args = Arr<const int32_t>(args, 10);
    vars.labels = &labels;
    rep.mmrep = 4;
    rep.names = &rnames;
    rep.sizes = Arr<int32_t>(rsizes, 4);
    rep.narg = Arr<int32_t>(rnarg, 4);
    rep.DBVCSN = Arr<int32_t>(dbv, 175);
    rep.exo = Arr<int32_t>(rexo, 4);
    rep.endo = Arr<int32_t>(rendo, 4);
    rep.shk = Arr<int32_t>(rshk, 4);
    // The closure arrays have two entries, for the variables of status "c" alone: xc, then xd.
    // Component numbers are listed just for xc, which is split; xd is wholly endogenous and needs
    // none.
    cl.exo = Arr<const int32_t>(exo, 2);
    cl.endo = Arr<const int32_t>(endo, 2);
    cl.shk = Arr<const int32_t>(shk, 2);
    cl.MMLIST = 10;
    cl.EXLST = Arr<const int32_t>(exl, 10);
    cl.TEXLST = 1;
    cl.ENDLST = Arr<const int32_t>(endl, 10);
    cl.TNDLST = 1;
    // The shocked components share the exogenous list, as component 2 of xc is both.
    cl.SHLST = Arr<const int32_t>(exl, 10);
    cl.TSHLST = 1;
    cl.MMSHK = 10;
    cl.SHOCK = Arr<float>(shock, 10);
    cl.TSHOCK = 1;
    // The total starts at 0; ZVSSIM fills in the counts, the total and the list.
    keep.cum = {Arr<int32_t>(cumc, 4), 0, Arr<int32_t>(cuml, 10)};
    keep.xac = {Arr<int32_t>(xacc, 4), 0, Arr<int32_t>(xacl, 10)};
    run.mmrli = 8000;
    run.method = {"euler ", 1, steps, 1, false};
    run.modelname = "TINY";
    run.identifier = "ident";
    run.sets = &sets.t;
    for (int32_t i = 1; i <= 3; ++i) stlb(i).assign("a set");
    run.STLB = &stlb;
  }
  void TearDown() override {
    reset_solution_setup_state();
    VERBAL_DESCRIPTION::reset();
    OutputTest::TearDown();
  }
  // Keeps the unit in run, so that a test can close the file before reading it back.
  void call(const std::string& file) {
    run.slnunit = new_file(file);
    ZVSSIM(run, vars, rep, cl, keep, needed, err);
  }
  // Reads one header's counts back and returns those of the three reported variables followed by
  // the list total. Use it after call(), since it needs the sizes that ZVSSIM put in rsizes. The
  // -1 fill shows up a count that was not read, and a separate error text leaves err as it was.
  std::vector<int32_t> counts_of(int32_t u, const char* header) {
    std::vector<int32_t> c(4, -1), l(10, -1);
    int32_t t = 0;
    ErrText e;
    Text<4> tw;
    RPTRD(u, header, 3, Arr<const int32_t>(rsizes, 3), Arr<int32_t>(c.data(), 4), t, 10, "MMLIST",
          Arr<int32_t>(l.data(), 10), "    ", tw, e);
    EXPECT_FALSE(isfatal(e)) << header << " " << e.trimmed();
    c.resize(3);
    c.push_back(t);
    return c;
  }

  CharArray names{15, {4}}, status{1, {4}}, labels{80, {4}}, rnames{15, {4}}, needed{1, {4}};
  CharArray stlb{80, {3}};
  int32_t sizes[4] = {2, 3, 1, 1}, narg[4] = {1, 1, 0, 0}, args[10] = {1, 2};
  int32_t rsizes[4] = {}, rnarg[4] = {}, dbv[175] = {}, rexo[4] = {}, rendo[4] = {}, rshk[4] = {};
  int32_t exo[2] = {1, 0}, endo[2] = {1, 1}, shk[2] = {1, 0}, exl[10] = {2}, endl[10] = {1};
  float shock[10] = {2.5f};
  int32_t cumc[4] = {}, cuml[10] = {}, xacc[4] = {}, xacl[10] = {};
  int32_t steps[1] = {1};
  ModelVariables vars;
  ReportedVariables rep;
  ClosureAndShocks cl;
  RetainedChoices keep;
  SolutionSetupRun run;
  Tables sets;
};

TEST_F(SolutionHeadTest, TheHeadOfTheSolutionFileListsTheReportedVariablesInOrder) {
  load_cmf("verbal description = a test ;\n");
  call("a.sl4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(run.slnunit);
  const std::vector<std::string> h = headers_of("a.sl4");
  // E002 is absent because set 2 has "u" as its element status, while sets 1 and 3 have "k".
  const std::vector<std::string> expected = {
      "MODL", "VDSC", "VARS", "OREX", "ORND", "UVAL", "SHCK", "CINA", "CMND", "STNM", "STSZ",
      "STLB", "ELST", "E001", "E003", "VCNA", "VCAR", "VCLB", "VCST", "STTP", "SSI1", "SSMP"};
  EXPECT_EQ(h, expected);
  // Four model variables give three reported ones: xs, of status "s", is left out, so xd moves up
  // to place 3.
  EXPECT_EQ(rep.nrep, 3);
  EXPECT_EQ(CChr(rnames(2)).trimmed(), "xb");
  EXPECT_EQ(CChr(rnames(3)).trimmed(), "xd");
  EXPECT_EQ(std::vector<int32_t>(dbv, dbv + 2), (std::vector<int32_t>{1, 2}));
  const int32_t u = old_file("a.sl4");
  // The backsolved variable: nothing exogenous or shocked, all endogenous.
  EXPECT_EQ(counts_of(u, "OREX"), (std::vector<int32_t>{1, 0, 0, 1}));
  // xc has 1 of 2, xb 3 of 3 and xd 1 of 1. Whole variables add nothing to the list, so the total
  // is 1, not 5.
  EXPECT_EQ(counts_of(u, "ORND"), (std::vector<int32_t>{1, 3, 1, 1}));
  EXPECT_EQ(counts_of(u, "SHCK"), (std::vector<int32_t>{1, 0, 0, 1}));
  // With no choice in the Command file, the retained counts equal the endogenous ones.
  EXPECT_EQ(counts_of(u, "CMND"), (std::vector<int32_t>{1, 3, 1, 1}));
  const std::vector<std::string> r = records_of("a.sl4");
  const auto cina = std::find(r.begin(), r.end(), "CINA");
  // The data record comes straight after its header: four blanks, then the two letters.
  EXPECT_EQ(*(cina + 1), "    yn");
  // needed is indexed by model variable, not by reported one, so xd is entry 4 here although it is
  // reported third.
  EXPECT_EQ(CChr(needed(1)).trimmed(), "y");
  EXPECT_EQ(CChr(needed(2)).trimmed(), "n");
  EXPECT_EQ(CChr(needed(4)).trimmed(), "y");
}

TEST_F(SolutionHeadTest, IndividualSolutionsOrSubtotalsMarkTheFileAsHoldingMore) {
  // Either condition alone must change the first letter from "y" to "b", so each is tried with the
  // other switched off.
  for (auto [ssl, nsub] : {std::pair{'a', 0}, std::pair{'n', 2}}) {
    // The second pass writes a top again, which is refused unless the state is reset first.
    SetUp();
    load_cmf("verbal description = a test ;\n");
    run.SSL = ssl;
    run.NSUBTO = nsub;
    call("b.sl4");
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    close(run.slnunit);
    const std::vector<std::string> r = records_of("b.sl4");
    EXPECT_EQ(*(std::find(r.begin(), r.end(), "CINA") + 1), "    bn");
  }
}

TEST_F(SolutionHeadTest, TheTopIsWrittenOnce) {
  load_cmf("verbal description = a test ;\n");
  call("c.sl4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Two descriptions in one Command file are an error of their own, so the statements are cleared
  // before the second is loaded and the error expected below is the one about the top.
  clear_store();
  load_cmf("verbal description = again ;\n");
  call("d.sl4");
  EXPECT_EQ(err.trimmed(), "E-Top of Solution file written twice");
}

TEST_F(SolutionHeadTest, AChoiceOfRetainedVariablesKeepsOnlyTheirComponents) {
  load_cmf("verbal description = a test ;\ncumulatively-retained endogenous xb ;\n");
  call("e.sl4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // Naming xb replaces the default: xc and xd fall to 0 and xb keeps its 3 components.
  EXPECT_EQ(std::vector<int32_t>(cumc, cumc + 3), (std::vector<int32_t>{0, 3, 0}));
  EXPECT_TRUE(printed("be cumulatively-retained endogenous is 3."));
}

TEST_F(SolutionHeadTest, TheXacChoiceDefaultsToTheEndogenousComponents) {
  load_cmf("verbal description = a test ;\n");
  run.XACFLG = true;
  call("f.sl4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The same counts as the endogenous ones, with component 1 of xc as the single list entry, since
  // xc alone is kept in part.
  EXPECT_EQ(std::vector<int32_t>(xacc, xacc + 3), (std::vector<int32_t>{1, 3, 1}));
  EXPECT_EQ(keep.xac.T, 1);
  EXPECT_EQ(xacl[0], 1);
}

TEST_F(SolutionHeadTest, AnAccurateRunAfterAnApproximateOneWritesNothing) {
  // No Command file is loaded, so the call must also return without asking for a verbal
  // description.
  run.accurate_run = true;
  call("g.sl4");
  EXPECT_FALSE(isfatal(err));
  close(run.slnunit);
  EXPECT_TRUE(records_of("g.sl4").empty());
}

}  // namespace
}  // namespace qm::outtest
