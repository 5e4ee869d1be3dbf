// MA28BX: refactorisation with the stored pivots, its checks and messages.
#include <cmath>
#include <functional>
#include <numeric>

#include "ma28_fixture.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

using Ma28Refactorise = Ma28Test;

std::vector<float> factors_of(const Factors& f) {
  return std::vector<float>(f.a.begin(), f.a.begin() + MA28LU::LUPOS(2));
}

// The same entries in another order give the same factors (the elimination
// is repeated in the same order of operations), over the test table and also
// for factorisations that left singular positions.
TEST_F(Ma28Refactorise, SameEntriesInAnotherOrderGiveTheSameFactors) {
  int32_t done = 0;
  for (const auto& c : testmat::standard_square_cases()) {
    const bool singular = testmat::structural_rank(c.a) < c.a.n;
    reset_ma28_words();
    MA28F::STRSTP = false;
    Factors f(c.a, 3.0, 4 * c.a.n);
    f.analyse();
    if (f.iflag < 0) continue;
    const std::vector<float> want = factors_of(f);
    const std::vector<int32_t> icn(f.icn.begin(), f.icn.begin() + MA28LU::LUPOS(2));
    const std::vector<int32_t> keep = f.ikeep;
    Coo shuffled = c.a;
    testmat::shuffle_entries(shuffled, 7 + done);
    std::vector<float> growth;
    f.refactorise(shuffled, &growth);
    ASSERT_EQ(f.iflag, 0) << c.name;
    EXPECT_EQ(factors_of(f), want) << c.name;
    EXPECT_EQ(std::vector<int32_t>(f.icn.begin(), f.icn.begin() + MA28LU::LUPOS(2)), icn);
    EXPECT_EQ(f.ikeep, keep);
    if (c.a.n > 1) {
      EXPECT_EQ(growth[1], MA28H::AMAXIN);
    }
    if (!singular) {
      std::vector<double> b = rhs_for(c.a);
      std::vector<float> x = to_float(b);
      f.solve(x, 1);
      EXPECT_LT(backward_error(c.a, x, b), 2e-5) << c.name;
    }
    ++done;
  }
  EXPECT_GT(done, 20);
}

// New values in the old pattern: the refactorisation solves the new system.
TEST_F(Ma28Refactorise, NewValuesInTheOldPattern) {
  Coo m = testmat::block_triangular({3, 1, 6, 2, 5}, 0.4, 0.2, 201);
  testmat::permute(m, 202);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  Coo m2 = m;
  testmat::Rng rng(203);
  for (auto& v : m2.val) v = v * (1.0f + 0.3f * static_cast<float>(rng.unit()));
  f.refactorise(m2);
  ASSERT_GE(f.iflag, 0);
  std::vector<double> b = rhs_for(m2);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m2, x, b), 2e-5);
  // Fewer entries: the missing slots hold zeros.
  Coo m3;
  m3.n = m3.m = m.n;
  for (int32_t k = 0; k < m.ne(); ++k)
    if (m.row[k] == m.col[k] || k % 3 != 0) m3.add(m.row[k], m.col[k], m.val[k]);
  f.refactorise(m3);
  if (f.iflag >= 0) {
    b = rhs_for(m3);
    x = to_float(b);
    f.solve(x, 1);
    EXPECT_LT(backward_error(m3, x, b), 1e-4);
  } else {
    EXPECT_EQ(f.iflag, -2);
  }
}

TEST_F(Ma28Refactorise, EntryOutsideThePatternStopsTheScan) {
  Coo m = testmat::banded(8, 1, 1, 211);
  Factors f(m, 4.0);
  MA28E::BTFSW = false;
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  Coo m2 = m;
  m2.add(8, 1, 1.0f);  // far outside the band: no fill reaches it
  out.clear();
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, -13);
  EXPECT_EQ(split_lines(out), (std::vector<std::string>{"  ", "  (Element 8, 1 was not in L/U pattern.)"}));
  EXPECT_TRUE(f.err.blank());
}

