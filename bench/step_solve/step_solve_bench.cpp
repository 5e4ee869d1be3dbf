// Times the decomposition stage of the step solve over steps of one pattern
// with new values: the fresh decomposition (analysis and factorisation;
// MA28AX for the MA28 family) with the pivot work file written, the
// refactorisation of a later step with the pivots reused (the pivot work
// file read back), the solve with refinement and checks (M4828I, MA48) or
// MA28C, and the store enlargements from a store started too small (the
// redos the geometric request needs).
//
//   step_solve_bench model.lh [label]        the LHS of a run (debug option 101)
//   step_solve_bench model-like N [label]    a model-like matrix of order N
//
// Prints one table row per family (times in milliseconds, best of three).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "solve/mc20a.hpp"
#include "solve/refinement.hpp"
#include "solve/step_words.hpp"
#include "solve/step_decomposition.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "model_lh.hpp"
#include "test_matrices.hpp"

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Lhs {
  int32_t n = 0;
  std::vector<float> val;
  std::vector<int32_t> row, col;
};

bool read_lh(const std::string& path, Lhs& a) {
  modellh::ModelLh m;
  const std::string why = modellh::read_model_lh(path, m);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  a.n = m.n;
  a.val = std::move(m.val);
  a.row = std::move(m.row);
  a.col = std::move(m.col);
  return true;
}

// Many blocks of order 1 around irreducible blocks of order 60, with a
// strong diagonal so that every step's values keep the pivots usable.
Lhs model_like(int32_t n) {
  std::vector<int32_t> orders;
  int32_t total = 0;
  while (total < n) {
    for (int k = 0; k < 10 && total < n; ++k, ++total) orders.push_back(1);
    const int32_t o = std::min(60, n - total);
    if (o > 0) orders.push_back(o);
    total += o;
  }
  testmat::Coo c = testmat::block_triangular(orders, 4.0 / 60, 2.0 / n, 7);
  for (int32_t i = 1; i <= n; ++i) c.add(i, i, 8.0f);
  testmat::permute(c, 11);
  c = testmat::merged(c);
  return {n, c.val, c.row, c.col};
}

struct Store {
  int32_t n = 0, cap = 0, NZ = 0;
  Array<float> EQCOEF, CNTL{{5}}, SIMRW, RSCAL, CSCAL;
  Array<int32_t> EQROW, EQCOL, COLPTR, IKEEP1, IWW, ICNTL{{9}}, INFO{{20}}, DEBG{{200}};
  float RINFO = 0;
  int32_t unit = 0;
  DecompositionArgs a;
  DecompositionWords w;

  void allocate(int32_t nn, int32_t c) {
    n = nn;
    cap = c;
    EQCOEF.allocate({c});
    EQROW.allocate({c});
    EQCOL.allocate({c});
    COLPTR.allocate({n + 1});
    IKEEP1.allocate({std::max<int64_t>(ma48_keep_length_max(n, n, false), 10 * n + 7)});
    IWW.allocate({ma48a_iw_length(n, n) + ma48b_iw_length(n, n) + 9 * n});
    SIMRW.allocate({5 * n});
    RSCAL.allocate({n});
    CSCAL.allocate({n});
    DEBG.fill(0);
  }
  void fill(const Lhs& m, float scale, int32_t use48) {
    NZ = static_cast<int32_t>(m.val.size());
    for (int32_t k = 1; k <= NZ; ++k) {
      EQROW(k) = m.row[static_cast<size_t>(k - 1)];
      EQCOL(k) = m.col[static_cast<size_t>(k - 1)];
      EQCOEF(k) = m.val[static_cast<size_t>(k - 1)] * (k % 2 ? scale : 1.0f / scale);
    }
    MC20A(n, NZ, EQCOEF.view(), EQROW.view(), COLPTR.view(), EQCOL.view(), 0);
    COLPTR(n + 1) = NZ + 1;
    for (int32_t j = 1; j <= n; ++j)
      for (int32_t k = COLPTR(j); k < COLPTR(j + 1); ++k) EQCOL(k) = j;
    a.USE48 = use48;
    a.N = n;
    a.s = {EQCOEF.view(), EQROW.view(), EQCOL.view(), COLPTR.view(), IKEEP1.view()};
    a.MMNZ48 = cap;
    a.CNTL = CNTL.view();
    a.ICNTL = ICNTL.view();
    a.INFO = INFO.view();
    a.RINFO = &RINFO;
    a.IWW = IWW.view();
    a.SIMRW = SIMRW.view();
    a.ctx.DEBG = DEBG.view();
    a.ctx.unit = unit;
    a.RSCAL = RSCAL.view();
    a.CSCAL = CSCAL.view();
    set_ma48_controls(a);
    ErrText err;
    lhs_store_layout(use48, 1, NZ, a.s, a.LHSCST, a.LHSRST, err);
  }
};

