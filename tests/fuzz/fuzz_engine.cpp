// The mutations and the fork-per-input runner of the fuzzer.
#include "fuzz_engine.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runctl/platform.hpp"

namespace qm::fuzz {

namespace {

// Numbers that sizes, counts and positions read from files are tried with:
// edges of 4-byte integers, sizes whose products wrap, small counts.
const int32_t kInteresting[] = {0,          1,          -1,         2,          3,          7,
                                8,          12,         60,         255,        256,        1024,
                                1025,       4096,       30000,      65535,      65536,      1 << 20,
                                1 << 30,    INT32_MAX,  INT32_MIN,  INT32_MAX - 1, -2,      2147418113,
                                1718039348, 46341,      -65536,     100000000};

// Draws 15 times in 100 from the whole 32-bit range and otherwise from the table, so that values
// outside the table are tried too.
int32_t interesting(Rng& r) {
  if (r.chance(15)) return static_cast<int32_t>(r.next());
  return kInteresting[r.below(sizeof kInteresting / sizeof kInteresting[0])];
}

// Reads four bytes, lowest first; the caller must see that at + 4 is within b. The cast to
// unsigned char matters where char is signed: a byte 0xFF would otherwise widen to 0xFFFFFFFF and
// set the higher bits too.
uint32_t le32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// Overwrites four bytes that must exist already; b never grows here. The shift is done on the
// unsigned value, so a negative v gives its two's complement bytes.
void put32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// A length field of the marked layout (see files/record_layout).
Bytes marked_field(uint64_t v, bool reverse) {
  // n is the number of bytes after the first, and the low two bits of the field hold it. The value
  // 100 gives n = 1 and w = 401 (0x191), so the bytes are 91 01, or 01 91 when reversed. Four
  // bytes hold values below 2^30.
  const int n = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
  const uint64_t w = 4 * v + static_cast<uint64_t>(n);
  Bytes s;
  for (int i = 0; i <= n; ++i) s += static_cast<char>((w >> (8 * i)) & 0xFF);
  if (reverse) s = Bytes(s.rbegin(), s.rend());
  return s;
}

// Changes inside one record or line.
void mutate_piece(Bytes& p, const std::vector<Bytes>& pool, Rng& r, bool text) {
  // Text draws from the first six cases only. For records the integer change has two of the eight
  // numbers, so it comes up twice as often as each other change.
  switch (r.below(text ? 6 : 8)) {
    case 0:  // a byte changed
      if (!p.empty()) p[r.below(p.size())] = static_cast<char>(r.next());
      break;
    case 1:  // a bit flipped
      if (!p.empty()) p[r.below(p.size())] ^= static_cast<char>(1 << r.below(8));
      break;
    case 2:  // cut short
      // The new length is below the old one, so at least one byte goes and the piece may become
      // empty.
      if (!p.empty()) p.resize(r.below(p.size()));
      break;
    case 3: {  // bytes inserted
      const size_t at = p.empty() ? 0 : r.below(p.size() + 1);
      Bytes add;
      const size_t n = 1 + r.below(text ? 8 : 16);
      for (size_t i = 0; i < n; ++i) {
        if (text && r.chance(70)) {
          static const char kText[] = " !;=\"\t,-.0123456789abcdefXYZ()\x1a\r\x01";
          // The - 1 keeps the string's closing NUL out of the draw.
          add += kText[r.below(sizeof kText - 1)];
        } else {
          add += static_cast<char>(r.next());
        }
      }
      p.insert(at, add);
      break;
    }
    case 4: {  // a stretch taken from another piece
      const Bytes& o = pool[r.below(pool.size())];
      if (o.empty()) break;
      const size_t from = r.below(o.size());
      const size_t n = 1 + r.below(std::min<size_t>(o.size() - from, 64));
      const size_t at = p.empty() ? 0 : r.below(p.size() + 1);
      // Overwriting keeps the length and is possible only where the stretch fits: in a piece of 10
      // bytes, 6 bytes at position 4 may overwrite, while 7 bytes there are inserted.
      if (r.chance(50) && at + n <= p.size()) {
        p.replace(at, n, o, from, n);
      } else {
        p.insert(at, o, from, n);
      }
      break;
    }
    case 5:  // a stretch deleted (text: or a long run of one character)
      if (text && r.chance(30)) {
        // The run is 300 to 699 characters long, a length that the other insertions, of at most 64
        // bytes, don't reach in one step.
        p.insert(p.empty() ? 0 : r.below(p.size() + 1), 300 + r.below(400), r.chance(50) ? 'x' : ' ');
      } else if (!p.empty()) {
        const size_t at = r.below(p.size());
        p.erase(at, 1 + r.below(std::min<size_t>(p.size() - at, 32)));
      }
      break;
    case 6:
    case 7:  // a 4-byte integer set, mostly on a 4-byte boundary
      if (p.size() >= 4) {
        // The position is at most size - 4, so all four bytes lie within the piece. Rounding down
        // to a boundary can only lower it: in 10 bytes, position 6 becomes 4.
        size_t at = r.below(p.size() - 3);
        if (r.chance(80)) at &= ~size_t{3};
        if (r.chance(30)) {
          // Moves the present value by -2 to +2, to try counts that are off by a little. The sum
          // is unsigned, so it wraps at the ends instead of overflowing: 0 can become -2.
          put32(p, at, static_cast<int32_t>(le32(p, at) + static_cast<uint32_t>(r.below(5)) - 2));
        } else {
          put32(p, at, interesting(r));
        }
      }
      break;
  }
}

// Changes of the list of records or lines.
void mutate_list(std::vector<Bytes>& v, const std::vector<Bytes>& pool, Rng& r, bool text) {
  // Numbers 0 to 3 insert, delete, repeat and swap whole pieces, and 4 cuts a list of records
  // short. The rest, and 4 for text, change the inside of one piece.
  const int kind = static_cast<int>(r.below(10));
  // An empty list can only be added to; returning here also keeps below(v.size()) from dividing by
  // zero further down.
  if (v.empty() || kind == 0) {
    v.insert(v.begin() + static_cast<long>(v.empty() ? 0 : r.below(v.size() + 1)), pool[r.below(pool.size())]);
    return;
  }
  const size_t i = r.below(v.size());
  switch (kind) {
    case 1:
      v.erase(v.begin() + static_cast<long>(i));
      break;
    case 2:
      // The value inserted is an element of the same vector, which vector::insert allows even when
      // it has to reallocate.
      v.insert(v.begin() + static_cast<long>(i), v[i]);
      break;
    case 3:
      std::swap(v[i], v[r.below(v.size())]);
      break;
    case 4:
      if (!text) {  // the file ends early
        // Piece i and all after it are dropped; i = 0 leaves no records.
        v.resize(i);
        break;
      }
      [[fallthrough]];
    default:
      mutate_piece(v[i], pool, r, text);
  }
}

// The newlines are dropped, so "a" and "a\n" give the same list, while an empty line in the middle
// is kept as an empty piece. A carriage return stays part of its line.
std::vector<Bytes> lines_of(const Bytes& s) {
  std::vector<Bytes> v;
  size_t p = 0;
  while (p < s.size()) {
    const size_t e = s.find('\n', p);
    if (e == Bytes::npos) {
      v.push_back(s.substr(p));
      break;
    }
    v.push_back(s.substr(p, e - p));
    p = e + 1;
  }
  return v;
}

}  // namespace

// Takes the layout from the first byte. An empty file counts as plain with no records and gives
// true. When the result is false, out may still hold the records found before the bad place, so
// callers must test the result first.
bool split_records(const Bytes& f, std::vector<Bytes>& out, bool& marked) {
  out.clear();
  marked = !f.empty() && static_cast<unsigned char>(f[0]) == 0xFD;
  size_t p = marked ? 1 : 0;
  while (p < f.size()) {
    if (marked) {
      // The low two bits tell how many more bytes the length has, so the first byte must be read
      // before the rest can be bounds-checked. Bytes 91 01 give n = 1, w = 401 and a length of
      // 100.
      const int n = static_cast<unsigned char>(f[p]) & 3;
      if (p + 1 + n > f.size()) return false;
      uint64_t w = 0;
      for (int i = 0; i <= n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(f[p + i])) << (8 * i);
      const size_t len = static_cast<size_t>(w >> 2);
      const size_t data = p + 1 + n;
      if (data + len > f.size()) return false;
      out.push_back(f.substr(data, len));
      // The closing field holds the data's length plus that of the leading field, and can
      // therefore be longer than the leading one: 63 bytes of data have a leading field of 1 byte,
      // but a closing one of 2, for the value 64. Only its size is used here.
      p = data + len + marked_field(len + n + 1, true).size();
    } else {
      if (p + 4 > f.size()) return false;
      const size_t len = le32(f, p);
      // The order counts: the closing length is read only after the earlier tests have shown that
      // it lies within the file.
      if (len > f.size() || p + 8 + len > f.size() || le32(f, p + 4 + len) != len) return false;
      out.push_back(f.substr(p + 4, len));
      p += 8 + len;
    }
  }
  // In the marked layout p can pass the end when the last closing field is cut short, which makes
  // the result false.
  return p == f.size();
}

// The lengths are made from the records as they are now, so a record that mutations made longer or
// shorter is still framed consistently and its contents get as far as the readers.
Bytes join_records(const std::vector<Bytes>& records, bool marked) {
  Bytes s = marked ? Bytes("\xFD") : Bytes();
  for (const Bytes& r : records) {
    if (marked) {
      const Bytes lead = marked_field(r.size(), false);
      s += lead + r + marked_field(r.size() + lead.size(), true);
    } else {
      Bytes len(4, '\0');
      put32(len, 0, static_cast<int32_t>(r.size()));
      s += len + r + len;
    }
  }
  return s;
}

Bytes mutate(const std::vector<Bytes>& seeds, Shape shape, Rng& r) {
  const Bytes& seed = seeds[r.below(seeds.size())];
  // Four times in five there are 1 to 3 changes, otherwise 1 to 8.
  const int rounds = 1 + static_cast<int>(r.below(r.chance(20) ? 8 : 3));
  if (shape == Shape::text) {
    std::vector<Bytes> lines = lines_of(seed), pool;
    for (const Bytes& s : seeds)
      for (const Bytes& l : lines_of(s)) pool.push_back(l);
    // The pool is empty when all seeds are; below(0) would divide by zero.
    if (pool.empty()) pool.push_back("");
    for (int k = 0; k < rounds; ++k) mutate_list(lines, pool, r, true);
    Bytes out;
    for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() || r.chance(80) ? "\n" : "");
    return out;
  }
  std::vector<Bytes> recs, pool;
  bool marked = true;
  // A seed in neither layout is passed on unchanged.
  if (!split_records(seed, recs, marked)) return seed;
  for (const Bytes& s : seeds) {
    std::vector<Bytes> o;
    bool m = true;
    // Pieces are pooled without their framing, so a record of one seed can go into another,
    // whatever their layouts.
    if (split_records(s, o, m)) pool.insert(pool.end(), o.begin(), o.end());
  }
  for (int k = 0; k < rounds; ++k) mutate_list(recs, pool, r, false);
  Bytes out = join_records(recs, r.chance(95) ? marked : !marked);
  // Now and then the framing itself.
  if (r.chance(8) && !out.empty()) {
    if (r.chance(50)) {
      out[r.below(out.size())] = static_cast<char>(r.next());
    } else {
      // This cut can fall inside a record or a length field, unlike the one in mutate_list, which
      // falls between records.
      out.resize(r.below(out.size()));
    }
  }
  return out;
}

