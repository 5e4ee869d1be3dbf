// MA50A pivot analysis and MA50D compression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sparse/diag_units.hpp"
#include "sparse/ma50_analyse.hpp"
#include "test_matrices.hpp"

using namespace qm;
using qm::testmat::Coo;

namespace {

struct Controls {
  std::vector<float> cntl{0.5f, 0.1f, 0.0f, 0.0f};
  std::vector<int32_t> icntl{0, 0, 0, 3, 32, 0, 0};
};

// One analysis with all its arrays, inputs kept for the checks.
struct Ma50Run {
  Coo a;  // merged input
  int32_t m = 0, n = 0, ne = 0, la = 0;
  std::vector<float> A;
  std::vector<int32_t> IRN, JCN, IQ, IP, w[9];
  std::vector<int32_t> info = std::vector<int32_t>(7, -99);
  float rinfo = -1.0f;
  int32_t np = -1;
};

Arr<int32_t> v(std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); }

Ma50Run analyse(const Coo& in, const Controls& c, int64_t la = -1, const std::vector<int32_t>* prefs = nullptr,
            const std::vector<int32_t>* seq = nullptr) {
  Ma50Run r;
  r.a = testmat::merged(in);
  r.m = r.a.m;
  r.n = r.a.n;
  r.ne = r.a.ne();
  r.la = static_cast<int32_t>(la < 0 ? std::max<int64_t>(3 * int64_t{r.ne}, 1) : la);
  const size_t sla = static_cast<size_t>(std::max({r.la, r.ne, 1}));
  // Free space holds what looks like list heads of a compression: the
  // analysis must not trust it.
  r.A.assign(sla, 9.0f);
  r.IRN.assign(sla, -2);
  r.JCN.assign(sla, -2);
  for (int32_t k = 0; k < r.ne; ++k) {
    r.A[k] = r.a.val[k];
    r.IRN[k] = r.a.row[k];
  }
  r.IQ.assign(std::max(r.n, 1), 0);
  int32_t k = 0;
  for (int32_t j = 1; j <= r.n; ++j) {
    r.IQ[j - 1] = k + 1;
    while (k < r.ne && r.a.col[k] == j) ++k;
  }
  r.IP.assign(std::max(r.m, 1), 0);
  if (prefs) r.IP = *prefs;
  for (int t = 0; t < 5; ++t) r.w[t].assign(std::max(r.m, 1), -3);
  for (int t = 5; t < 9; ++t) r.w[t].assign(std::max(r.n, 1), -3);
  if (seq) r.w[5] = *seq;
  std::vector<float> cntl = c.cntl;
  std::vector<int32_t> icntl = c.icntl;
  MA50A(r.m, r.n, r.ne, r.la, Arr<float>(r.A.data(), r.la), Arr<int32_t>(r.IRN.data(), r.la),
        Arr<int32_t>(r.JCN.data(), r.la), v(r.IQ), Arr<float>(cntl.data(), 4), v(icntl), v(r.IP), r.np,
        v(r.w[0]), v(r.w[1]), v(r.w[2]), v(r.w[3]), v(r.w[4]), v(r.w[5]), v(r.w[6]), v(r.w[7]),
        v(r.w[8]), v(r.info), r.rinfo);
  return r;
}

bool is_perm(const std::vector<int32_t>& p, int32_t n) {
  std::vector<int32_t> seen(n + 1, 0);
  if (static_cast<int32_t>(p.size()) < n) return false;
  for (int32_t k = 0; k < n; ++k) {
    if (p[k] < 1 || p[k] > n || seen[p[k]]++) return false;
  }
  return true;
}

