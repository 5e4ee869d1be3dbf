/*
 * Drives KQISS, which tells whether one set lies in another and at what level, and KQNSS, which
 * steps to the next containing set, over small lists of inclusion pairs. Pairs keeps the two sides
 * of each pair in parallel arrays with the path stack beside them. Its walk calls KQNSS
 * repeatedly, and the level and stack left by one call are the input of the next. The last tests
 * put IARFD, a search in a stretch of an array, through hits, misses and bad bounds.
 */
#include "runctl/subset_walk.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core_test_support.hpp"

using namespace qm;

namespace {

// Inclusion pairs with a stack of the given room.
struct Pairs {
  std::vector<int32_t> from, to;
  std::vector<int32_t> stack;
  Pairs(std::initializer_list<std::pair<int32_t, int32_t>> p, int32_t room = 10) {
    for (auto [f, t] : p) {
      from.push_back(f);
      to.push_back(t);
    }
    stack.assign(static_cast<size_t>(room), 0);
  }
  int32_t n() const { return static_cast<int32_t>(from.size()); }
  int32_t room() const { return static_cast<int32_t>(stack.size()); }

  // Included, and the level when it is.
  std::pair<bool, int32_t> iss(int32_t s1, int32_t s2, Chr err, int32_t offset = 0) {
    bool inc = false;
    // No level can be -7, so seeing it afterwards shows that KQISS left the level alone.
    int32_t level = -7;
    KQISS(s1, s2, n(), n(), from.data(), to.data(), inc, level, room(), "MAXSTK in TEST", offset,
          stack.data(), err);
    return {inc, level};
  }

  // The sets reached by the whole walk from start, in order.
  std::vector<int32_t> walk(int32_t start, Chr err) {
    std::vector<int32_t> reached;
    int32_t level = 0;
    // The bound turns a walk that never ends into a failed comparison instead of a hang.
    for (int guard = 0; guard < 1000; ++guard) {
      bool found = false;
      KQNSS(start, level, n(), n(), from.data(), to.data(), room(), "MAXSTK in TEST", 0,
            stack.data(), found, err);
      if (!found || isfatal(err)) break;
      // The top of the path is stack[level - 1], and it holds a pair number counted from 1, so
      // both indexes drop by one: level 1 with stack[0] = 2 means to[1].
      reached.push_back(to[static_cast<size_t>(stack[static_cast<size_t>(level - 1)] - 1)]);
    }
    return reached;
  }
};

}  // namespace

TEST(SubsetWalk, InclusionThroughChains) {
  coretest::Screen screen;
  Pairs p({{1, 2}, {2, 3}, {4, 3}});
  ErrText err;
  EXPECT_EQ(p.iss(1, 3, err), std::make_pair(true, 2));
  EXPECT_EQ(p.iss(4, 3, err), std::make_pair(true, 1));
  EXPECT_EQ(p.iss(3, 1, err), std::make_pair(false, -7));  // level not set
  EXPECT_EQ(p.iss(2, 2, err), std::make_pair(true, 0));
  EXPECT_TRUE(err.blank());

  Pairs none({});
  EXPECT_EQ(none.iss(5, 5, err), std::make_pair(true, 0));
  EXPECT_EQ(none.iss(5, 6, err).first, false);
}

TEST(SubsetWalk, WalkVisitsEveryChainDepthFirstInPairOrder) {
  coretest::Screen screen;
  // 1 ⊂ 2, 1 ⊂ 3, 2 ⊂ 4, 3 ⊂ 4, 4 ⊂ 5: set 4 (and 5) is reached once per chain.
  Pairs p({{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}});
  ErrText err;
  // From 1, pair 1 leads to 2, pair 3 to 4 and pair 5 to 5; the walk then backs up to 1, takes
  // pair 2 to 3 and goes through 4 and 5 again.
  EXPECT_EQ(p.walk(1, err), (std::vector<int32_t>{2, 4, 5, 3, 4, 5}));
  EXPECT_TRUE(err.blank());
  // The first chain found is not necessarily the shortest.
  Pairs q({{1, 2}, {2, 3}, {1, 3}});
  // Pair 1 comes before pair 3, so the chain over 2 is found first and the level is 2, not 1.
  EXPECT_EQ(q.iss(1, 3, err), std::make_pair(true, 2));
}

