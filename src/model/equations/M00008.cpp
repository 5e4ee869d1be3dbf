// Equation group M00008 (SAVINGS to GLOBALINV) and its submatrix routines
// S00242 to S00288.  Reads SSZ, the subset maps and the coefficients VDEP,
// C00028, C00032, C00033, C00034, VOA, VGA, GOVEXP, REGINV, NETINV,
// GLOBINV, PMSHR, GMSHR, CONSHR, REVSHR and GRNETRATIO; writes rows
// through ZVANZ2 and the general submatrices through ZVCSM2.
// Generated-form code: one routine per equation-variable pair, entries
// evaluated wide; a quotient, a rounded numerator and every partial sum
// are rounded to single precision where they are held.
#include "model/equations/M00008.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// Widening each factor first keeps the arithmetic wide. Without it, a product of two float
// coefficients would be formed as a float expression before to_real rounds it.
inline Wide w(float x) { return static_cast<Wide>(x); }
}  // namespace

// ---- GOVERTU (36): rows r; q = VGA(i, r) / GOVEXP(r) -----------------------

void S00242(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00242", "pm", 51, "GOVERTU", 36);
  // The sequence is begin, then next_row, the puts and end_row for each row, and finish last. A
  // false begin leaves before any row, and a false end_row leaves without finish. Nothing is
  // returned, so the group routine learns of an error only by testing err with failed after the
  // call.
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      // The quotient is held in single precision and widened again for the product below. Folding
      // both steps into one wide expression could change the last digits of the entry.
      const float q = to_real(guarded_div(w(C00042(i, r)), C00043(r), m.flag()));
      // The pm component lies over set 3 within r, while i runs over set 2, so i goes through map
      // 3 and then map 2. With size(3) = 5, a mapped value of 4 and r = 2, the component is 4 + 5
      // = 9.
      m.put(to_real((1.0L - w(C00071(i, r))) * w(q)), a.sets.map(2, a.sets.map(3, i)) + n3 * (r - 1));
    }
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// This is the complement of S00242: C00071 replaces 1 - C00071 as the weight on the same quotient.
// With C00042 = 20, C00043 = 100 and C00071 = 0.25, q is 0.2; pm gets 0.15 and pim gets 0.05,
// which add up to q. A change to q has to be made in both routines.
void S00243(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00243", "pim", 52, "GOVERTU", 36);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    for (int32_t i = 1; i <= n2; ++i) {
      const float q = to_real(guarded_div(w(C00042(i, r)), C00043(r), m.flag()));
      // Here i is used unmapped and the stride is size(2), because pim is laid out directly over
      // sets 2 and 1. Using the pm stride would hit the wrong component from r = 2 on.
      m.put(to_real(w(C00071(i, r)) * w(q)), i + n2 * (r - 1));
    }
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- PRIVATEU (42) ---------------------------------------------------------

