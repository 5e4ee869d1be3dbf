// The closure summary and the report by argument type (see the header).
#include "closure/closure_check.hpp"

#include <string>
#include <vector>

#include "closure/component_lists.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

void ENSUM(int32_t NTOT, int32_t NEQ, int32_t NVAR, Arr<const int32_t> exocounts, bool& valid,
           Chr err) {
  int32_t nexo = 0;
  for (int32_t i = 1; i <= NVAR; ++i) nexo += exocounts(i);
  const int32_t nendo = NTOT - nexo, need = NTOT - NEQ;
  valid = nexo == need;
  if (valid) {
    KQTO(R"(\n [ Current closure is valid, namely,)", err);
    if (failed(err, "ENSUM")) return;
    KQTO2(R"(\n   there are %i exogenous and %i endogenous.])", R"(\x)", " ", " ", nexo, nendo, err);
    if (failed(err, "ENSUM")) return;
    return;
  }
  KQTO(R"(\n [ Closure is not yet valid.)", err);
  if (failed(err, "ENSUM")) return;
  KQTO2(R"(\n   Current closure : %i exog, %i endog.)", R"(\x)", " ", " ", nexo, nendo, err);
  if (failed(err, "ENSUM")) return;
  KQTO2(R"(   You require     : %i exog, %i endog.  ])", R"(\x)", " ", " ", need, NEQ, err);
  if (failed(err, "ENSUM")) return;
  if (nexo < need) {
    KQTO1(R"(   (You require %i more exogenous.))", " ", need - nexo, err);
  } else {
    KQTO1(R"(   (You require %i more endogenous.))", " ", NEQ - nendo, err);
  }
  if (failed(err, "ENSUM")) return;
}

namespace {

constexpr const char* kWho = "ENECL";

// An argument type: its sets (at most 7) and judgement.
struct ArgType {
  int32_t n = 0;
  int32_t sets[7] = {0, 0, 0, 0, 0, 0, 0};
  char flag = ' ';
};

bool same_type(const ArgType& a, int32_t n, const int32_t* sets) {
  if (a.n != n) return false;
  for (int32_t k = 0; k < n; ++k)
    if (a.sets[k] != sets[k]) return false;
  return true;
}

// The label of a type, with or without its sizes.
std::string label(const ArgType& a, const ClosureTables& t, bool withsizes) {
  if (a.n == 0) return "SCALARS (ie MACROS)";
  std::string s;
  for (int32_t k = 0; k < a.n; ++k) {
    if (k > 0) s += "*";
    s += CChr((*t.setnames)(a.sets[k])).trimmed();
  }
  if (!withsizes) return s;
  s += "  [Size: ";
  int64_t prod = 1;
  for (int32_t k = 0; k < a.n; ++k) {
    if (k > 0) s += "x";
    s += std::to_string(t.setsizes(a.sets[k]));
    prod *= t.setsizes(a.sets[k]);
  }
  if (a.n >= 2) s += "=" + std::to_string(prod);
  s += ".]";
  if (s.size() > 256) s.resize(256);
  return s;
}

}  // namespace

