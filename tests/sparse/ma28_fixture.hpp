// Shared set-up of the MA28 family's tests: the shared words at their load
// values, the terminal captured, arrays sized from a test matrix, and the
// backward error of a solve measured in double precision.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma30.hpp"
#include "support/text_lines.hpp"
#include "test_matrices.hpp"

namespace qm::ma28test {

using testsupport::split_lines;

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The words at load, the terminal captured into `out`.
class Ma28Test : public ::testing::Test {
protected:
  void SetUp() override {
    ErrText e;
    run_control_initial_state("ZVPROG", 32000, e);
    reset_ma28_words();
    platform::set_terminal_sink(&out);
  }
  void TearDown() override {
    platform::set_terminal_sink(nullptr);
    reset_ma28_words();
  }
  std::string out;
};

// The arrays of one analyse + factorise of a coordinate matrix, with room
// `room` times the entries in A/ICN and IRN.
struct Factors {
  int32_t n = 0, nz = 0, licn = 0, lirn = 0;
  std::vector<float> a, w;
  std::vector<int32_t> irn, icn, ikeep, iw;
  int32_t iflag = 0;
  ErrText err;

  Factors(const testmat::Coo& m, double room, int32_t extra = 0) { set(m, room, extra); }
  void set(const testmat::Coo& m, double room, int32_t extra = 0) {
    n = m.n;
    nz = m.ne();
    licn = static_cast<int32_t>(room * nz) + extra;
    lirn = static_cast<int32_t>(room * nz) + extra;
    a.assign(static_cast<size_t>(std::max(licn, 1)), 0.0f);
    icn.assign(static_cast<size_t>(std::max(licn, 1)), 0);
    irn.assign(static_cast<size_t>(std::max(lirn, 1)), 0);
    for (int32_t k = 0; k < nz; ++k) {
      a[static_cast<size_t>(k)] = m.val[static_cast<size_t>(k)];
      irn[static_cast<size_t>(k)] = m.row[static_cast<size_t>(k)];
      icn[static_cast<size_t>(k)] = m.col[static_cast<size_t>(k)];
    }
    ikeep.assign(static_cast<size_t>(5 * std::max(n, 1)), -99);
    iw.assign(static_cast<size_t>(8 * std::max(n, 1)), -99);
    w.assign(static_cast<size_t>(std::max(n, 2)), -99.0f);
  }
  void analyse(float u = 0.1f) {
    MA28AX(n, nz, Arr<float>(a.data(), licn), licn, Arr<int32_t>(irn.data(), lirn), lirn,
           Arr<int32_t>(icn.data(), licn), u, Arr<int32_t>(ikeep.data(), 5 * n),
           Arr<int32_t>(iw.data(), 8 * n), Arr<float>(w.data(), n), iflag, err);
  }
  int32_t keep(int32_t k, int32_t col) const {
    return ikeep[static_cast<size_t>((col - 1) * n + (k - 1))];
  }
  // Solves A x = b (mtype 1) or A^T x = b in place.
  void solve(std::vector<float>& rhs, int32_t mtype) {
    std::vector<float> work(static_cast<size_t>(n));
    MA28C(n, Arr<const float>(a.data(), licn), licn, Arr<const int32_t>(icn.data(), licn),
          Arr<int32_t>(ikeep.data(), 5 * n), Arr<float>(rhs.data(), n),
          Arr<float>(work.data(), n), mtype);
  }
  // Refactorises the entries of m (in their order) with the stored pivots.
  void refactorise(const testmat::Coo& m, std::vector<float>* growth = nullptr) {
    const int32_t ne = m.ne();
    for (int32_t k = 0; k < ne; ++k) a[static_cast<size_t>(k)] = m.val[static_cast<size_t>(k)];
    std::vector<int32_t> iv = m.row, jv = m.col;
    std::vector<int32_t> iw5(static_cast<size_t>(5 * n), -99);
    std::vector<float> w2(static_cast<size_t>(std::max(n, 2)), -99.0f);
    MA28BX(n, ne, Arr<float>(a.data(), licn), licn, Arr<const int32_t>(iv.data(), ne),
           Arr<const int32_t>(jv.data(), ne), Arr<int32_t>(icn.data(), licn),
           Arr<const int32_t>(ikeep.data(), 5 * n), Arr<int32_t>(iw5.data(), 5 * n),
           Arr<float>(w2.data(), n), iflag, err);
    if (growth) *growth = w2;
  }
};

// max_i |b - A x|_i / (max_i (|A| |x|)_i + max_i |b_i|), all in double, for
// the matrix m (duplicates summed, as the routines sum them).
inline double backward_error(const testmat::Coo& m, const std::vector<float>& x,
                             const std::vector<double>& b, bool transposed = false) {
  const testmat::Coo mm = transposed ? testmat::transpose(testmat::merged(m)) : testmat::merged(m);
  std::vector<double> xd(x.begin(), x.end());
  std::vector<double> ax = testmat::multiply(mm, xd);
  std::vector<double> absx(xd.size());
  for (size_t i = 0; i < xd.size(); ++i) absx[i] = std::fabs(xd[i]);
  testmat::Coo am = mm;
  for (auto& v : am.val) v = std::fabs(v);
  std::vector<double> aax = testmat::multiply(am, absx);
  double num = 0, den = 0, bmax = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    num = std::max(num, std::fabs(b[i] - ax[i]));
    den = std::max(den, aax[i]);
    bmax = std::max(bmax, std::fabs(b[i]));
  }
  return num / (den + bmax);
}

// b = A x for x = (1, 2, ..., n) / n (in double; the routines see it rounded).
inline std::vector<double> rhs_for(const testmat::Coo& m, bool transposed = false) {
  std::vector<double> x(static_cast<size_t>(m.n));
  for (int32_t i = 0; i < m.n; ++i) x[static_cast<size_t>(i)] = (i + 1.0) / m.n;
  const testmat::Coo mm = transposed ? testmat::transpose(m) : m;
  return testmat::multiply(mm, x);
}

inline std::vector<float> to_float(const std::vector<double>& v) {
  return std::vector<float>(v.begin(), v.end());
}

}  // namespace qm::ma28test
