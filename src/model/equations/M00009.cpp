// Equation group M00009 (PRICGDS to PGDP_r) and its submatrix routines
// S00290 to S00345.  Reads SSZ, the subset maps and the coefficients VST,
// VXWD, VIWS, INC, URATIO, POPRATIO, VGA, FOBSHR, TRNSHR, NETINV, GLOBINV,
// GMSHR, D_VST, C00098, C00099 and C00121 (and hands more to ZVCSM2);
// writes rows through ZVANZ2 and the general submatrices through ZVCSM2.
// Generated-form code: one routine per equation-variable pair, entries
// evaluated wide and rounded on store; in the merging routines the second
// term on a component is added to the first in the row buffer.
#include "model/equations/M00009.hpp"

#include "model/generated/model_arrays.hpp"

namespace qm::equations {

using namespace QM4471_C1;

namespace {
// The products below are formed wide and rounded once, when an entry is put. Multiplying the
// floats directly would bring single precision in earlier.
inline Wide w(float x) { return static_cast<Wide>(x); }
// FOBSHR(i, s, r) * VIWS(i, s, r), TRNSHR(i, s, r) * VIWS(i, s, r).
inline Wide fob(int32_t i, int32_t s, int32_t r) { return w(C00046(i, s, r)) * w(C00023(i, s, r)); }
// The wide product is returned unrounded so that the caller can apply its sign first. The index
// order is (i, s, r), with the row's r last in the callers here; swapping s and r would read
// another flow.
inline Wide trn(int32_t i, int32_t s, int32_t r) { return w(C00047(i, s, r)) * w(C00023(i, s, r)); }
// This turns i of set 2 into a pm component through maps 3 and 2. With size(3) = 5, a mapped value
// of 4 and r = 2 it gives 9. The second argument need not be the row's own r: S00305 and pm_rows
// also pass s.
inline int32_t pm_of(const EquationArgs& a, int32_t i, int32_t r) {
  return a.sets.map(2, a.sets.map(3, i)) + a.sets.size(3) * (r - 1);
}
// Component of a variable over sets 2, 1, 1: (i, b, c).
inline int32_t c211(const EquationArgs& a, int32_t i, int32_t b, int32_t c) {
  // The first index runs fastest. With size(2) = 3 and size(1) = 2, (2, 1, 2) gives 2 + 3 * (0 + 2
  // * 1) = 8 out of 12 components. Swapping b and c addresses the reverse pair, (2, 2, 1), which
  // is 5.
  return i + a.sets.size(2) * ((b - 1) + a.sets.size(1) * (c - 1));
}
}  // namespace

// ---- PRICGDS (58), PTRANS (59): one row each -------------------------------

void S00290(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00290", "pcgds", 71, "PRICGDS", 58);
  if (!m.begin(err)) return;
  // There is one row for the whole equation, so next_row and end_row stand outside the loop. Each
  // r adds -C00056(r) / C00057; 60 over 200 gives -0.3.
  m.next_row();
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    m.put(to_real(guarded_div(-w(C00056(r)), C00057, m.flag())), r);
  if (!m.end_row(err)) return;
  m.finish(err);
}

void S00291(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00291", "pm", 51, "PTRANS", 59);
  if (!m.begin(err)) return;
  // All size(1) * size(2) entries go into this one row. No merging is asked for in begin, so each
  // (i, r) has to reach a pm component of its own through the maps.
  m.next_row();
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) m.put(to_real(-w(C00013(i, r))), pm_of(a, i, r));
  if (!m.end_row(err)) return;
  m.finish(err);
}

// ---- TRANSVCES (60): rows (i, r) ---------------------------------------------

void S00295(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00295", "pm", 51, "TRANSVCES", 60);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r)
    for (int32_t i = 1; i <= a.sets.size(2); ++i) {
      m.next_row();
      // The stored float goes in unchanged, with no to_real needed. The group routine gives the
      // same C00087 to general for variables 32 and 65 of this equation.
      m.put(C00087(i, r), pm_of(a, i, r));
      if (!m.end_row(err)) return;
    }
  m.finish(err);
}

// ---- REGSUPRICE (63) -----------------------------------------------------------

