// The step solve's progress lines, the watch over successive solutions,
// the family taken from an LU file and the debug LHS file "model.lh".
#include "solve/step_solve_parts.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "linear_solve_fixture.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// Drives the step solve's reporting helpers directly and checks three things they leave behind:
// the text on the captured screen, the message in err and, for the debug file, the raw bytes on
// disk. The fixture resets the warning counter, so a test reads changes in it through warnings().
// A SolutionWatch carries the previous sum from one call to the next, and a DebugLhsFile carries
// the open file through matrix, right-hand side and solution, which must be written in that order.
class StepSolveParts : public SolveTest {
 protected:
  StepSolveParts() {
    int32_t zero = 0;
    KQWRN("st", zero);
  }
  // KQWRN hands the count back through its second argument, so n has to be a variable.
  int32_t warnings() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }
};

TEST_F(StepSolveParts, ProgressLineNamesPassAndSubinterval) {
  struct Row {
    int32_t istep, nstep, nsubint, subint;
    const char* line;
  };
  // Only a single pass with a single subinterval gets the plain text. With three subintervals even
  // a one-pass run names its pass, as the last row shows.
  const Row rows[] = {
      {1, 1, 1, 1, " (Beginning a simulation.)"},
      {2, 4, 1, 1, " (Beginning pass number 2 of a 4-pass simulation.)"},
      {1, 1, 3, 2, " (Beginning pass number 1 of a 1-pass simulation, subinterval 2.)"},
  };
  for (const Row& r : rows) {
    // Text left from the previous row could otherwise satisfy the search below.
    screen.out.clear();
    step_progress(r.istep, r.nstep, r.nsubint, r.subint, err);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(contains(text(), r.line)) << text();
  }
}

