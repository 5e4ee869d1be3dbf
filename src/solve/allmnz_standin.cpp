// Stand-in allocator of the sparse equation store.
#include "solve/allmnz_standin.hpp"

#include <algorithm>
#include <cerrno>
#include <new>

#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "solve/zvmnz_standin.hpp"

namespace qm {
namespace {

namespace Z = ZVMNZ;

// Also called when nothing is allocated: try_sizes starts with it, right after ALLMNZ has already
// freed the store for "d" and "e".
void release() {
  Z::EQROW.deallocate();
  Z::EQCOEF.deallocate();
  Z::EQCOL.deallocate();
}

// Both arrays of the given lengths, or false (the store then holds nothing).
bool try_sizes(int64_t n1, int64_t n2) {
  // The old arrays go first, so two stores never take memory at once; their contents are lost.
  release();
  // MMNZ and MMNZ1 are 32-bit, and a margin can pass their range: 2000000000 entries times 1.2 is
  // 2.4e9, above 2147483647.
  if (n1 > INT32_MAX || n2 > INT32_MAX) return false;
  if (allmnz_standin::limit > 0 && (n1 > allmnz_standin::limit || n2 > allmnz_standin::limit))
    return false;
  try {
    Z::EQROW.allocate({n1});
    Z::EQCOEF.allocate({n2});
    Z::EQCOL.allocate({n2});
  } catch (const std::bad_alloc&) {
    // The first arrays may have succeeded before a later one failed; freeing all three keeps the
    // store whole or empty.
    release();
    return false;
  }
  Z::MMNZ = static_cast<int32_t>(n1);
  Z::MMNZ1 = static_cast<int32_t>(n2);
  return true;
}

// A size times a margin factor, the product truncated.
int64_t times(int32_t n, float factor) {
  // Computed in double because a float cannot hold every count above 2^24. The factor keeps its
  // float rounding: 1000 with 1.05f gives 1049, not 1050, while 1.0f returns n exactly.
  return static_cast<int64_t>(static_cast<double>(n) * static_cast<double>(factor));
}

}  // namespace

void ALLMNZ(CChr action, int32_t size1, int32_t size2, Chr err) {
  const bool exact_only = eq(action, "p") || eq(action, "d");
  if (!exact_only && !eq(action, "e")) return internal_error("E-Unexpected ACTION", "ALLMNZ", err);
  if (!eq(action, "p")) {
    // EQROW answers for all three arrays, as try_sizes leaves either all or none allocated.
    if (!Z::EQROW.allocated()) {
      KQDERR(EINVAL, err);
      PERETM("ALLMNZ", err);
      return;
    }
    release();
  }
  // Runs after the release and before the size check, so "d" or "e" with size1 > size2 ends with
  // an empty store and zero lengths.
  Z::MMNZ = Z::MMNZ1 = Z::MMNZ48 = 0;
  if (size1 > size2) return internal_error("E-MMNZ/MMNZ1 problem", "ALLMNZ", err);
  KQTO2(R"((ALLMNZ - ACTION='%s', N1=%i, N2=%i, MNZNOX is FALSE))", R"(\x)", action, " ", size1,
        size2, err);
  if (failed(err, "ALLMNZ")) return;
  const float factors[4] = {1.2f, 1.1f, 1.05f, 1.0f};
  // "p" and "d" enter at the fourth factor, 1.0, and so get a single try.
  for (int32_t t = exact_only ? 4 : 1; t <= 4; ++t) {
    float f = factors[t - 1];
    const int64_t n1 = times(size1, f), n2 = times(size2, f);
    KQTO2(R"(ALLMNZ. Trying MMNZ=%i, MMNZ1=%i)", R"(\x)", " ", " ",
          static_cast<int32_t>(std::min<int64_t>(n1, INT32_MAX)),
          static_cast<int32_t>(std::min<int64_t>(n2, INT32_MAX)), err);
    if (failed(err, "ALLMNZ")) return;
    if (!try_sizes(n1, n2)) {
      if (t == 4) {
        KQAERR(ENOMEM, err);
        PERETM("ALLMNZ", err);
        return;
      }
      KQTO1(R"((ALLMNZ - TRY %i did not work))", " ", t, err);
      if (failed(err, "ALLMNZ")) return;
      continue;
    }
    if (t < 4) {
      // Half the margin that could be had is kept.
      f = (f + 1.0f) / 2.0f;
      KQTO2(R"(ALLMNZ. Trying (to be used) MMNZ=%i, MMNZ1=%i)", R"(\x)", " ", " ",
            static_cast<int32_t>(times(size1, f)), static_cast<int32_t>(times(size2, f)), err);
      if (failed(err, "ALLMNZ")) return;
      // This frees the probed arrays and allocates smaller ones: for size1 = 1000, a successful
      // probe of 1200 entries is replaced by 1100. A failure here ends the call without trying the
      // remaining factors.
      if (!try_sizes(times(size1, f), times(size2, f))) {
        KQTO(R"(\n ** Reallocatino failed.)", err);
        if (failed(err, "ALLMNZ")) return;
        KQAERR(ENOMEM, err);
        PERETM("ALLMNZ", err);
        return;
      }
    }
    if (!eq(action, "p")) {
      KQTO2(R"((Reallocated MMNZ=%i, MMNZ1=%i))", R"(\x)", " ", " ", Z::MMNZ, Z::MMNZ1, err);
      if (failed(err, "ALLMNZ")) return;
    }
    break;
  }
  // Set only on success; a failed call leaves it 0.
  Z::MMNZ48 = Z::MMNZ < Z::MMNZ1 ? Z::MMNZ : Z::MMNZ1;
}

}  // namespace qm
