// The method part of ZVONDF: the solution method, the number of multi-step
// solutions and their step counts, extrapolation and the number of
// subintervals, from the Command file or the terminal, and the final
// consistency checks.
#include <limits>
#include <string>

#include "cmdfile/statement_lookup.hpp"
#include "output/setup_steps.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm::setup {

namespace {

// Both the dialogue and the Command file route pass this one name to failed and error_return, so
// the helpers below report under the same name as their callers.
constexpr const char* kWho = "ZVONDF";

// The methods whose step counts must share one parity when several solutions are extrapolated;
// "euler" and "path" are left free.
bool same_parity(const char* method) {
  return eq(method, "gragg") || eq(method, "midpt");
}

// Whether a solution of n steps can be counted: Gragg's method takes one
// step more than the number given, and the passes are counted in 32 bits.
bool count_fits(const MethodSettings& m, int32_t n) {
  // For "gragg" the largest count accepted is 2147483646, because one more step still fits in
  // int32_t; 2147483647 is refused. Other methods accept the full range.
  return !eq(m.METHOD, "gragg") || n < std::numeric_limits<int32_t>::max();
}

// Prints the message only and sets no error of its own. The caller decides what follows: the
// dialogue may ask again, while the statement route stops with an error.
void too_many_steps(Chr err) {
  KQTO1(R"( \%\% Gragg's method takes one step more than the number given:\n  at most %i steps.)", " ",
        std::numeric_limits<int32_t>::max() - 1, err);
}

}  // namespace

// Fills m from terminal answers. The Johansen answer returns at once; the others go through a loop
// that ends when the counts are accepted, a call fails, or again() refuses another round. The
// settings are written as the answers arrive, so after a failure m may be partly changed.
void method_dialogue(MethodSettings& m, Chr err) {
  Text<1> ans;
  KQTO1(R"(\n Which method?  Johansen [j], Euler [e], midpoint [m] or\n%s)",
        "  (the default) Gragg [G]", 0, err);
  if (failed(err, kWho)) return;
  ANSCK(ans, "jemg ", err);
  if (failed(err, kWho)) return;
  // A blank reply means the default, Gragg. The choice below also ends in "gragg", so only 'j',
  // 'e' and 'm' need their own tests.
  const char c = ans.first() == ' ' ? 'g' : ans.first();
  if (c == 'j') {
    // Johansen is stored as a one-step "euler" solution without extrapolation, so later code that
    // looks only at METHOD, NSOL and MSTSL cannot tell it from a one-step Euler run.
    m.METHOD = "euler";
    m.NSOL = 1;
    m.MSTSL[0] = 1;
    m.EXTRAP = false;
    return;
  }
  m.METHOD = c == 'e' ? "euler" : c == 'm' ? "midpt" : "gragg";
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, kWho)) return;
  // After a refused answer: true to ask again (recovery mode); false when
  // the run stops, or the message failed.
  const auto again = [&]() {
    // Without recovery mode a refused answer becomes a fatal error. The callers return on false in
    // either case, with err already set.
    if (!recovery) {
      error_return("E-Unexpected input in non-recovery mode", kWho, err);
      return false;
    }
    KQTO("  Please enter the information again.", err);
    return !failed(err, kWho);
  };
  for (;;) {
    KQTO1(R"(\n Do you want to do\n%s)", "    a single multi-step solution [s], or", 0, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(    two or more followed by an extrapolation [E] ?\n%s)",
          "  (Extrapolation [E] is the default.)", 0, err);
    if (failed(err, kWho)) return;
    ANSCK(ans, "se ", err);
    if (failed(err, kWho)) return;
    // Reset in each round, since an earlier refused round may have chosen extrapolation and left
    // this true.
    m.EXTRAP = false;
    if (ans.first() == 's') {
      KQTO(R"(\n How many steps ?)", err);
      if (failed(err, kWho)) return;
      int32_t n = 0;
      KQINIM(n, 1, err);
      if (failed(err, kWho)) return;
      m.MSTSL[0] = n;
      m.NSOL = 1;
      // Accepted single solution: NSOL, MSTSL[0] and EXTRAP are already in place. For a refused
      // count they stay set too, and the next round overwrites them.
      if (count_fits(m, n)) return;
      too_many_steps(err);
      if (failed(err, kWho) || !again()) return;
      continue;
    }
    m.EXTRAP = true;
    KQTO1(R"(\n  How many multi-step solutions (max is %i).)", " ", m.MXNSOL, err);
    if (failed(err, kWho)) return;
    // The lower limit is 2 because a single solution is the [s] branch; the upper limit keeps the
    // counts inside MSTSL.
    KQBET(2, m.MXNSOL, m.NSOL, err);
    if (failed(err, kWho)) return;
    KQTO(R"(\n Numbers of steps in EACH one? )", err);
    if (failed(err, kWho)) return;
    KQINIA(3, m.MSTSL, 1, m.NSOL, 1, err);
    if (failed(err, kWho)) return;
    // Each count is checked in order; a problem is reported once per kind.
    bool bad = false;
    for (int32_t k = 0; k < m.NSOL; ++k) {
      if (m.MSTSL[k] <= 0) {
        KQTO(" Each answer must be at least one.", err);
        if (failed(err, kWho)) return;
        bad = true;
      }
      if (!count_fits(m, m.MSTSL[k])) {
        too_many_steps(err);
        if (failed(err, kWho)) return;
        bad = true;
      }
      // The counts are compared with the first one, whose own difference is 0. Order has not been
      // checked yet, so a difference can be negative: 6 then 3 gives -3 % 2 = -1, which is why the
      // test is for nonzero rather than for 1.
      if (same_parity(m.METHOD.trimmed().c_str()) && (m.MSTSL[k] - m.MSTSL[0]) % 2 != 0) {
        KQTO(" For this method, all must be even or all must be odd.", err);
        if (failed(err, kWho)) return;
        bad = true;
      }
    }
    if (m.NSOL > 1) {
      for (int32_t k = 0; k + 1 < m.NSOL; ++k) {
        // Equal neighbours are refused as well as falling ones. With Gragg, the answer 2 5 4 draws
        // the parity message for 5 (difference 3) and then this one for 5 before 4; the break
        // keeps it to one message however many pairs are out of order.
        if (m.MSTSL[k] >= m.MSTSL[k + 1]) {
          KQTO(R"(\n Numbers of steps must be in increasing order.)", err);
          if (failed(err, kWho)) return;
          bad = true;
          break;
        }
      }
    }
    // Good counts leave here with the settings complete. For bad ones again() either starts a new
    // round or returns false with err set.
    if (!bad || !again()) return;
  }
}

