// MA50A against a second, plain model of its pivot choice: the same rules
// written with one vector per column and explicit count lists, on matrices
// made to be full of ties (equal Markowitz costs and equal ratios), dense
// rows and columns, explicit zeros and values of wildly different size.
// Pivot order and tie-breaks decide every later figure, so the two must
// agree exactly: positions of every row and column, NP, the information
// words and the operation count bit for bit.
//
// The model keeps the row file as a packed array like the analysis does
// (its order decides the order in which a pivot row's columns go back into
// their count lists), with room enough that no compression happens; the
// column file is a vector per column (its order decides the first largest
// entry and the first of equal candidates).  A row that loses all its
// entries gives up its storage, so a fill-in reaching it is placed at the
// free pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sparse/ma50_analyse.hpp"
#include "test_matrices.hpp"

using namespace qm;
using qm::testmat::Coo;

namespace {

struct Settings {
  float dens = 0.5f;   // CNTL(1)
  float u = 0.1f;      // CNTL(2)
  int32_t limit = 3;   // ICNTL(4)
  int32_t mode = 0;    // ICNTL(7): 0 or 1
};

struct Result {
  std::vector<int32_t> ip, iq;  // IP(i) = position of row i; IQ(k) = column at k
  int32_t np = -1;
  std::vector<int32_t> info = std::vector<int32_t>(7, 0);
  float rinfo = 0.0f;
};

// Columns of a matrix in the order given (entries of a column in their
// order of appearance).
struct Columns {
  int32_t m = 0, n = 0;
  std::vector<std::vector<int32_t>> row;
  std::vector<std::vector<float>> val;
};

Columns columns_of(const Coo& a) {
  Columns c;
  c.m = a.m;
  c.n = a.n;
  c.row.resize(static_cast<size_t>(a.n) + 1);
  c.val.resize(static_cast<size_t>(a.n) + 1);
  for (int32_t k = 0; k < a.ne(); ++k) {
    c.row[static_cast<size_t>(a.col[k])].push_back(a.row[k]);
    c.val[static_cast<size_t>(a.col[k])].push_back(a.val[k]);
  }
  return c;
}

// --- the model ---------------------------------------------------------------
int64_t prepends = 0;  // fill-ins placed before a row's start (over all runs)
int64_t copies = 0;    // rows moved to the free pointer (over all runs)

class Model {
public:
  // la: length of the row file (0: room enough that it never compresses).
  Model(const Columns& a, const Settings& s, int32_t la = 0)
      : s_(s), M(a.m), N(a.n), crow(a.row), cval(a.val), LA(la) {}

  bool short_of_room = false;  // the row file could not hold a row (-3)
  int32_t compressions = 0;    // of the row file

  Result run() {
    Result res;
    int64_t ne = 0;
    for (int32_t j = 1; j <= N; ++j) ne += static_cast<int64_t>(crow[j].size());
    info[2] = static_cast<int32_t>(ne);
    active = ne;
    full = s_.limit <= 0;
    limit = s_.limit == 0 ? N : s_.limit;
    u = std::clamp(s_.u, 0.0f, 1.0f);
    // Row file: rows one after another, each row's columns in decreasing
    // order from its start.
    rcnt.assign(M + 1, 0);
    rbeg.assign(M + 1, 0);
    if (LA == 0) LA = static_cast<int32_t>(ne) * 8 + 16 * (M + N) + 64;
    JCN.assign(static_cast<size_t>(LA) + 2, 0);
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t i : crow[j]) ++rcnt[i];
    int32_t pos = 1;
    for (int32_t i = 1; i <= M; ++i) {
      pos += rcnt[i];
      rbeg[i] = pos;
    }
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t i : crow[j]) JCN[--rbeg[i]] = j;
    for (int32_t i = 1; i <= M; ++i)
      if (rcnt[i] == 0) rbeg[i] = 0;
    rowfree = static_cast<int32_t>(ne) + 1;
    rowpos.assign(M + 1, 0);
    colpos.assign(N + 1, 0);
    mark.assign(M + 1, 0);
    clist.assign(M + 2, {});
    rlist.assign(N + 2, {});
    cit.assign(N + 1, {});
    rit.assign(M + 1, {});
    cin.assign(N + 1, false);
    rin.assign(M + 1, false);
    ccount.assign(N + 1, 0);
    rcount.assign(M + 1, 0);
    rowlast = M;
    for (int32_t i = M; i >= 1; --i) {
      if (rcnt[i] == 0) {
        rowpos[i] = rowlast--;
      } else if (full) {
        rlink(i);
      }
    }
    for (int32_t j = N; j >= 1; --j) {
      if (!crow[j].empty()) {
        clink(j);
      } else {
        colpos[j] = ++nfront;
      }
    }

