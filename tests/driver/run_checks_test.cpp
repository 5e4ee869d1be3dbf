// The extra-statement count, the capability report and the refusals of
// automatic accuracy.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cmdfile/cmdfile_fixture.hpp"
#include "driver/run_checks.hpp"
#include "output/automatic_accuracy_refusals.hpp"

namespace qm {
namespace {

// Runs the checks made before a simulation and reads back what they leave behind: counters, screen
// lines and an error text. The extra-statement tests read a Command file through the fixture and
// then let ZVCEXS count over the KQCM tables which that reading filled. The report and refusal
// tests need no Command file; they pass their inputs directly to ZPCDPD, ZVCAA or
// capability_report and capture the terminal in a Screen. A blank first character in err means
// that the check let the run go on.
struct ExtraCount : cmdtest::CmdFileTest {
  ExtraCounts x;
  // A failed ASSERT returns from this helper only, so the calling test goes on to its own
  // expectations with whatever x then holds.
  void count(const std::string& file, bool cmfon = true) {
    read(file);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // Reading may leave a text that is not fatal; blanking it makes the second ASSERT judge the
    // count alone.
    err.blank_out();
    ZVCEXS(cmfon, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, x, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
};

TEST_F(ExtraCount, AFileOfNothingButExtraStatementsEnds) {
  // Every statement an extra one: the count walks them once and returns.
  count("xset ab (a, b) = union c d ;\n");
  EXPECT_EQ(x.NEXST, 1);
  EXPECT_EQ(x.NEXSS, 2);
  // NEXIG totals more than statements: the single union gives one set and two subsets, 1 + 2 = 3.
  EXPECT_EQ(x.NEXIG, 3);
}

TEST_F(ExtraCount, KindsOfSetsAndStatements) {
  // Each tuple holds the file, then the expected NEXST and NEXSS.
  const std::vector<std::tuple<std::string, int32_t, int32_t>> cases = {
      {"xset ab (a, b) = c UNION d ;\n", 1, 2},
      {"xset ab (a, b) = c intersect d ;\n", 1, 2},
      {"xset d = c - e ;\n", 1, 1},
      {"xset d (x-1, x-2) ;\n", 1, 1},  // a hyphen inside a word counts too
      {"xset d (a, b) ;\n", 1, 0},
      {"XSET d (a, b) ;\nxsubset d is subset of c ;\n", 1, 1},
  };
  for (const auto& [file, st, ss] : cases) {
    // Google Test calls SetUp once per test, so each further file in the loop needs its own call.
    // The counters in x belong to ExtraCount, which adds no SetUp, so ZVCEXS itself must set them
    // anew each time.
    SetUp();
    count(file);
    EXPECT_EQ(x.NEXST, st) << file;
    EXPECT_EQ(x.NEXSS, ss) << file;
  }
  SetUp();
  count("xfile f = g ;\nxwrite c to file f ;\nxdisplay c ;\nxtransfer h from file f to file g ;\n"
        "method = euler ;\n");
  // The four kinds of extra statement add one each to NEXIG, 1 + 1 + 1 + 1 = 4; the method
  // statement adds nothing.
  EXPECT_EQ(std::tie(x.NEXFL, x.NEXWR, x.NEXDS, x.NEXTR, x.NEXIG),
            std::make_tuple(1, 1, 1, 1, 4));
  // Nothing is taken: the extra-statement pass finds them all again.
  for (int32_t k = 1; k <= KQCM::NCM; ++k) EXPECT_GT(KQCM::CMST(k), 0);
}

// Beyond the counts, what the statement checkers can add: up to two
// subsets for a set defined with "=" (less those counted), a set and a
// subset for each quoted text of a WRITE or DISPLAY (an element of a set
// known only at run time).
TEST_F(ExtraCount, TheAdditionsOfTheCheckersAreCountedApart) {
  struct Case {
    const char* file;
    int32_t nexss, nexstx, nexssx;
  };
  // For a set defined with "=", NEXSS and NEXSSX add up to two: a union has 2 + 0, a difference 1
  // + 1, a plain copy 0 + 2. A listed set has no "=" and adds nothing, and a DISPLAY without
  // quoted text adds nothing either.
  const Case cases[] = {
      {"xset e = a ;\n", 0, 0, 2},
      {"xset u = a + b ;\n", 0, 0, 2},
      {"xset u = a UNION b ;\n", 2, 0, 0},
      {"xset d = a - b ;\n", 1, 0, 1},
      {"xset p = a x b ;\n", 0, 0, 2},
      {"xset l (a, b) ;\n", 0, 0, 0},
      {"xwrite c(\"e1\",\"e2\") to terminal ;\n", 0, 2, 2},
      {"xdisplay c(\"e1\") ;\nxdisplay c ;\n", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    count(c.file);
    EXPECT_EQ(std::tie(x.NEXSS, x.NEXSTX, x.NEXSSX), std::tie(c.nexss, c.nexstx, c.nexssx))
        << c.file;
  }
}

TEST_F(ExtraCount, WithoutACommandFileEveryCountIsZeroAndOption81Prints) {
  count("xfile f = g ;\n", false);
  EXPECT_EQ(x.NEXFL, 0);
  EXPECT_EQ(x.NEXIG, 0);
  SetUp();
  // DEBG is indexed from zero, so option 81 is element 80. It is set before count(), which hands
  // the debug table to ZVCEXS.
  ZVDEBG::DEBG[81 - 1] = 1;
  count("xfile f = g ;\nxset d (a, b) ;\n");
  EXPECT_TRUE(printed(" NEXFL=1, NEXIG=2"));
  EXPECT_TRUE(printed(" NEXST=1, NEXSS=0"));
  EXPECT_TRUE(printed(" NEXWR=0, NEXDS=0"));
  EXPECT_TRUE(printed(" NEXTR=0"));
}

struct Capability : ::testing::Test {
  coretest::Screen screen;
  ErrText err;
  // The terminal writer puts one blank before each line.
  bool has(const std::string& l) const {
    for (const std::string& x : screen.lines())
      if (x == " " + l) return true;
    return false;
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> v;
    // Drops the writer's leading blank; an empty line starts at 0 because substr(1) on an empty
    // string would throw.
    for (const std::string& x : screen.lines()) v.push_back(x.substr(x.empty() ? 0 : 1));
    return v;
  }
};

TEST_F(Capability, OneLinePerThingItCanDo) {
  // The counts 1, 3, 2 and 7 all differ, so a swapped argument shows up as a wrong number in the
  // DISPLAY, WRITE, ASSERTION or TRANSFER line.
  ZPCDPD(0, 5, 4, 6, 1, 3, 2, 7, true, true, true, err);
  EXPECT_EQ(err.first(), ' ');
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"     o can create the Equations file (for the condensed system)",
                                      "     o can produce 1 DISPLAYs", "     o can carry out 3 WRITEs",
                                      "     o can check 2 ASSERTIONs",
                                      "     o can carry out 7 TRANSFERs",
                                      "     o can carry out multi-step simulations"}));
  // The screen accumulates, so without this the exact comparison below would also see the first
  // report.
  screen.out.clear();
  ZPCDPD(0, 5, 6, 6, 0, 0, 0, 0, true, false, true, err);
  EXPECT_EQ(shown(), (std::vector<std::string>{"     o can create the Equations file"}));
}

TEST_F(Capability, NothingToDoStopsOnlyWithTheStopSwitch) {
  ZPCDPD(0, 0, 1, 1, 0, 0, 0, 0, true, false, false, err);
  EXPECT_EQ(err.first(), ' ');
  EXPECT_TRUE(has("     o can carry out no actions (as yet)"));
  screen.out.clear();
  // Only the last argument differs from the call above: it turns the same empty report into an
  // error.
  ZPCDPD(0, 0, 1, 1, 0, 0, 0, 0, true, false, true, err);
  EXPECT_TRUE(eq(err, "E-No actions to carry out"));
  // has() puts one blank in front itself, so the two alternatives accept the line with two leading
  // blanks or with one.
  EXPECT_TRUE(has(" %% Stopping because are no actions to carry out.") || has("%% Stopping because are no actions to carry out."));
}

TEST_F(Capability, EquationsWithoutAnEquationsFileIsAnInternalError) {
  ZPCDPD(0, 1, 1, 1, 0, 0, 0, 0, false, true, true, err);
  EXPECT_TRUE(eq(err, "E-SKPSMD problem"));
}

TEST_F(Capability, AutomaticAccuracyRefusals) {
  struct Case {
    bool newton, lmc, ecs, doud;
    const char *ssl, *sup, *code, *text;
  };
  // The order of the refusals matters: the Newton row matches the NUD row in everything but
  // newton, yet must report Newton.
  const std::vector<Case> cases = {
      {true, false, false, false, "a", "n", "E-Aut acc and Newton incompatible", "Newton's method."},
      {false, false, true, true, "n", "n", "E-Aut acc and low memory options incompatible",
       " low memory options LMC,ECS,SCS,UCS."},
      {false, true, false, false, "n", "n", "E-Aut acc and low memory options incompatible", ""},
      {false, false, false, false, "a", "n", "E-Aut acc and NUD incompatible",
       "not doing final updates."},
      {false, false, false, true, "n", "l", "E-Aut acc and SUP,SSL incompatible",
       "SUP or SSL are selected."},
      {false, false, false, true, "n", "n", " ", ""},
  };
  for (const Case& c : cases) {
    err.blank_out();
    screen.out.clear();
    ZVCAA(c.newton, c.lmc, c.ecs, false, false, c.doud, c.ssl, c.sup, err);
    EXPECT_TRUE(eq(err, c.code)) << c.code << " got " << err.trimmed();
    EXPECT_NE(screen.out.find(c.text), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

struct Report : ::testing::Test {
  coretest::Screen screen;
  ErrText err;
};

// Transfers alone give the run something to do only when it carries out
// writes; without writes such a run stops like one with nothing at all.
TEST_F(Report, TransfersCountOnlyWithWrites) {
  // Inputs not set here keep their defaults, which describe a run with nothing to do and the stop
  // in force; the second call depends on that.
  CapabilityInputs c;
  c.NUMTR = 2;
  c.DOWR = true;
  capability_report(c, err);
  EXPECT_EQ(err.first(), ' ');
  EXPECT_NE(screen.out.find("     o can carry out 2 TRANSFERs"), std::string::npos);
  screen.out.clear();
  c.DOWR = false;
  capability_report(c, err);
  EXPECT_TRUE(eq(err, "E-No actions to carry out"));
  EXPECT_EQ(screen.out.find("TRANSFERs"), std::string::npos);
}

TEST_F(Report, ClosureStatementsOrAnSviFileKeepARunWithNothingToDo) {
  for (const auto& [hascls, svion] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}) {
    err.blank_out();
    // Fresh inputs for each pass keep one flag from carrying over, so each is shown to be enough
    // alone.
    CapabilityInputs c;
    c.HASCLS = hascls;
    c.SVION = svion;
    capability_report(c, err);
    EXPECT_EQ(err.first(), ' ');
    EXPECT_NE(screen.out.find("     o can carry out no actions (as yet)"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm
