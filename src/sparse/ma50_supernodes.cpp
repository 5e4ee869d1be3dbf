// Runs of L columns with one structure (see ma50_supernodes.hpp).
#include "sparse/ma50_supernodes.hpp"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "sparse/kept_storage.hpp"
#include "sparse/processor_features.hpp"
#include "sparse/vector_lanes.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50super {
namespace {

using kept::at_least;
using ma50col::at;

bool has_pivot(const ma50col::Arrays& a, int32_t J) { return at(a.iptrl, J) > at(a.iptru, J); }

// Entries of L column J after its pivot.
int32_t length(const ma50col::Arrays& a, int32_t J) { return at(a.iptrl, J) - at(a.iptru, J) - 1; }

int32_t pivot_row(const ma50col::Arrays& a, int32_t J) { return at(a.irnf, at(a.iptru, J) + 1); }

// Whether L column J holds J+1's pivot row and, besides it, exactly the
// rows of L column J+1 (stamp: scratch by rows, no entry equal to J).
bool joins_next(const ma50col::Arrays& a, int32_t J, int32_t* stamp) {
  const int32_t Jn = J + 1;
  if (!has_pivot(a, J) || !has_pivot(a, Jn) || length(a, J) != length(a, Jn) + 1) return false;
  if (at(a.ip, pivot_row(a, Jn)) != -Jn) return false;
  for (int32_t q = at(a.iptru, J) + 2; q <= at(a.iptrl, J); ++q) at(stamp, at(a.irnf, q)) = J;
  if (at(stamp, pivot_row(a, Jn)) != J) return false;
  for (int32_t q = at(a.iptru, Jn) + 2; q <= at(a.iptrl, Jn); ++q)
    if (at(stamp, at(a.irnf, q)) != J) return false;
  return true;
}

// Whether L column J holds J+1's pivot row and, besides it, only rows of
// L column J+1 (some may be missing).  A column's search that reaches J
// then also reaches J+1 after all of J's other rows are reached through
// it, so J+1 still comes right after J in the solve (stamp: scratch by
// rows, no entry equal to -J).
bool joins_next_within(const ma50col::Arrays& a, int32_t J, int32_t* stamp) {
  const int32_t Jn = J + 1;
  if (!has_pivot(a, J) || !has_pivot(a, Jn) || length(a, J) > length(a, Jn) + 1) return false;
  const int32_t pn = pivot_row(a, Jn);
  if (at(a.ip, pn) != -Jn) return false;
  at(stamp, pn) = -J;
  for (int32_t q = at(a.iptru, Jn) + 2; q <= at(a.iptrl, Jn); ++q) at(stamp, at(a.irnf, q)) = -J;
  bool holds_pivot_row = false;
  for (int32_t q = at(a.iptru, J) + 2; q <= at(a.iptrl, J); ++q) {
    const int32_t row = at(a.irnf, q);
    if (at(stamp, row) != -J) return false;
    holds_pivot_row = holds_pivot_row || row == pn;
  }
  return holds_pivot_row;
}

int64_t eights(int32_t nr) { return (int64_t{nr} + 7) / 8 * 8; }

// Run js..je without its arrays: its rows and where its triangle and its
// rows' values start among its values (after the pivots).
Run layout(const ma50col::Arrays& a, int32_t js, int32_t je) {
  const int32_t w = je - js + 1;
  Run u;
  u.js = js;
  u.je = je;
  u.nr = length(a, je);
  u.tri = w;
  u.rect = u.tri + int64_t{w} * (w - 1) / 2;
  return u;
}

// R's update, scalar: x = x + mult[j] * value, j = j0 .. w-1, for each row.
void rect_rows(float* wrk, const int32_t* R, int32_t from, int32_t to, const float* V, int32_t w,
               int32_t j0, const float* mult) {
  for (int32_t i = from; i < to; ++i) {
    const float* v = V + (int64_t{i / 8} * w + j0) * 8 + i % 8;
    float x = at(wrk, R[i]);
    for (int32_t j = j0; j < w; ++j, v += 8) x = x + mult[j] * v[0];
    at(wrk, R[i]) = x;
  }
}

// The same for a run with rows missing: only the entries it has.
void rect_rows_masked(float* wrk, const int32_t* R, int32_t from, int32_t to, const float* V, int32_t w,
                      int32_t j0, const float* mult, const uint8_t* rmask) {
  for (int32_t i = from; i < to; ++i) {
    const float* v = V + (int64_t{i / 8} * w + j0) * 8 + i % 8;
    const uint8_t* k = rmask + int64_t{i / 8} * w + j0;
    const uint8_t bit = static_cast<uint8_t>(1u << (i % 8));
    float x = at(wrk, R[i]);
    for (int32_t j = j0; j < w; ++j, v += 8, ++k)
      if ((*k & bit) != 0) x = x + mult[j] * v[0];
    at(wrk, R[i]) = x;
  }
}

[[gnu::target("avx2")]] inline __m256 gather8(const float* w1, const int32_t* R) {
  return _mm256_i32gather_ps(w1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(R)), 4);
}

[[gnu::target("avx2")]] inline void scatter8(float* w1, const int32_t* R, __m256 x) {
  alignas(32) float o[8];
  _mm256_store_ps(o, x);
  for (int32_t l = 0; l < 8; ++l) w1[R[l]] = o[l];
}

// x + m * y where the step has the row, x where it does not.  Where it
// does not, y is zero and m * y is made -0 (`out` holds -0 in those lanes,
// +0 in the others): x + -0 is x, -0 included, and raises nothing x's own
// entries do not (the callers take this way only with finite multipliers,
// so that m * 0 is a zero).  An or instead of a blend after the addition:
// on some processors the blend shares the multiplications' units.
template <bool Masked>
[[gnu::target("avx2")]] inline __m256 update(__m256 x, __m256 m, __m256 y, __m256 out) {
  if constexpr (Masked) return _mm256_add_ps(x, _mm256_or_ps(_mm256_mul_ps(m, y), out));
  return _mm256_add_ps(x, _mm256_mul_ps(m, y));
}

