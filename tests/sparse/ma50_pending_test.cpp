// The held-back updates of the pivot analysis: whatever the order in which
// a column's records are carried out (at each step, every few steps, when
// the panel is full, with this step's record still unprocessed), each entry
// must end with the words it would have had with every step done at once:
// value + multiplier x pivot column value, rounded twice, for the steps
// whose pivot column held its row and that came after its birth.  Checked
// against that sum, computed here entry by entry, for each kernel (entry by
// entry, eight at a time, 512-bit counts), on columns of a few entries and
// of several chunks, pivot columns holding all, most or few of the column's
// rows, fill-ins born in the panel, and special values; and the count of
// the pivot column's rows the column holds, over bit sets of one word and of
// several.  The same with the dense copy of the column taken before the
// first step (row by row, and sixteen rows at a time), without fill-ins:
// the analysis' own fill-ins in the copy, which start from no entry, are
// checked by the ways test on whole analyses.  And with the copy refused
// for want of room: the records go on as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "float_words.hpp"
#include "sparse/ma50_pending.hpp"

using qm::ma50k::Pending;

namespace {

float some_value(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 39);
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  switch (kind(rng)) {
    case 0: return -0.0f;
    case 1: return 0.0f;
    case 2: return std::numeric_limits<float>::denorm_min() * 3.0f;
    case 3: return 3.0e37f;
    case 4: return -std::numeric_limits<float>::infinity();
    default: return u(rng);
  }
}

struct Case {
  int32_t n;          // entries of the column
  double in_share;    // of its rows in each pivot column
  int32_t flush_every;  // steps between carrying out its records (0: only when the panel is full)
  double born_share;  // of its entries born in a step
};

// The kernels: entry by entry, eight at a time, and with 512-bit counts of
// the rows held (each where the processor has it).
struct Kernel {
  const char* name;
  bool vectors, wide, dense;
  bool refused = false;  // the copy asked for with no room for it: refused, the records as without
};
constexpr Kernel kKernels[] = {{"no vectors", false, false, false},
                               {"vectors", true, false, false},
                               {"wide vectors", true, true, false},
                               {"dense copy, no vectors", false, false, true},
                               {"dense copy, vectors", true, true, true},
                               {"dense copy refused", true, true, false, true}};

std::string name(const Case& c, const Kernel& k) {
  return "n " + std::to_string(c.n) + ", rows in " + std::to_string(c.in_share) + ", every " +
         std::to_string(c.flush_every) + ", born " + std::to_string(c.born_share) + ", " + k.name;
}