    const double d = std::min(s_.dens, 1.0f);
    for (int32_t step = 1; step <= N; ++step) {
      if (double(M - nrowpiv) * double(N - nfront) * d <= double(active)) break;
      int32_t q = 0, p = 0;
      float cost = 0.0f;
      bool nopiv = false;
      if (!search(q, p, cost, nopiv)) {
        info[0] += 2;
        break;
      }
      eliminate(q, nopiv ? 0 : p, cost);
      if (short_of_room) return res;
    }

    const int32_t mleft = M - nrowpiv, nleft = N - nfront;
    const int32_t rows_empty = M - rowlast;
    info[4] = nrowpiv + std::min(mleft - rows_empty, nleft);
    for (int32_t k = 1; k <= std::min(mleft, nleft); ++k)
      rinfo += 2.0f * float(nleft - k) * float(mleft - k) + float(mleft - k) + 1.0f;
    res.np = nfront;
    info[3] = static_cast<int32_t>(factors + 2 + 2 * int64_t{M} +
                                   std::max<int64_t>(int64_t{nleft} + mleft, int64_t{nleft} * mleft));
    info[6] = mleft;
    int32_t rp = nrowpiv;
    for (int32_t i = 1; i <= M; ++i)
      if (rowpos[i] == 0) rowpos[i] = ++rp;
    int32_t cp = nfront;
    for (int32_t j = 1; j <= N; ++j)
      if (colpos[j] == 0) colpos[j] = ++cp;
    if (info[4] < std::min(M, N)) info[0] += 1;
    res.ip.assign(rowpos.begin() + 1, rowpos.end());
    res.iq.assign(N, 0);
    for (int32_t j = 1; j <= N; ++j) res.iq[colpos[j] - 1] = j;
    res.info = info;
    res.rinfo = rinfo;
    return res;
  }

