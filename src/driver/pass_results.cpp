// The results of a pass and the convergence record.
#include "driver/pass_results.hpp"

#include <cmath>
#include <string>

#include "closure/component_names.hpp"
#include "cmdfile/run_options.hpp"
#include "data/flat_positions.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {

// Takes the solution of one pass from the solver's layout to the stored multi-step results, and
// keeps a record of how fast each component moves. A column is first packed to current set sizes;
// that packed vector then feeds both the rate record and the accumulation, which share its
// component numbering. The rate record is folded into the run's record when a subinterval ends.
// Warnings travel in the error string as "W-" text, so it is saved and blanked around further
// checks.
void ZVCMPV(const PassVariables& v, int32_t DSMRES, const float* SIMRES, int32_t MBNCOL,
            float* FULSOL, Chr err) {
  // Three cursors move at different speeds: simoff by declared extents, fuloff by current sizes,
  // argoff by argument counts. Each has to advance for a skipped variable too if that variable
  // takes up room in its array.
  int64_t simoff = 0, fuloff = 0;
  int32_t argoff = 0;
  for (int32_t n = 1; n <= v.numvc; ++n) {
    const int32_t m = v.vnin[n - 1];
    const char st = (*v.vcst)(n).at(1);
    // Other statuses have no place in SIMRES, so just the argument cursor moves. Status "B" does
    // have one: it passes this test and moves simoff, but nothing is copied.
    if (st != 'c' && st != 'b' && st != 'B') {
      argoff += m;
      continue;
    }
    if (argoff + m > v.lvstn) {
      error_return("E-Set number out of range", "ZVCMPV", err);
      return;
    }
    int64_t Z = 1, S = 1;
    bool same = true;
    for (int32_t k = 1; k <= m; ++k) {
      const int32_t set = v.vstn[argoff + k - 1];
      if (set < 1 || set > v.nsets) {
        error_return("E-Set number out of range", "ZVCMPV", err);
        return;
      }
      const int64_t ext = v.szub[set - 1], cur = std::max(v.ssz[set - 1], 0);
      Z *= ext;
      S *= cur;
      if (ext != cur) same = false;
    }
    // With one argument the current elements are the leading ones of the declared block, so a
    // straight copy works even when the sizes differ. For extent 5 and size 3, three values are
    // copied, then simoff moves by 5 and fuloff by 3. With more arguments a smaller set leaves
    // gaps, which ZVCMP1 has to step over.
    if (m == 1) same = true;
    if (st != 'B') {
      if (same) {
        if (simoff + S > DSMRES || fuloff + S > MBNCOL) {
          error_return("E-Component outside the target array", "ZVCMPV", err);
          return;
        }
        for (int64_t i = 0; i < S; ++i) FULSOL[fuloff + i] = SIMRES[simoff + i];
      } else {
        ZVCMP1(m, v.lvstn, v.vstn, argoff, v.nsets, v.ssz, v.szub, DSMRES, SIMRES,
               static_cast<int32_t>(simoff), MBNCOL, FULSOL, static_cast<int32_t>(fuloff), err);
        if (failed(err, "ZVCMPV")) return;
      }
      fuloff += S;
    }
    simoff += Z;
    argoff += m;
  }
}

