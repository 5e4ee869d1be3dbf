// Equation group M00006 and its submatrix routines: entries recomputed
// here from the coefficients, the summing and the division guard, and the
// group's calls against the instance's general-submatrix records (the
// records of group 6 are the first 26 of BEQS).
#include "model/equations/M00006.hpp"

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

inline Wide w(float x) { return static_cast<Wide>(x); }

// Ten sets; subset maps 1 (5 into 3), 2 (4 into 3), 3 (2 into 4), 5 (6
// into 4), 8 (7 into 6), 9 (8 into 6); the others map onto element 1.
// Set 3 holds set 4 (positions 1 to 5) and set 5 (positions 5 to 7, so
// that map1 and map2 meet at 5); set 4 holds set 2 (1 to 3) and set 6
// (4, 5); set 6 holds set 8 (1) and set 7 (2).
class M00006Test : public EquationGroupTest {
 protected:
  M00006Test()
      : EquationGroupTest(kSizes,
                          {{5, 6, 7}, {1, 2, 3, 4, 5}, {1, 2, 3}, {1}, {4, 5}, {1}, {1}, {2}, {1}, {1}}, 40,
                          400) {
    fill_coefficients();
  }

  // Coefficients distinct by element so that a wrong index shows.
  static void fill(Array<float>& c, std::initializer_list<int32_t> sets, float base) {
    std::vector<Dim> d;
    for (int32_t s : sets) d.push_back(Dim(kSizes[s - 1]));
    c.allocate(Shape(d.data(), static_cast<int>(d.size())));
    for (int64_t k = 0; k < c.size(); ++k) c.data()[k] = base / 8.0f + static_cast<float>(k % 7) * 0.25f + k;
  }
  static void fill_coefficients() {
    fill(C00003, {1}, 1);
    fill(C00004, {2, 5, 1}, 2);
    fill(C00005, {2, 5, 1}, 3);
    fill(C00006, {2, 1}, 4);
    fill(C00007, {2, 1}, 5);
    fill(C00011, {1}, 6);
    fill(C00012, {2, 1, 1}, 7);
    fill(C00013, {2, 1}, 8);
    fill(C00014, {6, 5, 1}, 9);
    fill(C00015, {2, 5, 1}, 10);
    fill(C00016, {2, 5, 1}, 11);
    fill(C00017, {2, 1}, 12);
    fill(C00018, {2, 1}, 13);
    fill(C00021, {2, 1, 1}, 14);
    fill(C00022, {2, 1, 1}, 15);
    fill(C00023, {2, 1, 1}, 16);
    fill(C00029, {2}, 17);
    fill(C00031, {5}, 18);
    fill(C00035, {4, 5, 1}, 19);
    fill(C00036, {3, 1}, 20);
    fill(C00037, {2, 1}, 21);
    fill(C00039, {3, 1}, 22);
    fill(C00041, {1}, 23);
    fill(C00042, {2, 1}, 24);
    fill(C00043, {1}, 25);
    fill(C00044, {1}, 26);
    fill(C00046, {2, 1, 1}, 27);
    fill(C00047, {2, 1, 1}, 28);
    fill(C00049, {2, 5, 1}, 29);
    fill(C00050, {2, 1}, 30);
    fill(C00051, {2, 1}, 31);
    fill(C00052, {2, 5, 1}, 32);
    fill(C00053, {2, 1}, 33);
    fill(C00054, {2, 1}, 34);
    fill(C00069, {6, 5, 1}, 35);
    fill(C00071, {2, 1}, 36);
    fill(C00082, {2, 1}, 37);
    fill(C00083, {2, 2, 1}, 38);
    fill(C00084, {6, 5, 1}, 39);
    fill(C00085, {2, 5, 1}, 40);
    fill(C00090, {8, 1}, 41);
    fill(C00094, {2, 1}, 42);
    fill(C00097, {2, 1}, 43);
    fill(C00100, {1}, 44);
    fill(C00106, {2, 1}, 45);
    fill(C00107, {2, 1}, 46);
    fill(C00110, {2, 1}, 47);
    fill(C00111, {2, 1}, 48);
    fill(C00114, {5, 1}, 49);
    fill(C00115, {6, 5, 1}, 50);
    fill(C00116, {6, 5, 1}, 51);
    fill(C00117, {5, 1}, 52);
    fill(C00118, {5, 1}, 53);
    fill(C00119, {2, 1}, 54);
    fill(C00120, {1}, 55);
    fill(C00126, {2, 1}, 56);
    fill(C00127, {2, 1}, 57);
    fill(C00128, {1}, 58);
    fill(C00135, {1}, 59);
    fill(C00136, {2, 1}, 60);
    fill(C00137, {1}, 61);
  }