namespace {

void spit(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// A file that can't be opened gives an empty string.
Bytes slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The readers the child's target reached, written to the run's file when
// the child ends: after the target returns, or at the exit of a target
// that ends the process itself.
Reached* g_reached = nullptr;
const std::string* g_reachedfile = nullptr;

void write_reached() {
  if (g_reached == nullptr || g_reachedfile == nullptr) return;
  std::ofstream f(*g_reachedfile, std::ios::trunc);
  f << g_reached->bits() << "\n";
}

// The terminal of a child, and the check at its exit (a run stopped on bad
// input ends through exit) that it never showed the internal-error banner.
std::string g_child_terminal;
void banner_check() {
  if (g_child_terminal.find("A fatal error has occurred while running this program.") == std::string::npos) return;
  // What the terminal showed goes with the find (its stderr).
  std::fwrite(g_child_terminal.data(), 1, g_child_terminal.size(), stderr);
  std::fflush(stderr);
  ::_exit(kBannerStatus);
}

}  // namespace

const std::string& child_terminal() { return g_child_terminal; }

namespace {

// One input through the target in a child; "" when it ended as bad input
// or good input should, else what happened.
std::string one(const Harness& h, const Options& o, const std::string& input, const std::string& errfile,
                const std::string& reachedfile, uint64_t& reached) {
  // Text still buffered at the fork would be copied into the child and written a second time if
  // the child ends through exit.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    const int fd = ::open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 2);
      ::close(fd);
    }
    ::alarm(static_cast<unsigned>(o.timeout));
    g_child_terminal.clear();
    platform::set_terminal_sink(&g_child_terminal);
    if (h.banner_is_find) std::atexit(banner_check);
    // got is a local, yet the handler may use it: exit doesn't unwind the stack, so it still
    // exists when the handlers run.
    Reached got;
    g_reached = &got;
    g_reachedfile = &reachedfile;
    // Handlers run in the reverse order of their registration, so the readers are written before
    // banner_check, which may end the child at once.
    std::atexit(write_reached);
    h.target(input, got);
    // The _exit below runs no atexit handlers, so both steps are called by hand for a target that
    // returns.
    write_reached();
    if (h.banner_is_find) banner_check();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return "waitpid failed";
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 0) {
      std::ifstream f(reachedfile);
      uint64_t bits = 0;
      if (f >> bits) reached |= bits;
      // Removed so that these bits can't be taken for those of a later child.
      std::remove(reachedfile.c_str());
      return "";
    }
    if (code == 1) return "";  // the run stopped with its own message
    if (code == kSanitizerStatus) return "sanitizer report";
    if (code == kBannerStatus) return "internal-error banner";
    return "exit status " + std::to_string(code);
  }
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGALRM) return "hang (over " + std::to_string(o.timeout) + " s)";
    return std::string("signal ") + ::strsignal(WTERMSIG(status));
  }
  return "unknown end";
}

}  // namespace

