// The Equations and BCV files at set-up (a step of ZVONDF): new files
// named in the Command file or of the run's own making, existing files to
// start from, the model's identification, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "output/equations_file.hpp"
#include "output/run_setup.hpp"
#include "runctl/line_output.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Drives ZVONDF through its choice of Equations and BCV files and checks the outcome in three
// places: the fields of RunFiles, the lines on the screen and the files left on disk. Most tests
// hand run() a Command file text; the two terminal tests fill the inputs themselves and supply
// typed answers. Tests that start from existing files make them first with earlier_files(), whose
// model name and version must then come back in the result. Since ZVONDF leaves files open on
// their units, close_all() has to come before a file is read back and between runs within one
// test.
class EqBcvSetupTest : public OutputTest {
protected:
  void TearDown() override {
    close_all();
    OutputTest::TearDown();
  }
  void close_all() {
    for (int32_t u = 1; u <= 99; ++u) {
      if (unitio::connected(u)) unitio::close(u);
    }
    // The units ZVONDF took go back to the pool.
    ErrText e;
    // The reset reports into an error text of its own, so that err keeps whatever the test left
    // there.
    KQUNIT("begin", unit0, e);
  }
  int32_t unit0 = 0;
  // Puts a steps line before the text, so an empty text is still a Command file. The screen is
  // cleared after loading, which leaves printed() only the lines of ZVONDF itself, and f starts
  // fresh. Other fields of in, such as DOSIM or SIMCAP, are left alone, so a test sets them before
  // calling this.
  void run(const std::string& text, const std::string& name = "sim.cmf") {
    load_cmf("steps = 2 ;\n" + text, name);
    in.AXTUN = open_axt();
    in.IDLINE = "<qm4471 test run>";
    in.NDEBG = ZVDEBG::kSize;
    in.DEBG = ZVDEBG::table();
    screen.out.clear();
    f = RunFiles{};
    ZVONDF(in, m, acc, f, err);
  }
  // An Equations file and a BCV file as an earlier run leaves them.
  void earlier_files(const std::string& eq, const std::string& bcv) {
    const int32_t u = new_file(eq);
    CharArray names(15, {1});
    names(1).assign("x");
    // Despite its name, the array zero holds ones: its first element is the row number of the
    // single entry, and both elements together are the column pointers.
    const int32_t sz[1] = {1}, zero[2] = {1, 1};
    const float v[1] = {1.0f};
    WREQ4(u, "OLDMOD", 7, "earlier identifier", 1, 1, names, Arr<const int32_t>(sz, 1), 1, 1, 1,
          Arr<const float>(v, 1), Arr<const int32_t>(zero, 1), 2, 1, Arr<const int32_t>(zero, 2),
          8000, 8000, 30000, err);
    // A fatal assertion leaves only this helper; the calling test would still go on to its own
    // steps.
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    close(u);
    close(new_file(bcv, "header"));
  }

  SetupInputs in;
  MethodSettings m;
  AccuracyOptions acc;
  RunFiles f;
};

