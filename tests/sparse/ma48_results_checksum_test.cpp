// MA48 results pinned bit for bit: for a seeded table of matrices and control
// settings (arrows, 2-D and 3-D grids, convection-diffusion, random, block
// triangular, structurally and numerically singular, rectangular; search
// limits, full searches, thresholds, drop tolerances, switch densities,
// storage too short) a checksum of everything the analysis MA48A leaves
// behind, of the factorisation MA48B JOB 1 after it, the refactorisations JOB
// 2 and 3 with new values, and the solves MA48C JOB 1 and 4, with every
// diagnostic line printed, must equal the checksum recorded in
// ma48_results_checksums.hpp.  The table was recorded before the analysis was
// given faster data structures; they must choose the same pivots and leave
// the same words, so the checksums must not move.  (Recorded once more when
// MA48C JOB 4 stopped returning an overflowed error estimate as success:
// trials 254, 427, 435, 446, 465, 468 and 478 now end that solve with
// INFO(1) = -9, and no other checksum moved.)
//
// To record the table afresh (only when a result is meant to change), run
//   QM_MA48_RECORD=<file> sparse_tests --gtest_filter='Ma48Results.*'
// and put the file's contents into ma48_results_checksums.hpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ma48_results_checksums.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_solve.hpp"
#include "sparse/ma50_analyse.hpp"
#include "result_hash.hpp"
#include "test_matrices.hpp"

using namespace qm;
using testmat::Coo;

namespace {

using Hash = testmat::ResultHash;

struct Trial {
  std::string name;
  Coo m;
  std::vector<float> cntl;
  std::vector<int32_t> icntl;
  double room = 8.0;  // LA as a multiple of NE
};

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

// Every value replaced by one of a few magnitudes (many equal ratios).
void quantise(Coo& m, int32_t levels, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : m.val) {
    const float mag = static_cast<float>(1 + g.below(levels));
    v = (g.next() & 1) ? mag : -mag;
  }
}

void thin_values(Coo& m, double share, float to, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : m.val)
    if (g.unit() < share) v = to * ((g.next() & 1) ? 1.0f : -1.0f);
}

Coo random_matrix(testmat::Rng& g, int32_t nmax) {
  const int32_t n = 2 + g.below(nmax - 1);
  Coo m;
  switch (g.below(11)) {
    case 0: m = testmat::random_sparse(n, n, std::min(0.3, (1.0 + 3.0 * g.unit()) / n), g.next(), true); break;
    case 1: {
      const int32_t r = std::max(1, n + g.below(n) - n / 2);  // rectangular
      m = testmat::random_sparse(r, n, std::min(0.3, (1.0 + 4.0 * g.unit()) / n), g.next(), g.below(2) == 0);
      break;
    }
    case 2: {
      std::vector<int32_t> orders;
      for (int32_t left = n; left > 0;) {
        const int32_t o = std::min(left, 1 + g.below(12));
        orders.push_back(o);
        left -= o;
      }
      m = testmat::block_triangular(orders, 0.3, 0.1, g.next());
      break;
    }
    case 3:
      m = testmat::structurally_singular(n, g.below(std::min(n, 5)), std::min(0.15, 4.0 / n), g.next());
      break;
    case 4: m = testmat::arrow(n, g.next()); break;
    case 5: m = testmat::banded(n, g.below(4), g.below(4), g.next()); break;
    case 6: {
      const int32_t side = nmax > 100 ? 20 : 8;
      m = testmat::convection_diffusion_2d(2 + g.below(side), 2 + g.below(side));
      break;
    }
    case 7: {
      const int32_t side = nmax > 100 ? 7 : 4;
      m = testmat::grid_3d(2 + g.below(side), 2 + g.below(side), 2 + g.below(side), g.below(2) == 0);
      break;
    }
    case 8: m = testmat::dense(std::min(n, 14), std::min(n, 12), g.next()); break;
    case 9: m = testmat::transpose(testmat::arrow(n, g.next())); break;
    default: m = testmat::cycle_plus_diagonal(n, g.next()); break;
  }
  switch (g.below(6)) {
    case 0: quantise(m, 1, g.next()); break;
    case 1: quantise(m, 3, g.next()); break;
    case 2: thin_values(m, 0.15, 0.0f, g.next()); break;
    case 3: thin_values(m, 0.2, 1.0e-6f, g.next()); break;
    default: break;
  }
  if (g.below(3) != 0) testmat::permute(m, g.next());
  return m;
}

