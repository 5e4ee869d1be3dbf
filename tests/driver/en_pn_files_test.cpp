// The EN and PN work files: zero vectors, the copy of an accepted
// subinterval, the record split of a long vector.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/en_pn_files.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/core_test_support.hpp"
#include "support/record_reads.hpp"

namespace qm {
namespace {

// Gives a test two empty sequential files, EN for end results and PN as the file under test, on
// units taken from the pool. The tests hand these units to ZVCEPS and then inspect the raw PN
// records.
struct WorkFiles : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  int32_t en = 0, pn = 0;

  void SetUp() override {
    en = open("run.en0");
    pn = open("run.pn0");
  }
  void TearDown() override {
    records::close(en);
    records::close(pn);
  }
  int32_t open(const std::string& name) {
    int32_t u = 0;
    KQUNIT("new", u, err);
    EXPECT_EQ(records::open(u, name, unitio::Access::create), 0);
    return u;
  }
  // The records of a unit from its start, left at its end.
  std::vector<std::string> records_of(int32_t u) {
    // The rewind is needed because the unit stands at its end after writing. Reading leaves it
    // there again, so a later write appends.
    KQREW(u, err);
    return testsupport::remaining_records(u);
  }
  // Takes a byte offset, not a word index. The record starts with four blanks, then at 4 the
  // records still to come including this one, at 8 the vector's full length, at 12 the values held
  // here.
  static int32_t word(const std::string& r, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, r.data() + at, 4);
    return v;
  }
  // k counts from 0, and the values start after the 16-byte header, so value(r, 2) reads bytes 24
  // to 27.
  static float value(const std::string& r, size_t k) {
    float v = 0;
    std::memcpy(&v, r.data() + 16 + 4 * k, 4);
    return v;
  }
};

TEST_F(WorkFiles, FirstSubintervalWritesZeroVectorsPerColumn) {
  std::vector<float> pnd{5, 5, 5, 5};
  // Length 3 with a count of 2 gives three vectors, one more than the count. The array has room
  // for 4, and its last element must keep its 5 because only the vector's length is zeroed.
  ZVCEPS(4, pnd.data(), en, pn, true, true, 3, 2, false, false, 1, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(pnd, (std::vector<float>{0, 0, 0, 5}));
  const auto recs = records_of(pn);
  ASSERT_EQ(recs.size(), 3u);
  for (const auto& r : recs) {
    EXPECT_EQ(r.substr(0, 4), "    ");
    EXPECT_EQ(word(r, 4), 1);
    EXPECT_EQ(word(r, 8), 3);
    EXPECT_EQ(word(r, 12), 3);
    EXPECT_EQ(value(r, 2), 0.0f);
  }
}

TEST_F(WorkFiles, LaterSubintervalCopiesTheEndResultsInOrder) {
  // Column 2 is written first, so the copy must keep that order, and pnd ends up holding column 1,
  // the last vector read.
  const std::vector<float> col2{1, 2}, col1{3, 4};
  WR1R1B(en, 2, col2.data(), 1, 2, 8000, "    ", err);
  WR1R1B(en, 2, col1.data(), 1, 2, 8000, "    ", err);
  std::vector<float> pnd(2);
  // With automatic accuracy and not accepted nothing happens.
  ZVCEPS(2, pnd.data(), en, pn, true, true, 2, 1, true, false, 3, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_TRUE(records_of(pn).empty());
  ZVCEPS(2, pnd.data(), en, pn, true, true, 2, 1, false, false, 2, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(records_of(pn), records_of(en));
  EXPECT_EQ(pnd, col1);
}

TEST_F(WorkFiles, LongVectorTakesTwoRecordsCountingDown) {
  // A record holds 8000 four-byte words, four of them header, which leaves 7996 values. A vector
  // of 8000 therefore splits into 7996 and 4.
  std::vector<float> pnd(8000, 1.0f);
  ZVCEPS(8000, pnd.data(), en, pn, true, true, 8000, 0, false, false, 1, err);
  ASSERT_TRUE(err.blank()) << err.str();
  const auto recs = records_of(pn);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(word(recs[0], 4), 2);
  EXPECT_EQ(word(recs[0], 12), 7996);
  EXPECT_EQ(word(recs[1], 4), 1);
  EXPECT_EQ(word(recs[1], 8), 8000);
  EXPECT_EQ(word(recs[1], 12), 4);
}

TEST_F(WorkFiles, FileNotInUseIsAnError) {
  std::vector<float> pnd(2);
  ZVCEPS(2, pnd.data(), en, pn, true, false, 2, 1, false, false, 1, err);
  EXPECT_EQ(err.trimmed(), "E - ENSUN,PNSUN not open");
}

TEST_F(WorkFiles, MissingEndVectorIsAReadError) {
  const std::vector<float> col2{1, 2};
  WR1R1B(en, 2, col2.data(), 1, 2, 8000, "    ", err);
  std::vector<float> pnd(2);
  // A count of 1 calls for two vectors but EN holds one, so the second read runs off the end.
  ZVCEPS(2, pnd.data(), en, pn, true, true, 2, 1, false, false, 2, err);
  EXPECT_TRUE(isfatal(err));
}

}  // namespace
}  // namespace qm
