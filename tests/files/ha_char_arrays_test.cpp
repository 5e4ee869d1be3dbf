// Character arrays on Header Array files.
#include "files/ha_char_arrays.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_position.hpp"
#include "ha_test_support.hpp"
#include "runctl/run_control.hpp"

namespace qm::filestest {
namespace {

using recbytes::i32;

// n fields of length len, field i holding "S" and i, then dots.
CharArray numbered(int32_t len, int32_t n) {
  CharArray a(len, {n});
  for (int32_t i = 1; i <= n; ++i) {
    std::string s = "S" + std::to_string(i);
    // The resize pads or cuts to exactly len characters; with len 12, field 7 is "S7" and ten
    // dots. The number at the front keeps the fields distinct when only their first 12 characters
    // are stored.
    s.resize(static_cast<size_t>(len), '.');
    a(i).assign(s);
  }
  return a;
}

class CharArrays : public HaTest {};

TEST_F(CharArrays, EmptyArrayIsOneRecordAndReadsBackWithoutChange) {
  const int32_t u = new_file("empty.har");
  CharArray none(12, {1});
  // The numbers after the array are its size, the first field to use, the count of strings and the
  // characters taken from each. A count of 0 is valid.
  PUTCV(u, "EMPT", none, 1, 1, 0, 12, "nothing", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "EMPT");
  // 4 blanks, the type "1C", "FULL", a name padded to 70 and three 4-byte integers: 4 + 2 + 4 + 70
  // + 12 = 92.
  EXPECT_EQ(recs[1].size(), 92u);
  EXPECT_EQ(recs[1].substr(0, 10), "    1CFULL");
  EXPECT_EQ(recs[1].substr(10, 70), "nothing" + std::string(63, ' '));
  EXPECT_EQ(ints_at(recs[1], 80, 3), (std::vector<int32_t>{2, 0, 12}));
  // Even with no strings one data record follows: a blank tag, 1 record to come counting this one,
  // 0 strings in all and 0 in this record.
  EXPECT_EQ(recs[2], "    " + i32(1) + i32(0) + i32(0));

  CharArray into(12, {2});
  into(1).assign("keep");
  Text<70> name;
  // The header is found whatever its case, and a read of no strings must leave the caller's fields
  // alone.
  GETCVC(u, "empt", into, 2, 1, 0, 12, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(into(1).trimmed(), "keep");
  EXPECT_EQ(name.trimmed(), "nothing");
}

TEST_F(CharArrays, RecordCapacityFollowsTheFieldLength) {
  // 2500 strings of 12 characters: from fields of 12, records of 2499 and 1
  // strings; from fields of 60, records of 499.
  struct Case {
    int32_t fieldlen;
    std::vector<int32_t> counts;
  } cases[] = {{12, {2499, 1}}, {60, {499, 499, 499, 499, 499, 5}}};
  // The capacity goes by the field length, though only 12 characters of each field are stored.
  // 2499 fields of 12 make 29988 bytes and 499 of 60 make 29940; one more would reach 30000 in
  // both cases. For fields of 60 that gives five records of 499 and a last one of 5.
  for (const auto& c : cases) {
    const std::string file = "cap" + std::to_string(c.fieldlen) + ".har";
    const int32_t u = new_file(file);
    const CharArray src = numbered(c.fieldlen, 2500);
    PUTCV(u, "STRS", src, 2500, 1, 2500, 12, "strings", err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const auto recs = records_of(u);
    ASSERT_EQ(recs.size(), 2 + c.counts.size());
    for (size_t r = 0; r < c.counts.size(); ++r) {
      const std::string& rec = recs[2 + r];
      EXPECT_EQ(rec.substr(0, 4), "    ");
      // The first integer counts down the records still to come, this one included: 6, 5 and so on
      // to 1 for fields of 60. The second is the total and the third the strings in this record.
      EXPECT_EQ(ints_at(rec, 4, 3),
                (std::vector<int32_t>{static_cast<int32_t>(c.counts.size() - r), 2500, c.counts[r]}));
      EXPECT_EQ(rec.size(), 16u + 12u * static_cast<size_t>(c.counts[r]));
    }
    // Both read back the same strings (the first 12 characters of each field).
    CharArray back(12, {2500});
    Text<70> name;
    GETCVC(u, "STRS", back, 2500, 1, 2500, 12, name, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // The numbers checked lie on both sides of the record boundaries, 499/500 for fields of 60 and
    // 2499/2500 for fields of 12, where a string could be lost or repeated.
    for (int32_t i : {1, 2, 499, 500, 2499, 2500}) EXPECT_EQ(back(i).str(), src(i).sub(1, 12).str()) << i;
  }
}

TEST_F(CharArrays, ShortStringsAreCutAndFillOnlyTheirPartOfEachField) {
  const int32_t u = new_file("cut.har");
  CharArray src(8, {4});
  src(1).assign("abcdefgh");
  src(2).assign("ijklmnop");
  src(3).assign("qrstuvwx");
  PUTCV(u, "CUTS", src, 4, 2, 2, 3, "cut", err);  // fields 2 and 3, 3 characters
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  // The strings are packed without gaps after the 16 bytes of tag and counts.
  EXPECT_EQ(recs[2].substr(16), "ijkqrs");
  CharArray back(8, {3});
  for (int32_t i = 1; i <= 3; ++i) back(i).assign("########");
  Text<70> name;
  int32_t n = -1, s = -1;
  // Unlike GETCVC, GETCVN is not told what to expect: it returns the count and the length found on
  // the file. The strings go into the vector from field 2 on.
  GETCVN(u, "CUTS", back, 3, 2, n, s, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(s, 3);
  // Field 1 lies before the start and keeps its marks, and so do characters 4 to 8 of the others:
  // a short string is not padded with blanks.
  EXPECT_EQ(back(1).str(), "########");
  EXPECT_EQ(back(2).str(), "ijk#####");
  EXPECT_EQ(back(3).str(), "qrs#####");
}

TEST_F(CharArrays, WritesAndReadsAreEchoedButNotForSystemHeaders) {
  const int32_t u = new_file("echo.har");
  const CharArray src = numbered(12, 3);
  PUTCV(u, "ABCD", src, 3, 1, 3, 12, "x", err);
  PUTCV(u, "xXhs", src, 3, 1, 3, 12, "x", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(3 character strings, each of length 12 written. Header 'ABCD')")) << out;
  EXPECT_FALSE(printed("Header 'xXhs'")) << out;
  CharArray back(12, {3});
  Text<70> name;
  GETCVC(u, "ABCD", back, 3, 1, 3, 12, name, err);
  // The system header was written as "xXhs" and is read as "XXHS"; neither spelling is echoed.
  GETCVC(u, "XXHS", back, 3, 1, 3, 12, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(3 character strings, each of length 12 read. Header 'ABCD')")) << out;
  EXPECT_FALSE(printed("Header 'XXHS'")) << out;
  out.clear();
  // This switches the echo off for ordinary headers too.
  KQSEHA("off", err);
  PUTCV(u, "EFGH", src, 3, 1, 3, 12, "x", err);
  EXPECT_EQ(out, "");
}

TEST_F(CharArrays, ReadsThatDoNotFitTheCallersExpectationsAreRefused) {
  const int32_t u = new_file("refuse.har");
  const CharArray src = numbered(12, 5);
  PUTCV(u, "FIVE", src, 5, 1, 5, 12, "five", err);
  // An integer matrix of one element, by hand.
  const std::string recs[3] = {"INTM", recbytes::second("2I", "m", {1, 1}),
                               "    " + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(7)};
  for (const auto& r : recs) records::write(u, r.data(), static_cast<int64_t>(r.size()));
  ASSERT_TRUE(err.blank()) << err.trimmed();
  struct Case {
    const char* header;
    int32_t vsize, start, n, len, fieldlen;
    const char* code;
    const char* line;
  } cases[] = {
      {"NONE", 5, 1, 5, 12, 12, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
      {"FIVE", 5, 1, 4, 12, 12, "E-UNEXPECTED NUMBER OF STRINGS", "Array on file contains 5 strings but"},
      {"FIVE", 5, 1, 5, 10, 12, "E-UNEXPECTED LENGTH OF STRINGS", "The strings on the file have length 12 but"},
      {"FIVE", 6, 3, 5, 12, 12, "E-INSUFFICIENT MEMORY TO READ DATA", "vector in (ii) to at least 7."},
      {"FIVE", 5, 1, 5, 13, 12, "E-LENGTH ERROR IN SUBROUTINE GETCVC",
       "substrings of an array of strings of length 12."},
      {"INTM", 5, 1, 1, 1, 12, "E-Unexpected data type and storage method",
       "Expected character data, found integer data\n   at header 'INTM'."},
      {"FIV", 5, 1, 5, 12, 12, "E-UNEXPECTED HEADER LENGTH", ""},
  };
  // Each case breaks one expectation of the caller. Five strings stored from field 3 on need
  // fields 3 to 7, so a vector of 6 is refused with the size it would need, 7. A length of 13
  // differs from the file's 12 as well, but the error reported is the one about the caller's own
  // fields of 12.
  for (const auto& c : cases) {
    err.blank_out();
    out.clear();
    CharArray back(c.fieldlen, {c.vsize});
    Text<70> name;
    GETCVC(u, c.header, back, c.vsize, c.start, c.n, c.len, name, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.header;
    // An empty line is found in whatever was printed, so for "FIV" the error code and the
    // routine's name carry the check.
    EXPECT_TRUE(printed(c.line)) << out;
    EXPECT_TRUE(printed("GETCVC")) << out;
  }
  // GETCVN finds the matrix and then refuses its type.
  err.blank_out();
  CharArray back(12, {5});
  Text<70> name;
  int32_t n = 0, s = 0;
  GETCVN(u, "intm", back, 5, 1, n, s, name, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected data type and storage method");
}

TEST_F(CharArrays, AVectorOfSizeZeroStoresNothingAndReportsTheSize) {
  const int32_t u = new_file("zero.har");
  const CharArray src = numbered(12, 2);
  // This writes data records with no header record before them, so after the rewind the read
  // starts directly at the data.
  XMPWCB(u, 2, src, 1, 2, 12, 30000, "    ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  KQREW(u, err);
  CharArray back(4, {1});
  back(1).assign("####");
  Text<4> tagbuf;
  int32_t n = 0;
  // The vector size is given as 0. The read is refused, but n still returns the 2 strings on the
  // file, so the caller can learn how much room is needed.
  XMRCBD(u, 0, "ROOM", back, 1, 12, n, "    ", tagbuf, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'ROOM'.)")) << out;
  EXPECT_FALSE(printed("A fatal error has occurred")) << out;  // the file's, not the program's
  EXPECT_EQ(n, 2);
  EXPECT_EQ(back(1).str(), "####");
}

TEST_F(CharArrays, DamagedDataRecordsAreReadErrors) {
  const int32_t u = new_file("damaged.har");
  const CharArray src = numbered(12, 3);
  PUTCV(u, "DAMG", src, 3, 1, 3, 12, "d", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto good = records_of(u);
  // In the data record the tag is at byte 0, the records to come at 4, the total at 8 and this
  // record's count at 12, with the strings from 16. The good record holds 1, 3, 3 and 36 bytes of
  // strings. A count of 5 would need 60 bytes, a total of 2 is below the count of 3, and 2 records
  // to come promise one that the file does not have.
  struct Case {
    std::string data;  // the data record in place of the good one
    const char* code;
  } cases[] = {
      {put32(put32(good[2], 8, 5), 12, 5), "E--READ ERROR"},        // count beyond the strings held
      {put32(good[2], 12, 2), "E--READ ERROR"},                     // fewer than the record holds
      {put32(good[2], 12, -1), "E--TYPE: 1  POSITION: 210"},        // a negative count
      {put32(good[2], 8, 2), "E--TYPE: 1  POSITION: 220"},          // N below the count
      {put32(good[2], 4, 2), "E--END OF FILE DURING READ"},         // a record promised that never comes
      {"xy" + good[2].substr(2), "E--TYPE: 2  POSITION: 225"},      // a tag that is not blank
      {good[2].substr(0, 10), "E--READ ERROR"},                     // a record cut short
  };
  for (const auto& c : cases) {
    // The first two records stay good, so the error can only come from the data record.
    rewrite(u, {good[0], good[1], c.data});
    err.blank_out();
    CharArray back(12, {3});
    Text<70> name;
    GETCVC(u, "DAMG", back, 3, 1, 3, 12, name, err);
    EXPECT_EQ(err.trimmed(), c.code);
  }
}

TEST_F(CharArrays, RefusedWritesLeaveNothingOnTheFile) {
  const int32_t u = new_file("refused.har");
  const CharArray src = numbered(12, 3);
  struct Case {
    int32_t vsize, start, n, len;
    const char* code;
  } cases[] = {{3, 0, 1, 12, "E--TYPE: 1  POSITION: 110"},
               {3, 2, 3, 12, "E--TYPE: 1  POSITION: 140"},
               {3, 1, -1, 12, "E--TYPE: 1  POSITION: 130"},
               {3, 1, 3, 13, "E--TYPE: 1  POSITION: 120"},
               {3, 1, 3, 0, "E--TYPE: 1  POSITION: 110"}};
  // In turn: a start before field 1; strings in fields 2 to 4 of a vector of 3; a negative count;
  // 13 characters from fields of 12; and strings of no characters.
  for (const auto& c : cases) {
    err.blank_out();
    PUTCV(u, "BAD1", src, c.vsize, c.start, c.n, c.len, "x", err);
    EXPECT_EQ(err.trimmed(), c.code);
  }
  // The arguments are checked before the first record is written, so a refused array leaves not
  // even its header behind.
  EXPECT_TRUE(records_of(u).empty());
  // A long name over 70 characters is cut with a warning; the array is written.
  err.blank_out();
  PUTCV(u, "LONG", src, 3, 1, 3, 12, std::string(75, 'n'), err);
  EXPECT_EQ(err.trimmed(), "W-Long name truncated");
  // The warning does not stop the write: header, description and one data record are there, and
  // nothing from the refused calls.
  EXPECT_EQ(records_of(u).size(), 3u);
}

}  // namespace
}  // namespace qm::filestest
