// The judgement of a subinterval under automatic accuracy: the lengths it
// chooses, its messages, the AAL file, the cut-back of the XAC file and the
// stop at the minimum length.
#include "driver/automatic_accuracy.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "cmdfile/debug_options.hpp"
#include "files/blocked_records.hpp"
#include "files/files_fixture.hpp"
#include "files/record_layout.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"

namespace qm {
namespace {

using filestest::slurp;
using filestest::spit;

// A real as the message formatter prints it.
std::string r(double x) {
  // The value is narrowed to single precision first, so that an expected text has the same digits
  // as the message. The leading blanks are then cut off; the field must hold something other than
  // blanks, or substr would throw.
  std::string s = real_field15(static_cast<float>(x)).trimmed();
  return s.substr(s.find_first_not_of(' '));
}

// Holds the arguments of ZVACOK as members, so what one call changes (start, length, end, verdict,
// solutions) is what the next call receives. A test that runs twice either relies on this or calls
// lengths() again to go back.
class AccuracyTest : public filestest::FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    // A fixed clock makes the time in the AAL lines predictable: 06:05:09.
    platform::DateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 27;
    t.hour = 6;
    t.minute = 5;
    t.second = 9;
    platform::set_clock(t);
  }
  void TearDown() override {
    // The clock set above is not a member of the fixture, so it must be put back or later tests
    // would see it.
    platform::reset_clock();
    FilesTest::TearDown();
  }
  // Histogram entries: `good` results with 6 figures, `bad` with 1.
  void results(int32_t good, int32_t bad) {
    // Clears the counts of an earlier call as well. results(19, 1) stands for 95 per cent
    // accurate, results(1, 1) for 50; slfig stays zero unless a test fills it.
    udfig.assign(21, 0);
    udfig[6] = good;
    udfig[1] = bad;
  }
  void run(CChr method = "gragg") {
    Arr<const int32_t> ud(udfig.data(), Shape({Dim(0, 20)}));
    Arr<const int32_t> sl(slfig.data(), Shape({Dim(0, 20)}));
    Arr<const int32_t> cnt(counts.data(), 18);
    ZVACOK(ksint, set, sistrt, silen, siend, 18, cnt, cnt, 20, ud, sl, 4, 3,
           Arr<float>(endsol, 4), Arr<float>(pndsol, 4), 200,
           Arr<const int32_t>(debg.data(), 200), files, checks, accsub, acstop, method, err);
  }
  void lengths(double start, double len) {
    sistrt = start;
    silen = len;
    siend = start + len;
  }

  AccuracySettings set;
  AccuracyFiles files;
  SubintervalChecks checks;
  std::vector<int32_t> udfig = std::vector<int32_t>(21, 0), slfig = std::vector<int32_t>(21, 0);
  // Debug option N sits at index N - 1: option 55 is debg[54] and option 75 is debg[74].
  std::vector<int32_t> counts = std::vector<int32_t>(18, 0), debg = std::vector<int32_t>(200, 0);
  // Three columns are in use. The fourth elements, 9 and 8, are there to show that copying between
  // the two arrays stops in time.
  float endsol[4] = {1, 2, 3, 9}, pndsol[4] = {5, 6, 7, 8};
  int32_t ksint = 1;
  double sistrt = 0, silen = 0, siend = 0;
  // `accsub` is input as well as output: under "path" the verdict comes from the caller. `acstop`
  // starts true so that a run which goes on has to clear it.
  bool accsub = false, acstop = true;
};

