// The reports of errors in extra statements: the location window, the
// flags they clear, the error string they leave blank, the expected-word
// and set-name checks, and the refusal of a semantic report while semantic
// checks are off.
#include "extras/statement_diagnostics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

class DiagnosticsTest : public ExtrasTest {};

// A statement of n characters, each telling its position apart from its
// neighbours, ending in ";".
std::string numbered(int32_t n) {
  std::string s;
  for (int32_t k = 1; k <= n; ++k) s += static_cast<char>('a' + k % 26);
  s.back() = ';';
  return s;
}

TEST_F(DiagnosticsTest, LongStatementShowsAWindowAroundThePosition) {
  const std::string st = numbered(200);
  store({"one ;", st});
  const StmtContext sc = begin(2);
  const int32_t start = KQCM::CMST(2);
  ZPSSE2(start + 99, sc, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(ZPXCOM::STMTOK);
  EXPECT_FALSE(ZPXCOM::PASSOK);
  const std::vector<std::string> lines = screen.lines();
  ASSERT_EQ(lines.size(), 5u) << screen.out;
  EXPECT_EQ(lines[0].find_first_not_of(" "), std::string::npos) << "an empty line";
  // Terminal lines begin with a blank of their own, the report with one more.
  EXPECT_EQ(lines[1], "  " + st.substr(62, 76));
  EXPECT_EQ(lines[2], "  " + std::string(37, ' ') + "?");
  EXPECT_EQ(lines[3], "  %% Semantic error in Command file statement number 2 near");
  EXPECT_EQ(lines[4], "       character number 100.");
}

TEST_F(DiagnosticsTest, ShortStatementShownWholeAndPositionAfterItsEnd) {
  const std::string st = "xwrite C to file out ;";
  store({st});
  const StmtContext sc = begin();
  // One character after the ";": shown under the ";".
  ZPSME2(static_cast<int32_t>(st.size()) + 1, sc, err);
  EXPECT_TRUE(err.blank());
  const std::vector<std::string> lines = screen.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "  " + st);
  EXPECT_EQ(lines[2], "  " + std::string(st.size() - 1, ' ') + "?");
  EXPECT_EQ(lines[4], "       character number 22.");
  // A second error of the same statement is a second report.
  ZPSSE2(3, sc, err);
  EXPECT_EQ(screen.lines().size(), 10u);
}

TEST_F(DiagnosticsTest, SemanticReportWhileSemanticChecksAreOffIsAFault) {
  store({"xwrite C ;"});
  const StmtContext sc = begin();
  ZPXCOM::SEMCHK = false;
  ZPSME2(2, sc, err);
  EXPECT_EQ(err.trimmed(), "E-Cannot be semantic error if SEMCHK is FALSE");
  EXPECT_TRUE(ZPXCOM::STMTOK) << "no report was made";
  EXPECT_TRUE(printed("A fatal error has occurred"));
  bool banner_in_inf = false;
  for (const std::string& l : inf_lines()) {
    if (l.find("A fatal error has occurred") != std::string::npos) banner_in_inf = true;
  }
  EXPECT_TRUE(banner_in_inf);
}

TEST_F(DiagnosticsTest, PositionFarOutsideTheStatementIsAFault) {
  store({"xwrite C ;", "two ;"});
  const StmtContext sc = begin();
  ZPSSE2(15, sc, err);  // inside the next statement
  EXPECT_EQ(err.trimmed(), "E-CMCHPS is out of range");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSSE2)"));
}

TEST_F(DiagnosticsTest, ExpectedWord) {
  struct Case {
    const char* text;
    const char* kind;
    bool bad;
  };
  const std::vector<Case> cases = {
      {"of", "n", false}, {"Of", "n", false}, {"OF", "n", false},
      {"OFF", "n", true}, {"=", "o", true},   {"OF", "q", true},
  };
  store({"a of b ;"});
  for (const Case& c : cases) {
    const StmtContext sc = begin();
    screen.out.clear();
    bool bad = !c.bad;
    ZPSXW(c.text, c.kind, 3, "OF", ZPXCOM::INFUN, bad, sc, err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_EQ(bad, c.bad) << c.text << " " << c.kind;
    EXPECT_EQ(ZPXCOM::STMTOK, !c.bad) << c.text;
    EXPECT_EQ(printed("\n  Expecting 'OF'.\n"), c.bad) << screen.out;
  }
  EXPECT_EQ(inf_lines(), std::vector<std::string>(3, " Expecting 'OF'."));
}

TEST_F(DiagnosticsTest, SetNameLookup) {
  tables(0, 4);
  JVINC5::NUMST = 2;
  JVINC5::STNM(1).assign("COM");
  JVINC5::STNM(2).assign("IND");
  JVINC5::STNM(3).assign("HIDDEN");  // beyond the sets in use
  store({"xwrite (all,c,com) C(c) ;"});
  Array<int32_t> quant{Dim(3)};
  quant(1) = quant(2) = quant(3) = 0;

  StmtContext sc = begin();
  int32_t set = -5;
  ZPSMST("com", 15, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, true, 3, 2, quant.view(),
         ZPXCOM::INFUN, set, sc, err);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(quant(2), 1);
  EXPECT_TRUE(screen.out.empty());
  ZPSMST("Ind", 15, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, false, 3, 3, quant.view(),
         ZPXCOM::INFUN, set, sc, err);
  EXPECT_EQ(set, 2);
  EXPECT_EQ(quant(3), 0) << "nothing stored without the store flag";

  for (const char* name : {"hidden", "CO", "COMX"}) {
    sc = begin();
    quant(1) = 9;
    ZPSMST(name, 15, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STNM, true, 3, 1, quant.view(),
           ZPXCOM::INFUN, set, sc, err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_EQ(set, 0) << name;
    EXPECT_EQ(quant(1), -1) << name;
    EXPECT_FALSE(ZPXCOM::STMTOK);
  }
  EXPECT_EQ(inf_lines(), std::vector<std::string>(3, " Unknown set."));
}

}  // namespace
}  // namespace qm::extrastest