private:
  // The search of one pivot step; false when nothing acceptable was found.
  bool search(int32_t& q, int32_t& p, float& cost, bool& nopiv) {
    while (minc <= M && clist[minc].empty() && (!full || minc > N || rlist[minc].empty())) ++minc;
    float best = float(M) * float(N), ratio = 0.0f;
    int32_t examined = 0;
    for (int32_t c = minc; c <= M - nrowpiv; ++c) {
      const float c1 = float(c - 1);
      if (full && best <= c1 * c1) break;
      const std::vector<int32_t> cols(clist[c].begin(), clist[c].end());
      for (int32_t j : cols) {
        const float amax = colmax(j);
        if (amax <= 0.0f) {
          q = j;
          nopiv = true;
          return true;
        }
        const float thresh = u * amax;
        bool seen = false;
        for (size_t t = 0; t < crow[j].size(); ++t) {
          const int32_t i = crow[j][t];
          if (s_.mode == 1 && i != j) continue;
          seen = true;
          const float a = std::fabs(cval[j][t]);
          if (!(a >= thresh)) continue;
          const float ct = float(rcnt[i] - 1) * c1;
          const float r = a / amax;
          if (ct < best || (ct == best && r > ratio)) {
            best = ct;
            ratio = r;
            q = j;
            p = i;
            if (full && best <= c1 * c1) {
              cost = best;
              return true;
            }
          }
        }
        if (s_.mode == 1 && !seen) continue;
        if (++examined >= limit && ratio > 0.0f) {
          cost = best;
          return true;
        }
      }
      if (!full) continue;
      if (best <= float(c) * c1) break;
      if (c > N - nfront) continue;
      const std::vector<int32_t> rows(rlist[c].begin(), rlist[c].end());
      for (int32_t i : rows) {
        for (int32_t t = 0; t < rcnt[i]; ++t) {
          const int32_t j = JCN[rbeg[i] + t];
          if (s_.mode == 1 && j != i) continue;
          const float ct = float(crow[j].size() - 1) * c1;
          if (!(ct < best)) continue;
          const float amax = colmax(j);
          if (amax <= 0.0f) {
            q = j;
            nopiv = true;
            return true;
          }
          const float a = std::fabs(cval[j][find(j, i)]);
          if (a >= u * amax) {
            best = ct;
            ratio = a / amax;
            q = j;
            p = i;
            if (ct <= float(c) * c1) {
              cost = best;
              return true;
            }
          }
        }
      }
    }
    cost = best;
    return ratio > 0.0f;
  }

  void eliminate(int32_t q, int32_t p, float cost) {
    const int32_t qcnt = static_cast<int32_t>(crow[q].size());
    const int32_t pcnt = p ? rcnt[p] : 0;
    factors += qcnt;
    colpos[q] = ++nfront;
    if (full)
      for (int32_t i : crow[q]) runlink(i);
    if (p == 0) {
      cunlink(q);
    } else {
      factors += pcnt - 1;
      rinfo += float(pcnt) + 2.0f * cost;
      for (int32_t t = 0; t < pcnt; ++t) cunlink(JCN[rbeg[p] + t]);
      const size_t kp = find(q, p);
      std::swap(crow[q][0], crow[q][kp]);
      std::swap(cval[q][0], cval[q][kp]);
    }
    for (int32_t off = 1; off <= qcnt; ++off) {
      const int32_t i = crow[q][off - 1];
      if (i != p) mark[i] = off;
      rremove(i, q);
    }
    if (p != 0) {
      const float apq = cval[q][0];
      const int32_t others = qcnt - 1;
      for (int32_t t = 0; t < rcnt[p]; ++t) {
        const int32_t j = JCN[rbeg[p] + t];
        const size_t k = find(j, p);
        const float mult = -cval[j][k] / apq;
        crow[j][k] = crow[j].back();
        cval[j][k] = cval[j].back();
        crow[j].pop_back();
        cval[j].pop_back();
        if (others == 0) continue;
        int32_t updated = 0;
        for (size_t e = 0; e < crow[j].size(); ++e) {
          const int32_t i = crow[j][e];
          if (mark[i] > 0) {
            cval[j][e] += mult * cval[q][static_cast<size_t>(mark[i] - 1)];
            mark[i] = -mark[i];
            ++updated;
          }
        }
        const int32_t f = others - updated;
        if (f > 0) {
          active += f;
          raise(active + static_cast<int64_t>(crow[j].size()));
          for (int32_t off = 2; off <= qcnt; ++off) {
            const int32_t i = crow[q][off - 1];
            if (mark[i] < 0) continue;
            raise(int64_t{rcnt[i]} + active + 1);
            crow[j].push_back(i);
            cval[j].push_back(mult * cval[q][off - 1]);
            if (!radd(i, j)) return;
          }
        }
        for (int32_t off = 2; off <= qcnt; ++off) {
          const int32_t i = crow[q][off - 1];
          mark[i] = std::abs(mark[i]);
        }
      }
      for (int32_t t = 0; t < rcnt[p]; ++t) {
        const int32_t j = JCN[rbeg[p] + t];
        JCN[rbeg[p] + t] = 0;
        if (crow[j].empty()) {
          colpos[j] = ++nfront;
        } else {
          clink(j);
          minc = std::min(minc, static_cast<int32_t>(crow[j].size()));
        }
      }
      rowpos[p] = ++nrowpiv;
      rcnt[p] = 0;
      rbeg[p] = 0;
      mark[p] = 0;
    }
    active -= p ? int64_t{pcnt - 1} + (qcnt - 1) + 1 : qcnt;
    for (int32_t off = 1; off <= qcnt; ++off) {
      const int32_t i = crow[q][off - 1];
      if (i == p) continue;
      mark[i] = 0;
      if (rcnt[i] == 0) {
        rowpos[i] = rowlast--;
      } else if (full) {
        rlink(i);
        minc = std::min(minc, rcnt[i]);
      }
    }
    crow[q].clear();
    cval[q].clear();
  }

  float colmax(int32_t j) const {
    float m = 0.0f;
    for (float v : cval[j]) m = std::max(m, std::fabs(v));
    return m;
  }
  size_t find(int32_t j, int32_t i) const {
    for (size_t t = 0; t < crow[j].size(); ++t)
      if (crow[j][t] == i) return t;
    ADD_FAILURE() << "no entry (" << i << "," << j << ")";
    return 0;
  }
  void raise(int64_t v) { info[2] = std::max<int64_t>(info[2], v); }

  // Row file: the last index moves into the gap; an emptied row gives up
  // its storage.
  void rremove(int32_t i, int32_t j) {
    const int32_t b = rbeg[i], e = b + rcnt[i] - 1;
    for (int32_t k = b; k <= e; ++k) {
      if (JCN[k] == j) {
        JCN[k] = JCN[e];
        JCN[e] = 0;
        break;
      }
    }
    if (--rcnt[i] == 0) rbeg[i] = 0;
  }
  // After the row's end when that slot is free (or the row ends at the free
  // pointer), else before its start when that slot is free, else the row
  // is copied to the free pointer and the index appended.
  bool radd(int32_t i, int32_t j) {
    if (rcnt[i] > 0) {
      const int32_t b = rbeg[i], e = b + rcnt[i] - 1;
      if (e + 1 < rowfree && JCN[e + 1] == 0) {
        JCN[e + 1] = j;
        ++rcnt[i];
        return true;
      }
      if (e + 1 == rowfree && rowfree <= LA) {
        JCN[e + 1] = j;
        ++rowfree;
        ++rcnt[i];
        return true;
      }
      if (b > 1 && JCN[b - 1] == 0) {
        ++prepends;
        JCN[b - 1] = j;
        --rbeg[i];
        ++rcnt[i];
        return true;
      }
    }
    if (int64_t{rowfree} + rcnt[i] > LA) {
      compress();
      if (int64_t{rowfree} + rcnt[i] > LA) {
        short_of_room = true;
        return false;
      }
    }
    const int32_t to = rowfree;
    ++copies;
    for (int32_t t = 0; t < rcnt[i]; ++t) {
      JCN[to + t] = JCN[rbeg[i] + t];
      JCN[rbeg[i] + t] = 0;
    }
    JCN[to + rcnt[i]] = j;
    rbeg[i] = to;
    ++rcnt[i];
    rowfree = to + rcnt[i];
    return true;
  }

  // The rows that have storage packed from position 1 in the order of their
  // starts.
  void compress() {
    ++compressions;
    std::vector<std::pair<int32_t, int32_t>> live;  // (start, row)
    for (int32_t i = 1; i <= M; ++i)
      if (rcnt[i] > 0 && rowpos[i] == 0) live.emplace_back(rbeg[i], i);
    std::sort(live.begin(), live.end());
    int32_t to = 1;
    for (const auto& [b, i] : live) {
      for (int32_t t = 0; t < rcnt[i]; ++t) JCN[to + t] = JCN[b + t];
      rbeg[i] = to;
      to += rcnt[i];
    }
    for (int32_t k = to; k < rowfree; ++k) JCN[k] = 0;
    rowfree = to;
  }

  void clink(int32_t j) {
    auto& l = clist[crow[j].size()];
    l.push_front(j);
    cit[j] = l.begin();
    cin[j] = true;
    ccount[j] = static_cast<int32_t>(crow[j].size());
  }
  void cunlink(int32_t j) {
    if (!cin[j]) return;
    clist[ccount[j]].erase(cit[j]);
    cin[j] = false;
  }
  void rlink(int32_t i) {
    auto& l = rlist[rcnt[i]];
    l.push_front(i);
    rit[i] = l.begin();
    rin[i] = true;
    rcount[i] = rcnt[i];
  }
  void runlink(int32_t i) {
    if (!rin[i]) return;
    rlist[rcount[i]].erase(rit[i]);
    rin[i] = false;
  }

  Settings s_;
  int32_t M, N;
  std::vector<std::vector<int32_t>> crow;
  std::vector<std::vector<float>> cval;
  bool full = false;
  int32_t limit = 3;
  float u = 0.1f;
  std::vector<int32_t> JCN, rbeg, rcnt, rowpos, colpos, mark;
  int32_t rowfree = 1, rowlast = 0, nfront = 0, nrowpiv = 0, minc = 1;
  int64_t active = 0, factors = 0;
  std::vector<std::list<int32_t>> clist, rlist;
  std::vector<std::list<int32_t>::iterator> cit, rit;
  std::vector<bool> cin, rin;
  std::vector<int32_t> ccount, rcount;
  int32_t LA = 0;
  std::vector<int32_t> info = std::vector<int32_t>(7, 0);
  float rinfo = 0.0f;
};

