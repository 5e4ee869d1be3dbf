// ZVCMF: which files are kept, which deleted, what is reported, and the
// run summary in the report file.
#include <filesystem>

#include "output/run_closing.hpp"
#include "output_fixture.hpp"
#include "support/file_bytes.hpp"
#include "support/text_lines.hpp"

namespace qm::outtest {
namespace {

namespace fs = std::filesystem;

// Hands ZVCMF real files in the scratch directory, then looks at which are still there, what was
// printed and what the error text holds. A test opens its files with new_file, sets the matching
// open flags in f and completion flags in g, and calls close_all. The outcome turns on the
// completion flags, on whether err is already fatal at the call, and on s.earlystop. ZVCMF also
// changes f, clearing open flags as it deals with the files, which several tests check.
class Closing : public OutputTest {
protected:
  RunFiles f;
  EndOfRunFlags g;
  RunSummary s;
  // The closing routine gets this private option table and not ZVDEBG::DEBG, so a test sets an
  // option here, at its number less one.
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0);

  void SetUp() override {
    OutputTest::SetUp();
    s.method = "euler";
  }
  // err works both ways: its text at the call decides between a normal and a fatal end, and a new
  // error may be left in it.
  void close_all() { ZVCMF(f, g, s, Arr<const int32_t>(debg.data(), 200), err); }
};

// No completion flag is set, so all three files count as unfinished. With earlystop that raises no
// error, and the BCV file alone is mentioned on the terminal.
TEST_F(Closing, AnEarlyStopDeletesTheSolutionAndXacFilesSilently) {
  f.SLNUN = new_file("run.sl4");
  f.SLNOPN = true;
  f.SLXUN = new_file("run.xac");
  f.XACFLG = true;
  f.BCVUN = new_file("run.bcv");
  f.BCVOPN = true;
  s.earlystop = true;
  close_all();
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_FALSE(fs::exists("run.sl4"));
  EXPECT_FALSE(fs::exists("run.xac"));
  EXPECT_FALSE(fs::exists("run.bcv"));
  EXPECT_FALSE(printed("Solution file"));
  EXPECT_TRUE(printed(" (Incomplete new BCV file has been deleted.)"));
  EXPECT_FALSE(f.SLNOPN || f.XACFLG || f.BCVOPN);
}

TEST_F(Closing, AFatalErrorDuringSetUpDeletesTheSolutionFileAndNotesTheCommandFile) {
  f.SLNUN = new_file("run.sl4");
  f.SLNOPN = true;
  f.SWKUN = new_file("run.swk");
  f.SWKOPN = true;
  f.PWKUN = new_file("run.pwk");
  f.PWKOPN = true;
  // The unit the closure and shock stages use is another file, not this
  // routine's to close.
  f.SHUN = new_file("shocks.txt");
  f.RDTUN = new_file("run.rdt");
  f.RDTOPN = true;
  s.cmdfile = true;
  s.cmdname = "tiny-sim.cmf";
  // Set after the files are opened, because new_file expects err not to be fatal.
  err = "E-Something went wrong";
  close_all();
  // The error that ended the run must survive the closing and not be replaced by one about
  // unfinished files.
  EXPECT_EQ(err.trimmed(), "E-Something went wrong");
  EXPECT_FALSE(fs::exists("run.sl4"));
  EXPECT_FALSE(fs::exists("run.swk"));
  EXPECT_FALSE(fs::exists("run.pwk"));
  EXPECT_FALSE(fs::exists("run.rdt"));
  EXPECT_TRUE(fs::exists("shocks.txt"));
  EXPECT_FALSE(f.RDTOPN || f.SWKOPN || f.PWKOPN);
  EXPECT_FALSE(printed("Solution file"));
  EXPECT_FALSE(printed("SLN should be kept"));
  const auto lines = testsupport::split_lines(screen.out);
  // An assertion that stops the test, since with fewer than three lines the unsigned subtractions
  // below would wrap round.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "  ");
  EXPECT_EQ(lines[lines.size() - 2], " Inputs have been taken from the Command file");
  EXPECT_EQ(lines[lines.size() - 1], " tiny-sim.cmf");
}

TEST_F(Closing, AFinishedSolutionFileIsKeptWithTheSummaryInTheReportFile) {
  int32_t rep = 0;
  KQUNIT("new", rep, err);
  // This unit is not in the fixture's list of units, so the test closes it itself, and must do so
  // before the file is read back.
  ASSERT_EQ(unitio::open(rep, "run.rep", unitio::Access::create, unitio::Form::formatted), 0);
  KQSRPT(true, rep);
  f.SLNUN = new_file("run.sl4");
  f.SLNOPN = true;
  g.SLNDON = true;
  f.SLXUN = new_file("run.xac");
  f.XACFLG = true;
  g.XACDON = true;
  s.method = "gragg";
  s.nsubto = 2;
  // nsol tells how many entries of mstsl count; the three give the lines \"Solution steps 1 = 2\"
  // to \"Solution steps 3 = 6\".
  s.nsol = 3;
  s.mstsl[0] = 2;
  s.mstsl[1] = 4;
  s.mstsl[2] = 6;
  s.nsubin = 4;
  s.autoacc = true;
  s.individual = true;
  s.cmdfile = true;
  s.cmdname = "tiny-sim.cmf";
  close_all();
  EXPECT_TRUE(err.blank()) << err.trimmed();
  unitio::close(rep);
  KQSRPT(false, 0);
  EXPECT_TRUE(fs::exists("run.sl4"));
  EXPECT_TRUE(fs::exists("run.xac"));
  EXPECT_TRUE(printed("(Solution file is '"));
  EXPECT_TRUE(printed("(Extrapolation accuracy file is '"));
  EXPECT_TRUE(printed("(Inputs have been taken from the Command file 'tiny-sim.cmf')"));
  auto lines = testsupport::split_lines(testsupport::slurp("run.rep"));
  // One Solution file line, the twelve lines of want and one XAC line make 14; the exact count
  // also catches any extra line.
  ASSERT_EQ(lines.size(), 14u);
  // rfind with position 0 can match at the start only, so this is a prefix test that leaves the
  // file name open.
  EXPECT_EQ(lines[0].rfind("Solution file = ", 0), 0u);
  const std::vector<std::string> want{
      "Cumulative solutions = yes", "Individual solutions = yes", "Subtotal solutions = yes",
      "Levels solutions = no", "Number multistep solutions = 3", "Solution steps 1 = 2",
      "Solution steps 2 = 4", "Solution steps 3 = 6", "Number subintervals = 4",
      "Solution method = gragg", "Automatic accuracy = yes", "Number complementarities = 0"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 13), want);
  EXPECT_EQ(lines[13].rfind("XAC file = ", 0), 0u);
}

