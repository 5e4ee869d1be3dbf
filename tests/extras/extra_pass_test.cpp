// The extra-statement pass over the Command-file store: which statements
// it takes, the statement groups it opens, its capacity checks, the refusal
// under option NXS, all errors reported before the run stops, and the
// scratch files it leaves.
#include "extras/extra_pass.hpp"

#include <gtest/gtest.h>

#include "exs_reader.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// Runs ZVPEAC over stored statements and checks what it leaves in the group tables, on the screen,
// in err and in the files. For each extra statement the pass opens a group and checks the text;
// sound ones add actions to the EXS file. After a statement in error it goes on checking but
// writes no more, and stops at the end with one summary error, whereas a full table or option NXS
// stops it at once. The fixture's counters are passed in and changed by the pass, so they must
// agree with the tables beforehand.
class ExtraPassTest : public ExtrasTest {
protected:
  // The pass over these statements with three model groups, sets, subsets
  // and files in use and room for `room` more of each.
  void run(const std::vector<std::string>& stmts, bool xtralw = true, int32_t room = 6) {
    // The tables come first, since pass works on their counts and limits.
    tables(3, room);
    store(stmts);
    pass(xtralw);
  }
  // Two coefficients without arguments, COMPDEM and SURPLUS, with values.
  void pass(bool xtralw = true) {
    // The static tables outlive a single test, so the entries used are filled again on each pass.
    static ModelTables mt;
    mt.cs.NUMCS = 2;
    mt.cs.CSNM(1).assign("COMPDEM");
    mt.cs.CSNM(2).assign("SURPLUS");
    for (int32_t c = 1; c <= 2; ++c) {
      mt.cs.CNIN(c) = 0;
      mt.cs.CSTNST(c) = 1;
      mt.cs.CSAS(c).assign("a");
      mt.cs.CSTP(c).assign("r");
    }
    // The element-name scratch file that the SET checker writes to.
    if (el2 == 0) {
      KQUNIT("new", el2, err);
      unitio::open(el2, dir.path() + "/model.el2", unitio::Access::create, unitio::Form::direct,
                   12);
    }
    ZVPEAC(exsun, exsopn, hasxtr, xtralw, numfl, nelnm, numdsp, ncsrus, mt, el2, err);
  }
  // The lines of the terminal that open a location report, in order.
  std::vector<std::string> reports() const {
    std::vector<std::string> v;
    for (const std::string& l : screen.lines()) {
      // This line carries the statement number; the character position stands on the line after
      // it.
      if (l.find("error in Command file statement number") != std::string::npos) v.push_back(l);
    }
    return v;
  }
  std::string groups() const {
    std::string s;
    // Groups 1 to 3 belong to the model, so those opened by the pass start at 4. The brackets keep
    // a blank type visible, as "[  ]".
    for (int32_t g = 4; g <= JVINC5::NUMIG; ++g) s += "[" + JVINC5::IGTP(g).str() + "]";
    return s;
  }
  int32_t exsun = 0;
  bool exsopn = false;
  int32_t hasxtr = 0;
  // numfl starts at 3 to agree with the three files that tables(3, room) puts in use.
  int32_t numfl = 3, nelnm = 0, numdsp = 0, ncsrus = 0, el2 = 0;
};

TEST_F(ExtraPassTest, WithoutExtraStatementsTheFilesComeAndGo) {
  // "xsetx" begins with a keyword but is not one, so no group is opened for it.
  run({"method = euler ;", "steps = 2 4 6 ;", "xsetx a ;"});
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::NUMIG, 3);
  EXPECT_EQ(hasxtr, 0);
  EXPECT_TRUE(exsopn);
  EXPECT_FALSE(dir.has("model.inx"));
  // Pending output must reach the disk before the file is read by name.
  unitio::flush(exsun);
  EXPECT_EQ(dir.read("model.exs"), std::string(1, '\xFD'));
  EXPECT_TRUE(screen.out.empty()) << screen.out;
  EXPECT_FALSE(unitio::connected(ZPXCOM::INFUN));
}

TEST_F(ExtraPassTest, EveryStatementInErrorIsReportedBeforeTheStop) {
  run({"xdisplay COMPDEM ! note ;", "method = euler ;", "xwrite SURPLUS % to terminal ;",
       "xset s (a, b) $q ;"});
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  const std::vector<std::string> r = reports();
  ASSERT_EQ(r.size(), 3u) << screen.out;
  // Statement numbers count the whole Command file: "method" is number 2, so the reports name 1, 3
  // and 4.
  EXPECT_NE(r[0].find("number 1 near"), std::string::npos);
  EXPECT_NE(r[1].find("number 3 near"), std::string::npos);
  EXPECT_NE(r[2].find("number 4 near"), std::string::npos);
  // Positions count from the statement's first character.
  EXPECT_TRUE(printed("near\n       character number 18.")) << screen.out;
  EXPECT_TRUE(printed("near\n       character number 16.")) << screen.out;
  // The offsets of the messages show that reports follow statement order and that the stop message
  // comes last.
  const std::string out = screen.out;
  const size_t comment = out.find("ZEPLA-like comments are not allowed");
  const size_t percent = out.find("Unexpected character '%'");
  const size_t word = out.find("Unexpected word.");
  const size_t stop = out.find("%% Stopping because errors have been found in");
  ASSERT_NE(stop, std::string::npos);
  EXPECT_LT(comment, percent);
  EXPECT_LT(percent, word);
  EXPECT_LT(word, stop);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEND)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEAC)"));
  // Statements in error keep their groups: 3 of the model and 3 opened here.
  EXPECT_EQ(JVINC5::NUMIG, 6);
  EXPECT_EQ(groups(), "[ds][wr][st]");
  EXPECT_FALSE(dir.has("model.inx"));
  EXPECT_EQ(hasxtr, 0);
}