// --- the routine (la = 0: room enough that it never compresses) -----------------
Result routine(const Columns& a, const Settings& s, int32_t la0 = 0) {
  Result r;
  const int32_t M = a.m, N = a.n;
  std::vector<float> A;
  std::vector<int32_t> IRN, IQ(N);
  for (int32_t j = 1; j <= N; ++j) {
    IQ[j - 1] = static_cast<int32_t>(A.size()) + 1;
    A.insert(A.end(), a.val[j].begin(), a.val[j].end());
    IRN.insert(IRN.end(), a.row[j].begin(), a.row[j].end());
  }
  const int32_t ne = static_cast<int32_t>(A.size());
  const int32_t la = la0 > 0 ? la0 : ne * 8 + 16 * (M + N) + 64;
  A.resize(la, 0.0f);
  IRN.resize(la, 0);
  std::vector<int32_t> JCN(la, 0), IP(M, 0);
  std::vector<std::vector<int32_t>> w(9);
  for (int t = 0; t < 5; ++t) w[t].assign(M, -3);
  for (int t = 5; t < 9; ++t) w[t].assign(N, -3);
  std::vector<float> cntl{s.dens, s.u, 0.0f, 0.0f};
  std::vector<int32_t> icntl{0, 0, 0, s.limit, 32, 0, s.mode};
  auto v = [](std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); };
  MA50A(M, N, ne, la, Arr<float>(A.data(), la), v(IRN), v(JCN), v(IQ), Arr<float>(cntl.data(), 4),
        v(icntl), v(IP), r.np, v(w[0]), v(w[1]), v(w[2]), v(w[3]), v(w[4]), v(w[5]), v(w[6]),
        v(w[7]), v(w[8]), v(r.info), r.rinfo);
  r.ip = IP;
  r.iq = IQ;
  return r;
}

