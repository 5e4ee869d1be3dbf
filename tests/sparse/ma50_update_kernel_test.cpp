// The column update of the pivot analysis: every path (entry by entry,
// eight at a time through the marks, eight at a time comparing the rows
// with the pivot column's few) must leave each entry the words of
// value + multiplier x pivot column value, rounded twice, for the rows of
// the pivot column and leave the others as they are (a -0 stays -0), count
// the entries it updated and hand back their offsets.  Checked against that
// sum, computed here, on columns shorter and longer than a vector, pivot
// columns of one row to more than the comparing path takes, holding all,
// some or none of the column's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "float_words.hpp"
#include "sparse/ma50_update_kernel.hpp"

namespace {

float some_value(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 19);
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  switch (kind(rng)) {
    case 0: return -0.0f;
    case 1: return std::numeric_limits<float>::denorm_min() * 5.0f;
    case 2: return 3.0e38f;
    default: return u(rng);
  }
}

struct Path {
  const char* name;
  bool vectors, rows;  // eight at a time; the pivot column's rows given
};
constexpr Path kPaths[] = {{"entry by entry", false, false},
                           {"eight at a time through the marks", true, false},
                           {"eight at a time, the rows given", true, true}};

TEST(Ma50UpdateKernel, EveryPathUpdatesTheRowsOfThePivotColumnAndNoOthers) {
  const int32_t M = 5000;
  std::mt19937 rng(7);
  int32_t cases = 0;
  for (const int32_t n : {0, 3, 8, 15, 16, 17, 40, 1001, 4096})
    for (const int32_t nq : {1, 2, 3, 4, 5, 7, 8, 9, 30})
      for (const double in_share : {0.0, 0.5, 1.0}) {
        ++cases;
        // The column: n distinct rows of 1..M; the pivot column: nq rows,
        // about in_share of them from the column, offsets 2..nq+1.
        std::vector<int32_t> rows(M);
        for (int32_t i = 0; i < M; ++i) rows[static_cast<size_t>(i)] = i + 1;
        std::shuffle(rows.begin(), rows.end(), rng);
        const std::vector<int32_t> irn(rows.begin(), rows.begin() + n);
        std::vector<int32_t> outside(rows.begin() + n, rows.end());
        std::vector<int32_t> qrows;
        std::uniform_real_distribution<double> u01(0.0, 1.0);
        for (int32_t t = 0; t < nq; ++t) {
          const bool from_column = n > t && u01(rng) < in_share;
          qrows.push_back(from_column ? irn[static_cast<size_t>(t * (n / nq + 1) % n)] : outside[static_cast<size_t>(t)]);
        }
        std::sort(qrows.begin(), qrows.end());
        qrows.erase(std::unique(qrows.begin(), qrows.end()), qrows.end());
        std::shuffle(qrows.begin(), qrows.end(), rng);
        const int32_t nrows = static_cast<int32_t>(qrows.size());
        std::vector<int32_t> mark(static_cast<size_t>(M) + 1, 0);
        std::vector<float> vq(static_cast<size_t>(nrows) + 2, 0.0f);
        for (int32_t t = 0; t < nrows; ++t) {
          mark[static_cast<size_t>(qrows[static_cast<size_t>(t)])] = t + 2;
          vq[static_cast<size_t>(t) + 2] = some_value(rng);
        }
        vq[1] = 1.0f;  // the pivot's own value, which no entry meets
        std::vector<float> a(static_cast<size_t>(n));
        for (float& v : a) v = some_value(rng);
        const float mult = some_value(rng);
        std::vector<float> want(a);
        std::vector<int32_t> want_met;
        for (int32_t k = 0; k < n; ++k) {
          const int32_t m = mark[static_cast<size_t>(irn[static_cast<size_t>(k)])];
          if (m == 0) continue;
          const float prod = mult * vq[static_cast<size_t>(m)];
          want[static_cast<size_t>(k)] = want[static_cast<size_t>(k)] + prod;
          want_met.push_back(m);
        }
        std::sort(want_met.begin(), want_met.end());
        for (const Path& p : kPaths) {
          const std::string what = std::string(p.name) + ", n " + std::to_string(n) + ", rows " +
                                   std::to_string(nrows) + ", in " + std::to_string(in_share);
          std::vector<float> got(a);
          std::vector<int32_t> met(static_cast<size_t>(nrows) + 1, -1);
          const int32_t cnt = qm::ma50k::update_column(got.data(), irn.data(), n, mark.data(), vq.data(), mult,
                                                       p.vectors, p.rows ? qrows.data() : nullptr,
                                                       p.rows ? nrows : 0, met.data());
          ASSERT_EQ(cnt, static_cast<int32_t>(want_met.size())) << what;
          EXPECT_EQ(testwords::bits(got), testwords::bits(want)) << what;
          met.resize(static_cast<size_t>(cnt));
          std::sort(met.begin(), met.end());
          EXPECT_EQ(met, want_met) << what;
          // Without a place for the offsets the update is the same.
          std::vector<float> again(a);
          EXPECT_EQ(qm::ma50k::update_column(again.data(), irn.data(), n, mark.data(), vq.data(), mult, p.vectors,
                                             p.rows ? qrows.data() : nullptr, p.rows ? nrows : 0, nullptr),
                    cnt)
              << what;
          EXPECT_EQ(testwords::bits(again), testwords::bits(want)) << what;
        }
      }
  EXPECT_GT(cases, 0);
}

}  // namespace
