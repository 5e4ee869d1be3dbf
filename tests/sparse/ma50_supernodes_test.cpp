// Runs of L columns with one structure: which runs are found, and that
// applying a run leaves every word of the work vector as applying its L
// columns one after another does (the multipliers at the pivot rows
// included), from any step of the run on, with the vector kernel and
// without, for runs of fewer steps than eight and of more, for rows
// around the kernel's groups of eight and with signed
// zeros, infinities, NaNs and values that overflow.  A NaN only has to be
// a NaN: which of two NaN operands an addition passes on is the compiler's
// choice of operand order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sparse/ma50_supernodes.hpp"
#include "sparse/work_threads.hpp"
#include "float_words.hpp"

namespace {

using namespace qm;

using testwords::bits;

// Factors of `steps` sparse steps laid out as MA50B keeps them: step J's
// pivot row is row J, its L column the rows given (in that order).
struct Layout {
  int32_t M = 0;
  std::vector<int32_t> irnf, ip, iptrl, iptru, lend;
  std::vector<float> fval;

  Layout(int32_t m, const std::vector<std::vector<int32_t>>& lcols, std::mt19937& gen) : M(m), ip(m, 1) {
    const int32_t steps = static_cast<int32_t>(lcols.size());
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    irnf.assign(3, 0);
    fval.assign(3, 0.0f);
    for (int32_t J = 1; J <= steps; ++J) {
      iptru.push_back(static_cast<int32_t>(irnf.size()) - 1);  // the pivot at IPTRU(J)+1
      irnf.push_back(J);
      fval.push_back(1.0f / (1.5f + u(gen)));
      ip[static_cast<size_t>(J - 1)] = -J;
      for (int32_t row : lcols[static_cast<size_t>(J - 1)]) {
        irnf.push_back(row);
        fval.push_back(u(gen));
      }
      iptrl.push_back(static_cast<int32_t>(irnf.size()) - 1);
    }
    lend.assign(static_cast<size_t>(steps), 0);
  }
  ma50col::Arrays arrays() {
    return {irnf.data() + 1, fval.data() + 1, ip.data(), iptrl.data(), iptru.data(), lend.data()};
  }
};

// L columns 1..w joined in one run over R (rows w+2 .. w+1+nr, each column
// in an order of its own), rows `extra` added to columns 1..upto, and a
// step w+1 (pivot row w+1) that does not join.
std::vector<std::vector<int32_t>> run_columns(int32_t w, int32_t nr, std::mt19937& gen,
                                              const std::vector<int32_t>& extra = {}, int32_t upto = 0) {
  std::vector<std::vector<int32_t>> cols;
  for (int32_t J = 1; J <= w; ++J) {
    std::vector<int32_t> rows;
    for (int32_t K = J + 1; K <= w; ++K) rows.push_back(K);
    for (int32_t i = 0; i < nr; ++i) rows.push_back(w + 2 + i);
    if (J <= upto) rows.insert(rows.end(), extra.begin(), extra.end());
    std::shuffle(rows.begin(), rows.end(), gen);
    cols.push_back(rows);
  }
  cols.push_back({w + 2});
  return cols;
}

// The same run with rows missing in earlier steps: each row of R is in
// steps f..w and each pivot row K in steps f..K-1, f drawn for each, so
// that every L column holds the next step's pivot row and otherwise only
// rows of the next.
std::vector<std::vector<int32_t>> run_columns_missing(int32_t w, int32_t nr, std::mt19937& gen) {
  std::vector<std::vector<int32_t>> cols(static_cast<size_t>(w));
  for (int32_t K = 2; K <= w; ++K)
    for (int32_t J = 1 + static_cast<int32_t>(gen() % static_cast<uint32_t>(K - 1)); J <= K - 1; ++J)
      cols[static_cast<size_t>(J - 1)].push_back(K);
  for (int32_t i = 0; i < nr; ++i)
    for (int32_t J = 1 + static_cast<int32_t>(gen() % static_cast<uint32_t>(w)); J <= w; ++J)
      cols[static_cast<size_t>(J - 1)].push_back(w + 2 + i);
  for (std::vector<int32_t>& c : cols) std::shuffle(c.begin(), c.end(), gen);
  cols.push_back({w + 2});
  return cols;
}

// The kernels a run is applied with: the program's (512-bit vectors where
// the processor has them), 256-bit vectors only, none.
struct Vectors {
  bool on, wide;
  const char* name;
};
constexpr Vectors kVectors[] = {{true, true, ""}, {true, false, ", 256-bit vectors"}, {false, false, ", no vectors"}};
void use(const Vectors& v) {
  ma50super::set_vectors_for_tests(v.on);
  ma50super::set_wide_vectors_for_tests(v.wide);
}

class Restore {
public:
  ~Restore() {
    ma50super::set_width_for_tests(0);
    ma50super::set_vectors_for_tests(true);
    ma50super::set_wide_vectors_for_tests(true);
    workers::set_count(threads_);
  }

private:
  int32_t threads_ = workers::count();
};

TEST(Ma50Supernodes, TheRunsFoundAreTheStepsThatJoinTheNext) {
  const Restore restore;
  struct Case {
    const char* name;
    int32_t width, wanted_from, broken_after;
    std::vector<std::pair<int32_t, int32_t>> runs;
    bool missing = false;  // rows missing in earlier steps
  };
  const std::vector<Case> cases = {
      {"all steps wanted", 4, 1, 0, {{1, 6}}},
      {"wanted from step 3", 4, 3, 0, {{3, 6}}},
      {"wider than the run", 7, 1, 0, {}},
      {"a row more in steps 1..3", 2, 1, 3, {{1, 3}, {4, 6}}},
      {"a row more in steps 1..3, width 4", 4, 1, 3, {}},
      {"rows missing in earlier steps", 4, 1, 0, {{1, 6}}, true},
      {"rows missing, wanted from step 2", 2, 2, 0, {{2, 6}}, true},
  };
  for (int32_t threads : {1, 3}) {
    workers::set_count(threads);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      std::mt19937 gen(5);
      const int32_t w = 6, nr = 11, M = w + 1 + nr + 2;
      Layout l(M,
               c.missing ? run_columns_missing(w, nr, gen)
                         : run_columns(w, nr, gen, c.broken_after > 0 ? std::vector<int32_t>{M} : std::vector<int32_t>{},
                                       c.broken_after),
               gen);
      ma50super::Runs runs;
      ASSERT_TRUE(ma50super::build(runs, l.arrays(), M, w + 1, c.width,
                                   [&](int32_t J) { return J >= c.wanted_from; }));
      std::vector<std::pair<int32_t, int32_t>> got;
      for (const ma50super::Run& u : runs.runs) {
        got.emplace_back(u.js, u.je);
        // Only a run with rows missing marks its entries.
        EXPECT_EQ(u.rmask != nullptr, c.missing);
        EXPECT_EQ(u.tmask != nullptr, c.missing);
      }
      EXPECT_EQ(got, c.runs);
      for (int32_t J = 1; J <= w + 1; ++J) {
        int32_t want = 0;
        for (size_t k = 0; k < c.runs.size(); ++k)
          if (J >= c.runs[k].first && J <= c.runs[k].second) want = static_cast<int32_t>(k) + 1;
        EXPECT_EQ(ma50super::run_of(runs, J), want) << "step " << J;
      }
    }
  }
}

