// Equation group M00008 and its submatrix routines: entries recomputed
// here from the coefficients (quotients and numerators rounded where they
// are held), the division guard, empty sets, and the group's calls
// against the instance's general-submatrix records.
#include "model/equations/M00008.hpp"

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

// Ten sets; subset maps 1 (5 into 3), 2 (4 into 3), 3 (2 into 4), 5 (6
// into 4), 6 (9 into 3), 8 (7 into 6), 9 (8 into 6), 10 (10 into 3).
class M00008Test : public EquationGroupTest {
 protected:
  M00008Test()
      : EquationGroupTest(kSizes, {{3, 4, 5}, {1, 2, 3, 4}, {3, 4}, {1}, {1, 2}, {5}, {1}, {2}, {1}, {2, 4}},
                          60, 200, false) {
    fill_coefficients();
  }

  static void fill(Array<float>& c, std::initializer_list<int32_t> sets, float base) {
    std::vector<Dim> d;
    for (int32_t s : sets) d.push_back(Dim(kSizes[s - 1]));
    c.allocate(Shape(d.data(), static_cast<int>(d.size())));
    for (int64_t k = 0; k < c.size(); ++k) c.data()[k] = base + static_cast<float>(k % 7) * 0.25f + k;
  }
  static void fill_coefficients() {
    fill(C00011, {1}, 2);
    fill(C00028, {2, 1}, 0.5f);
    fill(C00032, {7}, 0.75f);
    fill(C00033, {1}, 1.5f);
    fill(C00036, {3, 1}, 40);
    fill(C00042, {2, 1}, 3);
    fill(C00043, {1}, 20);
    fill(C00055, {1}, 7);
    fill(C00056, {1}, 5);
    fill(C00070, {2, 1}, 0.125f);
    fill(C00071, {2, 1}, 0.375f);
    fill(C00074, {2, 1}, 0.0625f);
    fill(C00075, {6, 5, 1}, 0.25f);
    fill(C00077, {1}, 1.25f);
    C00034 = 0.25f;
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

// GOVERTU: q = VGA / GOVEXP rounded, then (1 - GMSHR) q and GMSHR q.
TEST_F(M00008Test, GovertuShares) {
  C00042(1, 1) = 30.0f;
  C00043(1) = 120.0f;
  C00071(1, 1) = 0.25f;
  auto pm = by_cell(S00242), pim = by_cell(S00243);
  EXPECT_EQ((pm[{1, map(2, map(3, 1))}]), 0.1875f);
  EXPECT_EQ((pim[{1, 1}]), 0.0625f);
  ASSERT_EQ(pm.size(), 4u);
  ASSERT_EQ(pim.size(), 4u);
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 2; ++i) {
      const float q = f(static_cast<long double>(C00042(i, r)) / C00043(r));
      EXPECT_EQ((pm[{r, map(2, map(3, i)) + 5 * (r - 1)}]), f((1.0L - C00071(i, r)) * q));
      EXPECT_EQ((pim[{r, i + 2 * (r - 1)}]), f(static_cast<long double>(C00071(i, r)) * q));
    }
  fill_coefficients();
}

// GOVEXP(r) = 0: the quotient 1 in row r, every row handed over, then the
// report with the routine's name.
TEST_F(M00008Test, GovertuZeroGovexp) {
  C00043(2) = 0.0f;
  auto t = run(S00242, false);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: S00242)"), std::string::npos) << text();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2], (Triple{1.0f - C00071(1, 2), 2, map(2, map(3, 1)) + 5}));
  EXPECT_EQ(t[3], (Triple{1.0f - C00071(2, 2), 2, map(2, map(3, 2)) + 5}));
  err = "";
  t = run(S00243, false);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_EQ(t[2].v, C00071(1, 2));
  fill_coefficients();
}

