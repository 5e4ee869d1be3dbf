// ZVCPSC, the complementarity state checks, and ZVCPLV.
#include "closure/complementarity_checks.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "closure/component_lists.hpp"
#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_write.hpp"
#include "includes/coefficient_copies.hpp"
#include "model/coefficient_memory.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

namespace {

// Passed as the routine name to failed, internal_error and error_return in ZVCPSC and its helpers;
// ZVCPLV passes its own name instead.
constexpr const char* kWho = "ZVCPSC";

// Condensed number of model variable mv: the "c" variables among 1..mv.
int32_t condensed_number(const CompModelTables& t, int32_t mv) {
  // An mv out of range gives 0, which callers reject by testing for a number below 1. With vstat
  // letters c, b, c, variable 3 gets 2. A variable that is not "c" itself gets the count of the
  // "c" variables before it, so the letter has to be tested separately.
  if (mv < 1 || mv > t.nvar) return 0;
  int32_t n = 0;
  for (int32_t v = 1; v <= mv; ++v) n += (*t.vstat)(v).at(1) == 'c';
  return n;
}

// The blank for a number out of range matches neither "c" nor "b", so callers can compare letters
// without a range test of their own.
char status(const CompModelTables& t, int32_t mv) {
  return mv >= 1 && mv <= t.nvar ? (*t.vstat)(mv).at(1) : ' ';
}

// Must hold before arg_set is used on c. The argument list starts at csarg1 and has csnarg
// entries: a start of 5 with 3 arguments fills 5..7 and needs dcsarg of at least 7. The limit of 7
// arguments also bounds the per-argument arrays in ZVCPSC.
bool coef_ok(const CompModelTables& t, int32_t c) {
  return c >= 1 && c <= t.ncoef && t.csnarg[c - 1] >= 0 && t.csnarg[c - 1] <= 7 &&
         t.csarg1[c - 1] >= 1 && t.csarg1[c - 1] - 1 + int64_t{t.csnarg[c - 1]} <= t.dcsarg;
}

// k counts from 1, as does the start in csarg1, while csargs is indexed from 0; hence the 2 taken
// off. A start of 5 and k = 1 read csargs[4]. Nothing is range-checked here.
int32_t arg_set(const CompModelTables& t, int32_t c, int32_t k) {
  return t.csargs[t.csarg1[c - 1] + k - 2];
}

// An unknown set counts as empty, so a size product that includes it becomes 0.
int32_t set_size(const CompModelTables& t, int32_t s) {
  return s >= 1 && s <= t.mmnst ? (*t.SSZ)(s) : 0;
}

// The component map of coefficient c over the EXP coefficient's argument
// sets: for each complementarity component (first argument fastest) the
// number of c's component.  An argument set equal to c's own maps
// position to position; a subset of c's set maps through its subset map.
// argok false when an argument set is neither; inorder false when a map
// does not keep the order of the elements.
void component_map(const CompModelTables& t, int32_t c, int32_t e, int32_t nargs, int32_t ncomp,
                   Arr<int32_t> map, bool& argok, bool& inorder) {
  // On a return with argok false the map is not filled and must not be used. With inorder false
  // the map is still completed, and it is left to the caller to refuse it.
  argok = true;
  inorder = true;
  // pos[k-1][i-1] is the position in c's k-th set of element i of EXP's k-th set.
  std::vector<std::vector<int32_t>> pos(static_cast<size_t>(nargs));
  std::vector<int64_t> stride(static_cast<size_t>(nargs), 1);
  for (int32_t k = 1; k <= nargs; ++k) {
    const int32_t cs = arg_set(t, c, k), es = arg_set(t, e, k);
    const int32_t n = set_size(t, es);
    std::vector<int32_t>& p = pos[static_cast<size_t>(k - 1)];
    p.resize(static_cast<size_t>(std::max(n, 0)));
    // Strides come from c's own set sizes, not EXP's, because the result numbers components of c.
    // Sets of 4 and 3 elements give strides 1 and 4.
    if (k > 1) stride[static_cast<size_t>(k - 1)] = stride[static_cast<size_t>(k - 2)] * set_size(t, arg_set(t, c, k - 1));
    if (cs == es) {
      for (int32_t i = 1; i <= n; ++i) p[static_cast<size_t>(i - 1)] = i;
      continue;
    }
    // The subset table is searched for a pair with EXP's set as the smaller (ssltsn) and c's as
    // the larger (ssbgsn). The first match is taken, and 0 means the sets are not related in that
    // direction.
    int32_t sub = 0;
    for (int32_t s = 1; s <= t.numss && sub == 0; ++s)
      if (t.ssltsn[s - 1] == es && t.ssbgsn[s - 1] == cs) sub = s;
    if (sub == 0) {
      argok = false;
      return;
    }
    for (int32_t i = 1; i <= n; ++i) {
      // ssmpst is the 1-based start of the subset's map in ssmp. An index outside the table yields
      // m = 0, which the next test turns into argok false.
      const int64_t q = int64_t{t.ssmpst[sub - 1]} + i - 1;
      const int32_t m = q >= 1 && q <= t.dssmp ? t.ssmp[q - 1] : 0;
      if (m < 1 || m > set_size(t, cs)) {
        argok = false;
        return;
      }
      // Positions must rise strictly: a map of 2, 4 keeps the order, while 4, 2 or a repeated
      // position does not.
      if (i > 1 && m <= p[static_cast<size_t>(i - 2)]) inorder = false;
      p[static_cast<size_t>(i - 1)] = m;
    }
  }
  // at is a counter with one digit per argument, all starting at element 1. ncomp has to be the
  // product of EXP's set sizes; when a set is empty it is 0 and pos is not read at all.
  std::vector<int32_t> at(static_cast<size_t>(nargs), 1);
  for (int32_t k = 1; k <= ncomp; ++k) {
    int64_t n = 1;
    // Example: c has sets of 4 and 3 elements, EXP's first set maps to 2, 4 and its second set is
    // the same as c's. Component 3 of EXP has at = 1, 2, so n = 1 + (2-1)*1 + (2-1)*4 = 6.
    for (int32_t a = 0; a < nargs; ++a)
      n += (pos[static_cast<size_t>(a)][static_cast<size_t>(at[static_cast<size_t>(a)] - 1)] - 1) *
           stride[static_cast<size_t>(a)];
    map(k) = static_cast<int32_t>(n);
    // Steps to the next component: the first argument advances, and one that passes its last
    // element goes back to 1 and carries into the next argument.
    for (int32_t a = 0; a < nargs; ++a) {
      if (++at[static_cast<size_t>(a)] <= static_cast<int32_t>(pos[static_cast<size_t>(a)].size())) break;
      at[static_cast<size_t>(a)] = 1;
    }
  }
}

// The element-order refusal; what is "Lower Bound", "Upper Bound" or
// "Variable".
void order_refusal(const std::string& name, int32_t nargs, const std::string& what,
                   const std::string& coef, Chr err) {
  // Only the opening quote is added here, since the format that prints x supplies the closing one
  // after %t.
  const std::string x = what + " \"" + coef;
  KQTOG("t", 0, R"(\n \%\% Complementarity "%t".)",
        R"(\n  The Complementarity statement ranges over %i sets.)",
        R"(\n  The Complementarity %t" has %i arguments.)", name, x, " ", nargs, nargs, 0.0f, 0.0f,
        err);
  if (failed(err, kWho)) return;
  KQTOG("t", 0, R"( For at least one of these %i sets, the elements are not)",
        R"(\n  in the same order as the elements of the\n  %t %t.)",
        R"(\n Unfortunately, this is not allowed (see %t)", "corresponding argument of the Complementarity",
        what, "section 4.14 of KQD-2).", nargs, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  KQTO1(R"( [However, it should be easy for you to change the order\n%t)",
        "  of the elements in the relevant subset.]", 0, err);
  if (failed(err, kWho)) return;
  // Uses error_return rather than internal_error: the order of elements in a subset is something
  // the user can change, as the message just said.
  error_return("E-Element order problem for a Complementarity", kWho, err);
}

// The values of coefficient c through the map (select 1) or in order
// (select 0) from a levels array.
void from_levels(const CompModelTables& t, int32_t c, int32_t select, int32_t ncomp,
                 int32_t mmlval, const float* levels, std::vector<float>& out,
                 Arr<const int32_t> map, Chr err) {
  // ZVCPLV writes from offset 0 into exactly ncomp places, so out must have its full size before
  // the call. The map is ignored when select is 0.
  out.assign(static_cast<size_t>(ncomp), 0.0f);
  ZVCPLV(c, select, ncomp, mmlval, levels, ncomp, out.data(), 0, t, map, err);
}

// The values of coefficient c from an area at pos (its own layout) through
// the map or in order.
void from_area(const float* area, int64_t pos, int32_t select, int32_t ncomp,
               Arr<const int32_t> map, std::vector<float>& out) {
  // Both pos and the component number count from 1, so each loses 1 in the index: pos 11 and
  // component 3 read area[12].
  out.resize(static_cast<size_t>(ncomp));
  for (int32_t k = 1; k <= ncomp; ++k)
    out[static_cast<size_t>(k - 1)] = area[pos - 1 + (select != 0 ? map(k) : k) - 1];
}

// 0 until ZVCPSC has sized and allocated CPCST; later calls then keep the states that are already
// there.
int32_t g_first_call_done = 0;

}  // namespace