void S00250(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00250", "up", 105, "PRIVATEU", 42);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The sum restarts for each row and is rounded to float after every term, so the order of i
    // can affect the last digits. Terms 0.5 * 0.4 and 0.5 * 0.6 give s = 0.5 and the entry -0.5 at
    // component r. If set 2 is empty, a zero entry is still put.
    float s = 0.0f;
    for (int32_t i = 1; i <= a.sets.size(2); ++i) s = to_real(w(C00028(i, r)) * w(C00074(i, r)) + w(s));
    m.put(-s, r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- PCOMPRICE (44): rows (i, r) -----------------------------------------

void S00252(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00252", "pm", 51, "PCOMPRICE", 44);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      // Each (i, r) is a row of its own with a single entry, and i runs fastest. The rows are told
      // apart only by the order of the next_row calls, so swapping the loops would attach entries
      // to other rows.
      m.next_row();
      // With C00070 = 0.3 the entry is -0.7. The matching pim entry is C00070 itself, which the
      // group routine hands to general without a routine of its own.
      m.put(to_real(-(1.0L - w(C00070(i, r)))), a.sets.map(2, a.sets.map(3, i)) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- ENDW_PRICE (47): rows (j, r) ------------------------------------------

void S00254(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00254", "pm", 51, "ENDW_PRICE", 47);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(7); ++j) {
      m.next_row();
      // Three maps are chained from the inside out, 8, then 5, then 2, to bring j from set 7 to a
      // pm component. The order matters, as each map takes the result of the one before.
      m.put(1.0f, a.sets.map(2, a.sets.map(5, a.sets.map(8, j))) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Each row (j, r) has one entry for every k, size(5) in all. The components of one row are n7
// apart, since j is the fastest index of pmes.
void S00255(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00255", "pmes", 61, "ENDW_PRICE", 47);
  if (!m.begin(err)) return;
  // These are the strides of the three-index component j + n7 * ((k - 1) + n5 * (r - 1)). With n7
  // = 2, n5 = 3, j = 1, k = 2 and r = 2 it is 1 + 2 * (1 + 3) = 9. The coefficient is read at map
  // 8 of j, but the component uses j itself.
  const int32_t n7 = a.sets.size(7), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n7; ++j) {
      m.next_row();
      for (int32_t k = 1; k <= n5; ++k)
        m.put(to_real(-w(C00075(a.sets.map(8, j), k, r))), j + n7 * ((k - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- ENDW_SUPPLY (48): rows (j, k, r); the columns do not depend on k -------

void S00256(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00256", "qo", 1, "ENDW_SUPPLY", 48);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t k = 1; k <= a.sets.size(5); ++k)
      for (int32_t j = 1; j <= a.sets.size(7); ++j) {
        // A row is opened for every k even though its entry repeats, because the equation has a
        // row for each (j, k, r). Dropping the k loop would leave size(7) rows for each r instead
        // of size(5) times as many.
        m.next_row();
        m.put(-1.0f, a.sets.map(2, a.sets.map(5, a.sets.map(8, j))) + n3 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

void S00258(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00258", "pm", 51, "ENDW_SUPPLY", 48);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t k = 1; k <= a.sets.size(5); ++k)
      for (int32_t j = 1; j <= a.sets.size(7); ++j) {
        m.next_row();
        // C00032 has no r or k index, so all rows of the same j carry the same value and differ
        // only in the component, which moves by n3 with r.
        m.put(to_real(-w(C00032(j))), a.sets.map(2, a.sets.map(5, a.sets.map(8, j))) + n3 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

void S00260(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00260", "endwslack", 114, "ENDW_SUPPLY", 48);
  if (!m.begin(err)) return;
  // The stride is size(6) because endwslack is addressed by map 8 of j alone. The qo and pm
  // routines of this equation carry on through maps 5 and 2 and therefore use size(3).
  const int32_t n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t k = 1; k <= a.sets.size(5); ++k)
      for (int32_t j = 1; j <= a.sets.size(7); ++j) {
        m.next_row();
        m.put(1.0f, a.sets.map(8, j) + n6 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// ---- KAPSVCES (49), KAPRENTAL (50): -VOA(m10(c), r) / sum over set 10 --------

namespace {
// The rows of S00261 and S00263: the sum s of VOA over set 10, formed at
// the start of the row and rounded after every step, divides every entry.
void voa_shares(EquationArgs& a, Submatrix& m, Chr err) {
  const int32_t n3 = a.sets.size(3), n10 = a.sets.size(10);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    float s = 0.0f;
    // The sum has to be complete before the first entry, which is why set 10 is walked twice.
    // Values 30 and 10 give s = 40 and the entries -0.75 and -0.25, so a row adds up to -1 apart
    // from rounding.
    for (int32_t d = 1; d <= n10; ++d) s = to_real(w(C00036(a.sets.map(10, d), r)) + w(s));
    for (int32_t c = 1; c <= n10; ++c) {
      // The mapped member serves both as the first index of C00036 and as the component within r,
      // so the coefficient and its column cannot drift apart.
      const int32_t e = a.sets.map(10, c);
      m.put(to_real(guarded_div(-w(C00036(e, r)), s, m.flag())), e + n3 * (r - 1));
    }
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// The rows of S00265 and S00267: -VOA(m6(c), r) / REGINV(r) over set 9.
void capital_shares(EquationArgs& a, Submatrix& m, Chr err) {
  // Unlike voa_shares, the divisor is the stored C00055(r) and not a sum formed here, so a row
  // need not add up to -1. A C00036 value of 15 over a C00055 value of 60 gives -0.25.
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    for (int32_t c = 1; c <= a.sets.size(9); ++c) {
      const int32_t e = a.sets.map(6, c);
      m.put(to_real(guarded_div(-w(C00036(e, r)), C00055(r), m.flag())), e + n3 * (r - 1));
    }
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
}  // namespace

// Only the names and numbers given to Submatrix differ from S00263; a change in voa_shares alters
// both equations. The begin call stays here because the helper starts straight away with next_row,
// and the helper itself calls finish.
void S00261(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00261", "qo", 1, "KAPSVCES", 49);
  if (!m.begin(err)) return;
  voa_shares(a, m, err);
}

void S00263(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00263", "ps", 37, "KAPRENTAL", 50);
  if (!m.begin(err)) return;
  voa_shares(a, m, err);
}

// ---- CAPGOODS (51), PRCGOODS (52) --------------------------------------------

void S00265(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00265", "qo", 1, "CAPGOODS", 51);
  if (!m.begin(err)) return;
  capital_shares(a, m, err);
}

// The entries equal those of S00265, written for ps instead of qo. Both variables use the same
// component formula, which is what lets them share the helper.
void S00267(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00267", "ps", 37, "PRCGOODS", 52);
  if (!m.begin(err)) return;
  capital_shares(a, m, err);
}

// ---- RORGLOBAL (56): rows r; numerators rounded before the division ----------

void S00278(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00278", "qcgds", 18, "RORGLOBAL", 56);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // With C00034 = 0.25, C00055 = 100 and C00056 = 60, the numerator is 75 and the entry 1.25.
    // Each row r has this one entry, at component r.
    const float num = to_real((1.0L - w(C00034)) * w(C00055(r)));
    m.put(to_real(guarded_div(w(num), C00056(r), m.flag())), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00279(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00279", "kb", 29, "RORGLOBAL", 56);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The sign is applied before rounding. Continuing the example above with C00011 = 40, the
    // numerator is -30 and the entry -0.5.
    const float num = to_real(-((1.0L - w(C00034)) * w(C00011(r))));
    m.put(to_real(guarded_div(w(num), C00056(r), m.flag())), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00280(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00280", "globalcgds", 31, "RORGLOBAL", 56);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The component is always 1, as the variable has no index here, so all rows point at the same
    // column with the same value. C00034 = 0.25 gives -0.75.
    m.put(to_real(-(1.0L - w(C00034))), 1);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- GLOBALINV (57): one row, entries over set 1, divided by GLOBINV ---------

void S00284(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00284", "qcgds", 18, "GLOBALINV", 57);
  if (!m.begin(err)) return;
  // next_row stands outside the loop because the equation has one row, which collects an entry for
  // each r. Moving it inside would spread the entries over size(1) rows.
  m.next_row();
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    const float num = to_real(-(w(C00055(r)) * w(C00034)));
    m.put(to_real(guarded_div(w(num), C00057, m.flag())), r);
  }
  if (!m.end_row(err)) return;
  m.finish(err);
}

void S00285(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00285", "kb", 29, "GLOBALINV", 57);
  if (!m.begin(err)) return;
  m.next_row();
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    // This numerator is positive where S00284 has a minus sign. With C00034 = 0.25 and C00057 =
    // 200, C00055 = 100 gives -0.125 there, and C00011 = 40 gives 0.05 here.
    const float num = to_real(w(C00011(r)) * w(C00034));
    m.put(to_real(guarded_div(w(num), C00057, m.flag())), r);
  }
  if (!m.end_row(err)) return;
  m.finish(err);
}

void S00287(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00287", "rore", 68, "GLOBALINV", 57);
  if (!m.begin(err)) return;
  m.next_row();
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    // The weight is 1 - C00034, not C00034 as in the qcgds and kb entries. With C00034 = 0.25,
    // C00056 = 60 and C00057 = 200 the entry is -45 / 200 = -0.225.
    const float num = to_real(-((1.0L - w(C00034)) * w(C00056(r))));
    m.put(to_real(guarded_div(w(num), C00057, m.flag())), r);
  }
  if (!m.end_row(err)) return;
  m.finish(err);
}

void S00288(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00288", "rorg", 69, "GLOBALINV", 57);
  if (!m.begin(err)) return;
  m.next_row();
  // The single entry has the opposite sign to the one S00280 repeats in each of its rows: 0.75 for
  // C00034 = 0.25.
  m.put(to_real(1.0L - w(C00034)), 1);
  if (!m.end_row(err)) return;
  m.finish(err);
}

// ---- The group routine -------------------------------------------------------

void M00008(EquationArgs& a, Chr err) {
  constexpr const char* me = "M00008";
  // This is passed to general wherever no coefficient array goes with the submatrix.
  const Arr<float> none = placeholder();
  // equation_line comes before the submatrices of its equation. Within an equation the calls go in
  // rising variable number, whether generated or general, so a new call belongs at the place its
  // number gives it.
  equation_line(a, "SAVINGS", err);                                if (failed(err, me)) return;
  general(a, 35, 19, none, err);                                   if (failed(err, me)) return;
  general(a, 35, 70, none, err);                                   if (failed(err, me)) return;
  general(a, 35, 103, none, err);                                  if (failed(err, me)) return;
  general(a, 35, 116, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "GOVERTU", err);                                if (failed(err, me)) return;
  S00242(a, err);                                                  if (failed(err, me)) return;
  S00243(a, err);                                                  if (failed(err, me)) return;
  general(a, 36, 103, none, err);                                  if (failed(err, me)) return;
  general(a, 36, 106, none, err);                                  if (failed(err, me)) return;
  general(a, 36, 117, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "PRIVATEU", err);                               if (failed(err, me)) return;
  general(a, 42, 33, none, err);                                   if (failed(err, me)) return;
  // The list names the sets of the coefficient's indices in storage order: C00074(i, r) has i over
  // set 2 and r over set 1. It has to match the array's layout.
  general(a, 42, 43, coefficient_view(a, C00074, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 42, 104, none, err);                                  if (failed(err, me)) return;
  S00250(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "PCOMPRICE", err);                              if (failed(err, me)) return;
  general(a, 44, 43, none, err);                                   if (failed(err, me)) return;
  S00252(a, err);                                                  if (failed(err, me)) return;
  general(a, 44, 52, coefficient_view(a, C00070, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "ENDW_PRICE", err);                             if (failed(err, me)) return;
  S00254(a, err);                                                  if (failed(err, me)) return;
  S00255(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "ENDW_SUPPLY", err);                            if (failed(err, me)) return;
  S00256(a, err);                                                  if (failed(err, me)) return;
  general(a, 48, 2, none, err);                                    if (failed(err, me)) return;
  S00258(a, err);                                                  if (failed(err, me)) return;
  general(a, 48, 61, coefficient_view(a, C00032, {7}), err);       if (failed(err, me)) return;
  S00260(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "KAPSVCES", err);                               if (failed(err, me)) return;
  S00261(a, err);                                                  if (failed(err, me)) return;
  general(a, 49, 17, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "KAPRENTAL", err);                              if (failed(err, me)) return;
  S00263(a, err);                                                  if (failed(err, me)) return;
  general(a, 50, 66, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "CAPGOODS", err);                               if (failed(err, me)) return;
  S00265(a, err);                                                  if (failed(err, me)) return;
  general(a, 51, 18, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "PRCGOODS", err);                               if (failed(err, me)) return;
  S00267(a, err);                                                  if (failed(err, me)) return;
  general(a, 52, 71, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "KBEGINNING", err);                             if (failed(err, me)) return;
  general(a, 53, 17, none, err);                                   if (failed(err, me)) return;
  general(a, 53, 29, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "RORCURRENT", err);                             if (failed(err, me)) return;
  general(a, 54, 66, coefficient_view(a, C00077, {1}), err);       if (failed(err, me)) return;
  general(a, 54, 67, none, err);                                   if (failed(err, me)) return;
  general(a, 54, 71, coefficient_view(a, C00077, {1}), err);       if (failed(err, me)) return;
  equation_line(a, "ROREXPECTED", err);                            if (failed(err, me)) return;
  general(a, 55, 29, coefficient_view(a, C00033, {1}), err);       if (failed(err, me)) return;
  general(a, 55, 30, coefficient_view(a, C00033, {1}), err);       if (failed(err, me)) return;
  general(a, 55, 67, none, err);                                   if (failed(err, me)) return;
  general(a, 55, 68, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "RORGLOBAL", err);                              if (failed(err, me)) return;
  S00278(a, err);                                                  if (failed(err, me)) return;
  S00279(a, err);                                                  if (failed(err, me)) return;
  S00280(a, err);                                                  if (failed(err, me)) return;
  // C00034 is a single number, so it goes in through scalar_view without a set list. S00278 to
  // S00280 need code of their own because they use 1 - C00034 or a quotient.
  general(a, 56, 68, scalar_view(C00034), err);                    if (failed(err, me)) return;
  general(a, 56, 69, scalar_view(C00034), err);                    if (failed(err, me)) return;
  general(a, 56, 115, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "GLOBALINV", err);                              if (failed(err, me)) return;
  S00284(a, err);                                                  if (failed(err, me)) return;
  S00285(a, err);                                                  if (failed(err, me)) return;
  general(a, 57, 31, scalar_view(C00034), err);                    if (failed(err, me)) return;
  S00287(a, err);                                                  if (failed(err, me)) return;
  // Nothing follows, yet the test still matters: it adds this routine's name to the trace-back
  // when the last call fails.
  S00288(a, err);                                                  if (failed(err, me)) return;
}

}  // namespace qm::equations
