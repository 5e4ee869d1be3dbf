// The code stage of SET, SUBSET and TRANSFER statements and the TRANSFER
// front end: each action read back with the EXS file's reading discipline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exs_reader.hpp"
#include "extras/code_stage.hpp"
#include "extras/front_ends_write_transfer.hpp"
#include "extras_fixture.hpp"
#include "files/record_layout.hpp"
#include "model/fixed_tables.hpp"

namespace qm::extrastest {
namespace {

class CodeStageTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    tables(0, 8);
    KQUNIT("new", exsun, err);
    ASSERT_EQ(records::open(exsun, dir.path() + "/model.exs", unitio::Access::create), 0);
    // 1 A, 2 B (a subset of A), 3 C (a subset of B), 4 T and 5 U
    // intertemporal, 6 N of type "u".
    const char* names[] = {"A", "B", "C", "T", "U", "N"};
    for (int32_t s = 1; s <= 6; ++s) {
      JVINC5::STNM(s).assign(names[s - 1]);
      JVINC5::STTP(s).assign(s == 4 || s == 5 ? "i" : (s == 6 ? "u" : "n"));
      JVINC5::STELST(s).assign(s == 4 || s == 5 ? "i" : "f");
      JVINC5::SZUB(s) = 7 - s;
    }
    JVINC5::NUMST = 6;
    subset(2, 1);
    subset(3, 2);
  }
  void subset(int32_t small, int32_t big) {
    const int32_t k = ++JVINC5::NUMSS;
    JVINC5::SSLTSN(k) = small;
    JVINC5::SSBGSN(k) = big;
  }
  // The file's actions, read from its start.
  std::string actions() {
    EXPECT_EQ(records::rewind(exsun), 0);
    ExsReader r(exsun);
    std::string s = r.all();
    sizes = r.sizes();
    return s;
  }
  int32_t exsun = 0;
  std::vector<int64_t> sizes;
};

