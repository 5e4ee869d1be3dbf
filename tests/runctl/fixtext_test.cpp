/*
 * Checks the fixed-length text types and their views: assignment pads with blanks or cuts to the
 * length, positions count from 1, and comparison ignores trailing blanks.
 */
#include "runctl/fixtext.hpp"

#include <gtest/gtest.h>

using namespace qm;

TEST(FixedText, AssignmentPadsAndCuts) {
  Text<6> t;
  EXPECT_EQ(t.str(), "      ");
  t = "ab";
  EXPECT_EQ(t.str(), "ab    ");
  t = "abcdefgh";
  EXPECT_EQ(t.str(), "abcdef");
  VText v(3, "xyz123");
  EXPECT_EQ(v.str(), "xyz");
  v.resize(5);
  EXPECT_EQ(v.str(), "xyz  ");
}

TEST(FixedText, OverlappingSubstringAssignment) {
  Text<8> t("abcdefgh");
  // Source and target overlap: abcdef must land whole in columns 3 to 8, where a plain forward
  // copy would repeat ab and give abababab.
  t.sub(3, 8).assign(t.sub(1, 6));
  EXPECT_EQ(t.str(), "ababcdef");
}

TEST(FixedText, BlankPaddedComparison) {
  struct Case { const char* a; const char* b; int cmp; };
  const Case cases[] = {
      {"AB", "AB  ", 0}, {"AB  ", "AB", 0}, {"", "   ", 0}, {"AB", "AC", -1},
      {"AB", "A", 1},    {"A", "AB", -1},   {"a", "A", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare(c.a, c.b), c.cmp) << c.a << " vs " << c.b;
    EXPECT_EQ(eq(c.a, c.b), c.cmp == 0) << c.a << " vs " << c.b;
  }
}

TEST(FixedText, TrimAndSubstringClipping) {
  Text<10> t("abc");
  EXPECT_EQ(t.len_trim(), 3);
  EXPECT_EQ(t.trimmed(), "abc");
  EXPECT_EQ(Text<4>().len_trim(), 0);
  EXPECT_TRUE(Text<4>().blank());
  EXPECT_EQ(CChr("hello").sub(2, 3).str(), "el");
  EXPECT_EQ(CChr("hello").sub(4, 99).str(), "lo");
  EXPECT_EQ(CChr("hello").sub(4, 2).len(), 0);
  EXPECT_EQ(CChr("").first(), ' ');
}

TEST(FixedText, ViewWritesThroughToOwner) {
  Text<5> t;
  Chr r = t;
  r.assign("xy");
  // This comes after the assign, which fills columns 3 to 5 with blanks and would wipe out the z.
  r.at(5) = 'z';
  EXPECT_EQ(t.str(), "xy  z");
}
