// Helpers for the tests of the MA48 factorisation and solve: an analysis and
// factorisation with every array they need (grown after a storage shortage
// as a caller would), refactorisations, solves, and measures in double
// precision.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_solve.hpp"
#include "test_matrices.hpp"

namespace qm::ma48lu {

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

struct Controls {
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<int32_t> icntl = std::vector<int32_t>(9);
  Controls() { MA48I(av(cntl), av(icntl)); }
};

// An analysed and factorised matrix.
struct Lu {
  testmat::Coo a;
  int32_t m = 0, n = 0, ne = 0, la = 0;
  Controls c;
  std::vector<float> A;
  std::vector<int32_t> IRN, JCN, KEEP, IW;
  std::vector<int32_t> ainfo = std::vector<int32_t>(20, 0);  // MA48A's INFO
  std::vector<int32_t> info = std::vector<int32_t>(20, 0);   // the last MA48B's INFO
  float rinfo = 0.0f;
  std::vector<float> rwork;
  std::vector<int32_t> iwb;
  std::vector<int32_t> irn0;  // IRN(1..NE) as the analysis left it
};

// MA48A with storage grown after -3 (la < 0: 3 NE to start with; with
// `grow` false one call at la, whatever it returns).
// flags: the column flags of ICNTL(8) (0 = flagged), IW(1..N) on entry.
inline Lu analyse(const testmat::Coo& a, const Controls& c, int64_t la = -1, int32_t job = 1,
                  const std::vector<int32_t>* flags = nullptr, bool grow = true) {
  Lu r;
  r.a = a;
  r.c = c;
  r.m = a.m;
  r.n = a.n;
  r.ne = a.ne();
  int64_t size = la < 0 ? 3 * int64_t{r.ne} : la;
  for (int attempt = 0; attempt < 40; ++attempt) {
    r.la = static_cast<int32_t>(size);
    r.A.assign(static_cast<size_t>(size), -7.0f);
    r.IRN.assign(static_cast<size_t>(size), -7);
    r.JCN.assign(static_cast<size_t>(size), -7);
    std::copy(a.val.begin(), a.val.end(), r.A.begin());
    std::copy(a.row.begin(), a.row.end(), r.IRN.begin());
    std::copy(a.col.begin(), a.col.end(), r.JCN.begin());
    r.KEEP.assign(static_cast<size_t>(ma48_keep_length_max(r.m, r.n, true)), -7);
    r.IW.assign(static_cast<size_t>(ma48a_iw_length(r.m, r.n)), -7);
    if (flags) std::copy(flags->begin(), flags->end(), r.IW.begin());
    std::vector<float> cntl = c.cntl;
    std::vector<int32_t> icntl = c.icntl;
    MA48A(r.m, r.n, r.ne, job, r.la, av(r.A), av(r.IRN), av(r.JCN), av(r.KEEP), av(cntl),
          av(icntl), av(r.IW), av(r.ainfo), r.rinfo);
    if (r.ainfo[0] != -3 || !grow) break;
    size = std::max<int64_t>(r.ainfo[2], size + size / 2);
  }
  r.irn0.assign(r.IRN.begin(), r.IRN.begin() + r.ne);
  r.rwork.assign(static_cast<size_t>(r.m), -7.0f);
  r.iwb.assign(static_cast<size_t>(ma48b_iw_length(r.m, r.n)), -7);
  return r;
}

// MA48B with the given values in the entry order of the input (the JCN view
// of exactly NE places, as the factorisation takes it).
inline int32_t factorise(Lu& r, int32_t job, const std::vector<float>& values) {
  std::copy(values.begin(), values.end(), r.A.begin());
  std::vector<float> cntl = r.c.cntl;
  std::vector<int32_t> icntl = r.c.icntl;
  MA48B(r.m, r.n, r.ne, job, r.la, av(r.A), av(r.IRN), Arr<int32_t>(r.JCN.data(), r.ne),
        av(r.KEEP), av(cntl), av(icntl), av(r.rwork), av(r.iwb), av(r.info), r.rinfo);
  return r.info[0];
}

// Enlarges A and IRN to `la` places, keeping what the analysis left in
// IRN(1..NE) (as a caller does after -3).
inline void enlarge(Lu& r, int32_t la) {
  r.la = la;
  r.A.assign(static_cast<size_t>(la), -7.0f);
  r.IRN.assign(static_cast<size_t>(la), -7);
  std::copy(r.irn0.begin(), r.irn0.end(), r.IRN.begin());
}

// Analysis and first factorisation; a shortage of storage in the
// factorisation is met by enlarging to INFO(4) and factorising again.
inline Lu lu(const testmat::Coo& a, const Controls& c = Controls(),
             const std::vector<int32_t>* flags = nullptr) {
  Lu r = analyse(a, c, -1, 1, flags);
  if (r.ainfo[0] < 0) return r;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (factorise(r, 1, a.val) != -3) break;
    EXPECT_GT(r.info[3], r.la);
    enlarge(r, r.info[3]);
  }
  return r;
}

