// Updates of the pivot analysis held back (see the header).  Carrying out
// a column's records: for each entry (value v, row i) and each record t in
// step order, when row i was in that step's pivot column,
// v = v + mult(t) x panel(i, t); the vector path does the same eight
// entries at a time and keeps the other entries by a blend.
#include "sparse/ma50_pending.hpp"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "sparse/kept_storage.hpp"
#include "sparse/take_in_pages.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50k {

namespace {

constexpr int32_t K = Pending::kSteps;

bool have_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return yes;
}

bool have_popcnt512() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
  return yes;
}

int32_t and_count_generic(const uint64_t* a, const uint64_t* b, int32_t n) {
  int32_t c = 0;
  for (int32_t w = 0; w < n; ++w) c += __builtin_popcountll(a[w] & b[w]);
  return c;
}

[[gnu::target("popcnt")]] int32_t and_count_popcnt(const uint64_t* a, const uint64_t* b, int32_t n) {
  int64_t c0 = 0, c1 = 0;
  int32_t w = 0;
  for (; w + 2 <= n; w += 2) {
    c0 += __builtin_popcountll(a[w] & b[w]);
    c1 += __builtin_popcountll(a[w + 1] & b[w + 1]);
  }
  if (w < n) c0 += __builtin_popcountll(a[w] & b[w]);
  return static_cast<int32_t>(c0 + c1);
}

// The same over the words at[0..n-1] only.
int32_t and_count_at_generic(const uint64_t* a, const uint64_t* b, const int32_t* at, int32_t n) {
  int32_t c = 0;
  for (int32_t t = 0; t < n; ++t) c += __builtin_popcountll(a[at[t]] & b[at[t]]);
  return c;
}

[[gnu::target("popcnt")]] int32_t and_count_at_popcnt(const uint64_t* a, const uint64_t* b, const int32_t* at,
                                                       int32_t n) {
  int32_t c = 0;
  for (int32_t t = 0; t < n; ++t) c += __builtin_popcountll(a[at[t]] & b[at[t]]);
  return c;
}

// Eight words at a time, the last few under a mask.
[[gnu::target("avx512f,avx512vpopcntdq")]] int32_t and_count_512(const uint64_t* a, const uint64_t* b, int32_t n) {
  __m512i c = _mm512_setzero_si512();
  int32_t w = 0;
  for (; w + 8 <= n; w += 8)
    c = _mm512_add_epi64(c, _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(a + w), _mm512_loadu_si512(b + w))));
  if (w < n) {
    const __mmask8 m = static_cast<__mmask8>((1u << (n - w)) - 1u);
    c = _mm512_add_epi64(c, _mm512_popcnt_epi64(_mm512_and_si512(_mm512_maskz_loadu_epi64(m, a + w),
                                                                  _mm512_maskz_loadu_epi64(m, b + w))));
  }
  alignas(64) int64_t part[8];
  _mm512_store_si512(part, c);
  int64_t sum = 0;
  for (const int64_t x : part) sum += x;
  return static_cast<int32_t>(sum);
}

// An entry of birth `born` (see born(): s + 1 when it was appended as a
// fill-in in the step of slot s) already has that step's value: only the
// records of later slots apply to it (all for kOlder).
[[gnu::always_inline]] inline float apply_one(float v, int32_t d, int32_t born, const uint32_t* inpanel,
                                              const float* panel, const uint8_t* slot, const float* mult,
                                              int32_t nrec) {
  const uint32_t in = inpanel[d];
  const float* p = panel + static_cast<int64_t>(d) * K;
  for (int32_t t = 0; t < nrec; ++t) {
    const int32_t u = slot[t];
    if (u >= born && ((in >> u) & 1u)) v = v + mult[t] * p[u];
  }
  return v;
}

// The slots whose records apply to an entry of birth e (see born()): those
// after the slot it was born in (all for one older than the panel).
inline uint32_t later_slots(int32_t e) { return ~((1u << e) - 1u); }

