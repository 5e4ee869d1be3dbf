// Equation group M00006 (MKTCLTRD to REGIONALINCOME) and its submatrix
// routines S00117 to S00181.  Reads SSZ, the subset maps and the
// coefficients of QM4471_C1 named in each routine; writes rows through
// ZVANZ2 and the general submatrices through ZVCSM2.  Generated-form
// code: one routine per equation-variable pair, entries evaluated wide
// and rounded on store; the guarded quotients of the market-clearing
// equations are rounded to single precision (numerator and quotient).
#include "model/equations/M00006.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// Computes the matrix entries of seven equation blocks, one routine for each equation-variable
// pair that needs its own formula. M00006 drives them equation by equation, in rising order of
// variable number, and stops at the first failure. Each routine opens a Submatrix, walks its rows
// in a fixed loop order, puts values with one-based column numbers and finishes. Columns count the
// first index fastest, and products are formed in Wide and rounded by to_real as they are handed
// over. Where two terms of a row can meet in one column, the routine begins with true and uses
// put_sum.
inline Wide w(float x) { return static_cast<Wide>(x); }
// The composed maps of the group: set 2 and set 6 into set 3.
inline int32_t s2in3(const EquationArgs& a, int32_t i) { return a.sets.map(2, a.sets.map(3, i)); }
// Map 5 has to be applied first, because its result is the index that map 2 expects. If map 5
// sends e = 2 to 7 and map 2 sends 7 to 9, the result is 9.
inline int32_t s6in3(const EquationArgs& a, int32_t e) { return a.sets.map(2, a.sets.map(5, e)); }
}  // namespace

// ---- MKTCLTRD (1): rows (i over set 2, r over set 1) ---------------------

