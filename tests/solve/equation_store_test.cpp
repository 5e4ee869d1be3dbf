// The sparse equation store: rows into the store, the spill file and the
// right-hand sides; the store completed after the equation groups; the
// capacity check, the count messages and the layout of the condensed system.
#include "solve/equation_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "model/equation_store.hpp"
#include "solve/condensed_layout.hpp"
#include "solve/store_completion.hpp"
#include "solve_fixture.hpp"

namespace qm::solvetest {
namespace {

using testsupport::contains;

// A store of its own (not the module) with room for cap entries.
struct Store {
  Array<float> a;
  Array<int32_t> r, c;
  EquationStore s;
  int32_t EQNZ = 0;
  Store(int32_t cap, int32_t spill) {
    a.allocate({cap});
    r.allocate({cap});
    c.allocate({cap});
    s = EquationStore{cap, a.view(), r.view(), c.view(), spill};
  }
  std::vector<Triple> entries() const {
    std::vector<Triple> t;
    for (int32_t k = 1; k <= std::min(EQNZ, s.MMNZ); ++k) t.push_back({a(k), r(k), c(k)});
    return t;
  }
};

// One row handed over as the generated routines hand it.
struct Row {
  std::vector<float> v;
  std::vector<int32_t> comp;
};

class StoreTest : public SolveTest {
 protected:
  // Module ZVMNZ allocated anew with the exact sizes.
  void fresh_store(int32_t n1, int32_t n2, Chr e) {
    ALLMNZ(ZVMNZ::EQROW.allocated() ? "d" : "p", n1, n2, e);
  }
  void add(const Row& row, Store& st, const StepContext& ctx, int32_t rowno, int32_t rowoff,
           int32_t coloff) {
    std::vector<float> v = row.v;
    std::vector<int32_t> c = row.comp;
    int32_t n = static_cast<int32_t>(v.size());
    const int32_t mco = n > 0 ? n : 1;
    v.resize(static_cast<size_t>(mco));
    c.resize(static_cast<size_t>(mco));
    ZVANZ2(mco, n, rowno, Arr<float>(v.data(), mco), Arr<int32_t>(c.data(), mco), st.s, rowoff,
           coloff, st.EQNZ, lhscount, ctx, shockcount, reccount, err);
    EXPECT_EQ(n, 0);
  }
  int32_t lhscount = 0, shockcount = 0, reccount = 0;
};

// The letters of slice 0 decide: "n" to the store at its LHS column, "s"
// into the right-hand sides (the subtotal slices only where the letter is
// "s" there, always with the whole shock), "x" dropped.  Zeros are stored
// only when kept and never reach a right-hand side.
TEST_F(StoreTest, ReducedModeClassifiesByTheLettersOfTheComponent) {
  struct Case {
    bool keep_zeros;
    int32_t step, nsolutions;
  };
  for (const Case k : {Case{false, 1, 3}, Case{true, 1, 3}, Case{false, 2, 3}, Case{false, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << k.keep_zeros << " " << k.step << " " << k.nsolutions);
    Step s(6, 5, 3);
    // Components 2+1 .. 2+4 of a variable with column offset 2.
    s.lhsmap(3) = 7;
    s.shenv(4, 0) = 'x';
    s.shenv(5, 0) = 's';
    s.shenv(5, 1) = 'x';
    s.shenv(5, 2) = 's';
    s.shenv(5, 3) = 'n';
    s.lhsmap(6) = 2;
    s.xshock(5) = 2.0f;
    s.xshoc2(5) = 3.0f;
    s.xshoc3(5) = 5.0f;
    s.mstsol.fill(-1.0f);
    s.ctx.keep_zeros = k.keep_zeros;
    s.ctx.step = k.step;
    s.ctx.nsolutions = k.nsolutions;
    s.ctx.record_shocks = true;
    s.ctx.ewk_unit = record_file("ewk.bin");
    Store st(10, 0);
    lhscount = shockcount = reccount = 0;
    add({{1.5f, 9.0f, 0.5f, 0.0f, 0.0f}, {1, 2, 3, 4, 3}}, st, s.ctx, 2, 1, 2);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    std::vector<Triple> want = {{1.5f, 3, 7}};
    if (k.keep_zeros) want.push_back({0.0f, 3, 2});
    EXPECT_EQ(st.entries(), want);
    EXPECT_EQ(lhscount, static_cast<int32_t>(want.size()));
    EXPECT_EQ(shockcount, 1);
    EXPECT_EQ(s.cumcol(3, 0), 1.0f);
    EXPECT_EQ(s.cumcol(3, 1), 0.0f);
    EXPECT_EQ(s.cumcol(3, 2), 1.0f);
    EXPECT_EQ(s.cumcol(3, 3), 0.0f);
    for (int32_t r = 1; r <= 5; ++r)
      if (r != 3) {
        EXPECT_EQ(s.cumcol(r, 0), 0.0f);
      }
    const bool second = k.step == 1 && k.nsolutions >= 2, third = k.step == 1 && k.nsolutions >= 3;
    EXPECT_EQ(s.mstsol(3, 0, 1), -1.0f);
    EXPECT_EQ(s.mstsol(3, 0, 2), second ? -1.0f + 1.5f : -1.0f);
    EXPECT_EQ(s.mstsol(3, 2, 2), second ? -1.0f + 1.5f : -1.0f);
    EXPECT_EQ(s.mstsol(3, 1, 2), -1.0f);
    EXPECT_EQ(s.mstsol(3, 0, 3), third ? -1.0f + 2.5f : -1.0f);
    EXPECT_EQ(s.mstsol(3, 2, 3), third ? -1.0f + 2.5f : -1.0f);
    EXPECT_EQ(s.mstsol(3, 3, 3), -1.0f);
    EXPECT_EQ(reccount, 1);
    EXPECT_EQ(triples(s.ctx.ewk_unit), (std::vector<Triple>{{0.5f, 3, 5}}));
  }
}

// Full mode: every entry at its global component, no right-hand side; the
// shocked ones recorded when asked for.
TEST_F(StoreTest, FullModeStoresEveryComponent) {
  for (const bool keep : {false, true}) {
    Step s(6, 5, 1);
    s.shenv(4, 0) = 'x';
    s.shenv(5, 0) = 's';
    s.xshock(5) = 2.0f;
    s.ctx.reduced = false;
    s.ctx.keep_zeros = keep;
    s.ctx.record_shocks = true;
    s.ctx.ewk_unit = record_file(keep ? "ewk1.bin" : "ewk2.bin");
    Store st(10, 0);
    lhscount = shockcount = reccount = 0;
    add({{1.5f, 9.0f, 0.5f, 0.0f}, {1, 2, 3, 4}}, st, s.ctx, 1, 0, 2);
    std::vector<Triple> want = {{1.5f, 1, 3}, {9.0f, 1, 4}, {0.5f, 1, 5}};
    if (keep) want.push_back({0.0f, 1, 6});
    EXPECT_EQ(st.entries(), want);
    EXPECT_EQ(lhscount, static_cast<int32_t>(want.size()));
    EXPECT_EQ(shockcount, 0);
    EXPECT_EQ(s.cumcol(1, 0), 0.0f);
    EXPECT_EQ(triples(s.ctx.ewk_unit), (std::vector<Triple>{{0.5f, 1, 5}}));
  }
}

// MMNZ = 10 and 15 entries: 11 .. 15 are spilled; after ZVCMNZ the store
// holds 1 .. 15 in the order they were made (so the factors do not depend
// on the store's start size), with room for the factorisation when
// simulating.
TEST_F(StoreTest, SpilledEntriesComeBackInTheirPlaces) {
  namespace Z = ZVMNZ;
  for (const bool simulating : {true, false}) {
    SCOPED_TRACE(simulating);
    fresh_store(10, 12, err);
    ASSERT_TRUE(err.blank());
    const int32_t spill = record_file(simulating ? "a.e2k" : "b.e2k");
    Step s(20, 3, 0);
    EquationStore st{Z::MMNZ, Z::EQCOEF.view(), Z::EQROW.view(), Z::EQCOL.view(), spill};
    Z::EQNZ = 0;
    for (int32_t r = 1; r <= 3; ++r) {
      Row row;
      for (int32_t i = 1; i <= 5; ++i) {
        row.v.push_back(static_cast<float>(5 * (r - 1) + i));
        row.comp.push_back(i + 5 * (r - 1));
      }
      std::vector<float> v = row.v;
      std::vector<int32_t> c = row.comp;
      int32_t n = 5;
      ZVANZ2(5, n, r, Arr<float>(v.data(), 5), Arr<int32_t>(c.data(), 5), st, 0, 0, Z::EQNZ,
             lhscount, s.ctx, shockcount, reccount, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
    }
    EXPECT_EQ(Z::EQNZ, 15);
    EXPECT_EQ(lhscount, 15);
    lhscount = 0;
    const int32_t nrow = 3;
    int32_t dummy = 0;
    ZVCMNZ(simulating, nrow, spill, 1, Arr<int32_t>(&dummy, 1), err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    std::vector<int32_t> order;
    for (int32_t k = 1; k <= 15; ++k) {
      order.push_back(static_cast<int32_t>(Z::EQCOEF(k)));
      EXPECT_EQ(Z::EQCOL(k), order.back());
      EXPECT_EQ(Z::EQROW(k), (order.back() - 1) / 5 + 1);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    if (simulating) {
      EXPECT_GE(Z::MMNZ, 2 * 15 + nrow);
      EXPECT_GE(Z::MMNZ1, 2 * 15 + nrow);
    } else {
      EXPECT_EQ(Z::MMNZ, 15);
      EXPECT_EQ(Z::MMNZ1, 15);
    }
    EXPECT_EQ(Z::MMNZ48, std::min(Z::MMNZ, Z::MMNZ1));
  }
}

// Nothing spilled: without a simulation, or with room enough, the store is
// left as it is; with too little room it grows and keeps its order.
TEST_F(StoreTest, StoreWithoutSpillGrowsOnlyWhenTheFactorisationNeedsRoom) {
  namespace Z = ZVMNZ;
  struct Case {
    bool simulating;
    int32_t cap;
    bool grows;
  };
  for (const Case k : {Case{false, 8, false}, Case{true, 2 * 5 + 4, false}, Case{true, 13, true}}) {
    SCOPED_TRACE(k.cap);
    fresh_store(k.cap, k.cap, err);
    for (int32_t i = 1; i <= 5; ++i) {
      Z::EQCOEF(i) = static_cast<float>(10 * i);
      Z::EQROW(i) = i;
      Z::EQCOL(i) = 6 - i;
    }
    Z::EQNZ = 5;
    const int32_t spill = record_file("c" + std::to_string(k.cap) + ".e2k");
    int32_t dbg = 0;
    ZVCMNZ(k.simulating, 4, spill, 1, Arr<int32_t>(&dbg, 1), err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(Z::MMNZ > k.cap, k.grows);
    EXPECT_EQ(Z::MMNZ >= 14, k.grows || k.cap >= 14);
    if (!k.grows) {
      EXPECT_EQ(Z::MMNZ, k.cap);
    }
    for (int32_t i = 1; i <= 5; ++i) {
      EXPECT_EQ(Z::EQCOEF(i), static_cast<float>(10 * i));
      EXPECT_EQ(Z::EQROW(i), i);
      EXPECT_EQ(Z::EQCOL(i), 6 - i);
    }
  }
}

// The store of a start from an Equations file: exactly the sizes asked for
// (smaller, or already so), the entries kept in their order; sizes below
// the entries are refused.
TEST_F(StoreTest, StoreSizedAsAStartFromTheFileKeepsItsEntries) {
  namespace Z = ZVMNZ;
  struct Case {
    int32_t cap1, cap2, n1, n2;
    const char* error;
  };
  const Case cases[] = {
      {30, 40, 10, 12, ""},
      {10, 12, 10, 12, ""},
      {30, 40, 4, 12, "E-Store smaller than its entries"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.cap1) + " to " + std::to_string(k.n1));
    err.blank_out();
    fresh_store(k.cap1, k.cap2, err);
    ASSERT_TRUE(err.blank());
    for (int32_t i = 1; i <= 5; ++i) {
      Z::EQCOEF(i) = static_cast<float>(10 * i) + 0.25f;
      Z::EQROW(i) = 6 - i;
      Z::EQCOL(i) = i * i;
    }
    Z::EQNZ = 5;
    size_store_as_file_start(k.n1, k.n2, record_file("g" + std::to_string(k.n1) + ".e2k"), err);
    EXPECT_EQ(err.trimmed(), k.error);
    const bool done = std::string(k.error).empty();
    EXPECT_EQ(Z::MMNZ, done ? k.n1 : k.cap1);
    EXPECT_EQ(Z::MMNZ1, done ? k.n2 : k.cap2);
    EXPECT_EQ(Z::MMNZ48, std::min(Z::MMNZ, Z::MMNZ1));
    for (int32_t i = 1; i <= 5; ++i) {
      EXPECT_EQ(Z::EQCOEF(i), static_cast<float>(10 * i) + 0.25f);
      EXPECT_EQ(Z::EQROW(i), 6 - i);
      EXPECT_EQ(Z::EQCOL(i), i * i);
    }
  }
}

// Debug option 95 reports the memory around the growth.
TEST_F(StoreTest, MemoryReportsAroundTheGrowth) {
  namespace Z = ZVMNZ;
  set_memory_probe([](int64_t) { return 0; });
  fresh_store(2, 2, err);
  Z::EQNZ = 2;
  const int32_t spill = record_file("d.e2k");
  std::vector<int32_t> dbg(200, 0);
  dbg[94] = 1;
  ZVCMNZ(true, 1, spill, 200, Arr<int32_t>(dbg.data(), 200), err);
  set_memory_probe(nullptr);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(contains(text(), "before reallocation in ZVCMNZ")) << text();
  EXPECT_TRUE(contains(text(), "after reallocation in ZVCMNZ")) << text();
}

// A spill file with fewer records than the count: the end-of-file report.
// An allocation that fails: the memory report, passed up.
TEST_F(StoreTest, CompletionFailures) {
  namespace Z = ZVMNZ;
  fresh_store(3, 3, err);
  Z::EQNZ = 5;  // two spilled, but only one is in the file
  const int32_t spill = record_file("e.e2k");
  ASSERT_EQ(records::write(spill, "\0\0\0\0\1\0\0\0\1\0\0\0", 12), 0);
  int32_t dbg = 0;
  ZVCMNZ(false, 0, spill, 1, Arr<int32_t>(&dbg, 1), err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(contains(text(), "ZVCMNZ"));

  err.blank_out();
  fresh_store(3, 3, err);
  Z::EQNZ = 3;
  allmnz_testing::limit = 5;
  ZVCMNZ(true, 10, record_file("f.e2k"), 1, Arr<int32_t>(&dbg, 1), err);
  allmnz_testing::limit = 0;
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(contains(text(), "(ALLMNZ - TRY 3 did not work)")) << text();
  // The store is gone: it cannot be freed again.
  err.blank_out();
  ALLMNZ("d", 3, 3, err);
  EXPECT_EQ(err.trimmed(), "E-Deallocation error");
}

TEST_F(StoreTest, CapacityCheck) {
  ZVTZZ1("zv", 100, 100, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(text().empty());
  ZVTZZ1("zv", 99, 100, err);
  EXPECT_EQ(err.trimmed(), "E-MMNZ1 less than MMNZ");
  const std::string t = text();
  for (const char* part :
       {" The parameter MMNZ1 declared in the main program must",
        "   be at least as large as the value of MMNZ declared there.",
        " Indeed, as a rough rule of thumb, we suggest making MMNZ1",
        "  about 20 per cent larger than MMNZ.",
        " You should edit this ZEPLA generated program to ensure",
        "  this and then recompile and relink the program before running it again."})
    EXPECT_TRUE(contains(t, part)) << part << "\n" << t;
}

TEST_F(StoreTest, CountMessages) {
  struct Case {
    int32_t lhs, shocked;
    const char* line;
  };
  const Case cases[] = {
      {4, 0, "    (Number of nonzeros is 4, all on the LHS.)"},
      {0, 3, "    (Number of nonzeros is 3, all corresponding to shocks.)"},
      {4, 3, "    (There are 4 nonzeros on the LHS and 3 corresponding to shocks.)"},
      {0, 0, "    (Number of nonzeros is 0.)"},
  };
  for (const Case& c : cases) {
    screen.out.clear();
    ZVENZ2(c.lhs, c.shocked, err);
    // (The terminal puts a blank before every line.)
    EXPECT_EQ(lines(), std::vector<std::string>{" " + std::string(c.line)});
  }
  screen.out.clear();
  ZPECNZ(12, err);
  EXPECT_EQ(lines(), std::vector<std::string>{"     (Number of nonzeros is 12.)"});
}

// Three variables (the second not in the condensed system) and three
// equations over two sets of sizes 2 and 3.
struct Layout {
  int32_t vnargs[3] = {2, 1, 0};
  int32_t vargs[3] = {1, 2, 2};
  int32_t vsizes[3] = {-1, -1, -1};
  int32_t enargs[3] = {1, 0, 2};
  int32_t eargs[3] = {2, 1, 2};
  int32_t esizes[3] = {-1, -1, -1};
  int32_t ssz[2] = {2, 3};
  CharArray vin{1, {3}}, vstat{1, {3}}, ein{1, {3}}, estat{1, {3}};
  Layout() {
    const char* vi = "yyy";
    const char* vs = "cbc";
    const char* ei = "yyy";
    const char* es = "ccc";
    for (int32_t i = 1; i <= 3; ++i) {
      vin(i).assign(std::string(1, vi[i - 1]));
      vstat(i).assign(std::string(1, vs[i - 1]));
      ein(i).assign(std::string(1, ei[i - 1]));
      estat(i).assign(std::string(1, es[i - 1]));
    }
  }
  ObjectLayout vars() {
    return {3, Arr<int32_t>(vnargs, 3), &vin, Arr<int32_t>(vsizes, 3), &vstat,
            3, Arr<int32_t>(vargs, 3)};
  }
  ObjectLayout eqs() {
    return {3, Arr<int32_t>(enargs, 3), &ein, Arr<int32_t>(esizes, 3), &estat,
            3, Arr<int32_t>(eargs, 3)};
  }
};

TEST_F(StoreTest, LayoutOfTheCondensedSystem) {
  Layout l;
  int32_t coloff[3], rowoff[3], ncol = 0, nrow = 0;
  ZVPREQ(l.vars(), l.eqs(), 2, Arr<int32_t>(l.ssz, 2), 7, 10, Arr<int32_t>(coloff, 3), ncol,
         Arr<int32_t>(rowoff, 3), nrow, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<int32_t>(l.vsizes, l.vsizes + 3), (std::vector<int32_t>{6, 3, 1}));
  EXPECT_EQ(std::vector<int32_t>(coloff, coloff + 3), (std::vector<int32_t>{0, 6, 6}));
  EXPECT_EQ(ncol, 7);
  EXPECT_EQ(std::vector<int32_t>(l.esizes, l.esizes + 3), (std::vector<int32_t>{3, 1, 6}));
  EXPECT_EQ(std::vector<int32_t>(rowoff, rowoff + 3), (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(nrow, 10);

  // Both capacities too small: both reported, then one failure.
  ZVPREQ(l.vars(), l.eqs(), 2, Arr<int32_t>(l.ssz, 2), 6, 9, Arr<int32_t>(coloff, 3), ncol,
         Arr<int32_t>(rowoff, 3), nrow, err);
  EXPECT_EQ(err.trimmed(), "E-At least one of MMNROW,MMNCOL is too small");
  const std::string t = text();
  EXPECT_TRUE(contains(t, "(Parameter problem with 'MMNROW'.)")) << t;
  EXPECT_TRUE(contains(t, "(Parameter problem with 'MMNCOL'.)")) << t;
  EXPECT_TRUE(contains(t, "(Current value is 9 but should be at least 10.)")) << t;
  EXPECT_TRUE(contains(t, "%% At least one of the parameters MMNROW,MMNCOL")) << t;
  EXPECT_TRUE(contains(t, "has a value which is too small.")) << t;
}

TEST_F(StoreTest, VariableLists) {
  Layout l;
  CharArray names(15, {3});
  names(1).assign("p");
  names(2).assign("q");
  names(3).assign("r");
  int32_t sizes[3] = {6, 3, 1};
  CharArray out(15, {3});
  int32_t osz[3] = {0, 0, 0};
  ZVCVC("c", 3, names, Arr<int32_t>(sizes, 3), l.vstat, 2, out, Arr<int32_t>(osz, 3), err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(out(1).trimmed(), "p");
  EXPECT_EQ(out(2).trimmed(), "r");
  EXPECT_EQ(osz[1], 1);
  ZVCVC("b", 3, names, Arr<int32_t>(sizes, 3), l.vstat, 3, out, Arr<int32_t>(osz, 3), err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(out(2).trimmed(), "q");
  EXPECT_EQ(osz[2], 1);
  ZVCVC("c", 3, names, Arr<int32_t>(sizes, 3), l.vstat, 3, out, Arr<int32_t>(osz, 3), err);
  EXPECT_EQ(err.sub(1, 7).str(), "E--TYPE") << err.trimmed();
  err.blank_out();
  ZVCVC("x", 3, names, Arr<int32_t>(sizes, 3), l.vstat, 3, out, Arr<int32_t>(osz, 3), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
}

}  // namespace
}  // namespace qm::solvetest
