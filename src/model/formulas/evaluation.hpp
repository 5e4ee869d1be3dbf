// The arithmetic of every generated routine of the model (formulas,
// backsolves, updates): the set and subset tables they receive, the wide
// evaluation of an element with its rounding to a 4-byte real where it is
// stored, sums into a 4-byte real, and the two guarded quotients.
//
// Evaluation: every value read from a model array is widened to `Wide`
// (long double: the 64-bit significand of the x87 unit) and the element's
// expression is evaluated in it, left to right as written; `to_real` rounds
// once, where the element is stored.  A sum over an index starts at 0 for
// each element and adds its terms, each evaluated wide, in increasing
// index order into a 4-byte real: the partial sum is rounded after each
// addition (`sum_real`; `sum_real_into` when a term of the form a + b is
// added as (total + a) + b).
//
// The sources that use these helpers are compiled with -frounding-math,
// so that no floating-point work moves across the flag checks around a
// statement.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "runctl/array7.hpp"

namespace qm::generated {

using Wide = long double;

inline float to_real(Wide v) { return static_cast<float>(v); }

// A model array read as wide values: `const WideOf v43{V1::V00043};` then
// v43(k, r) is V00043(k, r) widened.
template <class A>
struct WideOf {
  const A& a;
  template <class... I>
  Wide operator()(I... idx) const {
    return static_cast<Wide>(a(idx...));
  }
};
template <class A>
WideOf(const A&) -> WideOf<A>;

// The sum of term(1) .. term(n), accumulated in a 4-byte real.
template <class Term>
inline float sum_real(int32_t n, Term term) {
  float s = 0.0f;
  for (int32_t k = 1; k <= n; ++k) s = static_cast<float>(static_cast<Wide>(s) + term(k));
  return s;
}

// The same, the pass k giving the new total from the old one (widened):
// step(total, k) = (total + a(k)) + b(k) adds a term a + b as the model
// writes it.
template <class Step>
inline float sum_real_into(int32_t n, Step step) {
  float s = 0.0f;
  for (int32_t k = 1; k <= n; ++k) s = static_cast<float>(step(static_cast<Wide>(s), k));
  return s;
}

// A value that is not a number, met in a test (a divisor tested against 0,
// a condition "> 0.0"), raises the invalid-operation flag: the quiet
// comparison raises none, and the check after the loops must report it.
inline void raise_invalid_if_nan(float v) {
  if (std::isnan(v)) std::feraiseexcept(FE_INVALID);
}

// The condition of a conditional formula: v > 0.0 (false for -0.0 and
// for a value that is not a number, which raises the invalid flag).
inline bool positive(float v) {
  raise_invalid_if_nan(v);
  return v > 0.0f;
}

// The strict quotient: num / divisor, or 1.0 with code 2 when the divisor
// equals 0.0 (-0.0 included).
inline Wide guarded_quotient(Wide num, float divisor, int32_t& code) {
  raise_invalid_if_nan(divisor);
  if (divisor == 0.0f) {
    code = 2;
    return 1.0L;
  }
  return num / divisor;
}

// The default quotient of a formula: num / divisor; for a divisor equal to
// 0.0, the zero-by-zero default when num is 0.0 too (counted in nzero),
// else 1.0 with code 4.  Both operands are 4-byte values.
inline Wide default_quotient(float num, float divisor, float dfzbz, int32_t& nzero, int32_t& code) {
  raise_invalid_if_nan(divisor);
  if (divisor == 0.0f) {
    if (num == 0.0f) {
      ++nzero;
      return static_cast<Wide>(dfzbz);
    }
    code = 4;
    return 1.0L;
  }
  return static_cast<Wide>(num) / static_cast<Wide>(divisor);
}

// The set and subset tables that the driver passes to the generated code
// (those of the model's sets, modules JVINC5 and JVINC6):
//   mmnst, ssz     number of sets; (1..MMNST) current sizes
//   mmnss, ssios   number of subsets; (1..MMNSS, 1..2) small and big set
//   stist          (1..MMNST) set status
//   ssmpst         (1..MMNSS) first position of each subset's map in ssmp
//   dssmp, ssmp    (1..DSSMP) the maps: ssmp(ssmpst(s) + l - 1) is the
//                  position in the big set of element l of the small set
struct SetTables {
  int32_t mmnst = 0;
  Arr<const int32_t> ssz;
  int32_t mmnss = 0;
  Arr<const int32_t> ssios;
  Arr<const int32_t> stist;
  Arr<const int32_t> ssmpst;
  int32_t dssmp = 0;
  Arr<const int32_t> ssmp;

  // The size of set s.
  int32_t size(int32_t s) const { return ssz(s); }
  // Element l of subset s's small set, as a position in its big set.
  int32_t map(int32_t s, int32_t l) const { return ssmp(ssmpst(s) + l - 1); }
};

}  // namespace qm::generated
