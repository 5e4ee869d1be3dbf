// Equation groups M00010 and M00011 and their submatrix routines: entries
// recomputed here from the coefficients, the inner index of the import
// rows, the price equations repeating the value equations, the divisions
// by 100, empty sets, zero entries, and the groups' calls against the
// instance's general-submatrix records.
#include "model/equations/M00010.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../solve/solve_fixture.hpp"
#include "equation_group_fixture.hpp"
#include "general_submatrices.hpp"
#include "model/equations/M00011.hpp"
#include "model/generated/model_arrays.hpp"

namespace qm::equations {
namespace {

using solvetest::Triple;
using namespace QM4471_C1;
using Fn = void (*)(EquationArgs&, Chr);

inline float f(long double x) { return static_cast<float>(x); }
inline long double w(float x) { return static_cast<long double>(x); }
inline uint32_t bits(float x) {
  uint32_t b = 0;
  std::memcpy(&b, &x, 4);
  return b;
}

// Ten sets; subset maps 1 (5 into 3), 2 (4 into 3), 3 (2 into 4), 5 (6
// into 4), 6 (9 into 3), 8 (7 into 6), 9 (8 into 6), 10 (10 into 3).  Set
// 1 has three areas so that the inner index differs from the row's.
class M00010Test : public EquationGroupTest {
 protected:
  M00010Test()
      : EquationGroupTest(kSizes, {{3, 4, 5}, {1, 2, 3, 4}, {3, 4}, {1}, {1, 2}, {5}, {1}, {2}, {1}, {2, 4}},
                          97, 400) {
    fill_coefficients();
  }

  static void fill(Array<float>& c, std::initializer_list<int32_t> sets, float base) {
    std::vector<Dim> d;
    for (int32_t s : sets) d.push_back(Dim(kSizes[s - 1]));
    c.allocate(Shape(d.data(), static_cast<int>(d.size())));
    for (int64_t k = 0; k < c.size(); ++k) c.data()[k] = base + static_cast<float>(k % 7) * 0.3f + k;
  }
  static void fill_coefficients() {
    fill(C00023, {2, 1, 1}, 5);
    fill(C00046, {2, 1, 1}, 0.5f);
    fill(C00047, {2, 1, 1}, 0.25f);
    fill(C00067, {2, 1}, 7);
    fill(C00098, {2, 1}, -9);
    fill(C00058, {2, 1}, 11);
    fill(C00061, {2, 1}, 13);
    fill(C00059, {1}, 17);
    fill(C00062, {1}, 19);
    // Handed to the general submatrices only.
    fill(C00013, {2, 1}, 2);
    fill(C00022, {2, 1, 1}, 6);
    fill(C00060, {2}, 3);
    fill(C00063, {2}, 4);
    fill(C00068, {2}, 5);
    fill(C00099, {2, 1}, 1.75f);
    fill(C00104, {2, 1}, -2.5f);
    C00064 = 21.0f;
  }