// The flag must be cleared together with the array: ZVCPSC allocates CPCST only while the flag is
// 0 and would otherwise go on with a freed array of size 0.
void reset_complementarity_checks() {
  JVCOMP::CPCST.deallocate();
  JVCOMP::DCPCST = 0;
  g_first_call_done = 0;
}

// Copies ncomp values of the levels variable belonging to coefficient csno into work, starting at
// the 0-based offset pos. It first adds up the components stored ahead of that variable, then
// picks components in order (select 0) or through cmpwk1. An error in the copy loop leaves the
// values copied so far in work.
void ZVCPLV(int32_t csno, int32_t select, int32_t ncomp, int32_t mmlval, const float* levels,
            int32_t cap, float* work, int32_t pos, const CompModelTables& t,
            Arr<const int32_t> cmpwk1, Chr err) {
  // Only a coefficient with a positive CSDIF is accepted, that is, one linked to a model variable.
  if (csno < 1 || csno > t.ncoef || t.csdif[csno - 1] <= 0) {
    internal_error("E-Unexpected CSDIF", "ZVCPLV", err);
    return;
  }
  if (int64_t{pos} + ncomp > cap) {
    internal_error("E-DRCMX too small", "ZVCPLV", err);
    return;
  }
  // q is the number of levels values ahead of the variable sought. If the levels variables before
  // it have 3 and 5 components, q is 8 and its component 2 is entry 10, levels[9].
  int64_t q = 0;
  bool found = false;
  for (int32_t v = 1; v <= t.nvar; ++v) {
    const char s = (*t.vstat)(v).at(1);
    // The levels array holds just the variables with status "c" or "b" that have a VCLEV
    // coefficient, in variable order. This test must agree with the layout of that array, or the
    // values of another variable are read.
    if ((s != 'c' && s != 'b') || t.vclev[v - 1] == 0) continue;
    if (t.vclev[v - 1] == csno) {
      found = true;
      break;
    }
    q += t.vncomp[v - 1];
  }
  if (!found) {
    internal_error("E-VCSN not found in VCLEV", "ZVCPLV", err);
    return;
  }
  for (int32_t k = 1; k <= ncomp; ++k) {
    // Each position is checked, since a mapped component number may point beyond the mmlval values
    // of the array.
    const int64_t at = q + (select == 0 ? k : cmpwk1(k));
    if (at < 1 || at > mmlval) {
      internal_error("E-VCSN not found in VCLEV", "ZVCPLV", err);
      return;
    }
    work[pos + k - 1] = levels[at - 1];
  }
}