// Replays the analysis on a dense copy in double precision, in the order it
// returned, and checks each claim: the permutations, every sparse pivot
// passes the threshold test in the reduced matrix, the density switch was
// not due earlier and was due when it came (unless the steps ran out or the
// search switched early), and the storage, rank and row-count results agree
// with a structural count of the same elimination.  Requires CNTL(3) = 0 and
// nothing held back.
void replay(const Ma50Run& r, const Controls& c) {
  const int32_t M = r.m, N = r.n;
  ASSERT_GE(r.info[0], 0);
  ASSERT_TRUE(is_perm(r.IP, M));
  ASSERT_TRUE(is_perm(r.IQ, N));
  for (int32_t k = 1; k <= N; ++k) EXPECT_EQ(r.w[7][r.IQ[k - 1] - 1], k) << "COLPREV is the inverse of IQ";
  ASSERT_GE(r.np, 0);
  ASSERT_LE(r.np, N);
  std::vector<int32_t> rowat(M + 1);
  for (int32_t i = 1; i <= M; ++i) rowat[r.IP[i - 1]] = i;
  std::vector<double> d(static_cast<size_t>(M) * N, 0.0);
  std::vector<char> s(static_cast<size_t>(M) * N, 0);
  auto at = [M](int32_t pi, int32_t pj) { return static_cast<size_t>(pj - 1) * M + (pi - 1); };
  std::vector<int32_t> posof(N + 1);
  for (int32_t k = 1; k <= N; ++k) posof[r.IQ[k - 1]] = k;
  int64_t active = 0;
  for (int32_t k = 0; k < r.ne; ++k) {
    d[at(r.IP[r.a.row[k] - 1], posof[r.a.col[k]])] = r.a.val[k];
    s[at(r.IP[r.a.row[k] - 1], posof[r.a.col[k]])] = 1;
    ++active;
  }
  const float u = std::clamp(c.cntl[1], 0.0f, 1.0f);
  const double dens = std::min(c.cntl[0], 1.0f);
  int32_t prow = 0;  // rows pivoted
  int64_t factors = 0;
  for (int32_t k = 1; k <= r.np; ++k) {
    int32_t cnt = 0;
    double amax = 0;
    for (int32_t i = prow + 1; i <= M; ++i) {
      if (s[at(i, k)]) {
        ++cnt;
        amax = std::max(amax, std::fabs(d[at(i, k)]));
      }
    }
    if (cnt == 0) continue;  // an empty column placed without a step
    EXPECT_GT(double(M - prow) * double(N - (k - 1)) * dens, double(active)) << "switch due before column " << k;
    factors += cnt;
    if (amax <= c.cntl[3]) {  // eliminated without a pivot
      for (int32_t i = prow + 1; i <= M; ++i) s[at(i, k)] = 0;
      active -= cnt;
      continue;
    }
    const int32_t p = prow + 1;
    ASSERT_TRUE(s[at(p, k)]) << "pivot of column " << k << " is not an entry";
    if (c.icntl[3] <= 0) {
      // Full search: no entry that clearly passes the threshold test has a
      // lower Markowitz cost than the pivot taken.
      auto rowcnt = [&](int32_t i) {
        int32_t n = 0;
        for (int32_t j = k; j <= N; ++j) n += s[at(i, j)];
        return n;
      };
      auto colcnt = [&](int32_t j) {
        int32_t n = 0;
        for (int32_t i = prow + 1; i <= M; ++i) n += s[at(i, j)];
        return n;
      };
      const int64_t cost = int64_t(rowcnt(p) - 1) * (cnt - 1);
      for (int32_t j = k; j <= N; ++j) {
        double cmax = 0;
        for (int32_t i = prow + 1; i <= M; ++i)
          if (s[at(i, j)]) cmax = std::max(cmax, std::fabs(d[at(i, j)]));
        for (int32_t i = prow + 1; i <= M; ++i) {
          if (!s[at(i, j)] || std::fabs(d[at(i, j)]) < u * cmax * (1 + 1e-4)) continue;
          if (c.icntl[6] == 1 && rowat[i] != r.IQ[j - 1]) continue;
          EXPECT_LE(cost, int64_t(rowcnt(i) - 1) * (colcnt(j) - 1)) << "cheaper pivot at step " << k;
        }
      }
    }
    EXPECT_GE(std::fabs(d[at(p, k)]), u * amax * (1 - 1e-4)) << "threshold at column " << k;
    if (c.icntl[6] == 1) {
      EXPECT_EQ(rowat[p], r.IQ[k - 1]) << "diagonal pivot";
    }
    int32_t rc = 0;
    for (int32_t j = k + 1; j <= N; ++j) rc += s[at(p, j)];
    factors += rc;
    for (int32_t i = p + 1; i <= M; ++i) {
      if (!s[at(i, k)]) continue;
      const double mult = d[at(i, k)] / d[at(p, k)];
      for (int32_t j = k + 1; j <= N; ++j) {
        if (!s[at(p, j)]) continue;
        if (!s[at(i, j)]) ++active;
        s[at(i, j)] = 1;
        d[at(i, j)] -= mult * d[at(p, j)];
      }
    }
    active -= cnt + rc;
    for (int32_t i = p; i <= M; ++i) s[at(i, k)] = 0;
    for (int32_t j = k; j <= N; ++j) s[at(p, j)] = 0;
    prow = p;
  }
  const int32_t mleft = M - prow, nleft = N - r.np;
  const bool early = (r.info[0] & 2) != 0;
  if (!early && r.np < N && mleft > 0) {
    EXPECT_LE(double(mleft) * double(nleft) * dens, double(active)) << "stopped without the switch being due";
  }
  EXPECT_EQ(r.info[6], mleft);
  const int64_t full = std::max<int64_t>(int64_t(mleft) + nleft, int64_t(mleft) * nleft);
  EXPECT_EQ(r.info[3], factors + 2 + 2 * M + full);
  // Rows left without entries stand last.
  int32_t empty = 0;
  std::vector<char> isempty(M + 1, 0);
  for (int32_t i = prow + 1; i <= M; ++i) {
    bool any = false;
    for (int32_t j = r.np + 1; j <= N; ++j) any = any || s[at(i, j)];
    if (!any) {
      ++empty;
      isempty[i] = 1;
    }
  }
  for (int32_t i = prow + 1; i <= M; ++i) EXPECT_EQ(isempty[i] != 0, i > M - empty) << "row position " << i;
  EXPECT_EQ(r.info[4], prow + std::min(mleft - empty, nleft));
  EXPECT_EQ((r.info[0] & 1) != 0, r.info[4] < std::min(M, N));
  EXPECT_GE(r.info[2], r.ne);
}

}  // namespace

