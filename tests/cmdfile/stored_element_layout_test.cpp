// The element status and stored counts offered to the argument readers.
#include "cmdfile/stored_element_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qm;

// Feeds small tables of start places and sizes to lay_out_stored_elements and checks the status
// letter and stored count that come back per set. Starts that are out of order, overlap or do not
// begin at place 1 cost all sets of the row their names, not just the offending one.
struct Case {
  const char* what;
  std::vector<int32_t> elad, ssz;
  std::string status;            // one letter per set
  // Room expected per set: starts 1 and 6 give the first set 5 places although its size is 2,
  // while the last set gets its own size.
  std::vector<int32_t> stored;
};

TEST(StoredElementLayout, SetsWithNamesInPlaceAreKnownWithTheirRoom) {
  const std::vector<Case> cases = {
      {"contiguous", {1, 3, 5}, {2, 2, 5}, "kkk", {2, 2, 5}},
      {"a set without names between", {1, 0, 3}, {2, 4, 1}, "kuk", {2, 0, 1}},
      {"an empty set", {1, 3, 3}, {2, 0, 1}, "kuk", {2, 0, 1}},
      {"a gap after a set is its room", {1, 6}, {2, 3}, "kk", {5, 3}},
      {"not from place 1", {2, 4}, {2, 2}, "uu", {0, 0}},
      {"not in set order", {3, 1}, {2, 2}, "uu", {0, 0}},
      {"overlapping", {1, 2}, {2, 2}, "uu", {0, 0}},
      {"no names at all", {0, 0}, {2, 2}, "uu", {0, 0}},
  };
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.elad.size());
    CharArray status;
    Array<int32_t> stored;
    // One more entry is allocated than there are sets, so the slot past the last set can be
    // checked too.
    lay_out_stored_elements(n + 1, n, c.elad.data(), c.ssz.data(), status, stored);
    for (int32_t s = 1; s <= n; ++s) {
      EXPECT_EQ(status(s).first(), c.status[static_cast<size_t>(s - 1)]) << c.what << " set " << s;
      EXPECT_EQ(stored(s), c.stored[static_cast<size_t>(s - 1)]) << c.what << " set " << s;
    }
    EXPECT_EQ(status(n + 1).first(), 'u') << c.what;  // allocated, not in use
  }
}

TEST(StoredElementLayout, MissingTablesOfferNoNames) {
  CharArray status;
  Array<int32_t> stored;
  lay_out_stored_elements(0, 0, nullptr, nullptr, status, stored);
  ASSERT_EQ(status.size(), 1);
  EXPECT_EQ(status(1).first(), 'u');
  EXPECT_EQ(stored(1), 0);
}

}  // namespace
