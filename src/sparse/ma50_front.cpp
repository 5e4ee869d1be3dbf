// The dense front of the held-back updates (see ma50_pending.hpp): the
// dense copy of the active submatrix, the records carried out on it, and
// its columns written back into the column file.
#include <immintrin.h>

#include <algorithm>
#include <new>

#include "sparse/kept_storage.hpp"
#include "sparse/ma50_pending.hpp"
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

// The same sixteen rows at a time; sixteen rows in none of the records'
// pivot columns are not touched.  The multiplication and the addition are
// both under the rows' mask, so that rows outside a pivot column raise no
// flags either.
[[gnu::target("avx512f")]] void records_avx512(float* d, int64_t ldr, const float* panel, const uint16_t* mask,
                                               const uint8_t* slot, const float* mult, int32_t nrec) {
  __m512 mv[K];
  for (int32_t t = 0; t < nrec; ++t) mv[t] = _mm512_set1_ps(mult[t]);
  for (int64_t r = 0; r < ldr; r += 16) {
    const uint16_t* m = mask + (r >> 4) * K;
    uint32_t any = 0;
    for (int32_t t = 0; t < nrec; ++t) any |= m[slot[t]];
    if (any == 0) continue;
    __m512 v = _mm512_loadu_ps(d + r);
    for (int32_t t = 0; t < nrec; ++t) {
      const int32_t u = slot[t];
      const __mmask16 k = static_cast<__mmask16>(m[u]);
      const __m512 p = _mm512_maskz_mul_ps(k, mv[t], _mm512_loadu_ps(panel + u * ldr + r));
      v = _mm512_mask_add_ps(v, k, v, p);
    }
    _mm512_storeu_ps(d + r, v);
  }
}

// Four columns whose records are a full panel (slots 0..K-1 in order), on
// the same rows: each value of the panel is read once for the four.
[[gnu::target("avx512f")]] void full_records_avx512_x4(float* const* d, int64_t ldr, const float* panel,
                                                       const uint16_t* mask, const float* const* mult) {
  for (int64_t r = 0; r < ldr; r += 16) {
    const uint16_t* m = mask + (r >> 4) * K;
    uint32_t any = 0;
    for (int32_t u = 0; u < K; ++u) any |= m[u];
    if (any == 0) continue;
    __m512 v0 = _mm512_loadu_ps(d[0] + r), v1 = _mm512_loadu_ps(d[1] + r);
    __m512 v2 = _mm512_loadu_ps(d[2] + r), v3 = _mm512_loadu_ps(d[3] + r);
    for (int32_t u = 0; u < K; ++u) {
      const __mmask16 k = static_cast<__mmask16>(m[u]);
      if (k == 0) continue;
      const __m512 p = _mm512_loadu_ps(panel + u * ldr + r);
      v0 = _mm512_mask_add_ps(v0, k, v0, _mm512_maskz_mul_ps(k, _mm512_set1_ps(mult[0][u]), p));
      v1 = _mm512_mask_add_ps(v1, k, v1, _mm512_maskz_mul_ps(k, _mm512_set1_ps(mult[1][u]), p));
      v2 = _mm512_mask_add_ps(v2, k, v2, _mm512_maskz_mul_ps(k, _mm512_set1_ps(mult[2][u]), p));
      v3 = _mm512_mask_add_ps(v3, k, v3, _mm512_maskz_mul_ps(k, _mm512_set1_ps(mult[3][u]), p));
    }
    _mm512_storeu_ps(d[0] + r, v0);
    _mm512_storeu_ps(d[1] + r, v1);
    _mm512_storeu_ps(d[2] + r, v2);
    _mm512_storeu_ps(d[3] + r, v3);
  }
}

}  // namespace

bool Pending::dense_vectors() {
  static const bool yes = __builtin_cpu_supports("avx512f");
  return yes;
}

// The records of every column waiting, carried out on the copy at the end
// of a panel: columns with a full panel four at a time, the others one by
// one.
void Pending::front_apply_all(int32_t threads) {
  std::vector<int32_t>& full = front_full_;
  std::vector<int32_t>& rest = front_rest_;
  full.clear();
  rest.clear();
  for (const int32_t j : waiting_) {
    const size_t c = static_cast<size_t>(dcol(j));
    if (pn_[c] == 0) continue;
    bool is_full = front_vectors_ && pn_[c] == K && steps_ == K;
    for (int32_t t = 0; is_full && t < K; ++t) is_full = pslot_[c * K + static_cast<size_t>(t)] == t;
    (is_full ? full : rest).push_back(static_cast<int32_t>(c));
  }
  while (full.size() % 4 != 0) {
    rest.push_back(full.back());
    full.pop_back();
  }
  const int32_t groups = static_cast<int32_t>(full.size() / 4);
  workers::run(threads, groups + static_cast<int32_t>(rest.size()), [&](int32_t t) {
    if (t >= groups) {
      const int32_t c = rest[static_cast<size_t>(t - groups)];
      front_apply(c, pn_[static_cast<size_t>(c)]);
      return;
    }
    float* d[4];
    const float* mult[4];
    for (int32_t l = 0; l < 4; ++l) {
      const size_t c = static_cast<size_t>(full[static_cast<size_t>(4 * t + l)]);
      d[l] = front_.data() + static_cast<int64_t>(fcol_[c]) * ldr_;
      mult[l] = pmult_.data() + c * K;
    }
    full_records_avx512_x4(d, ldr_, fpanel_.data(), fmask_.data(), mult);
  });
}

bool Pending::go_dense(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols, const float* A,
                       const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int64_t max_bytes,
                       bool vectors) {
  if (!at_panel_start() || dense_ || rows.empty() || cols.empty()) return false;
  const int64_t ldr = (static_cast<int64_t>(rows.size()) + 15) / 16 * 16;
  const int64_t nc = static_cast<int64_t>(cols.size());
  const int64_t need = nc * ldr * 4 + ldr * (4 * K + 2 * K / 16) + static_cast<int64_t>(drow_.size()) * 4 +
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
    for (size_t f = 0; f < cols.size() && ok; ++f) {
      const int32_t c = dcol(cols[f]);
      ok = c >= 0;
      if (ok) fcol_[static_cast<size_t>(c)] = static_cast<int32_t>(f);
    }
    if (ok) front_.assign(static_cast<size_t>(nc * ldr), -0.0f);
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
  dense_ = true;
  steps_ = K;  // (at the start of a panel)
  kept::release(born_);  // no births with the copy
  return true;
}

void Pending::front_apply(int32_t c, int32_t nrec) {
  float* const d = front_.data() + static_cast<int64_t>(fcol_[static_cast<size_t>(c)]) * ldr_;
  const uint8_t* slot = pslot_.data() + static_cast<size_t>(c) * K;
  const float* mult = pmult_.data() + static_cast<size_t>(c) * K;
  if (front_vectors_) {
    records_avx512(d, ldr_, fpanel_.data(), fmask_.data(), slot, mult, nrec);
  } else {
    records_scalar(d, ldr_, fpanel_.data(), fmask_.data(), slot, mult, nrec);
  }
}

void Pending::front_write(int32_t c, float* a, const int32_t* irn, int32_t n) const {
  const float* const d = front_.data() + static_cast<int64_t>(fcol_[static_cast<size_t>(c)]) * ldr_;
  for (int32_t k = 0; k < n; ++k) a[k] = d[frow_[static_cast<size_t>(irn[k])]];
}

void Pending::free_front() {
  dense_ = false;
  ldr_ = 0;
  kept::release(frow_, fcol_, front_, fpanel_, fmask_, stale_, stales_);
}

}  // namespace qm::ma50k