void compare(const Coo& c, const Settings& s, const std::string& what) {
  SCOPED_TRACE(what + " limit " + std::to_string(s.limit) + " mode " + std::to_string(s.mode) +
               " u " + std::to_string(s.u) + " dens " + std::to_string(s.dens));
  const Columns a = columns_of(c);
  const Result want = Model(a, s).run();
  const Result got = routine(a, s);
  ASSERT_GE(got.info[0], 0);
  EXPECT_EQ(got.info[1], 0) << "room enough: no compression";
  EXPECT_EQ(got.np, want.np);
  EXPECT_EQ(got.iq, want.iq);
  EXPECT_EQ(got.ip, want.ip);
  EXPECT_EQ(got.info, want.info);
  uint32_t gb, wb;
  std::memcpy(&gb, &got.rinfo, 4);
  std::memcpy(&wb, &want.rinfo, 4);
  EXPECT_EQ(gb, wb) << "RINFO " << got.rinfo << " against " << want.rinfo;
}

// The same with the storage LA = la for both files of the analysis: a
// compression of the row file changes where later fill-ins go, and so the
// order of a row's columns.  Compared when the analysis succeeds (a
// shortage of the column file alone may end it where the model, which
// keeps no column file, goes on).
int32_t compare_tight(const Coo& c, const Settings& s, int32_t la, const std::string& what) {
  SCOPED_TRACE(what + " LA " + std::to_string(la) + " limit " + std::to_string(s.limit) + " mode " +
               std::to_string(s.mode));
  const Columns a = columns_of(c);
  Model model(a, s, la);
  const Result want = model.run();
  const Result got = routine(a, s, la);
  if (got.info[0] == -3) return 0;
  EXPECT_FALSE(model.short_of_room) << "the row file was short in the model only";
  if (model.short_of_room) return 0;
  EXPECT_GE(got.info[1], model.compressions);
  EXPECT_EQ(got.np, want.np);
  EXPECT_EQ(got.iq, want.iq);
  EXPECT_EQ(got.ip, want.ip);
  for (int k : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(got.info[k], want.info[k]) << "INFO(" << k + 1 << ")";
  EXPECT_EQ(got.rinfo, want.rinfo);
  return model.compressions;
}

// Values of one magnitude with random signs: every ratio ties at 1.
Coo signs_only(Coo a, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : a.val) v = (g.below(2) ? 1.0f : -1.0f);
  return a;
}