TEST(MA50A, FirstPivotHasTheLeastMarkowitzCost) {
  // Column 3 has one entry (row 2): cost 0 wherever row 2 stands.
  Coo a;
  a.m = a.n = 3;
  a.add(1, 1, 4);
  a.add(2, 1, 1);
  a.add(3, 1, 1);
  a.add(1, 2, 1);
  a.add(2, 2, 3);
  a.add(3, 2, 1);
  a.add(2, 3, 2);
  Controls c;
  c.cntl[0] = 1.0f;  // no switch to full processing before the end
  Ma50Run r = analyse(a, c);
  ASSERT_EQ(r.info[0], 0);
  EXPECT_EQ(r.IQ[0], 3);
  EXPECT_EQ(r.IP[2 - 1], 1);
  replay(r, c);
}

TEST(MA50A, EqualCostsGoToTheLargerRatioAndTheFirstFoundKeepsATie) {
  // Columns 1 and 2 have two entries each, in rows 1 and 2, whose rows have
  // three entries: every cost is 2.  Column 1 (linked last, so examined
  // first) offers row 1 with ratio 0.5, then row 2 with ratio 1, which wins;
  // column 2 offers row 1 with ratio 1 again, which does not replace it.
  Coo a;
  a.m = a.n = 3;
  a.add(1, 1, 0.5f);
  a.add(2, 1, 1);
  a.add(1, 2, 1);
  a.add(2, 2, 0.3f);
  a.add(1, 3, 1);
  a.add(2, 3, 1);
  a.add(3, 3, 1);
  Controls c;
  c.cntl[0] = 1.0f;
  c.icntl[3] = 2;
  Ma50Run r = analyse(a, c);
  ASSERT_EQ(r.info[0], 0);
  EXPECT_EQ(r.IQ[0], 1);
  EXPECT_EQ(r.IP[2 - 1], 1);
  replay(r, c);
}

