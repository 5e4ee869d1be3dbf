// Closing the data files after a phase (ZVCDF) and on the fatal-error exit
// (ZVCDFE), over versions made by the tests themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/closing_data_files.hpp"
#include "data_fixture.hpp"
#include "files/record_layout.hpp"
#include "runctl/close_sequential.hpp"

namespace qm::datatest {
namespace {

class ClosingDataFiles : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    // Two updated Header Array files, one not updated, one text file.
    model_files({{"BASE", "old", "h", "y"}, {"PARAM", "old", "h", "n"}, {"TEXTD", "old", "t", "n"}});
    units.RDUN = unit();
    units.WRUN = unit();
    for (int32_t i = 1; i <= numfl + 1; ++i)
      for (int32_t v = 1; v <= 9; ++v)
        JVINC5::AFN(i, v).assign("f" + std::to_string(i) + "v" + std::to_string(v) + ".har");
    out.clear();
  }
  // A version that exists on disk with the given state.
  void version(int32_t i, int32_t v, const char* state) {
    make_ha(afn(i, v));
    JVINC5::AFS(i, v).assign(state);
  }
  // A final version holding one transferred array, then a creation record.
  void final_with_transfer(int32_t i) {
    const std::string name = afn(i, 2);
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, name, "new", "header", ok, err);
    ASSERT_TRUE(ok);
    records::write(u, "TRN1", 4);
    records::write(u, "    a transferred array", 23);
    records::write(u, "data", 4);
    WRCREF(u, "<this run>", "header", err);
    CLSEQ(u, "keep", err);
    KQUNIT("end", u, err);
    ASSERT_FALSE(isfatal(err));
  }
  // The first four characters of every record of a file.
  std::vector<std::string> heads(const std::string& name) {
    std::vector<std::string> h;
    const int32_t u = 77;
    EXPECT_EQ(records::open(u, dir + "/" + name, unitio::Access::read), 0);
    while (true) {
      char b[4] = {' ', ' ', ' ', ' '};
      int64_t len = 0;
      if (records::read_some(u, b, 4, len) != 0) break;
      h.emplace_back(b, static_cast<size_t>(std::min<int64_t>(len, 4)));
    }
    records::close(u);
    return h;
  }
  int64_t size_of(const std::string& name) const {
    return static_cast<int64_t>(std::filesystem::file_size(dir + "/" + name));
  }
  // The binder's claim of version v of row i as the file stands now: its
  // size and its identity.
  DataUnits::Claim claim(int32_t i, int32_t v) const {
    return {i, size_of(afn(i, v)), v, unitio::held_identity(dir + "/" + afn(i, v))};
  }
  // Another run's file of the same size put under the name of version v of
  // row i (the claimed file removed, an equal one made in its place).
  void replaced_by_another_run(int32_t i, int32_t v) {
    const std::string path = dir + "/" + afn(i, v);
    const std::string bytes = slurp(path);
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  PhaseState ps;
};

