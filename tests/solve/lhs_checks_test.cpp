// Checks of the LHS: empty and all-zero rows and columns, the reduction to
// the endogenous columns, and the names of rows and columns.
#include "solve/lhs_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "solve/lhs_names.hpp"
#include "closure/number_list_printing.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// Condensed variables p(S1), q(S2), s; equation blocks E1(S1) "c", E2(S2)
// "b" (no rows), E3(S1) "c".  S1 = {"aa", "bb"} with names, S2 of size 3
// without.  Closure: p endogenous, q's components 1 and 3, s exogenous.
struct Model {
  CharArray vnames{15, {3}}, enames{15, {3}}, estat{1, {3}};
  // vargs lists the set numbers of the arguments, variable after variable. s has no argument and
  // so takes no place in it.
  int32_t vnargs[3] = {1, 1, 0}, vargs[2] = {1, 2};
  // E2 keeps its place in eargs although it has no rows, so a walk to E3's argument must step over
  // it.
  int32_t enargs[3] = {1, 1, 1}, eargs[3] = {1, 2, 1};
  // stel holds only the two names of S1. S2 has none, and its elements are therefore named by
  // number, as in q(3).
  CharArray stelst{1, {2}}, stel{12, {2}};
  int32_t ssz[2] = {2, 3};
  // Before the reduction the columns are 1-2 for p, 3-5 for q and 6 for s. The endogenous ones are
  // 1, 2, 3 and 5, which become 1 to 4 and match the four rows of E1 and E3.
  int32_t sizes[3] = {2, 3, 1};
  int32_t nend[3] = {2, 2, 0};
  // Only q needs entries here: p is endogenous as a whole and s not at all.
  int32_t list[2] = {1, 3};
  LhsTables t;
  Model() {
    vnames(1).assign("p");
    vnames(2).assign("q");
    vnames(3).assign("s");
    enames(1).assign("E1");
    enames(2).assign("E2");
    enames(3).assign("E3");
    estat(1).assign("c");
    estat(2).assign("b");
    estat(3).assign("c");
    stelst(1).assign("k");
    stelst(2).assign("n");
    stel(1).assign("aa");
    stel(2).assign("bb");
    // The tables are views of this object's own members, so a Model has to stay where it was
    // built. The variables come without a status table, while estat is what takes E2 out of the
    // rows.
    t.vars = {3, &vnames, Arr<int32_t>(vnargs, 3), Arr<int32_t>(vargs, 2), nullptr};
    t.eqs = {3, &enames, Arr<int32_t>(enargs, 3), Arr<int32_t>(eargs, 3), &estat};
    t.sets = {&stelst, Arr<int32_t>(ssz, 2), &stel};
    t.closure = {Arr<int32_t>(sizes, 3), Arr<int32_t>(nend, 3), Arr<int32_t>(list, 2)};
  }
};

// A matrix in compressed-column form over ncol columns (entries sorted by
// column, in the order given within a column).
struct Columns {
  std::vector<float> a;
  std::vector<int32_t> irn, icn, colptr, rowptr;
  // Row and column numbers are 1-based. The stable sort keeps the given order within a column, so
  // a test decides how a column's entries lie.
  Columns(int32_t ncol, int32_t nrow, std::vector<std::tuple<int32_t, int32_t, float>> e) {
    std::stable_sort(e.begin(), e.end(),
                     [](const auto& x, const auto& y) { return std::get<1>(x) < std::get<1>(y); });
    colptr.assign(static_cast<size_t>(ncol) + 1, 0);
    // The row pointers start as zeros; filling them is left to the routines under test.
    rowptr.assign(static_cast<size_t>(nrow) + 1, 0);
    int32_t k = 1;
    for (int32_t j = 1; j <= ncol; ++j) {
      // Column j occupies the places colptr[j-1] up to, but not including, colptr[j]. An empty
      // column has both equal, and the entry set after the loop closes the last column.
      colptr[static_cast<size_t>(j - 1)] = k;
      for (const auto& [r, c, v] : e)
        if (c == j) {
          a.push_back(v);
          irn.push_back(r);
          icn.push_back(c);
          ++k;
        }
    }
    colptr[static_cast<size_t>(ncol)] = k;
    // The extra element keeps the views at one element or more even for a matrix without entries.
    // It is not an entry, which is why nz() subtracts it.
    a.push_back(0.0f);  // never empty storage
    irn.push_back(0);
    icn.push_back(0);
  }
  // This is the count as built. A reduction leaves the vectors at their length, so the count after
  // it has to be taken from the routine's nz argument.
  int32_t nz() const { return static_cast<int32_t>(a.size()) - 1; }
  Arr<float> A() { return Arr<float>(a.data(), static_cast<int64_t>(a.size())); }
  Arr<int32_t> IRN() { return Arr<int32_t>(irn.data(), static_cast<int64_t>(irn.size())); }
  Arr<int32_t> ICN() { return Arr<int32_t>(icn.data(), static_cast<int64_t>(icn.size())); }
  Arr<int32_t> COLPTR() { return Arr<int32_t>(colptr.data(), static_cast<int64_t>(colptr.size())); }
  Arr<int32_t> ROWPTR() { return Arr<int32_t>(rowptr.data(), static_cast<int64_t>(rowptr.size())); }
};