struct Row {
  double fresh = 1e30, reuse = 1e30, solve = 1e30;
  int32_t redos = 0, need = 0;
  bool ok = true;
};

Row run(const Lhs& m, int32_t use48) {
  Row r;
  const int32_t nz = static_cast<int32_t>(m.val.size());
  // Store enlargements from a store of 2 NZ + 1 (the smallest the MA28 copy allows).
  int32_t cap = 2 * nz + 1;
  Store s;
  ErrText err;
  KQUNIT("new", s.unit, err);
  records::open(s.unit, "bench.pwk", unitio::Access::create);
  for (;;) {
    s.allocate(m.n, cap);
    s.fill(m, 1.0f, use48);
    s.w = DecompositionWords{};
    s.a.ctx.step = 1;
    decompose_step(s.a, s.w, s.NZ, err);
    if (isfatal(err)) {
      std::fprintf(stderr, "%s\n", err.trimmed().c_str());
      return r.ok = false, r;
    }
    if (s.w.storage_small == 0) break;
    ++r.redos;
    cap = std::max(s.w.NWMNZ, s.w.NWMNZ1);
  }
  r.need = cap;
  for (int rep = 0; rep < 3; ++rep) {
    s.fill(m, 1.0f, use48);
    s.w = DecompositionWords{};
    s.a.ctx.step = 1;
    auto t = Clock::now();
    decompose_step(s.a, s.w, s.NZ, err);
    r.fresh = std::min(r.fresh, since(t));
    s.fill(m, 1.1f, use48);
    s.a.ctx.step = 2;
    t = Clock::now();
    decompose_step(s.a, s.w, s.NZ, err);
    r.reuse = std::min(r.reuse, since(t));
    if (isfatal(err)) return r.ok = false, r;
    std::vector<float> b(static_cast<size_t>(m.n), 1.0f), x(static_cast<size_t>(m.n));
    Array<float> rw{{m.n}}, ry{{m.n}}, ra{{m.n}}, errs{{3}};
    Array<double> rd{{m.n}};
    t = Clock::now();
    if (use48 != 0) {
      SolveFactors f;
      f.N = m.n;
      f.NZLHS = s.NZ;
      f.EQCOEF = s.EQCOEF.view();
      f.EQCOL = s.EQCOL.view();
      f.EQROWL = s.EQROW.view();
      f.IKEEP1 = s.IKEEP1.view();
      f.MMNZ48 = s.cap;
      f.IWW = s.IWW.view();
      f.CNTL = s.CNTL.view();
      f.ICNTL = s.ICNTL.view();
      f.ERRS = errs.view();
      f.INFO = s.INFO.view();
      f.DEBG = s.DEBG.view();
      SolveWork sw{rw.view(), s.SIMRW.view(), ry.view(), rd.view(), ra.view()};
      M4828I(f, sw, Arr<float>(b.data(), m.n), Arr<float>(x.data(), m.n), "Cumulative solution",
             err);
    } else {
      MA28C(m.n, Arr<const float>(s.EQCOEF.data(), s.cap), s.a.LHSCST - 1,
            Arr<const int32_t>(s.EQCOL.data(), s.cap), s.IKEEP1.view(),
            Arr<float>(b.data(), m.n), Arr<float>(s.SIMRW.data(), m.n), 1);
    }
    r.solve = std::min(r.solve, since(t));
    err.blank_out();
  }
  records::close(s.unit, true);
  KQUNIT("end", s.unit, err);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: step_solve_bench model.lh FILE [label] | model-like N [label]\n");
    return 1;
  }
  Lhs m;
  const std::string kind = argv[1];
  if (kind == "model.lh") {
    if (!read_lh(argv[2], m)) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
  } else {
    m = model_like(std::atoi(argv[2]));
  }
  const std::string label = argc > 3 ? argv[3] : argv[2];
  ErrText e;
  run_control_initial_state("ZVPROG", 32000, e);
  int32_t first = 0;
  KQUNIT("begin", first, e);
  std::string sink;
  platform::set_terminal_sink(&sink);
  // The run's own clock readings (CPU notes) come from a fixed clock; the
  // timings of this driver from the steady clock.
  platform::DateTime day;
  day.year = 2005;
  day.month = 3;
  day.day = 31;
  platform::set_clock(day);
  KQRCONM::number(49) = 90;
  KQRCONM::number(50) = 2005;
  for (int32_t use48 : {1, 0}) {
    step_words::reset_step_words();
    reset_ma28_words();
    const Row r = run(m, use48);
    std::printf("| %s | %d | %zu | %s | %.1f | %.1f | %.2f | %d | %d | %s |\n", label.c_str(), m.n,
                m.val.size(), use48 ? "MA48" : "MA28", r.fresh, r.reuse, r.solve, r.redos, r.need,
                r.ok ? "" : "failed");
    std::fflush(stdout);
    sink.clear();
  }
  return 0;
}
