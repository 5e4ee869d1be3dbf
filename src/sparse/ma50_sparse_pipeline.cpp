// MA50B's sparse columns in a pipeline (see ma50_sparse_pipeline.hpp).
#include "sparse/ma50_sparse_pipeline.hpp"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <new>
#include <vector>

#include "sparse/kept_storage.hpp"
#include "sparse/ma50_column_search.hpp"
#include "sparse/ma50_run_groups.hpp"
#include "sparse/ma50_supernodes.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50pipe {
namespace {

using ma50col::at;

// Fewer sparse columns are left to the column loop: waking the threads
// would cost more than they save.
constexpr int32_t kColumns = 2048;
int32_t g_threshold = 0;

// Columns solved together at one thread (at most ma50super::kGroup).
int32_t g_together = 0;
int32_t g_refuse_at = 0;  // a test's column whose structure is refused memory
int32_t together() { return g_together > 0 ? std::min(g_together, ma50super::kGroup) : ma50super::kGroup; }

// Looks with the processor's short pause before a waiting thread gives the
// processor up at each look.
constexpr int32_t kSpins = 256;

// Kept from call to call (grown when a larger matrix comes), so that a
// step's factorisation allocates nothing once the first has run.
struct Storage {
  std::vector<std::vector<float>> wrk;  // a work vector per part, kept zero
  std::vector<uint8_t> done;            // per column: its values are stored
  std::vector<int32_t> scanned;         // the scanned parts of the pruned L columns
  std::vector<int64_t> scanned_at;      // per column: where its scanned part starts
  std::vector<int32_t> pruned_by;       // per column: the column that pruned it, 0 none
  std::vector<int32_t> pruned;          // the pruned columns
  std::vector<int32_t> part;            // an L column's rows while they are partitioned
  std::vector<int32_t> ip;              // IP as it came
  ma50super::Runs runs;                 // runs of one structure, made by the structure thread
};
Storage& storage() {
  static Storage s;
  return s;
}

using kept::at_least;

struct Pipeline {
  const Sparse& s;
  Storage& st;
  std::atomic<int32_t> ready{0};  // columns 1..ready have their structure
  std::atomic<int32_t> next{1};   // the next column whose values a thread takes
  std::atomic<bool> stop{false};  // the loop must do the phase
  // The structure thread's results.
  int64_t front = 2, est = 0;
  int32_t pivots = 0;
  float rinfo = 0.0f;

  Pipeline(const Sparse& sp, Storage& sto, float r) : s(sp), st(sto), rinfo(r) {}

  void range(int32_t K, int32_t& a, int32_t& e) const {
    ma50col::column_range(s.IQ, s.ACOLST, s.N, s.NE, K, a, e);
  }
  bool done(int32_t K) const {
    return std::atomic_ref<uint8_t>(st.done[static_cast<size_t>(K)]).load(std::memory_order_acquire) != 0;
  }

  // Symmetric pruning of L column J after column K's pivot, as the loop's
  // (the same partition from both ends), on a copy of its rows: the
  // scanned part goes to the list of the pruned columns.
  void prune(int32_t J, int32_t K) {
    const int32_t p0 = at(s.iptru, J) + 2, p1 = at(s.iptrl, J);
    const int32_t n = p1 - p0 + 1;
    at_least(st.part, static_cast<size_t>(std::max(n, 1)));
    int32_t* const r = st.part.data();
    for (int32_t t = 0; t < n; ++t) r[t] = at(s.irnf, p0 + t);
    const int32_t* const ip = s.ip;
    const int32_t lo = ma50col::partition_pivoted(r, nullptr, 1, n, [ip](int32_t row) { return at(ip, row) < 0; }) - 1;
    st.scanned_at[static_cast<size_t>(J)] = static_cast<int64_t>(st.scanned.size());
    st.scanned.insert(st.scanned.end(), r, r + lo);
    at(s.lend, J) = -(p0 + lo - 1);
    st.pruned_by[static_cast<size_t>(J)] = K;
    st.pruned.push_back(J);
  }

