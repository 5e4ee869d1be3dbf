// Simple submatrices computed from their description records.
#include "solve/simple_submatrices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "general_submatrices.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using instance::RecordBytes;
using testsupport::contains;

// A description record, field by field.
struct Desc {
  std::string marker = "sf";
  char sign = '+';
  std::string kind = "co";
  int32_t constlen = 1;
  std::string constant = "1";
  int32_t R = 0, S = 0, NALL = -1;  // NALL -1: R + S
  std::vector<int32_t> sets;
  std::string name = "xvar";
  int32_t NV = -1;  // -1: the number of sources
  std::vector<int32_t> vsrc, vset;
  int32_t NC = -1;
  std::vector<int32_t> csrc, cset;
  size_t cut = 0;  // bytes cut off the end of the record
};

void write_desc(int32_t unit, const Desc& d) {
  RecordBytes m;
  m.i32(0).text(d.marker, 2);
  ASSERT_EQ(records::write(unit, m.bytes().data(), static_cast<int64_t>(m.bytes().size())), 0);
  RecordBytes r;
  r.i32(0).ch(d.sign).text(d.kind, 2).i32(d.constlen).text(d.constant, 20).text("", 20);
  r.i32(d.R).i32(d.S).i32(d.NALL < 0 ? d.R + d.S : d.NALL);
  for (int32_t s : d.sets) r.i32(s);
  r.i32(0).text(d.name, 15).i32(d.NV < 0 ? static_cast<int32_t>(d.vsrc.size()) : d.NV);
  for (int32_t s : d.vsrc) r.i32(s);
  for (int32_t s : d.vset) r.i32(s);
  r.i32(d.NC < 0 ? static_cast<int32_t>(d.csrc.size()) : d.NC);
  for (int32_t s : d.csrc) r.i32(s);
  for (int32_t s : d.cset) r.i32(s);
  ASSERT_EQ(records::write(unit, r.bytes().data(), static_cast<int64_t>(r.bytes().size() - d.cut)),
            0);
}

// Three sets of sizes 2, 3 and 2; a store of 100 entries; a step context
// over 200 components and 20 rows.
class SubmatrixTest : public SolveTest {
 protected:
  SubmatrixTest() : step(200, 20, 1) {
    a.allocate({100});
    r.allocate({100});
    c.allocate({100});
    store = EquationStore{100, a.view(), r.view(), c.view(), 0};
    args.tag = "zv";
    args.SSZ = Arr<int32_t>(ssz, 3);
    args.coef = coef.view();
    step.ctx.reduced = false;
  }
  void SetUp() override {
    SolveTest::SetUp();
    aux = record_file("aux.axs");
    store.spill_unit = record_file("spill.e2k");
  }
  // Writes the records to a new file, rewinds and makes one call per
  // record.
  void run(const std::vector<Desc>& ds) {
    aux = record_file("aux" + std::to_string(++files) + ".axs");
    for (const Desc& d : ds) write_desc(aux, d);
    ErrText e;
    KQREW(aux, e);
    for (size_t i = 0; i < ds.size() && !isfatal(err); ++i) call();
  }
  void call() {
    args.aux_unit = aux;
    int32_t dbg = 0;
    ZVCSM2(args, store, EQNZ, step.ctx, reccount, 1, Arr<int32_t>(&dbg, 1), err);
  }
  std::vector<Triple> entries() const {
    std::vector<Triple> t;
    for (int32_t k = 1; k <= EQNZ && k <= 100; ++k) t.push_back({a(k), r(k), c(k)});
    return t;
  }

  int32_t ssz[3] = {2, 3, 2};
  Array<float> coef{{7}};
  Array<float> a;
  Array<int32_t> r, c;
  EquationStore store;
  Step step;
  SimpleSubmatrixArgs args;
  int32_t EQNZ = 0, reccount = 0, aux = 0, files = 0;
};