TEST_F(Closing, EquationsAndBcvFiles) {
  struct Case {
    bool useexs, eqavl, bcvdon, tmpbcv;
    int32_t debug9;
    bool eqkept, bcvkept;
    const char* message;
  };
  for (const Case& k : {Case{true, true, false, false, 0, true, true, nullptr},
                        Case{false, true, true, false, 0, true, true, "(New Equations file is '"},
                        Case{false, true, true, false, 1, false, true, "(Deleted new Equations file '"},
                        Case{false, true, true, true, 0, true, false,
                             "(Deleted new Base Coefficient Values file '"},
                        // A failed run: the user's BCV file is named as deleted, the run's scratch one is not.
                        Case{false, true, false, false, 0, true, false, "(Incomplete new BCV file has been deleted.)"},
                        Case{false, true, false, true, 0, true, false, nullptr}}) {
    // Flags, error text and files of the row before must not reach this one; a kept run.eq4 would
    // otherwise satisfy the exists checks below.
    f = RunFiles{};
    g = EndOfRunFlags{};
    err.blank_out();
    screen.out.clear();
    fs::remove("run.eq4");
    fs::remove("run.bcv");
    f.EQSUN = new_file("run.eq4");
    f.EQOPN = true;
    f.BCVUN = new_file("run.bcv");
    f.BCVOPN = true;
    f.USEEXS = k.useexs;
    f.EQAVL = k.eqavl;
    f.TMPBCV = k.tmpbcv;
    g.BCVDON = k.bcvdon;
    // Option 9 of the table. In the third row it is 1, and a finished new Equations file is
    // deleted instead of kept.
    debg[8] = k.debug9;
    // Cleared again after the openings, so that what follows is the text of the closing alone.
    screen.out.clear();
    close_all();
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(fs::exists("run.eq4"), k.eqkept);
    EXPECT_EQ(fs::exists("run.bcv"), k.bcvkept);
    if (k.message) {
      EXPECT_TRUE(printed(k.message)) << k.message;
    }
    // With existing Equations files in use both files are kept without a word, although BCVDON is
    // false in that row.
    if (k.useexs) {
      EXPECT_EQ(screen.out, "");
    }
    if (k.tmpbcv && !k.bcvdon) {
      EXPECT_FALSE(printed("BCV file")) << screen.out;
    }
  }
}

