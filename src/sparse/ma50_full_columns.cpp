// The columns of the full block computed in parallel (see
// ma50_full_columns.hpp).
#include "sparse/ma50_full_columns.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "sparse/kept_storage.hpp"
#include "sparse/ma50_supernodes.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50full {
namespace {

using ma50col::at;

// Full blocks of fewer columns are left to the column loop: the threads'
// hand-over and the preparations would cost more than they save.
constexpr int32_t kColumns = 1024;
int32_t g_threshold = 0;

// Storage of each thread, kept from call to call (grown when a larger
// matrix comes), so that a step's factorisation allocates nothing once the
// first has run.
struct ThreadWork {
  std::vector<int32_t> mark, resume, stamp, rowstamp, stack, lbuf, copy;
  std::vector<float> wrk, mult;
};
struct Storage {
  std::vector<ThreadWork> threads;
  std::vector<int32_t> nu, kfirst, orig;
  std::vector<float> orig_vals;
  std::vector<int64_t> fr0, orig_at;
  std::vector<uint8_t> in_u;  // JOB 2: whether a step is in some column's U part
  ma50super::Runs runs;
};
Storage& storage() {
  static Storage s;
  return s;
}

using kept::at_least;

constexpr int32_t kNone = std::numeric_limits<int32_t>::max();

struct Phase {
  Columns& c;
  Storage& st;
  // Column K's entries: AROW/AVAL(a .. e-1).
  void range(int32_t K, int32_t& a, int32_t& e) const {
    ma50col::column_range(c.IQ, c.ACOLST, c.N, c.NE, K, a, e);
  }
};

// Pass 1 for column K: checks its rows, counts its U set (the steps its
// search reaches) and records it as the first column reaching each of them
// if no earlier one does.  False when a row is out of range or repeated.
bool reach(const Phase& ph, ThreadWork& t, int32_t K) {
  const Columns& c = ph.c;
  const ma50col::Arrays& a = c.arrays;
  int32_t b, e;
  ph.range(K, b, e);
  int32_t top = 0, count = 0;
  auto visit = [&](int32_t I) {
    const int32_t J = -at(a.ip, I);
    if (J <= 0 || at(t.stamp.data(), J) == K) return;
    at(t.stamp.data(), J) = K;
    t.stack[static_cast<size_t>(top++)] = J;
  };
  for (int32_t q = b; q < e; ++q) {
    const int32_t I = c.AROW(q);
    if (I < 1 || I > c.M || at(t.rowstamp.data(), I) == K) return false;
    at(t.rowstamp.data(), I) = K;
    visit(I);
  }
  while (top > 0) {
    const int32_t J = t.stack[static_cast<size_t>(--top)];
    ++count;
    std::atomic_ref<int32_t> first(ph.st.kfirst[static_cast<size_t>(J - 1)]);
    int32_t seen = first.load(std::memory_order_relaxed);
    while (K < seen && !first.compare_exchange_weak(seen, K, std::memory_order_relaxed)) {
    }
    const ma50col::Source s = ma50col::stored(a, J);
    for (int32_t pos = at(a.iptru, J) + 2; pos <= s.end; ++pos) visit(at(a.irnf, pos));
  }
  ph.st.nu[static_cast<size_t>(K - c.NP - 1)] = count;
  return true;
}

// Pass 2 for column K: the column loop's search, solve and stores.
void column(const Phase& ph, ThreadWork& t, int32_t K) {
  Columns& c = ph.c;
  const ma50col::Arrays& a = c.arrays;
  const Storage& st = ph.st;
  int32_t b, e;
  ph.range(K, b, e);
  const int32_t nz = e - b;
  const int32_t cs = static_cast<int32_t>(c.ast - nz);
  const ma50col::Work w{t.resume.data(), t.mark.data(), t.wrk.data()};
  for (int32_t q = 0; q < nz; ++q) {
    const int32_t I = c.AROW(b + q);
    at(w.mark, I) = -1;
    at(w.wrk, I) = c.AVAL(b + q);
    t.copy[static_cast<size_t>(q)] = I;
  }
  const int64_t fr0 = st.fr0[static_cast<size_t>(K - c.NP - 1)];
  int32_t* const ulist = a.irnf + fr0;
  int32_t nl = 0;
  const int32_t nu = ma50col::search(
      a, w, K, t.copy.data(), cs, static_cast<int32_t>(c.ast - 1), ulist,
      t.lbuf.data() + t.lbuf.size(), nl, [&](int32_t jc) {
        const int64_t o = st.orig_at[static_cast<size_t>(jc - 1)];
        if (o >= 0 && st.kfirst[static_cast<size_t>(jc - 1)] == K)
          return ma50col::Source{st.orig.data() + o, int64_t{at(a.iptru, jc)} + 2, at(a.iptrl, jc)};
        return ma50col::stored(a, jc);
      });
  // The first column to reach an L column solves with it in the order the
  // column loop had then (cache-friendlier than the pruned order; the
  // entries go to rows of their own either way).
  // Steps in a run of one structure are applied together (the same
  // arithmetic; the operations are counted afterwards, in the column
  // loop's order).
  ma50super::solve(st.runs, a, w.wrk, ulist, nu, t.mult.data(), nullptr, [&](int32_t J) {
    const int64_t o = st.orig_at[static_cast<size_t>(J - 1)];
    if (o >= 0 && st.kfirst[static_cast<size_t>(J - 1)] == K)
      return ma50col::Entries{st.orig.data() + o, st.orig_vals.data() + o};
    return ma50col::stored_entries(a, J);
  });
  for (int32_t q = 0; q < nu; ++q) {
    const int32_t I = ulist[q];
    at(a.irnf, fr0 + 1 + q) = -at(a.ip, I);
    at(a.fval, fr0 + 1 + q) = at(w.wrk, I);
    at(w.wrk, I) = 0.0f;
  }
  const int32_t uend = static_cast<int32_t>(fr0 + nu);
  at(a.iptru, K) = uend;
  at(a.iptrl, K) = uend;
  const int64_t base = c.ast + static_cast<int64_t>(K - c.NP - 1) * c.FR;
  for (int32_t i = 0; i < c.FR; ++i) {
    const int32_t row = at(a.irnf, c.rls + i);
    at(a.fval, base + i) = at(w.wrk, row);
    at(w.wrk, row) = 0.0f;
  }
  at(c.lend, K) = static_cast<int32_t>(c.ast - 1);
  at(c.resume, K) = at(w.resume, K);
}

}  // namespace

