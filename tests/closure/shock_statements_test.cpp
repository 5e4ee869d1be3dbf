// The shock statements of the Command file against a small closure: values
// in the statement, "uniform", repeat counts, the count messages, the
// levels and rate conversions, "ashock" and "tshock", files of values and
// the order of the shocks that result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "closure/environment_choice.hpp"
#include "closure/shock_statements.hpp"
#include "closure/simulation_shocks.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_real_write.hpp"
#include "files/record_layout.hpp"
#include "support/record_reads.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model/command_store.hpp"
#include "runctl/errstr.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

// Empties the command store and sets its counts and capacities to zero. The store is
// namespace-wide and outlives a test, so both reset() and TearDown() call this; otherwise the next
// load_cmf() would start from the previous case's statements.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// Condensed variables: v (5 components, 1, 3 and 5 exogenous, "p", levels
// from coefficient LV), w (4, all exogenous, "c", levels from LW), pw (1,
// exogenous, "p", ORIG_LEVEL text), e (2, endogenous, "p"), u (2,
// exogenous, unspecified type "x").  Kind "jv": the levels values of LV are
// RCMEM(1..5), of LW RCMEM(6..9).
class ShockStatementsTest : public ::testing::Test {
protected:
  static constexpr int32_t N = 5;
  // Several tests call SetUp() themselves halfway through a body, which is the same as reset():
  // the second half starts afresh while the files in the scratch directory stay.
  void SetUp() override { reset(); }
  // A fresh state for the next case.
  void reset() {
    // This must come before cmfunit is zeroed: TearDown() closes the units the last case left
    // connected, and it finds the Command file only through cmfunit.
    TearDown();
    // cmfunit starts again from 0 so that load_cmf() takes a new unit, whereas unit keeps its
    // number through every reset.
    cmfunit = 0;
    err.blank_out();
    screen.out.clear();
    std::fill(std::begin(shc), std::end(shc), 0);
    std::fill(std::begin(shl), std::end(shl), 0);
    std::fill(std::begin(shock), std::end(shock), 0.0f);
    // Put back by hand because tests overwrite the first entry, with 0 for no levels coefficient
    // or with 43 for a coefficient of the model.
    const int32_t vl[N] = {1, 2, -1, 0, 0};
    std::copy(vl, vl + N, vclev);
    mmshk = 40;
    // Tests change these switches after reset() and before run(), which reads them when it builds
    // its tables; set any earlier, they would be lost here. exoc, exol and swkunit are not
    // restored, so a test that changes one must put it back itself.
    noneexook = false;
    simulation = false;
    nstep = 1;
    fname.blank_out();
    clear_store();
    // The debug options are static storage shared by the tests, so an option switched on in one
    // case would otherwise still be on in the next.
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    names.allocate(15, {{1, N}});
    types.allocate(1, {{1, N}});
    lev.allocate(12, {{1, N}});
    vclevc.allocate(16, {{1, N}});
    const char* nm[N] = {"v", "w", "pw", "e", "u"};
    const char* tp[N] = {"p", "c", "p", "p", "x"};
    for (int32_t i = 1; i <= N; ++i) {
      names(i).assign(nm[i - 1]);
      types(i).assign(tp[i - 1]);
    }
    lev(1).assign("LV");
    lev(2).assign("LW");
    // Only pw, whose vclev entry is -1, takes its level from this text. The default 1.2 stands for
    // a rate of 20 per cent in the Rate% tests.
    vclevc(3).assign("1.2");
    csnames.allocate(12, {{1, 2}});
    csnames(1).assign("LV");
    csnames(2).assign("LW");
    avail.allocate(1, {{1, 2}});
    avail(1).assign("y");
    avail(2).assign("y");
    bg.allocate(1, {{1, 20}});
    sb.allocate(1, {{1, 20}});
    ErrText e;
    // RCMEM is allocated once for the whole program and only refilled afterwards. The values below
    // are written on each reset, so a test that wants other levels must set them after it.
    if (!JVINC4::RCMEM.allocated()) ALLRCM("p", 20, e);
    for (int32_t k = 1; k <= 5; ++k) JVINC4::RCMEM(k) = 100.0f;
    for (int32_t k = 6; k <= 9; ++k) JVINC4::RCMEM(k) = 50.0f;
    // One unit serves the whole fixture object. It is handed to the code under test as r.unit, and
    // tests check that it is no longer connected after a run.
    if (unit == 0) KQUNIT("new", unit, e);
  }
  // Each close is guarded by a test for a unit number and a live connection, because this runs on
  // a fresh fixture, after runs that closed their own files and after failed ones.
  void TearDown() override {
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    if (unit != 0 && unitio::connected(unit)) unitio::close(unit);
    clear_store();
  }

