// MA28AX: size and index checks with their messages, duplicates, block
// triangular form, singular matrices, storage failures and their retry, and
// analyse + factorise + solve on a table of matrices.
#include <cstdio>

#include "ma28_fixture.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

// The driver's line as the terminal shows it (the formatter's leading blank).
std::string driver_line(const std::string& reason, const char* value = nullptr) {
  std::string s = " Error return from MA28A because";
  s.resize(36, ' ');
  s += reason;
  if (value) s += value;
  return " " + s;
}

std::string i10(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%10d", v);
  return b;
}

Coo small_matrix() {
  Coo m;
  m.n = m.m = 3;
  m.add(1, 1, 4.0f);
  m.add(2, 2, 5.0f);
  m.add(3, 3, 6.0f);
  m.add(1, 3, 1.0f);
  m.add(3, 2, 2.0f);
  return m;
}

using Ma28Analyse = Ma28Test;

TEST_F(Ma28Analyse, SizeChecksInOrderWithTheirLine) {
  struct Case {
    int32_t n, nz, licn, lirn, flag;
    std::string line;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, -8, driver_line("N OUT OF RANGE = ", i10(0).c_str())},
      {-3, 5, 10, 10, -8, driver_line("N OUT OF RANGE = ", i10(-3).c_str())},
      {3, 0, 0, 0, -9, driver_line("NZ NON POSITIVE = ", i10(0).c_str())},
      {3, 5, 4, 3, -10, driver_line("LICN TOO SMALL = ", i10(4).c_str())},
      {3, 5, 5, 4, -11, driver_line("LIRN TOO SMALL = ", i10(4).c_str())},
  };
  for (const auto& c : cases) {
    out.clear();
    std::vector<float> a(8, 1.0f), w(4);
    std::vector<int32_t> irn(8, 1), icn(8, 1), ikeep(20, -5), iw(32, -5);
    int32_t iflag = 99;
    ErrText err;
    MA28AX(c.n, c.nz, Arr<float>(a.data(), 8), c.licn, Arr<int32_t>(irn.data(), 8), c.lirn,
           Arr<int32_t>(icn.data(), 8), 0.1f, Arr<int32_t>(ikeep.data(), 20),
           Arr<int32_t>(iw.data(), 32), Arr<float>(w.data(), 4), iflag, err);
    EXPECT_EQ(iflag, c.flag);
    EXPECT_EQ(split_lines(out), std::vector<std::string>{c.line});
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(ikeep, std::vector<int32_t>(20, -5));  // nothing stored
  }
}

TEST_F(Ma28Analyse, OutOfRangeEntriesReportedOnceEachAndNothingMoved) {
  Coo m = small_matrix();
  m.add(0, 2, 2.5f);   // entry 6
  m.add(2, 4, -1.0f);  // entry 7
  m.add(9, 9, 3.0f);   // entry 8
  Factors f(m, 3.0);
  const std::vector<float> a0 = f.a;
  const std::vector<int32_t> irn0 = f.irn, icn0 = f.icn;
  f.analyse();
  EXPECT_EQ(f.iflag, -12);
  EXPECT_EQ(count_of(out, "Error return from MA28A because indices found out of range."), 1);
  EXPECT_EQ(count_of(out, " is out of range with"), 3);
  EXPECT_NE(out.find("  Element number 6 with value 2.5000000 is out of range with\n"
                     "   indices 0 and 2."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Element number 7 with value -1.0000000 is out of range with\n"
                     "   indices 2 and 4."),
            std::string::npos);
  EXPECT_NE(out.find("Element number 8 with value 3.0000000"), std::string::npos);
  EXPECT_EQ(f.a, a0);
  EXPECT_EQ(f.irn, irn0);
  EXPECT_EQ(f.icn, icn0);
  EXPECT_EQ(f.ikeep, std::vector<int32_t>(f.ikeep.size(), -99));
}

