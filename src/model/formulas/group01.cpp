// Statement group 1 (M00001): the ten SET and ten SUBSET statements in
// source order and, in the preliminary sweep, the reservation of every
// subset's map and the allocation of the 137 coefficients.  Reads the SET
// and SUBSET records of the Auxiliary Statement file; writes the set
// tables (JVINC5, JVINC3), the subset maps (JVINC6) and QM4471_C1's
// allocations.
//
// Allocation points: a coefficient is allocated right after the SET
// statement of the highest-numbered of its sets (the scalars before the
// first set), in ascending coefficient number at each point; the sets of
// each coefficient and the small set of each subset come from the
// catalogue.
#include <algorithm>

#include "includes/set_adapter.hpp"
#include "model/area_growth.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model/formulas/sweep.hpp"
#include "model/shared_tables.hpp"
#include "model/subsets.hpp"

namespace qm {

namespace {

constexpr int32_t kSets = 10;
constexpr int32_t kSubsets = 10;

// Allocates (preliminary sweep only) the coefficients whose highest set is
// `set` (0: the scalars).
bool allocate_after(const SweepContext& ctx, int32_t set, Chr err) {
  if (!ctx.PRELST) return true;
  const auto& cs = catalogue::coefficients();
  for (size_t c = 0; c < cs.size(); ++c) {
    const auto& sets = cs[c].sets;
    const int32_t top = sets.empty() ? 0 : *std::max_element(sets.begin(), sets.end());
    if (top != set) continue;
    SSAL1C(static_cast<int32_t>(c + 1), JVINC5::MMNST, JVINC5::SSZ, err);
    if (failed(err, "M00001")) return false;
  }
  return true;
}

}  // namespace

bool reserve_subset_map(SweepContext& ctx, int32_t s, int32_t small, Chr err) {
  if (!ctx.PRELST || JVINC5::SSMPST(s) > 0) return true;
  const int32_t n = JVINC5::SSZ(small);
  JVINC5::SSMPST(s) = ctx.NSSMP + 1;
  ctx.NSSMP += n;
  ZVINCP(std::max(1, n) + ctx.NSSMP - n, JVINC6::DSSMP, "DSSMP", err);
  return !failed(err, "M00001");
}

void M00001(SweepContext& ctx, Chr err) {
  if (!allocate_after(ctx, 0, err)) return;
  for (int32_t k = 1; k <= kSets; ++k) {
    SSST(ctx, k, err);
    if (failed(err, "M00001")) return;
    if (!allocate_after(ctx, k, err)) return;
  }
  for (int32_t s = 1; s <= kSubsets; ++s) {
    if (!reserve_subset_map(ctx, s, catalogue::subsets()[static_cast<size_t>(s - 1)].small, err))
      return;
    ZVNISS("zv", ctx.AXSUN, s, JVINC6::DSSMP, JVINC6::SSMP, JVINC5::STNM, JVINC5::SSZ,
           JVINC5::ELAD, JVINC3::STEL, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, read_unit_file(ctx),
           read_unit_version(ctx), ctx.version, read_unit(ctx), JVINC5::SSMPST, err);
    if (failed(err, "M00001")) return;
  }
}

}  // namespace qm
