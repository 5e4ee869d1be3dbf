// Complementarity set-up: ZVCPBC, ZVCPMS, ZVCPEP.
#include "closure/complementarity_setup.hpp"

#include <algorithm>
#include <string>

#include "closure/component_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// One system-initiated variable of ZVCPBC: model variable mv (0 for
// "$del_Comp") made exogenous or endogenous.
void close_one(int32_t mv, bool exogenous, int32_t mmvar, const CharArray& vnames,
               const CharArray& vstat, int32_t numvc, const CharArray& cvnames,
               Arr<const int32_t> cvncomp, Arr<int32_t> exo, Arr<int32_t> endo, int32_t offset,
               CharArray& letters, Chr err) {
  // An mv of 0 keeps this literal name and skips the range and status tests, which need a real
  // model variable number.
  Text<15> name = "$del_Comp";
  if (mv != 0) {
    if (mv < 1 || mv > mmvar) {
      internal_error("E-Comp variable not found in condensed", "ZVCPBC", err);
      return;
    }
    name = vnames(mv);
    if (vstat(mv).at(1) != 'c') {
      KQTOG("t", 0, R"(\%\% System-initiated variables associated with\n%t.)",
            R"(  But variable "%t" is not in the condensed system.)", R"(\x)",
            "    complementarities must be left in the condensed system.", name.trimmed(), " ", 0,
            0, 0.0f, 0.0f, err);
      if (failed(err, "ZVCPBC")) return;
      error_return("E-Complementarity variable condensed out", "ZVCPBC", err);
      return;
    }
  }
  bool found = false;
  int32_t v = 0;
  GICFD(name, numvc, cvnames, 1, numvc, found, v, err);
  if (failed(err, "ZVCPBC")) return;
  if (!found || v < 1 || v > numvc) {
    internal_error("E-Comp variable not found in condensed", "ZVCPBC", err);
    return;
  }
  // letters holds the components of the condensed variables end to end, so the counts before v
  // give its start. With offset 0 and counts 3, 2 and 4, variable 3 has start 5 and owns letters 6
  // to 9.
  int64_t start = offset;
  for (int32_t i = 1; i < v; ++i) start += cvncomp(i);
  const int32_t n = cvncomp(v);
  // The counts are assigned, not added to, so a variable reached from two complementarities ends
  // with the same totals as one reached once.
  exo(v) = exogenous ? n : 0;
  endo(v) = exogenous ? 0 : n;
  for (int32_t k = 1; k <= n; ++k) letters(start + k).at(1) = exogenous ? 'x' : 'n';
  KQTO2(R"( (All components of complementarity variable "%t")", R"(\n  automatically set %t.))",
        cvnames(v).trimmed(), exogenous ? "exogenous" : "endogenous", 0, 0, err);
  if (failed(err, "ZVCPBC")) return;
}

}  // namespace

void ZVCPBC(int32_t mmvar, const CharArray& vnames, const CharArray& vstat, int32_t numvc,
            const CharArray& cvnames, Arr<const int32_t> cvncomp, Arr<int32_t> exo,
            Arr<int32_t> endo, int32_t mmlet, int32_t offset, CharArray& letters,
            int32_t cmfflag, int32_t ncoef, const int32_t* csnarg, Chr err) {
  using JVCOMP::CPINT;
  const int32_t numcp = JVCOMP::NUMCP;
  if (numcp > 0 && cmfflag == 0) {
    KQTO1(R"(\n \%\% A Command file must be used when there are\n%s\n)",
          "  Complementarity statements in the model.", 0, err);
    if (failed(err, "ZVCPBC")) return;
    error_return("E-Command file must be used", "ZVCPBC", err);
    return;
  }
  // The sum is kept in 64 bits and compared with mmlet before the first letter is written, so a
  // short vector is refused untouched.
  int64_t total = 0;
  for (int32_t v = 1; v <= numvc; ++v) total += cvncomp(v);
  if (offset + total > mmlet) {
    internal_error("E-DSSET not large enough", "ZVCPBC", err);
    return;
  }
  for (int64_t k = offset + 1; k <= offset + total; ++k) letters(k).at(1) = 'u';
  for (int32_t v = 1; v <= numvc; ++v) {
    exo(v) = 0;
    endo(v) = 0;
  }
  // Without complementarities the caller gets letters of "u" and zero counts, and no variable is
  // looked up.
  if (numcp == 0) return;

  // The "$CPINFO" array of a complementarity over seven or more sets
  // cannot be written at the end of the run: refuse it before any solve.
  for (int32_t j = 1; j <= numcp; ++j) {
    const int32_t c = CPINT(1, j);
    if (c >= 1 && c <= ncoef && csnarg[c - 1] >= 7) {
      internal_error("E-ACDIM=7 so cannot write CPINFO to SLC file", "ZVCPBC", err);
      return;
    }
  }

  close_one(0, true, mmvar, vnames, vstat, numvc, cvnames, cvncomp, exo, endo, offset, letters,
            err);
  if (failed(err, "ZVCPBC")) return;
  for (int32_t j = 1; j <= numcp; ++j) {
    // Slot 0 is closed exogenous and the other three endogenous; the loop below relies on this
    // order.
    const int32_t which[4] = {CPINT(7, j), CPINT(4, j), CPINT(9, j), CPINT(11, j)};
    for (int32_t i = 0; i < 4; ++i) {
      // A 0 in the last two slots means there is no such bound difference. It must be skipped,
      // because close_one reads 0 as "$del_Comp" and would turn that variable endogenous.
      if (i >= 2 && which[i] == 0) continue;
      close_one(which[i], i == 0, mmvar, vnames, vstat, numvc, cvnames, cvncomp, exo, endo,
                offset, letters, err);
      if (failed(err, "ZVCPBC")) return;
    }
  }
}