void apply_scalar(const int32_t* drow, const uint32_t* inpanel, const float* panel, const uint8_t* slot,
                  const float* mult, int32_t nrec, float* a, const int32_t* irn, const int8_t* born, int32_t n) {
  for (int32_t k = 0; k < n; ++k) a[k] = apply_one(a[k], drow[irn[k]], born[k], inpanel, panel, slot, mult, nrec);
}

// Eight entries' panel rows (slots 0..7 or 8..15) turned into eight vectors
// by slot: t[u] holds slot u of each entry's row.
[[gnu::target("avx2")]] inline void transpose8(const float* const* row, int32_t from, __m256* t) {
  __m256 r[8];
  for (int32_t l = 0; l < 8; ++l) r[l] = _mm256_loadu_ps(row[l] + from);
  const __m256 a0 = _mm256_unpacklo_ps(r[0], r[1]), a1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 a2 = _mm256_unpacklo_ps(r[2], r[3]), a3 = _mm256_unpackhi_ps(r[2], r[3]);
  const __m256 a4 = _mm256_unpacklo_ps(r[4], r[5]), a5 = _mm256_unpackhi_ps(r[4], r[5]);
  const __m256 a6 = _mm256_unpacklo_ps(r[6], r[7]), a7 = _mm256_unpackhi_ps(r[6], r[7]);
  const __m256 b0 = _mm256_shuffle_ps(a0, a2, 0x44), b1 = _mm256_shuffle_ps(a0, a2, 0xEE);
  const __m256 b2 = _mm256_shuffle_ps(a1, a3, 0x44), b3 = _mm256_shuffle_ps(a1, a3, 0xEE);
  const __m256 b4 = _mm256_shuffle_ps(a4, a6, 0x44), b5 = _mm256_shuffle_ps(a4, a6, 0xEE);
  const __m256 b6 = _mm256_shuffle_ps(a5, a7, 0x44), b7 = _mm256_shuffle_ps(a5, a7, 0xEE);
  t[0] = _mm256_permute2f128_ps(b0, b4, 0x20);
  t[1] = _mm256_permute2f128_ps(b1, b5, 0x20);
  t[2] = _mm256_permute2f128_ps(b2, b6, 0x20);
  t[3] = _mm256_permute2f128_ps(b3, b7, 0x20);
  t[4] = _mm256_permute2f128_ps(b0, b4, 0x31);
  t[5] = _mm256_permute2f128_ps(b1, b5, 0x31);
  t[6] = _mm256_permute2f128_ps(b2, b6, 0x31);
  t[7] = _mm256_permute2f128_ps(b3, b7, 0x31);
}

// Records first..last-1 (their slots in from..from+7) applied to eight
// entries whose panel rows, slots from..from+7, are turned into t.  Where
// every entry's row was in every record's pivot column no blend is needed.
[[gnu::target("avx2")]] inline __m256 apply8(__m256 v, const __m256* t, int32_t from, __m256i in, bool all_in,
                                              const uint8_t* slot, const __m256* mult, int32_t first, int32_t last) {
  if (all_in) {
    for (int32_t r = first; r < last; ++r) v = _mm256_add_ps(v, _mm256_mul_ps(mult[r], t[slot[r] - from]));
    return v;
  }
  const __m256i zero = _mm256_setzero_si256();
  for (int32_t r = first; r < last; ++r) {
    const int32_t u = slot[r];
    const __m256 sum = _mm256_add_ps(v, _mm256_mul_ps(mult[r], t[u - from]));
    const __m256i has = _mm256_cmpgt_epi32(_mm256_and_si256(in, _mm256_set1_epi32(1 << u)), zero);
    v = _mm256_blendv_ps(v, sum, _mm256_castsi256_ps(has));
  }
  return v;
}

