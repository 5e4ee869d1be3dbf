// Integers and reals as text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core_test_support.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

using coretest::Screen;

TEST(IntegerText, Kqpitc) {
  Screen screen;
  ErrText err;
  Text<12> t;
  int32_t n = -1;
  // Zero must still give one digit. Starting n at -1 shows that the length is set by the call.
  KQPITC(0, t, n, err);
  EXPECT_EQ(t.trimmed(), "0");
  EXPECT_EQ(n, 1);
  KQPITC(2147483647, t, n, err);
  // str() includes the padding: ten digits and two blanks fill the 12 characters.
  EXPECT_EQ(t.str(), "2147483647  ");
  EXPECT_EQ(n, 10);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(screen.out.empty());
}

TEST(IntegerText, KqpitcTextTooShort) {
  Screen screen;
  ErrText err;
  Text<3> t;
  int32_t n = 0;
  // The text keeps the leading digits that fit, but n reports the full length of 5, so a caller
  // can see how much room was needed.
  KQPITC(12345, t, n, err);
  EXPECT_EQ(t.str(), "123");
  EXPECT_EQ(n, 5);
  EXPECT_EQ(err.trimmed(), "E-CHAR not long enough");
  EXPECT_EQ(screen.lines().size(), 12u);  // banner and origin lines
  EXPECT_EQ(screen.lines()[10], "   (ERROR RETURN FROM ROUTINE: KQPITC)");
}

TEST(IntegerText, KqpitcRefusesNegative) {
  Screen screen;
  ErrText err;
  Text<12> t("keep");
  int32_t n = 9;
  KQPITC(-1, t, n, err);
  EXPECT_EQ(err.trimmed(), "E-Negative integer not allowed here");
  // The length keeps its old value when the number is refused.
  EXPECT_EQ(n, 9);
}

TEST(IntegerText, Kqaitc) {
  Screen screen;
  ErrText err;
  Text<12> t;
  int32_t n = 0;
  KQAITC(-7, t, n, err);
  EXPECT_EQ(t.trimmed(), "-7");
  EXPECT_EQ(n, 2);
  // The length counts the sign: 10 digits and the minus make 11. The magnitude 2147483648 does not
  // fit an int32_t, so negating the value in that type would overflow.
  KQAITC(INT_MIN, t, n, err);
  EXPECT_EQ(t.trimmed(), "-2147483648");
  EXPECT_EQ(n, 11);
  KQAITC(45, t, n, err);
  EXPECT_EQ(t.trimmed(), "45");
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(err.blank());
}

TEST(IntegerText, KqaitcIntoOneCharacter) {
  Screen screen;
  ErrText err;
  Text<1> t;
  int32_t n = 0;
  // The sign already takes the only place. Unlike KQPITC with a short text, n does not report the
  // length needed.
  KQAITC(-7, t, n, err);
  EXPECT_EQ(err.trimmed(), "E-CHAR not long enough");
  EXPECT_EQ(n, 1);  // not increased
  EXPECT_EQ(screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: KQAITC)");
}

struct RtochCase {
  float v;
  // The field width and the number of decimals. The width is not passed to RTOCH; it is the length
  // of the text the test creates.
  int32_t f, d;
  const char* text;
};

class RealToText : public ::testing::TestWithParam<RtochCase> {};

