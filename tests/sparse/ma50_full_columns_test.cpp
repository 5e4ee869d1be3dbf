// The columns of the full block computed on the worker threads give the
// factors of the column loop bit for bit: every word of the factor layout
// (the matrix in block order, each block's L and U parts, its full block,
// row list and interchanges), the pointers, INFO and RINFO; at 1 thread and
// at several, for matrices whose full blocks are reached through pruned and
// unpruned L columns (and a block without sparse pivots), with the steps
// of one structure applied as runs or one column at a time, and the same
// for the refactorisation JOB 2 with new values and the solve after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <new>
#include <thread>
#include <cstring>
#include <string>
#include <vector>

#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_solve.hpp"
#include "sparse/ma50_full_columns.hpp"
#include "sparse/ma50_sparse_pipeline.hpp"
#include "sparse/ma50_supernodes.hpp"
#include "sparse/work_threads.hpp"
#include "test_matrices.hpp"

namespace {

using namespace qm;
using testmat::Coo;

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

struct Factors {
  std::vector<float> A;
  std::vector<int32_t> IRN, KEEP, info;
  float rinfo = 0.0f;
  std::vector<float> x;  // the solution of A x = b after JOB 2 with new values
};
struct Both {
  Factors job1, job2;  // JOB 1, then JOB 2 with new values on a copy
};

struct Analysed {
  int32_t n = 0, ne = 0, la = 0;
  std::vector<float> val, val2;
  std::vector<int32_t> IRN, JCN, KEEP;
  std::vector<float> cntl = std::vector<float>(5);
  std::vector<int32_t> icntl = std::vector<int32_t>(9);
};

Analysed analyse(const Coo& m, int32_t la) {
  Analysed a;
  a.n = m.n;
  a.ne = m.ne();
  a.la = la;
  a.val = m.val;
  a.val2 = m.val;
  for (size_t k = 0; k < a.val2.size(); ++k) a.val2[k] *= 1.0f + 0.01f * static_cast<float>(k % 7);
  MA48I(av(a.cntl), av(a.icntl));
  std::vector<float> A(static_cast<size_t>(a.la), 0.0f);
  a.IRN.assign(static_cast<size_t>(a.la), 0);
  a.JCN.assign(static_cast<size_t>(a.la), 0);
  std::copy(m.val.begin(), m.val.end(), A.begin());
  std::copy(m.row.begin(), m.row.end(), a.IRN.begin());
  std::copy(m.col.begin(), m.col.end(), a.JCN.begin());
  a.KEEP.assign(static_cast<size_t>(ma48_keep_length_max(a.n, a.n, false)), 0);
  std::vector<int32_t> IW(static_cast<size_t>(ma48a_iw_length(a.n, a.n))), info(20);
  float rinfo = 0.0f;
  MA48A(a.n, a.n, a.ne, 1, a.la, av(A), av(a.IRN), av(a.JCN), av(a.KEEP), av(a.cntl), av(a.icntl),
        av(IW), av(info), rinfo);
  // Room for the analysis, then for the factors as the analysis recommends.
  if (info[0] == -3) return analyse(m, std::max(2 * la, info[2]));
  EXPECT_GE(info[0], 0);
  if (info[3] > a.la) return analyse(m, info[3] + info[3] / 4);
  return a;
}

Both factorise(const Analysed& an) {
  Both both;
  Factors& f = both.job1;
  f.A.assign(static_cast<size_t>(an.la), 0.0f);
  f.IRN = an.IRN;
  f.KEEP = an.KEEP;
  f.info.assign(20, 0);
  std::vector<int32_t> JCN(an.JCN.begin(), an.JCN.begin() + an.ne);
  std::vector<float> cntl = an.cntl, rwork(static_cast<size_t>(an.n));
  std::vector<int32_t> icntl = an.icntl, iw(static_cast<size_t>(ma48b_iw_length(an.n, an.n)));
  std::copy(an.val.begin(), an.val.end(), f.A.begin());
  MA48B(an.n, an.n, an.ne, 1, an.la, av(f.A), av(f.IRN), av(JCN), av(f.KEEP), av(cntl), av(icntl),
        av(rwork), av(iw), av(f.info), f.rinfo);
  // JOB 2 with new values on copies, then a solve: the factors serve.
  Factors& g = both.job2;
  g.A = f.A;
  g.IRN = f.IRN;
  g.KEEP = f.KEEP;
  g.info.assign(20, 0);
  std::copy(an.val2.begin(), an.val2.end(), g.A.begin());
  MA48B(an.n, an.n, an.ne, 2, an.la, av(g.A), av(g.IRN), av(JCN), av(g.KEEP), av(cntl), av(icntl),
        av(rwork), av(iw), av(g.info), g.rinfo);
  std::vector<float> b(static_cast<size_t>(an.n), 1.0f), err(3);
  g.x.assign(static_cast<size_t>(an.n), 0.0f);
  std::vector<float> wrk(static_cast<size_t>(ma48c_wrk_length(an.n, an.n, 1)));
  std::vector<int32_t> iwc(static_cast<size_t>(an.n)), infoc(20);
  if (g.info[0] >= 0)
    MA48C(an.n, an.n, false, 1, an.la, av(g.A), av(g.IRN), av(g.KEEP), av(cntl), av(icntl), av(b),
          av(g.x), av(err), av(wrk), av(iwc), av(infoc));
  return both;
}

// The words of the factors: A and IRN up to the stored entries, and in each
// factorised block its columns (from the area's start to the end of its
// last L part), its full block (FR x FC values) and the full block's row
// list and interchanges.
void expect_same_factors(const Analysed& an, const Factors& f, const Factors& g) {
  ASSERT_EQ(f.info, g.info);
  EXPECT_EQ(0, std::memcmp(&f.rinfo, &g.rinfo, sizeof f.rinfo));
  ASSERT_EQ(f.KEEP, g.KEEP);
  // (No solve when the factorisation failed: both solutions are empty, and
  // memcmp must not be handed their null data.)
  ASSERT_EQ(f.x.size(), g.x.size());
  EXPECT_TRUE(f.x.empty() || std::memcmp(f.x.data(), g.x.data(), f.x.size() * sizeof(float)) == 0);
  const int32_t n = an.n;
  auto K = [&](int64_t i) { return f.KEEP[static_cast<size_t>(i - 1)]; };
  const int32_t nb = K(ma48_keep_offsets(n, n, 1).KBLOCK + 3);
  const Ma48KeepOffsets o = ma48_keep_offsets(n, n, nb);
  const int64_t nep = K(o.IPTRO + n + 1) - 1;
  auto same = [&](int64_t from, int64_t to, const char* what) {
    for (int64_t p = from; p <= to; ++p) {
      ASSERT_EQ(f.IRN[static_cast<size_t>(p - 1)], g.IRN[static_cast<size_t>(p - 1)]) << what << " IRN " << p;
    }
  };
  auto same_values = [&](int64_t from, int64_t to, const char* what) {
    ASSERT_EQ(0, std::memcmp(f.A.data() + (from - 1), g.A.data() + (from - 1),
                             static_cast<size_t>(std::max<int64_t>(0, to - from + 1)) * sizeof(float)))
        << what;
  };
  same(1, nep, "entries");
  same_values(1, nep, "entries");
  int32_t j1 = 1, full_blocks = 0;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = K(o.NBLOCK + 3 * b), np = K(o.MBLOCK + 3 * b);
    if (np >= 0) {
      const int64_t area = nep + (b == 1 ? 1 : K(o.KBLOCK + 3 * b)) - 1;
      const int64_t fb = area + K(o.IPTRL + j1 + nc - 1) + 1;
      const int64_t fr = f.IRN[static_cast<size_t>(area + 2 - 1)], fc = nc - np;
      same(area + 1, fb - 1, "columns");
      same_values(area + 1, fb - 1, "columns");
      same(fb, fb + fr + fc - 1, "full block rows and interchanges");
      same_values(fb, fb + fr * fc - 1, "full block");
      if (fr > 0 && fc > 0) ++full_blocks;
    }
    j1 += nc;
  }
  EXPECT_GT(full_blocks, 0);
}

