// Copies and fills of blocks of seven-dimensional arrays.
#include "runctl/block_copies.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runctl/errors.hpp"

namespace qm {

namespace {

struct Block {
  int32_t d[7];
  int32_t s[7];
  int32_t n[7];
};

// The checks of both routines, in their order: first positions, sizes
// (at least minsize), last positions.  The code's last digit but one is
// the dimension.  False when a check failed (its code is in err).
bool check_block(const Block& b, int32_t minsize, Chr err) {
  char code[8] = "E 1 1k0";
  for (int k = 0; k < 7; ++k) {
    code[5] = static_cast<char>('1' + k);
    code[4] = '1';
    TSTLEI(1, b.s[k], CChr(code, 7), err);
    if (isfatal(err)) return false;
  }
  for (int k = 0; k < 7; ++k) {
    code[5] = static_cast<char>('1' + k);
    code[4] = '2';
    TSTLEI(minsize, b.n[k], CChr(code, 7), err);
    if (isfatal(err)) return false;
  }
  for (int k = 0; k < 7; ++k) {
    code[5] = static_cast<char>('1' + k);
    code[4] = '3';
    // The last position in 64 bits: a position beyond the 4-byte range is
    // certainly beyond the extent.
    const int64_t last = int64_t{b.s[k]} + b.n[k] - 1;
    const int32_t shown = static_cast<int32_t>(
        std::min<int64_t>(last, std::numeric_limits<int32_t>::max()));
    TSTLEI(shown, b.d[k], CChr(code, 7), err);
    if (isfatal(err)) return false;
  }
  return true;
}

// Calls f(offset) for every element of the block, i7 outermost and i1
// innermost; offsets are 0-based, from strides worked out once.
template <class F>
void visit(const Block& b, F f) {
  int64_t stride[7];
  int64_t s = 1;
  for (int k = 0; k < 7; ++k) {
    stride[k] = s;
    s *= b.d[k];
  }
  for (int k = 0; k < 7; ++k)
    if (b.n[k] <= 0) return;
  int64_t base[7];
  for (int64_t i7 = b.s[6]; i7 < int64_t{b.s[6]} + b.n[6]; ++i7) {
    base[6] = (i7 - 1) * stride[6];
    for (int64_t i6 = b.s[5]; i6 < int64_t{b.s[5]} + b.n[5]; ++i6) {
      base[5] = base[6] + (i6 - 1) * stride[5];
      for (int64_t i5 = b.s[4]; i5 < int64_t{b.s[4]} + b.n[4]; ++i5) {
        base[4] = base[5] + (i5 - 1) * stride[4];
        for (int64_t i4 = b.s[3]; i4 < int64_t{b.s[3]} + b.n[3]; ++i4) {
          base[3] = base[4] + (i4 - 1) * stride[3];
          for (int64_t i3 = b.s[2]; i3 < int64_t{b.s[2]} + b.n[2]; ++i3) {
            base[2] = base[3] + (i3 - 1) * stride[2];
            for (int64_t i2 = b.s[1]; i2 < int64_t{b.s[1]} + b.n[1]; ++i2) {
              base[1] = base[2] + (i2 - 1) * stride[1];
              const int64_t first = base[1] + (b.s[0] - 1);
              f(first, int64_t{b.n[0]});
            }
          }
        }
      }
    }
  }
}

}  // namespace

void KQEQAR(int32_t D1, int32_t D2, int32_t D3, int32_t D4, int32_t D5, int32_t D6, int32_t D7,
            const float* source, float* target, int32_t S1, int32_t S2, int32_t S3, int32_t S4,
            int32_t S5, int32_t S6, int32_t S7, int32_t N1, int32_t N2, int32_t N3, int32_t N4,
            int32_t N5, int32_t N6, int32_t N7, Chr err) {
  const Block b{{D1, D2, D3, D4, D5, D6, D7}, {S1, S2, S3, S4, S5, S6, S7}, {N1, N2, N3, N4, N5, N6, N7}};
  if (!check_block(b, 0, err)) {
    PERETM("KQEQAR", err);
    return;
  }
  visit(b, [&](int64_t first, int64_t count) {
    // A run of dimension 1 is contiguous; the bytes move unchanged, and
    // the two arrays may even be the same.
    std::memmove(target + first, source + first, static_cast<size_t>(count) * sizeof(float));
  });
}

void KQCVAR(int32_t D1, int32_t D2, int32_t D3, int32_t D4, int32_t D5, int32_t D6, int32_t D7,
            float* array, float value, int32_t S1, int32_t S2, int32_t S3, int32_t S4, int32_t S5,
            int32_t S6, int32_t S7, int32_t N1, int32_t N2, int32_t N3, int32_t N4, int32_t N5,
            int32_t N6, int32_t N7, Chr err) {
  const Block b{{D1, D2, D3, D4, D5, D6, D7}, {S1, S2, S3, S4, S5, S6, S7}, {N1, N2, N3, N4, N5, N6, N7}};
  if (!check_block(b, 1, err)) {
    PERETM("KQCVAR", err);
    return;
  }
  visit(b, [&](int64_t first, int64_t count) { std::fill_n(array + first, count, value); });
}

}  // namespace qm
