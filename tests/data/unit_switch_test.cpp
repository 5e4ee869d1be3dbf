// Switching a data unit between files, the Display-file name check and
// arrays read back from direct-access work files.
#include <gtest/gtest.h>

#include <vector>

#include "data/data_units.hpp"
#include "data/display_name_check.hpp"
#include "data/work_file_arrays.hpp"
#include "data_fixture.hpp"
#include "files/direct_files.hpp"
#include "files/ha_real_write.hpp"
#include "files/unit_io.hpp"
#include "runctl/close_sequential.hpp"

using namespace qm;
using namespace qm::datatest;

namespace {

// Moves a unit from one file to another through ZVCOFL and follows the change in three places: the
// connection itself, the file and version numbers kept in `du`, and the status letters in
// JVINC5::AFS. The fixture models six logical files, the sixth a new text file, and takes separate
// units for reading and writing. The last two tests leave the switch aside: one sets up a table of
// file names for ZVNTDS, the other writes an array with WR7RM and reads it back with R7RDC.
class UnitSwitch : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    model_files({{"F1"}, {"F2"}, {"F3"}, {"F4"}, {"F5"}, {"OUT", "new", "t"}});
    du.RDUN = unit();
    du.WRUN = unit();
  }
  void open_read(int32_t file, int32_t version, const std::string& name) {
    ZVCOFL(name, du.RDUN, du.LFNORD, du.LFVORD, " ", "r", "h", file, version, JVINC5::MMNFL,
           JVINC5::AFS, 0, err);
  }
  DataUnits du;
};

}  // namespace

TEST_F(UnitSwitch, TheClosedFileIsMarkedInTheVersionItWasOpenIn) {
  make_ha("three.har");
  make_ha("five.ud5");
  open_read(3, 1, "three.har");
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(afs(3, 1), "r");
  // The second open reuses the unit with both numbers changed. The old file must be marked from
  // the pair held in `du` (3, 1) before that pair becomes (5, 5); mixing old file and new version
  // would mark (3, 5), which is why that entry is checked to be still blank.
  open_read(5, 5, "five.ud5");
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(afs(3, 1), "k");
  EXPECT_EQ(afs(3, 5), " ");
  EXPECT_EQ(afs(5, 5), "r");
  EXPECT_EQ(du.LFNORD, 5);
  EXPECT_EQ(du.LFVORD, 5);
}

