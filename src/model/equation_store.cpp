// The allocator of the sparse equation store (see equation_store.hpp).
#include "model/equation_store.hpp"

#include <algorithm>
#include <limits>

#include "model/allocation_protocol.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

using namespace ZVMNZ;

void release_store() { allocation::release_all(EQROW, EQCOL, EQCOEF); }

// n x factor, the product formed exactly (a float factor has 24 bits, an
// integer 31: the 64-bit significand holds the product) and truncated toward
// zero; false when it lies beyond the 4-byte integers.
bool margin(int32_t n, float factor, int32_t& size) {
  const long double p = static_cast<long double>(n) * static_cast<long double>(factor);
  if (p > static_cast<long double>(std::numeric_limits<int32_t>::max())) return false;
  size = static_cast<int32_t>(p);
  return true;
}

// The three arrays at MMNZ and MMNZ1; false (nothing left allocated of what
// this call took) when the memory is short or a size is out of range.
bool allocate_store(bool fail) {
  const int64_t lim = allmnz_testing::limit;
  if (fail || (lim > 0 && (MMNZ > lim || MMNZ1 > lim))) return false;
  // The three arrays together: a store the machine cannot give is refused
  // before any of them is allocated and zero-filled.
  if (!memory::can_take(store_bytes(MMNZ, MMNZ1))) return false;
  return allocation::took([] {
    EQROW.allocate({Dim(MMNZ)});
    EQCOL.allocate({Dim(MMNZ1)});
    EQCOEF.allocate({Dim(MMNZ1)});
  });
}

}  // namespace

int64_t store_bytes(int64_t n1, int64_t n2) {
  return memory::bytes_of(n1, sizeof(int32_t)) + memory::bytes_of(n2, sizeof(int32_t) + sizeof(float));
}

void ALLMNZ(CChr action, int32_t n1, int32_t n2, Chr err) {
  const bool probe = allocation::is_action(action, 'e');
  const bool plain = allocation::is_action(action, 'p');
  if (probe || allocation::is_action(action, 'd')) {
    const bool all = allocation::all_of(EQROW, EQCOL, EQCOEF);
    release_store();
    if (!all) {
      KQDERR(allocation::kNotAllocated, err);
      PERETM("ALLMNZ", err);
      return;
    }
  } else if (!plain) {
    internal_error("E-Unexpected ACTION", "ALLMNZ", err);
    return;
  }
  if (n1 > n2) {
    internal_error("E-MMNZ/MMNZ1 problem", "ALLMNZ", err);
    return;
  }
  KQTO2(R"((ALLMNZ - ACTION='%s', N1=%i, N2=%i, MNZNOX is FALSE))", R"(\x)", action, " ", n1, n2,
        err);
  if (failed(err, "ALLMNZ")) return;
  // The probing factors, then the exact try (their nearest single-precision
  // values: 1.05 lies just below 1.05).
  static constexpr float kFactors[4] = {1.2f, 1.1f, 1.05f, 1.0f};
  for (int32_t t = probe ? 1 : 4; t <= 4; ++t) {
    float factor = kFactors[t - 1];
    int32_t s1 = 0, s2 = 0;
    const bool fits = margin(n1, factor, s1) && margin(n2, factor, s2);
    // A try beyond the 4-byte sizes shows the sizes it could not form as the
    // largest integer.
    MMNZ = fits ? s1 : std::numeric_limits<int32_t>::max();
    MMNZ1 = fits ? s2 : std::numeric_limits<int32_t>::max();
    KQTO2(R"(ALLMNZ. Trying MMNZ=%i, MMNZ1=%i)", R"(\x)", " ", " ", MMNZ, MMNZ1, err);
    if (failed(err, "ALLMNZ")) return;
    // "p" on a store that is still allocated cannot be satisfied.
    const bool still = allocation::any_of(EQROW, EQCOL, EQCOEF);
    if (still || !allocate_store(!fits)) {
      if (t == 4) {
        if (!still) release_store();
        KQAERR(still ? allocation::kStillAllocated : allocation::kNoMemory, err);
        PERETM("ALLMNZ", err);
        return;
      }
      release_store();
      KQTO1(R"((ALLMNZ - TRY %i did not work))", " ", t, err);
      if (failed(err, "ALLMNZ")) return;
      continue;
    }
    if (t < 4) {
      // The first margin that can be allocated is given back; half of it is
      // kept.
      release_store();
      factor = (factor + 1.0f) / 2.0f;
      const bool fits2 = margin(n1, factor, s1) && margin(n2, factor, s2);
      MMNZ = fits2 ? s1 : std::numeric_limits<int32_t>::max();
      MMNZ1 = fits2 ? s2 : std::numeric_limits<int32_t>::max();
      KQTO2(R"(ALLMNZ. Trying (to be used) MMNZ=%i, MMNZ1=%i)", R"(\x)", " ", " ", MMNZ, MMNZ1,
            err);
      if (failed(err, "ALLMNZ")) return;
      if (!allocate_store(!fits2 || allmnz_testing::fail_reduced)) {
        release_store();
        KQTO(R"(\n ** Reallocatino failed.)", err);
        if (failed(err, "ALLMNZ")) return;
        KQAERR(allocation::kNoMemory, err);
        PERETM("ALLMNZ", err);
        return;
      }
    }
    if (!plain) {
      KQTO2(R"((Reallocated MMNZ=%i, MMNZ1=%i))", R"(\x)", " ", " ", MMNZ, MMNZ1, err);
      if (failed(err, "ALLMNZ")) return;
    }
    break;
  }
  MMNZ48 = std::min(MMNZ, MMNZ1);
}

void reset_equation_store() {
  release_store();
  EQNZ = MMNZ = MMNZ1 = MMNZ48 = 0;
}

}  // namespace qm
