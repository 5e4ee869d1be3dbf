// Statement selection before each sweep: which groups run and which
// coefficients are required, on the instance's groups and on a small table
// of groups made here; the per-step resets and the search for the last
// SET, SUBSET and qualifying WRITE statements.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "model/statement_selection.hpp"

namespace qm::modeltest {
namespace {

// Runs ZVRFTD and reads its two results: the run marks of the groups, which it leaves in the
// shared JVINC5::DOIG, and the required marks of the coefficients in csrc. A test either loads the
// instance or calls groups() first, then changes flags and selects again on the same tables.
class StatementSelection : public AuxiliaryTest {
protected:
  // The error text is blanked first, so after a call err tells of that call alone. The marks are
  // worked out afresh each time: a coefficient required by one call is no longer so after the next
  // unless the new flags ask for it.
  void select(const SweepFlags& f) {
    err.blank_out();
    ZVRFTD(f, axtun, tables.cs, tables.vc, vneed, csrc, err);
  }
  bool does(int32_t g) const { return eq(JVINC5::DOIG(g), "y"); }
  bool required(int32_t c) const { return eq(csrc(c), "y"); }
  int32_t groups_running(const char* type) const {
    int32_t n = 0;
    for (int32_t g = 1; g <= JVINC5::NUMIG; ++g)
      if (eq(JVINC5::IGTP(g), type) && does(g)) ++n;
    return n;
  }
  int32_t coefficients_required() const {
    int32_t n = 0;
    for (int32_t c = 1; c <= tables.cs.NUMCS; ++c)
      if (required(c)) ++n;
    return n;
  }
  // A small table of groups: (type, entries) in order; NUMIG0 groups are
  // the model's own.
  void groups(const std::vector<std::pair<const char*, std::vector<int32_t>>>& g, int32_t ncs) {
    // Lets a test build several tables one after the other. Coefficient settings made after an
    // earlier call have to be made again, since the loop below puts them back.
    reset_shared_tables();
    err.blank_out();
    int32_t total = 0;
    for (const auto& x : g) total += static_cast<int32_t>(x.second.size());
    ALLIG(static_cast<int32_t>(g.size()), err);
    // A table whose groups have no entries at all still gets room for one.
    ALLRIG(std::max(total, 1), err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::NUMIG = static_cast<int32_t>(g.size());
    int32_t k = 0;
    for (int32_t i = 1; i <= JVINC5::NUMIG; ++i) {
      const auto& x = g[static_cast<size_t>(i - 1)];
      JVINC5::IGTP(i).assign(x.first);
      JVINC5::NCSRIG(i) = static_cast<int32_t>(x.second.size());
      // The entries of all groups lie end to end in CSRIG, and a group's place follows from the
      // counts in NCSRIG before it. A changed count therefore shifts the entries of other groups.
      for (int32_t e : x.second) JVINC5::CSRIG(++k) = e;
    }
    tables.cs.NUMCS = ncs;
    tables.cs.NUCS = ncs;
    // Neutral settings: with these no coefficient is required on its own account, so whatever a
    // test finds marked comes from its groups or from what it sets afterwards.
    for (int32_t c = 1; c <= ncs; ++c) {
      tables.cs.CSMD(c) = 0;
      tables.cs.CSMC(c) = 0;
      tables.cs.CSOW(c) = 1;
      tables.cs.CSNU(c).assign("n");
    }
    // Without variables the equations can ask for no coefficient either.
    tables.vc.NUMVC = 0;
  }
  CharArray vneed = CharArray(1, {Dim(catalogue::kCapVar)});
  CharArray csrc = CharArray(1, {Dim(catalogue::kCapCoef)});
};

TEST_F(StatementSelection, InstancePreliminaryStepAndFirstStep) {
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  for (int32_t v = 1; v <= catalogue::kCapVar; ++v) vneed(v).assign("y");
  SweepFlags f;
  f.NUMIG0 = head.NUMIG0;
  f.PRELIM = true;
  f.DODSP = f.DOWR = f.KDSP = f.KWR = true;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(groups_running("rd"), 0);
  EXPECT_EQ(groups_running("fm"), 0);
  EXPECT_EQ(coefficients_required(), 0) << "no display or write marks in the preliminary step";

  f.PRELIM = false;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(required(81));
  // The groups are walked from the last to the first. The display has marked its coefficient by
  // the time the formula at 339 is reached, and that formula then marks its own inputs for the
  // groups before it.
  EXPECT_TRUE(does(339)) << "the formula of COMPDEM, displayed by group 345";
  EXPECT_TRUE(required(74) && required(80)) << "and what it uses";

  f.DODSP = f.DOWR = false;
  select(f);
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(does(339));
  EXPECT_FALSE(required(81));

  // A later step (not the first pass) with the displays only at the first:
  // nothing is due; with DWS every step.
  f.DODSP = f.DOWR = true;
  f.KPASS = 2;
  select(f);
  EXPECT_FALSE(does(339));
  f.DWS = true;
  select(f);
  EXPECT_TRUE(does(339));
  // The displays flag of the model itself cleared: a model display is not due.
  f.KDSP = f.KWR = false;
  // DWS is still on here, so the model's own flags are what stops the displays.
  select(f);
  EXPECT_FALSE(required(81));
}

TEST_F(StatementSelection, InstanceFailures) {
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  SweepFlags f;
  f.NUMIG0 = head.NUMIG0;
  f.PRELIM = true;
  f.DOALLI = true;
  select(f);
  EXPECT_EQ(err.trimmed(), "E-PRELIM/DOALLI problem");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRFTD)"));