class ChecksTest : public SolveTest {
 protected:
  // Runs the reduction on m in place. nz is set from m before the call and holds the number of
  // kept entries after a successful one, so the same variable can serve several matrices. The work
  // array pos has 3 places, the size of the largest variable, q.
  void reduce(Columns& m, int32_t& nz) {
    std::vector<int32_t> pos(3);
    nz = m.nz();
    FXFLHM("zv", model.t, 4, m.A(), m.IRN(), m.ICN(), nz, m.COLPTR(), m.ROWPTR(),
           Arr<int32_t>(pos.data(), 3), err);
  }
  // The framework builds a new fixture for each test, so a test may change the closure without
  // affecting the others.
  Model model;
};

TEST_F(ChecksTest, PositionMaps) {
  struct Case {
    int32_t size, nend;
    std::vector<int32_t> list;
    // The offset counts the list entries already used. With offset 1 the list {9, 2, 4} is read
    // from its second entry: components 2 and 4 get positions 1 and 2, the others 0, and the
    // offset moves on to 3. The 9s mark entries that must not be read.
    int32_t offset;
    std::vector<int32_t> pos;
    int32_t after;
  };
  const std::vector<Case> cases = {
      {3, 3, {9, 9}, 1, {1, 2, 3}, 1},  // all chosen: the list is not used
      {4, 2, {9, 2, 4}, 1, {0, 1, 0, 2}, 3},
      {3, 0, {9}, 1, {0, 0, 0}, 1},  // none chosen
      {2, 3, {9}, 0, {7, 7}, 0},     // more than its size: nothing changes
  };
  for (const Case& c : cases) {
    // The 7s show which positions were written; in the last case they must all survive.
    std::vector<int32_t> pos(static_cast<size_t>(c.size), 7), list = c.list;
    int32_t off = c.offset;
    CNTPOS(c.size, c.nend, Arr<int32_t>(list.data(), static_cast<int64_t>(list.size())), off,
           Arr<int32_t>(pos.data(), c.size));
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(off, c.after);
  }
}

