// Dense operations of MA50G in the reference order (see dense_block_ops.hpp).
//
// The products y(i) + t(l) * A(i, l) are formed one l after another for
// each element, as the reference loops do; the speed comes from the order
// of the loops around them: a tile of 16 rows by up to 4 columns stays in
// registers while l runs over the panel, and the tiles of different columns
// go to different threads.  The compiler makes an AVX2 version of the tile
// loop besides the baseline one and the processor's choice is taken at run
// time; neither fuses a multiply with an add (-ffp-contract=off), so both
// give the same bits.
#include "sparse/dense_block_ops.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "sparse/work_threads.hpp"

namespace qm::dense {
namespace {

// The alpha of the reference calls, read at run time so that t = alpha * x
// is the multiplication the reference makes.
volatile float g_minus_one = -1.0f;

typedef float v8 __attribute__((vector_size(32)));

// y(c)(i) = y(c)(i) + t(c, l) * A(i, l), l = 0..k-1, for NC columns c of y
// (y(c) at y + c * ldy, t(c, l) at t[c * k + l]) and rows 0..m-1.
template <int NC>
__attribute__((target_clones("avx2", "default"))) void tile_update(int32_t m, int32_t k,
                                                                  const float* A, int64_t lda,
                                                                  const float* t, float* y,
                                                                  int64_t ldy) {
  int32_t i = 0;
  for (; i + 16 <= m; i += 16) {
    v8 acc[NC][2];
    for (int c = 0; c < NC; ++c) std::memcpy(acc[c], y + c * ldy + i, sizeof acc[c]);
    const float* a = A + i;
    for (int32_t l = 0; l < k; ++l, a += lda) {
      v8 al[2];
      std::memcpy(al, a, sizeof al);
      for (int c = 0; c < NC; ++c) {
        const float s = t[c * k + l];
        const v8 tc = {s, s, s, s, s, s, s, s};
        acc[c][0] = acc[c][0] + tc * al[0];
        acc[c][1] = acc[c][1] + tc * al[1];
      }
    }
    for (int c = 0; c < NC; ++c) std::memcpy(y + c * ldy + i, acc[c], sizeof acc[c]);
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

// Columns c0..c1-1 after a panel (see after_panel).
struct AfterPanel {
  int32_t m, p0, kb;
  const int32_t* ipiv;
  float* A;
  int64_t lda;
  int32_t trail;
};

constexpr int32_t kMaxPanel = 256;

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
  for (int32_t j = first; j < c1;) {
    const int32_t nc = std::min(4, c1 - j);
    for (int32_t c = 0; c < nc; ++c)
      for (int32_t l = 0; l < kb; ++l) t[c * kb + l] = alpha * A[(j + c) * lda + p0 + l];
    float* y = A + j * lda + p0 + kb;
    switch (nc) {
      case 4: tile_update<4>(rows, kb, L, lda, t, y, lda); break;
      case 3: tile_update<3>(rows, kb, L, lda, t, y, lda); break;
      case 2: tile_update<2>(rows, kb, L, lda, t, y, lda); break;
      default: tile_update<1>(rows, kb, L, lda, t, y, lda); break;
    }
    j += nc;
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
    tile_update<1>(m, kk, A + l0 * lda, lda, t, y, 0);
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
  after_panel_columns(AfterPanel{m, p0, kb, ipiv, A, lda, trail}, c0, c1);
}

void after_panel_all(int32_t m, int32_t j1, int32_t j2, int32_t last, const int32_t* ipiv,
                     float* A, int64_t lda) {
  // Columns 0..j1-2 (interchanges only) and j2..last-1 (0-based): one range
  // with the gap of the panel's own columns skipped.
  const int32_t p0 = j1 - 1, kb = j2 - j1 + 1;
  const int32_t before = j1 - 1, after = last - j2;
  const int64_t ncols = int64_t{before} + after;
  if (ncols <= 0 || kb <= 0) return;
  auto run = [&](int64_t a, int64_t b) {
    // [a, b) over the joined range: the first `before` are columns 0.., the
    // rest columns j2...
    const int32_t a1 = static_cast<int32_t>(std::min<int64_t>(a, before));
    const int32_t b1 = static_cast<int32_t>(std::min<int64_t>(b, before));
    if (b1 > a1) after_panel(m, p0, kb, ipiv, A, lda, a1, b1, last);
    const int32_t a2 = static_cast<int32_t>(std::max<int64_t>(a, before) - before) + j2;
    const int32_t b2 = static_cast<int32_t>(std::max<int64_t>(b, before) - before) + j2;
    if (b2 > a2) after_panel(m, p0, kb, ipiv, A, lda, a2, b2, j2);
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
