/*
 * Checks the seven-dimensional block copy KQEQAR and block fill KQCVAR against arrays held as flat
 * vectors, where the first index runs fastest. Two small wrappers spread extents, start positions
 * and block sizes from arrays of seven into the long argument lists. The tests compare whole
 * arrays, so a write outside the block shows as clearly as one missing inside it. Refused calls
 * must give a code naming the failed check and leave the target as it was.
 */
#include "runctl/block_copies.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core_test_support.hpp"

using namespace qm;

namespace {

using Seven = std::array<int32_t, 7>;

// Start positions in s count from 1 and n holds sizes, not last positions. Chr goes by value, yet
// the callers find the code in their own ErrText, so it refers to their text.
void eqar(const Seven& d, const std::vector<float>& src, std::vector<float>& dst, const Seven& s,
          const Seven& n, Chr err) {
  KQEQAR(d[0], d[1], d[2], d[3], d[4], d[5], d[6], src.data(), dst.data(), s[0], s[1], s[2], s[3],
         s[4], s[5], s[6], n[0], n[1], n[2], n[3], n[4], n[5], n[6], err);
}

void cvar(const Seven& d, std::vector<float>& a, float v, const Seven& s, const Seven& n, Chr err) {
  KQCVAR(d[0], d[1], d[2], d[3], d[4], d[5], d[6], a.data(), v, s[0], s[1], s[2], s[3], s[4], s[5],
         s[6], n[0], n[1], n[2], n[3], n[4], n[5], n[6], err);
}

int64_t volume(const Seven& d) {
  int64_t v = 1;
  for (int32_t x : d) v *= x;
  return v;
}

}  // namespace

TEST(BlockCopies, FillSetsExactlyTheBlock) {
  coretest::Screen screen;
  ErrText err;
  std::vector<float> a(6, 0.0f);
  // In a 3 by 2 array the block takes i1 = 2..3 and i2 = 2. The position is i1 + 3 * (i2 - 1),
  // which gives 5 and 6.
  cvar({3, 2, 1, 1, 1, 1, 1}, a, 9.0f, {2, 2, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(a, (std::vector<float>{0, 0, 0, 0, 9, 9}));  // positions 5 and 6
}

TEST(BlockCopies, CopyOfAnInnerBlockOfASevenDimensionalArray) {
  coretest::Screen screen;
  ErrText err;
  const Seven d{3, 2, 2, 2, 1, 2, 3};
  const Seven s{2, 1, 2, 1, 1, 2, 2};
  const Seven n{2, 2, 1, 2, 1, 1, 2};
  std::vector<float> src(static_cast<size_t>(volume(d)));
  // Distinct values from 1 up reveal an element copied from the wrong place, and none equals the
  // -1 that marks an untouched target.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i + 1);
  std::vector<float> dst(src.size(), -1.0f);
  eqar(d, src, dst, s, n, err);
  ASSERT_TRUE(err.blank());
  // Every element decides by its own indices whether it is in the block.
  size_t pos = 0, inside = 0;
  // The loops nest with i1 innermost, so pos, stepped along with i1, follows the storage order of
  // the flat vectors.
  for (int i7 = 1; i7 <= d[6]; ++i7)
    for (int i6 = 1; i6 <= d[5]; ++i6)
      for (int i5 = 1; i5 <= d[4]; ++i5)
        for (int i4 = 1; i4 <= d[3]; ++i4)
          for (int i3 = 1; i3 <= d[2]; ++i3)
            for (int i2 = 1; i2 <= d[1]; ++i2)
              for (int i1 = 1; i1 <= d[0]; ++i1, ++pos) {
                const int ix[7] = {i1, i2, i3, i4, i5, i6, i7};
                bool in = true;
                for (int k = 0; k < 7; ++k) in = in && ix[k] >= s[k] && ix[k] < s[k] + n[k];
                EXPECT_EQ(dst[pos], in ? src[pos] : -1.0f) << "position " << pos + 1;
                inside += in ? 1 : 0;
              }
  // Guards the loop's own test of membership: 16 of the 144 elements must have counted as inside.
  EXPECT_EQ(inside, 2u * 2 * 1 * 2 * 1 * 1 * 2);
}

TEST(BlockCopies, WholeArrayAndEmptyBlocks) {
  coretest::Screen screen;
  ErrText err;
  const Seven d{4, 3, 1, 1, 1, 1, 1};
  std::vector<float> src(12), dst(12, 0.0f);
  for (size_t i = 0; i < 12; ++i) src[i] = static_cast<float>(i) * 0.5f;
  eqar(d, src, dst, {1, 1, 1, 1, 1, 1, 1}, d, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(dst, src);

  // A size of 0 copies nothing and is no error.
  std::vector<float> untouched(12, 7.0f);
  eqar(d, src, untouched, {1, 1, 1, 1, 1, 1, 1}, {4, 3, 1, 0, 1, 1, 1}, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(untouched, std::vector<float>(12, 7.0f));

  // The fill refuses it.
  cvar(d, untouched, 1.0f, {1, 1, 1, 1, 1, 1, 1}, {4, 3, 1, 0, 1, 1, 1}, err);
  // In the position code the hundreds give the check (1 start, 2 size, 3 last position) and the
  // tens the dimension; 240 is the size of dimension 4.
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 240");
  EXPECT_EQ(untouched, std::vector<float>(12, 7.0f));
}

TEST(BlockCopies, ChecksInTheirOrderLeaveTheArraysUntouched) {
  coretest::Screen screen;
  const Seven d{2, 2, 2, 2, 2, 2, 2};
  struct Case {
    Seven s, n;
    const char* code;
  };
  const Case cases[] = {
      {{1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 130"},
      {{1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, -1, 1, 1}, "E--TYPE: 1  POSITION: 250"},
      {{1, 1, 1, 1, 1, 2, 1}, {1, 1, 1, 1, 1, 2, 1}, "E--TYPE: 1  POSITION: 360"},
      {{1, 1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1, 2}, "E--TYPE: 1  POSITION: 370"},
      // A start position check comes before a size check of an earlier dimension.
      {{1, 1, 1, 1, 1, 1, 0}, {-1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 170"},
      // A last position past the 4-byte range.
      {{2, 1, 1, 1, 1, 1, 1}, {2147483647, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 310"},
  };
  for (const Case& c : cases) {
    // Source 1, fill value 5 and target 0 all differ, so a write by either routine before its
    // refusal would show.
    std::vector<float> src(128, 1.0f), dst(128, 0.0f);
    ErrText e1, e2;
    eqar(d, src, dst, c.s, c.n, e1);
    EXPECT_EQ(e1.trimmed(), c.code);
    cvar(d, dst, 5.0f, c.s, c.n, e2);
    EXPECT_EQ(e2.trimmed(), c.code);
    EXPECT_EQ(dst, std::vector<float>(128, 0.0f));
  }
  EXPECT_NE(screen.out.find("ROUTINE: KQEQAR"), std::string::npos);
  EXPECT_NE(screen.out.find("ROUTINE: KQCVAR"), std::string::npos);
}
