// The worker threads of the factorisation (see work_threads.hpp).
#include "sparse/work_threads.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <string>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "runctl/words.hpp"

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

// Whether the count was given (QM_THREADS, set_count): then every loop
// uses it as it is.
std::atomic<bool> g_given{false};

// The most threads the program starts, whatever QM_THREADS says.
constexpr long kMostThreads = 1024;

// QM_THREADS as a whole number from 1 up (cut to kMostThreads), else 0;
// cut: it was more (or more than a long holds).
long threads_setting(const char* v, bool* cut = nullptr) {
  if (v == nullptr || *v == '\0') return 0;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(v, &end, 10);  // (blanks before it skipped)
  if (end == v) return 0;
  while (std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;  // (and after it: a line end too)
  if (*end != '\0' || n < 1) return 0;
  if (cut != nullptr) *cut = errno == ERANGE || n > kMostThreads;
  return std::min(n, kMostThreads);
}

int32_t from_environment() {
  if (const long n = threads_setting(std::getenv("QM_THREADS")); n >= 1) {
    g_given.store(true, std::memory_order_relaxed);
    return static_cast<int32_t>(n);
  }
  g_given.store(false, std::memory_order_relaxed);
  return processors();
}

// The threads that can run now on the whole machine, ours among them: the
// fourth field of /proc/loadavg ("runnable/total"), or -1.  Read into a
// buffer of its own (no allocation).
int32_t runnable_now() {
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buf[128];
  const ssize_t got = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (got <= 0) return -1;
  buf[got] = '\0';
  const char* p = buf;
  for (int field = 0; field < 3; ++field) {
    while (*p != '\0' && *p != ' ') ++p;
    while (*p == ' ') ++p;
  }
  char* end = nullptr;
  const long n = std::strtol(p, &end, 10);
  return end != p && *end == '/' && n >= 0 ? static_cast<int32_t>(std::min<long>(n, 1 << 20)) : -1;
}

std::atomic<int32_t> g_count{0};
thread_local int32_t t_index = 0;

// Each worker has a word of its own, on a cache line of its own: the
// number of the loop it is to take part in.  Between loops a worker looks
// at its word for a while (the analysis starts its loops a few
// microseconds to a millisecond apart, and waking a sleeping thread costs
// the thread that wakes it more than that on a virtual machine), then
// marks itself asleep and waits on the word itself.  The thread starting a
// loop writes each word and wakes only the workers marked asleep, one by
// one, without a lock that the woken would then queue for.  The loop's
// fields are written before the words and stay as they are until every
// worker asked has finished, so a worker reads them without a lock.
class Pool {
public:
  ~Pool() {
    stop_.store(true, std::memory_order_seq_cst);
    for (Slot& s : slots_) {
      s.loop.fetch_add(1, std::memory_order_seq_cst);
      s.loop.notify_one();
    }
    for (std::thread& t : threads_) t.join();
  }

  // The threads of the pool taking processor time between loops: the
  // caller's and the workers not asleep (looking for the next loop).
  int32_t ours_running() const {
    int32_t n = 1;
    for (const Slot& s : slots_) n += s.asleep.load(std::memory_order_relaxed) == 0 ? 1 : 0;
    return n;
  }

  // count() or, when fewer, the machine's processors that other threads of
  // the machine leave free (a run held to some processors keeps them while
  // others are busy elsewhere), at least 1; looked at every tenth of a
  // second.
  int32_t usable(int32_t most) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_look_ || usable_ > most) {
      next_look_ = now + std::chrono::milliseconds(100);
      const int32_t all = runnable_now();
      const int32_t others = all < 0 ? 0 : std::max(0, all - ours_running());
      const long online = sysconf(_SC_NPROCESSORS_ONLN);
      const int32_t machine = online > 0 ? static_cast<int32_t>(std::min<long>(online, 1 << 20)) : processors();
      usable_ = std::clamp(std::min(processors(), machine - others), 1, most);
    }
    return std::min(usable_, most);
  }

  void run(int64_t n, int64_t grain, Body body, void* ctx, int32_t helpers) {
    while (static_cast<int32_t>(threads_.size()) < helpers) {
      const int32_t index = static_cast<int32_t>(threads_.size());
      Slot* const slot = &slots_.emplace_back();
      try {
        threads_.emplace_back([this, index, slot] { work(index, *slot); });
      } catch (const std::system_error&) {
        // The system gives no more threads (a process or memory limit): the
        // loop runs on those there are, with the same results, since each
        // part is the same work whichever thread takes it.
        slots_.pop_back();
        break;
      }
    }
    helpers = std::min(helpers, static_cast<int32_t>(threads_.size()));
    body_ = body;
    ctx_ = ctx;
    n_ = n;
    grain_ = grain;
    parts_ = (n + grain - 1) / grain;
    next_.store(0, std::memory_order_relaxed);
    flags_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    active_.store(helpers, std::memory_order_relaxed);
    if (++loop_ == 0) ++loop_;  // (a new worker's word starts at 0)
    // (Word then mark, against the worker's mark then word: with both in
    // one order, a worker that this thread sees awake sees the new word.)
    for (int32_t i = 0; i < helpers; ++i) {
      Slot& s = slots_[static_cast<size_t>(i)];
      s.loop.store(loop_, std::memory_order_seq_cst);
      if (s.asleep.load(std::memory_order_seq_cst) != 0) s.loop.notify_one();
    }
    take_parts();
    for (Backoff b(4096); active_.load(std::memory_order_acquire) != 0; b.wait()) {
    }
    const int raised = flags_.load(std::memory_order_relaxed);
    if (raised != 0) std::feraiseexcept(raised);
    if (failure_ != nullptr) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

private:
  // (32-bit words, which the system waits on directly; a loop's number
  // is only compared with the last one seen, so its wrapping is harmless)
  struct alignas(64) Slot {
    std::atomic<uint32_t> loop{0};
    std::atomic<uint32_t> asleep{0};
  };

  // An exception out of a part (memory the system refuses to a working
  // table, say) ends the loop: the parts not yet taken are left, and the
  // first such exception is thrown again on the calling thread once every
  // worker has finished, where the program's own handling of it is.
  void take_parts() {
    for (;;) {
      const int64_t p = next_.fetch_add(1, std::memory_order_relaxed);
      if (p >= parts_) return;
      const int64_t first = p * grain_;
      try {
        body_(ctx_, first, std::min(n_, first + grain_));
      } catch (...) {
        next_.store(parts_, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> hold(failure_lock_);
        if (failure_ == nullptr) failure_ = std::current_exception();
        return;
      }
    }
  }

  // Looks at the worker's word for a while, then sleeps until it changes;
  // sets `seen` to the new loop's number and returns false to stop.
  bool next_loop(Slot& my, uint32_t& seen) {
    const auto until = std::chrono::steady_clock::now() + spin_;
    uint32_t v = seen;
    for (int32_t spins = 1; (v = my.loop.load(std::memory_order_acquire)) == seen; ++spins) {
      spin_pause();
      if (spins % 64 != 0 || std::chrono::steady_clock::now() < until) continue;
      my.asleep.store(1, std::memory_order_seq_cst);
      while ((v = my.loop.load(std::memory_order_seq_cst)) == seen) my.loop.wait(v, std::memory_order_seq_cst);
      my.asleep.store(0, std::memory_order_relaxed);
      break;
    }
    seen = v;
    return !stop_.load(std::memory_order_relaxed);
  }

  void work(int32_t index, Slot& my) {
    t_index = index + 1;
    // The signals that ask the run to stop, and the alarm that limits a
    // wait on the terminal after them, go to the main thread, whose blocked
    // write to the terminal they interrupt.
    sigset_t stop;
    sigemptyset(&stop);
    for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU, SIGALRM}) sigaddset(&stop, signo);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    uint32_t seen = 0;
    while (next_loop(my, seen)) {
      std::feclearexcept(kFlags);
      take_parts();
      flags_.fetch_or(std::fetestexcept(kFlags), std::memory_order_relaxed);
      active_.fetch_sub(1, std::memory_order_acq_rel);
    }
  }

  // How long a worker looks for the next loop before it sleeps: a
  // millisecond while every thread has a processor of its own, a tenth of
  // that when they share them (a looking worker would then take time from
  // the thread doing the work between loops).
  const std::chrono::microseconds spin_{count() <= processors() ? 1000 : 100};
  std::chrono::steady_clock::time_point next_look_{};
  int32_t usable_ = 1;
  std::vector<std::thread> threads_;
  std::deque<Slot> slots_;  // a worker's stays where it is as more are added
  Body body_ = nullptr;
  void* ctx_ = nullptr;
  int64_t n_ = 0, grain_ = 1, parts_ = 0;
  std::atomic<int64_t> next_{0};
  uint32_t loop_ = 0;
  std::atomic<int32_t> active_{0};
  std::atomic<int> flags_{0};
  std::mutex failure_lock_;
  std::exception_ptr failure_;  // the loop's first exception, if any
  std::atomic<bool> stop_{false};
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

