// Stand-ins for the closure services (see the header).
#include "closure/closure_services_standin.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "model/command_store.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// The words of stored statement num, lower case, without the final ";".
std::vector<std::string> statement_words(int32_t num) {
  // CMST can hold a negative position, because ENINCF in closure_statements.cpp uses its sign as a
  // mark while it searches for statements. The absolute value is the place of the first character,
  // so the words come out the same whether or not the statement is marked.
  const int32_t s = KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num);
  const int32_t e = KQCM::CMEN(num);
  std::vector<std::string> words;
  std::string w;
  // Blank, tab and ";" end a word, and a run of them adds no empty word. "Exogenous  a1CAP;" gives
  // "exogenous" and "a1cap". A statement of separators alone gives an empty list, so callers test
  // for that before they read w[0].
  for (int32_t p = s; p <= e; ++p) {
    const char c = KQCM::CMCH(p);
    if (c == ' ' || c == ';' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Just the first word of each statement is compared, and in full, so a shortened keyword is not
// seen here. A conflict is told to the caller through the flag and the printed text; err is set
// only when printing fails.
void CMUSCK(bool& conflict, CChr keyword, Chr err) {
  conflict = false;
  for (int32_t i = 1; i <= KQCM::NCM; ++i) {
    const std::vector<std::string> w = statement_words(i);
    if (!w.empty() && (w[0] == "exogenous" || w[0] == "endogenous" || w[0] == "swap")) {
      conflict = true;
      break;
    }
  }
  if (!conflict) return;
  KQTO(R"( \%\% Error in command file syntax )", err);
  if (failed(err, "CMUSCK")) return;
  KQTO1(R"( '%t' cannot be used with statements: )", keyword, 0, err);
  if (failed(err, "CMUSCK")) return;
  KQTO(R"(\n  'exogenous...' 'endogenous...' 'swap...' )", err);
  if (failed(err, "CMUSCK")) return;
  KQTO(R"( To modify a existing closure, the statement is :\n  'modify closure from .....' )", err);
  if (failed(err, "CMUSCK")) return;
}

void COMPAT(CChr modelname, int32_t version, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, CChr fmodelname, int32_t fversion, int32_t fNVAR,
            const CharArray& fnames, Arr<const int32_t> fsizes, CChr own, CChr filename,
            CChr kind, Chr result, Chr err) {
  (void)own;
  (void)filename;
  (void)kind;
  // A difference in name or version is kept in ok and does not stop the routine, so the
  // differences among the variables are still printed below it.
  bool ok = lower(modelname.trimmed()) == lower(fmodelname.trimmed()) && version == fversion;
  // With unequal numbers of variables the name and size tables are not compared, since index i
  // would run past the end of the shorter one.
  if (fNVAR != NVAR) {
    KQTO1(R"(The '%t' file shows the model has %i vector variables)", "closure", fNVAR, err);
    if (failed(err, "COMPAT")) return;
    ok = false;
  } else {
    for (int32_t i = 1; i <= NVAR; ++i) {
      // Names are compared without regard to case. A variable whose name differs is reported for
      // its name and its size is not looked at, as a size means something only for the same
      // variable.
      if (lower(CChr(names(i)).trimmed()) != lower(CChr(fnames(i)).trimmed())) {
        KQTO1(R"(indicates that variable number %i)", " ", i, err);
        if (failed(err, "COMPAT")) return;
        KQTO1(R"(has name '%t')", fnames(i), 0, err);
        if (failed(err, "COMPAT")) return;
        ok = false;
      } else if (sizes(i) != fsizes(i)) {
        KQTO1(R"(indicates that variable '%t')", names(i), 0, err);
        if (failed(err, "COMPAT")) return;
        KQTO1(R"(has length %i)", " ", fsizes(i), err);
        if (failed(err, "COMPAT")) return;
        ok = false;
      }
    }
  }
  result.assign(ok ? "ok" : "no");
}

void OPPTR(int32_t NVAR, Arr<const int32_t> sizes, const ConstChoiceList& exo, int32_t mmlist,
           ChoiceList& end, Chr err) {
  int32_t pin = 0;
  end.T = 0;
  std::vector<char> mark;
  for (int32_t i = 1; i <= NVAR; ++i) {
    const int32_t n = sizes(i), c = exo.COUNTS(i);
    // A variable wholly on one side has no entries in either list; its count alone says so, and
    // pin stays where it is. With sizes 3 and 4, exogenous counts 3 and 1 and the list {2}, the
    // first variable is passed over and the second reads entry 1, giving the endogenous list {1,
    // 3, 4}.
    if (c == 0 || c == n) {
      end.COUNTS(i) = n - c;
      continue;
    }
    // Element 0 is unused, so component numbers index mark directly. The entries read from the
    // list must therefore lie in 1..n.
    mark.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t k = 1; k <= c; ++k) mark[static_cast<size_t>(exo.LIST(pin + k))] = 1;
    pin += c;
    int32_t m = 0;
    for (int32_t j = 1; j <= n; ++j) {
      if (mark[static_cast<size_t>(j)]) continue;
      if (end.T + 1 > mmlist) {
        INCPAR(end.T + 1, mmlist, "MMLIST", err);
        return;
      }
      end.LIST(++end.T) = j;
      ++m;
    }
    end.COUNTS(i) = m;
    // This catches a component listed twice. For n = 4 and the list {2, 2}, c is 2 but three
    // components are unmarked, and 3 + 2 is not 4.
    if (m + c != n) {
      error_return("E-addition check failed", "OPPTR", err);
      return;
    }
  }
}

void ENSUM(int32_t total, int32_t required, int32_t NVAR, Arr<const int32_t> exocounts,
           bool& valid, Chr err) {
  int32_t exo = 0;
  for (int32_t i = 1; i <= NVAR; ++i) exo += exocounts(i);
  const int32_t endo = total - exo;
  // The test is on totals alone, not on which variables are endogenous. With total 100, required
  // 40 and 55 exogenous, endo is 45, so the closure is not valid and the last message asks for 5
  // more exogenous.
  valid = endo == required;
  if (valid) {
    KQTO(R"(\n [ Current closure is valid, namely,)", err);
    if (failed(err, "ENSUM")) return;
    KQTO2(R"(\n   there are %i exogenous and %i endogenous.])", R"(\x)", " ", " ", exo, endo, err);
    if (failed(err, "ENSUM")) return;
    return;
  }
  KQTO(R"(\n [ Closure is not yet valid.)", err);
  if (failed(err, "ENSUM")) return;
  KQTO2(R"(\n   Current closure : %i exog, %i endog.)", R"(\x)", " ", " ", exo, endo, err);
  if (failed(err, "ENSUM")) return;
  KQTO2(R"(   You require     : %i exog, %i endog.  ])", R"(\x)", " ", " ", total - required,
        required, err);
  if (failed(err, "ENSUM")) return;
  if (endo < required) {
    KQTO1(R"(   (You require %i more endogenous.))", " ", required - endo, err);
  } else {
    KQTO1(R"(   (You require %i more exogenous.))", " ", endo - required, err);
  }
  if (failed(err, "ENSUM")) return;
}

void ENECL(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes,
           Arr<const int32_t> exocounts, Arr<const int32_t> endcounts, Chr err) {
  for (int32_t i = 1; i <= NVAR; ++i) {
    // The size test matters for a variable without components: its counts of 0 equal its size on
    // both sides, and it must print nothing.
    if (exocounts(i) == sizes(i) && sizes(i) > 0) {
      KQTO1(R"( exogenous %t ;)", names(i), 0, err);
    } else if (endcounts(i) == sizes(i) && sizes(i) > 0) {
      KQTO1(R"( endogenous %t ;)", names(i), 0, err);
    } else if (sizes(i) > 0) {
      KQTO1(R"( %t is partly exogenous ;)", names(i), 0, err);
    }
    if (failed(err, "ENECL")) return;
  }
}

void ENINCF(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes, ChoiceList& exo,
            ChoiceList& end, bool modify, Chr err) {
  // 1 exogenous, 2 endogenous, 0 not placed.
  std::vector<int32_t> place(static_cast<size_t>(NVAR) + 1, 0);
  if (modify) {
    for (int32_t i = 1; i <= NVAR; ++i) {
      if (exo.COUNTS(i) == sizes(i)) place[static_cast<size_t>(i)] = 1;
      else if (end.COUNTS(i) == sizes(i)) place[static_cast<size_t>(i)] = 2;
    }
  }
  int32_t rest = 0;
  for (int32_t s = 1; s <= KQCM::NCM; ++s) {
    const std::vector<std::string> w = statement_words(s);
    if (w.empty()) continue;
    int32_t kind = 0;
    if (w[0] == "exogenous") kind = 1;
    else if (w[0] == "endogenous") kind = 2;
    else if (w[0] == "rest" && w.size() >= 2) {
      // The rest statement is remembered here and applied after the loop, so its place in the
      // Command file has no effect. Where there are several, the last one counts.
      rest = w[1] == "exogenous" ? 1 : 2;
      continue;
    } else {
      continue;
    }
    for (size_t k = 1; k < w.size(); ++k) {
      int32_t found = 0;
      for (int32_t i = 1; i <= NVAR && found == 0; ++i)
        if (lower(CChr(names(i)).trimmed()) == w[k]) found = i;
      // An unknown name ends the routine before the final loop, so the counts of both lists are
      // still as the caller gave them.
      if (found == 0) {
        KQTO1(R"( Variable '%t' is not in the condensed system.)", w[k], 0, err);
        if (failed(err, "ENINCF")) return;
        error_return("E-Unknown variable in closure statement", "ENINCF", err);
        return;
      }
      // A later statement overrides an earlier one for the same variable: "exogenous a;" followed
      // by "endogenous a;" leaves a endogenous.
      place[static_cast<size_t>(found)] = kind;
    }
  }
  for (int32_t i = 1; i <= NVAR; ++i) {
    int32_t p = place[static_cast<size_t>(i)];
    if (p == 0) p = rest;
    exo.COUNTS(i) = p == 1 ? sizes(i) : 0;
    end.COUNTS(i) = p == 2 ? sizes(i) : 0;
  }
  // Each count set above is 0 or the full size, a form that needs no list entries, so both list
  // lengths must be 0 to agree with the counts.
  exo.T = 0;
  end.T = 0;
}

}  // namespace qm
