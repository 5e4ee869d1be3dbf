// Helpers for the tests of the MA48 family: one analysis (MA48A) with all its
// arrays, and a check of everything the analysis record claims about the
// matrix it was given.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "sparse/ma48.hpp"
#include "test_matrices.hpp"

namespace qm::ma48test {

struct Controls {
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<int32_t> icntl = std::vector<int32_t>(9);
  Controls() { MA48I(Arr<float>(cntl.data(), 5), Arr<int32_t>(icntl.data(), 9)); }
};

// One MA48A call.  la < 0: 3 NE (at least 2 NE); keep_len < 0: the largest
// KEEP can need.
struct Analysis {
  testmat::Coo a;  // the input as given
  int32_t m = 0, n = 0, ne = 0, job = 1, la = 0;
  std::vector<float> A;
  std::vector<int32_t> IRN, JCN, KEEP, IW;
  std::vector<int32_t> info = std::vector<int32_t>(20, -99);
  float rinfo = -1.0f;
  Controls c;
};

inline Analysis analyse48(const testmat::Coo& a, int32_t job, const Controls& c, int64_t la = -1,
                          int64_t keep_len = -1, const std::vector<int32_t>* perms = nullptr,
                          const std::vector<int32_t>* flags = nullptr) {
  Analysis r;
  r.a = a;
  r.c = c;
  r.m = a.m;
  r.n = a.n;
  r.ne = a.ne();
  r.job = job;
  r.la = static_cast<int32_t>(la < 0 ? std::max<int64_t>(3 * int64_t{r.ne}, 1) : la);
  const size_t sla = static_cast<size_t>(std::max({r.la, r.ne, 1}));
  r.A.assign(sla, -7.0f);
  r.IRN.assign(sla, -7);
  r.JCN.assign(sla, -7);
  for (int32_t k = 0; k < r.ne; ++k) {
    r.A[k] = a.val[k];
    r.IRN[k] = a.row[k];
    r.JCN[k] = a.col[k];
  }
  const int64_t mm = std::max(r.m, 1), nn = std::max(r.n, 1);
  r.KEEP.assign(static_cast<size_t>(keep_len < 0 ? ma48_keep_length_max(static_cast<int32_t>(mm), static_cast<int32_t>(nn), true) : keep_len), -7);
  if (perms) std::copy(perms->begin(), perms->end(), r.KEEP.begin());
  r.IW.assign(static_cast<size_t>(ma48a_iw_length(static_cast<int32_t>(mm), static_cast<int32_t>(nn))), -7);
  if (flags) std::copy(flags->begin(), flags->end(), r.IW.begin());
  std::vector<float> cntl = c.cntl;
  std::vector<int32_t> icntl = c.icntl;
  auto v = [](std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); };
  MA48A(r.m, r.n, r.ne, job, r.la, Arr<float>(r.A.data(), std::max(r.la, 1)), Arr<int32_t>(r.IRN.data(), std::max(r.la, 1)),
        Arr<int32_t>(r.JCN.data(), std::max(r.la, 1)),
        v(r.KEEP), Arr<float>(cntl.data(), 5), v(icntl), v(r.IW), v(r.info), r.rinfo);
  return r;
}