TEST_F(EqBcvSetupTest, NamedFilesAreOpenedNewWithTheModelsIdentification) {
  // One name is quoted and the other is not, and both must be accepted. The identifier has a comma
  // and capitals, which must come through unchanged.
  run("equations file = \"keep.eq4\" ;\nBCV file = base.bcv ;\nmodel = TINY ;\nversion = 4 ;\n"
      "identifier = A tiny, Test model ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(f.WREQ);
  EXPECT_TRUE(f.EQOPN);
  EXPECT_TRUE(f.BCVOPN);
  EXPECT_FALSE(f.TMPBCV);
  EXPECT_EQ(f.EQNAME.trimmed(), "keep.eq4");
  EXPECT_EQ(f.BCVNAME.trimmed(), "base.bcv");
  // The length counts the suffix: "keep" is 4 characters and ".eq4" another 4.
  EXPECT_EQ(f.EQNLEN, 8);
  EXPECT_EQ(f.MODNAM.trimmed(), "TINY");
  EXPECT_EQ(f.VERSN, 4);
  EXPECT_EQ(f.MODID.trimmed(), "A tiny, Test model");
  EXPECT_TRUE(printed("New Equations file is"));
  EXPECT_TRUE(printed("New Base Coefficient Values file is"));
  EXPECT_TRUE(printed(" (Model is 'TINY'.   Version number is 4.)"));
  // Both files are still open here, as EQOPN and BCVOPN say, so they are closed before their
  // headers are read.
  close_all();
  EXPECT_EQ(headers_of("keep.eq4"), (std::vector<std::string>{"CREI"}));
  const std::vector<std::string> bcv = headers_of("base.bcv");
  // Finding the end of the list means that the header CREI is absent: it belongs to the Equations
  // file alone.
  EXPECT_EQ(std::find(bcv.begin(), bcv.end(), "CREI"), bcv.end());
}

// The files' model records hold 8 characters of the name: a longer name is
// cut there with a warning, one of 8 is kept whole without one.
struct ModelNameCase {
  const char* name;
  // Compared with the whole of MODNAM, untrimmed, so the field must hold exactly these characters.
  const char* kept;
  bool warned;
};
class EqBcvModelNameTest : public EqBcvSetupTest, public ::testing::WithParamInterface<ModelNameCase> {};

TEST_P(EqBcvModelNameTest, ANameLongerThanTheFilesFieldIsCutWithAWarning) {
  const ModelNameCase& c = GetParam();
  int32_t before = 0;
  // The warning count is taken before and after the run and only the difference is checked, so it
  // need not start at zero.
  KQWRN("hm", before);
  run(std::string("equations file = keep.eq4 ;\nmodel = ") + c.name + " ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.MODNAM.str(), c.kept);
  int32_t after = 0;
  KQWRN("hm", after);
  EXPECT_EQ(after - before, c.warned ? 1 : 0);
  EXPECT_EQ(printed("is longer than 8 characters"), c.warned) << screen.out;
  if (c.warned) {
    EXPECT_TRUE(printed(std::string("The files made keep its first 8 characters: '") + c.kept + "'."))
        << screen.out;
  }
}

// The lengths are 8, 9 and 15: the last that fits, the first that doesn't, and one far over.
INSTANTIATE_TEST_SUITE_P(Names, EqBcvModelNameTest,
                         ::testing::Values(ModelNameCase{"QM4471TI", "QM4471TI", false},
                                           ModelNameCase{"QM4471TIN", "QM4471TI", true},
                                           ModelNameCase{"QM4471TINYMODEL", "QM4471TI", true}));

TEST_F(EqBcvSetupTest, WithoutNamesTheBcvFileTakesTheCommandFilesRootAndVersionOne) {
  // Only the steps line is in the Command file. Its default name sim.cmf has the root "sim", hence
  // sim.bcv below.
  run("");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_FALSE(f.WREQ);
  EXPECT_FALSE(f.EQOPN);
  EXPECT_TRUE(f.TMPBCV);
  EXPECT_EQ(f.BCVNAME.trimmed(), "sim.bcv");
  EXPECT_EQ(f.VERSN, 1);
  // A BCV file marked temporary is not announced as a new one.
  EXPECT_FALSE(printed("New Base Coefficient Values file is"));
  // The name was claimed by this run: no existing file is reported replaced.
  EXPECT_FALSE(printed("has been deleted")) << screen.out;
}

TEST_F(EqBcvSetupTest, AnExistingFileOfTheRootsNameIsPassedOverForATemporaryOne) {
  // Written before the run, so that the name sim.bcv is already taken when ZVONDF looks for one.
  scratch.write("sim.bcv", "somebody's file");
  run("");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(f.TMPBCV);
  EXPECT_NE(f.BCVNAME.trimmed(), "sim.bcv");
  EXPECT_EQ(f.BCVNAME.trimmed().substr(0, 2), "kq");
  // The other file must keep its contents, which shows that it was neither replaced nor written
  // to.
  EXPECT_EQ(scratch.read("sim.bcv"), "somebody's file");
  EXPECT_FALSE(printed("has been deleted")) << screen.out;
}

TEST_F(EqBcvSetupTest, UseEquationsFileAloneOpensTheBcvFileOfTheSameName) {
  earlier_files("old.eq4", "old.bcv");
  // The name is given without a suffix: "old" leads to old.eq4, and the BCV name old.bcv is
  // derived from it.
  run("use equations file old ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(f.USEEXS);
  EXPECT_TRUE(f.EQAVL);
  EXPECT_EQ(f.BCVNAME.trimmed(), "old.bcv");
  // With no model or version in the Command file, these come from the Equations file, where
  // earlier_files() wrote OLDMOD and 7.
  EXPECT_EQ(f.MODNAM.trimmed(), "OLDMOD");
  EXPECT_EQ(f.VERSN, 7);
  EXPECT_TRUE(printed("Using existing Equations file"));
  EXPECT_TRUE(printed("Using existing Base Coefficient Values file"));
}

TEST_F(EqBcvSetupTest, AQuotedBcvNameWithItsSuffixIsNotDoubled) {
  earlier_files("old.eq4", "other.bcv");
  // Both names carry their suffix already; adding it again would look for other.bcv.bcv, which
  // does not exist.
  run("use equations file old.eq4 ;\nuse bcv file \"other.bcv\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.BCVNAME.trimmed(), "other.bcv");
}

TEST_F(EqBcvSetupTest, RefusalsOfTheEquationsAndBcvStep) {
  struct Case {
    const char* text;
    bool simcap, wrsvi;
    // The whole error text expected, not just a part of it.
    const char* code;
  };
  earlier_files("old.eq4", "old.bcv");
  for (const Case& c : {Case{"use equations file missing ;\n", true, false,
                             "E-Could not open Equations file"},
                        Case{"use equations file old ;\nuse bcv file none ;\n", true, false,
                             "E-Could not open BCV file"},
                        Case{"use equations file old ;\n", false, false,
                             "E-Cannot do sim so cannot use Eq file"},
                        Case{"use equations file old ;\n", true, true,
                             "E-WRSVI,USOEBC incompatible"}}) {
    SCOPED_TRACE(c.text);
    // A refused run can leave units open and its refusal in err. Files, store and error text are
    // all cleared, so that each case is judged by its own run.
    close_all();
    clear_store();
    err.blank_out();
    // The first two cases fail on a file that is not there. The third has the file but SIMCAP
    // false, and the fourth differs from a valid run only by WRSVI.
    in.SIMCAP = c.simcap;
    in.WRSVI = c.wrsvi;
    run(c.text);
    EXPECT_EQ(err.trimmed(), c.code) << screen.out;
  }
}

TEST_F(EqBcvSetupTest, WithoutASimulationNothingNeedsTheEquations) {
  // Set before run(), which does not touch it. The BCV file is still opened, while the flags for
  // the Equations files stay false.
  in.DOSIM = false;
  run("");
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_FALSE(f.DOEQ);
  EXPECT_TRUE(f.BCVOPN);
  EXPECT_FALSE(f.EWKOPN);
  EXPECT_FALSE(f.E2KOPN);
}

TEST_F(EqBcvSetupTest, AtTheTerminalExistingFilesOfferTheEquationsNameForTheBcvFile) {
  earlier_files("old.eq4", "old.bcv");
  // No Command file is loaded here, so run() is not used and its settings of in are repeated by
  // hand.
  in.AXTUN = open_axt();
  in.IDLINE = "<qm4471 test run>";
  in.NDEBG = ZVDEBG::kSize;
  in.DEBG = ZVDEBG::table();
  // Method, steps, one solution; existing files "old" and the offered BCV
  // name; then the Solution file.
  coretest::Typing typing({"e", "s", "2", "y", "old", "", "dlg"});
  ZVONDF(in, m, acc, f, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_TRUE(f.USEEXS);
  EXPECT_EQ(f.BCVNAME.trimmed(), "old.bcv");
  EXPECT_EQ(f.MODNAM.trimmed(), "OLDMOD");
  EXPECT_TRUE(printed("Existing Base Coefficient Values file"));
}

// Typed at the prompt, a longer name is cut with the same warning.
TEST_F(EqBcvSetupTest, AModelNameTypedAtTheTerminalIsCutWithAWarning) {
  in.AXTUN = open_axt();
  in.IDLINE = "<qm4471 test run>";
  in.NDEBG = ZVDEBG::kSize;
  in.DEBG = ZVDEBG::table();
  // Method, steps, one solution; no existing files; the model's name,
  // version and identifier; the BCV file; the Solution file.
  coretest::Typing typing({"e", "s", "2", "n", "QM4471TINYMODEL", "3", "an id", "newbcv", "dlg"});
  ZVONDF(in, m, acc, f, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << screen.out;
  EXPECT_EQ(f.MODNAM.str(), "QM4471TI");
  EXPECT_EQ(f.VERSN, 3);
  EXPECT_TRUE(printed("The model name 'QM4471TINYMODEL' is longer than 8 characters.")) << screen.out;
}

}  // namespace
}  // namespace qm::outtest
