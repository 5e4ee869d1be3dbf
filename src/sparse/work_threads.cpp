// Worker threads for independent iterations (see the header).
#include "sparse/work_threads.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::workers {

namespace {

// One loop handed to the pool: the calls are taken by index.
struct Job {
  const std::function<void(int32_t)>* fn = nullptr;
  int32_t n = 0;
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> left{0};  // helper threads still working on it
};

class Pool {
public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lk(mu_);
      quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  void run(int32_t threads, int32_t n, const std::function<void(int32_t)>& fn) {
    const int32_t helpers = std::min(threads, n) - 1;
    if (helpers <= 0) {
      for (int32_t t = 0; t < n; ++t) fn(t);
      return;
    }
    std::lock_guard<std::mutex> one(running_);  // one loop at a time
    while (static_cast<int32_t>(threads_.size()) < helpers) {
      const int32_t id = static_cast<int32_t>(threads_.size());
      threads_.emplace_back([this, id] { work(id); });
    }
    Job job;
    job.fn = &fn;
    job.n = n;
    job.left.store(helpers);
    {
      std::lock_guard<std::mutex> lk(mu_);
      job_ = &job;
      active_ = helpers;
      ++generation_;
    }
    wake_.notify_all();
    take(job);
    std::unique_lock<std::mutex> lk(mu_);
    done_.wait(lk, [&] { return job.left.load() == 0; });
    job_ = nullptr;
  }

private:
  static void take(Job& job) {
    for (int32_t t = job.next.fetch_add(1); t < job.n; t = job.next.fetch_add(1)) (*job.fn)(t);
  }

  void finish(Job& job) {
    if (job.left.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lk(mu_);
      done_.notify_all();
    }
  }

  void work(int32_t id) {
    uint64_t seen = 0;
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lk(mu_);
        wake_.wait(lk, [&] { return quit_ || (generation_ != seen && id < active_); });
        if (quit_) return;
        seen = generation_;
        job = job_;
      }
      take(*job);
      finish(*job);
    }
  }

  std::mutex running_;
  std::mutex mu_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  Job* job_ = nullptr;
  int32_t active_ = 0;
  uint64_t generation_ = 0;
  bool quit_ = false;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

int32_t default_threads() {
  static const int32_t n = [] {
    if (const char* e = std::getenv("QM_THREADS")) {
      char* end = nullptr;
      const long v = std::strtol(e, &end, 10);
      if (end != e && *end == '\0' && v >= 1 && v <= 256) return static_cast<int32_t>(v);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int32_t>(std::min(hw, 256u));
  }();
  return n;
}

void run(int32_t threads, int32_t n, const std::function<void(int32_t)>& fn) {
  if (n <= 0) return;
  pool().run(threads, n, fn);
}

}  // namespace qm::workers