TEST_F(CodeStageTest, SetRecordsAndTheirConstructionKinds) {
  struct Case {
    int32_t start, end;
    const char* kind;
  };
  const Case cases[] = {{-100, -100, "c"}, {-110, -110, "u"}, {-112, -112, "u"},
                        {-120, -120, "i"}, {-130, -130, "="}, {-140, -140, "p"},
                        {-110, -112, ""},  {7, 0, ""}};
  std::string expect;
  for (const Case& c : cases) {
    ZPCDST(exsun, 2, "e", 3, "ELH", 9, c.start, c.end, 1, 3, "yr", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    const bool k = *c.kind != 0;
    expect += "st | 2,B,5,n,e,f,3,ELH,1,3,9," + std::to_string(c.start) + "," +
              std::to_string(c.end) + ",yr," + c.kind + "," + (k ? "1,3" : "0,0") + ",0\n";
  }
  EXPECT_EQ(actions(), expect);
  for (size_t r = 0; r < sizes.size(); ++r) EXPECT_EQ(sizes[r], r % 2 == 0 ? 6 : 74) << r;
}

TEST_F(CodeStageTest, SubsetRecordsByKindAndSetType) {
  // Plain: by names (no file), by numbers (file and header); intertemporal;
  // a difference with its chain C in B in A, and one of a set in itself.
  JVINC5::SSENFN(1) = 4;
  ZPCDSS(exsun, 1, 2, "e", 4, "HDNO", 0, 0, 0, 0, err);
  ZPCDSS(exsun, 1, 2, "n", 4, "HDNO", 0, 0, 0, 0, err);
  subset(5, 4);
  ZPCDSS(exsun, 3, 3, "e", 0, " ", 0, 0, 0, 0, err);
  JVINC5::STNM(7).assign("D");  // D = A - C, then D = A - A
  JVINC5::STTP(7).assign("n");
  JVINC5::NUMST = 7;
  subset(7, 1);
  ZPCDSS(exsun, 4, 3, "C", 0, " ", -100, -100, 1, 3, err);
  ZPCDSS(exsun, 4, 3, "C", 0, " ", -100, -100, 1, 1, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(actions(),
            "ss | 1,n,2,e | 1,2,1,e,0,,B,A\n"
            "ss | 1,n,2,n | 1,2,1,n,4,HDNO,B,A\n"
            "ss | 3,i,5,e | 3,5,4,i,U,T\n"
            "ss | 4,n,7,C | 1,3,2,2,1,D,A\n"
            "ss | 4,n,7,C | 1,1,0,D,A\n");
  EXPECT_EQ(sizes, (std::vector<int64_t>{6, 14, 49, 6, 14, 49, 6, 14, 41, 6, 14, 48, 6, 14, 40}));
}

TEST_F(CodeStageTest, SubsetRefusalsWriteNothing) {
  struct Case {
    int32_t k;
    const char* kind;
    int32_t sc, ec, si, ei;
    const char* code;
  };
  subset(6, 1);  // 3: N (type "u") in A
  subset(5, 4);  // 4: U in T with another element status
  JVINC5::STELST(5).assign("f");
  const Case cases[] = {
      {3, "e", 0, 0, 0, 0, "E-Unexpected SETTP"},
      {4, "e", 0, 0, 0, 0, "E-Expected ELST equal"},
      {2, "C", -100, -110, 1, 3, "E-Unexpected STISECN values"},
      {2, "C", -100, -100, 3, 1, "765"},
      {1, "C", -100, -100, 1, 4, "E-Not subset"},
  };
  for (const Case& c : cases) {
    err.blank_out();
    ZPCDSS(exsun, c.k, 2, c.kind, 0, " ", c.sc, c.ec, c.si, c.ei, err);
    EXPECT_NE(err.trimmed().find(c.code), std::string::npos) << c.code << ": " << err.trimmed();
    EXPECT_TRUE(printed("ZPCDSS")) << c.code;
  }
  EXPECT_EQ(actions(), "");
}

TEST_F(CodeStageTest, DifferenceChainOnlyAmongTheSubsetsBeforeTheStatement) {
  // C in B in A, but with one subset before the statement C is not inside A.
  ZPCDSS(exsun, 1, 1, "C", 0, " ", -100, -100, 1, 3, err);
  EXPECT_EQ(err.trimmed(), "E-Not subset");
}

TEST_F(CodeStageTest, TransferRecords) {
  const char* heads[] = {"ABCD", " % r", " % w"};
  for (int32_t t = 1; t <= 3; ++t) {
    JVINC5::TRHD(t).assign(heads[t - 1]);
    JVINC5::TRFLN1(t) = t;
    JVINC5::TRFLN2(t) = t == 2 ? -2 : 5;
    ZPCDTR(exsun, t, err);
  }
  EXPECT_EQ(actions(), "tr | ABCD,1,5\ntr |  % r,2,-2\ntr |  % w,3,5\n");
  EXPECT_EQ(sizes, (std::vector<int64_t>{6, 16, 6, 16, 6, 16}));
}

TEST_F(CodeStageTest, FailedWriteIsReported) {
  ASSERT_EQ(records::close(exsun), 0);
  ASSERT_EQ(records::open(exsun, dir.path() + "/model.exs", unitio::Access::read), 0);
  ZPCDTR(exsun, 1, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("ZPCDTR"));
}

// The TRANSFER front end: the updated version of a file is refused when
// nothing on it is updated; a sound transfer has its "tr" action.
class TransferFrontEndTest : public CodeStageTest {
protected:
  void SetUp() override {
    CodeStageTest::SetUp();
    const char* fn[] = {"olda", "newb"};
    const char* ft[] = {"old", "new"};
    for (int32_t f = 1; f <= 2; ++f) {
      JVINC5::FLLNAM(f).assign(fn[f - 1]);
      JVINC5::FLTYP(f).assign(ft[f - 1]);
      JVINC5::FLFM(f).assign("h");
      JVINC5::FLUDST(f).assign("n");
    }
  }
  void transfer(const std::string& st) {
    store({st});
    StmtContext sc = begin(1);
    ZPXCOM::RDCPOS += 9;
    ZVPETR(exsun, mt, 2, sc, hasxtr, err);
  }
  ModelTables mt;
  int32_t hasxtr = 0;
};

TEST_F(TransferFrontEndTest, UpdatedVersionOfAFileNothingUpdates) {
  transfer("xtransfer unread from file olda to updated file ;");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("%% Semantic problem. Nothing on file 'olda' is being\n")) << screen.out;
  EXPECT_TRUE(printed("   updated, so updated version of this file is  .\n"));
  EXPECT_TRUE(printed("  Hence transferring to updated version is not allowed."));
  EXPECT_FALSE(ZPXCOM::PASSOK);
  EXPECT_EQ(hasxtr, 0);
  EXPECT_EQ(actions(), "");
}

TEST_F(TransferFrontEndTest, SoundTransfersGetTheirActions) {
  JVINC5::FLUDST(1).assign("y");
  transfer("xtransfer unread from file olda to updated file ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(hasxtr, 1);
  transfer("xtransfer \"MP04\" from file olda to file newb ;");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(ZPXCOM::PASSOK);
  EXPECT_EQ(actions(), "tr |  % r,1,-1\ntr | MP04,1,2\n");
}

}  // namespace
}  // namespace qm::extrastest
