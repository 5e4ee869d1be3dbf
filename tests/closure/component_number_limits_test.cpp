// Component numbers of variables over very large sets: the product of the
// set sizes is far beyond any 4-byte component number, and must neither
// overflow nor refuse a number that lies inside the variable.
#include <gtest/gtest.h>

#include <cstdint>

#include "../runctl/core_test_support.hpp"
#include "closure/component_names.hpp"

namespace qm {
namespace {

TEST(ComponentNumberLimits, HugeVariablesSplitTheirSmallNumbers) {
  coretest::Screen screen;
  constexpr int32_t kBig = INT32_MAX;
  struct Case {
    int32_t k;
    int32_t size;  // every argument set has this size
    int32_t cmpno;
    int32_t first;   // expected position of argument 1
    int32_t second;  // expected position of argument 2 (1 when k is 1)
  };
  const Case cases[] = {
      {7, kBig, 5, 5, 1},           {7, kBig, kBig, kBig, 1}, {3, kBig, 1, 1, 1},
      {2, 65536, kBig, 65535, 32768}, {5, 3000000, 3000001, 1, 2},
  };
  for (const Case& c : cases) {
    int32_t sizes[7], pos[7] = {};
    for (int32_t& s : sizes) s = c.size;
    ErrText err;
    KQCNTA(c.cmpno, c.k, 7, sizes, pos, err);
    EXPECT_TRUE(err.blank()) << c.k << " x " << c.size << ": " << err.trimmed();
    EXPECT_EQ(pos[0], c.first) << c.k << " x " << c.size;
    EXPECT_EQ(pos[1], c.second) << c.k << " x " << c.size;
    for (int32_t i = 2; i < c.k; ++i) EXPECT_EQ(pos[i], 1) << c.k << " x " << c.size;
  }
  // Beyond a variable of two sets of 46340 (2147395600 components).
  int32_t sizes[2] = {46340, 46340}, pos[2] = {};
  ErrText err;
  KQCNTA(2147395601, 2, 7, sizes, pos, err);
  EXPECT_EQ(err.trimmed(), "E-CMPNO too small");
}

}  // namespace
}  // namespace qm
