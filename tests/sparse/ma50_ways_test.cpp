// The pivot analysis has several ways to do its work (Ma50Ways: how a
// column of the pivot row is updated, vectors or not); whichever it takes,
// every array it leaves, every count and every diagnostic line must be the
// same bit for bit, and so must the factors MA48B computes from it.  Each
// way is forced in turn on a table of matrices shaped like the model's left-
// hand side (short rows, a few long columns and rows, a dense end reached
// before the switch to full processing, exact cancellations and signed
// zeros) and of the standard test shapes, with several controls and with
// storage from ample to too short, and the checksum of the results must equal
// the one of the automatic choice.  (The automatic choice itself is pinned by
// ma48_results_checksum_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "result_hash.hpp"
#include "sparse/diag_units.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma50_analyse.hpp"
#include "sparse/ma50_pending.hpp"
#include "test_matrices.hpp"

using namespace qm;
using testmat::Coo;
using testmat::ResultHash;

namespace {

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

// A value as the model's coefficients come: mostly of ordinary size, some
// of a few exact magnitudes (so that updates cancel to exact zeros and
// ratios tie), now and then a signed zero entry.
float model_value(testmat::Rng& g) {
  const int32_t kind = g.below(20);
  if (kind == 0) return (g.next() & 1) ? 0.0f : -0.0f;
  if (kind < 8) return static_cast<float>(1 + g.below(3)) * ((g.next() & 1) ? 1.0f : -1.0f);
  return g.value() * 3.0f;
}

// The model's condensed LHS in small: blocks of order 1 before an
// irreducible core; in the core short rows (a diagonal, a cycle, a couple
// of random entries), `long_cols` columns with entries in a share of the
// core's rows (variables that appear in many equations) and three long rows;
// entries above the core.  Its elimination fills the core's last columns
// until the switch to full processing.
Coo model_lhs(int32_t n, int32_t long_cols, double share, uint64_t seed) {
  testmat::Rng g(seed);
  Coo m;
  m.m = m.n = n;
  std::vector<char> seen(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  auto put = [&](int32_t i, int32_t j) {
    char& c = seen[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)];
    if (c != 0) return;
    c = 1;
    m.add(i, j, model_value(g));
  };
  const int32_t core0 = n / 4;
  for (int32_t i = 1; i <= n; ++i) m.add(i, i, 2.0f + static_cast<float>(g.unit()));
  for (int32_t i = 1; i <= n; ++i) seen[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(i - 1)] = 1;
  for (int32_t i = core0 + 1; i <= n; ++i) {
    put(i, i == n ? core0 + 1 : i + 1);
    for (int32_t t = 0; t < 2; ++t) put(i, core0 + 1 + g.below(n - core0));
  }
  for (int32_t c = 0; c < long_cols; ++c) {
    const int32_t j = core0 + 1 + g.below(n - core0);
    for (int32_t i = core0 + 1; i <= n; ++i)
      if (g.unit() < share) put(i, j);
  }
  for (int32_t r = 0; r < 3; ++r) {
    const int32_t i = core0 + 1 + g.below(n - core0);
    for (int32_t j = core0 + 1; j <= n; ++j)
      if (g.unit() < share / 2) put(i, j);
  }
  for (int32_t i = 1; i <= core0; ++i)
    for (int32_t t = 0; t < 2; ++t) put(i, i + 1 + g.below(n - i));
  testmat::permute(m, seed + 1);
  return m;
}

// A sparse matrix of order n bordered by `k` rows and columns that are
// nearly full: eliminating the sparse part fills the border, so the active
// submatrix ends as a dense block of order about k.  Values of a few exact
// magnitudes, so that many updates cancel exactly.
Coo dense_end(int32_t n, int32_t k, uint64_t seed) {
  testmat::Rng g(seed);
  Coo m = testmat::random_sparse(n, n, 2.5 / n, seed, true);
  for (auto& v : m.val) v = static_cast<float>(1 + g.below(4)) * ((g.next() & 1) ? 1.0f : -1.0f);
  std::vector<char> seen(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  for (int32_t e = 0; e < m.ne(); ++e)
    seen[static_cast<size_t>(m.row[e] - 1) * static_cast<size_t>(n) + static_cast<size_t>(m.col[e] - 1)] = 1;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = 1; j <= n; ++j) {
      const bool border = i > n - k || j > n - k;
      char& c = seen[static_cast<size_t>(i - 1) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)];
      if (!border || c != 0 || g.unit() > 0.7) continue;
      c = 1;
      m.add(i, j, static_cast<float>(1 + g.below(2)) * ((g.next() & 1) ? 1.0f : -1.0f));
    }
  }
  testmat::permute(m, seed + 7);
  return m;
}