Trial with_controls(std::string name, Coo m) {
  Trial t;
  t.name = std::move(name);
  t.m = std::move(m);
  t.cntl.assign(5, 0.0f);
  t.icntl.assign(9, 0);
  MA48I(av(t.cntl), av(t.icntl));
  t.icntl[0] = t.icntl[1] = 7;  // every line goes to the hook
  t.icntl[2] = 2;
  return t;
}

void random_controls(testmat::Rng& g, Trial& t) {
  const float us[] = {0.0f, 0.01f, 0.1f, 0.5f, 1.0f};
  if (g.below(3) == 0) t.cntl[1] = us[g.below(5)];
  if (g.below(4) == 0) t.cntl[0] = g.below(2) == 0 ? 1.0f : 0.2f;  // switch density
  if (g.below(6) == 0) t.cntl[2] = g.below(2) == 0 ? 0.05f : 1.0e-5f;  // drop tolerance
  if (g.below(8) == 0) t.cntl[3] = 1.0e-3f;  // pivot tolerance
  if (g.below(4) == 0) t.icntl[3] = g.below(3) == 0 ? 0 : 1 + g.below(6);  // search limit (0: full)
  if (g.below(5) == 0) t.icntl[4] = 1 + g.below(4);  // block size of the kernels
  if (g.below(5) == 0) t.icntl[5] = 1 + g.below(6);  // smallest block of the block form
  if (g.below(6) == 0) t.icntl[6] = 0;              // structurally singular allowed
  if (g.below(12) == 0) t.icntl[2] = 3;             // diagnostics
  if (g.below(6) == 0) t.room = 1.5 + g.unit();     // short storage
}

std::vector<Trial> trials() {
  std::vector<Trial> t;
  for (const auto& sc : testmat::standard_square_cases()) {
    t.push_back(with_controls(sc.name + " / defaults", sc.a));
    Trial full = with_controls(sc.name + " / full search", sc.a);
    full.icntl[3] = 0;
    t.push_back(full);
  }
  // Arrows: the dense row and column, in order, permuted, transposed.
  for (int32_t n : {3, 10, 60, 300}) {
    Coo a = testmat::arrow(n, 50 + static_cast<uint64_t>(n));
    t.push_back(with_controls("arrow " + std::to_string(n), a));
    Trial full = with_controls("arrow " + std::to_string(n) + " / full search", a);
    full.icntl[3] = 0;
    t.push_back(full);
    Coo p = a;
    testmat::permute(p, 60 + static_cast<uint64_t>(n));
    t.push_back(with_controls("arrow " + std::to_string(n) + " permuted", p));
    Coo q = a;
    quantise(q, 1, 3);
    Trial tie = with_controls("arrow " + std::to_string(n) + " one magnitude", q);
    tie.cntl[1] = 1.0f;
    t.push_back(tie);
  }
  // Grids: every row of the same few values, so ratios and costs tie.
  for (int32_t g : {5, 12, 30}) {
    Coo m = testmat::convection_diffusion_2d(g, g);
    t.push_back(with_controls("conv-diff " + std::to_string(g), m));
    testmat::permute(m, 70 + static_cast<uint64_t>(g));
    t.push_back(with_controls("conv-diff " + std::to_string(g) + " permuted", m));
    Trial full = with_controls("conv-diff " + std::to_string(g) + " permuted, full search", m);
    full.icntl[3] = 0;
    t.push_back(full);
  }
  for (int32_t g : {3, 6, 9}) {
    for (bool cd : {false, true}) {
      Coo m = testmat::grid_3d(g, g, g, cd);
      const std::string nm = std::string(cd ? "3-D conv-diff " : "3-D Laplacian ") + std::to_string(g);
      t.push_back(with_controls(nm, m));
      Trial sw = with_controls(nm + " / no switch", m);
      sw.cntl[0] = 1.0f;
      t.push_back(sw);
      testmat::permute(m, 80 + static_cast<uint64_t>(g));
      t.push_back(with_controls(nm + " permuted", m));
    }
  }
  {
    Coo m = testmat::random_sparse(400, 400, 3.0 / 400, 91, true);
    testmat::permute(m, 92);
    t.push_back(with_controls("random 400", m));
    Trial d = with_controls("random 400, drop 0.05", m);
    d.cntl[2] = 0.05f;
    t.push_back(d);
    Trial f = with_controls("random 400, full search, drop 0.01", m);
    f.cntl[2] = 0.01f;
    f.icntl[3] = 0;
    t.push_back(f);
  }
  testmat::Rng g(20261227);
  for (int32_t k = 0; k < 300; ++k) {
    Trial tr = with_controls("sweep " + std::to_string(k), random_matrix(g, 60));
    random_controls(g, tr);
    t.push_back(tr);
  }
  for (int32_t k = 0; k < 80; ++k) {
    Trial tr = with_controls("larger sweep " + std::to_string(k), random_matrix(g, 400));
    random_controls(g, tr);
    t.push_back(tr);
  }
  return t;
}