  // Puts the text into the command store by reading the file twice: a first pass into a store of
  // minimal size to learn the counts, then a second into a store of the right size. An ASSERT in
  // here leaves only this function, so callers look at err again before they go on.
  void load_cmf(const std::string& text) {
    scratch.write("t.cmf", text);
    KQUNIT("new", cmfunit, err);
    bool ok = false;
    OPFLPN(cmfunit, scratch.path() + "/t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, err);
    // With the flag true this pass is for measuring: it leaves the number of statements in NCM
    // and, in CMST(1), the figure used as the character capacity in the next allocation.
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize,
           ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    // The measured sizes are taken from the store itself, so this has to follow the first pass
    // directly, before anything clears NCM or CMST.
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(cmfunit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize,
           ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    KQSCMF(true);
    // Output of the reading is thrown away, so that printed() sees only what the shock code says.
    screen.out.clear();
  }

  // Builds the input side as views and pointers into the fixture's members, with no copies of the
  // arrays. Call it after the test has set its levels, names and switches, and do not let the
  // result outlive the fixture.
  ShockTables tables() {
    ShockTables t;
    t.caller = "jv";
    t.NVAR = N;
    t.names = &names;
    t.sizes = Arr<const int32_t>(sizes, {{1, N}});
    t.types = &types;
    t.levnames = &lev;
    t.nargs = Arr<const int32_t>(nargs, {{1, N}});
    t.argsets = Arr<const int32_t>(argsets, {{1, 10}});
    t.NMVAR = N;
    t.mvnames = &names;
    t.VCLEV = Arr<const int32_t>(vclev, {{1, N}});
    t.VCLEVC = &vclevc;
    t.NCOEF = 2;
    t.csnames = &csnames;
    t.csstart = Arr<const int32_t>(csstart, {{1, 2}});
    t.csavail = &avail;
    // The 3 is the number of entries of exol in use. Only v is exogenous in part and needs its
    // components listed; w, pw and u have a count equal to their size and e has 0, so these add
    // nothing to the list.
    t.exo = ConstChoiceList{Arr<const int32_t>(exoc, {{1, N}}), 3, Arr<const int32_t>(exol, {{1, 20}})};
    t.MMLIST = 20;
    t.MMSHK = mmshk;
    t.MMCOMP = 20;
    t.noneexook = noneexook;
    // Sets 1 to 3 of sizes 5, 4 and 2, their element names not known.
    sets.MMNST = 3;
    sets.NUMST = 3;
    sets.STELST = &stelst;
    sets.SSZ = setsizes;
    sets.STEL = &stel;
    sets.STNM = &setnames;
    // sets is a member rather than a local because only its address is passed on.
    t.args = &sets;
    return t;
  }
  // The output side starts with no shocks. The arrays belong to the fixture and can be read after
  // the call, but the totals live in the returned struct, so run() copies them out.
  ShockResults results() {
    ShockResults r;
    r.shocked = ChoiceList{Arr<int32_t>(shc, {{1, N}}), 0, Arr<int32_t>(shl, {{1, 20}})};
    r.SHOCK = Arr<float>(shock, {{1, 40}});
    r.BGSET1 = &bg;
    r.SBSET1 = &sb;
    r.CMPWK1 = Arr<int32_t>(wk, {{1, 20}});
    r.unit = unit;
    r.filename = fname;
    return r;
  }
  // Loads the text behind an "exogenous" statement and runs it through one of two entry points.
  // The closure that counts is the one in tables(): the statement names the whole of v, yet only
  // components 1, 3 and 5 can be shocked.
  void run(const std::string& cmf) {
    load_cmf("exogenous v ;\n" + cmf);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    ShockTables t = tables();
    ShockResults r = results();
    // The simulation path goes through ZVSHK, where zero shocks are dropped, unspecified types are
    // checked against the number of steps and the Newton variable is looked for. CMCHSH alone
    // handles the statements.
    if (simulation) {
      ShockRun sr;
      sr.closureset = true;
      sr.swkflag = swkunit != 0;
      sr.SWKUN = swkunit;
      sr.reccap = 8000;
      sr.NSTEP = nstep;
      sr.DEBG = ZVDEBG::DEBG;
      ZVSHK(t, r, sr, err);
    } else {
      CMCHSH(t, r, err);
    }
    TSHOCK = r.TSHOCK;
    T = r.shocked.T;
  }
  // Use only after run() has come to its end: TSHOCK begins at -1 and reset() leaves it alone.
  // Hence the tests assert that err is not fatal before they compare shocks.
  std::vector<float> shocks() const { return std::vector<float>(shock, shock + TSHOCK); }
  std::vector<int32_t> counts() const { return std::vector<int32_t>(shc, shc + N); }
  std::vector<int32_t> list() const { return std::vector<int32_t>(shl, shl + T); }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  // A Header Array file of the scratch directory holding the 1-dimensional
  // real arrays given (header, values).
  void write_reals(const std::string& file, const std::vector<std::pair<std::string, std::vector<float>>>& arrays) {
    // The file is written on a unit and an error text of its own, so neither err nor the fixture's
    // unit is touched before the run that reads it.
    int32_t u = 0;
    ErrText e;
    KQUNIT("new", u, e);
    bool ok = false;
    OPFLPN(u, scratch.path() + "/" + file, "new", "header", ok, e);
    ASSERT_TRUE(ok) << screen.out;
    for (const auto& [head, values] : arrays) {
      const int32_t n = static_cast<int32_t>(values.size());
      // The values go out as a seven-dimensional array whose last six sizes are 1. Text<4> pads a
      // shorter header, so "P" is stored as four characters.
      PUT7R(u, Text<4>(head), values.data(), Dims7{n, 1, 1, 1, 1, 1, 1}, Dims7{1, 1, 1, 1, 1, 1, 1},
            Dims7{n, 1, 1, 1, 1, 1, 1}, "values", 8000, false, e);
      ASSERT_FALSE(isfatal(e)) << e.trimmed() << screen.out;
    }
    CLNWHF(u, "keep", e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed() << screen.out;
    // The unit is given back once the file is closed, leaving the code under test to open the file
    // for itself.
    KQUNIT("end", u, e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed() << screen.out;
  }

  int32_t sizes[N] = {5, 4, 1, 2, 2};
  int32_t nargs[N] = {1, 1, 0, 1, 1};
  // The argument sets of the variables one after another, nargs saying how many each takes: v
  // ranges over set 1, w over set 2, pw over none, e and u over set 3. The set sizes 5, 4 and 2
  // have to agree with sizes.
  int32_t argsets[10] = {1, 2, 3, 3};
  // A positive entry is the number of the levels coefficient, -1 sends the reader to the text in
  // vclevc, and 0 means there is no levels value.
  int32_t vclev[N] = {1, 2, -1, 0, 0};
  // First positions in RCMEM: LV has 5 values from 1, so LW starts at 6.
  int32_t csstart[2] = {1, 6};
  int32_t exoc[N] = {3, 4, 1, 0, 2};
  // Only the leading 3 entries count; they are the exogenous components of v, in increasing order.
  int32_t exol[20] = {1, 3, 5};
  int32_t shc[N] = {};
  int32_t shl[20] = {};
  float shock[40] = {};
  int32_t wk[20] = {};
  int32_t mmshk = 40;
  bool noneexook = false;
  bool simulation = false;
  int32_t nstep = 1, swkunit = 0;
  int32_t TSHOCK = -1, T = -1, unit = 0, cmfunit = 0;
  CharArray names, types, lev, vclevc, csnames, avail, bg, sb;
  Text<512> fname;
  int32_t setsizes[3] = {5, 4, 2};
  CharArray stelst = CharArray(1, {{1, 3}}), stel = CharArray(12, {{1, 1}}),
            setnames = CharArray(12, {{1, 3}});
  ArgumentTables sets;
  coretest::Screen screen;
  coretest::ScratchDir scratch;
  ErrText err;
};

// The value is repeated once for each exogenous component, not for each of the 5 components of v,
// so three shocks come out, listed as 1, 3 and 5.
TEST_F(ShockStatementsTest, UniformShocksTheExogenousComponentsOnly) {
  run("shock v = uniform 5 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{5, 5, 5}));
  EXPECT_EQ(counts(), (std::vector<int32_t>{3, 0, 0, 0, 0}));
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_TRUE(printed("  All 3 are equal to 5.0000000")) << screen.out;
}

// A single value is not spread over several components unless "uniform" is written. The refusal
// has to quote the user's own value in the suggested statement.
TEST_F(ShockStatementsTest, OneValueForThreeComponentsGivesTheCountMessageAndTheHint) {
  run("shock v = 5 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Too few shock values");
  EXPECT_TRUE(printed("Expected to find 3 shock values for 'v', but found only 1.")) << screen.out;
  EXPECT_TRUE(printed(R"([If you want the specified 3 components of "v" to have the)")) << screen.out;
  EXPECT_TRUE(printed(R"(   "shock x = uniform 5 ;" .)")) << screen.out;
}

// "3*1.5 2" expands to 1.5 1.5 1.5 2, exactly the four values w needs. With a 7 added the message
// says "at least 5", since the count given is only a lower bound.
TEST_F(ShockStatementsTest, ValueListsWithRepeatCountsAndTooManyValues) {
  run("shock w = 3*1.5 2 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{1.5f, 1.5f, 1.5f, 2.0f}));
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 4, 0, 0, 0}));
  SetUp();
  run("shock w = 3*1.5 2 7 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Too many shock values");
  EXPECT_TRUE(printed("Expected to find 4 shock values for 'w', but found at least 5.")) << screen.out;
}

// The result is sorted by variable, then by component. Here w(2)=7, w(4)=8, v(5)=1, v(1)=2 and
// w(1)=9 arrive in that order and end as v(1), v(5), w(1), w(2), w(4), giving 2 1 9 7 8.
TEST_F(ShockStatementsTest, ShocksOrderedByVariableAndComponentWhateverTheStatementOrder) {
  run("shock w 2 4 = 7 8 ;\nshock v 5 = 1 ;\nshock v 1 = 2 ;\nshock w 1 = 9 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{2, 1, 9, 7, 8}));
  EXPECT_EQ(counts(), (std::vector<int32_t>{2, 3, 0, 0, 0}));
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 5, 1, 2, 4}));
}

TEST_F(ShockStatementsTest, RefusalsOfTheStatements) {
  struct Case {
    const char* cmf;
    const char* code;
    const char* message;
  };
  // Each refusal has its own code and text. The e cases fail because e has no exogenous component
  // and noneexook is off. The last case contains closure statements only, as run() puts another
  // "exogenous" in front of it.
  const Case cases[] = {
      {"shock w 4 2 = 1 2 ;\n", "E-Component numbers not in increasing order",
       " The components of 'w' are not in increasing order."},
      {"shock w = uniform 1 ;\nshock w 2 = 3 ;\n", "E-NOTNEW > 0 after CHAI1V called.",
       "more than once."},
      {"ashock w = 1 2 3 4 ;\nashock w 1 = 3 ;\n",
       "E-NOTNEW > 0 after CHAI1V called (ashock case)", R"(more than once in "ashock" statements.)"},
      {"final_level w = rate% 3 ;\n", "E-Rate% only allowed in shock statements",
       R"(beginning "shock", not in ashock,final_level etc statements)"},
      {"shock w = uniform x ;\n", "E-problem converting character to real in shock command",
       "Expected a real number but found 'x'."},
      {"shock w = 1 2 q 4 ;\n", "E-problem converting character to real in shock command",
       " Shock value input 'q' not as expected."},
      {"shock e = uniform 1 ;\n", "E-Unexpected input in non-recovery mode",
       " Hence none can be chosen to be shocked."},
      {"final_level e = 1 ;\n", "E-Unexpected input in non-recovery mode", "are exogenous."},
      {"shock w = rate% 10 ;\n", "E-Change variables not allowed with Rate%",
       R"(Change variables such as "w" are not allowed in)"},
      {"ashock u = 1 2 ;\nashock u 1 = 3 ;\n", "E-NOTNEW > 0 after CHAI1V called (ashock case)", "ashock"},
      {"exogenous e ;\n", "E-No shock statements",
       R"(There are no "shock" statements in the Command file.)"},
  };
  for (const Case& c : cases) {
    reset();
    run(c.cmf);
    EXPECT_EQ(err.trimmed(), c.code) << c.cmf << screen.out;
    EXPECT_TRUE(printed(c.message)) << c.cmf << screen.out;
  }
}

TEST_F(ShockStatementsTest, FinalLevelChangeAndPercentChangeConversions) {
  // v: percentage change, levels LV = RCMEM(1..5).
  JVINC4::RCMEM(1) = 200.0f;
  // A zero level is allowed here because the final level asked for is also 0; the shock is then 0
  // and no division by the level is made.
  JVINC4::RCMEM(3) = 0.0f;
  JVINC4::RCMEM(5) = 40.0f;
  // "change w" already covers all four components, so the "percent_change" on w(1) is a second
  // shock to it. The duplicate check therefore spans statements of different kinds.
  run("final_level v = 220 0 50 ;\nchange w = 5 1 2 3 ;\npercent_change w 1 = 10 ;\n");
  EXPECT_EQ(err.trimmed(), "E-NOTNEW > 0 after CHAI1V called.");
  // SetUp() puts the levels back to 100, so the three special ones have to be set again before the
  // second run.
  SetUp();
  JVINC4::RCMEM(1) = 200.0f;
  JVINC4::RCMEM(3) = 0.0f;
  JVINC4::RCMEM(5) = 40.0f;
  run("final_level v = 220 0 50 ;\nchange w 1 2 = 5 1 ;\npercent_change w 3 4 = 10 20 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  ASSERT_EQ(TSHOCK, 7);
  EXPECT_FLOAT_EQ(shock[0], 10.0f);   // 100 (220 - 200) / 200
  EXPECT_FLOAT_EQ(shock[1], 0.0f);    // L 0, V 0
  EXPECT_FLOAT_EQ(shock[2], 25.0f);   // 100 (50 - 40) / 40
  EXPECT_FLOAT_EQ(shock[3], 5.0f);    // a change is kept
  EXPECT_FLOAT_EQ(shock[4], 1.0f);
  // w is a change variable, so a percentage is turned into a change from its level: 10 per cent of
  // 50 is 5, and 20 per cent is 10.
  EXPECT_FLOAT_EQ(shock[5], 5.0f);    // 10 % of 50
  EXPECT_FLOAT_EQ(shock[6], 10.0f);
  EXPECT_TRUE(printed("FINAL_LEVEL STATEMENTS\n  ----------------------")) << screen.out;
  EXPECT_TRUE(printed("Shock values (percent changes):")) << screen.out;
  EXPECT_TRUE(printed("Shock values (changes):")) << screen.out;
}

// No percentage change leads from 0 to 5, so the run stops instead of dividing by the zero level.
// Asking for a change of 2 from the same zero level is refused too, under its own code.
TEST_F(ShockStatementsTest, ALevelOfZeroCannotMoveByAPercentageChange) {
  JVINC4::RCMEM(3) = 0.0f;
  run("final_level v = 1 5 1 ;\n");
  EXPECT_EQ(err.trimmed(), "E-LEVEL not possible via %-change shock");
  EXPECT_TRUE(printed(R"(Coefficient "LV" corresponding to linear variable "v".)")) << screen.out;
  EXPECT_TRUE(printed("Original levels value of LV(3) is zero.")) << screen.out;
  EXPECT_TRUE(printed("Cannot move to levels value 5.0000000")) << screen.out;
  SetUp();
  JVINC4::RCMEM(3) = 0.0f;
  run("change v 3 = 2 ;\n");
  EXPECT_EQ(err.trimmed(), "E-CHANGE not possible via %-change shock");
}

// The two halves differ in what is missing: first v has no levels coefficient at all, then it has
// LV but LV is marked as not calculated.
TEST_F(ShockStatementsTest, MissingLevelsValues) {
  vclev[0] = 0;
  run("final_level v = 1 2 3 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Values of coeff not available");
  EXPECT_TRUE(printed(R"(values assocated with linear variable "v" are not available.)")) << screen.out;
  EXPECT_TRUE(printed(R"(Hence the corresponding "final_level" statement is not allowed.)")) << screen.out;
  SetUp();
  avail(1).assign("n");
  run("final_level v = 1 2 3 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Values of coeff LV not calculated");
}

// The rate is what the level exceeds 1 by, and Rate% moves that rate. At 1.2 the rate is 20 per
// cent; 10 per cent more makes 22, so the level becomes 1.22 and the shock 100 x 0.02 / 1.2, about
// 1.667. At 1.0 the rate is 0 and stays 0. At 0.5 the rate is -50 per cent; 150 per cent more
// gives -125, a level of -0.25, which is out of range.
TEST_F(ShockStatementsTest, RateShocksOnAPower) {
  struct Case {
    const char* level;
    const char* value;
    const char* code;
    double shock;
  };
  const Case cases[] = {
      {"1.2", "10", "", 100.0 * (1.22 - 1.2) / 1.2},
      {"1.0", "10", "", 0.0},
      {"0.5", "150", "E-Post-sim rate out of range in Rate% case", 0},
      {"0", "10", "E-Pre-sim value must be positive for Rate%", 0},
  };
  for (const Case& c : cases) {
    reset();
    vclevc(3).assign(c.level);
    run(std::string("shock pw = Rate% ") + c.value + " ;\n");
    EXPECT_EQ(err.trimmed(), c.code) << c.level << screen.out;
    // An empty code marks the cases that must succeed; only those have a shock to compare.
    if (*c.code == '\0') {
      ASSERT_EQ(TSHOCK, 1);
      EXPECT_NEAR(shock[0], c.shock, 1e-5) << c.level;
      EXPECT_TRUE(printed(R"(Rate% values:)")) << screen.out;
    }
  }
}

// "ashock" adds to an earlier shock and "tshock" replaces it. The first two runs break the rule
// that one component cannot have both: w(2) is given each of them, in the second run together with
// w(1), which alone would be accepted.
TEST_F(ShockStatementsTest, AdditionalAndTargetShocks) {
  run("shock v 1 = 10 ;\nshock w 2 = 10 ;\nashock v 1 3 = 10 4 ;\nashock w 2 = 10 ;\n"
      "tshock w 2 = 3 ;\n");
  EXPECT_EQ(err.trimmed(), "E-NOTNEW > 0 after CHAI1V called (tshock case)");
  EXPECT_TRUE(printed(R"([Cannot give "tshock" to component already given "ashock".])")) << screen.out;
  SetUp();
  run("shock v 1 = 10 ;\nshock w 2 = 10 ;\nashock v 1 3 = 10 4 ;\nashock w 2 = 10 ;\n"
      "tshock w 1 2 = 6 7 ;\n");
  EXPECT_EQ(err.trimmed(), "E-NOTNEW > 0 after CHAI1V called (tshock case)");
  SetUp();
  run("shock v 1 = 10 ;\nshock w 2 = 10 ;\nashock v 1 3 = 10 4 ;\nashock w 2 = 10 ;\n"
      "tshock w 1 = 6 ;\nshock w 3 = 1 ;\ntshock w 3 = 3 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  ASSERT_EQ(TSHOCK, 5);
  // Percentage changes compound, so 10 and 10 make 21, whereas the change variable w(2) simply
  // adds 10 and 10 to 20.
  EXPECT_NEAR(shock[0], 21.0f, 1e-4);  // (1.1 x 1.1 - 1) 100
  EXPECT_FLOAT_EQ(shock[1], 4.0f);     // new by "ashock"
  EXPECT_FLOAT_EQ(shock[2], 6.0f);     // new by "tshock"
  EXPECT_FLOAT_EQ(shock[3], 20.0f);    // a change accumulates
  EXPECT_FLOAT_EQ(shock[4], 3.0f);     // the target replaces the shock
  EXPECT_EQ(counts(), (std::vector<int32_t>{2, 3, 0, 0, 0}));
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 3, 1, 2, 3}));
  EXPECT_TRUE(printed("(Accumulated shock for component number 1 of variable 'v' is 21.000")) << screen.out;
  EXPECT_TRUE(printed("(Target shock of 3.0000000 for component number 3 of variable 'w")) << screen.out;
  EXPECT_TRUE(printed("TARGET SHOCKS (tshocks)\n  -----------------------")) << screen.out;
}

