// The columns of the full block computed in parallel (see
// ma50_full_columns.hpp).
#include "sparse/ma50_full_columns.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <vector>

#include "sparse/kept_storage.hpp"
#include "sparse/ma50_run_groups.hpp"
#include "sparse/ma50_supernodes.hpp"
#include "sparse/work_threads.hpp"

namespace qm::ma50full {
namespace {

using ma50col::at;

// Full blocks of fewer columns are left to the column loop: the threads'
// hand-over and the preparations would cost more than they save.
constexpr int32_t kColumns = 1024;
int32_t g_threshold = 0;

// Columns solved together on a thread (at most ma50super::kGroup): all
// that a group can take at one thread; fewer on several, where the groups'
// work vectors would crowd the shared cache and fewer, larger groups would
// share the columns out among the threads less evenly (c50's factorisation
// at 15 threads: 4.0 s with groups of 32, 3.6 s with groups of 8).
constexpr int32_t kColumnsTogether = 8;
int32_t g_group = 0;
bool g_refuse_group = false;
int32_t group() {
  if (g_group > 0) return std::min(g_group, ma50super::kGroup);
  return workers::count() == 1 ? ma50super::kGroup : kColumnsTogether;
}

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

// Sizes every thread's work vectors (M values each) for the columns it
// solves together and returns how many those are: one at a time when the
// memory for more is not there.
int32_t sized_group(Storage& st, size_t m) {
  const int32_t G = group();
  if (G > 1) {
    try {
      if (g_refuse_group) throw std::bad_alloc();
      for (ThreadWork& t : st.threads) at_least(t.wrk, m * static_cast<size_t>(G));
      return G;
    } catch (const std::bad_alloc&) {
    }
  }
  for (ThreadWork& t : st.threads) at_least(t.wrk, m);
  return 1;
}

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

// The entries L column J is read from by column K's solve: the first
// column to reach an L column solves with it in the order the column loop
// had then (cache-friendlier than the pruned order; the entries go to rows
// of their own either way).
ma50col::Entries entries_for(const Phase& ph, int32_t K, int32_t J) {
  const Storage& st = ph.st;
  const int64_t o = st.orig_at[static_cast<size_t>(J - 1)];
  if (o >= 0 && st.kfirst[static_cast<size_t>(J - 1)] == K)
    return ma50col::Entries{st.orig.data() + o, st.orig_vals.data() + o};
  return ma50col::stored_entries(ph.c.arrays, J);
}

// Pass 2 for column K, first part: its values into wrk and the column
// loop's search; its U list goes to its place in the U parts.  Returns the
// number of steps in it.
int32_t search_column(const Phase& ph, ThreadWork& t, int32_t K, float* wrk) {
  Columns& c = ph.c;
  const ma50col::Arrays& a = c.arrays;
  const Storage& st = ph.st;
  int32_t b, e;
  ph.range(K, b, e);
  const int32_t nz = e - b;
  const int32_t cs = static_cast<int32_t>(c.ast - nz);
  const ma50col::Work w{t.resume.data(), t.mark.data(), wrk};
  for (int32_t q = 0; q < nz; ++q) {
    const int32_t I = c.AROW(b + q);
    at(w.mark, I) = -1;
    at(w.wrk, I) = c.AVAL(b + q);
    t.copy[static_cast<size_t>(q)] = I;
  }
  const int64_t fr0 = st.fr0[static_cast<size_t>(K - c.NP - 1)];
  int32_t nl = 0;
  const int32_t nu = ma50col::search(
      a, w, K, t.copy.data(), cs, static_cast<int32_t>(c.ast - 1), a.irnf + fr0,
      t.lbuf.data() + t.lbuf.size(), nl, [&](int32_t jc) {
        const int64_t o = st.orig_at[static_cast<size_t>(jc - 1)];
        if (o >= 0 && st.kfirst[static_cast<size_t>(jc - 1)] == K)
          return ma50col::Source{st.orig.data() + o, int64_t{at(a.iptru, jc)} + 2, at(a.iptrl, jc)};
        return ma50col::stored(a, jc);
      });
  at(c.resume, K) = at(w.resume, K);
  return nu;
}

// Pass 2 for column K, last part: its U part and its full part stored
// from wrk (left zero).
void store_column(const Phase& ph, int32_t K, int32_t nu, float* wrk) {
  Columns& c = ph.c;
  const ma50col::Arrays& a = c.arrays;
  const int64_t fr0 = ph.st.fr0[static_cast<size_t>(K - c.NP - 1)];
  const int32_t* const ulist = a.irnf + fr0;
  for (int32_t q = 0; q < nu; ++q) {
    const int32_t I = ulist[q];
    at(a.irnf, fr0 + 1 + q) = -at(a.ip, I);
    at(a.fval, fr0 + 1 + q) = at(wrk, I);
    at(wrk, I) = 0.0f;
  }
  const int32_t uend = static_cast<int32_t>(fr0 + nu);
  at(a.iptru, K) = uend;
  at(a.iptrl, K) = uend;
  const int64_t base = c.ast + static_cast<int64_t>(K - c.NP - 1) * c.FR;
  for (int32_t i = 0; i < c.FR; ++i) {
    const int32_t row = at(a.irnf, c.rls + i);
    at(a.fval, base + i) = at(wrk, row);
    at(wrk, row) = 0.0f;
  }
  at(c.lend, K) = static_cast<int32_t>(c.ast - 1);
}

// Columns solved together (ma50_run_groups.hpp): column c is K[c], its U
// list (the search's finishing order) ulist[c][0 .. ], solved from the end.
struct SearchedColumns {
  const Phase& ph;
  int32_t K[ma50super::kGroup], q[ma50super::kGroup];
  const int32_t* ulist[ma50super::kGroup];
  float* w[ma50super::kGroup];
  float* m[ma50super::kGroup];

