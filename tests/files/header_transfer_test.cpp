/*
 * Exercises KQTRHD, which copies the array under one header from a source Header Array file to a
 * destination file. A test writes its arrays to src with the PUT routines, or as raw records when
 * it needs sizes no writer would be given, then calls KQTRHD and compares the raw records of dst,
 * or reads them back with GETCVC. Real, integer and character work arrays are shared program-wide,
 * so the fixture frees them around each test and several tests check that a transfer leaves none
 * allocated. The code in err and the printed text in out both carry over between calls, so they
 * are cleared wherever a later check must see one transfer alone.
 */
#include "files/header_transfer.hpp"

#include <gtest/gtest.h>

#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "ha_test_support.hpp"
#include "runctl/work_arrays.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

class HeaderTransfer : public HaTest {
protected:
  // The base set-up comes first because new_file draws on its unit pool and err. The work arrays
  // are freed before any transfer, so a later allocated() check speaks of this test only.
  void SetUp() override {
    HaTest::SetUp();
    free_work();
    src = new_file("src.har");
    dst = new_file("dst.har");
  }
  void TearDown() override {
    free_work();
    HaTest::TearDown();
  }
  static void free_work() {
    KQRWK::RWORK.deallocate();
    KQIWK::IWORK.deallocate();
    KQCWK::CWORK.deallocate();
  }
  // The records of the source array at `from` (header record included) up
  // to `count` records.
  std::vector<std::string> slice(int32_t u, size_t from, size_t count) {
    const std::vector<std::string> all = records_of(u);
    return std::vector<std::string>(all.begin() + static_cast<long>(from),
                                    all.begin() + static_cast<long>(std::min(all.size(), from + count)));
  }
  // Unit numbers from the pool, usable only once SetUp has run.
  int32_t src = 0, dst = 0;
};

}  // namespace