// Records that cannot be used stop the run: the internal errors of the
// routine, and a read error for every count, source, set or element
// outside its limits.
TEST_F(SubmatrixTest, FaultyRecords) {
  struct Case {
    const char* what;
    Desc d;
    const char* code;
  };
  auto base = [] {
    Desc d;
    d.R = 1;
    d.sets = {2};
    d.vsrc = {1};
    d.vset = {2};
    return d;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto change, const char* code) {
    Desc d = base();
    change(d);
    cases.push_back({what, d, code});
  };
  add(
      "marker", [](Desc& d) { d.marker = "sx"; }, "E-Expected SF");
  add(
      "NALL", [](Desc& d) { d.NALL = 2; }, "E-NALL problem");
  add(
      "sign", [](Desc& d) { d.sign = '*'; }, "E-Unexpected SIGN");
  add(
      "constant",
      [](Desc& d) {
        d.constant = "x1";
        d.constlen = 2;
      },
      "E-Conversion to real failed");
  add(
      "R = 5",
      [](Desc& d) {
        d.R = 5;
        d.sets = {1, 1, 1, 1, 1};
      },
      "E--READ ERROR");
  add(
      "S = 5",
      [](Desc& d) {
        d.R = 0;
        d.S = 5;
        d.sets = {1, 1, 1, 1, 1};
      },
      "E--READ ERROR");
  add(
      "R < 0",
      [](Desc& d) {
        d.R = -1;
        d.S = 2;
        d.sets = {1};
      },
      "E--READ ERROR");
  add(
      "NV = 11", [](Desc& d) { d.NV = 11; }, "E--READ ERROR");
  add(
      "NC = 8", [](Desc& d) { d.NC = 8; }, "E--READ ERROR");
  add(
      "source 9", [](Desc& d) { d.vsrc = {9}; }, "E--READ ERROR");
  add(
      "source 0", [](Desc& d) { d.vsrc = {0}; }, "E--READ ERROR");
  add(
      "set 0", [](Desc& d) { d.sets = {0}; }, "E--READ ERROR");
  add(
      "set 4", [](Desc& d) { d.vset = {4}; }, "E--READ ERROR");
  add(
      "element 4 of 3", [](Desc& d) { d.vsrc = {-4}; }, "E--READ ERROR");
  add(
      "constant length 21", [](Desc& d) { d.constlen = 21; }, "E--READ ERROR");
  add(
      "record cut", [](Desc& d) { d.cut = 3; }, "E--READ ERROR");
  add(
      "rows beyond the variable's set", [](Desc& d) { d.vset = {1}; }, "E--READ ERROR");
  add(
      "coefficient too short",
      [](Desc& d) {
        d.kind = "cf";
        d.csrc = {1};
        d.cset = {2};
        d.vsrc = {1};
        d.NC = -1;
      },
      "");  // the coefficient passed has 7 elements: fine
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    err.blank_out();
    run({k.d});
    EXPECT_EQ(err.trimmed(), k.code);
  }
  // A coefficient indexed beyond its extent.
  err.blank_out();
  Array<float> small({2});
  args.coef = small.view();
  Desc d = base();
  d.kind = "cf";
  d.csrc = {1};
  d.cset = {2};
  run({d});
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(contains(text(), "**STOP since error during read from unit number")) << text();
}

TEST_F(SubmatrixTest, EndOfFileAndConflictingFlags) {
  call();
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(contains(text(), "**STOP since end of file reached during")) << text();
  err.blank_out();
  step.ctx.record_shocks = true;
  args.work_file = true;
  call();
  EXPECT_EQ(err.trimmed(), "E-STRHS/NDEWK problem");
}

// A coefficient submatrix over two row indices and one summation index,
// signs "-": entries in row order, the summation fastest, each the negated
// coefficient element at the variable's component.
TEST_F(SubmatrixTest, CoefficientSubmatrixInFullMode) {
  Array<float> cf({3, 2, 2});
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 2; ++j)
      for (int32_t k = 1; k <= 2; ++k) cf(i, j, k) = static_cast<float>(i + 10 * j + 100 * k);
  cf(2, 1, 1) = cf(2, 1, 2) = 0.0f;  // row 2 gets no entries but is counted
  args.coef = cf.view();
  args.rowoff = 10;
  args.coloff = 100;
  Desc d;
  d.sign = '-';
  d.kind = "cf";
  d.R = 2;
  d.S = 1;
  d.sets = {1, 2, 3};
  d.vsrc = {2, 1, 5};
  d.vset = {2, 1, 3};
  d.csrc = {2, 1, 5};
  d.cset = {2, 1, 3};
  run({d});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<Triple> want;
  for (int32_t i1 = 1; i1 <= 2; ++i1)
    for (int32_t i2 = 1; i2 <= 3; ++i2)
      for (int32_t i5 = 1; i5 <= 2; ++i5)
        if (cf(i2, i1, i5) != 0.0f)
          want.push_back(
              {-cf(i2, i1, i5), 10 + (i1 - 1) * 3 + i2, 100 + i2 + (i1 - 1) * 3 + (i5 - 1) * 6});
  EXPECT_EQ(entries(), want);
}

