// What MA48A knows when it runs out of storage in a block's pivot analysis:
// a store with which the analysis of the same matrix cannot run short again
// and whose size covers the storage it then recommends for the
// factorisation.  Checked on every store that runs short, from 2 NE up to
// the first that does not, for matrices with fill (grids, random, several
// blocks): the bound is larger than LA and than what was needed so far, an
// analysis at the bound succeeds with the pivots of an analysis with ample
// room, and the factorisation at the bound succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ma48_lu_fixture.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma50_analyse.hpp"
#include "test_matrices.hpp"

namespace qm {
namespace {

using ma48lu::Controls;
using ma48lu::Lu;

struct Case {
  std::string name;
  testmat::Coo a;
};

std::vector<Case> cases() {
  std::vector<Case> c;
  c.push_back({"grid 3d 8x8x8", testmat::grid_3d(8, 8, 8, true)});
  c.push_back({"convection-diffusion 30x30", testmat::convection_diffusion_2d(30, 30)});
  testmat::Coo r = testmat::random_sparse(400, 400, 0.012, 71, true);
  c.push_back({"random 400", r});
  testmat::Coo b = testmat::block_triangular({150, 3, 200, 1, 120}, 0.03, 0.01, 5);
  testmat::permute(b, 9);
  c.push_back({"three blocks with fill", b});
  return c;
}

// The permutations and the block table of KEEP (the pivots the analysis
// chose).
std::vector<int32_t> pivots_of(const Lu& r) {
  const int32_t nb = r.KEEP[static_cast<size_t>(ma48_keep_offsets(r.m, r.n, 1).KBLOCK + 3 - 1)];
  const Ma48KeepOffsets o = ma48_keep_offsets(r.m, r.n, nb);
  std::vector<int32_t> p(r.KEEP.begin(), r.KEEP.begin() + r.m + r.n);
  for (int32_t b = 1; b <= nb; ++b) {
    p.push_back(r.KEEP[static_cast<size_t>(o.NBLOCK + 3 * b - 1)]);
    p.push_back(r.KEEP[static_cast<size_t>(o.MBLOCK + 3 * b - 1)]);
  }
  return p;
}

TEST(Ma48Shortage, TheBoundOfAShortAnalysisHoldsTheAnalysisAndTheFactors) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Controls ctl;
    const Lu ample = ma48lu::analyse(c.a, ctl, 400 * int64_t{c.a.ne()});
    ASSERT_EQ(ample.ainfo[0], 0);
    const std::vector<int32_t> pivots = pivots_of(ample);
    int32_t shortages = 0;
    for (int64_t la = 2 * int64_t{c.a.ne()};; la += std::max<int64_t>(1, la / 8)) {
      SCOPED_TRACE("LA " + std::to_string(la));
      const std::vector<int32_t> info = ma48lu::analyse(c.a, ctl, la, 1, nullptr, false).ainfo;
      if (info[0] != -3) {
        ASSERT_EQ(info[0], 0);
        EXPECT_EQ(ma48_shortage().store, 0);
        break;  // enough from here on
      }
      const int64_t bound = ma48_shortage().store;
      ASSERT_GT(bound, 0) << "short in the pivot steps, but nothing known";
      ++shortages;
      EXPECT_GT(bound, la);
      EXPECT_GE(bound, info[2]);
      Lu at_bound = ma48lu::analyse(c.a, ctl, bound);
      ASSERT_EQ(at_bound.la, bound) << "the analysis ran short again";
      ASSERT_EQ(at_bound.ainfo[0], 0);
      EXPECT_EQ(pivots_of(at_bound), pivots);
      EXPECT_LE(at_bound.ainfo[3], bound);
      EXPECT_EQ(ma48lu::factorise(at_bound, 1, c.a.val), 0) << "MA48B needs " << at_bound.info[3];
    }
    EXPECT_GT(shortages, 0) << "no store ran short";
  }
}

}  // namespace
}  // namespace qm