// One step j of R's update for G columns, T eights of rows together (the
// values of the step at v).  With `Skip` a column whose first step j0[c]
// is after j leaves the step out.
template <int G, int T, bool Masked, bool Skip>
[[gnu::target("avx2"), gnu::always_inline]] inline void rect_step(__m256 (&x)[G][T], const float* v, int64_t stride,
                                                                   int32_t t, int32_t w, int32_t j,
                                                                   const int32_t* j0, const float* const* mult,
                                                                   const uint8_t* rmask) {
  __m256 y[T], out[T];
#pragma GCC unroll 4
  for (int k = 0; k < T; ++k) {
    y[k] = _mm256_loadu_ps(v + k * stride);
    // (-0 in the lanes of the rows the step lacks)
    if constexpr (Masked)
      out[k] = simd::negzero_outside(simd::lanes8(rmask[int64_t{t + k} * w + j]));
  }
#pragma GCC unroll 8
  for (int c = 0; c < G; ++c) {
    if constexpr (Skip) {
      if (j < j0[c]) continue;
    }
    const __m256 m = _mm256_broadcast_ss(mult[c] + j);
#pragma GCC unroll 4
    for (int k = 0; k < T; ++k) x[c][k] = update<Masked>(x[c][k], m, y[k], out[k]);
  }
}

// R's update for G columns at once, T eights of rows together: each value
// is loaded once and added into every column that applies its step (those
// whose first step j0[c] is at or before it; j0 ascending).  Each column's
// rows get the multiplication and the addition of the scalar loop, step
// after step, so the order of the columns does not matter.  Masked: the
// run misses rows in some steps (rmask), which keep their values there.
// Up to the last column's first step the step asks which columns apply
// it; after it every column does.
template <int G, int T, bool Masked>
[[gnu::target("avx2")]] int32_t rect_group(float* const* w1, const int32_t* R, int32_t t, int32_t tiles,
                                           const float* V, int32_t w, const int32_t* j0, const float* const* mult,
                                           const uint8_t* rmask) {
  const int64_t stride = int64_t{w} * 8;
  const int32_t jmin = j0[0], jmax = j0[G - 1];
  for (; t + T <= tiles; t += T) {
    __m256 x[G][T];
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c)
#pragma GCC unroll 4
      for (int k = 0; k < T; ++k) x[c][k] = gather8(w1[c], R + (t + k) * 8);
    const float* v = V + (int64_t{t} * w + jmin) * 8;
    int32_t j = jmin;
    for (; j < jmax; ++j, v += 8) rect_step<G, T, Masked, true>(x, v, stride, t, w, j, j0, mult, rmask);
    for (; j < w; ++j, v += 8) rect_step<G, T, Masked, false>(x, v, stride, t, w, j, j0, mult, rmask);
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c)
#pragma GCC unroll 4
      for (int k = 0; k < T; ++k) scatter8(w1[c], R + (t + k) * 8, x[c][k]);
  }
  return t;
}

// The same with 512-bit vectors for the two eights of rows from t (one
// vector of sixteen), T such pairs together.  A row the step lacks is left
// out of the addition by the mask (and its lane of the product is m * 0, as
// in the blend of the 256-bit kernel).
template <int G, int T, bool Masked>
[[gnu::target("avx512f"), gnu::always_inline]] inline void rect_tile512(float* const* w1, const int32_t* R, int32_t t,
                                                                       const float* V, int32_t w, const int32_t* j0,
                                                                       const float* const* mult,
                                                                       const uint8_t* rmask) {
  const int64_t stride = int64_t{w} * 8;
  const int32_t jmin = j0[0], jmax = j0[G - 1];
  __m512 x[G][T];
  __m512i idx[T];
#pragma GCC unroll 4
  for (int k = 0; k < T; ++k) idx[k] = _mm512_loadu_si512(R + (t + 2 * k) * 8);
#pragma GCC unroll 8
  for (int c = 0; c < G; ++c)
#pragma GCC unroll 4
    for (int k = 0; k < T; ++k)
      x[c][k] = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), static_cast<__mmask16>(0xFFFF), idx[k], w1[c], 4);
  const float* v = V + (int64_t{t} * w + jmin) * 8;
  for (int32_t j = jmin; j < w; ++j, v += 8) {
    __m512 y[T];
    __mmask16 mk[T];
#pragma GCC unroll 4
    for (int k = 0; k < T; ++k) {
      const float* const lo = v + 2 * k * stride;
      // (Lanes 8 to 15 from the next eight's values, stride further on.)
      y[k] = _mm512_mask_loadu_ps(_mm512_maskz_loadu_ps(static_cast<__mmask16>(0x00FF), lo),
                                  static_cast<__mmask16>(0xFF00), lo + stride - 8);
      if constexpr (Masked) {
        const int64_t b = int64_t{t + 2 * k} * w + j;
        mk[k] = static_cast<__mmask16>(rmask[b] | (rmask[b + w] << 8));
      }
    }
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c) {
      if (j < jmax && j < j0[c]) continue;
      const __m512 m = _mm512_set1_ps(mult[c][j]);
#pragma GCC unroll 4
      for (int k = 0; k < T; ++k) {
        if constexpr (Masked)
          x[c][k] = _mm512_mask_add_ps(x[c][k], mk[k], x[c][k], _mm512_mul_ps(m, y[k]));
        else
          x[c][k] = _mm512_add_ps(x[c][k], _mm512_mul_ps(m, y[k]));
      }
    }
  }
#pragma GCC unroll 8
  for (int c = 0; c < G; ++c)
#pragma GCC unroll 4
    for (int k = 0; k < T; ++k) _mm512_i32scatter_ps(w1[c], idx[k], x[c][k], 4);
}

