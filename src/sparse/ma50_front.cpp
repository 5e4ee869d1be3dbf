// The dense front of the held-back updates (see ma50_pending.hpp): the
// dense copy of the active submatrix, the records carried out on it, and
// its columns written back into the column file.
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "sparse/kept_storage.hpp"
#include "sparse/take_in_pages.hpp"
#include "sparse/ma50_pending.hpp"
#include "sparse/processor_features.hpp"
#include "sparse/vector_lanes.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50k {

namespace {

constexpr int32_t K = Pending::kSteps;

// Records 0..nrec-1 (slots `slot`, multipliers `mult`) on column d of the
// copy, row by row: each row of a record's pivot column gets
// v = v + mult x value, in the order of the records.
void records_scalar(float* d, int64_t ldr, const float* panel, const uint16_t* mask, const uint8_t* slot,
                    const float* mult, int32_t nrec) {
  for (int64_t r = 0; r < ldr; ++r) {
    const uint16_t* m = mask + (r >> 4) * K;
    const uint16_t bit = static_cast<uint16_t>(1u << (r & 15));
    float v = d[r];
    for (int32_t t = 0; t < nrec; ++t) {
      const int32_t u = slot[t];
      if ((m[u] & bit) != 0) v = v + mult[t] * panel[u * ldr + r];
    }
    d[r] = v;
  }
}

// The rows of block b (rows 16b..16b+15) in some record's pivot column:
// from `any` where the caller worked them out for the panel, else from
// the records' slots.
inline uint32_t block_rows(const uint16_t* mask, const uint16_t* any, const uint8_t* slot, int32_t nrec, int64_t b) {
  if (any != nullptr) return any[b];
  uint32_t rows = 0;
  for (int32_t t = 0; t < nrec; ++t) rows |= mask[b * K + slot[t]];
  return rows;
}

// Sixteen rows (from r) of G columns: each record whose pivot column has
// rows there gives them v = v + mult x value.  The multiplication and the
// addition are both under the rows' mask, so that rows outside a pivot
// column raise no flags either.  mt[t * G + l]: column l's multiplier of
// record t.
template <int G>
[[gnu::target("avx512f")]] inline void records16(float* const* d, int64_t ldr, int64_t r, const float* panel,
                                                 const uint16_t* m, const uint8_t* slot, const float* mt,
                                                 int32_t nrec) {
  __m512 v[G];
#pragma GCC unroll 8
  for (int l = 0; l < G; ++l) v[l] = _mm512_loadu_ps(d[l] + r);
  for (int32_t t = 0; t < nrec; ++t) {
    const int32_t u = slot[t];
    const __mmask16 k = static_cast<__mmask16>(m[u]);
    if (k == 0) continue;
    const __m512 p = _mm512_loadu_ps(panel + u * ldr + r);
#pragma GCC unroll 8
    for (int l = 0; l < G; ++l)
      v[l] = _mm512_mask_add_ps(v[l], k, v[l], _mm512_maskz_mul_ps(k, _mm512_set1_ps(mt[t * G + l]), p));
  }
#pragma GCC unroll 8
  for (int l = 0; l < G; ++l) _mm512_storeu_ps(d[l] + r, v[l]);
}

// The records of G columns whose records have the same slots (their
// multipliers mult[l][t]), on the same rows: each value of the panel is read
// once for the G columns, which matters because the panel does not stay in
// the nearest caches.  Rows go 32 at a time, so that each multiplier, read
// once, serves two vectors of rows (the loads, not the arithmetic, bounded
// the pass with sixteen); sixteen rows in none of the records' pivot
// columns are not touched.  Each row gets its records in their order, as
// row by row.
template <int G>
[[gnu::target("avx512f")]] void records_avx512(float* const* d, int64_t ldr, const float* panel, const uint16_t* mask,
                                               const uint16_t* any, const uint8_t* slot, const float* const* mult,
                                               int32_t nrec, int64_t r0, int64_t r1) {
  alignas(64) float mt[K * G];
  for (int32_t t = 0; t < nrec; ++t)
    for (int l = 0; l < G; ++l) mt[t * G + l] = mult[l][t];
  const auto rows_in = [&](int64_t b) { return block_rows(mask, any, slot, nrec, b); };
  int64_t r = r0;
  for (; r + 32 <= r1; r += 32) {
    const uint16_t* const m0 = mask + (r >> 4) * K;
    const uint16_t* const m1 = m0 + K;
    const uint32_t any0 = rows_in(r >> 4), any1 = rows_in((r >> 4) + 1);
    if (any0 == 0 || any1 == 0) {
      if (any0 != 0) records16<G>(d, ldr, r, panel, m0, slot, mt, nrec);
      if (any1 != 0) records16<G>(d, ldr, r + 16, panel, m1, slot, mt, nrec);
      continue;
    }
    __m512 v0[G], v1[G];
#pragma GCC unroll 8
    for (int l = 0; l < G; ++l) {
      v0[l] = _mm512_loadu_ps(d[l] + r);
      v1[l] = _mm512_loadu_ps(d[l] + r + 16);
    }
    for (int32_t t = 0; t < nrec; ++t) {
      const int32_t u = slot[t];
      const __mmask16 k0 = static_cast<__mmask16>(m0[u]), k1 = static_cast<__mmask16>(m1[u]);
      if ((k0 | k1) == 0) continue;
      const __m512 p0 = _mm512_loadu_ps(panel + u * ldr + r);
      const __m512 p1 = _mm512_loadu_ps(panel + u * ldr + r + 16);
#pragma GCC unroll 8
      for (int l = 0; l < G; ++l) {
        const __m512 b = _mm512_set1_ps(mt[t * G + l]);
        v0[l] = _mm512_mask_add_ps(v0[l], k0, v0[l], _mm512_maskz_mul_ps(k0, b, p0));
        v1[l] = _mm512_mask_add_ps(v1[l], k1, v1[l], _mm512_maskz_mul_ps(k1, b, p1));
      }
    }
#pragma GCC unroll 8
    for (int l = 0; l < G; ++l) {
      _mm512_storeu_ps(d[l] + r, v0[l]);
      _mm512_storeu_ps(d[l] + r + 16, v1[l]);
    }
  }
  if (r < r1 && rows_in(r >> 4) != 0) records16<G>(d, ldr, r, panel, mask + (r >> 4) * K, slot, mt, nrec);
}

// The same with 256-bit vectors, eight rows at a time (the registers hold
// one vector of rows for each of eight columns).  Without masked
// arithmetic, a record whose pivot column lacks some of the eight rows
// works on them too, with the value zero there and the product then made
// -0, which adding leaves every value as it was (-0 included) and raises
// nothing the row's own value does not.  With a multiplier that is not
// finite (m x 0 would raise a flag), the multiplier is zero there too and
// the rows take their old values back by a blend.
template <int G>
[[gnu::target("avx2")]] void records_avx2(float* const* d, int64_t ldr, const float* panel, const uint16_t* mask,
                                           const uint16_t* any, const uint8_t* slot, const float* const* mult,
                                           int32_t nrec, int64_t r0, int64_t r1) {
  // (Each multiplier in a vector of its own, broadcast once for the whole
  // column rather than for every eight rows.)
  __m256 mv[K * G];
  bool finite = true;
  for (int32_t t = 0; t < nrec; ++t)
    for (int l = 0; l < G; ++l) {
      mv[t * G + l] = _mm256_set1_ps(mult[l][t]);
      finite = finite && std::isfinite(mult[l][t]);
    }
  for (int64_t b = r0 / 16; b * 16 < r1; ++b) {
    const uint16_t* const m = mask + b * K;
    const uint32_t rows = block_rows(mask, any, slot, nrec, b);
    for (int32_t h = 0; h < 2; ++h) {
      if (((rows >> (8 * h)) & 0xFFu) == 0) continue;
      const int64_t r = b * 16 + 8 * h;
      __m256 v[G];
#pragma GCC unroll 8
      for (int l = 0; l < G; ++l) v[l] = _mm256_loadu_ps(d[l] + r);
      for (int32_t t = 0; t < nrec; ++t) {
        const int32_t u = slot[t];
        const uint32_t bits = (static_cast<uint32_t>(m[u]) >> (8 * h)) & 0xFFu;
        if (bits == 0) continue;
        const __m256 p = _mm256_loadu_ps(panel + u * ldr + r);
        const __m256* const mt = mv + static_cast<size_t>(t) * G;
        if (bits == 0xFFu) {
#pragma GCC unroll 8
          for (int l = 0; l < G; ++l) v[l] = _mm256_add_ps(v[l], _mm256_mul_ps(mt[l], p));
          continue;
        }
        const __m256 k = simd::lanes8(bits);
        const __m256 pk = _mm256_and_ps(p, k);
        if (finite) {
          const __m256 out = simd::negzero_outside(k);
#pragma GCC unroll 8
          for (int l = 0; l < G; ++l)
            v[l] = _mm256_add_ps(v[l], _mm256_or_ps(_mm256_mul_ps(mt[l], pk), out));
          continue;
        }
#pragma GCC unroll 8
        for (int l = 0; l < G; ++l) {
          const __m256 s = _mm256_add_ps(v[l], _mm256_mul_ps(_mm256_and_ps(mt[l], k), pk));
          v[l] = _mm256_blendv_ps(v[l], s, k);
        }
      }
#pragma GCC unroll 8
      for (int l = 0; l < G; ++l) _mm256_storeu_ps(d[l] + r, v[l]);
    }
  }
}

// Columns whose records go through the copy together.
constexpr int32_t kGroup = 8;
using GroupKernel = void (*)(float* const*, int64_t, const float*, const uint16_t*, const uint16_t*, const uint8_t*,
                             const float* const*, int32_t, int64_t, int64_t);

constexpr GroupKernel kGroupKernels[kGroup] = {records_avx512<1>, records_avx512<2>, records_avx512<3>,
                                               records_avx512<4>, records_avx512<5>, records_avx512<6>,
                                               records_avx512<7>, records_avx512<8>};
constexpr GroupKernel kGroupKernels256[kGroup] = {records_avx2<1>, records_avx2<2>, records_avx2<3>,
                                                  records_avx2<4>, records_avx2<5>, records_avx2<6>,
                                                  records_avx2<7>, records_avx2<8>};

}  // namespace