TEST(SubsetWalk, CyclesEndTheWalk) {
  coretest::Screen screen;
  ErrText err;
  Pairs p({{1, 2}, {2, 1}});
  EXPECT_EQ(p.walk(1, err), (std::vector<int32_t>{2}));
  Pairs q({{1, 2}, {2, 3}, {3, 1}, {3, 2}});
  // At 3 both pairs lead back to sets already on the path (1 and 2), so neither is taken and the
  // walk ends.
  EXPECT_EQ(q.walk(1, err), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(q.iss(1, 1, err), std::make_pair(true, 0));
  EXPECT_EQ(p.walk(7, err), std::vector<int32_t>{});  // FROM of no pair
  EXPECT_TRUE(err.blank());
}

TEST(SubsetWalk, OffsetKeepsThePathInItsOwnPartOfTheStack) {
  coretest::Screen screen;
  Pairs p({{1, 2}, {2, 3}}, 6);
  p.stack = {11, 12, 13, 0, 0, 0};
  ErrText err;
  // With offset 3 the path 1, 2 lands in stack[3] and stack[4]; the entries before it belong to
  // the caller.
  EXPECT_EQ(p.iss(1, 3, err, 3), std::make_pair(true, 2));
  EXPECT_EQ(p.stack[0], 11);
  EXPECT_EQ(p.stack[2], 13);
  EXPECT_EQ(p.stack[3], 1);
  EXPECT_EQ(p.stack[4], 2);
}

TEST(SubsetWalk, AChainLongerThanTheStackFailsNamingTheSize) {
  coretest::Screen screen;
  // The chain from 1 to 4 needs three pairs, one more than the stack has room for.
  Pairs p({{1, 2}, {2, 3}, {3, 4}}, 2);
  ErrText err;
  p.iss(1, 4, err);
  EXPECT_EQ(err.first(), 'E');
  EXPECT_NE(screen.out.find("MAXSTK in TEST"), std::string::npos);
  EXPECT_NE(screen.out.find("KQNSS"), std::string::npos);
  EXPECT_NE(screen.out.find("KQISS"), std::string::npos);
}

TEST(SubsetWalk, BadLevelOrPathFromTheCallerIsRefused) {
  coretest::Screen screen;
  Pairs p({{1, 2}});
  {
    ErrText err;
    int32_t level = -1;
    bool found = true;
    KQNSS(1, level, 1, 1, p.from.data(), p.to.data(), p.room(), "M", 0, p.stack.data(), found, err);
    EXPECT_EQ(err.trimmed(), "E-CURLEV must not be negative");
    EXPECT_FALSE(found);
  }
  {
    ErrText err;  // a pair index on the stack outside the pairs in use
    int32_t level = 1;
    bool found = true;
    // Only pair 1 exists, so following entry 5 would read beyond both arrays.
    p.stack[0] = 5;
    KQNSS(1, level, 1, 1, p.from.data(), p.to.data(), p.room(), "M", 0, p.stack.data(), found, err);
    EXPECT_EQ(err.first(), 'E');
  }
  {
    ErrText err;  // more pairs in use than the arrays hold
    int32_t level = 0;
    bool found = true;
    KQNSS(1, level, 1, 2, p.from.data(), p.to.data(), p.room(), "M", 0, p.stack.data(), found, err);
    EXPECT_EQ(err.first(), 'E');
  }
}

TEST(IntegerSearch, FirstMatchInTheStretch) {
  coretest::Screen screen;
  const int32_t a[] = {5, 7, 9, 7, 3};
  struct Case { int32_t value, first, count; bool found; int32_t pos; };
  // The position counts from the start of the array, not of the stretch: 7 sought from 3 over
  // three elements (9, 7, 3) gives 4. A count of 0 finds nothing and is no error.
  const Case cases[] = {{7, 1, 5, true, 2}, {7, 3, 3, true, 4}, {5, 2, 4, false, 0},
                        {3, 5, 1, true, 5}, {7, 1, 0, false, 0}, {8, 1, 5, false, 0}};
  for (const Case& c : cases) {
    ErrText err;
    bool found = !c.found;
    int32_t pos = -1;
    IARFD(c.value, 5, a, c.first, c.count, found, pos, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(found, c.found) << c.value << " " << c.first;
    EXPECT_EQ(pos, c.pos) << c.value << " " << c.first;
  }
}

TEST(IntegerSearch, AStretchOutsideTheArrayFails) {
  coretest::Screen screen;
  const int32_t a[] = {5, 7, 9};
  ErrText err;
  bool found = true;
  int32_t pos = -1;
  IARFD(9, 3, a, 2, 3, found, pos, err);
  EXPECT_EQ(err.trimmed(), "E-END too large");
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);
  ErrText e2;
  IARFD(9, 3, a, 0, 2, found, pos, e2);
  EXPECT_EQ(e2.trimmed(), "E-START too small");
  ErrText e3;
  // First plus count exceeds 32 bits here, so a wrapped sum must not pass as a small end.
  IARFD(9, 3, a, 2147483647, 2147483647, found, pos, e3);
  EXPECT_EQ(e3.trimmed(), "E-END too large");
}