struct Outcome {
  uint64_t sum = 0;
  int32_t info1 = 0;
};

Outcome run(const Trial& tr) {
  std::string out;
  sparse_diag::set_diag_hook([&out](int32_t unit, std::string_view line) {
    out += std::to_string(unit);
    out += ':';
    out.append(line.data(), line.size());
    out += '\n';
  });
  const Coo& a = tr.m;
  const int32_t m = a.m, n = a.n, ne = a.ne();
  const int32_t la = std::max(2 * ne, static_cast<int32_t>(tr.room * ne));
  std::vector<float> cntl = tr.cntl;
  std::vector<int32_t> icntl = tr.icntl;
  std::vector<float> A(static_cast<size_t>(la), -7.0f);
  std::vector<int32_t> IRN(static_cast<size_t>(la), -7), JCN(static_cast<size_t>(la), -7);
  std::copy(a.val.begin(), a.val.end(), A.begin());
  std::copy(a.row.begin(), a.row.end(), IRN.begin());
  std::copy(a.col.begin(), a.col.end(), JCN.begin());
  std::vector<int32_t> KEEP(static_cast<size_t>(ma48_keep_length_max(m, n, false)), -7);
  std::vector<int32_t> IW(static_cast<size_t>(ma48a_iw_length(m, n)), -7);
  std::vector<int32_t> info(kMa48Info, -99);
  float rinfo = -1.0f;
  Hash h;
  MA48A(m, n, ne, 1, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(info), rinfo);
  const int32_t info1 = info[0];
  h.vec(A);
  h.vec(IRN);
  h.vec(JCN);
  h.vec(KEEP);
  h.vec(IW);
  h.vec(info);
  h.word(rinfo);
  if (info1 >= 0) {
    std::vector<float> rwork(static_cast<size_t>(m), -7.0f);
    std::vector<int32_t> iwb(static_cast<size_t>(ma48b_iw_length(m, n)), -7);
    const std::vector<float> first(A.begin(), A.begin() + ne);
    for (int32_t job : {1, 2, 3}) {
      // JOB 1 the values analysed; JOB 2 and 3 new values on the same pattern.
      for (int32_t k = 0; k < ne; ++k) {
        const float f = job == 1 ? 1.0f : 0.9f + 0.02f * static_cast<float>((k * 7919 + job) % 11);
        A[static_cast<size_t>(k)] = first[static_cast<size_t>(k)] * f;
      }
      std::fill(info.begin(), info.end(), -99);
      rinfo = -1.0f;
      MA48B(m, n, ne, job, la, av(A), av(IRN), Arr<int32_t>(JCN.data(), ne), av(KEEP), av(cntl), av(icntl),
            av(rwork), av(iwb), av(info), rinfo);
      h.vec(A);
      h.vec(IRN);
      h.vec(KEEP);
      h.vec(iwb);
      h.vec(rwork);
      h.vec(info);
      h.word(rinfo);
      if (info[0] < 0) break;
      if (job != 2) continue;
      // Solves with the refactorised matrix.
      for (int32_t sj : {1, 4}) {
        for (bool trans : {false, true}) {
          if (sj == 4 && m != n) continue;
          const int32_t lr = trans ? n : m, lx = trans ? m : n;
          std::vector<float> rhs(static_cast<size_t>(std::max(lr, 1))), x(static_cast<size_t>(std::max(lx, 1)), -7.0f);
          for (int32_t i = 0; i < lr; ++i) rhs[static_cast<size_t>(i)] = 1.0f + static_cast<float>(i % 7) * 0.25f;
          std::vector<float> err(3, -7.0f), wrk(static_cast<size_t>(ma48c_wrk_length(m, n, sj)), -7.0f);
          std::vector<int32_t> iwc(static_cast<size_t>(std::max(m, n)), -7), infoc(kMa48Info, -99);
          MA48C(m, n, trans, sj, la, av(A), av(IRN), av(KEEP), av(cntl), av(icntl), av(rhs), av(x), av(err),
                av(wrk), av(iwc), av(infoc));
          h.vec(x);
          h.vec(err);
          h.vec(infoc);
        }
      }
    }
  }
  h.text(out);
  sparse_diag::set_diag_hook({});
  return {h.h, info1};
}