TEST_F(AccuracyTest, AccuracyCountsTheSelectedHistogramsUpToMachineFigures) {
  std::vector<int32_t> ud(21, 0), sl(21, 0);
  ud[4] = 3;
  ud[2] = 1;
  ud[9] = 50;  // beyond MACHF: not counted
  sl[6] = 1;
  sl[0] = 3;
  Arr<const int32_t> u(ud.data(), Shape({Dim(0, 20)})), s(sl.data(), Shape({Dim(0, 20)}));
  // 4 figures are required and 6 is the machine limit. The data give 3 of 4, the solution 1 of 4,
  // and "b" pools the counts, 4 of 8. Counting the 50 at 9 figures would make the first 53 of 54.
  EXPECT_FLOAT_EQ(accuracy_percent("d", 4, 6, u, s), 75.0f);
  EXPECT_FLOAT_EQ(accuracy_percent("s", 4, 6, u, s), 25.0f);
  EXPECT_FLOAT_EQ(accuracy_percent("b", 4, 6, u, s), 50.0f);
  std::vector<int32_t> none(21, 0);
  Arr<const int32_t> z(none.data(), Shape({Dim(0, 20)}));
  // With nothing to judge the answer is 100, not a division by zero, so an empty subinterval is
  // accepted.
  EXPECT_FLOAT_EQ(accuracy_percent("b", 4, 6, z, z), 100.0f);
}

TEST_F(AccuracyTest, NextLengthsFollowTheAccuracy) {
  struct Case {
    float acpct;
    int32_t good, bad;
    double silen;
    bool dbg55;
    bool accepted;
    double next;
  };
  // A rejected length is scaled by reached over required percent, then divided by 1.5, but not
  // below 1/2.5: 10 against 80 would give 0.083, so 0.4 is used. An accepted one grows by 1.15
  // when 15 points over, 1.2 when 20 over, and still by 1.02 with no margin. Option 55 grows
  // faster: 95 against 80 gives 1.375.
  const Case cases[] = {
      {80, 1, 1, 0.5, false, false, 0.5 * (50.0 / 80.0) / 1.5},  // 0.2083...
      {80, 1, 9, 0.5, false, false, 0.5 / 2.5},                  // the floor of 1/2.5
      {80, 19, 1, 0.2, false, true, 0.23},
      {80, 19, 1, 0.2, true, true, 0.2 * 1.375},
      {100, 5, 0, 0.2, false, true, 0.2 * 1.02},
      {10, 5, 0, 0.2, true, true, 0.4},                          // g capped at 2
      {80, 0, 0, 0.2, false, true, 0.2 * 1.2},                   // nothing counted: 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    set.ACPCT = c.acpct;
    debg[54] = c.dbg55 ? 1 : 0;
    results(c.good, c.bad);
    lengths(0.0, c.silen);
    // Starts as the opposite of the expected verdict, so a call that left it unset would fail.
    accsub = !c.accepted;
    run();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(accsub, c.accepted);
    EXPECT_FALSE(acstop);
    EXPECT_NEAR(silen, c.next, 2e-7);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(sistrt, c.silen);
    } else {
      EXPECT_DOUBLE_EQ(sistrt, 0.0);
    }
    EXPECT_DOUBLE_EQ(siend, sistrt + silen);
  }
}

TEST_F(AccuracyTest, RejectedSubintervalGoesBackToItsStart) {
  results(1, 1);
  ksint = 2;
  lengths(0.25, 0.5);
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(accsub);
  EXPECT_TRUE(printed(" Accuracy for subinterval 2 not sufficient - accuracy was " + r(50) +
                      " percent."));
  EXPECT_TRUE(printed(" Reducing subinterval length from " + r(0.5) + " to " + r(silen) + "."));
  EXPECT_TRUE(printed(" [Have completed about " + r(25) + " percent of the simulation.]"));
  // The next try must begin from the solution at the start of the subinterval, so pndsol is copied
  // back over endsol.
  EXPECT_EQ(endsol[0], 5.0f);
  EXPECT_EQ(endsol[2], 7.0f);
  EXPECT_EQ(endsol[3], 9.0f);  // beyond ZPCOL
}

