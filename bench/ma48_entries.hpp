// The entries in the MA48 factors as the benchmarks count them (header
// only: the sparse benchmark and the model-matrix benchmark share it).
#pragma once

#include <cstdint>

#include "sparse/ma48.hpp"

namespace bench {

// Entries in the MA48 factors: the L and U columns and the full block of
// every factorised block, the entries of the triangular blocks, and the
// entries of the off-diagonal blocks.
// KEEP is any table of the record's words with operator[] (0-based).
template <class Keep>
int64_t ma48_entries(int32_t n, const Keep& KEEP, const int32_t* IRN) {
  auto K = [&KEEP](int64_t i) { return KEEP[static_cast<size_t>(i - 1)]; };
  const int32_t nb = K(qm::ma48_keep_offsets(n, n, 1).KBLOCK + 3);
  const qm::Ma48KeepOffsets o = qm::ma48_keep_offsets(n, n, nb);
  const int64_t nep = K(o.IPTRO + n + 1) - 1;
  int64_t count = K(o.IPTRO + n + 1) - K(o.IPTRO + 1);
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = K(o.NBLOCK + 3 * b), np = K(o.MBLOCK + 3 * b);
    if (np < 0) {
      count += K(o.IPTRD + j1 + nc) - K(o.IPTRD + j1);
    } else {
      const int64_t start = b == 1 ? 1 : K(o.KBLOCK + 3 * b);
      const int64_t fr = IRN[nep + start + 1 - 1];
      count += K(o.IPTRL + j1 + nc - 1) - 2 + fr * (nc - np);
    }
    j1 += nc;
  }
  return count;
}

}  // namespace bench