TEST_F(Ma28Analyse, DuplicatesSummedReportedWithTheirOwnValues) {
  Coo m = small_matrix();
  m.add(2, 2, 1.5f);
  m.add(2, 2, -0.25f);  // (2,2) three times: 5 + 1.5 - 0.25
  m.add(1, 3, 2.0f);
  Factors f(m, 4.0);
  f.analyse();
  EXPECT_EQ(f.iflag, -14);
  EXPECT_EQ(count_of(out, "Duplicate element in position"), 3);
  EXPECT_NE(out.find(" Duplicate element in position 2, 2 with value 1.5000000."), std::string::npos);
  EXPECT_NE(out.find(" Duplicate element in position 2, 2 with value -0.25000000."),
            std::string::npos);
  EXPECT_NE(out.find(" Duplicate element in position 1, 3 with value 2.0000000."), std::string::npos);
  // The factors are those of the summed matrix.
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-6);
}

TEST_F(Ma28Analyse, StructurallySingularWithStopSwitchOn) {
  Coo m = testmat::structurally_singular(12, 2, 0.2, 41);
  testmat::permute(m, 42);
  const int32_t rank = testmat::structural_rank(m);
  ASSERT_EQ(rank, 10);
  Factors f(m, 4.0);
  f.analyse();
  EXPECT_EQ(f.iflag, -1);
  char rank6[8];
  std::snprintf(rank6, sizeof rank6, "%6d", rank);
  const std::vector<std::string> want = {
      " Error return from MC23A since  MATRIX IS STRUCTURALLY SINGULAR, RANK = " +
          std::string(rank6),
      driver_line("ERROR RETURN FROM MC23A/AD")};
  EXPECT_EQ(split_lines(out), want);
  EXPECT_EQ(MC23B::STRRNK, rank);
  EXPECT_TRUE(f.err.blank());
}

TEST_F(Ma28Analyse, StructurallySingularFoundByTheKernelWithoutBlockForm) {
  MA28E::BTFSW = false;
  Coo m = testmat::structurally_singular(10, 1, 0.3, 43);
  Factors f(m, 4.0);
  f.analyse();
  EXPECT_EQ(f.iflag, -1);
  const std::vector<std::string> want = {
      "  ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR",
      driver_line("ERROR RETURN FROM MA30A/AD")};
  EXPECT_EQ(split_lines(out), want);
}

// With the stop switch off the factorisation completes with IFLAG 1, the
// rank estimate below N, and a solve that zeroes the singular positions.
TEST_F(Ma28Analyse, StructurallySingularWithStopSwitchOffCompletes) {
  for (bool btf : {true, false}) {
    reset_ma28_words();
    MA28F::STRSTP = false;
    MA28E::BTFSW = btf;
    Coo m = testmat::structurally_singular(15, 2, 0.2, 44);
    testmat::permute(m, 45);
    Factors f(m, 5.0);
    out.clear();
    f.analyse();
    EXPECT_EQ(f.iflag, 1) << btf;
    EXPECT_EQ(MA28F::RANKST, 13) << btf;
    EXPECT_TRUE(out.empty()) << out;
    int32_t singular = 0;
    for (int32_t k = 1; k <= f.n; ++k) singular += f.keep(k, 3) < 0;
    EXPECT_EQ(singular, 2);
    std::vector<float> x(static_cast<size_t>(f.n), 1.0f);
    f.solve(x, 1);
    for (int32_t k = 1; k <= f.n; ++k)
      if (f.keep(k, 3) < 0) {
        EXPECT_EQ(x[static_cast<size_t>(-f.keep(k, 3) - 1)], 0.0f);
      }
  }
}