TEST_F(ChecksTest, RowAndColumnNames) {
  Text<256> name;
  int32_t len = 0;
  // Row 3 is already the first of E3, since E2 has status "b" and contributes no rows.
  const char* rows[] = {R"(E1("aa"))", R"(E1("bb"))", R"(E3("aa"))", R"(E3("bb"))"};
  for (int32_t r = 1; r <= 4; ++r) {
    KQEQN0(r, model.t.sets, model.t.eqs, name, len, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(name.trimmed(), rows[r - 1]);
    EXPECT_EQ(len, static_cast<int32_t>(std::string(rows[r - 1]).size()));
  }
  // The column number counts endogenous columns only: column 4 is the second endogenous component
  // of q, hence q(3).
  const char* cols[] = {R"(p("aa"))", R"(p("bb"))", "q(1)", "q(3)"};
  for (int32_t c = 1; c <= 4; ++c) {
    EQDVLH(c, model.t.vars, model.t.closure, model.t.sets, name, len, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(name.trimmed(), cols[c - 1]);
  }
  KQEQN0(5, model.t.sets, model.t.eqs, name, len, err);
  EXPECT_EQ(err.trimmed(), "E-EQBLNO problem no 1");
  err.blank_out();
  EQDVLH(5, model.t.vars, model.t.closure, model.t.sets, name, len, err);
  EXPECT_EQ(err.trimmed(), "E-variable number not found");
}

// The entries of exogenous columns (q(2) and s) are dropped; the kept ones
// end sorted by their new columns with rows and columns in IRN and ICN.
TEST_F(ChecksTest, ReductionToTheEndogenousColumns) {
  // Columns 4 and 6 are q(2) and s, so the values 4 and 6 disappear. Column 5 moves up to 4, which
  // turns (4, 5, 5.0) into (4, 4, 5.0).
  Columns m(6, 4,
            {{1, 1, 1.0f},
             {2, 2, 2.0f},
             {3, 3, 3.0f},
             {1, 4, 4.0f},
             {4, 5, 5.0f},
             {2, 6, 6.0f},
             {3, 1, 7.0f}});
  int32_t nz = 0;
  reduce(m, nz);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  EXPECT_EQ(nz, 5);
  // Four columns are left, so only the first five pointers count. New column 1 keeps its two
  // entries at places 1 and 2, and the end pointer is nz + 1 = 6.
  EXPECT_EQ(std::vector<int32_t>(m.colptr.begin(), m.colptr.begin() + 5),
            (std::vector<int32_t>{1, 3, 4, 5, 6}));
  std::vector<std::tuple<int32_t, int32_t, float>> got,
      want = {{1, 1, 1.0f}, {3, 1, 7.0f}, {2, 2, 2.0f}, {3, 3, 3.0f}, {4, 4, 5.0f}};
  for (int32_t k = 0; k < nz; ++k)
    got.emplace_back(m.irn[static_cast<size_t>(k)], m.icn[static_cast<size_t>(k)],
                     m.a[static_cast<size_t>(k)]);
  // Sorting by column and then row makes the comparison independent of the order in which the
  // reduction leaves the entries.
  std::sort(got.begin(), got.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<1>(x), std::get<0>(x)) < std::tie(std::get<1>(y), std::get<0>(y));
  });
  EXPECT_EQ(got, want);
  EXPECT_TRUE(contains(text(), "(Total number of endogenous variables is 4.)")) << text();
  EXPECT_TRUE(contains(text(), "in the left hand side matrix is 5.)")) << text();
  EXPECT_FALSE(contains(text(), "SERIOUS"));
}

// Row 4 has its only entry in a dropped column: it is named and the run
// stops.
TEST_F(ChecksTest, EmptyRowStops) {
  // Row 4 is not empty in the full matrix: its entry lies in column 4, q(2), which is exogenous.
  // Each endogenous column has an entry, so the row is the only finding.
  Columns m(6, 4, {{1, 1, 1.0f}, {2, 2, 2.0f}, {3, 3, 3.0f}, {1, 5, 4.0f}, {4, 4, 5.0f}});
  int32_t nz = 0;
  reduce(m, nz);
  EXPECT_EQ(err.trimmed(), "E-One row or column of LHS matrix has no entries");
  const std::string t = text();
  for (const char* part :
       {" %% SERIOUS PROBLEM.", "  The endogenous part of each of the following equations has",
        "   no coefficients shown:", R"(   E3("bb"))",
        "  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION",
        "   using this closure since the LHS Matrix is", "   structurally singular.",
        "  LHS matrix must be structurally singular, because",
        "   at least one row or column contains no entries."})
    EXPECT_TRUE(contains(t, part)) << part << "\n" << t;
}

