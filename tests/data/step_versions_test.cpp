// Preparing the updated versions of a step (ZVOCUF) and the record lengths
// of text files read in spreadsheet order (ZVRLUT).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/step_versions.hpp"
#include "../runctl/core_test_support.hpp"
#include "data_fixture.hpp"
#include "files/record_layout.hpp"
#include "runctl/close_sequential.hpp"

namespace qm::datatest {
namespace {

TEST(RecordLengths, SpreadsheetReadsWidenTheirFilesOnce) {
  coretest::Screen screen;
  ErrText err;
  CharArray order(1, {Dim(34)});
  Array<int32_t> RDFN{Dim(34)}, RDDR{Dim(34)}, FLRLS{Dim(4)};
  order(1).assign("s");  // 5 fields from file 1, FLRLS still 0
  RDFN(1) = 1;
  RDDR(1) = 5;
  order(2).assign("r");  // row order: no change
  RDFN(2) = 2;
  RDDR(2) = 50;
  order(3).assign("s");  // 5 fields from file 3, bound at 81
  RDFN(3) = 3;
  RDDR(3) = 5;
  FLRLS(3) = 81;
  FLRLS(2) = 81;
  order(4).assign("s");  // 3 fields from file 4, bound at 200
  RDFN(4) = 4;
  RDDR(4) = 3;
  FLRLS(4) = 200;
  ZVRLUT(34, 4, order, RDFN, RDDR, 4, 4, FLRLS, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(FLRLS(1), 81);
  EXPECT_EQ(FLRLS(2), 81);
  EXPECT_EQ(FLRLS(3), 81);
  EXPECT_EQ(FLRLS(4), 200);
  RDFN(1) = 5;
  ZVRLUT(34, 4, order, RDFN, RDDR, 4, 4, FLRLS, err);
  EXPECT_EQ(err.trimmed(), "E-FLNO out of range");
  EXPECT_NE(screen.out.find("ROUTINE: ZVRLUT)"), std::string::npos);
}

class StepVersions : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    model_files({{"BASE", "old", "h", "y"}, {"PARAM", "old", "h", "n"}});
    units.RDUN = unit();
    units.WRUN = unit();
    for (int32_t i = 1; i <= numfl + 1; ++i)
      for (int32_t v = 1; v <= 9; ++v)
        JVINC5::AFN(i, v).assign("f" + std::to_string(i) + "v" + std::to_string(v) + ".har");
    up.ident = "<qm4471 test>";
    up.method = "euler";
    up.MSTSL[0] = 2;
    out.clear();
  }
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
  static int count(const std::vector<std::string>& h, const std::string& s) {
    return static_cast<int>(std::count(h.begin(), h.end(), s));
  }
  UpdatePreparation up;
};

TEST_F(StepVersions, TheFinalRoundAppendsAHistoryAndPutsExtraDataInVersion5) {
  make_ha(afn(1, 2));
  up.LFVOWR = 2;
  up.terminaldata = true;
  KQSEFO(true);
  ZVOCUF(numfl, units, up, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto h = heads(afn(1, 2));
  EXPECT_EQ(count(h, "XXCR"), 2);
  EXPECT_EQ(count(h, "XXHS"), 1);
  EXPECT_TRUE(exists(afn(3, 5)));   // the extra data: version 5
  EXPECT_FALSE(exists(afn(3, 2)));
  EXPECT_FALSE(exists(afn(2, 2)));  // not updated
  bool echo = false;
  KQEFO(echo, err);
  EXPECT_TRUE(echo);  // as before the call
}

TEST_F(StepVersions, StepVersionsAreMadeOnlyWhenInUse) {
  up.LFVOWR = 3;
  up.EXTIF = true;
  ZVOCUF(numfl, units, up, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(exists(afn(1, 3)));
  EXPECT_FALSE(exists(afn(3, 3)));
  up.stepversions = true;
  ZVOCUF(numfl, units, up, err);
  ASSERT_TRUE(err.blank());
  EXPECT_TRUE(exists(afn(1, 3)));
  EXPECT_TRUE(exists(afn(3, 3)));
  EXPECT_EQ(count(heads(afn(1, 3)), "XXHS"), 0);
}

// A step version the binder proved free that another run of the job has
// made since (the program's shared roots; here made without this process's
// file layer) is refused, and stays as that run wrote it; this run's own
// step version of the last step is made anew.
TEST_F(StepVersions, AStepVersionAnotherRunMadeIsRefusedAndStays) {
  up.LFVOWR = 3;
  up.EXTIF = true;
  up.stepversions = true;
  units.CLAIMS = {{1, 0, 3}, {3, 0, 3}};
  ZVOCUF(numfl, units, up, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ZVOCUF(numfl, units, up, err);  // the next step: its own versions again
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  std::filesystem::remove(afn(3, 3));
  testsupport::spit(afn(3, 3), "another run's version");
  out.clear();
  ZVOCUF(numfl, units, up, err);
  EXPECT_EQ(err.trimmed(), "E-Unable to open a header update file");
  EXPECT_TRUE(printed("another run of this program is writing it now.")) << out;
  EXPECT_EQ(slurp(afn(3, 3)), "another run's version");
  EXPECT_FALSE(unitio::connected(units.WRUN));
}

TEST_F(StepVersions, AnApproximateRunPositionsAfterTheTransferredArrays) {
  // A final version with one transferred array, then the last round's
  // creation record and a further array.
  const std::string name = afn(1, 2);
  int32_t u = unit();
  bool ok = false;
  OPFLPN(u, name, "new", "header", ok, err);
  ASSERT_TRUE(ok);
  WRCREF(u, "<set-up>", "header", err);
  WRTMDT(u, "unformatted", Text<40>("a transferred array"), "TRN1", "transferred", err);
  WRCREF(u, "<earlier round>", "header", err);
  CLSEQ(u, "keep", err);
  KQUNIT("end", u, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const auto before = heads(name);
  JVINC5::FLNTRU(1) = 1;
  up.approxrun = true;
  up.accnext = true;
  ZVOCUF(numfl, units, up, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto h = heads(name);
  const auto trn = std::find(h.begin(), h.end(), "TRN1");
  ASSERT_NE(trn, h.end());
  EXPECT_EQ(count(h, "XXCR"), count(before, "XXCR"));  // the old round's record replaced
  EXPECT_EQ(count(h, "XXHS"), 1);
  EXPECT_EQ(std::find(trn, h.end(), "XXHS") != h.end(), true);
}

TEST_F(StepVersions, AMissingFinalVersionIsRefused) {
  ZVOCUF(numfl, units, up, err);
  EXPECT_EQ(err.trimmed(), "E-WRO header file not opened");
}

}  // namespace
}  // namespace qm::datatest
