// Equation group M00007 (KEND to UTILITY) and its submatrix routines
// S00187 to S00234.  Reads SSZ, the subset maps and the coefficients
// SAVE, VFA, VOA, GOVEXP, FOBSHR, TRNSHR, FMSHR, MSHRS, INVKERATIO,
// D_VXWD and C00030; writes rows through ZVANZ2 and the general
// submatrices through ZVCSM2.  Generated-form code: one routine per
// equation-variable pair, entries evaluated wide and rounded on store.
#include "model/equations/M00007.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// Widens a stored float before any arithmetic, so that sign changes, sums and products run in Wide
// and to_real rounds only the end result. Arithmetic on the bare floats could round at each step
// and shift the last digits of an entry.
inline Wide w(float x) { return static_cast<Wide>(x); }
}  // namespace

// ---- KEND (8) ----------------------------------------------------------

void S00187(EquationArgs& a, Chr err) {
  // Each row r has a single entry, in column r. The nested signs reduce to C00076(r) - 1, so a
  // coefficient of 0.25 gives -0.75.
  Submatrix m(a, "S00187", "kb", 29, "KEND", 8);
  // A false return from begin ends the routine before any row is opened and without a call to
  // finish. The other submatrix routines here follow the same protocol: begin, then next_row, put
  // and end_row for each row, then finish. A failing end_row also leaves at once and skips finish.
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    m.put(to_real(-((-w(C00076(r))) + 1.0L)), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- MPFACTPRICE (13) ----------------------------------------------------

void S00199(EquationArgs& a, Chr err) {
  // Rows run over (i, j, r) with i fastest, i counting the members of set 8. Map 9 turns i into a
  // position among the n6 members of set 6, which the column number needs.
  Submatrix m(a, "S00199", "pfe", 39, "MPFACTPRICE", 13);
  if (!m.begin(err)) return;
  const int32_t n6 = a.sets.size(6), n5 = a.sets.size(5);
  // The loop order fixes which row belongs to which (i, j, r). S00200 fills the same equation with
  // the same nesting, so the two must change together or their entries would land in different
  // rows.
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j)
      for (int32_t i = 1; i <= a.sets.size(8); ++i) {
        m.next_row();
        // Columns are numbered from 1 with the first subscript fastest, hence the "- 1" on j and r
        // but not on the first term. With n6 = 5, n5 = 10, a mapped position of 4, j = 3 and r =
        // 2, the column is 4 + 5 * (2 + 10 * 1) = 64.
        m.put(1.0f, a.sets.map(9, i) + n6 * ((j - 1) + n5 * (r - 1)));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// Puts -1 against the 1 that S00199 puts in the same row. The column does not depend on j, so the
// rows of one i and r share a column for every j.
void S00200(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00200", "pm", 51, "MPFACTPRICE", 13);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(5); ++j)
      for (int32_t i = 1; i <= a.sets.size(8); ++i) {
        m.next_row();
        // The maps apply from the inside out: 9 takes i into set 6, 5 takes that to the index also
        // used as first subscript of C00035, and 2 takes that into the n3 positions of this
        // variable. If they end at 7, with n3 = 12 and r = 3, the column is 7 + 12 * 2 = 31.
        m.put(-1.0f, a.sets.map(2, a.sets.map(5, a.sets.map(9, i))) + n3 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// ---- SPFACTPRICE (14) ----------------------------------------------------

void S00201(EquationArgs& a, Chr err) {
  // Built like S00199 with the same column formula, since both address variable 39, but the rows
  // come from set 7 and reach set 6 through map 8 instead of map 9.
  Submatrix m(a, "S00201", "pfe", 39, "SPFACTPRICE", 14);
  if (!m.begin(err)) return;
  const int32_t n6 = a.sets.size(6), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j)
      for (int32_t i = 1; i <= a.sets.size(7); ++i) {
        m.next_row();
        m.put(1.0f, a.sets.map(8, i) + n6 * ((j - 1) + n5 * (r - 1)));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// ---- PRICETGT (22) -------------------------------------------------------

void S00203(EquationArgs& a, Chr err) {
  // One entry of -1 for each (i, r). Here i counts set 2, so map 3 comes before map 2, where
  // S00200 starts from set 6 and needs map 5.
  Submatrix m(a, "S00203", "pm", 51, "PRICETGT", 22);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // The variable is laid out over n3 positions for each r, not over the members of set 2, so i
      // cannot serve as the column directly.
      m.put(-1.0f, a.sets.map(2, a.sets.map(3, i)) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- DPRICEIMP (24): rows (i, r), one entry for each s -------------------

void S00206(EquationArgs& a, Chr err) {
  // Each row sums over s: n1 entries, one in the block of n3 columns belonging to each s. The
  // row's own r selects the coefficients but does not enter the column. With C00046 = 0.9 and
  // C00073 = 0.5 the entry is -0.45.
  Submatrix m(a, "S00206", "pm", 51, "DPRICEIMP", 24);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n3 = a.sets.size(3);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      for (int32_t s = 1; s <= n1; ++s)
        m.put(to_real(-(w(C00046(i, s, r)) * w(C00073(i, s, r)))),
              a.sets.map(2, a.sets.map(3, i)) + n3 * (s - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Same rows as S00206, but the variable has three subscripts, so s and r both enter the column.
// With n2 = 10, n1 = 4, i = 3, s = 2 and r = 3, the column is 3 + 10 * (1 + 4 * 2) = 93. The
// factor is C00047, where S00206 and S00210 use C00046.
void S00209(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00209", "atr", 81, "DPRICEIMP", 24);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      for (int32_t s = 1; s <= n1; ++s)
        m.put(to_real(w(C00047(i, s, r)) * w(C00073(i, s, r))), i + n2 * ((s - 1) + n1 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// The entries are those of S00206 with the sign reversed, placed in the (i, s, r) columns that
// S00209 uses. A change to the product in one of these routines has to be matched in the others,
// S00213 included.
void S00210(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00210", "txs", 90, "DPRICEIMP", 24);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      for (int32_t s = 1; s <= n1; ++s)
        m.put(to_real(w(C00046(i, s, r)) * w(C00073(i, s, r))), i + n2 * ((s - 1) + n1 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Puts the same values as S00210, but the variable has only the subscripts (i, s). Rows that
// differ only in r therefore use the same columns.
void S00213(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00213", "tx", 93, "DPRICEIMP", 24);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      for (int32_t s = 1; s <= n1; ++s)
        m.put(to_real(w(C00046(i, s, r)) * w(C00073(i, s, r))), i + n2 * (s - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- IMPORTDEMAND (25): rows (i, s, r); v = C00030(i) * D_VXWD(i, s, r) ----

namespace {
// The product is returned unrounded in Wide, so callers can multiply it by a further coefficient
// and still round once. Rounding it here would add a second rounding to those entries.
inline Wide vxwd(int32_t i, int32_t s, int32_t r) { return w(C00030(i)) * w(C00086(i, s, r)); }
}  // namespace

// Here s is a row subscript and not a sum, so each row has one entry where the DPRICEIMP routines
// have n1. The rows run i fastest, then s, then r, and the other IMPORTDEMAND routines keep this
// nesting so that their entries meet in the same rows.
void S00216(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00216", "pm", 51, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n3 = a.sets.size(3);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= a.sets.size(2); ++i) {
        m.next_row();
        m.put(to_real(vxwd(i, s, r) * w(C00046(i, s, r))), a.sets.map(2, a.sets.map(3, i)) + n3 * (s - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// The column follows i and r only, so the n1 rows that differ in s share it. The coefficient is
// the bare product, negated.
void S00217(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00217", "pim", 52, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(-vxwd(i, s, r)), i + n2 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// The column is 1 for every row, whatever i, s and r are, so this submatrix fills a single column.
void S00218(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00218", "pt", 65, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= a.sets.size(2); ++i) {
        m.next_row();
        m.put(to_real(vxwd(i, s, r) * w(C00047(i, s, r))), 1);
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// The values are those of S00218 negated: a product of 200 with C00047 = 0.1 gives 20 there and
// -20 here. The column formula runs through (i, s, r) in the order of the loops, so the nth row
// has its entry in column n. Changing the loop nesting alone would break that match.
void S00219(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00219", "atr", 81, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(-(vxwd(i, s, r) * w(C00047(i, s, r)))), i + n2 * ((s - 1) + n1 * (r - 1)));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// Carries the values of S00216 with the sign reversed, one column for each row as in S00219.
// S00216 spreads over n3 positions for each s, this variable over n2 positions for each (s, r).
void S00220(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00220", "txs", 90, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(-(vxwd(i, s, r) * w(C00046(i, s, r)))), i + n2 * ((s - 1) + n1 * (r - 1)));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// The product enters unscaled and positive, with the nth row again using column n.
void S00221(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00221", "tms", 91, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(vxwd(i, s, r)), i + n2 * ((s - 1) + n1 * (r - 1)));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// Same values as S00221, but in columns numbered by (i, r), as in S00217. In a given row this
// entry is the exact negative of the one S00217 puts.
void S00222(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00222", "tm", 92, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(vxwd(i, s, r)), i + n2 * (r - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// Same values as S00220, with r dropped from the column: the variable is numbered by (i, s), so
// rows for different r share a column.
void S00223(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00223", "tx", 93, "IMPORTDEMAND", 25);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) {
        m.next_row();
        m.put(to_real(-(vxwd(i, s, r) * w(C00046(i, s, r)))), i + n2 * (s - 1));
        if (!m.end_row(err)) return;
      }
  m.finish(err);
}

// ---- ZEROPROFITS (33): rows (j, r) ---------------------------------------

void S00224(EquationArgs& a, Chr err) {
  // The mapped index serves twice, as first subscript of C00036 and as position among the n3
  // columns of each r. The coefficient goes in as stored, with no arithmetic and so no rounding
  // step.
  Submatrix m(a, "S00224", "ps", 37, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(5); ++j) {
      m.next_row();
      m.put(C00036(a.sets.map(1, j), r), a.sets.map(1, j) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Each row (j, r) holds n6 entries, one for each member k of set 6. The coefficient is looked up
// through map 5 while the column uses k itself, because C00035 is indexed by a different set from
// the variable.
void S00225(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00225", "pfe", 39, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n6 = a.sets.size(6), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j) {
      m.next_row();
      for (int32_t k = 1; k <= n6; ++k)
        m.put(to_real(-w(C00035(a.sets.map(5, k), j, r))), k + n6 * ((j - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Takes the 1 - C00072 part of C00035, and S00227 takes the C00072 part. With C00035 = 50 and
// C00072 = 0.3 the entries are -35 here and -15 there, which together give -50 apart from
// rounding. Both must use the same share, or the parts no longer add up.
void S00226(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00226", "pm", 51, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n3 = a.sets.size(3);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(5); ++j) {
      m.next_row();
      for (int32_t k = 1; k <= a.sets.size(2); ++k)
        m.put(to_real(-((-w(C00072(k, j, r)) + 1.0L) * w(C00035(a.sets.map(3, k), j, r)))),
              a.sets.map(2, a.sets.map(3, k)) + n3 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// The complement of S00226 over the same k. Its columns use k directly over n2 positions, so the
// maps 3 and 2 are not needed for the column, only map 3 for the coefficient.
void S00227(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00227", "pim", 52, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= a.sets.size(5); ++j) {
      m.next_row();
      for (int32_t k = 1; k <= n2; ++k)
        m.put(to_real(-(w(C00072(k, j, r)) * w(C00035(a.sets.map(3, k), j, r)))), k + n2 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Same values as S00224, but this variable is numbered by j over set 5. Map 1 therefore applies to
// the coefficient and not to the column.
void S00228(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00228", "ao", 77, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j) {
      m.next_row();
      m.put(C00036(a.sets.map(1, j), r), j + n5 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// The counterpart of S00225: same rows, columns and coefficients, with a positive sign.
void S00229(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00229", "afe", 78, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n6 = a.sets.size(6), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j) {
      m.next_row();
      for (int32_t k = 1; k <= n6; ++k)
        m.put(C00035(a.sets.map(5, k), j, r), k + n6 * ((j - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// The whole of C00035 for member k, positive, where S00226 and S00227 hold its two negative parts.
// The variable also carries j, so each row has its own block of n2 columns. With n2 = 10, n5 = 8,
// k = 4, j = 2 and r = 2, the column is 4 + 10 * (1 + 8) = 94.
void S00230(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00230", "af", 79, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n2 = a.sets.size(2), n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j) {
      m.next_row();
      for (int32_t k = 1; k <= n2; ++k)
        m.put(C00035(a.sets.map(3, k), j, r), k + n2 * ((j - 1) + n5 * (r - 1)));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// Mirrors S00228 with the sign reversed: one entry for each row, in column j + n5 * (r - 1), which
// is also the number of the row in loop order.
void S00232(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00232", "profitslack", 112, "ZEROPROFITS", 33);
  if (!m.begin(err)) return;
  const int32_t n5 = a.sets.size(5);
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t j = 1; j <= n5; ++j) {
      m.next_row();
      m.put(to_real(-w(C00036(a.sets.map(1, j), r))), j + n5 * (r - 1));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- UTILITY (34) ----------------------------------------------------------

void S00234(EquationArgs& a, Chr err) {
  // The signs cancel to C00043(r) + C00003(r), placed in column r. With 0.6 and 0.3 the entry is
  // 0.9. The sum is formed in Wide and rounded once.
  Submatrix m(a, "S00234", "pop", 33, "UTILITY", 34);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    m.put(to_real(-((-w(C00043(r))) + (-w(C00003(r))))), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- The group routine -------------------------------------------------------

void M00007(EquationArgs& a, Chr err) {
  // The name handed to failed after each call. Each step is checked before the next one starts, so
  // an error ends the group there and the later submatrices are not attempted.
  constexpr const char* me = "M00007";
  // One array shared by the general calls that supply no coefficient of their own.
  const Arr<float> none = placeholder();
  // equation_line comes before the first submatrix of its equation. The equation number is then
  // repeated in each general call and inside each submatrix routine, so the name and these numbers
  // must stay in step.
  equation_line(a, "KEND", err);                                   if (failed(err, me)) return;
  // The second and third arguments are the equation and variable numbers. The list in braces names
  // the sets behind the coefficient's subscripts, in order. Within each equation the calls go by
  // rising variable number, here 18, 29, 30, whether they are general calls or routines of their
  // own.
  general(a, 8, 18, coefficient_view(a, C00076, {1}), err);        if (failed(err, me)) return;
  S00187(a, err);                                                  if (failed(err, me)) return;
  general(a, 8, 30, none, err);                                    if (failed(err, me)) return;
  // Equations 9 to 11 consist of general calls only. Variables 35 and 34 appear in equations 9 and
  // 10 respectively, and equation 11 takes both of them together with variable 119.
  equation_line(a, "WALRAS_S", err);                               if (failed(err, me)) return;
  general(a, 9, 31, none, err);                                    if (failed(err, me)) return;
  general(a, 9, 35, none, err);                                    if (failed(err, me)) return;
  equation_line(a, "WALRAS_D", err);                               if (failed(err, me)) return;
  general(a, 10, 19, coefficient_view(a, C00003, {1}), err);       if (failed(err, me)) return;
  // C00057 is a single value, so it is wrapped by scalar_view, which takes no list of sets.
  general(a, 10, 34, scalar_view(C00057), err);                    if (failed(err, me)) return;
  equation_line(a, "WALRAS", err);                                 if (failed(err, me)) return;
  general(a, 11, 34, none, err);                                   if (failed(err, me)) return;
  general(a, 11, 35, none, err);                                   if (failed(err, me)) return;
  general(a, 11, 119, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "SUPPLYPRICES", err);                           if (failed(err, me)) return;
  general(a, 12, 37, none, err);                                   if (failed(err, me)) return;
  general(a, 12, 51, none, err);                                   if (failed(err, me)) return;
  general(a, 12, 82, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "MPFACTPRICE", err);                            if (failed(err, me)) return;
  S00199(a, err);                                                  if (failed(err, me)) return;
  S00200(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "SPFACTPRICE", err);                            if (failed(err, me)) return;
  S00201(a, err);                                                  if (failed(err, me)) return;
  general(a, 14, 61, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "PRICETGT", err);                               if (failed(err, me)) return;
  S00203(a, err);                                                  if (failed(err, me)) return;
  general(a, 22, 52, none, err);                                   if (failed(err, me)) return;
  general(a, 22, 75, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "DPRICEIMP", err);                              if (failed(err, me)) return;
  S00206(a, err);                                                  if (failed(err, me)) return;
  general(a, 24, 52, none, err);                                   if (failed(err, me)) return;
  general(a, 24, 65, coefficient_view(a, C00101, {2, 1}), err);    if (failed(err, me)) return;
  S00209(a, err);                                                  if (failed(err, me)) return;
  S00210(a, err);                                                  if (failed(err, me)) return;
  // The list {2, 1, 1} matches the subscripts (i, s, r) with which S00206 reads C00073. Here the
  // coefficient enters alone, without the C00046 or C00047 factor that the routines of this
  // equation multiply in.
  general(a, 24, 91, coefficient_view(a, C00073, {2, 1, 1}), err); if (failed(err, me)) return;
  general(a, 24, 92, coefficient_view(a, C00095, {2, 1}), err);    if (failed(err, me)) return;
  S00213(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "IMPORTDEMAND", err);                           if (failed(err, me)) return;
  general(a, 25, 3, none, err);                                    if (failed(err, me)) return;
  // C00086 is passed without the C00030(i) factor, while the S00216 to S00223 entries include it
  // through vxwd.
  general(a, 25, 20, coefficient_view(a, C00086, {2, 1, 1}), err); if (failed(err, me)) return;
  S00216(a, err);                                                  if (failed(err, me)) return;
  S00217(a, err);                                                  if (failed(err, me)) return;
  S00218(a, err);                                                  if (failed(err, me)) return;
  S00219(a, err);                                                  if (failed(err, me)) return;
  S00220(a, err);                                                  if (failed(err, me)) return;
  S00221(a, err);                                                  if (failed(err, me)) return;
  S00222(a, err);                                                  if (failed(err, me)) return;
  S00223(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "ZEROPROFITS", err);                            if (failed(err, me)) return;
  S00224(a, err);                                                  if (failed(err, me)) return;
  S00225(a, err);                                                  if (failed(err, me)) return;
  S00226(a, err);                                                  if (failed(err, me)) return;
  S00227(a, err);                                                  if (failed(err, me)) return;
  S00228(a, err);                                                  if (failed(err, me)) return;
  S00229(a, err);                                                  if (failed(err, me)) return;
  S00230(a, err);                                                  if (failed(err, me)) return;
  // Variable 80 has one coefficient for each (j, r), hence the sets {5, 1}. It stands between
  // variable 79 of S00230 and variable 112 of S00232.
  general(a, 33, 80, coefficient_view(a, C00105, {5, 1}), err);    if (failed(err, me)) return;
  S00232(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "UTILITY", err);                                if (failed(err, me)) return;
  // C00003 also supplies variable 19 in equation 10. S00234 then adds it to C00043, which is
  // passed by itself for variable 106 below, so a change to either coefficient reaches several
  // submatrices.
  general(a, 34, 19, coefficient_view(a, C00003, {1}), err);       if (failed(err, me)) return;
  S00234(a, err);                                                  if (failed(err, me)) return;
  general(a, 34, 105, coefficient_view(a, C00041, {1}), err);      if (failed(err, me)) return;
  general(a, 34, 106, coefficient_view(a, C00043, {1}), err);      if (failed(err, me)) return;
  general(a, 34, 107, coefficient_view(a, C00044, {1}), err);      if (failed(err, me)) return;
}

}  // namespace qm::equations