  std::vector<Triple> run(void (*f)(EquationArgs&, Chr)) {
    a.EQNZ = 0;
    f(a, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    return entries();
  }
  std::map<std::pair<int32_t, int32_t>, float> by_cell(void (*f)(EquationArgs&, Chr)) {
    std::map<std::pair<int32_t, int32_t>, float> m;
    for (const Triple& t : run(f)) {
      EXPECT_EQ(m.count({t.row, t.col}), 0u) << t;
      m[{t.row, t.col}] = t.v;
    }
    return m;
  }

  // The instance's records of group 6 (and group 7's first after them).
  void write_records() {
    std::vector<instance::RecordBytes> out;
    instance::general_submatrix_records(out);
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (int32_t k = 0; k <= 26; ++k)
      for (int32_t p = 0; p < 2; ++p) {
        std::vector<char> b = out[static_cast<size_t>(1 + 2 * k + p)].bytes();
        ASSERT_EQ(records::write(aux, b.data(), static_cast<int64_t>(b.size())), 0);
      }
    ErrText e;
    KQREW(aux, e);
    a.aux_unit = aux;
  }

  static constexpr int32_t kSizes[10] = {2, 3, 7, 5, 3, 2, 1, 1, 1, 1};
  int32_t aux = 0, files = 0;
};

// MKTCLTRD over SSZ(2) = 3, SSZ(1) = 2: six rows after the row offset,
// (i = 2, r = 2) the fifth; tradslack the exact negation of qo; a zero VOM
// drops both, or keeps both under keep-zeros.
TEST_F(M00006Test, MktcltrdRowsAndZeroVom) {
  rowoff[0] = 1;
  coloff[1 - 1] = 100;
  coloff[118 - 1] = 200;
  auto qo = run(S00117);
  auto slack = run(S00121);
  ASSERT_EQ(qo.size(), 6u);
  ASSERT_EQ(slack.size(), 6u);
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t i = k % 3 + 1, r = k / 3 + 1;
    EXPECT_EQ(qo[k], (Triple{C00039(map(2, map(3, i)), r), 2 + k, 100 + map(2, map(3, i)) + 7 * (r - 1)}));
    EXPECT_EQ(slack[k], (Triple{-qo[k].v, 2 + k, 200 + i + 3 * (r - 1)}));
  }
  EXPECT_EQ(qo[4].row, 1 + 5);
  C00039(map(2, map(3, 2)), 2) = 0.0f;
  EXPECT_EQ(run(S00117).size(), 5u);
  EXPECT_EQ(run(S00121).size(), 5u);
  a.ctx.keep_zeros = true;
  auto kept = run(S00121);
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[4].v, 0.0f);
  EXPECT_TRUE(std::signbit(kept[4].v));
  fill_coefficients();
}

// pp of MKTCLIMP: the own-price column sums both terms; a zero first term
// dropped lets the second append its own entry, last in the row.
TEST_F(M00006Test, PpSumsTheOwnColumn) {
  auto pp = by_cell(S00125);
  ASSERT_EQ(pp.size(), 18u);  // 6 rows x 3 k
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 3; ++i) {
      const int32_t row = i + 3 * (r - 1);
      const float t1 = to_real(-(w(C00083(i, i, r)) * w(C00053(i, r))));
      const float t2 = to_real(-(w(C00029(i)) * w(C00053(i, r))));
      EXPECT_EQ((pp[{row, i + 3 * (r - 1)}]), to_real(w(t1) + w(t2)));
      const int32_t k = i % 3 + 1;
      EXPECT_EQ((pp[{row, k + 3 * (r - 1)}]), to_real(-(w(C00083(i, k, r)) * w(C00053(i, r)))));
    }
  C00083(2, 2, 1) = 0.0f;
  auto t = run(S00125);
  ASSERT_EQ(t.size(), 18u);
  // Row 2 (i = 2, r = 1): entries k = 1, 3, then the own column from term 2.
  EXPECT_EQ(t[5], (Triple{to_real(-(w(C00029(2)) * w(C00053(2, 1)))), 2, 2}));
  EXPECT_EQ(t[3].col, 1);
  EXPECT_EQ(t[4].col, 3);
  fill_coefficients();
}

