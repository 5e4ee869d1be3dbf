// The held-back analysis' counts of the pivot column's rows each column of
// the pivot row holds, and the rows it lacks (its fill-ins), over many steps
// on many columns: each must be what the plain sets give, whichever way the
// bit sets are read (every word, or only the words of the rows new since the
// last step for a column of the last step's pivot row, which holds every row
// of the last pivot column).  The steps mix pivot columns that grow from the
// last one by a few rows (the dense end's usual case, read by the new words
// only) with pivot columns drawn afresh, columns left out of pivot rows for a
// step or more, steps whose pivot column has no other row, fill-ins added
// before and after the column's record, and bit sets of one word and of many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sparse/ma50_pending.hpp"

using qm::ma50k::Pending;

namespace {

struct Counts {
  int32_t M, N;
  double grow_share;  // of the steps whose pivot column grows from the last one
  bool vectors, wide;
};

std::string name(const Counts& c) {
  return "M " + std::to_string(c.M) + ", N " + std::to_string(c.N) + ", growing " + std::to_string(c.grow_share) +
         (c.vectors ? (c.wide ? ", wide vectors" : ", vectors") : ", no vectors");
}

// Runs the steps and returns "" or what first went wrong.
std::string run(const Counts& c, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  const int32_t M = c.M, N = c.N, LA = 4 * M * N + 10;
  // Each column's rows (the plain sets) and the column file they start in.
  std::vector<std::vector<char>> held(static_cast<size_t>(N) + 1, std::vector<char>(static_cast<size_t>(M) + 1, 0));
  std::vector<int32_t> irn(static_cast<size_t>(LA) + 1, 0), iq(static_cast<size_t>(N) + 1, 0),
      colcnt(static_cast<size_t>(N) + 1, 0);
  int32_t next = 1;
  for (int32_t j = 1; j <= N; ++j) {
    iq[static_cast<size_t>(j)] = next;
    for (int32_t i = 1; i <= M; ++i) {
      if (u01(rng) < 0.2) {
        held[static_cast<size_t>(j)][static_cast<size_t>(i)] = 1;
        irn[static_cast<size_t>(next++)] = i;
      }
    }
    colcnt[static_cast<size_t>(j)] = next - iq[static_cast<size_t>(j)];
  }
  std::vector<int32_t> rows, cols;
  for (int32_t i = 1; i <= M; ++i) rows.push_back(i);
  for (int32_t j = 1; j <= N; ++j) cols.push_back(j);
  Pending p;
  if (!p.start(M, N, LA, rows, cols, irn.data(), iq.data(), colcnt.data(), int64_t{1} << 30, c.vectors, c.wide))
    return "not started";
  std::vector<float> a(static_cast<size_t>(LA) + 1, 1.0f);
  std::vector<char> active(static_cast<size_t>(M) + 1, 1);
  std::vector<int32_t> last_q;  // the last pivot column's other rows
  const int32_t steps = std::min(M - 2, 90);
  for (int32_t step = 0; step < steps; ++step) {
    // The pivot row leaves the active rows; the pivot column's other rows
    // are active rows.
    std::vector<int32_t> live;
    for (int32_t i = 1; i <= M; ++i)
      if (active[static_cast<size_t>(i)] != 0) live.push_back(i);
    const int32_t piv = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
    active[static_cast<size_t>(piv)] = 0;
    std::vector<int32_t> q;
    const double kind = u01(rng);
    if (kind < 0.08) {
      // no other row
    } else if (kind < 0.08 + c.grow_share) {
      for (const int32_t i : last_q)
        if (i != piv) q.push_back(i);
      const int32_t more = std::uniform_int_distribution<int32_t>(0, 3)(rng);
      for (int32_t t = 0; t < more; ++t) {
        const int32_t i = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)];
        if (i != piv && std::find(q.begin(), q.end(), i) == q.end()) q.push_back(i);
      }
      std::shuffle(q.begin(), q.end(), rng);
    } else {
      for (const int32_t i : live)
        if (i != piv && u01(rng) < 0.3) q.push_back(i);
    }
    const int32_t qcnt = static_cast<int32_t>(q.size()) + 1;
    std::vector<int32_t> qrows = {0, piv};
    std::vector<float> qvals = {0.0f, 1.0f};
    for (const int32_t i : q) {
      qrows.push_back(i);
      qvals.push_back(0.5f);
    }
    // The pivot row's columns: most of them, now and then few.
    const double share = u01(rng) < 0.2 ? 0.3 : 0.9;
    std::vector<int32_t> prow;
    for (int32_t j = 1; j <= N; ++j)
      if (u01(rng) < share) prow.push_back(j);
    if (qcnt > 1) {
      p.begin_step(qrows.data(), qvals.data(), qcnt);
      std::vector<std::pair<int32_t, std::vector<int32_t>>> later;
      for (const int32_t j : prow) {
        std::vector<char>& h = held[static_cast<size_t>(j)];
        int32_t hits = 0;
        std::vector<int32_t> lack;
        for (int32_t off = 2; off <= qcnt; ++off) {
          if (h[static_cast<size_t>(qrows[static_cast<size_t>(off)])] != 0) {
            ++hits;
          } else {
            lack.push_back(off);
          }
        }
        const int32_t got_hits = p.hits(j);
        if (got_hits != hits)
          return "step " + std::to_string(step) + ", column " + std::to_string(j) + ": " + std::to_string(got_hits) +
                 " rows held, not " + std::to_string(hits);
        for (const int32_t off : lack) h[static_cast<size_t>(qrows[static_cast<size_t>(off)])] = 1;
        // As in the analysis: a few fill-ins go in at once, the others after
        // every column's record.
        if (lack.size() <= 2) {
          std::vector<int32_t> got(static_cast<size_t>(qcnt) + 1);
          got.resize(static_cast<size_t>(p.missing(j, got.data())));
          if (got != lack) return "step " + std::to_string(step) + ", column " + std::to_string(j) + ": wrong rows lacked";
          p.add_rows(j, got.data(), static_cast<int32_t>(got.size()));
        } else {
          later.emplace_back(j, lack);
        }
        if (p.record(j, 0.25f)) p.list(j);
      }
      for (const auto& [j, lack] : later) {
        std::vector<int32_t> got(static_cast<size_t>(qcnt) + 1);
        got.resize(static_cast<size_t>(p.missing(j, got.data())));
        if (got != lack) return "step " + std::to_string(step) + ", column " + std::to_string(j) + ": wrong rows lacked";
        p.add_rows(j, got.data(), static_cast<int32_t>(got.size()));
        if (p.hits(j) != qcnt - 1)
          return "step " + std::to_string(step) + ", column " + std::to_string(j) + ": rows still lacked";
      }
      for (const int32_t j : prow) p.done(j);
    }
    p.end_step(a.data(), irn.data(), iq.data(), colcnt.data(), 1);
    last_q = q;
  }
  p.stop(a.data(), irn.data(), iq.data(), colcnt.data(), 1);
  return "";
}

TEST(Ma50PendingCounts, EachColumnsRowsHeldAndLackedAreThoseOfThePlainSets) {
  for (const int32_t M : {40, 700, 2000})
    for (const double grow : {0.0, 0.6, 0.9})
      for (const bool vectors : {false, true})
        for (const bool wide : {false, true}) {
          if (wide && !vectors) continue;
          const Counts c{M, 24, grow, vectors, wide};
          EXPECT_EQ(run(c, static_cast<uint32_t>(M + 1000 * grow)), "") << name(c);
        }
}

}  // namespace