void ZVCPMS(int32_t& maxsz, int32_t mmnst, const int32_t* ssz, int32_t ncoef,
            const int32_t* csnarg, int32_t dargs, const int32_t* csargs, Chr err) {
  using JVCOMP::CPCHAR;
  using JVCOMP::CPINT;
  // size(c): the product of the sizes of c's argument sets.
  auto size = [&](int32_t c, int64_t& s) {
    if (c < 1 || c > ncoef) return false;
    int64_t p = 0;
    // csargs lists the arguments coefficient after coefficient, so the counts before c give the
    // place of its first one. With counts 2, 1 and 3, coefficient 3 gets p = 3 and reads csargs[3]
    // to csargs[5].
    for (int32_t i = 1; i < c; ++i) p += csnarg[i - 1];
    // A coefficient without arguments keeps the product at 1, the single real it holds.
    s = 1;
    for (int32_t a = 1; a <= csnarg[c - 1]; ++a) {
      if (p + a > dargs) return false;
      const int32_t set = csargs[p + a - 1];
      if (set < 1 || set > mmnst) return false;
      s *= ssz[set - 1];
    }
    return true;
  };
  maxsz = 1;
  for (int32_t j = 1; j <= JVCOMP::NUMCP; ++j) {
    const CChr ch = CPCHAR(j);
    int64_t s = 0, part = 0;
    // Once ok is false the later size calls are skipped and part may be stale; this does no harm,
    // since s is then discarded with an error.
    bool ok = size(CPINT(1, j), part);
    s += part;
    ok = ok && size(CPINT(2, j), part);
    s += part;
    // A bound adds storage only when its form letter is "a". VAR and EXP of 50 reals each with one
    // array bound of 50 make s = 150.
    if ((ch.at(1) == 'L' || ch.at(1) == 'B') && ch.at(2) == 'a') {
      ok = ok && size(CPINT(5, j), part);
      s += part;
    }
    if ((ch.at(1) == 'U' || ch.at(1) == 'B') && ch.at(3) == 'a') {
      ok = ok && size(CPINT(6, j), part);
      s += part;
    }
    // s is 64-bit, so this test has to come before the narrowing cast below.
    if (!ok || s > INT32_MAX) {
      internal_error("E-Unexpected complementarity coefficient", "ZVCPMS", err);
      return;
    }
    maxsz = std::max<int32_t>(maxsz, static_cast<int32_t>(s));
  }
}

void ZVCPEP(int32_t mmncol, const CharArray& cpxnap, const CharArray& cpshap, int32_t numvc,
            Arr<const int32_t> cvncomp, int32_t mmlist, Arr<int32_t> exo, Arr<int32_t> endo,
            int32_t& texlst, Arr<int32_t> exlst, int32_t& tndlst, Arr<int32_t> endlst,
            Arr<int32_t> shk, int32_t& tshlst, Arr<int32_t> shlst, Chr err) {
  int64_t g = 0;
  for (int32_t v = 1; v <= numvc; ++v) {
    exo(v) = 0;
    endo(v) = 0;
    shk(v) = 0;
    for (int32_t k = 1; k <= cvncomp(v); ++k) {
      ++g;
      // A component number beyond mmncol yields "?", which ends in the error branch instead of
      // reading past the letters.
      const char x = g <= mmncol ? cpxnap(g).at(1) : '?';
      if (x == 'x') {
        ++exo(v);
      } else if (x == 'n') {
        ++endo(v);
      } else {
        internal_error("E-Unexpected CPXNAP character " + std::string(1, x), "ZVCPEP", err);
        return;
      }
    }
  }
  // SSCTL takes the counts as read-only input, so the loop above must have finished counting
  // before this call; the shock list below depends on shk in the same way.
  SSCTL("x", mmncol, 1, cpxnap, numvc, cvncomp, numvc, 0, Arr<const int32_t>(exo.data(), numvc), mmlist, "MMLIST", 0, exlst,
        texlst, err);
  if (failed(err, "ZVCPEP")) return;
  SSCTL("n", mmncol, 1, cpxnap, numvc, cvncomp, numvc, 0, Arr<const int32_t>(endo.data(), numvc), mmlist, "MMLIST", 0, endlst,
        tndlst, err);
  if (failed(err, "ZVCPEP")) return;
  // The second pass numbers the components from 1 again, in the same order as the first, so that
  // CPSHAP lines up with CPXNAP.
  g = 0;
  for (int32_t v = 1; v <= numvc; ++v) {
    for (int32_t k = 1; k <= cvncomp(v); ++k) {
      ++g;
      const char y = g <= mmncol ? cpshap(g).at(1) : '?';
      if (y == 'y') {
        ++shk(v);
      } else if (y != 'n') {
        internal_error("E-Unexpected CPSHAP character " + std::string(1, y), "ZVCPEP", err);
        return;
      }
    }
  }
  SSCTL("y", mmncol, 1, cpshap, numvc, cvncomp, numvc, 0, Arr<const int32_t>(shk.data(), numvc), mmlist, "MMLIST", 0, shlst,
        tshlst, err);
  if (failed(err, "ZVCPEP")) return;
}

}  // namespace qm