struct Trial {
  std::string name;
  Coo m;
  std::vector<float> cntl;
  std::vector<int32_t> icntl;
  double room = 8.0;  // LA as a multiple of NE
  int32_t job = 1;
};

Trial trial(std::string name, Coo m) {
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

// Each matrix with the program's controls, a full search, a threshold of 1,
// no early switch, a drop tolerance, diagonal pivots, and storage from ample
// to too short.
void add_variants(std::vector<Trial>& t, const std::string& name, const Coo& m) {
  t.push_back(trial(name, m));
  Trial full = trial(name + " / full search", m);
  full.icntl[3] = 0;
  t.push_back(full);
  Trial one = trial(name + " / threshold 1", m);
  one.cntl[1] = 1.0f;
  t.push_back(one);
  Trial noswitch = trial(name + " / no switch", m);
  noswitch.cntl[0] = 1.0f;
  t.push_back(noswitch);
  Trial drop = trial(name + " / drop 0.05", m);
  drop.cntl[2] = 0.05f;
  t.push_back(drop);
  Trial diag = trial(name + " / diagonal pivots", m);
  diag.job = 3;
  t.push_back(diag);
  for (double room : {3.0, 2.2, 2.0}) {
    Trial r = trial(name + " / room " + std::to_string(room), m);
    r.room = room;
    t.push_back(r);
  }
}

std::vector<Trial> trials() {
  std::vector<Trial> t;
  add_variants(t, "model-like 400", model_lhs(400, 6, 0.5, 11));
  add_variants(t, "model-like 900", model_lhs(900, 12, 0.35, 12));
  add_variants(t, "model-like 900, long columns", model_lhs(900, 45, 0.25, 13));
  add_variants(t, "dense end 300 + 60", dense_end(360, 60, 14));
  add_variants(t, "dense end 400 + 100", dense_end(500, 100, 15));
  add_variants(t, "arrow 500", testmat::arrow(500, 16));
  add_variants(t, "3-D conv-diff 8", testmat::grid_3d(8, 8, 8, true));
  add_variants(t, "random 500", testmat::random_sparse(500, 500, 4.0 / 500, 17, true));
  Coo rect = testmat::random_sparse(300, 380, 5.0 / 380, 18, true);
  add_variants(t, "rectangular 300 by 380", rect);
  for (const auto& sc : testmat::standard_square_cases()) {
    t.push_back(trial(sc.name, sc.a));
    Trial full = trial(sc.name + " / full search", sc.a);
    full.icntl[3] = 0;
    t.push_back(full);
  }
  return t;
}

struct Outcome {
  uint64_t sum = 0;
  int32_t info1 = 0, compressions = 0, full_rows = 0;  // of MA48A: INFO(1), INFO(2), INFO(7)
};

// The checksum of everything MA48A leaves (its whole arrays, the lines it
// printed) and of the factors MA48B JOB 1 computes from it.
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
  MA48A(m, n, ne, tr.job, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(info), rinfo);
  const Outcome got{0, info[0], info[1], info[6]};
  ResultHash h;
  for (const auto* v : {&IRN, &JCN, &KEEP, &IW, &info}) h.vec(*v);
  h.vec(A);
  h.word(rinfo);
  if (info[0] >= 0) {
    std::copy(a.val.begin(), a.val.end(), A.begin());
    std::vector<float> rwork(static_cast<size_t>(m), -7.0f);
    std::vector<int32_t> iwb(static_cast<size_t>(ma48b_iw_length(m, n)), -7);
    std::fill(info.begin(), info.end(), -99);
    MA48B(m, n, ne, 1, la, av(A), av(IRN), Arr<int32_t>(JCN.data(), ne), av(KEEP), av(cntl), av(icntl),
          av(rwork), av(iwb), av(info), rinfo);
    h.vec(A);
    h.vec(info);
    h.word(rinfo);
  }
  h.text(out);
  sparse_diag::set_diag_hook({});
  return {h.h, got.info1, got.compressions, got.full_rows};
}