TEST(MA50A, DenseMatrixTakesNoSparsePivot) {
  Controls c;
  Ma50Run r = analyse(testmat::dense(5, 4, 1), c);
  EXPECT_EQ(r.info[0], 0);
  EXPECT_EQ(r.np, 0);
  EXPECT_EQ(r.info[6], 5);
  EXPECT_EQ(r.info[4], 4);
  replay(r, c);
  c.cntl[0] = 0.0f;  // switch before the first pivot of any matrix
  r = analyse(testmat::diagonal(6, 2), c);
  EXPECT_EQ(r.np, 0);
  EXPECT_EQ(r.info[4], 6);
}

TEST(MA50A, ColumnBelowThePivotToleranceGetsNoPivot) {
  Coo a = testmat::diagonal(4, 3);
  a.val[2] = 1e-6f;  // column 3
  Controls c;
  c.cntl[0] = 1.0f;
  c.cntl[3] = 1e-3f;
  Ma50Run r = analyse(a, c);
  EXPECT_EQ(r.info[0], 1);
  EXPECT_EQ(r.info[4], 3);
  EXPECT_EQ(r.np, 4);
}

TEST(MA50A, DiagonalModeWithoutUsableDiagonalSwitchesAtOnce) {
  Coo a;
  a.m = a.n = 3;
  a.add(2, 1, 1);
  a.add(3, 2, 1);
  a.add(1, 3, 1);
  Controls c;
  c.cntl[0] = 1.0f;
  c.icntl[6] = 1;
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&](int32_t unit, std::string_view l) {
    EXPECT_EQ(unit, 9);
    lines.emplace_back(l);
  });
  c.icntl[1] = 9;
  c.icntl[2] = 2;
  Ma50Run r = analyse(a, c);
  sparse_diag::set_diag_hook(nullptr);
  EXPECT_EQ(r.info[0] & 2, 2);
  EXPECT_EQ(r.np, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Warning message from MA50A: no suitable diagonal pivot");
  EXPECT_EQ(lines[1], " found, so switched to full matrix processing.");
  // With usable diagonal entries every pivot is diagonal.
  c.icntl[2] = 0;
  Coo b = testmat::random_sparse(20, 20, 0.15, 4, true);
  c.cntl[0] = 0.5f;
  r = analyse(b, c);
  replay(r, c);
}

TEST(MA50A, EmptyRowsGoLastAndEmptyColumnsFirst) {
  // Rows 2 and 4 and columns 1 and 3 are empty.
  Coo a;
  a.m = a.n = 4;
  a.add(1, 2, 1);
  a.add(3, 2, 1);
  a.add(3, 4, 1);
  a.add(1, 4, 2);
  Controls c;
  c.cntl[0] = 1.0f;
  Ma50Run r = analyse(a, c);
  EXPECT_EQ(r.IP[4 - 1], 4);  // the highest-numbered empty row is found first
  EXPECT_EQ(r.IP[2 - 1], 3);
  EXPECT_EQ(r.IQ[0], 3);  // the highest-numbered empty column first
  EXPECT_EQ(r.IQ[1], 1);
  EXPECT_EQ(r.info[4], 2);
  EXPECT_EQ(r.info[0], 1);
  replay(r, c);
}