TEST_F(HeaderTransfer, EmptyIntegerMatrixThroughAWorkArrayOfOneEntry) {
  // C++ has no arrays of length zero, so one unused entry stands in as the source of the 3 x 0
  // matrix.
  const int32_t none[1] = {0};
  PUTIV(src, "IMAT", none, 1, 1, 3, 0, "three rows, no columns", err);
  KQTRHD("IMAT", src, dst, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  // The matrix has 3 * 0 = 0 values, yet the work array is sized 1; it is freed again by the time
  // KQTRHD returns.
  EXPECT_EQ(KQIWK::DIWORK, 1);
  EXPECT_FALSE(KQIWK::IWORK.allocated());
  // The single data record still appears, with row range 1 to 3 and the empty column range 1 to 0,
  // and no values after it.
  EXPECT_EQ(records_of(dst), (std::vector<std::string>{"IMAT", second("2I", "three rows, no columns", {3, 0}),
                                                      "    " + i32(1) + i32(3) + i32(0) + i32(1) + i32(3) +
                                                          i32(1) + i32(0)}));
}

TEST_F(HeaderTransfer, CopiesAreFreshlyWrittenAndReadBackTheSame) {
  // A real matrix, an integer matrix and a real array: the copy is the
  // same records, as the writers make them.
  std::vector<float> r(6);
  for (size_t i = 0; i < r.size(); ++i) r[i] = 0.5f * static_cast<float>(i);
  const int32_t iv[4] = {7, -8, 9, 10};
  PUTRV(src, "RMAT", r.data(), 6, 1, 2, 3, "reals", err);
  PUTIV(src, "IMAT", iv, 4, 1, 4, 1, "integers", err);
  PUT7R(src, "ARR7", r.data(), {1, 3, 1, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 3, 1, 2, 1, 1, 1}, "seven",
        8000, false, err);
  ASSERT_TRUE(err.blank());
  const std::vector<std::string> source = records_of(src);
  // The headers are asked for in the reverse of their order in src, so after ARR7 each one lies
  // behind the last read and must still be found.
  for (const char* h : {"ARR7", "IMAT", "RMAT"}) {
    KQTRHD(h, src, dst, err);
    ASSERT_TRUE(err.blank()) << h << err.trimmed() << out;
  }
  const std::vector<std::string> copy = records_of(dst);
  // Source: RMAT 3 records, IMAT 3, ARR7 5; the copy in the order asked.
  std::vector<std::string> expected(source.begin() + 6, source.begin() + 11);
  expected.insert(expected.end(), source.begin() + 3, source.begin() + 6);
  expected.insert(expected.end(), source.begin(), source.begin() + 3);
  EXPECT_EQ(copy, expected);
  EXPECT_TRUE(printed("header 'ARR7'")) << out;  // the write of the copy is echoed
}

TEST_F(HeaderTransfer, StringsAreCopiedFromFieldsOf1024Characters) {
  // Names of 12 characters go in, but the copy stores fields of 1024: 29 of them take 29696 bytes
  // in a record, and 86 * 29 + 6 = 2500.
  CharArray names(12, {2500});
  for (int32_t i = 1; i <= 2500; ++i) names(i).assign("n" + std::to_string(i));
  PUTCV(src, "NAME", names, 2500, 1, 2500, 12, "names", err);
  ASSERT_EQ(records_of(src).size(), 4u);  // 2499 + 1 names per record
  KQTRHD("NAME", src, dst, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  const std::vector<std::string> copy = records_of(dst);
  ASSERT_EQ(copy.size(), 2u + 87u);  // 86 records of 29 names and one of 6
  // In the first data record, byte 4 holds the number of data records and byte 12 the number of
  // names in that record.
  EXPECT_EQ(as_i32(copy[2], 4), 87);
  EXPECT_EQ(as_i32(copy[2], 12), 29);
  EXPECT_EQ(as_i32(copy.back(), 12), 6);
  CharArray back(12, {2500});
  Text<70> ln;
  GETCVC(dst, "NAME", back, 2500, 1, 2500, 12, ln, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t i = 1; i <= 2500; ++i) ASSERT_EQ(back(i).str(), names(i).str());
}

TEST_F(HeaderTransfer, StringLengthLimit) {
  CharArray wide(1025, {2});
  // The 1025th character is the "b", so writing the same array with length 1024 drops just that
  // letter.
  wide(1).assign(std::string(1024, 'a') + "b");
  wide(2).assign("second");
  PUTCV(src, "W025", wide, 2, 1, 2, 1025, "too wide", err);
  PUTCV(src, "W024", wide, 2, 1, 2, 1024, "just fits", err);
  ASSERT_TRUE(err.blank());
  out.clear();
  KQTRHD("W025", src, dst, err);
  EXPECT_EQ(err.trimmed(), "E-Cannot handle strings of length 1025");
  EXPECT_TRUE(printed("%% This routine cannot handle strings of length 1025.")) << out;
  EXPECT_TRUE(printed("[Maximum length is 1024 at present.]")) << out;
  EXPECT_FALSE(KQCWK::CWORK.allocated());

  err.blank_out();
  KQTRHD("W024", src, dst, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  CharArray back(1024, {2});
  Text<70> ln;
  GETCVC(dst, "W024", back, 2, 1, 2, 1024, ln, err);
  EXPECT_EQ(back(1).str(), std::string(1024, 'a'));
  EXPECT_EQ(back(2).trimmed(), "second");
}

// Both headers are found although asked for in lower case. The matrix is written under the
// spelling held in src, the seven-dimensional array under the spelling asked for.
TEST_F(HeaderTransfer, LetterCaseOfTheHeaderWritten) {
  const float r[2] = {1, 2};
  PUTRV(src, "ABCD", r, 2, 1, 2, 1, "matrix", err);
  PUT7R(src, "EFGH", r, {2, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, "array", 8000, false,
        err);
  KQTRHD("abcd", src, dst, err);
  KQTRHD("efgh", src, dst, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  const std::vector<std::string> copy = records_of(dst);
  ASSERT_EQ(copy.size(), 3u + 5u);
  EXPECT_EQ(copy[0], "ABCD");
  EXPECT_EQ(copy[3], "efgh");
}

TEST_F(HeaderTransfer, LabelledArraysKeepTheirSetsAndElementNames) {
  std::vector<float> a(4, 3.0f);
  CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {4});
  setnames(1).assign("REG");
  // Both sets have size 2 and start at element 1, so they share north and south, and the names
  // differ only in letter case.
  setnames(2).assign("reg");
  stelst(1).assign("k");
  stelst(2).assign("k");
  const int32_t setsizes[7] = {2, 2, 0, 0, 0, 0, 0};
  const int32_t elad[7] = {1, 1, 0, 0, 0, 0, 0};
  elist(1).assign("north");
  elist(2).assign("south");
  PUT7RE(src, "FLOW", a.data(), {2, 2, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, true, true, 2,
         "FLOWS", true, 7, setnames, stelst, setsizes, elad, 2, elist, "flows", 8000, false, err);
  // Without element names.
  PUT7RE(src, "BARE", a.data(), {2, 2, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, true, true, 2,
         "BARE", false, 7, setnames, stelst, setsizes, elad, 2, elist, "bare", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<std::string> source = records_of(src);
  KQTRHD("FLOW", src, dst, err);
  KQTRHD("BARE", src, dst, err);
  // Whole files can be compared because the arrays are copied in the order they were written.
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  // FLOW: header, second, set record, one element block, 3 value records.
  EXPECT_EQ(records_of(dst), source);
  EXPECT_EQ(as_i32(source[2], 4), 1);  // one element-name block for REG and reg
}

TEST_F(HeaderTransfer, RefusedHeadersAndAbsurdSizes) {
  const float r[2] = {1, 2};
  PUTRV(src, "ABCD", r, 2, 1, 2, 1, "matrix", err);
  // Second records that claim far more values than the file holds.
  records::write(src, "HUGE", 4);
  // 100000 * 100000 is 10^10, beyond a 32-bit integer, so the size has to be judged without
  // wrapping.
  const std::string sec = second("2R", "huge", {100000, 100000});
  records::write(src, sec.data(), static_cast<int64_t>(sec.size()));
  records::write(src, "BIG7", 4);
  // 2^20 * 2^20 = 2^40 would wrap to exactly 0 in 32 bits and pass for an empty array.
  const std::string sec7 = second("RL", "big", {1 << 20, 1 << 20, 1, 1, 1, 1, 1});
  records::write(src, sec7.data(), static_cast<int64_t>(sec7.size()));
  records::write(src, "BIGC", 4);
  // The string length 1000 is within the limit of 1024, so it is the count of 2^30 strings that
  // gets this one refused.
  const std::string secc = second("1C", "many", {1 << 30, 1000});
  records::write(src, secc.data(), static_cast<int64_t>(secc.size()));
  struct Case {
    const char* header;
    const char* code;
  };
  // ABC and ABCDE are refused for their length, not padded or cut to match the ABCD that src does
  // hold.
  for (const Case& c : {Case{"ABC", "E-UNEXPECTED HEADER LENGTH"}, Case{"ABCDE", "E-UNEXPECTED HEADER LENGTH"},
                        Case{"NONE", "E-header \"NONE\" not found"}, Case{"HUGE", "E-Array sizes beyond the file"},
                        Case{"BIG7", "E-Array sizes beyond the file"},
                        Case{"BIGC", "E-Array sizes beyond the file"}}) {
    err.blank_out();
    out.clear();
    KQTRHD(c.header, src, dst, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.header << out;
    EXPECT_FALSE(KQRWK::RWORK.allocated());
    EXPECT_FALSE(KQCWK::CWORK.allocated());
  }
  // Every refusal comes before anything is written, so dst has not even a header record.
  EXPECT_TRUE(records_of(dst).empty());
}
