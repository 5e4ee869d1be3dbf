/*
 * Turns the figure counts of one subinterval into a decision: redo it shorter, accept it, or stop
 * the run. ZVACOK drives everything; accuracy_percent supplies the percentage it compares with the
 * required one, and the local helpers print the verdicts and edit the XAC and AAL files. A
 * rejection leaves SISTRT alone, shrinks SILEN and puts the starting results back into ENDSOL. An
 * acceptance moves SISTRT to the old SIEND, picks the next length, and makes the end results the
 * next starting point. Positions and lengths are fractions of the whole simulation, so 1.0 is its
 * end.
 */
#include "driver/automatic_accuracy.hpp"

#include <string>

#include "driver/en_pn_files.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

// Bin f of a histogram counts the results with f accurate figures, so the good ones are those in
// bins ACFIG to MACHF. With ACFIG 4, 30 results below bin 4 and 90 from bin 4 upward give 75
// percent. For "b" the two histograms are added bin by bin, which weights them by their number of
// results rather than averaging two percentages. MACHF must not exceed the last bin of either
// array.
float accuracy_percent(CChr ACCRIT, int32_t ACFIG, int32_t MACHF, Arr<const int32_t> UDFIG,
                       Arr<const int32_t> SLFIG) {
  const bool data = eq(ACCRIT, "d") || eq(ACCRIT, "b");
  const bool sol = eq(ACCRIT, "s") || eq(ACCRIT, "b");
  int64_t all = 0, good = 0;
  for (int32_t f = 0; f <= MACHF; ++f) {
    const int64_t n = (data ? UDFIG(f) : 0) + (sol ? SLFIG(f) : 0);
    all += n;
    if (f >= ACFIG) good += n;
  }
  // Leaving here also keeps the division below from having a zero divisor.
  if (all < 1) return 100.0f;
  return static_cast<float>(good) * 100.0f / static_cast<float>(all);
}