TEST(Ma50Supernodes, ARunLeavesTheWordsOfItsColumnsAppliedOneByOne) {
  const Restore restore;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  const std::vector<float> specials = {0.0f, -0.0f, inf, -inf, nan, big, -big, 1e-38f, -1e-45f, 1.0f};
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  for (int32_t w : {6, 21, 150})
  for (int32_t nr : {0, 3, 8, 37, 45}) {
    for (bool special : {false, true}) {
      const int32_t M = w + 1 + nr + 2;
      Layout l(M, run_columns(w, nr, gen), gen);
      if (special)
        for (float& v : l.fval)
          if (gen() % 6 == 0) v = specials[gen() % specials.size()];
      const ma50col::Arrays a = l.arrays();
      ma50super::Runs runs;
      ASSERT_TRUE(ma50super::build(runs, a, M, w + 1, 2, [](int32_t) { return true; }));
      ASSERT_EQ(runs.runs.size(), 1u);
      for (int32_t J0 : {1, 3, w}) {
        for (const Vectors vectors : kVectors) {
          SCOPED_TRACE(std::to_string(w) + " steps, rows " + std::to_string(nr) +
                       (special ? " with special values" : "") + ", from step " +
                       std::to_string(J0) + vectors.name);
          use(vectors);
          std::vector<float> wrk(static_cast<size_t>(M));
          for (float& v : wrk) v = special && gen() % 5 == 0 ? specials[gen() % specials.size()] : u(gen);
          std::vector<float> want = wrk;
          for (int32_t J = J0; J <= w; ++J) ma50col::apply_column(a, want.data(), J, J, ma50col::stored_entries(a, J));
          std::vector<float> mult(static_cast<size_t>(ma50super::mult_room(runs)));
          ma50super::apply(runs, ma50super::run_of(runs, J0), J0, wrk.data(), mult.data());
          EXPECT_EQ(bits(wrk), bits(want));
        }
      }
    }
  }
}

