// Header Array files whose records carry sizes no file can hold, chosen so
// that products of them wrap in 64 bits: every reader refuses them with
// its own message and stores nothing outside the caller's arrays.  (Run
// under the sanitizers, these also pin that no size arithmetic overflows.)
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "files/checked_sizes.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_second_record.hpp"
#include "files/header_transfer.hpp"
#include "files/work_vector_reads.hpp"
#include "ha_test_support.hpp"
#include "runctl/work_arrays.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};
constexpr int32_t kBig = INT32_MAX;
// 2147418113 x 1718039348 x 5 is 2^64 + 4.
const std::vector<int32_t> kWraps = {2147418113, 1718039348, 5, 1, 1, 1, 1};
const std::vector<int32_t> kSevenBig(7, kBig);

std::string ints7(const std::vector<int32_t>& v) {
  std::string s;
  for (int32_t x : v) s += i32(x);
  return s;
}

// An "RL" array: its second record with sizes `second_sizes`, a dimension
// record with sizes `value_sizes`, and one box of one value at the file
// position `at` (7 positions) holding 7.5.
std::vector<std::string> real_array(const std::string& header, const std::vector<int32_t>& second_sizes,
                                    const std::vector<int32_t>& value_sizes, const std::vector<int32_t>& at) {
  std::string box = "    " + i32(2);
  for (int32_t p : at) box += i32(p) + i32(p);
  return {header, second("RL", "absurd sizes", second_sizes), "    " + i32(3) + i32(7) + ints7(value_sizes), box,
          "    " + i32(1) + f32(7.5f)};
}

class AbsurdSizes : public HaTest {
protected:
  void TearDown() override {
    KQRWK::RWORK.deallocate();
    KQIWK::IWORK.deallocate();
    HaTest::TearDown();
  }
};

TEST_F(AbsurdSizes, TheCheckedProductRefusesWhatWraps) {
  int64_t p = 0;
  EXPECT_TRUE(checked::product(kWraps.data(), 2, p));
  EXPECT_EQ(p, int64_t{2147418113} * 1718039348);
  EXPECT_FALSE(checked::product(kWraps.data(), 3, p));
  EXPECT_FALSE(checked::product(kSevenBig.data(), 7, p));
  const int32_t negative[2] = {3, -1};
  EXPECT_FALSE(checked::product(negative, 2, p));
  const int32_t zero[3] = {kBig, 0, kBig};
  EXPECT_TRUE(checked::product(zero, 3, p));
  EXPECT_EQ(p, 0);
  EXPECT_TRUE(checked::product(zero, 0, p));
  EXPECT_EQ(p, 1);
  EXPECT_EQ(realblock::volume(Dims7{2147418113, 1718039348, 5, 1, 1, 1, 1}), checked::kBeyond);
  EXPECT_EQ(realblock::volume(Dims7{kBig, kBig, kBig, kBig, kBig, kBig, kBig}), checked::kBeyond);
  EXPECT_EQ(realblock::volume(Dims7{kBig, kBig, 0, kBig, kBig, kBig, kBig}), 0);
  // Room checks that hold for any count, kBeyond included.
  EXPECT_TRUE(checked::fits(1, 10, 10));
  EXPECT_TRUE(checked::fits(11, 0, 10));
  EXPECT_FALSE(checked::fits(2, 10, 10));
  EXPECT_FALSE(checked::fits(0, 1, 10));
  EXPECT_FALSE(checked::fits(1, checked::kBeyond, 10));
  EXPECT_FALSE(checked::fits(kBig, checked::kBeyond, kBig));
  int64_t s = 5;
  EXPECT_FALSE(checked::add(checked::kBeyond, 1, s));
  EXPECT_EQ(s, 5);
  EXPECT_FALSE(checked::mul(int64_t{1} << 62, 4, s));
}