namespace {

// The test of ndebg comes first, so DEBG is not indexed past the number of options held; a missing
// option counts as off.
bool debug_on(int32_t ndebg, Arr<const int32_t> DEBG, int32_t k) {
  return ndebg >= k && DEBG(k) != 0;
}

void print_verdict(bool ok, int32_t KSINT, float A, Chr err) {
  KQTOG("t", 0,
        ok ? R"(\n Accuracy for subinterval %i is sufficient - )"
           : R"(\n Accuracy for subinterval %i not sufficient - )",
        R"(accuracy was %r percent.)", R"(\x)", " ", " ", " ", KSINT, 0, A, 0.0f, err);
}

void print_completed(double SISTRT, Chr err) {
  KQTOG("t", 0, R"( [Have completed about %r percent of the simulation.])", R"(\x)", R"(\x)",
        " ", " ", " ", 0, 0, static_cast<float>(SISTRT * 100.0), 0.0f, err);
}

// Cuts the XAC file back to the line where the report of subinterval KSINT
// begins (subinterval 1: the line naming the method; a later one: its first
// heading " ... for SUBINTERVAL number KSINT"), so that what is written
// next replaces it and everything after it.  The heading is matched by its
// number, not counted: with debug option 164 each column of a subinterval
// (the subtotals', the cumulative) has one.  At the end of the file without
// such a line the file stays at its end (an internal error when the
// subinterval's checks passed, since its report must be there).
void cut_back_xac(int32_t unit, int32_t KSINT, bool subok, Chr err) {
  // A positive status is a failure and a negative one, from read_line, the end of the file.
  // Failures are reported under the name ZVACOK, the caller's own.
  int32_t st = unitio::rewind(unit);
  if (st > 0) {
    KQRERR(unit, st, err);
    PERETM("ZVACOK", err);
    return;
  }
  std::string line;
  const std::string heading = " for SUBINTERVAL number " + std::to_string(KSINT);
  // The heading of KSINT, not of a number it begins (1 of 12).
  auto heads = [&](const std::string& l) {
    // When the heading is absent, at is npos and after wraps round to a meaningless value; the
    // npos test must therefore stay ahead of the use of l[after].
    const size_t at = l.find(heading);
    const size_t after = at + heading.size();
    return at != std::string::npos && (after == l.size() || l[after] < '0' || l[after] > '9');
  };
  for (;;) {
    st = unitio::read_line(unit, line);
    if (st > 0) {
      KQRERR(unit, st, err);
      PERETM("ZVACOK", err);
      return;
    }
    if (st < 0) {
      if (subok) internal_error("E-Problem backing up on XAC file", "ZVACOK", err);
      return;
    }
    // The search looks at the first 128 characters of a line; a match further right does not
    // count.
    if (line.size() > 128) line.resize(128);
    if (KSINT == 1) {
      if (line.find("Method.") != std::string::npos) break;
    } else if (heads(line)) {
      break;
    }
  }
  // Reading has left the file just after the matching line. Stepping back one line first makes the
  // truncation remove that line too; without it the old heading would remain above the new report.
  st = unitio::backspace_line(unit);
  if (st == 0) st = unitio::truncate_here(unit);
  if (st > 0) {
    KQRERR(unit, st, err);
    PERETM("ZVACOK", err);
  }
}

// Appends the line of an accepted subinterval to the AAL file.
void append_aal(CChr name, int32_t KSINT, float pct, Chr err) {
  // The unit taken with "new" is handed back with "end", after the file is closed if it was
  // opened.
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "ZVACOK")) return;
  bool ok = false;
  OPFLPN(unit, name, "wro", "formatted", ok, err);
  if (failed(err, "ZVACOK")) return;
  if (!ok) {
    KQUNIT("end", unit, err);
    error_return("E-Could not open AAL file", "ZVACOK", err);
    return;
  }
  // The line must be written behind the existing ones, so a file whose end was not reached is
  // closed unaltered and reported.
  bool found = false;
  ENDSEQ(unit, "formatted", found, err);
  if (failed(err, "ZVACOK")) return;
  if (!found) {
    CLSEQ(unit, "keep", err);
    KQUNIT("end", unit, err);
    error_return("E-Could not go to end of AAL file", "ZVACOK", err);
    return;
  }
  Text<8> time;
  KQTIME(time, err);
  KQTOG("f", unit, R"( Subinterval %i. Completed %r percent. %t)", R"(\x)", R"(\x)", time, " ",
        " ", KSINT, 0, pct, 0.0f, err);
  if (failed(err, "ZVACOK")) return;
  CLSEQ(unit, "keep", err);
  if (failed(err, "ZVACOK")) return;
  KQUNIT("end", unit, err);
  if (failed(err, "ZVACOK")) return;
}

