// The EXS and INF scratch files: their names from the Command file's name,
// exclusive creation that passes over existing files, the end of the pass
// with and without actions, after errors, and a failed end record.
#include "extras/scratch_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extras_fixture.hpp"
#include "files/record_layout.hpp"
#include "support/record_reads.hpp"

namespace qm::extrastest {
namespace {

// Holds the two unit numbers and open flags that pass from ZVPEBG, which opens the files, to
// ZVPEND, which ends the pass.
class ScratchFilesTest : public ExtrasTest {
protected:
  // The INF unit number is obtained here and also put in ZPXCOM before ZVPEBG runs, whereas the
  // EXS unit number comes back from ZVPEBG itself.
  void open() {
    KQUNIT("new", infun, err);
    ZPXCOM::INFUN = infun;
    ZVPEBG(exsun, exsopn, infun, infopn, err);
  }
  std::string exs_name() const { return unitio::name_of(exsun); }
  std::string inf_name() const { return unitio::name_of(infun); }
  int32_t exsun = 0;
  bool exsopn = false;
  bool infopn = false;
};

TEST_F(ScratchFilesTest, NamesFollowTheCommandFile) {
  std::filesystem::create_directory(dir.path() + "/sub");
  struct Case {
    const char* cmdfil;
    const char* exs;
    const char* inf;
  };
  // An ending .cmf in either case is replaced and the directory and stem are kept. Another ending,
  // nothing before the .cmf, or a .cmf that is not last gives the numbered name kqxx1 instead.
  const std::vector<Case> cases = {
      {"model.cmf", "model.exs", "model.inx"},   {"MODEL.CMF", "MODEL.exs", "MODEL.inx"},
      {"sub/m.CmF", "sub/m.exs", "sub/m.inx"},   {"run.txt", "kqxx1.exs", "kqxx1.inx"},
      {".cmf", "kqxx1.exs", "kqxx1.inx"},        {"a", "kqxx1.exs", "kqxx1.inx"},
      {"model.cmf.bak", "kqxx1.exs", "kqxx1.inx"},
  };
  for (const Case& c : cases) {
    KQBAS1::CMDFIL = c.cmdfil;
    exsopn = infopn = false;
    open();
    ASSERT_FALSE(isfatal(err)) << c.cmdfil << " " << err.trimmed();
    EXPECT_TRUE(exsopn);
    EXPECT_TRUE(infopn);
    EXPECT_TRUE(ZPXCOM::SEMCHK);
    EXPECT_TRUE(ZPXCOM::PASSOK);
    EXPECT_EQ(exs_name(), c.exs) << c.cmdfil;
    EXPECT_EQ(inf_name(), c.inf) << c.cmdfil;
    // The name is asked for while the unit is connected, because it is needed for the check on
    // disk after the close.
    const std::string exs = exs_name();
    // The end of the pass removes the INF file but leaves the EXS file open for the caller, which
    // closes and deletes it below.
    ZVPEND(exsun, 0, infun, infopn, err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_FALSE(infopn);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + c.inf)) << c.cmdfil;
    // The main program's close of the EXS file at its end.
    unitio::close(exsun, true);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + exs));
    KQUNIT("end", exsun, err);
  }
  EXPECT_TRUE(screen.out.empty()) << screen.out;
}

