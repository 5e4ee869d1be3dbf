// Flat positions and packed copies of components.
#include "data/flat_positions.hpp"

#include <limits>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

// Turns index tuples into column-major positions and, with them, copies a variable's components
// into consecutive places. Both ZVCMP1 overloads pass their arguments to copy_components, which
// calls ZPDFOR for each component with the storage extents while it counts through the current
// sizes. Nothing is kept between calls. Callers test err rather than the returned 0, which an
// index of 0 can give as well.
int32_t ZPDFOR(int32_t n, const Index10& index, const Index10& extent, Chr err) {
  if (n < 0 || n > 10) {
    KQTO1(R"(\n Not implemented for N = %i.)", " ", n, err);
    if (failed(err, "ZPDFOR")) return 0;
    error_return("E-NOT YET IMPLEMENTED", "ZPDFOR", err);
    return 0;
  }
  if (n == 0) return 1;
  // 64-bit arithmetic with overflow checks: a position that does not fit
  // the 4-byte integers is refused rather than wrapped.
  int64_t pos = index[0];
  // Indices (2,3,2) with extents 4 and 5 first: 2, then 2 * 4 makes 10, then 1 * 20 makes 30.
  int64_t stride = 1;
  bool over = false, stride_over = false;
  for (int32_t k = 2; k <= n && !over; ++k) {
    // An overflowing stride is only noted here, because a dimension with index 1 adds nothing and
    // needs no stride; a later index other than 1 turns it into the error.
    if (!stride_over)
      stride_over = __builtin_mul_overflow(stride, int64_t{extent[static_cast<size_t>(k - 2)]}, &stride);
    const int64_t d = int64_t{index[static_cast<size_t>(k - 1)]} - 1;
    if (d == 0) continue;
    int64_t term = 0;
    over = stride_over || __builtin_mul_overflow(d, stride, &term) ||
           __builtin_add_overflow(pos, term, &pos);
  }
  if (over || pos > std::numeric_limits<int32_t>::max() ||
      pos < std::numeric_limits<int32_t>::min()) {
    error_return("E-Flat position too large", "ZPDFOR", err);
    return 0;
  }
  return static_cast<int32_t>(pos);
}

void ZPVCCL(int32_t n, const Index10& index, const Index10& extent, int32_t& pos, Chr err) {
  pos = ZPDFOR(n, index, extent, err);
  if (failed(err, "ZPVCCL")) return;
}

namespace {

template <class T>
void copy_components(int32_t m, int32_t listlen, const int32_t* argsets, int32_t p, int32_t nsets,
                     const int32_t* SSZ, const int32_t* EXT, int32_t srclen, const T* source,
                     int32_t offset, int32_t tgtlen, T* target, int32_t t0, Chr err) {
  if (m > 7) return error_return("E-Not implemented", "ZVCMP1", err);
  // Dimensions beyond m keep bound 1, so the index step below carries straight through them.
  Index10 bound{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Index10 ext{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 1; k <= m; ++k) {
    const int64_t at = int64_t{p} + k;
    if (at < 1 || at > listlen) return error_return("E-Set number out of range", "ZVCMP1", err);
    const int32_t s = argsets[at - 1];
    if (s < 1 || s > nsets) return error_return("E-Set number out of range", "ZVCMP1", err);
    bound[static_cast<size_t>(k - 1)] = SSZ[s - 1];
    ext[static_cast<size_t>(k - 1)] = EXT[s - 1];
  }
  // This must come before the loop, which copies first and compares for equality: an index
  // starting at 1 would never meet a bound of 0.
  for (int32_t k = 0; k < 7; ++k)
    if (bound[static_cast<size_t>(k)] <= 0) return;
  // A negative m is taken as a scalar, giving one value from source position offset + 1.
  const int32_t mm = m < 0 ? 0 : m;
  Index10 i{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int64_t t = t0;
  while (true) {
    // Positions use the extents, not the sizes: sizes (2,2) in a first extent of 3 read 1, 2, 4, 5
    // past the offset and fill t0 + 1 to t0 + 4.
    const int32_t rel = ZPDFOR(mm, i, ext, err);
    if (failed(err, "ZVCMP1")) return;
    const int64_t src = int64_t{rel} + offset;
    if (src < 1 || src > srclen)
      return error_return("E-Component outside the source array", "ZVCMP1", err);
    ++t;
    if (t < 1 || t > tgtlen)
      return error_return("E-Component outside the target array", "ZVCMP1", err);
    target[t - 1] = source[src - 1];
    // The next index tuple, the first index fastest.
    int32_t k = 0;
    // Works like an odometer: with bounds (2,3), (2,1) is followed by (1,2). A carry out of all
    // seven places means that the last tuple has been copied.
    while (k < 7 && i[static_cast<size_t>(k)] == bound[static_cast<size_t>(k)]) {
      i[static_cast<size_t>(k)] = 1;
      ++k;
    }
    if (k == 7) return;
    ++i[static_cast<size_t>(k)];
  }
}

}  // namespace

void ZVCMP1(int32_t m, int32_t listlen, const int32_t* argsets, int32_t p, int32_t nsets,
            const int32_t* SSZ, const int32_t* EXT, int32_t srclen, const float* source,
            int32_t offset, int32_t tgtlen, float* target, int32_t t0, Chr err) {
  copy_components(m, listlen, argsets, p, nsets, SSZ, EXT, srclen, source, offset, tgtlen, target,
                  t0, err);
}

void ZVCMP1(int32_t m, int32_t listlen, const int32_t* argsets, int32_t p, int32_t nsets,
            const int32_t* SSZ, const int32_t* EXT, int32_t srclen, const int32_t* source,
            int32_t offset, int32_t tgtlen, int32_t* target, int32_t t0, Chr err) {
  copy_components(m, listlen, argsets, p, nsets, SSZ, EXT, srclen, source, offset, tgtlen, target,
                  t0, err);
}

}  // namespace qm
