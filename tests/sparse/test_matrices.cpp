// Seeded test matrices and reference facts (see test_matrices.hpp).
#include "test_matrices.hpp"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace qm::testmat {

uint64_t Rng::next() {
  // The state only steps by a fixed odd constant, with unsigned wrap-around, so it passes through
  // all 2^64 values before repeating. The mixing below works on the copy `z` and does not feed
  // back.
  s_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = s_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The remainder needs n >= 1, as 0 would divide by zero.
int32_t Rng::below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint64_t>(n)); }

// Dropping 11 bits leaves 53, which a double holds exactly. The factor is 2^-53, so the largest
// result is still below 1.
double Rng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

float Rng::value() {
  // Each value takes two draws, the magnitude first and the sign second. Changing their number or
  // order changes every matrix made from a given seed.
  const float mag = 0.1f + 0.9f * static_cast<float>(unit());
  return (next() & 1) ? mag : -mag;
}

Coo random_sparse(int32_t m, int32_t n, double density, uint64_t seed, bool diagonal) {
  Rng g(seed);
  Coo a;
  a.m = m;
  a.n = n;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= m; ++i) {
      const bool diag = diagonal && i == j;
      // A forced diagonal position skips the density draw. Its value is 2 plus or minus at most 1,
      // so it lies between 1 and 3 and cannot cancel to zero.
      if (diag || g.unit() < density) a.add(i, j, diag ? 2.0f + g.value() : g.value());
    }
  }
  return a;
}

// unit() stays below 1, so density 1 keeps every position.
Coo dense(int32_t m, int32_t n, uint64_t seed) { return random_sparse(m, n, 1.0, seed); }

Coo diagonal(int32_t n, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t i = 1; i <= n; ++i) a.add(i, i, g.value());
  return a;
}

Coo banded(int32_t n, int32_t lower, int32_t upper, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t j = 1; j <= n; ++j) {
    // The limits clip the band at the matrix edges. With n = 40, lower = 2 and upper = 1, column 1
    // has rows 1 to 3 and column 40 has rows 39 and 40.
    for (int32_t i = std::max(1, j - upper); i <= std::min(n, j + lower); ++i) {
      a.add(i, j, i == j ? 4.0f + g.value() : g.value());
    }
  }
  return a;
}

Coo triangular(int32_t n, bool upper, double density, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= n; ++i) {
      if (i == j) {
        a.add(i, j, 2.0f + g.value());
      } else if ((upper ? i < j : i > j) && g.unit() < density) {
        a.add(i, j, g.value());
      }
    }
  }
  return a;
}

Coo cycle_plus_diagonal(int32_t n, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    a.add(i, i, 2.0f + g.value());
    // The remainder closes the cycle: with n = 9, row 8 goes to column 9 and row 9 to column 1.
    // For n = 1 this entry would repeat the diagonal one.
    if (n > 1) a.add(i, i % n + 1, g.value());
  }
  return a;
}

Coo block_triangular(const std::vector<int32_t>& orders, double in_density, double above_density,
                     uint64_t seed) {
  Rng g(seed);
  Coo a;
  int32_t n = 0;
  for (int32_t k : orders) n += k;
  a.m = a.n = n;
  // `blk` gives the block of a 1-based index and `start` the first index of each block, with one
  // more element for the end. Orders {1, 1, 3} give start = {1, 2, 3, 6}, so the last block covers
  // 3 to 5.
  std::vector<int32_t> blk(static_cast<size_t>(n) + 1), start(orders.size() + 1);
  int32_t pos = 1;
  for (size_t b = 0; b < orders.size(); ++b) {
    start[b] = pos;
    for (int32_t k = 0; k < orders[b]; ++k) blk[static_cast<size_t>(pos++)] = static_cast<int32_t>(b);
  }
  start[orders.size()] = pos;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t b = blk[static_cast<size_t>(j)];
    const int32_t s = start[static_cast<size_t>(b)], e = start[static_cast<size_t>(b) + 1] - 1;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t bi = blk[static_cast<size_t>(i)];
      bool put = false;
      // The value is drawn before it is known whether the entry is kept. The number of draws then
      // depends on the block orders alone, so with the same seed another density adds or drops
      // entries without changing the values of the others.
      float v = g.value();
      if (bi == b) {
        // Diagonal, the cycle i -> i+1 within the block, random others.
        const int32_t succ = (i == e) ? s : i + 1;
        if (i == j) {
          put = true;
          v += 2.0f;
        } else if (e > s && j == succ) {
          put = true;
        } else {
          put = g.unit() < in_density;
        }
      } else if (bi < b) {
        put = g.unit() < above_density;
      }
      if (put) a.add(i, j, v);
    }
  }
  return a;
}