  int32_t structured = 0;  // the columns with their structure (1..structured)

  // The structure of the columns after those that have it up to `last`, as
  // the column loop finds it, with the expected pivots.  False when the
  // loop must do the phase.
  bool structure(int32_t last) {
    const int64_t ast = static_cast<int64_t>(s.LFACT) + 1;
    const ma50col::Arrays arrays{s.irnf, s.fval, s.ip, s.iptrl, s.iptru, s.lend};
    const ma50col::Work work{s.resume, s.mark, nullptr};
    auto source = [&](int32_t jc) {
      const int32_t e = at(s.lend, jc);
      if (e >= 0) return ma50col::Source{s.irnf, 1, e};
      return ma50col::Source{st.scanned.data() + st.scanned_at[static_cast<size_t>(jc)],
                             int64_t{at(s.iptru, jc)} + 2, -e};
    };
    for (int32_t K = structured + 1; K <= last; ++K) {
      if (stop.load(std::memory_order_relaxed)) return false;
      if (K == g_refuse_at) throw std::bad_alloc();
      int32_t a, e;
      range(K, a, e);
      const int32_t nz = e - a;
      const int64_t sc = ast - nz;
      est = std::max(est, (static_cast<int64_t>(s.LFACT) - sc + 1) + front + s.M);
      if (sc - 1 - front < s.M) return false;  // the loop's shortage
      const int32_t cs = static_cast<int32_t>(sc);
      for (int32_t t = 0; t < nz; ++t) {
        const int32_t I = s.AROW(a + t);
        if (I < 1 || I > s.M || at(s.mark, I) == -1) return false;  // the loop reports it
        at(s.mark, I) = -1;
        at(s.irnf, cs + t) = I;
      }
      const int32_t fr0 = static_cast<int32_t>(front);
      at(s.iptrl, K) = static_cast<int32_t>(ast - 1);
      at(s.lend, K) = static_cast<int32_t>(ast - 1);
      int32_t nl = 0;
      int32_t* const copy = s.irnf + (cs - 1);
      int32_t* const ulist = s.irnf + fr0;
      const int32_t nu = ma50col::search(arrays, work, K, copy, cs, static_cast<int32_t>(ast - 1), ulist,
                                         copy, nl, source);
      const int32_t lpos = cs - nl;
      // The solve's operations, in its order.
      for (int32_t t = nu - 1; t >= 0; --t) {
        const int32_t Jp = -at(s.ip, ulist[t]);
        rinfo += static_cast<float>(1 + 2 * (at(s.iptrl, Jp) - at(s.iptru, Jp) - 1));
      }
      // The U part (steps), then the L part after it.
      for (int32_t t = 1; t <= nu; ++t) at(s.irnf, fr0 + t) = -at(s.ip, at(s.irnf, fr0 + t));
      const int32_t uend = fr0 + nu;
      at(s.iptru, K) = uend;
      const int32_t lstart = uend + 1;
      int32_t lstop = uend;
      for (int32_t t = lpos; t < cs; ++t) at(s.irnf, ++lstop) = at(s.irnf, t);
      int32_t pivot_row = 0;
      if (lstop >= lstart) {
        int32_t best = lstart;
        for (int32_t q = lstart + 1; q <= lstop; ++q)
          if (at(s.ip, at(s.irnf, q)) < at(s.ip, at(s.irnf, best))) best = q;
        std::swap(at(s.irnf, best), at(s.irnf, lstart));
        pivot_row = at(s.irnf, lstart);
        at(s.ip, pivot_row) = -K;
        ++pivots;
        rinfo += 1.0f;
      }
      at(s.iptrl, K) = lstop;
      at(s.lend, K) = lstop;
      if (pivot_row != 0) {
        for (int32_t t = fr0 + 1; t <= uend; ++t) {
          const int32_t Jp = at(s.irnf, t);
          if (at(s.lend, Jp) < 0) continue;
          const int32_t p = at(s.iptru, Jp) + 1, pe = at(s.iptrl, Jp);
          bool has = false;
          for (int32_t q = p + 1; q <= pe; ++q)
            if (at(s.irnf, q) == pivot_row) {
              has = true;
              break;
            }
          if (has) prune(Jp, K);
        }
      }
      front = lstop;
      // A run of one structure is made from the rows alone; the first
      // thread to take it once its values are done packs it.
      if (pivot_row != 0) ma50super::after_step(st.runs, arrays, K, false);
      structured = K;
      ready.store(K, std::memory_order_release);
    }
    return true;
  }

