#include "solve/mc20a.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

using qm::Arr;
using qm::MC20A;

namespace {

struct Entries {
  std::vector<float> a;
  std::vector<int32_t> irn, jcn;
};

// Every entry (value, other index) keeps its partner and lands in its key's
// range; each range holds exactly the entries of that key.
void expect_sorted(const Entries& before, const Entries& after, const std::vector<int32_t>& jptr,
                   int32_t nc, int32_t jdisp) {
  const int32_t ne = static_cast<int32_t>(before.a.size());
  std::map<int32_t, std::multiset<std::pair<float, int32_t>>> want, got;
  for (int32_t k = 0; k < ne; ++k) want[before.jcn[k] + jdisp].insert({before.a[k], before.irn[k]});
  for (int32_t j = 1; j <= nc; ++j) {
    const int32_t end = j < nc ? jptr[j] : ne + 1;  // jptr is 0-based storage of JPTR(1..nc)
    ASSERT_LE(jptr[j - 1], end);
    for (int32_t p = jptr[j - 1]; p < end; ++p) got[j].insert({after.a[p - 1], after.irn[p - 1]});
  }
  for (int32_t j = 1; j <= nc; ++j) EXPECT_EQ(want[j], got[j]) << "key " << j;
  for (int32_t k = 0; k < ne; ++k) EXPECT_EQ(after.jcn[k], -jdisp);
}

}  // namespace

// Keys in every order, empty keys at the ends and in the middle, a
// displacement that shifts the keys.
TEST(MC20A, SortsByKeyCarryingTheOtherIndex) {
  struct Case {
    int32_t nc;
    int32_t jdisp;
    std::vector<int32_t> keys;  // keys as stored (before the displacement)
  };
  const std::vector<Case> cases = {
      {1, 0, {1}},
      {3, 0, {3, 1, 2}},
      {5, 0, {5, 5, 1, 3, 3, 3, 1}},
      {6, 0, {2, 2, 2, 5}},           // keys 1, 3, 4, 6 empty
      {4, 2, {-1, 2, 0, -1, 1, 2}},   // stored keys - 2 .. 2, displaced into 1..4
      {7, 0, {7, 6, 5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    Entries e;
    for (size_t k = 0; k < c.keys.size(); ++k) {
      e.jcn.push_back(c.keys[k]);
      e.irn.push_back(static_cast<int32_t>(100 + k));
      e.a.push_back(0.5f + static_cast<float>(k));
    }
    Entries s = e;
    std::vector<int32_t> jptr(c.nc, -7);
    const int32_t ne = static_cast<int32_t>(e.a.size());
    MC20A(c.nc, ne, Arr<float>(s.a.data(), ne), Arr<int32_t>(s.irn.data(), ne),
          Arr<int32_t>(jptr.data(), c.nc), Arr<int32_t>(s.jcn.data(), ne), c.jdisp);
    expect_sorted(e, s, jptr, c.nc, c.jdisp);
  }
}

TEST(MC20A, NoEntriesGivesStartsOfOne) {
  std::vector<int32_t> jptr(4, 9);
  float a = 0;
  int32_t i = 0, j = 0;
  MC20A(4, 0, Arr<float>(&a, 0), Arr<int32_t>(&i, 0), Arr<int32_t>(jptr.data(), 4),
        Arr<int32_t>(&j, 0), 0);
  EXPECT_EQ(jptr, (std::vector<int32_t>{1, 1, 1, 1}));
}

// A larger shuffled case, sorted twice as the checks of the store do: by
// rows, then (the rows rebuilt from the row starts) by columns.  Every entry
// keeps its value and both indices.
TEST(MC20A, RowThenColumnSortOfALargeMatrix) {
  const int32_t n = 200;
  Entries e;
  uint32_t s = 12345;
  auto rnd = [&]() { s = s * 1664525u + 1013904223u; return s >> 8; };
  for (int32_t k = 0; k < 3000; ++k) {
    e.irn.push_back(static_cast<int32_t>(rnd() % n) + 1);
    e.jcn.push_back(static_cast<int32_t>(rnd() % n) + 1);
    e.a.push_back(static_cast<float>(k));
  }
  const int32_t ne = static_cast<int32_t>(e.a.size());
  Entries w = e;
  std::vector<int32_t> rptr(n), cptr(n);
  // Sort by rows: the rows are the keys, the columns travel.
  MC20A(n, ne, Arr<float>(w.a.data(), ne), Arr<int32_t>(w.jcn.data(), ne),
        Arr<int32_t>(rptr.data(), n), Arr<int32_t>(w.irn.data(), ne), 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t end = i < n ? rptr[i] : ne + 1;
    for (int32_t p = rptr[i - 1]; p < end; ++p) w.irn[p - 1] = i;
  }
  MC20A(n, ne, Arr<float>(w.a.data(), ne), Arr<int32_t>(w.irn.data(), ne),
        Arr<int32_t>(cptr.data(), n), Arr<int32_t>(w.jcn.data(), ne), 0);
  std::vector<std::tuple<int32_t, int32_t, float>> want, got;
  for (int32_t k = 0; k < ne; ++k) want.emplace_back(e.jcn[k], e.irn[k], e.a[k]);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t end = j < n ? cptr[j] : ne + 1;
    for (int32_t p = cptr[j - 1]; p < end; ++p) {
      got.emplace_back(j, w.irn[p - 1], w.a[p - 1]);
    }
  }
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(want, got);
}