// pm of MKTCLIMP: term 1 at the row's own commodity, then for every k
// (1 - GMSHR(k, r)) * q(k), q(k) the rounded quotient of the rounded
// numerator -(VGA(k, r) * SHRIGM(i, r)) by GOVEXP(r).
TEST_F(M00006Test, PmGuardedQuotient) {
  auto pm = by_cell(S00126);
  for (int32_t i = 1; i <= 3; ++i) {
    const int32_t r = 2, row = i + 3;
    std::map<int32_t, float> want;
    const Wide t1 = (1.0L - w(C00029(i))) * w(C00054(i, r)) * (1.0L - w(C00071(i, r))) + w(C00106(i, r));
    want[map(2, map(3, i))] = to_real(t1);
    for (int32_t k = 1; k <= 3; ++k) {
      const float num = to_real(-(w(C00042(k, r)) * w(C00054(i, r))));
      const float q = num / C00043(r);
      const float v = to_real((1.0L - w(C00071(k, r))) * w(q));
      const int32_t c = map(2, map(3, k));
      want[c] = want.count(c) ? to_real(w(want[c]) + w(v)) : v;
    }
    for (const auto& [c, v] : want) EXPECT_EQ((pm[{row, c + 7}]), v) << i << " " << c;
  }
}

// GOVEXP(r) = 0: S00126 builds all its rows with quotient 1.0, reports the
// division by zero and the group stops: S00127 and later are not computed.
TEST_F(M00006Test, DivisionByZeroStopsTheGroup) {
  write_records();
  C00043(1) = 0.0f;
  coloff[51 - 1] = 1000;
  coloff[52 - 1] = 1100;
  coloff[77 - 1] = 1200;
  rowoff[2 - 1] = 50;
  a.EQNZ = 0;
  M00006(a, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  const std::string t = text();
  EXPECT_NE(t.find(" %% Division by zero (when this is not allowed)."), std::string::npos) << t;
  EXPECT_NE(t.find("   (This occurred while doing a submatrix.)"), std::string::npos);
  const size_t s = t.find("(ERROR RETURN FROM ROUTINE: S00126)");
  ASSERT_NE(s, std::string::npos);
  EXPECT_NE(t.find("(ERROR RETURN FROM ROUTINE: M00006)", s), std::string::npos);
  int32_t onpm = 0;
  for (const Triple& e : entries()) {
    EXPECT_LT(e.col, 1100) << e;  // nothing of pim or ao
    if (e.col > 1000 && e.row > 50 && e.row <= 53) {
      ++onpm;
      const int32_t i = e.row - 50, k = e.col - 1000;
      if (k != map(2, map(3, i))) {
        EXPECT_EQ(e.v, to_real(1.0L - w(C00071(k, 1))));
      }
    }
  }
  EXPECT_EQ(onpm, 9);
  fill_coefficients();
}

// Calculation switch off: no heading, no entry, yet all 26 records are
// read, so group 7 finds its own record next.
TEST_F(M00006Test, CalculationSwitchOffConsumesTheRecords) {
  write_records();
  a.calc = false;
  a.logging = true;
  a.EQNZ = 0;
  M00006(a, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_EQ(text(), "");
  const instance::GeneralSubmatrix& g = instance::general_submatrices()[26];
  ASSERT_EQ(g.group, 7);
  general(a, g.equation, g.variable, placeholder(), err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
}

// Logging in reduced mode: the heading, the submatrix line and the count
// line, in that order.
TEST_F(M00006Test, LoggingInReducedMode) {
  write_records();
  a.logging = true;
  a.ctx.reduced = true;
  needed[20 - 1] = 'n';  // a general submatrix not needed prints nothing
  M00006(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::string t = text();
  const size_t e = t.find(" Equation 'MKTCLTRD'");
  ASSERT_NE(e, std::string::npos) << t;
  const size_t s = t.find("    Submatrix for variable 'qo'", e);
  ASSERT_NE(s, std::string::npos);
  EXPECT_NE(t.find("    (Number of nonzeros is 6, all on the LHS.)", s), std::string::npos) << t;
  EXPECT_NE(t.find(" Equation 'REGIONALINCOME'"), std::string::npos);
  EXPECT_EQ(t.find("Submatrix for variable 'v020'"), std::string::npos);
  EXPECT_NE(t.find("Submatrix for variable 'v106'"), std::string::npos);
}

// Reduced mode, pop of MKTCLIMP: a column lettered "x" never enters the
// buffer, one lettered "s" adds w x XSHOCK to CUMCOL; the shock count
// rises, the LHS count does not.
TEST_F(M00006Test, ReducedModeLetters) {
  a.ctx.reduced = true;
  a.logging = true;
  rowoff[2 - 1] = 10;
  coloff[33 - 1] = 20;
  step.shenv(21, 0) = 'x';
  step.shenv(22, 0) = 's';
  step.xshock(22) = 2.0f;
  EXPECT_TRUE(run(S00124).empty());
  EXPECT_EQ(a.EQNZ, 0);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(step.cumcol(10 + i, 0), 0.0f);
    const float v = to_real(-((1.0L - w(C00082(i, 2))) * w(C00053(i, 2))));
    EXPECT_EQ(step.cumcol(10 + 3 + i, 0), v * 2.0f);
  }
  EXPECT_NE(text().find("(Number of nonzeros is 3, all corresponding to shocks.)"), std::string::npos) << text();
}

// REGIONALINCOME, ps: at the endowments the two terms cancel to exactly
// 0.0, dropped unless zeros are kept; elsewhere VOA.
TEST_F(M00006Test, PsOfEndowmentsSumsToZero) {
  auto ps = run(S00165);
  ASSERT_EQ(ps.size(), 2u * 5u);
  for (const Triple& t : ps) {
    EXPECT_NE(t.col % 7, 4);
    EXPECT_NE(t.col % 7, 5);
    EXPECT_EQ(t.v, C00036((t.col - 1) % 7 + 1, t.row));
  }
  a.ctx.keep_zeros = true;
  ps = run(S00165);
  ASSERT_EQ(ps.size(), 14u);
  EXPECT_EQ(ps[0], (Triple{0.0f, 1, 4}));
  EXPECT_EQ(ps[1], (Triple{0.0f, 1, 5}));
  EXPECT_FALSE(std::signbit(ps[0].v));
}

// The whole group over offset tables of its own, with coefficients that
// satisfy the data base's identities: the homogeneity vectors give every
// checked row zero to single precision, and the afe second terms of the
// endowment balances negate the pfe ones.
TEST_F(M00006Test, HomogeneityOfTheBalances) {
  struct Shape1 {
    int32_t no;
    std::vector<int32_t> sets;
  };
  const std::vector<Shape1> vars = {
      {1, {3, 1}},  {2, {7, 5, 1}}, {3, {2, 1, 1}}, {4, {2, 1}},     {5, {2, 1}},    {19, {1}},     {20, {2, 1}},
      {29, {1}},    {33, {1}},      {37, {3, 1}},   {39, {6, 5, 1}}, {43, {2, 1}},   {51, {3, 1}},  {52, {2, 1}},
      {61, {7, 5, 1}}, {65, {}},    {70, {}},       {71, {1}},       {77, {5, 1}},   {78, {6, 5, 1}}, {79, {2, 5, 1}},
      {80, {5, 1}}, {81, {2, 1, 1}}, {90, {2, 1, 1}}, {91, {2, 1, 1}}, {92, {2, 1}}, {93, {2, 1}},  {103, {1}},
      {104, {1}},   {106, {1}},     {113, {1}},     {114, {6, 1}},   {118, {2, 1}}};
  const std::vector<Shape1> eqs = {{1, {2, 1}}, {2, {2, 1}}, {3, {2, 1}}, {4, {8, 1}},
                                   {5, {7, 5, 1}}, {6, {1}}, {7, {1}}};
  auto count = [](const std::vector<int32_t>& sets) {
    int32_t n = 1;
    for (int32_t s : sets) n *= kSizes[s - 1];
    return n;
  };
  std::vector<int32_t> colvar(1, 0);
  for (const Shape1& v : vars) {
    coloff[static_cast<size_t>(v.no - 1)] = static_cast<int32_t>(colvar.size()) - 1;
    colvar.insert(colvar.end(), static_cast<size_t>(count(v.sets)), v.no);
  }
  std::vector<int32_t> roweq(1, 0);
  for (const Shape1& e : eqs) {
    rowoff[static_cast<size_t>(e.no - 1)] = static_cast<int32_t>(roweq.size()) - 1;
    roweq.insert(roweq.end(), static_cast<size_t>(count(e.sets)), e.no);
  }
  // The identities: VOM = sum of sales; D_VFA and D_EVFA 1 on every flow;
  // the firm, private and government shares of a good sum to 1; SVA sums
  // to 1 over the endowments; VOM of an endowment the sum of its uses;
  // INCOME = PRIVEXP + GOVEXP + SAVE; C00120 = GOVEXP = the sum of C00119.
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 3; ++i) {
      float sum = C00013(i, r) + C00037(i, r);
      for (int32_t s = 1; s <= 2; ++s) sum += C00012(i, r, s);
      C00039(map(2, map(3, i)), r) = sum;
      for (Array<float>* fm : {&C00052, &C00049}) {
        for (int32_t j = 1; j <= 3; ++j) {
          C00085(i, j, r) = 1.0f;
          (*fm)(i, j, r) = 0.125f * static_cast<float>(j);
        }
      }
      C00053(i, r) = 0.125f;
      C00054(i, r) = 0.125f;
      C00050(i, r) = 0.25f;
      C00051(i, r) = 0.0f;
    }
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t k = 1; k <= 3; ++k)
      for (int32_t m = 1; m <= 2; ++m) {
        C00084(m, k, r) = 1.0f;
        C00069(m, k, r) = m == 1 ? 0.25f : 0.75f;
      }
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t m = 1; m <= 2; ++m) {
      float sum = 0.0f;
      for (int32_t k = 1; k <= 3; ++k) sum += C00014(m, k, r);
      C00039(map(2, map(5, m)), r) = sum;
    }
  for (int32_t r = 1; r <= 2; ++r) {
    float g = 0.0f;
    for (int32_t i = 1; i <= 3; ++i) g += C00119(i, r);
    C00043(r) = g;
    C00120(r) = g;
    C00044(r) = C00041(r) + C00043(r) + C00003(r);
  }
  write_records();
  a.EQNZ = 0;
  M00006(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_LE(a.EQNZ, kStore);
  const int32_t nrows = static_cast<int32_t>(roweq.size()) - 1;
  // Q: the quantities and the values each balance relates.
  const std::vector<int32_t> quantities = {1, 2, 3, 4, 5, 19, 20, 33, 103, 104, 106};
  // P: prices and values.
  const std::vector<int32_t> prices = {39, 51, 52, 70, 103, 104};
  struct Check {
    const std::vector<int32_t>* vec;
    std::vector<int32_t> equations;
  };
  const std::vector<Check> checks = {{&quantities, {1, 2, 3, 4, 5, 6}}, {&prices, {4, 5, 6}}};
  for (const Check& c : checks) {
    std::vector<double> res(static_cast<size_t>(nrows) + 1, 0.0), scale(res.size(), 0.0);
    for (const Triple& t : entries()) {
      ASSERT_GE(t.row, 1);
      ASSERT_LE(t.row, nrows);
      const int32_t v = colvar.at(static_cast<size_t>(t.col));
      const double x = std::find(c.vec->begin(), c.vec->end(), v) != c.vec->end() ? 1.0 : 0.0;
      res[static_cast<size_t>(t.row)] += t.v * x;
      scale[static_cast<size_t>(t.row)] += std::fabs(t.v * x);
    }
    for (int32_t row = 1; row <= nrows; ++row) {
      const int32_t eq = roweq[static_cast<size_t>(row)];
      if (std::find(c.equations.begin(), c.equations.end(), eq) == c.equations.end()) continue;
      EXPECT_GT(scale[static_cast<size_t>(row)], 0.0) << "row " << row;
      EXPECT_LE(std::fabs(res[static_cast<size_t>(row)]), 1e-6 * scale[static_cast<size_t>(row)] + 1e-12)
          << "row " << row << " of equation " << eq << (c.vec == &prices ? " (prices)" : " (quantities)");
    }
  }
  // afe(m, k, r) = -pfe(m, k, r) where m is not the row's endowment.
  std::map<std::pair<int32_t, int32_t>, float> pfe, afe;
  for (const Triple& t : entries()) {
    const int32_t v = colvar.at(static_cast<size_t>(t.col));
    const int32_t eq = roweq[static_cast<size_t>(t.row)];
    if (eq != 4 && eq != 5) continue;
    if (v == 39) pfe[{t.row, t.col - coloff[39 - 1]}] = t.v;
    if (v == 78) afe[{t.row, t.col - coloff[78 - 1]}] = t.v;
  }
  int32_t negated = 0;
  for (const auto& [key, v] : pfe) {
    const int32_t row = key.first, m = (key.second - 1) % 2 + 1;
    const int32_t own = roweq[static_cast<size_t>(row)] == 4 ? 1 : 2;  // map9(1) = 1, map8(1) = 2
    if (m == own) continue;
    ASSERT_EQ(afe.count(key), 1u);
    EXPECT_EQ(afe[key], -v);
    ++negated;
  }
  EXPECT_EQ(negated, 2 * 3 + 3 * 2 * 1);  // MKTCLENDWM 2 rows x 3 k, MKTCLENDWS 6 rows x 1
  fill_coefficients();
}

}  // namespace
}  // namespace qm::equations
