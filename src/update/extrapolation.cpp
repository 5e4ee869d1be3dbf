/*
 * Combines the multi-step solutions of one column into an extrapolated value per component. The
 * weights depend on the step counts and method alone, so they are formed once before the component
 * loop. Arithmetic problems found in the loop are gathered in a flag and turned into an error
 * after it, while a failure in err returns at once.
 */
#include "update/extrapolation.hpp"

#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {

void ZVREXT(int32_t /*maxsol*/, int32_t nsol, Arr<const int32_t> mstsl, int32_t /*mbncol*/,
            int32_t zpcol, Arr<const float> mstsol, Arr<float> extsol, int32_t /*mmsbt*/,
            int32_t nsubto, int32_t col, CChr method, int32_t capvar, Arr<const int32_t> ncomp,
            const ResultNames& names, Chr err) {
  if (nsubto == 1) {
    KQTO(R"(\n (Extrapolating.))", err);
  } else if (col == 1) {
    KQTO(R"(\n (Extrapolating - Cumulative results.))", err);
  } else {
    KQTO1(R"(\n (Extrapolating - Subtotal %i.))", " ", col - 1, err);
  }
  if (failed(err, "ZVREXT")) return;
  Text<63> where;
  where = "before calling subroutine ZVREXT";
  KQAPRW(where, " ", err);
  if (failed(err, "ZVREXT")) return;
  int32_t total = 0;
  // The running index k below passes through the components of all variables, so their total has
  // to match the column length in use.
  INTTOT(capvar, names.numvar, ncomp.data(), total, err);
  if (failed(err, "ZVREXT")) return;
  if (total != zpcol) {
    internal_error("E-TOTCOL,BVCNCP problem", "ZVREXT", err);
    return;
  }
  if (nsol != 2 && nsol != 3) {
    error_return("E-not implemented", "ZVREXT", err);
    return;
  }
  const bool euler = eq(method, "euler");
  double n[3] = {0.0, 0.0, 0.0};
  for (int32_t s = 0; s < nsol; ++s) {
    n[s] = mstsl(s + 1);
    // Squaring makes step counts 2 and 4 count as 4 and 16, which gives w1 = 4/12 and w2 = 16/12.
    if (!euler) n[s] *= n[s];
  }
  double w1, w2, w3 = 0.0;
  if (nsol == 2) {
    const double d = n[1] - n[0];
    w1 = n[0] / d;
    w2 = n[1] / d;
  } else {
    // The differences must be nonzero, hence distinct step counts. Euler counts 1, 2, 3 give d = 2
    // and weights 0.5, 4 and 4.5; since 4.5 + 0.5 - 4 = 1, solutions that agree are reproduced.
    const double d = (n[2] - n[0]) * (n[1] - n[0]) * (n[2] - n[1]);
    w1 = n[0] * n[0] * (n[2] - n[1]) / d;
    w2 = n[1] * n[1] * (n[2] - n[0]) / d;
    w3 = n[2] * n[2] * (n[1] - n[0]) / d;
  }
  bool problem = false;
  int32_t k = 0;
  for (int32_t v = 1; v <= names.numvar; ++v) {
    for (int32_t i = 1; i <= ncomp(v); ++i) {
      ++k;
      const double s1 = mstsol(k, col, 1);
      const double s2 = mstsol(k, col, 2);
      const double x = nsol == 2 ? w2 * s2 - w1 * s1 : w3 * double{mstsol(k, col, 3)} + w1 * s1 - w2 * s2;
      extsol(k) = static_cast<float>(x);
      // Called right after the store, while v and i still identify the component just computed.
      KQAPSC(v, i, " The problem occurred while extrapolating multistep solutions",
             R"(\n for %t.)", names.capargc, names.numvar, *names.names, names.nargs,
             names.capargs, names.argsets, names.capsets, *names.stelst, names.ssz, names.capel,
             *names.stel, true, 0, 0, problem, err);
      if (failed(err, "ZVREXT")) return;
    }
  }
  // Raised after the loop so that one bad component does not keep the later ones from being
  // computed.
  if (problem) {
    error_return("E-Arithmetic problem encountered during routine ZVREXT", "ZVREXT", err);
    return;
  }
  KQAPRW("while extrapolating in subroutine ZVREXT", " ", err);
  if (failed(err, "ZVREXT")) return;
}

}  // namespace qm
