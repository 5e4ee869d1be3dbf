// The set-up of a run (ZVONDF): the method, steps and subintervals from a
// Command file and from the terminal, the accuracy and range-test options,
// the names and openings of the run's own files with their opening
// records, and the refusal to open the Command file as a new file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "output/run_setup.hpp"
#include "output_fixture.hpp"
#include "runctl/input_files.hpp"

namespace qm::outtest {
namespace {

// Runs ZVONDF and checks the method settings, accuracy options, file names and flags it fills in,
// along with its terminal text and the files it creates. Input comes by one of two paths: run()
// loads Command file text and then calls setup(), while the dialogue tests queue typed answers and
// call setup() directly. Fields of in that a test needs must be set before either call. Tests that
// go through several cases call fresh() between them, and files are closed with close_all() before
// they are read back.
class SetupTest : public OutputTest {
protected:
  // ZVONDF opens files on units that the base fixture does not list, so they are closed here
  // before the base clears the store.
  void TearDown() override {
    close_all();
    OutputTest::TearDown();
  }
  void close_all() {
    // Sweeps the unit numbers 1 to 99 instead of a list, and so also catches units opened inside
    // ZVONDF.
    for (int32_t u = 1; u <= 99; ++u) {
      if (unitio::connected(u)) unitio::close(u);
    }
  }
  // ZVONDF for a run of the Command file `text` named `name`.
  void run(const std::string& text, const std::string& name = "sim.cmf") {
    load_cmf(text, name);
    setup();
  }
  void setup() {
    // The table file is opened anew for each set-up, since close_all() also closes its unit. Other
    // fields of in, such as DOSIM and DODSP, keep what the test gave them.
    in.AXTUN = open_axt();
    in.IDLINE = "<qm4471 test run>";
    in.NDEBG = ZVDEBG::kSize;
    in.DEBG = ZVDEBG::table();
    // Drops whatever the preparation printed, so that printed() sees the set-up's own text.
    screen.out.clear();
    ZVONDF(in, m, acc, f, err);
  }
  // Another run within one test: every unit closed, the pool, the store,
  // the error string and the settings as at the start.
  // As at the start of a run: the files of the case before are not this
  // run's (its AAL file, a kept output, would refuse the next one's).
  void fresh() {
    // The units are closed before the pool is begun again, while they can still be found as
    // connected. Neither in nor the debug options are reset here, so a test has to see to those
    // itself.
    close_all();
    reset_input_files();
    int32_t u = 0;
    KQUNIT("begin", u, err);
    clear_store();
    err.blank_out();
    m = MethodSettings();
    acc = AccuracyOptions();
    f = RunFiles();
  }
  // Only the first NSOL entries of MSTSL are meaningful.
  std::vector<int32_t> steps() const { return std::vector<int32_t>(m.MSTSL, m.MSTSL + m.NSOL); }