template <int G, int T, bool Masked>
[[gnu::target("avx512f")]] int32_t rect_group512(float* const* w1, const int32_t* R, int32_t t, int32_t tiles,
                                                 const float* V, int32_t w, const int32_t* j0,
                                                 const float* const* mult, const uint8_t* rmask) {
  for (; t + 2 * T <= tiles; t += 2 * T) rect_tile512<G, T, Masked>(w1, R, t, V, w, j0, mult, rmask);
  return t;
}

bool have_avx512();

// The rows of R by eights for G columns: as many eights together as keep
// about eight sums in registers (pairs of eights with 512-bit vectors where
// the processor has them), then one at a time.
template <int G, bool Masked>
[[gnu::target("avx2")]] void rect_group_all(float* const* w1, const int32_t* R, int32_t tiles, const float* V,
                                            int32_t w, const int32_t* j0, const float* const* mult,
                                            const uint8_t* rmask) {
  constexpr int T = G <= 2 ? 4 : G <= 4 ? 2 : 1;
  int32_t t = 0;
  if (have_avx512()) t = rect_group512<G, T, Masked>(w1, R, 0, tiles, V, w, j0, mult, rmask);
  t = rect_group<G, T, Masked>(w1, R, t, tiles, V, w, j0, mult, rmask);
  if constexpr (T > 1) rect_group<G, 1, Masked>(w1, R, t, tiles, V, w, j0, mult, rmask);
}

// Columns whose sums a kernel keeps in registers at once.
constexpr int32_t kInRegisters = 8;

// More columns than the registers hold: sixteen rows for each eight of
// the columns in turn (`full` eights, then the last G2 columns), so that
// all but the first read the rows' values from the nearest cache instead
// of memory.
template <int G2, bool Masked>
[[gnu::target("avx512f")]] int32_t rect_eights512(int32_t full, float* const* w1, const int32_t* R, int32_t t,
                                                  int32_t tiles, const float* V, int32_t w, const int32_t* j0,
                                                  const float* const* mult, const uint8_t* rmask) {
  const int32_t last = full * kInRegisters;
  for (; t + 2 <= tiles; t += 2) {
    for (int32_t c = 0; c < last; c += kInRegisters)
      rect_tile512<kInRegisters, 1, Masked>(w1 + c, R, t, V, w, j0 + c, mult + c, rmask);
    rect_tile512<G2, 1, Masked>(w1 + last, R, t, V, w, j0 + last, mult + last, rmask);
  }
  return t;
}

// All of R for `full` eights of columns and G2 more; with no eight before
// them, the G2 columns alone as rect_group_all takes them.
template <int G2, bool Masked>
[[gnu::target("avx2")]] void rect_eights_all(int32_t full, float* const* w1, const int32_t* R, int32_t tiles,
                                             const float* V, int32_t w, const int32_t* j0, const float* const* mult,
                                             const uint8_t* rmask) {
  if (full == 0) {
    rect_group_all<G2, Masked>(w1, R, tiles, V, w, j0, mult, rmask);
    return;
  }
  int32_t t = 0;
  if (have_avx512()) t = rect_eights512<G2, Masked>(full, w1, R, 0, tiles, V, w, j0, mult, rmask);
  const int32_t last = full * kInRegisters;
  for (int32_t c = 0; c < last; c += kInRegisters)
    rect_group<kInRegisters, 1, Masked>(w1 + c, R, t, tiles, V, w, j0 + c, mult + c, rmask);
  rect_group<G2, 1, Masked>(w1 + last, R, t, tiles, V, w, j0 + last, mult + last, rmask);
}

// Calls f(std::integral_constant<int, G>{}) for G = g: the kernel
// instantiated for g columns, 1 to kInRegisters (more: kInRegisters).
template <class F>
void by_columns(int32_t g, F&& f) {
  switch (g) {
    case 1: f(std::integral_constant<int, 1>{}); break;
    case 2: f(std::integral_constant<int, 2>{}); break;
    case 3: f(std::integral_constant<int, 3>{}); break;
    case 4: f(std::integral_constant<int, 4>{}); break;
    case 5: f(std::integral_constant<int, 5>{}); break;
    case 6: f(std::integral_constant<int, 6>{}); break;
    case 7: f(std::integral_constant<int, 7>{}); break;
    default: f(std::integral_constant<int, kInRegisters>{}); break;
  }
}

template <bool Masked>
void rect_group_of(int32_t g, float* const* w1, const int32_t* R, int32_t tiles, const float* V, int32_t w,
                   const int32_t* j0, const float* const* m, const uint8_t* rmask) {
  if (g < 1 || g > kGroup) return;
  // The eights before the last columns (from one to eight of them).
  const int32_t full = (g - 1) / kInRegisters;
  by_columns(g - full * kInRegisters,
             [&](auto G2) { rect_eights_all<G2, Masked>(full, w1, R, tiles, V, w, j0, m, rmask); });
}

bool g_vectors = true;
int32_t g_width = 0;
std::atomic<int64_t> g_built{0};
std::atomic<int64_t> g_joint{0};
std::atomic<int64_t> g_missing{0};

bool have_avx2() { return cpu::avx2() && g_vectors; }

bool g_wide = true;
bool have_avx512() { return cpu::avx512f() && g_wide && g_vectors; }

// Fewer steps than this are applied one column at a time: the packing and
// the gathering would cost more than they save.
constexpr int32_t kWidth = 4;

}  // namespace

