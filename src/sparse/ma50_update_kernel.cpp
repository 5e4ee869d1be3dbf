// The column update of the pivot analysis (see the header).  The update is
// one multiplication and one addition per entry, rounded separately, on
// every path: the vector path does the same operations eight at a time and
// keeps the entries of rows outside the pivot column by a blend, never by
// adding zero (which would turn -0 into +0).
#include "sparse/ma50_update_kernel.hpp"

#include <immintrin.h>

namespace qm::ma50k {

namespace {

int32_t update_scalar(float* a, const int32_t* irn, int32_t n, const int32_t* mark, const float* vq,
                      float mult) {
  int32_t cnt = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = mark[irn[k]];
    if (m > 0) {
      a[k] = a[k] + mult * vq[m];
      ++cnt;
    }
  }
  return cnt;
}

[[gnu::target("avx2")]] int32_t update_avx2(float* a, const int32_t* irn, int32_t n, const int32_t* mark,
                                             const float* vq, float mult) {
  const __m256 vmult = _mm256_set1_ps(mult);
  const __m256i zero = _mm256_setzero_si256();
  int32_t cnt = 0;
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i rows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(irn + k));
    const __m256i m = _mm256_i32gather_epi32(mark, rows, 4);
    const __m256i in = _mm256_cmpgt_epi32(m, zero);
    const int bits = _mm256_movemask_ps(_mm256_castsi256_ps(in));
    if (bits == 0) continue;
    const __m256 v = _mm256_i32gather_ps(vq, m, 4);
    const __m256 old = _mm256_loadu_ps(a + k);
    const __m256 sum = _mm256_add_ps(old, _mm256_mul_ps(vmult, v));
    _mm256_storeu_ps(a + k, _mm256_blendv_ps(old, sum, _mm256_castsi256_ps(in)));
    cnt += __builtin_popcount(static_cast<unsigned>(bits));
  }
  return cnt + update_scalar(a + k, irn + k, n - k, mark, vq, mult);
}

bool have_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

}  // namespace

int32_t update_column(float* a, const int32_t* irn, int32_t n, const int32_t* mark, const float* vq,
                      float mult, bool vectors) {
  if (vectors && n >= 16 && have_avx2()) return update_avx2(a, irn, n, mark, vq, mult);
  return update_scalar(a, irn, n, mark, vq, mult);
}

void mark_hits(const int32_t* irn, int32_t n, const int32_t* mark, int32_t* hit, int32_t tag) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = mark[irn[k]];
    if (m > 0) hit[m] = tag;
  }
}

}  // namespace qm::ma50k