TEST(MA50A, HeldBackColumnsComeLast) {
  Controls c;
  c.cntl[0] = 1.0f;
  c.icntl[5] = 3;
  Coo a = testmat::random_sparse(15, 12, 0.3, 5, true);
  Ma50Run r = analyse(a, c);
  ASSERT_GE(r.info[0], 0);
  for (int32_t k = 1; k <= 9; ++k) EXPECT_LE(r.IQ[k - 1], 9) << k;
  // An empty held-back column takes the first position after the others.
  Coo b = testmat::diagonal(5, 6);
  b.val.erase(b.val.begin() + 3);
  b.row.erase(b.row.begin() + 3);
  b.col.erase(b.col.begin() + 3);  // column 4 empty, held back with column 5
  c.icntl[5] = 2;
  r = analyse(b, c);
  EXPECT_EQ(r.IQ[3], 4);
  EXPECT_EQ(r.IQ[4], 5);
  EXPECT_EQ(r.info[4], 4);
}

TEST(MA50A, GivenSequenceTakesTheEarliestPreferredRow) {
  // Column 2 comes first and has entries in rows 1..3, all passing the
  // threshold 0; row preferences 3, 1, 2 make row 2 its pivot.  The rest
  // is then full, so the switch comes at once.
  Coo a = testmat::dense(3, 3, 7);
  a.val.pop_back();
  a.row.pop_back();
  a.col.pop_back();
  Controls c;
  c.cntl[0] = 1.0f;
  c.cntl[1] = 0.0f;
  c.icntl[3] = 1;
  c.icntl[6] = 2;
  std::vector<int32_t> prefs{3, 1, 2}, seq{2, 3, 1};
  Ma50Run r = analyse(a, c, -1, &prefs, &seq);
  ASSERT_GE(r.info[0], 0);
  EXPECT_EQ(r.np, 1);
  EXPECT_EQ(r.IQ[0], 2);
  EXPECT_EQ(r.IP[2 - 1], 1);
  // A column outside 1..N in the sequence: -5; search limit not 1: -6.
  std::vector<int32_t> bad{0, 2, 1};
  r = analyse(a, c, -1, &prefs, &bad);
  EXPECT_EQ(r.info[0], -5);
  c.icntl[3] = 3;
  r = analyse(a, c, -1, &prefs, &seq);
  EXPECT_EQ(r.info[0], -6);
}

TEST(MA50A, GivenSequenceWaitsForColumnsThatLoseTheirEntries) {
  // Column 2's only entry is in row 1, the pivot row of column 1: column 2
  // is left empty and waits for its turn at the end of the sequence, while
  // the tight LA makes the files compress around it.
  Coo a;
  a.m = a.n = 4;
  a.add(1, 1, 1);
  a.add(1, 2, 1);
  a.add(2, 3, 1);
  a.add(3, 3, 1);
  a.add(2, 4, 1);
  a.add(3, 4, 3);
  a.add(4, 4, 1);
  Controls c;
  c.cntl[0] = 1.0f;
  c.icntl[3] = 1;
  c.icntl[6] = 2;
  std::vector<int32_t> prefs{1, 2, 3, 4}, seq{1, 3, 4, 2};
  for (int32_t la : {8, 30}) {
    Ma50Run r = analyse(a, c, la, &prefs, &seq);
    ASSERT_GE(r.info[0], 0) << la;
    EXPECT_EQ(r.IQ, seq);
    EXPECT_EQ(r.np, 4);
    EXPECT_EQ(r.info[4], 3);
    EXPECT_EQ(r.info[0], 1);
    EXPECT_EQ(r.IP, (std::vector<int32_t>{1, 2, 3, 4}));
  }
}

