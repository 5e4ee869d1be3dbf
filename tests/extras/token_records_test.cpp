// Token records: the encoder's record forms, its refusals and capacity
// check, and the reader giving every group back (values, record counts,
// restored operator names, argument lists checked against the set tables).
#include "extras/token_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/token_reader.hpp"
#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// Tokens are encoded into buf, an array of records of four characters, and used counts the records
// filled so far. The derived fixtures read the same buffer back, with used as the end position, so
// a test may either encode a token with add or assign raw records and set used itself.
class TokenRecordsTest : public ExtrasTest {
protected:
  CharArray buf = CharArray(4, {Dim(kMMREC)});
  int32_t used = 0;

  // One token at the end of the records in use.
  int32_t add(const char* kind, int32_t integer, const std::string& text) {
    // ZPTTK1 returns the number of records it wrote in n. A refused token leaves n at 0, so used
    // does not move and the next token starts at the same place.
    int32_t n = 0;
    ZPTTK1(0, kMMREC, "MMREC", buf, used + 1, kind, integer, text, n, err);
    used += n;
    return n;
  }
  // Both ends are 1-based and included; an empty range gives an empty list.
  std::vector<std::string> records(int32_t from, int32_t to) {
    std::vector<std::string> r;
    for (int32_t i = from; i <= to; ++i) r.push_back(buf(i).str());
    return r;
  }
};

using Recs = std::vector<std::string>;

// A number of up to three characters follows the kind letter in one record. A longer one puts two
// characters and a closing '*' in the first record and up to four more in the second: 1234 becomes
// "A12*" and "34  ". Text is cut differently: three characters a record, with '*' at the start of
// each continuation. An operator name longer than three letters is cut to three and marked X
// instead of O.
TEST_F(TokenRecordsTest, EncoderForms) {
  struct Case {
    const char* kind;
    int32_t integer;
    std::string text;
    Recs recs;
  };
  const std::vector<Case> cases = {
      {"in", 7, " ", {"I7  "}},
      {"st", 12, " ", {"S12 "}},
      {"ln", -1, " ", {"F-1 "}},
      {"ar", 1234, " ", {"A12*", "34  "}},
      {"ar", -12345, " ", {"A-1*", "2345"}},
      {"st", -99999, " ", {"S-9*", "9999"}},
      {"op", 0, "ALL", {"OALL"}},
      {"op", 0, "EALL", {"XEAL"}},
      {"op", 0, "BWRIT", {"XBWR"}},
      {"hd", 0, "xXaS", {"HxXa", "*S  "}},
      {"lg", 0, "", {"L   "}},
      {"$p", 0, "anything", {"p   "}},
  };
  for (const Case& c : cases) {
    // Each case overwrites the buffer from record 1, which is where the comparison below starts.
    used = 0;
    const int32_t n = add(c.kind, c.integer, c.text);
    ASSERT_TRUE(err.blank()) << c.kind << " " << err.trimmed();
    EXPECT_EQ(n, static_cast<int32_t>(c.recs.size())) << c.kind;
    EXPECT_EQ(records(1, n), c.recs) << c.kind << " " << c.integer;
  }
  used = 0;
  // Three characters go in a record, so 70 need 24, the last holding a single one.
  EXPECT_EQ(add("lg", 0, std::string(70, 'x')), 24);
}

// Two characters in the first record and four in the second leave room for six, sign included.
// Both 1000000 and -100000 have seven, while -99999 still fits.
TEST_F(TokenRecordsTest, EncoderRefusals) {
  struct Case {
    const char* kind;
    int32_t integer;
    std::string text;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"st", 1000000, " ", "E-TKINT too large"},
      {"st", -100000, " ", "E-TKINT too large"},
      {"zz", 1, " ", "E-Unexpected TKTP"},
      {"hd", 0, std::string(129, 'a'), "E-TKCHA2 too short"},
  };
  for (const Case& c : cases) {
    err.blank_out();
    // A marker that no token produces, to show whether record 1 was touched.
    buf(1).assign("####");
    used = 0;
    const int32_t n = add(c.kind, c.integer, c.text);
    EXPECT_EQ(err.trimmed(), c.code) << c.kind;
    EXPECT_EQ(n, 0);
    // For a number that is too large only the code and the count are checked, not what record 1
    // holds.
    if (std::string(c.code) != "E-TKINT too large") {
      EXPECT_EQ(buf(1).str(), "####");
    }
  }
  err.blank_out();
  int32_t n = 0;
  // Appending to a full buffer would start at kMMREC + 1, so a start one further on cannot come
  // from adding tokens in order.
  ZPTTK1(0, kMMREC, "MMREC", buf, kMMREC + 2, "in", 1, " ", n, err);
  EXPECT_EQ(err.trimmed(), "E-Impossible starting position");
}