// For each complementarity the routine decodes its bounds, checks variables and sizes, gathers
// values before (pre) and after (post) for VAR, EXP and bounds, and hands them to ZVCPS1 for the
// state work. The action decides where the values come from and what follows: "end" may write
// CPINFO arrays, "end" and "end-subint" judge the problems found, and "acc" turns the closure and
// shock letters back into lists.
void ZVCPSC(CChr action, int32_t step, int32_t nsubint, int32_t approx, int32_t autoac,
            int32_t& accepted, const CompModelTables& t, CompSystem& sys, Arr<int32_t> cmpwk1,
            CompClosureLists& lists, int32_t mmlval, const float* pre, const float* post,
            CompSlcFile& slc, CompStepWords& w, bool sbfatal, Arr<const int32_t> debg, Chr err) {
  using JVCOMP::CPCHAR;
  using JVCOMP::CPINT;
  const bool acc = eq(action, "acc"), estep = eq(action, "end-step"),
             subint = eq(action, "end-subint"), end = eq(action, "end"),
             rep = eq(action, "rep-states");
  if (!(acc || estep || subint || end || rep)) {
    internal_error("E-Unexpected ACTION", kWho, err);
    return;
  }
  // Fetched once here and used much later, by PUT7RE for the CPINFO arrays and by WR1R1B for the
  // shocks.
  int32_t mmrlr = 0;
  KQBNF1("mmrlr", mmrlr, err);
  if (failed(err, kWho)) return;
  // The component total over all condensed variables, which SSLTC needs along with the counts of
  // each variable.
  int64_t totcomp = 0;
  for (int32_t v = 1; v <= sys.numvc; ++v) totcomp += sys.ncomp(v);
  Arr<const int32_t> ncomp(sys.ncomp);
  const Arr<const int32_t> exoc(sys.exo.data(), sys.numvc), shkc(sys.shk.data(), sys.numvc);

  // The closure and shocks as letters.
  if (acc || (estep && step == 1)) {
    // Exogenous components are marked "x" in bgset1 and shocked ones "y" in sbset1, the rest "n".
    // The first "end-step" needs the letters for the closure checks; "acc" needs them because its
    // lists are rebuilt from them at the end.
    SSLTC("x", "n", exoc, Arr<const int32_t>(lists.exlst.data(), lists.mmlist), ncomp,
          static_cast<int32_t>(totcomp), sys.numvc, sys.numvc, sys.mmncol, 1, *sys.bgset1, err);
    if (failed(err, kWho)) return;
    SSLTC("y", "n", shkc, Arr<const int32_t>(lists.shlst.data(), lists.mmlist), ncomp,
          static_cast<int32_t>(totcomp), sys.numvc, sys.numvc, sys.mmncol, 1, *sys.sbset1, err);
    if (failed(err, kWho)) return;
  }
  // CPCST: one state per component of all complementarities, kept for the run.
  if (g_first_call_done == 0) {
    // The size is the sum of the components of the EXP variables, the same amounts by which p
    // advances in the main loop. Two complementarities with 4 and 6 components give 10 states, at
    // offsets 0 and 4.
    int64_t d = 0;
    for (int32_t j = 1; j <= JVCOMP::NUMCP; ++j) {
      const int32_t ce = condensed_number(t, CPINT(4, j));
      if (ce >= 1 && ce <= sys.numvc) d += sys.ncomp(ce);
    }
    // At least one place is allocated, even with no complementarities.
    JVCOMP::DCPCST = static_cast<int32_t>(std::max<int64_t>(d, 1));
    JVCOMP::CPCST.allocate({JVCOMP::DCPCST});
    g_first_call_done = 1;
  }
  int32_t summary = 0;
  if (end) {
    KQTO(R"(\n Summary of state changes over whole simulation:\n)", err);
    if (failed(err, kWho)) return;
  }
  if (subint) {
    // A summary for the subinterval is wanted only if there are several subintervals or autoac is
    // on. The value also goes to ZVCPS1; for "end" it stays 0 although a heading is printed.
    summary = nsubint > 1 || autoac != 0 ? 1 : 0;
    if (summary == 1) {
      KQTO1(R"(\n Summary of state changes after accurate\n%s:\n)", "   run for this subinterval", 0,
            err);
      if (failed(err, kWho)) return;
    }
  }

  // Carried through all complementarities, so that every one is processed before the decision to
  // stop, warn or refuse the subinterval.
  int32_t problem = 0;
  int64_t p = 0;
  for (int32_t j = 1; j <= JVCOMP::NUMCP; ++j) {
    // CPCHAR layout: character 1 the kind (L, U or B), 2 and 3 the forms of the lower and upper
    // bound, 4-23 the name, 24-43 and 44-63 the bounds written as numbers.
    const CChr ch = CPCHAR(j);
    CompOne c;
    c.j = j;
    c.numcp = JVCOMP::NUMCP;
    c.kind = ch.at(1);
    c.lbform = ch.at(2);
    c.ubform = ch.at(3);
    c.name = CChr(ch.sub(4, 23)).trimmed();
    const bool haslb = c.kind == 'L' || c.kind == 'B';
    const bool hasub = c.kind == 'U' || c.kind == 'B';
    if (acc || end || subint) {
      KQTO1(R"( [Processing complementarity %t.])", c.name, 0, err);
      if (failed(err, kWho)) return;
    }
    // The bounds.
    int32_t lbcoef = 0, ubcoef = 0;
    // Side 0 is the lower bound and side 1 the upper. Form "s" is a number held as text; form "a"
    // is a coefficient, which leaves lbcoef or ubcoef nonzero for the steps below.
    for (int32_t side = 0; side < 2; ++side) {
      const bool has = side == 0 ? haslb : hasub;
      if (!has) continue;
      const char form = side == 0 ? c.lbform : c.ubform;
      if (form == 's') {
        bool ok = false;
        float v = 0.0f;
        KQCHTR(side == 0 ? ch.sub(24, 43) : ch.sub(44, 63), ok, v, err);
        if (failed(err, kWho)) return;
        if (!ok) {
          internal_error(side == 0 ? "E-Error converting LB to real" : "E-Error converting UB to real",
                         kWho, err);
          return;
        }
        (side == 0 ? c.lbc : c.ubc) = v;
      } else if (form == 'a') {
        const int32_t bc = CPINT(side == 0 ? 5 : 6, j);
        if (!coef_ok(t, bc)) {
          internal_error("E-NCOMP/ESIZE problem", kWho, err);
          return;
        }
        (side == 0 ? lbcoef : ubcoef) = bc;
        // A positive CSDIF makes the bound a levels variable, whose values can differ before and
        // after a step. Otherwise it is a plain array, and its current values serve for both.
        const int32_t dif = t.csdif[bc - 1];
        if (dif > 0) {
          (side == 0 ? c.lblev : c.ublev) = 1;
          (side == 0 ? c.lbvar : c.ubvar) = condensed_number(t, dif);
        }
      } else {
        internal_error(std::string(side == 0 ? "E-Unexpected CPLBT0 " : "E-Unexpected CPUBT0 ") + form,
                       kWho, err);
        return;
      }
    }
    // The variables of the complementarity must be condensed.
    bool incond = status(t, CPINT(3, j)) == 'c' && status(t, CPINT(4, j)) == 'c' &&
                  status(t, CPINT(7, j)) == 'c';
    // The bound's own variable may have status "b" as well as "c", the two letters ZVCPLV accepts,
    // but the variable in CPINT(9), or CPINT(11) for an upper bound, must be "c". The && first
    // keeps an earlier failure.
    if (c.lblev != 0) {
      const char s = status(t, t.csdif[lbcoef - 1]);
      incond = incond && (s == 'c' || s == 'b') && status(t, CPINT(9, j)) == 'c';
    }
    if (c.ublev != 0) {
      const char s = status(t, t.csdif[ubcoef - 1]);
      incond = incond && (s == 'c' || s == 'b') && status(t, CPINT(11, j)) == 'c';
    }
    if (!incond) {
      KQTO1(R"(\n A variable associated with a complementarity is \n%t)",
            "    not in the condensed system.", 0, err);
      if (failed(err, kWho)) return;
      internal_error("E-Var assoc with complementarity not in condensed", kWho, err);
      return;
    }
    const int32_t vc = CPINT(1, j), ec = CPINT(2, j);
    if (!coef_ok(t, vc) || !coef_ok(t, ec)) {
      internal_error("E-NCOMP/ESIZE problem", kWho, err);
      return;
    }
    // All coefficients must have as many arguments as EXP, because component_map pairs them
    // argument by argument.
    const int32_t nargs = t.csnarg[vc - 1];
    if (t.csnarg[ec - 1] != nargs) {
      internal_error("E-ADCIM problem", kWho, err);
      return;
    }
    for (int32_t bc : {lbcoef, ubcoef}) {
      if (bc != 0 && t.csnarg[bc - 1] != nargs) {
        internal_error("E-NCOMP/ESIZE problem", kWho, err);
        return;
      }
    }
    // Sizes are multiplied in 64 bits. ncomp64 counts EXP's components, which are those of the
    // complementarity; VAR and the bounds may range over larger sets. With EXP on a subset of 3
    // and VAR on the full set of 5, ncomp64 is 3 and vsize 5. A missing bound has size 0.
    int64_t ncomp64 = 1, vsize = 1, lbsize = lbcoef != 0 ? 1 : 0, ubsize = ubcoef != 0 ? 1 : 0;
    for (int32_t k = 1; k <= nargs; ++k) {
      const int32_t es = set_size(t, arg_set(t, ec, k));
      c.sizes[k - 1] = std::max(es, 1);
      ncomp64 *= es;
      vsize *= set_size(t, arg_set(t, vc, k));
      if (lbcoef != 0) lbsize *= set_size(t, arg_set(t, lbcoef, k));
      if (ubcoef != 0) ubsize *= set_size(t, arg_set(t, ubcoef, k));
    }
    // component_map writes one entry of cmpwk1 per component, so the capacity has to be tested
    // before the first map is made.
    if (ncomp64 > cmpwk1.size() || ncomp64 > INT32_MAX) {
      INCPAR(static_cast<int32_t>(std::min<int64_t>(ncomp64, INT32_MAX)),
             static_cast<int32_t>(cmpwk1.size()), "MMCOMP", err);
      if (failed(err, kWho)) return;
    }
    const int32_t nc = static_cast<int32_t>(ncomp64);
    c.cvar = condensed_number(t, CPINT(3, j));
    c.cexp = condensed_number(t, CPINT(4, j));
    c.cdum = condensed_number(t, CPINT(7, j));
    c.lbdif = c.lblev != 0 ? condensed_number(t, CPINT(9, j)) : 0;
    c.ubdif = c.ublev != 0 ? condensed_number(t, CPINT(11, j)) : 0;
    // These numbers index the per-variable tables of sys just below and in the closure checks, so
    // 0 or a number above numvc must stop here.
    if (c.cvar < 1 || c.cexp < 1 || c.cdum < 1 || c.cvar > sys.numvc || c.cexp > sys.numvc ||
        c.cdum > sys.numvc) {
      internal_error("E-Var assoc with complementarity not in condensed", kWho, err);
      return;
    }
    c.vartype = (*sys.cvtype)(c.cvar).at(1);
    c.exptype = (*sys.cvtype)(c.cexp).at(1);
    c.varcoef = (*t.csnm)(vc).trimmed();
    // 0-based offset of this complementarity's states in CPCST.
    c.cppos = static_cast<int32_t>(p);
    c.step = step;

    // The coefficient memory: current values of VAR, EXP and the array
    // bounds one after the other in RCMEM; the updated values of VAR, EXP
    // and the levels-variable bounds in UCMEM.  Only the values the action
    // reads are copied.
    const int64_t need = vsize + ncomp64 + lbsize + ubsize;
    if (need > JVINC4::DRCMEM) {
      internal_error("E-DRCMEM too small", kWho, err);
      return;
    }
    // UCMEM is laid out with the same offsets as RCMEM, so it needs the same room, but only for
    // the two actions that read updated values.
    if (need > JVINC7::DUCMEM && (estep || acc)) {
      internal_error("E-DUCMEM too small", kWho, err);
      return;
    }
    // "end-step" and "rep-states" take their pre values from the current coefficient memory; the
    // other actions read the pre levels array.
    const bool current = estep || rep;
    // 1-based starts of the blocks. With vsize 5, 3 components and a lower bound of 5 values: VAR
    // at 1, EXP at 6, lower bound at 9, upper bound at 14.
    const int64_t vpos = 1, epos = 1 + vsize, lpos = epos + ncomp64, upos = lpos + lbsize;
    float* rc = JVINC4::RCMEM.data();
    float* uc = JVINC7::UCMEM.data();
    const int32_t dr = JVINC4::DRCMEM, du = JVINC7::DUCMEM;
    int32_t no_integer = 0;  // the copies are of real coefficients only
    if (current) {
      ZVCTRI(t.mmnst, *t.SSZ, vc, dr, rc, static_cast<int32_t>(vpos), 1, &no_integer, 1, err);
      if (failed(err, kWho)) return;
      ZVCTRI(t.mmnst, *t.SSZ, ec, dr, rc, static_cast<int32_t>(epos), 1, &no_integer, 1, err);
      if (failed(err, kWho)) return;
    }
    for (int32_t side = 0; side < 2; ++side) {
      const int32_t bc = side == 0 ? lbcoef : ubcoef;
      const bool lev = (side == 0 ? c.lblev : c.ublev) != 0;
      // A plain array bound is copied for every action, since these values are its only source. A
      // levels bound is needed from here just when the current values are the pre values.
      if (bc != 0 && (!lev || current)) {
        ZVCTRI(t.mmnst, *t.SSZ, bc, dr, rc, static_cast<int32_t>(side == 0 ? lpos : upos), 1,
               &no_integer, 1, err);
        if (failed(err, kWho)) return;
      }
      if (bc != 0 && lev && (estep || acc)) {
        ZVUTV(t.mmnst, *t.SSZ, bc, du, uc, static_cast<int32_t>(side == 0 ? lpos : upos), err);
        if (failed(err, kWho)) return;
      }
    }
    if (estep || acc) {
      ZVUTV(t.mmnst, *t.SSZ, vc, du, uc, static_cast<int32_t>(vpos), err);
      if (failed(err, kWho)) return;
      ZVUTV(t.mmnst, *t.SSZ, ec, du, uc, static_cast<int32_t>(epos), err);
      if (failed(err, kWho)) return;
    }

    // Component maps and values: lower bound, upper bound, VAR, EXP.
    std::vector<float> varpre, varpost, exppre, exppost, lbpre, lbpost, ubpre, ubpost;
    // map is a view of cmpwk1, which make_map overwrites on each call. Each take must therefore
    // follow the make_map for the same coefficient, before the next map is made.
    const Arr<const int32_t> map(cmpwk1.data(), cmpwk1.size());
    auto make_map = [&](int32_t coef, const char* what) {
      bool argok = true, inorder = true;
      component_map(t, coef, ec, nargs, nc, cmpwk1, argok, inorder);
      if (!argok) {
        internal_error("E-ARGOK problem", kWho, err);
        return false;
      }
      if (!inorder) {
        order_refusal(c.name, nargs, what, (*t.csnm)(coef).trimmed(), err);
        return false;
      }
      return true;
    };
    // PRE and POST values of a coefficient read through the map.
    auto take = [&](int32_t coef, bool levels, int64_t pos, std::vector<float>& vp,
                    std::vector<float>& vq) {
      // For a plain array vq is a copy of vp, so such a bound looks unchanged over the step.
      if (!levels) {  // a plain array: its current values, both
        from_area(rc, pos, 1, nc, map, vp);
        vq = vp;
        return;
      }
      // Sources for levels values. Pre: RCMEM for "end-step" and "rep-states", else the pre array.
      // Post: UCMEM for "end-step" and "acc", the post array for "end-subint" and "end". For
      // "rep-states" vq is left empty and the caller uses the pre values.
      if (current) {
        from_area(rc, pos, 1, nc, map, vp);
      } else {
        from_levels(t, coef, 1, nc, mmlval, pre, vp, map, err);
        if (failed(err, kWho)) return;
      }
      if (estep || acc) {
        from_area(uc, pos, 1, nc, map, vq);
      } else if (!rep) {
        from_levels(t, coef, 1, nc, mmlval, post, vq, map, err);
        if (failed(err, kWho)) return;
      }
    };
    for (int32_t side = 0; side < 2; ++side) {
      const int32_t bc = side == 0 ? lbcoef : ubcoef;
      if (bc == 0) continue;
      if (!make_map(bc, side == 0 ? "Lower Bound" : "Upper Bound")) return;
      take(bc, (side == 0 ? c.lblev : c.ublev) != 0, side == 0 ? lpos : upos,
           side == 0 ? lbpre : ubpre, side == 0 ? lbpost : ubpost);
      if (failed(err, kWho)) return;
    }
    // VAR's map is made last on purpose: it has to remain in cmpwk1 for the closure checks, which
    // look up VAR's components through it.
    if (!make_map(vc, "Variable")) return;
    take(vc, true, vpos, varpre, varpost);
    if (failed(err, kWho)) return;
    // EXP in order.
    if (current) {
      // No map is needed, as the components of the complementarity are numbered in EXP's own
      // order.
      from_area(rc, epos, 0, nc, map, exppre);
    } else {
      from_levels(t, ec, 0, nc, mmlval, pre, exppre, map, err);
      if (failed(err, kWho)) return;
    }
    if (estep || acc) {
      from_area(uc, epos, 0, nc, map, exppost);
    } else if (!rep) {
      from_levels(t, ec, 0, nc, mmlval, post, exppost, map, err);
      if (failed(err, kWho)) return;
    }
    // "rep-states" looks at a single point, so the post values are set equal to the pre values.
    if (rep) {
      varpost = varpre;
      exppost = exppre;
    }
    // c holds bare pointers into these vectors, so they must not be resized or go out of scope
    // until ZVCPS1 has returned.
    c.varpre = varpre.data();
    c.varpost = varpost.data();
    c.exppre = exppre.data();
    c.exppost = exppost.data();
    if (lbcoef != 0) {
      c.lbpre = lbpre.data();
      // For "rep-states" a levels bound has no post values of its own (lbpost is empty), hence the
      // pointer to the pre values.
      c.lbpost = rep ? lbpre.data() : lbpost.data();
    }
    if (ubcoef != 0) {
      c.ubpre = ubpre.data();
      c.ubpost = rep ? ubpre.data() : ubpost.data();
    }

    // Closure checks at the first step.
    if (estep && step == 1) {
      const CharArray& bg = *sys.bgset1;
      const CharArray& sb = *sys.sbset1;
      int32_t nv = 0, ne = 0, nd = 0;
      // VAR goes through cmpwk1 because it may have components outside this complementarity, and
      // those are free to be exogenous. EXP and the dummy variable are looked up by k directly.
      for (int32_t k = 1; k <= nc; ++k) {
        nv += bg(sys.offset(c.cvar) + cmpwk1(k)).at(1) != 'n';
        ne += bg(sys.offset(c.cexp) + k).at(1) != 'n';
        nd += sb(sys.offset(c.cdum) + k).at(1) == 'y';
      }
      // All three conditions are reported before the common stop, so the user sees every closure
      // or shock problem of this complementarity in one run.
      if (nv > 0) {
        KQTOG("t", 0, R"(\n \%\% Complementarity %t. All components of the)",
              R"(\n  variable %t relevant to this complementarity must be %t.)",
              R"(\n However, %i such components are exogenous.)", c.name,
              (*sys.names)(c.cvar).trimmed(), "endogenous", nv, 0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
      }
      if (ne > 0) {
        KQTOG("t", 0, R"(\n \%\% Complementarity %t. All components of the)",
              R"(\n  complementarity expression variable %t must be %t.)",
              R"(\n However, %i components are exogenous.)", c.name,
              (*sys.names)(c.cexp).trimmed(), "endogenous", ne, 0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
      }
      if (nd > 0) {
        KQTOG("t", 0, R"(\n \%\% Complementarity %t. No components of the)",
              R"(\n  complementarity dummy variable %t can be %t.)",
              R"(\n However, %i components are shocked.)", c.name,
              (*sys.names)(c.cdum).trimmed(), "shocked", nd, 0, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return;
      }
      if (nv + ne + nd > 0) {
        error_return("E-Problem with closure/shocks and complementarities", kWho, err);
        return;
      }
    }

    // Room for 10 values per component with two bounds, 8 with one. Other actions get a single
    // place, so the pointer and size passed on are still valid.
    std::vector<float> info(end ? static_cast<size_t>(nc) * (c.kind == 'B' ? 10 : 8) : 1, 0.0f);
    c.cpinfo = info.data();
    c.cpinfosize = static_cast<int32_t>(info.size());
    // The CPINFO array has one dimension more than the complementarity has arguments, and 7 is the
    // most that PUT7RE is given here.
    if (end && nargs >= 7) {
      internal_error("E-ACDIM=7 so cannot write CPINFO to SLC file", kWho, err);
      return;
    }
    // Starts from the running value and is stored back after ZVCPS1 has succeeded.
    int32_t jproblem = problem;
    ZVCPS1(action, c, sys, w, JVCOMP::DCPCST, JVCOMP::CPCST.data(), jproblem, summary, approx,
           debg, err);
    if (failed(err, kWho)) return;
    problem = jproblem;

    // The "$CPINFO" array of the complementarity.
    if (end && slc.present) {
      const std::vector<std::string> items = cpinfo_items(c.kind, debg(181) != 0);
      // The extra last dimension runs over the information items, with "$CPINFO" as its set name
      // and the items as its element names.
      const int32_t nd = nargs + 1;
      Dims7 d{1, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
      CharArray setnames(12, {7}), stl(1, {7});
      int32_t sizes[7] = {1, 1, 1, 1, 1, 1, 1}, elad[7] = {1, 1, 1, 1, 1, 1, 1};
      int64_t nel = static_cast<int64_t>(items.size());
      // Counts the element names first, to size elist: the items plus the names of sets whose
      // stelst letter is "k". Other sets contribute their size but no names.
      for (int32_t k = 1; k <= nargs; ++k) {
        const int32_t s = arg_set(t, ec, k);
        if ((*t.stelst)(s).at(1) == 'k') nel += set_size(t, s);
      }
      CharArray elist(12, {std::max<int64_t>(nel, 1)});
      int64_t e = 0;
      for (int32_t k = 1; k <= nargs; ++k) {
        const int32_t s = arg_set(t, ec, k);
        d[static_cast<size_t>(k - 1)] = set_size(t, s);
        sizes[k - 1] = set_size(t, s);
        setnames(k).assign((*t.stnm)(s));
        stl(k).assign((*t.stelst)(s));
        // The 1-based start of this set's names in elist, set even if it has none. A "k" set of 3
        // followed by a set of 2 without names gives starts 1 and 4, and the items also start at
        // 4.
        elad[k - 1] = static_cast<int32_t>(e + 1);
        if ((*t.stelst)(s).at(1) == 'k') {
          for (int32_t i = 1; i <= set_size(t, s); ++i) {
            // A position outside the element table gives a blank name instead of a read beyond it.
            const int64_t at = int64_t{t.elad[s - 1]} + i - 1;
            elist(++e).assign(at >= 1 && at <= t.mmel ? (*t.stel)(at) : CChr(" "));
          }
        }
      }
      d[static_cast<size_t>(nargs)] = static_cast<int32_t>(items.size());
      sizes[nargs] = static_cast<int32_t>(items.size());
      setnames(nd).assign("$CPINFO");
      stl(nd).assign("k");
      elad[nargs] = static_cast<int32_t>(e + 1);
      for (const std::string& it : items) elist(++e).assign(it);
      char header[5];
      // Complementarity 12 gets "C012". The remainder keeps the header to four characters plus the
      // terminator, so headers are distinct for numbers up to 999.
      std::snprintf(header, sizeof header, "C%03u", static_cast<unsigned>(j) % 1000u);
      Text<20> name20;
      name20 = CChr(c.name);
      const std::string longname = "Complementarity " + std::string(name20.data(), 20);
      *slc.opened = true;
      *slc.written = false;
      // opened is true and written false while the array is being written. If PUT7RE fails, the
      // return leaves them so, which lets the caller tell an incomplete file from a finished one.
      PUT7RE(slc.unit, header, info.data(), d, ones, d, true, true, nd, name20.sub(1, 12), true, 7,
             setnames, stl, sizes, elad, static_cast<int32_t>(e), elist, longname, mmrlr, false,
             err);
      if (failed(err, kWho)) return;
      *slc.written = true;
    }
    // Must advance by the same count that was summed for DCPCST, or the next complementarity would
    // use the wrong states.
    p += sys.ncomp(c.cexp);
  }

  // The file is closed once, after the arrays of all complementarities have been written to it.
  if (end && slc.present) {
    KQFNRP("SLC file", slc.unit, err);
    if (failed(err, kWho)) return;
    CLNWHF(slc.unit, "keep", err);
    if (failed(err, kWho)) return;
    *slc.written = true;
    *slc.opened = false;
  }
  if ((end || subint) && problem != 0) {
    // With autoac on, problems are no error: accepted = 0 tells the caller to redo the subinterval
    // with a shorter length, and err gets no message here.
    if (autoac != 0) {
      accepted = 0;
      KQTO1(R"(\n [Because of errors reported earlier, %t.]\n)", "will reduce subinterval length", 0,
            err);
      if (failed(err, kWho)) return;
    } else if (approx == 0) {
      // With approx 0 the advice is to remove the do_approx_run statement; otherwise the accurate
      // simulation itself is reported as the problem. In both cases sbfatal chooses between an
      // error return and a warning.
      if (sbfatal) {
        KQTO2(R"(\n \%\% Stopping because of state changes reported earlier.)",
              R"(\n \%\% You should remove the statement\n   %t\n    %t)",
              R"("complementarity do_approx_run = no ;")",
              "from your Command file and then rerun the simulation.", 0, 0, err);
        if (failed(err, kWho)) return;
        error_return("E-Need to do approx and accurate runs", kWho, err);
        return;
      }
      KQTO2(R"(\n\%\%WARNING Not stopping despite state changes noted earlier)",
            R"(\n \%\% Maybe you should remove the statement\n   %t\n    %t)",
            R"("complementarity do_approx_run = no ;")",
            "from your Command file and then rerun the simulation.", 0, 0, err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
      // The warning text is left in err for the caller. No later step of this call touches it,
      // since the "acc" block does not run for these actions.
      err.assign("W-Need to do approx and accurate runs");
    } else if (sbfatal) {
      KQTO2(R"(\n \%\% Stopping because of errors reported earlier\n%t.)", R"(\x)",
            "    with the accurate complementarity simulation", " ", 0, 0, err);
      if (failed(err, kWho)) return;
      if (slc.solwritten) {
        KQTO(R"(\n  [Keeping Solution file to help you anlayse the problem.])", err);
        if (failed(err, kWho)) return;
      }
      error_return("E-Problem with accurate simulation", kWho, err);
      return;
    } else {
      KQTO2(R"(\n \%\%WARNING. Not stopping despite errors noted earlier\n%t.)", R"(\x)",
            "    with the accurate complementarity simulation", " ", 0, 0, err);
      if (failed(err, kWho)) return;
      KQWRN("in", 1);
      err.assign("W-Problem with accurate simulation");
    }
  }
  if (acc) {
    const Arr<const int32_t> nco(sys.ncomp);
    // Turns the letters back into lists, in the opposite direction to SSLTC at the top: "x" gives
    // the exogenous list, "n" the endogenous and "y" the shocked. All three are rebuilt, so that
    // they agree with the letters as they stand after the loop.
    SSCTL("x", sys.mmncol, 1, *sys.bgset1, sys.numvc, nco, sys.numvc, 0, exoc, lists.mmlist,
          "MMLIST", 0, lists.exlst, *lists.texlst, err);
    if (failed(err, kWho)) return;
    const Arr<const int32_t> endc(sys.endo.data(), sys.numvc);
    SSCTL("n", sys.mmncol, 1, *sys.bgset1, sys.numvc, nco, sys.numvc, 0, endc, lists.mmlist,
          "MMLIST", 0, lists.endlst, *lists.tndlst, err);
    if (failed(err, kWho)) return;
    SSCTL("y", sys.mmncol, 1, *sys.sbset1, sys.numvc, nco, sys.numvc, 0, shkc, lists.mmlist,
          "MMLIST", 0, lists.shlst, *lists.tshlst, err);
    if (failed(err, kWho)) return;
    // The order matters: the unit is rewound, placed at "SHCI" by POSFIL, and only then are the
    // tshock shock values written, as WR1R1B is given no position of its own.
    KQREW(lists.swkun, err);
    if (failed(err, kWho)) return;
    Text<4> work;
    POSFIL(lists.swkun, "SHCI", work, err);
    if (failed(err, kWho)) return;
    WR1R1B(lists.swkun, sys.mmshk, sys.shock, 1, *sys.tshock, mmrlr, "    ", err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace qm