bool Pending::dense_vectors() { return cpu::avx512f() || cpu::avx2(); }

// The records of every column waiting, carried out on the copy at the end
// of a panel: columns with the same slots (all of them for a column the
// pivot search did not look at in the panel) kGroup at a time, with the
// vectors; else one by one.
void Pending::front_apply_all(int32_t threads) {
  if (!front_vectors_) {
    workers::run(threads, static_cast<int32_t>(waiting_.size()), [&](int32_t t) {
      const int32_t c = dcol(waiting_[static_cast<size_t>(t)]);
      if (pn_[static_cast<size_t>(c)] > 0) front_apply(c, pn_[static_cast<size_t>(c)]);
    });
    return;
  }
  std::vector<FrontGroup>& cols = front_cols_;
  cols.clear();
  for (const int32_t j : waiting_) {
    const size_t c = static_cast<size_t>(dcol(j));
    if (pn_[c] == 0) continue;
    uint32_t slots = 0;
    for (int32_t t = 0; t < pn_[c]; ++t) slots |= 1u << pslot_[c * K + static_cast<size_t>(t)];
    cols.push_back({slots, static_cast<int32_t>(c)});
  }
  // Runs of the same slots, cut into groups.
  std::sort(cols.begin(), cols.end(),
            [](const FrontGroup& x, const FrontGroup& y) { return x.slots != y.slots ? x.slots < y.slots : x.col < y.col; });
  std::vector<int32_t>& starts = front_starts_;
  starts.clear();
  for (size_t b = 0; b < cols.size();) {
    size_t e = b;
    while (e < cols.size() && cols[e].slots == cols[b].slots) ++e;
    for (size_t g = b; g < e; g += kGroup) starts.push_back(static_cast<int32_t>(g));
    b = e;
  }
  starts.push_back(static_cast<int32_t>(cols.size()));
  // The rows of each sixteen in any pivot column of the panel: what a
  // column with every slot's record needs there (most columns).
  const size_t blocks = fany_.size();  // ldr_ / 16
  for (size_t b = 0; b < blocks; ++b) {
    uint32_t rows = 0;
    for (int32_t u = 0; u < K; ++u) rows |= fmask_[b * K + static_cast<size_t>(u)];
    fany_[b] = static_cast<uint16_t>(rows);
  }
  constexpr uint32_t kEvery = (uint64_t{1} << K) - 1;
  // Each thread takes a run of groups and goes through the copy's rows a
  // tile at a time, every group of the run on a tile before the next tile:
  // the panel's values for a tile (kSteps x ftile_rows_ floats) then stay
  // in the processor's second cache from one group to the next, where the
  // panel of a tall copy would not.  Each row of a column still gets its
  // records in their order.
  const int32_t groups = static_cast<int32_t>(starts.size()) - 1;
  const int32_t per = threads <= 1 ? ftile_groups_ : std::clamp(groups / (32 * threads), 1, ftile_groups_);
  const GroupKernel* const kernels = front_wide_ ? kGroupKernels : kGroupKernels256;
  workers::run(threads, (groups + per - 1) / per, [&](int32_t t) {
    const int32_t g0 = t * per, g1 = std::min(groups, g0 + per);
    for (int64_t r0 = 0; r0 < ldr_; r0 += ftile_rows_) {
      const int64_t r1 = std::min(ldr_, r0 + ftile_rows_);
      for (int32_t g = g0; g < g1; ++g) {
        // (a group ends where the next begins: at most kGroup columns, all
        // of one run)
        const int32_t b = starts[static_cast<size_t>(g)], e = starts[static_cast<size_t>(g) + 1];
        float* d[kGroup];
        const float* mult[kGroup];
        for (int32_t l = 0; l < e - b; ++l) {
          const size_t c = static_cast<size_t>(cols[static_cast<size_t>(b + l)].col);
          d[l] = front_.data() + static_cast<int64_t>(fcol_[c]) * ldr_;
          mult[l] = pmult_.data() + c * K;
        }
        const size_t c0 = static_cast<size_t>(cols[static_cast<size_t>(b)].col);
        const uint16_t* const any = cols[static_cast<size_t>(b)].slots == kEvery ? fany_.data() : nullptr;
        kernels[e - b - 1](d, ldr_, fpanel_.data(), fmask_.data(), any, pslot_.data() + c0 * K, mult, pn_[c0], r0, r1);
      }
    }
  });
}

