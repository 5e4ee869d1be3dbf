// The worker threads of the factorisation (see work_threads.hpp).
#include "sparse/work_threads.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::workers {
namespace {

constexpr int kFlags = FE_ALL_EXCEPT;

int32_t processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int c = CPU_COUNT(&set);
    if (c > 0) return c;
  }
  const unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? static_cast<int32_t>(h) : 1;
}

int32_t from_environment() {
  const char* v = std::getenv("QM_THREADS");
  if (v != nullptr && *v != '\0') {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (*end == '\0' && n >= 1) return static_cast<int32_t>(std::min<long>(n, 1024));
  }
  return processors();
}

std::atomic<int32_t> g_count{0};
thread_local int32_t t_index = 0;

class Pool {
public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void run(int64_t n, int64_t grain, Body body, void* ctx, int32_t helpers) {
    std::unique_lock<std::mutex> l(m_);
    while (static_cast<int32_t>(threads_.size()) < helpers) {
      const int32_t index = static_cast<int32_t>(threads_.size());
      threads_.emplace_back([this, index] { work(index); });
    }
    body_ = body;
    ctx_ = ctx;
    n_ = n;
    grain_ = grain;
    parts_ = (n + grain - 1) / grain;
    next_.store(0, std::memory_order_relaxed);
    wanted_ = helpers;
    active_ = helpers;
    flags_ = 0;
    ++generation_;
    l.unlock();
    wake_.notify_all();
    take_parts();
    l.lock();
    done_.wait(l, [this] { return active_ == 0; });
    const int raised = flags_;
    l.unlock();
    if (raised != 0) std::feraiseexcept(raised);
  }

private:
  void take_parts() {
    for (;;) {
      const int64_t p = next_.fetch_add(1, std::memory_order_relaxed);
      if (p >= parts_) return;
      const int64_t first = p * grain_;
      body_(ctx_, first, std::min(n_, first + grain_));
    }
  }

  void work(int32_t index) {
    t_index = index + 1;
    int64_t seen = 0;
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      wake_.wait(l, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= wanted_) continue;
      l.unlock();
      std::feclearexcept(kFlags);
      take_parts();
      const int raised = std::fetestexcept(kFlags);
      l.lock();
      flags_ |= raised;
      if (--active_ == 0) done_.notify_one();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  Body body_ = nullptr;
  void* ctx_ = nullptr;
  int64_t n_ = 0, grain_ = 1, parts_ = 0;
  std::atomic<int64_t> next_{0};
  int64_t generation_ = 0;
  int32_t wanted_ = 0, active_ = 0;
  int flags_ = 0;
  bool stop_ = false;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

int32_t count() {
  int32_t c = g_count.load(std::memory_order_relaxed);
  if (c < 1) {
    c = from_environment();
    g_count.store(c, std::memory_order_relaxed);
  }
  return c;
}

int32_t index() { return t_index; }

void set_count(int32_t n) { g_count.store(n >= 1 ? n : from_environment(), std::memory_order_relaxed); }

namespace {

// The loop on at most `threads` threads.
void parallel_for_on(int32_t threads, int64_t n, int64_t grain, Body body, void* ctx) {
  if (n <= 0) return;
  if (grain < 1) grain = 1;
  const int64_t parts = (n + grain - 1) / grain;
  const int32_t helpers = static_cast<int32_t>(std::min<int64_t>(threads - 1, parts - 1));
  if (helpers <= 0) {
    body(ctx, 0, n);
    return;
  }
  pool().run(n, grain, body, ctx, helpers);
}

}  // namespace

void parallel_for(int64_t n, int64_t grain, Body body, void* ctx) { parallel_for_on(count(), n, grain, body, ctx); }

int32_t default_threads() { return count(); }

void run(int32_t threads, int32_t n, const std::function<void(int32_t)>& fn) {
  parallel_for_on(
      threads, n, 1,
      [](void* c, int64_t a, int64_t b) {
        const auto& f = *static_cast<const std::function<void(int32_t)>*>(c);
        for (int64_t t = a; t < b; ++t) f(static_cast<int32_t>(t));
      },
      const_cast<void*>(static_cast<const void*>(&fn)));
}

}  // namespace qm::workers