  // Column K's entries into work vector w (indexed from 0).
  void load(int32_t K, float* w) const {
    int32_t a, e;
    range(K, a, e);
    for (int32_t q = a; q < e; ++q) w[s.AROW(q) - 1] = s.AVAL(q);
  }

  // Applies L column Jp (final) to work vector w as the solve's step.
  void apply_step(int32_t Jp, float* w) const {
    float* const wrk = w - 1;
    const int32_t p = at(s.iptru, Jp) + 1;
    const int32_t I = at(s.irnf, p);
    const float m = -wrk[I] * at(s.fval, p);
    wrk[I] = m;
    ma50col::axpy(w, s.irnf + p, s.fval + p, at(s.iptrl, Jp) - p, m);
  }

  // Column K once its steps are applied in w: its U and L values stored
  // (w left zero), its pivot checked and the column marked done.  False
  // when its pivot is not the expected one.
  bool finish(int32_t K, float* w) {
    float* const wrk = w - 1;
    const int32_t fr0 = K == 1 ? 2 : at(s.iptrl, K - 1);
    const int32_t uend = at(s.iptru, K);
    for (int32_t q = fr0 + 1; q <= uend; ++q) {
      const int32_t I = at(s.irnf, at(s.iptru, at(s.irnf, q)) + 1);
      at(s.fval, q) = wrk[I];
      wrk[I] = 0.0f;
    }
    const int32_t lstart = uend + 1, lstop = at(s.iptrl, K);
    float c = 0.0f;
    for (int32_t q = lstart; q <= lstop; ++q) {
      const int32_t I = at(s.irnf, q);
      const float v = wrk[I];
      wrk[I] = 0.0f;
      at(s.fval, q) = v;
      c = std::max(c, std::fabs(v));
    }
    if (lstop >= lstart) {
      const float v = std::fabs(at(s.fval, lstart));
      if (!(v >= s.u * c && v > s.zerotol)) return false;
      at(s.fval, lstart) = 1.0f / at(s.fval, lstart);
    }
    std::atomic_ref<uint8_t>(st.done[static_cast<size_t>(K)]).store(1, std::memory_order_release);
    return true;
  }

  // The values of column K in work vector w (zero, and left zero).  False
  // when its pivot is not the expected one, or the pipeline is stopping.
  bool values(int32_t K, float* w, int32_t part) {
    const ma50col::Arrays arrays{s.irnf, s.fval, s.ip, s.iptrl, s.iptru, s.lend};
    int32_t* const place = st.runs.NP > 0 ? st.runs.place[static_cast<size_t>(part)].data() : nullptr;
    float mult[ma50super::kChunk];
    load(K, w);
    const int32_t fr0 = K == 1 ? 2 : at(s.iptrl, K - 1);
    const int32_t uend = at(s.iptru, K);
    for (int32_t q = uend; q > fr0; --q) {
      const int32_t Jp = at(s.irnf, q);
      const int32_t run = ma50super::run_of(st.runs, Jp);
      if (run > 0) {
        const int32_t n =
            ma50super::whole_run_of(st.runs, run, Jp, q - fr0, [&](int32_t i) { return at(s.irnf, q - i); });
        if (n > 0 && ma50super::take(st.runs, arrays, run, place, [&](int32_t J) { return done(J); })) {
          ma50super::apply(st.runs, run, Jp, w, mult);
          q -= n - 1;
          continue;
        }
      }
      for (workers::Backoff b(kSpins); !done(Jp); b.wait()) {
        if (stop.load(std::memory_order_relaxed)) {
          std::fill(w, w + s.M, 0.0f);
          return false;
        }
      }
      apply_step(Jp, w);
    }
    return finish(K, w);
  }

