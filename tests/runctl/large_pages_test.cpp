// Vectors of large tables: whatever their size, growing through the size
// from which blocks start on a large page, copied, swapped and given back,
// they hold what was put in them (and, under the sanitizers, each block is
// given back the way it was taken); their large blocks start on a large
// page, so that the advice covers all of them but a page's tail.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runctl/large_pages.hpp"

namespace {

TEST(LargePages, VectorsHoldTheirValuesThroughEverySizeAndLargeBlocksStartOnALargePage) {
  for (const size_t n : {size_t{0}, size_t{1}, size_t{1000}, size_t{1} << 20, (size_t{1} << 20) + 3}) {
    qm::large_vector<int32_t> v;
    for (size_t k = 0; k < n; ++k) v.push_back(static_cast<int32_t>(k * 7 + 1));  // grows through the sizes
    qm::large_vector<int32_t> w(v);
    ASSERT_EQ(w.size(), n);
    for (size_t k = 0; k < n; ++k) ASSERT_EQ(w[k], static_cast<int32_t>(k * 7 + 1)) << "n " << n << ", k " << k;
    if (qm::LargePages<int32_t>::large(w.capacity())) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(w.data()) % qm::kLargePage, 0u) << "n " << n;
    }
    w.assign(n / 2, -1);
    v.swap(w);
    EXPECT_EQ(v.size(), n / 2);
    qm::large_vector<int32_t>().swap(v);
    EXPECT_EQ(v.capacity(), 0u);
  }
}

}  // namespace
