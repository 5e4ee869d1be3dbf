// Blocks of real arrays of up to seven dimensions, as the writers and
// readers of "RL" and "RE" arrays see them.
//
// The caller's array A holds 4-byte reals with the declared extents D1 ... D7
// (trailing extents 1 for fewer dimensions), first index fastest.  A block
// is given by its first positions S1 ... S7 and its sizes N1 ... N7; on a
// file it is stored with positions 1 ... N_k.  A box is a rectangular part
// of a block on the file's scale: first and last position of each
// dimension (an empty dimension has last = first - 1).
#pragma once

#include <array>
#include <cstdint>

#include "files/checked_sizes.hpp"

namespace qm {

// Seven extents, first positions or sizes.
using Dims7 = std::array<int32_t, 7>;

namespace realblock {

struct Box {
  std::array<int32_t, 7> lo{1, 1, 1, 1, 1, 1, 1};
  std::array<int32_t, 7> hi{1, 1, 1, 1, 1, 1, 1};
};

// The number of values of sizes n (0 when any is 0 or below), and
// checked::kBeyond when the sizes (as read from a file) multiply to more
// than 64 bits hold.
inline int64_t volume(const Dims7& n) { return checked::product_or_beyond(n.data(), 7); }

// The number of values of a box, in the same way.
inline int64_t volume(const Box& b) {
  int64_t v = 1;
  for (int k = 0; k < 7; ++k)
    if (int64_t{b.hi[k]} - b.lo[k] + 1 <= 0) return 0;
  for (int k = 0; k < 7; ++k)
    if (!checked::mul(v, int64_t{b.hi[k]} - b.lo[k] + 1, v)) return checked::kBeyond;
  return v;
}

// Whether the block (first positions s, sizes n) lies inside the extents d.
inline bool inside(const Dims7& d, const Dims7& s, const Dims7& n) {
  for (int k = 0; k < 7; ++k)
    if (n[k] < 0 || s[k] < 1 || int64_t{s[k]} + n[k] - 1 > d[k]) return false;
  return true;
}

// Whether a box lies inside sizes n: 1 <= lo, hi <= n, hi >= lo - 1.
inline bool box_inside(const Box& b, const Dims7& n) {
  for (int k = 0; k < 7; ++k)
    if (b.lo[k] < 1 || b.hi[k] > n[k] || int64_t{b.hi[k]} < int64_t{b.lo[k]} - 1) return false;
  return true;
}

// The offset in A (declared extents d) of the file position p of a block
// that starts at s.  The block lies inside d and A holds volume(d) values
// (the callers check both first), so no step here leaves 64 bits.
inline int64_t offset(const Dims7& d, const Dims7& s, const std::array<int32_t, 7>& p) {
  int64_t off = 0, stride = 1;
  for (int k = 0; k < 7; ++k) {
    off += (int64_t{p[k]} + s[k] - 2) * stride;
    if (k < 6) stride *= d[k];
  }
  return off;
}

// Whether the values of a non-empty box are one contiguous stretch of A.
inline bool contiguous(const Box& b, const Dims7& d) {
  int k = 0;
  while (k < 7 && int64_t{b.hi[k]} - b.lo[k] + 1 == d[k]) ++k;
  for (int j = k + 1; j < 7; ++j)
    if (b.hi[j] != b.lo[j]) return false;
  return true;
}

// Calls f(offset in A, count) for each run of a non-empty box along its
// first dimension, the runs in column-major order of the box.
template <class F>
void runs(const Box& b, const Dims7& d, const Dims7& s, F f) {
  std::array<int32_t, 7> p = b.lo;
  const int64_t len = int64_t{b.hi[0]} - b.lo[0] + 1;
  for (;;) {
    f(offset(d, s, p), len);
    int k = 1;
    for (; k < 7; ++k) {
      if (p[k] < b.hi[k]) {
        ++p[k];
        break;
      }
      p[k] = b.lo[k];
    }
    if (k == 7) return;
  }
}

}  // namespace realblock
}  // namespace qm