// An "ashock" or "tshock" that gives new components below old ones in the
// same statement: each old shock changes where it stands, and the shocks are
// those of the plain "shock" statements that say the same.
TEST_F(ShockStatementsTest, NewComponentsBelowOldOnesInOneStatementLeaveEveryShockInItsPlace) {
  struct Case {
    const char* statements;
    const char* same;
  };
  // Each pair must give the same result. In the first, w(2)=10 and w(3)=20 are in place when w(1)
  // arrives new and w(2) gets 1 more: the result is 1 11 20, with the 20 still belonging to w(3).
  // For v(3) the two tens compound to 21, and the extra 0 on v(5) leaves 30.
  const Case cases[] = {
      {"shock w 2 3 = 10 20 ;\nashock w 1 2 = 1 1 ;\n", "shock w 1 2 3 = 1 11 20 ;\n"},
      {"shock w 2 3 = 10 20 ;\ntshock w 1 2 = 1 5 ;\n", "shock w 1 2 3 = 1 5 20 ;\n"},
      {"shock w 2 = 5 ;\nashock w = uniform 1 ;\n", "shock w = 1 6 1 1 ;\n"},
      {"shock w 2 4 = 5 7 ;\ntshock w = 1 2 3 4 ;\n", "shock w = 1 2 3 4 ;\n"},
      {"shock w 1 4 = 1 4 ;\nashock w = 1 1 1 1 ;\n", "shock w = 2 1 1 5 ;\n"},
      {"shock v 3 5 = 10 30 ;\nashock v 1 3 5 = 10 10 0 ;\n", "shock v 1 3 5 = 10 21 30 ;\n"},
      // An earlier statement's target below the old shock counts: it is in SHOCK.
      {"shock w 3 = 9 ;\ntshock w 1 = 4 ;\nashock w 2 3 = 2 1 ;\n", "shock w 1 2 3 = 4 2 10 ;\n"},
  };
  for (const Case& c : cases) {
    reset();
    run(c.same);
    ASSERT_FALSE(isfatal(err)) << c.same << err.trimmed() << screen.out;
    // Copies are needed here, since the reset before the second run clears the arrays these were
    // read from.
    const std::vector<float> want = shocks();
    const std::vector<int32_t> wantlist = list();
    reset();
    run(c.statements);
    ASSERT_FALSE(isfatal(err)) << c.statements << err.trimmed() << screen.out;
    EXPECT_EQ(shocks(), want) << c.statements;
    EXPECT_EQ(list(), wantlist) << c.statements;
  }
}