// MA50A called directly, with the settings MA48A never passes: full
// searches, held-back columns, diagonal pivots only, a given sequence.
struct Trial50 {
  std::string name;
  Coo m;
  std::vector<float> cntl{0.5f, 0.1f, 0.0f, 0.0f};
  std::vector<int32_t> icntl{7, 7, 2, 3, 32, 0, 0};
  double room = 6.0;
};

std::vector<Trial50> trials50() {
  std::vector<Trial50> t;
  testmat::Rng g(4471056);
  for (int32_t k = 0; k < 240; ++k) {
    Trial50 tr;
    tr.name = "MA50A sweep " + std::to_string(k);
    tr.m = testmat::merged(random_matrix(g, k < 180 ? 50 : 300));
    const int32_t n = tr.m.n;
    const int32_t lims[] = {0, 0, 1, 2, 3, 3, n};
    tr.icntl[3] = lims[g.below(7)];
    if (g.below(4) == 0) tr.icntl[5] = g.below(std::min(n, 4));  // held back
    const int32_t mode = g.below(5);
    tr.icntl[6] = mode == 3 ? 1 : mode == 4 ? 2 : 0;
    if (tr.icntl[6] == 2) tr.icntl[3] = 1;
    if (g.below(3) == 0) tr.icntl[3] = tr.icntl[6] == 2 ? g.below(2) : tr.icntl[3];  // also the -6 error
    const float us[] = {0.0f, 0.01f, 0.1f, 0.5f, 1.0f};
    tr.cntl[1] = us[g.below(5)];
    if (g.below(4) == 0) tr.cntl[0] = g.below(2) == 0 ? 1.0f : 0.25f;
    if (g.below(6) == 0) tr.cntl[2] = g.below(2) == 0 ? 0.05f : 1.0e-5f;
    if (g.below(8) == 0) tr.cntl[3] = 1.0e-3f;
    if (g.below(10) == 0) tr.icntl[2] = 3;
    if (g.below(6) == 0) tr.room = 1.0 + g.unit();
    t.push_back(tr);
  }
  return t;
}

Outcome run50(const Trial50& tr, testmat::Rng& g) {
  std::string out;
  sparse_diag::set_diag_hook([&out](int32_t unit, std::string_view line) {
    out += std::to_string(unit);
    out += ':';
    out.append(line.data(), line.size());
    out += '\n';
  });
  const Coo& a = tr.m;  // merged: by column, then row
  const int32_t m = a.m, n = a.n, ne = a.ne();
  const int32_t la = std::max(ne, static_cast<int32_t>(tr.room * ne));
  std::vector<float> A(static_cast<size_t>(la), -7.0f), cntl = tr.cntl;
  std::vector<int32_t> IRN(static_cast<size_t>(la), -7), JCN(static_cast<size_t>(la), -7), icntl = tr.icntl;
  std::copy(a.val.begin(), a.val.end(), A.begin());
  std::copy(a.row.begin(), a.row.end(), IRN.begin());
  std::vector<int32_t> IQ(static_cast<size_t>(n), 0), IP(static_cast<size_t>(m), -7);
  std::vector<int32_t> colhead(static_cast<size_t>(m), -7), rowcnt(colhead), rowprev(colhead), rownext(colhead),
      rowmark(colhead);
  std::vector<int32_t> ifirst(static_cast<size_t>(n), -7), colcnt(ifirst), colprev(ifirst), colnext(ifirst);
  for (int32_t k = ne - 1; k >= 0; --k) IQ[static_cast<size_t>(a.col[k] - 1)] = k + 1;
  for (int32_t j = n - 1; j >= 0; --j)
    if (IQ[static_cast<size_t>(j)] == 0) IQ[static_cast<size_t>(j)] = j + 1 < n ? IQ[static_cast<size_t>(j + 1)] : ne + 1;
  if (tr.icntl[6] == 2) {  // a given sequence: random row ranks and column order
    for (int32_t i = 0; i < m; ++i) IP[static_cast<size_t>(i)] = i + 1;
    for (int32_t j = 0; j < n; ++j) ifirst[static_cast<size_t>(j)] = j + 1;
    for (int32_t i = m - 1; i > 0; --i) std::swap(IP[static_cast<size_t>(i)], IP[static_cast<size_t>(g.below(i + 1))]);
    for (int32_t j = n - 1; j > 0; --j)
      std::swap(ifirst[static_cast<size_t>(j)], ifirst[static_cast<size_t>(g.below(j + 1))]);
  }
  std::vector<int32_t> info(kMa50Info, -99);
  float rinfo = -1.0f;
  int32_t np = -7;
  MA50A(m, n, ne, la, av(A), av(IRN), av(JCN), av(IQ), av(cntl), av(icntl), av(IP), np, av(colhead), av(rowcnt),
        av(rowprev), av(rownext), av(rowmark), av(ifirst), av(colcnt), av(colprev), av(colnext), av(info), rinfo);
  sparse_diag::set_diag_hook({});
  Hash h;
  for (const auto* v : {&IRN, &JCN, &IQ, &IP, &colhead, &rowcnt, &rowprev, &rownext, &rowmark, &ifirst, &colcnt,
                        &colprev, &colnext, &info})
    h.vec(*v);
  h.vec(A);
  h.word(rinfo);
  h.word(np);
  h.text(out);
  // Outcome: INFO(1), and 100 more when the work files were compressed.
  return {h.h, info[0] + (info[1] > 0 ? 100 : 0)};
}

