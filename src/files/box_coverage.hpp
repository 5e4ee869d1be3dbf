// Which values of an array the boxes read from a file have filled, so that
// boxes that overlap, or that leave part of the array unfilled, are found
// before the caller uses values that were never read.
//
// Positions are the array's values in column-major order, 0 ... size - 1.
// While the boxes' stretches follow one another from position 0 on (as
// every writer of this system writes them) only the next position is kept;
// the first stretch out of that order sets up one bit per position, once
// per array.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace qm {

class BoxCoverage {
 public:
  explicit BoxCoverage(int64_t size) : size_(size) {}

  // Marks the positions from ... from + len - 1, which lie inside the
  // array; false when any of them was marked before (all are marked then).
  bool mark(int64_t from, int64_t len) {
    if (len <= 0) return true;
    if (bits_.empty()) {
      if (from == next_) {
        next_ += len;
        return true;
      }
      bits_.assign(static_cast<size_t>((size_ + 63) / 64), 0);
      set(0, next_);
    }
    return set(from, len);
  }

  // The number of positions marked at least once.
  int64_t marked() const { return bits_.empty() ? next_ : counted_; }

 private:
  bool set(int64_t from, int64_t len) {
    bool fresh = true;
    const int64_t end = from + len;
    for (int64_t p = from; p < end;) {
      const int shift = static_cast<int>(p % 64);
      const int64_t n = std::min<int64_t>(64 - shift, end - p);
      const uint64_t mask = (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << shift;
      uint64_t& word = bits_[static_cast<size_t>(p / 64)];
      fresh = fresh && (word & mask) == 0;
      counted_ += std::popcount(mask & ~word);
      word |= mask;
      p += n;
    }
    return fresh;
  }

  int64_t size_ = 0;
  int64_t next_ = 0;     // positions 0 ... next_ - 1 marked, while in order
  int64_t counted_ = 0;  // positions marked, once the bits are set up
  std::vector<uint64_t> bits_;
};

}  // namespace qm
