// Looking at a statement's records without consuming them: the READ,
// WRITE and DISPLAY records, the set record and the short subset record,
// on the instance's Auxiliary Statement file and on small files of records
// made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "files/ha_headers.hpp"
#include "model/statement_records.hpp"

namespace qm::modeltest {
namespace {

using instance::RecordBytes;

int32_t le32(const std::string& b) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[static_cast<size_t>(k)]);
  return static_cast<int32_t>(v);
}

std::string bytes(const RecordBytes& r) { return std::string(r.bytes().begin(), r.bytes().end()); }

RecordBytes action(const char* a, int32_t group) {
  RecordBytes r;
  r.tag().text(a, 2).i32(group);
  return r;
}

// A statement record with narg argument sets.
RecordBytes statement(char actp, int32_t csno, int32_t narg, int32_t updmod, char cstp, char hasv) {
  RecordBytes r;
  r.tag().ch(actp).i32(csno).i32(narg);
  for (int32_t k = 1; k <= narg; ++k) r.i32(k);
  r.i32(3).i32(0).ch('h').text("HEAD", 4).text("    ", 4).i32(0).ch(cstp).i32(0).i32(1);
  r.text("COEF", 12).i32(updmod).ch(' ').text("   ", 3).ch(' ').i32(0).ch(hasv).i32(1);
  r.text("a label", 80);
  return r;
}

class StatementRecords : public AuxiliaryTest {
protected:
  void TearDown() override {
    if (own != 0 && unitio::connected(own)) records::close(own);
    AuxiliaryTest::TearDown();
  }
  // Writes the records to "stmts.bin" and opens it on a unit of the pool.
  void open_records(const std::vector<RecordBytes>& v) {
    Records r;
    for (const RecordBytes& x : v) r.push_back(bytes(x));
    write_records("stmts.bin", r);
    KQUNIT("new", own, err);
    ASSERT_EQ(records::open(own, "stmts.bin", unitio::Access::read), 0);
  }
  std::string next(int32_t unit) {
    std::string s(4096, '\0');
    int64_t len = 0;
    EXPECT_EQ(records::read_some(unit, s.data(), static_cast<int64_t>(s.size()), len), 0);
    s.resize(static_cast<size_t>(std::min<int64_t>(len, 4096)));
    return s;
  }
  void look(int32_t unit) {
    ZVR3TI(unit, act, csno, actp, updmod, cstp, hasv, err);
  }
  int32_t own = 0;
  Text<2> act;
  Text<1> actp, cstp, hasv;
  int32_t csno = 0, updmod = -1;
};

TEST_F(StatementRecords, InstanceSetsSubsetsAndFirstRead) {
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  Text<4> work;
  POSFIL(axsun, "BCBC", work, err);
  ASSERT_FALSE(isfatal(err));
  // Every SET statement: looked at, then read again by its builder.
  for (int32_t s = 1; s <= 10; ++s) {
    int32_t n1 = 0, szcn = -1, iscn = -1, iecn = -1;
    ZVRSTI("zv", axsun, n1, szcn, iscn, iecn, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(n1, s);
    EXPECT_EQ(szcn, 0);
    EXPECT_EQ(iscn, 0);
    EXPECT_EQ(iecn, 0);
    EXPECT_EQ(next(axsun).substr(4, 2), "st");
    EXPECT_EQ(le32(next(axsun).substr(4, 4)), s);
  }
  // The first SUBSET statement is no SET statement.
  {
    int32_t n1 = 0, a = 0, b = 0, c = 0;
    ZVRSTI("zv", axsun, n1, a, b, c, err);
    EXPECT_EQ(err.trimmed(), "E-Expected ST");
    // The records not being where they should is a damaged file, told as
    // one (naming it), not an internal error.
    EXPECT_TRUE(printed("The Auxiliary Statement file is damaged:")) << out;
    EXPECT_TRUE(printed("a SET statement's records are not there.")) << out;
    EXPECT_TRUE(printed("(The damaged file is '")) << out;
    EXPECT_FALSE(printed("probably the result of an internal program error")) << out;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRSTI)"));
    err.blank_out();
  }
  // The failed look has read the action record of subset 1: past its
  // subset record and the nine other subsets.
  for (int k = 0; k < 19; ++k) ASSERT_EQ(records::skip(axsun), 0);
  look(axsun);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(act.str(), "rd");
  EXPECT_EQ(csno, 25);
  EXPECT_EQ(actp.str(), "s");
  EXPECT_EQ(updmod, 0);
  EXPECT_EQ(cstp.str(), "r");
  EXPECT_EQ(hasv.str(), "y");
  // The next record is the READ's action record again (group 197).
  const std::string again = next(axsun);
  EXPECT_EQ(again.substr(4, 2), "rd");
  EXPECT_EQ(le32(again.substr(6, 4)), 197);
}