bool Pending::go_dense(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, const float* A,
                       const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int64_t max_bytes,
                       bool vectors, int32_t compact, int64_t compact_bytes, int32_t threads) {
  if (!at_panel_start() || dense_ || rows.empty() || cols.empty()) return false;
  const int64_t ldr = (static_cast<int64_t>(rows.size()) + 15) / 16 * 16;
  const int64_t nc = static_cast<int64_t>(cols.size());
  const int64_t need = nc * ldr * 4 + ldr * (4 * K + 2 * K / 16) + ldr / 8 + static_cast<int64_t>(drow_.size()) * 4 +
                       static_cast<int64_t>(pn_.size()) * 5;
  if (need + bytes() > max_bytes) return false;
  // Every row and column of the copy must be held back, and every entry's
  // row in the copy; otherwise there is no copy.
  bool ok = true;
  try {
    ldr_ = ldr;
    frow_.assign(drow_.size(), -1);
    for (size_t r = 0; r < rows.size() && ok; ++r) {
      const size_t i = static_cast<size_t>(rows[r]);
      ok = drow_[i] >= 0;
      frow_[i] = static_cast<int32_t>(r);
    }
    fcol_.assign(pn_.size(), -1);
    fj_.assign(cols.begin(), cols.end());
    for (size_t f = 0; f < cols.size() && ok; ++f) {
      const int32_t c = dcol(cols[f]);
      ok = c >= 0;
      if (ok) fcol_[static_cast<size_t>(c)] = static_cast<int32_t>(f);
    }
    fgone_.assign(rows.size(), 0);
    fgones_ = 0;
    if (ok) pages::assign_taken_in(front_, static_cast<size_t>(nc * ldr), -0.0f, threads);
    for (size_t f = 0; f < cols.size() && ok; ++f) {
      const int32_t j = cols[f];
      float* const d = front_.data() + static_cast<int64_t>(f) * ldr;
      for (int32_t k = IQ[j]; k < IQ[j] + COLCNT[j] && ok; ++k) {
        const int32_t r = frow_[static_cast<size_t>(IRN[k])];
        ok = r >= 0;
        if (ok) d[r] = A[k];
      }
    }
    if (ok) {
      fpanel_.assign(static_cast<size_t>(K * ldr), 0.0f);
      fmask_.assign(static_cast<size_t>(ldr / 16 * K), 0);
      fany_.assign(static_cast<size_t>(ldr / 16), 0);
      stale_.assign(pn_.size(), 0);
      stales_.clear();
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    free_front();
    return false;
  }
  front_vectors_ = vectors && dense_vectors();
  front_wide_ = front_vectors_ && wide_asked_ && cpu::avx512f();
  fcompact_ = compact;
  fcompact_bytes_ = compact_bytes;
  dense_ = true;
  kept::release(born_);  // no births with the copy
  return true;
}

void Pending::front_apply(int32_t c, int32_t nrec) {
  float* const d = front_.data() + static_cast<int64_t>(fcol_[static_cast<size_t>(c)]) * ldr_;
  const uint8_t* slot = pslot_.data() + static_cast<size_t>(c) * K;
  const float* mult = pmult_.data() + static_cast<size_t>(c) * K;
  if (front_wide_) {
    records_avx512<1>(&d, ldr_, fpanel_.data(), fmask_.data(), nullptr, slot, &mult, nrec, 0, ldr_);
  } else if (front_vectors_) {
    records_avx2<1>(&d, ldr_, fpanel_.data(), fmask_.data(), nullptr, slot, &mult, nrec, 0, ldr_);
  } else {
    records_scalar(d, ldr_, fpanel_.data(), fmask_.data(), slot, mult, nrec);
  }
}

void Pending::front_write(int32_t c, float* a, const int32_t* irn, int32_t n) const {
  const float* const d = front_.data() + static_cast<int64_t>(fcol_[static_cast<size_t>(c)]) * ldr_;
  for (int32_t k = 0; k < n; ++k) a[k] = d[frow_[static_cast<size_t>(irn[k])]];
}

// The copy without the rows that were pivot rows since it was taken or
// last laid out (no column holds them any more) and without the columns no
// longer active (in no pivot row from now on) whose slots need nothing
// from the copy; rows and columns keep their order.  Each column moves to
// its new place in the same memory: a word goes to the same place or an
// earlier one.  A column alone moves word after word, in order, so that it
// reads each word before it writes there; several columns move at once,
// on the threads, when the new places of all of them end before the old
// place of the first begins.
void Pending::compact_front(const int32_t* IQ, const int32_t* COLCNT, int32_t threads) {
  std::vector<int32_t> to(fgone_.size(), -1);
  int32_t rows = 0;
  for (size_t r = 0; r < to.size(); ++r)
    if (fgone_[r] == 0) to[r] = rows++;
  const int64_t ldr = (int64_t{rows} + 15) / 16 * 16;
  std::vector<int64_t> from;  // the old place of each column kept
  size_t nf = 0;
  for (size_t f = 0; f < fj_.size(); ++f) {
    const int32_t j = fj_[f];
    const size_t c = static_cast<size_t>(dcol(j));
    if ((COLCNT[j] <= 0 || IQ[j] <= 0) && stale_[c] != 1) {
      fcol_[c] = -1;
      continue;
    }
    from.push_back(static_cast<int64_t>(f) * ldr_);
    fcol_[c] = static_cast<int32_t>(nf);
    fj_[nf++] = j;
  }
  fj_.resize(nf);
  const int64_t n_old = static_cast<int64_t>(fgone_.size());
  const auto move = [&](size_t f) {
    const float* const src = front_.data() + from[f];
    float* const dst = front_.data() + static_cast<int64_t>(f) * ldr;
    for (int64_t r = 0; r < n_old; ++r) {
      const int32_t t = to[static_cast<size_t>(r)];
      if (t >= 0) dst[t] = src[r];
    }
    std::fill(dst + rows, dst + ldr, -0.0f);
  };
  for (size_t a = 0; a < nf;) {
    size_t b = a + 1;
    while (b < nf && static_cast<int64_t>(b + 1) * ldr <= from[a]) ++b;
    if (b == a + 1) {
      move(a);
    } else {
      workers::run(threads, static_cast<int32_t>(b - a), [&](int32_t t) { move(a + static_cast<size_t>(t)); });
    }
    a = b;
  }
  for (int32_t& r : frow_)
    if (r >= 0) r = to[static_cast<size_t>(r)];
  ldr_ = ldr;
  front_.resize(nf * static_cast<size_t>(ldr));
  fgone_.assign(static_cast<size_t>(rows), 0);
  fgones_ = 0;
  fpanel_.assign(static_cast<size_t>(K * ldr), 0.0f);
  fmask_.assign(static_cast<size_t>(ldr / 16 * K), 0);
  fany_.assign(static_cast<size_t>(ldr / 16), 0);
  ++compactions_;
}

void Pending::free_front() {
  dense_ = false;
  ldr_ = 0;
  fgones_ = 0;
  kept::release(frow_, fcol_, fj_, fgone_, front_, fpanel_, fmask_, fany_, stale_, stales_);
}

}  // namespace qm::ma50k