TEST_F(AccuracyTest, AcceptedSubintervalBecomesTheNextStart) {
  results(19, 1);
  lengths(0.0, 0.2);
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(printed(" Accuracy for subinterval 1 is sufficient - accuracy was " + r(95) +
                      " percent."));
  EXPECT_TRUE(printed(" (Now have completed an interval of length " + r(0.2) + ","));
  EXPECT_TRUE(printed("which means about " + r(20) + " percent of the simulation is done.)"));
  EXPECT_TRUE(printed(" Increasing subinterval length from " + r(0.2) + " to " + r(silen) + "."));
  // The copy goes the other way on acceptance: the solution reached becomes the starting point to
  // which a later rejection returns.
  EXPECT_EQ(pndsol[0], 1.0f);
  EXPECT_EQ(pndsol[2], 3.0f);
  EXPECT_EQ(pndsol[3], 8.0f);
}

TEST_F(AccuracyTest, LastSubintervalIsCutToEndAtOne) {
  set.ACPCT = 80;
  results(5, 0);  // g = 1.2
  lengths(0.7, 0.2);
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_DOUBLE_EQ(sistrt, 0.9);
  // Growth by 1.2 would give 0.24 where about 0.1 remains. The expected value is worked from
  // sistrt because 0.7 + 0.2 is not exact in binary.
  EXPECT_DOUBLE_EQ(silen, 1.0 - sistrt);
  EXPECT_DOUBLE_EQ(siend, 1.0);
  EXPECT_TRUE(printed(" Subinterval length set at " + r(silen) +
                      " (hopefully the last subinterval)."));
  // The last one: the whole simulation, no next length.
  lengths(0.9, 0.1);
  // The text of the first run holds "Subinterval length set", which the last check must not find.
  out.clear();
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(printed(" (Now have completed the whole simulation.)"));
  EXPECT_DOUBLE_EQ(sistrt, 1.0);
  EXPECT_FALSE(printed("Subinterval length set"));
}

TEST_F(AccuracyTest, ShortenedLengthBelowTheMinimumBecomesTheMinimum) {
  set.MINSIL = 0.15f;
  results(0, 5);
  lengths(0.0, 0.2);
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(accsub);
  // No accurate result gives 0.2 / 2.5 = 0.08, which is raised to 0.15. The comparison is exact,
  // so the expected value is the single-precision 0.15 widened, not the double 0.15.
  EXPECT_EQ(silen, static_cast<double>(0.15f));
}

TEST_F(AccuracyTest, MinimumLengthFailingStopsOrContinues) {
  set.MINSIL = 0.125f;
  results(0, 5);
  lengths(0.5, 0.125);
  set.MINSFL = "s";
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(acstop);
  EXPECT_FALSE(accsub);
  EXPECT_TRUE(printed("%% Stopping since this subinterval not ok yet it has\n"));
  EXPECT_TRUE(printed(" minimum allowed length.\n"));
  EXPECT_TRUE(printed(" (Does this simulation really have a solution?)"));
  EXPECT_DOUBLE_EQ(sistrt, 0.5);

  out.clear();
  // The stop left the start at 0.5, so this run judges the same subinterval again. With "c" it is
  // accepted although no result was accurate, and the start moves on to 0.625.
  set.MINSFL = "c";
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(acstop);
  EXPECT_TRUE(accsub);
  EXPECT_DOUBLE_EQ(silen, 0.125);
  EXPECT_DOUBLE_EQ(sistrt, 0.625);
  EXPECT_TRUE(printed("since this subinterval had minumum allowed length."));
  EXPECT_TRUE(printed(" [Keeping subinterval length at " + r(0.125) + " (minimum allowed).]"));

  set.MINSFL = "x";
  // The start has moved, so the failing subinterval of minimum length is set up again; MINSFL
  // matters in that case.
  lengths(0.5, 0.125);
  run();
  EXPECT_EQ(err.trimmed(), "E-Unexpected MINSFL");
}

