// Helpers for the tests of the MA50 factorisation and solve: a matrix held
// by columns as MA50B takes it, one factorisation with its arrays, solves,
// and measures in double precision (backward error, reconstruction).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sparse/ma50_factorise.hpp"
#include "sparse/ma50_solve.hpp"
#include "test_matrices.hpp"

namespace qm::ma50test {

// A matrix by columns: column j at colst[j-1] .. colst[j]-1 (1-based
// positions into val/row); colst has N+1 entries.
struct Cols {
  int32_t m = 0, n = 0;
  std::vector<float> val;
  std::vector<int32_t> row;
  std::vector<int32_t> colst;
  int32_t ne() const { return static_cast<int32_t>(val.size()); }
};

inline Cols by_columns(const testmat::Coo& c) {
  const testmat::Coo a = testmat::merged(c);
  Cols r;
  r.m = a.m;
  r.n = a.n;
  r.colst.assign(static_cast<size_t>(a.n) + 1, 0);
  for (int32_t k = 0; k < a.ne(); ++k) ++r.colst[static_cast<size_t>(a.col[k])];
  r.colst[0] = 1;
  for (int32_t j = 1; j <= a.n; ++j) r.colst[j] += r.colst[j - 1];
  r.val = a.val;  // merged() sorts by column, then row
  r.row = a.row;
  return r;
}

// A dense m by n matrix given by rows (values as written) to columns,
// leaving out exact zeros.
inline Cols from_rows(int32_t m, int32_t n, const std::vector<float>& rows) {
  testmat::Coo c;
  c.m = m;
  c.n = n;
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      const float v = rows[static_cast<size_t>((i - 1) * n + (j - 1))];
      if (v != 0.0f) c.add(i, j, v);
    }
  return by_columns(c);
}

inline std::vector<double> dense_of(const Cols& a) {
  std::vector<double> d(static_cast<size_t>(a.m) * a.n, 0.0);
  for (int32_t j = 1; j <= a.n; ++j)
    for (int32_t k = a.colst[j - 1]; k < a.colst[j]; ++k)
      d[static_cast<size_t>(j - 1) * a.m + (a.row[k - 1] - 1)] += a.val[k - 1];
  return d;
}

// Controls of MA50B as the block factorisation passes them, with the
// threshold, zero and drop tolerances and the dense kernel to choose.
struct Controls {
  float u = 0.1f;
  float drop = 0.0f;
  float zero = 0.0f;
  int32_t kernel = 32;  // ICNTL(5)
  int32_t keep = 0;     // ICNTL(6)
  int32_t level = 0;    // ICNTL(3)
  int32_t unit = 0;     // ICNTL(1) and ICNTL(2)
};

// One factorisation and everything it needs between calls.
struct Factors {
  const Cols* a = nullptr;
  int32_t np = 0;
  int32_t lfact = 0;
  std::vector<float> cntl = std::vector<float>(4, 0.0f);
  std::vector<int32_t> icntl = std::vector<int32_t>(7, 0);
  std::vector<int32_t> ip, iq{0};
  std::vector<float> fval;
  std::vector<int32_t> irnf, iptrl, iptru;
  std::vector<float> wrk;
  std::vector<int32_t> iwrk;
  std::vector<int32_t> info = std::vector<int32_t>(7, 0);
  float rinfo = 0.0f;

  void set_controls(const Controls& c) {
    cntl = {0.5f, c.u, c.drop, c.zero};
    icntl = {c.unit, c.unit, c.level, 3, c.kernel, c.keep, 0};
  }

  // MA50B with JOB; values from `vals` (the matrix's own when empty).
  void run(int32_t job, const std::vector<float>* vals = nullptr) {
    const std::vector<float>& v = vals ? *vals : a->val;
    MA50B(a->m, a->n, a->ne(), job, Arr<const float>(v.data(), a->ne()),
          Arr<const int32_t>(a->row.data(), a->ne()), Arr<const int32_t>(a->colst.data(), a->n),
          Arr<const float>(cntl.data(), 4), Arr<const int32_t>(icntl.data(), 7),
          Arr<int32_t>(ip.data(), a->m), Arr<const int32_t>(iq.data(), static_cast<int64_t>(iq.size())),
          np, lfact, Arr<float>(fval.data(), lfact), Arr<int32_t>(irnf.data(), lfact),
          Arr<int32_t>(iptrl.data(), a->n), Arr<int32_t>(iptru.data(), a->n),
          Arr<float>(wrk.data(), a->m), Arr<int32_t>(iwrk.data(), a->m + 2 * a->n),
          Arr<int32_t>(info.data(), 7), rinfo);
  }