Coo structurally_singular(int32_t n, int32_t deficit, double density, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    // These rows compete for column 1 and the remaining ones can each take their diagonal. With n
    // = 20 and deficit = 1, rows 1 and 2 share column 1 and rows 3 to 20 match themselves, giving
    // rank 19.
    if (i <= deficit + 1) {
      a.add(i, 1, g.value());
      continue;
    }
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i || g.unit() < density) a.add(i, j, j == i ? 2.0f + g.value() : g.value());
    }
  }
  return a;
}

Coo convection_diffusion_2d(int32_t nx, int32_t ny) {
  Coo a;
  a.m = a.n = nx * ny;
  // Grid points are numbered from 1 with x running fastest: for nx = 6, point (1, 2) is 7.
  auto id = [nx](int32_t x, int32_t y) { return (y - 1) * nx + x; };
  for (int32_t y = 1; y <= ny; ++y) {
    for (int32_t x = 1; x <= nx; ++x) {
      const int32_t r = id(x, y);
      a.add(r, r, 4.0f);
      // The four neighbour values add up to -4, so an interior row sums to about zero, and rows at
      // the border, which lack neighbours, have a positive sum.
      if (x > 1) a.add(r, id(x - 1, y), -1.3f);
      if (x < nx) a.add(r, id(x + 1, y), -0.7f);
      if (y > 1) a.add(r, id(x, y - 1), -1.1f);
      if (y < ny) a.add(r, id(x, y + 1), -0.9f);
    }
  }
  return a;
}

Coo grid_3d(int32_t nx, int32_t ny, int32_t nz, bool convection) {
  Coo a;
  a.m = a.n = nx * ny * nz;
  // x runs fastest, then y, then z: on a 14 by 14 by 14 grid, point (1, 1, 2) is 196 + 1 = 197.
  auto id = [nx, ny](int32_t x, int32_t y, int32_t z) { return ((z - 1) * ny + (y - 1)) * nx + x; };
  // Neighbour values: west, east, south, north, below, above.
  const float lap[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  // Each opposite pair adds up to -2 as in the Laplacian, so only the balance between the two
  // directions differs.
  const float cd[6] = {-1.3f, -0.7f, -1.1f, -0.9f, -1.2f, -0.8f};
  const float* v = convection ? cd : lap;
  for (int32_t z = 1; z <= nz; ++z) {
    for (int32_t y = 1; y <= ny; ++y) {
      for (int32_t x = 1; x <= nx; ++x) {
        const int32_t r = id(x, y, z);
        a.add(r, r, 6.0f);
        if (x > 1) a.add(r, id(x - 1, y, z), v[0]);
        if (x < nx) a.add(r, id(x + 1, y, z), v[1]);
        if (y > 1) a.add(r, id(x, y - 1, z), v[2]);
        if (y < ny) a.add(r, id(x, y + 1, z), v[3]);
        if (z > 1) a.add(r, id(x, y, z - 1), v[4]);
        if (z < nz) a.add(r, id(x, y, z + 1), v[5]);
      }
    }
  }
  return a;
}

Coo arrow(int32_t n, uint64_t seed) {
  Rng g(seed);
  Coo a;
  a.m = a.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    a.add(i, i, 4.0f + g.value());
    // The last diagonal entry is already in place, so the border stops at n - 1 and no position
    // repeats. Order 25 gives 25 + 2 * 24 = 73 entries.
    if (i < n) {
      a.add(i, n, g.value());
      a.add(n, i, g.value());
    }
  }
  return a;
}

namespace {
// Element 0 is a filler that stays 0, so the result can be indexed by 1-based rows or columns.
// Going down from n, each slot swaps with one in 1..k, itself included.
std::vector<int32_t> random_perm(int32_t n, Rng& g) {
  std::vector<int32_t> p(static_cast<size_t>(n) + 1);
  std::iota(p.begin(), p.end(), 0);
  for (int32_t k = n; k > 1; --k) std::swap(p[static_cast<size_t>(k)], p[static_cast<size_t>(1 + g.below(k))]);
  return p;
}
}  // namespace

