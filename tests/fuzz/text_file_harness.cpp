// The harness of the readers of text files that the program takes from
// outside: the creation information and time stamp of a text file, a text
// file turned into a text block, and answers, integers and reals read from
// a text file opened by the caller.
#include <string>
#include <vector>

#include "files/creation_info.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/text_blocks.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "text_arrays.hpp"
#include "runctl/errstr.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kOpen, kCreation, kStamp, kBlock, kLine, kIntegers, kReals, kReaders };

const std::vector<const char*> kNames = {"OPFLPN (formatted)", "RCREPW", "RDTMDT", "KQDT4B", "KQINC2 (text file)",
                                         "KQINI2", "KQINRA"};

std::vector<Bytes> seeds() {
  // A text file as the program writes one: creation information, a time
  // stamp, then lines of data.
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  std::vector<Bytes> v;
  if (unitio::open(u, "seed.txt", unitio::Access::create, unitio::Form::formatted) == 0) {
    WRCREF(u, "<fuzz seed>", "formatted", err);
    const Text<40> stamp("Stamp of 27-DEC-2026 03:00:00");
    WRTMDT(u, "formatted", stamp, "XXTD", "time stamp", err);
    for (const char* l : {"an answer ! with a comment", "1 2 3*4", "5", "1.5, 2*2.5 0.125 -3E2", "last line"})
      unitio::write_line(u, l);
    unitio::close(u);
    v.push_back(slurp_file("seed.txt"));
  }
  KQUNIT("end", u, err);
  v.push_back("no creation information\n7 8 9 10 11\n0.5 0.25 0.125 1e-3 4\n");
  return v;
}

void target(const std::string& path, Reached& r) {
  ErrText err;
  KQSREC(false);
  {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, path, "old", "formatted", ok, err);
    if (ok && !isfatal(err)) r.mark(kOpen);
    err.blank_out();
  }
  if (const int32_t u = open_text(path)) {
    RCREPW(u, "formatted", true, 0, err);
    if (!isfatal(err)) r.mark(kCreation);
    err.blank_out();
    bool found = false;
    Text<40> stamp;
    Text<70> name;
    RDTMDT(u, "formatted", "XXTD", found, stamp, name, err);
    if (!isfatal(err) && found) r.mark(kStamp);
    err.blank_out();
    unitio::close(u);
  }
  if (const int32_t t = open_text(path)) {
    int32_t b = 0;
    KQUNIT("new", b, err);
    if (records::open(b, "block.bin", unitio::Access::create) == 0) {
      bool found = false;
      int32_t n = 0;
      KQDT4B("tto4b", t, b, 0, "TEXT", found, n, err);
      if (!isfatal(err)) r.mark(kBlock);
      err.blank_out();
      records::close(b);
    }
    unitio::close(t);
  }
  if (const int32_t t = open_text(path)) {
    for (int k = 0; k < 2; ++k) {
      Text<510> a;
      bool done = false;
      KQINC2(t, a, done, err);
      if (!isfatal(err) && done) r.mark(kLine);
      err.blank_out();
    }
    int32_t ints[6] = {};
    bool done = false;
    KQINI2(t, "kq", 6, ints, 1, 5, 1, done, err);
    if (!isfatal(err) && done) r.mark(kIntegers);
    err.blank_out();
    float reals[6] = {};
    KQINRA(t, "kq", 6, reals, 1, 5, 1, done, err);
    if (!isfatal(err) && done) r.mark(kReals);
    unitio::close(t);
  }
}

}  // namespace

Harness text_file_harness() { return {"text-file", Shape::text, kNames, seeds, target}; }

}  // namespace qm::fuzz