// Both ways of the sparse columns and of the full block's columns set.
void use(bool pipeline, bool full_on_threads) {
  ma50pipe::set_threshold_for_tests(pipeline ? 1 : 1 << 30);
  ma50full::set_threshold_for_tests(full_on_threads ? 1 : 1 << 30);
}

// Puts the thread count and both ways back as the program has them when
// the test ends, however it ends (a failed assertion returns early), so
// that the tests after it run as they would alone.
class ProgramWays {
public:
  ~ProgramWays() {
    ma50super::set_width_for_tests(0);
    ma50full::set_threshold_for_tests(0);
    ma50full::set_group_for_tests(0);
    ma50full::refuse_group_memory_for_tests(false);
    ma50pipe::set_threshold_for_tests(0);
    ma50pipe::set_together_for_tests(0);
    workers::set_count(threads_);
  }
  int32_t threads() const { return threads_; }

private:
  int32_t threads_ = workers::count();
};

TEST(Ma50FullColumns, ThreadedColumnsGiveTheColumnLoopsFactors) {
  struct Case {
    std::string name;
    Coo m;
  };
  std::vector<Case> cases;
  cases.push_back({"3-D grid 9^3", testmat::grid_3d(9, 9, 9, true)});
  cases.push_back({"2-D grid 40x40 permuted", [] {
                     Coo c = testmat::convection_diffusion_2d(40, 40);
                     testmat::permute(c, 11);
                     return c;
                   }()});
  cases.push_back({"random 600", testmat::random_sparse(600, 600, 0.008, 5, true)});
  cases.push_back({"blocks", testmat::block_triangular({1, 1, 300, 1, 250, 1}, 0.02, 0.002, 9)});
  cases.push_back({"dense 60 (no sparse pivots)", testmat::dense(60, 60, 3)});
  cases.push_back({"3-D grid 9^3, signed zeros", [] {
                     Coo c = testmat::grid_3d(9, 9, 9, true);
                     for (size_t k = 3; k < c.val.size(); k += 11) c.val[k] = -0.0f;
                     return c;
                   }()});
  const ProgramWays restore;
  int64_t runs[2] = {0, 0};  // runs built at the program's width and at 2
  int64_t joint[2] = {0, 0};  // runs applied to several columns at once: 3 columns together, the program's own
  const int64_t missing = ma50super::runs_with_rows_missing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysed an = analyse(c.m, 4 * c.m.ne() + 4 * c.m.n);
    use(false, false);  // the column loop
    const Both loop = factorise(an);
    ASSERT_GE(loop.job1.info[0], 0);
    ASSERT_GE(loop.job2.info[0], 0);
    for (int32_t threads : {1, 4}) {
      for (int32_t width : {0, 2}) {
        // -1: the program's own number, the memory for it refused (one
        // column at a time then); 11: more than the kernels hold in
        // registers at once (an eight of columns, then three).
        for (int32_t together : {1, 3, 11, 0, -1}) {
          SCOPED_TRACE(std::to_string(threads) + " threads, width " + std::to_string(width) + ", " +
                       std::to_string(together) + " columns together");
          workers::set_count(threads);
          ma50super::set_width_for_tests(width);
          ma50full::set_group_for_tests(std::max(together, 0));
          ma50full::refuse_group_memory_for_tests(together < 0);
          use(false, true);  // every full block on the threads
          const int64_t before = ma50super::runs_built(), shared = ma50super::joint_applications();
          const Both par = factorise(an);
          runs[width == 0 ? 0 : 1] += ma50super::runs_built() - before;
          const int64_t together_now = ma50super::joint_applications() - shared;
          if (together == 1 || together < 0) EXPECT_EQ(together_now, 0);
          else joint[together == 3 ? 0 : 1] += together_now;
          expect_same_factors(an, loop.job1, par.job1);
          expect_same_factors(an, loop.job2, par.job2);
        }
      }
    }
  }
  // Both widths found runs to apply, and columns solved together shared them.
  EXPECT_GT(runs[0], 0);
  EXPECT_GT(runs[1], runs[0]);
  EXPECT_GT(joint[0], 0);
  EXPECT_GT(joint[1], 0);
  EXPECT_GT(ma50super::runs_with_rows_missing(), missing);
}

// Steps of one structure applied as runs in the sparse columns, by the
// column loop at one thread and by the pipeline at several, leave the
// factors of one L column at a time (the full block's columns in the loop,
// so that every run counted is one of the sparse phase).
TEST(Ma50SparseRuns, RunsInTheSparseColumnsGiveTheFactorsOfOneColumnAtATime) {
  struct Case {
    std::string name;
    Coo m;
  };
  std::vector<Case> cases;
  cases.push_back({"3-D grid 10^3", testmat::grid_3d(10, 10, 10, true)});
  cases.push_back({"random 900", testmat::random_sparse(900, 900, 0.006, 13, true)});
  cases.push_back({"3-D grid 9^3, signed zeros", [] {
                     Coo c = testmat::grid_3d(9, 9, 9, true);
                     for (size_t k = 3; k < c.val.size(); k += 11) c.val[k] = -0.0f;
                     return c;
                   }()});
  const ProgramWays restore;
  int64_t runs[2] = {0, 0};  // runs made at the program's width and at 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysed an = analyse(c.m, 4 * c.m.ne() + 4 * c.m.n);
    workers::set_count(1);
    ma50super::set_width_for_tests(1 << 30);  // no runs anywhere
    use(false, false);
    const Both one = factorise(an);
    ASSERT_GE(one.job1.info[0], 0);
    for (int32_t width : {0, 2}) {
      for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, width " + std::to_string(width));
        workers::set_count(threads);
        ma50super::set_width_for_tests(width);
        use(threads > 1, false);
        const int64_t before = ma50super::runs_built();
        const Both par = factorise(an);
        runs[width == 0 ? 0 : 1] += ma50super::runs_built() - before;
        expect_same_factors(an, one.job1, par.job1);
        expect_same_factors(an, one.job2, par.job2);
      }
    }
  }
  EXPECT_GT(runs[0], 0);
  EXPECT_GT(runs[1], runs[0]);
}