void ZVSMV(int32_t /*MBNCOL*/, int32_t ZPCOL, const float* FULSOL, float* MVMAXC, float* MVMEAC,
           CharArray& MVXTPC, int32_t* MVSINT, double SILEN, int32_t NSTPA, int32_t ISTEP,
           int32_t KMSTSL, int32_t KSINTA, Chr /*err*/) {
  // Dividing by the step length h makes rates comparable between cycles with different numbers of
  // steps.
  const float h = static_cast<float>(SILEN) / static_cast<float>(NSTPA);
  const bool first_of_run = KSINTA == 1 && ISTEP == 1 && KMSTSL == 1;
  const bool first_of_cycle1 = KMSTSL == 1 && ISTEP == 1;
  // t is the length already covered by the mean, each earlier cycle counting as a full SILEN. With
  // SILEN 1, NSTPA 4, cycle 1 and step 3, t is 0.5 and h 0.25; an old mean of 2 and a rate of 5
  // give (1 + 1.25) / 0.75 = 3.
  const float t = (static_cast<float>(KMSTSL - 1) +
                   static_cast<float>(ISTEP - 1) / static_cast<float>(NSTPA)) *
                  static_cast<float>(SILEN);
  for (int32_t i = 1; i <= ZPCOL; ++i) {
    if (first_of_run) MVSINT[i - 1] = 0;
    const float r = std::fabs(FULSOL[i - 1] / h);
    if (first_of_cycle1) {
      MVMAXC[i - 1] = r;
      MVMEAC[i - 1] = r;
      MVXTPC(i).assign(" ");
    } else {
      if (r > MVMAXC[i - 1]) MVMAXC[i - 1] = r;
      MVMEAC[i - 1] = (t * MVMEAC[i - 1] + h * r) / (t + h);
    }
  }
}

void ZVWNCH(CChr name, double T, double f, bool& warned, int32_t vcno, int32_t cmpno,
            const ResultNames& names, Chr err) {
  if (!warned) {
    const double A = std::fabs(T) + std::fabs(f);
    const double B = std::fabs(T * f) / 100.0;
    // T = f = 20000 just meets the limit: A is 40000, and both 100 A and B are 4000000. The test A
    // >= 100 keeps out T = f = 0, where 0 <= 0 would hold.
    if (A >= 100.0 && 100.0 * A <= B) {
      warned = true;
      KQTO2(R"( \%\%WARNING. Should "%t" be %s?)", R"(\x)", CChr(name.trimmed()),
            R"x(a "Variable (Change)" in the ZEPLA file)x", 0, 0, err);
      if (failed(err, "ZVWNCH")) return;
      Text<200> text;
      int32_t len = 0;
      KQCTA2(vcno, cmpno, names.capargc, names.numvar, *names.names, names.nargs, names.capargs,
             names.argsets, names.capsets, *names.stelst, names.ssz, names.capel, *names.stel,
             ",", 0, text, len, err);
      if (failed(err, "ZVWNCH")) return;
      KQTO1(R"(  [Warning generated from results for %t.])", text.sub(1, std::max(len, 1)), 0,
            err);
      if (failed(err, "ZVWNCH")) return;
      KQWRN("in", 1);
      err.assign("W-Should " + name.str() + " be a Change variable?");
    }
  }
  // err may hold the warning just made or a text from the caller. It is set aside so that the
  // check starts from a blank string, and put back afterwards.
  Text<70> keep(err);
  err.blank_out();
  KQAPRW("while checking solutions in subroutine ZVWNCH", " ", err);
  if (failed(err, "ZVWNCH")) return;
  err.assign(keep);
}

namespace {

void check_component(const ResultNames& t, int32_t v, int32_t i, bool& found, Chr err) {
  KQAPSC(v, i, " The problem occurred while combining multistep solutions", R"(\n  for %t.)",
         t.capargc, t.numvar, *t.names, t.nargs, t.capargs, t.argsets, t.capsets, *t.stelst, t.ssz,
         t.capel, *t.stel, true, 0, 0, found, err);
}

}  // namespace