TEST_F(AccuracyTest, ContinueNeverAcceptsAnUnsolvedSubinterval) {
  set.MINSIL = 0.125f;
  set.MINSFL = "c";
  // "c" excuses poor accuracy, not a missing solution: the good counts below do not help, and the
  // run stops as under "s".
  checks.ok = false;
  checks.solved = false;
  results(5, 0);
  lengths(0.5, 0.125);
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(acstop);
  EXPECT_FALSE(accsub);
  EXPECT_DOUBLE_EQ(sistrt, 0.5);
}

TEST_F(AccuracyTest, FailedChecksShrinkWithoutMeasuring) {
  checks.ok = false;
  results(5, 0);
  lengths(0.0, 0.5);
  // Set to true so that the failed checks have to overturn it. The counts would give 100 per cent,
  // but they are not consulted; the length is simply multiplied by 0.6.
  accsub = true;
  run();
  ASSERT_FALSE(isfatal(err));
  EXPECT_FALSE(accsub);
  EXPECT_DOUBLE_EQ(silen, 0.5 * static_cast<double>(0.6f));
  EXPECT_FALSE(printed("Accuracy for subinterval"));
  EXPECT_EQ(endsol[0], 5.0f);
}

TEST_F(AccuracyTest, PathKeepsTheVerdictAndScalesTheLength) {
  // These counts would mean rejection under another method. Under "path" the verdict handed in
  // stands and just picks the factor, 1.2 or 0.6.
  results(0, 5);
  lengths(0.0, 0.25);
  accsub = true;
  run("path");
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(accsub);
  EXPECT_DOUBLE_EQ(silen, 0.25 * static_cast<double>(1.2f));
  EXPECT_EQ(pndsol[0], 5.0f);  // the results are not moved under "path"
  accsub = false;
  lengths(0.0, 0.5);
  out.clear();
  run("path");
  EXPECT_FALSE(accsub);
  EXPECT_DOUBLE_EQ(silen, 0.5 * static_cast<double>(0.6f));
  EXPECT_FALSE(printed("Accuracy for subinterval"));
  EXPECT_EQ(endsol[0], 1.0f);
}

TEST_F(AccuracyTest, AcceptedSubintervalsAppendToTheAalFile) {
  files.AALON = true;
  files.AALNAM = dir + "/sim.aal";
  { std::ofstream f(dir + "/sim.aal"); }
  // The first run accepts 0 to 0.5 and cuts the next length to the 0.5 that remains, so the second
  // needs no new lengths and reaches 100 per cent.
  results(5, 0);
  lengths(0.0, 0.5);
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ksint = 2;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(slurp(dir + "/sim.aal"), " Subinterval 1. Completed " + r(50) + " percent. 06:05:09\n" +
                                         " Subinterval 2. Completed " + r(100) +
                                         " percent. 06:05:09\n");
  // The log is opened as an existing file, which is why an empty one was made above; a name with
  // no file behind it is an error.
  files.AALNAM = dir + "/none.aal";
  lengths(0.0, 0.5);
  run();
  EXPECT_EQ(err.trimmed(), "E-Could not open AAL file");
}

