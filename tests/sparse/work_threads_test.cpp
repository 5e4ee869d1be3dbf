// The worker threads: every iteration of every loop runs exactly once and
// the loop returns only when all have, for loops in quick succession (the
// workers still looking for the next one), after a pause long enough for
// them to sleep, with more threads asked for than the count, and with the
// thread count changing between loops; floating-point flags raised on a
// worker reach the calling thread, and so does an exception; the index
// of a thread is within range.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "sparse/work_threads.hpp"

namespace {

using namespace qm;

// Runs a loop of n iterations in parts of `grain` that counts each
// iteration it runs; true when each ran once and every index was in range.
bool each_once(int64_t n, int64_t grain) {
  std::vector<std::atomic<int32_t>> runs(static_cast<size_t>(n));
  std::atomic<bool> index_ok{true};
  const int32_t threads = workers::count();
  auto body = [&](int64_t first, int64_t last) {
    const int32_t t = workers::index();
    if (t < 0 || t >= std::max(threads, 1)) index_ok = false;
    for (int64_t i = first; i < last; ++i) runs[static_cast<size_t>(i)].fetch_add(1);
  };
  workers::parallel_for(n, grain, body);
  for (const auto& r : runs)
    if (r.load() != 1) return false;
  return index_ok.load();
}

TEST(WorkThreads, EveryIterationRunsOnceWhateverTheTiming) {
  const int32_t before = workers::count();
  struct Case {
    const char* name;
    int32_t threads;
    int32_t loops;
    int64_t n, grain;
    int32_t pause_us;  // between loops: long enough for the workers to sleep
  };
  const Case cases[] = {
      {"many small loops in quick succession", 4, 2000, 37, 1, 0},
      {"one part only (the caller alone)", 4, 50, 10, 100, 0},
      {"more parts than threads", 3, 200, 1000, 7, 0},
      {"loops after the workers slept", 4, 5, 64, 1, 5000},
      // (about when a worker stops looking and marks itself asleep, so that
      // some loops start while a worker is on its way to sleep)
      {"loops as the workers go to sleep", 4, 300, 64, 1, 1000},
      {"many threads", 16, 100, 500, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workers::set_count(c.threads);
    for (int32_t l = 0; l < c.loops; ++l) {
      ASSERT_TRUE(each_once(c.n, c.grain)) << "loop " << l;
      if (c.pause_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(c.pause_us + 37 * (l % 7) - 111));
    }
  }
  // The count changing from loop to loop: workers asked for one loop and
  // not the next must not take part in it twice or late.
  for (int32_t l = 0; l < 500; ++l) {
    workers::set_count(1 + l % 6);
    ASSERT_TRUE(each_once(40 + l % 13, 1)) << "loop " << l;
  }
  workers::set_count(before);
}

TEST(WorkThreads, RunCallsEachOnceOnMoreThreadsThanTheCount) {
  const int32_t before = workers::count();
  workers::set_count(2);
  for (int32_t round = 0; round < 200; ++round) {
    std::vector<std::atomic<int32_t>> calls(9);
    workers::run(8, 9, [&](int32_t t) { calls[static_cast<size_t>(t)].fetch_add(1); });
    for (const auto& c : calls) ASSERT_EQ(c.load(), 1) << "round " << round;
  }
  workers::set_count(before);
}

// Without a count given, a loop uses no more threads than other work on
// the machine leaves processors for: with a busy thread of other work on
// every processor it runs on the caller's alone.  A count given (QM_THREADS
// or set_count) is used as it is, busy machine or not.
TEST(WorkThreads, OtherWorkOnEveryProcessorLeavesTheLoopsOneThread) {
  if (std::getenv("QM_THREADS") != nullptr) GTEST_SKIP() << "QM_THREADS gives the count";
  const int32_t before = workers::count();
  workers::set_count(0);  // as at start: the processors, not given
  const int32_t most = workers::count();
  if (most < 2) GTEST_SKIP() << "one processor";
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int32_t i = 0; i < most; ++i)
    busy.emplace_back([&stop] {
      while (!stop.load(std::memory_order_relaxed)) workers::spin_pause();
    });
  // (The machine is looked at every tenth of a second.)
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(workers::usable(), 1);
  EXPECT_EQ(workers::default_threads(), 1);
  EXPECT_TRUE(each_once(500, 3));
  workers::set_count(3);
  EXPECT_EQ(workers::usable(), 3);
  stop.store(true);
  for (std::thread& t : busy) t.join();
  workers::set_count(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const int32_t free_now = workers::usable();
  EXPECT_GE(free_now, 1);
  EXPECT_LE(free_now, most);
  workers::set_count(before);
}

TEST(WorkThreads, FlagsRaisedOnAWorkerReachTheCaller) {
  const int32_t before = workers::count();
  workers::set_count(4);
  for (int32_t round = 0; round < 50; ++round) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile float zero = 0.0f;
    // Only the last part divides by zero; it may run on any thread.
    auto body = [&](int64_t first, int64_t) {
      if (first == 63) {
        volatile float q = 1.0f / zero;
        (void)q;
      }
    };
    workers::parallel_for(64, 1, body);
    ASSERT_NE(std::fetestexcept(FE_DIVBYZERO), 0) << "round " << round;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  workers::set_count(before);
}

// Memory refused inside a loop's part, on whichever thread runs it: the
// loop ends and the exception reaches the caller (where the program ends
// the run with its insufficient-memory message) instead of terminating the
// program from a worker; the pool then runs the next loop whole.
TEST(WorkThreads, AnExceptionInAPartReachesTheCaller) {
  const int32_t before = workers::count();
  workers::set_count(4);
  for (int32_t round = 0; round < 50; ++round) {
    const int64_t throwing = round % 64;  // first, last and parts between
    std::atomic<int32_t> started{0};
    auto body = [&](int64_t first, int64_t) {
      started.fetch_add(1);
      if (first == throwing) throw std::bad_alloc();
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    EXPECT_THROW(workers::parallel_for(64, 1, body), std::bad_alloc) << "round " << round;
    ASSERT_GE(started.load(), 1);
    ASSERT_TRUE(each_once(64, 1)) << "round " << round;
  }
  workers::set_count(before);
}

}  // namespace

// When the system gives no more threads (here a process whose address
// space leaves room for few thread stacks), a loop asked for on many runs
// on those there are: every iteration once, and no abort.  The limit is
// set in a fresh run of this test program (started anew, so that no worker
// of an earlier test exists in it), which runs this test alone.  (Not
// under the sanitizers, which reserve more address space than such a limit
// leaves.)
TEST(WorkThreads, ALoopRunsOnTheThreadsTheSystemGives) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "address-space limits and sanitizers do not go together";
#else
  if (std::getenv("QM_TEST_FEW_THREADS") != nullptr) {
    // What the process maps now, and room for about three 8 MB stacks.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    ASSERT_GT(pages, 0);
    rlimit r{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &r), 0);
    r.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (28u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &r), 0);
    std::vector<std::atomic<int32_t>> calls(200);
    workers::run(64, 200, [&](int32_t t) { calls[static_cast<size_t>(t)].fetch_add(1); });
    for (const auto& c : calls) EXPECT_EQ(c.load(), 1);
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("QM_TEST_FEW_THREADS", "1", 1);
    const char* const args[] = {"/proc/self/exe", "--gtest_filter=WorkThreads.ALoopRunsOnTheThreadsTheSystemGives",
                                nullptr};
    execv(args[0], const_cast<char* const*>(args));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the run ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}
