// Blocked one-dimensional records: the record layout of a run, round trips
// of every element type, the size checks of writers and readers, and damaged
// runs, each of which must give the system's own error and no store outside
// the array.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"
#include "record_bytes.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::slurp;
using filestest::spit;
using namespace recbytes;

// Shared ground for the record tests: helpers that write a file through the routines or build one
// from given records, then hand back a unit or the raw records. Building files by hand lets a test
// hold runs that the writers would not produce.
class BlockedRecords : public FilesTest {
protected:
  // A record file for writing on a fresh unit.
  int32_t create(const std::string& name = "run.bin") {
    const int32_t u = unit();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(records::open(u, name, unitio::Access::create), 0);
    return u;
  }
  // A file made from the given records, opened for reading.
  int32_t file_of(const std::vector<std::string>& recs, const std::string& name = "made.bin") {
    spit(name, marked_file(recs));
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, unitio::Access::read), 0);
    return u;
  }
  // The records of a closed file.
  std::vector<std::string> records_of(int32_t u, const std::string& name = "run.bin") {
    // Closes the unit before reading the file from disk, so the bytes are complete. The unit
    // cannot be used afterwards without opening a file on it again.
    records::close(u);
    return split_records(slurp(name));
  }
  // Four characters, the length of the tag that leads a tagged record. The readers and skippers
  // check this length, as the tests with 5 and 3 characters show.
  Text<4> work;
};

TEST_F(BlockedRecords, TwentyThousandIntegersAreThreeRecordsCountingDown) {
  std::vector<int32_t> a(20000);
  std::iota(a.begin(), a.end(), 1);
  const int32_t u = create();
  WR1I1B(u, 20000, a.data(), 1, 20000, 8000, "    ", err);
  ASSERT_FALSE(isfatal(err)) << out;
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 3u);
  // The limit of 8000 words covers the tag and three counts, 4 words together, which leaves 7996
  // elements. Two full records hold 15992, so the third takes 20000 - 15992 = 4008.
  const int32_t counts[3] = {7996, 7996, 4008};
  int32_t next = 1;
  for (int j = 0; j < 3; ++j) {
    const std::string& r = recs[static_cast<size_t>(j)];
    EXPECT_EQ(r.substr(0, 4), "    ");
    // Leading fields by byte offset: the tag at 0, the records still to come including this one at
    // 4, the total of the run at 8, the count in this record at 12, and the data from 16.
    EXPECT_EQ(as_i32(r, 4), 3 - j);
    EXPECT_EQ(as_i32(r, 8), 20000);
    EXPECT_EQ(as_i32(r, 12), counts[j]);
    ASSERT_EQ(r.size(), 16u + 4u * static_cast<size_t>(counts[j]));
    // The first element of a record continues where the one before stopped: 1, then 7997, then
    // 15993.
    EXPECT_EQ(as_i32(r, 16), next);
    next += counts[j];
  }
  // A full record is exactly 8000 words.
  EXPECT_EQ(recs[0].size(), 32000u);

  const int32_t r = unit();
  ASSERT_EQ(records::open(r, "run.bin", unitio::Access::read), 0);
  std::vector<int32_t> b(20000, 0);
  // Starts at a value no run can have, so the check below proves that the reader set it from the
  // file.
  int32_t n = -1;
  R1I1BD(r, 20000, "MMSHK", b.data(), 1, n, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 20000);
  EXPECT_EQ(a, b);
  int64_t len = 0;
  EXPECT_EQ(records::next_length(r, len), -1);  // the reader took exactly the run
}