// KAPSVCES and KAPRENTAL: -VOA / (sum of VOA over set 10).
TEST_F(M00008Test, CapitalServiceShares) {
  C00036(map(10, 1), 1) = 1.0f;
  C00036(map(10, 2), 1) = 3.0f;
  auto qo = by_cell(S00261), ps = by_cell(S00263);
  EXPECT_EQ((qo[{1, map(10, 1)}]), -0.25f);
  EXPECT_EQ((qo[{1, map(10, 2)}]), -0.75f);
  EXPECT_EQ(qo, ps);
  ASSERT_EQ(qo.size(), 4u);
  const float s = f(static_cast<long double>(C00036(map(10, 1), 2)) + C00036(map(10, 2), 2));
  EXPECT_EQ((qo[{2, map(10, 2) + 5}]), f(-static_cast<long double>(C00036(map(10, 2), 2)) / s));
  // CAPGOODS and PRCGOODS: -VOA(m6(c), r) / REGINV(r).
  auto cq = by_cell(S00265), cp = by_cell(S00267);
  ASSERT_EQ(cq.size(), 2u);
  EXPECT_EQ(cq, cp);
  for (int32_t r = 1; r <= 2; ++r)
    EXPECT_EQ((cq[{r, map(6, 1) + 5 * (r - 1)}]), f(-static_cast<long double>(C00036(map(6, 1), r)) / C00055(r)));
  fill_coefficients();
}

// RORGLOBAL and GLOBALINV: rounded numerators, then the quotient.
TEST_F(M00008Test, RorglobalAndGlobalinv) {
  auto qc = run(S00278), kb = run(S00279), gc = run(S00280);
  ASSERT_EQ(qc.size(), 2u);
  ASSERT_EQ(gc.size(), 2u);
  for (int32_t r = 1; r <= 2; ++r) {
    const float nq = f(0.75L * C00055(r)), nk = f(-(0.75L * C00011(r)));
    EXPECT_EQ(qc[r - 1], (Triple{f(static_cast<long double>(nq) / C00056(r)), r, r}));
    EXPECT_EQ(kb[r - 1], (Triple{f(static_cast<long double>(nk) / C00056(r)), r, r}));
    EXPECT_EQ(gc[r - 1], (Triple{-0.75f, r, 1}));
  }
  auto gq = run(S00284), gk = run(S00285), gr = run(S00287), gg = run(S00288);
  ASSERT_EQ(gq.size(), 2u);
  ASSERT_EQ(gr.size(), 2u);
  for (int32_t r = 1; r <= 2; ++r) {
    EXPECT_EQ(gq[r - 1], (Triple{f(static_cast<long double>(f(-(static_cast<long double>(C00055(r)) * 0.25L))) / 12.0L), 1, r}));
    EXPECT_EQ(gk[r - 1], (Triple{f(static_cast<long double>(f(C00011(r) * 0.25L)) / 12.0L), 1, r}));
    EXPECT_EQ(gr[r - 1], (Triple{f(static_cast<long double>(f(-(0.75L * C00056(r)))) / 12.0L), 1, r}));
  }
  EXPECT_EQ(gg, (std::vector<Triple>{{0.75f, 1, 1}}));
  // C00034 = 1: the (1 - C00034) entries vanish and are dropped.
  C00034 = 1.0f;
  EXPECT_TRUE(run(S00278).empty());
  EXPECT_TRUE(run(S00280).empty());
  EXPECT_TRUE(run(S00288).empty());
  // ... and a zero divisor with a zero numerator is still a division by zero.
  C00056(1) = 0.0f;
  auto z = run(S00278, false);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_EQ(z, (std::vector<Triple>{{1.0f, 1, 1}}));
  fill_coefficients();
  err = "";
  C00057 = 0.0f;
  z = run(S00287, false);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_EQ(z, (std::vector<Triple>{{1.0f, 1, 1}, {1.0f, 1, 2}}));
  fill_coefficients();
}