int32_t usable() {
  const int32_t most = count();
  if (most == 1 || g_given.load(std::memory_order_relaxed)) return most;
  return pool().usable(most);
}

std::string threads_setting_note() {
  const char* v = std::getenv("QM_THREADS");
  if (v == nullptr || *v == '\0') return "";
  // (A long value shown in part, never cut inside a character of several
  // bytes.)
  std::string shown(v);
  if (shown.size() > 40) {
    size_t cut = 40;
    while (cut > 0 && inside_character(shown, cut)) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  shown = shown_as_text(shown);  // (a control character shown as "?")
  bool cut = false;
  if (threads_setting(v, &cut) == 0) {
    return "(QM_THREADS = \"" + shown +
           "\" is not a whole number from 1 up: the number of threads is chosen as without it.)";
  }
  if (cut) {
    return "(QM_THREADS = " + shown + ": the program starts at most " + std::to_string(kMostThreads) +
           " threads.)";
  }
  return "";
}

int32_t index() { return t_index; }

void set_count(int32_t n) {
  if (n >= 1) {
    g_given.store(true, std::memory_order_relaxed);
    g_count.store(n, std::memory_order_relaxed);
  } else {
    g_count.store(from_environment(), std::memory_order_relaxed);
  }
}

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

void parallel_for(int64_t n, int64_t grain, Body body, void* ctx) { parallel_for_on(usable(), n, grain, body, ctx); }

int32_t default_threads() { return usable(); }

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
