// Equation group M00010 (QGDP_r to PWLDOUT) and its submatrix routines
// S00351 to S00384.  Reads SSZ, the subset maps and the coefficients
// VIWS, FOBSHR, TRNSHR, VOW and C00098 (and hands more to ZVCSM2); writes
// rows through ZVANZ2 and the general submatrices through ZVCSM2.
// Generated-form code: one routine per equation-variable pair, entries
// evaluated wide and rounded on store.  The five routines of PREGEX_ir
// and PREGIM_is repeat those of VREGEX_ir and VREGIM_is entry for entry
// in the rows of their own equation.
#include "model/equations/M00010.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// Widening each operand first makes the products below multiply in Wide. A plain float product
// would already be rounded before to_real stores it, so the entry would be rounded twice.
inline Wide w(float x) { return static_cast<Wide>(x); }
// FOBSHR(i, r, s) * VIWS(i, r, s), TRNSHR(i, r, s) * VIWS(i, r, s).
inline Wide fob(int32_t i, int32_t r, int32_t s) { return w(C00046(i, r, s)) * w(C00023(i, r, s)); }
// Takes (i, r, s) in the same order as fob, so that either function can be handed to import_rows
// as its share argument.
inline Wide trn(int32_t i, int32_t r, int32_t s) { return w(C00047(i, r, s)) * w(C00023(i, r, s)); }
// Component of pm or qo (set 3 x set 1) at the ware i of set 2 and area r.
inline int32_t over3(const EquationArgs& a, int32_t i, int32_t r) {
  // Two maps are chained: map 3 takes the ware i to an intermediate element, and map 2 takes that
  // to the position used as first index. The stride is the size of set 3, not of set 2, because
  // the variable's first dimension is set 3. With size(3) = 5, a mapped position 2 and r = 3 give
  // 2 + 5 * 2 = 12.
  return a.sets.map(2, a.sets.map(3, i)) + a.sets.size(3) * (r - 1);
}
// Component of a variable over sets 2, 1, 1: (i, r, s).
inline int32_t c211(const EquationArgs& a, int32_t i, int32_t r, int32_t s) {
  // Indices are 1-based and the first one runs fastest. With size(2) = 4 and size(1) = 3, (2, 3,
  // 2) gives 2 + 4 * (2 + 3 * 1) = 22, and the last component (4, 3, 3) gives 36, the full 4 * 3 *
  // 3.
  return i + a.sets.size(2) * ((r - 1) + a.sets.size(1) * (s - 1));
}

// VREGEX_ir and PREGEX_ir, pm: rows (i, r), C00098(i, r) at pm(m2(m3(i)), r).
void export_pm(EquationArgs& a, Submatrix& m, Chr err) {
  // next_row takes no row number, so a row is identified by its place in this loop order alone: i
  // fastest, then r. Swapping the loops would attach the entries to other rows of the equation.
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // One entry per row. Wares i that map to the same position share a pm column, but they do so
      // in different rows, so no row holds a column twice.
      m.put(C00098(i, r), over3(a, i, r));
      // A false result leaves at once and skips finish; the caller learns of an error through err.
      if (!m.end_row(err)) return;
    }
  // Reached only after all size(1) * size(2) rows have been ended.
  m.finish(err);
}

// The column of the entry for the inner r in the row (i, s).
enum class ImportColumn { pm, atr_txs, tx };

// VREGIM_is and PREGIM_is: rows (i, s), one entry for each inner r over
// set 1, sign * share(i, r, s) in the column the kind names.
void import_rows(EquationArgs& a, Submatrix& m, Wide (*share)(int32_t, int32_t, int32_t), Wide sign,
                 ImportColumn col, Chr err) {
  // Worked case for the four VREGIM_is callers: with VIWS = 40, FOBSHR = 0.75 and TRNSHR = 0.25 at
  // one (i, r, s), the row (i, s) gets -30 for pm, +30 for txs, +30 for tx and +10 for atr.
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  // The rows run with i fastest, then s; r is not part of the row and is spread over the columns
  // instead.
  for (int32_t s = 1; s <= n1; ++s)
    for (int32_t i = 1; i <= n2; ++i) {
      m.next_row();
      // Every r is put, with no test for a zero value, so each row has exactly n1 entries whatever
      // the data. The three column formulas all step with r, so the entries of one row fall in
      // distinct columns.
      for (int32_t r = 1; r <= n1; ++r) {
        // The sign is applied while the value is still Wide, and to_real then rounds once.
        const float v = to_real(sign * share(i, r, s));
        switch (col) {
          case ImportColumn::pm: m.put(v, over3(a, i, r)); break;
          // This column depends on s as well as r, so each component of the variable appears in
          // just one row.
          case ImportColumn::atr_txs: m.put(v, c211(a, i, r, s)); break;
          // There is no s in this column: with n2 = 4, i = 2 and r = 3 it is 2 + 4 * 2 = 10 in the
          // rows of every s.
          case ImportColumn::tx: m.put(v, i + n2 * (r - 1)); break;
        }
      }
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}
}  // namespace