TEST_F(UnitSwitch, WritesToATextFileAppend) {
  spit("out.txt", "first\n");
  make_ha("between.har");
  for (const char* line : {"second", "third"}) {
    ZVCOFL("out.txt", du.WRUN, du.LFNOWR, du.LFVOWR, "t", "w", "t", 6, 1, JVINC5::MMNFL,
           JVINC5::AFS, 81, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    ASSERT_EQ(unitio::write_line(du.WRUN, line), 0);
    // Another file read in between on the other unit.
    open_read(1, 1, "between.har");
    ASSERT_TRUE(err.blank()) << err.trimmed();
    CLSEQ(du.WRUN, "keep", err);
    // CLSEQ is given the unit but not LFNOWR, so the number is zeroed here to say that the unit
    // holds no file. The status letter is not touched by this close, hence the "w" expected after
    // the loop.
    du.LFNOWR = 0;
  }
  EXPECT_EQ(slurp("out.txt"), "first\nsecond\nthird\n");
  EXPECT_EQ(afs(6, 1), "w");
}

TEST_F(UnitSwitch, RefusalsOfTheSwitch) {
  make_ha("three.har");
  open_read(3, 1, "three.har");
  ASSERT_TRUE(err.blank());
  // A use other than "r" and "w" closes nothing.
  ZVCOFL("x.har", du.RDUN, du.LFNORD, du.LFVORD, "h", "x", "h", 2, 1, JVINC5::MMNFL, JVINC5::AFS,
         0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected type");
  EXPECT_TRUE(unitio::connected(du.RDUN));
  EXPECT_EQ(du.LFNORD, 3);
  EXPECT_EQ(afs(3, 1), "r");
  err.blank_out();
  ZVCOFL("x.har", du.RDUN, du.LFNORD, du.LFVORD, "h", "r", "g", 2, 1, JVINC5::MMNFL, JVINC5::AFS,
         0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected form");
  EXPECT_EQ(du.LFNORD, 3);
  // A record length that comes back different.
  spit("short.txt", "x\n");
  err.blank_out();
  ZVCOFL("short.txt", du.WRUN, du.LFNOWR, du.LFVOWR, " ", "w", "t", 6, 1, JVINC5::MMNFL,
         JVINC5::AFS, 50, err);
  EXPECT_EQ(err.trimmed(), "E-ACREC differs from RECL");
  // A file that is not there.
  err.blank_out();
  // The file held is closed before the new one is tried, so a failed open does not bring it back:
  // file 3 ends as "k" and LFNORD as 0, with nothing on the unit.
  open_read(2, 1, "missing.har");
  EXPECT_EQ(err.trimmed(), "E-New file not opened");
  EXPECT_EQ(afs(3, 1), "k");
  EXPECT_EQ(du.LFNORD, 0);
}

TEST_F(UnitSwitch, TheDisplayFileMustNotBeADataFile) {
  using namespace JVINC5;
  // AFN is indexed by file and version. Row 7 lies past the six modelled files and has no logical
  // name, so its messages below name none.
  AFN(1, 1).assign("in.har");
  AFN(6, 1).assign("out.txt");
  AFN(2, 2).assign("upd.har");
  AFN(2, 5).assign("upd.ud5");
  AFN(7, 2).assign("term.har");
  AFN(7, 6).assign("KQXXX.ud6");
  struct Case {
    const char* display;
    const char* code;
    const char* message;
  };
  // A clash needs the whole name, so "upd.ha" passes beside "upd.har", but case is ignored on
  // either side: "IN.HAR" matches "in.har" and "kqxxx.ud6" matches "KQXXX.ud6". The wording
  // follows the entry that matched: version 1 gives "original" for F1 but "output" for OUT, which
  // was modelled as new.
  const Case cases[] = {
      {"other.dsp", "", ""},
      {"upd.ha", "", ""},
      {"upd.har", "E-Display file is same as for another file",
       "  %% The name of the updated file with logical name 'F2'"},
      {"IN.HAR", "E-Display file is same as for another file",
       "  %% The name of the original file with logical name 'F1'"},
      {"out.txt", "E-Display file is same as for another file",
       "  %% The name of the output file with logical name 'OUT'"},
      {"upd.ud5", "E-Display file is same as for another file",
       "  %% The name of the intermediate file with logical name 'F2'"},
      {"term.har", "E-Display file is same as for another file",
       "  %% The name of the updated terminal or formula initial file"},
      {"kqxxx.ud6", "E-Display file is same as for another file",
       "  %% The name of the intermediate extra file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    out.clear();
    err.blank_out();
    const Text<512> name = c.display;
    ZVNTDS(MMNFL, numfl, AFN, FLLNAM, FLTYP, 9, name, name.len_trim(), err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.message)) << out;
    if (*c.code) {
      EXPECT_TRUE(printed("  You must change one of these names and rerun this.")) << out;
    }
  }
  // No Display file: nothing is checked.
  err.blank_out();
  ZVNTDS(MMNFL, numfl, AFN, FLLNAM, FLTYP, 0, Text<512>("upd.har"), 7, err);
  EXPECT_TRUE(err.blank());
  // Version 1 of a pseudo-row is a fault of the program.
  AFN(7, 1).assign("p.har");
  ZVNTDS(MMNFL, numfl, AFN, FLLNAM, FLTYP, 9, Text<512>("p.har"), 5, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected FSNO");
}

TEST_F(UnitSwitch, WorkFileArraysMustHaveTheExpectedSizes) {
  const int32_t u = unit();
  bool ok = false;
  OPDIR(u, "work.dwk", "new", "unformatted", 0, 0, 200 - 5, ok, err);
  ASSERT_TRUE(ok);
  const Dims7 n{3, 4, 1, 1, 1, 1, 1};
  const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> m(12);
  // Each value tells its own position, first index fastest: 0.5 is element (1,1), 2.5 is (3,1) and
  // 11.5 is (3,4). None equals the -1 that fills the receiving array.
  for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(i) + 0.5f;
  WR7RM(u, "dir", " ", 3, n, m.data(), ones, n, 200, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();

  std::vector<float> a(30, -1.0f);
  const Dims7 d{5, 6, 1, 1, 1, 1, 1};
  // The 3 by 4 block is placed with its first element at (2,1) of a 5 by 6 array. Element (3,4)
  // therefore lands at (4,4), which is a[5 * 3 + 3], and a[0] keeps its -1.
  R7RDC(u, 3, d, a.data(), {2, 1, 1, 1, 1, 1, 1}, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(a[1], 0.5f);
  EXPECT_EQ(a[3], 2.5f);
  EXPECT_EQ(a[5 * 3 + 3], 11.5f);
  EXPECT_EQ(a[0], -1.0f);

  // A 3 by 5 block would fit in the 5 by 6 array, so the refusal can come just from the sizes
  // stored in the file, 3 by 4.
  R7RDC(u, 3, d, a.data(), ones, {3, 5, 1, 1, 1, 1, 1}, err);
  EXPECT_EQ(err.trimmed(), "E-Sizes not as expected");
  EXPECT_TRUE(printed("R7RDC")) << out;

  err.blank_out();
  // Here the expected sizes agree with the file, but four columns do not fit in three.
  R7RDC(u, 3, {3, 3, 1, 1, 1, 1, 1}, a.data(), ones, n, err);
  EXPECT_EQ(err.trimmed(), "E-Not enough room in array");
  unitio::close(u);
}
