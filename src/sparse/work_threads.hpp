// Worker threads for the loops of the factorisation whose iterations are
// independent: each iteration writes only its own part of the arrays and
// does its arithmetic in a fixed order, so the results are the same bits
// whatever the number of threads and however the parts are shared out.
//
// The number of threads is the environment variable QM_THREADS when it is
// a whole number from 1 up, else the number of processors the process may
// run on.  Without QM_THREADS the loops use no more of them than other work
// on the machine leaves free (looked at every tenth of a second): a thread
// that must wait for a processor holds up every loop it takes part in, so
// that on a busy machine (another simulation, a build) all the threads
// would be several times slower than one.  The results are the same bits
// at any number of threads.  The workers are started at the first parallel loop; after a loop
// each looks for the next one for a millisecond (loops of the analysis
// follow each other closely; a tenth of that when there are more threads
// than processors) and then waits without using processor time.
// Floating-point flags that an iteration raises on a worker are raised on
// the calling thread when the loop returns, so that the program's
// arithmetic checks see them as if the loop had run on one thread.
// An exception thrown by an iteration ends the loop (parts not yet begun
// are not run) and is thrown again on the calling thread once every thread
// has left the loop, as if the loop had run there alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace qm::workers {

// The processor's short pause in a loop that waits for another thread.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waiting for another thread, look after look: the short pause for the
// first `spins` looks, then the processor is given up at each, so that a
// waiting thread does not take it from the one it waits for when the
// machine has other work too.
class Backoff {
public:
  explicit Backoff(int32_t spins) : left_(spins) {}
  void wait() {
    if (left_ > 0) {
      --left_;
      spin_pause();
    } else {
      std::this_thread::yield();
    }
  }

private:
  int32_t left_;
};

// The threads a parallel loop may use (the caller's included), at least 1:
// the most it uses, for tables of one part per thread.
int32_t count();

// The threads a loop started now uses: count(), or fewer without QM_THREADS
// when other work takes processors.
int32_t usable();

// For tests and benchmarks: use n threads from now on (n < 1: as at start).
void set_count(int32_t n);

// The index of the calling thread within a parallel loop: 0 for the thread
// that started the loop, 1 .. count()-1 for the workers (for scratch
// storage of one's own).
int32_t index();

// A loop body: runs iterations [first, last) of a loop with context ctx.
using Body = void (*)(void* ctx, int64_t first, int64_t last);

// Runs body over [0, n) in parts of `grain` iterations (the last part may be
// shorter), on up to count() threads, the caller's among them; returns when
// every part is done.  Parts are taken in any order by any thread.  Loops
// are not nested: a body never starts a parallel loop of its own.
void parallel_for(int64_t n, int64_t grain, Body body, void* ctx);

// The same with a callable f(first, last), without allocating.
template <class F>
void parallel_for(int64_t n, int64_t grain, F& f) {
  parallel_for(
      n, grain, [](void* c, int64_t a, int64_t b) { (*static_cast<F*>(c))(a, b); },
      static_cast<void*>(&f));
}

// What a modeller should be told of QM_THREADS: "" when it is not set or
// is used as it stands; else a line saying what is done instead (a value
// that is not a whole number from 1 up is not used; one past the most the
// program starts is cut to it).
std::string threads_setting_note();

// The number of threads the pivot analysis uses unless told otherwise:
// usable() when it starts.
int32_t default_threads();

// Runs fn(t) for t = 0 .. n-1 on up to `threads` threads (the caller's
// among them, whatever count() says) and returns when every call has
// returned.  The calls are taken in the order of t, each by the first
// thread free.
void run(int32_t threads, int32_t n, const std::function<void(int32_t)>& fn);

}  // namespace qm::workers