TEST_F(Ma28Analyse, ZeroPivotWithNumericalStopOffGivesFlagTwo) {
  MA28F::NUMSTP = false;
  // Rows 2 and 3 are equal: numerically singular, structurally fine.
  Coo m;
  m.n = m.m = 3;
  m.add(1, 1, 2.0f);
  m.add(1, 2, 1.0f);
  m.add(2, 2, 1.0f);
  m.add(2, 3, 1.0f);
  m.add(3, 2, 1.0f);
  m.add(3, 3, 1.0f);
  m.add(2, 1, 1.0f);
  m.add(3, 1, 1.0f);
  Factors f(m, 4.0);
  f.analyse();
  EXPECT_EQ(f.iflag, 2);
  EXPECT_EQ(MA28F::RANKST, 2);
  int32_t singular = 0;
  for (int32_t k = 1; k <= 3; ++k) singular += f.keep(k, 3) < 0;
  EXPECT_EQ(singular, 1);
  EXPECT_EQ(f.keep(3, 3) < 0, true);  // the singular position ends the block
  // A consistent right-hand side is solved; the residual word stays small.
  std::vector<double> b = {3.0, 2.0, 2.0};  // A (1, 1, 1)
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-6);
  EXPECT_LT(MA28F::RESMAX, 1e-6f);
  // An inconsistent one: the discarded part shows in RESMAX.
  x = {3.0f, 2.0f, 5.0f};
  f.solve(x, 1);
  EXPECT_GT(MA28F::RESMAX, 1.0f);

  reset_ma28_words();
  Factors g(m, 4.0);
  out.clear();
  g.analyse();
  EXPECT_EQ(g.iflag, -2);
  EXPECT_NE(out.find("ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR"),
            std::string::npos);
}