// ---- VREGEX_ir (72) and PREGEX_ir (80) ----------------------------------------

void S00351(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00351", "pm", 51, "VREGEX_ir", 72);
  // When begin returns false no row is written. M00010 looks only at err afterwards, so it goes on
  // to the next call unless err reports a failure.
  if (!m.begin(err)) return;
  export_pm(a, m, err);
}

void S00375(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00375", "pm", 51, "PREGEX_ir", 80);
  if (!m.begin(err)) return;
  // Shares export_pm with S00351, so a change to that helper alters equations 72 and 80 together.
  export_pm(a, m, err);
}

// ---- VREGIM_is (73) and PREGIM_is (81): rows (i, s), inner r ------------------

void S00356(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00356", "pm", 51, "VREGIM_is", 73);
  if (!m.begin(err)) return;
  // pm is the one variable of this equation's generated routines that enters with a minus; its
  // magnitudes equal those S00359 and S00360 put for txs and tx.
  import_rows(a, m, fob, -1.0L, ImportColumn::pm, err);
}

void S00358(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00358", "atr", 81, "VREGIM_is", 73);
  if (!m.begin(err)) return;
  // Uses the TRNSHR product where the other three routines of this equation use the FOBSHR one.
  import_rows(a, m, trn, 1.0L, ImportColumn::atr_txs, err);
}

void S00359(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00359", "txs", 90, "VREGIM_is", 73);
  if (!m.begin(err)) return;
  import_rows(a, m, fob, 1.0L, ImportColumn::atr_txs, err);
}

void S00360(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00360", "tx", 93, "VREGIM_is", 73);
  if (!m.begin(err)) return;
  // The values equal those of S00359, but they are placed by (i, r) only, because tx has no s
  // dimension here.
  import_rows(a, m, fob, 1.0L, ImportColumn::tx, err);
}

void S00379(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00379", "pm", 51, "PREGIM_is", 81);
  if (!m.begin(err)) return;
  // The arguments from here to S00384 must stay equal to those of S00356 to S00360 for equations
  // 73 and 81 to keep the same entries.
  import_rows(a, m, fob, -1.0L, ImportColumn::pm, err);
}

void S00382(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00382", "atr", 81, "PREGIM_is", 81);
  if (!m.begin(err)) return;
  import_rows(a, m, trn, 1.0L, ImportColumn::atr_txs, err);
}

void S00383(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00383", "txs", 90, "PREGIM_is", 81);
  if (!m.begin(err)) return;
  import_rows(a, m, fob, 1.0L, ImportColumn::atr_txs, err);
}

void S00384(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00384", "tx", 93, "PREGIM_is", 81);
  if (!m.begin(err)) return;
  import_rows(a, m, fob, 1.0L, ImportColumn::tx, err);
}

// ---- VWLDOUT (79): rows i, inner r: -VOW(i, r) at qo(m2(m3(i)), r) -----------