void shuffle_entries(Coo& a, uint64_t seed) {
  Rng g(seed);
  for (int32_t k = a.ne() - 1; k > 0; --k) {
    const auto s = static_cast<size_t>(g.below(k + 1));
    const auto t = static_cast<size_t>(k);
    // The three arrays must swap at the same two places, or values would part from their indices.
    std::swap(a.val[t], a.val[s]);
    std::swap(a.row[t], a.row[s]);
    std::swap(a.col[t], a.col[s]);
  }
}

void permute(Coo& a, uint64_t seed) {
  Rng g(seed);
  const auto pr = random_perm(a.m, g);
  const auto pc = random_perm(a.n, g);
  for (size_t k = 0; k < a.val.size(); ++k) {
    // Indices outside the matrix have no place in the permutation and stay as they are, so
    // out-of-range entries remain out of range.
    if (a.row[k] >= 1 && a.row[k] <= a.m) a.row[k] = pr[static_cast<size_t>(a.row[k])];
    if (a.col[k] >= 1 && a.col[k] <= a.n) a.col[k] = pc[static_cast<size_t>(a.col[k])];
  }
  shuffle_entries(a, g.next());
}

void add_duplicates(Coo& a, int32_t count, uint64_t seed) {
  Rng g(seed);
  // The count is taken before anything is added, so the repeats are picked from the original
  // entries. The test ne > 0 in the loop also keeps below() from being called with 0.
  const int32_t ne = a.ne();
  for (int32_t c = 0; c < count && ne > 0; ++c) {
    const auto k = static_cast<size_t>(g.below(ne));
    a.add(a.row[k], a.col[k], g.value());
  }
}

void add_out_of_range(Coo& a, int32_t count, uint64_t seed) {
  Rng g(seed);
  for (int32_t c = 0; c < count; ++c) {
    // Both indices start in range and the switch spoils one of them. The max keeps the argument of
    // below() at 1 or more for a matrix without rows or columns.
    int32_t i = 1 + g.below(std::max(a.m, 1)), j = 1 + g.below(std::max(a.n, 1));
    // The four kinds are row 0, rows m+1 to m+3, columns 0 to -2, and column n+1.
    switch (g.below(4)) {
      case 0: i = 0; break;
      case 1: i = a.m + 1 + g.below(3); break;
      case 2: j = -g.below(3); break;
      default: j = a.n + 1; break;
    }
    a.add(i, j, g.value());
  }
}

Coo transpose(const Coo& a) {
  Coo t;
  t.m = a.n;
  t.n = a.m;
  t.val = a.val;
  t.row = a.col;
  t.col = a.row;
  return t;
}