namespace {

// Reads the "steps =" statement: the number of solutions and the counts.
void steps_statement(const CmfView& st, bool autacc, MethodSettings& m, int32_t& num, Chr err) {
  // num is handed back to method_statements, which uses it to mark the statement in later
  // messages. It stays 0 when there is no statement, and that is accepted only with automatic
  // accuracy.
  num = st.next("steps", err);
  if (failed(err, kWho)) return;
  if (num == 0) {
    if (autacc) {
      // These defaults satisfy the checks made later by the caller: three solutions, increasing,
      // and all even, so they suit every method that gets here.
      m.NSOL = 3;
      m.MSTSL[0] = 2;
      m.MSTSL[1] = 4;
      m.MSTSL[2] = 6;
      return;
    }
    KQTOG("t", 0, R"(\n \%\% Number of steps has not been specified.)",
          R"(\n (Put a statement of the form)", R"(\n  "steps = ... ;"\n%s)",
          " in your Command file.)", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    error_return("E-Number of steps not specified", kWho, err);
    return;
  }
  m.NSOL = 0;
  int32_t end = 0;
  Text<80> w;
  // Word 3 of the statement is the first step count.
  for (int32_t n = 2;; ++n) {
    st.word(w, num, 1, end, n, err);
    if (failed(err, kWho)) return;
    // Start position used for marking the word: with end at 10 and the word "12", wordpos is 8.
    const int32_t wordpos = end - w.len_trim();
    // The semicolon is the only normal way out of the loop. NSOL then holds the number of counts
    // read, and zero of them is an error.
    if (eq(w, ";")) {
      if (m.NSOL == 0) {
        st.mark("sm", num, wordpos, err);
        if (failed(err, kWho)) return;
        KQTO(R"( \%\% No step numbers present.)", err);
        if (failed(err, kWho)) return;
        error_return("E-No step numbers", kWho, err);
      }
      return;
    }
    ++m.NSOL;
    // Tested after the increment but before the store, so MSTSL is never written past MXNSOL
    // entries: with a maximum of 3, the fourth word makes NSOL 4 and stops here.
    if (m.NSOL > m.MXNSOL) {
      st.mark("sm", num, wordpos, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( \%\% At most %i separate solutions are allowed.)", " ", m.MXNSOL, err);
      if (failed(err, kWho)) return;
      error_return("E-Too many solutions requested", kWho, err);
      return;
    }
    bool isint = false;
    int32_t v = 0;
    KQCTIP(w, isint, v, err);
    if (failed(err, kWho)) return;
    if (!isint) {
      st.mark("sy", num, wordpos, err);
      if (failed(err, kWho)) return;
      KQTO(R"( \%\% Integer number of steps expected but not found.)", err);
      if (failed(err, kWho)) return;
      error_return("E-integer steps expected", kWho, err);
      return;
    }
    if (v == 0) {
      // A solution of no steps is refused as the dialogue refuses it.
      st.mark("sm", num, wordpos, err);
      if (failed(err, kWho)) return;
      KQTO(" Each answer must be at least one.", err);
      if (failed(err, kWho)) return;
      error_return("E-Step number must be at least one", kWho, err);
      return;
    }
    if (!count_fits(m, v)) {
      st.mark("sm", num, wordpos, err);
      if (failed(err, kWho)) return;
      too_many_steps(err);
      if (failed(err, kWho)) return;
      error_return("E-Step number too large", kWho, err);
      return;
    }
    m.MSTSL[m.NSOL - 1] = v;
  }
}

}  // namespace

// Command file counterpart of method_dialogue. It has no second chance: a bad setting is marked
// where possible, explained, and turned into a fatal error. It also offers "path" and sets the
// subintervals, which the dialogue does not.
void method_statements(const CmfView& st, bool autacc, MethodSettings& m, Chr err) {
  bool found = false;
  // Starts as the default method. The found flag is not looked at afterwards, so the letter alone
  // decides.
  Text<1> letter = "g";
  st.choice("method", 3, "jemgp", found, letter, err);
  if (failed(err, kWho)) return;
  const char c = letter.first();
  if (c == 'j') {
    m.NSOL = 1;
    m.MSTSL[0] = 1;
    m.METHOD = "euler";
    m.EXTRAP = false;
    KQTO(R"(\n (Using Johansen's method.))", err);
    if (failed(err, kWho)) return;
    if (autacc) {
      KQTO1(R"( \%\% Automatic accuracy cannot be used %s)", "with Johansen's method", 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Johansen and auto accuracy inconsistent", kWho, err);
    }
    // Johansen leaves before the "steps" and "subintervals" statements are looked up, so NSUBIN
    // keeps the value it came in with.
    return;
  }
  m.METHOD = c == 'e' ? "euler" : c == 'm' ? "midpt" : c == 'p' ? "path" : "gragg";
  const bool path = c == 'p';
  // Stays 0 for "path" and for the default step counts, meaning there is no "steps" statement to
  // mark or to search beyond.
  int32_t num = 0;
  if (path) {
    // One solution of one step in one subinterval: the data versions that
    // would carry a later subinterval's start are made only for multi-pass
    // runs, so "path" over several subintervals stopped at its first update.
    m.NSOL = 1;
    m.MSTSL[0] = 1;
    if (autacc) {
      KQTO1(R"( \%\% Automatic accuracy cannot be used %s)", "with the method \"path\".", 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Path and auto accuracy inconsistent", kWho, err);
      return;
    }
  } else {
    steps_statement(st, autacc, m, num, err);
    // steps_statement has already reported its failures under kWho, so here the error is only
    // tested.
    if (isfatal(err)) return;
    // A missing statement cannot arrive here with automatic accuracy, because the defaults set
    // NSOL to 3; num therefore points at a real statement when it is marked.
    if (m.NSOL != 3 && autacc) {
      st.mark("sm", num, 1, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( \%\% Three different step numbers are required if \n%s)",
            "  you specify step numbers and automatic accuracy.", 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Unexpected number of steps specified", kWho, err);
      return;
    }
    // A further lookup after a first statement was found detects a duplicate, which is an error
    // rather than an override.
    const int32_t second = num == 0 ? 0 : st.next("steps", err);
    if (failed(err, kWho)) return;
    if (second != 0) {
      KQTO1(R"(\n \%\% Only one "steps = ... ;" statement is allowed %s)", "in a Command file.",
            0, err);
      if (failed(err, kWho)) return;
      error_return("E-Two 'STEPS =' statements", kWho, err);
      return;
    }
  }
  // Derived from the number of counts: "steps = 4 ;" gives a single solution, "steps = 2 4 ;" an
  // extrapolation. "path" has NSOL 1 and so never extrapolates.
  m.EXTRAP = m.NSOL != 1;
  KQTO1(R"(\n (Method is %t.))", m.METHOD, 0, err);
  if (failed(err, kWho)) return;
  if (m.NSOL > 1) {
    const int32_t at = num == 0 ? 0 : 1;
    for (int32_t k = 0; k + 1 < m.NSOL; ++k) {
      if (m.MSTSL[k] >= m.MSTSL[k + 1]) {
        if (at) {
          st.mark("sm", num, 1, err);
          if (failed(err, kWho)) return;
        }
        KQTO(R"( \%\% Numbers of steps must be in increasing order.)", err);
        if (failed(err, kWho)) return;
        error_return("E-Step numbers not in increasing order", kWho, err);
        return;
      }
    }
    if (same_parity(m.METHOD.trimmed().c_str())) {
      for (int32_t k = 1; k < m.NSOL; ++k) {
        // Increasing order is already established, so differences are positive here: 2 4 7 fails
        // at 7, since 5 % 2 is 1.
        if ((m.MSTSL[k] - m.MSTSL[0]) % 2 != 0) {
          if (at) {
            st.mark("sm", num, 1, err);
            if (failed(err, kWho)) return;
          }
          KQTO1(R"( \%\% For this method, all step numbers %s)",
                "must be even or all must be odd.", 0, err);
          if (failed(err, kWho)) return;
          error_return("E-Step numbers inconsistent", kWho, err);
          return;
        }
      }
    }
  }
  if (!m.EXTRAP) {
    KQTO1(R"( (Doing a single %i-step solution.))", " ", m.MSTSL[0], err);
  } else if (m.NSOL == 2) {
    KQTO2(R"( (Extrapolating from %i and %i-step solutions.))", R"(\x)", " ", " ", m.MSTSL[0],
          m.MSTSL[1], err);
  } else {
    Text<12> first;
    int32_t l = 0;
    // The message call takes two integers, so the first of the three counts is turned into text
    // and passed as a string, cut to its l characters.
    KQPITC(m.MSTSL[0], first, l, err);
    if (failed(err, kWho)) return;
    KQTO2(R"( (Extrapolating from %s, %i and %i-step solutions.))", R"(\x)", first.sub(1, l),
          " ", m.MSTSL[1], m.MSTSL[2], err);
  }
  if (failed(err, kWho)) return;

  bool there = false;
  Text<80> w;
  int32_t n = 0;
  float r = 0.0f;
  st.value("subintervals", "i", 3, there, w, n, r, err);
  if (failed(err, kWho)) return;
  // Zero and negative numbers stop the run even for a single solution, where the statement would
  // otherwise be ignored.
  if (there && n <= 0) {
    KQTO2(R"(\n \%\% Error in "subintervals =" statement in Command file:)",
          R"(\n  Number of subintervals must be at least 1.)", " ", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Subinterval number problem", kWho, err);
    return;
  }
  if (there) {
    m.NSUBIN = n;
    if (m.NSOL > 1) {
      KQTO1(R"(\n (Number of subintervals is %i.))", " ", n, err);
    } else {
      KQTO1(R"( \%\% Ignoring "subintervals =" statement since are\n%s)",
            "  only doing a single multi-step calculation.", 0, err);
      // A single solution always ends with one subinterval when the statement is present:
      // "subintervals = 4 ;" gives a warning and NSUBIN 1, not an error.
      m.NSUBIN = 1;
    }
    // Covers the message of whichever branch ran above.
    if (failed(err, kWho)) return;
  } else if (autacc) {
    // Without the statement NSUBIN changes only for automatic accuracy; otherwise the incoming
    // value stands.
    m.NSUBIN = 2;
    KQTO("(Setting 2 subintervals initially, by default.)", err);
    if (failed(err, kWho)) return;
  }
}

// Tests combinations that involve the complementarity and accuracy settings, so it needs the
// method settings to be final. It changes nothing but err.
void final_checks(const SetupInputs& in, const MethodSettings& m, const AccuracyOptions& acc,
                  Chr err) {
  if (in.CPNOAC) {
    // The number of steps is not restricted, only the number of solutions. Johansen passes this
    // test because it is stored as "euler", while "path" does not.
    const bool fits = m.NSOL == 1 && eq(m.METHOD, "euler") && m.NSUBIN == 1 && !acc.AUTACC;
    if (!fits) {
      KQTOG("t", 0, R"(\n "complementarity do_acc_run = no ;" is only allowed\n%t)",
            R"(\n  subinterval without automatic accuracy. Since this\n%t)",
            R"(\n [See section 16.5.6 of KQD-3.]\n)",
            "  if are doing single multi-step Euler solve over one",
            "  not the case here, will not continue.", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      error_return("E-Problem setting up not to do accurate run", kWho, err);
      return;
    }
  }
  // Subtotals are refused only when all three hold: complementarities, a simulation and at least
  // one subtotal. Automatic accuracy rules them out even if NSUBIN is 1.
  if (in.CMPLFL && in.DOSIM && in.NSUBTO > 0 && (m.NSUBIN > 1 || acc.AUTACC)) {
    KQTO2(R"(\n \%\% When doing complementarities, can only have %t)",
          R"(\n   if are solving over a single subinterval.)", "subtotals", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    // When both causes apply, only automatic accuracy is named.
    KQTO(acc.AUTACC ? " But here you have specified automatic accuracy."
                    : " But here you have more than one subinterval.",
         err);
    if (failed(err, kWho)) return;
    error_return("E-Subtotals, complementarity, subintervals or aut acc problem", kWho, err);
  }
}

}  // namespace qm::setup