TEST_F(ClosingDataFiles, StepVersionsGoAfterTheUpdatesOfTheirStep) {
  for (int32_t i = 1; i <= 4; ++i) version(i, 3, "d");
  // Version 3 of BASE open for reading, version 5 open for writing.
  bool ok = false;
  OPFLPN(units.RDUN, afn(1, 3), "old", "header", ok, err);
  ASSERT_TRUE(ok);
  JVINC5::AFS(1, 3).assign("r");
  units.LFNORD = 1;
  units.LFVORD = 3;
  make_ha(afn(1, 5));
  OPFLPN(units.WRUN, afn(1, 5), "wro", "unformatted", ok, err);
  ASSERT_TRUE(ok);
  JVINC5::AFS(1, 5).assign("w");
  units.LFNOWR = 1;
  units.LFVOWR = 5;
  units.LFFOWR = "t";
  ps.stepversions = true;
  ps.EXTIF = true;
  ZVCDF("u", numfl, units, ps, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(units.LFNORD, 0);
  EXPECT_EQ(units.LFNOWR, 0);
  EXPECT_EQ(units.LFFOWR.trimmed(), "");
  EXPECT_EQ(afs(1, 5), "d");  // a closed version 5 is marked "d"
  EXPECT_FALSE(exists(afn(1, 3)));
  EXPECT_EQ(afs(1, 3), "n");
  EXPECT_FALSE(exists(afn(4, 3)));  // the extra-data row
  EXPECT_TRUE(exists(afn(2, 3)));   // not updated
  EXPECT_TRUE(exists(afn(3, 3)));   // a text file
  EXPECT_EQ(units.LFVORD, 3);
}

TEST_F(ClosingDataFiles, TheSubintervalStartVersionGoesUnlessAccuracyIsAutomatic) {
  version(1, 8, "k");
  version(4, 8, "d");  // the extra-data row takes part: a text file is read
  units.LFVORD = 8;
  ps.autoacc = true;
  ZVCDF("c", numfl, units, ps, err);
  EXPECT_TRUE(exists(afn(1, 8)));
  ps.autoacc = false;
  ZVCDF("c", numfl, units, ps, err);
  ASSERT_TRUE(err.blank());
  EXPECT_FALSE(exists(afn(1, 8)));
  EXPECT_FALSE(exists(afn(4, 8)));
  // A closed version 1 is marked "k".
  bool ok = false;
  make_ha(afn(2, 1));
  OPFLPN(units.RDUN, afn(2, 1), "old", "header", ok, err);
  units.LFNORD = 2;
  units.LFVORD = 1;
  ZVCDF("e", numfl, units, ps, err);  // without automatic accuracy: closes only
  EXPECT_EQ(afs(2, 1), "k");
  EXPECT_TRUE(err.blank());
}

TEST_F(ClosingDataFiles, ARedoneLastSubintervalCutsTheFinalVersionBack) {
  final_with_transfer(1);
  const auto before = heads(afn(1, 2));
  ASSERT_GT(before.size(), 3u);
  EXPECT_EQ(before[3], "XXCR");
  version(1, 8, "d");
  version(4, 8, "d");
  JVINC5::AFN(4, 2).blank_out();  // no updated extra data
  ps.autoacc = true;
  ps.subint = 3;
  ps.nsubint = 3;
  ps.accepted = false;
  ZVCDF("e", numfl, units, ps, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(heads(afn(1, 2)), (std::vector<std::string>{"TRN1", "    ", "data"}));
  EXPECT_TRUE(printed("[ZVCDF. Repositioned final updated file number 1 after XXCR.]"));
  EXPECT_EQ(out.find("Repositioned"), out.rfind("Repositioned"));
  EXPECT_TRUE(exists(afn(1, 8)));
  // Subinterval 1 accepted removes nothing; subinterval 2 accepted its start (8).
  ps.subint = 1;
  ps.accepted = true;
  ZVCDF("e", numfl, units, ps, err);
  EXPECT_TRUE(exists(afn(1, 8)));
  ps.subint = 2;
  ZVCDF("e", numfl, units, ps, err);
  EXPECT_FALSE(exists(afn(1, 8)));
  EXPECT_TRUE(err.blank());
}

TEST_F(ClosingDataFiles, AnUnknownPhaseIsAnInternalError) {
  ZVCDF("x", numfl, units, ps, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected PHASE");
  EXPECT_TRUE(printed("A fatal error has occurred"));
}

TEST_F(ClosingDataFiles, TheFatalExitKeepsFinalVersionsAndDeletesIntermediateOnes) {
  version(1, 2, "w");
  bool ok = false;
  OPFLPN(units.WRUN, afn(1, 2), "wro", "unformatted", ok, err);
  ASSERT_TRUE(ok);
  units.LFNOWR = 1;
  units.LFVOWR = 2;
  version(1, 3, "d");  // holds data: deleted
  version(2, 1, "d");  // a new file made at set-up: kept
  version(1, 4, "n");  // never written: left alone
  // Version 8 of a file whose data are not updated is its original file.
  version(2, 8, "r");
  OPFLPN(units.RDUN, afn(2, 8), "old", "header", ok, err);
  units.LFNORD = 2;
  units.LFVORD = 8;
  err = "E-Something failed";
  ExitState xs;
  ZVCDFE(numfl, units, xs, err);
  EXPECT_EQ(err.trimmed(), "E-Something failed");
  EXPECT_TRUE(exists(afn(1, 2)));
  EXPECT_FALSE(exists(afn(1, 3)));
  EXPECT_TRUE(exists(afn(2, 1)));
  EXPECT_TRUE(exists(afn(1, 4)));
  EXPECT_TRUE(exists(afn(2, 8)));
  EXPECT_TRUE(printed("%%Information. Retained (possibly incomplete) file"));
  EXPECT_TRUE(printed(afn(1, 2)));
  EXPECT_TRUE(printed(afn(2, 1)));
  EXPECT_FALSE(printed("A fatal error has occurred"));
}

// A new file the model's writes were filling when the run failed (its
// REPORT file, say) may be cut short: it is kept and named so with
// extrapolation as without (with extrapolation it had been kept silently).
TEST_F(ClosingDataFiles, TheFatalExitNamesANewFileTheWriteUnitWasFillingWithOrWithoutExtrapolation) {
  for (const bool extrapolating : {false, true}) {
    SCOPED_TRACE(extrapolating ? "with extrapolation" : "without extrapolation");
    err.blank_out();
    out.clear();
    version(2, 1, "w");
    bool ok = false;
    OPFLPN(units.WRUN, afn(2, 1), "wro", "unformatted", ok, err);
    ASSERT_TRUE(ok);
    units.LFNOWR = 2;
    units.LFVOWR = 1;
    err = "E-Run interrupted";
    ExitState xs;
    xs.extrapolating = extrapolating;
    ZVCDFE(numfl, units, xs, err);
    EXPECT_EQ(err.trimmed(), "E-Run interrupted");
    EXPECT_TRUE(exists(afn(2, 1)));
    EXPECT_FALSE(unitio::connected(units.WRUN));
    EXPECT_EQ(units.LFNOWR, 0);
    EXPECT_TRUE(printed("%%Information. Retained (possibly incomplete) file")) << out;
    EXPECT_TRUE(printed(afn(2, 1))) << out;
  }
}

// A new file the write unit left for another (closed, "k") when the run
// failed may lack the writes still to come: it is kept and named, with or
// without extrapolation (it had been left cut short without a word); an
// original file closed so is not the run's output, and is not named.
TEST_F(ClosingDataFiles, TheFatalExitNamesANewFileTheWriteUnitLeftForAnother) {
  JVINC5::FLTYP(2).assign("new");
  for (const bool extrapolating : {false, true}) {
    SCOPED_TRACE(extrapolating ? "with extrapolation" : "without extrapolation");
    err.blank_out();
    version(2, 1, "k");
    version(1, 1, "k");
    const std::string original = slurp(dir + "/" + afn(1, 1));
    out.clear();
    err = "E-File too large";
    ExitState xs;
    xs.extrapolating = extrapolating;
    ZVCDFE(numfl, units, xs, err);
    EXPECT_EQ(err.trimmed(), "E-File too large");
    EXPECT_TRUE(exists(afn(2, 1)));
    EXPECT_TRUE(printed("%%Information. Retained (possibly incomplete) file")) << out;
    EXPECT_TRUE(printed(afn(2, 1))) << out;
    EXPECT_FALSE(printed(afn(1, 1))) << out;
    EXPECT_EQ(slurp(dir + "/" + afn(1, 1)), original);
  }
}

// A single solution's update switches the write unit between the final
// version and other files: a final version closed so when the run fails
// may be cut short as well as one still open, and is kept with the same
// word, not silently; with extrapolation too, where a closed final version
// is one the update after extrapolation finished, perhaps for a last
// subinterval that automatic accuracy then rejected.
TEST_F(ClosingDataFiles, TheFatalExitNamesAFinalVersionTheUnitLeft) {
  for (const int c : {0, 1, 2, 3}) {
    const bool prepared = c >= 2, extrapolating = c % 2 == 1;
    SCOPED_TRACE(std::string(prepared ? "prepared, " : "switched, ") +
                 (extrapolating ? "with extrapolation" : "without extrapolation"));
    err.blank_out();
    out.clear();
    if (prepared) {
      // Claimed empty, then given its creation record by the update's
      // preparation, which leaves its state.
      version(1, 2, "n");
      units.CLAIMS = {claim(1, 2)};
      std::ofstream(dir + "/" + afn(1, 2), std::ios::app | std::ios::binary) << "creation";
    } else {
      version(1, 2, "k");
    }
    err = "E-Something failed";
    ExitState xs;
    xs.extrapolating = extrapolating;
    ZVCDFE(numfl, units, xs, err);
    EXPECT_EQ(err.trimmed(), "E-Something failed");
    EXPECT_TRUE(exists(afn(1, 2)));
    // (With extrapolation too: the update after it writes the final version
    // at the end of each last subinterval, which automatic accuracy may
    // reject. It was kept silently.)
    EXPECT_TRUE(printed("%%Information. Retained (possibly incomplete) file")) << out;
    EXPECT_TRUE(printed(afn(1, 2))) << out;
  }
}

// The final versions the binder created empty to prove their names: those
// nothing wrote go, whether the run fails or ends normally; a written one,
// one that grew since its claim and a file of the name that the run did
// not create stay.
TEST_F(ClosingDataFiles, ClaimedFinalVersionsNothingWroteAreRemoved) {
  for (const bool fatal : {true, false}) {
    SCOPED_TRACE(fatal ? "fatal-error exit" : "normal end");
    err.blank_out();
    version(1, 2, "n");  // claimed, never written
    version(2, 2, "k");  // claimed, written and closed
    version(3, 2, "n");  // not claimed: not this run's file
    version(4, 2, "n");  // claimed, then grown by a writer
    units.CLAIMS = {claim(1, 2), claim(2, 2), {4, 0}};
    out.clear();
    if (fatal) {
      err = "E-Something failed";
      ZVCDFE(numfl, units, ExitState{}, err);
      EXPECT_EQ(err.trimmed(), "E-Something failed");
    } else {
      remove_unwritten_updates(units);
      EXPECT_TRUE(err.blank());
    }
    EXPECT_FALSE(exists(afn(1, 2)));
    EXPECT_TRUE(exists(afn(2, 2)));
    EXPECT_TRUE(exists(afn(3, 2)));
    EXPECT_TRUE(exists(afn(4, 2)));
    EXPECT_TRUE(units.CLAIMS.empty());
    EXPECT_FALSE(printed(afn(1, 2)));
  }
}

// With extrapolation the final version may still be unwritten when the
// run fails: it goes as well.
TEST_F(ClosingDataFiles, WithExtrapolationAClaimedUnwrittenFinalVersionGoes) {
  ExitState xs;
  xs.extrapolating = true;
  version(1, 2, "n");
  units.CLAIMS = {claim(1, 2)};
  err = "E-Stopped";
  ZVCDFE(numfl, units, xs, err);
  EXPECT_EQ(err.trimmed(), "E-Stopped");
  EXPECT_FALSE(exists(afn(1, 2)));
}

// A new file the binder created with only its creation information goes
// on the fatal-error exit when none of the model's writes reached it (with
// extrapolation or without), named; one that grew since its claim is the
// run's output and stays (announced without extrapolation), as does a new
// file the binder did not claim.
TEST_F(ClosingDataFiles, ANewFileNoWriteReachedIsDeletedOnTheFatalExit) {
  for (const bool extrapolating : {false, true}) {
    SCOPED_TRACE(extrapolating ? "with extrapolation" : "without extrapolation");
    err.blank_out();
    version(1, 1, "d");  // claimed, as the binder left it
    version(2, 1, "d");  // claimed, written since
    version(3, 1, "d");  // not claimed
    units.CLAIMS = {claim(1, 1), claim(2, 1)};
    {
      std::ofstream(dir + "/" + afn(2, 1), std::ios::app | std::ios::binary) << "more";
    }
    ExitState xs;
    xs.extrapolating = extrapolating;
    out.clear();
    err = "E-Too many shock values";
    ZVCDFE(numfl, units, xs, err);
    EXPECT_EQ(err.trimmed(), "E-Too many shock values");
    EXPECT_FALSE(exists(afn(1, 1)));
    EXPECT_TRUE(printed("(Deleted new data file holding no data,")) << out;
    EXPECT_TRUE(printed(afn(1, 1) + "'.)")) << out;
    EXPECT_EQ(afs(1, 1), "n");
    EXPECT_TRUE(exists(afn(2, 1)));
    EXPECT_TRUE(exists(afn(3, 1)));
    // (Named with extrapolation too: a new file is no solution's version.)
    EXPECT_TRUE(printed("%%Information. Retained (possibly incomplete) file")) << out;
    EXPECT_FALSE(printed("A fatal error has occurred"));
  }
}

// A second run of the same job in the same folder replaces the files the
// first claimed with its own, of the same size: when the first then fails,
// or ends, those files are not its to remove, and they stay.
TEST_F(ClosingDataFiles, ClaimedFilesAnotherRunReplacedStay) {
  for (const bool fatal : {true, false}) {
    SCOPED_TRACE(fatal ? "fatal-error exit" : "normal end");
    err.blank_out();
    version(1, 1, "d");  // a new file, as the binder left it
    version(2, 2, "n");  // a final version created empty
    units.CLAIMS = {claim(1, 1), claim(2, 2)};
    replaced_by_another_run(1, 1);
    replaced_by_another_run(2, 2);
    out.clear();
    if (fatal) {
      err = "E-Insufficient memory";
      ZVCDFE(numfl, units, ExitState{}, err);
      EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
      EXPECT_FALSE(printed("(Deleted new data file holding no data,")) << out;
    } else {
      remove_unwritten_updates(units);
    }
    EXPECT_TRUE(exists(afn(1, 1)));
    EXPECT_TRUE(exists(afn(2, 2)));
  }
}

// The intermediate versions the binder proved free are the run's scratch:
// on the fatal-error exit every one that exists goes, whatever its state
// (a subinterval's end version is "k" once written) and also with
// extrapolation; a file under an intermediate name that the run did not
// claim, one it claimed that another run of the job has made since (the
// shared roots; here made without this process's file layer), and an
// original standing in for versions 8 and 9, stay.
TEST_F(ClosingDataFiles, TheFatalExitRemovesEveryClaimedIntermediateVersion) {
  for (const bool extrapolating : {false, true}) {
    SCOPED_TRACE(extrapolating ? "with extrapolation" : "without extrapolation");
    err.blank_out();
    version(1, 8, "k");  // claimed, written by subinterval 1 and closed
    version(1, 5, "d");  // claimed, holds data
    version(1, 3, "d");  // claimed step version
    JVINC5::AFS(1, 6).assign("n");  // claimed, no file now
    version(4, 9, "n");  // claimed for the extra-data row, made anew since
    version(1, 9, "k");  // not claimed: not this run's file
    testsupport::spit(afn(1, 7), "another run's version");  // claimed, made by another run
    // PARAM is read, not updated: its original stands for version 8.
    JVINC5::AFN(2, 8).assign(afn(2, 1));
    version(2, 8, "k");
    units.CLAIMS = {{1, 0, 3}, {1, 0, 5}, {1, 0, 6}, {1, 0, 7}, {1, 0, 8}, {4, 0, 9}};
    ExitState xs;
    xs.EXTIF = true;
    xs.extrapolating = extrapolating;
    err = "E-HEADER NOT FOUND";
    ZVCDFE(numfl, units, xs, err);
    EXPECT_EQ(err.trimmed(), "E-HEADER NOT FOUND");
    for (const int32_t v : {3, 5, 6, 8}) EXPECT_FALSE(exists(afn(1, v))) << v;
    EXPECT_EQ(slurp(afn(1, 7)), "another run's version");
    EXPECT_FALSE(exists(afn(4, 9)));
    EXPECT_TRUE(exists(afn(1, 9)));
    EXPECT_TRUE(exists(afn(2, 1)));
    EXPECT_TRUE(units.CLAIMS.empty());
    EXPECT_FALSE(printed("A fatal error has occurred"));
  }
}

// At the normal end the intermediate versions are the phases' to remove
// (debug option 6 keeps them on purpose): only unwritten final versions go.
TEST_F(ClosingDataFiles, TheNormalEndLeavesIntermediateVersionsAlone) {
  version(1, 8, "k");
  units.CLAIMS = {{1, 0, 8}};
  remove_unwritten_updates(units);
  EXPECT_TRUE(exists(afn(1, 8)));
  EXPECT_TRUE(units.CLAIMS.empty());
}

TEST_F(ClosingDataFiles, WithoutAFatalErrorTheExitStillClosesAndFails) {
  version(1, 8, "r");
  bool ok = false;
  OPFLPN(units.RDUN, afn(1, 8), "old", "header", ok, err);
  units.LFNORD = 1;
  units.LFVORD = 8;
  ExitState xs;
  ZVCDFE(numfl, units, xs, err);
  EXPECT_EQ(err.trimmed(), "E-Expect fatal error");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  EXPECT_FALSE(exists(afn(1, 8)));  // an updated file's version 8
}

TEST_F(ClosingDataFiles, InconsistentStatesAreReportedAndTheClosingGoesOn) {
  units.LFNORD = 1;  // said to be open, but its state is not "r"
  units.LFVORD = 1;
  version(4, 3, "d");  // the extra-data row holds data without EXTIF
  version(1, 6, "d");
  err = "E-Stopped";
  ExitState xs;
  ZVCDFE(numfl, units, xs, err);
  EXPECT_EQ(err.trimmed(), "E-Stopped");
  EXPECT_TRUE(printed("ROUTINE: ZVCDFE)"));
  EXPECT_TRUE(exists(afn(4, 3)));   // left alone
  EXPECT_FALSE(exists(afn(1, 6)));  // still deleted after the reports
}

TEST_F(ClosingDataFiles, WithExtrapolationTheDataUnitsStayAndFinalVersionsOpenGo) {
  ExitState xs;
  xs.extrapolating = true;
  xs.XUN[3] = unit();
  version(1, 2, "w");
  bool ok = false;
  OPFLPN(xs.XUN[3], afn(1, 2), "wro", "unformatted", ok, err);
  ASSERT_TRUE(ok);
  version(2, 3, "d");  // a step version is not looked at
  version(1, 5, "r");
  OPFLPN(units.RDUN, afn(1, 5), "old", "header", ok, err);
  units.LFNORD = 1;
  units.LFVORD = 5;
  err = "E-Stopped";
  ZVCDFE(numfl, units, xs, err);
  EXPECT_EQ(err.trimmed(), "E-Stopped");
  EXPECT_FALSE(exists(afn(1, 2)));
  EXPECT_TRUE(exists(afn(2, 3)));
  EXPECT_EQ(units.LFNORD, 1);
  EXPECT_EQ(records::rewind(units.RDUN), 0);  // still open
}

}  // namespace
}  // namespace qm::datatest