// An empty column (q(3) has no entry) is named; an all-zero row and an
// all-zero column are reported but do not stop.
TEST_F(ChecksTest, EmptyColumnAndZeroRows) {
  // Each row has an entry, row 4 through column 2, so the missing column 5 alone causes the stop.
  Columns m(6, 4, {{1, 1, 1.0f}, {2, 2, 2.0f}, {3, 3, 3.0f}, {4, 2, 1.0f}});
  int32_t nz = 0;
  reduce(m, nz);
  EXPECT_EQ(err.trimmed(), "E-One row or column of LHS matrix has no entries");
  EXPECT_TRUE(contains(text(), "  Each of the following columns in the LHS Matrix has no"))
      << text();
  EXPECT_TRUE(contains(text(), "   q(3)")) << text();
  EXPECT_TRUE(contains(text(), "  This means the LHS Matrix is structurally singular.")) << text();

  err.blank_out();
  // The screen is emptied along with the error, so that the texts found below come from the second
  // matrix.
  screen.out.clear();
  // Row 3 has two entries, both zero, and column 3, q(1), has a single zero. Column 5 also
  // contains a zero, but its 1.0 from row 4 keeps q(3) out of the report.
  Columns z(6, 4, {{1, 1, 1.0f}, {2, 2, 2.0f}, {3, 3, 0.0f}, {4, 5, 1.0f}, {3, 5, 0.0f}});
  reduce(z, nz);
  ASSERT_TRUE(err.blank()) << err.trimmed() << text();
  const std::string t = text();
  EXPECT_TRUE(contains(t, "  In the endogenous part of each of the following equations, the")) << t;
  EXPECT_TRUE(contains(t, "   only coefficients shown are zero.")) << t;
  EXPECT_TRUE(contains(t, R"(   E3("aa"))")) << t;
  EXPECT_TRUE(contains(t, "   numerically singular and may be structurally singular.")) << t;
  EXPECT_TRUE(contains(t, "  In each of the following columns on the LHS,")) << t;
  EXPECT_TRUE(contains(t, "   q(1)")) << t;
  EXPECT_TRUE(contains(t, "  This means the LHS Matrix is numerically singular,")) << t;
}

// An empty row and an all-zero row: both paragraphs, the empty one first.
TEST_F(ChecksTest, EmptyRowBeforeZeroRow) {
  // The zero row, 3, comes before the empty row, 4. The order checked below is therefore that of
  // the paragraphs and not that of the row numbers.
  Columns m(6, 4, {{1, 1, 1.0f}, {3, 2, 0.0f}, {2, 3, 3.0f}, {2, 5, 1.0f}});
  int32_t nz = 0;
  reduce(m, nz);
  EXPECT_EQ(err.trimmed(), "E-One row or column of LHS matrix has no entries");
  const std::string t = text();
  const size_t empty = t.find("no coefficients shown:"),
               zero = t.find("only coefficients shown are zero.");
  ASSERT_NE(empty, std::string::npos) << t;
  ASSERT_NE(zero, std::string::npos) << t;
  EXPECT_LT(empty, zero);
  EXPECT_TRUE(contains(t, R"(   E3("bb"))")) << t;
  EXPECT_TRUE(contains(t, R"(   E3("aa"))")) << t;
}

TEST_F(ChecksTest, EndogenousCountDiffersFromRows) {
  // The endogenous components are now 2 + 1 + 0 = 3. The matrix has entries in all four rows and
  // in the three columns left, so no empty row or column gets in the way of the count check.
  model.nend[1] = 1;  // q(1) only: three endogenous components, four rows
  model.list[0] = 1;
  Columns m(6, 4, {{1, 1, 1.0f}, {2, 2, 2.0f}, {3, 3, 3.0f}, {4, 3, 1.0f}});
  int32_t nz = 0;
  reduce(m, nz);
  EXPECT_EQ(err.trimmed(), "E-NENDOG does not equal NEQUAT");
  EXPECT_TRUE(contains(text(), " **STOP since NENDOG is not equal to the number of equations."))
      << text();
  EXPECT_TRUE(contains(text(), " DO NOT do LU decomposition.")) << text();
}

