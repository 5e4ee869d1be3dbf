// Integer and real matrices on Header Array files.
#include "files/ha_matrices.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/ha_char_arrays.hpp"
#include "files/ha_real_read.hpp"
#include "ha_test_support.hpp"
#include "runctl/run_control.hpp"

namespace qm::filestest {
namespace {

using recbytes::i32;

std::vector<int32_t> numbers(int64_t n, int32_t from = 1) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = from + static_cast<int32_t>(i);
  return v;
}

class Matrices : public HaTest {};

TEST_F(Matrices, WholeColumnsPerRecord) {
  const int32_t u = new_file("cols.har");
  const std::vector<int32_t> m = numbers(100 * 200);
  PUTIM(u, "I100", m.data(), 100, 200, 100, 200, "100 x 200", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(Integer matrix with 100 rows and 200 columns written. Header 'I100')")) << out;
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[1], recbytes::second("2I", "100 x 200", {100, 200}));
  const std::vector<int32_t> boxes[] = {{3, 100, 200, 1, 100, 1, 79}, {2, 100, 200, 1, 100, 80, 158},
                                        {1, 100, 200, 1, 100, 159, 200}};
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(recs[2 + r].substr(0, 4), "    ");
    EXPECT_EQ(ints_at(recs[2 + r], 4, 7), boxes[r]);
    const int32_t first = (boxes[r][5] - 1) * 100 + 1;
    EXPECT_EQ(ints_at(recs[2 + r], 32, 1).front(), first);
    EXPECT_EQ(recs[2 + r].size(), 32u + 400u * static_cast<size_t>(boxes[r][6] - boxes[r][5] + 1));
  }
  std::vector<int32_t> back(100 * 200, 0);
  Text<70> name;
  GETIMC(u, "i100", back.data(), 100, 200, 100, 200, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(back, m);
  EXPECT_EQ(name.trimmed(), "100 x 200");
  EXPECT_TRUE(printed("(Integer matrix with 100 rows and 200 columns read. Header 'i100')")) << out;
}

TEST_F(Matrices, LongColumnsAreCutIntoPieces) {
  struct Case {
    int32_t rows;
    std::vector<std::vector<int32_t>> boxes;  // to come, r1, r2, c1, c2
  } cases[] = {{7991, {{2, 1, 7991, 1, 1}, {1, 1, 7991, 2, 2}}},
               {7992, {{4, 1, 7991, 1, 1}, {3, 7992, 7992, 1, 1}, {2, 1, 7991, 2, 2}, {1, 7992, 7992, 2, 2}}}};
  for (const auto& c : cases) {
    const int32_t u = new_file("rows" + std::to_string(c.rows) + ".har");
    std::vector<float> m(static_cast<size_t>(2 * c.rows));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(i) * 0.5f;
    PUTRV(u, "REAL", m.data(), 2 * c.rows, 1, c.rows, 2, "long columns", err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const auto recs = records_of(u);
    ASSERT_EQ(recs.size(), 2 + c.boxes.size());
    for (size_t r = 0; r < c.boxes.size(); ++r) {
      const auto h = ints_at(recs[2 + r], 4, 7);
      EXPECT_EQ((std::vector<int32_t>{h[0], h[3], h[4], h[5], h[6]}), c.boxes[r]);
    }
    // Read back as a real array of seven dimensions.
    std::vector<float> back(m.size(), -1.0f), work;
    Text<70> name;
    const Dims7 n{c.rows, 2, 1, 1, 1, 1, 1};
    FGTR7C(u, "REAL", back.data(), n, {1, 1, 1, 1, 1, 1, 1}, n, false, name, 0, work.data(), 1, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(std::memcmp(back.data(), m.data(), m.size() * 4), 0);
  }
}

TEST_F(Matrices, AnEmptyMatrixIsOneRecordAndChangesNothing) {
  const int32_t u = new_file("empty.har");
  const int32_t none[1] = {0};
  PUTIV(u, "NONE", none, 1, 1, 0, 5, "0 x 5", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[2], "    " + i32(1) + i32(0) + i32(5) + i32(1) + i32(0) + i32(1) + i32(5));
  int32_t v[2] = {7, 7};
  int32_t rows = -1, cols = -1;
  Text<70> name;
  GETIVN(u, "NONE", v, 2, 1, rows, cols, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(cols, 5);
  EXPECT_EQ(v[0], 7);
  EXPECT_EQ(v[1], 7);
}

TEST_F(Matrices, BlocksOfLargerArraysAndAnyDivisionOfBoxes) {
  const int32_t u = new_file("blocks.har");
  // The 3 x 2 block at row 2, column 3 of a 5 x 4 array.
  const std::vector<int32_t> big = numbers(20);
  PUTIS(u, "BLCK", big.data(), 5, 4, 2, 3, 3, 2, "block", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto recs = records_of(u);
  EXPECT_EQ(recs[2].substr(32), i32(12) + i32(13) + i32(14) + i32(17) + i32(18) + i32(19));
  // Read into the block at row 1, column 2 of a 4 x 3 array.
  std::vector<int32_t> into(12, 0);
  Text<70> name;
  GETISC(u, "BLCK", into.data(), 4, 3, 1, 2, 3, 2, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(into, (std::vector<int32_t>{0, 0, 0, 0, 12, 13, 14, 0, 17, 18, 19, 0}));
  // The same matrix held in two records of other boxes reads the same.
  rewrite(u, {"BLCK", recbytes::second("2I", "block", {3, 2}),
              "    " + i32(2) + i32(3) + i32(2) + i32(1) + i32(1) + i32(1) + i32(2) + i32(12) + i32(17),
              "    " + i32(1) + i32(3) + i32(2) + i32(2) + i32(3) + i32(1) + i32(2) + i32(13) + i32(14) + i32(18) +
                  i32(19)});
  std::vector<int32_t> again(6, 0);
  int32_t rows = 0, cols = 0;
  GETIVN(u, "BLCK", again.data(), 6, 1, rows, cols, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(again, (std::vector<int32_t>{12, 13, 14, 17, 18, 19}));
}

TEST_F(Matrices, ReadsThatDoNotFitAreRefused) {
  const int32_t u = new_file("refuse.har");
  const std::vector<int32_t> m = numbers(12);
  PUTIV(u, "M3X4", m.data(), 12, 1, 3, 4, "3 x 4", err);
  const std::vector<float> r(4, 1.5f);
  PUTRV(u, "REAL", r.data(), 4, 1, 2, 2, "real", err);
  CharArray s(4, {1});
  PUTCV(u, "CHRS", s, 1, 1, 1, 4, "chars", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  struct Case {
    const char* header;
    int32_t dim1, dim2, srow, scol, nrow, ncol;
    const char* code;
    const char* line;
  } cases[] = {
      {"M3X4", 4, 3, 1, 1, 4, 3, "E-SIZES DO NOT MATCH", "This does not match the specified size of"},
      {"M3X4", 3, 4, 2, 1, 3, 4, "E-INSUFFICIENT MEMORY TO READ DATA", "matrix in (ii) to at least 4 rows and 4 columns."},
      {"REAL", 2, 2, 1, 1, 2, 2, "E-Unexpected data type and storage method",
       "Expected integer data, found real data\n   at header 'REAL'."},
      {"CHRS", 2, 2, 1, 1, 2, 2, "E-Unexpected data type and storage method",
       "Expected integer data, found character data\n   at header 'CHRS'."},
      {"NONE", 2, 2, 1, 1, 2, 2, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
  };
  for (const auto& c : cases) {
    err.blank_out();
    out.clear();
    std::vector<int32_t> a(static_cast<size_t>(c.dim1 * c.dim2), -1);
    Text<70> name;
    GETISC(u, c.header, a.data(), c.dim1, c.dim2, c.srow, c.scol, c.nrow, c.ncol, name, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.header;
    EXPECT_TRUE(printed(c.line)) << out;
    EXPECT_EQ(a, std::vector<int32_t>(a.size(), -1));
  }
  err.blank_out();
  out.clear();
  std::vector<int32_t> v(11);
  int32_t rows = 0, cols = 0;
  Text<70> name;
  GETIVN(u, "M3X4", v.data(), 11, 1, rows, cols, name, err);
  EXPECT_EQ(err.trimmed(), "E-INSUFFICIENT MEMORY TO READ DATA");
  EXPECT_TRUE(printed("vector in (ii) to at least 12.")) << out;
  EXPECT_TRUE(printed("memory of total size 11,")) << out;
  // A character read of a matrix whose columns are longer than the fields
  // reports the string length first.
  err.blank_out();
  out.clear();
  CharArray strings(3, {3});
  int32_t n = 0, len = 0;
  GETCVN(u, "M3X4", strings, 3, 1, n, len, name, err);
  EXPECT_EQ(err.trimmed(), "E-LENGTH ERROR IN SUBROUTINE GETCVC");
}

TEST_F(Matrices, DamagedRecordsAreRefused) {
  const int32_t u = new_file("damaged.har");
  const std::vector<int32_t> m = numbers(6);
  PUTIV(u, "DAMG", m.data(), 6, 1, 3, 2, "d", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto good = records_of(u);
  ASSERT_EQ(good.size(), 3u);
  const std::string rec = good[2];
  struct Case {
    std::string data;
    const char* code;
  } cases[] = {
      {put32(rec, 16, 0), "E--TYPE: 2  POSITION: 220"},   // r1 = 0
      {put32(rec, 20, 4), "E--TYPE: 2  POSITION: 260"},   // r2 beyond the rows
      {put32(rec, 28, 3), "E--TYPE: 2  POSITION: 270"},   // c2 beyond the columns
      {put32(rec, 4, 2), "E--END OF FILE DURING READ"},   // another record promised
      {rec.substr(0, 40), "E--READ ERROR"},               // values missing
      {rec + i32(9), "E--READ ERROR"},                    // a value too many
      {put32(put32(rec, 8, 300000), 20, 300000), "E--TYPE: 3  POSITION: 310"},  // too large for the vector
      {put32(rec, 24, 2).substr(0, 44), "E--TYPE: 4  POSITION: 360"},  // one column of two
      {"xx" + rec.substr(2), "E--TYPE: 2  POSITION: 205"},
  };
  for (const auto& c : cases) {
    rewrite(u, {good[0], good[1], c.data});
    err.blank_out();
    std::vector<int32_t> v(6, -1);
    Text<4> tagbuf;
    int32_t rows = 0, cols = 0;
    records::skip(u);
    records::skip(u);
    XR2I1B(u, 6, v.data(), 1, rows, cols, "    ", tagbuf, err);
    EXPECT_EQ(err.trimmed(), c.code);
  }
}

// Boxes may overlap, a later one overwriting, but no element may be left
// out of every box: it would keep what the caller's array held.
TEST_F(Matrices, EveryElementMustBeInABox) {
  const int32_t u = new_file("boxes.har");
  struct Box {
    int32_t r1, r2, c1, c2;
  };
  struct Case {
    const char* name;
    int32_t rows, cols;
    std::vector<Box> boxes;
    const char* fault;  // what the refusal says after "The boxes of ...", or nullptr: read right
  } cases[] = {
      {"one box", 3, 2, {{1, 3, 1, 2}}, nullptr},
      {"whole columns", 3, 2, {{1, 3, 1, 1}, {1, 3, 2, 2}}, nullptr},
      {"column pieces out of order", 3, 2, {{2, 3, 1, 1}, {1, 3, 2, 2}, {1, 1, 1, 1}}, nullptr},
      {"rows across the columns", 3, 2, {{1, 1, 1, 2}, {2, 3, 1, 2}}, nullptr},
      // The count of values is that of the matrix, so only the boxes tell.
      {"the same box twice", 2, 1, {{1, 1, 1, 1}, {1, 1, 1, 1}}, "leave 1 of its 2 values out."},
      {"a column twice, the other in none", 3, 2, {{1, 3, 1, 1}, {1, 3, 1, 1}}, "leave 3 of its 6 values out."},
      {"a row over a column", 3, 2, {{1, 3, 1, 1}, {1, 1, 1, 2}, {3, 3, 2, 2}}, "leave 1 of its 6 values out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t size = c.rows * c.cols;
    for (const char* type : {"2R", "2I"}) {
      const bool real = std::string(type) == "2R";
      std::vector<std::string> recs = {"BOXS", recbytes::second(type, "boxes", {c.rows, c.cols})};
      int32_t tocome = static_cast<int32_t>(c.boxes.size());
      for (const Box& b : c.boxes) {
        std::string r = "    " + i32(tocome--) + i32(c.rows) + i32(c.cols) + i32(b.r1) + i32(b.r2) + i32(b.c1) +
                        i32(b.c2);
        // Element (r, c) holds its position in the matrix, from 1.
        for (int32_t col = b.c1; col <= b.c2; ++col)
          for (int32_t row = b.r1; row <= b.r2; ++row) {
            const int32_t at = (col - 1) * c.rows + row;
            r += real ? recbytes::f32(static_cast<float>(at)) : i32(at);
          }
        recs.push_back(r);
      }
      rewrite(u, recs);
      // The real matrix straight into an array and through the work vector;
      // the integer matrix into an array and a vector; either by the record
      // reader alone (no header known).
      enum Way { straight, through_work, integer_array, integer_vector, records_alone };
      const std::vector<Way> ways = real ? std::vector<Way>{straight, through_work, records_alone}
                                         : std::vector<Way>{integer_array, integer_vector, records_alone};
      for (const Way way : ways) {
        SCOPED_TRACE(std::string(type) + " " + std::to_string(way));
        err.blank_out();
        out.clear();
        std::vector<float> a(static_cast<size_t>(size), -1.0f), work(static_cast<size_t>(size), -2.0f);
        std::vector<int32_t> v(static_cast<size_t>(size), -1);
        Text<70> name;
        int32_t rows = 0, cols = 0;
        const Dims7 n{c.rows, c.cols, 1, 1, 1, 1, 1}, loose{c.rows, 1, c.cols, 1, 1, 1, 1};
        if (way == straight || way == through_work) {
          const Dims7& d = way == straight ? n : loose;
          FGTR7C(u, "BOXS", a.data(), d, {1, 1, 1, 1, 1, 1, 1}, d, false, name, size, work.data(), 1, err);
        } else if (way == integer_array) {
          GETIMC(u, "BOXS", v.data(), c.rows, c.cols, c.rows, c.cols, name, err);
        } else if (way == integer_vector) {
          GETIVN(u, "BOXS", v.data(), size, 1, rows, cols, name, err);
        } else {
          records::skip(u);
          records::skip(u);
          Text<4> tagbuf;
          if (real) {
            XR2R1B(u, size, a.data(), 1, rows, cols, "    ", tagbuf, err);
          } else {
            XR2I1B(u, size, v.data(), 1, rows, cols, "    ", tagbuf, err);
          }
        }
        if (!c.fault) {
          ASSERT_TRUE(err.blank()) << err.trimmed() << out;
          for (int32_t p = 0; p < size; ++p) {
            if (real) {
              EXPECT_EQ(a[static_cast<size_t>(p)], static_cast<float>(p + 1)) << p;
            } else {
              EXPECT_EQ(v[static_cast<size_t>(p)], p + 1) << p;
            }
          }
          records::rewind(u);
          continue;
        }
        EXPECT_EQ(err.trimmed(), "E--READ ERROR");
        const std::string what = way == records_alone
                                     ? std::string(real ? "a real" : "an integer") + " matrix on the file"
                                     : std::string(real ? "the real" : "the integer") + " matrix at header 'BOXS'";
        EXPECT_TRUE(printed_unbroken("The boxes of " + what + " " + c.fault)) << out;
        EXPECT_TRUE(printed_unbroken("damaged record (its length or contents are not as written): 'boxes.har'"))
            << out;
        EXPECT_FALSE(printed("A fatal error")) << out;
        records::rewind(u);
      }
    }
  }
}

TEST_F(Matrices, RefusedWritesLeaveNothingAndSystemHeadersAreNotEchoed) {
  const int32_t u = new_file("refused.har");
  const std::vector<int32_t> m = numbers(6);
  struct Case {
    int32_t srow, scol, nrow, ncol;
    const char* code;
  } cases[] = {{0, 1, 3, 2, "E--TYPE: 1  POSITION: 110"},
               {1, 1, 4, 2, "E--TYPE: 1  POSITION: 170"},
               {1, 1, -1, 2, "E--TYPE: 1  POSITION: 150"}};
  for (const auto& c : cases) {
    err.blank_out();
    PUTIS(u, "BADM", m.data(), 3, 2, c.srow, c.scol, c.nrow, c.ncol, "x", err);
    EXPECT_EQ(err.trimmed(), c.code);
  }
  err.blank_out();
  PUTIV(u, "BADV", m.data(), 6, 2, 3, 2, "x", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 140");
  EXPECT_TRUE(records_of(u).empty());
  err.blank_out();
  out.clear();
  PUTIM(u, "xxTT", m.data(), 3, 2, 3, 2, "system", err);
  std::vector<int32_t> back(6);
  Text<70> name;
  GETIMC(u, "XXTT", back.data(), 3, 2, 3, 2, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(back, m);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace qm::filestest
