// The storage behind an owning table: n elements of a trivial type, all
// zero, taken from the system's zero-filled pages.  A large table is not
// written when it is made, so only the pages the program then touches take
// memory: the equation store is sized for the most the factors can need and
// often uses much less of it.  Large tables ask the system for its large
// pages (see advise_large_pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "runctl/large_pages.hpp"

namespace qm {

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
    swap(o);
    return *this;
  }
  ~ZeroedBuffer() { std::free(p_); }
  void swap(ZeroedBuffer& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
  }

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
