// The column update of the pivot analysis (see the header).  The update is
// one multiplication and one addition per entry, rounded separately, on
// every path: the vector path does the same operations eight at a time and
// keeps the entries of rows outside the pivot column by a blend, never by
// adding zero (which would turn -0 into +0).  Also the scans of the
// compression of the analysis' files.
#include "sparse/ma50_update_kernel.hpp"

#include <immintrin.h>

#include "sparse/processor_features.hpp"

namespace qm::ma50k {

namespace {

int32_t update_scalar(float* a, const int32_t* irn, int32_t n, const int32_t* mark, const float* vq, float mult,
                      int32_t* met) {
  int32_t cnt = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = mark[irn[k]];
    if (m > 0) {
      a[k] = a[k] + mult * vq[m];
      if (met != nullptr) met[cnt] = m;
      ++cnt;
    }
  }
  return cnt;
}

// The update of entry k, one of the lanes that hit.
inline void update_entry(float* a, const int32_t* irn, int32_t k, const int32_t* mark, const float* vq, float mult,
                         int32_t* met, int32_t& cnt) {
  const int32_t m = mark[irn[k]];
  a[k] = a[k] + mult * vq[m];
  if (met != nullptr) met[cnt] = m;
  ++cnt;
}

[[gnu::target("avx2")]] int32_t update_avx2(float* a, const int32_t* irn, int32_t n, const int32_t* mark,
                                             const float* vq, float mult, int32_t* met) {
  const __m256 vmult = _mm256_set1_ps(mult);
  const __m256i zero = _mm256_setzero_si256();
  alignas(32) int32_t lanes[8];
  int32_t cnt = 0;
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i rows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(irn + k));
    const __m256i m = _mm256_i32gather_epi32(mark, rows, 4);
    const __m256i in = _mm256_cmpgt_epi32(m, zero);
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(in)));
    if (bits == 0) continue;
    const __m256 v = _mm256_i32gather_ps(vq, m, 4);
    const __m256 old = _mm256_loadu_ps(a + k);
    const __m256 sum = _mm256_add_ps(old, _mm256_mul_ps(vmult, v));
    _mm256_storeu_ps(a + k, _mm256_blendv_ps(old, sum, _mm256_castsi256_ps(in)));
    if (met != nullptr) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), m);
      int32_t c = cnt;
      for (unsigned b = bits; b != 0; b &= b - 1) met[c++] = lanes[__builtin_ctz(b)];
    }
    cnt += __builtin_popcount(bits);
  }
  return cnt + update_scalar(a + k, irn + k, n - k, mark, vq, mult, met == nullptr ? nullptr : met + cnt);
}

// A pivot column of few other rows (NQ): each entry's row is compared with
// them, eight entries at a time, instead of looked up in the marks, which
// for a long column costs a gather of words met at random for the few
// entries it updates.
template <int NQ>
[[gnu::target("avx2")]] int32_t update_few_avx2(float* a, const int32_t* irn, int32_t n, const int32_t* qrows,
                                                const int32_t* mark, const float* vq, float mult, int32_t* met) {
  __m256i r[NQ];
  for (int t = 0; t < NQ; ++t) r[t] = _mm256_set1_epi32(qrows[t]);
  int32_t cnt = 0;
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i rows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(irn + k));
    __m256i in = _mm256_cmpeq_epi32(rows, r[0]);
    for (int t = 1; t < NQ; ++t) in = _mm256_or_si256(in, _mm256_cmpeq_epi32(rows, r[t]));
    unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(in)));
    for (; bits != 0; bits &= bits - 1) update_entry(a, irn, k + __builtin_ctz(bits), mark, vq, mult, met, cnt);
  }
  return cnt + update_scalar(a + k, irn + k, n - k, mark, vq, mult, met == nullptr ? nullptr : met + cnt);
}

static_assert(kFewRows == 8, "a kernel for each count of rows");
using FewKernel = int32_t (*)(float*, const int32_t*, int32_t, const int32_t*, const int32_t*, const float*, float,
                              int32_t*);
constexpr FewKernel kFewKernels[kFewRows] = {update_few_avx2<1>, update_few_avx2<2>, update_few_avx2<3>,
                                             update_few_avx2<4>, update_few_avx2<5>, update_few_avx2<6>,
                                             update_few_avx2<7>, update_few_avx2<8>};

// The first slot from k on (below end) that is used (index not 0).
[[gnu::target("avx2")]] int32_t next_used_avx2(const int32_t* idx, int32_t k, int32_t end) {
  const __m256i zero = _mm256_setzero_si256();
  for (; k + 8 <= end; k += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + k));
    const uint32_t free_mask =
        static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, zero))));
    if (free_mask != 0xFFu) return k + __builtin_ctz(~free_mask & 0xFFu);
  }
  while (k < end && idx[k] == 0) ++k;
  return k;
}

// The first slot from k on (below end) that is free (0) or marks the head
// of a list (negative).
[[gnu::target("avx2")]] int32_t next_free_or_head_avx2(const int32_t* idx, int32_t k, int32_t end) {
  const __m256i one = _mm256_set1_epi32(1);
  for (; k + 8 <= end; k += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + k));
    const uint32_t stop = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(one, v))));
    if (stop != 0) return k + __builtin_ctz(stop);
  }
  while (k < end && idx[k] > 0) ++k;
  return k;
}

}  // namespace

int32_t update_column(float* a, const int32_t* irn, int32_t n, const int32_t* mark, const float* vq,
                      float mult, bool vectors, const int32_t* qrows, int32_t nq, int32_t* met) {
  if (vectors && n >= 16 && cpu::avx2()) {
    if (qrows != nullptr && nq >= 1 && nq <= kFewRows) return kFewKernels[nq - 1](a, irn, n, qrows, mark, vq, mult, met);
    return update_avx2(a, irn, n, mark, vq, mult, met);
  }
  return update_scalar(a, irn, n, mark, vq, mult, met);
}

int32_t next_used(const int32_t* idx, int32_t k, int32_t end) {
  if (cpu::avx2()) return next_used_avx2(idx, k, end);
  while (k < end && idx[k] == 0) ++k;
  return k;
}

int32_t next_free_or_head(const int32_t* idx, int32_t k, int32_t end) {
  if (cpu::avx2()) return next_free_or_head_avx2(idx, k, end);
  while (k < end && idx[k] > 0) ++k;
  return k;
}

}  // namespace qm::ma50k