bool build(Runs& r, const ma50col::Arrays& a, int32_t M, int32_t NP, int32_t width,
           const std::function<bool(int32_t)>& wanted) {
  r.NP = 0;
  r.runs.clear();
  try {
    const int32_t P = workers::count();
    at_least(r.of, static_cast<size_t>(NP));
    at_least(r.same, static_cast<size_t>(NP));
    if (static_cast<int32_t>(r.place.size()) < P) r.place.resize(static_cast<size_t>(P));
    for (std::vector<int32_t>& p : r.place) {
      at_least(p, static_cast<size_t>(M));
      std::fill(p.begin(), p.begin() + M, 0);
    }
    std::fill(r.of.begin(), r.of.begin() + NP, 0);

    // Which steps join the next (bit 1), are wanted (bit 2) and join the
    // next with rows missing (bit 4, or 1 too).
    auto joins = [&](int64_t j0, int64_t j1) {
      int32_t* const stamp = r.place[static_cast<size_t>(workers::index())].data();
      for (int64_t j = j0; j < j1; ++j) {
        const int32_t J = static_cast<int32_t>(j) + 1;
        uint8_t s = 0;
        if (wanted(J) && J < NP) {
          if (joins_next(a, J, stamp))
            s = 1 | 4;
          else if (joins_next_within(a, J, stamp))
            s = 4;
        }
        if (wanted(J)) s |= 2;
        r.same[static_cast<size_t>(j)] = s;
      }
    };
    workers::parallel_for(NP, 4096, joins);

    int64_t nrows = 0, nvals = 0, nmasks = 0;
    std::vector<int64_t>& row_at = r.row_at;
    std::vector<int64_t>& val_at = r.val_at;
    std::vector<int64_t>& mask_at = r.mask_at;
    row_at.clear();
    val_at.clear();
    mask_at.clear();
    for (int32_t J = 1; J <= NP;) {
      if ((r.same[static_cast<size_t>(J - 1)] & 2) == 0 || !has_pivot(a, J)) {
        ++J;
        continue;
      }
      int32_t e = J;
      bool exact = true;
      while (e < NP && (r.same[static_cast<size_t>(e - 1)] & 4) != 0) {
        exact = exact && (r.same[static_cast<size_t>(e - 1)] & 1) != 0;
        ++e;
      }
      const int32_t w = e - J + 1;
      if (w >= width) {
        const Run u = layout(a, J, e);  // its arrays are placed once sized, below
        row_at.push_back(nrows);
        val_at.push_back(nvals);
        // A run with rows missing marks which entries it has.
        mask_at.push_back(exact ? -1 : nmasks);
        nrows += w + u.nr;
        nvals += u.rect + eights(u.nr) * w;
        if (!exact) nmasks += u.rect - u.tri + eights(u.nr) / 8 * w;
        r.runs.push_back(u);
      }
      J = e + 1;
    }
    at_least(r.rows, static_cast<size_t>(nrows));
    at_least(r.vals, static_cast<size_t>(nvals));
    at_least(r.masks, static_cast<size_t>(nmasks));
  } catch (const std::bad_alloc&) {
    r.runs.clear();
    return false;
  }
  for (size_t k = 0; k < r.runs.size(); ++k) {
    Run& u = r.runs[k];
    u.rows = r.rows.data() + r.row_at[k];
    u.vals = r.vals.data() + r.val_at[k];
    if (r.mask_at[k] >= 0) {
      u.tmask = r.masks.data() + r.mask_at[k];
      u.rmask = u.tmask + (u.rect - u.tri);
      g_missing += 1;
    }
    for (int32_t J = u.js; J <= u.je; ++J) r.of[static_cast<size_t>(J - 1)] = static_cast<int32_t>(k) + 1;
  }
  auto packs = [&](int64_t k0, int64_t k1) {
    int32_t* const place = r.place[static_cast<size_t>(workers::index())].data();
    for (int64_t k = k0; k < k1; ++k) pack(r, a, static_cast<int32_t>(k) + 1, place);
  };
  workers::parallel_for(static_cast<int64_t>(r.runs.size()), 1, packs);
  r.NP = NP;
  g_built += static_cast<int64_t>(r.runs.size());
  return true;
}

void begin(Runs& r, int32_t M, int32_t NP, int32_t threads) {
  r.NP = 0;
  r.runs.clear();
  r.made = 0;
  r.pending = r.last = 0;
  r.no_room = false;
  if (NP <= 0) return;
  const size_t most = static_cast<size_t>(NP / std::max(1, std::min(width(), kChunk))) + 1;
  try {
    at_least(r.of, static_cast<size_t>(NP));
    at_least(r.stamp, static_cast<size_t>(M));
    if (r.place.size() < static_cast<size_t>(threads)) r.place.resize(static_cast<size_t>(threads));
    for (int32_t t = 0; t < threads; ++t) at_least(r.place[static_cast<size_t>(t)], static_cast<size_t>(M));
    // Room for every run there can be, so that no array the threads read
    // moves while they run.
    r.runs.resize(most);
    at_least(r.run_rows, most);
    at_least(r.run_vals, most);
    at_least(r.state, most);
  } catch (const std::bad_alloc&) {
    r.no_room = true;
    return;
  }
  std::fill(r.of.begin(), r.of.begin() + NP, 0);
  std::fill(r.stamp.begin(), r.stamp.begin() + M, 0);
  r.NP = NP;
}

namespace {

// Sizes a run's array to at least n, kept from call to call; one far
// larger than needed (another matrix's) is given back, so that what is kept
// stays near what the factorisations need.
template <class T>
void fit(std::vector<T>& v, size_t n) {
  if (v.capacity() > 4 * n + (size_t{1} << 16)) std::vector<T>().swap(v);
  at_least(v, n);
}

// Makes steps js..je a run after those there are, packed now or reserved.
void add(Runs& r, const ma50col::Arrays& a, int32_t js, int32_t je, bool pack_now) {
  const int32_t w = je - js + 1;
  const size_t k = static_cast<size_t>(r.made);
  if (k >= r.runs.size()) return;
  Run u = layout(a, js, je);
  try {
    fit(r.run_rows[k], static_cast<size_t>(w) + static_cast<size_t>(u.nr));
    fit(r.run_vals[k], static_cast<size_t>(u.rect + eights(u.nr) * w));
  } catch (const std::bad_alloc&) {
    r.no_room = true;
    return;
  }
  u.rows = r.run_rows[k].data();
  u.vals = r.run_vals[k].data();
  r.state[k] = 0;
  r.runs[k] = u;
  ++r.made;
  const int32_t run = static_cast<int32_t>(k) + 1;
  if (pack_now) {
    pack(r, a, run, r.place[0].data());
    r.state[k] = 2;
  }
  for (int32_t J = js; J <= je; ++J)
    std::atomic_ref<int32_t>(r.of[static_cast<size_t>(J - 1)]).store(run, std::memory_order_release);
  g_built += 1;
}

}  // namespace