struct Solution {
  std::vector<float> x;
  std::vector<float> error = std::vector<float>(3, -1.0f);
  int32_t info = -99;
  std::vector<float> rhs_after;
};

// MA48C with views of exactly the sizes it documents.
inline Solution solve(Lu& r, const std::vector<float>& b, bool trans, int32_t job,
                      const Controls* c = nullptr) {
  const Controls& cc = c ? *c : r.c;
  Solution s;
  const int32_t neq = trans ? r.n : r.m, nunk = trans ? r.m : r.n;
  std::vector<float> rhs = b;
  rhs.resize(static_cast<size_t>(neq));
  s.x.assign(static_cast<size_t>(nunk), -7.0f);
  std::vector<float> wrk(static_cast<size_t>(ma48c_wrk_length(r.m, r.n, job)), -7.0f);
  std::vector<int32_t> iw(static_cast<size_t>(job >= 2 ? neq : 0), -7);
  std::vector<int32_t> info(20, -99);
  std::vector<float> cntl = cc.cntl;
  std::vector<int32_t> icntl = cc.icntl;
  MA48C(r.m, r.n, trans, job, r.la, av(r.A), av(r.IRN), av(r.KEEP), av(cntl), av(icntl), av(rhs),
        av(s.x), av(s.error), av(wrk), Arr<int32_t>(iw.data(), static_cast<int64_t>(iw.size())),
        av(info));
  s.info = info[0];
  s.rhs_after = rhs;
  return s;
}

// b = A x (or A^T x) rounded to single precision.
inline std::vector<float> rhs_for(const testmat::Coo& a, const std::vector<double>& x, bool trans) {
  const std::vector<double> y = testmat::multiply(trans ? testmat::transpose(a) : a, x);
  return std::vector<float>(y.begin(), y.end());
}

inline std::vector<double> test_solution(int32_t n, uint64_t seed) {
  testmat::Rng g(seed);
  std::vector<double> x(static_cast<size_t>(n));
  for (auto& v : x) v = 1.0 + g.unit();
  return x;
}

// Componentwise backward error max_i |b - A x|_i / (|A| |x| + |b|)_i of x
// for A x = b (trans: A^T x = b), in double precision from the values as
// given (duplicates summed, out-of-range entries ignored).
inline double backward_error(const testmat::Coo& a0, const std::vector<float>& x,
                             const std::vector<float>& b, bool trans) {
  const testmat::Coo a = testmat::merged(trans ? testmat::transpose(a0) : a0);
  std::vector<double> r(b.begin(), b.end()), s(b.size(), 0.0);
  for (size_t i = 0; i < b.size(); ++i) s[i] = std::fabs(static_cast<double>(b[i]));
  for (int32_t k = 0; k < a.ne(); ++k) {
    const size_t i = static_cast<size_t>(a.row[k] - 1), j = static_cast<size_t>(a.col[k] - 1);
    const double t = static_cast<double>(a.val[k]) * x[j];
    r[i] -= t;
    s[i] += std::fabs(t);
  }
  double w = 0.0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (s[i] > 0.0) w = std::max(w, std::fabs(r[i]) / s[i]);
    else if (r[i] != 0.0) w = INFINITY;
  }
  return w;
}

// The last position of A and IRN that the factors use: the stored entries
// and every block's factor area (the layout of MA50B).
inline int64_t used_extent(const Lu& r) {
  auto K = [&r](int64_t i) { return r.KEEP[static_cast<size_t>(i - 1)]; };
  const int32_t nb = K(ma48_keep_offsets(r.m, r.n, 1).KBLOCK + 3);
  const Ma48KeepOffsets o = ma48_keep_offsets(r.m, r.n, nb);
  const int64_t nep = K(o.IPTRO + r.n + 1) - 1;
  int64_t end = nep;
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = K(o.NBLOCK + 3 * b), np = K(o.MBLOCK + 3 * b);
    if (np >= 0) {
      const int64_t start = b == 1 ? 1 : K(o.KBLOCK + 3 * b);
      const int64_t fr = r.IRN[static_cast<size_t>(nep + start + 1 - 1)];
      const int64_t fc = nc - np;
      end = nep + start - 1 + K(o.IPTRL + j1 + nc - 1) + std::max(fr * fc, fr + fc);
    }
    j1 += nc;
  }
  return end;
}

// Tests with the run-control state at load and the terminal captured (the
// solve's iteration count goes there).
class Ma48Test : public ::testing::Test {
protected:
  void SetUp() override {
    ErrText e;
    run_control_initial_state("ZVPROG", 32000, e);
    platform::set_terminal_sink(&out);
  }
  void TearDown() override { platform::set_terminal_sink(nullptr); }
  std::string out;
};

}  // namespace qm::ma48lu
