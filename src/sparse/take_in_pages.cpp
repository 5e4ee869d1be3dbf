#include "sparse/take_in_pages.hpp"

#include <algorithm>
#include <atomic>

#include "runctl/large_pages.hpp"
#include "sparse/work_threads.hpp"

namespace qm::pages {
namespace {

// Cleared when the system refuses: later calls leave the pages to their
// first writes at once.
std::atomic<bool> g_can{true};

// A span's pieces: the part before the first large page boundary after its
// start, then a large page at a time (the last one cut at the span's end).
uintptr_t first_boundary(const Span& s) { return large_page_at_or_after(reinterpret_cast<uintptr_t>(s.p)); }
int64_t pieces_of(const Span& s) {
  if (s.p == nullptr || s.bytes == 0) return 0;
  const uintptr_t e = reinterpret_cast<uintptr_t>(s.p) + s.bytes, b = first_boundary(s);
  return b >= e ? 1 : 1 + static_cast<int64_t>((e - b + kLargePage - 1) / kLargePage);
}

struct Pieces {
  const Span* spans;
  int32_t n;
  int64_t first[9];  // each span's first piece, and after the last, the count
  void take(int64_t t) const {
    const int32_t i = static_cast<int32_t>(std::upper_bound(first, first + n + 1, t) - first) - 1;
    const int64_t k = t - first[i];
    const Span& s = spans[i];
    const uintptr_t p = reinterpret_cast<uintptr_t>(s.p), e = p + s.bytes, b = first_boundary(s);
    const uintptr_t from = k == 0 ? p : b + static_cast<uintptr_t>(k - 1) * kLargePage;
    const uintptr_t to = std::min(e, k == 0 ? b : from + kLargePage);
    if (to > from && !populate_pages(reinterpret_cast<void*>(from), to - from))
      g_can.store(false, std::memory_order_relaxed);
  }
};

}  // namespace

void take_in(const Span* spans, int32_t n, int32_t threads) {
  if (threads < 2 || n < 1 || n > 8 || !g_can.load(std::memory_order_relaxed)) return;
  Pieces ps{spans, n, {}};
  size_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    ps.first[i + 1] = ps.first[i] + pieces_of(spans[i]);
    if (spans[i].p != nullptr) total += spans[i].bytes;
  }
  if (total < kTakeInMin) return;
  workers::run(threads, static_cast<int32_t>(ps.first[n]), [&ps](int32_t t) { ps.take(t); });
}

}  // namespace qm::pages