// The sixteen records of a full panel, slots 0..15 in order, on eight
// entries whose rows were in every pivot column (the usual case in the
// dense end): the slots stay in registers.
[[gnu::target("avx2")]] inline __m256 apply_full(__m256 v, const float* const* row, const __m256* mult) {
  __m256 t[8];
  transpose8(row, 0, t);
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[0], t[0]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[1], t[1]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[2], t[2]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[3], t[3]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[4], t[4]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[5], t[5]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[6], t[6]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[7], t[7]));
  transpose8(row, 8, t);
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[8], t[0]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[9], t[1]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[10], t[2]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[11], t[3]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[12], t[4]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[13], t[5]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[14], t[6]));
  v = _mm256_add_ps(v, _mm256_mul_ps(mult[15], t[7]));
  return v;
}

// Eight entries at a time, in chunks whose dense rows and panel bits are
// looked up first; a fill-in's bits lose the slots up to its birth, so it
// takes the same blend as an entry whose row a pivot column lacked (slots
// increase with the records).  With few records each record's panel values
// are gathered; with more, the entries' panel rows are read whole and turned
// by slot (records are in step order, so those with slots 0..7 come first).
[[gnu::target("avx2")]] void apply_avx2(const int32_t* drow, const uint32_t* inpanel, const float* panel,
                                         const uint8_t* slot, const float* mult, int32_t nrec, float* a,
                                         const int32_t* irn, const int8_t* born, int32_t n) {
  const __m256i zero = _mm256_setzero_si256();
  int32_t split = 0;  // records with slots below 8
  while (split < nrec && slot[split] < 8) ++split;
  uint32_t slots = 0;  // the records' slots
  for (int32_t r = 0; r < nrec; ++r) slots |= 1u << slot[r];
  const __m256i slotsv = _mm256_set1_epi32(static_cast<int32_t>(slots));
  const bool full = nrec == K && slots == 0xFFFFu;  // slot[r] == r
  __m256 mv[K];
  for (int32_t r = 0; r < nrec; ++r) mv[r] = _mm256_set1_ps(mult[r]);
  const bool by_rows = nrec > 2;
  constexpr int32_t kChunk = 256;
  alignas(32) int32_t dl[kChunk];
  alignas(32) uint32_t il[kChunk];
  int32_t k0 = 0;
  for (; k0 + 8 <= n; k0 += kChunk) {
    const int32_t len = std::min(kChunk, (n - k0) / 8 * 8);
    for (int32_t l = 0; l < len; ++l) {
      dl[l] = drow[irn[k0 + l]];
      il[l] = inpanel[dl[l]] & later_slots(born[k0 + l]);
    }
    for (int32_t g = 0; g < len; g += 8) {
      float* const ak = a + k0 + g;
      const __m256i in = _mm256_load_si256(reinterpret_cast<const __m256i*>(il + g));
      const bool all_in = _mm256_testc_si256(in, slotsv) != 0;
      __m256 v = _mm256_loadu_ps(ak);
      if (by_rows) {
        const float* row[8];
        for (int32_t l = 0; l < 8; ++l) row[l] = panel + static_cast<int64_t>(dl[g + l]) * K;
        if (full && all_in) {
          v = apply_full(v, row, mv);
        } else {
          __m256 t[8];
          if (split > 0) {
            transpose8(row, 0, t);
            v = apply8(v, t, 0, in, all_in, slot, mv, 0, split);
          }
          if (split < nrec) {
            transpose8(row, 8, t);
            v = apply8(v, t, 8, in, all_in, slot, mv, split, nrec);
          }
        }
      } else {
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(dl + g));
        const __m256i base = _mm256_slli_epi32(d, 4);  // d * K
        for (int32_t r = 0; r < nrec; ++r) {
          const int32_t u = slot[r];
          const __m256i has = _mm256_cmpgt_epi32(_mm256_and_si256(in, _mm256_set1_epi32(1 << u)), zero);
          if (_mm256_testz_si256(has, has)) continue;
          const __m256 pv = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), panel,
                                                     _mm256_add_epi32(base, _mm256_set1_epi32(u)),
                                                     _mm256_castsi256_ps(has), 4);
          const __m256 sum = _mm256_add_ps(v, _mm256_mul_ps(mv[r], pv));
          v = _mm256_blendv_ps(v, sum, _mm256_castsi256_ps(has));
        }
      }
      _mm256_storeu_ps(ak, v);
    }
    if (len < kChunk) {
      k0 += len;
      break;
    }
  }
  if (k0 < n) apply_scalar(drow, inpanel, panel, slot, mult, nrec, a + k0, irn + k0, born + k0, n - k0);
}

}  // namespace

