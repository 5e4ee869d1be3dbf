// The arithmetic-error reports of generated code (see arithmetic_errors.hpp).
#include "model/arithmetic_errors.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

struct Kind {
  const char* code;
  // Completes the sentence "(This occurred while doing %s.)", so each entry carries its own
  // article.
  const char* text;
};
constexpr Kind kKinds[] = {
    {"fm", "a formula"}, {"eq", "a submatrix"}, {"bs", "a backsolve"}, {"ud", "an update"}};

// One error number: its message (with "%s" taking `detail` where given)
// and its code.
struct Report {
  int32_t ier;
  const char* message;
  // Null exactly when the message has no "%s"; ZVIER picks the print call by this, so a new entry
  // must keep the two in step.
  const char* detail;
  const char* code;
};
// Each number may appear once: the search runs through the whole table without stopping, so a
// later duplicate would win. Pairs such as 11 and 21 share both message and code, so err alone
// does not tell them apart.
constexpr Report kReports[] = {
    {1, R"(\n \%\% Error writing to disk.  Is the disk full?\n)", nullptr, "E=Write error"},
    {2, R"(\n \%\% Division by zero (when this is not allowed).)", nullptr, "E-Division by zero"},
    {3, R"(\n \%\% Division of zero by zero when this is not allowed.)", nullptr,
     "E-Unexpected division of zero by zero"},
    {4, R"(\n \%\% Division of a nonzero by zero when this is not allowed.)", nullptr,
     "E-Unexpected division of nonzero by zero"},
    {11, R"(\n \%\% Zero raised to the power zero.)", nullptr, "E-Zero raised to power zero"},
    {21, R"(\n \%\% Zero raised to the power zero.)", nullptr, "E-Zero raised to power zero"},
    {12, R"(\n \%\% Zero raised to a negative power.)", nullptr,
     "E-Zero raised to negative power"},
    {22, R"(\n \%\% Zero raised to a negative power.)", nullptr,
     "E-Zero raised to negative power"},
    {13, R"(\n \%\% Negative number raised to the power zero.)", nullptr,
     "E-Negative number raised to power zero"},
    {23, R"(\n \%\% Negative number raised to the power zero.)", nullptr,
     "E-Negative number raised to power zero"},
    {14, R"(\n \%\% Negative number raised to %s.)", "non-integer power",
     "E-Negative raised to non-integer power"},
    {24, R"(\n \%\% Integer raised to negative power %s.)", "in an integer expression",
     "E-integer raised to negative power in int expression"},
    {31, R"(\n \%\% Attempt to take square root %s.)", "of a negative number",
     "E-square root of a negative number"},
    {32, R"(\n \%\% Attempt to take log %s.)", "of zero or of a negative number",
     "E-log of zero or of a negative number"},
};

}  // namespace

void ZVIER(CChr kind, int32_t ier, Chr err) {
  const char* text = nullptr;
  // A blank kind skips the lookup and leaves text null, which later suppresses the "while doing"
  // line. A kind that is not blank must match, and is checked before the number, so a call with
  // both wrong reports IGTYPE.
  if (!kind.blank()) {
    for (const Kind& k : kKinds)
      if (eq(kind, k.code)) text = k.text;
    if (text == nullptr) {
      internal_error("E-Unexpected IGTYPE", "ZVIER", err);
      return;
    }
  }
  const Report* r = nullptr;
  for (const Report& x : kReports)
    if (x.ier == ier) r = &x;
  if (r == nullptr) {
    internal_error("E-Unexpected IER", "ZVIER", err);
    return;
  }
  if (r->detail != nullptr) {
    KQTO1(r->message, r->detail, 0, err);
  } else {
    KQTO(r->message, err);
  }
  // If printing itself failed, that error stays in err and the arithmetic code is not stored.
  if (isfatal(err)) return;
  // For example, kind "fm" with ier 14 prints "Negative number raised to non-integer power.", then
  // "(This occurred while doing a formula.)", and ends with "E-Negative raised to non-integer
  // power" in err.
  if (text != nullptr && ier != 1) {
    KQTO1(R"(   (This occurred while doing %s.)\n)", text, 0, err);
    if (isfatal(err)) return;
  }
  // Set last, because the print calls above take the same err and are tested through it.
  err.assign(r->code);
}

// The two counts are reported independently, zero by zero first; a failure while printing the
// first leaves the second unprinted.
void ZPEDZ(int32_t nzero0, float def0, int32_t nzero1, float def1, Chr err) {
  if (nzero0 > 0) {
    // The two formats hold one %i and one %r, filled by nzero0 and def0; the 0 and 0.0f after them
    // only fill unused places.
    KQTOG("t", 0, R"(  ( Number of ZERO DIVIDED BY ZERO operations was %i. ))",
          R"(   ( Default value used was %r. ))", R"(\x)", " ", " ", " ", nzero0, 0, def0, 0.0f,
          err);
    if (failed(err, "ZPEDZ")) return;
  }
  if (nzero1 > 0) {
    KQTOG("t", 0, R"(  < Number of NONZERO DIVIDED BY ZERO operations was %i. >)",
          R"(   < Default value used was %r. >)", R"(\x)", " ", " ", " ", nzero1, 0, def1, 0.0f,
          err);
    if (failed(err, "ZPEDZ")) return;
  }
}

}  // namespace qm