void set_threshold_for_tests(int32_t columns) { g_threshold = columns; }

bool worth_it(int32_t N, int32_t NP, int32_t FR) {
  const int32_t least = g_threshold > 0 ? g_threshold : kColumns;
  return N - NP >= least && FR > 0;
}

bool compute(Columns& c, int64_t& est, float& RINFO) {
  Storage& st = storage();
  const int32_t FC = c.N - c.NP;
  const ma50col::Arrays& a = c.arrays;
  const int32_t P = workers::count();
  if (static_cast<int32_t>(st.threads.size()) < P) st.threads.resize(static_cast<size_t>(P));
  const size_t m = static_cast<size_t>(c.M), n = static_cast<size_t>(c.N);
  at_least(st.nu, static_cast<size_t>(FC));
  at_least(st.fr0, static_cast<size_t>(FC));
  at_least(st.kfirst, n);
  at_least(st.orig_at, n);
  std::fill(st.kfirst.begin(), st.kfirst.begin() + static_cast<int64_t>(n), kNone);
  Phase ph{c, st};

  // 1. U sets, first columns, checks.
  for (ThreadWork& t : st.threads) {
    at_least(t.stamp, n);
    at_least(t.stack, n);
    at_least(t.rowstamp, m);
    std::fill(t.stamp.begin(), t.stamp.begin() + static_cast<int64_t>(n), 0);
    std::fill(t.rowstamp.begin(), t.rowstamp.begin() + static_cast<int64_t>(m), 0);
  }
  std::atomic<bool> ok{true};
  auto pass1 = [&](int64_t k0, int64_t k1) {
    ThreadWork& t = st.threads[static_cast<size_t>(workers::index())];
    for (int64_t k = k0; k < k1; ++k)
      if (!reach(ph, t, c.NP + 1 + static_cast<int32_t>(k))) ok.store(false, std::memory_order_relaxed);
  };
  workers::parallel_for(FC, 16, pass1);
  if (!ok.load()) return false;

  // Places of the U parts; the storage each column needs.
  int64_t front = c.front, need = est;
  for (int32_t k = 0; k < FC; ++k) {
    int32_t b, e;
    ph.range(c.NP + 1 + k, b, e);
    const int64_t s = c.ast - (e - b);
    need = std::max(need, (int64_t{c.LFACT} - s + 1) + front + c.M);
    if (s - 1 - front < c.M) return false;  // short: the column loop handles it
    st.fr0[static_cast<size_t>(k)] = front;
    front += st.nu[static_cast<size_t>(k)];
  }
  if (front > std::numeric_limits<int32_t>::max()) return false;

  // 2. The L columns first reached unpruned: their order kept, then pruned.
  int64_t total = 0;
  for (int32_t J = 1; J <= c.NP; ++J) {
    int64_t& o = st.orig_at[static_cast<size_t>(J - 1)];
    o = -1;
    if (st.kfirst[static_cast<size_t>(J - 1)] == kNone || at(c.lend, J) < 0) continue;
    o = total;
    total += std::max(0, at(a.iptrl, J) - at(a.iptru, J) - 1);
  }
  at_least(st.orig, static_cast<size_t>(total));
  at_least(st.orig_vals, static_cast<size_t>(total));
  auto pass2 = [&](int64_t j0, int64_t j1) {
    for (int64_t j = j0; j < j1; ++j) {
      const int32_t J = static_cast<int32_t>(j) + 1;
      const int64_t o = st.orig_at[static_cast<size_t>(j)];
      if (o < 0) continue;
      const int32_t p0 = at(a.iptru, J) + 2, p1 = at(a.iptrl, J);
      std::copy(a.irnf + (p0 - 1), a.irnf + p1, st.orig.begin() + o);
      std::copy(a.fval + (p0 - 1), a.fval + p1, st.orig_vals.begin() + o);
      ma50col::prune(a, c.lend, J);
    }
  };
  workers::parallel_for(c.NP, 4096, pass2);

  // The runs of one structure among the L columns reached.
  ma50super::build(st.runs, a, c.M, c.NP, ma50super::width(),
                   [&](int32_t J) { return st.kfirst[static_cast<size_t>(J - 1)] != kNone; });
  const size_t widest = static_cast<size_t>(ma50super::widest(st.runs));

  // 3. The columns.
  for (ThreadWork& t : st.threads) {
    at_least(t.mult, widest);
    at_least(t.mark, m);
    at_least(t.resume, n);
    at_least(t.lbuf, m + 1);
    at_least(t.copy, m);
    at_least(t.wrk, m);
    for (int32_t i = 1; i <= c.M; ++i) at(t.mark.data(), i) = at(a.ip, i) > 0 ? c.N : 0;
    std::fill(t.wrk.begin(), t.wrk.begin() + static_cast<int64_t>(m), 0.0f);
  }
  auto pass3 = [&](int64_t k0, int64_t k1) {
    ThreadWork& t = st.threads[static_cast<size_t>(workers::index())];
    for (int64_t k = k0; k < k1; ++k) column(ph, t, c.NP + 1 + static_cast<int32_t>(k));
  };
  workers::parallel_for(FC, 4, pass3);

  // The operations, added as the column loop adds them.
  for (int32_t K = c.NP + 1; K <= c.N; ++K) {
    const int64_t f = st.fr0[static_cast<size_t>(K - c.NP - 1)];
    for (int64_t q = at(a.iptru, K); q > f; --q) {
      const int32_t J = at(a.irnf, q);
      RINFO += static_cast<float>(1 + 2 * (at(a.iptrl, J) - (at(a.iptru, J) + 1)));
    }
  }
  c.front = front;
  est = need;
  return true;
}

