// The global allocation functions that refuse a chosen allocation (see
// refusing_allocator.hpp).
#include "refusing_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qm::refusing {
namespace {

// Constant-initialised, so the count is ready even when another file's static initialiser
// allocates before main.
std::atomic<int64_t> g_count{0};
std::atomic<int64_t> g_refused_at{0};  // 0: not armed
std::atomic<bool> g_all{false};

void* take(std::size_t n) {
  // fetch_add gives the value before the addition, so the first allocation is number 1; a refused
  // one uses up its number too.
  const int64_t at = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
  const int64_t refused = g_refused_at.load(std::memory_order_relaxed);
  // With 10 allocations counted, refuse(3, false) sets the mark to 13: 11 and 12 succeed, 13
  // throws, 14 succeeds again. With all, 14 throws as well.
  if (refused > 0 && (at == refused || (at > refused && g_all.load(std::memory_order_relaxed))))
    throw std::bad_alloc();
  // malloc(0) may return null, which the next line would take for a failure.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void refuse(int64_t n, bool all) {
  g_all.store(all);
  g_refused_at.store(g_count.load() + n);
}

void disarm() { g_refused_at.store(0); }

int64_t allocations() { return g_count.load(); }

}  // namespace qm::refusing

void* operator new(std::size_t n) { return qm::refusing::take(n); }
void* operator new[](std::size_t n) { return qm::refusing::take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
