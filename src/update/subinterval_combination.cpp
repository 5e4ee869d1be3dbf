/*
 * Folds one subinterval's solution into the running totals, walking the packed vector variable by
 * variable. The type letter picks the rule, and results that involve arithmetic go through
 * check_component. Subinterval 1 only copies ncols values; later ones visit the sum of ncomp, so
 * the two lengths must agree.
 */
#include "update/subinterval_combination.hpp"

#include <cmath>

#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

// KQAPSC for component i of variable v.
void check_component(const ResultNames& t, int32_t v, int32_t i, bool& found, Chr err) {
  // The name tables are dereferenced on each call, so they must be set even when no problem
  // occurs.
  KQAPSC(v, i, " The problem occurred while combining multistep solutions", R"(\n  for %t.)",
         t.capargc, t.numvar, *t.names, t.nargs, t.capargs, t.argsets, t.capsets, *t.stelst, t.ssz,
         t.capel, *t.stel, true, 0, 0, found, err);
}

}  // namespace

void ZVCBS2(int32_t /*mbncol*/, int32_t ncols, Arr<float> cum, Arr<const float> newsol,
            Arr<const int32_t> ncomp, Arr<const char> types, const ResultNames& names,
            int32_t subint, int32_t& flag, Arr<const float> base, Chr err) {
  KQAPRW("before combining subtotal solutions", " in subroutine ZVCBS2", err);
  if (failed(err, "ZVCBS2")) return;
  bool problem = false;
  if (subint == 1) {
    for (int32_t k = 1; k <= ncols; ++k) cum(k) = newsol(k);
  } else {
    int32_t off = 0;
    for (int32_t v = 1; v <= names.numvar; ++v) {
      const char type = types(v);
      for (int32_t i = 1; i <= ncomp(v); ++i) {
        const int32_t k = off + i;
        if (type == 'p') {
          // Compounding: cum 10, newsol 20 and base 10 give 10 + 20 + 2 = 32, as 1.1 * 1.2 = 1.32.
          const double c = double{cum(k)} + double{newsol(k)} + double{base(k)} * newsol(k) / 100.0;
          cum(k) = static_cast<float>(c);
          check_component(names, v, i, problem, err);
          if (failed(err, "ZVCBS2")) return;
          // NaN fails every comparison, hence the separate test.
          if ((cum(k) <= -100.0f || std::isnan(cum(k))) && flag == 0) flag = 1;
        } else if (type == 'c') {
          cum(k) = cum(k) + newsol(k);
          check_component(names, v, i, problem, err);
          if (failed(err, "ZVCBS2")) return;
        } else if (type == 'n') {
          cum(k) = newsol(k);
        } else {
          internal_error("E-Unexpected variable type", "ZVCBS2", err);
          return;
        }
      }
      // With ncomp 4 and 2, the second variable occupies k = 5 and 6.
      off += ncomp(v);
    }
  }
  if (problem) {
    error_return("E-Arithmetic problem encountered during routine ZVCBS2", "ZVCBS2", err);
    return;
  }
  KQAPRW("while combining solutions in subroutine ZVCBS2", " ", err);
  if (failed(err, "ZVCBS2")) return;
}

}  // namespace qm
