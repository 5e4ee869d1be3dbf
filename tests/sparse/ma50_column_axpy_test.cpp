// The update of the work vector by one L column in the factorisation's
// sparse solve (ma50col::axpy) leaves every word as the plain loop
// wrk(row) += m * val does: for every length around its groups of eight,
// with rows in any order and far apart, with signed zeros, infinities,
// NaNs and values that overflow, and without touching rows outside the
// column.  A NaN only has to be a NaN: which of two NaN operands an
// addition passes on is the compiler's choice of operand order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "sparse/ma50_column_search.hpp"
#include "float_words.hpp"

namespace {

using qm::ma50col::axpy;

using testwords::bits;

TEST(Ma50ColumnAxpy, EveryWordIsThePlainLoops) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  const std::vector<float> specials = {0.0f, -0.0f, inf, -inf, nan, big, -big, 1e-38f, -1e-45f, 1.0f};
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  const int32_t m = 5000;
  for (int32_t len : {0, 1, 7, 8, 9, 15, 16, 17, 31, 64, 1000}) {
    for (float mult : {0.75f, -0.0f, 1e30f}) {
      SCOPED_TRACE("len " + std::to_string(len) + " mult " + std::to_string(mult));
      // Distinct rows 1..m in random order, spread over the whole vector.
      std::vector<int32_t> all(m);
      std::iota(all.begin(), all.end(), 1);
      std::shuffle(all.begin(), all.end(), gen);
      std::vector<int32_t> rows(all.begin(), all.begin() + len);
      std::vector<float> vals(static_cast<size_t>(len)), wrk(static_cast<size_t>(m));
      for (auto& v : vals) v = gen() % 5 == 0 ? specials[gen() % specials.size()] : u(gen);
      for (auto& w : wrk) w = gen() % 5 == 0 ? specials[gen() % specials.size()] : u(gen);
      std::vector<float> want = wrk;
      for (int32_t q = 0; q < len; ++q) want[static_cast<size_t>(rows[q] - 1)] += mult * vals[q];
      axpy(wrk.data(), rows.data(), vals.data(), len, mult);
      EXPECT_EQ(bits(wrk), bits(want));
    }
  }
}

}  // namespace