TEST_F(Ma28Refactorise, EntryInAZeroOffDiagonalBlock) {
  // Lower triangular: N blocks of order 1; an entry above the diagonal lies
  // in a zero block of the block lower triangular form.
  Coo m = testmat::triangular(6, false, 0.5, 221);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  ASSERT_EQ(MC23B::NUMBLK, 6);
  Coo m2 = m;
  m2.add(2, 5, 1.0f);
  out.clear();
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, -13);
  EXPECT_EQ(split_lines(out),
            (std::vector<std::string>{"  ", "  (Is nonzero 2, 5 in zero off-diagonal block.)"}));
}

// A bad entry is reported under its own position and value, also when the
// scan reaches it through a swap with an earlier entry's slot.
TEST_F(Ma28Refactorise, IndexOutOfRange) {
  Coo m = testmat::banded(5, 1, 1, 231);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  for (int32_t bad = 0; bad < m.ne(); ++bad) {
    Coo m2 = m;
    testmat::shuffle_entries(m2, 232 + bad);
    m2.val[bad] = 2.5f;
    m2.row[bad] = 6;
    out.clear();
    f.refactorise(m2);
    EXPECT_EQ(f.iflag, -12);
    EXPECT_NE(out.find("  Element " + std::to_string(bad + 1) + " with value 2.5000000 has\n" +
                       "   indices 6, " + std::to_string(m2.col[bad]) + " which are out of range.\n"),
              std::string::npos)
        << out;
  }
}

TEST_F(Ma28Refactorise, SizeChecksAreSilent) {
  Coo m = testmat::banded(5, 1, 1, 241);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  std::vector<int32_t> iv(m.row), jv(m.col), iw5(25);
  std::vector<float> w(5);
  struct Case {
    int32_t n, nz, licn, flag;
  };
  for (const Case& c : std::vector<Case>{{0, 5, 40, -11}, {5, 0, 40, -10}, {5, 13, 12, -9}}) {
    out.clear();
    MA28BX(c.n, c.nz, Arr<float>(f.a.data(), f.licn), c.licn, Arr<const int32_t>(iv.data(), 13),
           Arr<const int32_t>(jv.data(), 13), Arr<int32_t>(f.icn.data(), f.licn),
           Arr<const int32_t>(f.ikeep.data(), 25), Arr<int32_t>(iw5.data(), 25),
           Arr<float>(w.data(), 5), f.iflag, f.err);
    EXPECT_EQ(f.iflag, c.flag);
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(Ma28Refactorise, DuplicatesAreSummed) {
  Coo m = testmat::banded(6, 1, 2, 251);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  Coo m2 = m;
  m2.add(m.row[4], m.col[4], 0.75f);
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, -14);
  std::vector<double> b = rhs_for(m2);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m2, x, b), 2e-5);
}

TEST_F(Ma28Refactorise, DroppedEntriesForbidReuse) {
  MA28H::DRPTOL = 0.05f;
  Coo m = testmat::random_sparse(30, 30, 0.15, 261, true);
  Factors f(m, 5.0);
  f.analyse();
  ASSERT_GE(f.iflag, 0);
  ASSERT_GT(MA28H::NDRPD, 0);
  out.clear();
  f.refactorise(m);
  EXPECT_EQ(f.iflag, -15);
  const std::vector<std::string> want = {
      "  ", "  Error return from MA28B with IFLAG -15.",
      "  " + std::to_string(MA28H::NDRPD) + " entries dropped from structure by MA28A."};
  EXPECT_EQ(split_lines(out), want);
}

