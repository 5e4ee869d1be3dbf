#include "runctl/array7.hpp"

#include <gtest/gtest.h>

using namespace qm;

TEST(Array7, ColumnMajorOneBased) {
  Array<int> a;
  a.allocate({3, 4});
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 3; ++i) a(i, j) = 10 * i + j;
  EXPECT_EQ(a.data()[0], 11);
  EXPECT_EQ(a.data()[1], 21);  // first index fastest
  EXPECT_EQ(a.data()[3], 12);
  EXPECT_EQ(a.size(), 12);
  Arr<int> v = a.view();
  v(3, 4) = -1;
  EXPECT_EQ(a(3, 4), -1);
  EXPECT_EQ(a(2, 1, 1, 1, 1, 1, 1), 21);  // trailing indices of 1
}

TEST(Array7, LowerBoundsAndSevenDimensions) {
  Array<float> c;
  c.allocate({{1, 5}, {0, 2}});
  c(5, 0) = 1.0f;
  c(1, 2) = 2.0f;
  EXPECT_EQ(c.data()[4], 1.0f);
  EXPECT_EQ(c.data()[10], 2.0f);

  Array<char> s;
  s.allocate({2, 2, 2, 2, 2, 2, 2});
  EXPECT_EQ(s.size(), 128);
  EXPECT_EQ(s.shape().offset(2, 2, 2, 2, 2, 2, 2), 127);
  EXPECT_EQ(s.shape().offset(1, 1, 1, 1, 1, 1, 2), 64);
}

TEST(Array7, OffsetsAreSixtyFourBit) {
  Shape s({{1, 70000}, {1, 70000}});
  EXPECT_EQ(s.size(), 4900000000LL);
  EXPECT_EQ(s.offset(70000, 70000), 4899999999LL);
}

TEST(Array7, EmptyExtent) {
  Array<int> a;
  a.allocate({0, 5});
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.extent(1), 0);
}

// A table is all zeros when it is made, also when it is made again over
// values written before, and a copy is a table of its own.
TEST(Array7, TablesAreMadeZeroAndCopiesAreTheirOwn) {
  Array<float> a;
  a.allocate({1000});
  for (int i = 1; i <= 1000; ++i) EXPECT_EQ(a(i), 0.0f) << i;
  a.fill(7.0f);
  a.allocate({2000});
  for (int i = 1; i <= 2000; ++i) ASSERT_EQ(a(i), 0.0f) << i;
  a(5) = 3.0f;
  Array<float> b = a;
  b(5) = 4.0f;
  EXPECT_EQ(a(5), 3.0f);
  EXPECT_EQ(b(5), 4.0f);
  EXPECT_NE(a.data(), b.data());
  Array<float> c = std::move(b);
  EXPECT_EQ(c(5), 4.0f);
  c = a;
  EXPECT_EQ(c(5), 3.0f);
  c.deallocate();
  EXPECT_FALSE(c.allocated());
  EXPECT_EQ(c.data(), nullptr);
  // Large enough to come from fresh pages of the system.
  Array<int32_t> big;
  big.allocate({int64_t{1} << 24});
  EXPECT_EQ(big(1), 0);
  EXPECT_EQ(big(int64_t{1} << 23), 0);
  EXPECT_EQ(big(int64_t{1} << 24), 0);
}

TEST(Array7, CharacterArray) {
  CharArray names(4, {3});
  names(2).assign("REG12");
  EXPECT_EQ(std::string(names.data(), 12), "    REG1    ");
  EXPECT_EQ(names(2).str(), "REG1");
}

#ifdef QM_CHECKED
TEST(Array7DeathTest, IndexOutsideBoundsIsAFault) {
  Array<int> a;
  a.allocate({3});
  EXPECT_DEATH(a(4) = 1, "index 4 of dimension 1 outside 1 to 3");
}
#endif