// MA50A called directly with what MA48A never passes: diagonal pivots only
// with a full search, a given column sequence, held-back columns.
struct Trial50 {
  std::string name;
  Coo m;
  int32_t limit = 3, mode = 0, held = 0;
  float droptol = 0.0f;
  double room = 6.0;
  // Every NaN of A hashed as one (ways may differ in a NaN's sign and
  // payload, which nothing reads).
  bool nan_blind = false;
};

std::vector<Trial50> trials50() {
  std::vector<Trial50> t;
  const Coo shapes[] = {model_lhs(300, 5, 0.5, 21), dense_end(250, 50, 22), testmat::arrow(200, 23)};
  const char* names[] = {"model-like 300", "dense end 200 + 50", "arrow 200"};
  for (int32_t s = 0; s < 3; ++s) {
    const Coo m = testmat::merged(shapes[s]);
    for (int32_t mode : {0, 1, 2}) {
      for (int32_t limit : {0, 3}) {
        if (mode == 2 && limit != 0) continue;
        Trial50 tr;
        tr.name = std::string(names[s]) + " mode " + std::to_string(mode) + " limit " + std::to_string(limit);
        tr.m = m;
        tr.mode = mode;
        tr.limit = mode == 2 ? 1 : limit;
        tr.held = mode == 0 ? 7 : 0;
        t.push_back(tr);
        tr.name += ", room 1.6";
        tr.room = 1.6;
        t.push_back(tr);
      }
    }
  }
  return t;
}

uint64_t run50(const Trial50& tr) {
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
  std::vector<float> A(static_cast<size_t>(la), -7.0f), cntl{0.5f, 0.1f, tr.droptol, 0.0f};
  std::vector<int32_t> IRN(static_cast<size_t>(la), -7), JCN(static_cast<size_t>(la), -7);
  std::vector<int32_t> icntl{7, 7, 3, tr.limit, 32, tr.held, tr.mode};
  std::copy(a.val.begin(), a.val.end(), A.begin());
  std::copy(a.row.begin(), a.row.end(), IRN.begin());
  std::vector<int32_t> IQ(static_cast<size_t>(n), 0), IP(static_cast<size_t>(m), -7);
  std::vector<int32_t> colhead(static_cast<size_t>(m), -7), rowcnt(colhead), rowprev(colhead), rownext(colhead),
      rowmark(colhead);
  std::vector<int32_t> ifirst(static_cast<size_t>(n), -7), colcnt(ifirst), colprev(ifirst), colnext(ifirst);
  for (int32_t k = ne - 1; k >= 0; --k) IQ[static_cast<size_t>(a.col[k] - 1)] = k + 1;
  for (int32_t j = n - 1; j >= 0; --j)
    if (IQ[static_cast<size_t>(j)] == 0) IQ[static_cast<size_t>(j)] = j + 1 < n ? IQ[static_cast<size_t>(j + 1)] : ne + 1;
  if (tr.mode == 2) {  // the columns in reverse order, the rows preferred in reverse order
    for (int32_t i = 0; i < m; ++i) IP[static_cast<size_t>(i)] = m - i;
    for (int32_t j = 0; j < n; ++j) ifirst[static_cast<size_t>(j)] = n - j;
  }
  std::vector<int32_t> info(kMa50Info, -99);
  float rinfo = -1.0f;
  int32_t np = -7;
  MA50A(m, n, ne, la, av(A), av(IRN), av(JCN), av(IQ), av(cntl), av(icntl), av(IP), np, av(colhead), av(rowcnt),
        av(rowprev), av(rownext), av(rowmark), av(ifirst), av(colcnt), av(colprev), av(colnext), av(info), rinfo);
  sparse_diag::set_diag_hook({});
  if (tr.nan_blind)
    for (float& x : A)
      if (std::isnan(x)) x = std::numeric_limits<float>::quiet_NaN();
  ResultHash h;
  for (const auto* v : {&IRN, &JCN, &IQ, &IP, &colhead, &rowcnt, &rowprev, &rownext, &rowmark, &ifirst, &colcnt,
                        &colprev, &colnext, &info})
    h.vec(*v);
  h.vec(A);
  h.word(rinfo);
  h.word(np);
  h.text(out);
  return h.h;
}