TEST_F(TokenRecordsTest, TokenEndingAtRecord51FailsBeforeAnyRecordIsWritten) {
  // With 50 records in all, one is left. The number 1234 needs two, so it would end at record 51;
  // the marker in record 50 shows that the first half is not written either.
  used = 49;
  buf(50).assign("####");
  add("ar", 1234, " ");
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("MMREC")) << screen.out;
  EXPECT_EQ(buf(50).str(), "####");
  EXPECT_EQ(used, 49);
  // One record still fits.
  err.blank_out();
  EXPECT_EQ(add("in", 3, " "), 1);
  EXPECT_TRUE(err.blank());
}

// Up to the header the statement takes 40 of the 50 records. The name of 70 characters then needs
// 24 more, which is where the encoder fails. The loops and conditions stop at the first error, so
// that a later call cannot replace it.
TEST_F(TokenRecordsTest, LargestStatementOverflowsTheBuffer) {
  // 7 quantifiers, an operand of 7 index arguments, a header and a long
  // name of 70 characters need 65 records.
  add("op", 0, "BWRIT");
  for (int32_t q = 1; q <= 7 && err.blank(); ++q) {
    add("op", 0, "ALL");
    add("in", q, " ");
    add("st", q, " ");
  }
  add("rv", 1, " ");
  for (int32_t q = 1; q <= 7 && err.blank(); ++q) add("in", q, " ");
  for (int32_t q = 1; q <= 7 && err.blank(); ++q) add("op", 0, "EALL");
  add("ln", 2, " ");
  if (err.blank()) add("hd", 0, "ABCD");
  if (err.blank()) add("lg", 0, std::string(70, 'L'));
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("MMREC"));
}

TEST_F(TokenRecordsTest, OtherCapacityNamesGoToTheTranslatorsStore) {
  int32_t n = 0;
  ZPTTK(0, kMMREC, "MMTKN", buf, 1, "in", 1, " ", n, err);
  EXPECT_EQ(err.trimmed(), "E-Routine should not be called");
  err.blank_out();
  ZPTIO(0, kMMREC, "MMREC", buf, 1, false, 4, 0, n, err);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(buf(1).str(), "I4  ");
  ZPTIO(0, kMMREC, "MMREC", buf, 2, false, 4, -2, n, err);
  // The count is for this call alone: two records, not three with the one written before.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(records(2, 3), (Recs{"J4  ", "o-2 "}));
}

// --- the reader ---------------------------------------------------------------

class TokenReaderTest : public TokenRecordsTest {
protected:
  Text<2> kind;
  Text<6> opname;
  // Room for 26 records of three characters, 78 in all, and two characters of a 27th.
  Text<80> text;
  int32_t integer = 0, offset = 0, textlen = 0, next = 0;

  // Reads the group starting at pos; used is the last record the reader may look at, and next
  // receives the position behind the group.
  void read_at(int32_t pos) {
    ZPNXPT(0, kMMREC, buf, pos, used, next, kind, integer, opname, offset, text, textlen, err);
  }
};

// Operator names come back in two forms. The record "XEMI" holds only three letters, which is what
// text returns, while opname gets the full "EMINS".
TEST_F(TokenReaderTest, EachEncodedGroupReadsBack) {
  struct Case {
    const char* kind;
    int32_t integer;
    std::string text;
    const char* rkind;
    const char* ropname;
    std::string rtext;
  };
  const std::vector<Case> cases = {
      {"in", 7, " ", "in", " ", ""},
      {"ln", -1, " ", "ln", " ", ""},
      {"ar", 1234, " ", "ar", " ", ""},
      {"ar", -12345, " ", "ar", " ", ""},
      {"st", -99999, " ", "st", " ", ""},
      {"op", 0, "ALL", "op", "ALL", "ALL"},
      {"op", 0, "EALL", "op", "EALL", "EAL"},
      {"op", 0, "EMINS", "op", "EMINS", "EMI"},
      {"hd", 0, "xXaS", "hd", " ", "xXaS"},
      {"lg", 0, "A long name", "lg", " ", "A long name"},
      {"$p", 0, " ", "$p", " ", "   "},
  };
  for (const Case& c : cases) {
    used = 0;
    const int32_t n = add(c.kind, c.integer, c.text);
    // Cleared so that an operator name left from an earlier case cannot be taken for a result of
    // this one.
    opname.blank_out();
    read_at(1);
    ASSERT_TRUE(err.blank()) << c.kind << " " << err.trimmed();
    EXPECT_EQ(kind.str(), c.rkind);
    EXPECT_EQ(next, 1 + n) << c.kind;
    EXPECT_EQ(opname.trimmed(), std::string(c.ropname) == " " ? "" : c.ropname) << c.kind;
    // An empty rtext marks the kinds that carry a number; the others carry text and must return 0
    // as the integer.
    if (c.rtext.empty()) {
      EXPECT_EQ(integer, c.integer) << c.kind;
      EXPECT_EQ(textlen, 1);
    } else {
      // Only the front is compared, since text comes back in whole records: "xXaS" takes two and
      // returns six characters, the last two blank.
      EXPECT_EQ(text.sub(1, textlen).str().substr(0, c.rtext.size()), c.rtext) << c.kind;
      EXPECT_EQ(textlen, 3 * n) << c.kind;
      EXPECT_EQ(integer, 0);
    }
  }
}