// Too little room: each failure code with its lines.  MINICN and MINIRN
// tell the sizes found so far; a caller that retries with them (as the step
// solve does) makes progress on every attempt and succeeds.
TEST_F(Ma28Analyse, StorageFailuresAndRetryWithTheReportedSizes) {
  Coo m = testmat::random_sparse(60, 60, 0.08, 51, true);
  testmat::permute(m, 52);
  struct Case {
    double room_icn, room_irn;
    std::vector<int32_t> flags;
  };
  for (const Case& c : std::vector<Case>{{1.0, 3.0, {-4, -5, -7}}, {4.0, 1.0, {-3}},
                                         {1.3, 1.0, {-3, -4, -5, -6}}}) {
    int32_t licn = static_cast<int32_t>(c.room_icn * m.ne());
    int32_t lirn = static_cast<int32_t>(c.room_irn * m.ne());
    bool first = true;
    for (int attempt = 1;; ++attempt) {
      ASSERT_LE(attempt, 100);
      reset_ma28_words();
      out.clear();
      Factors f(m, 1.0);
      f.licn = licn;
      f.lirn = lirn;
      f.a.resize(static_cast<size_t>(licn));
      f.icn.resize(static_cast<size_t>(licn));
      f.irn.resize(static_cast<size_t>(lirn));
      f.analyse();
      if (f.iflag == 0) {
        EXPECT_FALSE(first);
        std::vector<double> b = rhs_for(m);
        std::vector<float> x = to_float(b);
        f.solve(x, 1);
        EXPECT_LT(backward_error(m, x, b), 1e-5);
        break;
      }
      if (first) {
        EXPECT_NE(std::find(c.flags.begin(), c.flags.end(), f.iflag), c.flags.end()) << f.iflag;
      }
      first = false;
      ASSERT_LT(f.iflag, -2);
      if (f.iflag == -7) {  // the block form needs N more places
        EXPECT_NE(out.find(driver_line("ERROR RETURN FROM MC23A/AD")), std::string::npos);
        licn += m.n;
        continue;
      }
      EXPECT_NE(out.find(driver_line("ERROR RETURN FROM MA30A/AD")), std::string::npos) << out;
      if (f.iflag == -3 || f.iflag == -6) {
        EXPECT_NE(out.find("LIRN"), std::string::npos);
        EXPECT_NE(out.find(" AT STAGE "), std::string::npos);
      }
      if (f.iflag == -5) {
        EXPECT_NE(out.find(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE"), std::string::npos);
      }
      EXPECT_GE(MA28F::MINICN, m.ne());
      EXPECT_GE(MA28F::MINIRN, m.ne());
      EXPECT_TRUE(MA28F::MINICN > licn || MA28F::MINIRN > lirn)
          << f.iflag << " " << licn << " " << lirn << " " << MA28F::MINICN << " " << MA28F::MINIRN
          << "\n" << out;
      licn = std::max(licn, MA28F::MINICN);
      lirn = std::max(lirn, MA28F::MINIRN);
    }
  }
}

// After a discard (-5) the pivot search has gone to the end: MINICN is the
// whole room needed, and one retry with it succeeds.
TEST_F(Ma28Analyse, DiscardedFactorsTellTheWholeRoom) {
  Coo m = testmat::random_sparse(80, 80, 0.06, 53, true);
  auto run = [&](int32_t licn, bool spcstp) {
    reset_ma28_words();
    MA28E::BTFSW = false;
    MA30E::SPCSTP = spcstp;
    Factors f(m, 1.0);
    f.lirn = 8 * f.nz;
    f.irn.resize(static_cast<size_t>(f.lirn));
    f.licn = licn;
    f.a.resize(static_cast<size_t>(licn));
    f.icn.resize(static_cast<size_t>(licn));
    out.clear();
    f.analyse();
    return f.iflag;
  };
  ASSERT_EQ(run(20 * m.ne(), false), 0);
  const int32_t need = MA28F::MINICN;  // the least room that serves
  ASSERT_EQ(run(need, false), 0);
  // A little less: the factors are discarded (maybe more than once), the
  // search goes on to the end and MINICN again tells the whole room.
  const int32_t less = need - m.n / 4;
  ASSERT_EQ(run(less, false), -5) << out;
  EXPECT_GE(count_of(out, " LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE"), 1);
  EXPECT_GE(MA28F::MINICN, need);
  // With the space switch on the first discard ends the call.
  EXPECT_EQ(run(less, true), -5);
  EXPECT_EQ(count_of(out, "LU DECOMPOSITION DESTROYED"), 1);
  EXPECT_NE(out.find("ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH"), std::string::npos);
  EXPECT_LT(MA28F::MINICN, need);
}

TEST_F(Ma28Analyse, BlockFormWithoutRoomFailsWithMinusSeven) {
  Coo m = testmat::block_triangular({2, 3, 2, 4}, 0.5, 0.4, 61);
  testmat::permute(m, 62);
  Factors f(m, 1.0);
  f.analyse();
  EXPECT_EQ(f.iflag, -7);
  char n6[8];
  std::snprintf(n6, sizeof n6, "%6d", m.n);
  const std::vector<std::string> want = {
      " Error return from MC23A since  LICN NOT BIG ENOUGH INCREASE BY " + std::string(n6),
      driver_line("ERROR RETURN FROM MC23A/AD")};
  EXPECT_EQ(split_lines(out), want);
}

// The keep array and the layout: permutations, block ends, row lengths that
// add up to LUPOS, the growth estimate.
TEST_F(Ma28Analyse, KeepArrayAndLayout) {
  Coo m = testmat::block_triangular({1, 3, 1, 4, 2}, 0.4, 0.3, 71);
  m = testmat::transpose(m);  // block lower triangular
  testmat::permute(m, 72);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  const int32_t n = f.n;
  std::vector<int32_t> seen_r(n + 1), seen_c(n + 1);
  int64_t nfac = 0, noff = 0;
  int32_t ends = 0;
  for (int32_t k = 1; k <= n; ++k) {
    ++seen_r[std::abs(f.keep(k, 2))];
    ++seen_c[std::abs(f.keep(k, 3))];
    EXPECT_GT(f.keep(k, 3), 0);
    EXPECT_LE(f.keep(k, 4), f.keep(k, 1));
    nfac += f.keep(k, 1);
    noff += f.keep(k, 5);
    ends += f.keep(k, 2) < 0;
  }
  for (int32_t i = 1; i <= n; ++i) {
    EXPECT_EQ(seen_r[i], 1);
    EXPECT_EQ(seen_c[i], 1);
  }
  EXPECT_GT(f.keep(n, 2), 0);
  EXPECT_EQ(ends + 1, MC23B::NUMBLK);
  EXPECT_EQ(MC23B::NUMBLK, 5);
  EXPECT_EQ(MC23B::MAXBLK, 4);
  EXPECT_EQ(noff, MA28LU::LUPOS(1) - 1);
  EXPECT_EQ(nfac, MA28LU::LUPOS(2) - MA28LU::LUPOS(1) + 1);
  EXPECT_GE(f.w[0], MA28H::AMAXIN);
  EXPECT_EQ(f.w[1], MA28H::AMAXIN);
  EXPECT_GE(MA28H::AMAXLU, MA28H::AMAXIN);
}

TEST_F(Ma28Analyse, OneBlockAndGrowthSwitch) {
  MA28E::BTFSW = false;
  MA28E::GROWSW = false;
  Coo m = testmat::random_sparse(20, 20, 0.2, 81, true);
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  EXPECT_EQ(f.keep(1, 5), -1);
  EXPECT_EQ(MA28LU::LUPOS(1), 1);
  EXPECT_EQ(f.w[0], -99.0f);  // not touched
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 1e-5);
}

TEST_F(Ma28Analyse, PrivateCopyOfUIsClamped) {
  Coo m = testmat::random_sparse(15, 15, 0.3, 91, true);
  for (float u : {-1.0f, 0.0f, 0.5f, 1.0f, 7.0f}) {
    reset_ma28_words();
    Factors f(m, 4.0);
    float ucaller = u;
    MA28AX(f.n, f.nz, Arr<float>(f.a.data(), f.licn), f.licn,
           Arr<int32_t>(f.irn.data(), f.lirn), f.lirn, Arr<int32_t>(f.icn.data(), f.licn),
           ucaller, Arr<int32_t>(f.ikeep.data(), 5 * f.n), Arr<int32_t>(f.iw.data(), 8 * f.n),
           Arr<float>(f.w.data(), f.n), f.iflag, f.err);
    EXPECT_EQ(ucaller, u);
    ASSERT_EQ(f.iflag, 0) << u;
    std::vector<double> b = rhs_for(m);
    std::vector<float> x = to_float(b);
    f.solve(x, 1);
    EXPECT_LT(backward_error(m, x, b), u <= 0.0f ? 1e-3 : 1e-5) << u;
  }
}

// Analyse + factorise + solve (both systems) on the table of test matrices,
// under the default controls and the variants that change the kernel's
// paths: no block form, no column lists (N >= SRCHLM), a tight row-search
// limit, a strict and a loose threshold.
TEST_F(Ma28Analyse, BackwardErrorOnTheTestTable) {
  struct Variant {
    const char* name;
    bool btf;
    int32_t srchlm;  // 0: default
    float u;
  };
  const std::vector<Variant> variants = {{"default", true, 0, 0.1f},
                                         {"no block form", false, 0, 0.1f},
                                         {"no column lists", true, 1, 0.1f},
                                         {"search limit 2", true, 2, 0.1f},
                                         {"strict threshold", true, 0, 0.9f},
                                         {"loose threshold", false, 0, 0.01f}};
  int32_t solved = 0;
  for (const auto& c : testmat::standard_square_cases()) {
    if (testmat::structural_rank(c.a) < c.a.n) continue;
    for (const auto& v : variants) {
      reset_ma28_words();
      MA28E::BTFSW = v.btf;
      if (v.srchlm > 0) MA28H::SRCHLM = v.srchlm;
      out.clear();
      Factors f(c.a, 3.0, 4 * c.a.n);
      f.analyse(v.u);
      if (f.iflag == -2) continue;  // numerically singular by chance
      ASSERT_EQ(f.iflag, 0) << c.name << " / " << v.name << "\n" << out;
      EXPECT_TRUE(out.empty()) << out;
      for (bool transposed : {false, true}) {
        std::vector<double> b = rhs_for(c.a, transposed);
        std::vector<float> x = to_float(b);
        f.solve(x, transposed ? 2 : 1);
        const double be = backward_error(c.a, x, b, transposed);
        EXPECT_LT(be, v.u < 0.05f ? 1e-3 : 2e-5) << c.name << " / " << v.name << (transposed ? " transposed" : "");
      }
      ++solved;
    }
  }
  EXPECT_GT(solved, 100);
}

// Larger matrices factorised in exactly the room that MINICN and MINIRN of
// an ample run report: the factorisation succeeds with the same pivots and
// compresses its storage to do it.
TEST_F(Ma28Analyse, TightStorageFromTheReportedSizes) {
  struct Case {
    Coo m;
    float u;
  };
  std::vector<Case> cs;
  cs.push_back({testmat::convection_diffusion_2d(20, 15), 0.1f});
  cs.push_back({testmat::random_sparse(300, 300, 0.01, 101, true), 0.5f});
  cs.push_back({testmat::arrow(150, 102), 0.1f});
  testmat::permute(cs[1].m, 103);
  for (bool btf : {true, false}) {
    for (const Case& c : cs) {
      reset_ma28_words();
      MA28E::BTFSW = btf;
      Factors f(c.m, 20.0, 2 * c.m.n);
      f.analyse(c.u);
      ASSERT_EQ(f.iflag, 0) << out;
      const int32_t licn = MA28F::MINICN, lirn = MA28F::MINIRN;
      const std::vector<int32_t> keep = f.ikeep;
      reset_ma28_words();
      MA28E::BTFSW = btf;
      Factors g(c.m, 1.0);
      g.licn = licn;
      g.lirn = lirn;
      g.a.resize(static_cast<size_t>(licn));
      g.icn.resize(static_cast<size_t>(licn));
      g.irn.resize(static_cast<size_t>(lirn));
      g.analyse(c.u);
      ASSERT_EQ(g.iflag, 0) << out;
      EXPECT_GT(MA28F::ICNCP + MA28F::IRNCP, 0);
      EXPECT_EQ(g.ikeep, keep);
      std::vector<double> b = rhs_for(c.m);
      std::vector<float> x = to_float(b);
      g.solve(x, 1);
      EXPECT_LT(backward_error(c.m, x, b), 2e-5);
    }
  }
}

TEST_F(Ma28Analyse, DropToleranceDropsAndCounts) {
  MA28H::DRPTOL = 0.05f;
  Coo m = testmat::random_sparse(40, 40, 0.1, 111, true);
  Factors f(m, 5.0);
  f.analyse();
  ASSERT_GE(f.iflag, 0);
  EXPECT_GT(MA28H::NDRPD, 0);
  // Dropping spoils the factors only a little on a dominant diagonal.
  Coo d = m;
  for (int32_t k = 0; k < d.ne(); ++k)
    if (d.row[static_cast<size_t>(k)] == d.col[static_cast<size_t>(k)]) d.val[static_cast<size_t>(k)] = 20.0f;
  reset_ma28_words();
  MA28H::DRPTOL = 0.001f;
  Factors g(d, 5.0);
  g.analyse();
  ASSERT_EQ(g.iflag, 0);
  std::vector<double> b = rhs_for(d);
  std::vector<float> x = to_float(b);
  g.solve(x, 1);
  EXPECT_LT(backward_error(d, x, b), 1e-3);
}

}  // namespace