void after_step(Runs& r, const ma50col::Arrays& a, int32_t K, bool pack_now) {
  // (Runs here have at most kChunk steps: a least width above that means none.)
  if (r.NP == 0 || r.no_room || K > r.NP || width() > kChunk) return;
  if (r.pending > 0 && r.last == K - 1 && joins_next(a, K - 1, r.stamp.data())) {
    if (K - r.pending + 1 >= kChunk) {
      add(r, a, r.pending, K, pack_now);
      r.pending = 0;
    }
  } else {
    if (r.pending > 0 && r.last - r.pending + 1 >= width()) add(r, a, r.pending, r.last, pack_now);
    r.pending = K;
  }
  r.last = K;
}

void pack(Runs& r, const ma50col::Arrays& a, int32_t run, int32_t* place) {
  const Run& u = r.runs[static_cast<size_t>(run - 1)];
  const int32_t w = u.je - u.js + 1;
  int32_t* const prow = u.rows;
  int32_t* const R = prow + w;
  float* const piv = u.vals;
  for (int32_t j = 0; j < w; ++j) {
    prow[j] = pivot_row(a, u.js + j);
    piv[j] = at(a.fval, at(a.iptru, u.js + j) + 1);
    at(place, prow[j]) = -1 - j;
  }
  const int32_t p0 = at(a.iptru, u.je) + 2;
  for (int32_t i = 0; i < u.nr; ++i) {
    R[i] = at(a.irnf, p0 + i);
    at(place, R[i]) = i;
  }
  float* const tri = u.vals + u.tri;
  float* const rect = u.vals + u.rect;
  if (u.tmask != nullptr) {
    // Rows missing: their values are zero and their marks clear.
    std::fill(tri, rect + eights(u.nr) * w, 0.0f);
    std::fill(u.tmask, u.rmask + eights(u.nr) / 8 * w, uint8_t{0});
  }
  for (int32_t j = 0; j < w; ++j) {
    const int32_t J = u.js + j;
    const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
    float* const tc = tri + tj;
    for (int32_t q = at(a.iptru, J) + 2; q <= at(a.iptrl, J); ++q) {
      const int32_t k = at(place, at(a.irnf, q));
      const float v = at(a.fval, q);
      if (k < 0) {
        tc[-1 - k - j - 1] = v;
        if (u.tmask != nullptr) u.tmask[tj - 1 - k - j - 1] = 1;
      } else {
        rect[(int64_t{k / 8} * w + j) * 8 + k % 8] = v;
        if (u.rmask != nullptr) u.rmask[int64_t{k / 8} * w + j] |= static_cast<uint8_t>(1u << (k % 8));
      }
    }
  }
}

int32_t width() { return g_width > 0 ? g_width : kWidth; }
void set_width_for_tests(int32_t steps) { g_width = steps; }
void set_vectors_for_tests(bool on) { g_vectors = on; }
void set_wide_vectors_for_tests(bool on) { g_wide = on; }
int64_t runs_built() { return g_built.load(); }
int64_t joint_applications() { return g_joint.load(); }
int64_t runs_with_rows_missing() { return g_missing.load(); }

int32_t widest(const Runs& r) {
  int32_t w = 0;
  for (const Run& u : r.runs) w = std::max(w, u.je - u.js + 1);
  return w;
}

int32_t mult_room(const Runs& r) { return (widest(r) + 7) / 8 * 8; }

namespace {

// Step j of a triangle (its values tc, its marks `has` when the run misses
// rows, else null) on the multipliers mc, lane by lane: each later pivot
// row from `from` (at least j + 1) up to `end` gets mc + m * value where
// the step has it.
void triangle_step(float* mc, int32_t j, int32_t from, int32_t end, float m, const float* tc, const uint8_t* has) {
  for (int32_t jj = from; jj < end; ++jj)
    if (has == nullptr || has[jj - j - 1] != 0) mc[jj] = mc[jj] + m * tc[jj - j - 1];
}

// The triangle of run u from its step j0 on, on the pivot rows' values
// gathered into mult: each becomes its step's multiplier once the steps
// before it are applied; the multipliers go to the pivot rows.
void triangle(const Run& u, int32_t j0, float* wrk, float* mult) {
  const int32_t w = u.je - u.js + 1;
  const int32_t* const prow = u.rows;
  const float* const piv = u.vals;
  const float* const tri = u.vals + u.tri;
  for (int32_t j = j0; j < w; ++j) mult[j] = at(wrk, prow[j]);
  for (int32_t j = j0; j < w; ++j) {
    const float m = -mult[j] * piv[j];
    mult[j] = m;
    const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
    triangle_step(mult, j, j + 1, w, m, tri + tj, u.tmask != nullptr ? u.tmask + tj : nullptr);
  }
  for (int32_t j = j0; j < w; ++j) at(wrk, prow[j]) = mult[j];
}

// The pivot rows' values of g columns (column c from its step j0[c] on)
// gathered into mult, each with room for the run's steps rounded up to
// eight, the room past them zero; returns the first step of any column.
// The lanes of the vector of eight holding a column's first step that lie
// before it are zeroed too: the 256-bit step loads and adds on whole
// vectors and blends those lanes back, and what the caller's scratch held
// there (a signalling NaN, say) must not raise a flag.
int32_t gather_pivot_rows(const Run& u, int32_t g, const int32_t* j0, float* const* wrk, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const int32_t room = (w + 7) / 8 * 8;
  int32_t jmin = w;
  for (int32_t c = 0; c < g; ++c) {
    for (int32_t j = j0[c] / 8 * 8; j < j0[c]; ++j) mult[c][j] = 0.0f;
    for (int32_t j = j0[c]; j < w; ++j) mult[c][j] = at(wrk[c], u.rows[j]);
    for (int32_t j = w; j < room; ++j) mult[c][j] = 0.0f;
    jmin = std::min(jmin, j0[c]);
  }
  return jmin;
}

// The multipliers back to the pivot rows.
void scatter_pivot_rows(const Run& u, int32_t g, const int32_t* j0, float* const* wrk, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  for (int32_t c = 0; c < g; ++c)
    for (int32_t j = j0[c]; j < w; ++j) at(wrk[c], u.rows[j]) = mult[c][j];
}

// The marks has[k0 .. k0+7] of a step's len triangle values as eight
// lanes (0 past either end).
[[gnu::target("avx2")]] inline __m256i marks8(const uint8_t* has, int32_t k0, int32_t len) {
  if (k0 >= 0 && k0 + 8 <= len) {
    uint64_t bytes;
    std::memcpy(&bytes, has + k0, 8);
    return _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
  }
  alignas(32) int32_t h[8];
  for (int32_t l = 0; l < 8; ++l) h[l] = k0 + l >= 0 && k0 + l < len ? has[k0 + l] : 0;
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(h));
}

