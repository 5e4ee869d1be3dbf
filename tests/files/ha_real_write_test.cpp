// Real arrays of up to seven dimensions: the records written.
#include "files/ha_real_write.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/direct_files.hpp"
#include "files/unit_io.hpp"
#include "ha_test_support.hpp"

namespace qm::filestest {
namespace {

using recbytes::i32;

// Given as the first positions, it starts the block at element 1 of each dimension, so a block
// with the extents of the array is the whole array.
const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

// An array whose element at offset i holds i + 0.5.
std::vector<float> counting(int64_t n) {
  // The values stay exact: an i + 0.5 of this size fits a float without rounding, so the tests can
  // compare with == and read the offset of an element straight from its value.
  std::vector<float> a(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) a[static_cast<size_t>(i)] = static_cast<float>(i) + 0.5f;
  return a;
}

// Reads the rest of the record from byte at as floats. The offset must not exceed the record
// length, because the subtraction is unsigned. Value records of an array with a zero size give an
// empty vector, and the copy is then skipped since data() may be null.
std::vector<float> floats_at(const std::string& rec, size_t at) {
  std::vector<float> v((rec.size() - at) / 4);
  if (!v.empty()) std::memcpy(v.data(), rec.data() + at, v.size() * 4);
  return v;
}

// The 14 box bounds of a box record.
std::vector<int32_t> box_of(const std::string& rec) { return ints_at(rec, 8, 14); }

class RealWrite : public HaTest {};

// One plane holds 100 x 50 = 5000 values and fits under the limit of 8000, but two planes would
// need 10000. The third dimension is therefore cut into single planes: three chunks, each a box
// record followed by a value record, behind one dimension record, 7 in all.
TEST_F(RealWrite, AHundredByFiftyByThreeBlockIsThreeChunks) {
  const int32_t u = new_file("big.har");
  const Dims7 n{100, 50, 3, 1, 1, 1, 1};
  const std::vector<float> a = counting(15000);
  WR7RM(u, "seq", "    ", 0, n, a.data(), kOnes, n, 8000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(recs[0], "    " + i32(7) + i32(7) + i32(100) + i32(50) + i32(3) + i32(1) + i32(1) + i32(1) + i32(1));
  for (int32_t c = 0; c < 3; ++c) {
    const std::string& box = recs[static_cast<size_t>(1 + 2 * c)];
    const std::string& val = recs[static_cast<size_t>(2 + 2 * c)];
    EXPECT_EQ(box.size(), 64u);
    // The integer after the four blanks counts the records still to come, this one included. It
    // runs from 7 in the dimension record to 1 in the last value record, so chunk c = 1 has 4 in
    // its box and 3 in its values.
    EXPECT_EQ(recbytes::as_i32(box, 4), 6 - 2 * c);
    EXPECT_EQ(box_of(box), (std::vector<int32_t>{1, 100, 1, 50, c + 1, c + 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(recbytes::as_i32(val, 4), 5 - 2 * c);
    const auto v = floats_at(val, 8);
    ASSERT_EQ(v.size(), 5000u);
    EXPECT_EQ(v.front(), 5000.0f * static_cast<float>(c) + 0.5f);
    EXPECT_EQ(v.back(), 5000.0f * static_cast<float>(c) + 4999.5f);
  }
}

// Each chunk gives two records, so records is twice the number of chunks. When it is 0 the other
// expectations are not looked at.
struct PlanCase {
  Dims7 n;
  size_t records;                   // after the dimension record
  std::vector<int32_t> first_box;   // the box of the first chunk
  std::vector<int32_t> last_box;    // the box of the last chunk
  size_t last_values;               // values in the last value record
};

TEST_F(RealWrite, ChunksFollowTheCapacity) {
  // In the sequential form a limit of 8000 leaves 7996 values to a chunk. For 2 x 3 x 2000 x 2 a
  // step of the third dimension is 6 values, and 7996 / 6 gives 1332 whole steps; the other 668
  // steps make 4008 values. This repeats for both positions of the fourth dimension: 4 chunks, 8
  // records. Of the two arrays without values, 5 x 0 x 3 still gets a box and an empty value
  // record, while 8000 x 0, whose first dimension alone exceeds 7996, gets its dimension record
  // only.
  const PlanCase cases[] = {
      {{20000, 2, 1, 1, 1, 1, 1}, 12, {1, 7996, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {15993, 20000, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4008},
      {{30, 40, 1, 1, 1, 1, 1}, 2, {1, 30, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {1, 30, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1200},
      {{1, 1, 1, 1, 1, 1, 1}, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
      {{1000, 1, 1, 1, 1, 1, 12}, 4, {1, 1000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7},
       {1, 1000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 8, 12}, 5000},
      {{5, 0, 3, 1, 1, 1, 1}, 2, {1, 5, 1, 0, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1},
       {1, 5, 1, 0, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
      {{8000, 0, 1, 1, 1, 1, 1}, 0, {}, {}, 0},
      {{2, 3, 2000, 2, 1, 1, 1}, 8, {1, 2, 1, 3, 1, 1332, 1, 1, 1, 1, 1, 1, 1, 1},
       {1, 2, 1, 3, 1333, 2000, 2, 2, 1, 1, 1, 1, 1, 1}, 4008},
  };
  int file = 0;
  for (const auto& c : cases) {
    const int32_t u = new_file("plan" + std::to_string(++file) + ".har");
    // An array without values still gets one element, so that a.data() points at real storage.
    const std::vector<float> a = counting(std::max<int64_t>(realblock::volume(c.n), 1));
    WR7RM(u, "seq", "    ", 0, c.n, a.data(), kOnes, c.n, 8000, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const auto recs = records_of(u);
    ASSERT_EQ(recs.size(), 1 + c.records) << file;
    EXPECT_EQ(recbytes::as_i32(recs[0], 4), static_cast<int32_t>(1 + c.records));
    for (size_t r = 1; r < recs.size(); ++r) EXPECT_EQ(recbytes::as_i32(recs[r], 4), static_cast<int32_t>(recs.size() - r));
    // With the dimension record alone there is no box to read, and recs.size() - 2 below would
    // wrap around.
    if (c.records == 0) continue;
    EXPECT_EQ(box_of(recs[1]), c.first_box) << file;
    EXPECT_EQ(box_of(recs[recs.size() - 2]), c.last_box) << file;
    EXPECT_EQ(floats_at(recs.back(), 8).size(), c.last_values) << file;
  }
}

// The box counts from 1 within the block, so the place of the block in the larger array does not
// show in it. The values are picked with the strides of the larger array, here 1, 4 and 12:
// A(2,2,2) lies at 1 + 4 + 12 = 17.
TEST_F(RealWrite, ABlockInsideALargerArrayIsStoredOnItsOwnScale) {
  const int32_t u = new_file("block.har");
  const Dims7 d{4, 3, 2, 1, 1, 1, 1};
  const std::vector<float> a = counting(24);
  WR7RM(u, "seq", "    ", 0, d, a.data(), {2, 2, 2, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, 8000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(box_of(recs[1]), (std::vector<int32_t>{1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // A(2,2,2), A(3,2,2), A(2,3,2), A(3,3,2): offsets 17, 18, 21, 22.
  EXPECT_EQ(floats_at(recs[2], 8), (std::vector<float>{17.5f, 18.5f, 21.5f, 22.5f}));
}

TEST_F(RealWrite, TheDirectFormPutsBoxAndValuesInOneRecord) {
  const int32_t u = unit();
  bool ok = false;
  OPDIR(u, "work.dir", "new", "unformatted", 0, 0, 8000 - 5, ok, err);  // 4 x 8000 - 20 bytes
  ASSERT_TRUE(ok);
  const Dims7 n{30, 40, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(1200);
  const int32_t recno = 3;
  WR7RM(u, "dir", " ", recno, n, a.data(), kOnes, n, 8000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<int32_t> head(9);
  // The dimension record goes to the record number passed in, and the chunks follow in the next
  // ones. It has no leading blanks: the record count comes first, then the 7 and the sizes.
  ASSERT_EQ(unitio::read_direct(u, 3, head.data(), 36), 0);
  EXPECT_EQ(head, (std::vector<int32_t>{2, 7, 30, 40, 1, 1, 1, 1, 1}));
  // The chunk record opens with 15 integers, a 1 and the 14 bounds, which take 60 bytes. The 1200
  // values follow in the same record.
  std::string chunk(60 + 4800, '\0');
  ASSERT_EQ(unitio::read_direct(u, 4, chunk.data(), static_cast<int64_t>(chunk.size())), 0);
  EXPECT_EQ(ints_at(chunk, 0, 15), (std::vector<int32_t>{1, 1, 30, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(floats_at(chunk, 60), a);

  // A block cut into chunks in the direct form: one record per chunk.
  const Dims7 m{10000, 1, 1, 1, 1, 1, 1};
  const std::vector<float> b = counting(10000);
  // The box shares the record with the values, so a chunk holds fewer of them than in the
  // sequential form: (4 x 8000 - 20 - 60) / 4 = 7980. Record 10 has the dimensions, and records 11
  // and 12 have the two chunks.
  WR7RM(u, "dir", " ", 10, m, b.data(), kOnes, m, 8000, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_EQ(unitio::read_direct(u, 10, head.data(), 36), 0);
  EXPECT_EQ(head[0], 3);  // two chunks of 7980 and 2020 values
  std::string second(60, '\0');
  ASSERT_EQ(unitio::read_direct(u, 12, second.data(), 60), 0);
  EXPECT_EQ(ints_at(second, 0, 3), (std::vector<int32_t>{1, 7981, 10000}));

  // A record limit of 20 or less leaves no room for values.
  WR7RM(u, "dir", " ", 20, n, a.data(), kOnes, n, 20, err);
  // At a limit of 20 the record would have 4 x 20 - 20 = 60 bytes, which the 15 integers fill
  // completely.
  EXPECT_EQ(err.trimmed(), "E-MMRECL too small");
}

TEST_F(RealWrite, AnREArrayCarriesItsSetsAndElementBlocks) {
  const int32_t u = new_file("re.har");
  WriterSets t;
  t.elements({"agri", "manu", "serv", "north", "south"});
  // The last argument is the position, counted from 1, of the first element of the set in the
  // common list: IND takes names 1 to 3 and REG names 4 and 5.
  t.set(1, "IND", 'k', 3, 1);
  t.set(2, "REG", 'k', 2, 4);
  const Dims7 n{3, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(6);
  PUT7RE(u, "ABCD", a.data(), n, kOnes, n, true, true, 2, "coefname", true, 7, t.names, t.letters, t.sizes,
         t.elad, t.nelist, t.elist, "a labelled array", 8000, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 8u);
  EXPECT_EQ(recs[0], "ABCD");
  EXPECT_EQ(recs[1], recbytes::second("RE", "a labelled array", {3, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(recs[2], "    " + i32(2) + i32(1) + i32(2) + "coefname    " + i32(1) + "IND         REG         kk" +
                         i32(3) + i32(2) + i32(0));
  // The 70 bytes are 4 blanks, three integers (12), the coefficient name (12), an integer (4), two
  // set names (24), two letters (2), two sizes (8) and the closing count of single names (4).
  EXPECT_EQ(recs[2].size(), 70u);
  EXPECT_EQ(recs[3], recbytes::block(1, 3, 3, "agri        manu        serv        "));
  EXPECT_EQ(recs[4], recbytes::block(1, 2, 2, "north       south       "));
  EXPECT_EQ(recs[5], "    " + i32(3) + i32(7) + i32(3) + i32(2) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1));
  EXPECT_EQ(floats_at(recs[7], 8), a);
  EXPECT_TRUE(printed("(Written real array, size 3x2, header 'ABCD'.)")) << out;
}

TEST_F(RealWrite, SetsOfOneNameShareABlockAndSingleNamesStandInTheRecord) {
  const int32_t u = new_file("share.har");
  WriterSets t;
  t.elements({"north", "south", "apple", "pear"});
  t.set(1, "REG", 'k', 2, 1);
  // The name differs from REG in case only and points at the same elements, so no second block is
  // written, yet the set record keeps both spellings.
  t.set(2, "reg", 'k', 2, 1);
  // Letter 'e' picks one element of the set, here name 4, "pear". It is stored at the end of the
  // set record behind the count 1 and gets no block, which is why dimension 3 has size 1 although
  // the set has 2 elements.
  t.set(3, "FRUIT", 'e', 2, 4);
  const Dims7 n{2, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(4);
  PUT7RE(u, "SHAR", a.data(), n, kOnes, n, true, true, 3, "c", true, 7, t.names, t.letters, t.sizes, t.elad,
         t.nelist, t.elist, "shared", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 7u);  // one block only
  EXPECT_EQ(recs[2], "    " + i32(1) + i32(1) + i32(3) + "c           " + i32(1) +
                         "REG         reg         FRUIT       kke" + i32(2) + i32(2) + i32(2) + i32(1) +
                         "pear        ");
  EXPECT_EQ(recs[3], recbytes::block(1, 2, 2, "north       south       "));
  EXPECT_FALSE(printed("Written real array")) << out;

  // Without element names the record lists the sets with both counts 0,
  // whatever the letters.
  const int32_t v = new_file("nonames.har");
  // A letter outside the known ones is stored as it is when no element names are asked for. With
  // element names, an unknown letter is refused, as the case with 'q' in the next test shows.
  t.letters(2).at(1) = 'z';
  PUT7RE(v, "NONM", a.data(), n, kOnes, n, true, false, 2, "c", false, 7, t.names, t.letters, t.sizes, t.elad,
         t.nelist, t.elist, "no names", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  recs = records_of(v);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[2], "    " + i32(0) + i32(0) + i32(2) + "c           " + i32(0) + "REG         reg         kz" +
                         i32(2) + i32(2) + i32(0));
}

// The checks must come before the first write: even a bad record limit or a block outside the
// array, which concern the values, must not leave a header or set records behind.
TEST_F(RealWrite, RefusedArraysLeaveNothingOnTheFile) {
  const Dims7 n{3, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(6);
  struct Case {
    const char* what;
    int32_t acdim;
    bool complete;
    char letter2;
    int32_t elad2;
    Dims7 sizes;
    int32_t limit;
    const char* code;
  } cases[] = {
      {"ACDIM above 7", 8, false, 'k', 4, n, 8000, "E-Unexpected ACDIM"},
      {"ACDIM below 0", -1, false, 'k', 4, n, 8000, "E-Unexpected ACDIM"},
      {"size beyond the sets", 1, true, 'k', 4, n, 8000, "E-ACDIM,ARDIM problem"},
      {"no sets, complete", 0, true, 'k', 4, {2, 1, 1, 1, 1, 1, 1}, 8000, "E-ACDIM,ARDIM problem"},
      {"unknown letter", 2, true, 'q', 4, n, 8000, "E-Unexpected STELST q"},
      {"single name outside", 2, true, 'e', 6, n, 8000, "E-Unexpected ELAD"},
      {"block past the list", 2, true, 'k', 5, n, 8000, "E-Unexpected ELAD"},
      {"block before the list", 2, true, 'k', 0, n, 8000, "E-Unexpected ELAD"},
      {"record limit", 2, true, 'k', 4, n, 4, "E-MMRECL too small"},
      {"block outside the array", 2, true, 'u', 4, {3, 3, 1, 1, 1, 1, 1}, 8000, "E-Block not inside array"},
  };
  int file = 0;
  for (const auto& c : cases) {
    // The case before left its code in err. It is cleared so that the code compared below belongs
    // to this case.
    err.blank_out();
    const int32_t u = new_file("refused" + std::to_string(++file) + ".har");
    WriterSets t;
    t.elements({"agri", "manu", "serv", "north", "south"});
    t.set(1, "IND", 'k', 3, 1);
    t.set(2, "REG", c.letter2, 2, c.elad2);
    err.blank_out();
    PUT7RE(u, "BADA", a.data(), n, kOnes, c.sizes, true, c.complete, c.acdim, "c", true, 7, t.names, t.letters,
           t.sizes, t.elad, t.nelist, t.elist, "x", c.limit, false, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.what;
    EXPECT_TRUE(records_of(u).empty()) << c.what;
  }
  err.blank_out();
  const int32_t u = new_file("access.har");
  WR7RM(u, "sequential", "    ", 0, n, a.data(), kOnes, n, 8000, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected access type");
  EXPECT_TRUE(records_of(u).empty());
}

TEST_F(RealWrite, AnRLArrayHasNoSetInformation) {
  const int32_t u = new_file("rl.har");
  const Dims7 n{2, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(4);
  PUT7R(u, "RLAR", a.data(), n, kOnes, n, std::string(72, 'L'), 8000, true, err);
  // The W- message is a warning: unlike the E- codes above it does not stop the write, and the
  // array is stored with the first 70 characters of the name.
  EXPECT_EQ(err.trimmed(), "W-Long name truncated");
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[1], recbytes::second("RL", std::string(70, 'L'), {2, 2, 1, 1, 1, 1, 1}));
  // The dimension record follows the second record directly, where an RE array would have its set
  // record and element blocks. Its count of 3 covers itself, one box and one value record.
  EXPECT_EQ(recs[2].substr(0, 12), "    " + i32(3) + i32(7));
  EXPECT_TRUE(printed("(Written real array, size 2x2, header 'RLAR'.)")) << out;
}

}  // namespace
}  // namespace qm::filestest
