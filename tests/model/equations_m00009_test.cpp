// Equation group M00009 and its submatrix routines: entries recomputed
// here from the coefficients, the merging of two terms on one component,
// the division guard of PRICGDS, empty sets, and the group's calls
// against the instance's general-submatrix records.
#include "model/equations/M00009.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../solve/solve_fixture.hpp"
#include "equation_group_fixture.hpp"
#include "general_submatrices.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm::equations {
namespace {

using solvetest::Triple;
using namespace QM4471_C1;

inline float f(long double x) { return static_cast<float>(x); }
inline long double w(float x) { return static_cast<long double>(x); }

// Ten sets; subset maps 1 (5 into 3), 2 (4 into 3), 3 (2 into 4), 5 (6
// into 4), 6 (9 into 3), 8 (7 into 6), 9 (8 into 6), 10 (10 into 3).
class M00009Test : public EquationGroupTest {
 protected:
  M00009Test()
      : EquationGroupTest(kSizes, {{3, 4, 5}, {1, 2, 3, 4}, {3, 4}, {1}, {1, 2}, {5}, {1}, {2}, {1}, {2, 4}},
                          80, 200) {
    fill_coefficients();
  }

  static void fill(Array<float>& c, std::initializer_list<int32_t> sets, float base) {
    std::vector<Dim> d;
    for (int32_t s : sets) d.push_back(Dim(kSizes[s - 1]));
    c.allocate(Shape(d.data(), static_cast<int>(d.size())));
    for (int64_t k = 0; k < c.size(); ++k) c.data()[k] = base + static_cast<float>(k % 7) * 0.25f + k;
  }
  static void fill_coefficients() {
    fill(C00013, {2, 1}, 2);
    fill(C00022, {2, 1, 1}, 6);
    fill(C00023, {2, 1, 1}, 5);
    fill(C00024, {1}, 3);
    fill(C00025, {1}, 1.25f);
    fill(C00026, {1}, 0.5f);
    fill(C00042, {2, 1}, 3);
    fill(C00046, {2, 1, 1}, 0.5f);
    fill(C00047, {2, 1, 1}, 0.25f);
    fill(C00056, {1}, 5);
    fill(C00071, {2, 1}, 0.375f);
    fill(C00087, {2, 1}, 0.125f);
    fill(C00098, {2, 1}, 4);
    fill(C00099, {2, 1}, 1.75f);
    fill(C00121, {2, 1}, 2.5f);
    // Handed to the general submatrices only.
    fill(C00003, {1}, 2);
    fill(C00040, {2, 1}, 3);
    fill(C00041, {1}, 4);
    fill(C00045, {2, 1, 1}, 1);
    fill(C00055, {1}, 6);
    fill(C00065, {1}, 7);
    fill(C00078, {1}, 8);
    fill(C00102, {1}, 0.5f);
    fill(C00103, {1}, 0.25f);
    fill(C00122, {1}, 1.5f);
    fill(C00129, {1}, 2.5f);
    fill(C00130, {2, 1}, 0.75f);
    fill(C00131, {1}, 3.5f);
    C00048 = 9.0f;
    C00057 = 12.0f;
  }

  std::vector<Triple> run(void (*fn)(EquationArgs&, Chr), bool ok = true) {
    a.EQNZ = 0;
    fn(a, err);
    if (ok) {
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
    }
    return entries();
  }
  std::map<std::pair<int32_t, int32_t>, float> by_cell(void (*fn)(EquationArgs&, Chr)) {
    std::map<std::pair<int32_t, int32_t>, float> m;
    for (const Triple& t : run(fn)) m[{t.row, t.col}] = t.v;
    return m;
  }

  static constexpr int32_t kSizes[10] = {2, 2, 5, 4, 3, 2, 1, 1, 1, 2};
};


// PRICGDS: -NETINV(r) / GLOBINV in its one row; GLOBINV = 0 gives 1.0 for
// every r, then the report.  PTRANS: -VST over (i, r) in one row.
TEST_F(M00009Test, SingleRowEquations) {
  EXPECT_EQ(run(S00290), (std::vector<Triple>{{f(-w(C00056(1)) / 12.0L), 1, 1}, {f(-w(C00056(2)) / 12.0L), 1, 2}}));
  auto pt = run(S00291);
  ASSERT_EQ(pt.size(), 4u);
  EXPECT_EQ(pt[3], (Triple{-C00013(2, 2), 1, map(2, map(3, 2)) + 5}));
  C00057 = 0.0f;
  auto z = run(S00290, false);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: S00290)"), std::string::npos) << text();
  EXPECT_EQ(z, (std::vector<Triple>{{1.0f, 1, 1}, {1.0f, 1, 2}}));
  fill_coefficients();
}

