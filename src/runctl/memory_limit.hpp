// How much memory the machine can give the run, and how much the program's
// tables hold.
//
// Linux lets a large allocation succeed even when the pages behind it
// cannot be had (overcommit), and ends the process once the zero-filled
// tables are touched.  So every table (Array, CharArray of
// runctl/array7.hpp) is counted here when it is allocated, and an
// allocation that would take the tables beyond what the machine can give
// is refused before anything is allocated or touched: Array::allocate
// throws std::bad_alloc, which the allocators turn into "E-Insufficient
// memory" as for any allocation the platform refuses.
//
// What the machine can give is read once, at the first question: the
// MemAvailable and SwapFree figures of /proc/meminfo (the free memory,
// buffers and free swap of sysinfo(2) when that file has no MemAvailable),
// no more than the memory limit of the run's control group when one is set;
// of that, a sixteenth is left to the program's memory outside the tables
// and to the rest of the machine.  When nothing can be read there is no
// limit.  Single-threaded, like the program.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace qm::memory {

inline constexpr int64_t kUnknown = -1;  // machine_bytes() when nothing is known

// The bytes the machine can give the run's tables (kUnknown: no limit).
int64_t machine_bytes();
// The bytes the tables hold now.
int64_t held_bytes();
// Whether `bytes` more can be held: held + bytes <= machine_bytes().
// A negative request is taken as 0.
bool can_take(int64_t bytes);
// Counts `bytes` as held; throws std::bad_alloc (nothing counted) when they
// cannot be taken.
void take(int64_t bytes);
// Counts `bytes` as given back.
void give(int64_t bytes) noexcept;
// Bytes of n elements of `size` bytes each; INT64_MAX when the product
// overflows (a request that can never be taken).
int64_t bytes_of(int64_t n, int64_t size);

// The bytes held by one table: taken when it is made, given back when it is
// destroyed; a copy takes its own.
class Ticket {
public:
  Ticket() = default;
  explicit Ticket(int64_t bytes) : bytes_((take(bytes), bytes < 0 ? 0 : bytes)) {}
  Ticket(const Ticket& o) : Ticket(o.bytes_) {}
  Ticket(Ticket&& o) noexcept : bytes_(std::exchange(o.bytes_, 0)) {}
  Ticket& operator=(Ticket o) noexcept {
    std::swap(bytes_, o.bytes_);
    return *this;
  }
  ~Ticket() { give(bytes_); }
  int64_t bytes() const { return bytes_; }

private:
  int64_t bytes_ = 0;
};

// The readings, from the texts of the files (for tests).
//   meminfo: MemAvailable + SwapFree in bytes; kUnknown without MemAvailable.
//   cgroup_limit: the number in a memory.max / memory.limit_in_bytes file;
//   kUnknown for "max", a figure beyond 2^62 (no limit) or no number.
int64_t meminfo_bytes(std::string_view meminfo);
int64_t cgroup_limit(std::string_view text);

// A reserve of memory held from the start of the run (hold_reserve) and
// given back (release_reserve) where a refused allocation is caught, so that
// the report of the refusal and the error exit's removal of the run's
// unfinished files find memory to work with.  Holding it again while it is
// held, or releasing it when it is not, does nothing.
void hold_reserve() noexcept;
void release_reserve() noexcept;

// Tests: take the machine to give `bytes` (kUnknown: no limit); restore()
// reads the machine again at the next question.
void set_machine_bytes(int64_t bytes);
void restore_machine_bytes();

}  // namespace qm::memory
