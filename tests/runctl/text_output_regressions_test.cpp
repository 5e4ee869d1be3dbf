// Regression tests of numbers and messages as text: cases that once came
// out wrong.
#include <gtest/gtest.h>

#include <string>

#include "core_test_support.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

// With no decimals the fixed form still ends in its decimal point.
TEST(RealToTextNoDecimals, FixedFormKeepsThePoint) {
  struct Case {
    float v;
    int32_t f;
    const char* text;
  } cases[] = {
      {12.0f, 6, "  12. "}, {-7.0f, 4, "-7. "}, {0.3f, 3, "0. "},
      {9499.0f, 6, "9499. "}, {-0.3f, 3, "-. "}, {0.6f, 4, " 1. "},
  };
  for (const Case& c : cases) {
    ErrText err;
    VText t(c.f);
    RTOCH(c.v, 0, t, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(t.str(), c.text) << c.v << " in " << c.f;
  }
}

}  // namespace
}  // namespace qm
