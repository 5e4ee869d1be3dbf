// One-letter answers and case twins.
#include "runctl/answer_checks.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {
// The 52 letters: position i (1 to 26) and i + 26 are each other's twin.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Searches the table instead of computing with character codes: 'c' at index 2 gives index 28,
// 'C'. A character that is not a letter comes back unchanged.
char twin_of(char c) {
  for (int i = 0; i < 52; ++i)
    if (kLetters[i] == c) return i < 26 ? kLetters[i + 26] : kLetters[i - 26];
  return c;
}

// Compares exactly, case included; an empty list gives false.
bool is_one_of(char c, CChr allowed) {
  for (int32_t i = 1; i <= allowed.len(); ++i)
    if (allowed.at(i) == c) return true;
  return false;
}
}  // namespace

void CHCS1(CChr ch, Chr twin, Chr err) {
  TSTEQI(ch.len(), 1, "E 1 110", err);
  if (failed(err, "CHCS1")) return;
  TSTEQI(twin.len(), 1, "E 1 120", err);
  if (failed(err, "CHCS1")) return;
  twin.at(1) = twin_of(ch.at(1));
}

// Swaps the case of each letter rather than raising it: "aB" becomes "Ab". A longer result keeps
// its remaining characters as they were.
void CHCS(CChr text, Chr result, Chr err) {
  TSTLEI(text.len(), result.len(), "E 1 140", err);
  if (failed(err, "CHCS")) return;
  for (int32_t i = 1; i <= text.len(); ++i) {
    CHCS1(text.sub(i, i), result.sub(i, i), err);
    if (failed(err, "CHCS")) return;
  }
}

void ANSCK(Chr answer, CChr allowed, Chr err) {
  TSTEQI(answer.len(), 1, "E 1 130", err);
  if (failed(err, "ANSCK")) return;
  // Each round reads one answer and ends on a match, an error or a run without recovery.
  for (;;) {
    KQINCS(answer, err);
    if (failed(err, "ANSCK")) return;
    // The exact case is tried first, so where both cases are allowed the typed one stands.
    if (is_one_of(answer.at(1), allowed)) return;
    Text<1> twin;
    CHCS(answer, twin, err);
    if (failed(err, "ANSCK")) return;
    if (is_one_of(twin.at(1), allowed)) {
      // The caller gets the letter as the list has it: with "yn" allowed, a typed "Y" returns as
      // "y".
      answer.at(1) = twin.at(1);
      return;
    }

    KQTO1(" Your choice '%t' is not one of those expected.", answer, 0, err);
    if (failed(err, "ANSCK")) return;
    if (allowed.len() <= 20) {
      KQTO(" Your choice must be one of the following:", err);
      if (failed(err, "ANSCK")) return;
      // Three columns per choice with the letter in the last: "yn" is shown as two blanks, y, two
      // blanks, n. The limit of 20 keeps this within 60 characters.
      std::string choices(static_cast<size_t>(3 * allowed.len()), ' ');
      for (int32_t i = 1; i <= allowed.len(); ++i) choices[static_cast<size_t>(3 * i - 1)] = allowed.at(i);
      KQTO1("%s", choices, 0, err);
      if (failed(err, "ANSCK")) return;
    }
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, "ANSCK")) return;
    // Without recovery nobody can correct the answer, so the loop must end here instead of reading
    // on.
    if (!recovery) {
      error_return("E-Unexpected choice in batch", "ANSCK", err);
      return;
    }
    KQTO("Please enter your choice again.", err);
    if (failed(err, "ANSCK")) return;
  }
}

}  // namespace qm
