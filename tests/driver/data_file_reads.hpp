// Reading back what a run wrote: a real array of a Header Array file by
// its header, and the arrays of a text data file one after the other.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "runctl/array7.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "text/integer_matrices.hpp"
#include "text/real_arrays.hpp"

namespace qm::drivertest {

// The real array at header on the Header Array file `name` (at most
// `capacity` values), read on the free unit `u` (given back to the pool);
// its sizes in sizes when asked for.
inline std::vector<float> read_real_array(int32_t u, const std::string& name, const char* header,
                                          int32_t capacity = 64, Dims7* sizes = nullptr) {
  bool ok = false;
  ErrText e;
  OPFLPN(u, name, "old", "header", ok, e);
  EXPECT_TRUE(ok) << name;
  std::vector<float> v(static_cast<size_t>(capacity), -1.0f);
  int32_t n[7] = {1, 1, 1, 1, 1, 1, 1};
  Text<70> ln;
  GTRVAD(u, header, v.data(), capacity, "W", 1, n, 7, ln, false, e);
  EXPECT_FALSE(isfatal(e)) << e.trimmed();
  int64_t total = 1;
  for (int32_t k = 0; k < 7; ++k) {
    total *= n[k];
    if (sizes) (*sizes)[static_cast<size_t>(k)] = n[k];
  }
  v.resize(static_cast<size_t>(total));
  CLSEQ(u, "keep", e);
  KQUNIT("end", u, e);
  return v;
}

// A text data file read back array by array.
struct TextReader {
  int32_t unit = 0;
  int32_t capacity = 6000;
  ErrText e;
  CharArray none{12, {Dim(1)}};
  int32_t first = 0;
  explicit TextReader(const std::string& name, int32_t most = 6000) : capacity(most) {
    KQUNIT("new", unit, e);
    EXPECT_EQ(unitio::open(unit, name, unitio::Access::read, unitio::Form::formatted), 0) << name;
  }
  ~TextReader() {
    unitio::close(unit);
    KQUNIT("end", unit, e);
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  // The next real array: its values, sizes and order.
  std::vector<float> real(Dims7& sizes, std::string& order) {
    std::vector<float> v(static_cast<size_t>(capacity), -99.0f);
    sizes = Dims7{1, 1, 1, 1, 1, 1, 1};
    Text<3> ord("   ");
    const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
    bool valid = false;
    RWR7TX("r", unit, "v", false, false, 0, ones, nullptr, ones, capacity, "W", v.data(), 1, sizes,
           ord, ",", false, 0, true, false, "X", Dims7{}, Dims7{}, 0, none, none, &first, 0, none,
           false, valid, false, "    ", " ", e);
    EXPECT_TRUE(valid);
    EXPECT_FALSE(isfatal(e)) << e.trimmed();
    order = ord.trimmed();
    int64_t n = 1;
    for (int32_t s : sizes) n *= s;
    v.resize(static_cast<size_t>(n));
    return v;
  }
  // The next integer matrix of rows x cols.
  std::vector<int32_t> integer(int32_t rows, int32_t cols, std::string& order) {
    std::vector<int32_t> m(static_cast<size_t>(rows * cols), -99);
    Text<3> ord("   ");
    bool valid = false;
    RWI2TX("r", unit, ord, 2, m.data(), ",", 0, rows, cols, 1, 1, rows, cols, true, false, "X", 0, 0,
           0, none, none, &first, 0, none, false, valid, false, "    ", " ", e);
    EXPECT_TRUE(valid);
    EXPECT_FALSE(isfatal(e)) << e.trimmed();
    order = ord.trimmed();
    return m;
  }
};

}  // namespace qm::drivertest