Coo merged(const Coo& a) {
  std::vector<std::tuple<int32_t, int32_t, float>> e;
  for (size_t k = 0; k < a.val.size(); ++k) {
    if (a.row[k] < 1 || a.row[k] > a.m || a.col[k] < 1 || a.col[k] > a.n) continue;
    e.emplace_back(a.col[k], a.row[k], a.val[k]);
  }
  // The key leaves out the value and the sort is stable, so duplicates are summed in their input
  // order. That matters because float addition depends on the order.
  std::stable_sort(e.begin(), e.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  Coo r;
  r.m = a.m;
  r.n = a.n;
  for (const auto& [j, i, v] : e) {
    // After the sort duplicates are neighbours, so comparing with the last entry kept is enough. A
    // sum of zero still stays as an entry.
    if (!r.val.empty() && r.col.back() == j && r.row.back() == i) {
      r.val.back() += v;
    } else {
      r.add(i, j, v);
    }
  }
  return r;
}

int32_t maximum_matching(const Coo& a, std::vector<int32_t>& col_of_row_out) {
  // Columns' row lists, then one augmenting-path search (iterative
  // depth-first) per column.
  const Coo b = merged(a);
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(b.n) + 1);
  for (size_t k = 0; k < b.val.size(); ++k) rows[static_cast<size_t>(b.col[k])].push_back(b.row[k]);
  std::vector<int32_t> col_of_row(static_cast<size_t>(b.m) + 1, 0);
  // A row is marked with the column whose search reached it. The next search has another number,
  // so the marks need no clearing.
  std::vector<int32_t> seen(static_cast<size_t>(b.m) + 1, 0);
  int32_t rank = 0;
  for (int32_t c0 = 1; c0 <= b.n; ++c0) {
    std::vector<std::pair<int32_t, size_t>> stack{{c0, 0}};  // column, next index in its list
    std::vector<int32_t> via;  // via[d]: the row through which stack[d + 1] was reached
    bool found = false;
    while (!stack.empty() && !found) {
      const int32_t c = stack.back().first;
      const auto& list = rows[static_cast<size_t>(c)];
      if (stack.back().second >= list.size()) {
        stack.pop_back();
        // While the search goes on, `via` holds one row fewer than `stack` holds columns. Dropping
        // a column therefore drops the row that led to it, and the starting column has none.
        if (!via.empty()) via.pop_back();
        continue;
      }
      // The index moves on before the row is used, so when the search comes back to this column it
      // goes on with the next row.
      const int32_t r = list[stack.back().second++];
      if (seen[static_cast<size_t>(r)] == c0) continue;
      seen[static_cast<size_t>(r)] = c0;
      via.push_back(r);
      // A free row ends the path, and `via` is now as long as `stack`. Say column 1 has rows 1 and
      // 2 and holds row 1, and column 2 has row 1 only. The search from 2 goes through row 1 to
      // column 1 and finds row 2, so the stack is {2, 1} and via is {1, 2}: row 1 passes to column
      // 2, row 2 to column 1.
      if (col_of_row[static_cast<size_t>(r)] == 0) {
        // Augment: along the stack each column takes the row below it.
        for (size_t d = 0; d < stack.size(); ++d) col_of_row[static_cast<size_t>(via[d])] = stack[d].first;
        found = true;
      } else {
        stack.emplace_back(col_of_row[static_cast<size_t>(r)], 0);
      }
    }
    if (found) ++rank;
  }
  col_of_row_out = col_of_row;
  return rank;
}

int32_t structural_rank(const Coo& a) {
  std::vector<int32_t> c;
  return maximum_matching(a, c);
}