TEST_P(RealToText, Rtoch) {
  const RtochCase& c = GetParam();
  ErrText err;
  VText t(c.f);
  RTOCH(c.v, c.d, t, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(t.str(), c.text) << c.v;
}

const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Fields, RealToText,
    ::testing::Values(RtochCase{12.5f, 7, 2, " 12.50 "}, RtochCase{-3.25f, 7, 2, " -3.25 "},
                      RtochCase{949.0f, 7, 2, "949.00 "}, RtochCase{950.0f, 7, 2, "****** "},
                      RtochCase{-94.0f, 7, 2, "-94.00 "}, RtochCase{-95.0f, 7, 2, "****** "},
                      RtochCase{0.5f, 7, 2, "  0.50 "}, RtochCase{0.0f, 7, 2, "  0.00*"},
                      RtochCase{-0.0f, 7, 2, "  0.00*"}, RtochCase{950.0f, 11, 2, "    950.00 "},
                      RtochCase{95000000.0f, 11, 2, "  0.95E+08 "},
                      RtochCase{-950000.0f, 11, 2, " -0.95E+06 "},
                      RtochCase{-9500.0f, 9, 2, "-.95E+04 "},
                      RtochCase{123456.0f, 10, 3, "0.123E+06 "},
                      RtochCase{-0.5f, 5, 2, "-.50 "}, RtochCase{0.5f, 5, 2, "0.50 "},
                      RtochCase{3.0e38f, 12, 2, "   0.30E+39 "},
                      RtochCase{0.004f, 7, 2, "  0.00 "},
                      RtochCase{9.996f, 7, 2, " 10.00 "},
                      RtochCase{kInf, 7, 2, "+***** "}, RtochCase{-kInf, 7, 2, "-***** "}));

TEST(RealToText, DecimalsRefused) {
  Screen screen;
  VText t(5, "xxxxx");
  ErrText err;
  RTOCH(1.0f, 2, t, err);  // D + 3 = F is accepted
  EXPECT_TRUE(err.blank());
  RTOCH(1.0f, 3, t, err);
  EXPECT_EQ(err.trimmed(), "E-NDEC too large");
  // A refused call blanks the text, so the number from the call before cannot be taken for the new
  // result.
  EXPECT_EQ(t.str(), "     ");
  // Without this the second check could meet the code left by the first refusal.
  err.blank_out();
  RTOCH(1.0f, -1, t, err);
  EXPECT_EQ(err.trimmed(), "E-NDEC too small");
  EXPECT_EQ(screen.lines().back(), "   (E-NDEC too small)");
}

TEST(IntegerTotal, Inttot) {
  Screen screen;
  ErrText err;
  int32_t total = -1;
  // With a count of zero the array is not read, so a null pointer is accepted and the total is 0.
  INTTOT(0, 0, nullptr, total, err);
  EXPECT_EQ(total, 0);
  const int32_t a[] = {1, 2, 3, 4};
  // The array size comes first, then the count: only 1 + 2 + 3 are added, not the 4.
  INTTOT(4, 3, a, total, err);
  EXPECT_EQ(total, 6);
  EXPECT_TRUE(err.blank());
  INTTOT(4, -1, a, total, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  // The total was 6 before this call, so the 0 shows that a refusal resets it.
  EXPECT_EQ(total, 0);
  EXPECT_EQ(screen.lines().back(), "   (ERROR RETURN FROM ROUTINE: INTTOT)");
}

TEST(IntegerTotal, CountBeyondTheArrayIsRefused) {
  Screen screen;
  ErrText err;
  int32_t total = -1;
  const int32_t a[] = {1, 2};
  INTTOT(2, 3, a, total, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 120");
  EXPECT_EQ(total, 0);
}

TEST(IntegerTotal, TotalOutsideTheIntegerRangeIsRefused) {
  Screen screen;
  ErrText err;
  int32_t total = -1;
  const int32_t a[] = {INT_MAX, 1};
  // INT_MAX + 1 must be noticed and reported rather than wrap around to a negative total.
  INTTOT(2, 2, a, total, err);
  EXPECT_EQ(err.trimmed(), "E-Integer total out of range");
  EXPECT_EQ(total, 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(RealToText, LeavesNoFloatingPointFlags) {
  ErrText err;
  VText t(12);
  platform::fp_clear();
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::denorm_min()}) {
    RTOCH(v, 2, t, err);
  }
  // Wide enough to hold the largest float, which has 39 digits before the point.
  VText wide(400);
  RTOCH(std::numeric_limits<float>::max(), 2, wide, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(platform::fp_test_and_clear().any());
  // Only the blank in the last column is trimmed away. The blanks in front of the right-aligned
  // number still count, which leaves 399.
  EXPECT_EQ(wide.trimmed().size(), 400u - 1u);
}

}  // namespace
}  // namespace qm