// Values spread over many orders of magnitude (rows and columns scaled).
Coo wild(Coo a, uint64_t seed) {
  testmat::Rng g(seed);
  std::vector<float> rs(a.m + 1), cs(a.n + 1);
  for (auto& x : rs) x = std::ldexp(1.0f, g.below(61) - 30);
  for (auto& x : cs) x = std::ldexp(1.0f, g.below(41) - 20);
  for (int32_t k = 0; k < a.ne(); ++k) a.val[k] *= rs[a.row[k]] * cs[a.col[k]];
  return a;
}

// Some entries set to explicit zeros.
Coo with_zeros(Coo a, int32_t every) {
  for (int32_t k = 0; k < a.ne(); k += every) a.val[k] = 0.0f;
  return a;
}

// Random sparse with a few full rows and columns.
Coo dense_lines(int32_t m, int32_t n, int32_t lines, uint64_t seed) {
  Coo a = testmat::random_sparse(m, n, 0.03, seed, true);
  testmat::Rng g(seed + 1);
  Coo full;
  full.m = m;
  full.n = n;
  for (int32_t t = 0; t < lines; ++t) {
    const int32_t r = 1 + g.below(m), c = 1 + g.below(n);
    for (int32_t j = 1; j <= n; ++j) full.add(r, j, g.value());
    for (int32_t i = 1; i <= m; ++i) full.add(i, c, g.value());
  }
  for (int32_t k = 0; k < full.ne(); ++k) a.add(full.row[k], full.col[k], full.val[k]);
  return testmat::merged(a);
}