// A run applied to several columns at once, each from a step of its own
// (all from one step, from steps in ascending order, in mixed order), leaves
// in each column the words of its L columns applied one by one; so does a
// run with rows missing in its earlier steps, infinite multipliers among
// the special values included.  The wide run goes through its triangle by
// blocks of steps, the columns starting in different blocks.  The scratch
// for the multipliers comes holding signalling NaNs: no lane the run does
// not use may be operated on (the flags are compared too).
TEST(Ma50Supernodes, ARunAppliedToSeveralColumnsLeavesEachColumnsWords) {
  const Restore restore;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> specials = {0.0f, -0.0f, inf, -inf, nan, 1e-38f, -1e-45f};
  std::mt19937 gen(29);
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  for (int32_t w : {7, 21, 150})
  for (int32_t nr : {0, 5, 8, 37, 45, 70}) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool special = variant % 2 == 1, missing = variant >= 2;
      const int32_t M = w + 1 + nr + 2;
      Layout l(M, missing ? run_columns_missing(w, nr, gen) : run_columns(w, nr, gen), gen);
      if (special)
        for (float& v : l.fval)
          if (gen() % 7 == 0) v = specials[gen() % specials.size()];
      const ma50col::Arrays a = l.arrays();
      ma50super::Runs runs;
      ASSERT_TRUE(ma50super::build(runs, a, M, w + 1, 2, [](int32_t) { return true; }));
      ASSERT_EQ(runs.runs.size(), 1u);
      // Up to a group's most columns: one to eight (one register set), and
      // more, in eights and the rest (the last one to eight columns).
      for (int32_t g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, ma50super::kGroup}) {
        for (const char* order : {"one step", "ascending", "mixed"}) {
          for (const Vectors vectors : kVectors) {
            SCOPED_TRACE(std::to_string(w) + " steps, rows " + std::to_string(nr) +
                         (special ? " with special values" : "") + (missing ? ", rows missing" : "") + ", " + std::to_string(g) + " columns from " + order +
                         vectors.name);
            use(vectors);
            std::vector<int32_t> J0(static_cast<size_t>(g));
            for (int32_t c = 0; c < g; ++c) {
              const std::string o = order;
              J0[static_cast<size_t>(c)] =
                  o == "one step" ? 2 : o == "ascending" ? 1 + c % w : 1 + static_cast<int32_t>(gen() % w);
            }
            std::vector<std::vector<float>> wrk(static_cast<size_t>(g)), want, mult(static_cast<size_t>(g));
            std::vector<float*> wp, mp;
            for (int32_t c = 0; c < g; ++c) {
              std::vector<float>& x = wrk[static_cast<size_t>(c)];
              x.resize(static_cast<size_t>(M));
              // (with rows missing, many rows at -0, which an addition of
              // a zero the run lacks would turn into +0; every fourth
              // column all -0, so that zero multipliers keep rows at -0
              // that only the steps they lack would make +0)
              const bool zeros = missing && c % 4 == 3;
              for (float& v : x)
                v = special && gen() % 5 == 0 ? specials[gen() % specials.size()]
                    : zeros || (missing && gen() % 3 == 0) ? -0.0f
                                                           : u(gen);
              // (the scratch as the program's callers leave it: whatever
              // was there, here a signalling NaN, which any operation on it
              // would show in the invalid flag)
              mult[static_cast<size_t>(c)].assign(static_cast<size_t>(ma50super::mult_room(runs)),
                                                  std::numeric_limits<float>::signaling_NaN());
            }
            want = wrk;
            // The same floating-point flags too (the program's arithmetic
            // checks read them): no operation on an entry the run lacks.
            const int flags = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;
            std::feclearexcept(FE_ALL_EXCEPT);
            for (int32_t c = 0; c < g; ++c) {
              for (int32_t J = J0[static_cast<size_t>(c)]; J <= w; ++J)
                ma50col::apply_column(a, want[static_cast<size_t>(c)].data(), J, J, ma50col::stored_entries(a, J));
              wp.push_back(wrk[static_cast<size_t>(c)].data());
              mp.push_back(mult[static_cast<size_t>(c)].data());
            }
            const int want_flags = std::fetestexcept(flags);
            std::feclearexcept(FE_ALL_EXCEPT);
            ma50super::apply_many(runs, 1, g, J0.data(), wp.data(), mp.data());
            EXPECT_EQ(std::fetestexcept(flags), want_flags);
            for (int32_t c = 0; c < g; ++c)
              EXPECT_EQ(bits(wrk[static_cast<size_t>(c)]), bits(want[static_cast<size_t>(c)])) << "column " << c;
          }
        }
      }
    }
  }
}

