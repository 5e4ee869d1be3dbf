// Labels in fixed-width fields and size texts.
#include "text/size_texts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"

namespace qm {
namespace {

struct PlaceCase {
  const char* align;
  const char* text;
  int32_t width;
  const char* field;
};

TEST(KQPTCS, PlacesLabels) {
  // Trailing blanks are cut before placing. When centring leaves an odd number of blanks the extra
  // one goes right: "ab" in 5 gets 1 and 2. A text that is too long keeps width - 2 characters
  // plus "..", and since nothing is left to align, even the letter "q" passes.
  const PlaceCase cases[] = {
      {"c", "ab", 5, " ab  "},       {"c", "abc", 6, " abc  "},
      {"l", "ab   ", 5, "ab   "},    {"r", "ab  ", 5, "   ab"},
      {"r", "abcde", 5, "abcde"},    {"c", "abcdefgh", 5, "abc.."},
      {"l", "abcdefgh", 5, "abc.."}, {"q", "abcdefgh", 5, "abc.."},
      {"c", "   ", 3, "   "},        {"r", "", 4, "    "},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    // The field starts full of marks, so a position that the routine failed to blank would show in
    // the comparison.
    VText field(c.width, "#########");
    KQPTCS(c.align, c.text, field, err);
    EXPECT_TRUE(err.blank()) << c.text << ": " << err.trimmed();
    EXPECT_EQ(field.str(), c.field) << c.align << " '" << c.text << "'";
  }
}

TEST(KQPTCS, RefusesNarrowFieldsAndUnknownAlignment) {
  struct Bad {
    const char* align;
    const char* text;
    int32_t width;
    const char* code;
  } cases[] = {{"c", "a", 2, "E-WIDTH too small"},
               {"l", "", 0, "E-WIDTH too small"},
               {"x", "ab", 5, "E-Unexpected POSCH"}};
  // Width 2 is refused although "a" would fit, while width 3 is accepted in the test above. The
  // letter "x" is refused because its text is short enough to need placing. In each case the field
  // must keep its old content.
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    VText field(c.width, "#####");
    const std::string before = field.str();
    KQPTCS(c.align, c.text, field, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(field.str(), before);
    EXPECT_NE(screen.out.find("KQPTCS"), std::string::npos);
  }
}

struct SizeCase {
  int32_t count;
  int32_t sizes[7];
  const char* text;  // the characters written
  int32_t count_after;
};

TEST(KQCXSZ, JoinsSizes) {
  // A count above zero is used as given, so 7 keeps the trailing ones and 2 ignores the nines. A
  // count of -1 drops trailing ones but keeps at least one size: 5, 1, 4, 1, 1, 1, 1 becomes
  // "5x1x4" and count returns as 3. A zero is a real size and stays.
  const SizeCase cases[] = {
      {2, {3, 4, 9, 9, 9, 9, 9}, "3x4", 2},
      {-1, {1, 1, 1, 1, 1, 1, 1}, "1", 1},
      {-1, {5, 1, 4, 1, 1, 1, 1}, "5x1x4", 3},
      {-1, {3, 0, 1, 1, 1, 1, 1}, "3x0", 2},
      {-1, {1, 3, 1, 1, 1, 1, 1}, "1x3", 2},
      {7, {3, 4, 1, 1, 1, 1, 1}, "3x4x1x1x1x1x1", 7},
      {1, {2147483647, 1, 1, 1, 1, 1, 1}, "2147483647", 1},
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    Text<20> text("....................");
    int32_t count = c.count, length = 0;
    KQCXSZ(count, c.sizes, text, length, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    const std::string want = c.text;
    EXPECT_EQ(length, static_cast<int32_t>(want.size()));
    EXPECT_EQ(text.str().substr(0, want.size()), want);
    // The rest of the field is left as it was, but for the text "1" of no
    // sizes, which fills the whole field.
    const char rest = c.count < 0 && want == "1" ? ' ' : '.';
    EXPECT_EQ(text.str().substr(want.size()), std::string(20 - want.size(), rest));
    EXPECT_EQ(count, c.count_after);
  }
}

TEST(KQCXSZ, CountZeroBlanksTheWholeField) {
  coretest::Screen screen;
  ErrText err;
  Text<8> text("........");
  int32_t count = 0, length = 0;
  // This form takes the seven sizes one by one. With count 0 none of the sevens is used: the text
  // is "1" and count comes back as 1.
  KQCXSZ(count, 7, 7, 7, 7, 7, 7, 7, text, length, err);
  EXPECT_EQ(text.str(), "1       ");
  EXPECT_EQ(length, 1);
  EXPECT_EQ(count, 1);
}

TEST(KQCXSZ, FailuresOfTheNumberTextArePassedUp) {
  struct Bad {
    int32_t width;
    int32_t sizes[7];
    const char* code;
  } cases[] = {{20, {3, -4, 1, 1, 1, 1, 1}, "E-Negative integer not allowed here"},
               {4, {30, 40, 1, 1, 1, 1, 1}, "E-CHAR not long enough"},
               {3, {30, 4, 1, 1, 1, 1, 1}, "E-CHAR not long enough"}};
  // "30x40" needs 5 characters and "30x4" needs 4, each one more than its field has. The error
  // text comes from the number routine, and KQCXSZ adds its own name to the screen.
  for (const auto& c : cases) {
    coretest::Screen screen;
    ErrText err;
    VText text(c.width);
    int32_t count = 2, length = 0;
    KQCXSZ(count, c.sizes, text, length, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_NE(screen.out.find("KQCXSZ"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm
