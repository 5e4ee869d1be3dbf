// Equation group M00007 and its submatrix routines: entries recomputed
// here from the coefficients, the template's tests (needed flag, zero
// test, closure letter), and the group's calls against the instance's
// general-submatrix records.
#include "model/equations/M00007.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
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

// Ten sets; subset maps 1 (5 into 3), 2 (4 into 3), 3 (2 into 4), 5 (6
// into 4), 8 (7 into 6), 9 (8 into 6); the others map onto element 1.
// Set 4 is the union of the images of sets 2 and 6, set 6 that of sets 7
// and 8, as the model's sets are.
class M00007Test : public EquationGroupTest {
 protected:
  M00007Test()
      : EquationGroupTest(kSizes, {{3, 4, 5}, {1, 2, 3, 4}, {3, 4}, {1}, {1, 2}, {1}, {1}, {2}, {1}, {1}},
                          40, 200) {
    fill_coefficients();
  }
  // The floating-point exception flags are the process's own: a test that
  // leaves one raised (a NaN coefficient) would have the next submatrix
  // blame an arithmetic problem on the code before it.
  void SetUp() override {
    EquationGroupTest::SetUp();
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    EquationGroupTest::TearDown();
  }

  // Coefficients of small integers and simple fractions, distinct by
  // element so that a wrong index shows.
  static void fill(Array<float>& c, std::initializer_list<int32_t> sets, float base) {
    std::vector<Dim> d;
    for (int32_t s : sets) d.push_back(Dim(kSizes[s - 1]));
    c.allocate(Shape(d.data(), static_cast<int>(d.size())));
    for (int64_t k = 0; k < c.size(); ++k) c.data()[k] = base + static_cast<float>(k % 7) * 0.25f + k;
  }
  static void fill_coefficients() {
    fill(C00003, {1}, 3);
    fill(C00030, {2}, 1.5f);
    fill(C00035, {4, 5, 1}, 10);
    fill(C00036, {3, 1}, 40);
    fill(C00041, {1}, 4);
    fill(C00043, {1}, 5);
    fill(C00044, {1}, 6);
    fill(C00046, {2, 1, 1}, 0.5f);
    fill(C00047, {2, 1, 1}, 0.25f);
    fill(C00072, {2, 5, 1}, 0.125f);
    fill(C00073, {2, 1, 1}, 0.75f);
    fill(C00076, {1}, 0.5f);
    fill(C00086, {2, 1, 1}, 8);
    fill(C00095, {2, 1}, 2);
    fill(C00101, {2, 1}, 3);
    fill(C00105, {5, 1}, 9);
    C00057 = 12.0f;
  }

  // Runs one routine from an empty store: its entries.
  std::vector<Triple> run(void (*f)(EquationArgs&, Chr)) {
    a.EQNZ = 0;
    f(a, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    return entries();
  }
  // value by (row, column) of one routine's entries.
  std::map<std::pair<int32_t, int32_t>, float> by_cell(void (*f)(EquationArgs&, Chr)) {
    std::map<std::pair<int32_t, int32_t>, float> m;
    for (const Triple& t : run(f)) m[{t.row, t.col}] = t.v;
    return m;
  }
  // value by row (routines with one entry per row).
  std::map<int32_t, float> by_row(void (*f)(EquationArgs&, Chr)) {
    std::map<int32_t, float> m;
    for (const Triple& t : run(f)) {
      EXPECT_EQ(m.count(t.row), 0u);
      m[t.row] = t.v;
    }
    return m;
  }

  static constexpr int32_t kSizes[10] = {2, 2, 5, 4, 3, 2, 1, 1, 1, 1};
};

TEST_F(M00007Test, KendNegativeZeroDroppedUnlessKept) {
  C00076(1) = 1.0f;
  C00076(2) = 0.25f;
  rowoff[8 - 1] = 100;
  coloff[29 - 1] = 500;
  auto t = run(S00187);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], (Triple{-0.75f, 102, 502}));
  a.ctx.keep_zeros = true;
  t = run(S00187);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].v, 0.0f);
  EXPECT_TRUE(std::signbit(t[0].v));
  EXPECT_EQ(t[0].row, 101);
  fill_coefficients();
}