// R = 0 is one row; a summation index the variable does not use gives
// several entries of one column; a fixed element; a constant "0" files
// nothing but consumes its records; a variable not needed neither.
TEST_F(SubmatrixTest, ConstantsRowsAndConsumedRecords) {
  Desc one;  // scalar equation, variable over set 2 summed, constant 2.5
  one.constant = "2.5";
  one.constlen = 3;
  one.S = 1;
  one.sets = {2};
  one.vsrc = {5};
  one.vset = {2};
  Desc dup;  // rows over set 1, a summation over set 3 the variable ignores
  dup.R = 1;
  dup.S = 1;
  dup.sets = {1, 3};
  dup.vsrc = {1, -2};
  dup.vset = {1, 2};
  Desc zero = dup;
  zero.constant = "0";
  Desc last = one;
  last.constant = "7";
  run({one, zero, dup, last});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The third record's entries: component i1 + 2 (element 2 of set 2 fixed).
  std::vector<Triple> want = {{2.5f, 1, 1}, {2.5f, 1, 2}, {2.5f, 1, 3}, {1.0f, 1, 3}, {1.0f, 1, 3},
                              {1.0f, 2, 4}, {1.0f, 2, 4}, {7.0f, 1, 1}, {7.0f, 1, 2}, {7.0f, 1, 3}};
  EXPECT_EQ(entries(), want);

  // Not needed: the records are read, nothing is filed or printed.
  EQNZ = 0;
  args.needed = 'n';
  args.logging = true;
  screen.out.clear();
  run({one, last});
  EXPECT_EQ(EQNZ, 0);
  EXPECT_TRUE(text().empty()) << text();
  args.needed = 'y';
  args.equations_computed = false;
  run({one});
  EXPECT_EQ(EQNZ, 0);
  call();  // the file is at its end: every record was consumed
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

// Reduced mode: endogenous entries at their LHS columns, shocked ones into
// the right-hand sides; a shock of 0.0 is not recorded; with the work-file
// flag the LHS entries go to the equation work file.
TEST_F(SubmatrixTest, ReducedModeAndTheWorkFile) {
  for (const bool workfile : {false, true}) {
    SCOPED_TRACE(workfile);
    Step s(10, 5, 1);
    s.ctx.reduced = true;
    s.ctx.record_shocks = !workfile;
    s.ctx.ewk_unit = record_file(workfile ? "ewk1" : "ewk2");
    s.lhsmap(1) = 9;
    s.shenv(2, 0) = 's';
    s.shenv(3, 0) = 's';
    s.shenv(3, 1) = 's';
    s.xshock(3) = 4.0f;
    args.work_file = workfile;
    args.logging = true;
    Desc d;
    d.R = 1;
    d.sets = {2};
    d.vsrc = {1};
    d.vset = {2};
    EQNZ = 0;
    reccount = 0;
    screen.out.clear();
    aux = record_file(workfile ? "aux1" : "aux2");
    for (const Desc& x : {d}) write_desc(aux, x);
    ErrText e;
    KQREW(aux, e);
    args.aux_unit = aux;
    int32_t dbg = 0;
    ZVCSM2(args, store, EQNZ, s.ctx, reccount, 1, Arr<int32_t>(&dbg, 1), err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(EQNZ, 1);
    EXPECT_EQ(s.cumcol(3, 0), 4.0f);
    EXPECT_EQ(s.cumcol(3, 1), 4.0f);
    EXPECT_EQ(s.cumcol(2, 0), 0.0f);
    if (workfile) {
      EXPECT_EQ(triples(s.ctx.ewk_unit), (std::vector<Triple>{{1.0f, 1, 9}}));
      EXPECT_TRUE(contains(text(), "(Number of nonzeros is 1, all on the LHS.)")) << text();
    } else {
      EXPECT_EQ(entries(), (std::vector<Triple>{{1.0f, 1, 9}}));
      EXPECT_EQ(triples(s.ctx.ewk_unit), (std::vector<Triple>{{1.0f, 3, 3}}));
      EXPECT_EQ(reccount, 1);
      EXPECT_TRUE(
          contains(text(), "(There are 1 nonzeros on the LHS and 2 corresponding to shocks.)"))
          << text();
    }
    EXPECT_TRUE(contains(text(), "    Submatrix for variable 'xvar'")) << text();
  }
}

// Every description record of the instance's BEQS block reads; the first
// (a coefficient over three indices) computes all its entries.
TEST_F(SubmatrixTest, InstanceRecordsRead) {
  std::vector<RecordBytes> recs;
  instance::general_submatrix_records(recs);
  ASSERT_EQ(recs.size(), 1u + 2u * 185u);
  for (size_t i = 1; i < recs.size(); ++i)
    ASSERT_EQ(
        records::write(aux, recs[i].bytes().data(), static_cast<int64_t>(recs[i].bytes().size())),
        0);
  ErrText e;
  KQREW(aux, e);
  int32_t sizes[10] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  args.SSZ = Arr<int32_t>(sizes, 10);
  Array<float> cf({3, 3, 3});
  cf.fill(2.0f);
  args.coef = cf.view();
  call();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(EQNZ, 27);
  EXPECT_EQ(a(1), -2.0f);
  args.needed = 'n';
  for (int32_t k = 2; k <= 185; ++k) {
    call();
    ASSERT_TRUE(err.blank()) << "record " << k << " " << err.trimmed();
  }
  call();
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

}  // namespace
}  // namespace qm::solvetest
