// Component membership flags: an inner list's components picked out of an
// outer list's, against a plain recomputation from the letters.
#include "closure/membership_flags.hpp"

#include <random>

#include "closure_fixture.hpp"

namespace qm::closuretest {
namespace {

class MembershipFlags : public ClosureTest {
protected:
  struct Result {
    std::vector<int32_t> flags;
    int32_t nflags = -1, nones = -1;
  };
  Result run(const std::vector<int32_t>& sizes, const List& outer, const List& inner, int32_t mmflag,
             int32_t mmwork, Chr e) {
    Result r;
    r.flags.assign(static_cast<size_t>(mmflag), -5);
    std::vector<int32_t> work(static_cast<size_t>(mmwork), 0);
    // (Both lists have the capacity of the shared lists.)
    EXPECT_EQ(outer.cap(), inner.cap());
    SBSET(static_cast<int32_t>(sizes.size()), cview(sizes), outer.cc(), outer.cap(), outer.t, outer.cl(),
          inner.cc(), inner.t, inner.cl(), mmflag, mmwork, view(r.flags), r.nflags, r.nones,
          view(work), e);
    return r;
  }
};

// The outer list of every component: counts = sizes, no entries.
List everything(const std::vector<int32_t>& sizes, int32_t cap = 4) {
  List l(static_cast<int32_t>(sizes.size()), cap);
  l.counts = sizes;
  return l;
}

TEST_F(MembershipFlags, AllComponentsOuterGivesOnesExactlyAtTheInnerComponents) {
  std::mt19937 gen(4471);
  for (int round = 0; round < 30; ++round) {
    const int32_t nvar = std::uniform_int_distribution<int32_t>(1, 20)(gen);
    std::vector<int32_t> sizes;
    std::vector<std::vector<int32_t>> chosen;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < nvar; ++i) {
      const int32_t n = std::uniform_int_distribution<int32_t>(0, 8)(gen);
      sizes.push_back(n);
      const int kind = std::uniform_int_distribution<int>(0, 2)(gen);  // none, all, some
      std::vector<int32_t> c;
      for (int32_t k = 1; k <= n; ++k) {
        const bool in = kind == 1 || (kind == 2 && std::bernoulli_distribution(0.4)(gen));
        if (in) c.push_back(k);
        expected.push_back(in ? 1 : 0);
      }
      chosen.push_back(c);
    }
    const List inner = make_list(sizes, chosen, 200);
    ErrText e;
    const Result r = run(sizes, everything(sizes, 200), inner, 200, 8, e);
    ASSERT_TRUE(e.blank()) << e.trimmed();
    ASSERT_EQ(r.nflags, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::vector<int32_t>(r.flags.begin(), r.flags.begin() + r.nflags), expected) << round;
    int32_t ones = 0;
    for (int32_t f : expected) ones += f;
    EXPECT_EQ(r.nones, ones);
  }
}

TEST_F(MembershipFlags, APartlyChosenOuterListFlagsOnlyItsOwnComponents) {
  const std::vector<int32_t> sizes = {4, 3, 5, 2};
  // outer: var 1 components 1, 3, 4; var 2 none; var 3 all; var 4 component 2
  const List outer = make_list(sizes, {{1, 3, 4}, {}, {1, 2, 3, 4, 5}, {2}}, 10);
  // inner: var 1 component 3; var 3 components 2, 5; var 4 whole
  const List inner = make_list(sizes, {{3}, {}, {2, 5}, {1, 2}}, 10);
  const Result r = run(sizes, outer, inner, 20, 5, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // var 4: its inner count is its size, so both of its components are
  // flagged, the one outside the outer list too.
  const std::vector<int32_t> expected = {0, 1, 0, 0, 1, 0, 0, 1, 1, 1};
  EXPECT_EQ(r.nflags, 10);
  EXPECT_EQ(std::vector<int32_t>(r.flags.begin(), r.flags.begin() + r.nflags), expected);
  EXPECT_EQ(r.nones, 5);
}

TEST_F(MembershipFlags, Refusals) {
  const std::vector<int32_t> sizes = {2, 6, 3};
  struct Case {
    const char* what;
    List outer, inner;
    int32_t mmflag, mmwork;
    const char* code;
    int32_t flags_before;  // flags written before the refusal
  };
  List big_inner = make_list(sizes, {{1}, {}, {}}, 4);
  List shifted_outer = make_list(sizes, {{1, 2}, {}, {1, 2, 3}}, 4);
  List shifted_inner = make_list(sizes, {{2}, {3}, {1}}, 4);
  List bad_entry = make_list(sizes, {{1}, {}, {}}, 4);
  bad_entry.list[0] = 3;  // variable 1 has 2 components
  List negative = everything(sizes);
  negative.counts[1] = -1;
  const Case cases[] = {
      {"variable larger than the work vector", everything(sizes), big_inner, 20, 5,
       "E--TYPE: 3  POSITION: 110", 2},
      {"more flags than room", everything(sizes), big_inner, 4, 6, "E--TYPE: 3  POSITION: 120", 4},
      {"inner entries of an untouched variable", shifted_outer, shifted_inner, 20, 6,
       "E--TYPE: 3  POSITION: 150", 2},
      {"entry outside its variable", everything(sizes), bad_entry, 20, 6, "E--TYPE: 3  POSITION: 140", 0},
      {"negative count", negative, big_inner, 20, 6, "E--TYPE: 3  POSITION: 130", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    out().clear();
    ErrText e;
    const Result r = run(sizes, c.outer, c.inner, c.mmflag, c.mmwork, e);
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_EQ(r.nflags == c.flags_before || r.nflags == c.flags_before + 1, true) << r.nflags;
    // Nothing was stored beyond the flags of the variables done.
    for (size_t k = static_cast<size_t>(c.flags_before); k < r.flags.size(); ++k) {
      EXPECT_EQ(r.flags[k], -5) << k;
    }
    EXPECT_TRUE(printed("ROUTINE: SBSET")) << out();
  }
}

}  // namespace
}  // namespace qm::closuretest
