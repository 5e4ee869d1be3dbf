// Equation group M00011 (QREGEX_ir to TRADEBALANCE) and its submatrix
// routines S00421 to S00425.  Reads SSZ and the coefficients VXW, VIW,
// VXWREGION and VIWREGION; writes rows through ZVANZ2 and the general
// submatrices through ZVCSM2 (all 26 with the placeholder word).
// Generated-form code: each entry is the coefficient divided by the
// single-precision constant 100, evaluated wide and rounded on store,
// then negated where the routine says so.
#include "model/equations/M00011.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// 100 is exact in a float, so widening it adds no error; to_real then rounds the wide quotient to
// float once.
constexpr float kHundred = 100.0f;

// TRADEBAL_i: rows (i, r), r outer; the entry sign * (c(i, r) / 100) at
// component i + SSZ(2) * (r - 1).
void balance_rows(EquationArgs& a, Submatrix& m, const Array<float>& c, bool negate, Chr err) {
  // The stride of the component number. With n2 = 10, i = 3 and r = 2, the row is the 13th and its
  // entry falls on component 3 + 10 * 1 = 13. Rows are numbered by counting next_row calls, so
  // swapping the loops would break this match of row and component.
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      // Must precede put: it advances the row number and empties the buffer, which would otherwise
      // still hold the previous row's entry.
      m.next_row();
      const float q = to_real(static_cast<Wide>(c(i, r)) / static_cast<Wide>(kHundred));
      // The sign is applied after rounding, so both signs share one magnitude. put may drop the
      // entry: a zero or NaN without keep_zeros, or a component marked 'x' in reduced mode.
      m.put(negate ? -q : q, i + n2 * (r - 1));
      // Needed even when put kept nothing, since empty rows go to ZVANZ2 too. A failure returns
      // without finish, as the trace-back line has already been added.
      if (!m.end_row(err)) return;
    }
  // Also reached when a set is empty and no row was made, so the logging and the closing
  // arithmetic check still take place.
  m.finish(err);
}

// TRADEBALANCE: rows r; the entry sign * (c(r) / 100) at component r.
void total_rows(EquationArgs& a, Submatrix& m, const Array<float>& c, bool negate, Chr err) {
  // Row r has its one entry on component r: with c(4) = 250, row 4 gets 2.5, or -2.5 when negate
  // is set.
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    const float q = to_real(static_cast<Wide>(c(r)) / static_cast<Wide>(kHundred));
    m.put(negate ? -q : q, r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
}  // namespace

// A false begin means either an error or nothing to compute; only err tells the two apart, which
// is why M00011 tests it after the call.
void S00421(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00421", "viwcif", 96, "TRADEBAL_i", 96);
  if (!m.begin(err)) return;
  balance_rows(a, m, C00061, false, err);
}

// Variable 97 in equation 96: Submatrix takes the variable number first, whereas general takes the
// equation number first.
void S00422(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00422", "vxwfob", 97, "TRADEBAL_i", 96);
  if (!m.begin(err)) return;
  balance_rows(a, m, C00058, true, err);
}

// Here 97 is the equation and picks EQROFF(97); in S00422 it is the variable and picks VCOFF(97).
void S00424(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00424", "vxwreg", 94, "TRADEBALANCE", 97);
  if (!m.begin(err)) return;
  total_rows(a, m, C00059, true, err);
}

void S00425(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00425", "viwreg", 95, "TRADEBALANCE", 97);
  if (!m.begin(err)) return;
  total_rows(a, m, C00062, false, err);
}

// ---- The group routine -------------------------------------------------------

void M00011(EquationArgs& a, Chr err) {
  constexpr const char* me = "M00011";
  const Arr<float> none = placeholder();
  equation_line(a, "QREGEX_ir", err);                            if (failed(err, me)) return;
  // Each general call takes the next description from the Auxiliary Statement file, so these calls
  // must keep their order and none may be left out, even in a pass that computes nothing;
  // otherwise later calls would read the wrong description.
  general(a, 88, 22, none, err);                                 if (failed(err, me)) return;
  general(a, 88, 54, none, err);                                 if (failed(err, me)) return;
  general(a, 88, 97, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QREGIM_is", err);                            if (failed(err, me)) return;
  general(a, 89, 21, none, err);                                 if (failed(err, me)) return;
  general(a, 89, 53, none, err);                                 if (failed(err, me)) return;
  general(a, 89, 96, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QREGEX_r", err);                             if (failed(err, me)) return;
  general(a, 90, 23, none, err);                                 if (failed(err, me)) return;
  general(a, 90, 55, none, err);                                 if (failed(err, me)) return;
  general(a, 90, 94, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QREGIM_s", err);                             if (failed(err, me)) return;
  general(a, 91, 24, none, err);                                 if (failed(err, me)) return;
  general(a, 91, 56, none, err);                                 if (failed(err, me)) return;
  general(a, 91, 95, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QWLDEX_i", err);                             if (failed(err, me)) return;
  general(a, 92, 25, none, err);                                 if (failed(err, me)) return;
  general(a, 92, 57, none, err);                                 if (failed(err, me)) return;
  general(a, 92, 98, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QWLDIM_i", err);                             if (failed(err, me)) return;
  general(a, 93, 26, none, err);                                 if (failed(err, me)) return;
  general(a, 93, 58, none, err);                                 if (failed(err, me)) return;
  general(a, 93, 99, none, err);                                 if (failed(err, me)) return;
  equation_line(a, "QWLDEX", err);                               if (failed(err, me)) return;
  general(a, 94, 27, none, err);                                 if (failed(err, me)) return;
  general(a, 94, 59, none, err);                                 if (failed(err, me)) return;
  general(a, 94, 100, none, err);                                if (failed(err, me)) return;
  equation_line(a, "QWLDOUT", err);                              if (failed(err, me)) return;
  general(a, 95, 28, none, err);                                 if (failed(err, me)) return;
  general(a, 95, 60, none, err);                                 if (failed(err, me)) return;
  general(a, 95, 101, none, err);                                if (failed(err, me)) return;
  equation_line(a, "TRADEBAL_i", err);                           if (failed(err, me)) return;
  // The generated routines take their values from model arrays, not from descriptions; their place
  // here puts their log lines under the right equation.
  S00421(a, err);                                                if (failed(err, me)) return;
  S00422(a, err);                                                if (failed(err, me)) return;
  general(a, 96, 111, none, err);                                if (failed(err, me)) return;
  equation_line(a, "TRADEBALANCE", err);                         if (failed(err, me)) return;
  S00424(a, err);                                                if (failed(err, me)) return;
  S00425(a, err);                                                if (failed(err, me)) return;
  general(a, 97, 110, none, err);                                if (failed(err, me)) return;
}

}  // namespace qm::equations
