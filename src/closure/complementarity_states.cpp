// ZVCPS1: component states of one complementarity.
#include "closure/complementarity_states.hpp"

#include <algorithm>
#include <cmath>

#include "closure/component_names.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {

namespace {

// The statics of the run.
int32_t g_changes = 0;       // state changes of this call's complementarities
int32_t g_stateprob = 0;     // state problems (only counted)
int32_t g_boundprob = 0;     // bound problems (only counted)

constexpr const char* kWho = "ZVCPS1";

// The state follows from d = VAR - EXP: 1 below the lower bound, 3 above the upper, 2 otherwise.
// With bounds 0 and 1, VAR 0 and EXP 0.3 give d = -0.3 and state 1, while VAR 1 and EXP -0.2 give
// d = 1.2 and state 3. The tests are strict, so a d exactly on a bound is state 2. Kind L cannot
// give 3 and kind U cannot give 1.
int32_t state_of(char kind, double lb, double ub, double d) {
  if ((kind == 'B' || kind == 'L') && lb > d) return 1;
  if ((kind == 'B' || kind == 'U') && ub < d) return 3;
  return 2;
}

// |own condition| of state s: the difference from its expected value.
float own_difference(int32_t s, float var, float exp, float lb, float ub) {
  // State 1 expects VAR on its lower bound, state 3 VAR on its upper bound, and state 2 expects
  // EXP to be zero.
  if (s == 1) return std::fabs(var - lb);
  if (s == 3) return std::fabs(var - ub);
  return std::fabs(exp);
}

// The KQTOG calls here pass two integers, so a message with three numbers sends one of them as
// text made by this function.
std::string itext(int32_t v, Chr err) {
  Text<12> t;
  int32_t n = 0;
  KQPITC(v, t, n, err);
  return std::string(t.trimmed());
}

}  // namespace

// The order of the names is the order of the value columns that "end" writes to cpinfo. Both
// orders hold the same names, 10 for kind B and 8 for L or U, so a size computed from one is valid
// for the other.
std::vector<std::string> cpinfo_items(char kind, bool other_order) {
  const bool lb = kind == 'L' || kind == 'B';
  const bool ub = kind == 'U' || kind == 'B';
  std::vector<std::string> v;
  if (!other_order) {
    v = {"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST"};
    if (lb) v.insert(v.end(), {"LB-PRE", "LB-POST"});
    if (ub) v.insert(v.end(), {"UB-PRE", "UB-POST"});
  } else {
    v = {"VAR-PRE", "EXP-PRE"};
    if (lb) v.push_back("LB-PRE");
    if (ub) v.push_back("UB-PRE");
    v.insert(v.end(), {"STATE-PRE", "VAR-POST", "EXP-POST"});
    if (lb) v.push_back("LB-POST");
    if (ub) v.push_back("UB-POST");
    v.push_back("STATE-POST");
  }
  return v;
}

