// The subset and transfer actions of the extra statements (ZVDEAC), over
// EXS records the tests write themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/extra_actions.hpp"
#include "data_fixture.hpp"
#include "files/record_layout.hpp"

namespace qm::datatest {
namespace {

// Gives ZVDEAC three sets, a subset map table and a record file on exs that the tests fill before
// run(). number starts at -7, so a test can tell whether the action stored a subset number.
class ExtraActions : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    exs = unit();
    ASSERT_EQ(records::open(exs, dir + "/run.exs", unitio::Access::create), 0);
    using namespace JVINC5;
    SSZ.allocate({Dim(3)});
    SSZ(1) = 4;
    SSZ(2) = 2;
    SSZ(3) = 3;
    NUMST = 3;
    SSMPST.allocate({Dim(3)});
    SSMPST.fill(1);
    // Subset 2 has its map from position 5 of a table of DSSMP = 6 entries, which leaves room for
    // two elements only.
    SSMPST(2) = 5;
    JVINC6::DSSMP = 6;
    JVINC6::SSMP.allocate({Dim(6)});
  }
  void TearDown() override {
    records::close(exs);
    DataFilesTest::TearDown();
  }
  // The short subset record.
  void short_record(int32_t ssno, char type, int32_t small, char code) {
    // The layout is packed: four blanks, ssno at offset 4, the type at 8, small at 9 and the code
    // at 13, 14 bytes in all. The integer at offset 9 is unaligned, so it is copied bytewise.
    unsigned char r[14];
    std::memcpy(r, "    ", 4);
    std::memcpy(r + 4, &ssno, 4);
    r[8] = static_cast<unsigned char>(type);
    std::memcpy(r + 9, &small, 4);
    r[13] = static_cast<unsigned char>(code);
    records::write(exs, r, 14);
  }
  void run(const char* actp) {
    // The unit stands after the last record written, so it must go back to the start before the
    // action reads. This also lets a second run meet the same records again.
    records::rewind(exs);
    ZVDEAC(exs, actp, t, lastact, number, err);
  }
  int32_t exs = 0;
  ExtraActionTables t;
  Text<2> lastact;
  int32_t number = -7;
};

TEST_F(ExtraActions, LowMemoryStopsBeforeAnythingIsRead) {
  t.LOWMEM = true;
  ZVDEAC(-1, "ss", t, lastact, number, err);  // no unit at all: nothing is read
  EXPECT_EQ(err.trimmed(), "E-Cannot work when LOWMEM is true");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  EXPECT_TRUE(printed("ROUTINE: ZVDEAC)"));
  EXPECT_EQ(number, -7);
}

TEST_F(ExtraActions, ACodeCGoesToTheComplementWhateverItsType) {
  short_record(2, 'x', 2, 'C');
  // The complement's record: set 1 less set 3 through no map, and names.
  int32_t b = 1, a = 3, n = 0;
  char rec[16 + 24];
  std::memcpy(rec, "    ", 4);
  std::memcpy(rec + 4, &b, 4);
  std::memcpy(rec + 8, &a, 4);
  std::memcpy(rec + 12, &n, 4);
  std::memcpy(rec + 16, "NEWSET      OLDSET      ", 24);
  records::write(exs, rec, sizeof rec);
  run("ss");
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(number, 2);
  EXPECT_EQ(lastact.trimmed(), "ss");
  int64_t len = 0;
  EXPECT_EQ(records::next_length(exs, len), -1);  // both records read
}

TEST_F(ExtraActions, AMapByNamesThatDoesNotFitIsRefused) {
  short_record(2, 'n', 1, ' ');  // 4 elements from position 5: needs 8 of 6
  run("ss");
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("DSSMP"));
  EXPECT_TRUE(printed("ROUTINE: ZVDEAC)"));
  EXPECT_EQ(number, 2);
}

TEST_F(ExtraActions, UnknownTypesAndActionsAreInternalErrors) {
  short_record(1, 'q', 1, ' ');
  run("ss");
  EXPECT_EQ(err.trimmed(), "E-Unexpected SETTP");
  // Cleared so that the next assertion sees the error of the second run, not the one left by the
  // first.
  err.blank_out();
  run("zz");
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTP");
  // The action code is kept in lastact even when the action is refused.
  EXPECT_EQ(lastact.trimmed(), "zz");
}

TEST_F(ExtraActions, ATransferGoesToTheTransferRoutineAndKeepsTheNumber) {
  char rec[16];
  // Source file number 0 is what ZVTRHD refuses; its error then passes up through ZVDEAC, so both
  // routines appear in the printed trace.
  const int32_t from = 0, to = 2;
  std::memcpy(rec, "    XYZW", 8);
  std::memcpy(rec + 8, &from, 4);
  std::memcpy(rec + 12, &to, 4);
  records::write(exs, rec, sizeof rec);
  CharArray flfm(1, {Dim(2)});
  TransferFiles fl;
  fl.FLFM = &flfm;
  TransferStatements st;
  // The tables hold plain pointers to these locals and to the fixture's units, which must outlive
  // the run.
  t.du = &units;
  t.fl = &fl;
  t.st = &st;
  run("tr");
  EXPECT_EQ(err.trimmed(), "E-FLN1 problem");
  EXPECT_TRUE(printed("ROUTINE: ZVTRHD)"));
  EXPECT_TRUE(printed("ROUTINE: ZVDEAC)"));
  // A transfer has no subset number to store, so the starting value survives.
  EXPECT_EQ(number, -7);
  EXPECT_EQ(lastact.trimmed(), "tr");
}

}  // namespace
}  // namespace qm::datatest