// Step j (multiplier m, finite; its len triangle values tc, its marks
// `has` or null) on the lanes j+1 .. end-1 of mc, with lane j taking m:
// the vectors stay on a grid of eight from mc[0] (each loaded where it was
// last stored, so that the load takes the stored value at once), and the
// lanes the step leaves are blended back.
[[gnu::target("avx2")]] inline void step_avx2(float* mc, int32_t j, int32_t end, int32_t len, float m,
                                             const float* tc, const uint8_t* has) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i jv = _mm256_set1_epi32(j), ev = _mm256_set1_epi32(end);
  const int32_t base = (j + 1) / 8 * 8;
  const __m256 mv = _mm256_set1_ps(m);
  if (base > j) mc[j] = m;  // lane j is in none of the vectors below
  for (int32_t b = base; b < end; b += 8) {
    const __m256i idx = _mm256_add_epi32(lane, _mm256_set1_epi32(b));
    __m256i upd = _mm256_and_si256(_mm256_cmpgt_epi32(idx, jv), _mm256_cmpgt_epi32(ev, idx));
    if (has != nullptr)
      upd = _mm256_andnot_si256(_mm256_cmpeq_epi32(marks8(has, b - j - 1, len), _mm256_setzero_si256()), upd);
    // The triangle's values for the lanes updated (tc[jj - j - 1]),
    // nothing read for the others.
    const float* const from = reinterpret_cast<const float*>(
        reinterpret_cast<uintptr_t>(tc) + static_cast<uintptr_t>(static_cast<intptr_t>(b - j - 1) * 4));
    const __m256 t = _mm256_maskload_ps(from, upd);
    const __m256 x = _mm256_loadu_ps(mc + b);
    __m256 r = _mm256_blendv_ps(x, _mm256_add_ps(x, _mm256_mul_ps(mv, t)), _mm256_castsi256_ps(upd));
    if (b <= j) r = _mm256_blendv_ps(r, mv, _mm256_castsi256_ps(_mm256_cmpeq_epi32(idx, jv)));
    _mm256_storeu_ps(mc + b, r);
  }
}

// The triangle of a run for g columns at once, eight of the pivot rows at
// a time: column c from its step j0[c] on, as triangle() gives it, the
// columns' steps one after another so that their chains overlap.
// In a run with rows missing a lane is updated only where the triangle has
// the entry.  mult[c] has room for w rounded up to eight.  A step with a
// multiplier that is not finite goes lane by lane, as m * 0 in a lane left
// out could raise a flag the step does not.
[[gnu::target("avx2")]] void triangle_avx2(const Run& u, int32_t g, const int32_t* j0, float* const* wrk,
                                           float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const piv = u.vals;
  const float* const tri = u.vals + u.tri;
  const int32_t jmin = gather_pivot_rows(u, g, j0, wrk, mult);
  for (int32_t j = jmin; j < w; ++j) {
    const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
    const float* const tc = tri + tj;
    const uint8_t* const has = u.tmask != nullptr ? u.tmask + tj : nullptr;
    for (int32_t c = 0; c < g; ++c) {
      if (j < j0[c]) continue;
      float* const mc = mult[c];
      const float m = -mc[j] * piv[j];
      if (!std::isfinite(m)) {
        mc[j] = m;
        triangle_step(mc, j, j + 1, w, m, tc, has);
        continue;
      }
      step_avx2(mc, j, w, w - 1 - j, m, tc, has);
    }
  }
  scatter_pivot_rows(u, g, j0, wrk, mult);
}

// Steps of a block of a wide triangle (see triangle_blocks).
constexpr int32_t kBlockSteps = 32;

bool have_avx512_masks() {
  static const bool yes = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return yes && have_avx512();
}

// The marks of the triangle's values has[0..15] under the lanes k (a
// run without rows missing has all of them).
[[gnu::target("avx512f,avx512bw,avx512vl")]] inline __mmask16 has16(const uint8_t* has, __mmask16 k) {
  if (has == nullptr) return k;
  const __m128i h = _mm_maskz_loadu_epi8(k, has);
  return _mm_test_epi8_mask(h, h);
}

// A pointer `back` elements before p, for a load whose lanes before p are
// masked out.
template <class T>
inline const T* before(const T* p, int64_t back) {
  return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(p) - static_cast<uintptr_t>(back) * sizeof(T));
}

