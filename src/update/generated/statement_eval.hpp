// What every generated backsolve and update routine shares: the set and
// subset tables they receive, the wide evaluation of an element with its
// rounding to a 4-byte real where it is stored, sums into a 4-byte real,
// the guarded quotient, and the floating-point checks around a statement.
//
// Evaluation: every value read from a model array is widened to
// `Wide` (long double: the 64-bit significand of the x87 unit) and the
// element's expression is evaluated in it; `to_real` rounds once, where the
// element is stored.  A sum over an index starts at 0 for each element and
// adds its terms, each evaluated wide, in increasing index order into a
// 4-byte real (`sum_real`).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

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

// num / divisor, or 1.0 with code 2 when the divisor equals 0.0.
inline Wide guarded_quotient(Wide num, float divisor, int32_t& code) {
  if (divisor == 0.0f) {
    code = 2;
    return 1.0L;
  }
  return num / divisor;
}

// The set and subset tables that the driver passes to the generated code
// (those of the model's sets, module JVINC3):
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

// A location text: a, then b up to its last non-blank, then c (cut at 96
// characters).
Text<96> joined(CChr a, CChr b, CChr c);

// The checks around one backsolve of variable `var` from equation `eqn`
// (model names): KQAPRW before the loops (false after the trace-back line
// of `routine` when it fails), and after them either the report of the
// division code through ZVIER or KQAPRW once more.
bool backsolve_begin(CChr routine, CChr var, CChr eqn, Chr err);
void backsolve_end(CChr routine, CChr var, CChr eqn, int32_t code, Chr err);

// The same for the update of coefficient `coef` (model name): KQAPRW
// before the loops.
bool update_begin(CChr routine, CChr coef, Chr err);

}  // namespace qm::generated