// A direct call on a 3 by 3 matrix of four entries, with its own arrays.
int32_t direct(std::vector<int32_t> irn, std::vector<int32_t> iq, int32_t la, const Controls& c) {
  std::vector<float> A{1, 2, 3, 4};
  std::vector<int32_t> JCN(4), IP(3), w[9], info(7);
  for (auto& x : w) x.assign(3, 0);
  float rinfo;
  int32_t np;
  std::vector<float> cntl = c.cntl;
  std::vector<int32_t> icntl = c.icntl;
  MA50A(3, 3, 4, la, Arr<float>(A.data(), 4), v(irn), v(JCN), v(iq), Arr<float>(cntl.data(), 4), v(icntl),
        v(IP), np, v(w[0]), v(w[1]), v(w[2]), v(w[3]), v(w[4]), v(w[5]), v(w[6]), v(w[7]), v(w[8]), v(info),
        rinfo);
  if (info[0] == -10) {
    EXPECT_EQ(A[0], 1.0f);
  }
  return info[0];
}

TEST(MA50A, ErrorsComeBeforeAnyWork) {
  Controls c;
  Coo e;
  e.m = 0;
  e.n = 3;
  EXPECT_EQ(analyse(e, c).info[0], -1);
  Coo z;
  z.m = z.n = 3;
  EXPECT_EQ(analyse(z, c, 5).info[0], -2);
  Ma50Run r = analyse(testmat::diagonal(3, 1), c, 2);
  EXPECT_EQ(r.info[0], -3);
  EXPECT_EQ(r.info[2], 3);
  // A duplicate entry is named on the error unit.
  std::vector<std::string> lines;
  sparse_diag::set_diag_hook([&](int32_t, std::string_view l) { lines.emplace_back(l); });
  c.icntl[0] = 6;
  c.icntl[2] = 1;
  EXPECT_EQ(direct({1, 2, 2, 3}, {1, 2, 4}, 4, c), -4);
  sparse_diag::set_diag_hook(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " **** Error return from MA50A ****");
  EXPECT_NE(lines[1].find("duplicated"), std::string::npos);
  c.icntl[2] = 0;
  // A row index out of range, decreasing starts, a first start not 1: -7.
  EXPECT_EQ(direct({1, 2, 4, 3}, {1, 2, 3}, 4, c), -7);
  EXPECT_EQ(direct({1, 2, 2, 3}, {1, 3, 2}, 4, c), -7);
  EXPECT_EQ(direct({1, 2, 2, 3}, {2, 3, 4}, 4, c), -7);
  // Views shorter than LA: -10, nothing touched.
  EXPECT_EQ(direct({1, 2, 2, 3}, {1, 2, 3}, 8, c), -10);
  EXPECT_EQ(direct({1, 2, 1, 3}, {1, 2, 3}, 4, c), 0);
}

TEST(MA50A, DropToleranceDiscardsSmallEntriesAndFillIns) {
  Coo a = testmat::random_sparse(30, 30, 0.15, 8, true);
  for (size_t k = 0; k < a.val.size(); k += 5) a.val[k] *= 1e-4f;
  Controls c;
  c.cntl[2] = 1e-3f;
  Ma50Run r = analyse(a, c);
  ASSERT_GE(r.info[0], 0);
  EXPECT_GE(r.info[5], static_cast<int32_t>((a.val.size() + 4) / 5));
  EXPECT_TRUE(is_perm(r.IP, 30));
  EXPECT_TRUE(is_perm(r.IQ, 30));
  // Many dropped fill-ins under tight storage, in every mode: the slots
  // they leave unused must not be taken for entries.
  for (int32_t mode : {0, 1, 2}) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(seed));
      Coo b = testmat::random_sparse(25, 25, 0.15, 40 + seed, true);
      Controls d;
      d.cntl[2] = 0.3f;
      d.icntl[6] = mode;
      if (mode == 2) d.icntl[3] = 1;
      std::vector<int32_t> ident(25);
      for (int32_t k = 0; k < 25; ++k) ident[k] = k + 1;
      int64_t la = b.ne() + 5;
      Ma50Run q = analyse(b, d, la, &ident, &ident);
      for (int t = 0; t < 40 && q.info[0] == -3; ++t) q = analyse(b, d, la += 10, &ident, &ident);
      ASSERT_GE(q.info[0], 0);
      EXPECT_TRUE(is_perm(q.IP, 25));
      EXPECT_TRUE(is_perm(q.IQ, 25));
      EXPECT_GT(q.info[5], 0);
    }
  }
}