TEST_F(BlockedRecords, AnEmptyArrayIsOneRecordReadBackAndSkipped) {
  int32_t a[1] = {77};
  const int32_t u = create();
  // Writes two runs one after the other, the first with no elements. The second gives the skipper
  // something to stop in front of.
  WR1I1B(u, 1, a, 1, 0, 8000, "    ", err);
  WR1I1B(u, 1, a, 1, 1, 8000, "    ", err);
  ASSERT_FALSE(isfatal(err)) << out;
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 2u);
  // Even an empty array leaves one record with 1 to come and a total and count of 0, so a reader
  // finds a run to consume.
  EXPECT_EQ(recs[0], block(1, 0, 0, ""));

  const int32_t r = unit();
  ASSERT_EQ(records::open(r, "run.bin", unitio::Access::read), 0);
  int32_t b[1] = {-5};
  int32_t n = -1;
  R1I1BD(r, 1, "MMSHK", b, 1, n, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 0);
  EXPECT_EQ(b[0], -5);  // nothing stored
  records::rewind(r);
  // Skips the empty run by its one record. If it were taken for no record at all, the next read
  // would return n = 0 instead of the 77.
  SKARB(r, 1, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  R1I1BD(r, 1, "MMSHK", b, 1, n, "    ", work, err);  // the second run follows at once
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 1);
  EXPECT_EQ(b[0], 77);
}

TEST_F(BlockedRecords, RecordCountsAtTheCapacityBoundary) {
  // limit 20: tagged capacity 16, untagged 17.
  struct Case {
    bool tagged;
    int32_t n;
    std::vector<int32_t> counts;
  };
  // Three counts take 3 words and the tag a fourth, so limit 20 leaves 17 or 16 elements. The rows
  // sit on and just past a full record: 33 tagged elements need 16 + 16 + 1, while 17 untagged
  // ones still fit in one.
  const Case cases[] = {
      {true, 16, {16}}, {true, 17, {16, 1}}, {true, 33, {16, 16, 1}},
      {false, 17, {17}}, {false, 18, {17, 1}}, {false, 0, {0}},
  };
  std::vector<float> a(40);
  for (size_t i = 0; i < a.size(); ++i) a[i] = 0.5f * static_cast<float>(i);
  for (const Case& c : cases) {
    const int32_t u = create();
    if (c.tagged) {
      WR1R1B(u, 40, a.data(), 1, c.n, 20, "    ", err);
    } else {
      WR1R1(u, 40, a.data(), 1, c.n, 20, err);
    }
    ASSERT_FALSE(isfatal(err)) << out;
    const auto recs = records_of(u);
    ASSERT_EQ(recs.size(), c.counts.size()) << c.n;
    // Without a tag the three counts move forward by four bytes, so the same checks serve both
    // layouts with this offset.
    const size_t lead = c.tagged ? 4 : 0;
    for (size_t j = 0; j < recs.size(); ++j) {
      EXPECT_EQ(as_i32(recs[j], lead), static_cast<int32_t>(recs.size() - j));
      EXPECT_EQ(as_i32(recs[j], lead + 4), c.n);
      EXPECT_EQ(as_i32(recs[j], lead + 8), c.counts[j]);
    }
    // The next case creates a file of the same name, so the old one is removed; records_of has
    // already closed it.
    std::remove("run.bin");
  }
}