TEST_F(AccuracyTest, AcceptedSubintervalCopiesTheEnWorkFileIntoThePnWorkFile) {
  files.NSUBTO = 1;
  files.ENSUN = unit();
  files.PNSUN = unit();
  files.ENUSE = files.PNUSE = true;
  ASSERT_EQ(records::open(files.ENSUN, dir + "/w.en0", unitio::Access::create), 0);
  ASSERT_EQ(records::open(files.PNSUN, dir + "/w.pn0", unitio::Access::create), 0);
  const float col2[3] = {4, 5, 6}, col1[3] = {7, 8, 9};
  // Two columns, for one subtotal and the cumulative results. The unit is left at its end with no
  // rewind here, so the copy has to go back to the start of the EN file itself.
  WR1R1B(files.ENSUN, 3, col2, 1, 3, 8000, "    ", err);
  WR1R1B(files.ENSUN, 3, col1, 1, 3, 8000, "    ", err);
  ASSERT_FALSE(isfatal(err));
  results(5, 0);
  ksint = 2;
  lengths(0.5, 0.25);
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  records::rewind(files.PNSUN);
  float got[4] = {};
  int32_t n = 0;
  Text<4> tag;
  R1R1BD(files.PNSUN, 4, "MBNCOL", got, 1, n, "    ", tag, err);
  // The buffer has room for 4 values and the record holds 3. The columns must come back in the
  // order written, 4 5 6 and then 7 8 9.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(got[2], 6.0f);
  R1R1BD(files.PNSUN, 4, "MBNCOL", got, 1, n, "    ", tag, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(got[0], 7.0f);
  // A rejected one leaves both files alone.
  records::close(files.PNSUN);
  const std::string before = slurp(dir + "/w.pn0");
  // Opened for reading and writing, not created, so that the contents just saved in `before` are
  // still there for the rejected run to leave alone.
  ASSERT_EQ(records::open(files.PNSUN, dir + "/w.pn0", unitio::Access::readwrite), 0);
  results(0, 5);
  lengths(0.5, 0.25);
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  records::close(files.PNSUN);
  EXPECT_EQ(slurp(dir + "/w.pn0"), before);
}

// An XAC file with the reports of two subintervals.
class XacTest : public AccuracyTest {
protected:
  void SetUp() override {
    AccuracyTest::SetUp();
    spit(dir + "/sim.xac", std::string(" Heading\n Method.  Gragg\n a\n") +
                               " Results for SUBINTERVAL number 1\n b\n" +
                               " Results for SUBINTERVAL number 2\n c\n");
    files.SLXUN = unit();
    bool ok = false;
    OPFLPN(files.SLXUN, dir + "/sim.xac", "wro", "formatted", ok, err);
    ASSERT_TRUE(ok);
    files.XACOPN = true;
    // Half the results are accurate, so the runs of the tests below end in a rejection.
    results(1, 1);
    lengths(0.0, 0.5);
  }
  std::string closed() {
    // The unit is closed before the file is read by name, so that all its lines have been written
    // out.
    CLSEQ(files.SLXUN, "keep", err);
    return slurp(dir + "/sim.xac");
  }
  std::string note() const {
    // Takes the reduced length from `silen`, so call it after run().
    return " [Next subinterval was redone. Subinterval length reduced to " + r(silen) + ".]\n \n";
  }
};

TEST_F(XacTest, RejectedSubintervalCutsItsReportAway) {
  // The cut starts at the heading line for this number; the report of subinterval 1 stays and the
  // note follows it.
  ksint = 2;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(closed(), std::string(" Heading\n Method.  Gragg\n a\n") +
                          " Results for SUBINTERVAL number 1\n b\n" + note());
}

TEST_F(XacTest, FirstSubintervalCutsBackToTheMethodLine) {
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // The cut takes the "Method." line too, along with both reports after it.
  EXPECT_EQ(closed(), " Heading\n" + note());
}

TEST_F(XacTest, DebugOption75LeavesTheFileAlone) {
  debg[74] = 1;
  run();
  ASSERT_FALSE(isfatal(err));
  // 102 characters is the length of the text written in SetUp, so neither a cut nor a note was
  // made.
  EXPECT_EQ(closed().size(), 102u);
}

TEST_F(XacTest, MissingReportIsAnInternalErrorOnlyWhenTheChecksPassed) {
  // The file has reports for 1 and 2, so the search for 3 fails. After failed checks that is
  // accepted, and the note goes behind the untouched 102 characters.
  ksint = 3;
  run();
  EXPECT_EQ(err.trimmed(), "E-Problem backing up on XAC file");
  err = " ";
  checks.ok = false;
  lengths(0.0, 0.5);
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(closed().substr(102), note());
}

}  // namespace
}  // namespace qm
