// Checked arithmetic of sizes, counts, boxes and offsets taken from files.
//
// Every number a reader takes from a file is a 4-byte integer, but their
// products need not fit even in 64 bits: seven sizes of 2147483647, or
// 2147418113 x 1718039348 x 5 (which is 2^64 + 4 and would wrap to 4).
// A reader computes every product and sum of such numbers here and refuses
// the file, in its own words, when the result is beyond 64 bits.
#pragma once

#include <cstdint>
#include <limits>

namespace qm::checked {

// What a saturating size stands at when the true value is beyond 64 bits:
// larger than any room a caller has.
inline constexpr int64_t kBeyond = std::numeric_limits<int64_t>::max();

// r = a * b; false (r unchanged) when the product is beyond 64 bits.
[[nodiscard]] inline bool mul(int64_t a, int64_t b, int64_t& r) {
  int64_t p = 0;
  if (__builtin_mul_overflow(a, b, &p)) return false;
  r = p;
  return true;
}

// r = a + b; false (r unchanged) when the sum is beyond 64 bits.
[[nodiscard]] inline bool add(int64_t a, int64_t b, int64_t& r) {
  int64_t s = 0;
  if (__builtin_add_overflow(a, b, &s)) return false;
  r = s;
  return true;
}

// r = the product of sizes[0 .. count-1] (1 for none); false (r
// unchanged) when a size is negative or the product is beyond 64 bits.  A
// size 0 makes the product 0 whatever the others are.
[[nodiscard]] inline bool product(const int32_t* sizes, int count, int64_t& r) {
  bool zero = false;
  for (int i = 0; i < count; ++i) {
    if (sizes[i] < 0) return false;
    zero = zero || sizes[i] == 0;
  }
  int64_t p = 1;
  for (int i = 0; i < count && !zero; ++i)
    if (!mul(p, sizes[i], p)) return false;
  r = zero ? 0 : p;
  return true;
}

// The product of sizes[0 .. count-1] with sizes below 0 taken as 0, and
// kBeyond when it is beyond 64 bits: for room checks, where "more than any
// room" is the answer.
[[nodiscard]] inline int64_t product_or_beyond(const int32_t* sizes, int count) {
  int64_t p = 1;
  for (int i = 0; i < count; ++i)
    if (sizes[i] <= 0) return 0;
  for (int i = 0; i < count; ++i)
    if (!mul(p, sizes[i], p)) return kBeyond;
  return p;
}

// Whether `count` entries from position `first` (1-based) fit in a vector
// of `size` entries: first >= 1 and first + count - 1 <= size, without
// overflow for any count (kBeyond included).
[[nodiscard]] inline bool fits(int64_t first, int64_t count, int64_t size) {
  return first >= 1 && count >= 0 && first <= size + 1 && count <= size - (first - 1);
}

}  // namespace qm::checked