bool refactorise(Columns& c, int64_t fb, float& RINFO) {
  Storage& st = storage();
  const int32_t FC = c.N - c.NP;
  const ma50col::Arrays& a = c.arrays;
  const int32_t P = workers::count();
  if (static_cast<int32_t>(st.threads.size()) < P) st.threads.resize(static_cast<size_t>(P));
  Phase ph{c, st};
  for (int32_t K = c.NP + 1; K <= c.N; ++K) {
    int32_t b, e;
    ph.range(K, b, e);
    for (int32_t q = b; q < e; ++q)
      if (c.AROW(q) < 1 || c.AROW(q) > c.M) return false;
  }
  // The runs of one structure among the steps in the columns' U parts.
  at_least(st.in_u, static_cast<size_t>(c.NP));
  std::fill(st.in_u.begin(), st.in_u.begin() + c.NP, uint8_t{0});
  for (int32_t K = c.NP + 1; K <= c.N; ++K)
    for (int32_t q = at(a.iptru, K); q > (K > 1 ? at(a.iptrl, K - 1) : 2); --q) {
      const int32_t J = at(a.irnf, q);
      if (J >= 1 && J <= c.NP) st.in_u[static_cast<size_t>(J - 1)] = 1;
    }
  ma50super::build(st.runs, a, c.M, c.NP, ma50super::width(),
                   [&](int32_t J) { return st.in_u[static_cast<size_t>(J - 1)] != 0; });
  const size_t widest = static_cast<size_t>(ma50super::widest(st.runs));
  const size_t m = static_cast<size_t>(c.M);
  for (ThreadWork& t : st.threads) {
    at_least(t.wrk, m);
    at_least(t.mult, widest);
    std::fill(t.wrk.begin(), t.wrk.begin() + static_cast<int64_t>(m), 0.0f);
  }
  auto columns = [&](int64_t k0, int64_t k1) {
    ThreadWork& t = st.threads[static_cast<size_t>(workers::index())];
    float* const wrk = t.wrk.data();
    int32_t* const irnf = a.irnf;
    float* const fval = a.fval;
    for (int64_t k = k0; k < k1; ++k) {
      const int32_t K = c.NP + 1 + static_cast<int32_t>(k);
      int32_t b, e;
      ph.range(K, b, e);
      for (int32_t q = b; q < e; ++q) at(wrk, c.AROW(q)) = c.AVAL(q);
      const int32_t u0 = (K > 1 ? at(a.iptrl, K - 1) : 2) + 1, u1 = at(a.iptru, K);
      for (int32_t q = u1; q >= u0; --q) {
        const int32_t Jp = at(irnf, q);
        const int32_t run = ma50super::run_of(st.runs, Jp);
        const int32_t n = run > 0 ? ma50super::whole_run_of(st.runs, run, Jp, q - u0 + 1,
                                                            [&](int32_t i) { return at(irnf, q - i); })
                                  : 0;
        if (n > 0) {
          // A run of one structure: its multipliers go to the U part.
          ma50super::apply(st.runs, run, Jp, wrk, t.mult.data());
          for (int32_t i = 0; i < n; ++i) {
            const int32_t I = ma50super::pivot_row_of(st.runs, run, Jp + i);
            at(fval, q - i) = at(wrk, I);
            at(wrk, I) = 0.0f;
          }
          q -= n - 1;
          continue;
        }
        const int32_t p = at(a.iptru, Jp) + 1;
        const int32_t I = at(irnf, p);
        const float mlt = -at(wrk, I) * at(fval, p);
        at(fval, q) = mlt;
        at(wrk, I) = 0.0f;
        const int32_t len = at(a.iptrl, Jp) - p;
        const int32_t* rows = irnf + p;
        const float* vals = fval + p;
        ma50col::axpy(wrk, rows, vals, len, mlt);
      }
      const int64_t base = fb + static_cast<int64_t>(K - c.NP - 1) * c.FR;
      for (int32_t i = 0; i < c.FR; ++i) {
        const int32_t row = at(irnf, fb + i);
        at(fval, base + i) = at(wrk, row);
        at(wrk, row) = 0.0f;
      }
    }
  };
  workers::parallel_for(FC, 4, columns);
  for (int32_t K = c.NP + 1; K <= c.N; ++K) {
    for (int32_t q = at(a.iptru, K); q > (K > 1 ? at(a.iptrl, K - 1) : 2); --q) {
      const int32_t J = at(a.irnf, q);
      RINFO += static_cast<float>(1 + 2 * (at(a.iptrl, J) - (at(a.iptru, J) + 1)));
    }
  }
  return true;
}

}  // namespace qm::ma50full