// A J record must be followed by its offset, and the closing '*' of "A12*" promises a second
// record that the end position of 1 does not allow.
TEST_F(TokenReaderTest, RefusedRecords) {
  struct Case {
    Recs recs;
    const char* code;
  };
  const std::vector<Case> cases = {
      {{"XZZZ"}, "E-Unexpected operator"},
      {{"?123"}, "E-Unexpected next token"},
      {{"J3  ", "I2  "}, "E-Expected offset"},
      {{"A12*"}, "E-MAXPOS too small"},
  };
  for (const Case& c : cases) {
    err.blank_out();
    used = static_cast<int32_t>(c.recs.size());
    for (int32_t i = 1; i <= used; ++i) buf(i).assign(c.recs[static_cast<size_t>(i) - 1]);
    read_at(1);
    EXPECT_EQ(err.trimmed(), c.code) << c.recs[0];
  }
  err.blank_out();
  used = 1;
  read_at(2);
  EXPECT_EQ(err.trimmed(), "E-MAXPOS too small") << "a token beyond the end position";
}

TEST_F(TokenReaderTest, TextOf26RecordsFitsA27thDoesNot) {
  add("lg", 0, std::string(78, 'n'));
  ASSERT_EQ(used, 26);
  read_at(1);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(textlen, 78);
  EXPECT_EQ(next, 27);
  // Characters 79 to 81 would come from this record. The first two still fit into the 80 of text
  // and the z is dropped with an error.
  buf(27).assign("*xyz");
  used = 27;
  read_at(1);
  EXPECT_EQ(err.trimmed(), "E-CHAR not long enough");
  EXPECT_EQ(text.str(), std::string(78, 'n') + "xy") << "nothing stored beyond the text";
  err.blank_out();
  // A 28th record would start at character 82, beyond the text altogether, and so gives a
  // different error from the one that fits in part.
  buf(28).assign("*abc");
  used = 28;
  read_at(1);
  EXPECT_EQ(err.trimmed(), "E-No room for continuation");
}

// Adds what ZPNXT2 needs to check whole operands: four sets with fixed elements and size 5, and
// the argument counts. ZPNXT2 reads a quantifier with its index and set, or an operand with its
// argument list, in one call.
class CodeStageReadTest : public TokenReaderTest {
protected:
  void SetUp() override {
    TokenReaderTest::SetUp();
    tables(4, 2);
    for (int32_t s = 1; s <= 4; ++s) {
      JVINC5::STNM(s).assign("SET" + std::to_string(s));
      JVINC5::STELST(s).assign("f");
      JVINC5::SZUB(s) = 5;
    }
    cnin.fill(0);
    // Operand number 3 takes two arguments; the zero count for number 1 makes the reader stop
    // right after that operand.
    cnin(3) = 2;
    vnin.fill(0);
  }
  Array<int32_t> cnin{Dim(10)};
  Array<int32_t> vnin{Dim(10)};
  TokenOperand od{1};
  // The value -99 shows that the reader left a result alone, as it does for a bracket.
  int32_t qindex = -99, qset = -99, condfl = -99;

  // pos is a copy, so read2(next) works although next is overwritten during the call.
  void read2(int32_t pos) {
    next = pos;
    ZPNXT2(0, kMMREC, buf, pos, used, next, kind, integer, opname, qindex, qset, condfl, od, text,
           textlen, "DSTMAP declared locally in ZPCD3T", cnin, vnin, err);
  }
};

