// The runs of slots looked at by the columns that make room for fill-ins:
// whether a column before a given place looks at a slot, against a plain
// search of every slot of every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sparse/ma50_looked_runs.hpp"
#include "test_matrices.hpp"

using namespace qm;

namespace {

struct PlainRun {
  int32_t first, last, kk;
};

bool plain_looked_before(const std::vector<PlainRun>& runs, int32_t slot, int32_t kk) {
  for (const PlainRun& r : runs)
    if (r.first <= slot && slot <= r.last && r.kk < kk) return true;
  return false;
}

TEST(LookedRuns, AnswersAsASearchOfEverySlot) {
  // Short and long runs, overlapping and nested, in the order of the
  // columns' places (as a step adds them) and shuffled.
  struct Case {
    int32_t runs, span, longest;
  };
  const Case cases[] = {{0, 50, 5}, {1, 50, 5}, {40, 200, 3}, {40, 200, 60}, {300, 5000, 400}, {300, 300, 300}};
  testmat::Rng g(11);
  for (const Case& c : cases) {
    std::vector<PlainRun> plain;
    LookedRuns runs;
    for (int32_t r = 0; r < c.runs; ++r) {
      const int32_t first = 1 + g.below(c.span);
      const int32_t last = first + g.below(c.longest);
      const int32_t kk = g.below(c.runs + 1);
      plain.push_back({first, last, kk});
      runs.add(first, last, kk);
    }
    runs.sort();
    for (int32_t slot = 0; slot <= c.span + c.longest + 1; ++slot) {
      for (const int32_t kk : {0, 1, c.runs / 2, c.runs, c.runs + 1}) {
        ASSERT_EQ(runs.looked_before(slot, kk), plain_looked_before(plain, slot, kk))
            << "runs " << c.runs << " slot " << slot << " kk " << kk;
      }
    }
    runs.clear();
    runs.sort();
    EXPECT_FALSE(runs.looked_before(1, c.runs + 1));
  }
}

}  // namespace