// The SSZ(5) rows of one (i, r) put their -1 into one pm column; pfe's
// +1 goes through map 9.
TEST_F(M00007Test, MpfactpriceColumns) {
  auto pm = run(S00200);
  ASSERT_EQ(pm.size(), 6u);  // 1 x 3 x 2 rows
  for (const Triple& t : pm) {
    EXPECT_EQ(t.v, -1.0f);
    const int32_t r = (t.row - 1) / 3 + 1;
    EXPECT_EQ(t.col, map(2, map(5, map(9, 1))) + 5 * (r - 1));
  }
  EXPECT_EQ(pm[0].col, pm[2].col);
  EXPECT_NE(pm[0].col, pm[3].col);
  auto pfe = run(S00199);
  ASSERT_EQ(pfe.size(), 6u);
  for (int32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(pfe[k].v, 1.0f);
    EXPECT_EQ(pfe[k].row, k + 1);
    EXPECT_EQ(pfe[k].col, map(9, 1) + 2 * k);
  }
}

// The identities between the entries of one row.
TEST_F(M00007Test, RowIdentities) {
  // IMPORTDEMAND: one entry per row (i, s, r).
  auto pm = by_row(S00216), pim = by_row(S00217), pt = by_row(S00218), atr = by_row(S00219);
  auto txs = by_row(S00220), tms = by_row(S00221), tm = by_row(S00222), tx = by_row(S00223);
  ASSERT_EQ(pm.size(), 8u);
  for (int32_t row = 1; row <= 8; ++row) {
    EXPECT_EQ(tms[row], tm[row]);
    EXPECT_EQ(pim[row], -tms[row]);
    EXPECT_EQ(atr[row], -pt[row]);
    EXPECT_EQ(txs[row], -pm[row]);
    EXPECT_EQ(tx[row], -pm[row]);
    const int32_t i = (row - 1) % 2 + 1, s = ((row - 1) / 2) % 2 + 1, r = (row - 1) / 4 + 1;
    const float v = static_cast<float>(static_cast<long double>(C00030(i)) * C00086(i, s, r));
    EXPECT_EQ(tms[row], v);
    EXPECT_EQ(pm[row], static_cast<float>(static_cast<long double>(C00030(i)) * C00086(i, s, r) *
                                          C00046(i, s, r)));
  }
  for (const Triple& t : run(S00218)) EXPECT_EQ(t.col, 1);
  // DPRICEIMP: rows (i, r), one entry for each s.
  auto dtxs = run(S00210), dtx = run(S00213), dpm = run(S00206);
  ASSERT_EQ(dtxs.size(), 8u);
  ASSERT_EQ(dtx.size(), 8u);
  ASSERT_EQ(dpm.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(dtxs[k].row, dtx[k].row);
    EXPECT_EQ(dtxs[k].v, dtx[k].v);
    EXPECT_EQ(dpm[k].v, -dtx[k].v);
  }
  // ZEROPROFITS: rows (j, r).
  auto ps = by_row(S00224), ao = by_row(S00228), slack = by_row(S00232);
  ASSERT_EQ(ps.size(), 6u);
  for (int32_t row = 1; row <= 6; ++row) {
    const int32_t j = (row - 1) % 3 + 1, r = (row - 1) / 3 + 1;
    EXPECT_EQ(ps[row], C00036(map(1, j), r));
    EXPECT_EQ(ao[row], ps[row]);
    EXPECT_EQ(slack[row], -ps[row]);
  }
  C00072(2, 1, 1) = 1.0f;
  auto zpm = run(S00226);
  EXPECT_EQ(zpm.size(), 11u);  // 6 rows x 2 k, one -0 dropped
  a.ctx.keep_zeros = true;
  zpm = run(S00226);
  ASSERT_EQ(zpm.size(), 12u);
  EXPECT_EQ(zpm[1].v, 0.0f);
  EXPECT_TRUE(std::signbit(zpm[1].v));
  EXPECT_EQ(zpm[1].col, map(2, map(3, 2)));
  fill_coefficients();
  // UTILITY: -((-GOVEXP) + (-SAVE)).
  auto pop = by_row(S00234);
  for (int32_t r = 1; r <= 2; ++r) EXPECT_EQ(pop[r], C00043(r) + C00003(r));
}

// The template: needed flag "n", calculation switch 0 and a closure letter
// "x" in reduced mode drop entries; a row with nothing kept still counts.
TEST_F(M00007Test, TemplateSwitches) {
  needed[51 - 1] = 'n';
  EXPECT_TRUE(run(S00203).empty());
  needed[51 - 1] = 'y';
  a.calc = false;
  EXPECT_TRUE(run(S00203).empty());
  a.calc = true;
  a.ctx.reduced = true;
  coloff[51 - 1] = 10;
  step.shenv(10 + map(2, map(3, 1)), 0) = 'x';  // pm of i = 1, r = 1
  auto t = run(S00203);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].row, 2);
  EXPECT_EQ(t[0].col, 10 + map(2, map(3, 2)));
}