// The ten records are read in five calls, which leave next at 2, 5, 9, 10 and 11. The operand call
// takes records 5 to 8: the operand, an index, and an element with its set.
TEST_F(CodeStageReadTest, DisplayBracketsOperandAndQuantifier) {
  add("op", 0, "BDISP");
  add("op", 0, "ALL");
  add("in", 3, " ");
  add("st", 2, " ");
  add("rv", 3, " ");
  add("in", 3, " ");
  add("el", 5, " ");
  add("st", 4, " ");
  add("op", 0, "EALL");
  add("op", 0, "EDISP");
  read2(1);
  EXPECT_EQ(opname.trimmed(), "BDISP");
  EXPECT_EQ(qindex, -99) << "nothing else read for a bracket";
  EXPECT_EQ(next, 2);
  read2(next);
  EXPECT_EQ(opname.trimmed(), "ALL");
  EXPECT_EQ(qindex, 3);
  EXPECT_EQ(qset, 2);
  EXPECT_EQ(condfl, 0);
  EXPECT_EQ(next, 5) << "at the operand";
  read2(next);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(kind.str(), "rv");
  ASSERT_EQ(od.nargs, 2);
  EXPECT_EQ(od.argkind(1).str() + od.argkind(2).str(), "ie");
  EXPECT_EQ(od.argnum(1), 3);
  EXPECT_EQ(od.argnum(2), 5);
  // An index argument has no set of its own, so its entry is 0; the element argument keeps set 4,
  // which followed it.
  EXPECT_EQ(od.elset(1), 0);
  EXPECT_EQ(od.elset(2), 4);
  read2(next);
  EXPECT_EQ(opname.trimmed(), "EALL");
  read2(next);
  EXPECT_EQ(opname.trimmed(), "EDISP");
  EXPECT_EQ(next, used + 1);
}

TEST_F(CodeStageReadTest, OperandWithoutArguments) {
  add("rv", 1, " ");
  add("ar", -2, " ");
  read2(1);
  EXPECT_EQ(kind.str(), "rv");
  EXPECT_EQ(od.nargs, 0);
  EXPECT_EQ(next, 2);
  read2(next);
  EXPECT_EQ(kind.str(), "ar");
  EXPECT_EQ(integer, -2);
  EXPECT_TRUE(err.blank());
}

// The element and its set are two records but a single argument, returned under the kind "ie" as
// if it were a list of one.
TEST_F(CodeStageReadTest, ElementOutsideAListIsOneArgument) {
  add("el", 2, " ");
  add("st", 1, " ");
  read2(1);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(kind.str(), "ie");
  EXPECT_EQ(od.nargs, 1);
  EXPECT_EQ(od.argkind(1).str(), "e");
  EXPECT_EQ(next, 3);
}

// Positions run from 1 to the set size, here 5, so 0 and 6 are both refused. The set number is
// checked against the four sets of the table, and the set must have status "f".
TEST_F(CodeStageReadTest, ElementArgumentsCheckedAgainstTheSets) {
  struct Case {
    int32_t pos, set;
    const char* status;
    const char* code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {6, 4, "f", "E-IEINT(INDREC) out of range", "Element number 6 is out of range for set 'SET4'."},
      {0, 4, "f", "E-IEINT(INDREC) out of range", "Element number 0 is out of range"},
      {1, 5, "f", "E-ELSTN out of range", "ELSTN(1)=5 is out of range."},
      {1, 2, "r", "E-STELST not fixed", "Set 'SET2' does not have fixed elements."},
  };
  for (const Case& c : cases) {
    err.blank_out();
    screen.out.clear();
    used = 0;
    // Only the last case refers to set 2, so the status matters there alone.
    JVINC5::STELST(2).assign(c.status);
    add("rv", -1, " ");
    add("el", c.pos, " ");
    add("st", c.set, " ");
    read2(1);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.message)) << screen.out;
  }
}

TEST_F(CodeStageReadTest, ReaderRefusalsOfTheCodeStage) {
  const std::vector<std::pair<Recs, const char*>> cases = {
      {{"OALL", "S1  "}, "E-Index expected"},
      {{"OALL", "I1  ", "I1  "}, "E-Set expected"},
      {{"C-1 ", "E1  ", "I1  "}, "E-Expect set following element"},
      {{"C-1 ", "A1  "}, "E-Unexpected TKTP1"},
      {{"i1  "}, "E-Index pointers not expected here"},
      {{"p   ", "I1  ", "I2  "}, "E-Expect set for $POS"},
      {{"C-1 ", "m1  ", "m2  ", "I1  "}, "E-Parameter value problem"},
  };
  for (const auto& [recs, code] : cases) {
    err.blank_out();
    used = static_cast<int32_t>(recs.size());
    // Records are assigned directly, because these cases need broken sequences, such as a
    // quantifier followed by a set where its index belongs.
    for (int32_t i = 1; i <= used; ++i) buf(i).assign(recs[static_cast<size_t>(i) - 1]);
    read2(1);
    EXPECT_EQ(err.trimmed(), code) << recs[0] << recs[1];
  }
}

// The reader looks at record 4 to set condfl but does not consume it, so the next call still finds
// the condition there.
TEST_F(CodeStageReadTest, ConditionAfterAQuantifierIsSeen) {
  add("op", 0, "ALL");
  add("in", 1, " ");
  add("st", 1, " ");
  add("op", 0, "BCOND");
  read2(1);
  EXPECT_EQ(condfl, 1);
  EXPECT_EQ(next, 4) << "the look-ahead leaves the next position";
}

}  // namespace
}  // namespace qm::extrastest