  int32_t step(int32_t c) const { return q[c] >= 0 ? -at(ph.c.arrays.ip, ulist[c][q[c]]) : 0; }
  int32_t whole(int32_t c, int32_t run, int32_t J) const {
    return ma50super::whole_run_at(ph.st.runs, run, J, ulist[c], q[c]);
  }
  bool single(int32_t c) {
    const int32_t I = ulist[c][q[c]];
    const int32_t J = -at(ph.c.arrays.ip, I);
    ma50col::apply_column(ph.c.arrays, w[c], I, J, entries_for(ph, K[c], J));
    --q[c];
    return true;
  }
  bool finish(int32_t) const { return true; }
  bool wait() const { return true; }
  float* wrk(int32_t c) const { return w[c]; }
  float* mult(int32_t c) const { return m[c]; }
  void ran(int32_t c, int32_t, int32_t, int32_t n) { q[c] -= n; }
};

// Columns of JOB 2 solved together: column c's U part (its steps, in the
// solve's order from the end) is IRNF(u0[c] .. q[c]); each multiplier goes
// to its step's place there, and each pivot row's value is left zero.
struct StoredColumns {
  const ma50col::Arrays& a;
  const ma50super::Runs& runs;
  int32_t q[ma50super::kGroup], u0[ma50super::kGroup];
  float* w[ma50super::kGroup];
  float* m[ma50super::kGroup];

  int32_t step(int32_t c) const { return q[c] >= u0[c] ? at(a.irnf, q[c]) : 0; }
  int32_t whole(int32_t c, int32_t run, int32_t J) const {
    return ma50super::whole_run_of(runs, run, J, q[c] - u0[c] + 1, [&](int32_t i) { return at(a.irnf, q[c] - i); });
  }
  bool single(int32_t c) {
    float* const wrk = w[c];
    const int32_t Jp = at(a.irnf, q[c]);
    const int32_t p = at(a.iptru, Jp) + 1;
    const int32_t I = at(a.irnf, p);
    const float mlt = -at(wrk, I) * at(a.fval, p);
    at(a.fval, q[c]) = mlt;
    at(wrk, I) = 0.0f;
    ma50col::axpy(wrk, a.irnf + p, a.fval + p, at(a.iptrl, Jp) - p, mlt);
    --q[c];
    return true;
  }
  bool finish(int32_t) const { return true; }
  bool wait() const { return true; }
  float* wrk(int32_t c) const { return w[c]; }
  float* mult(int32_t c) const { return m[c]; }
  void ran(int32_t c, int32_t run, int32_t J, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t I = ma50super::pivot_row_of(runs, run, J + i);
      at(a.fval, q[c] - i) = at(w[c], I);
      at(w[c], I) = 0.0f;
    }
    q[c] -= n;
  }
};

// Pass 2 for columns K0 .. K0+g-1: searched one after another, solved
// together (each in its own work vector, steps in runs applied whole, the
// operations counted afterwards in the column loop's order), stored.
void columns(const Phase& ph, ThreadWork& t, int32_t K0, int32_t g) {
  const size_t m = static_cast<size_t>(ph.c.M);
  const size_t room = t.mult.size() / static_cast<size_t>(ma50super::kGroup);
  SearchedColumns sc{ph, {}, {}, {}, {}, {}};
  for (int32_t c = 0; c < g; ++c) {
    sc.K[c] = K0 + c;
    sc.w[c] = t.wrk.data() + static_cast<size_t>(c) * m;
    sc.m[c] = t.mult.data() + static_cast<size_t>(c) * room;
    sc.q[c] = search_column(ph, t, sc.K[c], sc.w[c]) - 1;
    sc.ulist[c] = ph.c.arrays.irnf + ph.st.fr0[static_cast<size_t>(K0 + c - ph.c.NP - 1)];
  }
  int32_t nu[ma50super::kGroup];
  for (int32_t c = 0; c < g; ++c) nu[c] = sc.q[c] + 1;
  ma50super::solve_group(ph.st.runs, g, sc);
  for (int32_t c = 0; c < g; ++c) store_column(ph, sc.K[c], nu[c], sc.w[c]);
}

}  // namespace

