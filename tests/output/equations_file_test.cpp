// The Equations file: the matrix group written by ZVOREQ/WREQ4 and read
// back by RDEQ4 and RDNEQ, the refusals of the writer and the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "files/file_position.hpp"
#include "output/equations_file.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Writes small matrices to an Equations file, reads them back and checks the values, the pointers,
// the error text and the messages about zero rows and columns. The fixture holds one small model
// whose tables lhs points into; write() passes it with a matrix of coordinate entries to ZVOREQ,
// and read() reopens the file and runs RDEQ4 with chosen capacities. ZVOREQ sorts the arrays where
// they lie, so after write() the members hold the sorted matrix. The writer also remembers that it
// has written a file, so this state is reset around each test. Faulty contents are made by calling
// WREQ4 directly or by copying only some of a file's records.
class EquationsFileTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    // The record of a file already written outlives a fixture object. Without this reset a test's
    // first write could be refused as a second one.
    reset_equations_file_state();
    names.allocate(15, {2});
    names(1).assign("xa");
    names(2).assign("xb");
    // Rows: E1 over REG = {"north", "south"} (rows 1, 2), then the scalar
    // E2 (row 3); E0 of status "b" has no rows.
    const char* eq[] = {"E0", "E1", "E2"};
    const char* st[] = {"b", "c", "c"};
    for (int32_t e = 1; e <= 3; ++e) {
      enames(e).assign(eq[e - 1]);
      estat(e).assign(st[e - 1]);
    }
    stelst(1).assign("k");
    stel(1).assign("north");
    stel(2).assign("south");
    // lhs points at the fixture's own tables instead of owning copies, so they must stay in place
    // for as long as it is used.
    lhs.eqs = {3, &enames, Arr<int32_t>(enargs, 3), Arr<int32_t>(eargs, 2), &estat};
    lhs.sets = {&stelst, Arr<int32_t>(ssz, 1), &stel};
  }
  void TearDown() override {
    reset_equations_file_state();
    OutputTest::TearDown();
  }

  // Writes the matrix (coordinate entries) through ZVOREQ.
  void write(const std::string& file, std::vector<float> v, std::vector<int32_t> r,
             std::vector<int32_t> c, int32_t nrow) {
    // The arguments are copied to members because ZVOREQ reorders the arrays it gets, and a test
    // may want to look at the result.
    val = v;
    row = r;
    col = c;
    // An empty matrix still gets arrays with one place, while NNZ says 0: capacity and entry count
    // are separate.
    const size_t cap = std::max<size_t>(v.size(), 1);
    val.resize(cap);
    row.resize(cap);
    col.resize(cap);
    // One more place than there are rows or columns, for the end pointer: 3 rows take 4 places, 5
    // columns take 6.
    rptr.assign(static_cast<size_t>(nrow) + 1, 0);
    cptr.assign(static_cast<size_t>(ncol()) + 1, 0);
    EquationMatrix mx;
    mx.NNZ = static_cast<int32_t>(v.size());
    mx.VAL = Arr<float>(val.data(), static_cast<int64_t>(cap));
    mx.ROW = Arr<int32_t>(row.data(), static_cast<int64_t>(cap));
    mx.COL = Arr<int32_t>(col.data(), static_cast<int64_t>(cap));
    mx.NROW = nrow;
    mx.NCOL = ncol();
    mx.RPTR = Arr<int32_t>(rptr.data(), static_cast<int64_t>(rptr.size()));
    mx.CPTR = Arr<int32_t>(cptr.data(), static_cast<int64_t>(cptr.size()));
    unit = new_file(file);
    ZVOREQ(unit, 2, names, Arr<const int32_t>(sizes, 2), mx, lhs, "TINY", 3, "an identifier",
           8000, 8000, 30000, eqavl, eqopn, err);
  }
  // The columns are the components of the variables in turn: xa has columns 1 and 2, xb has 3 to
  // 5.
  int32_t ncol() const { return sizes[0] + sizes[1]; }

  // Reads the file back with the given capacities (large by default).
  void read(const std::string& file, EquationCapacities cap = big()) {
    // write() leaves its file open on unit, so that must be closed before the same file is opened
    // for reading.
    if (unitio::connected(unit)) close(unit);
    unit = old_file(file);
    const int32_t u = unit;
    // The arrays are made as large as the capacities told to RDEQ4, with at least one place each,
    // so the limits given match the room there is.
    rnames.allocate(15, {std::max(cap.mmvar, 1)});
    rsizes.assign(static_cast<size_t>(std::max(cap.mmvar, 1)), 0);
    rval.assign(static_cast<size_t>(std::max(cap.mmval, 1)), 0.0f);
    rrow.assign(static_cast<size_t>(std::max(cap.mmirn, 1)), 0);
    rptrs.assign(static_cast<size_t>(std::max(cap.mmcptr, 1)), 0);
    got.names = &rnames;
    got.sizes = Arr<int32_t>(rsizes.data(), static_cast<int64_t>(rsizes.size()));
    got.VAL = Arr<float>(rval.data(), static_cast<int64_t>(rval.size()));
    got.ROW = Arr<int32_t>(rrow.data(), static_cast<int64_t>(rrow.size()));
    got.CPTR = Arr<int32_t>(rptrs.data(), static_cast<int64_t>(rptrs.size()));
    KQREW(u, err);
    RDEQ4(u, cap, got, err);
  }
  // Roomy limits: no matrix read back in these tests has more than 6 entries, 3 rows or 5 columns.
  // A test of a shortage lowers single fields of this.
  static EquationCapacities big() {
    EquationCapacities c;
    c.mmvar = 10;
    c.mmcomp = 100;
    c.mmrow = 100;
    c.mmval = 100;
    c.mmirn = 100;
    c.mmcptr = 100;
    return c;
  }

  CharArray names, rnames;
  CharArray enames{15, {3}}, estat{1, {3}}, stelst{1, {1}}, stel{12, {2}};
  // The arguments of all equations stand in one list: E0 and E1 take one set number each, and E2,
  // having none, adds nothing to it.
  int32_t enargs[3] = {1, 1, 0}, eargs[2] = {1, 1}, ssz[1] = {2};
  LhsTables lhs;
  int32_t sizes[2] = {2, 3};
  std::vector<float> val, rval;
  std::vector<int32_t> row, col, rptr, cptr, rsizes, rrow, rptrs;
  int32_t unit = 0;
  // eqopn starts as true, as for a file just opened, so that a failed write can be seen to clear
  // it.
  bool eqavl = false, eqopn = true;
  EquationsRead got;
};

TEST_F(EquationsFileTest, TheSortedMatrixReadsBackWithItsEndPointerAndAnEmptyColumn) {
  // Columns 1..5; column 3 has no entries.
  write("m.eq4", {5.0f, 1.0f, 2.0f, 4.0f, 3.0f, -1.5f}, {3, 1, 2, 1, 2, 3}, {5, 1, 1, 4, 2, 2}, 3);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(eqavl);
  EXPECT_TRUE(printed("Equations file is"));
  read("m.eq4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(got.modelname.trimmed(), "TINY");
  EXPECT_EQ(got.version, 3);
  EXPECT_EQ(got.identifier.trimmed(), "an identifier");
  EXPECT_EQ(got.nvar, 2);
  EXPECT_EQ(CChr(rnames(2)).trimmed(), "xb");
  EXPECT_EQ(got.NROW, 3);
  EXPECT_EQ(got.NCOL, 5);
  EXPECT_EQ(got.NNZ, 6);
  const std::vector<int32_t> p(rptrs.begin(), rptrs.begin() + 6);
  // Columns 1 to 5 hold 2, 2, 0, 1 and 1 entries, so their starts are 1, 3, 5, 5 and 6. The empty
  // column 3 has the same start as column 4, and the last pointer is NNZ + 1 = 7.
  EXPECT_EQ(p, (std::vector<int32_t>{1, 3, 5, 5, 6, 7}));
  // Column by column (the order within a column is the sort's own).
  std::vector<std::vector<std::pair<int32_t, float>>> cols(5);
  for (int32_t j = 1; j <= 5; ++j) {
    // Pointers and columns count from 1 and the vectors from 0, hence the subtractions. Column 2
    // runs over k = 3 and 4, ending before the start of column 3.
    for (int32_t k = p[static_cast<size_t>(j - 1)]; k < p[static_cast<size_t>(j)]; ++k)
      cols[static_cast<size_t>(j - 1)].emplace_back(rrow[static_cast<size_t>(k - 1)],
                                                    rval[static_cast<size_t>(k - 1)]);
    // Pairs sort by row first, which makes the comparison independent of the order the sort chose
    // within a column.
    std::sort(cols[static_cast<size_t>(j - 1)].begin(), cols[static_cast<size_t>(j - 1)].end());
  }
  using C = std::vector<std::pair<int32_t, float>>;
  EXPECT_EQ(cols, (std::vector<C>{{{1, 1.0f}, {2, 2.0f}}, {{2, 3.0f}, {3, -1.5f}}, {}, {{1, 4.0f}},
                                   {{3, 5.0f}}}));
  // The count of variables here is that of the columns, 5, and not the 2 named variables in
  // got.nvar.
  EXPECT_TRUE(printed(" The model has 5 variables and 3 equations."));
  // The empty column is listed by number, for information only.
  EXPECT_TRUE(printed(" FOR INFORMATION ONLY")) << screen.out;
  EXPECT_TRUE(printed("   Each of the following columns has no coefficients shown.\n  3\n"))
      << screen.out;
  EXPECT_TRUE(printed("   relevant variables must be made EXOGENOUS."));
  // An empty column does not stop the run, in contrast to an empty row.
  EXPECT_FALSE(printed("SERIOUS PROBLEM"));
}

// The matrix of a pass that wrote the file, assembled again, is sorted into
// the very order the writing left the same entries in (values, rows,
// columns, both pointer arrays), without a line of output; an entry
// outside the matrix is refused before the sort.
TEST_F(EquationsFileTest, TheMatrixSortedAgainIsInTheOrderTheFileWasWrittenIn) {
  const std::vector<float> v{5.0f, 1.0f, 2.0f, 4.0f, 3.0f, -1.5f, 7.0f, 8.0f, 0.5f, 6.0f, 9.0f};
  const std::vector<int32_t> r{3, 1, 2, 1, 2, 3, 1, 3, 2, 3, 1}, c{5, 1, 1, 4, 2, 2, 2, 1, 5, 4, 5};
  write("w.eq4", v, r, c, 3);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Copies of the members as ZVOREQ left them, which are the sorted arrays and filled pointers to
  // compare with.
  const std::vector<float> wval = val;
  const std::vector<int32_t> wrow = row, wcol = col, wrptr = rptr, wcptr = cptr;
  // The second sort starts again from the unsorted entries, with pointer arrays of zeros for 3
  // rows and 5 columns.
  std::vector<float> sval = v;
  std::vector<int32_t> srow = r, scol = c, srptr(4, 0), scptr(6, 0);
  // Builds views of the vectors as they are at the call, so it is called again once they have been
  // assigned anew.
  const auto matrix = [&] {
    EquationMatrix mx;
    mx.NNZ = static_cast<int32_t>(sval.size());
    mx.VAL = Arr<float>(sval.data(), static_cast<int64_t>(sval.size()));
    mx.ROW = Arr<int32_t>(srow.data(), static_cast<int64_t>(srow.size()));
    mx.COL = Arr<int32_t>(scol.data(), static_cast<int64_t>(scol.size()));
    mx.NROW = 3;
    mx.NCOL = 5;
    mx.RPTR = Arr<int32_t>(srptr.data(), 4);
    mx.CPTR = Arr<int32_t>(scptr.data(), 6);
    return mx;
  };
  // Drops the messages of write(), so that the empty screen expected below speaks for the sort
  // alone.
  screen.out.clear();
  EquationMatrix mx = matrix();
  sort_equations_matrix(mx, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(sval, wval);
  EXPECT_EQ(srow, wrow);
  EXPECT_EQ(scol, wcol);
  EXPECT_EQ(srptr, wrptr);
  EXPECT_EQ(scptr, wcptr);
  EXPECT_EQ(screen.out, "");

  sval = v;
  srow = r;
  scol = c;
  // Column 6 is one past the last of the 5 columns.
  scol[3] = 6;
  mx = matrix();
  sort_equations_matrix(mx, err);
  EXPECT_EQ(err.trimmed(), "E-Row or column out of range");
  // The first value, 5.0, belongs to the last column, so sorting by column would have moved it; an
  // unchanged array shows that no sort was done.
  EXPECT_EQ(sval, v);
}

TEST_F(EquationsFileTest, ZeroRowsAndColumnsAreReportedByNameAndNumberAndTheFileIsWritten) {
  // Row 3 (E2) and columns 3, 4 hold only zeros; nothing is empty.
  write("zz.eq4", {1.0f, 2.0f, 0.0f, 0.0f, 1.0f}, {1, 2, 3, 3, 1}, {1, 2, 3, 4, 5}, 3);
  // Although the message calls the problem serious, no error is set; only a row with no entries at
  // all sets one.
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(eqavl);
  for (const char* part :
       {"\n  %% SERIOUS PROBLEM.\n   In each of the following equations, the\n"
        "    only coefficients shown are zero.\n    E2\n",
        "   This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION\n"
        "    using this Equations file since any LHS Matrix will be\n"
        "    numerically singular and may be structurally singular.",
        "   In each of the following columns,\n    the only coefficients shown are zero.\n  3-4\n"})
    EXPECT_TRUE(printed(part)) << part << "\n" << screen.out;
  EXPECT_FALSE(printed("has no coefficients shown"));
  EXPECT_TRUE(printed("Equations file is"));
}

TEST_F(EquationsFileTest, AnEmptyMatrixHasOneRecordOfEachArray) {
  // One variable with one component and one with none: ncol() gives 1, so the column pointers have
  // 2 places.
  sizes[0] = 1;
  sizes[1] = 0;
  write("e.eq4", {}, {}, {}, 0);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(unit);
  const std::vector<std::string> recs = records_of("e.eq4");
  for (const char* h : {"NONZ", "RPOS"}) {
    const auto it = std::find(recs.begin(), recs.end(), h);
    ASSERT_NE(it, recs.end()) << h;
    // The record after a header is its data. The one after that must already be the next header,
    // which proves that a single data record was written.
    const std::string& data = *(it + 1);
    ASSERT_EQ(data.size(), 16u) << h;  // tag, to come, total, count: no values
    EXPECT_EQ(int_at(data, 4), 1);
    EXPECT_EQ(int_at(data, 8), 0);
    EXPECT_EQ(int_at(data, 12), 0);
    EXPECT_EQ(std::string((it + 2)->substr(0, 4)), h == std::string("NONZ") ? "RPOS" : "CPTR");
  }
  read("e.eq4");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(got.NNZ, 0);
  // The only column starts at 1 and its end pointer is 1 too, so it holds no entries.
  EXPECT_EQ(rptrs[0], 1);
  EXPECT_EQ(rptrs[1], 1);
}

TEST_F(EquationsFileTest, ARowWithoutEntriesKeepsTheCompleteFileAndStops) {
  // Entries are in rows 1 and 3 only. E0 has no rows and E1 has rows 1 and 2, so row 2 is E1's
  // second element, "south".
  write("z.eq4", {1.0f, 2.0f}, {1, 3}, {1, 2}, 3);
  EXPECT_EQ(err.trimmed(), "E-One row is zero");
  // Row 2 is E1("south"): named, then the explanation of the stop.
  EXPECT_TRUE(printed("\n  %% SERIOUS PROBLEM.\n"
                      "   Each of the following equations has no coefficients shown:\n"
                      "    E1(\"south\")\n"
                      "   This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION\n"
                      "    using this Equations file since any LHS Matrix will be\n"
                      "    structurally singular.\n"))
      << screen.out;
  EXPECT_TRUE(printed("Because all entries in one or more rows of the Equations file"));
  EXPECT_TRUE(printed("remedying this problem."));
  // The stop comes after the writing: the flag stays set and the file can be read, unlike after a
  // failed write.
  EXPECT_TRUE(eqopn);
  EXPECT_TRUE(unitio::exists("z.eq4"));
  // err still holds the stop, and must be blank for the read to be judged on its own.
  err.blank_out();
  read("z.eq4");
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(got.NNZ, 2);
}

TEST_F(EquationsFileTest, ASecondWritingStopsAndWritesNothing) {
  write("a.eq4", {1.0f, 1.0f}, {1, 2}, {1, 2}, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(unit);
  const size_t before = records_of("a.eq4").size();
  // No reset comes between the two writes, so the second is refused. write() itself creates b.eq4
  // before ZVOREQ is called, so the file exists but has no records.
  write("b.eq4", {1.0f, 1.0f}, {1, 2}, {1, 2}, 2);
  EXPECT_EQ(err.trimmed(), "E-Equations file written twice");
  close(unit);
  err.blank_out();
  EXPECT_EQ(records_of("b.eq4").size(), 0u);
  EXPECT_EQ(records_of("a.eq4").size(), before);
}

TEST_F(EquationsFileTest, AFailedWriteDeletesTheFileAndClearsItsOpenFlag) {
  // A column number outside the matrix stops before the check and the write.
  write("f.eq4", {1.0f}, {1}, {9}, 1);
  EXPECT_EQ(err.trimmed(), "E-Row or column out of range");
  EXPECT_FALSE(eqopn);
  EXPECT_FALSE(eqavl);
  EXPECT_FALSE(unitio::exists("f.eq4"));
  // The message may be in either of the two outputs, so they are searched together.
  EXPECT_NE((screen.out + screen.con2).find(" (Equations file deleted.)"), std::string::npos)
      << screen.out << "|" << screen.con2;
}

TEST_F(EquationsFileTest, ShortValueAndPointerCapacitiesAreReportedTogether) {
  write("c.eq4", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {1, 2, 1, 2, 1}, {1, 2, 3, 4, 5}, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EquationCapacities cap = big();
  // The file has 5 values against room for 3, and 5 columns need 6 pointers against room for 4.
  // Both shortages must be in one message, which therefore counts 2.
  cap.mmval = 3;
  cap.mmcptr = 4;
  read("c.eq4", cap);
  EXPECT_EQ(err.trimmed(), "E-Increase parameter(s)");
  EXPECT_TRUE(printed(R"(Must stop because the value of 2  program paramters)")) << screen.out;
  EXPECT_TRUE(printed("MMNCOL")) << screen.out;
  EXPECT_TRUE(printed("MMNZ1"));
}

TEST_F(EquationsFileTest, TooManyVariablesOrRowsAreShortagesToo) {
  write("v.eq4", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {1, 2, 1, 2, 1}, {1, 2, 3, 4, 5}, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  struct Case {
    int32_t mmvar, mmcomp, mmrow;
    const char* name;
  };
  // The file has 2 variables, 5 columns and 2 rows. Each case lowers one limit below what is
  // needed and leaves the others large, so a single shortage is counted.
  for (const Case& c : {Case{1, 100, 100, "NUMCVC"}, Case{10, 2, 100, "MMCOMP"},
                        Case{10, 100, 1, "MMNROW"}}) {
    SCOPED_TRACE(c.name);
    err.blank_out();
    // Without clearing, the stop message of the case before would satisfy the checks of this one.
    screen.out.clear();
    EquationCapacities cap = big();
    cap.mmvar = c.mmvar;
    cap.mmcomp = c.mmcomp;
    cap.mmrow = c.mmrow;
    read("v.eq4", cap);
    EXPECT_EQ(err.trimmed(), "E-Increase parameter(s)");
    EXPECT_TRUE(printed(c.name)) << screen.out;
    EXPECT_TRUE(printed("Must stop because the value of 1 ")) << screen.out;
  }
}

TEST_F(EquationsFileTest, AFileCutShortEndsTheReadAtOnce) {
  write("t.eq4", {1.0f, 2.0f}, {1, 2}, {1, 2}, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(unit);
  // Keep the records up to the header "NROW" only.
  const std::vector<std::string> recs = records_of("t.eq4");
  const int32_t u = new_file("t2.eq4");
  for (const std::string& r : recs) {
    records::write(u, r.data(), static_cast<int64_t>(r.size()));
    // The break follows the write, so the header NROW is the last record kept and the reader meets
    // the end of the file where its data should be.
    if (r == "NROW") break;
  }
  close(u);
  read("t2.eq4");
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

TEST_F(EquationsFileTest, RowsOutOfRangeAndDecreasingPointersAreRefused) {
  struct Case {
    std::vector<int32_t> rows, ptrs;
    const char* line;
  };
  // The first case has row number 0, below the first row. In the second the pointers go from 3
  // down to 2, and the line printed gives the value before the drop.
  for (const Case& c : {Case{{0, 1}, {1, 2, 2, 2, 3}, " IRN(I) = 0"},
                        Case{{1, 2}, {1, 3, 2, 3, 3}, " COLPTR(I) = 3"}}) {
    SCOPED_TRACE(c.line);
    err.blank_out();
    screen.out.clear();
    if (unitio::connected(unit)) close(unit);  // the last case's file, read
    const int32_t u = new_file("r.eq4");
    const float v[2] = {1.0f, 1.0f};
    // WREQ4 puts the arrays into the file as given, where ZVOREQ would sort and check them first.
    // It can also write once per case, which ZVOREQ would refuse.
    WREQ4(u, "M", 1, "I", 2, 2, names, Arr<const int32_t>(sizes, 2), 2, 2, 2,
          Arr<const float>(v, 2), Arr<const int32_t>(c.rows.data(), 2), 5, 5,
          Arr<const int32_t>(c.ptrs.data(), 5), 8000, 8000, 30000, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    close(u);
    read("r.eq4");
    // Both faults give the same error text, so only the printed line tells them apart.
    EXPECT_EQ(err.trimmed(), "E--TYPE: 2");
    EXPECT_TRUE(printed(c.line));
  }
}

TEST_F(EquationsFileTest, TheSizesOfAnExistingFileAreFoundWithoutReadingIt) {
  write("s.eq4", {1.0f, 2.0f, 3.0f}, {1, 2, 1}, {1, 2, 3}, 2);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(unit);
  const int32_t u = old_file("s.eq4");
  EquationsSizes sz;
  RDNEQ(u, sz, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(sz.nvar, 2);
  EXPECT_EQ(sz.NROW, 2);
  EXPECT_EQ(sz.NNZ, 3);
  // The sizes 2 and 3 of the variables make 5 columns, although the entries use just the first
  // three.
  EXPECT_EQ(sz.NCOL, 5);
  // ZVOREQ wrote only the matrix group to this file, so neither flag is set.
  EXPECT_FALSE(sz.sets);
  EXPECT_FALSE(sz.variables);
}

}  // namespace
}  // namespace qm::outtest