// With LA barely above NE the files are compressed; a -3 always asks for
// more than LA, and retrying with what it asks ends in a sound analysis.
TEST(MA50A, TightStorageCompressesAndReportsWhatItNeeds) {
  Controls c;
  c.cntl[0] = 1.0f;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Coo a = testmat::random_sparse(40, 40, 0.08, 20 + seed, true);
    int64_t la = a.ne() + 2;
    Ma50Run r = analyse(a, c, la);
    bool compressed = r.info[1] > 0;
    int tries = 0;
    while (r.info[0] == -3 && tries++ < 50) {
      EXPECT_GT(r.info[2], la);
      la = r.info[2];
      r = analyse(a, c, la);
      compressed = compressed || r.info[1] > 0;
    }
    EXPECT_TRUE(compressed);
    replay(r, c);
  }
}

// The replay oracle over a table of matrices and controls.
TEST(MA50A, ReplayOverRandomAndStructuredMatrices) {
  std::vector<std::pair<std::string, Coo>> mats;
  for (const auto& cs : testmat::standard_square_cases()) mats.emplace_back(cs.name, cs.a);
  mats.emplace_back("rectangular tall", testmat::random_sparse(40, 25, 0.1, 31));
  mats.emplace_back("rectangular wide", testmat::random_sparse(20, 45, 0.1, 32));
  mats.emplace_back("convection 10x10", testmat::convection_diffusion_2d(10, 10));
  struct Setting {
    float dens, u;
    int32_t limit, mode;
  };
  const Setting settings[] = {{0.5f, 0.1f, 3, 0}, {1.0f, 0.1f, 3, 0}, {1.0f, 0.5f, 0, 0},
                              {0.3f, 1.0f, -1, 0}, {1.0f, 0.01f, 1, 0}, {1.0f, 0.1f, 0, 1},
                              {1.0f, 0.1f, 3, 1}};
  for (const auto& [name, a] : mats) {
    for (const Setting& st : settings) {
      SCOPED_TRACE(name + " dens " + std::to_string(st.dens) + " u " + std::to_string(st.u) + " limit " +
                   std::to_string(st.limit) + " mode " + std::to_string(st.mode));
      Controls c;
      c.cntl[0] = st.dens;
      c.cntl[1] = st.u;
      c.icntl[3] = st.limit;
      c.icntl[6] = st.mode;
      Ma50Run r = analyse(a, c);
      for (int tries = 0; r.info[0] == -3 && tries < 20; ++tries) {
        r = analyse(a, c, std::max<int64_t>(r.info[2], 2 * int64_t{r.la}));
      }
      replay(r, c);
    }
  }
}

TEST(MA50D, PacksLiveListsInOrder) {
  // Lists: 1 at 5..6, 2 at 1..2, 3 without storage, 4 at 8; gaps are 0.
  std::vector<int32_t> idx{7, 8, 0, 0, 3, 4, 0, 9, 0, 0};
  std::vector<float> val{1, 2, 0, 0, 3, 4, 0, 5, 0, 0};
  std::vector<int32_t> beg{5, 1, 0, 8};
  int32_t freepos = 9;
  MA50D(10, Arr<float>(val.data(), 10), v(idx), v(beg), 4, freepos, true);
  EXPECT_EQ(freepos, 6);
  EXPECT_EQ(beg, (std::vector<int32_t>{3, 1, 0, 5}));
  EXPECT_EQ(std::vector<int32_t>(idx.begin(), idx.begin() + 5), (std::vector<int32_t>{7, 8, 3, 4, 9}));
  EXPECT_EQ(std::vector<float>(val.begin(), val.begin() + 5), (std::vector<float>{1, 2, 3, 4, 5}));
}