void ZVCBSL(int32_t /*MBNCOL*/, int32_t& ZPCOL, Arr<float> MSTSOL, int32_t KMSTSL,
            const float* FULSOL, Arr<float> LSTSOL, Arr<const int32_t> sizes,
            const CharArray& BVTP, const ResultNames& names, CChr METHOD, int32_t ISTEP,
            int32_t KSTEPA, int32_t NSTPA, bool& PCM100, int32_t s, Chr err) {
  KQAPRW("before calling subroutine ZVCBSL", " ", err);
  if (failed(err, "ZVCBSL")) return;
  const int32_t K = KMSTSL;
  // ZPCOL is computed in this one pass and read in all later ones, so the caller must keep it
  // between calls.
  if (KSTEPA == 1 && KMSTSL == 1) {
    int32_t total = 0;
    for (int32_t v = 1; v <= names.numvar; ++v) total += sizes(v);
    ZPCOL = total;
  }
  bool problem = false;
  Text<70> warning;
  if (KSTEPA == 1) {
    for (int32_t i = 1; i <= ZPCOL; ++i) {
      MSTSOL(i, s, K) = FULSOL[i - 1];
      LSTSOL(i, s) = 0.0f;
    }
  } else {
    // Any method word other than "gragg" and "midpt" is combined by Euler's rule.
    const bool euler = !eq(METHOD, "gragg") && !eq(METHOD, "midpt");
    const bool closing = !euler && ISTEP > NSTPA;
    int32_t j = 0;
    for (int32_t v = 1; v <= names.numvar; ++v) {
      const char type = BVTP(v).at(1);
      bool warned = false;
      if (type != 'p' && type != 'c' && type != 'n') {
        KQTO1(R"(\n Combining solutions for variables of\n%s)",
              "  unspecified type is not yet implemented.", 0, err);
        if (failed(err, "ZVCBSL")) return;
        error_return("E-Not implemented", "ZVCBSL", err);
        return;
      }
      for (int32_t c = 1; c <= sizes(v); ++c) {
        ++j;
        // T is the cumulative value in column 1 before this pass, and it rescales f to the
        // starting base. Column 1 must therefore be combined after the subtotals, or they would
        // see a T that already includes this pass.
        const double f = FULSOL[j - 1], M = MSTSOL(j, s, K), L = LSTSOL(j, s),
                     T = MSTSOL(j, 1, K);
        double r = f;
        if (type == 'p') {
          if (euler) {
            // In column 1, M equals T, so this compounds: 10 and then 5 percent give 10 + 5 + 0.5
            // = 15.5.
            r = M + f + T * f / 100.0;
          } else if (!closing) {
            // The leapfrog goes from the value before the last one over a double step: L = 4, T =
            // 10 and f = 3 give 6 + 4 + 0.6 = 10.6.
            r = 2.0 * f + L + 2.0 * f * T / 100.0;
          } else {
            // The closing step averages M with a single step taken from L: L = 8, M = T = 10 and f
            // = 2 give 20.2 / 2 = 10.1.
            r = (L + M + f + f * T / 100.0) / 2.0;
          }
        } else if (type == 'c') {
          if (euler) {
            r = M + f;
          } else if (!closing) {
            r = 2.0 * f + L;
          } else {
            r = (L + M + f) / 2.0;
          }
        }
        MSTSOL(j, s, K) = static_cast<float>(r);
        if (type == 'n') continue;
        // M was read before the result overwrote it, so LSTSOL receives the previous value that
        // the next leapfrog starts from.
        if (!euler) LSTSOL(j, s) = static_cast<float>(M);
        check_component(names, v, c, problem, err);
        if (failed(err, "ZVCBSL")) return;
        if (type == 'p') {
          if (s == 1 && !warned) {
            ZVWNCH((*names.names)(v), T, f, warned, v, c, names, err);
            if (failed(err, "ZVCBSL")) return;
            if (err.first() == 'W') {
              // The warning is moved out of err so the remaining components are checked with a
              // blank string. A later variable's warning replaces it, and the last one is
              // returned.
              warning = CChr(err);
              err.blank_out();
            }
          }
          // PCM100 is set here but not cleared, so it gathers over columns and passes until the
          // caller resets it.
          if (MSTSOL(j, s, K) <= -100.0f) PCM100 = true;
        }
      }
    }
  }
  if (problem) {
    error_return("E-Arithmetic problem encountered during routine ZVCBSL", "ZVCBSL", err);
    return;
  }
  KQAPRW("while combining solutions in subroutine ZVCBSL", " ", err);
  if (failed(err, "ZVCBSL")) return;
  if (!warning.blank()) err.assign(warning);
}