// The one-term routines of TRANSVCES, REGSUPRICE, REGDEMPRICE, EVREG and
// the pim and atr routines of VGDP_r and PGDP_r.
TEST_F(M00009Test, OneTermRoutines) {
  auto tv = run(S00295);
  ASSERT_EQ(tv.size(), 4u);
  EXPECT_EQ(tv[2], (Triple{C00087(1, 2), 3, map(2, map(3, 1)) + 5}));
  auto rs = run(S00300);
  ASSERT_EQ(rs.size(), 4u);
  EXPECT_EQ(rs[3], (Triple{C00098(2, 2), 2, map(2, map(3, 2)) + 5}));
  auto pm = run(S00305), atr = run(S00309), txs = run(S00310), tx = run(S00311);
  auto atr69 = run(S00331), atr70 = run(S00343);
  ASSERT_EQ(pm.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    const int32_t i = static_cast<int32_t>(k) % 2 + 1, s = (static_cast<int32_t>(k) / 2) % 2 + 1,
                  r = static_cast<int32_t>(k) / 4 + 1;
    const float fv = f(w(C00046(i, s, r)) * C00023(i, s, r)), tv2 = f(w(C00047(i, s, r)) * C00023(i, s, r));
    const int32_t c3 = i + 2 * ((s - 1) + 2 * (r - 1));
    EXPECT_EQ(pm[k], (Triple{-fv, r, map(2, map(3, i)) + 5 * (s - 1)}));
    EXPECT_EQ(atr[k], (Triple{tv2, r, c3}));
    EXPECT_EQ(atr69[k], (Triple{-tv2, r, c3}));
    EXPECT_EQ(atr70[k], atr69[k]);
    EXPECT_EQ(txs[k], (Triple{fv, r, c3}));
    EXPECT_EQ(tx[k], (Triple{fv, r, i + 2 * (s - 1)}));
  }
  auto pop = run(S00315), u = run(S00316);
  ASSERT_EQ(pop.size(), 2u);
  EXPECT_EQ(pop, u);
  for (int32_t r = 1; r <= 2; ++r)
    EXPECT_EQ(pop[r - 1], (Triple{f((-(w(C00024(r)) / 100.0L)) * w(C00025(r)) * w(C00026(r))), r, r}));
  auto pim69 = run(S00328), pim70 = run(S00339);
  ASSERT_EQ(pim69.size(), 4u);
  EXPECT_EQ(pim69[3], (Triple{f(w(C00071(2, 2)) * C00121(2, 2)), 2, 4}));
  EXPECT_EQ(pim70[3], (Triple{f(-(w(C00071(2, 2)) * C00042(2, 2))), 2, 4}));
}