  std::vector<Triple> run(Fn fn) {
    a.EQNZ = 0;
    fn(a, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    return entries();
  }
  int32_t pm_col(int32_t i, int32_t r) const { return map(2, map(3, i)) + 5 * (r - 1); }

  static constexpr int32_t kSizes[10] = {3, 2, 5, 4, 3, 2, 1, 1, 1, 2};
};

// VREGIM_is, row (i, s): one entry for each inner r in increasing r, at
// pm(m2(m3(i)), r), atr/txs(i, r, s) and tx(i, r): the second index of pm
// and tx is the inner r, not the row's s.
TEST_F(M00010Test, ImportRowsRunOverTheInnerArea) {
  const auto pm = run(S00356), atr = run(S00358), txs = run(S00359), tx = run(S00360);
  ASSERT_EQ(pm.size(), 18u);
  size_t k = 0;
  for (int32_t s = 1; s <= 3; ++s)
    for (int32_t i = 1; i <= 2; ++i)
      for (int32_t r = 1; r <= 3; ++r, ++k) {
        const int32_t row = i + 2 * (s - 1), c211 = i + 2 * ((r - 1) + 3 * (s - 1));
        const float fv = f(w(C00046(i, r, s)) * C00023(i, r, s));
        EXPECT_EQ(pm[k], (Triple{-fv, row, pm_col(i, r)}));
        EXPECT_EQ(atr[k], (Triple{f(w(C00047(i, r, s)) * C00023(i, r, s)), row, c211}));
        EXPECT_EQ(txs[k], (Triple{fv, row, c211}));
        EXPECT_EQ(tx[k], (Triple{fv, row, i + 2 * (r - 1)}));
      }
  // For one i the rows of every s fall on the same pm and tx columns.
  EXPECT_EQ(pm[0].col, pm[6].col);
  EXPECT_EQ(tx[1].col, tx[13].col);
}

// VREGEX_ir: C00098(i, r) as stored, one per row; VWLDOUT: -VOW(i, r) at
// qo(m2(m3(i)), r) for every r, one row per ware.
TEST_F(M00010Test, ExportAndWorldOutputRows) {
  const auto ex = run(S00351);
  ASSERT_EQ(ex.size(), 6u);
  for (int32_t r = 1; r <= 3; ++r)
    for (int32_t i = 1; i <= 2; ++i)
      EXPECT_EQ(ex[static_cast<size_t>(i - 1 + 2 * (r - 1))], (Triple{C00098(i, r), i + 2 * (r - 1), pm_col(i, r)}));
  const auto out = run(S00372);
  ASSERT_EQ(out.size(), 6u);
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t r = 1; r <= 3; ++r)
      EXPECT_EQ(out[static_cast<size_t>(r - 1 + 3 * (i - 1))], (Triple{-C00067(i, r), i, pm_col(i, r)}));
}

// PREGEX_ir and PREGIM_is repeat VREGEX_ir and VREGIM_is entry for entry
// in their own rows.
TEST_F(M00010Test, PriceEquationsRepeatTheValueEquations) {
  rowoff[72 - 1] = 0;
  rowoff[80 - 1] = 40;
  rowoff[73 - 1] = 100;
  rowoff[81 - 1] = 200;
  const std::vector<std::pair<Fn, Fn>> pairs = {
      {S00351, S00375}, {S00356, S00379}, {S00358, S00382}, {S00359, S00383}, {S00360, S00384}};
  for (const auto& [v, p] : pairs) {
    auto first = run(v);
    const auto second = run(p);
    ASSERT_FALSE(first.empty());
    const int32_t shift = v == S00351 ? 40 : 100;
    for (Triple& t : first) t.row += shift;
    EXPECT_EQ(first, second);
  }
  rowoff.assign(100, 0);
}

// A zero FOBSHR drops only the entry of that r (-0 too) unless zeros are
// kept; the row keeps its number and its other entries.
TEST_F(M00010Test, ZeroEntriesDropOnlyThemselves) {
  C00046(1, 2, 1) = 0.0f;
  auto pm = run(S00356);
  ASSERT_EQ(pm.size(), 17u);
  EXPECT_EQ(pm[0], (Triple{f(-(w(C00046(1, 1, 1)) * C00023(1, 1, 1))), 1, pm_col(1, 1)}));
  EXPECT_EQ(pm[1], (Triple{f(-(w(C00046(1, 3, 1)) * C00023(1, 3, 1))), 1, pm_col(1, 3)}));
  a.ctx.keep_zeros = true;
  pm = run(S00356);
  ASSERT_EQ(pm.size(), 18u);
  EXPECT_EQ(bits(pm[1].v), 0x80000000u);  // -(0 * VIWS)
  EXPECT_EQ(pm[1].col, pm_col(1, 2));
  a.ctx.keep_zeros = false;
  fill_coefficients();
}

// Empty sets: with set 1 empty only S00372 has rows (empty ones); with set
// 2 empty no routine of M00010 has a row, while TRADEBALANCE keeps one row
// per area.
TEST_F(M00010Test, EmptySets) {
  set_size(1, 0);
  a.logging = true;
  for (Fn fn : {S00351, S00356, S00358, S00359, S00360, S00372, S00375, S00379, S00382, S00383, S00384,
                S00421, S00422, S00424, S00425})
    EXPECT_TRUE(run(fn).empty());
  EXPECT_NE(text().find("(Number of nonzeros is 0"), std::string::npos) << text();
  a.logging = false;
  set_size(1, 3);
  set_size(2, 0);
  for (Fn fn : {S00351, S00356, S00358, S00359, S00360, S00372, S00375, S00379, S00382, S00383, S00384,
                S00421, S00422})
    EXPECT_TRUE(run(fn).empty());
  EXPECT_EQ(run(S00424).size(), 3u);
  EXPECT_EQ(run(S00425).size(), 3u);
  set_size(2, 2);
}

// The trade balances: a coefficient divided by 100 (a division: 10 / 100
// is the float nearest 0.1, one ulp above 10 times the float 0.01), one
// entry per row on the row's own component, of opposite signs for equal
// coefficients; a zero value gives -0 in S00422 and S00424, dropped unless
// zeros are kept.
TEST_F(M00010Test, TradeBalancesDivideBy100) {
  C00058(2, 3) = 250.0f;
  auto x = run(S00422);
  ASSERT_EQ(x.size(), 6u);
  EXPECT_EQ(x[5], (Triple{-2.5f, 6, 6}));
  C00062(2) = 10.0f;
  auto m = run(S00425);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(bits(m[1].v), 0x3DCCCCCDu);
  EXPECT_EQ(m[1].v, 0.1f);
  const float tenth_by_product = 10.0f * 0.01f;
  EXPECT_EQ(bits(m[1].v), bits(tenth_by_product) + 1);
  EXPECT_EQ(m[1].row, 2);
  EXPECT_EQ(m[1].col, 2);
  for (int32_t r = 1; r <= 3; ++r) {
    C00059(r) = C00062(r);
    for (int32_t i = 1; i <= 2; ++i) C00058(i, r) = C00061(i, r);
  }
  const auto vi = run(S00421), vx = run(S00422), ri = run(S00425), rx = run(S00424);
  ASSERT_EQ(vi.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(vi[k], (Triple{f(w(C00061(static_cast<int32_t>(k % 2) + 1, static_cast<int32_t>(k / 2) + 1)) / 100.0L),
                             static_cast<int32_t>(k) + 1, static_cast<int32_t>(k) + 1}));
    EXPECT_EQ(vx[k], (Triple{-vi[k].v, vi[k].row, vi[k].col}));
  }
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(rx[k], (Triple{-ri[k].v, ri[k].row, ri[k].col}));
  C00058(1, 1) = 0.0f;
  C00059(1) = 0.0f;
  EXPECT_EQ(run(S00422).size(), 5u);
  EXPECT_EQ(run(S00424).size(), 2u);
  a.ctx.keep_zeros = true;
  EXPECT_EQ(bits(run(S00422)[0].v), 0x80000000u);
  EXPECT_EQ(bits(run(S00424)[0].v), 0x80000000u);
  a.ctx.keep_zeros = false;
  fill_coefficients();
}

// No routine of either group touches ADR and LRW.
TEST_F(M00010Test, NoRoutineUsesTheSlotArrays) {
  for (Fn fn : {S00351, S00356, S00358, S00359, S00360, S00372, S00375, S00379, S00382, S00383, S00384,
                S00421, S00422, S00424, S00425}) {
    for (int32_t c = 1; c <= 64; ++c) lrw(c) = adr(c) = -7;
    run(fn);
    bool touched = false;
    for (int32_t c = 1; c <= 64; ++c) touched |= lrw(c) != -7 || adr(c) != -7;
    EXPECT_FALSE(touched);
  }
}

// The groups against the instance's general-submatrix records: M00010's
// 40 (records 120 to 159) and M00011's 26 (160 to 185), the last of BEQS.
class M00010GroupTest : public M00010Test {
 protected:
  static constexpr int32_t kFirst10 = 119, kCount10 = 40, kCount11 = 26;
  // The records of k = first .. first + count - 1 (0-based) on a new file.
  void write_records(int32_t first, int32_t count) {
    std::vector<instance::RecordBytes> out;
    instance::general_submatrix_records(out);
    ASSERT_EQ(out.size(), 1u + 2u * 185u);
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (int32_t k = first; k < first + count; ++k)
      for (int32_t p = 0; p < 2; ++p) {
        std::vector<char> b = out[static_cast<size_t>(1 + 2 * k + p)].bytes();
        ASSERT_EQ(records::write(aux, b.data(), static_cast<int64_t>(b.size())), 0);
      }
    const char tail[] = "BUPD";
    ASSERT_EQ(records::write(aux, tail, 4), 0);
    ErrText e;
    KQREW(aux, e);
    a.aux_unit = aux;
  }
  std::string next_record() {
    char b[8] = {};
    int64_t len = 0;
    EXPECT_EQ(records::read_some(aux, b, sizeof b, len), 0);
    return std::string(b, static_cast<size_t>(len));
  }
  int32_t aux = 0, files = 0;
};

TEST_F(M00010GroupTest, TheRecordsBelongToTheGroups) {
  const auto& g = instance::general_submatrices();
  ASSERT_EQ(g.size(), 185u);
  EXPECT_EQ(g[kFirst10 - 1].group, 9);
  for (int32_t k = kFirst10; k < kFirst10 + kCount10; ++k) EXPECT_EQ(g[static_cast<size_t>(k)].group, 10);
  for (int32_t k = kFirst10 + kCount10; k < 185; ++k) EXPECT_EQ(g[static_cast<size_t>(k)].group, 11);
}

// Calculation switch 0: nothing stored, no line, every record read.
TEST_F(M00010GroupTest, CalculationSwitchOffConsumesTheRecords) {
  write_records(kFirst10, kCount10 + kCount11);
  a.calc = false;
  a.logging = true;
  M00010(a, err);
  M00011(a, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(a.EQNZ, 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(next_record(), "BUPD");
}

// Computing with logging: the equation lines in order, the rows of each
// equation at its own offset, and the file after the last record.
TEST_F(M00010GroupTest, EquationLinesAndOffsets) {
  for (int32_t e = 71; e <= 97; ++e) rowoff[static_cast<size_t>(e - 1)] = 10 * (e - 70);
  write_records(kFirst10, kCount10 + kCount11);
  a.logging = true;
  M00010(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  M00011(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(next_record(), "BUPD");
  std::vector<int32_t> seen(30, 0);
  for (const Triple& t : entries()) {
    ASSERT_GT(t.row, 10);
    ASSERT_LE(t.row, 280);
    seen[static_cast<size_t>((t.row - 1) / 10)] = 1;
  }
  for (int32_t e = 71; e <= 97; ++e) EXPECT_TRUE(seen[static_cast<size_t>(e - 70)]) << e;
  size_t at = 0;
  for (const char* e : {"QGDP_r", "VREGEX_ir", "VREGIM_is", "VREGEX_r", "VREGIM_s", "VWLDEX_i", "VWLDIM_i",
                        "VWLDEX", "VWLDOUT", "PREGEX_ir", "PREGIM_is", "PREGEX_r", "PREGIM_s", "PWLDEX_i",
                        "PWLDIM_i", "PWLDEX", "PWLDOUT", "QREGEX_ir", "QREGIM_is", "QREGEX_r", "QREGIM_s",
                        "QWLDEX_i", "QWLDIM_i", "QWLDEX", "QWLDOUT", "TRADEBAL_i", "TRADEBALANCE"}) {
    at = text().find("Equation '" + std::string(e) + "'\n", at);
    ASSERT_NE(at, std::string::npos) << e << "\n" << text();
  }
  rowoff.assign(100, 0);
}

// A failure in the first general submatrix of QGDP_r (no record to read)
// leaves the other 50 calls unmade; in M00011 a failure at call 27 (the
// record of v111 missing) leaves TRADEBALANCE unmade, with the entries of
// S00421 and S00422 stored.
TEST_F(M00010GroupTest, AnErrorStopsTheGroup) {
  aux = record_file("empty.axs");
  a.aux_unit = aux;
  a.logging = true;
  M00010(a, err);
  ASSERT_TRUE(isfatal(err));
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: M00010)"), std::string::npos) << text();
  EXPECT_EQ(text().find("VREGEX_ir"), std::string::npos) << text();
  EXPECT_EQ(a.EQNZ, 0);
  err = "";
  for (int32_t e = 88; e <= 95; ++e) rowoff[static_cast<size_t>(e - 1)] = 300;
  rowoff[96 - 1] = 0;
  rowoff[97 - 1] = 100;
  write_records(kFirst10 + kCount10, 24);
  a.EQNZ = 0;
  M00011(a, err);
  ASSERT_TRUE(isfatal(err));
  EXPECT_NE(text().find("(ERROR RETURN FROM ROUTINE: M00011)"), std::string::npos) << text();
  EXPECT_EQ(text().find("TRADEBALANCE"), std::string::npos) << text();
  int32_t balances = 0;
  for (const Triple& x : entries()) {
    if (x.row > 300) continue;  // the eight equations of general submatrices only
    EXPECT_LE(x.row, 6) << x;
    ++balances;
  }
  EXPECT_EQ(balances, 12);  // S00421 and S00422, one entry per row each
  rowoff.assign(100, 0);
}

// A variable flagged "n" adds nothing; its records are still read.
TEST_F(M00010GroupTest, AFlaggedOffVariableStillReadsItsRecords) {
  write_records(kFirst10, kCount10 + kCount11);
  needed[54 - 1] = 'n';
  needed[51 - 1] = 'n';
  coloff[54 - 1] = 1000;
  coloff[51 - 1] = 1500;
  M00010(a, err);
  M00011(a, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(next_record(), "BUPD");
  EXPECT_GT(a.EQNZ, 0);
  for (const Triple& t : entries()) EXPECT_LT(t.col, 1000) << t;
  needed.assign(120, 'y');
  coloff.assign(120, 0);
}

}  // namespace
}  // namespace qm::equations