  // Columns K0 .. K0+g-1 (their structure known, every column before them
  // done) solved together in work vectors w + c*M (zero, and left zero),
  // each as values() solves it: the runs they apply are read once for all
  // of them.  False when a pivot is not the expected one.
  bool values_together(int32_t K0, int32_t g, float* w, int32_t part) {
    struct Group {
      Pipeline& pl;
      ma50col::Arrays a;
      int32_t* place;
      int32_t K[ma50super::kGroup], q[ma50super::kGroup], fr0[ma50super::kGroup];
      float* w[ma50super::kGroup];
      float* m[ma50super::kGroup];

      int32_t step(int32_t c) const { return q[c] > fr0[c] ? at(a.irnf, q[c]) : 0; }
      int32_t whole(int32_t c, int32_t run, int32_t J) {
        const int32_t n = ma50super::whole_run_of(pl.st.runs, run, J, q[c] - fr0[c],
                                                  [&](int32_t i) { return at(a.irnf, q[c] - i); });
        return n > 0 && ma50super::take(pl.st.runs, a, run, place, [&](int32_t j) { return pl.done(j); }) ? n : 0;
      }
      bool single(int32_t c) {
        const int32_t Jp = at(a.irnf, q[c]);
        if (!pl.done(Jp)) return false;
        pl.apply_step(Jp, w[c]);
        --q[c];
        return true;
      }
      bool finish(int32_t c) { return pl.finish(K[c], w[c]); }
      // Every column before the group is done and the first column left
      // waits for none: a column that still waits is a fault, and the loop
      // does the phase.
      bool wait() const { return false; }
      float* wrk(int32_t c) const { return w[c]; }
      float* mult(int32_t c) const { return m[c]; }
      void ran(int32_t c, int32_t, int32_t, int32_t n) { q[c] -= n; }
    };
    float mult[ma50super::kGroup][ma50super::kChunk];
    Group gr{*this, {s.irnf, s.fval, s.ip, s.iptrl, s.iptru, s.lend},
             st.runs.NP > 0 ? st.runs.place[static_cast<size_t>(part)].data() : nullptr, {}, {}, {}, {}, {}};
    for (int32_t c = 0; c < g; ++c) {
      const int32_t K = K0 + c;
      gr.K[c] = K;
      gr.w[c] = w + static_cast<size_t>(c) * static_cast<size_t>(s.M);
      gr.m[c] = mult[c];
      gr.fr0[c] = K == 1 ? 2 : at(s.iptrl, K - 1);
      gr.q[c] = at(s.iptru, K);
      load(K, gr.w[c]);
    }
    if (ma50super::solve_group(st.runs, g, gr)) return true;
    std::fill(w, w + static_cast<size_t>(g) * static_cast<size_t>(s.M), 0.0f);
    return false;
  }

  // Takes columns in order and computes their values once their structure
  // is known.
  void value_loop(float* w, int32_t part) {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const int32_t K = next.fetch_add(1, std::memory_order_relaxed);
      if (K > s.NP) return;
      for (workers::Backoff b(kSpins); ready.load(std::memory_order_acquire) < K; b.wait())
        if (stop.load(std::memory_order_relaxed)) return;
      if (!values(K, w, part)) {
        stop.store(true, std::memory_order_relaxed);
        return;
      }
    }
  }

  // The pruned L columns in the order the loop leaves them: the same
  // partition as at their pruning, of the rows pivoted by then.
  void reorder(int32_t J) {
    const int32_t by = st.pruned_by[static_cast<size_t>(J)];
    const int32_t* const ip = s.ip;
    ma50col::partition_pivoted(s.irnf, s.fval, at(s.iptru, J) + 2, at(s.iptrl, J), [ip, by](int32_t row) {
      const int32_t v = at(ip, row);
      return v < 0 && -v <= by;
    });
  }
};

}  // namespace