TEST(Ma48Results, EveryOutputMatchesItsRecordedChecksum) {
  const std::vector<Trial> table = trials();
  std::vector<Outcome> got;
  got.reserve(table.size());
  std::map<int32_t, int> flags;
  for (const auto& tr : table) {
    got.push_back(run(tr));
    ++flags[got.back().info1];
  }
  const std::vector<Trial50> table50 = trials50();
  testmat::Rng g(56);
  std::map<int32_t, int> flags50;
  for (const auto& tr : table50) {
    got.push_back(run50(tr, g));
    ++flags50[got.back().info1];
  }
  if (const char* path = std::getenv("QM_MA48_RECORD")) {
    FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "// %zu checksums (see ma48_results_checksum_test.cpp)\n// outcomes of MA48A:", got.size());
    for (const auto& [flag, count] : flags) std::fprintf(f, " %d: %d,", flag, count);
    std::fprintf(f, "\n// outcomes of MA50A (+100: compressed):");
    for (const auto& [flag, count] : flags50) std::fprintf(f, " %d: %d,", flag, count);
    std::fprintf(f, "\ninline constexpr uint64_t kChecksums[] = {\n");
    for (size_t k = 0; k < got.size(); ++k)
      std::fprintf(f, "0x%016llxull,%s", static_cast<unsigned long long>(got[k].sum), k % 4 == 3 ? "\n" : " ");
    std::fprintf(f, "\n};\n");
    std::fclose(f);
    GTEST_SKIP() << "checksums recorded in " << path;
  }
  ASSERT_EQ(got.size(), std::size(ma48_results::kChecksums)) << "the table changed";
  int wrong = 0;
  for (size_t k = 0; k < got.size(); ++k) {
    if (got[k].sum == ma48_results::kChecksums[k]) continue;
    if (++wrong <= 20)
      ADD_FAILURE() << "trial " << k << " ("
                    << (k < table.size() ? table[k].name : table50[k - table.size()].name) << ", INFO(1) "
                    << got[k].info1 << ") left other results";
  }
  EXPECT_EQ(wrong, 0);
  // The table reaches the outcomes of the analysis that matter.
  for (int32_t flag : {0, 2, 4, -3, -4})
    EXPECT_GT(flags[flag], 0) << "no trial ends with INFO(1) " << flag;
  for (int32_t flag : {0, 1, 2, -6, 97, 100})
    EXPECT_GT(flags50[flag], 0) << "no direct MA50A trial ends with INFO(1) " << flag;
}

