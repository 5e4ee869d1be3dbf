// The memory of large tables taken in on the worker threads at once.  The
// first write to a page of fresh memory costs a fault, and on a virtual
// machine whose host gives back the memory the guest frees it costs the
// host's fault too: a gigabyte of large pages took 3.7 s on one thread of
// the machine this was measured on and 0.7 s shared out over 15.  The
// analysis' files grow into their tables one line after the other on one
// thread; taking in their pages ahead of them, and the pages of a large
// table before one thread fills it, on all the threads, leaves that thread
// the writes alone.  Nothing in the tables changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::pages {

// Part of a table: bytes from p.
struct Span {
  void* p;
  size_t bytes;
};

// Spans smaller than this (together) are left to their first writes.
inline constexpr size_t kTakeInMin = size_t{4} << 20;

// Takes in the memory of spans[0..n) on up to `threads` threads (the
// caller's among them), a large page's worth each time; nothing on one
// thread, or for less than kTakeInMin, or where the system cannot.  Called
// between parallel loops, as a loop is.  At most eight spans.
void take_in(const Span* spans, int32_t n, int32_t threads);

inline void take_in(void* p, size_t bytes, int32_t threads) {
  const Span s{p, bytes};
  take_in(&s, 1, threads);
}

// v.assign(n, x) for a vector of large storage, with the pages of new
// storage taken in on `threads` threads first (the vector's old elements
// are given up before).
template <class V>
void assign_taken_in(V& v, size_t n, const typename V::value_type& x, int32_t threads) {
  if (threads > 1 && v.capacity() < n && n * sizeof(x) >= kTakeInMin) {
    V().swap(v);
    v.reserve(n);
    take_in(v.data(), n * sizeof(x), threads);
  }
  v.assign(n, x);
}

}  // namespace qm::pages
