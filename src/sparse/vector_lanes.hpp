// Lanes of a 256-bit vector chosen by the bits of a byte (the rows of eight
// that a step or a record has, as a mask for blends and ands), and the -0
// that leaves the other lanes as they were.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace qm::simd {

// All ones in lane l where bit l of `bits` is set (bits 0..7), zero in the
// others.
[[gnu::target("avx2")]] inline __m256 lanes8(uint32_t bits) {
  const __m256i sel = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  return _mm256_castsi256_ps(
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int32_t>(bits)), sel), sel));
}

// -0 in the lanes outside k, +0 in those of k.  Or'ed into a product whose
// lanes outside k are zeros (of either sign) it makes them -0, and x + -0
// is x, -0 included, raising nothing x does not: the kernels' way of
// leaving the rows a step or a record lacks as they were without a blend.
[[gnu::target("avx2")]] inline __m256 negzero_outside(__m256 k) {
  return _mm256_andnot_ps(k, _mm256_set1_ps(-0.0f));
}

}  // namespace qm::simd