bool Pending::start(int32_t M, int32_t N, int32_t LA, const std::vector<int32_t>& rows,
                    const std::vector<int32_t>& cols, const int32_t* irn, const int32_t* iq, const int32_t* colcnt,
                    int64_t max_bytes, bool vectors, bool wide, int32_t threads) {
  const int64_t nr = static_cast<int64_t>(rows.size()), nc = static_cast<int64_t>(cols.size());
  const int64_t words = (nr + 63) / 64;
  const int64_t need = nc * words * 8 + nr * (4 * K + 8) + nc * (5 * K + 8) + 8 * (int64_t{M} + N) + LA;
  if (nr < 1 || nc < 1 || need > max_bytes) return false;
  words_ = static_cast<int32_t>(words);
  drow_.assign(static_cast<size_t>(M) + 1, -1);
  dcol_.assign(static_cast<size_t>(N) + 1, -1);
  for (size_t d = 0; d < rows.size(); ++d) drow_[static_cast<size_t>(rows[d])] = static_cast<int32_t>(d);
  for (size_t c = 0; c < cols.size(); ++c) dcol_[static_cast<size_t>(cols[c])] = static_cast<int32_t>(c);
  pages::assign_taken_in(bits_, static_cast<size_t>(nc * words), uint64_t{0}, threads);
  for (size_t c = 0; c < cols.size(); ++c) {
    const int32_t j = cols[c];
    uint64_t* b = bits_.data() + c * static_cast<size_t>(words);
    for (int32_t k = iq[j]; k < iq[j] + colcnt[j]; ++k) {
      const int32_t d = drow_[static_cast<size_t>(irn[k])];
      b[d >> 6] |= uint64_t{1} << (d & 63);
    }
  }
  qbits_.assign(static_cast<size_t>(words), 0);
  qrows_.clear();
  fbits_.assign(static_cast<size_t>(words), 0);
  frows_.clear();
  ebits_.assign(static_cast<size_t>(words), 0);
  ewords_.clear();
  nqf_ = 0;
  step_ = 0;
  last_.assign(static_cast<size_t>(nc), -2);
  prev_.assign(static_cast<size_t>(nc), -2);
  qoff_.assign(static_cast<size_t>(nr), 0);
  panel_.assign(static_cast<size_t>(nr * K), 0.0f);
  inpanel_.assign(static_cast<size_t>(nr), 0);
  pn_.assign(static_cast<size_t>(nc), 0);
  pslot_.assign(static_cast<size_t>(nc * K), 0);
  pmult_.assign(static_cast<size_t>(nc * K), 0.0f);
  unproc_.assign(static_cast<size_t>(nc), 0);
  listed_.assign(static_cast<size_t>(nc), 0);
  waiting_.clear();
  born_ = ZeroedBuffer<int8_t>();  // (the old table goes first, so the two are never held at once)
  born_ = ZeroedBuffer<int8_t>(static_cast<size_t>(LA) + 1);  // every entry older (kOlder == 0)
  slot_ = 0;
  compactions_ = 0;
  vectors_ = vectors && have_avx2();
  wide_ = vectors_ && wide && have_popcnt512();
  wide_asked_ = wide;
  on_ = true;
  return true;
}

