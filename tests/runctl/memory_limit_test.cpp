// The memory the machine can give: the readings of /proc/meminfo and of a
// control group's limit, and the refusal of a table that would take the
// tables beyond it, before anything of it is allocated.
#include "runctl/memory_limit.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>

#include "core_test_support.hpp"
#include "runctl/array7.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {
namespace {

using memory::kUnknown;

// A machine that gives exactly `spare` bytes beyond what the tables hold
// now; the machine is read again afterwards.
class SpareMemory {
public:
  explicit SpareMemory(int64_t spare) { memory::set_machine_bytes(memory::held_bytes() + spare); }
  ~SpareMemory() { memory::restore_machine_bytes(); }
  SpareMemory(const SpareMemory&) = delete;
  SpareMemory& operator=(const SpareMemory&) = delete;
};

TEST(MemoryLimit, ReadsMemAvailableAndSwapFree) {
  const std::string head = "MemTotal:       24680648 kB\nMemFree:         8489356 kB\n";
  struct Case {
    std::string text;
    int64_t bytes;
  };
  const Case cases[] = {
      {head + "MemAvailable:   14236024 kB\nSwapTotal: 0 kB\nSwapFree:       0 kB\n",
       int64_t{14236024} * 1024},
      {head + "MemAvailable: 1000 kB\nSwapFree: 24 kB", int64_t{1024} * 1024},  // no final LF
      {head + "MemAvailable: 1000 kB\n", int64_t{1000} * 1024},                // no swap line
      {head + "SwapFree: 24 kB\n", kUnknown},                                  // an old kernel
      {"MemAvailableX: 5 kB\nMemAvailable: 7 kB\n", int64_t{7} * 1024},        // whole key only
      {"MemAvailable: lots kB\n", kUnknown},
      {"MemAvailable: 99999999999999999999 kB\n", kUnknown},  // beyond 64 bits
      {"", kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(memory::meminfo_bytes(c.text), c.bytes) << c.text;
}

TEST(MemoryLimit, ReadsAControlGroupLimit) {
  EXPECT_EQ(memory::cgroup_limit("1073741824\n"), int64_t{1} << 30);
  EXPECT_EQ(memory::cgroup_limit("max\n"), kUnknown);                  // no limit
  EXPECT_EQ(memory::cgroup_limit("9223372036854771712\n"), kUnknown);  // no limit, older form
  EXPECT_EQ(memory::cgroup_limit(""), kUnknown);                       // no such file
}

TEST(MemoryLimit, TheRealMachineIsReadOnceAndGivesSomething) {
  memory::restore_machine_bytes();
  const int64_t m = memory::machine_bytes();
  EXPECT_TRUE(m == kUnknown || m > 0) << m;
  EXPECT_EQ(memory::machine_bytes(), m);
}

TEST(MemoryLimit, RefusesWhatTheMachineCannotGive) {
  SpareMemory spare(1000);
  const int64_t held = memory::held_bytes();
  EXPECT_TRUE(memory::can_take(1000));
  EXPECT_FALSE(memory::can_take(1001));
  EXPECT_TRUE(memory::can_take(-5));
  EXPECT_THROW(memory::take(1001), std::bad_alloc);
  EXPECT_EQ(memory::held_bytes(), held);
  memory::take(600);
  EXPECT_FALSE(memory::can_take(401));
  memory::give(600);
  EXPECT_EQ(memory::held_bytes(), held);
  EXPECT_EQ(memory::bytes_of(std::numeric_limits<int64_t>::max() / 2, 4),
            std::numeric_limits<int64_t>::max());
  EXPECT_FALSE(memory::can_take(memory::bytes_of(std::numeric_limits<int64_t>::max() / 2, 4)));
  // Nothing known of the machine: no limit.
  memory::set_machine_bytes(kUnknown);
  EXPECT_TRUE(memory::can_take(std::numeric_limits<int64_t>::max()));
}

TEST(MemoryLimit, TablesAreCountedAndRefusedBeforeTheyAreMade) {
  SpareMemory spare(1000);
  const int64_t held = memory::held_bytes();
  Array<float> a;
  EXPECT_THROW(a.allocate({Dim(251)}), std::bad_alloc);  // 1004 bytes
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(memory::held_bytes(), held);

  a.allocate({Dim(100), Dim(2)});  // 800 bytes
  EXPECT_EQ(memory::held_bytes(), held + 800);
  // A refused renewal keeps the array as it was.
  a(3, 2) = 7.0f;
  EXPECT_THROW(a.allocate({Dim(100)}), std::bad_alloc);  // 400 more while 800 held
  EXPECT_EQ(a.size(), 200);
  EXPECT_EQ(a(3, 2), 7.0f);
  // A copy takes its own bytes, a move takes them over.
  EXPECT_THROW(Array<float> c(a), std::bad_alloc);
  {
    Array<float> m(std::move(a));
    EXPECT_EQ(memory::held_bytes(), held + 800);
    a = std::move(m);
  }
  EXPECT_EQ(memory::held_bytes(), held + 800);
  a.deallocate();
  EXPECT_EQ(memory::held_bytes(), held);

  CharArray t;
  EXPECT_THROW(t.allocate(12, {Dim(84)}), std::bad_alloc);  // 1008 bytes
  EXPECT_FALSE(t.allocated());
  t.allocate(12, {Dim(83)});
  EXPECT_EQ(memory::held_bytes(), held + 996);
  EXPECT_THROW({ CharArray copy = t; }, std::bad_alloc);  // 996 more
  EXPECT_EQ(memory::held_bytes(), held + 996);
}

TEST(MemoryLimit, CopiesWithinTheMachineAreCounted) {
  SpareMemory spare(1000);
  const int64_t held = memory::held_bytes();
  Array<int32_t> a({Dim(100)});
  {
    Array<int32_t> b(a);
    EXPECT_EQ(memory::held_bytes(), held + 800);
  }
  EXPECT_EQ(memory::held_bytes(), held + 400);
}

TEST(MemoryLimit, TheMemoryReportSeesWhatTheTablesCouldBeGiven) {
  SpareMemory spare(204800 * 3);  // blocks 1 to 3 could be had, block 4 not
  coretest::Screen screen;
  ErrText err;
  float mb = -1.0f;
  KQHMEM("at the start", mb, err);
  EXPECT_FLOAT_EQ(mb, 0.6f);
  EXPECT_TRUE(err.blank());
  EXPECT_NE(screen.out.find("(Are approx   0.60Mb of allocatable memory available"),
            std::string::npos)
      << screen.out;
}

}  // namespace
}  // namespace qm