struct Way {
  const char* name;
  Ma50Ways ways;
};

std::vector<Way> forced_ways() {
  using F = Ma50Ways::Force;
  std::vector<Way> w;
  Ma50Ways v;
  v.by_rows = F::never;
  v.held = F::never;
  v.vectors = false;
  w.push_back({"column scans only, no vectors", v});
  v = Ma50Ways{};
  v.by_rows = F::always;
  v.held = F::never;
  w.push_back({"through the rows wherever possible", v});
  v = Ma50Ways{};
  v.held = F::always;
  v.threads = 1;
  v.vectors = false;
  w.push_back({"updates held back from the first step, no vectors", v});
  v.vectors = true;
  v.wide = false;
  w.push_back({"updates held back from the first step, no 512-bit counts", v});
  v.wide = true;
  v.threads = 4;
  v.fine_chunks = true;
  w.push_back({"updates held back from the first step, 4 threads, a few lines at a time", v});
  v = Ma50Ways{};
  v.held = F::always;
  v.front = F::always;
  v.threads = 1;
  w.push_back({"the dense copy from the first panel held back", v});
  v.vectors = false;
  w.push_back({"the dense copy from the first panel held back, no vectors", v});
  v.vectors = true;
  v.wide = false;
  w.push_back({"the dense copy from the first panel held back, 256-bit vectors", v});
  v.wide = true;
  v.threads = 8;
  v.fine_chunks = true;
  w.push_back({"the dense copy from the first panel held back, 8 threads, a few lines at a time", v});
  // The records at a panel's end 32 rows at a time, three groups of
  // columns together on one thread (the last part of the groups shorter),
  // and on eight threads.
  v = Ma50Ways{};
  v.held = F::always;
  v.front = F::always;
  v.front_tile_rows = 32;
  v.front_tile_groups = 3;
  v.threads = 1;
  w.push_back({"the dense copy from the first panel, its records by tiles of 32 rows", v});
  v.wide = false;
  w.push_back({"the dense copy from the first panel, its records by tiles of 32 rows, 256-bit vectors", v});
  v.wide = true;
  v.threads = 8;
  w.push_back({"the dense copy from the first panel, its records by tiles of 32 rows, 8 threads", v});
  // The copy laid out again at every panel's start where a row has left,
  // its columns moved one by one and, further on, many at once.
  v = Ma50Ways{};
  v.held = F::always;
  v.front = F::always;
  v.front_compact = 1 << 20;
  v.front_compact_bytes = 0;
  v.threads = 1;
  w.push_back({"the dense copy from the first panel, laid out again at every panel", v});
  v.threads = 8;
  v.fine_chunks = true;
  w.push_back({"the dense copy from the first panel, laid out again at every panel, 8 threads", v});
  v = Ma50Ways{};
  v.held = F::always;
  v.front = F::always;
  v.front_compact = 0;
  w.push_back({"the dense copy from the first panel, never laid out again", v});
  v = Ma50Ways{};
  v.front = F::never;
  w.push_back({"updates held back, no dense copy", v});
  // At once: rows of fewer than four columns a thread in segments of the
  // columns (of 8 entries with fine chunks), longer rows in parts.
  v = Ma50Ways{};
  v.held = F::never;
  v.at_once = F::always;
  v.threads = 4;
  v.fine_chunks = true;
  w.push_back({"the columns of each step updated at once, 4 threads, short segments", v});
  v.by_rows = F::always;
  w.push_back({"the columns of each step updated at once through the rows, 4 threads, short segments", v});
  v.fine_chunks = false;
  v.threads = 2;
  w.push_back({"the columns of each step updated at once through the rows, 2 threads", v});
  v.by_rows = F::never;
  v.vectors = false;
  w.push_back({"the columns of each step updated at once by scans, no vectors, 2 threads", v});
  return w;
}