// The stability check: a pivot whose ratio to its row falls below PIVTOL
// gives its row number (the smallest such ratio); PIVTOL above 1 switches
// the check off.  A zero pivot fails the reuse.
TEST_F(Ma28Refactorise, SmallAndZeroPivots) {
  Coo m;
  m.n = m.m = 2;
  m.add(1, 1, 4.0f);
  m.add(1, 2, 1.0f);
  m.add(2, 1, 1.0f);
  m.add(2, 2, 4.0f);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  ASSERT_EQ(f.keep(1, 2), 1);  // the pivot (1, 1) is first
  ASSERT_EQ(f.keep(1, 3), 1);
  Coo m2 = m;
  m2.val[0] = 1e-6f;
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, 1);
  EXPECT_FLOAT_EQ(MA28F::MINRAT, 1e-6f);
  MA28F::PIVTOL = 2.0f;
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, 0);
  m2.val[0] = 0.0f;
  out.clear();
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, -2);
  EXPECT_EQ(split_lines(out), (std::vector<std::string>{
                               "  ", "  (Cannot reuse pivots - singularity detected by MA30B in row 1.)"}));
}

// A position left singular by the factorisation may stay singular, but it
// may not receive a nonzero.
TEST_F(Ma28Refactorise, SingularPositionsMustStaySingular) {
  MA28F::NUMSTP = false;
  Coo m;  // rows 2 and 3 equal
  m.n = m.m = 3;
  m.add(1, 1, 2.0f);
  m.add(1, 2, 1.0f);
  m.add(2, 1, 1.0f);
  m.add(2, 2, 1.0f);
  m.add(2, 3, 1.0f);
  m.add(3, 1, 1.0f);
  m.add(3, 2, 1.0f);
  m.add(3, 3, 1.0f);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 2);
  const std::vector<float> want = factors_of(f);
  f.refactorise(m);
  EXPECT_EQ(f.iflag, 0);
  EXPECT_EQ(factors_of(f), want);
  Coo m2 = m;
  m2.val[7] = 2.0f;  // rows 2 and 3 now independent
  out.clear();
  f.refactorise(m2);
  EXPECT_EQ(f.iflag, -2);
  EXPECT_NE(out.find("Cannot reuse pivots - singularity detected by MA30B in row 3."),
            std::string::npos)
      << out;
}

// A stored state that does not describe factors of order N (a damaged keep
// array or block-position words) is refused before anything is touched.
TEST_F(Ma28Refactorise, InconsistentStoredFactorsAreRefused) {
  Coo m = testmat::block_triangular({2, 3, 1, 2}, 0.5, 0.3, 271);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  const Factors good = f;
  const int32_t lu1 = MA28LU::LUPOS(1), lu2 = MA28LU::LUPOS(2);
  const int32_t n = f.n;
  struct Damage {
    const char* what;
    std::function<void(Factors&)> apply;
  };
  const std::vector<Damage> damages = {
      {"LUPOS(2) beyond LICN", [&](Factors&) { MA28LU::LUPOS(2) = f.licn + 1; }},
      {"LUPOS(1) zero", [&](Factors&) { MA28LU::LUPOS(1) = 0; }},
      {"row length negative", [&](Factors& g) { g.ikeep[0] = -1; }},
      {"L part longer than the row", [&](Factors& g) { g.ikeep[3 * n] = g.ikeep[0] + 1; }},
      {"row lengths do not add up", [&](Factors& g) { g.ikeep[1] += 1; }},
      {"row permutation repeats", [&](Factors& g) { g.ikeep[n + 1] = g.ikeep[n]; }},
      {"column index outside 1..N", [&](Factors& g) { g.icn[lu1 - 1] = n + 5; }},
      {"column permutation out of range", [&](Factors& g) { g.ikeep[2 * n] = 0; }},
  };
  for (const auto& d : damages) {
    f = good;
    MA28LU::LUPOS(1) = lu1;
    MA28LU::LUPOS(2) = lu2;
    d.apply(f);
    const std::vector<float> a0 = f.a;
    f.refactorise(m);
    EXPECT_EQ(f.iflag, -16) << d.what;
    EXPECT_EQ(std::vector<float>(f.a.begin() + m.ne(), f.a.end()),
              std::vector<float>(a0.begin() + m.ne(), a0.end()))
        << d.what;
  }
  MA28LU::LUPOS(1) = lu1;
  MA28LU::LUPOS(2) = lu2;
  f = good;
  f.refactorise(m);
  EXPECT_EQ(f.iflag, 0);
}

}  // namespace