  // Arrays of the given factor length, IP the identity.
  void setup(const Cols& m, int32_t np_, int32_t lfact_, const Controls& c) {
    a = &m;
    np = np_;
    lfact = lfact_;
    set_controls(c);
    ip.resize(static_cast<size_t>(m.m));
    for (int32_t i = 0; i < m.m; ++i) ip[i] = i + 1;
    fval.assign(static_cast<size_t>(lfact), 0.0f);
    irnf.assign(static_cast<size_t>(lfact), 0);
    iptrl.assign(static_cast<size_t>(m.n), 0);
    iptru.assign(static_cast<size_t>(m.n), 0);
    wrk.assign(static_cast<size_t>(m.m), 0.0f);
    iwrk.assign(static_cast<size_t>(m.m) + 2 * m.n, 0);
  }

  int32_t fr() const { return irnf[1]; }
  int32_t fb() const { return iptrl[a->n - 1] + 1; }
  // The meaningful parts of the factor arrays: FVAL up to the last value of
  // the full block, IRNF up to its interchange record (written only when the
  // full block has rows and columns).
  size_t values_used() const {
    return static_cast<size_t>(fb() - 1 + static_cast<int64_t>(fr()) * (a->n - np));
  }
  size_t indices_used() const {
    const int32_t FC = a->n - np;
    return static_cast<size_t>(fb() + fr() - 1 + (fr() > 0 && FC > 0 ? FC : 0));
  }
  int32_t used() const {
    const int64_t FB = fb(), FR = fr(), FC = a->n - np;
    return static_cast<int32_t>(std::max(FB + FR + FC - 1, FB - 1 + FR * FC));
  }

  // x = A^-1 b (or A^-T b) with MA50C; kernel = ICNTL(5) of the solve.
  std::vector<float> solve(const std::vector<float>& b, bool trans, int32_t kernel = 32) const {
    std::vector<int32_t> ic{0, 0, 0, 0, kernel, 0, 0};
    const int32_t M = a->m, N = a->n;
    const int32_t FC = N - np;
    std::vector<float> x(static_cast<size_t>(std::max({M, N, FC})), -777.0f);
    std::vector<float> w(static_cast<size_t>(std::max(M, N)), -555.0f);
    int32_t inf = 0;
    MA50C(M, N, Arr<const int32_t>(ic.data(), 7),
          Arr<const int32_t>(iq.data(), static_cast<int64_t>(iq.size())), np, trans, lfact,
          Arr<const float>(fval.data(), lfact), Arr<const int32_t>(irnf.data(), lfact),
          Arr<const int32_t>(iptrl.data(), N), Arr<const int32_t>(iptru.data(), N),
          Arr<const float>(b.data(), static_cast<int64_t>(b.size())),
          Arr<float>(x.data(), static_cast<int64_t>(x.size())),
          Arr<float>(w.data(), static_cast<int64_t>(w.size())), inf);
    x.resize(static_cast<size_t>(trans ? M : N));
    return x;
  }
};

// Componentwise backward error of x for A x = b (or A^T x = b), in double:
// max over equations of |b - A x| / (|A| |x| + |b|), an equation with a zero
// denominator counting only if its residual is not zero.
inline double backward_error(const Cols& a, const std::vector<float>& x, const std::vector<float>& b,
                             bool trans) {
  const std::vector<double> d = dense_of(a);
  const int32_t neq = trans ? a.n : a.m, nun = trans ? a.m : a.n;
  double w = 0.0;
  for (int32_t i = 0; i < neq; ++i) {
    double r = b[i], s = std::fabs(static_cast<double>(b[i]));
    for (int32_t j = 0; j < nun; ++j) {
      const double aij = trans ? d[static_cast<size_t>(i) * a.m + j] : d[static_cast<size_t>(j) * a.m + i];
      r -= aij * x[j];
      s += std::fabs(aij * x[j]);
    }
    if (s > 0.0)
      w = std::max(w, std::fabs(r) / s);
    else if (r != 0.0)
      return 1e30;
  }
  return w;
}

// A right-hand side in the range of A (or A^T): b = A y for a fixed y,
// rounded to single precision.
inline std::vector<float> consistent_rhs(const Cols& a, bool trans, uint64_t seed) {
  const std::vector<double> d = dense_of(a);
  testmat::Rng g(seed);
  const int32_t neq = trans ? a.n : a.m, nun = trans ? a.m : a.n;
  std::vector<double> y(static_cast<size_t>(nun));
  for (auto& v : y) v = g.value();
  std::vector<float> b(static_cast<size_t>(neq));
  for (int32_t i = 0; i < neq; ++i) {
    double s = 0.0;
    for (int32_t j = 0; j < nun; ++j)
      s += (trans ? d[static_cast<size_t>(i) * a.m + j] : d[static_cast<size_t>(j) * a.m + i]) * y[j];
    b[i] = static_cast<float>(s);
  }
  return b;
}

}  // namespace qm::ma50test