void ZVCRMV(bool AUTOAC, bool ACCSUB, bool ACSTOP, int32_t KSINT, double SISTRT, double SILEN,
            Arr<const int32_t> sizes, const ResultNames& names, int32_t ZPCOL, float* MVMAXP,
            const float* MVMAXC, float* MVMEAP, const float* MVMEAC, int32_t* MVSINT,
            const CharArray& MVXTPC, Chr err) {
  if (KSINT == 1) {
    for (int32_t i = 0; i < ZPCOL; ++i) {
      MVMAXP[i] = MVMAXC[i];
      MVMEAP[i] = MVMEAC[i];
    }
  } else {
    // With ACSTOP the folding still goes ahead, so the record is up to date when the error below
    // is raised.
    if (AUTOAC && !ACCSUB && !ACSTOP) return;
    for (int32_t i = 1; i <= ZPCOL; ++i) {
      // P is the mean of the earlier subintervals, read before it is updated below. With P = 0.5,
      // a "b" component is reported once C exceeds 10.
      const float C = MVMAXC[i - 1], P = MVMEAP[i - 1];
      if (MVXTPC(i).at(1) == 'b' && C > 20.0f * P) {
        int32_t v = 0, first = 0;
        for (int32_t n = 1; n <= names.numvar; ++n) {
          // Turns the packed position into a variable and a component: for sizes 3 and 4, i = 5
          // gives variable 2, component 2. Variables of size 0 are passed over.
          if (i <= first + sizes(n)) {
            v = n;
            break;
          }
          first += sizes(n);
        }
        if (v == 0) {
          internal_error("E-I,BVC problem", "ZVCRMV", err);
          return;
        }
        KQTO2(R"( \%\%Convergence problem with component )", R"(number %i of variable '%t'.)",
              CChr((*names.names)(v).trimmed()), " ", i - first, 0, err);
        if (failed(err, "ZVCRMV")) return;
        KQTOG("t", 0, R"(   (THISMV=%r, PASTMV=%r))", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, C, P,
              err);
        if (failed(err, "ZVCRMV")) return;
        MVSINT[i - 1] = KSINT;
      }
      if (C > P) MVMAXP[i - 1] = C;
      // The means are weighted by length, SISTRT standing for all that went before: 2 over 0.75
      // and 6 over 0.25 give 3.
      MVMEAP[i - 1] = static_cast<float>((double{MVMEAP[i - 1]} * SISTRT +
                                          double{MVMEAC[i - 1]} * SILEN) /
                                         (SISTRT + SILEN));
    }
  }
  if (AUTOAC && ACSTOP) {
    error_return("E-Insufficient accuracy", "ZVCRMV", err);
    return;
  }
}

void ZVERWA(Chr err) {
  const RunOptions& o = RUNOPT;
  const int32_t n = o.RWCNTI + o.RWCNTU + o.RWCNTE;
  // One total covers the three kinds, and the list after it names those that occurred: counts of
  // 3, 0 and 2 report 5 warnings, "Initial" and "Extrapolated".
  if (n > 0) {
    KQTO2(R"(\n \%\%WARNING. There have been %i range-check warnings.)",
          R"(\n  [Search for '\%\% Test that ' in your log \n%s)",
          "    file to see the first few of each type of these warnings.]", " ", n, 0, err);
    if (failed(err, "ZVERWA")) return;
    std::string kinds;
    if (o.RWCNTI > 0) kinds += "Initial ";
    if (o.RWCNTU > 0) kinds += "Updated ";
    if (o.RWCNTE > 0) kinds += "Extrapolated ";
    Text<80> list(kinds);
    KQTO1(R"(  These warnings relate to the following types of values:\n%t)", list, 0, err);
    if (failed(err, "ZVERWA")) return;
  }
  if (o.ASWCNT > 0) {
    KQTO2(R"(\n \%\%WARNING. There have been %i warnings that %s.)",
          R"(\n  [Search for "\%\% Assertion " or "\%\% This assertion"\n%s)",
          "an assertion failed", " in your log file to see the first few of these warnings.]",
          o.ASWCNT, 0, err);
    if (failed(err, "ZVERWA")) return;
  }
}

}  // namespace qm