int64_t Pending::bytes() const {
  if (!on_) return 0;
  return static_cast<int64_t>(bits_.size() * 8 + born_.size() + panel_.size() * 4 + inpanel_.size() * 4 + pn_.size() * 4 +
                              pslot_.size() + pmult_.size() * 4 + unproc_.size() + listed_.size() +
                              (drow_.size() + dcol_.size()) * 4 + (front_.size() + fpanel_.size()) * 4 +
                              (fmask_.size() + fany_.size()) * 2 + (frow_.size() + fcol_.size() + fj_.size()) * 4 +
                              stale_.size() + fgone_.size() +
                              (qbits_.size() + fbits_.size() + ebits_.size()) * 8 + (last_.size() + prev_.size()) * 4);
}

void Pending::begin_step(const int32_t* rows, const float* vals, int32_t qcnt) {
  qrows_.clear();
  ++step_;
  for (int32_t off = 2; off <= qcnt; ++off) {
    const int32_t d = drow_[static_cast<size_t>(rows[off])];
    panel_[static_cast<size_t>(d) * K + static_cast<size_t>(slot_)] = vals[off];
    inpanel_[static_cast<size_t>(d)] |= 1u << slot_;
    const size_t w = static_cast<size_t>(d >> 6);
    const uint64_t bit = uint64_t{1} << (d & 63);
    qbits_[w] |= bit;
    if ((fbits_[w] & bit) != 0) {
      ++nqf_;
    } else {
      if (ebits_[w] == 0) ewords_.push_back(static_cast<int32_t>(w));
      ebits_[w] |= bit;
    }
    qoff_[static_cast<size_t>(d)] = off;
    qrows_.push_back(d);
  }
  if (!dense_) return;
  // The pivot row (offset 1) leaves every column in this step.
  if (qcnt >= 1) {
    const int32_t r = frow_[static_cast<size_t>(rows[1])];
    if (r >= 0 && fgone_[static_cast<size_t>(r)] == 0) {
      fgone_[static_cast<size_t>(r)] = 1;
      ++fgones_;
    }
  }
  for (int32_t off = 2; off <= qcnt; ++off) {
    const int64_t r = frow_[static_cast<size_t>(rows[off])];
    fpanel_[static_cast<size_t>(slot_ * ldr_ + r)] = vals[off];
    fmask_[static_cast<size_t>((r >> 4) * K + slot_)] |= static_cast<uint16_t>(1u << (r & 15));
  }
}

int32_t Pending::hits(int32_t j) const {
  const int32_t c = dcol(j);
  const uint64_t* b = bits_.data() + static_cast<size_t>(c) * static_cast<size_t>(words_);
  if (few_new(c)) {
    const int32_t n = static_cast<int32_t>(ewords_.size());
    return nqf_ + (vectors_ ? and_count_at_popcnt(b, ebits_.data(), ewords_.data(), n)
                            : and_count_at_generic(b, ebits_.data(), ewords_.data(), n));
  }
  if (!vectors_) return and_count_generic(b, qbits_.data(), words_);
  return wide_ ? and_count_512(b, qbits_.data(), words_) : and_count_popcnt(b, qbits_.data(), words_);
}

int32_t Pending::missing(int32_t j, int32_t* out) const {
  const int32_t c = dcol(j);
  const uint64_t* b = bits_.data() + static_cast<size_t>(c) * static_cast<size_t>(words_);
  int32_t n = 0;
  const auto word = [&](const uint64_t* q, int32_t w) {
    for (uint64_t x = q[w] & ~b[w]; x != 0; x &= x - 1)
      out[n++] = qoff_[static_cast<size_t>(w) * 64 + static_cast<size_t>(__builtin_ctzll(x))];
  };
  if (few_new(c)) {
    for (const int32_t w : ewords_) word(ebits_.data(), w);
  } else {
    for (int32_t w = 0; w < words_; ++w) word(qbits_.data(), w);
  }
  std::sort(out, out + n);
  return n;
}