// Pivot rows r .. r+15 of G columns (those that have reached step b0; the
// others are left out) brought through steps b0 .. b1-1, all of them after
// b1: sixteen rows of each column held in a register over the block, each
// triangle value loaded once for the G columns, each row getting its
// multiplication and addition of every step in the order of the steps.
template <int G>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void triangle_rect(const Run& u, int32_t b0, int32_t b1,
                                                                const int32_t* j0, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const tri = u.vals + u.tri;
  for (int32_t r = b1; r < w; r += 16) {
    const __mmask16 rows = w - r >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << (w - r)) - 1u);
    __m512 x[G];
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c) x[c] = _mm512_maskz_loadu_ps(rows, mult[c] + r);
    for (int32_t j = b0; j < b1; ++j) {
      const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
      const int64_t off = r - j - 1;  // rows r.. in step j's values
      const __mmask16 k =
          has16(u.tmask != nullptr ? u.tmask + tj + off : nullptr, rows);
      if (k == 0) continue;
      const __m512 t = _mm512_maskz_loadu_ps(k, tri + tj + off);
#pragma GCC unroll 8
      for (int c = 0; c < G; ++c) {
        if (j < j0[c]) continue;
        const __m512 p = _mm512_maskz_mul_ps(k, _mm512_set1_ps(mult[c][j]), t);
        x[c] = _mm512_mask_add_ps(x[c], k, x[c], p);
      }
    }
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c) _mm512_mask_storeu_ps(mult[c] + r, rows, x[c]);
  }
}

// The triangle of a wide run for g columns (column c from its step j0[c]
// on), as triangle() gives each of them, by blocks of kBlockSteps steps:
// the block's own steps on its pivot rows, column after column, step
// after step (each step's multiplier from its row's value once the steps
// before it are in); then every later pivot row through the block's steps
// (triangle_rect).  Every row thus gets the operations of every step in
// their order.  Lanes not updated (past the run, values the run lacks) are
// left out by the masks, which keep them from raising any flag, so that a
// multiplier that is not finite needs no other way.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void triangle_blocks(const Run& u, int32_t g, const int32_t* j0,
                                                                  float* const* wrk, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const piv = u.vals;
  const float* const tri = u.vals + u.tri;
  const int32_t jmin = gather_pivot_rows(u, g, j0, wrk, mult);
  for (int32_t b0 = jmin; b0 < w; b0 += kBlockSteps) {
    const int32_t b1 = std::min(w, b0 + kBlockSteps);
    for (int32_t j = b0; j < b1; ++j) {
      const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
      const uint8_t* const has = u.tmask != nullptr ? before(u.tmask + tj, j + 1) : nullptr;
      const float* const tc = before(tri + tj, j + 1);  // tc[jj]: row jj's value of step j
      for (int32_t c = 0; c < g; ++c) {
        if (j < j0[c]) continue;
        float* const mc = mult[c];
        const float m = -mc[j] * piv[j];
        mc[j] = m;
        const __m512 mv = _mm512_set1_ps(m);
        for (int32_t r = j + 1; r < b1; r += 16) {
          const __mmask16 rows =
              b1 - r >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << (b1 - r)) - 1u);
          const __mmask16 k = has16(has != nullptr ? has + r : nullptr, rows);
          if (k == 0) continue;
          const __m512 x = _mm512_maskz_loadu_ps(k, mc + r);
          const __m512 p = _mm512_maskz_mul_ps(k, mv, _mm512_maskz_loadu_ps(k, tc + r));
          _mm512_mask_storeu_ps(mc + r, k, _mm512_add_ps(x, p));
        }
      }
    }
    if (b1 >= w) break;
    by_columns(g, [&](auto G) { triangle_rect<G>(u, b0, b1, j0, mult); });
  }
  scatter_pivot_rows(u, g, j0, wrk, mult);
}

// Pivot rows r .. r+7 of G columns through steps b0 .. b1-1 (see
// triangle_rect), with 256-bit vectors: a lane whose row the step lacks,
// or past the run, takes the value 0 and then the product -0, which
// adding leaves as it was and which raises nothing for a finite
// multiplier (the caller's condition).
template <int G>
[[gnu::target("avx2")]] void triangle_rect_avx2(const Run& u, int32_t b0, int32_t b1, const int32_t* j0,
                                                float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const tri = u.vals + u.tri;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int32_t r = b1; r < w; r += 8) {
    const __m256i rows = _mm256_cmpgt_epi32(_mm256_set1_epi32(w - r), lane);
    __m256 x[G];
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c) x[c] = _mm256_maskload_ps(mult[c] + r, rows);
    for (int32_t j = b0; j < b1; ++j) {
      const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
      const int32_t off = r - j - 1;  // rows r.. in step j's values
      __m256i k = rows;
      if (u.tmask != nullptr)
        k = _mm256_andnot_si256(_mm256_cmpeq_epi32(marks8(u.tmask + tj, off, w - 1 - j), _mm256_setzero_si256()), k);
      if (_mm256_testz_si256(k, k)) continue;
      const __m256 t = _mm256_maskload_ps(tri + tj + off, k);
      const __m256 out = simd::negzero_outside(_mm256_castsi256_ps(k));
#pragma GCC unroll 8
      for (int c = 0; c < G; ++c) {
        if (j < j0[c]) continue;
        x[c] = _mm256_add_ps(x[c], _mm256_or_ps(_mm256_mul_ps(_mm256_set1_ps(mult[c][j]), t), out));
      }
    }
#pragma GCC unroll 8
    for (int c = 0; c < G; ++c) _mm256_maskstore_ps(mult[c] + r, rows, x[c]);
  }
}

// Steps b0 .. b1-1 of g columns on the later pivot rows (b1 on), lane by
// lane: for a block with a multiplier that is not finite.
void triangle_rect_lanes(const Run& u, int32_t b0, int32_t b1, int32_t g, const int32_t* j0, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const tri = u.vals + u.tri;
  for (int32_t c = 0; c < g; ++c) {
    float* const mc = mult[c];
    for (int32_t j = std::max(b0, j0[c]); j < b1; ++j) {
      const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
      const float* const tc = tri + tj;
      triangle_step(mc, j, b1, w, mc[j], tc, u.tmask != nullptr ? u.tmask + tj : nullptr);
    }
  }
}