  // A display group of two entries.
  f.DOALLI = false;
  // One entry is moved from group 346 to group 345, which keeps the sum of the counts. The groups
  // around the pair still find their own entries, and the display's count is the only thing to
  // complain about.
  JVINC5::NCSRIG(345) = 2;
  JVINC5::NCSRIG(346) -= 1;
  select(f);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(StatementSelection, FirstPassOfRangeTestsReadsTheStartingMarks) {
  std::vector<std::string> marks(catalogue::kNumCoef, "n");
  marks[4] = "y";  // coefficient 5
  replace_strings("CSRC", marks, 1);
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  SweepFlags f;
  f.NUMIG0 = head.NUMIG0;
  f.RNGINI = "w";
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(required(5));
  // A count of 1 shows that the starting mark alone made coefficient 5 required and that nothing
  // else was marked.
  EXPECT_EQ(coefficients_required(), 1);
  f.KSUBIN = 2;  // not the first pass: the marks are not read
  select(f);
  EXPECT_FALSE(required(5));
  // Back at the first pass, so that this time RNGINI alone decides.
  f.KSUBIN = 1;
  f.RNGINI = "n";
  select(f);
  EXPECT_FALSE(required(5));
  EXPECT_FALSE(isfatal(err));
}

// The rules on a table of groups made here: coefficients 1..8, none read
// or computed unless required (CSMD and CSMC 0) except where set.
TEST_F(StatementSelection, RulesOfTheBackwardWalk) {
  // Walked backward, group 11 marks 2 and group 7 marks 4. Group 4 computes 4, so it runs and
  // marks 5. Group 3 reads 6, which nobody wants, and is passed over. Group 2 reads 5 and runs,
  // and group 1 marks 3. Read number 7 is shared by groups 2 and 3, but group 3 was already behind
  // the walk when group 2 was taken.
  groups({{"st", {3, -1}},       // 1
          {"rd", {5, 7}},        // 2  related reads: second entry 7
          {"rd", {6, 7}},        // 3
          {"fm", {4, 5}},        // 4  computes 4 from 5
          {"fm", {-1}},          // 5  belongs to the preliminary step
          {"fm", {-100}},        // 6  an assertion
          {"ds", {4}},           // 7
          {"zd", {}},            // 8  no entries: marks nothing
          {"wr", {0}},           // 9  writes no coefficient
          {"rd", {8}},           // 10 always read at the first pass
          {"ds", {2}}},          // 11 an extra display
         8);
  // No formula, display or write in the table uses coefficient 8, so these two marks are the only
  // reason for group 10 to run.
  tables.cs.CSMD(8) = 1;
  tables.cs.CSMC(8) = 1;
  SweepFlags f;
  // The table has 11 groups, so the last one lies beyond the model's own and counts as extra.
  f.NUMIG0 = 10;
  f.DODSP = f.KDSP = true;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(required(4) && required(5) && required(3) && required(2));
  EXPECT_TRUE(does(4)) << "computes a displayed coefficient";
  EXPECT_TRUE(does(2)) << "reads what the formula uses";
  EXPECT_FALSE(does(3)) << "a related read after it is not pulled in outside the preliminary step";
  EXPECT_FALSE(does(5));
  EXPECT_FALSE(does(6)) << "assertions off";
  EXPECT_TRUE(does(10));
  EXPECT_FALSE(does(7) || does(9) || does(11)) << "display and write groups are left alone";

  // An extra display needs only the displays flag.
  f.KDSP = false;
  select(f);
  EXPECT_TRUE(required(2));
  EXPECT_FALSE(required(4));

  // The preliminary step: the -1 formula, the read that needs no coefficient
  // (two entries, the second -1 is not here), related reads everywhere.
  f = SweepFlags{};
  f.NUMIG0 = 10;
  f.PRELIM = true;
  f.DOASRT = f.KASRT = true;
  // Group 1 holds positions 1 and 2 of CSRIG, so positions 3 and 4 are the two entries of group 2.
  JVINC5::CSRIG(3) = 5;  // group 2 becomes {5, -1}... (set below)
  JVINC5::CSRIG(4) = -1;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(does(5));
  EXPECT_TRUE(does(2)) << "a read with -1 as its second entry runs in the preliminary step";
  EXPECT_FALSE(does(6)) << "no assertion in the preliminary step";
  EXPECT_TRUE(required(3)) << "SET statements mark what they use";

  // Assertions after the preliminary step.
  f.PRELIM = false;
  select(f);
  EXPECT_TRUE(does(6));
  f.KASRT = false;
  select(f);
  EXPECT_FALSE(does(6)) << "a model assertion needs the model's own flag";
}

TEST_F(StatementSelection, RelatedReadsInThePreliminaryStep) {
  // Only coefficient 6 is required, which makes group 2 run. Group 1 reads coefficient 5, which
  // nobody needs, and runs only for the shared second entry 7. Group 3 has 9 there and stays out.
  groups({{"rd", {5, 7}}, {"rd", {6, 7}}, {"rd", {4, 9}}}, 6);
  tables.cs.CSMD(6) = tables.cs.CSMC(6) = 1;  // read at the preliminary step
  SweepFlags f;
  f.NUMIG0 = 3;
  f.PRELIM = true;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(does(2));
  EXPECT_TRUE(does(1)) << "shares read number 7";
  EXPECT_FALSE(does(3));
  // Related reads go backward only outside the preliminary step.
  groups({{"rd", {6, 7}}, {"rd", {5, 7}}}, 6);
  // Set again because groups() has cleared them. The order is now reversed: group 2 shares number
  // 7 but comes after group 1, so the walk has passed it before group 1 is found to run.
  tables.cs.CSMD(6) = tables.cs.CSMC(6) = 1;
  f.PRELIM = false;
  select(f);
  EXPECT_TRUE(does(1));
  EXPECT_FALSE(does(2));
}

TEST_F(StatementSelection, DamagedGroups) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::vector<int32_t>>> g;
    const char* code;
  };
  const Case cases[] = {
      {"empty read", {{"rd", {}}, {"fm", {1}}}, "E-Unexpected CSNO here"},
      {"empty formula", {{"fm", {}}}, "E-Unexpected CSNO here"},
      {"formula of coefficient 0", {{"fm", {0, 1}}}, "E-Unexpected CSNO here"},
      {"read beyond the coefficients", {{"rd", {9}}}, "E-Unexpected CSNO here"},
      {"zd of two entries", {{"zd", {1, 2}}}, "E-NCSIV/zd problem"},
      {"write of no entry", {{"wr", {}}}, "E--TYPE: 1  POSITION: 110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With three coefficients in the table, entry 9 is out of range, while the other entries fail
    // by their number or by being 0.
    groups(c.g, 3);
    out.clear();
    SweepFlags f;
    f.NUMIG0 = 1;
    select(f);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRFTD)")) << out;
  }
}

TEST_F(StatementSelection, KeepValuesLevelsAndEquationNeeds) {
  groups({{"fm", {1}}}, 6);
  // Coefficients 2 and 6 get the same setting, but NUCS is 3, so keeping values brings in only 2.
  // Coefficient 6 has to come in through variable 3.
  tables.cs.CSOW(2) = 0;
  tables.cs.CSOW(6) = 0;
  tables.cs.NUCS = 3;
  tables.cs.CSNU(5).assign("y");
  tables.vc.NUMVC = 3;
  tables.vc.VCLV(1) = 0;
  tables.vc.VCLV(2) = 4;
  tables.vc.VCLV(3) = 0;
  // The counts 1, 0 and 2 cut the list CSMV into pieces: variable 1 uses coefficient 1, variable 2
  // uses none, and variable 3 uses 3 and 6.
  tables.vc.NCSV(1) = 1;
  tables.vc.NCSV(2) = 0;
  tables.vc.NCSV(3) = 2;
  tables.vc.NCSMV = 3;
  tables.vc.CSMV(1) = 1;
  tables.vc.CSMV(2) = 3;
  tables.vc.CSMV(3) = 6;
  vneed(1).assign("n");
  vneed(2).assign("y");
  vneed(3).assign("y");
  SweepFlags f;
  f.NUMIG0 = 1;
  f.KEEP1 = true;
  f.LEVCAL = true;
  f.MULTI = true;
  f.DOEQ = true;
  select(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(required(2)) << "kept values, within NUCS";
  EXPECT_TRUE(required(4)) << "levels";
  EXPECT_TRUE(required(5)) << "needed at every step of a multi-step run";
  EXPECT_TRUE(required(3) && required(6)) << "used by a needed variable";
  EXPECT_FALSE(required(1)) << "used only by a variable that is not needed";
  EXPECT_FALSE(does(1)) << "so its formula does not run";
}

TEST_F(StatementSelection, ResetsAndStatusMarks) {
  ALLST("p", 3, err);
  ALLSS("p", 2, err);
  ALLFL(2, err);
  ASSERT_FALSE(isfatal(err));
  JVINC5::NUMST = 3;
  JVINC5::NUMSS = 2;
  JVINC5::STELST(1).assign("f");
  JVINC5::STELST(2).assign("u");
  JVINC5::STELST(3).assign(" ");
  // A status of "u" is kept, while "f" and blank both become "k".
  ZVMELS(JVINC5::NUMST, JVINC5::STELST, err);
  EXPECT_EQ(JVINC5::STELST(1).str() + JVINC5::STELST(2).str() + JVINC5::STELST(3).str(), "kuk");
  ZVIAFS(JVINC5::MMNFL, JVINC5::AFS, err);
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t k = 1; k <= 9; ++k) EXPECT_EQ(JVINC5::AFS(i, k).str(), "n");

  tables.cs.NUMCS = 3;
  tables.cs.CSPS(1) = 0;
  tables.cs.CSPS(2) = 5;
  tables.cs.CSPS(3) = -1;
  // There are two subsets, so position 3 lies just past the last one and must come through the
  // reset untouched.
  JVINC5::SSMPST(3) = 17;
  int32_t nxr = 7, nxi = 8, nssmp = 9;
  // Neither of the first two calls may change anything, so the counts still add up to 7 + 8 + 9 =
  // 24. Only the third call, with the first flag on and the second off, resets them.
  ZVBPRE(false, false, nxr, nxi, tables.cs, nssmp, err);
  ZVBPRE(true, true, nxr, nxi, tables.cs, nssmp, err);
  EXPECT_EQ(nxr + nxi + nssmp, 24) << "only at the preliminary step of a run without Equations file";
  // The positions are not all reset alike: a 0 becomes -1, while 5 and -1 both become 0.
  ZVBPRE(true, false, nxr, nxi, tables.cs, nssmp, err);
  EXPECT_EQ(nxr + nxi + nssmp, 0);
  EXPECT_EQ(tables.cs.CSPS(1), -1);
  EXPECT_EQ(tables.cs.CSPS(2), 0);
  EXPECT_EQ(tables.cs.CSPS(3), 0);
  EXPECT_EQ(JVINC5::SSMPST(1), 0);
  EXPECT_EQ(JVINC5::SSMPST(2), 0);
  EXPECT_EQ(JVINC5::SSMPST(3), 17) << "the end mark is no subset's";
  EXPECT_FALSE(isfatal(err));
}

TEST_F(StatementSelection, LastSetSubsetAndWriteStatements) {
  groups({{"st", {}}, {"ss", {}}, {"st", {}}, {"wr", {0}}, {"fm", {1}}, {"wr", {0}}, {"rd", {1}}},
         1);
  ALLWR(2, err);
  ALLFL(2, err);
  // Writes are numbered in the order of their groups, so WRFLN(1) belongs to group 4 and WRFLN(2)
  // to group 6.
  JVINC5::WRFLN(1) = 2;
  JVINC5::WRFLN(2) = 1;
  JVINC5::FLTYP(1).assign("new");
  JVINC5::FLFM(1).assign("t");
  JVINC5::FLTYP(2).assign("new");
  JVINC5::FLFM(2).assign("h");
  Text<2> kind;
  int32_t n = -1;
  bool flag = false;
  ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, 3, kind, n, flag, err);
  EXPECT_EQ(kind.str(), "st");
  // For a SET statement the number counts the SET statements: group 3 is the second of them. For a
  // write, below, it is the group number itself, such as 6.
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(flag) << "the model's last group counts among the later ones";
  // The flag asks whether the statement found lies before the model's last group: group 3 does not
  // when that is 3, but does when it is 4.
  ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, 4, kind, n, flag, err);
  EXPECT_TRUE(flag);

  auto lssw = [&](int32_t numig0, bool shocks) {
    ZVLSSW(JVINC5::NUMIG, JVINC5::IGTP, numig0, JVINC5::MMNWR, JVINC5::WRFLN, JVINC5::MMNFL,
           JVINC5::FLTYP, JVINC5::FLFM, shocks, kind, n, flag, err);
  };
  lssw(7, false);
  EXPECT_EQ(kind.str(), "wr") << "the second write goes to a new text file";
  EXPECT_EQ(n, 6);
  EXPECT_TRUE(flag);
  lssw(5, false);
  EXPECT_FALSE(flag);
  JVINC5::WRFLN(2) = 2;  // a Header Array file: the last one that matters is set 2
  lssw(7, false);
  EXPECT_EQ(kind.str(), "st");
  EXPECT_EQ(n, 2);
  // Group 4 now counts, and being later than the SET statement in group 3 it is the one reported.
  JVINC5::WRFLN(1) = -1;  // the terminal
  lssw(7, false);
  EXPECT_EQ(kind.str(), "wr");
  EXPECT_EQ(n, 4);
  // Shocks come after all groups, whatever the writes are: the number is one past the 7 groups.
  lssw(7, true);
  EXPECT_EQ(kind.str(), "dn");
  EXPECT_EQ(n, 8);

  // With no statement of the kinds looked for, the answer is "1 " with number 0, and the flag is
  // on.
  groups({{"fm", {1}}, {"rd", {1}}}, 1);
  ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, 2, kind, n, flag, err);
  EXPECT_EQ(kind.str(), "1 ");
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(flag);
  lssw(2, false);
  EXPECT_EQ(kind.str(), "1 ");
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(isfatal(err));
}

}  // namespace
}  // namespace qm::modeltest