void Pending::add_rows(int32_t j, const int32_t* offs, int32_t n) {
  uint64_t* b = bits_.data() + static_cast<size_t>(dcol(j)) * static_cast<size_t>(words_);
  for (int32_t t = 0; t < n; ++t) {
    const int32_t d = qrows_[static_cast<size_t>(offs[t]) - 2];
    b[d >> 6] |= uint64_t{1} << (d & 63);
  }
}

float Pending::with_records(int32_t j, int32_t i, float v) const {
  const int32_t c = dcol(j);
  const int32_t nrec = pn_[static_cast<size_t>(c)];
  if (nrec == 0) return v;
  return apply_one(v, drow_[static_cast<size_t>(i)], kOlder, inpanel_.data(), panel_.data(),
                   pslot_.data() + static_cast<size_t>(c) * K, pmult_.data() + static_cast<size_t>(c) * K, nrec);
}

float Pending::value(int32_t j, int32_t i, int32_t k, const float* A) const {
  const int32_t c = dcol(j);
  if (c < 0) return A[k];
  if (dense_) return with_records(j, i, copy_word(j, i));
  const int32_t nrec = pn_[static_cast<size_t>(c)];
  const float v = A[k];
  const int32_t born = born_[static_cast<size_t>(k)];
  if (nrec == 0) return v;
  return apply_one(v, drow_[static_cast<size_t>(i)], born, inpanel_.data(), panel_.data(),
                   pslot_.data() + static_cast<size_t>(c) * K, pmult_.data() + static_cast<size_t>(c) * K, nrec);
}

void Pending::born_in_step(int32_t j, int32_t k) {
  if (dense_) return;
  born_[static_cast<size_t>(k)] = static_cast<int8_t>(slot_ + 1);
  // Listed, so that its births are cleared before the panel starts again.
  const size_t c = static_cast<size_t>(dcol(j));
  if (listed_[c] == 0) {
    listed_[c] = 1;
    waiting_.push_back(j);
  }
}

bool Pending::record(int32_t j, float mult) {
  const size_t c = static_cast<size_t>(dcol(j));
  if (last_[c] != step_) {
    prev_[c] = last_[c];
    last_[c] = step_;
  }
  const int32_t t = pn_[c]++;
  pslot_[c * K + static_cast<size_t>(t)] = static_cast<uint8_t>(slot_);
  pmult_[c * K + static_cast<size_t>(t)] = mult;
  unproc_[c] = 1;
  if (listed_[c] != 0) return false;
  listed_[c] = 1;
  return true;
}

void Pending::unpush(int32_t j) {
  const size_t c = static_cast<size_t>(dcol(j));
  --pn_[c];
  unproc_[c] = 0;
}

void Pending::apply(int32_t dc, int32_t nrec, float* a, const int32_t* irn, const int8_t* born, int32_t n) const {
  const uint8_t* slot = pslot_.data() + static_cast<size_t>(dc) * K;
  const float* mult = pmult_.data() + static_cast<size_t>(dc) * K;
  if (vectors_) {
    apply_avx2(drow_.data(), inpanel_.data(), panel_.data(), slot, mult, nrec, a, irn, born, n);
  } else {
    apply_scalar(drow_.data(), inpanel_.data(), panel_.data(), slot, mult, nrec, a, irn, born, n);
  }
}