// The triangle of a wide run for g columns by blocks of kBlockSteps steps,
// as triangle_blocks takes it, with 256-bit vectors: the block's own steps
// as triangle_avx2 takes them (up to the block's end), then the later
// pivot rows eight at a time through the block's steps
// (triangle_rect_avx2), or lane by lane where a multiplier of the block is
// not finite.
[[gnu::target("avx2")]] void triangle_blocks_avx2(const Run& u, int32_t g, const int32_t* j0, float* const* wrk,
                                                  float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const float* const piv = u.vals;
  const float* const tri = u.vals + u.tri;
  const int32_t jmin = gather_pivot_rows(u, g, j0, wrk, mult);
  for (int32_t b0 = jmin; b0 < w; b0 += kBlockSteps) {
    const int32_t b1 = std::min(w, b0 + kBlockSteps);
    bool finite = true;
    for (int32_t j = b0; j < b1; ++j) {
      const int64_t tj = int64_t{j} * w - int64_t{j} * (j + 1) / 2;
      const float* const tc = tri + tj;
      const uint8_t* const has = u.tmask != nullptr ? u.tmask + tj : nullptr;
      for (int32_t c = 0; c < g; ++c) {
        if (j < j0[c]) continue;
        float* const mc = mult[c];
        const float m = -mc[j] * piv[j];
        if (!std::isfinite(m)) {
          finite = false;
          mc[j] = m;
          triangle_step(mc, j, j + 1, b1, m, tc, has);
          continue;
        }
        step_avx2(mc, j, b1, w - 1 - j, m, tc, has);
      }
    }
    if (b1 >= w) break;
    if (!finite) {
      triangle_rect_lanes(u, b0, b1, g, j0, mult);
      continue;
    }
    by_columns(g, [&](auto G) { triangle_rect_avx2<G>(u, b0, b1, j0, mult); });
  }
  scatter_pivot_rows(u, g, j0, wrk, mult);
}

// The triangles of g columns, column c from its step j0[c] on.
void triangles(const Run& u, int32_t g, const int32_t* j0, float* const* wrk, float* const* mult, bool vectors) {
  // (Each column's triangle is its own: more columns than the registers
  // hold go in parts.)
  if (g > kInRegisters) {
    triangles(u, kInRegisters, j0, wrk, mult, vectors);
    triangles(u, g - kInRegisters, j0 + kInRegisters, wrk + kInRegisters, mult + kInRegisters, vectors);
    return;
  }
  if (vectors && u.je - u.js + 1 > 2 * kBlockSteps && have_avx512_masks()) {
    triangle_blocks(u, g, j0, wrk, mult);
    return;
  }
  if (vectors && u.je - u.js + 1 > 2 * kBlockSteps) {
    triangle_blocks_avx2(u, g, j0, wrk, mult);
    return;
  }
  if (vectors) {
    triangle_avx2(u, g, j0, wrk, mult);
    return;
  }
  for (int32_t c = 0; c < g; ++c) triangle(u, j0[c], wrk[c], mult[c]);
}

// Run u applied to g columns (see apply_many).
void apply_to(const Run& u, int32_t g, const int32_t* J0, float* const* wrk, float* const* mult) {
  const int32_t w = u.je - u.js + 1;
  const bool vectors = have_avx2();
  int32_t first[kGroup] = {};
  for (int32_t c = 0; c < g; ++c) first[c] = J0[c] - u.js;
  triangles(u, g, first, wrk, mult, vectors);
  // The columns by their first step (insertion sort of at most kGroup).
  int32_t j0[kGroup];
  float* w1[kGroup];
  const float* m[kGroup];
  for (int32_t c = 0; c < g; ++c) {
    int32_t k = c;
    for (; k > 0 && j0[k - 1] > J0[c] - u.js; --k) {
      j0[k] = j0[k - 1];
      w1[k] = w1[k - 1];
      m[k] = m[k - 1];
    }
    j0[k] = J0[c] - u.js;
    w1[k] = wrk[c] - 1;
    m[k] = mult[c];
  }
  const int32_t* const R = u.rows + w;
  const float* const V = u.vals + u.rect;
  const int32_t tiles = vectors ? u.nr / 8 : 0;
  if (u.rmask == nullptr) {
    if (tiles > 0) rect_group_of<false>(g, w1, R, tiles, V, w, j0, m, nullptr);
    for (int32_t c = 0; c < g; ++c) rect_rows(w1[c] + 1, R, tiles * 8, u.nr, V, w, j0[c], m[c]);
    return;
  }
  // Rows missing: the vector kernel for the columns whose multipliers are
  // all finite (its blended-out lanes compute m * 0), the others entry by
  // entry.
  int32_t n = 0;
  for (int32_t c = 0; c < g; ++c) {
    bool finite = true;
    for (int32_t j = j0[c]; j < w; ++j) finite = finite && std::isfinite(m[c][j]);
    if (!finite || tiles == 0) {
      rect_rows_masked(w1[c] + 1, R, 0, u.nr, V, w, j0[c], m[c], u.rmask);
      continue;
    }
    j0[n] = j0[c];
    w1[n] = w1[c];
    m[n] = m[c];
    ++n;
  }
  if (n > 0) rect_group_of<true>(n, w1, R, tiles, V, w, j0, m, u.rmask);
  for (int32_t c = 0; c < n; ++c) rect_rows_masked(w1[c] + 1, R, tiles * 8, u.nr, V, w, j0[c], m[c], u.rmask);
}

}  // namespace

void apply(const Runs& r, int32_t run, int32_t J0, float* wrk, float* mult) {
  apply_to(r.runs[static_cast<size_t>(run - 1)], 1, &J0, &wrk, &mult);
}

void apply_many(const Runs& r, int32_t run, int32_t g, const int32_t* J0, float* const* wrk, float* const* mult) {
  if (g == 1) {
    apply(r, run, J0[0], wrk[0], mult[0]);
    return;
  }
  g_joint.fetch_add(1, std::memory_order_relaxed);
  apply_to(r.runs[static_cast<size_t>(run - 1)], g, J0, wrk, mult);
}

}  // namespace qm::ma50super