// Merging in S00322, row r: qxs(i, r, r) holds -VXWD(i, r, r) + VIWS(i, r, r)
// summed in single precision; the other columns hold one term each.
TEST_F(M00009Test, MergingTwoTerms) {
  auto q = by_cell(S00322);
  ASSERT_EQ(q.size(), 12u);  // per row: 4 + 4 terms, 2 merged
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 2; ++i) {
      const int32_t crr = i + 2 * ((r - 1) + 2 * (r - 1));
      EXPECT_EQ((q[{r, crr}]), f(w(-C00022(i, r, r)) + C00023(i, r, r)));
      const int32_t s = 3 - r;
      EXPECT_EQ((q[{r, i + 2 * ((r - 1) + 2 * (s - 1))}]), -C00022(i, r, s));
      EXPECT_EQ((q[{r, i + 2 * ((s - 1) + 2 * (r - 1))}]), C00023(i, s, r));
    }
  // A zero first term: the second takes a slot of its own, at the end.
  C00022(1, 1, 1) = 0.0f;
  auto t = run(S00322);
  EXPECT_EQ(t[3], (Triple{C00023(1, 1, 1), 1, 1}));
  // An exact-zero sum stays in the row buffer; ZVANZ2 drops it.
  C00022(1, 1, 1) = C00023(1, 1, 1);
  t = run(S00322);
  EXPECT_EQ(t.size(), 11u);
  EXPECT_EQ(t[0], (Triple{f(w(-C00022(2, 1, 1)) + C00023(2, 1, 1)), 1, 2}));
  fill_coefficients();
  // pm: term 1 at pm(m2(m3(i)), r) plus FOBSHR * VIWS at s = r.
  auto p = by_cell(S00327), p70 = by_cell(S00338);
  ASSERT_EQ(p.size(), 8u);
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 2; ++i) {
      const int32_t c = map(2, map(3, i)) + 5 * (r - 1);
      const float fv = f(w(C00046(i, r, r)) * C00023(i, r, r));
      EXPECT_EQ((p[{r, c}]), f(w(f(((-w(C00071(i, r))) + 1.0L) * C00121(i, r) + C00098(i, r))) + fv));
      EXPECT_EQ((p70[{r, c}]), f(w(f(-(((-w(C00071(i, r))) + 1.0L) * C00042(i, r)) + C00098(i, r))) + fv));
    }
  // txs and tx: the same entries for VGDP_r and PGDP_r.
  auto x69 = run(S00332), x70 = run(S00344), y69 = run(S00333), y70 = run(S00345);
  ASSERT_EQ(x69.size(), 12u);
  EXPECT_EQ(x69, x70);
  ASSERT_EQ(y69.size(), 8u);
  EXPECT_EQ(y69, y70);
  EXPECT_EQ(x69[0], (Triple{f(w(f(-(w(C00046(1, 1, 1)) * C00023(1, 1, 1)))) + C00022(1, 1, 1)), 1, 1}));
  EXPECT_EQ(y69[6], (Triple{f(w(f(-(w(C00046(1, 2, 2)) * C00023(1, 2, 2)))) + C00099(1, 2)), 2, 3}));
}

// Only the seven merging routines touch ADR and LRW.
TEST_F(M00009Test, OnlyMergingRoutinesUseTheSlotArrays) {
  using Fn = void (*)(EquationArgs&, Chr);
  const std::vector<std::pair<Fn, bool>> all = {
      {S00290, false}, {S00291, false}, {S00295, false}, {S00300, false}, {S00305, false}, {S00309, false},
      {S00310, false}, {S00311, false}, {S00315, false}, {S00316, false}, {S00322, true},  {S00327, true},
      {S00328, false}, {S00331, false}, {S00332, true},  {S00333, true},  {S00338, true},  {S00339, false},
      {S00343, false}, {S00344, true},  {S00345, true}};
  for (const auto& [fn, merges] : all) {
    for (int32_t c = 1; c <= 64; ++c) lrw(c) = adr(c) = -7;
    run(fn);
    bool touched = false;
    for (int32_t c = 1; c <= 64; ++c) touched |= lrw(c) != -7 || adr(c) != -7;
    EXPECT_EQ(touched, merges);
  }
}

// Empty sets: the single rows are still handed over, empty.
TEST_F(M00009Test, EmptySets) {
  set_size(1, 0);
  a.logging = true;
  EXPECT_TRUE(run(S00290).empty());
  EXPECT_TRUE(run(S00291).empty());
  EXPECT_NE(text().find("(Number of nonzeros is 0"), std::string::npos) << text();
  EXPECT_TRUE(run(S00322).empty());
  a.logging = false;
  set_size(1, 2);
  set_size(2, 0);
  EXPECT_TRUE(run(S00295).empty());
  EXPECT_TRUE(run(S00333).empty());
  EXPECT_EQ(run(S00315).size(), 2u);
  set_size(2, 2);
}

