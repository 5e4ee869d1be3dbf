// The harness of the answers read from a Stored-input file: lines with
// their comments and control characters, and the readers of integers,
// reals and lists that take their answers from it.
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"

namespace qm::fuzz {

namespace {

// The enumerators follow the order of kNames, one for each name with kReaders as the count, so a
// new reader goes into both at the same place.
enum Reader { kLine, kInteger, kReal, kList, kReals, kBetween, kMinimum, kReaders };

const std::vector<const char*> kNames = {"KQINC2", "KQINNT", "KQINRL", "KQINIA", "KQINRA", "KQBET", "KQINIM"};

// Each seed lists its answers in the order target asks for them, because the readers share one
// file and each goes on where the last stopped. The endings try both sides of the limits: 7 lies
// within the 1 to 10 given to KQBET and 11 does not, while -1 is below the 0 given to KQINIM.
std::vector<Bytes> seeds() {
  return {
      "c\n! a comment line\nanswer ! with a comment\n42\n-2.5E3\n1 2 3*4 5\n1.5, 2, 3*0.25\n7\n12\n",
      "a!!b\n\t  tab\n-7\n0.001\n5*1\n2*2.0 3\n11\n3\nx\n",
      "first\n\n! only a comment\n2147483647\n1e38\n1,2,3,4,5\n9.5 9.5 9.5 9.5 9.5\n10\n-1\n",
  };
}

void target(const std::string& path, Reached& r) {
  ErrText err;
  KQSREC(false);
  // This source supplies no text, so a reader that turns to the terminal gets false instead of
  // waiting for input.
  platform::set_terminal_source([](std::string&) { return false; });
  int32_t u = 0;
  KQUNIT("new", u, err);
  KQUNIT("w512", u, err);
  if (isfatal(err) || unitio::open(u, path, unitio::Access::readwrite, unitio::Form::formatted) != 0) return;
  // The readers below name no unit, or pass 0, and so depend on this call to take their answers
  // from u.
  KQSSTI("u", u, err);
  if (isfatal(err)) return;
  for (int k = 0; k < 3; ++k) {
    // All the readers share err, and a mark needs it not fatal. Blanking it first keeps one
    // refused answer from hiding the success of the next reader.
    err.blank_out();
    Text<510> a;
    bool done = false;
    KQINC2(0, a, done, err);
    if (!isfatal(err) && done) r.mark(kLine);
  }
  err.blank_out();
  int32_t i = 0;
  KQINNT(i, err);
  if (!isfatal(err)) r.mark(kInteger);
  err.blank_out();
  float x = 0;
  KQINRL(x, err);
  if (!isfatal(err)) r.mark(kReal);
  err.blank_out();
  int32_t list[5] = {};
  KQINIA(5, list, 1, 5, 1, err);
  if (!isfatal(err)) r.mark(kList);
  err.blank_out();
  float reals[5] = {};
  bool done = false;
  KQINRA(0, "kq", 5, reals, 1, 5, 1, done, err);
  if (!isfatal(err) && done) r.mark(kReals);
  err.blank_out();
  KQBET(1, 10, i, err);
  if (!isfatal(err)) r.mark(kBetween);
  err.blank_out();
  KQINIM(i, 0, err);
  if (!isfatal(err)) r.mark(kMinimum);
}

}  // namespace

Harness stored_input_harness() { return {"stored-input", Shape::text, kNames, seeds, target}; }

}  // namespace qm::fuzz
