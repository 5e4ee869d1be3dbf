// A seeded mutation fuzzer for the program's readers of outside input.
//
// A harness gives seed inputs (made by the project's own writers when the
// harness starts) and a target that reads one input file with the readers
// under test.  Each input is a seed changed by a few mutations drawn from a
// random stream fixed by the run's seed and the input's number, so a run is
// repeatable and any input can be made again from its number alone.
//
// Every input is read in a child process of its own (fork), so that the
// program's shared tables start each input as the harness left them and a
// stop of the run (status 1 from KQSTOP, the outcome of bad input) ends
// only that child.  An input is a find when its child ends otherwise: a
// signal (a crash, an abort of an index check), a sanitizer report (exit
// status kSanitizerStatus), any other status, or a hang (over the time
// limit).  Finds are kept in the output directory with their stderr.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::fuzz {

using Bytes = std::string;

// The exit status that the sanitizers are told to use (fuzz_main.cpp), and
// that of a child that showed the internal-error banner.
inline constexpr int kSanitizerStatus = 86;
inline constexpr int kBannerStatus = 87;

// A 64-bit random stream (splitmix64).
class Rng {
public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n - 1 (n >= 1).
  uint64_t below(uint64_t n) { return next() % n; }
  bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

private:
  uint64_t s_;
};

// How the inputs of a harness are mutated.
enum class Shape {
  records,  // binary files of records (marked or plain layout)
  text,     // text files of lines
};

// Marks which readers a target reached without a fatal error on one input;
// the child reports them to the run through a file.
class Reached {
public:
  void mark(int reader) { bits_ |= uint64_t{1} << reader; }
  uint64_t bits() const { return bits_; }

private:
  uint64_t bits_ = 0;
};

struct Harness {
  const char* name;
  Shape shape;
  // The readers' names, by their number in Reached.
  std::vector<const char*> readers;
  // Seeds, made when the run starts (in the run's scratch directory, the
  // file layer set up).
  std::function<std::vector<Bytes>()> seeds;
  // Reads the input file at path; runs in the child.  A target may also
  // end the child itself (a whole run of the program ends in exit): the
  // readers it marked by then count when the status is 0.
  std::function<void(const std::string& path, Reached& reached)> target;
  // The internal-error banner on the terminal is a find too: the readers
  // refuse bad input in their own words.
  bool banner_is_find = false;
};

struct Options {
  uint64_t seed = 1;
  int64_t inputs = 1000;    // at most this many mutated inputs
  double seconds = 0;       // and at most this long (0: no limit)
  int timeout = 5;          // seconds one input may take
  std::string outdir = "."; // where finds are kept
  bool quiet = false;
  std::vector<std::string> replay;  // given: these files only, no seeds, no mutations
};

// The figures of a run.
struct Figures {
  int64_t inputs = 0;  // seeds included
  int64_t finds = 0;
  double seconds = 0;
  uint64_t reached = 0;
};

// One mutated input from the seeds.
Bytes mutate(const std::vector<Bytes>& seeds, Shape shape, Rng& rng);

// The records of a binary file in the marked or the plain layout (false
// when the bytes are neither), and the file made again from records.
bool split_records(const Bytes& file, std::vector<Bytes>& records, bool& marked);
Bytes join_records(const std::vector<Bytes>& records, bool marked);

// In the child: what the terminal has shown since the input's read began.
const std::string& child_terminal();

// Runs the seeds and then mutated inputs through the target.
Figures run(const Harness& h, const Options& o);

}  // namespace qm::fuzz
