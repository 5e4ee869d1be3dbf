/*
 * Brackets each generated statement with floating-point checks whose location texts come from
 * joined; a failed opening check returns false, so the caller can skip its loops.
 */
#include "update/generated/statement_eval.hpp"

#include <cstring>

#include "runctl/arithmetic_checks.hpp"
#include "model/arithmetic_errors.hpp"

namespace qm::generated {

Text<96> joined(CChr a, CChr b, CChr c) {
  char buf[96];
  int32_t n = 0;
  // Just the middle piece loses trailing blanks, so a padded model name meets its closing quote.
  // Once n reaches 96, k is 0 and later pieces add nothing.
  for (CChr piece : {a, b.sub(1, b.len_trim()), c}) {
    const int32_t k = piece.len() < 96 - n ? piece.len() : 96 - n;
    std::memcpy(buf + n, piece.data(), static_cast<size_t>(k));
    n += k;
  }
  Text<96> t;
  t = CChr(buf, n);
  return t;
}

bool backsolve_begin(CChr routine, CChr var, CChr eqn, Chr err) {
  KQAPRW(joined(R"( before calculating backsolve for variable ")", var, R"(")"),
         joined(R"( using equation ")", eqn, R"(")"), err);
  return !failed(err, routine);
}

void backsolve_end(CChr routine, CChr var, CChr eqn, int32_t code, Chr err) {
  // A nonzero division code is reported in place of the closing check.
  if (code != 0) {
    ZVIER("bs", code, err);
    PERET(routine);
    return;
  }
  KQAPRW(joined(R"( while calculating backsolve for variable ")", var, R"(")"),
         joined(R"( using equation ")", eqn, R"(")"), err);
  if (failed(err, routine)) return;
}

bool update_begin(CChr routine, CChr coef, Chr err) {
  KQAPRW(joined(R"( before calculating update of coefficient ")", coef, R"(")"), " ", err);
  return !failed(err, routine);
}

}  // namespace qm::generated