void S00117(EquationArgs& a, Chr err) {
  // The name and number of the variable and then of the equation identify the block. The numbers
  // follow the same scheme as the second and third arguments of general() in M00006, where the
  // equation comes first.
  Submatrix m(a, "S00117", "qo", 1, "MKTCLTRD", 1);
  // A failure here or in end_row leaves at once, without finish; err carries it to M00006, which
  // tests it after each call.
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  // next_row is given no row number, so the loop order alone decides which row the entries belong
  // to: i runs fastest within r. Swapping the loops would move entries to other rows.
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      const int32_t x = s2in3(a, i);
      // The stored single-precision value goes in unchanged, so no to_real is needed. With n3 = 5,
      // x = 2 and r = 3 the column is 2 + 5 * 2 = 12.
      m.put(C00039(x, r), x + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00121(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00121", "tradslack", 118, "MKTCLTRD", 1);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // The column formula equals the row's own position, so the block is diagonal. The value is
      // the negative of what S00117 puts in the same row, but the column counts set 2 here and set
      // 3 there.
      m.put(to_real(-w(C00039(s2in3(a, i), r))), i + n2 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- MKTCLIMP (2) and MKTCLDOM (3): rows (i over set 2, r over set 1) ----
//
// The two equations share their shape; the routines of one take the
// coefficients of the other's source (FM/PM/GM shares) as arguments.

namespace {

// qo: j over set 5, column qo(map1(j), r), -(D_VFA * share).
void market_qo(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& fm) {
  // The routine and equation names, the equation number and the share array come from the caller;
  // the variable name and number are fixed here, as this shape serves one variable in two
  // equations.
  Submatrix m(a, name, "qo", 1, eqn, eqno);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // Every j gets its entry, with no test for a zero product. With n3 = 4, map 1 sending j to 3
      // and r = 2, the column is 3 + 4 = 7.
      for (int32_t j = 1; j <= a.sets.size(5); ++j)
        m.put(to_real(-(w(C00085(i, j, r)) * w(fm(i, j, r)))), a.sets.map(1, j) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// pop: column pop(r), -((1 - EY) * share).
void market_pop(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& pm) {
  Submatrix m(a, name, "pop", 33, eqn, eqno);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // There is one column per r, so r itself is the column. A C00082 of 0.25 and a share of 0.4
      // give -(0.75 * 0.4) = -0.3; market_yp puts the remaining -0.1, so the two entries of a row
      // together make up minus the share.
      m.put(to_real(-((1.0L - w(C00082(i, r))) * w(pm(i, r)))), r);
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// pp (summing): k over set 2, -(EP(i, k, r) * share); then pp(i, r),
// -(C00029(i) * share).
void market_pp(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& pm) {
  Submatrix m(a, name, "pp", 43, eqn, eqno);
  // Summing is needed because the column of pp(i, r) is reached twice in each row: by the k loop
  // at k = i and by the separate term after it.
  if (!m.begin(err, true)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // With n2 = 3, i = 2 and r = 2 the loop covers columns 4, 5 and 6, and the term after it
      // adds to column 5 again. The share stays at the row's i while k picks the column.
      for (int32_t k = 1; k <= n2; ++k) m.put_sum(to_real(-(w(C00083(i, k, r)) * w(pm(i, r)))), k + n2 * (r - 1));
      m.put_sum(to_real(-(w(C00029(i)) * w(pm(i, r)))), i + n2 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// The guarded quotient q(k) = round(-(VGA(k, r) * gm(i, r))) / GOVEXP(r),
// rounded; 1.0 with the error code 2 when GOVEXP(r) is zero.
inline Wide quotient(Submatrix& m, Array<float>& gm, int32_t i, int32_t k, int32_t r) {
  // The numerator is rounded to single precision before the division, and the quotient is rounded
  // again below. Folding both into one wide expression would change the last digits of the
  // results.
  const float num = to_real(-(w(C00042(k, r)) * w(gm(i, r))));
  // The zero test sits inside guarded_div, which reports through the flag of m, so the row loops
  // go on after a zero divisor. In the plain case a numerator of -4 over 16 gives -0.25.
  return w(to_real(guarded_div(w(num), C00043(r), m.flag())));
}

// pm (summing): term 1 at pm(map2(map3(i)), r) (first(i, r)), then for
// each k in set 2 (1 - GMSHR(k, r)) * q(k) at pm(map2(map3(k)), r).
template <class First>
void market_pm(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& gm, First first) {
  Submatrix m(a, name, "pm", 51, eqn, eqno);
  // Summing is needed because the k loop comes back at k = i to the column that the first term has
  // already used.
  if (!m.begin(err, true)) return;
  const int32_t n2 = a.sets.size(2), n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // The callable returns its value unrounded and the rounding happens here, so the
      // equation-specific formula stays wide to its end.
      m.put_sum(to_real(first(i, r)), s2in3(a, i) + n3 * (r - 1));
      // The row's i selects the share inside the quotient, while k selects the weight and the
      // column. For a quotient of -0.4 and a C00071 of 0.25 this adds 0.75 * -0.4 = -0.3;
      // market_pim adds the other -0.1, so the two routines split each quotient between them.
      for (int32_t k = 1; k <= n2; ++k)
        m.put_sum(to_real((1.0L - w(C00071(k, r))) * quotient(m, gm, i, k, r)), s2in3(a, k) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// pim (summing): term 1 at pim(i, r), then GMSHR(k, r) * q(k) at pim(k, r).
template <class First>
void market_pim(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& gm, First first) {
  Submatrix m(a, name, "pim", 52, eqn, eqno);
  if (!m.begin(err, true)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // The pim columns count set 2 directly, so i is used without the map into set 3 that
      // market_pm needs. Using n3 as the stride here would shift every block after the first
      // wherever the two sizes differ.
      m.put_sum(to_real(first(i, r)), i + n2 * (r - 1));
      // At k = i this returns to the column of the first term, which is why the block is opened as
      // summing.
      for (int32_t k = 1; k <= n2; ++k)
        m.put_sum(to_real(w(C00071(k, r)) * quotient(m, gm, i, k, r)), k + n2 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ao: j over set 5, column ao(j, r), D_VFA * share.
void market_ao(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& fm) {
  Submatrix m(a, name, "ao", 77, eqn, eqno);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // The products are those of market_qo with the sign turned. The columns differ too: j counts
      // set 5 directly instead of going through map 1 into set 3.
      for (int32_t j = 1; j <= n5; ++j) m.put(to_real(w(C00085(i, j, r)) * w(fm(i, j, r))), j + n5 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// af: j over set 5, column af(i, j, r), D_VFA * share.
void market_af(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& fm) {
  Submatrix m(a, name, "af", 79, eqn, eqno);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // Within a row i and r are fixed, so the columns lie n2 apart and cannot meet, and plain put
      // is enough. With n2 = 3, n5 = 2 and i = j = r = 2 the column is 2 + 3 * (1 + 2 * 1) = 11.
      for (int32_t j = 1; j <= n5; ++j)
        m.put(to_real(w(C00085(i, j, r)) * w(fm(i, j, r))), i + n2 * ((j - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// yp: column yp(r), -(EY * share).
void market_yp(EquationArgs& a, Chr err, CChr name, CChr eqn, int32_t eqno, Array<float>& pm) {
  Submatrix m(a, name, "yp", 104, eqn, eqno);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // The counterpart of market_pop: it takes the C00082 part of the share where that routine
      // takes the rest, in the same column r.
      m.put(to_real(-(w(C00082(i, r)) * w(pm(i, r)))), r);
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

}  // namespace

// Equation 2 uses C00052 where the share is read at (i, j, r), C00053 for pop, pp and yp, and
// C00054 for pm and pim. All are passed as Array<float>&, so the compiler does not notice when one
// is exchanged for another.
void S00122(EquationArgs& a, Chr err) { market_qo(a, err, "S00122", "MKTCLIMP", 2, C00052); }
void S00124(EquationArgs& a, Chr err) { market_pop(a, err, "S00124", "MKTCLIMP", 2, C00053); }
void S00125(EquationArgs& a, Chr err) { market_pp(a, err, "S00125", "MKTCLIMP", 2, C00053); }
void S00126(EquationArgs& a, Chr err) {
  // C00054 appears twice, as the array used in the quotients and inside the first term. A change
  // of source has to be made in both places.
  market_pm(a, err, "S00126", "MKTCLIMP", 2, C00054, [](int32_t i, int32_t r) {
    // With C00029 = 0.2, C00054 = 0.5 and C00071 = 0.25 the product is 0.8 * 0.5 * 0.75 = 0.3, to
    // which C00106 is added.
    return (1.0L - w(C00029(i))) * w(C00054(i, r)) * (1.0L - w(C00071(i, r))) + w(C00106(i, r));
  });
}
void S00127(EquationArgs& a, Chr err) {
  market_pim(a, err, "S00127", "MKTCLIMP", 2, C00054, [](int32_t i, int32_t r) {
    // With C00029 = 0.2, C00053 = 0.3, C00054 = 0.5 and C00071 = 0.25 the bracket is 0.2 * 0.3 +
    // (0.8 * 0.25 + 0.2) * 0.5 = 0.06 + 0.2 = 0.26, and C00107 comes on top.
    return w(C00107(i, r)) +
           (w(C00029(i)) * w(C00053(i, r)) + ((1.0L - w(C00029(i))) * w(C00071(i, r)) + w(C00029(i))) * w(C00054(i, r)));
  });
}
void S00128(EquationArgs& a, Chr err) { market_ao(a, err, "S00128", "MKTCLIMP", 2, C00052); }
void S00129(EquationArgs& a, Chr err) { market_af(a, err, "S00129", "MKTCLIMP", 2, C00052); }
void S00130(EquationArgs& a, Chr err) { market_yp(a, err, "S00130", "MKTCLIMP", 2, C00053); }

// Equation 3 repeats the pattern with C00049, C00050 and C00051 in the places of C00052, C00053
// and C00054. The equation number and the arrays have to change together.
void S00132(EquationArgs& a, Chr err) { market_qo(a, err, "S00132", "MKTCLDOM", 3, C00049); }
void S00134(EquationArgs& a, Chr err) { market_pop(a, err, "S00134", "MKTCLDOM", 3, C00050); }
void S00135(EquationArgs& a, Chr err) { market_pp(a, err, "S00135", "MKTCLDOM", 3, C00050); }
void S00136(EquationArgs& a, Chr err) {
  market_pm(a, err, "S00136", "MKTCLDOM", 3, C00051, [](int32_t i, int32_t r) {
    // The terms weighted by C00029 alone stand in pm here, while equation 2 has them in pim
    // (S00127). With C00029 = 0.2, C00071 = 0.25, C00051 = 0.5 and C00050 = 0.3 the sum is (0.6 +
    // 0.2) * 0.5 + 0.06 = 0.46, plus C00110.
    return ((1.0L - w(C00029(i))) * (1.0L - w(C00071(i, r))) + w(C00029(i))) * w(C00051(i, r)) +
           w(C00029(i)) * w(C00050(i, r)) + w(C00110(i, r));
  });
}
void S00137(EquationArgs& a, Chr err) {
  market_pim(a, err, "S00137", "MKTCLDOM", 3, C00051, [](int32_t i, int32_t r) {
    // This is the short form that S00126 has for pm, with C00071 in place of its complement: 0.8 *
    // 0.5 * 0.25 = 0.1 for the numbers used in S00136, plus C00111.
    return (1.0L - w(C00029(i))) * w(C00051(i, r)) * w(C00071(i, r)) + w(C00111(i, r));
  });
}
void S00138(EquationArgs& a, Chr err) { market_ao(a, err, "S00138", "MKTCLDOM", 3, C00049); }
void S00139(EquationArgs& a, Chr err) { market_af(a, err, "S00139", "MKTCLDOM", 3, C00049); }
void S00140(EquationArgs& a, Chr err) { market_yp(a, err, "S00140", "MKTCLDOM", 3, C00050); }

// ---- MKTCLENDWM (4): rows (j over set 8, r over set 1); x = map9(j) -----
//
// D_EVFA and VFM are read at (x, k, r); their product is formed anew in
// every term.

namespace {
// The product is returned wide. Callers multiply it further and round once at the end, so rounding
// it here would add a second rounding to their entries.
inline Wide evfm(int32_t x, int32_t k, int32_t r) { return w(C00084(x, k, r)) * w(C00014(x, k, r)); }
}  // namespace

void S00142(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00142", "qo", 1, "MKTCLENDWM", 4);
  // Summing covers the case where map 1 sends some k to the column y of the row's own term, and
  // the case where it sends two k to one column.
  if (!m.begin(err, true)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      // Two steps lead from the row to its column: map 9 takes j to x in set 6, which indexes the
      // coefficients, and s6in3 takes x on to y in set 3, which indexes C00039 and the qo columns.
      const int32_t x = a.sets.map(9, j), y = s6in3(a, x);
      m.put_sum(C00039(y, r), y + n3 * (r - 1));
      for (int32_t k = 1; k <= a.sets.size(5); ++k) m.put_sum(to_real(-evfm(x, k, r)), a.sets.map(1, k) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00143(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00143", "pfe", 39, "MKTCLENDWM", 4);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      const int32_t x = a.sets.map(9, j);
      // The row's own x gets one positive term for each k. The double loop below passes the same
      // columns again at e = x, so the entry there becomes the sum of both.
      for (int32_t k = 1; k <= n5; ++k)
        m.put_sum(to_real(evfm(x, k, r) * w(C00031(k))), x + n6 * ((k - 1) + n5 * (r - 1)));
      // With evfm = 10, C00031 = 0.5 and C00069 = 0.2 the two terms at e = x are 5 and -1, which
      // leaves 4. For n5 = 2 and n6 = 3 a row takes 2 + 6 = 8 put_sum calls on 6 columns.
      for (int32_t k = 1; k <= n5; ++k)
        for (int32_t e = 1; e <= n6; ++e)
          m.put_sum(to_real(-(evfm(x, k, r) * w(C00031(k)) * w(C00069(e, k, r)))), e + n6 * ((k - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00144(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00144", "ao", 77, "MKTCLENDWM", 4);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      const int32_t x = a.sets.map(9, j);
      // The columns run over k within r, so they are distinct in a row and plain put serves.
      // S00146 puts the same values for variable 80.
      for (int32_t k = 1; k <= n5; ++k) m.put(to_real(evfm(x, k, r)), k + n5 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00145(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00145", "afe", 78, "MKTCLENDWM", 4);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      const int32_t x = a.sets.map(9, j);
      // The subtraction of 1 is done wide before the sign is turned: evfm = 10 and C00031 = 0.5
      // give +5. Added to the own term of S00143, which is also 5 here, this makes evfm itself.
      for (int32_t k = 1; k <= n5; ++k)
        m.put_sum(to_real(-(evfm(x, k, r) * (w(C00031(k)) - 1.0L))), x + n6 * ((k - 1) + n5 * (r - 1)));
      // These are the cross terms of S00143 with the opposite sign, in the same column layout. At
      // e = x they add to the term of the loop above.
      for (int32_t k = 1; k <= n5; ++k)
        for (int32_t e = 1; e <= n6; ++e)
          m.put_sum(to_real(evfm(x, k, r) * w(C00031(k)) * w(C00069(e, k, r))), e + n6 * ((k - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00146(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00146", "ava", 80, "MKTCLENDWM", 4);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      const int32_t x = a.sets.map(9, j);
      // Both the values and the column formula equal those of S00144, so the two routines should
      // be kept in step when the product or the set sizes change.
      for (int32_t k = 1; k <= n5; ++k) m.put(to_real(evfm(x, k, r)), k + n5 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

void S00147(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00147", "endwslack", 114, "MKTCLENDWM", 4);
  if (!m.begin(err)) return;
  const int32_t n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(8); ++j) {
      m.next_row();
      const int32_t x = a.sets.map(9, j);
      // The rows count set 8 but the columns count set 6, so x and not j gives the column. A set 6
      // element that map 9 never yields gets no entry.
      m.put(to_real(-w(C00039(s6in3(a, x), r))), x + n6 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- MKTCLENDWS (5): rows (j over set 7, k over set 5, r over set 1) -----
//
// x = map8(j); D_EVFA is read at (x, k, r).

namespace {
// The row loops of MKTCLENDWS around body(x, k, r).
template <class Body>
bool endws_rows(EquationArgs& a, Submatrix& m, Chr err, Body body) {
  // The rows run with j fastest, then k, then r. The callers' bodies put no row number anywhere,
  // so this nesting is what ties their entries to the right rows.
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t k = 1; k <= a.sets.size(5); ++k)
      for (int32_t j = 1; j <= a.sets.size(7); ++j) {
        m.next_row();
        // The body receives x, already mapped into set 6, and never sees j. It returns nothing, so
        // the loop looks for a failure only at end_row.
        body(a.sets.map(8, j), k, r);
        if (!m.end_row(err)) return false;
      }
  return true;
}
}  // namespace

void S00148(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00148", "qo", 1, "MKTCLENDWS", 5);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  // A false result means that end_row failed with err set; the caller then returns without finish,
  // as the routines with their own loops do.
  if (!endws_rows(a, m, err, [&](int32_t x, int32_t k, int32_t r) {
        m.put(to_real(-w(C00084(x, k, r))), a.sets.map(1, k) + n3 * (r - 1));
      }))
    return;
  m.finish(err);
}

void S00150(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00150", "pfe", 39, "MKTCLENDWS", 5);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  if (!endws_rows(a, m, err, [&](int32_t x, int32_t k, int32_t r) {
        // k and r are fixed within a row here, unlike in MKTCLENDWM, so the start of the column
        // block is worked out once. With n6 = 3, n5 = 2 and k = r = 2 it is 3 * (1 + 2) = 9, and
        // the row uses columns 10 to 12.
        const int32_t base = n6 * ((k - 1) + n5 * (r - 1));
        // The loop below meets this column again at e = x. C00031 = 0.5, C00084 = 10 and C00069 =
        // 0.2 give 5 and -1, so 4 in all.
        m.put_sum(to_real(w(C00031(k)) * w(C00084(x, k, r))), x + base);
        for (int32_t e = 1; e <= n6; ++e)
          m.put_sum(to_real(-(w(C00031(k)) * w(C00084(x, k, r)) * w(C00069(e, k, r)))), e + base);
      }))
    return;
  m.finish(err);
}

void S00151(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00151", "ao", 77, "MKTCLENDWS", 5);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  // One entry per row, passed on as stored. S00148 puts the same value negated, in a qo column
  // found through map 1.
  if (!endws_rows(a, m, err, [&](int32_t x, int32_t k, int32_t r) { m.put(C00084(x, k, r), k + n5 * (r - 1)); }))
    return;
  m.finish(err);
}

void S00152(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00152", "afe", 78, "MKTCLENDWS", 5);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  if (!endws_rows(a, m, err, [&](int32_t x, int32_t k, int32_t r) {
        const int32_t base = n6 * ((k - 1) + n5 * (r - 1));
        // With C00031 = 0.5 and C00084 = 10 this is -((0.5 - 1) * 10) = 5. The loop after it adds
        // the cross terms, with the sign opposite to S00150, and reaches this column again at e =
        // x.
        m.put_sum(to_real(-((w(C00031(k)) - 1.0L) * w(C00084(x, k, r)))), x + base);
        for (int32_t e = 1; e <= n6; ++e)
          m.put_sum(to_real(w(C00031(k)) * w(C00084(x, k, r)) * w(C00069(e, k, r))), e + base);
      }))
    return;
  m.finish(err);
}

void S00153(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00153", "ava", 80, "MKTCLENDWS", 5);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  // The same entries as in S00151, for variable 80 instead of 77.
  if (!endws_rows(a, m, err, [&](int32_t x, int32_t k, int32_t r) { m.put(C00084(x, k, r), k + n5 * (r - 1)); }))
    return;
  m.finish(err);
}

// ---- PRIVATEXP (6): rows r over set 1 -------------------------------------

void S00155(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00155", "pm", 51, "PRIVATEXP", 6);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // Each row gathers the whole of set 2 for its r. C00119 is split between this routine and
    // S00156: with C00071 = 0.25 and C00119 = 8, pm gets 6 here and pim gets 2 there.
    for (int32_t i = 1; i <= a.sets.size(2); ++i)
      m.put(to_real((1.0L - w(C00071(i, r))) * w(C00119(i, r))), s2in3(a, i) + n3 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00156(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00156", "pim", 52, "PRIVATEXP", 6);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The pim columns count set 2 without a map, unlike the pm columns of S00155, so the stride is
    // n2.
    for (int32_t i = 1; i <= n2; ++i) m.put(to_real(w(C00071(i, r)) * w(C00119(i, r))), i + n2 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- REGIONALINCOME (7): rows r over set 1 --------------------------------

void S00161(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00161", "qo", 1, "REGIONALINCOME", 7);
  // Three loops write into the same block of n3 columns, so their contributions have to be summed.
  if (!m.begin(err, true)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    const int32_t off = n3 * (r - 1);
    // This takes C00036 off at the set 3 places of set 6, and the next loop adds C00036 less
    // C00039 everywhere. With C00036 = 10 and C00039 = 7, a place reached by one e ends at -10 + 3
    // = -7, while a place reached by none keeps 3.
    for (int32_t e = 1; e <= a.sets.size(6); ++e) {
      const int32_t x = s6in3(a, e);
      m.put_sum(to_real(-w(C00036(x, r))), x + off);
    }
    for (int32_t i = 1; i <= n3; ++i) m.put_sum(to_real(w(C00036(i, r)) - w(C00039(i, r))), i + off);
    // The third group reaches its columns through map 1, which may fall on places already filled
    // by the two loops above.
    for (int32_t k = 1; k <= a.sets.size(5); ++k) m.put_sum(C00117(k, r), a.sets.map(1, k) + off);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00162(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00162", "qxs", 3, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    // The row's r is the second index of the column here and the third in the next loop. With n2 =
    // 2, n1 = 3, r = 2, i = 1 and s = 3 this gives 1 + 2 * (1 + 3 * 2) = 15, and the next loop
    // gives 1 + 2 * (2 + 3 * 1) = 11.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put_sum(to_real(w(C00012(i, r, s)) - w(C00022(i, r, s))), i + n2 * ((r - 1) + n1 * (s - 1)));
    // The two loops meet only at s = r, where both give column 9 in the example above. That single
    // overlap is why the routine sums. Note that the coefficients are read at (i, s, r) here and
    // at (i, r, s) before.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put_sum(to_real(w(C00023(i, s, r)) - w(C00021(i, s, r))), i + n2 * ((s - 1) + n1 * (r - 1)));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00165(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00165", "ps", 37, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    const int32_t off = n3 * (r - 1);
    // Here C00036 is subtracted at the mapped places and added back over all of set 3 below. A
    // column reached by exactly one e nets to zero, since equal stored values cancel; the other
    // columns keep C00036.
    for (int32_t e = 1; e <= a.sets.size(6); ++e) {
      const int32_t x = s6in3(a, e);
      m.put_sum(to_real(-w(C00036(x, r))), x + off);
    }
    for (int32_t i = 1; i <= n3; ++i) m.put_sum(C00036(i, r), i + off);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

namespace {
// Terms 1 and 3 of pfe and afe in REGIONALINCOME: for x in set 6, VFA at
// (map5(x), k, r) less VFM at (x, k, r), weighted by D_EVFA(x, k, r).
inline Wide evfa_margin(int32_t x, int32_t y, int32_t k, int32_t r) {
  // y has to be map 5 of x; the callers work it out and pass it in because S00166 also needs it by
  // itself. With C00084 = 0.5, C00035 = 12 and C00014 = 10 the result is 0.5 * 2 = 1, unrounded.
  return w(C00084(x, k, r)) * (w(C00035(y, k, r)) - w(C00014(x, k, r)));
}
}  // namespace

void S00166(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00166", "pfe", 39, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // sub names a map and nsub the size of the set it starts from. They have to be given as a
    // pair, map 9 with set 8 and map 8 with set 7, or j would run past or stop short of the map's
    // elements.
    auto term = [&](int32_t sub, int32_t nsub) {
      for (int32_t k = 1; k <= n5; ++k)
        for (int32_t j = 1; j <= nsub; ++j) {
          const int32_t x = a.sets.map(sub, j), y = a.sets.map(5, x);
          // Carrying on with a margin of 1 and C00035 = 12, a C00031 of 0.4 gives 1 * 0.4 - 12 =
          // -11.6.
          m.put_sum(to_real(evfa_margin(x, y, k, r) * w(C00031(k)) - w(C00035(y, k, r))),
                    x + n6 * ((k - 1) + n5 * (r - 1)));
        }
    };
    term(9, a.sets.size(8));
    // This middle group covers every e of set 6, so each x of the two term calls falls on a column
    // that is filled here as well. The sums depend on begin having been given true.
    for (int32_t k = 1; k <= n5; ++k)
      for (int32_t e = 1; e <= n6; ++e) m.put_sum(C00115(e, k, r), e + n6 * ((k - 1) + n5 * (r - 1)));
    term(8, a.sets.size(7));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00168(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00168", "pm", 51, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2), n3 = a.sets.size(3);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    const int32_t off = n3 * (r - 1);
    // The first of four groups that share the pm columns. This one, like the two after it, stays
    // in the block of the row's own r through off.
    for (int32_t i = 1; i <= n2; ++i)
      m.put_sum(to_real((w(C00006(i, r)) - w(C00018(i, r))) * w(C00029(i)) + w(C00126(i, r))), s2in3(a, i) + off);
    for (int32_t i = 1; i <= n3; ++i) m.put_sum(to_real(-w(C00039(i, r))), i + off);
    // The column takes three maps: map 9 from j into set 6, then map 5 and map 2 inside s6in3.
    // C00090 itself is indexed by j, not by the mapped element.
    for (int32_t j = 1; j <= a.sets.size(8); ++j) m.put_sum(C00090(j, r), s6in3(a, a.sets.map(9, j)) + off);
    // This group spreads over the blocks of all s, so its offset is n3 * (s - 1) and not off. It
    // meets the earlier groups only in the block s = r.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put_sum(to_real((w(C00023(i, s, r)) - w(C00021(i, s, r))) * w(C00046(i, s, r))), s2in3(a, i) + n3 * (s - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00169(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00169", "pim", 52, "REGIONALINCOME", 7);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // One group only, with i and r giving a different column for each i, so plain put is enough.
    // The formula has the form of the first group of S00168, with C00007, C00017 and C00127 for
    // C00006, C00018 and C00126.
    for (int32_t i = 1; i <= n2; ++i)
      m.put(to_real((w(C00007(i, r)) - w(C00017(i, r))) * w(C00029(i)) + w(C00127(i, r))), i + n2 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00170(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00170", "pmes", 61, "REGIONALINCOME", 7);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5), n7 = a.sets.size(7);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // j plays two parts: the column counts set 7 by j itself, while C00014 is indexed by set 6 and
    // so is read at map 8 of j.
    for (int32_t k = 1; k <= n5; ++k)
      for (int32_t j = 1; j <= n7; ++j) m.put(C00014(a.sets.map(8, j), k, r), j + n7 * ((k - 1) + n5 * (r - 1)));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00174(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00174", "afe", 78, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n5 = a.sets.size(5), n6 = a.sets.size(6);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The same pairing of map number and set size holds as in S00166. Unlike the pfe term there,
    // this one does not take C00035 off afterwards.
    auto term = [&](int32_t sub, int32_t nsub) {
      for (int32_t k = 1; k <= n5; ++k)
        for (int32_t j = 1; j <= nsub; ++j) {
          const int32_t x = a.sets.map(sub, j), y = a.sets.map(5, x);
          // A margin of 1 and C00031 = 0.4 give -(1 * (0.4 - 1)) = 0.6.
          m.put_sum(to_real(-(evfa_margin(x, y, k, r) * (w(C00031(k)) - 1.0L))), x + n6 * ((k - 1) + n5 * (r - 1)));
        }
    };
    term(9, a.sets.size(8));
    // As in S00166, the pass over all of set 6 fills the columns that the calls for maps 9 and 8
    // also add to.
    for (int32_t k = 1; k <= n5; ++k)
      for (int32_t e = 1; e <= n6; ++e) m.put_sum(C00116(e, k, r), e + n6 * ((k - 1) + n5 * (r - 1)));
    term(8, a.sets.size(7));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00175(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00175", "af", 79, "REGIONALINCOME", 7);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The two differences are added before the weight is applied: (12 - 10) + (5 - 4) = 3, times a
    // C00085 of 0.5, gives 1.5. Each pair of i and k has its own column, so nothing is summed.
    for (int32_t k = 1; k <= n5; ++k)
      for (int32_t i = 1; i <= n2; ++i)
        m.put(to_real(((w(C00004(i, k, r)) - w(C00016(i, k, r))) + (w(C00005(i, k, r)) - w(C00015(i, k, r)))) *
                      w(C00085(i, k, r))),
              i + n2 * ((k - 1) + n5 * (r - 1)));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

namespace {
// The import tax margin VIWS - VIMS at (i, s, r).
inline Wide margin(int32_t i, int32_t s, int32_t r) { return w(C00023(i, s, r)) - w(C00021(i, s, r)); }
}  // namespace

void S00177(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00177", "atr", 81, "REGIONALINCOME", 7);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    // The row's r is the last column index, so a row fills one unbroken block of n2 * n1 columns,
    // each of them once.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put(to_real(-(margin(i, s, r) * w(C00047(i, s, r)))), i + n2 * ((s - 1) + n1 * (r - 1)));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00178(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00178", "txs", 90, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    // The first group holds r as the last column index, the second as the middle one. They meet at
    // s = r alone, and the block is summing for that reason.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put_sum(to_real(-(margin(i, s, r) * w(C00046(i, s, r)))), i + n2 * ((s - 1) + n1 * (r - 1)));
    // C00022 is read at (i, r, s), in step with the column order of this loop. Reading it at (i,
    // s, r) would exchange the two roles of set 1 without any complaint from the compiler.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(C00022(i, r, s), i + n2 * ((r - 1) + n1 * (s - 1)));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

void S00181(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00181", "tx", 93, "REGIONALINCOME", 7);
  if (!m.begin(err, true)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    // The products are those of the first group of S00178, but this variable has only the indices
    // i and s. The columns therefore run over all of set 1, whatever the row's r.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i)
        m.put_sum(to_real(-(margin(i, s, r) * w(C00046(i, s, r)))), i + n2 * (s - 1));
    // These entries fall in the block s = r of the loop above and are added to what it put there.
    for (int32_t i = 1; i <= n2; ++i) m.put_sum(C00097(i, r), i + n2 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- The group routine -----------------------------------------------------

void M00006(EquationArgs& a, Chr err) {
  // Passed to each failed() test below, so the same routine name goes with a failure from
  // whichever call it came.
  constexpr const char* me = "M00006";
  // Handed to general() where a pair has no coefficient array of its own: variable 20 in equation
  // 2, variable 5 in equation 3 and variable 2 in equation 5.
  const Arr<float> none = placeholder();
  // Each equation's line call comes before its blocks, so a block added later belongs between this
  // call and the next equation's, at the place of its variable number.
  equation_line(a, "MKTCLTRD", err);                                if (failed(err, me)) return;
  S00117(a, err);                                                   if (failed(err, me)) return;
  // The list names the sets that the array's indices run over, in order: C00012 is read at (i, r,
  // s), so set 2 and then set 1 twice. It has to agree with the array's own shape.
  general(a, 1, 3, coefficient_view(a, C00012, {2, 1, 1}), err);    if (failed(err, me)) return;
  general(a, 1, 4, coefficient_view(a, C00013, {2, 1}), err);       if (failed(err, me)) return;
  general(a, 1, 5, coefficient_view(a, C00037, {2, 1}), err);       if (failed(err, me)) return;
  S00121(a, err);                                                   if (failed(err, me)) return;
  equation_line(a, "MKTCLIMP", err);                                if (failed(err, me)) return;
  S00122(a, err);                                                   if (failed(err, me)) return;
  general(a, 2, 20, none, err);                                     if (failed(err, me)) return;
  S00124(a, err);                                                   if (failed(err, me)) return;
  S00125(a, err);                                                   if (failed(err, me)) return;
  S00126(a, err);                                                   if (failed(err, me)) return;
  S00127(a, err);                                                   if (failed(err, me)) return;
  S00128(a, err);                                                   if (failed(err, me)) return;
  S00129(a, err);                                                   if (failed(err, me)) return;
  S00130(a, err);                                                   if (failed(err, me)) return;
  // C00054 is the same array that S00126 and S00127 use for equation 2; C00051 plays that part for
  // equation 3 further down.
  general(a, 2, 106, coefficient_view(a, C00054, {2, 1}), err);     if (failed(err, me)) return;
  equation_line(a, "MKTCLDOM", err);                                if (failed(err, me)) return;
  S00132(a, err);                                                   if (failed(err, me)) return;
  general(a, 3, 5, none, err);                                      if (failed(err, me)) return;
  S00134(a, err);                                                   if (failed(err, me)) return;
  S00135(a, err);                                                   if (failed(err, me)) return;
  S00136(a, err);                                                   if (failed(err, me)) return;
  S00137(a, err);                                                   if (failed(err, me)) return;
  S00138(a, err);                                                   if (failed(err, me)) return;
  S00139(a, err);                                                   if (failed(err, me)) return;
  S00140(a, err);                                                   if (failed(err, me)) return;
  general(a, 3, 106, coefficient_view(a, C00051, {2, 1}), err);     if (failed(err, me)) return;
  equation_line(a, "MKTCLENDWM", err);                              if (failed(err, me)) return;
  S00142(a, err);                                                   if (failed(err, me)) return;
  S00143(a, err);                                                   if (failed(err, me)) return;
  S00144(a, err);                                                   if (failed(err, me)) return;
  S00145(a, err);                                                   if (failed(err, me)) return;
  S00146(a, err);                                                   if (failed(err, me)) return;
  S00147(a, err);                                                   if (failed(err, me)) return;
  equation_line(a, "MKTCLENDWS", err);                              if (failed(err, me)) return;
  S00148(a, err);                                                   if (failed(err, me)) return;
  general(a, 5, 2, none, err);                                      if (failed(err, me)) return;
  S00150(a, err);                                                   if (failed(err, me)) return;
  S00151(a, err);                                                   if (failed(err, me)) return;
  S00152(a, err);                                                   if (failed(err, me)) return;
  S00153(a, err);                                                   if (failed(err, me)) return;
  equation_line(a, "PRIVATEXP", err);                               if (failed(err, me)) return;
  // C00003 serves two variables of this equation, 19 here and 70 below, so a change to it alters
  // both blocks.
  general(a, 6, 19, coefficient_view(a, C00003, {1}), err);         if (failed(err, me)) return;
  S00155(a, err);                                                   if (failed(err, me)) return;
  S00156(a, err);                                                   if (failed(err, me)) return;
  general(a, 6, 70, coefficient_view(a, C00003, {1}), err);         if (failed(err, me)) return;
  general(a, 6, 103, coefficient_view(a, C00044, {1}), err);        if (failed(err, me)) return;
  general(a, 6, 104, coefficient_view(a, C00041, {1}), err);        if (failed(err, me)) return;
  general(a, 6, 106, coefficient_view(a, C00120, {1}), err);        if (failed(err, me)) return;
  equation_line(a, "REGIONALINCOME", err);                          if (failed(err, me)) return;
  S00161(a, err);                                                   if (failed(err, me)) return;
  S00162(a, err);                                                   if (failed(err, me)) return;
  general(a, 7, 29, coefficient_view(a, C00011, {1}), err);         if (failed(err, me)) return;
  general(a, 7, 33, coefficient_view(a, C00135, {1}), err);         if (failed(err, me)) return;
  S00165(a, err);                                                   if (failed(err, me)) return;
  S00166(a, err);                                                   if (failed(err, me)) return;
  general(a, 7, 43, coefficient_view(a, C00136, {2, 1}), err);      if (failed(err, me)) return;
  S00168(a, err);                                                   if (failed(err, me)) return;
  S00169(a, err);                                                   if (failed(err, me)) return;
  S00170(a, err);                                                   if (failed(err, me)) return;
  general(a, 7, 65, coefficient_view(a, C00100, {1}), err);         if (failed(err, me)) return;
  // The same coefficient as for variable 29 above. C00044 is shared in this way too, by variables
  // 103 and 113 of this equation and by 103 of PRIVATEXP.
  general(a, 7, 71, coefficient_view(a, C00011, {1}), err);         if (failed(err, me)) return;
  general(a, 7, 77, coefficient_view(a, C00118, {5, 1}), err);      if (failed(err, me)) return;
  S00174(a, err);                                                   if (failed(err, me)) return;
  S00175(a, err);                                                   if (failed(err, me)) return;
  general(a, 7, 80, coefficient_view(a, C00114, {5, 1}), err);      if (failed(err, me)) return;
  S00177(a, err);                                                   if (failed(err, me)) return;
  S00178(a, err);                                                   if (failed(err, me)) return;
  // C00021 enters this equation elsewhere as well: it is the part subtracted in margin(), and so
  // in S00177, S00178 and S00181, and in S00162 and S00168.
  general(a, 7, 91, coefficient_view(a, C00021, {2, 1, 1}), err);   if (failed(err, me)) return;
  general(a, 7, 92, coefficient_view(a, C00094, {2, 1}), err);      if (failed(err, me)) return;
  S00181(a, err);                                                   if (failed(err, me)) return;
  general(a, 7, 103, coefficient_view(a, C00044, {1}), err);        if (failed(err, me)) return;
  general(a, 7, 104, coefficient_view(a, C00137, {1}), err);        if (failed(err, me)) return;
  general(a, 7, 106, coefficient_view(a, C00128, {1}), err);        if (failed(err, me)) return;
  general(a, 7, 113, coefficient_view(a, C00044, {1}), err);        if (failed(err, me)) return;
}

}  // namespace qm::equations