// The pipeline of the sparse columns gives the column loop's factors, with
// the full block's columns in the loop or on the threads, at 2 and 4
// threads, and at 1 with the columns solved one at a time, three together
// and the program's number together.
TEST(Ma50SparsePipeline, PipelineGivesTheColumnLoopsFactors) {
  struct Case {
    std::string name;
    Coo m;
  };
  std::vector<Case> cases;
  cases.push_back({"3-D grid 10^3", testmat::grid_3d(10, 10, 10, true)});
  cases.push_back({"2-D grid 50x50 permuted", [] {
                     Coo c = testmat::convection_diffusion_2d(50, 50);
                     testmat::permute(c, 7);
                     return c;
                   }()});
  cases.push_back({"random 900", testmat::random_sparse(900, 900, 0.006, 13, true)});
  cases.push_back({"blocks", testmat::block_triangular({1, 1, 400, 1, 300, 1}, 0.015, 0.002, 4)});
  const ProgramWays restore;
  int64_t together = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysed an = analyse(c.m, 4 * c.m.ne() + 4 * c.m.n);
    use(false, false);
    const Both loop = factorise(an);
    ASSERT_GE(loop.job1.info[0], 0);
    struct Way {
      int32_t threads, together;
    };
    for (const Way way : {Way{2, 0}, Way{4, 0}, Way{1, 1}, Way{1, 3}, Way{1, 11}, Way{1, 0}}) {
      for (bool full_on_threads : {false, true}) {
        SCOPED_TRACE(std::to_string(way.threads) + (full_on_threads ? " threads, full block on them" : " threads") +
                     ", " + std::to_string(way.together) + " together");
        workers::set_count(way.threads);
        ma50pipe::set_together_for_tests(way.together);
        use(true, full_on_threads);
        const ma50pipe::Stats before = ma50pipe::stats();
        const int64_t shared = ma50super::joint_applications();
        const Both par = factorise(an);
        // The pipeline ran and did the columns itself.
        EXPECT_GT(ma50pipe::stats().runs, before.runs);
        EXPECT_EQ(ma50pipe::stats().handed_back, before.handed_back);
        // Columns solved together shared the runs they apply.
        if (way.threads == 1 && way.together != 1 && !full_on_threads) together += ma50super::joint_applications() - shared;
        expect_same_factors(an, loop.job1, par.job1);
        expect_same_factors(an, loop.job2, par.job2);
      }
    }
  }
  EXPECT_GT(together, 0);
}

