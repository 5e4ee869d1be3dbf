// The fixture of the equation-group tests: ten sets of the test's sizes,
// their subset maps, every variable needed with 64 components from column
// 1, the submatrix working arrays, an equation store of kStore entries
// that spills to a record file, and the step context of a plain
// (unreduced) step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../solve/solve_fixture.hpp"

namespace qm::equations {

class EquationGroupTest : public solvetest::SolveTest {
 protected:
  static constexpr int32_t kStore = 4000;
  static constexpr int32_t kCols = 2000;

  // sizes   the sizes of sets 1..10 (SSZ)
  // maps    the elements of subset maps 1..10, in order (SSMP from SSMPST)
  // neq     the equations of the model (EQROFF has that many offsets of 0)
  // nrow    the rows of the step's tables (solvetest::Step)
  // working whether the address and row working arrays (ADR, LRW) are given
  EquationGroupTest(const int32_t (&sizes)[10], const std::vector<std::vector<int32_t>>& maps, int32_t neq,
                    int32_t nrow, bool working = true)
      : step(kCols, nrow, 0) {
    for (int k = 0; k < 10; ++k) ssz[k] = sizes[k];
    int32_t pos = 1;
    for (int m = 0; m < 10; ++m) {
      ssmpst[m] = pos;
      for (int32_t x : maps[static_cast<size_t>(m)]) ssmp[pos++ - 1] = x;
    }
    a.sets.mmnst = 10;
    a.sets.ssz = Arr<const int32_t>(ssz, 10);
    a.sets.ssmpst = Arr<const int32_t>(ssmpst, 10);
    a.sets.dssmp = pos - 1;
    a.sets.ssmp = Arr<const int32_t>(ssmp, pos - 1);
    needed.assign(120, 'y');
    varsz.assign(120, 64);
    rowoff.assign(static_cast<size_t>(neq), 0);
    coloff.assign(120, 0);
    a.nvar = 119;
    a.neq = neq;
    a.needed = Arr<const char>(needed.data(), 119);
    a.VARSZ = Arr<const int32_t>(varsz.data(), 119);
    a.EQROFF = Arr<const int32_t>(rowoff.data(), neq);
    a.VCOFF = Arr<const int32_t>(coloff.data(), 119);
    ent.allocate({64});
    icn.allocate({64});
    a.MCO = 64;
    a.ENT = ent.view();
    a.ICN = icn.view();
    if (working) {
      adr.allocate({64});
      lrw.allocate({64});
      a.ADR = adr.view();
      a.LRW = lrw.view();
    }
    ea.allocate({kStore});
    er.allocate({kStore});
    ec.allocate({kStore});
    a.store = EquationStore{kStore, ea.view(), er.view(), ec.view(), 0};
    step.ctx.reduced = false;
  }
  void SetUp() override {
    SolveTest::SetUp();
    a.store.spill_unit = record_file("spill.e2k");
    a.ctx = step.ctx;
  }

  // The entries in the store, in order.
  std::vector<solvetest::Triple> entries() const {
    std::vector<solvetest::Triple> t;
    for (int32_t k = 1; k <= a.EQNZ && k <= kStore; ++k) t.push_back({ea(k), er(k), ec(k)});
    return t;
  }
  int32_t map(int32_t m, int32_t x) const { return a.sets.map(m, x); }
  void set_size(int32_t s, int32_t n) { ssz[s - 1] = n; }

  int32_t ssz[10]{}, ssmpst[10]{}, ssmp[40]{};
  std::vector<char> needed;
  std::vector<int32_t> varsz, rowoff, coloff;
  Array<float> ent, ea;
  Array<int32_t> icn, adr, lrw, er, ec;
  solvetest::Step step;
  EquationArgs a;
};

}  // namespace qm::equations