bool worth_it(int32_t NP) {
  const int32_t least = g_threshold > 0 ? g_threshold : kColumns;
  return NP >= least;
}

void set_threshold_for_tests(int32_t columns) { g_threshold = columns; }
void set_together_for_tests(int32_t columns) { g_together = columns; }
void refuse_structure_memory_for_tests(int32_t column) { g_refuse_at = column; }

Stats& stats() {
  static Stats s;
  return s;
}

bool factorise(const Sparse& s, Done& d, float& RINFO) {
  Storage& st = storage();
  const int32_t P = workers::count();
  const size_t m = static_cast<size_t>(s.M), n = static_cast<size_t>(s.N) + 1;
  const int32_t G = P == 1 ? together() : 1;
  if (st.wrk.size() < static_cast<size_t>(P)) st.wrk.resize(static_cast<size_t>(P));
  for (int32_t t = 0; t < P; ++t) at_least(st.wrk[static_cast<size_t>(t)], m * static_cast<size_t>(G));
  at_least(st.done, n);
  at_least(st.scanned_at, n);
  at_least(st.pruned_by, n);
  at_least(st.ip, m);
  std::fill(st.done.begin(), st.done.begin() + static_cast<int64_t>(n), uint8_t{0});
  st.scanned.clear();
  st.pruned.clear();
  std::copy(s.ip, s.ip + s.M, st.ip.begin());
  ma50super::begin(st.runs, s.M, s.NP, P);
  fexcept_t flags;
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  ++stats().runs;

  Pipeline pl(s, st, RINFO);
  bool structure_ok = true;
  if (P == 1) {
    // One thread: the structure of a group of columns, then their values
    // together.
    for (int32_t K0 = 1; K0 <= s.NP; K0 += G) {
      const int32_t g = std::min(G, s.NP - K0 + 1);
      if (!pl.structure(K0 + g - 1)) {
        structure_ok = false;
        break;
      }
      if (!pl.values_together(K0, g, st.wrk[0].data(), 0)) {
        pl.stop.store(true, std::memory_order_relaxed);
        break;
      }
    }
  } else {
    // The structure on one thread, the values on all of them.  A part
    // that fails (memory refused to the structure's tables, say) stops the
    // others, which would otherwise wait for ever for the columns it was to
    // give them; the exception then comes back on this thread, where the
    // program's handling of refused memory is.
    auto part = [&](int64_t first, int64_t last) {
      try {
        for (int64_t t = first; t < last; ++t) {
          if (t == 0 && !pl.structure(s.NP)) {
            structure_ok = false;
            pl.stop.store(true, std::memory_order_relaxed);
          }
          pl.value_loop(st.wrk[static_cast<size_t>(t)].data(), static_cast<int32_t>(t));
        }
      } catch (...) {
        pl.stop.store(true, std::memory_order_relaxed);
        throw;
      }
    };
    workers::parallel_for(P, 1, part);
  }

  if (!structure_ok || pl.stop.load(std::memory_order_relaxed)) {
    // The column loop does the phase: IP, the marks and the flags as they
    // came, the work vectors zero.
    std::copy(st.ip.begin(), st.ip.begin() + s.M, s.ip);
    std::fill(s.mark, s.mark + s.M, 0);
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    ++stats().handed_back;
    return false;
  }
  auto reorder = [&](int64_t first, int64_t last) {
    for (int64_t t = first; t < last; ++t) pl.reorder(st.pruned[static_cast<size_t>(t)]);
  };
  workers::parallel_for(static_cast<int64_t>(st.pruned.size()), 256, reorder);
  d.front = pl.front;
  d.est = pl.est;
  d.pivots = pl.pivots;
  RINFO = pl.rinfo;
  return true;
}

}  // namespace qm::ma50pipe
