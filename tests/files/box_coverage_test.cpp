// Which positions of an array the boxes read from a file have filled: in
// order without bits, out of order with one bit per position, across the
// 64-position words of the bits.
#include "files/box_coverage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qm {
namespace {

TEST(BoxCoverage, OverlapsAndGapsAreFoundInAnyOrder) {
  struct Stretch {
    int64_t from, len;
    bool fresh;  // none of its positions marked before
  };
  struct Case {
    const char* name;
    int64_t size;
    std::vector<Stretch> marks;
    int64_t marked;  // after the last
  } cases[] = {
      {"in order", 200, {{0, 70, true}, {70, 0, true}, {70, 130, true}}, 200},
      {"in order, the last left out", 200, {{0, 64, true}, {64, 135, true}}, 199},
      {"out of order, whole words and parts", 200, {{128, 72, true}, {0, 5, true}, {64, 64, true}, {5, 59, true}}, 200},
      {"back into the stretch in order", 200, {{0, 100, true}, {99, 2, false}}, 101},
      {"the same twice", 2, {{0, 1, true}, {0, 1, false}}, 1},
      {"an overlap across a word's end", 300, {{100, 50, true}, {0, 60, true}, {60, 70, false}}, 150},
      {"a gap in the middle", 300, {{0, 10, true}, {200, 100, true}, {10, 189, true}}, 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCoverage covered(c.size);
    for (const Stretch& s : c.marks) {
      EXPECT_EQ(covered.mark(s.from, s.len), s.fresh) << s.from << " " << s.len;
    }
    EXPECT_EQ(covered.marked(), c.marked);
  }
}

}  // namespace
}  // namespace qm