// Sets the ways for one scope and restores the automatic choice after it.
struct WaysScope {
  explicit WaysScope(const Ma50Ways& w) { ma50_ways() = w; }
  ~WaysScope() { ma50_ways() = Ma50Ways{}; }
};

// The automatic choice on the same table, checksums recorded by the
// analysis as it was before it had ways to choose from (a scan of each
// column of the pivot row at every step, position maps for long lines), in
// the order of trials() and then trials50().  To record afresh (only when a
// result is meant to change):
//   QM_MA50_WAYS_RECORD=1 sparse_tests --gtest_filter='Ma50Ways.ModelShaped*'
constexpr uint64_t kRecorded[] = {
#include "ma50_ways_checksums.inc"
};

TEST(Ma50Ways, ModelShapedMatricesMatchTheirRecordedChecksums) {
  const std::vector<Trial> table = trials();
  const std::vector<Trial50> table50 = trials50();
  std::vector<uint64_t> got;
  for (const auto& tr : table) got.push_back(run(tr).sum);
  for (const auto& tr : table50) got.push_back(run50(tr));
  if (std::getenv("QM_MA50_WAYS_RECORD") != nullptr) {
    for (size_t k = 0; k < got.size(); ++k)
      std::printf("0x%016llxull,%s", static_cast<unsigned long long>(got[k]), k % 4 == 3 ? "\n" : " ");
    std::printf("\n");
    GTEST_SKIP() << "checksums printed";
  }
  ASSERT_EQ(got.size(), std::size(kRecorded)) << "the table changed";
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k], kRecorded[k]) << (k < table.size() ? table[k].name : table50[k - table.size()].name)
                                    << " left other results";
  }
}

TEST(Ma50Ways, EveryWayLeavesTheSameAnalysisAndFactors) {
  const std::vector<Trial> table = trials();
  std::vector<uint64_t> automatic;
  std::map<int32_t, int> flags;
  int compressed = 0, dense_ends = 0;
  ma50_stats() = Ma50Stats{};
  for (const auto& tr : table) {
    const Outcome o = run(tr);
    automatic.push_back(o.sum);
    ++flags[o.info1];
    if (o.compressions > 0) ++compressed;
    if (o.info1 >= 0 && o.full_rows >= 40) ++dense_ends;
  }
  // The table reaches what matters: success, the early switch, storage too
  // short, compressions, full parts of some size.
  for (int32_t flag : {0, -3}) EXPECT_GT(flags[flag], 0) << "no trial ends with INFO(1) " << flag;
  EXPECT_GT(compressed, 0);
  EXPECT_GT(dense_ends, 0);
  // The automatic choice itself takes every way somewhere.
  EXPECT_GT(ma50_stats().by_rows, ma50_stats().long_by_rows);
  EXPECT_GT(ma50_stats().long_by_rows, 0);
  EXPECT_GT(ma50_stats().held, 0);
  EXPECT_GT(ma50_stats().steps, ma50_stats().held + ma50_stats().by_rows);
  // Some dense ends become one dense front, and that front does most of
  // their work.
  EXPECT_GT(ma50_stats().front_steps, 0);
  EXPECT_GT(ma50_stats().front_work * 2, ma50_stats().held_work);
  EXPECT_LE(ma50_stats().front_work, ma50_stats().held_work);
  for (const Way& w : forced_ways()) {
    WaysScope scope(w.ways);
    ma50_stats() = Ma50Stats{};
    int wrong = 0;
    for (size_t k = 0; k < table.size(); ++k) {
      if (run(table[k]).sum == automatic[k]) continue;
      if (++wrong <= 10) ADD_FAILURE() << w.name << ": " << table[k].name << " left other results";
    }
    EXPECT_EQ(wrong, 0) << w.name;
    // The way forced was taken.
    const Ma50Stats& st = ma50_stats();
    if (w.ways.by_rows == Ma50Ways::Force::always) {
      EXPECT_GT(st.by_rows, st.steps / 2) << w.name;
    }
    if (w.ways.held == Ma50Ways::Force::always) {
      EXPECT_GT(st.held, st.steps / 2) << w.name;
    }
    if (w.ways.held == Ma50Ways::Force::never) {
      EXPECT_EQ(st.held, 0) << w.name;
    }
    if (w.ways.front == Ma50Ways::Force::always) {
      EXPECT_GT(st.copied, st.held / 2) << w.name;
    }
    if (w.ways.front == Ma50Ways::Force::never) {
      EXPECT_EQ(st.copied, 0) << w.name;
    }
    if (w.ways.front == Ma50Ways::Force::always && w.ways.front_compact > 1000) {
      EXPECT_GT(st.compactions, st.copied / ma50k::Pending::kSteps / 4) << w.name;
    }
    if (w.ways.front_compact == 0) {
      EXPECT_EQ(st.compactions, 0) << w.name;
    }
    if (w.ways.at_once == Ma50Ways::Force::always) {
      EXPECT_GT(st.at_once, st.steps / 4) << w.name;
    }
  }
}

