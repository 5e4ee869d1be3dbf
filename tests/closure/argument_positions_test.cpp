// Component numbers from argument positions (both orders), the round trip
// with the split into positions, and positions carried through subset
// links by maps and by intertemporal offsets.
#include "closure/argument_positions.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "../runctl/core_test_support.hpp"
#include "closure/component_names.hpp"
#include "support/text_lines.hpp"

namespace qm {
namespace {

bool banner(const std::string& out) {
  return testsupport::contains(out, "A fatal error has occurred while running this program.");
}

TEST(ComponentNumber, OfPositionsInBothOrdersAndItsErrors) {
  struct Case {
    const char* order;
    std::vector<int32_t> ext, pos;
    int32_t number;
    const char* code;
  };
  const Case cases[] = {
      {"f", {}, {}, 1, ""},
      {"l", {}, {}, 1, ""},
      {"f", {5}, {4}, 4, ""},
      {"l", {5}, {4}, 4, ""},
      {"f", {2, 3}, {1, 2}, 3, ""},
      {"l", {2, 3}, {1, 2}, 2, ""},
      {"f", {2, 3, 4}, {2, 3, 4}, 24, ""},
      {"l", {2, 3, 4}, {2, 3, 4}, 24, ""},
      {"l", {2, 3, 4}, {2, 1, 1}, 13, ""},
      {"first", {2, 3}, {2, 2}, 4, ""},  // only the first character counts
      {"F", {2, 3}, {1, 2}, 0, "E-Unexpected FASTIN"},
      {" ", {2}, {1}, 0, "E-Unexpected FASTIN"},
      {"f", std::vector<int32_t>(11, 1), std::vector<int32_t>(11, 1), 0, "E-Not implemented"},
      {"l", std::vector<int32_t>(8, 1), std::vector<int32_t>(8, 1), 0, "E-Not implemented"},
      {"f", std::vector<int32_t>(10, 2), std::vector<int32_t>(10, 2), 1024, ""},
  };
  for (const Case& c : cases) {
    coretest::StartedRun run;
    ErrText err;
    const int32_t n = static_cast<int32_t>(c.ext.size());
    const int32_t got = KQPARG(c.order, 10, n, c.ext.data(), c.pos.data(), err);
    SCOPED_TRACE(std::string(c.order) + " n=" + std::to_string(n));
    EXPECT_EQ(got, c.number);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(banner(run.screen.out), *c.code != '\0');
  }
  coretest::StartedRun run;
  ErrText err;
  EXPECT_EQ(KQPARG("f", 10, -1, nullptr, nullptr, err), 0);
  EXPECT_EQ(err.trimmed(), "E-Not implemented");
}

TEST(ComponentNumber, FirstFastestAgreesWithTheSplitIntoPositionsForUpToSevenArguments) {
  const int32_t sizes[7] = {2, 3, 1, 4, 2, 3, 2};
  for (int32_t k = 0; k <= 7; ++k) {
    int32_t total = 1;
    for (int32_t i = 0; i < k; ++i) total *= sizes[i];
    for (int32_t c = 1; c <= total; ++c) {
      ErrText err;
      int32_t pos[7] = {0, 0, 0, 0, 0, 0, 0};
      KQCNTA(c, k, 7, sizes, pos, err);
      ASSERT_TRUE(err.blank());
      ASSERT_EQ(KQPARG("f", 10, k, sizes, pos, err), c) << "k=" << k;
      ASSERT_TRUE(err.blank());
    }
  }
}

// Sets: 1 BIG (8 elements), 2 MID (5), 3 LOW (2), 4 TIME (6, intertemporal),
// 5 LATE (3, intertemporal).  Subsets: 1 LOW in MID (positions 4, 2), 2 MID
// in BIG (2, 3, 5, 7, 8), 3 LATE in TIME (offset 3).
struct Links {
  CharArray sttp{1, {5}};
  int32_t ssmpst[4] = {1, 3, 8, 8};
  int32_t ssios[3] = {0, 0, 3};
  int32_t ssmp[7] = {4, 2, 2, 3, 5, 7, 8};
  Links() {
    for (int32_t s = 1; s <= 5; ++s) sttp(s).assign(s >= 4 ? "i" : " ");
  }
  int32_t map(int32_t pos, int32_t J, int32_t N, const std::vector<int32_t>& named,
              const std::vector<int32_t>& elpos, const std::vector<int32_t>& starts,
              const std::vector<int32_t>& links, Chr err, int32_t nss = 3, int32_t dssmp = 7) {
    int32_t out = -7;
    CLCMA1(pos, J, 5, sttp, ssmpst, 3, nss, ssios, N, named.data(), elpos.data(), dssmp, ssmp,
           starts.data(), starts.back(), links.data(), out, err);
    return out;
  }
};

TEST(PositionThroughLinks, MapsAndOffsets) {
  Links t;
  ErrText err;
  // Argument 1 named by LOW, linked through LOW->MID->BIG; argument 2 by
  // BIG itself (no links); argument 3 an element at position 6; argument
  // 4 by LATE within TIME.
  const std::vector<int32_t> named = {3, 1, -1, 5};
  const std::vector<int32_t> elpos = {0, 0, 6, 0};
  const std::vector<int32_t> starts = {0, 2, 2, 2, 3};
  const std::vector<int32_t> links = {1, 2, 3};
  EXPECT_EQ(t.map(1, 1, 4, named, elpos, starts, links, err), 7);  // LOW 1 -> MID 4 -> BIG 7
  EXPECT_EQ(t.map(2, 1, 4, named, elpos, starts, links, err), 3);  // LOW 2 -> MID 2 -> BIG 3
  EXPECT_EQ(t.map(6, 2, 4, named, elpos, starts, links, err), 6);  // own set: unchanged
  EXPECT_EQ(t.map(1, 3, 4, named, elpos, starts, links, err), 6);  // the element's position
  EXPECT_EQ(t.map(2, 4, 4, named, elpos, starts, links, err), 5);  // LATE 2 + offset 3
  EXPECT_EQ(t.map(9, 5, 4, named, elpos, starts, links, err), 1);  // beyond N
  EXPECT_TRUE(err.blank()) << err.trimmed();
}

TEST(PositionThroughLinks, IntertemporalOffsetsOfEveryLinkAdd) {
  Links t;
  ErrText err;
  t.ssios[0] = 10;  // the links 3 and 1, both as offsets
  EXPECT_EQ(t.map(2, 1, 1, {5}, {0}, {0, 2}, {3, 1}, err), 15);
  EXPECT_TRUE(err.blank());
}

TEST(PositionThroughLinks, BadLinksAreInternalErrors) {
  struct Case {
    std::vector<int32_t> named, starts, links;
    int32_t pos, dssmp;
    const char* code;
  };
  const Case cases[] = {
      {{2}, {0, 1}, {4}, 1, 7, "E-Bad POS1"},
      {{2}, {0, 1}, {0}, 1, 7, "E-Bad POS1"},
      {{5}, {0, 1}, {4}, 1, 7, "E-Bad SSIOS POS"},
      {{2}, {0, 1}, {2}, 1, 2, "E-Bad SSMP POS"},  // map of 2 starts at 3
      {{2}, {0, 1}, {1}, 0, 7, "E-Bad SSMP POS"},
      {{2, 1}, {3, 1}, {1, 2, 3}, 1, 7, "E-Bad LEVEL"},
  };
  for (const Case& c : cases) {
    coretest::StartedRun run;
    Links t;
    ErrText err;
    const int32_t N = static_cast<int32_t>(c.named.size());
    std::vector<int32_t> starts = c.starts;
    int32_t out = -7;
    CLCMA1(c.pos, 1, 5, t.sttp, t.ssmpst, 3, 3, t.ssios, N, c.named.data(),
           std::vector<int32_t>(2, 0).data(), c.dssmp, t.ssmp, starts.data(), starts.back(),
           c.links.data(), out, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(banner(run.screen.out));
  }
}

}  // namespace
}  // namespace qm