TEST_F(ChecksTest, WrongCallerOrType) {
  Columns m(6, 4, {{1, 1, 1.0f}});
  int32_t nz = m.nz();
  std::vector<int32_t> pos(3);
  FXFLHM("xx", model.t, 4, m.A(), m.IRN(), m.ICN(), nz, m.COLPTR(), m.ROWPTR(),
         Arr<int32_t>(pos.data(), 3), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER");
  err.blank_out();
  LhsFindings f;
  EQRCZ2(4, 6, "abc", nz, m.A(), m.IRN(), m.ICN(), model.t, m.ROWPTR(), m.COLPTR(), f, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected type");
}

// The Equations file's matrix: empty columns are listed by number, runs as
// ranges; an empty row is reported; the error string stays clear.
TEST_F(ChecksTest, EquationsFileColumnsAsRanges) {
  // Columns 3, 4, 5 and 9 have no entry, which gives "3-5, 9", and column 8 has only a zero. Row 3
  // has a zero there too, but also 1.0 in column 6, so it is not a zero row; row 4 is empty.
  Columns m(10, 4,
            {{1, 1, 1.0f}, {2, 2, 1.0f}, {3, 6, 1.0f}, {1, 7, 1.0f}, {3, 8, 0.0f}, {2, 10, 1.0f}});
  LhsFindings f;
  // With ten columns the matrix does not fit the six components of the model. That does no harm,
  // because this type lists columns by number and takes only the equation names from the tables.
  EQRCZ2(4, 10, "eqs", m.nz(), m.A(), m.IRN(), m.ICN(), model.t, m.ROWPTR(), m.COLPTR(), f, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(f.empty_row);
  EXPECT_FALSE(f.zero_row);
  EXPECT_TRUE(f.empty_col);
  EXPECT_TRUE(f.zero_col);
  const std::vector<std::string> l = lines();
  // Whole lines are compared here, since a search for a short text such as "8" could match
  // elsewhere in the output.
  EXPECT_NE(std::find(l.begin(), l.end(), "  3-5, 9"), l.end()) << text();
  EXPECT_NE(std::find(l.begin(), l.end(), "  8"), l.end()) << text();
  const std::string t = text();
  for (const char* part :
       {"  Each of the following equations has no coefficients shown:", R"(   E3("bb"))",
        "   using this Equations file since any LHS Matrix will be", " FOR INFORMATION ONLY",
        "  Each of the following columns has no coefficients shown.",
        "  In each of the following columns,", "   the only coefficients shown are zero.",
        "   relevant variables must be made EXOGENOUS.",
        "   which variables these numbers correspond to."})
    EXPECT_TRUE(contains(t, part)) << part << "\n" << t;
  // Sorted by column, rows and columns rebuilt.
  for (int32_t j = 1; j <= 10; ++j)
    for (int32_t k = m.colptr[static_cast<size_t>(j - 1)]; k < m.colptr[static_cast<size_t>(j)];
         ++k)
      EXPECT_EQ(m.icn[static_cast<size_t>(k - 1)], j);
  // Rows 1 to 3 have two entries each and start at 1, 3 and 5. The empty row 4 starts at 7, which
  // is also the end pointer.
  EXPECT_EQ(m.rowptr, (std::vector<int32_t>{1, 3, 5, 7, 7}));
}

// A long list: each line stays within the width and ends with "," where
// the list goes on; runs become ranges.
TEST_F(ChecksTest, LongNumberListsWrap) {
  // The caller owns the state of the list: the unfinished line, the open run and the length pass
  // from call to call and must not be changed in between.
  Text<80> line;
  bool started = false;
  int32_t last = 0, first = 0, length = 0;
  std::string want;
  // Odd numbers are never neighbours, so no ranges arise until 120 follows 119.
  for (int32_t k = 1; k <= 120; k += 2) {
    KQLSTC(0, 30, line, true, k, started, last, first, length, err);
    want += (want.empty() ? " " : ", ") + std::to_string(k);
  }
  KQLSTC(0, 30, line, true, 120, started, last, first, length, err);  // joins 119
  // The call with false ends the list. The last run can be written only now, because until then
  // the next number might have extended it.
  KQLSTC(0, 30, line, false, 0, started, last, first, length, err);
  ASSERT_TRUE(err.blank());
  std::string joined;
  for (const std::string& l : lines()) {
    ASSERT_LE(l.size(), 30u) << l;
    // Joins the lines again: the terminal's leading blank is cut off, and the blank lost at a
    // break after a comma is put back.
    joined += l.substr(1) + (l.back() == ',' ? " " : "");
  }
  // The last three characters, "119", give way to the range.
  want = want.substr(0, want.size() - 3) + "119-120";
  EXPECT_EQ(joined, want);
  // The list has about 250 characters, too many for five lines of 30, so it must have wrapped.
  EXPECT_GT(lines().size(), 5u);
}

}  // namespace
}  // namespace qm::solvetest