TEST_F(Closing, UnfinishedFilesAtANormalEndAreInternalErrors) {
  f.EQSUN = new_file("run.eq4");
  f.EQOPN = true;
  f.SLNUN = new_file("run.sl4");
  f.SLNOPN = true;
  close_all();
  // The first raises the error; the Solution file is then in a fatal
  // situation and deleted without a second internal error.
  EXPECT_EQ(err.trimmed(), "E-EQS should be kept");
  EXPECT_FALSE(fs::exists("run.eq4"));
  EXPECT_FALSE(fs::exists("run.sl4"));
  EXPECT_TRUE(printed(" (Incomplete new Equations file has been deleted.)"));
}

// Unlike the test before, no earlier error makes the situation fatal when the Solution file's turn
// comes, so it raises its own error and its open flag stays set.
TEST_F(Closing, TheSolutionFileUnfinishedAtANormalEndIsLeftAlone) {
  f.SLNUN = new_file("run.sl4");
  f.SLNOPN = true;
  close_all();
  EXPECT_EQ(err.trimmed(), "E-SLN should be kept");
  EXPECT_TRUE(f.SLNOPN);
}

TEST_F(Closing, IncompleteCoefficientFilesAreDeletedAtAFatalEnd) {
  f.SLCUN = new_file("run.slc");
  f.SLCOPN = true;
  f.UDCUN = new_file("run.udc");
  f.UDCOPN = true;
  f.AVCUN = new_file("run.avc");
  f.AVCOPN = true;
  g.AVCDON = true;
  f.DSPUN = new_file("run.dsp");
  f.DSPOPN = true;
  err = "E-Stop";
  close_all();
  EXPECT_FALSE(fs::exists("run.slc"));
  EXPECT_FALSE(fs::exists("run.udc"));
  EXPECT_TRUE(fs::exists("run.avc"));
  // The Display file has no completion flag set here and is kept and named even at a fatal end.
  EXPECT_TRUE(fs::exists("run.dsp"));
  EXPECT_TRUE(printed("(Display file is '"));
}

TEST_F(Closing, ACompleteSlcFileIsKeptAndAnLuFileStillBeingWrittenIsAnError) {
  f.SLCUN = new_file("run.slc");
  f.SLCOPN = true;
  g.SLCDON = true;
  g.LUUN = new_file("run.lu");
  g.SAVELU = true;
  // SAVELU still being true at the end is itself the error; the SLC file is nevertheless closed
  // and reported, and the LU file stays on disk.
  close_all();
  EXPECT_TRUE(fs::exists("run.slc"));
  EXPECT_TRUE(printed("(SLC file is '"));
  EXPECT_EQ(err.trimmed(), "E-SAVELU should be false");
  EXPECT_TRUE(fs::exists("run.lu"));
}

// A complete SLC file is kept whatever becomes of its Solution file: at a
// normal end, at an error after the last results block, at an error
// before any results block (the Solution file deleted) and at an end after
// the closure.
TEST_F(Closing, ACompleteSlcFileIsKeptWhateverBecomesOfTheSolutionFile) {
  struct Case {
    const char* what;
    bool fatal;
    bool slndon;
    bool earlystop;
    bool solution_kept;
  };
  const Case cases[] = {
      {"normal end", false, true, false, true},
      {"error after the last results block", true, true, false, true},
      {"error before any results block", true, false, false, false},
      {"end after the closure", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Blanked before the files are opened, as new_file would fail its own check on the E-Stop of
    // an earlier row; this row's error is set after the openings.
    err = " ";
    f = RunFiles{};
    g = EndOfRunFlags{};
    // s is not rebuilt for each row, so earlystop is written every time.
    s.earlystop = c.earlystop;
    f.SLNUN = new_file("run.sl4");
    f.SLNOPN = true;
    f.SLCUN = new_file("run.slc");
    f.SLCOPN = true;
    g.SLCDON = true;
    g.SLNDON = c.slndon;
    err = c.fatal ? "E-Stop" : " ";
    screen.out.clear();
    close_all();
    EXPECT_EQ(err.trimmed(), c.fatal ? "E-Stop" : "") << screen.out;
    EXPECT_EQ(fs::exists("run.sl4"), c.solution_kept);
    EXPECT_TRUE(fs::exists("run.slc"));
    // The message must appear exactly when the file is kept, so a deleted file is never announced.
    EXPECT_EQ(printed("(Solution file is '"), c.solution_kept);
    EXPECT_TRUE(printed("(SLC file is '"));
    EXPECT_FALSE(f.SLNOPN || f.SLCOPN);
    std::error_code ec;
    // The row may already have deleted the file; the form with an error code reports trouble
    // without throwing.
    fs::remove("run.sl4", ec);
    fs::remove("run.slc", ec);
  }
}

}  // namespace
}  // namespace qm::outtest
