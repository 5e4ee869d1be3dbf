// Storage that asks the system for its large (2 MB) pages.  The analysis and
// the factorisation reach the slots of their large tables at random, and
// with the system's 4 KB pages nearly every such access misses the
// processor's address translation cache; the system here gives large pages
// only to storage that asks for them.  Advice only: nothing changes in what
// the storage holds, and a refusal is ignored.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace qm {

// Large pages come in this size, and storage of at least twice as much asks
// for them.
inline constexpr size_t kLargePage = size_t{2} << 20;

// The first large page boundary at or after address a.
inline uintptr_t large_page_at_or_after(uintptr_t a) { return (a + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1); }

// Asks the system to back the untouched storage p[0..bytes) with its large
// pages where it can, when it is large enough to hold some.  A large page
// takes memory as a whole once any of it is touched, which for storage used
// from its ends on costs at most a large page at each frontier.
inline void advise_large_pages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (p == nullptr || bytes < 2 * kLargePage) return;
  const uintptr_t b = large_page_at_or_after(reinterpret_cast<uintptr_t>(p));
  const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(uintptr_t{kLargePage} - 1);
  if (e > b) (void)madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

// Asks the system to give the storage p[0..bytes) its memory now, as its
// first writes would, without writing anything (the pages partly outside
// it keep what they hold).  False when the system cannot: without such a
// request, or without the memory; the first writes then take it as before.
inline bool populate_pages(void* p, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (p == nullptr || bytes == 0) return true;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t b = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  const uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes + page - 1) & ~(page - 1);
  return madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_WRITE) == 0;
#else
  (void)p;
  (void)bytes;
  return false;
#endif
}

// An allocator for std::vector whose large blocks start on a large page
// and ask for large pages before the vector writes them; small blocks are
// ordinary ones.
template <class T>
struct LargePages {
  using value_type = T;
  LargePages() = default;
  template <class U>
  LargePages(const LargePages<U>&) noexcept {}

  static bool large(size_t n) { return n * sizeof(T) >= 2 * kLargePage; }
  T* allocate(size_t n) {
    if (!large(n)) return std::allocator<T>().allocate(n);
    void* p = ::operator new(n * sizeof(T), std::align_val_t{kLargePage});
    advise_large_pages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (!large(n)) {
      std::allocator<T>().deallocate(p, n);
      return;
    }
    ::operator delete(p, std::align_val_t{kLargePage});
  }
  template <class U>
  bool operator==(const LargePages<U>&) const noexcept {
    return true;
  }
};

// A vector of a large table reached at random.
template <class T>
using large_vector = std::vector<T, LargePages<T>>;

}  // namespace qm