TEST_F(StepSolveParts, VariationBeyondHalfOrDoubleIsAWarning) {
  struct Row {
    float factor;
    bool warns;
  };
  // Both limits are allowed values: from a sum of 4, new sums of 2 and 8 pass, while 1.96 and 8.04
  // warn. The factors 0.5 and 2 are exact in float, so rounding cannot push them over the limit.
  const Row rows[] = {{0.49f, true}, {0.5f, false}, {2.0f, false}, {2.01f, true}};
  for (const Row& r : rows) {
    SolutionWatch w;
    // The sum is of magnitudes, 1 + 3; a signed sum would give -2.
    float first[2] = {1.0f, -3.0f};  // sum 4
    watch_solution(w, 2, Arr<const float>(first, 2), 1, 'u', 1, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(w.prevsum, 4.0f);
    screen.out.clear();
    // The counter keeps running over the rows, so only its increase is compared.
    const int32_t before = warnings();
    float next[2] = {4.0f * r.factor, 0.0f};
    watch_solution(w, 2, Arr<const float>(next, 2), 2, 'u', 2, err);
    EXPECT_EQ(err.trimmed(), r.warns ? "W-Variation in solutions between passes" : "") << r.factor;
    EXPECT_EQ(warnings() - before, r.warns ? 1 : 0);
    EXPECT_EQ(contains(text(), "Variation in endogenous values between this"), r.warns);
    // The new sum is stored even after a warning, so a third pass would be measured against the
    // second.
    EXPECT_EQ(w.prevsum, 4.0f * r.factor);
    err.blank_out();
  }
}

TEST_F(StepSolveParts, NewtonCorrectionPrintsItsSumAndNorm) {
  SolutionWatch w;
  // A fall from 100 to 7 is far below half and would warn for kind 'u'. With 'n' err must stay
  // blank.
  w.prevsum = 100.0f;
  w.newtons = 2;
  // The magnitudes add up to 7 and the Euclidean norm is sqrt(9 + 16) = 5, so the two printed
  // figures cannot be confused.
  float x[2] = {3.0f, -4.0f};
  watch_solution(w, 2, Arr<const float>(x, 2), 3, 'n', 7, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(contains(text(), "[Newton correction number 2 after 7 Euler steps.]")) << text();
  EXPECT_TRUE(contains(text(), "for this Newton correction is 7.0000000")) << text();
  EXPECT_TRUE(contains(text(), "The norm of this vector is 5.0000000")) << text();
  EXPECT_EQ(w.prevnorm, 5.0f);
}

TEST_F(StepSolveParts, LuFileDecidesTheFamilyAndTheScaling) {
  const int32_t u = record_file("old.lu4");
  records::write(u, "UVAL", 4);
  records::write(u, "MA28", 4);
  records::write(u, "SCAL", 4);
  // Both start at the opposite of the expected result, so the call must set each of them.
  int32_t use48 = 1, scaleq = 0;
  lu_file_family(u, use48, scaleq, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(use48, 0);
  EXPECT_EQ(scaleq, 1);
  EXPECT_TRUE(contains(text(), "(Will use MA28 routines since the LU file comes from MA28.)"));
  EXPECT_TRUE(contains(text(), "(Will scale the equations since this was done when producing the LU file.)"));
  // This file has a valid first section but nothing that names a family, which must end in an
  // error rather than a default choice.
  const int32_t v = record_file("none.lu4");
  records::write(v, "UVAL", 4);
  lu_file_family(v, use48, scaleq, err);
  EXPECT_EQ(err.trimmed(), "E-Damaged file");
  EXPECT_TRUE(contains(text(), "it holds the factors of neither family (no section 'MA48' or 'MA28')."));
}

TEST_F(StepSolveParts, DebugLhsFileHoldsASystemItsSolutionSatisfies) {
  const std::vector<Entry> e = test_matrix(30);
  Ma48System sys(30, e);
  std::vector<float> rhs(30), x(30), b(30);
  for (int32_t i = 1; i <= 30; ++i) rhs[static_cast<size_t>(i - 1)] = -static_cast<float>(i % 7);
  // The system solved is A x = -rhs. The writer is given rhs itself and stores it negated, so the
  // file holds this b.
  for (int32_t i = 0; i < 30; ++i) b[static_cast<size_t>(i)] = -rhs[static_cast<size_t>(i)];
  Array<float> A{{sys.NE}};
  Array<int32_t> R{{sys.NE}}, C{{sys.NE}};
  for (int32_t k = 1; k <= sys.NE; ++k) {
    R(k) = std::get<0>(e[static_cast<size_t>(k - 1)]);
    C(k) = std::get<1>(e[static_cast<size_t>(k - 1)]);
    A(k) = std::get<2>(e[static_cast<size_t>(k - 1)]);
  }
  M4828I(sys.factors(), sys.work(), Arr<float>(b.data(), 30), Arr<float>(x.data(), 30),
         "Cumulative solution", err);
  ASSERT_FALSE(isfatal(err));
  DebugLhsFile f;
  sys.DEBG(101) = 1;
  lh_write_matrix(f, 30, sys.NE, Arr<const float>(A.data(), sys.NE),
                  Arr<const int32_t>(R.data(), sys.NE), Arr<const int32_t>(C.data(), sys.NE), 1, 1,
                  sys.DEBG.view());
  // The matrix is on disk before the decomposition starts (a run stopped
  // in its analysis leaves it readable).
  {
    // Opening at the end makes tellg the file size: two 4-byte counts, then a value, a row and a
    // column of 4 bytes each per entry.
    std::ifstream early("model.lh", std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<int64_t>(early.tellg()), 8 + 12 * int64_t{sys.NE});
  }
  lh_write_rhs(f, 30, Arr<const float>(rhs.data(), 30), sys.DEBG.view());
  lh_write_solution(f, 30, Arr<const float>(x.data(), 30), sys.DEBG.view());
  EXPECT_EQ(sys.DEBG(101), 0);
  EXPECT_TRUE(contains(text(), "Written first part of LH values etc to file MODEL.LH"));
  EXPECT_TRUE(contains(text(), "Written RHS to file MODEL.LH"));
  // Read it back as a plain stream and recompute A x - b in double.
  std::ifstream in("model.lh", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int32_t n = 0, nz = 0;
  std::memcpy(&n, s.data(), 4);
  std::memcpy(&nz, s.data() + 4, 4);
  ASSERT_EQ(n, 30);
  ASSERT_EQ(nz, sys.NE);
  // The offsets below are read without bounds checks, so the exact size must hold first.
  ASSERT_EQ(s.size(), static_cast<size_t>(8 + 12 * nz + 8 * n));
  auto f32 = [&](size_t pos) { float v; std::memcpy(&v, s.data() + pos, 4); return v; };
  auto i32 = [&](size_t pos) { int32_t v; std::memcpy(&v, s.data() + pos, 4); return v; };
  // The file holds whole arrays one after another, not triplets. With n = 4 and nz = 4 they would
  // start at bytes 8, 24, 40, 56 and 72, and the file would end at 88.
  const size_t vals = 8, rows = vals + 4 * nz, cols = rows + 4 * nz, bpos = cols + 4 * nz,
               xpos = bpos + 4 * n;
  // Row indices in the file count from 1, so slot 0 stays unused.
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t k = 0; k < nz; ++k)
    r[static_cast<size_t>(i32(rows + 4 * k))] +=
        static_cast<double>(f32(vals + 4 * k)) * f32(xpos + 4 * (i32(cols + 4 * k) - 1));
  for (int32_t i = 1; i <= n; ++i)
    EXPECT_NEAR(r[static_cast<size_t>(i)] - f32(bpos + 4 * (i - 1)), 0.0, 1e-5) << i;
  // A second writer finds the file there: it gives up with the notice.
  sys.DEBG(101) = 1;
  // A fresh object does not own the existing file, unlike a repeated write through the same one.
  DebugLhsFile g;
  lh_write_matrix(g, 30, sys.NE, Arr<const float>(A.data(), sys.NE),
                  Arr<const int32_t>(R.data(), sys.NE), Arr<const int32_t>(C.data(), sys.NE), 1, 1,
                  sys.DEBG.view());
  EXPECT_FALSE(g.open);
  EXPECT_EQ(sys.DEBG(101), 0);
  EXPECT_TRUE(contains(text(), "Error opening LH file. Not doing this."));
}

// A redo of the step: the first attempt wrote its matrix and was given up
// (the store too small); the second attempt replaces the file the run
// created and completes it with the right-hand side and the solution.
TEST_F(StepSolveParts, DebugLhsFileOfARedoIsWrittenAfresh) {
  // A file left by an earlier run would make the first write give up.
  std::remove("model.lh");
  const int32_t n = 4, nz = 4;
  // The first attempt differs in both values and entry count, so remains of it would show in the
  // size, the header or the first value.
  const float a1[3] = {9.0f, 9.0f, 9.0f};
  const int32_t r1[3] = {1, 2, 3};
  const float a[nz] = {2.0f, 3.0f, 4.0f, 5.0f};
  const int32_t r[nz] = {1, 2, 3, 4};
  const float rhs[n] = {-2.0f, -3.0f, -4.0f, -5.0f};
  const float x[n] = {1.0f, 1.0f, 1.0f, 1.0f};
  Array<int32_t> DEBG{{200}};
  DEBG(101) = 1;
  DebugLhsFile f;
  // The same indices serve as rows and columns, which makes the matrix diagonal.
  lh_write_matrix(f, n, 3, Arr<const float>(a1, 3), Arr<const int32_t>(r1, 3),
                  Arr<const int32_t>(r1, 3), 1, 1, DEBG.view());
  ASSERT_TRUE(f.open);
  lh_write_matrix(f, n, nz, Arr<const float>(a, nz), Arr<const int32_t>(r, nz),
                  Arr<const int32_t>(r, nz), 1, 1, DEBG.view());
  ASSERT_TRUE(f.open) << text();
  EXPECT_FALSE(contains(text(), "Error opening LH file"));
  lh_write_rhs(f, n, Arr<const float>(rhs, n), DEBG.view());
  lh_write_solution(f, n, Arr<const float>(x, n), DEBG.view());
  EXPECT_FALSE(f.open);
  EXPECT_EQ(f.unit, 0);
  EXPECT_EQ(DEBG(101), 0);
  std::ifstream in("model.lh", std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This is 88 bytes; appending to the first attempt's 44 would give 132.
  ASSERT_EQ(s.size(), static_cast<size_t>(8 + 12 * nz + 8 * n));
  int32_t head[2] = {0, 0};
  std::memcpy(head, s.data(), 8);
  EXPECT_EQ(head[0], n);
  EXPECT_EQ(head[1], nz);
  float v0 = 0.0f, b0 = 0.0f;
  std::memcpy(&v0, s.data() + 8, 4);
  // The right-hand side starts at byte 56, after the header and three arrays of 16 bytes. Its
  // first entry, passed as -2, is stored as 2.
  std::memcpy(&b0, s.data() + 8 + 12 * nz, 4);
  EXPECT_EQ(v0, 2.0f);
  EXPECT_EQ(b0, 2.0f);
}

}  // namespace
}  // namespace qm::solvetest