void Pending::flush(int32_t j, float* A, const int32_t* IRN, int32_t first, int32_t n) {
  const size_t c = static_cast<size_t>(dcol(j));
  const int32_t nrec = pn_[c] - unproc_[c];
  if (dense_) {
    if (nrec > 0) front_apply(static_cast<int32_t>(c), nrec);
    if ((nrec > 0 || stale_[c] == 1) && n > 0 && first > 0) front_write(static_cast<int32_t>(c), A + first, IRN + first, n);
    if (stale_[c] == 1) stale_[c] = 2;  // still on the list of stale columns
  } else if (n > 0 && first > 0) {  // (an eliminated column has no slots any more)
    int8_t* const born = born_.data() + first;
    if (nrec > 0) apply(static_cast<int32_t>(c), nrec, A + first, IRN + first, born, n);
    // Every entry now has all records but this step's: none is newer.
    std::memset(born, kOlder, static_cast<size_t>(n));
  }
  if (nrec <= 0) return;
  if (unproc_[c] != 0) {  // this step's record stays
    pslot_[c * K] = pslot_[c * K + static_cast<size_t>(nrec)];
    pmult_[c * K] = pmult_[c * K + static_cast<size_t>(nrec)];
  }
  pn_[c] -= nrec;
}

// The columns whose copy is ahead of their slots, written back.
void Pending::write_stale(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads) {
  if (stales_.empty()) return;
  workers::run(threads, static_cast<int32_t>(stales_.size()), [&](int32_t t) {
    const int32_t j = stales_[static_cast<size_t>(t)];
    flush(j, A, IRN, IQ[j], COLCNT[j]);
  });
  for (const int32_t j : stales_) stale_[static_cast<size_t>(dcol(j))] = 0;
  stales_.clear();
}

void Pending::flush_all(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads) {
  write_stale(A, IRN, IQ, COLCNT, threads);
  if (waiting_.empty()) return;
  const int32_t n = static_cast<int32_t>(waiting_.size());
  workers::run(threads, n, [&](int32_t t) {
    const int32_t j = waiting_[static_cast<size_t>(t)];
    flush(j, A, IRN, IQ[j], COLCNT[j]);
  });
  size_t keep = 0;
  for (const int32_t j : waiting_) {
    const size_t c = static_cast<size_t>(dcol(j));
    if (pn_[c] > 0) {
      waiting_[keep++] = j;
    } else {
      listed_[c] = 0;
    }
  }
  waiting_.resize(keep);
}

void Pending::end_step(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads) {
  // This step's pivot column rows become the next step's covered rows.
  for (const int32_t d : frows_) fbits_[static_cast<size_t>(d >> 6)] = 0;
  std::swap(fbits_, qbits_);
  std::swap(frows_, qrows_);
  qrows_.clear();
  for (const int32_t w : ewords_) ebits_[static_cast<size_t>(w)] = 0;
  ewords_.clear();
  nqf_ = 0;
  if (++slot_ < K) return;
  if (dense_) {
    // The records go into the copy only; the columns' slots wait.
    front_apply_all(threads);
    for (const int32_t j : waiting_) {
      const size_t c = static_cast<size_t>(dcol(j));
      if (pn_[c] > 0) {
        if (stale_[c] == 0) stales_.push_back(j);
        stale_[c] = 1;
      }
      pn_[c] = 0;
      listed_[c] = 0;
    }
    waiting_.clear();
    std::fill(fmask_.begin(), fmask_.end(), uint16_t{0});
    if (fcompact_ > 0 && fgones_ * fcompact_ >= static_cast<int64_t>(fgone_.size()) &&
        static_cast<int64_t>(front_.size()) * 4 >= fcompact_bytes_)
      compact_front(IQ, COLCNT, threads);
  } else {
    flush_all(A, IRN, IQ, COLCNT, threads);
  }
  std::fill(inpanel_.begin(), inpanel_.end(), 0u);
  slot_ = 0;
}

void Pending::stop(float* A, const int32_t* IRN, const int32_t* IQ, const int32_t* COLCNT, int32_t threads) {
  if (!on_) return;
  flush_all(A, IRN, IQ, COLCNT, threads);
  on_ = false;
  kept::release(drow_, dcol_, qrows_, qoff_, pn_, waiting_, bits_, qbits_, panel_, pmult_, inpanel_, born_, pslot_,
                unproc_, listed_, fbits_, frows_, ebits_, ewords_, last_, prev_);
  free_front();
}

}  // namespace qm::ma50k
