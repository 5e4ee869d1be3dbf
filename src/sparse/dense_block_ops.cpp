// Dense operations of MA50G in the reference order (see dense_block_ops.hpp).
//
// The products y(i) + t(l) * A(i, l) are formed one l after another for
// each element, as the reference loops do; the speed comes from the order
// of the loops around them: a tile of 16 rows by up to 4 columns stays in
// registers while l runs over the panel (32 rows with 512-bit vectors where
// the processor has them), the rows go by blocks whose panel values stay in
// the nearest caches over all the columns, and the tiles of different
// columns go to different threads.  The compiler makes an AVX2 version of
// the tile loop besides the baseline one and the processor's choice is
// taken at run time; none of them fuses a multiply with an add
// (-ffp-contract=off), so all give the same bits.
#include "sparse/dense_block_ops.hpp"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "sparse/processor_features.hpp"
#include "sparse/work_threads.hpp"

namespace qm::dense {
namespace {

// The alpha of the reference calls, read at run time so that t = alpha * x
// is the multiplication the reference makes.
volatile float g_minus_one = -1.0f;

typedef float v8 __attribute__((vector_size(32)));

#define QM_LOAD8(v, p) std::memcpy(&(v), (p), sizeof(v))

// y(c)(i) = y(c)(i) + t(c, l) * A(i, l), l = 0..k-1, for NC columns c of y
// (y(c) at y + c * ldy, t(c, l) at t[c * k + l]) and rows 0..m-1.  The
// accumulators are named variables, so that they stay in registers.  The
// rows in whole tiles of 16 are read from P (P + i k + 16 l for rows i..i+15
// when P packs the tiles, else from A), the rest from A.
template <int NC>
__attribute__((target_clones("avx2", "default"))) void tile_update(int32_t m, int32_t k,
                                                                  const float* A, int64_t lda,
                                                                  const float* P, const float* t,
                                                                  float* y, int64_t ldy) {
  static_assert(NC >= 1 && NC <= 4, "1 to 4 columns");
  float* const y0 = y;
  float* const y1 = y + (NC > 1 ? ldy : 0);
  float* const y2 = y + (NC > 2 ? 2 * ldy : 0);
  float* const y3 = y + (NC > 3 ? 3 * ldy : 0);
  const float* const t0 = t;
  const float* const t1 = t + (NC > 1 ? k : 0);
  const float* const t2 = t + (NC > 2 ? 2 * k : 0);
  const float* const t3 = t + (NC > 3 ? 3 * k : 0);
  int32_t i = 0;
  for (; i + 16 <= m; i += 16) {
    v8 a0, b0, a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
    QM_LOAD8(a0, y0 + i);
    QM_LOAD8(b0, y0 + i + 8);
    if (NC > 1) QM_LOAD8(a1, y1 + i), QM_LOAD8(b1, y1 + i + 8);
    if (NC > 2) QM_LOAD8(a2, y2 + i), QM_LOAD8(b2, y2 + i + 8);
    if (NC > 3) QM_LOAD8(a3, y3 + i), QM_LOAD8(b3, y3 + i + 8);
    const float* a = P != nullptr ? P + int64_t{i} * k : A + i;
    const int64_t step = P != nullptr ? 16 : lda;
    for (int32_t l = 0; l < k; ++l, a += step) {
      v8 u, v;
      QM_LOAD8(u, a);
      QM_LOAD8(v, a + 8);
      // (a broadcast, not 0 + t: that would turn a -0 into +0)
      float x = t0[l];
      v8 s = {x, x, x, x, x, x, x, x};
      a0 = a0 + s * u;
      b0 = b0 + s * v;
      if (NC > 1) {
        x = t1[l];
        s = v8{x, x, x, x, x, x, x, x};
        a1 = a1 + s * u;
        b1 = b1 + s * v;
      }
      if (NC > 2) {
        x = t2[l];
        s = v8{x, x, x, x, x, x, x, x};
        a2 = a2 + s * u;
        b2 = b2 + s * v;
      }
      if (NC > 3) {
        x = t3[l];
        s = v8{x, x, x, x, x, x, x, x};
        a3 = a3 + s * u;
        b3 = b3 + s * v;
      }
    }
    std::memcpy(y0 + i, &a0, sizeof a0);
    std::memcpy(y0 + i + 8, &b0, sizeof b0);
    if (NC > 1) std::memcpy(y1 + i, &a1, sizeof a1), std::memcpy(y1 + i + 8, &b1, sizeof b1);
    if (NC > 2) std::memcpy(y2 + i, &a2, sizeof a2), std::memcpy(y2 + i + 8, &b2, sizeof b2);
    if (NC > 3) std::memcpy(y3 + i, &a3, sizeof a3), std::memcpy(y3 + i + 8, &b3, sizeof b3);
  }
  for (; i < m; ++i) {
    for (int c = 0; c < NC; ++c) {
      float s = y[c * ldy + i];
      const float* a = A + i;
      for (int32_t l = 0; l < k; ++l, a += lda) s = s + t[c * k + l] * *a;
      y[c * ldy + i] = s;
    }
  }
}

// The same for the rows in pairs of packed tiles (32 rows, from P) with
// 512-bit vectors, where the processor has them: 2 NC sums of sixteen in
// registers, the same multiplication and addition per element in the order
// of l.  Returns the rows done (a multiple of 32); the caller does the rest.
template <int NC>
[[gnu::target("avx512f")]] int32_t tile_update512(int32_t m, int32_t k, const float* P, const float* t, float* y,
                                                  int64_t ldy) {
  int32_t i = 0;
  for (; i + 32 <= m; i += 32) {
    __m512 lo[NC], hi[NC];
#pragma GCC unroll 4
    for (int c = 0; c < NC; ++c) {
      lo[c] = _mm512_loadu_ps(y + c * ldy + i);
      hi[c] = _mm512_loadu_ps(y + c * ldy + i + 16);
    }
    const float* a = P + int64_t{i} * k;
    const float* b = a + int64_t{16} * k;
    for (int32_t l = 0; l < k; ++l, a += 16, b += 16) {
      const __m512 u = _mm512_loadu_ps(a);
      const __m512 v = _mm512_loadu_ps(b);
#pragma GCC unroll 4
      for (int c = 0; c < NC; ++c) {
        const __m512 x = _mm512_set1_ps(t[c * k + l]);
        lo[c] = _mm512_add_ps(lo[c], _mm512_mul_ps(x, u));
        hi[c] = _mm512_add_ps(hi[c], _mm512_mul_ps(x, v));
      }
    }
#pragma GCC unroll 4
    for (int c = 0; c < NC; ++c) {
      _mm512_storeu_ps(y + c * ldy + i, lo[c]);
      _mm512_storeu_ps(y + c * ldy + i + 16, hi[c]);
    }
  }
  return i;
}

// The tile loop for NC columns: pairs of packed tiles with 512-bit vectors
// where the processor has them, the rest as tile_update does it.
template <int NC>
void update_columns(int32_t m, int32_t k, const float* A, int64_t lda, const float* P, const float* t, float* y,
                    int64_t ldy) {
  int32_t done = 0;
  if (P != nullptr && cpu::avx512f()) done = tile_update512<NC>(m, k, P, t, y, ldy);
  if (done == m) return;
  tile_update<NC>(m - done, k, A + done, lda, P != nullptr ? P + int64_t{done} * k : nullptr, t, y + done, ldy);
}

// Columns c0..c1-1 after a panel (see after_panel).
struct AfterPanel {
  int32_t m, p0, kb;
  const int32_t* ipiv;
  float* A;
  int64_t lda;
  int32_t trail;
  const float* packed;  // the panel's L below it in tiles of 16 rows, or nullptr
};

// The panel's L below the panel (rows p0+kb.., columns p0..p0+kb-1), tile
// by tile of 16 rows, each tile's columns one after another: one stream of
// memory for the tiles of the update instead of one per column.  Kept from
// call to call (grown when a larger block comes).
std::vector<float>& packed_store() {
  static std::vector<float> v;
  return v;
}

const float* pack_panel(int32_t m, int32_t p0, int32_t kb, const float* A, int64_t lda) {
  const int32_t rows = m - (p0 + kb);
  const int32_t tiles = rows / 16;
  if (tiles < 1) return nullptr;
  std::vector<float>& v = packed_store();
  const size_t need = static_cast<size_t>(tiles) * 16 * static_cast<size_t>(kb);
  if (v.size() < need) v.resize(need);
  const float* L = A + p0 * lda + p0 + kb;
  float* out = v.data();
  for (int32_t b = 0; b < tiles; ++b)
    for (int32_t l = 0; l < kb; ++l, out += 16) std::memcpy(out, L + l * lda + 16 * b, 16 * sizeof(float));
  return v.data();
}

constexpr int32_t kMaxPanel = 256;
// The panel values of a block of rows in the update after a panel: 256 KB.
constexpr int32_t kBlockPanelFloats = 65536;

void after_panel_columns(const AfterPanel& w, int32_t c0, int32_t c1) {
  const int32_t m = w.m, p0 = w.p0, kb = w.kb;
  const int64_t lda = w.lda;
  float* const A = w.A;
  for (int32_t j = c0; j < c1; ++j) {
    float* col = A + j * lda;
    for (int32_t k = p0; k < p0 + kb; ++k) {
      const int32_t pk = w.ipiv[k] - 1;
      if (pk != k) std::swap(col[k], col[pk]);
    }
  }
  const int32_t first = std::max(c0, w.trail);
  if (first >= c1 || kb <= 0) return;
  // The unit lower triangle of the panel: rows p0..p0+kb-1 of each column.
  const float* Lt = A + p0 * lda + p0;
  for (int32_t j = first; j < c1; ++j) {
    float* b = A + j * lda + p0;
    for (int32_t k = 0; k < kb; ++k) {
      if (b[k] == 0.0f) continue;
      const float bk = b[k];
      const float* a = Lt + k * lda;
      for (int32_t i = k + 1; i < kb; ++i) b[i] = b[i] - bk * a[i];
    }
  }
  const int32_t rows = m - (p0 + kb);
  if (rows <= 0) return;
  const float* L = A + p0 * lda + p0 + kb;
  if (kb > kMaxPanel) {
    // Panels wider than the tile's multipliers: column by column (the
    // product is taken in slices of the panel, each element's terms still
    // in the order of l).
    for (int32_t j = first; j < c1; ++j) {
      float* b = A + j * lda + p0;
      subtract_product(rows, kb, L, lda, b, b + kb);
    }
    return;
  }
  const float alpha = g_minus_one;
  float t[4 * kMaxPanel];
  // The rows by blocks whose panel values stay in the nearest caches while
  // every column goes through them (instead of the whole panel read again
  // for each four columns); a block starts on a packed tile.
  const int32_t block = std::max(32, kBlockPanelFloats / kb / 32 * 32);
  for (int32_t r0 = 0; r0 < rows; r0 += block) {
    const int32_t nr = std::min(block, rows - r0);
    const float* const P = w.packed != nullptr ? w.packed + int64_t{r0} * kb : nullptr;
    for (int32_t j = first; j < c1;) {
      const int32_t nc = std::min(4, c1 - j);
      for (int32_t c = 0; c < nc; ++c)
        for (int32_t l = 0; l < kb; ++l) t[c * kb + l] = alpha * A[(j + c) * lda + p0 + l];
      float* y = A + j * lda + p0 + kb + r0;
      switch (nc) {
        case 4: update_columns<4>(nr, kb, L + r0, lda, P, t, y, lda); break;
        case 3: update_columns<3>(nr, kb, L + r0, lda, P, t, y, lda); break;
        case 2: update_columns<2>(nr, kb, L + r0, lda, P, t, y, lda); break;
        default: update_columns<1>(nr, kb, L + r0, lda, P, t, y, lda); break;
      }
      j += nc;
    }
  }
}

}  // namespace

int32_t first_largest(int32_t n, const float* x) {
  if (n < 1) return 0;
  int32_t best = 1;
  float smax = std::fabs(x[0]);
  for (int32_t i = 1; i < n; ++i) {
    const float v = std::fabs(x[i]);
    if (v > smax) {
      best = i + 1;
      smax = v;
    }
  }
  return best;
}

void subtract_product(int32_t m, int32_t k, const float* A, int64_t lda, const float* x,
                      float* y) {
  if (m <= 0 || k <= 0) return;
  const float alpha = g_minus_one;
  // In slices of the panel's width, so that the multipliers fit the stack.
  float t[kMaxPanel];
  for (int32_t l0 = 0; l0 < k; l0 += kMaxPanel) {
    const int32_t kk = std::min(kMaxPanel, k - l0);
    for (int32_t l = 0; l < kk; ++l) t[l] = alpha * x[l0 + l];
    tile_update<1>(m, kk, A + l0 * lda, lda, nullptr, t, y, 0);
  }
}

void subtract_transposed_product(int32_t k, int32_t n, const float* A, int64_t lda,
                                 const float* x, int64_t incx, float* y, int64_t incy) {
  if (k <= 0 || n <= 0) return;
  const float alpha = g_minus_one;
  for (int32_t j = 0; j < n; ++j) {
    const float* a = A + j * lda;
    float s = 0.0f;
    for (int32_t i = 0; i < k; ++i) s = s + a[i] * x[i * incx];
    y[j * incy] = y[j * incy] + alpha * s;
  }
}

void scale(int32_t n, float s, float* x) {
  for (int32_t i = 0; i < n; ++i) x[i] = s * x[i];
}

void unit_lower_solve(int32_t n, const float* A, int64_t lda, float* x) {
  for (int32_t j = 0; j < n; ++j) {
    if (x[j] == 0.0f) continue;
    const float t = x[j];
    const float* a = A + j * lda;
    for (int32_t i = j + 1; i < n; ++i) x[i] = x[i] - t * a[i];
  }
}

void after_panel(int32_t m, int32_t p0, int32_t kb, const int32_t* ipiv, float* A, int64_t lda,
                 int32_t c0, int32_t c1, int32_t trail) {
  after_panel_columns(AfterPanel{m, p0, kb, ipiv, A, lda, trail, nullptr}, c0, c1);
}

void after_panel_all(int32_t m, int32_t j1, int32_t j2, int32_t last, const int32_t* ipiv,
                     float* A, int64_t lda) {
  // Columns 0..j1-2 (interchanges only) and j2..last-1 (0-based): one range
  // with the gap of the panel's own columns skipped.
  const int32_t p0 = j1 - 1, kb = j2 - j1 + 1;
  const int32_t before = j1 - 1, after = last - j2;
  const int64_t ncols = int64_t{before} + after;
  if (ncols <= 0 || kb <= 0) return;
  const float* packed = after > 0 && kb <= kMaxPanel ? pack_panel(m, p0, kb, A, lda) : nullptr;
  auto run = [&](int64_t a, int64_t b) {
    // [a, b) over the joined range: the first `before` are columns 0.., the
    // rest columns j2...
    const int32_t a1 = static_cast<int32_t>(std::min<int64_t>(a, before));
    const int32_t b1 = static_cast<int32_t>(std::min<int64_t>(b, before));
    if (b1 > a1) after_panel_columns(AfterPanel{m, p0, kb, ipiv, A, lda, last, nullptr}, a1, b1);
    const int32_t a2 = static_cast<int32_t>(std::max<int64_t>(a, before) - before) + j2;
    const int32_t b2 = static_cast<int32_t>(std::max<int64_t>(b, before) - before) + j2;
    if (b2 > a2) after_panel_columns(AfterPanel{m, p0, kb, ipiv, A, lda, j2, packed}, a2, b2);
  };
  // Work per column of the trailing part: about 2 kb (m - j2) operations;
  // parts of some 2 million operations keep the threads' hand-over small.
  const int64_t per_col = std::max<int64_t>(1, 2 * int64_t{kb} * std::max(1, m - j2));
  const int64_t grain = std::max<int64_t>(4, (int64_t{2000000} / per_col + 3) / 4 * 4);
  if (ncols <= grain) {
    run(0, ncols);
    return;
  }
  workers::parallel_for(ncols, grain, run);
}

}  // namespace qm::dense