std::vector<int32_t> irreducible_block_orders(const Coo& a) {
  const int32_t n = a.n;
  std::vector<int32_t> col_of_row;
  // Past this test every row and column is matched, so the column looked up for a row below is
  // never the 0 of an unmatched one.
  if (a.m != n || maximum_matching(a, col_of_row) < n) return {};
  // Graph on columns: edge c -> c' when row matched to c has an entry in c'.
  const Coo b = merged(a);
  std::vector<std::vector<int32_t>> out(static_cast<size_t>(n) + 1), in(static_cast<size_t>(n) + 1);
  for (size_t k = 0; k < b.val.size(); ++k) {
    // A matched entry gives an edge from a column to itself, which changes no component.
    const int32_t from = col_of_row[static_cast<size_t>(b.row[k])], to = b.col[k];
    out[static_cast<size_t>(from)].push_back(to);
    in[static_cast<size_t>(to)].push_back(from);
  }
  // Pass 1: finishing order on the graph.
  std::vector<int32_t> finish;
  std::vector<char> seen(static_cast<size_t>(n) + 1, 0);
  for (int32_t s = 1; s <= n; ++s) {
    if (seen[static_cast<size_t>(s)]) continue;
    std::vector<std::pair<int32_t, size_t>> st{{s, 0}};
    seen[static_cast<size_t>(s)] = 1;
    while (!st.empty()) {
      // This copies the pair, so `v` and `idx` keep their values when the stored index advances or
      // the push below moves the stack's memory.
      auto [v, idx] = st.back();
      if (idx < out[static_cast<size_t>(v)].size()) {
        st.back().second++;
        const int32_t w = out[static_cast<size_t>(v)][idx];
        if (!seen[static_cast<size_t>(w)]) {
          seen[static_cast<size_t>(w)] = 1;
          st.emplace_back(w, 0);
        }
      } else {
        // A column is listed only once all its outgoing edges have been followed, which is the
        // order the second pass relies on.
        finish.push_back(v);
        st.pop_back();
      }
    }
  }
  // Pass 2: components on the reversed graph in decreasing finish order.
  std::vector<int32_t> comp(static_cast<size_t>(n) + 1, 0), sizes;
  // Taken this way, each search on reversed edges stays within one strong component, because any
  // other component it could enter is already numbered.
  for (auto it = finish.rbegin(); it != finish.rend(); ++it) {
    if (comp[static_cast<size_t>(*it)]) continue;
    // Numbers start at 1 because 0 in `comp` means not yet assigned.
    const int32_t id = static_cast<int32_t>(sizes.size()) + 1;
    int32_t size = 0;
    std::vector<int32_t> st{*it};
    comp[static_cast<size_t>(*it)] = id;
    while (!st.empty()) {
      const int32_t v = st.back();
      st.pop_back();
      ++size;
      for (int32_t w : in[static_cast<size_t>(v)]) {
        if (!comp[static_cast<size_t>(w)]) {
          comp[static_cast<size_t>(w)] = id;
          st.push_back(w);
        }
      }
    }
    sizes.push_back(size);
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

std::vector<double> multiply(const Coo& a, const std::vector<double>& x) {
  std::vector<double> y(static_cast<size_t>(a.m), 0.0);
  for (size_t k = 0; k < a.val.size(); ++k) {
    const int32_t i = a.row[k], j = a.col[k];
    if (i < 1 || i > a.m || j < 1 || j > a.n) continue;
    // Matrix indices count from 1 but the vectors from 0. `x` needs at least a.n elements.
    y[static_cast<size_t>(i - 1)] += static_cast<double>(a.val[k]) * x[static_cast<size_t>(j - 1)];
  }
  return y;
}

std::vector<Case> standard_square_cases() {
  std::vector<Case> t;
  // The matrix is taken by value, so a caller can go on to permute its own copy without changing
  // the case already in the table.
  auto put = [&t](std::string name, Coo a) { t.push_back({std::move(name), std::move(a)}); };
  put("diagonal 1", diagonal(1, 1));
  put("diagonal 7", diagonal(7, 2));
  put("dense 6", dense(6, 6, 3));
  put("cycle 9", cycle_plus_diagonal(9, 4));
  put("lower triangular 12", triangular(12, false, 0.3, 5));
  put("upper triangular 12", triangular(12, true, 0.3, 6));
  put("banded 40", banded(40, 2, 1, 7));
  put("arrow 25", arrow(25, 8));
  put("convection-diffusion 6x5", convection_diffusion_2d(6, 5));
  for (uint64_t s = 0; s < 6; ++s) {
    // The forced diagonal makes these structurally nonsingular, and permuting keeps that while
    // moving the diagonal out of sight.
    Coo a = random_sparse(30 + 7 * static_cast<int32_t>(s), 30 + 7 * static_cast<int32_t>(s), 0.06, 100 + s, true);
    permute(a, 200 + s);
    put("random zero-free diagonal " + std::to_string(s), a);
  }
  for (uint64_t s = 0; s < 6; ++s) {
    // No diagonal is forced here, so at this low density some rows or columns may be empty.
    put("random " + std::to_string(s), random_sparse(25 + 5 * static_cast<int32_t>(s), 25 + 5 * static_cast<int32_t>(s), 0.05, 300 + s));
  }
  {
    Coo a = block_triangular({1, 1, 3, 1, 5, 2, 1, 1, 4}, 0.2, 0.1, 11);
    put("blocks in order", a);
    permute(a, 12);
    put("blocks permuted", a);
  }
  {
    Coo a = block_triangular({2, 1, 1, 1, 8, 1, 3, 1, 1, 1, 1, 6, 2}, 0.3, 0.05, 13);
    permute(a, 14);
    put("many blocks permuted", a);
  }
  {
    Coo a = structurally_singular(20, 1, 0.1, 15);
    permute(a, 16);
    put("singular deficit 1", a);
    Coo b = structurally_singular(30, 4, 0.08, 17);
    permute(b, 18);
    put("singular deficit 4", b);
  }
  {
    Coo a = random_sparse(15, 15, 0.1, 19, true);
    // An empty column and an empty row.
    Coo b;
    b.m = b.n = 15;
    // Dropping column 4 and row 9 from an order 15 matrix leaves a structural rank of at most 14.
    for (int32_t k = 0; k < a.ne(); ++k) {
      if (a.col[static_cast<size_t>(k)] != 4 && a.row[static_cast<size_t>(k)] != 9) {
        b.add(a.row[static_cast<size_t>(k)], a.col[static_cast<size_t>(k)], a.val[static_cast<size_t>(k)]);
      }
    }
    put("empty row and column", b);
  }
  return t;
}

}  // namespace qm::testmat