void S00300(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00300", "pm", 51, "REGSUPRICE", 63);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // Row r holds entries only for its own r, one for each i. This differs from REGDEMPRICE below,
    // whose rows reach the pm components of every s.
    for (int32_t i = 1; i <= a.sets.size(2); ++i) m.put(C00098(i, r), pm_of(a, i, r));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- REGDEMPRICE (64): rows r, entries (i, s) -----------------------------------

void S00305(EquationArgs& a, Chr err) {
  // The row belongs to r but the components belong to s, so each row covers all (i, s). A share of
  // 0.9 and a C00023 value of 50 give the entry -45 in row r at pm of (i, s).
  Submatrix m(a, "S00305", "pm", 51, "REGDEMPRICE", 64);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put(to_real(-fob(i, s, r)), pm_of(a, i, s));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

namespace {
// Rows r with entries (i, s) at atr/txs(i, s, r): sign * share(i, s, r).
void route_shares(EquationArgs& a, Submatrix& m, Wide (*share)(int32_t, int32_t, int32_t), Wide sign,
                  Chr err) {
  // Since r is the last index of the component, the entries of row r fill one unbroken block. With
  // size(1) = 2 and size(2) = 3, row 2 covers components 7 to 12. No component comes up twice, so
  // the callers begin without merging and put is enough.
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put(to_real(sign * share(i, s, r)), c211(a, i, s, r));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
}  // namespace

// The helper is given trn and a positive sign. VGDP_r and PGDP_r use the same call with -1, so a
// change in route_shares reaches four routines in three equations.
void S00309(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00309", "atr", 81, "REGDEMPRICE", 64);
  if (!m.begin(err)) return;
  route_shares(a, m, trn, 1.0L, err);
}

void S00310(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00310", "txs", 90, "REGDEMPRICE", 64);
  if (!m.begin(err)) return;
  route_shares(a, m, fob, 1.0L, err);
}

// route_shares does not fit here, because tx has only the indices (i, s). Every row therefore uses
// the same components, i + n2 * (s - 1), and only the values change with r.
void S00311(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00311", "tx", 93, "REGDEMPRICE", 64);
  if (!m.begin(err)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put(to_real(fob(i, s, r)), i + n2 * (s - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// ---- EVREG (66): ((-(INC / 100)) * URATIO) * POPRATIO ---------------------------

namespace {
// Both EVREG routines use this, so pop and u get identical entries in every row, each at component
// r.
void evreg(EquationArgs& a, Submatrix& m, Chr err) {
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    // The factors are multiplied wide from left to right and rounded once at the end. C00024 =
    // 5000, C00025 = 0.5 and C00026 = 1 give -(5000 / 100) * 0.5 = -25.
    m.put(to_real((-(w(C00024(r)) / 100.0L)) * w(C00025(r)) * w(C00026(r))), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
}  // namespace

void S00315(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00315", "pop", 33, "EVREG", 66);
  if (!m.begin(err)) return;
  evreg(a, m, err);
}

void S00316(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00316", "u", 107, "EVREG", 66);
  if (!m.begin(err)) return;
  evreg(a, m, err);
}

// ---- VGDP_r (69) and PGDP_r (70): rows r; two terms merge where s = r ----------

void S00322(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00322", "qxs", 3, "VGDP_r", 69);
  // The true argument asks for merging, which the put_sum calls below rely on. It is given where
  // two terms of a row can fall on one component; the routines that use put leave it out.
  if (!m.begin(err, true)) return;
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    // This pass covers (i, r, s) and the next one (i, s, r). They meet only where s = r, so a row
    // has size(2) * (2 * size(1) - 1) distinct components. With C00022 = 100 and C00023 = 110 on
    // the diagonal, the merged entry is 10.
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(to_real(-w(C00022(i, r, s))), c211(a, i, r, s));
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(C00023(i, s, r), c211(a, i, s, r));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

namespace {
// The pm rows of VGDP_r and PGDP_r: term 1 (i) at pm(m2(m3(i)), r), then
// FOBSHR * VIWS (i, s) at pm(m2(m3(i)), s).
void pm_rows(EquationArgs& a, Submatrix& m, Wide (*term1)(int32_t, int32_t), Chr err) {
  // The second pass visits every (i, s), so the first term always shares its component with the
  // entry for s = r. Each term is rounded before it is merged. A first term of 40 and a product of
  // 45 give 85 there, while for other s the product stands alone.
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t i = 1; i <= n2; ++i) m.put_sum(to_real(term1(i, r)), pm_of(a, i, r));
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(to_real(fob(i, s, r)), pm_of(a, i, s));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
// With C00071 = 0.25, C00121 = 40 and C00098 = 10 the result is 0.75 * 40 + 10 = 40. The remaining
// share of C00121, here 10, goes to pim through S00328.
Wide vgdp_pm(int32_t i, int32_t r) { return ((-w(C00071(i, r))) + 1.0L) * w(C00121(i, r)) + w(C00098(i, r)); }
// This uses C00042 and subtracts the weighted part. With C00071 = 0.25, C00042 = 40 and C00098 =
// 10 the result is -30 + 10 = -20. The minus sign covers the product only, not C00098.
Wide pgdp_pm(int32_t i, int32_t r) { return (-(((-w(C00071(i, r))) + 1.0L) * w(C00042(i, r)))) + w(C00098(i, r)); }

// The txs rows: -(FOBSHR * VIWS)(i, s, r) at txs(i, s, r), then VXWD(i, r, s)
// at txs(i, r, s).
void txs_rows(EquationArgs& a, Submatrix& m, Chr err) {
  // The two index patterns are those of S00322, taken in the opposite order, and again they meet
  // only where s = r. There a product of 45 and a C00022 value of 50 merge to 5; elsewhere each
  // term has a component to itself.
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(to_real(-fob(i, s, r)), c211(a, i, s, r));
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(C00022(i, r, s), c211(a, i, r, s));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// The tx rows: -(FOBSHR * VIWS)(i, s, r) at tx(i, s), then C00099(i, r) at tx(i, r).
void tx_rows(EquationArgs& a, Submatrix& m, Chr err) {
  const int32_t n1 = a.sets.size(1), n2 = a.sets.size(2);
  for (int32_t r = 1; r <= n1; ++r) {
    m.next_row();
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n2; ++i) m.put_sum(to_real(-fob(i, s, r)), i + n2 * (s - 1));
    // No new component appears in this pass, since the loop above has already filled every (i, s),
    // including s = r. A product of 45 and a C00099 value of 8 leave -37. A row therefore keeps
    // size(1) * size(2) components.
    for (int32_t i = 1; i <= n2; ++i) m.put_sum(C00099(i, r), i + n2 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

// The pim rows: sign * GMSHR(i, r) * c(i, r) at pim(i, r).
void pim_rows(EquationArgs& a, Submatrix& m, const Array<float>& c, Wide sign, Chr err) {
  // The stride is size(2), not the size(3) of pm, because pim is addressed by i directly. The
  // array c has to be indexed (i, r) like C00071.
  const int32_t n2 = a.sets.size(2);
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    for (int32_t i = 1; i <= n2; ++i) m.put(to_real(sign * (w(C00071(i, r)) * w(c(i, r)))), i + n2 * (r - 1));
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}
}  // namespace

void S00327(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00327", "pm", 51, "VGDP_r", 69);
  // pm_rows adds with put_sum, so merging has to be switched on here, before the helper runs. The
  // same holds for the callers of txs_rows and tx_rows.
  if (!m.begin(err, true)) return;
  pm_rows(a, m, vgdp_pm, err);
}

void S00328(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00328", "pim", 52, "VGDP_r", 69);
  if (!m.begin(err)) return;
  // C00121 and the positive sign match vgdp_pm, so the pm and pim entries split one value by
  // C00071. S00339 pairs C00042 and -1 with pgdp_pm in the same way.
  pim_rows(a, m, C00121, 1.0L, err);
}

void S00331(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00331", "atr", 81, "VGDP_r", 69);
  if (!m.begin(err)) return;
  route_shares(a, m, trn, -1.0L, err);
}

void S00332(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00332", "txs", 90, "VGDP_r", 69);
  if (!m.begin(err, true)) return;
  txs_rows(a, m, err);
}

void S00333(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00333", "tx", 93, "VGDP_r", 69);
  if (!m.begin(err, true)) return;
  tx_rows(a, m, err);
}

// Compared with S00327 only the first term changes; the products over (i, s) are the same in both
// equations.
void S00338(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00338", "pm", 51, "PGDP_r", 70);
  if (!m.begin(err, true)) return;
  pm_rows(a, m, pgdp_pm, err);
}

void S00339(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00339", "pim", 52, "PGDP_r", 70);
  if (!m.begin(err)) return;
  pim_rows(a, m, C00042, -1.0L, err);
}

void S00343(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00343", "atr", 81, "PGDP_r", 70);
  if (!m.begin(err)) return;
  route_shares(a, m, trn, -1.0L, err);
}

// The entries are the same as in S00332, under equation number 70. An edit to txs_rows changes
// both equations, and S00333 and S00345 are tied in the same way by tx_rows.
void S00344(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00344", "txs", 90, "PGDP_r", 70);
  if (!m.begin(err, true)) return;
  txs_rows(a, m, err);
}

void S00345(EquationArgs& a, Chr err) {
  Submatrix m(a, "S00345", "tx", 93, "PGDP_r", 70);
  if (!m.begin(err, true)) return;
  tx_rows(a, m, err);
}

// ---- The group routine -------------------------------------------------------

void M00009(EquationArgs& a, Chr err) {
  // This name is passed to failed after every call, so the trace-back shows which group stopped.
  // The first error ends the routine, and the equations after it are not written in that pass.
  constexpr const char* me = "M00009";
  const Arr<float> none = placeholder();
  equation_line(a, "PRICGDS", err);                                if (failed(err, me)) return;
  general(a, 58, 70, none, err);                                   if (failed(err, me)) return;
  S00290(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "PTRANS", err);                                 if (failed(err, me)) return;
  S00291(a, err);                                                  if (failed(err, me)) return;
  general(a, 59, 65, scalar_view(C00048), err);                    if (failed(err, me)) return;
  equation_line(a, "TRANSVCES", err);                              if (failed(err, me)) return;
  general(a, 60, 4, none, err);                                    if (failed(err, me)) return;
  general(a, 60, 32, coefficient_view(a, C00087, {2, 1}), err);    if (failed(err, me)) return;
  S00295(a, err);                                                  if (failed(err, me)) return;
  general(a, 60, 65, coefficient_view(a, C00087, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "QTRANS", err);                                 if (failed(err, me)) return;
  // The list {2, 1, 1} follows the index order that c211 uses for the generated routines: i over
  // set 2, then two indices over set 1.
  general(a, 61, 3, coefficient_view(a, C00045, {2, 1, 1}), err);  if (failed(err, me)) return;
  general(a, 61, 32, scalar_view(C00048), err);                    if (failed(err, me)) return;
  general(a, 61, 81, coefficient_view(a, C00045, {2, 1, 1}), err); if (failed(err, me)) return;
  equation_line(a, "REGSUPRICE", err);                             if (failed(err, me)) return;
  S00300(a, err);                                                  if (failed(err, me)) return;
  // Stored coefficients go to general as they are. Only entries that need mapped pm components, a
  // product or quotient, or merged terms are left to the generated routines.
  general(a, 63, 71, coefficient_view(a, C00056, {1}), err);       if (failed(err, me)) return;
  general(a, 63, 72, coefficient_view(a, C00065, {1}), err);       if (failed(err, me)) return;
  general(a, 63, 90, coefficient_view(a, C00022, {2, 1, 1}), err); if (failed(err, me)) return;
  general(a, 63, 93, coefficient_view(a, C00099, {2, 1}), err);    if (failed(err, me)) return;
  equation_line(a, "REGDEMPRICE", err);                            if (failed(err, me)) return;
  S00305(a, err);                                                  if (failed(err, me)) return;
  general(a, 64, 65, coefficient_view(a, C00102, {1}), err);       if (failed(err, me)) return;
  general(a, 64, 70, coefficient_view(a, C00003, {1}), err);       if (failed(err, me)) return;
  general(a, 64, 73, coefficient_view(a, C00065, {1}), err);       if (failed(err, me)) return;
  S00309(a, err);                                                  if (failed(err, me)) return;
  S00310(a, err);                                                  if (failed(err, me)) return;
  S00311(a, err);                                                  if (failed(err, me)) return;
  equation_line(a, "TOTeq", err);                                  if (failed(err, me)) return;
  general(a, 65, 72, none, err);                                   if (failed(err, me)) return;
  general(a, 65, 73, none, err);                                   if (failed(err, me)) return;
  general(a, 65, 74, none, err);                                   if (failed(err, me)) return;
  equation_line(a, "EVREG", err);                                  if (failed(err, me)) return;
  S00315(a, err);                                                  if (failed(err, me)) return;
  S00316(a, err);                                                  if (failed(err, me)) return;
  general(a, 66, 108, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "EVWLD", err);                                  if (failed(err, me)) return;
  general(a, 67, 108, none, err);                                  if (failed(err, me)) return;
  general(a, 67, 109, none, err);                                  if (failed(err, me)) return;
  equation_line(a, "PHHLDINDEX", err);                             if (failed(err, me)) return;
  general(a, 68, 43, coefficient_view(a, C00040, {2, 1}), err);    if (failed(err, me)) return;
  general(a, 68, 47, coefficient_view(a, C00041, {1}), err);       if (failed(err, me)) return;
  equation_line(a, "VGDP_r", err);                                 if (failed(err, me)) return;
  // The generated and general calls alternate because the submatrices go in rising variable
  // number, here from 3 up to 106. Grouping the generated calls together would break that order.
  S00322(a, err);                                                  if (failed(err, me)) return;
  general(a, 69, 4, coefficient_view(a, C00013, {2, 1}), err);     if (failed(err, me)) return;
  general(a, 69, 18, coefficient_view(a, C00055, {1}), err);       if (failed(err, me)) return;
  general(a, 69, 33, coefficient_view(a, C00129, {1}), err);       if (failed(err, me)) return;
  general(a, 69, 43, coefficient_view(a, C00130, {2, 1}), err);    if (failed(err, me)) return;
  S00327(a, err);                                                  if (failed(err, me)) return;
  S00328(a, err);                                                  if (failed(err, me)) return;
  general(a, 69, 65, coefficient_view(a, C00103, {1}), err);       if (failed(err, me)) return;
  general(a, 69, 71, coefficient_view(a, C00055, {1}), err);       if (failed(err, me)) return;
  S00331(a, err);                                                  if (failed(err, me)) return;
  S00332(a, err);                                                  if (failed(err, me)) return;
  S00333(a, err);                                                  if (failed(err, me)) return;
  general(a, 69, 102, coefficient_view(a, C00078, {1}), err);      if (failed(err, me)) return;
  general(a, 69, 104, coefficient_view(a, C00131, {1}), err);      if (failed(err, me)) return;
  general(a, 69, 106, coefficient_view(a, C00122, {1}), err);      if (failed(err, me)) return;
  equation_line(a, "PGDP_r", err);                                 if (failed(err, me)) return;
  general(a, 70, 43, coefficient_view(a, C00040, {2, 1}), err);    if (failed(err, me)) return;
  S00338(a, err);                                                  if (failed(err, me)) return;
  S00339(a, err);                                                  if (failed(err, me)) return;
  general(a, 70, 65, coefficient_view(a, C00103, {1}), err);       if (failed(err, me)) return;
  general(a, 70, 71, coefficient_view(a, C00055, {1}), err);       if (failed(err, me)) return;
  // C00078 is used here for variable 76, whereas VGDP_r gives it to variable 102. The two blocks
  // look alike but are not copies, so take care when carrying an edit from one to the other.
  general(a, 70, 76, coefficient_view(a, C00078, {1}), err);       if (failed(err, me)) return;
  S00343(a, err);                                                  if (failed(err, me)) return;
  S00344(a, err);                                                  if (failed(err, me)) return;
  S00345(a, err);                                                  if (failed(err, me)) return;
}

}  // namespace qm::equations