// A routine that divides (as later groups do): a zero divisor in the
// first row gives the quotient 1.0, every row is still stored, then
// "E-Division by zero" with the trace-back line.
void S09999(EquationArgs& a, Chr err) {
  Submatrix m(a, "S09999", "kb", 29, "KEND", 8);
  if (!m.begin(err)) return;
  for (int32_t r = 1; r <= a.sets.size(1); ++r) {
    m.next_row();
    m.put(to_real(guarded_div(3.0L, C00076(r), m.flag())), r);
    if (!m.end_row(err)) return;
  }
  m.finish(err);
}

TEST_F(M00007Test, DivisionGuard) {
  C00076(1) = std::nanf("");
  C00076(2) = 0.5f;
  a.EQNZ = 0;
  S09999(a, err);
  EXPECT_EQ(err.trimmed(), "E-Division by zero");
  EXPECT_EQ(entries(), (std::vector<Triple>{{1.0f, 1, 1}, {6.0f, 2, 2}}));
  EXPECT_NE(text().find("Division by zero (when this is not allowed)."), std::string::npos);
  EXPECT_NE(text().find("(This occurred while doing a submatrix.)"), std::string::npos);
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: S09999)"), std::string::npos) << text();
  fill_coefficients();
}

// An arithmetic problem left by earlier code is blamed on the code before
// the submatrix, also when the variable is not needed.
TEST_F(M00007Test, ArithmeticProblemBeforeTheSubmatrix) {
  needed[29 - 1] = 'n';
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  a.EQNZ = 0;
  S00187(a, err);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem", 0), 0u) << err.trimmed();
  EXPECT_NE(text().find(R"(before calculating submatrix for variable "kb")"), std::string::npos) << text();
  EXPECT_NE(text().find(R"(in equation "KEND")"), std::string::npos);
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: S00187)"), std::string::npos);
  EXPECT_EQ(a.EQNZ, 0);
}