void print_stopping(Chr err) {
  KQTOG("t", 0, R"(\n \%\% Stopping since this subinterval not ok yet it has)",
        R"(\n  minimum allowed length.\n%s)", R"(\x)",
        R"(  (Does this simulation really have a solution?))", " ", " ", 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

void ZVACOK(int32_t KSINT, const AccuracySettings& set, double& SISTRT, double& SILEN,
            double& SIEND, int32_t LMMRES, Arr<const int32_t> UDCNT, Arr<const int32_t> SLCNT,
            int32_t LMMFIG, Arr<const int32_t> UDFIG, Arr<const int32_t> SLFIG, int32_t MBNCOL,
            int32_t ZPCOL, Arr<float> ENDSOL, Arr<float> PNDSOL, int32_t ndebg,
            Arr<const int32_t> DEBG, const AccuracyFiles& files, const SubintervalChecks& checks,
            bool& ACCSUB, bool& ACSTOP, CChr method, Chr err) {
  (void)LMMRES;
  (void)UDCNT;
  (void)SLCNT;
  ACSTOP = false;
  // The entry length is kept in single precision before SILEN changes. Later comparisons and
  // messages use this precision as well, so a change too small for a float is not announced as a
  // new length.
  const float H0 = static_cast<float>(SILEN);
  const bool path = eq(method, "path");
  // The messages about the accuracy are left out where none was measured.
  const bool measured = !path && checks.ok;
  // For "path" this value stands, as no accuracy is computed, and ACCSUB keeps what the caller put
  // in it.
  float A = 100.0f;

  // Accuracy.
  if (!path) {
    if (!checks.ok) {
      ACCSUB = false;
    } else {
      int32_t MACHF = 0;
      KQBNF1("machf", MACHF, err);
      if (failed(err, "ZVACOK")) return;
      // The histograms end at bin LMMFIG, so a machine figure count above that would index past
      // them.
      if (MACHF > LMMFIG) MACHF = LMMFIG;
      A = accuracy_percent(set.ACCRIT, set.ACFIG, MACHF, UDFIG, SLFIG);
      ACCSUB = A >= set.ACPCT;
    }
  }

  if (!ACCSUB && H0 > set.MINSIL) {
    // Shorten the subinterval and redo it.
    if (path || !checks.ok) {
      // There is no percentage to scale by here, so a fixed factor is used: a length of 0.10
      // becomes 0.06.
      SILEN = SILEN * static_cast<double>(0.6f);
    } else {
      // The cut follows how far the accuracy fell short, but b limits it to 0.4 of the old length.
      // With ACPCT 80, A = 60 gives 0.75 / 1.5 = 0.5 of the length; A = 40 would give 0.33, so 0.4
      // is taken. As A is below ACPCT here, a stays under two thirds of the old length.
      const double a = static_cast<double>(A / set.ACPCT) * SILEN / 1.5;
      const double b = SILEN / 2.5;
      SILEN = a > b ? a : b;
    }
    if (!(static_cast<float>(SILEN) > set.MINSIL)) SILEN = set.MINSIL;
    const float H1 = static_cast<float>(SILEN);
    if (measured) {
      print_verdict(false, KSINT, A, err);
      if (failed(err, "ZVACOK")) return;
    }
    if (H1 < H0) {
      KQTOG("t", 0, R"( Reducing subinterval length from %r to %r.)", R"(\x)", R"(\x)", " ", " ",
            " ", 0, 0, H0, H1, err);
      if (failed(err, "ZVACOK")) return;
    }
    print_completed(SISTRT, err);
    if (failed(err, "ZVACOK")) return;
    // SISTRT is unchanged, so the redo covers the same start with a nearer end.
    SIEND = SISTRT + SILEN;
    if (!path) {
      // The rejected results are overwritten with those at the start of the subinterval, from
      // which the redo has to begin.
      for (int32_t i = 1; i <= ZPCOL; ++i) ENDSOL(i) = PNDSOL(i);
    }
    // The rejected report is removed before the note on the reduction is written, so the note
    // takes its place in the file.
    if (!debug_on(ndebg, DEBG, 75) && files.XACOPN && !path) {
      cut_back_xac(files.SLXUN, KSINT, checks.ok, err);
      if (isfatal(err)) return;
      if (H1 < H0) {
        KQTOG("f", files.SLXUN, R"( [Next subinterval was redone. Subinterval %s to %r.]\n)",
              R"(\x)", R"(\x)", "length reduced", " ", " ", 0, 0, H1, 0.0f, err);
        if (failed(err, "ZVACOK")) return;
      }
    }
    return;
  }

  // Reaching this point means the length was already at or below MINSIL, so shortening is no
  // longer an option and MINSFL decides.
  if (!ACCSUB) {
    // The subinterval already had the minimum length.
    const bool stop = eq(set.MINSFL, "s") || (eq(set.MINSFL, "c") && !checks.solved);
    if (!eq(set.MINSFL, "s") && !eq(set.MINSFL, "c")) {
      internal_error("E-Unexpected MINSFL", "ZVACOK", err);
      return;
    }
    if (stop) {
      if (measured) {
        print_verdict(false, KSINT, A, err);
        if (failed(err, "ZVACOK")) return;
      }
      print_completed(SISTRT, err);
      if (failed(err, "ZVACOK")) return;
      print_stopping(err);
      if (failed(err, "ZVACOK")) return;
      ACSTOP = true;
      return;
    }
    ACCSUB = true;
    // SIEND is about to become the next start. If another step of this length would pass 1.0, the
    // length is trimmed further down, and a message about keeping it would be untrue.
    if (SIEND + SILEN <= 1.0) {
      KQTOG("t", 0, R"( Accepting these results (even though this interval not)",
            R"( really successful)\n  since this subinterval %s.)",
            R"(\n [Keeping subinterval length at %r (minimum allowed).])",
            "had minumum allowed length", " ", " ", 0, 0, static_cast<float>(SILEN), 0.0f, err);
      if (failed(err, "ZVACOK")) return;
    }
  } else {
    if (!path) {
      print_verdict(true, KSINT, A, err);
      if (failed(err, "ZVACOK")) return;
    }
    if (path) {
      SILEN = SILEN * static_cast<double>(1.2f);
    } else {
      // With ACPCT 80 and A = 100 the usual rule gives a factor of 1.2, and debug option 55 gives
      // 1.5. A result that just meets ACPCT gives 1, leaving the length as it is.
      float g = debug_on(ndebg, DEBG, 55) ? 1.0f + 2.0f * (A - set.ACPCT) / set.ACPCT
                                          : 1.0f + (A - set.ACPCT) / 100.0f;
      // The cap matters for option 55 with a low requirement: ACPCT 40 and A = 100 would otherwise
      // give a factor of 4.
      if (g >= 2.0f) g = 2.0f;
      SILEN = static_cast<double>(g) * SILEN;
      // When 100 percent is required, an accepted A leaves no margin and g is 1; this small extra
      // factor is what still lets the length grow.
      if (set.ACPCT == 100.0f) SILEN = SILEN * static_cast<double>(1.02f);
    }
  }

  // The subinterval is accepted.
  SISTRT = SIEND;
  float pct = 100.0f;
  if (SISTRT < 1.0) {
    pct = static_cast<float>(SISTRT * 100.0);
    KQTOG("t", 0, R"( (Now have completed an interval of length %r,)",
          R"(\n  which means about %r percent of the %s.))", R"(\x)", "simulation is done", " ",
          " ", 0, 0, static_cast<float>(SISTRT), pct, err);
  } else {
    KQTO(R"( (Now have completed the whole simulation.))", err);
  }
  if (failed(err, "ZVACOK")) return;
  if (files.AALON) {
    append_aal(files.AALNAM, KSINT, pct, err);
    if (isfatal(err)) return;
  }
  // The simulation is complete, so no next subinterval is set up and PNDSOL is left as it was.
  if (SISTRT >= 1.0) return;
  SIEND = SISTRT + SILEN;
  // A start of 0.9 with a length of 0.2 would end at 1.1, so the length becomes 0.1. SIEND is set
  // to 1.0 itself rather than to a sum, so that the tests of SISTRT against 1.0 are met exactly
  // once this last piece is accepted.
  if (SIEND > 1.0) {
    SILEN = 1.0 - SISTRT;
    SIEND = 1.0;
    KQTOG("t", 0, R"( Subinterval length set at %r %s.)", R"(\x)", R"(\x)",
          "(hopefully the last subinterval)", " ", " ", 0, 0, static_cast<float>(SILEN), 0.0f,
          err);
    if (failed(err, "ZVACOK")) return;
  } else if (static_cast<float>(SILEN) > H0) {
    KQTOG("t", 0, R"( Increasing subinterval length from %r to %r.)", R"(\x)", R"(\x)", " ", " ",
          " ", 0, 0, H0, static_cast<float>(SILEN), err);
    if (failed(err, "ZVACOK")) return;
  }
  if (path) return;
  // The accepted end results become the start of the next subinterval, and are what a later
  // rejection restores. With a PN work file in use, ZVCEPS is given this task along with the units
  // and flags of both files.
  if (!files.PNUSE) {
    for (int32_t i = 1; i <= ZPCOL; ++i) PNDSOL(i) = ENDSOL(i);
  } else {
    ZVCEPS(MBNCOL, PNDSOL.data(), files.ENSUN, files.PNSUN, files.ENUSE, files.PNUSE, ZPCOL,
           files.NSUBTO, true, ACCSUB, KSINT, err);
    if (failed(err, "ZVACOK")) return;
  }
}

}  // namespace qm
