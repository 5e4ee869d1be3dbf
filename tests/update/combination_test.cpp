// ZVCBS2: a subinterval's solution folded into the cumulative results by
// the type of each variable.
#include <cmath>
#include <limits>

#include "update/subinterval_combination.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

// Three reported variables: xp ("p", over a set of two), xc ("c"), xn ("n").
struct Results {
  NameTables t;
  // The counts add up to the four components used below, in the order xp north, xp south, xc, xn.
  std::vector<int32_t> ncomp{2, 1, 1};
  std::vector<char> types{'p', 'c', 'n'};
  Results() {
    t.set({"north", "south"});
    t.variable("xp", {1});
    t.variable("xc", {});
    t.variable("xn", {});
  }
};

using Combination = UpdateTest;

struct Case {
  const char* what;
  int32_t subint;
  std::vector<float> cum, newsol, base, want;
  int32_t flag;
};

TEST_F(Combination, PercentageChangesCompoundChangesAddUnspecifiedResultsAreReplaced) {
  // The new change is scaled by the base before it is added: 10 + 10 * (1 + 10/100) = 21 for the
  // first component, and 10 + 10 = 20 where the base is 0. The "c" entry simply adds, and the "n"
  // entry takes the new value.
  const Case cases[] = {
      {"p compounds on its base", 2, {10, 10, 10, 10}, {10, 10, 10, 10}, {10, 0, 0, 0}, {21, 20, 20, 10}, 0},
      {"p of exactly -100 sets the flag, c does not", 2, {-50, 1, -50, 3}, {-50, 1, -50, 4}, {0, 0, 0, 0},
       {-100, 2, -100, 4}, 1},
      {"first subinterval copies, no -100 test", 1, {5, 5, 5, 5}, {-150, 1, -150, 2}, {0, 0, 0, 0},
       {-150, 1, -150, 2}, 0},
  };
  for (const Case& c : cases) {
    Results r;
    // ZVCBS2 updates the results in place, so it works on a copy and the case table stays
    // constant.
    std::vector<float> cum = c.cum;
    int32_t flag = 0;
    ZVCBS2(10, 4, io(cum), in(c.newsol), in(r.ncomp), in(r.types), r.t.view(), c.subint, flag,
           in(c.base), err);
    ASSERT_TRUE(err.blank()) << c.what << ": " << err.trimmed();
    EXPECT_EQ(cum, c.want) << c.what;
    EXPECT_EQ(flag, c.flag) << c.what;
  }
}

// No component reaches -100 here, since both "p" sums are 2. The routine only ever raises the flag
// in these cases, so a caller that wants a fresh answer must zero it first.
TEST_F(Combination, TheFlagOnceSetStaysSet) {
  Results r;
  std::vector<float> cum{1, 1, 1, 1};
  const std::vector<float> newsol{1, 1, 1, 1}, base(4, 0.0f);
  int32_t flag = 1;
  ZVCBS2(10, 4, io(cum), in(newsol), in(r.ncomp), in(r.types), r.t.view(), 2, flag, in(base), err);
  EXPECT_EQ(flag, 1);
}

TEST_F(Combination, AnUnexpectedTypeLetterStopsAfterTheComponentsBeforeIt) {
  Results r;
  r.types[2] = 'x';
  std::vector<float> cum{1, 2, 3, 4};
  const std::vector<float> newsol{1, 1, 1, 1}, base(4, 0.0f);
  int32_t flag = 0;
  ZVCBS2(10, 4, io(cum), in(newsol), in(r.ncomp), in(r.types), r.t.view(), 2, flag, in(base), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected variable type");
  EXPECT_TRUE(printed("A fatal error has occurred"));
  // The three components before the bad type are already updated, 1 + 1 = 2 and so on, and are not
  // rolled back. The fourth keeps its old 4.
  EXPECT_EQ(cum, (std::vector<float>{2, 3, 4, 4}));
}

TEST_F(Combination, AnOverflowIsReportedByComponentAndTheWalkGoesOn) {
  Results r;
  const float big = std::numeric_limits<float>::max();
  // Components 2 and 3 each add the largest float to itself and overflow, one through the "p" rule
  // and one through the "c" rule. That accounts for the two messages expected below.
  std::vector<float> cum{1, big, big, 4};
  const std::vector<float> newsol{1, big, big, 7}, base(4, 0.0f);
  int32_t flag = 0;
  ZVCBS2(10, 4, io(cum), in(newsol), in(r.ncomp), in(r.types), r.t.view(), 2, flag, in(base), err);
  EXPECT_EQ(err.trimmed(), "E-Arithmetic problem encountered during routine ZVCBS2");
  EXPECT_EQ(count_printed("Arithmetic problem: arithmetic overflow"), 2);
  EXPECT_TRUE(printed(R"(xp("south"))"));
  EXPECT_TRUE(printed("while combining multistep solutions"));
  EXPECT_EQ(cum[3], 7.0f);  // the "n" component after the problems
}

}  // namespace
}  // namespace qm::updatetest