// Runs 40 steps on one column of c.n entries in a matrix of M rows and
// returns the first entry whose words differ from the sum at once (-1:
// none; 0: the count of the pivot column's rows in the column was wrong);
// `checked_values` counts the calls of value() compared on the way.
int32_t run(const Case& c, const Kernel& kernel, uint32_t seed, int32_t& checked_values) {
  std::mt19937 rng(seed);
  const int32_t M = 2 * c.n + 10, N = 1, LA = c.n + 5;
  // 1-based arrays (index 0 unused): the column in slots 1..n, on distinct rows.
  std::vector<int32_t> perm(static_cast<size_t>(M));
  for (int32_t i = 0; i < M; ++i) perm[static_cast<size_t>(i)] = i + 1;
  std::shuffle(perm.begin(), perm.end(), rng);
  std::vector<int32_t> irn(static_cast<size_t>(LA) + 1, 0), iq = {0, 1}, colcnt = {0, c.n};
  std::vector<float> a(static_cast<size_t>(LA) + 1, 0.0f);
  for (int32_t k = 1; k <= c.n; ++k) {
    irn[static_cast<size_t>(k)] = perm[static_cast<size_t>(k - 1)];
    a[static_cast<size_t>(k)] = some_value(rng);
  }
  std::vector<float> now(a);  // every step done at once
  std::vector<int32_t> rows(static_cast<size_t>(M));
  for (int32_t i = 0; i < M; ++i) rows[static_cast<size_t>(i)] = i + 1;
  Pending p;
  if (!p.start(M, N, LA, rows, {1}, irn.data(), iq.data(), colcnt.data(), int64_t{1} << 30, kernel.vectors,
               kernel.wide))
    return -2;
  if (kernel.dense &&
      !p.go_dense(rows, {1}, a.data(), irn.data(), iq.data(), colcnt.data(), int64_t{1} << 30, kernel.vectors, 0, 0))
    return -3;
  if (kernel.refused && (p.go_dense(rows, {1}, a.data(), irn.data(), iq.data(), colcnt.data(), p.bytes() + 64,
                                    kernel.vectors, 0, 0) ||
                         p.dense()))
    return -4;
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  std::vector<float> before;
  // The rows the column's bit set holds: its entries', and those the
  // analysis would have added as fill-ins at each step (the pivot column's
  // rows it lacked; their values are not followed here).
  std::vector<char> held(static_cast<size_t>(M) + 1, 0);
  for (int32_t k = 1; k <= c.n; ++k) held[static_cast<size_t>(irn[static_cast<size_t>(k)])] = 1;
  for (int32_t step = 0; step < 40; ++step) {
    // The pivot column: offsets 2.. hold its other rows (some of the
    // column's, some not) and their values; row -> value for the sum.
    std::vector<int32_t> qrows = {0, 0};
    std::vector<float> qvals = {0.0f, 0.0f};
    std::vector<float> val_of(static_cast<size_t>(M) + 1, 0.0f);
    std::vector<char> in(static_cast<size_t>(M) + 1, 0);
    for (int32_t i = 1; i <= M; ++i) {
      const bool in_column = std::find(irn.begin() + 1, irn.begin() + 1 + c.n, i) != irn.begin() + 1 + c.n;
      if (u01(rng) < (in_column ? c.in_share : 0.3)) {
        in[static_cast<size_t>(i)] = 1;
        val_of[static_cast<size_t>(i)] = some_value(rng);
        qrows.push_back(i);
        qvals.push_back(val_of[static_cast<size_t>(i)]);
      }
    }
    const int32_t qcnt = static_cast<int32_t>(qrows.size()) - 1;
    const float mult = some_value(rng);
    before = now;
    for (int32_t k = 1; k <= c.n; ++k) {
      const int32_t i = irn[static_cast<size_t>(k)];
      if (in[static_cast<size_t>(i)] != 0) {
        const float prod = mult * val_of[static_cast<size_t>(i)];
        now[static_cast<size_t>(k)] = now[static_cast<size_t>(k)] + prod;
      }
    }
    p.begin_step(qrows.data(), qvals.data(), qcnt);
    // The rows of the pivot column the column holds, from its bit set, and
    // those it lacks, which go into it as the analysis' fill-ins do.
    int32_t hits = 0;
    std::vector<int32_t> lack;
    for (int32_t off = 2; off <= qcnt; ++off) {
      const int32_t i = qrows[static_cast<size_t>(off)];
      if (held[static_cast<size_t>(i)] != 0) {
        ++hits;
      } else {
        lack.push_back(off);
        held[static_cast<size_t>(i)] = 1;
      }
    }
    if (p.hits(1) != hits) return 0;
    std::vector<int32_t> got(static_cast<size_t>(qcnt) + 1);
    const int32_t nlack = p.missing(1, got.data());
    got.resize(static_cast<size_t>(nlack));
    if (got != lack) return 0;
    p.add_rows(1, got.data(), nlack);
    if (p.record(1, mult)) p.list(1);
    // Carried out with this step's record still unprocessed (a move in the
    // middle of the step): the entries must have every earlier step.
    if (c.flush_every > 0 && step % 5 == 4) {
      p.flush(1, a.data(), irn.data(), 1, c.n);
      for (int32_t k = 1; k <= c.n; ++k)
        if (testwords::bits({a[static_cast<size_t>(k)]}) != testwords::bits({before[static_cast<size_t>(k)]})) return k;
    }
    // Fill-ins born in this step: appended with the step's value.
    for (int32_t k = 1; k <= c.n; ++k) {
      if (u01(rng) < c.born_share) {
        a[static_cast<size_t>(k)] = now[static_cast<size_t>(k)];
        p.born_in_step(1, k);
      }
    }
    p.done(1);
    // The value of an entry as the pivot search asks for it.
    for (int32_t k = 1 + step % 3; k <= c.n; k += 1 + c.n / 4) {
      const float v = p.value(1, irn[static_cast<size_t>(k)], k, a.data());
      if (testwords::bits({v}) != testwords::bits({now[static_cast<size_t>(k)]})) return k;
      ++checked_values;
    }
    if (c.flush_every > 0 && step % c.flush_every == c.flush_every - 1) p.flush(1, a.data(), irn.data(), 1, c.n);
    p.end_step(a.data(), irn.data(), iq.data(), colcnt.data(), 1);
  }
  p.stop(a.data(), irn.data(), iq.data(), colcnt.data(), 1);
  const std::vector<uint32_t> got = testwords::bits(a), want = testwords::bits(now);
  for (int32_t k = 1; k <= c.n; ++k)
    if (got[static_cast<size_t>(k)] != want[static_cast<size_t>(k)]) return k;
  return -1;
}

TEST(Ma50Pending, HeldBackRecordsLeaveEachEntryTheWordsOfEveryStepAtOnce) {
  std::vector<Case> cases;
  for (const int32_t n : {5, 8, 23, 256, 300, 611})
    for (const double in_share : {1.0, 0.7, 0.05})
      for (const int32_t every : {1, 2, 3, 7, 0})
        for (const double born : {0.0, 0.1, 1.0}) cases.push_back({n, in_share, every, born});
  int32_t checked = 0;
  uint32_t seed = 11;
  for (const Case& c : cases) {
    ++seed;
    for (const Kernel& k : kKernels) {
      if (k.dense && c.born_share > 0.0) continue;
      const int32_t bad = run(c, k, seed, checked);
      EXPECT_EQ(bad, -1) << name(c, k) << ": "
                         << (bad == 0 ? std::string("wrong count of the rows held, or wrong rows lacked")
                                      : "entry " + std::to_string(bad) + " differs");
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
