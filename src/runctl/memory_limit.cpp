// The memory the machine can give and the bytes the tables hold (see
// memory_limit.hpp).
#include "runctl/memory_limit.hpp"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <string>

namespace qm::memory {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t g_held = 0;
bool g_known = false;  // g_machine read (or set by a test)
int64_t g_machine = kUnknown;

// The reserve: 4 MB, touched so that its pages are the run's (the
// allocator takes a megabyte at a time from the system once its heap can
// no longer grow in place); on a machine that cannot give that at the
// start, half as much, down to 64 KB.
constexpr size_t kReserve = size_t{4} << 20;
constexpr size_t kLeastReserve = size_t{64} << 10;
void* g_reserve = nullptr;

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The leading decimal number of t after blanks; false when there is none
// or it does not fit.
bool leading_number(std::string_view t, int64_t& v) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i == t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
    const int d = t[i] - '0';
    if (v > (kMax - d) / 10) return false;
    v = v * 10 + d;
  }
  return true;
}

// The figure of the line "key: N kB" of /proc/meminfo, in bytes.
bool meminfo_field(std::string_view text, std::string_view key, int64_t& bytes) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
      continue;
    int64_t kb = 0;
    if (!leading_number(line.substr(key.size() + 1), kb) || kb > kMax / 1024) return false;
    bytes = kb * 1024;
    return true;
  }
  return false;
}

// The smallest memory limit of the run's control group (kUnknown: none):
// the group's own file named in /proc/self/cgroup, and the file at the
// root of the mount (a container's own group).
int64_t group_limit() {
  int64_t best = kUnknown;
  const auto consider = [&best](const std::string& path) {
    const int64_t v = cgroup_limit(slurp(path));
    if (v != kUnknown && (best == kUnknown || v < best)) best = v;
  };
  std::istringstream groups(slurp("/proc/self/cgroup"));
  for (std::string line; std::getline(groups, line);) {
    if (line.rfind("0::", 0) == 0) {
      consider("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
    } else if (const size_t p = line.find(":memory:"); p != std::string::npos) {
      consider("/sys/fs/cgroup/memory" + line.substr(p + 8) + "/memory.limit_in_bytes");
    }
  }
  consider("/sys/fs/cgroup/memory.max");
  consider("/sys/fs/cgroup/memory/memory.limit_in_bytes");
  return best;
}

int64_t read_machine() {
  int64_t avail = meminfo_bytes(slurp("/proc/meminfo"));
  if (avail == kUnknown) {
    struct sysinfo si {};
    if (::sysinfo(&si) == 0) {
      const long double b = (static_cast<long double>(si.freeram) + si.bufferram + si.freeswap) *
                            (si.mem_unit == 0 ? 1 : si.mem_unit);
      avail = b >= static_cast<long double>(kMax) ? kMax : static_cast<int64_t>(b);
    }
  }
  const int64_t group = group_limit();
  if (group != kUnknown && (avail == kUnknown || group < avail)) avail = group;
  // A sixteenth is left to the program's memory outside the tables (stack,
  // file buffers, work vectors) and to the rest of the machine.
  return avail == kUnknown ? kUnknown : avail - avail / 16;
}

}  // namespace

int64_t meminfo_bytes(std::string_view meminfo) {
  int64_t avail = 0, swap = 0;
  if (!meminfo_field(meminfo, "MemAvailable", avail)) return kUnknown;
  if (!meminfo_field(meminfo, "SwapFree", swap)) swap = 0;
  return swap > kMax - avail ? kMax : avail + swap;
}

int64_t cgroup_limit(std::string_view text) {
  int64_t v = 0;
  if (!leading_number(text, v) || v > (int64_t{1} << 62)) return kUnknown;
  return v;
}

int64_t machine_bytes() {
  if (!g_known) {
    g_machine = read_machine();
    g_known = true;
  }
  return g_machine;
}

int64_t held_bytes() { return g_held; }

bool can_take(int64_t bytes) {
  if (bytes <= 0) return true;
  const int64_t m = machine_bytes();
  if (m == kUnknown) return true;
  return g_held <= m && bytes <= m - g_held;
}

void take(int64_t bytes) {
  if (bytes <= 0) return;
  if (!can_take(bytes) || bytes > kMax - g_held) throw std::bad_alloc();
  g_held += bytes;
}

void give(int64_t bytes) noexcept {
  if (bytes > 0) g_held = bytes > g_held ? 0 : g_held - bytes;
}

int64_t bytes_of(int64_t n, int64_t size) {
  if (n <= 0 || size <= 0) return 0;
  return n > kMax / size ? kMax : n * size;
}

void set_machine_bytes(int64_t bytes) {
  g_machine = bytes < 0 ? kUnknown : bytes;
  g_known = true;
}

void hold_reserve() noexcept {
  if (g_reserve != nullptr) return;
  for (size_t n = kReserve; n >= kLeastReserve; n /= 2) {
    g_reserve = std::malloc(n);
    if (g_reserve == nullptr) continue;
    std::memset(g_reserve, 1, n);
    return;
  }
}

void release_reserve() noexcept {
  std::free(g_reserve);
  g_reserve = nullptr;
}

void restore_machine_bytes() {
  g_known = false;
  g_machine = kUnknown;
}

}  // namespace qm::memory
