// Appending numbers and ranges to a number list: the sorted flag, repeats,
// reversed ranges and a full list.
#include "cmdfile/component_number_append.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Drives PONE and PRANGE on an eight-slot array and checks the count, sorted flag, status and info
// they leave. The struct carries that state from call to call, so each append sees the list the
// last one left, and used() cuts out the stored part from base on. Status ends as 0 for a plain
// append, 1 for a repeat, 2 for a reversed range and 3 for a full list.
struct NumberList {
  std::vector<int32_t> v = std::vector<int32_t>(8, 0);
  int32_t base = 0, count = 0, status = -1, info = -1;
  bool sorted = true;
  Arr<int32_t> view() {
    return Arr<int32_t>(v.data(), static_cast<int64_t>(v.size()));
  }
  void one(int32_t n) {
    PONE(static_cast<int32_t>(v.size()), "MMLIST", view(), base, n, count,
         sorted, status, info);
  }
  void range(int32_t m, int32_t n) {
    PRANGE(static_cast<int32_t>(v.size()), "MMLIST", view(), base, m, n, count,
           sorted, status, info);
  }
  std::vector<int32_t> used() const {
    return {v.begin() + base, v.begin() + base + count};
  }
};

TEST(NumberAppend,
     ANumberBelowTheLastClearsTheSortedFlagAndARepeatIsStoredAndReported) {
  NumberList l;
  l.one(3);
  l.one(7);
  EXPECT_TRUE(l.sorted);
  l.one(5);
  EXPECT_FALSE(l.sorted);
  EXPECT_EQ(l.status, 0);
  l.one(7);
  EXPECT_EQ(l.status, 1);
  EXPECT_EQ(l.info, 7);
  EXPECT_EQ(l.used(), (std::vector<int32_t>{3, 7, 5, 7}));
}

TEST(NumberAppend, RangesSearchOnlyWhenTheyDoNotContinueASortedList) {
  NumberList a;
  for (int32_t n : {1, 2, 3})
    a.one(n);
  a.range(4, 6);
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(a.sorted);
  EXPECT_EQ(a.used(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  NumberList b;
  b.one(1);
  b.one(5);
  b.range(2, 4); // below 5: searched, nothing in 2..4
  EXPECT_EQ(b.status, 0);
  EXPECT_FALSE(b.sorted);
  NumberList c;
  c.one(1);
  c.one(5);
  // 2..7 adds six numbers to the two stored, which fills the eight slots exactly.
  c.range(2, 7);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.info, 5);
  EXPECT_EQ(c.count, 8); // counted all the same

  NumberList d;
  d.one(1);
  d.range(9, 4);
  EXPECT_EQ(d.status, 2);
  EXPECT_EQ(d.info, 0);
  EXPECT_EQ(d.count, 1);
}

TEST(NumberAppend, AFullListGivesTheSizeNeededAndStoresNothing) {
  NumberList l;
  l.base = 6;
  l.v[6] = -1;
  l.v[7] = -1;
  // Base 6 leaves two free slots, so three numbers need 6 + 0 + 3 = 9.
  l.range(1, 3);
  EXPECT_EQ(l.status, 3);
  EXPECT_EQ(l.info, 9);
  EXPECT_EQ(l.count, 0);
  l.one(4);
  l.one(5);
  EXPECT_EQ(l.status, 0);
  l.one(6);
  EXPECT_EQ(l.status, 3);
  EXPECT_EQ(l.info, 9); // base + count + 1
  EXPECT_EQ(l.v[6], 4);
  EXPECT_EQ(l.v[7], 5);
  // A huge range does not overflow the size reported.
  NumberList h;
  // The range alone needs the largest int32_t value.
  h.range(1, 2147483647);
  EXPECT_EQ(h.status, 3);
  EXPECT_EQ(h.info, 2147483647);
}

} // namespace
} // namespace qm