// Handles one complementarity for one action. The calls of an action must run from c.j = 1, which
// resets the shared counters, to c.j = c.numcp, where "end-step" decides about a redo. After the
// checks, one loop finds the pre and post state of each component and does the work of the action;
// the summaries use the counts it collects.
void ZVCPS1(CChr action, const CompOne& c, CompSystem& sys, CompStepWords& w, int32_t dcpcst,
            int32_t* cpcst, int32_t& problem, int32_t summary, int32_t approx,
            Arr<const int32_t> debg, Chr err) {
  const bool acc = eq(action, "acc"), step = eq(action, "end-step"),
             subint = eq(action, "end-subint"), end = eq(action, "end"),
             rep = eq(action, "rep-states");
  if (!(acc || step || subint || end || rep)) {
    internal_error("E-Unexpected ACTION", kWho, err);
    return;
  }
  if (c.j == 1) {
    g_changes = 0;
    // problem is cleared only at the first complementarity and afterwards only raised, so at the
    // end of the sweep it speaks for the whole set.
    if (end || subint) {
      problem = 0;
      g_stateprob = 0;
      g_boundprob = 0;
    }
    if (step) {
      // A first pass starts from the full step and lets the state changes shorten frac. A redo
      // keeps the frac found before and clears just the lengthen request.
      if (w.redo == 0) {
        w.frac = 1.0;
      } else {
        w.lengthen = 0;
      }
    }
  }
  const bool haslb = c.kind == 'L' || c.kind == 'B';
  const bool hasub = c.kind == 'U' || c.kind == 'B';
  int64_t ncomp64 = 1;
  // A complementarity without sets has one component and sizes 3 and 4 give 12; a size of 0 counts
  // as 1. The product is 64-bit so that the range test below can catch one too large for ncomp.
  for (int32_t s : c.sizes) ncomp64 *= std::max(s, 1);
  const int32_t ncomp = static_cast<int32_t>(ncomp64);
  auto inrange = [&](int32_t v) { return v >= 1 && v <= sys.numvc; };
  bool ok = inrange(c.cvar) && inrange(c.cexp) && inrange(c.cdum) && ncomp64 <= INT32_MAX;
  // The expression and dummy variables must match the complementarity component for component. VAR
  // may have more components, because cmpwk1 maps component k to a component of VAR.
  ok = ok && sys.ncomp(c.cexp) == ncomp && sys.ncomp(c.cdum) == ncomp &&
       sys.ncomp(c.cvar) >= ncomp;
  for (int32_t d : {c.lbdif, c.ubdif}) {
    if (d != 0) ok = ok && inrange(d) && sys.ncomp(d) == ncomp;
  }
  if (ok) {
    // Offsets are looked up only after the variable numbers have passed their range tests; a 0
    // marks an absent bound difference.
    for (int32_t d : {c.cvar, c.cexp, c.cdum, c.lbdif, c.ubdif}) {
      if (d != 0) ok = ok && sys.offset(d) + int64_t{sys.ncomp(d)} <= sys.mmncol;
    }
  }
  if (ok && (c.lblev != 0 || c.ublev != 0)) {
    for (int32_t d : {c.lbvar, c.ubvar}) {
      if (d != 0) ok = ok && inrange(d) && sys.ncomp(d) >= ncomp;
    }
  }
  // cppos counts the entries before this complementarity's own in cpcst. "acc" writes ncomp state
  // digits there and "end-subint" reads them back, so both need the whole stretch inside dcpcst.
  if (ok && (acc || end || subint) && c.cppos + int64_t{ncomp} > dcpcst) ok = false;
  // One value per component and item is needed: 12 components of kind L take 12 * 8 = 96 places.
  if (ok && end && c.cpinfosize < ncomp * static_cast<int32_t>(cpinfo_items(c.kind, false).size()))
    ok = false;
  if (!ok) {
    internal_error("E-CVCNCP problem", kWho, err);
    return;
  }
  CharArray& bg = *sys.bgset1;
  CharArray& sb = *sys.sbset1;

  // "acc": the dummy variable is never shocked in the approximate run; the
  // new shocks (one per component) must fit into SHOCK.  Each variable
  // that can receive a shock has its base insertion point: 1 + the shocks
  // of the variables before it.
  struct Base {
    int32_t v;
    int64_t p;
  } base[4] = {{c.cvar, 0}, {c.cexp, 0}, {c.lbdif, 0}, {c.ubdif, 0}};
  if (acc) {
    for (int32_t k = 1; k <= ncomp; ++k) {
      if (sb(sys.offset(c.cdum) + k).at(1) == 'y') {
        internal_error("E-Dummy variable was shocked in approx sim", kWho, err);
        return;
      }
    }
    // Room for ncomp more shocks is requested before a letter, count or shock changes, since the
    // loop below adds exactly one shock per component.
    INCPAR(*sys.tshock + ncomp, sys.mmshk, "MMSHK", err);
    if (failed(err, kWho)) return;
    for (Base& b : base) {
      if (b.v == 0) continue;
      int64_t n = 0;
      // The components up to offset(b.v) are those of the variables before b.v. Four shocked ones
      // among them give a base insertion point of 5.
      for (int64_t g = 1; g <= sys.offset(b.v); ++g) n += sb(g).at(1) == 'y';
      b.p = 1 + n;
    }
  }

  // With debg(186) set the tolerance is zero, so a difference must vanish exactly to count as
  // accurate or close.
  const float tol = debg(186) != 0 ? 0.0f : 0.00002f;
  const std::vector<std::string> items =
      end ? cpinfo_items(c.kind, debg(181) != 0) : std::vector<std::string>();
  // Rows are pre states and columns post states, both shifted down by one.
  int32_t count[3][3] = {};
  const int32_t vcn = c.cvar;
  auto comp_name = [&](int32_t k, std::string& arg) {
    Text<200> t;
    int32_t len = 0;
    KQCTA2(vcn, sys.cmpwk1(k), sys.numvc, sys.numvc, *sys.names, sys.nargs, sys.dargs, sys.args,
           sys.mmnst, *sys.stelst, sys.ssz, sys.mmel, *sys.stel, ",", 1, t, len, err);
    // KQCTA2 gives the variable's name with its arguments. Cutting off the length of the name
    // leaves the arguments, which the messages put after the complementarity's name; if nothing
    // follows the name, arg is empty.
    const std::string whole(t.data(), static_cast<size_t>(std::max(len, 0)));
    const size_t vl = (*sys.names)(vcn).trimmed().size();
    arg = whole.size() > vl ? whole.substr(vl) : std::string();
  };

  for (int32_t k = 1; k <= ncomp; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    const float vpre = c.varpre[i], epre = c.exppre[i];
    // A null bound array means that the bound is the constant lbc or ubc for all components.
    const float lbpre = c.lbpre ? c.lbpre[i] : c.lbc, ubpre = c.ubpre ? c.ubpre[i] : c.ubc;
    // The subtraction is done in double, so no float rounding of the difference can tip a value
    // across a bound.
    const double dpre = static_cast<double>(vpre) - static_cast<double>(epre);
    const int32_t pre = state_of(c.kind, lbpre, ubpre, dpre);
    std::string arg;
    // "rep-states" needs just the pre values, so it leaves the iteration here before the post
    // arrays are read.
    if (rep) {
      comp_name(k, arg);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, R"( Complementarity %t%t: Pre-step state is %i.)", R"(\x)", R"(\x)", c.name,
            arg, " ", pre, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      continue;
    }
    const float vpost = c.varpost[i], epost = c.exppost[i];
    const float lbpost = c.lbpost ? c.lbpost[i] : c.lbc, ubpost = c.ubpost ? c.ubpost[i] : c.ubc;
    const double dpost = static_cast<double>(vpost) - static_cast<double>(epost);
    const int32_t post = state_of(c.kind, lbpost, ubpost, dpost);

    // Closeness letters of the post values ("end-subint").
    char close[4] = {' ', 'n', 'n', 'n'};
    if (subint) {
      // The letter is "a" for the actual state when its condition holds within tol, "c" for
      // another state that also fits, and "n" otherwise. With lower bound 0 and VAR and EXP both
      // 0.00001, d is 0 and the state is 2, so close[2] is "a" and close[1] is "c". Slot 0 is a
      // filler that lets states index directly.
      for (int32_t s = 1; s <= 3; ++s) {
        if ((s == 1 && !haslb) || (s == 3 && !hasub)) continue;
        if (own_difference(s, vpost, epost, lbpost, ubpost) <= tol) close[s] = s == post ? 'a' : 'c';
      }
    }
    const float dpreacc = own_difference(pre, vpre, epre, lbpre, ubpre);
    const float dpostacc = own_difference(post, vpost, epost, lbpost, ubpost);
    // Pre-state accuracy is examined in step 1 alone, where the pre values are those the
    // simulation starts from.
    if (step && c.step == 1 && dpreacc > tol) {
      comp_name(k, arg);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, R"( \%\%WARNING for Complementarity %t%t:)",
            R"(\n   Pre-sim state %i is not very accurate.)",
            R"(\n   [Difference from expected value is %r.])", c.name, arg, " ", pre, 0, dpreacc,
            0.0f, err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
      err.assign("W-At least one pre-sim state not very accurate");
    }
    if (subint && dpostacc > tol) {
      comp_name(k, arg);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, R"( \%\%WARNING for Complementarity %t%t:)",
            R"(\n   Post-sim state %i is not very accurate.)",
            R"(\n   [Difference from expected value is %r.])", c.name, arg, " ", post, 0,
            dpostacc, 0.0f, err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
      err.assign("W-At least one post-sim state not very accurate");
    }

    // Where in the step a change of state falls.
    double t = 1.0;
    // VAR - EXP and the bound are taken as moving linearly over the step, and t is the fraction at
    // which they meet. den is the gap before plus the gap after on the other side.
    if (step && pre != post) {
      const double lbp = lbpre, lbq = lbpost, ubp = ubpre, ubq = ubpost;
      double den = 0.0;
      if (post == 3) {
        // With an upper bound of 1 throughout, d going from 0.8 to 1.4 gives 0.2 / (0.2 + 0.4),
        // about 0.33. A jump from state 1 to 3 is also timed by the upper bound, the last one
        // crossed.
        den = (ubp - dpre) + (dpost - ubq);
        if (den == 0.0) return internal_error("E-Division by zero 3", kWho, err);
        t = (ubp - dpre) / den;
      } else if (post == 2) {
        // On entering state 2 the bound that matters is the one being left: lower from state 1,
        // upper from state 3. With lower bound 0, d going from -0.3 to 0.1 gives t = 0.3 / 0.4 =
        // 0.75.
        if (pre == 1) {
          den = (lbp - dpre) + (dpost - lbq);
          if (den == 0.0) return internal_error("E-Division by zero 2", kWho, err);
          t = (lbp - dpre) / den;
        } else {
          den = (dpre - ubp) - (dpost - ubq);
          if (den == 0.0) return internal_error("E-Division by zero 2", kWho, err);
          t = (dpre - ubp) / den;
        }
        const double t0 = t;
        // The small stretch puts the point just past the crossing, so 0.75 becomes about
        // 0.7500075. A t of 1 ends slightly above 1, which the minimum with frac below cuts back.
        t = t * static_cast<double>(1.00001f);
        // This fails when the stretch did not increase t, as for a t of zero or a NaN.
        if (!(t > t0)) return internal_error("E-STFRA0 problem", kWho, err);
      } else {
        den = (dpre - lbp) - (dpost - lbq);
        if (den == 0.0) return internal_error("E-Division by zero 1", kWho, err);
        // States 2 and 3 both reach state 1 through the lower bound. With bound 0, d going from
        // 0.5 to -0.5 gives t = 0.5.
        t = (dpre - lbp) / den;
      }
      // frac ends as the earliest change over the components of all complementarities in the
      // sweep. During a redo it must stay as it was, since it describes the step being redone.
      if (w.redo == 0) w.frac = std::min(w.frac, t);
    }
    ++count[pre - 1][post - 1];
    if (pre != post) ++g_changes;
    // The state found after the approximate run is kept as a digit, for "end-subint" to compare
    // with the accurate result.
    if (acc) cpcst[c.cppos + k - 1] = '0' + post;

    bool stateprob = false, info = false;
    int32_t aprpst = 0;
    // With approx 0 there is no stored state to compare with at "end", so a plain difference
    // between pre and post counts as a failure.
    if (end && approx == 0 && pre != post) stateprob = true;
    if (subint) {
      const int32_t ch = cpcst[c.cppos + k - 1];
      if (ch < '1' || ch > '3') return internal_error("E-Unexpected APRPST value", kWho, err);
      aprpst = ch - '0';
      if (post != aprpst) {
        // A mismatch is mere information when the post values satisfy both states within tol. In
        // the example above, an approximate state 1 against an accurate state 2 passes this way;
        // otherwise it is a state problem.
        if (close[post] == 'a' && close[aprpst] == 'c') {
          info = true;
        } else {
          stateprob = true;
        }
      }
    }
    int32_t boundprob = 0;  // 1 below the lower bound, 3 above the upper
    if (end || subint) {
      if (haslb) {
        // The threshold lies slightly outside the bound whatever its sign: 50 gives 49.999, -50
        // gives -50.001. A relative margin would vanish at zero, so a fixed one is used there.
        const float th = lbpost > 0.0f   ? lbpost * 0.99998f
                         : lbpost < 0.0f ? lbpost * 1.00002f
                                         : -0.00002f;
        if (vpost < th) boundprob = 1;
      }
      // The upper bound is tested only if the lower one held, so a component reports at most one
      // bound problem. Here 50 gives 50.001 and -50 gives -49.999.
      if (hasub && boundprob == 0) {
        const float th = ubpost > 0.0f   ? ubpost * 1.00002f
                         : ubpost < 0.0f ? ubpost * 0.99998f
                                         : 0.00002f;
        if (vpost > th) boundprob = 3;
      }
    }

    // Reports.
    if ((step && pre != post) || info || stateprob || boundprob != 0) {
      // The name is built only for components that have something to report, which spares the
      // others a KQCTA2 call.
      comp_name(k, arg);
      if (failed(err, kWho)) return;
    }
    if (step && pre != post) {
      KQTOG("t", 0, R"( [Complementarity %t%t:)", R"(\n   State change from %i to %i during this step.)",
            R"(\n    Occurs after %r part of the step.])", c.name, arg, " ", pre, post,
            static_cast<float>(t), 0.0f, err);
      if (failed(err, kWho)) return;
    }
    if (info) {
      KQTOG("t", 0, R"( \%\%INFORMATION. Complementarity %t%t: State %i after)",
            R"(\n   accurate simulation is different from state %i after)",
            R"(\n    approx run, but states are sufficiently close to %t.)", c.name, arg, "be ok",
            post, aprpst, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
    }
    if (stateprob) {
      // "end-subint" sets the accurate state against the approximate one, whereas "end" sets it
      // against the pre-simulation state.
      if (subint) {
        KQTOG("t", 0, R"( \%\% Complementarity %t%t: State %i after accurate)",
              R"(\n   simulation is different from state %i after approx)",
              R"(\n    run (so complementarity simulation has not worked).)", c.name, arg, " ",
              post, aprpst, 0.0f, 0.0f, err);
      } else {
        KQTOG("t", 0, R"( \%\% Complementarity %t%t: Post-sim state %i)",
              R"(\n   is different from pre-sim state %i)",
              R"(\n    so complementarity simulation has not worked.)", c.name, arg, " ", post,
              pre, 0.0f, 0.0f, err);
      }
      if (failed(err, kWho)) return;
      ++g_stateprob;
    }
    if (boundprob != 0) {
      const std::string what = c.varcoef + arg;
      const char* tail = end ? "    so complementarity simulation has not worked."
                             : "    (so complementarity simulation has not worked).";
      KQTOG("t", 0, R"( \%\% Complementarity %t: Value of complementarity variable)",
            end ? R"(\n   %t after simulation is %r.)" : R"(\n   %t after accurate simulation is %r.)",
            boundprob == 1 ? R"(\n  This is lower than specified lower bound of %r\n%t)"
                           : R"(\n  This is larger than specified upper bound of %r\n%t)",
            c.name, what, tail, 0, 0, vpost, boundprob == 1 ? lbpost : ubpost, err);
      if (failed(err, kWho)) return;
      ++g_boundprob;
    }
    if ((stateprob || boundprob != 0) && (end || subint)) problem = 1;

    // "acc": the closure swap and the shock that holds the state.
    if (acc) {
      // These are global component numbers. The dummy and expression variables use k directly,
      // while VAR goes through cmpwk1 because it may have components outside the complementarity.
      const int64_t dpos = sys.offset(c.cdum) + k, epos = sys.offset(c.cexp) + k;
      const int64_t vpos = sys.offset(c.cvar) + sys.cmpwk1(k);
      const char dl = bg(dpos).at(1);
      // The swap assumes the starting closure: dummy exogenous, VAR and EXP endogenous. Another
      // letter would mean that this component was already swapped or closed differently, and the
      // counts would go wrong.
      if (dl != 'x')
        return internal_error("E-Unexpected DPOS value " + std::string(1, dl), kWho, err);
      const char vl = bg(vpos).at(1), el = bg(epos).at(1);
      if (vl != 'n' || el != 'n')
        return internal_error("E-Unexpected VPOS/EPOS value " + std::string(1, vl) + " " +
                                  std::string(1, el),
                              kWho, err);
      // The dummy component becomes endogenous here and one component of the target variable
      // becomes exogenous below, so the number of exogenous components is unchanged.
      bg(dpos).at(1) = 'n';
      --sys.exo(c.cdum);
      ++sys.endo(c.cdum);
      if (sb(dpos).at(1) == 'y')
        return internal_error("E-Expect no shock in approx run to dummy variable", kWho, err);
      if (c.lbdif != 0 && sb(sys.offset(c.lbdif) + k).at(1) == 'y')
        return internal_error("E-Expect no shock in approx run to lower-bound-diff", kWho, err);
      if (c.ubdif != 0 && sb(sys.offset(c.ubdif) + k).at(1) == 'y')
        return internal_error("E-Expect no shock in approx run to upper-bound-diff", kWho, err);
      int32_t target = 0;  // index into base
      int64_t cmp = k;     // component of the target variable
      double value = 0.0;
      const bool lowcase = post == 1;
      // When the bound is itself a variable and this component of it is endogenous, its final
      // value is a result of the run. VAR cannot then be shocked to a known number, so the bound
      // difference is shocked instead.
      const bool endbound =
          post != 2 && (lowcase ? c.lblev != 0 && c.lbdif != 0 &&
                                      bg(sys.offset(c.lbvar) + k).at(1) == 'n'
                                : c.ublev != 0 && c.ubdif != 0 &&
                                      bg(sys.offset(c.ubvar) + k).at(1) == 'n');
      if (post == 2) {
        target = 1;
        // State 2 needs EXP to end at zero. In percentage form that is -100, or 0 if it is zero
        // already; in change form it is minus the pre value.
        if (c.exptype == 'p') {
          value = epre == 0.0f ? 0.0 : -100.0;
        } else {
          value = -static_cast<double>(epre);
        }
      } else if (endbound) {
        target = lowcase ? 2 : 3;
        // The shock is an ordinary change that removes the initial gap between VAR and the bound:
        // VAR 5 with a lower bound of 3 gives -2.
        value = lowcase ? static_cast<double>(lbpre) - vpre : static_cast<double>(ubpre) - vpre;
      } else {
        target = 0;
        cmp = sys.cmpwk1(k);
        // An exogenous or constant bound has a known end value, so VAR is sent straight to the
        // post value of the bound. From 5 to a bound of 4 this is -20 in percentage form and -1 in
        // change form.
        const double b = lowcase ? lbpost : ubpost;
        if (c.vartype == 'p') {
          // The order of the cases matters. Equality comes first, so that zero to zero gives 0; a
          // zero bound then gives -100; a zero VAR with a nonzero bound has no percentage change
          // and ends in an error.
          if (static_cast<double>(vpre) == b) {
            value = 0.0;
          } else if (b == 0.0) {
            value = -100.0;
          } else if (vpre == 0.0f) {
            error_return("E-Division by zero getting Comp Var shock", kWho, err);
            return;
          } else {
            value = (b - vpre) * 100.0 / vpre;
          }
        } else {
          value = b - vpre;
        }
      }
      const int32_t tv = base[target].v;
      const int64_t gpos = sys.offset(tv) + cmp;
      // The expression, VAR or bound difference chosen above takes over the exogenous place given
      // up by the dummy, and the shock inserted below fixes its value.
      bg(gpos).at(1) = 'x';
      // The rank of the new shock: the shocks of the variables before this
      // one, then those of this variable's lower components, so that
      // SHOCK stays in global component order.
      int64_t p = base[target].p;
      // The scan stops before gpos, so the new shock is not counted. A base of 5 with two lower
      // components already shocked gives p = 7.
      for (int64_t g = sys.offset(tv) + 1; g < gpos; ++g) p += sb(g).at(1) == 'y';
      sb(gpos).at(1) = 'y';
      ++sys.exo(tv);
      --sys.endo(tv);
      ++sys.shk(tv);
      int32_t& ts = *sys.tshock;
      // Later shocks move up one place, from the end downwards so that none is overwritten before
      // it is copied. With 9 shocks and p = 7, shock[6] to shock[8] move to shock[7] to shock[9],
      // and the new value goes into shock[6].
      for (int64_t q = ts; q >= p; --q) sys.shock[q] = sys.shock[q - 1];
      sys.shock[p - 1] = static_cast<float>(value);
      ++ts;
      // Variables after tv now have one more shock before them. The base of tv itself stays,
      // because the scan above counts its own shocks afresh for each component.
      for (Base& b : base) {
        if (b.v != 0 && b.v > tv) ++b.p;
      }
    }

    // "end": the "$CPINFO" values.
    if (end) {
      for (size_t m = 0; m < items.size(); ++m) {
        const std::string& it = items[m];
        float v = 0.0f;
        if (it == "STATE-PRE") v = static_cast<float>(pre);
        else if (it == "STATE-POST") v = static_cast<float>(post);
        else if (it == "VAR-PRE") v = vpre;
        else if (it == "VAR-POST") v = vpost;
        else if (it == "EXP-PRE") v = epre;
        else if (it == "EXP-POST") v = epost;
        else if (it == "LB-PRE") v = lbpre;
        else if (it == "LB-POST") v = lbpost;
        else if (it == "UB-PRE") v = ubpre;
        else v = ubpost;
        // Components vary fastest and each item fills a block of ncomp values. With 12 components,
        // component 3 of the third item lands at 2 + 2 * 12 = 26.
        c.cpinfo[static_cast<size_t>(k - 1) + m * static_cast<size_t>(ncomp)] = v;
      }
    }
  }
  // "rep-states" left each iteration early, so count holds zeros and there is nothing to sum up.
  if (rep) return;

  // The summary of state changes.
  if (acc || end || (subint && summary == 1)) {
    auto n = [&](int32_t a, int32_t b) { return count[a - 1][b - 1]; };
    // Summing over the pre states gives the totals by post state.
    const int32_t p1 = n(1, 1) + n(2, 1) + n(3, 1), p2 = n(1, 2) + n(2, 2) + n(3, 2),
                  p3 = n(1, 3) + n(2, 3) + n(3, 3);
    // The diagonal holds the components that kept their state, so a total above the diagonal sum
    // means at least one change.
    const bool changes = p1 + p2 + p3 != n(1, 1) + n(2, 2) + n(3, 3);
    auto two = [&](const char* a, const char* b, int32_t x, int32_t y) {
      KQTO2(a, b, " ", " ", x, y, err);
    };
    if (!changes) {
      KQTO("  [Are no state changes.]", err);
      if (failed(err, kWho)) return;
      // Without changes the pre and post totals agree, and p1 to p3 can be reported for both at
      // once.
      if (c.kind == 'B') {
        const std::string t3 = itext(p3, err);
        if (failed(err, kWho)) return;
        KQTOG("t", 0, "  [Total numbers in pre- and post-sim states 1,2 and 3 are",
              R"(\n    %i, %i and %t respectively.])", R"(\x)", t3, " ", " ", p1, p2, 0.0f, 0.0f,
              err);
      } else if (c.kind == 'U') {
        two("  [Total numbers in pre- and post-sim states 2 and 3 are",
            R"(\n    %i and %i respectively.])", p2, p3);
      } else {
        two("  [Total numbers in pre- and post-sim states 1 and 2 are",
            R"(\n    %i and %i respectively.])", p1, p2);
      }
      if (failed(err, kWho)) return;
    } else if (c.kind == 'B') {
      // Kind B can move between any two of the three states, so the six off-diagonal counts go out
      // in three pairs, one per starting state.
      two("  [Are %i changing from state 1 to state 2, and",
          R"(\n       %i changing from state 1 to state 3.])", n(1, 2), n(1, 3));
      if (failed(err, kWho)) return;
      two("  [Are %i changing from state 2 to state 1, and",
          R"(\n       %i changing from state 2 to state 3.])", n(2, 1), n(2, 3));
      if (failed(err, kWho)) return;
      two("  [Are %i changing from state 3 to state 1, and",
          R"(\n       %i changing from state 3 to state 2.])", n(3, 1), n(3, 2));
      if (failed(err, kWho)) return;
      std::string t3 = itext(n(3, 3), err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, "  [Numbers remaining unchanged in states 1,2 and 3 are",
            R"(\n    %i, %i and %t respectively.])", R"(\x)", t3, " ", " ", n(1, 1), n(2, 2),
            0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      t3 = itext(p3, err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, "  [Total numbers in post-sim states 1,2 and 3 are",
            R"(\n    %i, %i and %t respectively.])", R"(\x)", t3, " ", " ", p1, p2, 0.0f, 0.0f,
            err);
      if (failed(err, kWho)) return;
    } else if (c.kind == 'U') {
      // Kind U has no state 1, so two off-diagonal counts describe its moves.
      two("  [Are %i changing from state 2 to state 3, and",
          R"(\n       %i changing from state 3 to state 2.])", n(2, 3), n(3, 2));
      if (failed(err, kWho)) return;
      two("  [Are %i remaining unchanged in state 2, and",
          R"(\n       %i remaining unchanged in state 3.])", n(2, 2), n(3, 3));
      if (failed(err, kWho)) return;
      two("  [Total numbers in post-sim states 2 and 3 are", R"(\n    %i and %i respectively.])",
          p2, p3);
      if (failed(err, kWho)) return;
    } else {
      // The remaining kind has a lower bound only, and its components are in state 1 or 2.
      two("  [Are %i changing from state 1 to state 2, and",
          R"(\n       %i changing from state 2 to state 1.])", n(1, 2), n(2, 1));
      if (failed(err, kWho)) return;
      two("  [Are %i remaining unchanged in state 1, and",
          R"(\n       %i remaining unchanged in state 2.])", n(1, 1), n(2, 2));
      if (failed(err, kWho)) return;
      two("  [Total numbers in post-sim states 1 and 2 are", R"(\n    %i and %i respectively.])",
          p1, p2);
      if (failed(err, kWho)) return;
    }
  }

  // The initial totals are row sums, that is by pre state. The redo test stops them from being
  // printed again when step 1 is repeated.
  if (step && c.step == 1 && w.redo == 0) {
    const int32_t q1 = count[0][0] + count[0][1] + count[0][2];
    const int32_t q2 = count[1][0] + count[1][1] + count[1][2];
    const int32_t q3 = count[2][0] + count[2][1] + count[2][2];
    if (c.kind == 'B') {
      const std::string t1 = itext(q1, err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, R"( [Complementarity %t. Numbers initially in states)",
            R"(\n  1, 2 and 3 are %t, %i and %i respectively.])", R"(\x)", c.name, t1, " ", q2,
            q3, 0.0f, 0.0f, err);
    } else if (c.kind == 'U') {
      KQTOG("t", 0, R"( [Complementarity %t. Numbers initially in states)",
            R"(\n  2 and 3 are %i and %i respectively.])", R"(\x)", c.name, " ", " ", q2, q3,
            0.0f, 0.0f, err);
    } else {
      KQTOG("t", 0, R"( [Complementarity %t. Numbers initially in states)",
            R"(\n  1 and 2 are %i and %i respectively.])", R"(\x)", c.name, " ", " ", q1, q2,
            0.0f, 0.0f, err);
    }
    if (failed(err, kWho)) return;
  }

  // The redo decision, after the last complementarity of "end-step".
  if (step && c.j == c.numcp) {
    if (w.redo == 0) {
      const double floor = static_cast<double>(debg(189) != 0 ? 0.0001f : 0.00001f);
      // A redo is worthwhile only if the first change falls before 99.9 per cent of the step, the
      // step is still longer than the floor, and redo_steps permits it.
      if (w.frac < static_cast<double>(0.999f) && w.cpslen > floor && w.redo_steps != 0) {
        w.redo = 1;
        w.lengthen = 0;
        // The extra 0.0001 carries the shortened step just past the change, so 0.75 becomes
        // 0.7501. Setting debg(183) leaves frac as computed.
        if (debg(183) == 0) w.frac += static_cast<double>(0.0001f);
      }
    } else if (g_changes > 0) {
      w.redo = 0;
      w.lengthen = 0;
    } else {
      // The shortened step stopped before the change. redo stays set and lengthen asks for
      // another, slightly longer attempt.
      w.lengthen = 1;
      KQTO1(R"(\n No state change when redoing this step.\n%t.)",
            " Will increase step length slightly and redo the step again", 0, err);
      if (failed(err, kWho)) return;
    }
  }
}

}  // namespace qm
