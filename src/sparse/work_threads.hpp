// A few worker threads for loops whose iterations are independent (each
// writes only its own data), so that running them at once changes nothing
// but the time.  The threads are started on first use and kept for later
// loops; the caller's thread takes part.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::workers {

// The number of threads a parallel loop uses by default: the environment
// variable QM_THREADS when it holds a number from 1 to 256, else the number
// of processors.
int32_t default_threads();

// Runs fn(t) for t = 0 .. n-1 on up to `threads` threads and returns when
// every call has returned.  The calls are spread in the order of t, each
// taken by the first thread free.
void run(int32_t threads, int32_t n, const std::function<void(int32_t)>& fn);

}  // namespace qm::workers