  SetupInputs in;
  MethodSettings m;
  AccuracyOptions acc;
  RunFiles f;
};

TEST_F(SetupTest, WithoutAMethodStatementTheMethodIsGragg) {
  run("steps = 2 4 6 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(m.METHOD.trimmed(), "gragg");
  EXPECT_TRUE(printed(" (Method is gragg.)"));
  EXPECT_TRUE(printed(" (Extrapolating from 2, 4 and 6-step solutions.)"));
  EXPECT_EQ(steps(), (std::vector<int32_t>{2, 4, 6}));
  EXPECT_TRUE(m.EXTRAP);
}

// Order is checked for every method that reads steps here, but parity is not: midpoint refuses 2 3
// while Euler accepts it. In \"2 4 6 x\" the fourth item is refused for being one too many before
// it is looked at as a number, and Johansen's method does not read the steps at all. For Gragg
// 2147483646 is the last count accepted, since one more step gives 2147483647, the largest 32-bit
// integer.
TEST_F(SetupTest, StepCountsAreCheckedForOrderAndParity) {
  const struct {
    const char* text;
    const char* code;  // blank: accepted
  } cases[] = {
      {"steps = 4 4 6 ;", "E-Step numbers not in increasing order"},
      {"method = midpoint ;\nsteps = 2 3 ;", "E-Step numbers inconsistent"},
      {"method = euler ;\nsteps = 2 3 ;", " "},
      {"steps = 3 5 ;", " "},
      {"steps = 2 4 6 x ;", "E-Too many solutions requested"},
      {"steps = 2 x ;", "E-integer steps expected"},
      {"steps = ;", "E-No step numbers"},
      {"steps = 0 ;", "E-Step number must be at least one"},
      // Gragg takes one step more than its count, which must still be counted.
      {"steps = 2147483647 ;", "E-Step number too large"},
      {"steps = 3 5 2147483647 ;", "E-Step number too large"},
      {"steps = 2147483646 ;", " "},
      {"method = euler ;\nsteps = 2147483647 ;", " "},
      {"method = euler ;", "E-Number of steps not specified"},
      {"steps = 2 4 ;\nsteps = 6 ;", "E-Two 'STEPS =' statements"},
      {"steps = 2 4 6 ;\nsubintervals = 0 ;", "E-Subinterval number problem"},
      {"method = johansen ;\nsteps = x ;", " "},
  };
  for (const auto& c : cases) {
    fresh();
    run(std::string(c.text) + "\n");
    // Both sides are trimmed, so the code \" \" in the table stands for an empty error string.
    EXPECT_EQ(err.trimmed(), CChr(c.code).trimmed()) << c.text << "\n" << screen.out;
    // The capital S matters: this picks out the order and parity errors, and not \"E-No step
    // numbers\".
    if (std::string(c.code).find("Step numbers") != std::string::npos) {
      EXPECT_TRUE(printed("Semantic error in Command file statement")) << screen.out;
    }
  }
}

TEST_F(SetupTest, AStepCountOfZeroIsRefusedWithTheDialoguesWords) {
  // 2 0 is also out of order, but the check for at least one step speaks first.
  run("steps = 2 0 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Step number must be at least one");
  EXPECT_TRUE(printed(" Each answer must be at least one."));
  // The refusal comes before any Solution file is created.
  EXPECT_FALSE(scratch.has("sim.sl4"));
}

TEST_F(SetupTest, AutomaticAccuracyAloneAnnouncesEveryDefault) {
  run("automatic accuracy = yes ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(steps(), (std::vector<int32_t>{2, 4, 6}));
  // Two subintervals are the default under automatic accuracy, in contrast to the single one that
  // a lone solution gets.
  EXPECT_EQ(m.NSUBIN, 2);
  // Some pieces stop short of the closing bracket, so the digits printed after them are left open.
  for (const char* text :
       {"(Automatic accuracy testing will be done.)", "(Using default accuracy figures value of 4.)",
        "(Using default accuracy percent value of 80.", "(Using default accuracy criterion DATA.)",
        "(Using default minimum subinterval length of 1.00000000E-06.)",
        "(Will STOP - the default - if minimum subinterval length fails.)",
        "(Will range test both updated and extrapolated values.)",
        "(Extrapolating from 2, 4 and 6-step solutions.)",
        "(Setting 2 subintervals initially, by default.)", "(Will range test initial values.)"}) {
    EXPECT_TRUE(printed(text)) << text << "\n" << screen.out;
  }
  EXPECT_EQ(acc.RTUPD.str(), "b");
  EXPECT_EQ(acc.RTINI.str(), "y");
  // Automatic accuracy opens the Interval Work file and creates the AAL file.
  EXPECT_TRUE(f.IWKOPN);
  EXPECT_TRUE(f.AALFLG);
  EXPECT_TRUE(scratch.has("sim.aal"));
}

TEST_F(SetupTest, JohansensMethodCannotBeUsedWithAutomaticAccuracy) {
  // No steps are given either, but the clash of method and automatic accuracy is what gets
  // reported.
  run("automatic accuracy = yes ;\nmethod = johansen ;\n");
  EXPECT_EQ(err.trimmed(), "E-Johansen and auto accuracy inconsistent");
  EXPECT_TRUE(printed("Automatic accuracy cannot be used with Johansen's method"));
}

TEST_F(SetupTest, AccuracyPercentMustBePositiveAndAtMostAHundred) {
  // 100 comes last so that the check after the loop sees the accepted value in acc.
  for (const char* v : {"100.5", "0", "100"}) {
    fresh();
    run(std::string("automatic accuracy = yes ;\naccuracy percent = ") + v + " ;\n");
    EXPECT_EQ(err.trimmed(), std::string(v) == "100" ? "" : "E-Unexpected Accuracy percent") << v;
  }
  EXPECT_EQ(acc.ACCPCT, 100.0f);
}

// Figures are accepted at 6 and refused at 0 and 7. The word \"both\" belongs to the range test of
// updated values and is refused for initial values. An empty code means the statement is accepted,
// here also with a capital letter in \"Solution\".
TEST_F(SetupTest, RefusedAccuracyValuesStopWithTheirOwnCodes) {
  const struct {
    const char* statement;
    const char* code;
  } cases[] = {
      {"accuracy figures = 0 ;", "E-Unexpected Accuracy figures"},
      {"accuracy figures = 7 ;", "E-Unexpected Accuracy figures"},
      {"accuracy figures = 6 ;", ""},
      {"accuracy criterion = Solution ;", ""},
      {"accuracy criterion = rows ;", "E-Unexpected accuracy criterion"},
      {"minimum subinterval length = 0 ;", "E-Unexpected Min subinterval length"},
      {"minimum subinterval fails = pause ;", "E-Unexpected min subint fails value"},
      {"range test initial values = both ;", "E-Unexpected range test initial values"},
  };
  for (const auto& c : cases) {
    fresh();
    run(std::string("automatic accuracy = yes ;\n") + c.statement + "\n");
    EXPECT_EQ(err.trimmed(), c.code) << c.statement << "\n" << screen.out;
  }
}

TEST_F(SetupTest, AccuracyStatementsAreNotReadWithoutAutomaticAccuracy) {
  // Either accuracy statement would stop the run if automatic accuracy were on; here ACCFIG keeps
  // its default of 4.
  run("steps = 2 4 6 ;\naccuracy figures = 0 ;\nminimum subinterval fails = pause ;\n");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(acc.ACCFIG, 4);
}

TEST_F(SetupTest, RangeTestWordsMustBelongToTheirStatement) {
  run("steps = 2 4 6 ;\nrange test updated values = yes ;\n");
  EXPECT_EQ(err.trimmed(), "E-Unexpected range test upd values");
  EXPECT_TRUE(printed("Expect 'updated', 'extrapolated', 'both', 'no' or 'warn'.")) << screen.out;
}

// The defaults depend on automatic accuracy: with it they are \"b\" and \"y\", without it both are
// \"w\".
TEST_F(SetupTest, WithoutAutomaticAccuracyTheRangeTestsWarn) {
  run("steps = 2 4 6 ;\n");
  EXPECT_EQ(acc.RTUPD.str(), "w");
  EXPECT_EQ(acc.RTINI.str(), "w");
  EXPECT_TRUE(printed("(Range test of updated or extrapolated values will produce warnings.)"));
  EXPECT_TRUE(printed("(Range test of initial values will produce warnings.)"));
}

TEST_F(SetupTest, ASingleSolutionIgnoresSubintervals) {
  run("method = euler ;\nsteps = 5 ;\nsubintervals = 5 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed(" (Doing a single 5-step solution.)"));
  EXPECT_TRUE(printed("Ignoring \"subintervals =\" statement since are"));
  // The 5 in the statement is announced as ignored and replaced by 1, and the run goes on without
  // an error.
  EXPECT_EQ(m.NSUBIN, 1);
  EXPECT_FALSE(m.EXTRAP);
}

// The debugging method "path" (debug option 130, from the options menu) is
// one step of one solution, as Johansen's is: one subinterval, and no
// automatic accuracy.
TEST_F(SetupTest, ThePathMethodTakesOneSubinterval) {
  // The table is indexed from 0, so option 130 is entry 129; it has to be set before run(), which
  // reads the Command file and does the set-up in one go.
  ZVDEBG::DEBG[130 - 1] = 1;
  run("method = path ;\nsubintervals = 5 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(m.METHOD.trimmed(), "path");
  EXPECT_TRUE(printed("Ignoring \"subintervals =\" statement since are")) << screen.out;
  EXPECT_FALSE(printed("(Number of subintervals is 5.)")) << screen.out;
  EXPECT_EQ(m.NSUBIN, 1);

  fresh();
  // Set again for the second run, so that the refusal comes from automatic accuracy and not from
  // the method name.
  ZVDEBG::DEBG[130 - 1] = 1;
  run("method = path ;\nautomatic accuracy = yes ;\n");
  EXPECT_EQ(err.trimmed(), "E-Path and auto accuracy inconsistent") << screen.out;
  EXPECT_TRUE(printed("Automatic accuracy cannot be used with the method \"path\".")) << screen.out;
  // The clash is found before the AAL file would be created.
  EXPECT_FALSE(scratch.has("sim.aal"));
}

TEST_F(SetupTest, TheFilesTakeTheCommandFileRoot) {
  // The ending is in capitals, yet it is still recognised and taken off to leave the root sim.
  run("steps = 2 4 6 ;\n", "sim.CMF");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.SLNNAME.trimmed(), "sim.sl4");
  EXPECT_EQ(f.SLCNAME.trimmed(), "sim.slc");
  EXPECT_TRUE(printed("(Solution file is 'sim.sl4'.)")) << screen.out;
  // Gragg keeps its data between steps in the Data Work file.
  EXPECT_TRUE(f.DWKOPN);
  EXPECT_TRUE(f.SWKOPN && f.PWKOPN && f.RDTOPN);
  // The files must be closed before headers_of() opens them again by name.
  close_all();
  EXPECT_TRUE(scratch.has("sim.dwk"));
  // The opening records in their order (the instance's Auxiliary Table file
  // has no text blocks and no "TSFN").
  EXPECT_EQ(headers_of("sim.sl4"),
            (std::vector<std::string>{"CREI", "XXTD", "XXTT", "CMDF", "CMFN"}));
  EXPECT_EQ(headers_of("sim.slc"),
            (std::vector<std::string>{"XXCR", "XXCD", "XXTD", "XXTT", "CMFN"}));
  const std::string sl4 = scratch.read("sim.sl4");
  // The file is searched as raw bytes; the identification line, the creation text and the Command
  // file's own statements must all be somewhere in it.
  EXPECT_NE(sl4.find("<qm4471 test run>"), std::string::npos);
  EXPECT_NE(sl4.find("when SL4 and SLC files created"), std::string::npos);
  EXPECT_NE(sl4.find("steps = 2 4 6 ;"), std::string::npos);
  EXPECT_NE(sl4.find("at 07:04:30 on 31-MAR-2005"), std::string::npos);
}

TEST_F(SetupTest, EulerDoesNotOpenTheDataWorkFile) {
  // The root now comes from the solution file statement, which is why the missing work file is
  // looked for as out.dwk and not sim.dwk.
  run("method = euler ;\nsteps = 2 4 ;\nsolution file = \"out.sl4\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.SLNNAME.trimmed(), "out.sl4");
  EXPECT_FALSE(f.DWKOPN);
  close_all();
  EXPECT_FALSE(scratch.has("out.dwk"));
}

TEST_F(SetupTest, ACommandFileNotEndingInCmfNeedsASolutionFileStatement) {
  // Only the ending of the name differs from the earlier runs; without .cmf no root is taken from
  // it.
  run("steps = 2 4 6 ;\n", "run.txt");
  EXPECT_EQ(err.trimmed(), "E-Solution file name not specified");
  EXPECT_TRUE(printed("\"solution file = <file_name> ;\""));
}

TEST_F(SetupTest, AnAvcFileNeedsBothSlcAndUdcFiles) {
  // The UDC file is asked for, so the refusal rests on the SLC file alone.
  run("steps = 2 4 6 ;\navc file = yes ;\nudc file = yes ;\nslc file = no ;\n");
  EXPECT_EQ(err.trimmed(), "E-AVC/SLC/UDC problem");
}

TEST_F(SetupTest, UdcAndAvcFilesGetTheirOpeningRecords) {
  // No slc file statement is needed, because the SLC file is written by default.
  run("steps = 2 4 6 ;\navc file = yes ;\nudc file = yes ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  close_all();
  const std::vector<std::string> want{"XXCR", "XXCD", "XXTD", "XXTT", "CMFN"};
  EXPECT_EQ(headers_of("sim.udc"), want);
  EXPECT_EQ(headers_of("sim.avc"), want);
  EXPECT_NE(scratch.read("sim.avc").find("when SL4 and AVC files created"), std::string::npos);
}

TEST_F(SetupTest, TheCommandFileIsNeverOpenedAsANewFile) {
  // Asks for a Display file; it must be set before run(), which goes straight on to the set-up.
  in.DODSP = true;
  run("steps = 2 4 6 ;\ndisplay file = sim.cmf ;\n");
  EXPECT_EQ(err.trimmed(), "E-Display file not opened");
  EXPECT_TRUE(printed("it is the Command file of this run")) << screen.out;
  // Opening the name as a new file would have emptied it, so the statement still being there shows
  // that the refusal came first.
  EXPECT_NE(scratch.read("sim.cmf").find("steps = 2 4 6"), std::string::npos);
}

TEST_F(SetupTest, TheDisplayFileNameIsTakenWhole) {
  in.DODSP = true;
  // <cmf> is replaced by the root sim, and the .txt that follows is kept without another ending
  // being put after it.
  run("steps = 2 4 6 ;\ndisplay file = <cmf>.txt ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.DSPNAME.trimmed(), "sim.txt");
  close_all();
  EXPECT_NE(scratch.read("sim.txt").find("This Display file is"), std::string::npos);
}

TEST_F(SetupTest, AnExtrapolationAccuracyFileHasItsHeading) {
  run("steps = 2 4 6 ;\nextrapolation accuracy file = yes ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(f.XACFLG);
  close_all();
  const std::string xac = scratch.read("sim.xac");
  // The step counts 2, 4 and 6 are set in fixed-width columns, so the spaces in the expected text
  // count.
  EXPECT_NE(xac.find(" Results shown in the extrapolation part of this file are\n"
                     "  2-step,  4-step,  6-step  and extrapolated results.\n"),
            std::string::npos)
      << xac;
  EXPECT_NE(xac.find("This Extrapolation Accuracy file is"), std::string::npos);
}

TEST_F(SetupTest, TheDialogueAsksAgainForStepsInTheWrongOrder) {
  // In recovery mode a wrong answer is asked for again instead of ending the run.
  KQSREC(true);
  // Then no existing Equations files, the model's identification and a
  // new BCV file, before the Solution file.
  coretest::Typing typing({"e", "e", "2", "4 2", "s", "5", "n", "M", "1", "id", "dlgb", "dlg"});
  // No Command file is loaded. The answers are used in order: Euler, extrapolate, 2 solutions,
  // then \"4 2\", which is refused; after that a single solution of 5 steps and the answers about
  // files.
  setup();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << typing.left() << screen.out;
  EXPECT_EQ(m.METHOD.trimmed(), "euler");
  EXPECT_EQ(steps(), (std::vector<int32_t>{5}));
  EXPECT_TRUE(printed(" Numbers of steps must be in increasing order.")) << screen.out;
  EXPECT_TRUE(printed("  Please enter the information again."));
  size_t asked = 0;
  for (size_t p = screen.out.find("Do you want to do"); p != std::string::npos;
       p = screen.out.find("Do you want to do", p + 1)) {
    ++asked;
  }
  // The refusal goes back to the question about the kind of solution, so it is asked twice, while
  // the first and last places of \"Which method?\" agree because the method is kept.
  EXPECT_EQ(asked, 2u);
  EXPECT_EQ(screen.out.find("Which method?"), screen.out.rfind("Which method?"));
  // The Solution file's name is asked for too.
  EXPECT_EQ(f.SLNNAME.trimmed(), "dlg.sl4");
  EXPECT_EQ(f.SLNROOT.trimmed(), "dlg");
}

// A Gragg count without room for its extra step: asked again in recovery
// mode, the end of the run in batch mode.
TEST_F(SetupTest, TheDialogueRefusesAGraggCountWithoutRoomForItsExtraStep) {
  {
    // The block ends the life of the first set of typed answers before the second one is made.
    KQSREC(true);
    coretest::Typing typing({"g", "s", "2147483647", "s", "4", "n", "M", "1", "id", "dlgb", "dlg"});
    setup();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << typing.left() << screen.out;
    EXPECT_EQ(m.METHOD.trimmed(), "gragg");
    EXPECT_EQ(steps(), (std::vector<int32_t>{4}));
    EXPECT_TRUE(printed("   at most 2147483646 steps.")) << screen.out;
    EXPECT_TRUE(printed("  Please enter the information again."));
  }
  // The second half starts with closed units, batch mode, an empty error string and default method
  // settings, so nothing accepted above can hide the refusal.
  close_all();
  KQSREC(false);
  err.blank_out();
  m = MethodSettings();
  // The answers stop at the refused count, since in batch mode nothing more is asked after it.
  coretest::Typing typing({"g", "s", "2147483647"});
  setup();
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("   at most 2147483646 steps.")) << screen.out;
}

TEST_F(SetupTest, TheDialogueStopsOnWrongStepsInBatchMode) {
  // Batch mode is what the base SetUp leaves. The pair 2 3 is in increasing order, so parity is
  // the rule it breaks.
  coretest::Typing typing({"g", "e", "2", "2 3"});
  setup();
  EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" For this method, all must be even or all must be odd."));
}

TEST_F(SetupTest, WithoutASimulationACvlFileTakesTheCommandFileRoot) {
  // Without a simulation no steps or method are needed: the method stays blank and no Solution
  // file is opened.
  in.DOSIM = false;
  run("CVL file = yes ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(m.METHOD.blank());
  EXPECT_FALSE(f.SLNOPN);
  EXPECT_EQ(f.CVLNAME.trimmed(), "sim.cvl");
  EXPECT_TRUE(printed(" (Will write CVL file)"));
  close_all();
  EXPECT_EQ(headers_of("sim.cvl"),
            (std::vector<std::string>{"XXTD", "XXCR", "XXCD", "XXTT", "CMDF", "CMFN"}));
  EXPECT_NE(scratch.read("sim.cvl").find("when CVL file created"), std::string::npos);
}

TEST_F(SetupTest, ASimulationIgnoresACvlRequest) {
  // The same CVL statement as in the test before, now with a simulation: it is passed over with a
  // message, not refused.
  run("steps = 2 4 6 ;\nCVL file = yes ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(f.CVLFLG);
  EXPECT_TRUE(printed("Ignoring request to write CVL file since are doing simulation."));
}

TEST_F(SetupTest, SkippingTheAccurateRunNeedsASingleEulerSolution) {
  in.CPNOAC = true;
  // The default method is Gragg and three solutions are asked for, so both conditions for skipping
  // the accurate run fail.
  run("steps = 2 4 6 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Problem setting up not to do accurate run");
}

TEST_F(SetupTest, SubtotalsWithComplementaritiesNeedOneSubinterval) {
  // Complementarities and subtotals are set first, because the refusal needs them together with
  // the 3 subintervals; the one error code covers several such clashes, and the printed line tells
  // which it was.
  in.CMPLFL = true;
  in.NSUBTO = 2;
  run("steps = 2 4 6 ;\nsubintervals = 3 ;\n");
  EXPECT_EQ(err.trimmed(), "E-Subtotals, complementarity, subintervals or aut acc problem");
  EXPECT_TRUE(printed(" But here you have more than one subinterval."));
}

}  // namespace
}  // namespace qm::outtest