namespace {

// N equal to SRCHLM already selects the reduced work columns: no column
// lists, and columns 7 and 8 of IW are never touched.
TEST_F(Ma28Analyse, OrderEqualToTheSearchLimitKeepsNoColumnLists) {
  Coo m = testmat::random_sparse(25, 25, 0.15, 121, true);
  testmat::permute(m, 122);
  MA28H::SRCHLM = 25;
  Factors f(m, 4.0);
  f.analyse();
  ASSERT_EQ(f.iflag, 0);
  for (int32_t i = 6 * f.n; i < 8 * f.n; ++i) EXPECT_EQ(f.iw[static_cast<size_t>(i)], -99) << i;
  std::vector<double> b = rhs_for(m);
  std::vector<float> x = to_float(b);
  f.solve(x, 1);
  EXPECT_LT(backward_error(m, x, b), 2e-5);
  reset_ma28_words();
  MA28H::SRCHLM = 26;  // one more: the lists are kept and use those columns
  Factors g(m, 4.0);
  g.analyse();
  ASSERT_EQ(g.iflag, 0);
  bool touched = false;
  for (int32_t i = 6 * g.n; i < 8 * g.n; ++i) touched = touched || g.iw[static_cast<size_t>(i)] != -99;
  EXPECT_TRUE(touched);
}

}  // namespace