void S00372(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00372", "qo", 1, "VWLDOUT", 79);
  if (!m.begin(err)) return;
  for (int32_t i = 1; i <= a.sets.size(2); ++i) {
    m.next_row();
    // One row per ware gathers all areas: the entries stand size(3) columns apart, one for each r.
    // With size(3) = 5 and a mapped position 2, they go to columns 2, 7, 12 and so on.
    for (int32_t r = 1; r <= a.sets.size(1); ++r) m.put(to_real(-w(C00067(i, r))), over3(a, i, r));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- The group routine -------------------------------------------------------

void M00010(EquationArgs& a, Chr err) {
  // Passed to failed after each call, so that a failure at any step adds this routine's name to
  // the trace and ends the group there.
  constexpr const char* me = "M00010";
  // Handed to the three QGDP_r calls in place of a coefficient view; every later general call
  // passes a real coefficient.
  const Arr<float> none = placeholder();
  // The equation's line comes before its submatrices. Equations follow in ascending number, and
  // within each one the submatrices go in ascending variable number, generated and general calls
  // interleaved; a new call has to be slotted in by that rule.
  equation_line(a, "QGDP_r", err);                                 if (failed(err, me)) return;
  general(a, 71, 36, none, err);                                   if (failed(err, me)) return;
  general(a, 71, 76, none, err);                                   if (failed(err, me)) return;
  general(a, 71, 102, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "VREGEX_ir", err);                              if (failed(err, me)) return;
  // The braces list the set of each dimension of the coefficient, here (i, r, s) over sets 2, 1
  // and 1. The same view serves variable 90 below.
  general(a, 72, 3, coefficient_view(a, C00022, {2, 1, 1}), err);  if (failed(err, me)) return;
  general(a, 72, 4, coefficient_view(a, C00013, {2, 1}), err);     if (failed(err, me)) return;
  S00351(a, err);                                                  if (failed(err, me)) return;
  general(a, 72, 90, coefficient_view(a, C00022, {2, 1, 1}), err); if (failed(err, me)) return;
  general(a, 72, 93, coefficient_view(a, C00099, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 72, 97, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "VREGIM_is", err);                              if (failed(err, me)) return;
  general(a, 73, 3, coefficient_view(a, C00023, {2, 1, 1}), err);  if (failed(err, me)) return;
  // Variable 51 sits between 3 and 65, which is why a generated routine is called between two
  // general ones.
  S00356(a, err);                                                  if (failed(err, me)) return;
  general(a, 73, 65, coefficient_view(a, C00104, {2, 1}), err);    if (failed(err, me)) return;
  S00358(a, err);                                                  if (failed(err, me)) return;
  S00359(a, err);                                                  if (failed(err, me)) return;
  S00360(a, err);                                                  if (failed(err, me)) return;
  general(a, 73, 96, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "VREGEX_r", err);                               if (failed(err, me)) return;
  general(a, 74, 94, coefficient_view(a, C00059, {1}), err);       if (failed(err, me)) return;
  general(a, 74, 97, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "VREGIM_s", err);                               if (failed(err, me)) return;
  general(a, 75, 95, coefficient_view(a, C00062, {1}), err);       if (failed(err, me)) return;
  general(a, 75, 96, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "VWLDEX_i", err);                               if (failed(err, me)) return;
  general(a, 76, 97, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 76, 98, coefficient_view(a, C00060, {2}), err);       if (failed(err, me)) return;
  equation_line(a, "VWLDIM_i", err);                               if (failed(err, me)) return;
  general(a, 77, 96, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 77, 99, coefficient_view(a, C00063, {2}), err);       if (failed(err, me)) return;
  equation_line(a, "VWLDEX", err);                                 if (failed(err, me)) return;
  general(a, 78, 94, coefficient_view(a, C00059, {1}), err);       if (failed(err, me)) return;
  // C00064 is a single value with no set dimension, hence scalar_view in place of
  // coefficient_view.
  general(a, 78, 100, scalar_view(C00064), err);                   if (failed(err, me)) return;
  equation_line(a, "VWLDOUT", err);                                if (failed(err, me)) return;
  // qo is variable 1, so this routine precedes the general calls for 54 and 101. The call for 54
  // reads the same VOW coefficient that S00372 negates.
  S00372(a, err);                                                  if (failed(err, me)) return;
  general(a, 79, 54, coefficient_view(a, C00067, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 79, 101, coefficient_view(a, C00068, {2}), err);      if (failed(err, me)) return;
  equation_line(a, "PREGEX_ir", err);                              if (failed(err, me)) return;
  S00375(a, err);                                                  if (failed(err, me)) return;
  // Compared with equation 72, variables 3 and 4 are absent and C00058 goes to variable 54 instead
  // of 97; the pm, 90 and 93 submatrices use the same coefficients.
  general(a, 80, 54, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 80, 90, coefficient_view(a, C00022, {2, 1, 1}), err); if (failed(err, me)) return;
  general(a, 80, 93, coefficient_view(a, C00099, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "PREGIM_is", err);                              if (failed(err, me)) return;
  S00379(a, err);                                                  if (failed(err, me)) return;
  // C00061 stands at variable 53 here and at 96 in equation 73, and variable 3 has no submatrix in
  // this equation.
  general(a, 81, 53, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 81, 65, coefficient_view(a, C00104, {2, 1}), err);    if (failed(err, me)) return;
  S00382(a, err);                                                  if (failed(err, me)) return;
  S00383(a, err);                                                  if (failed(err, me)) return;
  S00384(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "PREGEX_r", err);                               if (failed(err, me)) return;
  // Equations 82 to 86 take the same coefficients as 74 to 78, but attach them to variables 53 to
  // 59 instead of 94 to 100. Changing a coefficient therefore affects both equations of a pair.
  general(a, 82, 54, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 82, 55, coefficient_view(a, C00059, {1}), err);       if (failed(err, me)) return;
  equation_line(a, "PREGIM_s", err);                               if (failed(err, me)) return;
  general(a, 83, 53, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 83, 56, coefficient_view(a, C00062, {1}), err);       if (failed(err, me)) return;
  equation_line(a, "PWLDEX_i", err);                               if (failed(err, me)) return;
  general(a, 84, 54, coefficient_view(a, C00058, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 84, 57, coefficient_view(a, C00060, {2}), err);       if (failed(err, me)) return;
  equation_line(a, "PWLDIM_i", err);                               if (failed(err, me)) return;
  general(a, 85, 53, coefficient_view(a, C00061, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 85, 58, coefficient_view(a, C00063, {2}), err);       if (failed(err, me)) return;
  equation_line(a, "PWLDEX", err);                                 if (failed(err, me)) return;
  general(a, 86, 55, coefficient_view(a, C00059, {1}), err);       if (failed(err, me)) return;
  general(a, 86, 59, scalar_view(C00064), err);                    if (failed(err, me)) return;
  equation_line(a, "PWLDOUT", err);                                if (failed(err, me)) return;
  general(a, 87, 54, coefficient_view(a, C00067, {2, 1}), err);    if (failed(err, me)) return;
  // The check matters even on the last call: without it, a failure here would return without the
  // M00010 trace-back line.
  general(a, 87, 60, coefficient_view(a, C00068, {2}), err);       if (failed(err, me)) return;
}

}  // namespace qm::equations