// The structure of the model's condensed LHS that made the analysis slow:
// an irreducible core whose rows are short (a diagonal, a cycle and a few
// random entries) plus a few long columns (variables such as prices that
// appear in a large share of the equations, longer than the lines that get
// position maps) and a few long rows; pivots on short columns then update
// long columns, and the active submatrix ends up dense enough for the
// switch to full processing.  Around it, blocks of order 1 and entries
// above the core.  Each matrix is analysed with ample storage, with storage
// that forces compressions, and with storage too short (-3), and factorised
// (MA48B JOB 1) when the analysis succeeds; the checksums were recorded
// before the column updates used stamps and the searches of long lines
// were vectorised.
Coo model_like_core(int32_t n, int32_t long_cols, int32_t long_rows, double long_share, uint64_t seed) {
  testmat::Rng g(seed);
  Coo m;
  m.m = m.n = n;
  std::vector<char> seen(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  auto put = [&](int32_t i, int32_t j, float v) {
    char& c = seen[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)];
    if (c) return;
    c = 1;
    m.add(i, j, v);
  };
  const int32_t core0 = n / 5;  // rows and columns before the core: blocks of order 1
  for (int32_t i = 1; i <= n; ++i) put(i, i, 2.0f + static_cast<float>(g.unit()));
  for (int32_t i = core0 + 1; i <= n; ++i) {
    put(i, i == n ? core0 + 1 : i + 1, static_cast<float>(g.unit()) - 0.5f);
    for (int32_t t = 0; t < 2; ++t) put(i, core0 + 1 + g.below(n - core0), static_cast<float>(g.unit()) - 0.5f);
  }
  for (int32_t c = 0; c < long_cols; ++c) {
    const int32_t j = core0 + 1 + g.below(n - core0);
    for (int32_t i = core0 + 1; i <= n; ++i)
      if (g.unit() < long_share) put(i, j, static_cast<float>(g.unit()) - 0.5f);
  }
  for (int32_t r = 0; r < long_rows; ++r) {
    const int32_t i = core0 + 1 + g.below(n - core0);
    for (int32_t j = core0 + 1; j <= n; ++j)
      if (g.unit() < long_share) put(i, j, static_cast<float>(g.unit()) - 0.5f);
  }
  for (int32_t i = 1; i <= core0; ++i)  // above the core
    for (int32_t t = 0; t < 2; ++t) put(i, i + 1 + g.below(n - i), static_cast<float>(g.unit()));
  testmat::permute(m, seed + 1);
  return m;
}

// Checksums of the model-like trials, in the order of the loops below (one
// line per matrix, the storage from 10 NE down to 2 NE).
constexpr uint64_t kModelLikeChecksums[] = {
    0x4e2069631537dd7dull, 0xb93a21ef46d77258ull, 0x6f10de4dc9475562ull, 0x1062f73350dc5a4bull, 0xd44c99cf63bcf021ull,
    0xf78826ffe0bee840ull, 0xd0fb3e10ee4054eeull, 0xbd7d7ebfbc0d00c3ull, 0x608267fa30085640ull, 0x52a30a0d8eaedca9ull,
    0xa79cff02e5e514b8ull, 0xc663a42d7eea34d7ull, 0x30870fc6a3ba5695ull, 0x7fa8e660d69fa8c4ull, 0x1887a66588d36c3eull,
    0xe78d1b203de5be30ull, 0x727d8756c46ff5c0ull, 0x16af19e67dba154dull, 0xba0ef510b95071d4ull, 0x23f2dfd1d6c785f2ull,
};

TEST(Ma48Results, ModelLikeMatricesMatchTheirRecordedChecksums) {
  std::vector<Trial> table;
  int32_t k = 0;
  for (int32_t n : {700, 1500}) {
    for (double share : {0.45, 0.8}) {
      const Coo a = model_like_core(n, 6 + n / 300, 3, share, 4471 + static_cast<uint64_t>(k));
      for (double room : {10.0, 5.0, 4.0, 3.0, 2.0}) {
        Trial t = with_controls("model-like " + std::to_string(n) + " share " + std::to_string(share) + " room " +
                                    std::to_string(room),
                                a);
        t.room = room;
        table.push_back(t);
      }
      ++k;
    }
  }
  std::vector<Outcome> got;
  std::map<int32_t, int> flags;
  for (const auto& tr : table) {
    got.push_back(run(tr));
    ++flags[got.back().info1];
  }
  if (std::getenv("QM_MA48_RECORD_MODEL_LIKE")) {
    for (size_t i = 0; i < got.size(); ++i)
      std::printf("0x%016llxull, // %s %d\n", static_cast<unsigned long long>(got[i].sum), table[i].name.c_str(), got[i].info1);
    for (const auto& [flag, count] : flags) std::printf("INFO(1) %d: %d\n", flag, count);
    GTEST_SKIP() << "checksums printed";
  }
  ASSERT_EQ(got.size(), std::size(kModelLikeChecksums));
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i].sum, kModelLikeChecksums[i]) << table[i].name << " (INFO(1) " << got[i].info1 << ")";
  // Ample storage succeeds; the shortest storage ends in -3.
  EXPECT_GT(flags[0], 0);
  EXPECT_GT(flags[-3], 0);
}

}  // namespace
