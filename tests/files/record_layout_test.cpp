/*
 * Checks the marked record layout against bytes worked out by hand and through round trips. A file
 * is the byte FD and then its records, whose data stand between two length fields: the one in
 * front holds the data length, the one behind holds that length plus the size of the front field,
 * so a file can be walked both ways. The tests build a file with records:: calls on one unit or
 * with spit, then compare raw bytes, data read back, or the status a damaged file gives.
 */
#include "files/record_layout.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"

using namespace qm;

namespace {

// The process number keeps test processes that run side by side in one folder apart, since the
// fixture passes the same tag for each of its tests.
std::string tmpname(const char* tag) {
  return "records_" + std::string(tag) + "_" + std::to_string(getpid()) + ".tmp";
}
using testsupport::hex;
using testsupport::slurp;
using testsupport::spit;
// Data bytes of a record of length n that differ from record to record.
std::string payload(int64_t n, int seed) {
  std::string s(static_cast<size_t>(n), '\0');
  // The factor 7 is odd, so within a record a byte value comes back only after 256 places and a
  // shifted read shows up. The seed moves the start by 13: payload(1, 1) is the byte 13,
  // payload(1, 2) the byte 26.
  for (int64_t i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<char>((i * 7 + seed * 13) & 0xFF);
  return s;
}

constexpr int32_t U = 31;

// Each test starts without an open unit. TearDown closes U whatever the test left behind, because
// a failed ASSERT returns before the test's own close, and then removes the file.
struct RecordFile : ::testing::Test {
  std::string name = tmpname("f");
  void TearDown() override {
    records::close(U);
    std::remove(name.c_str());
  }
  // A new record file holding the given records, closed again.
  void make(const std::vector<std::string>& recs) {
    ASSERT_EQ(records::open(U, name, unitio::Access::create), 0);
    for (const auto& r : recs) ASSERT_EQ(records::write(U, r.data(), static_cast<int64_t>(r.size())), 0);
    ASSERT_EQ(records::close(U), 0);
  }
};

}  // namespace

TEST_F(RecordFile, ByteLayoutOfTheWorkedExamples) {
  struct Case {
    int64_t len;
    const char* lead;
    const char* trail;
  };
  // Traced for 92: the front field is 4*92 + 1 = 369 = 0x171, low byte first, so 71 01. The field
  // behind counts 92 + 2 = 94, giving 4*94 + 1 = 377 = 0x179, high byte first, so 01 79. At 63 the
  // two differ in size: 63 fits one byte, 63 + 1 = 64 needs two.
  const Case cases[] = {
      {0, "00", "04"},          {4, "10", "14"},          {63, "FC", "01 01"},
      {64, "01 01", "01 09"},   {92, "71 01", "01 79"},   {32000, "02 F4 01", "01 F4 0E"},
      {16383, "FD FF", "01 00 06"}, {16384, "02 00 01", "01 00 0E"},
  };
  for (const Case& c : cases) {
    const std::string data = payload(c.len, 1);
    make({data});
    const std::string got = slurp(name);
    const std::string lead = c.lead, trail = c.trail;
    // A hex text of k bytes has 3k - 1 characters, so "01 F4 0E" with 8 gives (8 + 1) / 3 = 3
    // bytes.
    const size_t nl = (lead.size() + 1) / 3, nt = (trail.size() + 1) / 3;
    ASSERT_EQ(got.size(), 1 + nl + data.size() + nt) << c.len;
    EXPECT_EQ(hex(got.substr(0, 1)), "FD");
    EXPECT_EQ(hex(got.substr(1, nl)), lead) << c.len;
    EXPECT_EQ(got.substr(1 + nl, data.size()), data);
    EXPECT_EQ(hex(got.substr(1 + nl + data.size())), trail) << c.len;
  }
  make({"ABCD"});
  EXPECT_EQ(hex(slurp(name)), "FD 10 41 42 43 44 14");
  // With no record written the marker alone must still be in the file.
  make({});
  EXPECT_EQ(hex(slurp(name)), "FD");
}

// A field keeps its count of extra bytes in the low two bits, which leaves 6, 14, 22 or 30 bits
// for the value. So 63 is the last value in one byte, 16383 in two and 4194303 in three. Out of
// range, extra_bytes answers -1 but encode_field answers 0, the number of bytes it made.
TEST(RecordFields, ExtraBytesAtTheLimits) {
  unsigned char b[4];
  EXPECT_EQ(records::extra_bytes(63), 0);
  EXPECT_EQ(records::extra_bytes(64), 1);
  EXPECT_EQ(records::extra_bytes(16383), 1);
  EXPECT_EQ(records::extra_bytes(16384), 2);
  EXPECT_EQ(records::extra_bytes(4194303), 2);
  EXPECT_EQ(records::extra_bytes(4194304), 3);
  EXPECT_EQ(records::extra_bytes(records::kMaxFieldValue), 3);
  EXPECT_EQ(records::extra_bytes(records::kMaxFieldValue + 1), -1);
  EXPECT_EQ(records::extra_bytes(-1), -1);
  ASSERT_EQ(records::encode_field(records::kMaxFieldValue, false, b), 4);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(records::encode_field(records::kMaxFieldValue + 1, false, b), 0);
}

TEST_F(RecordFile, ManyLengthsRoundTripForwardsAndBackwards) {
  std::vector<int64_t> lens = {0, 1, 2, 3, 4, 58, 59, 60, 61, 62, 63, 64, 65, 100, 255, 256};
  // The field behind grows before the one in front: 16382 bytes have a front field of 2 bytes, but
  // 16382 + 2 = 16384 already needs 3 behind. The range covers both steps.
  for (int64_t l = 16375; l <= 16390; ++l) lens.push_back(l);
  // The same two steps one size up: 4194303 takes 3 bytes in front and 4 behind, 4194306 takes 4
  // at both ends.
  for (int64_t l = 4194297; l <= 4194306; l += 3) lens.push_back(l);
  lens.push_back(0);
  ASSERT_EQ(records::open(U, name, unitio::Access::create), 0);
  for (size_t i = 0; i < lens.size(); ++i) {
    const std::string d = payload(lens[i], static_cast<int>(i));
    ASSERT_EQ(records::write(U, d.data(), lens[i]), 0) << lens[i];
  }
  ASSERT_EQ(records::rewind(U), 0);
  std::string buf;
  for (size_t i = 0; i < lens.size(); ++i) {
    buf.assign(static_cast<size_t>(lens[i]), '?');
    ASSERT_EQ(records::read(U, buf.data(), lens[i]), 0) << lens[i];
    EXPECT_EQ(buf, payload(lens[i], static_cast<int>(i))) << lens[i];
  }
  // The end of the file is reported without moving, so the first backspace below still lands
  // before the last record.
  EXPECT_EQ(records::skip(U), -1);
  // Backwards from the end: each backspace stands before the record before.
  for (size_t k = lens.size(); k-- > 0;) {
    ASSERT_EQ(records::backspace(U), 0) << lens[k];
    // No record has length -5, so a call that left len alone would fail the comparison.
    int64_t len = -5;
    ASSERT_EQ(records::next_length(U, len), 0);
    EXPECT_EQ(len, lens[k]);
    buf.assign(static_cast<size_t>(lens[k]), '?');
    ASSERT_EQ(records::read(U, buf.data(), lens[k]), 0);
    EXPECT_EQ(buf, payload(lens[k], static_cast<int>(k)));
    // next_length only looked and the read went past record k, so this returns to its start and
    // the next round's backspace crosses record k - 1.
    ASSERT_EQ(records::backspace(U), 0);
  }
  // At the start, a backspace does nothing.
  EXPECT_EQ(records::backspace(U), 0);
  // Record 0 is empty; passing it leads to record 1, which is one byte long and was made with seed
  // 1.
  ASSERT_EQ(records::skip(U), 0);
  buf.assign(1, '?');
  ASSERT_EQ(records::read(U, buf.data(), 1), 0);
  EXPECT_EQ(buf, payload(1, 1));
}

TEST_F(RecordFile, PartialReadsPiecesAndShortRecords) {
  int32_t nums[3] = {7, -2, 123456};
  ASSERT_EQ(records::open(U, name, unitio::Access::create), 0);
  // The three pieces form a single record of 4 + 12 + 4 = 20 bytes.
  ASSERT_EQ(records::write(U, {{"    ", 4}, {nums, 12}, {"tail", 4}}), 0);
  ASSERT_EQ(records::write(U, "ABCD", 4), 0);
  ASSERT_EQ(records::write(U, "xy", 2), 0);
  ASSERT_EQ(records::rewind(U), 0);

  // The first 8 bytes of a 20-byte record, the rest stepped over.
  char tag[4];
  int32_t first = 0;
  ASSERT_EQ(records::read(U, {{tag, 4}, {&first, 4}}), 0);
  EXPECT_EQ(std::string(tag, 4), "    ");
  EXPECT_EQ(first, 7);
  char h[4];
  ASSERT_EQ(records::read(U, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "ABCD");
  // More bytes than the record holds: an error, and the record is passed.
  char big[10] = {};
  EXPECT_EQ(records::read(U, big, 10), records::kShortRecord);
  EXPECT_EQ(records::read(U, big, 1), -1);

  ASSERT_EQ(records::rewind(U), 0);
  int64_t len = 0;
  char some[6];
  ASSERT_EQ(records::read_some(U, some, 6, len), 0);
  // len gives the length of the whole record, not the 6 bytes asked for. In the next call it is
  // less than 6, so only the first 4 bytes of the buffer are compared.
  EXPECT_EQ(len, 20);
  ASSERT_EQ(records::read_some(U, some, 6, len), 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(std::string(some, 4), "ABCD");
  ASSERT_EQ(records::skip(U), 0);
  EXPECT_EQ(records::next_length(U, len), -1);
  // The unit stands at the end here, yet the negative count is what gets reported.
  EXPECT_EQ(records::read(U, big, -1), EINVAL);
}

TEST_F(RecordFile, AWriteInsideTheFileMakesItsRecordTheLast) {
  make({"one", "two", "three"});
  ASSERT_EQ(records::open(U, name, unitio::Access::readwrite), 0);
  ASSERT_EQ(records::skip(U), 0);
  ASSERT_EQ(records::skip(U), 0);
  ASSERT_EQ(records::backspace(U), 0);
  // The unit stands before "two", so this write drops both "two" and "three".
  ASSERT_EQ(records::write(U, "2", 1), 0);
  ASSERT_EQ(records::write(U, "end", 3), 0);
  ASSERT_EQ(records::close(U), 0);
  // The literals are split because a hex escape takes in every hex digit that follows: "\x0Cend"
  // would swallow the e. For "one" the fields are 4*3 = 0C and 4*(3 + 1) = 10.
  const std::string expect = std::string("\xFD") + "\x0C" "one" "\x10" + "\x04" "2" "\x08" + "\x0C" "end" "\x10";
  EXPECT_EQ(hex(slurp(name)), hex(expect));
  // Writing at the start replaces the whole file.
  ASSERT_EQ(records::open(U, name, unitio::Access::readwrite), 0);
  ASSERT_EQ(records::write(U, "z", 1), 0);
  ASSERT_EQ(records::close(U), 0);
  EXPECT_EQ(hex(slurp(name)), "FD 04 7A 08");
}

TEST_F(RecordFile, EndFileCutsTheFileAtThePosition) {
  make({"one", "two", "three"});
  ASSERT_EQ(records::open(U, name, unitio::Access::readwrite), 0);
  ASSERT_EQ(records::skip(U), 0);
  // Only "one" is left after this, and the unit can go on writing behind it.
  ASSERT_EQ(records::endfile(U), 0);
  ASSERT_EQ(records::write(U, "x", 1), 0);
  ASSERT_EQ(records::rewind(U), 0);
  ASSERT_EQ(records::endfile(U), 0);  // at the start: the marker stays
  ASSERT_EQ(records::close(U), 0);
  EXPECT_EQ(hex(slurp(name)), "FD");
}

TEST_F(RecordFile, EmptyAndForeignFiles) {
  char b[4];
  spit(name, "");
  ASSERT_EQ(records::open(U, name, unitio::Access::read), 0);
  // Even a read of no bytes needs a record to stand on, so an empty file gives the end of the
  // file.
  EXPECT_EQ(records::read(U, b, 0), -1);
  EXPECT_EQ(records::backspace(U), 0);
  ASSERT_EQ(records::close(U), 0);
  // A file without the marker, as one of the plain layout.
  spit(name, std::string("\x04\0\0\0ABCD\x04\0\0\0", 12));
  // Opening succeeds; the missing marker is reported by the first read.
  ASSERT_EQ(records::open(U, name, unitio::Access::read), 0);
  EXPECT_EQ(records::read(U, b, 4), records::kBadFrame);
  ASSERT_EQ(records::close(U), 0);
  // A unit that is not connected.
  EXPECT_EQ(records::read(U, b, 4), EBADF);
  EXPECT_EQ(records::write(U, b, 4), EBADF);
  EXPECT_EQ(records::backspace(U), EBADF);
}

// Every way of cutting a file short, and fields that lie, give an error
// status (or the end of the file where a record would begin), never more.
TEST_F(RecordFile, DamagedFilesGiveErrorStatuses) {
  // The first record ends at byte 7 (marker 1, field 1, data 4, field 1), which is where the
  // branches below divide. At a cut of 6 all of ABCD is there, but the read still fails for want
  // of the field behind.
  const std::string good = std::string("\xFD") + "\x10" "ABCD" "\x14" + "\x71\x01" + payload(92, 3) + "\x01\x79";
  for (size_t cut = 1; cut < good.size(); ++cut) {
    spit(name, good.substr(0, cut));
    ASSERT_EQ(records::open(U, name, unitio::Access::read), 0);
    char h[4];
    std::string d(92, '\0');
    int32_t st1 = records::read(U, h, 4);
    int32_t st2 = st1 == 0 ? records::read(U, d.data(), 92) : st1;
    if (cut == 1) {
      EXPECT_EQ(st1, -1);  // only the marker: no record
    } else if (cut < 7) {
      EXPECT_EQ(st1, unitio::kEndInside) << cut;
    } else if (cut == 7) {
      EXPECT_EQ(st1, 0);
      EXPECT_EQ(st2, -1);
    } else {
      EXPECT_EQ(st1, 0);
      EXPECT_EQ(st2, unitio::kEndInside) << cut;
    }
    ASSERT_EQ(records::close(U), 0);
  }
  struct Case {
    const char* what;
    std::string bytes;
    int32_t status;
  };
  // 1000 is coded as 4*1000 + 1 = 0xFA1, so A1 0F. In the case of the differing size, 00 15 does
  // hold the right value 5, since 0x15 = 4*5 + 1, but in two bytes where one is enough, and that
  // is refused too.
  const Case cases[] = {
      {"leading field claims 1000 bytes", std::string("\xFD\xA1\x0F", 3) + "ABCD\x14", unitio::kEndInside},
      {"leading field claims 2^30-1 bytes", std::string("\xFD\xFF\xFF\xFF\xFF", 5) + "ABCD\x14", records::kBadFrame},
      {"trailing value differs", std::string("\xFD\x10", 2) + "ABCD\x18", records::kBadFrame},
      {"trailing size differs", std::string("\xFD\x10", 2) + "ABCD" + std::string("\x00\x15", 2), records::kBadFrame},
      {"wrong marker", std::string("\xFE\x10", 2) + "ABCD\x14", records::kBadFrame},
  };
  for (const Case& c : cases) {
    spit(name, c.bytes);
    ASSERT_EQ(records::open(U, name, unitio::Access::read), 0);
    char h[4];
    EXPECT_EQ(records::read(U, h, 4), c.status) << c.what;
    ASSERT_EQ(records::close(U), 0);
  }
  // Backspacing over trailing fields that do not fit their record.
  const Case back[] = {
      {"trailing value too large", std::string("\xFD\x10", 2) + "ABCD\x7C", records::kBadFrame},
      {"trailing value disagrees with leading", std::string("\xFD\x0C", 2) + "ABCD\x14", records::kBadFrame},
      {"trailing size runs before the file", std::string("\xFD\x03", 2), records::kBadFrame},
  };
  for (const Case& c : back) {
    spit(name, c.bytes);
    ASSERT_EQ(records::open(U, name, unitio::Access::read), 0);
    // The unit is put at the end directly, as reading forwards would stop at the damage first. 7C
    // then claims 31 bytes before it in a file of 7, 14 leads back to a front field that says 3
    // instead of 4, and 03 asks for a field of 4 bytes in a file of 2.
    ASSERT_EQ(unitio::seek(U, static_cast<int64_t>(c.bytes.size())), 0);
    EXPECT_EQ(records::backspace(U), c.status) << c.what;
    ASSERT_EQ(records::close(U), 0);
  }
}
