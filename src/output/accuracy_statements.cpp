// The accuracy and range-test options of ZVONDF: scaling of the equations,
// automatic accuracy with its figures, percent, criterion and minimum
// subinterval length, and the range tests of updated and initial values.
#include <string>

#include "output/setup_steps.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/words.hpp"

namespace qm::setup {

namespace {

// Reads the accuracy and range-test statements through a CmfView, checks each value and stores it
// in the AccuracyOptions that the steps share, with a message on what was chosen.
// accuracy_statements settles AUTACC first; the steps from figures to minimum_fails run only when
// it is on, while the test of updated values is settled either way. initial_range_test is a
// separate entry that reads AUTACC for its default, so it belongs after accuracy_statements. The
// first failure stays in err and ends the sequence.
constexpr const char* kWho = "ZVONDF";

// The lower-cased word value of a statement; found false when absent.
void word_value(const CmfView& st, CChr keys, int32_t wordnum, bool& found, Chr word, Chr err) {
  // The value call has slots for a word, an integer and a real; only the word is used here.
  int32_t ival = 0;
  float rval = 0.0f;
  st.value(keys, "c", wordnum, found, word, ival, rval, err);
  if (failed(err, kWho)) return;
  // Lowering the case lets the callers compare with lower-case words only: "BOTH" and "both" take
  // the same branch.
  if (found) ZPTRCS(word, "lower", err);
  if (failed(err, kWho)) return;
}

// Fetches a real value and drops the word and integer slots. When found comes back false the
// callers put their default in place of value.
void real_value(const CmfView& st, CChr keys, int32_t wordnum, bool& found, float& value,
                Chr err) {
  Text<80> w;
  int32_t ival = 0;
  st.value(keys, "r", wordnum, found, w, ival, value, err);
  if (failed(err, kWho)) return;
}

void figures(const CmfView& st, AccuracyOptions& acc, Chr err) {
  bool found = false;
  Text<80> w;
  int32_t n = 0;
  float r = 0.0f;
  st.value("accuracy figures", "i", 4, found, w, n, r, err);
  if (failed(err, kWho)) return;
  // Without the statement ACCFIG keeps the value it came with; the range test below applies to a
  // given number only.
  if (!found) {
    KQTO1("(Using default accuracy figures value of %i.)", " ", acc.ACCFIG, err);
    if (failed(err, kWho)) return;
    return;
  }
  // The upper limit is asked of KQBNF1 by name, so it is not fixed in this routine.
  int32_t machf = 0;
  KQBNF1("machf", machf, err);
  if (failed(err, kWho)) return;
  // Both ends are allowed: if machf were 6, then 1 and 6 would pass and 0 and 7 would be refused.
  if (n < 1 || n > machf) {
    KQTO1(R"(\n \%\% Accuracy figures must be between 1 and %i)", " ", machf, err);
    if (failed(err, kWho)) return;
    error_return("E-Unexpected Accuracy figures", kWho, err);
    return;
  }
  // Stored only after the test, so a refused number leaves ACCFIG unchanged.
  acc.ACCFIG = n;
  KQTO1("(Accuracy figures set at %i.)", " ", n, err);
  if (failed(err, kWho)) return;
}

void percent(const CmfView& st, AccuracyOptions& acc, Chr err) {
  bool found = false;
  float v = 0.0f;
  real_value(st, "accuracy percent", 4, found, v, err);
  // real_value has already passed the error through failed under the same routine name, so isfatal
  // is enough here and in the other steps.
  if (isfatal(err)) return;
  // The default goes through the same test as a given value. If it fails, the cause is the program
  // and not the statement, hence the internal error below.
  if (!found) v = acc.ACCPCT;
  // Written as a negation so that a NaN, for which both comparisons are false, is refused too. 0
  // is refused, 100 passes and 100.5 is refused.
  if (!(v > 0.0f && v <= 100.0f)) {
    if (found) {
      KQTO1(R"(\n \%\% Accuracy percent must be positive and %s)", "not more than 100.", 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Unexpected Accuracy percent", kWho, err);
    } else {
      internal_error("E-Unexpected accuracy percent", kWho, err);
    }
    return;
  }
  acc.ACCPCT = v;
  KQTOG("t", 0,
        found ? "(Accuracy percent set at %r.)" : "(Using default accuracy percent value of %r.)",
        R"(\x)", R"(\x)", " ", " ", " ", 0, 0, v, 0.0f, err);
  if (failed(err, kWho)) return;
}

void criterion(const CmfView& st, AccuracyOptions& acc, Chr err) {
  bool found = false;
  Text<80> w;
  word_value(st, "accuracy criterion", 4, found, w, err);
  if (isfatal(err)) return;
  const char* text = nullptr;
  // This message names DATA without looking at ACCCRT, so it is true only while the field still
  // holds its initial "d".
  if (!found) {
    text = "(Using default accuracy criterion DATA.)";
  } else if (eq(w, "data")) {
    acc.ACCCRT = "d";
    text = "(Accuracy criterion is DATA.)";
  } else if (eq(w, "solution")) {
    acc.ACCCRT = "s";
    text = "(Accuracy criterion is the SOLUTION.)";
  } else if (eq(w, "both")) {
    acc.ACCCRT = "b";
    text = "(Accuracy criterion is both DATA and the SOLUTION.)";
  } else {
    KQTO1(R"( \%\% Unexpected accuracy criterion - expect %s.)", "'data', 'solution' or 'both'", 0,
          err);
    if (failed(err, kWho)) return;
    error_return("E-Unexpected accuracy criterion", kWho, err);
    return;
  }
  // The accepted cases meet here with their text set; an unknown word has returned before, so text
  // is not null.
  KQTO(text, err);
  if (failed(err, kWho)) return;
}

void minimum_length(const CmfView& st, AccuracyOptions& acc, Chr err) {
  bool found = false;
  float v = 0.0f;
  real_value(st, "minimum subinterval length", 5, found, v, err);
  if (isfatal(err)) return;
  if (!found) v = acc.MINSUB;
  // Strictly positive, with no upper limit: 0 and a NaN are refused, the default 1.0e-6 passes.
  if (!(v > 0.0f)) {
    if (found) {
      KQTO(R"(\n \%\% Minimum subinterval length must be positive.)", err);
      if (failed(err, kWho)) return;
      error_return("E-Unexpected Min subinterval length", kWho, err);
    } else {
      KQTO(R"(\n \%\% Min subinterval length must be positive.)", err);
      if (failed(err, kWho)) return;
      internal_error("E-Unexpected Min subinterval length", kWho, err);
    }
    return;
  }
  acc.MINSUB = v;
  KQTOG("t", 0,
        found ? "(Minimum subinterval length set at %r.)"
              : "(Using default minimum subinterval length of %r.)",
        R"(\x)", R"(\x)", " ", " ", " ", 0, 0, v, 0.0f, err);
  if (failed(err, kWho)) return;
}

void minimum_fails(const CmfView& st, AccuracyOptions& acc, Chr err) {
  bool found = false;
  Text<80> w;
  word_value(st, "minimum subinterval fails", 5, found, w, err);
  if (isfatal(err)) return;
  if (!found) {
    // Stored even though it is the default, so the result does not depend on what MINFAI held
    // before.
    acc.MINFAI = "s";
    KQTO1("(Will STOP %s if minimum subinterval length fails.)", "- the default -", 0, err);
  } else if (eq(w, "stop")) {
    acc.MINFAI = "s";
    KQTO("(Will STOP if minimum subinterval length fails.)", err);
  } else if (eq(w, "continue")) {
    acc.MINFAI = "c";
    KQTO("(Will CONTINUE if minimum subinterval length fails.)", err);
  } else {
    KQTO1(R"( \%\% Unexpected "minimum subinterval fails =" value - %s.)",
          "expect 'stop' or 'continue'", 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Unexpected min subint fails value", kWho, err);
    return;
  }
  // One test serves the message of whichever branch ran.
  if (failed(err, kWho)) return;
}

void updated_range_test(const CmfView& st, AccuracyOptions& acc, Chr err) {
  // Set before the statement is read, so that a given word still wins. With automatic accuracy
  // off, no statement leaves "w", while "both" ends as "b".
  if (!acc.AUTACC) acc.RTUPD = "w";
  bool found = false;
  Text<80> w;
  word_value(st, "range test updated values", 6, found, w, err);
  if (isfatal(err)) return;
  constexpr const char* kWarn = "(Range test of updated or extrapolated values will %s.)";
  constexpr const char* kBoth = "(Will range test both updated and extrapolated values.)";
  if (!found) {
    // With automatic accuracy on and no statement RTUPD is not touched, so this message relies on
    // its initial "b".
    if (acc.AUTACC) KQTO(kBoth, err);
    else KQTO1(kWarn, "produce warnings", 0, err);
  } else if (eq(w, "updated")) {
    acc.RTUPD = "u";
    KQTO("(Will only range test updated values.)", err);
  } else if (eq(w, "extrapolated")) {
    acc.RTUPD = "e";
    KQTO("(Will only range test extrapolated updated values.)", err);
  } else if (eq(w, "both")) {
    acc.RTUPD = "b";
    KQTO(kBoth, err);
  } else if (eq(w, "no")) {
    acc.RTUPD = "n";
    KQTO("(Will range test neither updated nor extrapolated values.)", err);
  } else if (eq(w, "warn")) {
    acc.RTUPD = "w";
    KQTO1(kWarn, "produce warnings", 0, err);
  } else {
    // The accepted word for no test is "no": the advice names it.
    KQTO2(R"( \%\% Unexpected "range test updated values =" value.)",
          R"(\n   Expect 'updated', 'extrapolated', 'both', %s.)", "'no' or 'warn'", " ", 0, 0,
          err);
    if (failed(err, kWho)) return;
    error_return("E-Unexpected range test upd values", kWho, err);
    return;
  }
  if (failed(err, kWho)) return;
}

}  // namespace

void accuracy_statements(const CmfView& st, AccuracyOptions& acc, Chr err) {
  st.yes_no("scale equations", acc.SCALEQ, "The equations will be scaled before solving",
            "The equations will not be scaled before solving", err);
  if (failed(err, kWho)) return;
  st.yes_no("automatic accuracy", acc.AUTACC, "Automatic accuracy testing will be done",
            "Automatic accuracy testing will not be done", err);
  if (failed(err, kWho)) return;
  // With automatic accuracy off these five statements are not read here, and their fields keep the
  // values they came with.
  if (acc.AUTACC) {
    figures(st, acc, err);
    if (isfatal(err)) return;
    percent(st, acc, err);
    if (isfatal(err)) return;
    criterion(st, acc, err);
    if (isfatal(err)) return;
    minimum_length(st, acc, err);
    if (isfatal(err)) return;
    minimum_fails(st, acc, err);
    if (isfatal(err)) return;
  }
  // Needs AUTACC settled, since its default depends on it.
  updated_range_test(st, acc, err);
}

// Settles RTINI. With cmf false no statement is looked up, found stays false and the default
// applies.
void initial_range_test(const CmfView& st, bool cmf, AccuracyOptions& acc, Chr err) {
  // The default becomes "w" before the lookup, so a given "yes" or "no" replaces it. With AUTACC
  // on, the initial "y" stands and matches the message kYes.
  if (!acc.AUTACC) acc.RTINI = "w";
  bool found = false;
  Text<80> w;
  if (cmf) {
    word_value(st, "range test initial values", 6, found, w, err);
    if (isfatal(err)) return;
  }
  constexpr const char* kYes = "(Will range test initial values.)";
  constexpr const char* kWarn = "(Range test of initial values will produce warnings.)";
  if (!found) {
    KQTO(acc.AUTACC ? kYes : kWarn, err);
  } else if (eq(w, "yes")) {
    acc.RTINI = "y";
    KQTO(kYes, err);
  } else if (eq(w, "no")) {
    acc.RTINI = "n";
    KQTO("(Will not range test initial values.)", err);
  } else if (eq(w, "warn")) {
    acc.RTINI = "w";
    KQTO(kWarn, err);
  } else {
    KQTO1(R"( \%\% Unexpected "range test initial values =" value.\n %s.)",
          "   Expect 'yes' or 'no' or 'warn'", 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Unexpected range test initial values", kWho, err);
    return;
  }
  if (failed(err, kWho)) return;
}

}  // namespace qm::setup