TEST(Ma50Ways, EveryWayLeavesTheSameDirectAnalysis) {
  const std::vector<Trial50> table = trials50();
  std::vector<uint64_t> automatic;
  for (const auto& tr : table) automatic.push_back(run50(tr));
  for (const Way& w : forced_ways()) {
    WaysScope scope(w.ways);
    for (size_t k = 0; k < table.size(); ++k) EXPECT_EQ(run50(table[k]), automatic[k]) << w.name << ": " << table[k].name;
  }
}

// Entries near the largest float: values overflow, and with small pivots
// multipliers too, so that a record's multiplier is infinite where its
// pivot column lacks rows.  The dense copy's vectors must leave the same
// words as the records taken row by row (but for NaNs' signs and payloads)
// and raise the same flags: m x 0 in a lane left out would raise the
// invalid flag, or make the row's value a NaN.
TEST(Ma50Ways, TheDenseCopysVectorsTakeInfiniteValuesAsTheScalarRecordsDo) {
  struct Case {
    const char* name;
    float huge, small;  // every 97th entry from the 500th times huge, every fifth column times small
    int flags;          // what the records row by row raise
  };
  const Case cases[] = {{"values overflow", 1.0e37f, 1.0f, FE_OVERFLOW},
                        {"multipliers overflow", 1.0e37f, 1.0e-4f, FE_OVERFLOW | FE_INVALID}};
  const int kFlags = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;
  using F = Ma50Ways::Force;
  for (const Case& c : cases) {
    Trial50 tr;
    tr.name = c.name;
    tr.m = testmat::merged(dense_end(250, 50, 22));
    for (size_t k = 0; k < tr.m.val.size(); ++k)
      if (tr.m.col[k] % 5 == 0) tr.m.val[k] *= c.small;
    for (size_t k = 500; k < tr.m.val.size(); k += 97) tr.m.val[k] *= c.huge;
    tr.held = 7;
    tr.nan_blind = true;
    Ma50Ways v;
    v.held = F::always;
    v.front = F::always;
    v.threads = 1;
    const auto with = [&](const Ma50Ways& w, int& flags) {
      WaysScope scope(w);
      std::feclearexcept(FE_ALL_EXCEPT);
      const uint64_t h = run50(tr);
      flags = std::fetestexcept(kFlags);
      std::feclearexcept(FE_ALL_EXCEPT);
      return h;
    };
    v.vectors = false;
    int want = 0;
    const uint64_t scalar = with(v, want);
    EXPECT_EQ(want, c.flags) << c.name << ": the trial no longer raises what it should";
    ma50_stats() = Ma50Stats{};
    v.vectors = true;
    for (const bool wide : {false, true}) {
      v.wide = wide;
      int got = 0;
      EXPECT_EQ(with(v, got), scalar) << c.name << ", " << (wide ? "512" : "256") << "-bit vectors";
      EXPECT_EQ(got, want) << c.name << ", " << (wide ? "512" : "256") << "-bit vectors";
    }
    EXPECT_GT(ma50_stats().copied, 0) << c.name;
  }
}

}  // namespace
