// ZVRELE, FXRENS.
#include "solve/equation_reports.hpp"

#include <cmath>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"
#include "solve/equation_namer.hpp"

namespace qm {

void ZVRELE(int32_t step, int32_t newton, Arr<const float> EQCOEF, Arr<const int32_t> COLPTR,
            int32_t NCOL, int32_t nvars, const CharArray& names, Arr<const int32_t> sizes,
            Arr<const int32_t> EQROW, Chr err) {
  (void)NCOL;
  // v stays 0 until the name is found, which both ends the search at the first match and marks a
  // missing variable afterwards.
  int32_t v = 0;
  for (int32_t k = 1; k <= nvars && v == 0; ++k) {
    bool same = false;
    ICCEQ2(names(k), "$del_Newton", same, err);
    if (failed(err, "ZVRELE")) return;
    if (same) v = k;
  }
  if (v == 0) {
    KQTO(" Variable $del_newton not found.", err);
    (void)failed(err, "ZVRELE");
    return;
  }
  if (sizes(v) != 1) return;
  int32_t before = 0;
  // The columns of a variable follow those of all variables before it, so its first column is one
  // past the sum of their sizes. With sizes 3, 5, 1 and v = 3, before is 8 and c is 9.
  INTTOT(static_cast<int32_t>(sizes.size()), v - 1, sizes.data(), before, err);
  if (failed(err, "ZVRELE")) return;
  const int32_t c = before + 1;

  float sum = 0.0f, sumsq = 0.0f, largest = 0.0f;
  int32_t kmax = 0;
  // Column c occupies entries COLPTR(c) to COLPTR(c + 1) - 1; equal pointers mean an empty column
  // and leave all sums at 0.
  for (int32_t k = COLPTR(c); k < COLPTR(c + 1); ++k) {
    const float a = EQCOEF(k);
    // Terms above 100 in size are also listed one by one, with the row number rather than the
    // equation name.
    if (std::fabs(a) > 100.0f) {
      KQTOG("t", 0, " eqrow = %i eqcoef = %r", R"(\x)", R"(\x)", " ", " ", " ", EQROW(k), 0, a,
            0.0f, err);
      if (failed(err, "ZVRELE")) return;
    }
    sum += std::fabs(a);
    sumsq += a * a;
    // The strict comparison keeps the first of equal terms, and kmax stays 0 when the column is
    // empty or holds only zeros.
    if (std::fabs(a) > largest) {
      largest = std::fabs(a);
      kmax = k;
    }
  }
  const float norm = std::sqrt(sumsq);
  // A nonzero newton takes precedence over step. A negative step with newton 0 prints no heading.
  if (newton != 0) {
    KQTO2(R"(\n [Newton correction number %i after %i Euler steps.])", R"(\x)", " ", " ", newton,
          step, err);
  } else if (step > 0) {
    KQTO1(R"(\n [Step number %i.])", " ", step, err);
  } else if (step == 0) {
    KQTO(R"(\n Newton correction terms.)", err);
  }
  if (failed(err, "ZVRELE")) return;
  KQTOG("t", 0, " Sum of absolute values of the del_Newton terms is %r.",
        R"(\n  The norm of this vector is %r.)", R"(\x)", " ", " ", " ", 0, 0, sum, norm, err);
  if (failed(err, "ZVRELE")) return;
  // Without a nonzero term there is no largest one, and EQROW(0) would lie outside the 1-based
  // entries.
  if (kmax == 0) return;
  Text<256> eqname;
  int32_t len = 0;
  KQEQN1(EQROW(kmax), eqname, len, err);
  if (failed(err, "ZVRELE")) return;
  KQTOG("t", 0, R"( Largest $del_Newton term is in equation\b %t.)",
        R"(\n The $del_newton term in this is %r.)", R"(\x)", eqname, " ", " ", 0, 0, EQCOEF(kmax),
        0.0f, err);
  if (failed(err, "ZVRELE")) return;
}

void FXRENS(int32_t count, Chr err) {
  if (count <= 0) return;
  Text<70> own;
  KQTOG("t", 0, R"(\n \%\%Warning. There have been %i warnings about\n  %s)",
        R"(\n  The more of these there have been, the more\n   %s)",
        R"(\n   indeed that one or more of the matrices is not %s.)",
        "equations not being satisfied very accurately.",
        "likely it is that the solution is not valid,", "really invertible", count, 0, 0.0f, 0.0f,
        own);
  // Blanked before each further message, so that an error left by one print does not carry into
  // the next.
  own = " ";
  KQTO("  [See section 12.6.1 of KQD-3 for details.]", own);
  // Exactly 100 warnings still let the run end normally; 101 make it fatal.
  if (count <= 100) return;
  own = " ";
  KQTO2(R"(\n \%\% Because of the large number of these warnings,\n%s)",
        R"(\n  However ALL output files have been generated, so\n%s)",
        "   this program is ending with a fatal error.",
        "   otherwise it is as if no error occurred.", 0, 0, own);
  own = " ";
  KQTO2(R"( \%\% We suggest you check your results VERY CAREFULLY)",
        R"(\n   since it is possible (even likely) they are not %s.)", "meaningful", " ", 0, 0,
        own);
  error_return("E-Too many equations not well satisfied", "FXRENS", err);
}

}  // namespace qm
