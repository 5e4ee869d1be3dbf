// The storage behind an owning table: n elements of a trivial type, all
// zero, taken from the system's zero-filled pages.  A large table is not
// written when it is made, so only the pages the program then touches take
// memory: the equation store is sized for the most the factors can need and
// often uses much less of it.  Large tables ask the system for its large
// pages (see advise_large_pages).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace qm {

// Asks the system to back the untouched storage p[0..bytes) with its large
// (2 MB) pages where it can, when it is large enough to hold some: the
// analysis and the factorisation reach their files' slots at random, and
// with 4 KB pages nearly every such access misses the processor's address
// translation cache.  Advice only: nothing changes in what the storage
// holds, and a refusal is ignored.  A large page takes memory as a whole
// once any of it is touched, which for storage used from its ends on costs
// at most a large page at each frontier.
inline void advise_large_pages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  if (p == nullptr || bytes < 2 * kLarge) return;
  const uintptr_t b = (reinterpret_cast<uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kLarge - 1);
  if (e > b) (void)madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

template <class T>
class ZeroedBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                "a zeroed buffer holds plain values");

public:
  ZeroedBuffer() = default;
  // n zero elements; std::bad_alloc when the system cannot give them.
  explicit ZeroedBuffer(size_t n) : n_(n) {
    if (n == 0) return;
    p_ = static_cast<T*>(std::calloc(n, sizeof(T)));
    if (p_ == nullptr) throw std::bad_alloc();
    advise_large_pages(p_, n * sizeof(T));
  }
  ZeroedBuffer(const ZeroedBuffer& o) : n_(o.n_) {
    if (n_ == 0) return;
    p_ = static_cast<T*>(std::malloc(n_ * sizeof(T)));
    if (p_ == nullptr) throw std::bad_alloc();
    advise_large_pages(p_, n_ * sizeof(T));
    std::memcpy(static_cast<void*>(p_), o.p_, n_ * sizeof(T));
  }
  ZeroedBuffer(ZeroedBuffer&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  ZeroedBuffer& operator=(ZeroedBuffer o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~ZeroedBuffer() { std::free(p_); }

  T* data() { return p_; }
  const T* data() const { return p_; }
  size_t size() const { return n_; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }

private:
  T* p_ = nullptr;
  size_t n_ = 0;
};

}  // namespace qm