// Checks the analysis record of a successful call against its input:
// permutations; pointers; every in-range entry mapped to the stored entry of
// its permuted row and column (duplicates to one position); the stored
// entries are exactly the merged matrix (plus the explicit diagonal of
// triangular blocks); diagonal-block entries in the front part, the others in
// the back part and above the diagonal blocks; triangular blocks upper
// triangular with the diagonal first; NP within the block.  Returns the block
// of each position (empty on failure).
inline std::vector<int32_t> check_record(const Analysis& r) {
  const int32_t M = r.m, N = r.n, NE = r.ne;
  std::vector<int32_t> blk;
  EXPECT_GE(r.info[0], 0);
  if (r.info[0] < 0) return blk;
  const Ma48KeepOffsets o1 = ma48_keep_offsets(M, N, 1);
  const int32_t NB = r.KEEP[o1.KBLOCK + 3 - 1];
  EXPECT_GE(NB, 1);
  EXPECT_LE(NB, N);
  if (NB < 1 || NB > N) return blk;
  if (M != N) {
    EXPECT_EQ(NB, 1);
  }
  const Ma48KeepOffsets o = ma48_keep_offsets(M, N, NB);
  auto K = [&r](int64_t i) { return r.KEEP[static_cast<size_t>(i - 1)]; };
  // Permutations.
  std::vector<int32_t> rowpos(M + 1), colpos(N + 1), seen(std::max(M, N) + 1, 0);
  for (int32_t i = 1; i <= M; ++i) {
    const int32_t p = K(i);
    EXPECT_TRUE(p >= 1 && p <= M && seen[p] == 0) << "row permutation at " << i;
    if (p < 1 || p > M) return blk;
    seen[p] = 1;
    rowpos[i] = p;
  }
  std::fill(seen.begin(), seen.end(), 0);
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t c = K(M + j);
    EXPECT_TRUE(c >= 1 && c <= N && seen[c] == 0) << "column permutation at " << j;
    if (c < 1 || c > N) return blk;
    seen[c] = 1;
    colpos[c] = j;
  }
  // Blocks.
  blk.assign(N + 1, 0);
  std::vector<int32_t> j1of(NB + 2);
  int32_t pos = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t order = K(o.NBLOCK + 3 * b), mb = K(o.MBLOCK + 3 * b);
    EXPECT_GE(order, 1);
    if (mb < 0) {
      EXPECT_EQ(mb, -order);
    } else {
      EXPECT_LE(mb, order);
    }
    j1of[b] = pos;
    for (int32_t k = 0; k < order && pos <= N; ++k) blk[pos++] = b;
  }
  EXPECT_EQ(pos, N + 1) << "block orders do not add up to N";
  // Pointers.
  EXPECT_EQ(K(o.IPTRD + 1), 1);
  for (int32_t j = 1; j <= N; ++j) {
    EXPECT_LE(K(o.IPTRD + j), K(o.IPTRD + j + 1));
    EXPECT_LE(K(o.IPTRO + j), K(o.IPTRO + j + 1));
  }
  EXPECT_EQ(K(o.IPTRD + N + 1), K(o.IPTRO + 1));
  const int32_t stored = K(o.IPTRO + N + 1) - 1;
  EXPECT_LE(stored, NE);
  // Column of every stored position; front or back.
  std::vector<int32_t> colat(std::max(stored, 0) + 1, 0);
  std::vector<char> front(std::max(stored, 0) + 1, 0);
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t p = K(o.IPTRD + j); p < K(o.IPTRD + j + 1); ++p) {
      colat[p] = j;
      front[p] = 1;
    }
    for (int32_t p = K(o.IPTRO + j); p < K(o.IPTRO + j + 1); ++p) colat[p] = j;
  }
  // Stored entries: row ranges by part and block.
  std::map<std::pair<int32_t, int32_t>, int32_t> at;  // (row pos, col pos) -> position
  for (int32_t p = 1; p <= stored; ++p) {
    const int32_t i = r.IRN[p - 1], j = colat[p];
    EXPECT_TRUE(i >= 1 && i <= M) << "stored row at " << p;
    if (i < 1 || i > M) return {};
    EXPECT_TRUE(at.emplace(std::make_pair(i, j), p).second) << "position stored twice: " << i << "," << j;
    if (M == N) {
      if (front[p]) {
        EXPECT_EQ(blk[i], blk[j]) << "front entry outside its diagonal block";
      } else {
        EXPECT_LT(blk[i], blk[j]) << "back entry not above the diagonal blocks";
      }
    }
  }
  for (int32_t p = stored + 1; p <= NE; ++p) EXPECT_EQ(r.IRN[p - 1], 0);
  // Triangular blocks.
  for (int32_t b = 1; b <= NB; ++b) {
    if (K(o.MBLOCK + 3 * b) >= 0) continue;
    for (int32_t j = j1of[b]; j < j1of[b] + K(o.NBLOCK + 3 * b); ++j) {
      const int32_t p0 = K(o.IPTRD + j);
      EXPECT_LT(p0, K(o.IPTRD + j + 1));
      EXPECT_EQ(r.IRN[p0 - 1], j) << "diagonal first in triangular column " << j;
      for (int32_t p = p0; p < K(o.IPTRD + j + 1); ++p) EXPECT_LE(r.IRN[p - 1], j) << "below the diagonal";
    }
  }
  // The map of the entries, and the values it gives.
  int32_t dups = 0, out = 0;
  std::map<std::pair<int32_t, int32_t>, double> sum;
  std::vector<int32_t> hits(stored + 1, 0);
  for (int32_t k = 1; k <= NE; ++k) {
    const int32_t i = r.a.row[k - 1], j = r.a.col[k - 1];
    int32_t map = r.JCN[k - 1];
    if (k == 1 && r.info[10] > 0) {
      EXPECT_LT(map, 0) << "JCN(1) negated after duplicates";
      map = -map;
    }
    if (i < 1 || i > M || j < 1 || j > N) {
      ++out;
      EXPECT_EQ(map, NE);
      continue;
    }
    EXPECT_TRUE(map >= 1 && map <= stored) << "entry " << k;
    if (map < 1 || map > stored) return {};
    EXPECT_EQ(r.IRN[map - 1], rowpos[i]) << "entry " << k;
    EXPECT_EQ(colat[map], colpos[j]) << "entry " << k;
    if (hits[map]++) ++dups;
    sum[{rowpos[i], colpos[j]}] += r.a.val[k - 1];
  }
  EXPECT_EQ(out, r.info[11]);
  EXPECT_EQ(dups, r.info[10]);
  EXPECT_EQ((r.info[0] & 1) != 0, out + dups > 0);
  for (int32_t p = 1; p <= stored; ++p) {
    if (hits[p] == 0) {
      // Only the explicit diagonal of a triangular block has no entry.
      const int32_t j = colat[p];
      EXPECT_TRUE(K(o.MBLOCK + 3 * blk[j]) < 0 && r.IRN[p - 1] == j) << "stored position " << p << " unused";
    }
  }
  // Block upper triangular: no entry below the diagonal blocks.
  if (M == N) {
    for (const auto& [ij, v] : sum) EXPECT_LE(blk[ij.first], blk[ij.second]);
  }
  // Sizes of the non-triangular blocks.
  int32_t maxorder = 0, sumorder = 0, nz = 0;
  for (int32_t b = 1; b <= NB; ++b) {
    if (K(o.MBLOCK + 3 * b) < 0) continue;
    const int32_t order = K(o.NBLOCK + 3 * b);
    maxorder = std::max(maxorder, NB == 1 ? M : order);
    sumorder += order;
    nz += K(o.IPTRD + j1of[b] + order) - K(o.IPTRD + j1of[b]);
  }
  EXPECT_EQ(r.info[6], maxorder);
  EXPECT_EQ(r.info[7], sumorder);
  EXPECT_EQ(r.info[8], nz);
  EXPECT_GE(r.info[2], 2 * NE);
  EXPECT_GE(r.info[3], NE);
  EXPECT_LE(r.info[4], r.info[9]);
  return blk;
}

}  // namespace qm::ma48test