// When the values are not the analysed ones, an expected pivot can fail the
// threshold, and with a store too small the loop reports the shortage: the
// pipeline hands back and the results are still the loop's words, INFO's
// storage estimate among them.
TEST(Ma50SparsePipeline, HandingBackGivesTheColumnLoopsResults) {
  const ProgramWays restore;
  const Coo m = testmat::random_sparse(900, 900, 0.006, 21, true);
  const Analysed an = analyse(m, 4 * m.ne() + 4 * m.n);
  Analysed other = an;  // new values, analysed pivots, room for the fill they make
  other.la = 4 * an.la;
  other.IRN.resize(static_cast<size_t>(other.la), 0);
  for (size_t k = 0; k < other.val.size(); ++k)
    other.val[k] = (k % 3 == 0 ? 1e-3f : 1.0f) * static_cast<float>((k * 7919) % 1000 + 1);
  Analysed small = an;  // room for the matrix, not for its factors
  small.la = 2 * an.ne + an.n;
  struct Case {
    const char* name;
    const Analysed* an;
    bool shortage;
  };
  for (const Case& c : {Case{"other values", &other, false}, Case{"store too small", &small, true}}) {
    SCOPED_TRACE(c.name);
    workers::set_count(restore.threads());
    use(false, false);
    const Both loop = factorise(*c.an);
    EXPECT_EQ(loop.job1.info[0] == -3, c.shortage);
    for (int32_t threads : {4, 1}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      workers::set_count(threads);
      use(true, false);
      const ma50pipe::Stats before = ma50pipe::stats();
      const Both par = factorise(*c.an);
      EXPECT_GT(ma50pipe::stats().handed_back, before.handed_back);
      if (c.shortage) {
        ASSERT_EQ(loop.job1.info, par.job1.info);
      } else {
        expect_same_factors(*c.an, loop.job1, par.job1);
        expect_same_factors(*c.an, loop.job2, par.job2);
      }
    }
  }
}

// Memory refused to the sparse columns' structure on one thread, while the
// others wait for the columns it gives them: the factorisation ends with
// the refusal, for the program's handling of refused memory, instead of the
// waiting threads waiting for ever (a run had hung, signals unheard).
TEST(Ma50FullColumns, MemoryRefusedToTheStructureOnThreadsEndsTheFactorisation) {
  const ProgramWays restore;
  const Analysed an = analyse(testmat::grid_3d(9, 9, 9, true), 4 * 9 * 9 * 9 * 8);
  workers::set_count(4);
  use(true, false);
  const int32_t runs = static_cast<int32_t>(ma50pipe::stats().runs);
  ma50pipe::refuse_structure_memory_for_tests(40);
  std::promise<bool> refused;
  std::future<bool> got = refused.get_future();
  std::thread t([&] {
    try {
      (void)factorise(an);
      refused.set_value(false);
    } catch (const std::bad_alloc&) {
      refused.set_value(true);
    }
  });
  if (got.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the factorisation waits for ever";
    std::_Exit(1);
  }
  t.join();
  ma50pipe::refuse_structure_memory_for_tests(0);
  EXPECT_GT(ma50pipe::stats().runs, runs) << "the pipeline did not run";
  EXPECT_TRUE(got.get());
  // And the next factorisation is whole.
  const Both again = factorise(an);
  EXPECT_GE(again.job1.info[0], 0);
}

}  // namespace