TEST_F(StatementRecords, MappingWritesAndArgumentCounts) {
  RecordBytes mapping;
  mapping.tag().ch('m').i32(2).text("MAP", 12).i32(1).i32(2);
  open_records({action("wm", 40), mapping, statement('c', 12, 7, 3, 'i', 'n'), action("ds", 41),
                statement('S', 13, 0, 0, 'r', 'y')});
  look(own);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(act.str(), "wm");
  EXPECT_EQ(csno, 12);
  EXPECT_EQ(actp.str(), "c");
  EXPECT_EQ(updmod, 3);
  EXPECT_EQ(cstp.str(), "i");
  EXPECT_EQ(hasv.str(), "n");
  // Three records stepped back: the action record comes again.
  EXPECT_EQ(next(own).substr(4, 2), "wm");
  ASSERT_EQ(records::skip(own), 0);
  ASSERT_EQ(records::skip(own), 0);
  look(own);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(act.str(), "ds");
  EXPECT_EQ(csno, 13);
  EXPECT_EQ(actp.str(), "S");
  EXPECT_EQ(hasv.str(), "y");
}

TEST_F(StatementRecords, DamagedOrMissingRecords) {
  struct Case {
    const char* what;
    std::vector<RecordBytes> recs;
    const char* code;
  };
  RecordBytes shortrec;
  shortrec.tag().ch('s').i32(5).i32(2).i32(1);
  const Case cases[] = {
      {"eight arguments", {action("rd", 1), statement('s', 5, 8, 0, 'r', 'n')}, "E--READ ERROR"},
      {"negative count", {action("rd", 1), statement('s', 5, -1, 0, 'r', 'n')}, "E--READ ERROR"},
      {"record too short for its fields", {action("rd", 1), shortrec}, "E--READ ERROR"},
      {"no statement record", {action("rd", 1)}, "E--END OF FILE DURING READ"},
      {"empty file", {}, "E--END OF FILE DURING READ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (own != 0) {
      records::close(own);
      KQUNIT("end", own, err);
    }
    out.clear();
    err.blank_out();
    open_records(c.recs);
    look(own);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVR3TI)")) << out;
    if (std::string(c.code) == "E--READ ERROR") {
      EXPECT_TRUE(printed("**STOP since error during read from unit number")) << out;
    }
  }
}

TEST_F(StatementRecords, ShortSubsetRecordWithAndWithoutStepBack) {
  RecordBytes shortrec;
  shortrec.tag().i32(11).ch('n').i32(4).ch('C');
  RecordBytes subset;
  subset.tag().i32(11).i32(4).i32(3).ch('n').i32(1).text("SS11", 4).text("A", 12).text("B", 12);
  RecordBytes setrec;
  setrec.tag().i32(12).text("NEWSET", 12).i32(5).ch('n').ch('c').ch('r').i32(1).text("EL12", 4);
  setrec.i32(0).i32(0).i32(31).i32(32).i32(33).text("", 6).ch(' ').i32(0).i32(0).i32(0);
  open_records({shortrec, subset, setrec});
  int32_t ssno = 0, small = 0;
  Text<1> sstp, code;
  ZVRSSI(own, true, ssno, sstp, small, code, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(ssno, 11);
  EXPECT_EQ(sstp.str(), "n");
  EXPECT_EQ(small, 4);
  EXPECT_EQ(code.str(), "C");
  ZVRSSI(own, false, ssno, sstp, small, code, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(next(own), bytes(subset)) << "the subset record is next";
  // An extra SET statement: the set record alone is stepped back over.
  int32_t n1 = 0, szcn = 0, iscn = 0, iecn = 0;
  ZVRSTI("jv", own, n1, szcn, iscn, iecn, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(n1, 12);
  EXPECT_EQ(szcn, 31);
  EXPECT_EQ(iscn, 32);
  EXPECT_EQ(iecn, 33);
  EXPECT_EQ(next(own), bytes(setrec));
}

}  // namespace
}  // namespace qm::modeltest