TEST_F(BlockedRecords, RealsAndStringsRoundTripBitForBit) {
  // Values that arithmetic or a comparison could hide: negative zero equals zero, a NaN differs
  // from itself, and 1e-45 is so small that it may be flushed to zero. That is why the check
  // further down compares bytes.
  std::vector<float> a = {1.0f, -0.0f, std::nanf(""), 3.4e38f, 1e-45f, -7.25f};
  const int32_t u = create();
  WR1R1B(u, 6, a.data(), 2, 5, 8000, "    ", err);  // a stretch from the second element
  CharArray names(12, {5000});
  for (int32_t i = 1; i <= 5000; ++i) names(i).assign("NAME" + std::to_string(i));
  WR1C1B(u, 5000, names, 1, 5000, 30000, "    ", err);
  ASSERT_FALSE(isfatal(err)) << out;
  const auto recs = records_of(u);
  // One record holds the reals. For strings the limit counts characters: (30000 - 4) / 12 gives
  // 2499 whole strings, so 5000 of them need 2499 + 2499 + 2.
  ASSERT_EQ(recs.size(), 1u + 3u);  // 2499 strings of 12 per record
  EXPECT_EQ(as_i32(recs[1], 12), 2499);
  EXPECT_EQ(as_i32(recs[3], 12), 2);

  const int32_t r = unit();
  ASSERT_EQ(records::open(r, "run.bin", unitio::Access::read), 0);
  std::vector<float> b(7, 9.0f);
  int32_t n = 0;
  // Stores from the third element of an array of 7, so the five values fill it exactly to its end.
  // They were written from the second element of a, hence b + 2 against a + 1 in the comparison.
  R1R1BD(r, 7, "MMNZ48", b.data(), 3, n, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(std::memcmp(b.data() + 2, a.data() + 1, 5 * sizeof(float)), 0);
  EXPECT_EQ(b[0], 9.0f);
  CharArray back(12, {5000});
  R1C1BD(r, 5000, "MBNCOL", back, 1, n, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 5000);
  EXPECT_EQ(std::memcmp(back.data(), names.data(), 12 * 5000), 0);
}

TEST_F(BlockedRecords, WriterArgumentChecks) {
  struct Case {
    int32_t size, first, n, limit;
    int32_t elemlen;  // 0: integers
    const char* code;
  };
  // Positions count from 1, so a stretch ends at first + n - 1: the fourth row ends at 2 + 5 - 1 =
  // 6 in an array of 5. A limit of 4 words is used up by the leading fields, and 30 - 4 = 26
  // characters cannot hold a string of 27.
  const Case cases[] = {
      {5, 0, 1, 8000, 0, "E--TYPE: 1  POSITION: 110"},
      {5, 6, 0, 8000, 0, "E--TYPE: 1  POSITION: 120"},  // even with nothing to write
      {5, 1, -1, 8000, 0, "E--TYPE: 1  POSITION: 130"},
      {5, 2, 5, 8000, 0, "E--TYPE: 1  POSITION: 140"},
      {5, 1, 1, 4, 0, "E--TYPE: 1  POSITION: 150"},
      {5, 1, 1, 30, 27, "E--TYPE: 1  POSITION: 150"},  // strings longer than limit - 4
  };
  std::vector<int32_t> a(5, 1);
  CharArray s(27, {5});
  for (const Case& c : cases) {
    // Two rows expect the same code, so one left from the row before could pass for the result of
    // a call that set none.
    err.blank_out();
    const int32_t u = create();
    if (c.elemlen == 0) {
      WR1I1B(u, c.size, a.data(), c.first, c.n, c.limit, "    ", err);
    } else {
      WR1C1B(u, c.size, s, c.first, c.n, c.limit, "    ", err);
    }
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(records_of(u).empty()) << c.code;  // nothing written
    std::remove("run.bin");
  }
}

TEST_F(BlockedRecords, ReaderArgumentChecksComeBeforeAnyRead) {
  // The file holds a sound run of one element, so a failure in the loop can come from the
  // arguments alone.
  const int32_t u = file_of({block(1, 1, 1, ints(1, 1))});
  int32_t b[2] = {0, 0};
  int32_t n = -7;
  Text<5> wide;
  struct Case {
    int32_t size, first;
    bool widework;
    const char* code;
  };
  for (const Case& c : {Case{2, 0, false, "E--TYPE: 1  POSITION: 110"},
                        Case{2, 3, false, "E--TYPE: 1  POSITION: 120"},
                        Case{2, 1, true, "E--TYPE: 1  POSITION: 130"}}) {
    err.blank_out();
    if (c.widework) {
      R1I1BD(u, c.size, "MMSHK", b, c.first, n, "    ", wide, err);
    } else {
      RD1I1B(u, c.size, b, c.first, n, "    ", work, err);
    }
    EXPECT_EQ(err.trimmed(), c.code);
  }
  // The count keeps its starting value because the refusals come before it is taken from a record.
  EXPECT_EQ(n, -7);
  int64_t len = 0;
  EXPECT_EQ(records::next_length(u, len), 0);  // nothing was read
  // Strings of no length cannot be read.
  err.blank_out();
  char s[4];
  // This form takes a plain buffer with the element length after it, here 0. Without a length the
  // reader cannot turn a count of strings into bytes.
  R1C1BD(u, 4, "MBNCOL", s, 0, 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected element length");
}

TEST_F(BlockedRecords, CapacityOneWritesAnEmptyArrayWithToComeZeroAndFails) {
  int32_t a[1] = {0};
  const int32_t u = create();
  // A limit of 5 words less the 4 leading ones leaves room for one element per record.
  WR1I1B(u, 1, a, 1, 0, 5, "    ", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 4  POSITION: 210");
  // The error does not undo the write: the record is already in the file when the call returns.
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0], block(0, 0, 0, ""));
}

TEST_F(BlockedRecords, AnArrayOneTooSmallKeepsWhatFitsAndStoresNothingBeyond) {
  // Declared size 4 of a buffer of 6: the guards at 5 and 6 must stay.
  const int32_t u = file_of({block(1, 5, 5, ints(10, 5))});
  std::vector<int32_t> b(6, -1);
  int32_t n = 0;
  // The run has 5 elements and the array is declared with 4, so 10 to 13 are stored and 14 is
  // dropped. n returns the 5 of the file, not the number stored, which tells the caller the size
  // needed.
  R1I1BD(u, 4, "MMSHK", b.data(), 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMSHK'.)")) << out;
  EXPECT_TRUE(printed("(Current value is 4 but should be at least 5.)")) << out;
  // The file holds more than the run takes: no fault of the program.
  EXPECT_FALSE(printed("A fatal error has occurred")) << out;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(b, (std::vector<int32_t>{10, 11, 12, 13, -1, -1}));

  records::rewind(u);
  err.blank_out();
  std::fill(b.begin(), b.end(), -1);
  // The same run through the reader that takes no parameter name: the shortage comes back as a
  // numbered code instead, and the element past the declared size is again left alone.
  RD1I1B(u, 4, b.data(), 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 3  POSITION: 240");
  EXPECT_EQ(b[4], -1);
}

TEST_F(BlockedRecords, SkippersPassWholeRunsAndCheckTheirCountDown) {
  // A sound run of 9 elements as 4 + 4 + 1, with the records to come counting down 3, 2, 1.
  const std::vector<std::string> run3 = {block(3, 9, 4, ints(1, 4)), block(2, 9, 4, ints(5, 4)),
                                         block(1, 9, 1, ints(9, 1))};
  std::vector<std::string> file = run3;
  file.push_back("NEXT");
  int32_t u = file_of(file);
  SKARB(u, 1, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  Text<4> next;
  // Reading the marker record proves that the skipper stopped directly behind the run, neither one
  // record short nor one too far.
  ASSERT_EQ(records::read(u, next.data(), 4), 0);
  EXPECT_EQ(next.str(), "NEXT");

  // A reader that took the first record itself skips the rest as one run.
  records::rewind(u);
  ASSERT_EQ(records::skip(u), 0);
  // The remaining records start at 2 to come, and the skipper counts down from whatever its first
  // record says. It passes them as a run of two although their total of 9 covers the record
  // already gone.
  SKARB(u, 1, "    ", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  ASSERT_EQ(records::read(u, next.data(), 4), 0);
  EXPECT_EQ(next.str(), "NEXT");

  // SKAR with no runs leaves the position; SKARB refuses no runs.
  records::rewind(u);
  SKAR(u, 0, err);
  ASSERT_FALSE(isfatal(err));
  int64_t len = 0;
  ASSERT_EQ(records::next_length(u, len), 0);
  // 16 bytes of leading fields and 4 integers make 32, the length of the first record, so the
  // position has not moved.
  EXPECT_EQ(len, 32);
  SKARB(u, 0, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  err.blank_out();
  Text<3> short_work;
  SKARB(u, 1, "    ", short_work, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 105");
}

TEST_F(BlockedRecords, UntaggedRunsAreSkippedBySKAR) {
  std::vector<int32_t> a(30);
  std::iota(a.begin(), a.end(), 0);
  const int32_t u = create();
  // Without a tag 3 words lead the record, so 13 - 3 = 10 elements fit and 30 need three records.
  // The run written next takes one more, and SKAR must pass four records for two runs.
  WR1I1(u, 30, a.data(), 1, 30, 13, err);  // capacity 10: three records
  WR1I1(u, 30, a.data(), 1, 2, 13, err);
  ASSERT_FALSE(isfatal(err));
  records::rewind(u);
  SKAR(u, 2, err);
  ASSERT_FALSE(isfatal(err)) << out;
  int64_t len = 0;
  EXPECT_EQ(records::next_length(u, len), -1);
}

// --- damaged runs ----------------------------------------------------------------

struct Damage {
  const char* what;
  std::vector<std::string> records;
  const char* reader_code;   // R1I1BD into an array of 16
  const char* skipper_code;  // SKARB of one run ("" when it passes)
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// It makes a failing case show its description instead of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

// Adds the parameter to the fixture above, so the damaged files use the same helpers and the same
// cleared state.
class DamagedRuns : public BlockedRecords, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRuns, GiveTheSystemsOwnErrors) {
  const Damage& d = GetParam();
  // One element more than the declared 16. The extra one is a guard that shows a store past the
  // end, whatever counts the damaged record claims.
  std::vector<int32_t> b(17, -1);
  int32_t u = file_of(d.records);
  int32_t n = 0;
  R1I1BD(u, 16, "MMSHK", b.data(), 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), d.reader_code) << d.what << "\n" << out;
  // A damaged record or a file ending where a record must stand: the file
  // is named as such.
  const std::string code = d.reader_code;
  if (code == "E--READ ERROR") {
    EXPECT_TRUE(printed("(This file has a damaged record")) << out;
  }
  if (code == "E--END OF FILE DURING READ") {
    EXPECT_TRUE(printed("(This file ends before a record it must hold (cut short or damaged):")) << out;
  }
  EXPECT_EQ(b[16], -1) << d.what;  // the guard beyond the declared size
  // The skipper gets the same run from its first record, however far the reader came before it
  // failed.
  records::rewind(u);
  err.blank_out();
  SKARB(u, 1, "    ", work, err);
  EXPECT_EQ(err.trimmed(), d.skipper_code) << d.what << "\n" << out;
}

// The skipper looks at the tag and the count-down, so wrong counts and totals pass it, such as 4 +
// 3 = 7 elements against a total of 8. The reader checks those as well, yet accepts a first record
// with 0 to come, which the skipper refuses. A count-down broken at the last expected record gives
// the skipper's 140, and one broken earlier gives 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRuns,
    ::testing::Values(
        Damage{"to come repeats", {block(2, 8, 4, ints(1, 4)), block(2, 8, 4, ints(5, 4))},
               "E--TYPE: 2  POSITION: 230", "E--TYPE: 2  POSITION: 140"},
        Damage{"to come repeats in the middle",
               {block(3, 9, 4, ints(1, 4)), block(3, 9, 4, ints(5, 4)), block(1, 9, 1, ints(9, 1))},
               "E--TYPE: 2  POSITION: 230", "E--TYPE: 2  POSITION: 130"},
        Damage{"last record not 1", {block(2, 4, 4, ints(1, 4)), block(0, 4, 0, "")},
               "E--TYPE: 2  POSITION: 230", "E--TYPE: 2  POSITION: 140"},
        Damage{"counts short of the total", {block(2, 8, 4, ints(1, 4)), block(1, 8, 3, ints(5, 3))},
               "E--TYPE: 4  POSITION: 260", ""},
        Damage{"totals differ", {block(2, 8, 4, ints(1, 4)), block(1, 9, 4, ints(5, 4))},
               "E--TYPE: 4  POSITION: 250", ""},
        Damage{"negative count", {block(1, 4, -1, ints(1, 4))}, "E--TYPE: 1  POSITION: 210", ""},
        Damage{"count above the total", {block(1, 2, 3, ints(1, 3))}, "E--TYPE: 1  POSITION: 220", ""},
        Damage{"count beyond the record", {block(1, 9, 9, ints(1, 4))}, "E--READ ERROR", ""},
        Damage{"record longer than its count", {block(1, 2, 2, ints(1, 6))}, "E--READ ERROR", ""},
        Damage{"a total larger than the array", {block(1, 2000000000, 4, ints(1, 4))},
               "E-Parameter value problem", ""},
        Damage{"wrong tag", {block(1, 1, 1, ints(1, 1), "TAG!")}, "E--TYPE: 2  POSITION: 225",
               "E--TYPE: 2  POSITION: 115"},
        Damage{"record shorter than its leading fields", {std::string("    ") + i32(1)},
               "E--READ ERROR", ""},
        Damage{"to come below 1 at the start", {block(0, 1, 1, ints(1, 1))}, "",
               "E--TYPE: 2  POSITION: 120"},
        Damage{"the file ends inside a run", {block(3, 12, 4, ints(1, 4)), block(2, 12, 4, ints(5, 4))},
               "E--END OF FILE DURING READ", "E--END OF FILE DURING READ"}));

// A file that ends inside a record is cut short: the end-of-file lines,
// the unit and the file's name.
TEST_F(BlockedRecords, AFileCutInsideARecordIsAnEndOfFileNamingTheFile) {
  std::string bytes = marked_file({block(2, 8, 4, ints(1, 4)), block(1, 8, 4, ints(5, 4))});
  // The second record loses its end while the first stays whole, so the reader gets through one
  // record before it meets the cut.
  bytes.resize(bytes.size() - 7);
  spit("cut.bin", bytes);
  const int32_t u = unit();
  ASSERT_EQ(records::open(u, "cut.bin", unitio::Access::read), 0);
  std::vector<int32_t> b(8, 0);
  int32_t n = 0;
  R1I1BD(u, 8, "MMSHK", b.data(), 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during")) << out;
  EXPECT_TRUE(printed("(This file ends inside a record (cut short or damaged): 'cut.bin'.)")) << out;
  EXPECT_FALSE(printed("IOSTAT")) << out;
  EXPECT_TRUE(printed("R1I1BD")) << out;
}

TEST_F(BlockedRecords, ALengthFieldThatLiesIsAnEndOfFile) {
  // The leading field says 200 bytes; the record holds 20 and the file
  // ends: to the reader the file is cut short.
  std::string data = block(1, 1, 1, ints(1, 1));
  std::string bytes = "\xFD" + field(200, false) + data + field(22, true);
  spit("lie.bin", bytes);
  const int32_t u = unit();
  ASSERT_EQ(records::open(u, "lie.bin", unitio::Access::read), 0);
  int32_t b[2] = {0, -1};
  int32_t n = 0;
  // The array is declared with one element and b[1] serves as the guard, so a reader trusting the
  // 200 bytes would be caught writing there.
  R1I1BD(u, 1, "MMSHK", b, 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_EQ(b[1], -1);
  records::rewind(u);
  err.blank_out();
  SKARB(u, 1, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

TEST_F(BlockedRecords, TheEndOfFileMessage) {
  // The file ends cleanly behind a whole record, but that record says 2 to come. The missing one
  // is therefore reported as an end of file, as in the test with a record cut in two.
  const int32_t u = file_of({block(2, 8, 4, ints(1, 4))});
  std::vector<int32_t> b(8, 0);
  int32_t n = 0;
  R1I1BD(u, 8, "MMSHK", b.data(), 1, n, "    ", work, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during")) << out;
  EXPECT_TRUE(printed("a read statement from unit number " + std::to_string(u) + ".")) << out;
}

TEST_F(BlockedRecords, AFailedWriteIsReported) {
  // A unit opened for reading refuses the write.
  spit("ro.bin", "\xFD");
  const int32_t u = unit();
  ASSERT_EQ(records::open(u, "ro.bin", unitio::Access::read), 0);
  int32_t a[2] = {1, 2};
  WR1I1B(u, 2, a, 1, 2, 8000, "    ", err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("ERROR during write to unit number")) << out;
  EXPECT_TRUE(printed("WR1I1B")) << out;
}

}  // namespace
}  // namespace qm