TEST_F(ExtraPassTest, EachKindOpensItsGroup) {
  // Room for 7 gives ten group entries, one beyond the 3 + 6 in use, so that entry 10 can be
  // inspected.
  run({"xfile % ;", "xset % ;", "xsubset % ;", "xwrite % ;", "xdisplay % ;", "xtransfer % ;"},
      true, 7);
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  EXPECT_EQ(reports().size(), 6u);
  // A transfer's group keeps a blank type.
  EXPECT_EQ(groups(), "[fl][st][ss][wr][ds][  ]");
  for (int32_t g = 4; g <= 9; ++g) EXPECT_EQ(JVINC5::NCSRIG(g), 0) << g;
  EXPECT_EQ(JVINC5::NCSRIG(10), -7) << "no group beyond the statements";
}

TEST_F(ExtraPassTest, OnlyTheSixKeywordsAsStoredAreExtraStatements) {
  // Capitals do not match here because store bypasses the Command-file reader; a keyword joined to
  // "(" does not match either.
  run({"XSET s (a, b) ;", "Xset s ;", "xset(intertemporal) t ;", "xsets a ;", "set a ;",
       "file x ;"});
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::NUMIG, 3);
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

TEST_F(ExtraPassTest, StatementsTakenByAnotherReaderArePassedBy) {
  tables(3, 6);
  store({"xset % ;", "xwrite % ;"});
  // A negative entry marks the statement as taken, so its error goes unreported and no group is
  // opened for it.
  KQCM::CMST(1) = -KQCM::CMST(1);
  pass();
  EXPECT_EQ(reports().size(), 1u);
  EXPECT_NE(reports()[0].find("number 2 near"), std::string::npos);
  EXPECT_EQ(groups(), "[wr]");
}

TEST_F(ExtraPassTest, AWarningInTheErrorStringStopsNothing) {
  tables(3, 6);
  store({"xset % ;", "xwrite % ;"});
  // A "W-" text is not fatal, so the pass must not take it for an error of its own statements.
  err = "W-Only some values assigned";
  pass();
  EXPECT_EQ(reports().size(), 2u) << "both statements checked";
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  // The second pass needs fresh tables and, below, a closed EXS unit, because ZVPEAC creates that
  // file again.
  reset_shared_tables();
  tables(3, 6);
  store({"method = euler ;"});
  err = "W-Only some values assigned";
  unitio::close(exsun, true);
  pass();
  // With nothing to report, the caller's warning comes through unchanged.
  EXPECT_EQ(err.trimmed(), "W-Only some values assigned");
}

TEST_F(ExtraPassTest, OptionNXSRefusesTheFirstExtraStatement) {
  // The last argument withholds permission; the first extra statement is number 2, and the pass
  // ends there before a group is opened.
  run({"method = euler ;", "xset % ;", "xwrite % ;"}, false);
  EXPECT_EQ(err.trimmed(), "E-Extra statements not allowed");
  const std::vector<std::string> lines = screen.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], R"(  Cannot have "extra" statements here.)");
  EXPECT_EQ(lines[2], "  (These can only be allowed if you rerun ZEPLA");
  EXPECT_EQ(lines[3], "   without selecting option NXS at the Code stage.)");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEAC)"));
  EXPECT_TRUE(reports().empty()) << "the statement is not checked";
  EXPECT_EQ(JVINC5::NUMIG, 3);
  EXPECT_FALSE(dir.has("model.inx"));
  EXPECT_TRUE(exsopn) << "the main program's error exit deletes it";
  EXPECT_TRUE(dir.has("model.exs"));
}

TEST_F(ExtraPassTest, OptionNXSWithoutExtraStatementsRunsNormally) {
  // Option NXS matters just when an extra statement turns up.
  run({"method = euler ;"}, false);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(dir.has("model.inx"));
}