// The one-entry routines: PRIVATEU's inner sum, PCOMPRICE, ENDW_PRICE and
// ENDW_SUPPLY (whose rows of all k for one (j, r) are equal).
TEST_F(M00008Test, OneEntryRoutines) {
  auto up = run(S00250);
  ASSERT_EQ(up.size(), 2u);
  for (int32_t r = 1; r <= 2; ++r) {
    float s = 0.0f;
    for (int32_t i = 1; i <= 2; ++i) s = f(static_cast<long double>(C00028(i, r)) * C00074(i, r) + s);
    EXPECT_EQ(up[r - 1], (Triple{-s, r, r}));
  }
  auto pc = run(S00252);
  ASSERT_EQ(pc.size(), 4u);
  EXPECT_EQ(pc[3], (Triple{C00070(2, 2) - 1.0f, 4, map(2, map(3, 2)) + 5}));
  const int32_t col = map(2, map(5, map(8, 1)));
  EXPECT_EQ(run(S00254), (std::vector<Triple>{{1.0f, 1, col}, {1.0f, 2, col + 5}}));
  auto pmes = run(S00255);
  ASSERT_EQ(pmes.size(), 6u);
  EXPECT_EQ(pmes[4], (Triple{-C00075(map(8, 1), 2, 2), 2, 1 + 1 * (1 + 3)}));
  auto qo = run(S00256), pm = run(S00258), sl = run(S00260);
  ASSERT_EQ(qo.size(), 6u);
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t r = k / 3 + 1;
    EXPECT_EQ(qo[k], (Triple{-1.0f, k + 1, col + 5 * (r - 1)}));
    EXPECT_EQ(pm[k], (Triple{-C00032(1), k + 1, col + 5 * (r - 1)}));
    EXPECT_EQ(sl[k], (Triple{1.0f, k + 1, map(8, 1) + 2 * (r - 1)}));
  }
}

// Empty sets: rows handed over empty, no division, -0 dropped.
TEST_F(M00008Test, EmptySets) {
  set_size(2, 0);
  a.logging = true;
  auto up = run(S00250);
  EXPECT_TRUE(up.empty());
  EXPECT_NE(text().find("(Number of nonzeros is 0"), std::string::npos) << text();
  a.logging = false;
  a.ctx.keep_zeros = true;
  up = run(S00250);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_TRUE(std::signbit(up[0].v));
  a.ctx.keep_zeros = false;
  C00043(1) = 0.0f;
  EXPECT_TRUE(run(S00242).empty());  // no entry, so no division
  EXPECT_TRUE(run(S00252).empty());
  set_size(2, 2);
  set_size(10, 0);
  C00036(map(10, 1), 1) = 0.0f;
  EXPECT_TRUE(run(S00261).empty());
  set_size(10, 2);
  set_size(1, 0);
  C00057 = 0.0f;
  EXPECT_TRUE(run(S00284).empty());
  EXPECT_TRUE(run(S00285).empty());
  EXPECT_TRUE(run(S00287).empty());
  EXPECT_TRUE(run(S00242).empty());
  C00057 = 12.0f;
  EXPECT_EQ(run(S00288), (std::vector<Triple>{{0.75f, 1, 1}}));
  set_size(1, 2);
  fill_coefficients();
}