// Step 1 of a run lacks the rows of step 2's column, and step 1's
// multiplier is infinite: applied one by one, nothing is invalid (each
// entry becomes an infinity of the multiplier's sign); the run must not
// raise the invalid flag either by computing its missing entries (the
// flags feed the program's arithmetic checks), alone or with another column.
TEST(Ma50Supernodes, ARunWithRowsMissingRaisesNoFlagItsColumnsDoNot) {
  const Restore restore;
  std::mt19937 gen(41);
  const int32_t M = 13;
  std::vector<int32_t> rows;
  for (int32_t i = 4; i <= 11; ++i) rows.push_back(i);
  Layout l(M, {{2}, rows, {12}}, gen);
  const ma50col::Arrays a = l.arrays();
  ma50super::Runs runs;
  ASSERT_TRUE(ma50super::build(runs, a, M, 3, 2, [](int32_t) { return true; }));
  ASSERT_EQ(runs.runs.size(), 1u);
  ASSERT_NE(runs.runs[0].rmask, nullptr);
  for (int32_t g : {1, 2}) {
    for (const Vectors vectors : kVectors) {
      SCOPED_TRACE(std::to_string(g) + " columns" + vectors.name);
      use(vectors);
      std::vector<std::vector<float>> wrk(static_cast<size_t>(g), std::vector<float>(static_cast<size_t>(M), 1.0f));
      for (std::vector<float>& x : wrk) x[0] = std::numeric_limits<float>::infinity();
      std::vector<std::vector<float>> want = wrk,
                                      mult(static_cast<size_t>(g), std::vector<float>(static_cast<size_t>(ma50super::mult_room(runs))));
      std::feclearexcept(FE_ALL_EXCEPT);
      for (std::vector<float>& x : want)
        for (int32_t J = 1; J <= 2; ++J) ma50col::apply_column(a, x.data(), J, J, ma50col::stored_entries(a, J));
      ASSERT_EQ(std::fetestexcept(FE_INVALID), 0);
      std::vector<float*> wp, mp;
      std::vector<int32_t> J0(static_cast<size_t>(g), 1);
      for (int32_t c = 0; c < g; ++c) {
        wp.push_back(wrk[static_cast<size_t>(c)].data());
        mp.push_back(mult[static_cast<size_t>(c)].data());
      }
      ma50super::apply_many(runs, 1, g, J0.data(), wp.data(), mp.data());
      EXPECT_EQ(std::fetestexcept(FE_INVALID), 0);
      for (int32_t c = 0; c < g; ++c) EXPECT_EQ(bits(wrk[static_cast<size_t>(c)]), bits(want[static_cast<size_t>(c)]));
    }
  }
}

TEST(Ma50Supernodes, ARunIsTakenOnlyWhereTheSolveHasItsStepsInOrder) {
  std::mt19937 gen(3);
  const int32_t w = 6, nr = 5, M = w + 1 + nr + 2;
  Layout l(M, run_columns(w, nr, gen), gen);
  ma50super::Runs runs;
  ASSERT_TRUE(ma50super::build(runs, l.arrays(), M, w + 1, 4, [](int32_t) { return true; }));
  // The solve takes ulist[t], ulist[t-1], ...: pivot rows (rows J here).
  struct Case {
    const char* name;
    std::vector<int32_t> ulist;
    int32_t J0, want;
  };
  for (const Case& c : std::vector<Case>{{"steps 3..6", {6, 5, 4, 3}, 3, 4},
                                         {"steps 1..6 after another", {9, 6, 5, 4, 3, 2, 1}, 1, 6},
                                         {"one missing", {9, 6, 4, 3}, 3, 0},
                                         {"out of order", {5, 6, 4, 3}, 3, 0},
                                         {"too few left", {5, 4, 3}, 3, 0}}) {
    SCOPED_TRACE(c.name);
    const int32_t t = static_cast<int32_t>(c.ulist.size()) - 1;
    EXPECT_EQ(ma50super::whole_run_at(runs, 1, c.J0, c.ulist.data(), t), c.want);
    EXPECT_EQ(ma50super::whole_run_of(runs, 1, c.J0, t + 1, [&](int32_t i) { return c.ulist[t - i]; }), c.want);
  }
}

}  // namespace