// The group against the instance's general-submatrix records of M00009
// (36, after the 52 of M00007 and the 31 of M00008).
class M00009GroupTest : public M00009Test {
 protected:
  static constexpr int32_t kFirst = 83, kCount = 36;
  void write_records() {
    std::vector<instance::RecordBytes> out;
    instance::general_submatrix_records(out);
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (int32_t k = kFirst; k <= kFirst + kCount; ++k)
      for (int32_t p = 0; p < 2; ++p) {
        std::vector<char> b = out[static_cast<size_t>(1 + 2 * k + p)].bytes();
        ASSERT_EQ(records::write(aux, b.data(), static_cast<int64_t>(b.size())), 0);
      }
    ErrText e;
    KQREW(aux, e);
    a.aux_unit = aux;
  }
  int32_t aux = 0, files = 0;
};

TEST_F(M00009GroupTest, CalculationSwitchOffConsumesTheRecords) {
  ASSERT_EQ(instance::general_submatrices()[kFirst].group, 9);
  ASSERT_EQ(instance::general_submatrices()[kFirst + kCount].group, 10);
  write_records();
  a.calc = false;
  a.logging = true;
  M00009(a, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_EQ(text(), "");
  const instance::GeneralSubmatrix& g = instance::general_submatrices()[kFirst + kCount];
  general(a, g.equation, g.variable, placeholder(), err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
}

// Equation 62 is never used; REGSUPRICE fills the rows of 63.
TEST_F(M00009GroupTest, RowOffsetsOfEveryEquation) {
  for (int32_t e = 58; e <= 70; ++e) rowoff[static_cast<size_t>(e - 1)] = 10 * (e - 57);
  rowoff[62 - 1] = 180;
  write_records();
  a.logging = true;
  M00009(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  std::vector<int32_t> seen(14, 0);
  for (const Triple& t : entries()) {
    ASSERT_LT(t.row, 180) << t;
    seen[static_cast<size_t>(t.row / 10)] = 1;
  }
  for (int32_t e : {58, 59, 60, 63, 64, 66, 69, 70}) EXPECT_TRUE(seen[static_cast<size_t>(e - 57)]) << e;
  size_t at = 0;
  for (const char* e : {"PRICGDS", "PTRANS", "TRANSVCES", "QTRANS", "REGSUPRICE", "REGDEMPRICE", "TOTeq",
                        "EVREG", "EVWLD", "PHHLDINDEX", "VGDP_r", "PGDP_r"}) {
    at = text().find("Equation '" + std::string(e) + "'", at);
    ASSERT_NE(at, std::string::npos) << e << "\n" << text();
  }
}

// An error in S00290 (call 2) stops the group; the next record on the
// file is the group's second.
TEST_F(M00009GroupTest, ErrorStopsTheGroup) {
  write_records();
  C00057 = 0.0f;
  M00009(a, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: M00009)"), std::string::npos) << text();
  EXPECT_EQ(text().find("S00291"), std::string::npos);
  err = "";
  const instance::GeneralSubmatrix& g = instance::general_submatrices()[kFirst + 1];
  ASSERT_EQ(g.equation, 59);
  general(a, g.equation, g.variable, scalar_view(C00048), err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  fill_coefficients();
}

// The group over offset tables of its own, with coefficients that satisfy
// the data identities (VT = sum of VST = sum of VTWR, D_VST = 1, VWLDSALES
// the sum of import values and SAVE and of export values and NETINV,
// GLOBINV = sum of NETINV, PRIVEXP = sum of VPA; C00098 and C00102 with
// the signs their formulas give): a uniform change of every
// price (P) and of the transport quantities (Q) leaves the rows of the
// price and transport equations at zero, to single precision.  (EVREG and
// EVWLD relate ordinary changes; VGDP_r and PGDP_r, whose coefficients
// only the formulas make consistent, are checked on the data bases by
// equations_system_test.)
TEST_F(M00009GroupTest, HomogeneityOfThePriceAndTransportRows) {
  struct Shape1 {
    int32_t no;
    std::vector<int32_t> sets;
  };
  const std::vector<Shape1> vars = {
      {3, {2, 1, 1}}, {4, {2, 1}}, {18, {1}},  {32, {}},  {33, {1}},  {43, {2, 1}}, {47, {1}},
      {51, {3, 1}},   {52, {2, 1}}, {65, {}},  {70, {1}}, {71, {1}},  {72, {1}},    {73, {1}},
      {74, {1}},      {76, {1}},   {81, {2, 1, 1}}, {90, {2, 1, 1}}, {93, {2, 1}}, {102, {1}},
      {104, {1}},     {106, {1}},  {107, {1}}, {108, {1}}, {109, {}}};
  const std::vector<Shape1> eqs = {{58, {}}, {59, {}}, {60, {2, 1}}, {61, {}}, {63, {1}}, {64, {1}},
                                   {65, {1}}, {66, {1}}, {67, {}}, {68, {1}}, {69, {1}}, {70, {1}}};
  const std::vector<int32_t> checked = {58, 59, 60, 61, 63, 64, 65, 68};
  auto count = [](const std::vector<int32_t>& sets) {
    int32_t n = 1;
    for (int32_t s : sets) n *= kSizes[s - 1];
    return n;
  };
  std::vector<int32_t> colvar(1, 0), roweq(1, 0);
  for (const Shape1& v : vars) {
    coloff[static_cast<size_t>(v.no - 1)] = static_cast<int32_t>(colvar.size()) - 1;
    colvar.insert(colvar.end(), static_cast<size_t>(count(v.sets)), v.no);
  }
  for (const Shape1& e : eqs) {
    rowoff[static_cast<size_t>(e.no - 1)] = static_cast<int32_t>(roweq.size()) - 1;
    roweq.insert(roweq.end(), static_cast<size_t>(count(e.sets)), e.no);
  }
  const int32_t nrows = static_cast<int32_t>(roweq.size()) - 1;
  C00048 = 0.0f;
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 2; ++i) {
      C00087(i, r) = 1.0f;
      C00048 += C00013(i, r);
    }
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t s = 1; s <= 2; ++s)
      for (int32_t i = 1; i <= 2; ++i) C00045(i, s, r) = C00048 / 8.0f;
  C00057 = 0.0f;
  for (int32_t r = 1; r <= 2; ++r) {
    long double imports = 0, transport = 0, exports = 0, vpa = 0;
    for (int32_t s = 1; s <= 2; ++s)
      for (int32_t i = 1; i <= 2; ++i) {
        imports += w(C00046(i, s, r)) * C00023(i, s, r);
        transport += w(C00047(i, s, r)) * C00023(i, s, r);
      }
    for (int32_t i = 1; i <= 2; ++i) {
      C00098(i, r) = -std::fabs(C00098(i, r));  // -(VST + the sum of VXWD), as its formula
      exports -= C00098(i, r);
      vpa += C00040(i, r);
    }
    C00102(r) = f(-transport);  // minus the transport margins, as its formula
    C00065(r) = f(imports + transport + C00003(r));
    C00056(r) = f(C00065(r) - exports);
    C00057 += C00056(r);
    C00041(r) = f(vpa);
  }
  write_records();
  M00009(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_LE(a.EQNZ, kStore);
  const std::vector<int32_t> prices = {43, 47, 51, 52, 65, 70, 71, 72, 73};
  const std::vector<int32_t> quantities = {3, 4, 32};
  for (const auto* vec : {&prices, &quantities}) {
    std::vector<double> res(static_cast<size_t>(nrows) + 1, 0.0), scale(res.size(), 0.0);
    std::vector<int32_t> seen(res.size(), 0);
    for (const Triple& t : entries()) {
      ASSERT_GE(t.row, 1);
      ASSERT_LE(t.row, nrows);
      seen[static_cast<size_t>(t.row)] = 1;
      const int32_t v = colvar.at(static_cast<size_t>(t.col));
      const double x = std::find(vec->begin(), vec->end(), v) != vec->end() ? 1.0 : 0.0;
      res[static_cast<size_t>(t.row)] += t.v * x;
      scale[static_cast<size_t>(t.row)] += std::fabs(t.v * x);
    }
    for (int32_t row = 1; row <= nrows; ++row) {
      EXPECT_TRUE(seen[static_cast<size_t>(row)]) << "row " << row;
      const int32_t e = roweq[static_cast<size_t>(row)];
      if (std::find(checked.begin(), checked.end(), e) == checked.end()) continue;
      EXPECT_LE(std::fabs(res[static_cast<size_t>(row)]), 1e-6 * scale[static_cast<size_t>(row)] + 1e-12)
          << "row " << row << " of equation " << e << (vec == &prices ? " (prices)" : " (quantities)");
    }
  }
  fill_coefficients();
}

}  // namespace
}  // namespace qm::equations