// The group against the instance's general-submatrix records of M00008
// (31, directly after the 52 of M00007).
class M00008GroupTest : public M00008Test {
 protected:
  static constexpr int32_t kFirst = 52, kCount = 31;
  void write_records(int32_t extra = 0) {
    std::vector<instance::RecordBytes> out;
    instance::general_submatrix_records(out);
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (int32_t k = kFirst; k < kFirst + kCount + extra; ++k)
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

TEST_F(M00008GroupTest, CalculationSwitchOffConsumesTheRecords) {
  ASSERT_EQ(instance::general_submatrices()[kFirst].group, 8);
  ASSERT_EQ(instance::general_submatrices()[kFirst + kCount].group, 9);
  write_records(1);
  a.calc = false;
  a.logging = true;
  M00008(a, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_EQ(text(), "");
  const instance::GeneralSubmatrix& g = instance::general_submatrices()[kFirst + kCount];
  general(a, g.equation, g.variable, placeholder(), err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
}

TEST_F(M00008GroupTest, LoggingEveryEquation) {
  write_records();
  a.logging = true;
  M00008(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  size_t at = 0;
  for (const char* e : {"SAVINGS", "GOVERTU", "PRIVATEU", "PCOMPRICE", "ENDW_PRICE", "ENDW_SUPPLY",
                        "KAPSVCES", "KAPRENTAL", "CAPGOODS", "PRCGOODS", "KBEGINNING", "RORCURRENT",
                        "ROREXPECTED", "RORGLOBAL", "GLOBALINV"}) {
    at = text().find("Equation '" + std::string(e) + "'", at);
    ASSERT_NE(at, std::string::npos) << e << "\n" << text();
  }
  EXPECT_GT(a.EQNZ, 0);
}

// An error in S00242 (call 5) stops the group: the later calls are not
// made and their records stay unread.
TEST_F(M00008GroupTest, ErrorStopsTheGroup) {
  write_records();
  C00043(1) = 0.0f;
  M00008(a, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: S00242)"), std::string::npos) << text();
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: M00008)"), std::string::npos) << text();
  EXPECT_EQ(text().find("S00243"), std::string::npos);
  // The fifth record (GOVERTU, variable 103) is the next one on the file.
  err = "";
  const instance::GeneralSubmatrix& g = instance::general_submatrices()[kFirst + 4];
  ASSERT_EQ(g.equation, 36);
  general(a, g.equation, g.variable, placeholder(), err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  fill_coefficients();
}

// The whole group over offset tables of its own, with coefficients that
// satisfy the data identities (GOVEXP = sum of VGA, CONSHR and REVSHR
// shares summing to 1, REGINV = VOA of the capital goods, NETINV = REGINV
// - VDEP, GLOBINV = sum of NETINV): a uniform change of every price and
// value (P) and a uniform growth of every quantity and value (Q) leave
// every row at zero, to single precision.
TEST_F(M00008GroupTest, HomogeneityOfEveryRow) {
  struct Shape1 {
    int32_t no;
    std::vector<int32_t> sets;
  };
  const std::vector<Shape1> vars = {
      {1, {3, 1}},  {2, {7, 5, 1}}, {17, {1}},  {18, {1}},  {19, {1}},  {29, {1}},     {30, {1}},
      {31, {}},     {33, {1}},      {37, {3, 1}}, {43, {2, 1}}, {51, {3, 1}}, {52, {2, 1}}, {61, {7, 5, 1}},
      {66, {1}},    {67, {1}},      {68, {1}},  {69, {}},   {70, {1}},  {71, {1}},     {103, {1}},
      {104, {1}},   {105, {1}},     {106, {1}}, {114, {6, 1}}, {115, {1}}, {116, {1}}, {117, {1}}};
  const std::vector<Shape1> eqs = {{35, {1}}, {36, {1}}, {42, {1}}, {44, {2, 1}}, {47, {7, 1}},
                                   {48, {7, 5, 1}}, {49, {1}}, {50, {1}}, {51, {1}}, {52, {1}},
                                   {53, {1}}, {54, {1}}, {55, {1}}, {56, {1}}, {57, {}}};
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
  int32_t nrows = 0;
  for (const Shape1& e : eqs) {
    rowoff[static_cast<size_t>(e.no - 1)] = nrows;
    nrows += count(e.sets);
  }
  C00057 = 0.0f;
  for (int32_t r = 1; r <= 2; ++r) {
    C00043(r) = C00042(1, r) + C00042(2, r);
    C00074(1, r) = 0.25f;
    C00074(2, r) = 0.75f;
    for (int32_t x = 1; x <= 2; ++x) {
      C00075(x, 1, r) = 0.5f;
      C00075(x, 2, r) = 0.25f;
      C00075(x, 3, r) = 0.25f;
    }
    C00055(r) = C00036(map(6, 1), r);
    C00011(r) = 0.25f * C00055(r);
    C00056(r) = C00055(r) - C00011(r);
    C00057 += C00056(r);
  }
  write_records();
  M00008(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_LE(a.EQNZ, kStore);
  const std::vector<int32_t> prices = {37, 43, 51, 52, 61, 66, 70, 71, 103, 104};
  const std::vector<int32_t> quantities = {1, 2, 17, 18, 19, 29, 30, 31, 33, 103, 104, 106};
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
      EXPECT_LE(std::fabs(res[static_cast<size_t>(row)]), 1e-6 * scale[static_cast<size_t>(row)] + 1e-12)
          << "row " << row << (vec == &prices ? " (prices)" : " (quantities)");
    }
  }
  fill_coefficients();
}

}  // namespace
}  // namespace qm::equations