Figures run(const Harness& h, const Options& o) {
  Figures fig;
  const auto start = std::chrono::steady_clock::now();
  // Called for a replay as well: seeds() of some harnesses also fills the model that the target
  // compares with, and each child inherits it through the fork.
  const std::vector<Bytes> seeds = h.seeds();
  if (seeds.empty()) {
    std::fprintf(stderr, "%s: no seeds\n", h.name);
    // Counted as a find so that a harness without seeds can't end with status 0.
    fig.finds = 1;
    return fig;
  }
  const std::string input = std::filesystem::absolute(std::string("input-") + h.name).string();
  const std::string errfile = input + ".stderr";
  const std::string reachedfile = input + ".reached";
  std::error_code ec;
  std::filesystem::create_directories(o.outdir, ec);
  // Must be called before the next input, whose child empties errfile.
  auto keep = [&](const std::string& what, int64_t number, const Bytes& bytes) {
    ++fig.finds;
    const std::string base = o.outdir + "/find-" + h.name + "-" + std::to_string(o.seed) + "-" +
                             std::to_string(number);
    spit(base + ".bin", bytes);
    spit(base + ".stderr", slurp(errfile));
    std::fprintf(stderr, "%s: input %lld (seed %llu): %s; kept as %s.bin\n", h.name,
                 static_cast<long long>(number), static_cast<unsigned long long>(o.seed), what.c_str(),
                 base.c_str());
  };
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  if (!o.replay.empty()) {
    for (size_t i = 0; i < o.replay.size(); ++i) {
      const Bytes bytes = slurp(o.replay[i]);
      spit(input, bytes);
      const std::string what = one(h, o, input, errfile, reachedfile, fig.reached);
      ++fig.inputs;
      std::fprintf(stderr, "%s: %s: %s\n", h.name, o.replay[i].c_str(), what.empty() ? "no find" : what.c_str());
      if (!what.empty()) keep(what, static_cast<int64_t>(i), bytes);
    }
    fig.seconds = elapsed();
    return fig;
  }
  // The seeds as they are (numbered from -1 down), then the mutations.
  for (size_t i = 0; i < seeds.size(); ++i) {
    // Negative numbers keep the finds of seeds apart from those of mutations, which start at 0.
    spit(input, seeds[i]);
    const std::string what = one(h, o, input, errfile, reachedfile, fig.reached);
    ++fig.inputs;
    if (!what.empty()) keep(what, -1 - static_cast<int64_t>(i), seeds[i]);
  }
  for (int64_t n = 0; n < o.inputs; ++n) {
    // The time runs from before the seeds were made, and is looked at between inputs only, so a
    // run can pass the limit by one input.
    if (o.seconds > 0 && elapsed() >= o.seconds) break;
    // The stream depends on the run's seed and n alone, not on earlier inputs, so input n can be
    // made again without them, given the same seed files.
    Rng r(o.seed * 0x100000001B3ULL ^ static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ULL);
    const Bytes bytes = mutate(seeds, h.shape, r);
    spit(input, bytes);
    const std::string what = one(h, o, input, errfile, reachedfile, fig.reached);
    ++fig.inputs;
    if (!what.empty()) keep(what, n, bytes);
    if (!o.quiet && (n + 1) % 100000 == 0)
      std::fprintf(stderr, "%s: %lld inputs, %lld finds, %.0f s\n", h.name, static_cast<long long>(fig.inputs),
                   static_cast<long long>(fig.finds), elapsed());
  }
  std::remove(input.c_str());
  std::remove(errfile.c_str());
  fig.seconds = elapsed();
  return fig;
}

}  // namespace qm::fuzz