void set_threshold_for_tests(int32_t columns) { g_threshold = columns; }
void set_group_for_tests(int32_t columns) { g_group = columns; }
void refuse_group_memory_for_tests(bool refuse) { g_refuse_group = refuse; }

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
  const size_t room = static_cast<size_t>(ma50super::mult_room(st.runs));

  // 3. The columns, a group of them at a time on each thread.
  const int32_t G = sized_group(st, m);
  const size_t gs = static_cast<size_t>(ma50super::kGroup);
  for (ThreadWork& t : st.threads) {
    t.mult.assign(room * gs, 0.0f);
    at_least(t.mark, m);
    at_least(t.resume, n);
    at_least(t.lbuf, m + 1);
    at_least(t.copy, m);
    for (int32_t i = 1; i <= c.M; ++i) at(t.mark.data(), i) = at(a.ip, i) > 0 ? c.N : 0;
    std::fill(t.wrk.begin(), t.wrk.begin() + static_cast<int64_t>(m * static_cast<size_t>(G)), 0.0f);
  }
  auto pass3 = [&](int64_t k0, int64_t k1) {
    ThreadWork& t = st.threads[static_cast<size_t>(workers::index())];
    for (int64_t k = k0; k < k1; ++k) {
      const int32_t K0 = c.NP + 1 + static_cast<int32_t>(k) * G;
      columns(ph, t, K0, std::min(G, c.N - K0 + 1));
    }
  };
  workers::parallel_for((FC + G - 1) / G, 1, pass3);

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
  const size_t room = static_cast<size_t>(ma50super::mult_room(st.runs));
  const size_t m = static_cast<size_t>(c.M);
  const int32_t G = sized_group(st, m);
  for (ThreadWork& t : st.threads) {
    t.mult.assign(room * static_cast<size_t>(ma50super::kGroup), 0.0f);
    std::fill(t.wrk.begin(), t.wrk.begin() + static_cast<int64_t>(m * static_cast<size_t>(G)), 0.0f);
  }
  auto columns = [&](int64_t k0, int64_t k1) {
    ThreadWork& t = st.threads[static_cast<size_t>(workers::index())];
    for (int64_t k = k0; k < k1; ++k) {
      const int32_t K0 = c.NP + 1 + static_cast<int32_t>(k) * G;
      const int32_t g = std::min(G, c.N - K0 + 1);
      StoredColumns sc{a, st.runs, {}, {}, {}, {}};
      for (int32_t i = 0; i < g; ++i) {
        const int32_t K = K0 + i;
        float* const wrk = t.wrk.data() + static_cast<size_t>(i) * m;
        sc.w[i] = wrk;
        sc.m[i] = t.mult.data() + static_cast<size_t>(i) * room;
        int32_t b, e;
        ph.range(K, b, e);
        for (int32_t q = b; q < e; ++q) at(wrk, c.AROW(q)) = c.AVAL(q);
        sc.u0[i] = (K > 1 ? at(a.iptrl, K - 1) : 2) + 1;
        sc.q[i] = at(a.iptru, K);
      }
      ma50super::solve_group(st.runs, g, sc);
      for (int32_t i = 0; i < g; ++i) {
        const int32_t K = K0 + i;
        float* const wrk = sc.w[i];
        const int64_t base = fb + static_cast<int64_t>(K - c.NP - 1) * c.FR;
        for (int32_t r = 0; r < c.FR; ++r) {
          const int32_t row = at(a.irnf, fb + r);
          at(a.fval, base + r) = at(wrk, row);
          at(wrk, row) = 0.0f;
        }
      }
    }
  };
  workers::parallel_for((FC + G - 1) / G, 1, columns);
  for (int32_t K = c.NP + 1; K <= c.N; ++K) {
    for (int32_t q = at(a.iptru, K); q > (K > 1 ? at(a.iptrl, K - 1) : 2); --q) {
      const int32_t J = at(a.irnf, q);
      RINFO += static_cast<float>(1 + 2 * (at(a.iptrl, J) - (at(a.iptru, J) + 1)));
    }
  }
  return true;
}

}  // namespace qm::ma50full
