// Fixtures of the tests of the step solve: small systems factorised by the
// MA48 family, the arguments of the solve routines over them, and a namer
// of the rows ("E1(3)").
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/array7.hpp"
#include "runctl/clock.hpp"
#include "runctl/errstr.hpp"
#include "runctl/line_output.hpp"
#include "runctl/run_control.hpp"
#include "solve/equation_namer.hpp"
#include "solve/refinement.hpp"
#include "solve/rhs_solve.hpp"
#include "solve/step_words.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"

namespace qm::solvetest {

using Entry = std::tuple<int32_t, int32_t, float>;  // row, column, value

// One equation block "E1" over a set of 10000 elements without names, so that
// row i is named "E1(i)".
struct RowNames {
  CharArray enames{15, {1}}, estat{1, {1}}, stelst{1, {1}}, stel{12, {1}};
  int32_t nargs[1] = {1}, args[1] = {1}, ssz[1] = {10000};
  SetNames sets;
  ObjectNames eqs;
  RowNames() {
    enames(1).assign("E1");
    estat(1).assign("c");
    stelst(1).assign("n");
    sets = {&stelst, Arr<int32_t>(ssz, 1), &stel};
    eqs = {1, &enames, Arr<int32_t>(nargs, 1), Arr<int32_t>(args, 1), &estat};
    join_row_namer(sets, eqs);
  }
  ~RowNames() { leave_row_namer(); }
};

// A square system of order N factorised by MA48A/MA48B (JOB 1) in arrays of
// length LA, with every work vector of the solve.
struct Ma48System {
  int32_t N, NE, LA;
  Array<float> A, CNTL{{5}}, RWORK, SIMRW, ITREFR, ITREFY, ITRFAR, ERRS{{3}}, rhs;
  Array<int32_t> IRN, JCN, KEEP, IW, ICNTL{{9}}, INFO{{20}}, DEBG{{200}};
  Array<double> ITRFDR;
  float RINFO = 0;
  Ma48System(int32_t n, const std::vector<Entry>& e, int32_t la = 0)
      : N(n), NE(static_cast<int32_t>(e.size())), LA(la > 0 ? la : 10 * NE + 10 * n) {
    A.allocate({LA});
    IRN.allocate({LA});
    JCN.allocate({LA});
    for (int32_t k = 1; k <= NE; ++k) {
      IRN(k) = std::get<0>(e[k - 1]);
      JCN(k) = std::get<1>(e[k - 1]);
      A(k) = std::get<2>(e[k - 1]);
    }
    KEEP.allocate({static_cast<int64_t>(ma48_keep_length_max(n, n, false))});
    IW.allocate({static_cast<int64_t>(ma48a_iw_length(n, n) + ma48b_iw_length(n, n))});
    RWORK.allocate({n});
    SIMRW.allocate({5 * n});
    ITREFR.allocate({n});
    ITREFY.allocate({n});
    ITRFAR.allocate({n});
    ITRFDR.allocate({n});
    rhs.allocate({n});
    DEBG.fill(0);
    MA48I(CNTL.view(), ICNTL.view());
    MA48A(n, n, NE, 1, LA, A.view(), IRN.view(), JCN.view(), KEEP.view(), CNTL.view(), ICNTL.view(),
          IW.view(), INFO.view(), RINFO);
    EXPECT_EQ(INFO(1), 0);
    MA48B(n, n, NE, 1, LA, A.view(), IRN.view(), JCN.view(), KEEP.view(), CNTL.view(), ICNTL.view(),
          RWORK.view(), IW.view(), INFO.view(), RINFO);
    EXPECT_EQ(INFO(1), 0);
  }
  SolveFactors factors() {
    SolveFactors f;
    f.N = N;
    f.LHSCST = 1;
    f.NZLHS = NE;
    f.EQCOEF = A.view();
    f.EQCOL = JCN.view();
    f.EQROWL = IRN.view();
    f.IKEEP1 = KEEP.view();
    f.MMNZ48 = LA;
    f.IWW = IW.view();
    f.CNTL = CNTL.view();
    f.ICNTL = ICNTL.view();
    f.ERRS = ERRS.view();
    f.INFO = INFO.view();
    f.DEBG = DEBG.view();
    return f;
  }
  SolveWork work() {
    return {ITREFR.view(), SIMRW.view(), ITREFY.view(), ITRFDR.view(), ITRFAR.view()};
  }
};

// (A x)(i) of a list of entries, in double precision.
inline std::vector<double> product(int32_t n, const std::vector<Entry>& e, const float* x) {
  std::vector<double> y(static_cast<size_t>(n) + 1, 0.0);
  for (const Entry& t : e)
    y[static_cast<size_t>(std::get<0>(t))] +=
        static_cast<double>(std::get<2>(t)) * x[std::get<1>(t) - 1];
  return y;
}

// A well-conditioned unsymmetric test matrix of order n: diagonal 4 + i/n,
// -1 on both neighbours, and a few long-range entries.
inline std::vector<Entry> test_matrix(int32_t n) {
  std::vector<Entry> e;
  for (int32_t i = 1; i <= n; ++i) {
    e.emplace_back(i, i, 4.0f + static_cast<float>(i) / static_cast<float>(n));
    if (i > 1) e.emplace_back(i, i - 1, -1.0f);
    if (i < n) e.emplace_back(i, i + 1, -1.25f);
    if (i + 3 <= n) e.emplace_back(i + 3, i, 0.5f);
  }
  return e;
}

// The terminal captured, the run's words reset and the run's clock started
// (the solve reads CPU times).
class LinearSolveTest : public ::testing::Test {
 protected:
  LinearSolveTest() {
    step_words::reset_step_words();
    reset_ma28_words();
    coretest::fixed_clock();
    KQRCONM::number(49) = KQDNO(3, 31, 2005);
    KQRCONM::number(50) = 2005;
    int32_t zero = 0;
    KQWRN("st", zero);
  }
  ~LinearSolveTest() override { platform::reset_clock(); }
  int32_t warnings() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }
  std::string text() const { return screen.out; }
  std::vector<std::string> lines() const { return screen.lines(); }
  int count(const std::string& part) const {
    int n = 0;
    for (size_t p = screen.out.find(part); p != std::string::npos; p = screen.out.find(part, p + 1))
      ++n;
    return n;
  }
  coretest::Screen screen;
  RowNames names;
  ErrText err;
};

}  // namespace qm::solvetest