// Logging in reduced mode: the submatrix line and the count line of a
// submatrix whose entries all fall on shocked columns.
TEST_F(M00007Test, LoggingCountsOfShockedEntries) {
  a.ctx.reduced = true;
  a.logging = true;
  for (int32_t c = 1; c <= 2; ++c) step.shenv(c, 0) = 's';
  a.EQNZ = 0;
  S00234(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_NE(text().find("    Submatrix for variable 'pop'"), std::string::npos) << text();
  EXPECT_NE(text().find("(Number of nonzeros is 2, all corresponding to shocks.)"), std::string::npos)
      << text();
}

// The group against the instance's general-submatrix records of M00007
// (and the first of M00008 after them).
class M00007GroupTest : public M00007Test {
 protected:
  void write_records(bool bad_first_marker) {
    std::vector<instance::RecordBytes> out;
    instance::general_submatrix_records(out);
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (int32_t k = 26; k <= 52; ++k)
      for (int32_t p = 0; p < 2; ++p) {
        std::vector<char> b = out[static_cast<size_t>(1 + 2 * k + p)].bytes();
        if (bad_first_marker && k == 26 && p == 0) b[4] = b[5] = 'x';
        ASSERT_EQ(records::write(aux, b.data(), static_cast<int64_t>(b.size())), 0);
      }
    ErrText e;
    KQREW(aux, e);
    a.aux_unit = aux;
  }
  // M00008's first general submatrix reads its own record.
  void next_group_reads_its_record() {
    const instance::GeneralSubmatrix& g = instance::general_submatrices()[52];
    ASSERT_EQ(g.group, 8);
    general(a, g.equation, g.variable, placeholder(), err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    general(a, g.equation, g.variable, placeholder(), err);
    EXPECT_TRUE(isfatal(err));  // nothing more on the file
  }
  int32_t aux = 0, files = 0;
};

TEST_F(M00007GroupTest, CalculationSwitchOffConsumesTheRecords) {
  write_records(false);
  a.calc = false;
  a.logging = true;
  M00007(a, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_EQ(text(), "");
  next_group_reads_its_record();
}

TEST_F(M00007GroupTest, MissingSfStopsAtCallOne) {
  write_records(true);
  M00007(a, err);
  EXPECT_EQ(err.trimmed().rfind("E-Expected SF", 0), 0u) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: M00007)"), std::string::npos) << text();
  EXPECT_EQ(text().find("S00187"), std::string::npos);
}

TEST_F(M00007GroupTest, LoggingAndPmNotNeeded) {
  coloff[51 - 1] = 1000;
  write_records(false);
  a.logging = true;
  M00007(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_NE(text().find("Equation 'SUPPLYPRICES'"), std::string::npos);
  EXPECT_NE(text().find("Submatrix for variable 'profitslack'"), std::string::npos);
  int32_t onpm = 0;
  for (const Triple& t : entries()) onpm += t.col > 1000 && t.col <= 1008;
  EXPECT_GT(onpm, 0);
  needed[51 - 1] = 'n';
  a.EQNZ = 0;
  write_records(false);
  M00007(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  for (const Triple& t : entries()) EXPECT_FALSE(t.col > 1000 && t.col <= 1008) << t;
  next_group_reads_its_record();
}

// The whole group over offset tables of its own, with coefficients that
// satisfy the identities of the data base (shares summing to 1, VOA the
// sum of VFA, INCOME the sum of its uses, GLOBINV the sum of SAVE): a
// uniform change of every price (vector P) and a uniform growth of the
// quantities each balance relates (vector Q) leave every row at zero, to
// single precision.
TEST_F(M00007GroupTest, HomogeneityOfEveryRow) {
  struct Shape1 {
    int32_t no;
    std::vector<int32_t> sets;
  };
  const std::vector<Shape1> vars = {
      {3, {2, 1, 1}}, {18, {1}},       {19, {1}},    {20, {2, 1}},    {29, {1}},       {30, {1}},
      {31, {}},       {33, {1}},       {34, {}},     {35, {}},        {37, {3, 1}},    {39, {6, 5, 1}},
      {51, {3, 1}},   {52, {2, 1}},    {61, {7, 5, 1}}, {65, {}},     {75, {2, 1}},    {77, {5, 1}},
      {78, {6, 5, 1}}, {79, {2, 5, 1}}, {80, {5, 1}}, {81, {2, 1, 1}}, {82, {3, 1}},   {90, {2, 1, 1}},
      {91, {2, 1, 1}}, {92, {2, 1}},   {93, {2, 1}}, {105, {1}},      {106, {1}},      {107, {1}},
      {112, {5, 1}},  {119, {}}};
  const std::vector<Shape1> eqs = {{8, {1}},        {9, {}},         {10, {}},  {11, {}},
                                   {12, {3, 1}},    {13, {8, 5, 1}}, {14, {7, 5, 1}}, {22, {2, 1}},
                                   {24, {2, 1}},    {25, {2, 1, 1}}, {33, {5, 1}},    {34, {1}}};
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
  // The identities.
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t s = 1; s <= 2; ++s)
      for (int32_t i = 1; i <= 2; ++i) {
        C00046(i, s, r) = static_cast<float>(1 + (i + s + r) % 5) / 8.0f;
        C00047(i, s, r) = 1.0f - C00046(i, s, r);
        C00073(i, s, r) = s == 1 ? 0.25f : 0.75f;
        C00086(i, s, r) = 1.0f;
      }
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t i = 1; i <= 2; ++i) {
      C00095(i, r) = C00073(i, 1, r) + C00073(i, 2, r);
      C00101(i, r) = to_real(-(static_cast<Wide>(C00047(i, 1, r)) * C00073(i, 1, r)) -
                             static_cast<Wide>(C00047(i, 2, r)) * C00073(i, 2, r));
    }
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t j = 1; j <= 3; ++j) {
      float sum = 0.0f, va = 0.0f;
      for (int32_t k = 1; k <= 4; ++k) sum += C00035(k, j, r);
      for (int32_t k = 1; k <= 2; ++k) va += C00035(map(5, k), j, r);
      C00036(map(1, j), r) = sum;
      C00105(j, r) = va;
    }
  C00057 = 0.0f;
  for (int32_t r = 1; r <= 2; ++r) {
    C00044(r) = C00041(r) + C00043(r) + C00003(r);
    C00057 += C00003(r);
  }
  write_records(false);
  M00007(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_LE(a.EQNZ, kStore);
  const std::vector<int32_t> prices = {37, 39, 51, 52, 61, 65};
  const std::vector<int32_t> quantities = {3, 18, 19, 20, 29, 30, 31, 34, 35, 105, 106, 107};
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