TEST_F(ExtraPassTest, CapacitiesAreCheckedBeforeTheFrontEnd) {
  struct Case {
    const char* stmt;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"xfile % ;", "MMNFL"}, {"xset % ;", "MMNST"}, {"xsubset % ;", "MMNSS"}};
  for (const Case& c : cases) {
    SetUp();
    screen.out.clear();
    // Room for one more gives each table 4 entries. Sets, subsets and files are then counted as
    // full, while the groups stand at 3 of 4, so the problem named is that of the statement's own
    // table.
    tables(3, 1);
    JVINC5::NUMST = JVINC5::NUMSS = 4;
    numfl = 4;
    store({c.stmt});
    pass();
    EXPECT_EQ(err.trimmed(), "E-Parameter value problem") << c.stmt;
    EXPECT_TRUE(printed(std::string("(Parameter problem with '") + c.name + "'.)")) << screen.out;
    EXPECT_TRUE(reports().empty()) << c.stmt;
    EXPECT_FALSE(dir.has("model.inx"));
    TearDown();
    // A refused pass leaves its EXS file behind; it is removed before the next case creates it
    // anew.
    unitio::remove_file(dir.path() + "/model.exs");
  }
}

TEST_F(ExtraPassTest, OneStatementMoreThanTheGroupsHoldIsAParameterProblem) {
  // Three groups of four are in use: xwrite takes the fourth and xdisplay finds none.
  run({"xwrite % ;", "xdisplay % ;"}, true, 1);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMNIG'.)"));
  EXPECT_EQ(reports().size(), 1u) << "the first statement was checked";
  EXPECT_FALSE(dir.has("model.inx"));
  // A parameter problem ends the pass at once, so the summary for the error in the first statement
  // is not printed.
  EXPECT_FALSE(printed("%% Stopping because errors"));
}

TEST_F(ExtraPassTest, SoundStatementsLeaveTheirActionsAndTheEndRecordRewound) {
  run({"xdisplay COMPDEM ;", "method = euler ;", "xwrite SURPLUS to terminal ;"});
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(hasxtr, 1);
  EXPECT_EQ(groups(), "[ds][wr]");
  EXPECT_EQ(JVINC5::NCSRIG(4), 1);
  EXPECT_EQ(JVINC5::NCSRIG(5), 1);
  // Each group uses one coefficient; CSRIG lists them one after another, COMPDEM as 1 and SURPLUS
  // as 2.
  ASSERT_EQ(ncsrus, 2);
  EXPECT_EQ(JVINC5::CSRIG(1), 1);
  EXPECT_EQ(JVINC5::CSRIG(2), 2);
  EXPECT_EQ(numdsp, 1);
  // A write to the terminal has -1 in place of a file number.
  EXPECT_EQ(JVINC5::WRFLN(JVINC5::NUMWR), -1);
  EXPECT_FALSE(dir.has("model.inx"));
  // No rewind is done here, so reading from the first action also proves that the pass rewound the
  // file.
  ExsReader r(exsun);
  // The number after "ds" or "wr" is the statement's group, 4 and 5. The write has one record
  // more, a text of the length given in its description, here 1.
  EXPECT_EQ(r.all(),
            "3t | ds,4 | s,1,0,0,-2456,?,,,1,r,0,0,COMPDEM,0,y,???,,0,,0,\n"
            "3t | wr,5 | s,2,0,-1,-1,t,,,1,r,0,0,SURPLUS,0,y,???,,0,,0, | ' '\n"
            "dn\n");
}

TEST_F(ExtraPassTest, AfterAStatementInErrorLaterOnesAreCheckedButNotWritten) {
  run({"xdisplay COMPDEM ! note ;", "xwrite SURPLUS to terminal ;"});
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  EXPECT_EQ(hasxtr, 0);
  // The sound xwrite still gets group 5, but the earlier error keeps its coefficient from being
  // counted and its action from being written.
  EXPECT_EQ(JVINC5::NCSRIG(5), 0);
  EXPECT_EQ(ncsrus, 0);
  unitio::flush(exsun);
  EXPECT_EQ(dir.read("model.exs"), std::string(1, '\xFD'));
}

TEST_F(ExtraPassTest, StatementsAsTheCommandFileReaderStoresThem) {
  tables(3, 6);
  // XDISPLAY in capitals is accepted on this route, unlike in a statement put straight into the
  // store. The comment after the last ";" brings no report of its own.
  read_command_file("method = euler ;\nXDISPLAY COMPDEM !! note ;\n"
                    "xwrite SURPLUS % to terminal ; ! a comment\n");
  pass();
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  const std::vector<std::string> r = reports();
  ASSERT_EQ(r.size(), 2u) << screen.out;
  EXPECT_NE(r[0].find("number 2 near"), std::string::npos);
  EXPECT_NE(r[1].find("number 3 near"), std::string::npos);
  EXPECT_EQ(groups(), "[ds][wr]");
  const size_t comment = screen.out.find("ZEPLA-like comments are not allowed");
  const size_t percent = screen.out.find("Unexpected character '%'");
  EXPECT_LT(comment, percent);
  EXPECT_LT(percent, screen.out.find("%% Stopping because errors have been found in"));
  EXPECT_FALSE(dir.has("model.inx"));
}

}  // namespace
}  // namespace qm::extrastest
