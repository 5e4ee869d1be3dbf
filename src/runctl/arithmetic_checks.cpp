// The floating-point flags read and reported.
#include "runctl/arithmetic_checks.hpp"

#include <cfenv>
#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"

namespace qm {
namespace {

// The three flags, cleared afterwards only when asked.
platform::FpFlags read_flags(bool clear) {
  if (clear) return platform::fp_test_and_clear();
  // fetestexcept only looks, so the flags stay set and a later call finds the same problem again.
  const int e = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  platform::FpFlags f;
  f.overflow = (e & FE_OVERFLOW) != 0;
  f.divbyzero = (e & FE_DIVBYZERO) != 0;
  f.invalid = (e & FE_INVALID) != 0;
  return f;
}

// With overflow and invalid set, the result is "arithmetic overflow, invalid operation"; with none
// set it is empty.
std::string problem_names(const platform::FpFlags& f) {
  std::string s;
  auto add = [&s](const char* name) {
    if (!s.empty()) s += ", ";
    s += name;
  };
  if (f.overflow) add("arithmetic overflow");
  if (f.divbyzero) add("division by zero");
  if (f.invalid) add("invalid operation");
  return s;
}

}  // namespace

void KQAPRB(bool clear, bool& any, Chr problems, Chr /*err*/) {
  any = false;
  const platform::FpFlags f = read_flags(clear);
  if (!f.any()) {
    problems.blank_out();
    return;
  }
  any = true;
  problems.assign(problem_names(f));
}

void KQAPRW(CChr location1, CChr location2, Chr err) {
  // The flags are cleared before anything is printed, so the next check does not report this
  // problem again, even when a message below fails and returns early.
  const platform::FpFlags f = platform::fp_test_and_clear();
  if (!f.any()) return;
  // All three names with their separators take 19 + 2 + 16 + 2 + 17 = 56 characters, which fits in
  // 78.
  Text<78> problems(problem_names(f));
  KQTO2(R"(\n \%\% Have encountered the following arithmetic problem(s))", R"(\n  %t\n)", problems,
        " ", 0, 0, err);
  if (failed(err, "KQAPRW")) return;
  KQTO1(R"( This problem occurred \n %t)", location1, 0, err);
  if (failed(err, "KQAPRW")) return;
  if (!location2.blank()) {
    KQTO1(" %t", location2, 0, err);
    if (failed(err, "KQAPRW")) return;
  }
  KQTO(R"(\n See section 15.3 of KQD-3 for details of arithmetic problems)", err);
  if (failed(err, "KQAPRW")) return;
  // The error is set last, because the failed(err) tests above would take it for a failed message
  // and cut the report short.
  error_return("E-Arithmetic problem -" + problems.trimmed(), "KQAPRW", err);
}

}  // namespace qm