void ENECL(const ClosureTables& t, const ConstChoiceList& exo, const ConstChoiceList& end,
           int32_t mmlist, Chr err) {
  const int32_t NVAR = t.NVAR;
  int32_t nceq = 0;
  for (int32_t e = 1; e <= t.NEQN; ++e) nceq += (*t.eqstatus)(e).first() == 'c';
  std::vector<ArgType> types;
  types.reserve(static_cast<size_t>(NVAR + nceq));
  std::vector<int32_t> vartype(static_cast<size_t>(NVAR) + 1, 0), eqtype(static_cast<size_t>(t.NEQN) + 1, 0);
  int32_t maxarg = 0;
  auto place = [&](int32_t n, const int32_t* sets) {
    for (size_t k = 0; k < types.size(); ++k)
      if (same_type(types[k], n, sets)) return static_cast<int32_t>(k);
    ArgType a;
    a.n = n;
    for (int32_t k = 0; k < n; ++k) a.sets[k] = sets[k];
    types.push_back(a);
    if (n > maxarg) maxarg = n;
    return static_cast<int32_t>(types.size() - 1);
  };
  int64_t first = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t n = t.nargs(v);
    TSTLEI(n, 7, "E 1 110", err);
    if (failed(err, kWho)) return;
    int32_t sets[7];
    for (int32_t k = 0; k < n; ++k) sets[k] = t.argsets(first + k + 1);
    first += n;
    vartype[static_cast<size_t>(v)] = place(n, sets);
  }
  first = 0;
  for (int32_t e = 1; e <= t.NEQN; ++e) {
    const int32_t n = t.eqnargs(e);
    const int64_t at = first;
    first += n;
    if ((*t.eqstatus)(e).first() != 'c') continue;
    TSTLEI(n, 7, "E 1 120", err);
    if (failed(err, kWho)) return;
    int32_t sets[7];
    for (int32_t k = 0; k < n; ++k) sets[k] = t.eqargsets(at + k + 1);
    eqtype[static_cast<size_t>(e)] = place(n, sets);
  }
  // Where each variable's numbers begin in the two lists.
  std::vector<int32_t> exoat(static_cast<size_t>(NVAR) + 1, 0), endat(static_cast<size_t>(NVAR) + 1, 0);
  for (int32_t v = 1, x = 0, n = 0; v <= NVAR; ++v) {
    exoat[static_cast<size_t>(v)] = x;
    endat[static_cast<size_t>(v)] = n;
    if (exo.COUNTS(v) < t.sizes(v)) x += exo.COUNTS(v);
    if (end.COUNTS(v) < t.sizes(v)) n += end.COUNTS(v);
  }

  int32_t doubtful = 0;
  for (int32_t nargs = 0; nargs <= maxarg; ++nargs) {
    for (size_t ty = 0; ty < types.size(); ++ty) {
      ArgType& a = types[ty];
      if (a.n != nargs) continue;
      const int32_t me = static_cast<int32_t>(ty);
      int32_t neqt = 0, nall = 0, nsome = 0, nsomec = 0, nx = 0;
      for (int32_t e = 1; e <= t.NEQN; ++e)
        neqt += (*t.eqstatus)(e).first() == 'c' && eqtype[static_cast<size_t>(e)] == me;
      for (int32_t v = 1; v <= NVAR; ++v) {
        if (vartype[static_cast<size_t>(v)] != me) continue;
        const int32_t n = end.COUNTS(v), size = t.sizes(v);
        if (n == size) ++nall;
        else if (n >= 1) {
          ++nsome;
          nsomec += n;
        }
        if (exo.COUNTS(v) > 0) ++nx;
      }
      const std::string text = label(a, t, true);
      KQTO1(R"(\n! %t)", text, 0, err);
      if (failed(err, kWho)) return;
      KQTO1(R"(! %i equations)", " ", neqt, err);
      if (failed(err, kWho)) return;
      KQTO1(R"(! %i variables with ALL components %t)", "endogenous", nall, err);
      if (failed(err, kWho)) return;
      if (nsome > 0) {
        KQTO2(R"(! %i var with SOME endog components.%t)", R"( (Total these endog comps is %i.))",
              " ", " ", nsome, nsomec, err);
        if (failed(err, kWho)) return;
      }
      int64_t prod = 1;
      for (int32_t k = 0; k < a.n; ++k) prod *= t.setsizes(a.sets[k]);
      if (nsome == 0) {
        a.flag = nall == neqt ? 'o' : 'b';
      } else {
        const int64_t eqs = neqt * prod, comps = nall * prod + nsomec;
        a.flag = eqs == comps ? '?' : 'b';
        KQTO2(R"(! Total equations here is %i. Total endog comps here is %i.)", R"(\x)", " ", " ",
              static_cast<int32_t>(eqs), static_cast<int32_t>(comps), err);
        if (failed(err, kWho)) return;
      }
      if (a.flag == 'b') {
        ++doubtful;
        KQTO(R"( ?? Possible closure problem here ??)", err);
        if (failed(err, kWho)) return;
      }
      // The variables of the type, endogenous first.
      for (int32_t pass = 0; pass < 2; ++pass) {
        const bool endog = pass == 0;
        if (endog ? nall + nsome == 0 : nx == 0) continue;
        const ConstChoiceList& l = endog ? end : exo;
        const std::vector<int32_t>& at = endog ? endat : exoat;
        KQTO(endog ? "Endogenous" : "Exogenous", err);
        if (failed(err, kWho)) return;
        for (int32_t v = 1; v <= NVAR; ++v) {
          if (vartype[static_cast<size_t>(v)] != me || l.COUNTS(v) <= 0) continue;
          KQTO1("%t", (*t.names)(v), 0, err);
          if (failed(err, kWho)) return;
          if (l.COUNTS(v) < t.sizes(v)) {
            PRCMP(0, mmlist, l.LIST, l.COUNTS(v), at[static_cast<size_t>(v)], 78, err);
            if (failed(err, kWho)) return;
          }
        }
        KQTO(" ;", err);
        if (failed(err, kWho)) return;
      }
    }
  }
  if (doubtful == 0) return;
  KQTO1(R"(\n There may be a problem with the following %i%t)", " argument types:", doubtful, err);
  if (failed(err, kWho)) return;
  for (int32_t nargs = 0; nargs <= maxarg; ++nargs) {
    for (const ArgType& a : types) {
      if (a.n != nargs || a.flag != 'b') continue;
      KQTO1("  %t", label(a, t, false), 0, err);
      if (failed(err, kWho)) return;
    }
  }
  KQTO(" Of course there may be problems with other argument types.", err);
  if (failed(err, kWho)) return;
  KQTO("   [See section 5.2.6 of KQD-3 for more details.]", err);
  if (failed(err, kWho)) return;
}

}  // namespace qm