std::vector<std::pair<std::string, Coo>> matrices() {
  std::vector<std::pair<std::string, Coo>> t;
  auto shuffled = [](Coo a, uint64_t seed) {
    testmat::permute(a, seed);
    return a;
  };
  t.emplace_back("tridiagonal, one magnitude", signs_only(testmat::banded(40, 1, 1, 1), 2));
  t.emplace_back("band 2/3, one magnitude", shuffled(signs_only(testmat::banded(35, 2, 3, 3), 4), 5));
  t.emplace_back("all ones 12x12", signs_only(testmat::dense(12, 12, 6), 7));
  t.emplace_back("random, one magnitude", shuffled(signs_only(testmat::random_sparse(120, 120, 0.03, 8, true), 9), 10));
  t.emplace_back("convection 9x8", testmat::convection_diffusion_2d(9, 8));
  t.emplace_back("convection 9x8, one magnitude", signs_only(testmat::convection_diffusion_2d(9, 8), 11));
  t.emplace_back("arrow, one magnitude", shuffled(signs_only(testmat::arrow(50, 12), 13), 14));
  t.emplace_back("dense lines 90", dense_lines(90, 90, 3, 15));
  t.emplace_back("dense lines, one magnitude", signs_only(dense_lines(70, 70, 2, 16), 17));
  t.emplace_back("wild magnitudes", wild(testmat::random_sparse(100, 100, 0.04, 18, true), 19));
  t.emplace_back("wild magnitudes, dense lines", wild(dense_lines(60, 60, 2, 20), 21));
  t.emplace_back("explicit zeros", with_zeros(shuffled(testmat::random_sparse(80, 80, 0.05, 22, true), 23), 3));
  t.emplace_back("explicit zeros, one magnitude",
                 with_zeros(signs_only(testmat::random_sparse(80, 80, 0.05, 24, true), 25), 2));
  t.emplace_back("tall 70x40", signs_only(testmat::random_sparse(70, 40, 0.06, 26), 27));
  t.emplace_back("wide 40x70", signs_only(testmat::random_sparse(40, 70, 0.06, 28), 29));
  t.emplace_back("tall wild", wild(testmat::random_sparse(60, 35, 0.08, 30), 31));
  t.emplace_back("structurally singular", shuffled(signs_only(testmat::structurally_singular(50, 3, 0.08, 32), 33), 34));
  t.emplace_back("block triangular", shuffled(testmat::block_triangular({5, 1, 9, 1, 1, 12}, 0.3, 0.1, 35), 36));
  return t;
}

}  // namespace

TEST(Ma50aPivotReference, SameChoicesAsThePlainModel) {
  prepends = copies = 0;
  const Settings settings[] = {{0.5f, 0.1f, 3, 0}, {1.0f, 0.1f, 3, 0}, {1.0f, 0.1f, 1, 0},
                               {1.0f, 1.0f, 3, 0}, {1.0f, 0.01f, 2, 0}, {0.8f, 0.1f, 0, 0},
                               {1.0f, 0.5f, -1, 0}, {1.0f, 0.1f, 3, 1}, {1.0f, 0.1f, 0, 1}};
  for (const auto& [name, a] : matrices())
    for (const Settings& s : settings) compare(a, s, name);
  // The table reaches every way of placing a fill-in in the row file.

  EXPECT_GT(prepends, 0);
  EXPECT_GT(copies, 0);
}

TEST(Ma50aPivotReference, SameChoicesWhenTheRowFileIsCompressed) {
  const Settings settings[] = {{1.0f, 0.1f, 3, 0}, {1.0f, 0.1f, 0, 0}, {1.0f, 0.1f, 3, 1}};
  int32_t compressed = 0;
  for (const auto& [name, a] : matrices()) {
    const int32_t ne = testmat::merged(a).ne();
    for (const Settings& s : settings)
      for (double f : {1.0, 1.1, 1.3, 1.6, 2.0, 3.0}) compressed += compare_tight(a, s, static_cast<int32_t>(ne * f) + 2, name);
  }
  EXPECT_GT(compressed, 0) << "no run compressed its row file";
}