// The two files are numbered separately: a kqxx1.exs already present moves the EXS file on to
// kqxx2, while the INF file still gets kqxx1.
TEST_F(ScratchFilesTest, ExistingFilesArePassedOverUntouched) {
  dir.write("kqxx1.exs", "somebody's");
  KQBAS1::CMDFIL = "run.txt";
  open();
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(exs_name(), "kqxx2.exs");
  EXPECT_EQ(inf_name(), "kqxx1.inx");
  ZVPEND(exsun, 0, infun, infopn, err);
  unitio::close(exsun, true);
  KQUNIT("end", exsun, err);
  EXPECT_EQ(dir.read("kqxx1.exs"), "somebody's");

  // The length is given because the text holds a zero byte, at which a plain C string would end
  // after "keep".
  const std::string mine = std::string("keep\0me\n", 8);
  dir.write("model.inx", mine);
  // A model.inx already present sends the INF file to the numbered names, though the EXS file can
  // still have model.exs.
  KQBAS1::CMDFIL = "model.cmf";
  open();
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(exs_name(), "model.exs");
  EXPECT_EQ(inf_name(), "kqxx1.inx");
  ZVPEND(exsun, 0, infun, infopn, err);
  EXPECT_EQ(dir.read("model.inx"), mine);
  EXPECT_FALSE(dir.has("kqxx1.inx"));
}

TEST_F(ScratchFilesTest, WithoutActionsNoEndRecordAndNoRewind) {
  open();
  ASSERT_FALSE(isfatal(err));
  // With an action count of 0 the position must be the same after ZVPEND, which shows that the
  // file was neither written to nor rewound.
  const int64_t at = unitio::tell(exsun);
  ZVPEND(exsun, 0, infun, infopn, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(unitio::tell(exsun), at);
  unitio::flush(exsun);
  EXPECT_EQ(dir.read("model.exs"), std::string(1, '\xFD')) << "no record";
}

TEST_F(ScratchFilesTest, WithActionsTheEndRecordIsLastAndTheFileRewound) {
  open();
  ASSERT_FALSE(isfatal(err));
  ASSERT_EQ(records::write(exsun, "    st", 6), 0);
  ASSERT_EQ(records::write(exsun, "abcd", 4), 0);
  ZVPEND(exsun, 1, infun, infopn, err);
  ASSERT_FALSE(isfatal(err));
  // The records are read from the current position onwards, so finding "    st" first proves the
  // rewind and finding "    dn" last proves where the end record went.
  EXPECT_EQ(testsupport::remaining_records(exsun),
            (std::vector<std::string>{"    st", "abcd", "    dn"}));
  EXPECT_FALSE(dir.has("model.inx"));
}

TEST_F(ScratchFilesTest, ErrorsInStatementsStopTheRun) {
  open();
  ASSERT_FALSE(isfatal(err));
  // The failed pass outweighs the action count of 1: ZVPEND returns an error and writes no end
  // record, yet still removes the INF file.
  ZPXCOM::PASSOK = false;
  ZVPEND(exsun, 1, infun, infopn, err);
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)");
  const std::vector<std::string> lines = screen.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  %% Stopping because errors have been found in");
  EXPECT_EQ(lines[2], R"(   the "extra" ZEPLA-like statements on the Command file.)");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEND)"));
  EXPECT_FALSE(dir.has("model.inx"));
  unitio::flush(exsun);
  EXPECT_EQ(dir.read("model.exs"), std::string(1, '\xFD')) << "no end record";
}

TEST_F(ScratchFilesTest, FailedEndRecordIsAWriteError) {
  open();
  ASSERT_FALSE(isfatal(err));
  // With its unit closed beforehand, the end record cannot be written. The action count must be
  // above 0 here, since with 0 no record would be tried.
  unitio::close(exsun, true);
  ZVPEND(exsun, 1, infun, infopn, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("ERROR during write to unit number")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEND)"));
}

TEST_F(ScratchFilesTest, EXSFileThatCannotBeMadeStopsBeforeTheINFFile) {
  // The directory does not exist, so creating the EXS file fails and ZVPEBG returns at once. The
  // INF unit has its number from open() but is never connected.
  KQBAS1::CMDFIL = "nodir/model.cmf";
  open();
  EXPECT_EQ(err.trimmed(), "E-Unable to open EXS file");
  EXPECT_FALSE(exsopn);
  EXPECT_FALSE(infopn);
  EXPECT_FALSE(unitio::connected(infun));
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE")) << screen.out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVPEBG)"));
}

}  // namespace
}  // namespace qm::extrastest