TEST_F(AbsurdSizes, EveryReaderRefusesThem) {
  const int32_t u = new_file("absurd.har");
  std::vector<std::string> recs;
  // The wrapping sizes in both records, the box at (1, 2, 1).
  append(recs, real_array("WRAP", kWraps, kWraps, {1, 2, 1, 1, 1, 1, 1}));
  // Seven sizes of 2147483647 in the dimension record only.
  append(recs, real_array("DIMS", {1, 1, 1, 1, 1, 1, 1}, kSevenBig, {1, 1, 1, 1, 1, 1, 1}));
  // Seven sizes of 2147483647 in both records.
  append(recs, real_array("BOTH", kSevenBig, kSevenBig, {1, 1, 1, 1, 1, 1, 1}));
  // Matrices of 2147483647 x 2147483647 with one value.
  for (const char* t : {"2I", "2R"}) {
    recs.push_back(std::string("MAT") + t[1]);
    recs.push_back(second(t, "absurd matrix", {kBig, kBig}));
    recs.push_back("    " + i32(1) + i32(kBig) + i32(kBig) + i32(1) + i32(1) + i32(1) + i32(1) + i32(7));
  }
  rewrite(u, recs);

  // The work vector of the readers: 10 values of -1, then a guard.
  std::vector<float> work(20, -1.0f);
  const auto gtrvad = [&](const char* h) {
    int32_t sizes[7] = {};
    Text<70> name;
    GTRVAD(u, h, work.data(), 10, "DWORK", 1, sizes, 7, name, false, err);
  };
  // The value reader alone, the file at the dimension record.
  const auto rd7rb1 = [&](const char* h) {
    bool found = false;
    PS4BFS(u, h, found, err);
    ASSERT_TRUE(found) << h;
    Text<2> type;
    Text<4> storage;
    Text<70> name;
    int32_t ndim = 0, dims[7] = {};
    RDR2HA(u, type, storage, 7, ndim, dims, name, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    Dims7 n = kOnes;
    RD7RB1(u, "    ", 10, work.data(), 1, n, err);
  };
  // The reader of expected sizes, 4 values expected.
  const auto fgtr7c = [&](const char* h) {
    std::vector<float> a(4, -1.0f);
    const Dims7 n{4, 1, 1, 1, 1, 1, 1};
    Text<70> name;
    FGTR7C(u, h, a.data(), n, kOnes, n, false, name, 10, work.data(), 1, err);
    EXPECT_EQ(a, std::vector<float>(4, -1.0f));
  };
  const auto transfer = [&](const char* h) {
    const int32_t dst = new_file(std::string("copy_") + h + ".har");
    KQTRHD(h, u, dst, err);
  };
  const auto getivn = [&](const char* h) {
    std::vector<int32_t> v(10, -1);
    int32_t rows = 0, cols = 0;
    Text<70> name;
    GETIVN(u, h, v.data(), 10, 1, rows, cols, name, err);
    EXPECT_EQ(v, std::vector<int32_t>(10, -1));
  };
  struct Case {
    const char* header;
    const char* reader;
    std::function<void(const char*)> read;
    const char* code;
    const char* line;  // a line of the reader's report
  };
  const Case cases[] = {
      {"WRAP", "GTRVAD", gtrvad, "E-Parameter value problem", "(Parameter problem with 'DWORK'.)"},
      {"WRAP", "RD7RB1", rd7rb1, "E-Not enough room in array", "Not enough room in array to read data."},
      {"WRAP", "FGTR7C", fgtr7c, "E-Unexpected amount of data", "Amount of data at header 'WRAP' is not as expected."},
      {"WRAP", "KQTRHD", transfer, "E-Array sizes beyond the file", "ask for more data"},
      {"DIMS", "GTRVAD", gtrvad, "E-Not enough room in array", "Not enough room in array to read data."},
      {"DIMS", "RD7RB1", rd7rb1, "E-Not enough room in array", "Not enough room in array to read data."},
      {"BOTH", "GTRVAD", gtrvad, "E-Parameter value problem", "(Parameter problem with 'DWORK'.)"},
      {"BOTH", "FGTR7C", fgtr7c, "E-Unexpected amount of data", "Amount of data at header 'BOTH' is not as expected."},
      {"BOTH", "KQTRHD", transfer, "E-Array sizes beyond the file", "ask for more data"},
      {"MATI", "KQTRHD", transfer, "E-Array sizes beyond the file", "ask for more data"},
      {"MATR", "KQTRHD", transfer, "E-Array sizes beyond the file", "ask for more data"},
      {"MATI", "GETIVN", getivn, "E-INSUFFICIENT MEMORY TO READ DATA", "Unable to read"},
      {"MATR", "GTRVAD", gtrvad, "E-Parameter value problem", "(Parameter problem with 'DWORK'.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reader) + " on " + c.header);
    err.blank_out();
    out.clear();
    c.read(c.header);
    EXPECT_EQ(err.trimmed(), c.code) << out;
    EXPECT_TRUE(printed(c.line)) << out;
    EXPECT_EQ(work, std::vector<float>(20, -1.0f));
  }
}

}  // namespace