// How two shocks combine depends on the type, percentage or change. With type "n" a first "ashock"
// has nothing to combine with and is taken as it stands; on top of an earlier shock it is refused.
TEST_F(ShockStatementsTest, AnAshockOnAVariableOfNeitherTypeIsRefusedOnlyWhereItAccumulates) {
  types(1).assign("n");
  run("ashock v 1 = 2 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{2}));
  SetUp();
  types(1).assign("n");
  run("shock v 1 = 1 ;\nashock v 1 = 2 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Invalid ashock statement");
  EXPECT_TRUE(printed("Hence not allowed for variable 'v'.")) << screen.out;
}

// After "select from" there must be a value for each component of the variable, endogenous ones
// included: out of 1 2 3 4 5 those at positions 1, 3 and 5 are kept. So four values are too few in
// the second run, although only component 3 is shocked.
TEST_F(ShockStatementsTest, SelectFromGivesAValueForEveryComponent) {
  run("shock v = select from 1 2 3 4 5 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{1, 3, 5}));
  SetUp();
  run("shock v 3 = select from 1 2 3 4 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Too few shock values");
}

// With the option on, a shock to e, which has no exogenous component, adds nothing and raises no
// error. The statement after it is still carried out.
TEST_F(ShockStatementsTest, NoneExogenousIsQuietWithTheOptionOn) {
  noneexook = true;
  run("shock e = select from 1 2 ;\nshock w 1 = 4 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{4}));
}

// The first line of the file declares how many values follow. That number must match the 4
// components of w, so a file of 3 is refused, and the shock file is closed again after a good
// read.
TEST_F(ShockStatementsTest, ValuesFromATextFile) {
  scratch.write("w.shk", "4 ;\n1 2 3 4\n");
  scratch.write("bad.shk", "3 ;\n1 2 3\n");
  run("shock w = file w.shk ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_FALSE(unitio::connected(unit));
  EXPECT_EQ(fname.trimmed(), "w.shk");
  SetUp();
  run("shock w = file bad.shk ;\n");
  EXPECT_EQ(err.trimmed(), "E-Error reading shocks");
  EXPECT_TRUE(printed("Expected 4 values but found 3.")) << screen.out;
  SetUp();
  run("shock w = file missing.shk ;\n");
  EXPECT_EQ(err.trimmed(), "E-Shock file not opened");
  SetUp();
  run(R"(shock w = file w.shk header "ABCDE" ;)" "\n");
  EXPECT_EQ(err.trimmed(), "E - Syntax error reading CMF shock statement");
  EXPECT_TRUE(printed(R"( Incorrect syntax for header name ["ABCDE"])")) << screen.out;
}

// The four shocks would fit into 6 places, but the message asks for at least 8. Processing a
// statement thus needs more room in SHOCK than the shocks it leaves there.
TEST_F(ShockStatementsTest, TheRoomForAStatementIsChecked) {
  mmshk = 6;
  run("shock w = 1 2 3 4 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Need room in SHOCK array for at least 8 numbers.)")) << screen.out;
}

// Dropping a zero also takes its component out of the count and the list: 0 2 0 on components 1,
// 3, 5 becomes one shock on component 3. If all of them are zero they are kept, so the run still
// has shocks, and option 97 keeps zeros in general.
TEST_F(ShockStatementsTest, ZeroShocksAreDroppedUnlessAllAreZeroOrOption97) {
  simulation = true;
  run("shock v = 0 2 0 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{2}));
  EXPECT_EQ(counts(), (std::vector<int32_t>{1, 0, 0, 0, 0}));
  EXPECT_EQ(list(), (std::vector<int32_t>{3}));
  EXPECT_TRUE(printed("(Total number of nonzero shocks is 1.)")) << screen.out;
  EXPECT_TRUE(printed("SHOCKS\n  ------")) << screen.out;
  reset();
  simulation = true;
  run("shock v = 0 0 0 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{0, 0, 0}));
  EXPECT_FALSE(printed("Total number of nonzero shocks")) << screen.out;
  reset();
  simulation = true;
  // The C++ array counts from 0, so option 97 is at index 96. It is set after reset(), which
  // clears the options.
  ZVDEBG::DEBG[97 - 1] = 1;
  run("shock v = 0 2 0 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{0, 2, 0}));
  EXPECT_EQ(counts(), (std::vector<int32_t>{3, 0, 0, 0, 0}));
}

// A one-step run accepts a shock to u, whose type is unspecified; with two steps the same
// statement is refused.
TEST_F(ShockStatementsTest, UnspecifiedTypesOnlyInAOneStepRun) {
  simulation = true;
  run("shock u = 1 2 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  reset();
  simulation = true;
  nstep = 2;
  run("shock u = 1 2 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("Variable 'u' is of unspecified type, and so")) << screen.out;
}

// With option 15 on, the variable "$del_Newton" has to exist and to be exogenous. The model here
// has none by that name, so the loop renames pw, which has the single component needed.
TEST_F(ShockStatementsTest, TheNewtonVariableMustBePresentAndExogenous) {
  simulation = true;
  ZVDEBG::DEBG[15 - 1] = 1;
  run("shock w 1 = 1 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Newton variable not found");
  EXPECT_TRUE(printed(R"(The Newton variable "$del_Newton" is not in the model.)")) << screen.out;
  for (bool exogenous : {true, false}) {
    reset();
    simulation = true;
    ZVDEBG::DEBG[15 - 1] = 1;
    names(3).assign("$del_Newton");
    exoc[2] = exogenous ? 1 : 0;
    run("shock v 1 = 1 ;\nshock w 1 = 2 ;\n");
    // Restored here because reset() does not touch exoc.
    exoc[2] = 1;
    if (!exogenous) {
      EXPECT_EQ(err.trimmed(), "E-Newton variable not exogenous") << screen.out;
      continue;
    }
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    // The last value is the Newton variable's own slot. It stays although it is zero and option 97
    // is off, so the zero shocks that are dropped do not include this one.
    EXPECT_EQ(shocks(), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(counts(), (std::vector<int32_t>{1, 1, 1, 0, 0}));
  }
}

// A record holds 8000 words, 4 of them taken by the leading fields, which leaves room for 7996
// values. The 9000 values therefore need two records, of 7996 and 1004.
TEST_F(ShockStatementsTest, TheShockWorkFileIsWrittenInBlocks) {
  const std::string path = scratch.path() + "/run.swk";
  int32_t u = 0;
  KQUNIT("new", u, err);
  ASSERT_EQ(records::open(u, path, unitio::Access::create), 0);
  std::vector<float> values(9000);
  // Each value is its index plus one half, which a float holds exactly at this size, so the first
  // value of a record shows where in the array it was cut.
  for (size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k) + 0.5f;
  write_shock_work_file(u, 8000, Arr<const float>(values.data(), {{1, 9000}}), 9000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  records::close(u);
  ASSERT_EQ(records::open(u, path, unitio::Access::read), 0);
  const std::vector<std::string> recs = testsupport::remaining_records(u);
  records::close(u);
  // The file is two groups of three: a four-letter record and its two value records, once for
  // "SHOC" and once for "SHCI", both holding the same numbers.
  ASSERT_EQ(recs.size(), 6u);
  auto i32 = [](const std::string& r, size_t at) {
    int32_t x = 0;
    std::memcpy(&x, r.data() + at, 4);
    return x;
  };
  auto f32 = [](const std::string& r, size_t at) {
    float x = 0;
    std::memcpy(&x, r.data() + at, 4);
    return x;
  };
  for (size_t b : {size_t{0}, size_t{3}}) {
    EXPECT_EQ(recs[b], b == 0 ? "SHOC" : "SHCI");
    const std::string& r1 = recs[b + 1];
    const std::string& r2 = recs[b + 2];
    ASSERT_EQ(r1.size(), 16u + 4u * 7996u);
    ASSERT_EQ(r2.size(), 16u + 4u * 1004u);
    EXPECT_EQ(r1.substr(0, 4), "    ");
    // This field counts down, 2 and then 1 on the last record. The next one gives the total of
    // 9000, and the one after it the number of values in this record.
    EXPECT_EQ(i32(r1, 4), 2);
    EXPECT_EQ(i32(r1, 8), 9000);
    EXPECT_EQ(i32(r1, 12), 7996);
    EXPECT_EQ(i32(r2, 4), 1);
    EXPECT_EQ(i32(r2, 12), 1004);
    EXPECT_EQ(f32(r1, 16), 0.5f);
    // The first record ends with index 7995, so the second opens at 7996.5, and its 1004th value
    // is index 8999.
    EXPECT_EQ(f32(r2, 16), 7996.5f);
    EXPECT_EQ(f32(r2, 16 + 4 * 1003), 8999.5f);
  }
  // No shocks: one value record with no values after each header.
  ASSERT_EQ(records::open(u, path, unitio::Access::create), 0);
  write_shock_work_file(u, 8000, Arr<const float>(values.data(), {{1, 9000}}), 0, err);
  records::close(u);
  ASSERT_EQ(records::open(u, path, unitio::Access::read), 0);
  const std::vector<std::string> none = testsupport::remaining_records(u);
  records::close(u);
  // Even with no shocks a value record follows each of the two headers: it is 16 bytes long,
  // counts as the last one and states 0 values.
  ASSERT_EQ(none.size(), 4u);
  EXPECT_EQ(none[1].size(), 16u);
  EXPECT_EQ(i32(none[1], 4), 1);
  EXPECT_EQ(i32(none[1], 12), 0);
  KQUNIT("end", u, err);
}

TEST_F(ShockStatementsTest, ZvclosReportsAndTakesNothing) {
  struct Case {
    const char* cmf;
    bool closure, shocks, levels;
  };
  // Without a closure the "shock" statement is not reported either, and "use equations file" does
  // not make one, while "use environment file" does. "ashock" counts as a shock but "tshock" alone
  // does not. Levels are needed for "final_level" and "Rate%", but not for "rate %" written with a
  // blank.
  const Case cases[] = {
      {"shock w = 1 2 3 4 ;\n", false, false, false},
      {"exogenous v ;\nshock w = 1 2 3 4 ;\n", true, true, false},
      {"exogenous v ;\ntshock w = 1 2 3 4 ;\n", true, false, false},
      {"exogenous v ;\nshock w = Rate% 3 ;\n", true, true, true},
      {"exogenous v ;\nshock w = rate % 3 ;\n", true, true, false},
      {"exogenous v ;\nfinal_level w = 1 2 3 4 ;\n", true, true, true},
      {"use equations file x ;\nshock w = 1 2 3 4 ;\n", false, false, false},
      {"use environment file x ;\nashock w = 1 2 3 4 ;\n", true, true, false},
  };
  for (const Case& c : cases) {
    reset();
    load_cmf(c.cmf);
    ASSERT_FALSE(isfatal(err)) << c.cmf << err.trimmed();
    // Each flag starts as the opposite of what is expected, so one that ZVCLOS fails to set shows
    // up as an error.
    bool cl = !c.closure, sh = !c.shocks, lv = !c.levels;
    ZVCLOS(cl, sh, lv, err);
    ASSERT_FALSE(isfatal(err)) << c.cmf << err.trimmed();
    EXPECT_EQ(cl, c.closure) << c.cmf;
    EXPECT_EQ(sh, c.shocks) << c.cmf;
    EXPECT_EQ(lv, c.levels) << c.cmf;
    // The statement starts must still be positive after the call, which shows that asking about
    // the closure leaves the statements there for the later reading.
    for (int32_t k = 1; k <= KQCM::NCM; ++k) EXPECT_GT(KQCM::CMST(k), 0) << c.cmf << k;
    EXPECT_TRUE(screen.out.empty()) << screen.out;
  }
}

TEST_F(ShockStatementsTest, ValuesFromAHeaderArrayFile) {
  {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, scratch.path() + "/w.har", "new", "header", ok, err);
    ASSERT_TRUE(ok) << screen.out;
    const float four[4] = {4, 3, 2, 1};
    PUT7R(u, Text<4>("SW"), four, Dims7{4, 1, 1, 1, 1, 1, 1}, Dims7{1, 1, 1, 1, 1, 1, 1},
          Dims7{4, 1, 1, 1, 1, 1, 1}, "four shocks", 8000, false, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    // This array has four values, as many as w needs, but it is 2 by 2. The run that names it must
    // fail on its shape, since the count alone would pass.
    PUT7R(u, Text<4>("SQ"), four, Dims7{2, 2, 1, 1, 1, 1, 1}, Dims7{1, 1, 1, 1, 1, 1, 1},
          Dims7{2, 2, 1, 1, 1, 1, 1}, "a square", 8000, false, err);
    const float one[1] = {9};
    PUT7R(u, Text<4>("P"), one, Dims7{1, 1, 1, 1, 1, 1, 1}, Dims7{1, 1, 1, 1, 1, 1, 1},
          Dims7{1, 1, 1, 1, 1, 1, 1}, "one", 8000, false, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    CLNWHF(u, "keep", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    // The unit is closed and given back first, so that the runs below open the file on the
    // fixture's own unit.
    KQUNIT("end", u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  }
  // The second statement names the open file another way: it is read
  // again without being opened.
  run("shock w = file w.har header \"SW\" ;\nshock pw = file ./w.har header \"p\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // The last value comes from header "P" although the statement says "p": letter case does not
  // matter in a header name.
  EXPECT_EQ(shocks(), (std::vector<float>{4, 3, 2, 1, 9}));
  EXPECT_FALSE(unitio::connected(unit));
  reset();
  run("shock w = file w.har header \"XX\" ;\n");
  EXPECT_EQ(err.trimmed(), "E - Header not found on shock file");
  EXPECT_TRUE(printed(R"(Header "XX  " not found on shock file)")) << screen.out;
  reset();
  run("shock w = file w.har header \"SQ\" ;\n");
  EXPECT_EQ(err.trimmed(), "E-Error reading shocks");
  EXPECT_TRUE(printed("[See section 5.8 of KQD-3.]")) << screen.out;
  reset();
  // The array has 4 values, but v has 3 exogenous components and "select from" is not used, so 3
  // are expected.
  run("shock v = file w.har header \"SW\" ;\n");
  EXPECT_EQ(err.trimmed(), "E-Error reading shocks");
  EXPECT_TRUE(printed("Expected 3 values but found 4.")) << screen.out;
}

// Two Header Array files whose names differ only in case are two files:
// each statement reads the file it names, the one open or another (the
// next file named alike is opened in its place, and a name that leads to
// no file is refused though a file of its name in other letters is open).
TEST_F(ShockStatementsTest, HeaderArrayFilesWhoseNamesDifferInCaseAreTwoFiles) {
  // The test relies on a file system that tells upper from lower case; elsewhere these two names
  // would mean one file. The values differ between the files, so each result shows which one was
  // read.
  write_reals("sk.har", {{"SW", {1, 2, 3, 4}}, {"P", {5}}});
  write_reals("SK.har", {{"SW", {9, 8, 7, 6}}, {"P", {-5}}});
  run("shock w = file sk.har header \"SW\" ;\nshock pw = file SK.har header \"P\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{1, 2, 3, 4, -5}));
  reset();
  run("shock w = file SK.har header \"SW\" ;\nshock pw = file sk.har header \"P\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(shocks(), (std::vector<float>{9, 8, 7, 6, 5}));
  EXPECT_FALSE(unitio::connected(unit));
  reset();
  // No file is called Sk.HAR, so the second statement must fail rather than go on with sk.har,
  // which the first one opened.
  run("shock w = file sk.har header \"SW\" ;\nshock pw = file Sk.HAR header \"P\" ;\n");
  EXPECT_EQ(err.trimmed(), "E-Shock file not opened");
  EXPECT_TRUE(printed("UNABLE TO OPEN FILE 'Sk.HAR'")) << screen.out;
}

// A value of a Header Array shock file that is not a finite number is
// refused as the file is read: the file, the header, the place of the
// value and the component it belongs to are named, with the text files'
// report and code.
TEST_F(ShockStatementsTest, ValuesThatAreNotFiniteNumbersAreRefusedNamingTheirComponent) {
  const float nan = std::nanf(""), inf = HUGE_VALF;
  // The array lengths match what each statement expects: 4 for w, 3 for the exogenous components
  // of v, 5 for "select from". So the count check passes and the bad value is what stops the run.
  write_reals("bad.har", {{"NW", {1, nan, 3, 4}}, {"IV", {1, 2, inf}}, {"MV", {1, 2, 3, -inf, 5}}});
  struct Case {
    const char* statement;
    const char* where;  // the header and the value's place in it
    const char* what;   // NaN or which infinity
    const char* component;
  };
  const std::vector<Case> cases = {
      {"shock w = file bad.har header \"NW\" ;\n", R"(Value number 2 at header "NW")", "(NaN).", "w(2)."},
      // The exogenous components 1, 3 and 5 of v: the third value is component 5's.
      {"shock v = file bad.har header \"IV\" ;\n", R"(Value number 3 at header "IV")", "(Infinity).", "v(5)."},
      // "select from": the file holds every component, chosen or not.
      {"shock v 1 3 = select from file bad.har header \"MV\" ;\n", R"(Value number 4 at header "MV")",
       "(-Infinity).", "v(4)."},
      {"final_level w = file bad.har header \"NW\" ;\n", R"(Value number 2 at header "NW")", "(NaN).", "w(2)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    reset();
    run(c.statement);
    EXPECT_EQ(err.trimmed(), "E-Error reading shocks");
    EXPECT_TRUE(printed(std::string(c.where) + " of shock file 'bad.har'")) << screen.out;
    EXPECT_TRUE(printed(std::string("is not a finite number ") + c.what)) << screen.out;
    EXPECT_TRUE(printed(std::string("It is the value for ") + c.component)) << screen.out;
    EXPECT_TRUE(printed("There was an error reading data from a Header Array file.")) << screen.out;
    // The heading of the converted values must be absent: for "final_level" the refusal has to
    // come before the NaN enters any arithmetic with the levels.
    EXPECT_FALSE(printed("Shock values (")) << "no levels conversion of the value: " << screen.out;
  }
}

// FXSHK only asks for values. Which components are shocked is settled beforehand, so the test
// fills the counts and the list by hand and sets TSHOCK to their total of 3.
TEST_F(ShockStatementsTest, ValuesTypedAtTheTerminal) {
  shc[0] = 2;  // two components of v, one of w
  shl[0] = 1;
  shl[1] = 5;
  shc[1] = 1;
  shl[2] = 3;
  {
    // Two offers are declined, "t" chooses typing, and then one line answers for each variable:
    // two values for v, one for w. That no answer is left over shows that no question was skipped.
    coretest::Typing typing({"n", "n", "t", "1 2", "5"});
    ShockTables t = tables();
    ShockResults r = results();
    r.TSHOCK = 3;
    FXSHK(t, r, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(typing.left(), 0u);
  }
  EXPECT_EQ((std::vector<float>(shock, shock + 3)), (std::vector<float>{1, 2, 5}));
  EXPECT_TRUE(printed(" Type in the 2 numerical shocks for 'v'")) << screen.out;
  EXPECT_TRUE(printed(" Type in numerical shock for 'w'.")) << screen.out;
  {
    // Accepting the first offer sets every shock to 1 per cent and ends the questions. The 1 2 5
    // of the first half is overwritten.
    coretest::Typing typing({"y"});
    ShockTables t = tables();
    ShockResults r = results();
    r.TSHOCK = 3;
    FXSHK(t, r, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
    EXPECT_EQ(typing.left(), 0u);
  }
  EXPECT_EQ((std::vector<float>(shock, shock + 3)), (std::vector<float>{1, 1, 1}));
  EXPECT_TRUE(printed("All shocks equal 1%.")) << screen.out;
}

// Shocks from a text file named at the prompt: the values read, or the
// read's own reason for failing; the count of values found is said only
// when the file held an array of another size (a file cut short or empty
// has said why, and its declared size is not what was found).
TEST_F(ShockStatementsTest, ValuesFromAFileNamedAtThePrompt) {
  struct Case {
    const char* file;
    const char* text;
    const char* said;  // nullptr: the values are read
  };
  // The first line of a file declares its size. The second file really holds 3 values, so a count
  // is reported; the third declares 2 but holds 1, and the fourth has no declaration, so each of
  // these gives its own reason instead.
  const Case cases[] = {
      {"good.txt", "2 real ;\n1 2\n", nullptr},
      {"other.txt", "3 real ;\n1 2 5\n", "Expected 2 values but found 3."},
      {"short.txt", "2 real ;\n2.5\n", "End of file reached unexpectedly"},
      {"empty.txt", "", "There is no \"how much data\" information on the file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset();
    shc[0] = 2;  // two components of v
    shl[0] = 1;
    shl[1] = 5;
    scratch.write(c.file, c.text);
    coretest::Typing typing({"n", "n", "f", scratch.path() + "/" + c.file});
    ShockTables t = tables();
    ShockResults r = results();
    r.TSHOCK = 2;
    FXSHK(t, r, err);
    if (c.said == nullptr) {
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
      EXPECT_EQ((std::vector<float>(shock, shock + 2)), (std::vector<float>{1, 2}));
      continue;
    }
    EXPECT_EQ(err.trimmed(), "E-Error reading shocks") << screen.out;
    EXPECT_TRUE(printed(c.said)) << screen.out;
    // This is a prefix test, true for the cases whose expected message is not the count. For those
    // the count must not be printed as well.
    if (std::string(c.said).rfind("Expected", 0) != 0) {
      EXPECT_FALSE(printed("Expected 2 values but found")) << screen.out;
    }
  }
}

// The program's own kind: the levels values of v come from coefficient 43
// of the model's storage (its one set of size 5), copied into RCMEM.
TEST_F(ShockStatementsTest, TheProgramsLevelsComeFromTheModelsCoefficient) {
  // These tables are static, so they are emptied before use and again after the call, ahead of the
  // assertions, so that a failed one cannot leave them filled for later tests.
  reset_shared_tables();
  reset_coefficient_tables();
  ALLST("p", 3, err);
  JVINC5::SSZ(1) = 5;
  JVINC5::SSZ(2) = 4;
  JVINC5::SSZ(3) = 2;
  SSAL1C(43, JVINC5::MMNST, JVINC5::SSZ, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The levels are 10, 20, 30, 40 and 50, different for each component, so a value taken from the
  // wrong one would give another shock.
  for (int32_t k = 1; k <= 5; ++k) QM4471_C1::C00043(k) = 10.0f * k;
  vclev[0] = 43;
  csnames.allocate(12, {{1, 43}});
  avail.allocate(1, {{1, 43}});
  csnames(43).assign("GOVEXP");
  avail(43).assign("y");
  // run() is not used because its tables name "jv" as the caller. This test has to change the
  // tables before CMCHSH is called.
  load_cmf("exogenous v ;\nfinal_level v = 11 33 50 ;\n");
  ShockTables t = tables();
  t.caller = "zv";
  t.NCOEF = 43;
  ShockResults r = results();
  CMCHSH(t, r, err);
  reset_coefficient_tables();
  reset_shared_tables();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  // The total is read from the local result, as only run() copies it to the fixture; the shocks
  // themselves are in the fixture's array either way.
  ASSERT_EQ(r.TSHOCK, 3);
  EXPECT_FLOAT_EQ(shock[0], 10.0f);  // 100 (11 - 10) / 10
  EXPECT_FLOAT_EQ(shock[1], 10.0f);  // 100 (33 - 30) / 30
  EXPECT_FLOAT_EQ(shock[2], 0.0f);   // 100 (50 - 50) / 50
}

}  // namespace
}  // namespace qm
