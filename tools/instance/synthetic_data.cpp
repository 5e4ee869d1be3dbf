// The seeded generator of the synthetic data base (see synthetic_data.hpp).
//
// Every flow is built in 64-bit integers over the natural orders of the
// entities (wares, areas, resources, activities, builders); the draws are
// consumed in exactly the order of docs/INSTANCE.md section 6.3, so that a
// case is the same on every machine.  Only at the end are the values put
// into the file orders of the sets and converted to single precision.
#include "synthetic_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model_tables.hpp"

namespace qm::instance {

uint64_t Stream::next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int64_t Stream::draw(int64_t lo, int64_t hi) {
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int64_t>(next() % span);
}

std::vector<int64_t> partition(int64_t total, const std::vector<int64_t>& w) {
  std::vector<int64_t> part(w.size(), 0);
  int64_t sum = 0;
  for (int64_t x : w) sum += x;
  if (sum <= 0) return part;
  std::vector<int64_t> rem(w.size(), 0);
  int64_t given = 0;
  for (size_t k = 0; k < w.size(); ++k) {
    part[k] = total * w[k] / sum;
    rem[k] = total * w[k] % sum;
    given += part[k];
  }
  // The rest, one each, to the largest remainders; the lower index first
  // among equal remainders (a stable order by falling remainder).
  std::vector<size_t> idx(w.size());
  for (size_t k = 0; k < idx.size(); ++k) idx[k] = k;
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return rem[a] > rem[b]; });
  for (int64_t left = total - given, k = 0; left > 0; --left, ++k) ++part[idx[static_cast<size_t>(k)]];
  return part;
}

bool preset_case(const std::string& name, CaseDef& s) {
  struct P {
    const char* name;
    int32_t n1, n2, n7, n8, n9, n10;
    uint64_t seed;
    bool taxes;
    int32_t cap;
  };
  static const P presets[] = {
      {"tiny", 2, 2, 1, 1, 1, 1, 1, false, 8},     {"shape", 3, 4, 1, 7, 2, 5, 2, true, 16},
      {"bench-m", 20, 30, 2, 3, 1, 1, 3, true, 16}, {"bench-l", 60, 60, 2, 3, 1, 1, 4, true, 16},
      {"bench-xl", 100, 80, 2, 3, 1, 1, 5, true, 16},
  };
  for (const P& p : presets) {
    if (name != p.name) continue;
    s = CaseDef{};
    s.name = p.name;
    s.n1 = p.n1;
    s.n2 = p.n2;
    s.n7 = p.n7;
    s.n8 = p.n8;
    s.n9 = p.n9;
    s.n10 = p.n10;
    s.seed = p.seed;
    s.taxes = p.taxes;
    s.cap = p.cap;
    return true;
  }
  return false;
}

std::vector<std::string> preset_names() { return {"tiny", "shape", "bench-m", "bench-l", "bench-xl"}; }

std::string element_name(const char* prefix, int32_t k, int32_t setsize) {
  int width = 2;
  for (int32_t x = setsize; x >= 100; x /= 10) ++width;
  std::string digits = std::to_string(k);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return prefix + digits;
}

namespace {

// Dense arrays over natural indices, first index fastest.
struct A2 {
  int64_t n1 = 0;
  std::vector<int64_t> v;
  A2() = default;
  A2(int64_t a, int64_t b) : n1(a), v(static_cast<size_t>(a * b), 0) {}
  int64_t& operator()(int64_t i, int64_t j) { return v[static_cast<size_t>(i + n1 * j)]; }
};
struct A3 {
  int64_t n1 = 0, n2 = 0;
  std::vector<int64_t> v;
  A3() = default;
  A3(int64_t a, int64_t b, int64_t c) : n1(a), n2(b), v(static_cast<size_t>(a * b * c), 0) {}
  int64_t& operator()(int64_t i, int64_t j, int64_t k) {
    return v[static_cast<size_t>(i + n1 * (j + n2 * k))];
  }
};

// The natural order of each set as names: sets 2, 7, 8, 9 and 1 their own
// elements; 6 = 8 then 7; 10 = the first n10 of 6; 4 = 2 then 6; 5 = 2
// then 9; 3 = 2, 6, then 9.
std::array<std::vector<std::string>, 11> natural_orders(const CaseDef& c) {
  std::array<std::vector<std::string>, 11> nat;
  const auto own = [](int32_t set, int32_t n) {
    std::vector<std::string> v;
    for (int32_t k = 1; k <= n; ++k) v.push_back(element_name(sets()[static_cast<size_t>(set - 1)].prefix, k, n));
    return v;
  };
  nat[1] = own(1, c.n1);
  nat[2] = own(2, c.n2);
  nat[7] = own(7, c.n7);
  nat[8] = own(8, c.n8);
  nat[9] = own(9, c.n9);
  const auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  nat[6] = cat(nat[8], nat[7]);
  nat[10] = std::vector<std::string>(nat[6].begin(), nat[6].begin() + c.n10);
  nat[4] = cat(nat[2], nat[6]);
  nat[5] = cat(nat[2], nat[9]);
  nat[3] = cat(cat(nat[2], nat[6]), nat[9]);
  return nat;
}

// The map of each relation from the file orders: the position in the big
// set of each element of the small set; -1 entries when an element is
// missing (never for the orders made here).
void make_maps(DataBase& db) {
  for (int32_t s = 1; s <= kNumSubset; ++s) {
    const SubsetDef& d = subsets()[static_cast<size_t>(s - 1)];
    const auto& small = db.names[static_cast<size_t>(d.small)];
    const auto& big = db.names[static_cast<size_t>(d.big)];
    std::vector<int32_t> m;
    for (const std::string& e : small) {
      const auto it = std::find(big.begin(), big.end(), e);
      m.push_back(it == big.end() ? -1 : static_cast<int32_t>(it - big.begin()) + 1);
    }
    db.map[static_cast<size_t>(s)] = m;
  }
}

bool maps_acceptable(const DataBase& db) {
  for (int32_t s = 1; s <= kNumSubset; ++s) {
    const auto& m = db.map[static_cast<size_t>(s)];
    if (m.size() < 2) continue;
    bool increasing = true;
    for (size_t k = 1; k < m.size() && increasing; ++k) increasing = m[k] > m[k - 1];
    if (increasing) return false;
  }
  return true;
}

std::string fail(const std::string& why) { return why; }

}  // namespace

std::string generate(const CaseDef& c, DataBase& db) {
  db = DataBase{};
  db.casedef = c;
  if (c.n2 < 1 || c.n9 < 1 || c.n7 < 0 || c.n8 < 0)
    return fail("sizes out of range: n2 and n9 must be at least 1, n7 and n8 at least 0");
  // One area ships nothing: no carriage margins, so the carriage equations
  // PTRANS and QTRANS hold no entry and the columns of v032 and pt are empty
  // under any closure (a limit of the model, not of the data).
  if (c.n1 < 2)
    return fail("sizes out of range: n1 must be at least 2 (with one area nothing is shipped, "
                "the carriage equations are empty and no closure can be solved)");
  const int64_t n1 = c.n1, n2 = c.n2, n7 = c.n7, n8 = c.n8, n9 = c.n9, n10 = c.n10;
  const int64_t n6 = n7 + n8, n5 = n2 + n9;
  if (n6 < 1) return fail("sizes out of range: the set RESOURCE (n7 + n8) must not be empty");
  if (n10 < 1 || n10 > n6) return fail("sizes out of range: n10 must lie between 1 and n7 + n8");
  // Sizes that no preset comes near; they keep every product below 2^31.
  if (n1 > 2000 || n2 > 2000 || n7 > 2000 || n8 > 2000 || n9 > 2000 || n2 * n1 * n1 > 100000000 ||
      n6 * n5 * n1 > 100000000)
    return fail("sizes out of range: the case is too large");
  if (c.cap < 1) return fail("the value cap must be at least 1");
  const bool taxes = c.taxes;
  const bool spoiled = !c.spoil.empty();
  if (spoiled && c.spoil != "zero-viws" && c.spoil != "zero-govexp" && c.spoil != "zero-vpa" &&
      c.spoil != "nan-vst")
    return fail("unknown variant '" + c.spoil + "'");

  db.size = {0, c.n1, c.n2, static_cast<int32_t>(n2 + n6 + n9), static_cast<int32_t>(n2 + n6),
             static_cast<int32_t>(n5), static_cast<int32_t>(n6), c.n7, c.n8, c.n9, c.n10};
  const int64_t denom = n1 * n2 * (n1 + n2 + n9 + 3);
  const int64_t M = std::max<int64_t>(4, std::min<int64_t>(c.cap, (int64_t{1} << 20) / denom));
  db.magnitude = static_cast<int32_t>(M);

  Stream rnd(c.seed);
  const auto tax = [&](int64_t lo, int64_t hi) -> int64_t { return taxes ? rnd.draw(lo, hi) : 0; };

  // Step 0: the element orders.
  const auto nat = natural_orders(c);
  bool accepted = false;
  for (int tries = 0; tries < 1000 && !accepted; ++tries) {
    db.names = nat;
    for (int32_t k = 2; k <= kNumSet; ++k) {
      auto& v = db.names[static_cast<size_t>(k)];
      for (int64_t p = static_cast<int64_t>(v.size()) - 1; p >= 1; --p) {
        const int64_t q = rnd.draw(0, p);
        std::swap(v[static_cast<size_t>(p)], v[static_cast<size_t>(q)]);
      }
    }
    make_maps(db);
    accepted = maps_acceptable(db);
  }
  if (!accepted) return fail("no element order without an increasing subset map in 1000 tries");

  // Step 1: shipments (i, r, s: from r to s).
  A3 VXMD(n2, n1, n1), VXWD(n2, n1, n1), VTWR(n2, n1, n1), VIWS(n2, n1, n1), VIMS(n2, n1, n1);
  for (int64_t i = 0; i < n2; ++i)
    for (int64_t r = 0; r < n1; ++r)
      for (int64_t s = 0; s < n1; ++s) {
        if (r == s) continue;
        const int64_t x = rnd.draw(1, M), xt = tax(0, 2), m = rnd.draw(1, 3), mt = tax(0, 2);
        VXMD(i, r, s) = x;
        VXWD(i, r, s) = x + xt;
        VTWR(i, r, s) = m;
        VIWS(i, r, s) = x + xt + m;
        VIMS(i, r, s) = x + xt + m + mt;
      }
  // Step 2: carriage supply clears the margins.
  A2 VST(n2, n1);
  {
    int64_t T = 0;
    for (int64_t x : VTWR.v) T += x;
    std::vector<int64_t> w;
    for (int64_t i = 0; i < n2; ++i)
      for (int64_t r = 0; r < n1; ++r) w.push_back(rnd.draw(1, 4));
    const auto p = partition(T, w);
    size_t k = 0;
    for (int64_t i = 0; i < n2; ++i)
      for (int64_t r = 0; r < n1; ++r) VST(i, r) = p[k++];
  }
  // The world totals of the shipments are known now; a case that breaks
  // their bound is refused before the rest is built.
  const int64_t lim23 = int64_t{1} << 23;
  const auto total = [](const std::vector<int64_t>& v) {
    int64_t t = 0;
    for (int64_t x : v) t += x;
    return t;
  };
  if (!spoiled && (total(VXMD.v) >= lim23 || total(VXWD.v) >= lim23 || total(VIWS.v) >= lim23 ||
                   total(VIMS.v) >= lim23 || total(VST.v) >= lim23 || total(VTWR.v) >= lim23))
    return fail("a world total of the shipments reaches 2^23");
  // Step 3: imported uses.
  A2 VIPM(n2, n1), VIGM(n2, n1);
  A3 VIFM(n2, n5, n1);
  for (int64_t i = 0; i < n2; ++i)
    for (int64_t r = 0; r < n1; ++r) {
      int64_t t = 0;
      for (int64_t s = 0; s < n1; ++s) t += VIMS(i, s, r);
      std::vector<int64_t> w;
      w.push_back(rnd.draw(2, 4));
      w.push_back(rnd.draw(1, 2));
      for (int64_t j = 0; j < n5; ++j) w.push_back(rnd.draw(0, 3));
      const auto p = partition(t, w);
      VIPM(i, r) = p[0];
      VIGM(i, r) = p[1];
      for (int64_t j = 0; j < n5; ++j) VIFM(i, j, r) = p[static_cast<size_t>(2 + j)];
    }
  // Step 4: domestic uses.
  A2 VDGM(n2, n1);
  A3 VDFM(n2, n5, n1);
  for (int64_t i = 0; i < n2; ++i)
    for (int64_t r = 0; r < n1; ++r) {
      VDGM(i, r) = rnd.draw(1, M);
      for (int64_t j = 0; j < n5; ++j) VDFM(i, j, r) = rnd.draw(0, M);
    }
  // Step 5: users' prices of activities and government.
  A3 VDFA(n2, n5, n1), VIFA(n2, n5, n1);
  A2 VDGA(n2, n1), VIGA(n2, n1);
  for (int64_t i = 0; i < n2; ++i)
    for (int64_t r = 0; r < n1; ++r) {
      for (int64_t j = 0; j < n5; ++j) {
        VDFA(i, j, r) = VDFM(i, j, r) + (VDFM(i, j, r) > 0 ? tax(0, 1) : 0);
        VIFA(i, j, r) = VIFM(i, j, r) + (VIFM(i, j, r) > 0 ? tax(0, 1) : 0);
      }
      VDGA(i, r) = VDGM(i, r) + tax(0, 1);
      VIGA(i, r) = VIGM(i, r) + tax(0, 1);
    }
  // Step 6: the trade balance of each area.
  std::vector<int64_t> TB(static_cast<size_t>(n1), 0);
  for (int64_t r = 0; r < n1; ++r) {
    int64_t t = 0;
    for (int64_t i = 0; i < n2; ++i) {
      for (int64_t s = 0; s < n1; ++s) t += VXWD(i, r, s) - VIWS(i, s, r);
      t += VST(i, r);
    }
    TB[static_cast<size_t>(r)] = t;
  }
  // The cost of the bought inputs of an activity.
  const auto inputs = [&](int64_t j, int64_t r) {
    int64_t x = 0;
    for (int64_t k = 0; k < n2; ++k) x += VDFA(k, j, r) + VIFA(k, j, r);
    return x;
  };
  // Step 7: resource payments of activities.
  A2 F(n5, n1);
  for (int64_t r = 0; r < n1; ++r) {
    for (int64_t j = 0; j < n2; ++j) {
      int64_t need = VST(j, r) + VDGM(j, r) + 1 - inputs(j, r);
      for (int64_t s = 0; s < n1; ++s) need += VXMD(j, r, s);
      for (int64_t jj = 0; jj < n5; ++jj) need += VDFM(j, jj, r);
      F(j, r) = rnd.draw(n6, n6 + M) + std::max<int64_t>(0, need);
    }
    int64_t Cb = 0;
    for (int64_t b = 0; b < n9; ++b) Cb += inputs(n2 + b, r);
    const int64_t needinv = 4 * std::max<int64_t>(1, -TB[static_cast<size_t>(r)]) + 4;
    std::vector<int64_t> fb;
    int64_t sumfb = 0;
    for (int64_t b = 0; b < n9; ++b) {
      fb.push_back(rnd.draw(n6, n6 + M));
      sumfb += fb.back();
    }
    const int64_t shortfall = std::max<int64_t>(0, needinv - Cb - sumfb);
    const auto p = partition(shortfall, std::vector<int64_t>(static_cast<size_t>(n9), 1));
    for (int64_t b = 0; b < n9; ++b) F(n2 + b, r) = fb[static_cast<size_t>(b)] + p[static_cast<size_t>(b)];
  }
  // Step 8: resource payments by resource.
  A3 EVFA(n6, n5, n1), VFM(n6, n5, n1);
  for (int64_t r = 0; r < n1; ++r)
    for (int64_t j = 0; j < n5; ++j) {
      std::vector<int64_t> w;
      for (int64_t e = 0; e < n6; ++e) w.push_back(rnd.draw(1, 3));
      const auto p = partition(F(j, r) - n6, w);
      for (int64_t e = 0; e < n6; ++e) {
        EVFA(e, j, r) = 1 + p[static_cast<size_t>(e)];
        VFM(e, j, r) = EVFA(e, j, r) - (EVFA(e, j, r) > 1 ? tax(0, 1) : 0);
      }
    }
  // Step 9: outputs and household demand.
  A2 OT(n2, n1), VDPM(n2, n1), VDPA(n2, n1), VIPA(n2, n1);
  for (int64_t r = 0; r < n1; ++r)
    for (int64_t i = 0; i < n2; ++i) {
      int64_t voa = inputs(i, r);
      for (int64_t e = 0; e < n6; ++e) voa += EVFA(e, i, r);
      OT(i, r) = tax(0, 2);
      int64_t dpm = voa + OT(i, r) - VST(i, r) - VDGM(i, r);
      for (int64_t s = 0; s < n1; ++s) dpm -= VXMD(i, r, s);
      for (int64_t j = 0; j < n5; ++j) dpm -= VDFM(i, j, r);
      VDPM(i, r) = dpm;
      VDPA(i, r) = dpm + tax(0, 1);
      VIPA(i, r) = VIPM(i, r) + tax(0, 1);
    }
  // Step 10: resource income.
  A2 EVOA(n6, n1);
  for (int64_t r = 0; r < n1; ++r)
    for (int64_t e = 0; e < n6; ++e) {
      int64_t v = 0;
      for (int64_t j = 0; j < n5; ++j) v += VFM(e, j, r);
      EVOA(e, r) = v - (v > 1 ? tax(0, 1) : 0);
    }
  // Step 11: stock.  Set 10 holds the first n10 resources of the natural
  // order of RESOURCE.
  std::vector<int64_t> REGINV(static_cast<size_t>(n1)), K(static_cast<size_t>(n1)),
      VDEP(static_cast<size_t>(n1)), VKB(static_cast<size_t>(n1));
  for (int64_t r = 0; r < n1; ++r) {
    int64_t inv = 0;
    for (int64_t b = 0; b < n9; ++b) {
      inv += inputs(n2 + b, r);
      for (int64_t e = 0; e < n6; ++e) inv += EVFA(e, n2 + b, r);
    }
    int64_t k = 0;
    for (int64_t e = 0; e < n10; ++e) k += EVOA(e, r);
    const size_t ur = static_cast<size_t>(r);
    REGINV[ur] = inv;
    K[ur] = k;
    VDEP[ur] = std::max<int64_t>(1, std::min(inv, k) / 4);
    VKB[ur] = 10 * VDEP[ur] + rnd.draw(0, VDEP[ur]);
  }
  // Step 12: saving, the residual of the regional budget (the twelve sums
  // of SURPLUS on the whole-number data).
  std::vector<int64_t> SAVE(static_cast<size_t>(n1));
  for (int64_t r = 0; r < n1; ++r) {
    int64_t t = -VDEP[static_cast<size_t>(r)];
    for (int64_t e = 0; e < n6; ++e) t += EVOA(e, r);                             // T1
    for (int64_t i = 0; i < n2; ++i) t += OT(i, r);                               // T2, wares
    for (int64_t e = 0; e < n6; ++e) {                                            // T2, resources
      int64_t v = 0;
      for (int64_t j = 0; j < n5; ++j) v += VFM(e, j, r);
      t += v - EVOA(e, r);
    }
    for (int64_t j = 0; j < n5; ++j)
      for (int64_t e = 0; e < n6; ++e) t += EVFA(e, j, r) - VFM(e, j, r);         // T3
    for (int64_t i = 0; i < n2; ++i) {
      t += VIPA(i, r) - VIPM(i, r) + VDPA(i, r) - VDPM(i, r);                     // T4, T5
      t += VIGA(i, r) - VIGM(i, r) + VDGA(i, r) - VDGM(i, r);                     // T6, T7
      for (int64_t j = 0; j < n5; ++j)
        t += VIFA(i, j, r) - VIFM(i, j, r) + VDFA(i, j, r) - VDFM(i, j, r);       // T8, T9
      for (int64_t s = 0; s < n1; ++s)
        t += VXWD(i, r, s) - VXMD(i, r, s) + VIMS(i, s, r) - VIWS(i, s, r);       // T10, T11
      t -= VIPA(i, r) + VDPA(i, r) + VIGA(i, r) + VDGA(i, r);                     // T12
    }
    SAVE[static_cast<size_t>(r)] = t;
  }
  // Step 13: parameters (eighths, halves and quarters: exact in single
  // precision).
  A2 P27(n2, n1), P28(n2, n1);
  for (int64_t i = 0; i < n2; ++i)
    for (int64_t r = 0; r < n1; ++r) {
      P27(i, r) = rnd.draw(1, 7);
      P28(i, r) = rnd.draw(6, 10);
    }
  std::vector<int64_t> P29, P30, P31, P32, P33;
  for (int64_t i = 0; i < n2; ++i) P29.push_back(rnd.draw(2, 8));
  for (int64_t i = 0; i < n2; ++i) P30.push_back(rnd.draw(4, 10));
  for (int64_t j = 0; j < n5; ++j) P31.push_back(rnd.draw(1, 4));
  for (int64_t t = 0; t < n7; ++t) P32.push_back(-rnd.draw(1, 4));
  for (int64_t r = 0; r < n1; ++r) P33.push_back(rnd.draw(1, 4));
  // C00034 weighs an area's expected return against the global one in
  // RORGLOBAL and GLOBALINV.  At 1/2 the rows of RORGLOBAL weighted by
  // NETINV/GLOBINV add up to the row of GLOBALINV (their sum is
  // (2*C00034 - 1) times a row), so the left-hand side is singular: the
  // middle draw gives 7/8 in its place, the other two keep 1/4 and 3/4.
  const int64_t k34 = rnd.draw(1, 3);
  const int64_t P34 = k34 == 2 ? 7 : 2 * k34;  // in eighths

  // The generator's own checks: the two saving identities, which follow
  // from the balances above (a slip in the steps shows here).
  for (int64_t r = 0; r < n1; ++r) {
    const size_t ur = static_cast<size_t>(r);
    db.save.push_back(SAVE[ur]);
    db.netinv.push_back(REGINV[ur] - VDEP[ur]);
    db.tb.push_back(TB[ur]);
    db.reginv.push_back(REGINV[ur]);
    db.stockinc.push_back(K[ur]);
  }
  {
    int64_t gs = 0, gi = 0;
    for (int64_t r = 0; r < n1; ++r) {
      const size_t ur = static_cast<size_t>(r);
      if (db.save[ur] - db.netinv[ur] != TB[ur]) return fail("saving less investment differs from the trade balance");
      gs += db.save[ur];
      gi += db.netinv[ur];
    }
    if (gs != gi) return fail("global saving differs from global investment");
  }

  // Spoiled variants: one change after the data are built.
  if (c.spoil == "zero-viws") VIWS(0, 0, 1) = 0;
  if (c.spoil == "zero-govexp")
    for (int64_t i = 0; i < n2; ++i) VDGA(i, 0) = VIGA(i, 0) = 0;
  if (c.spoil == "zero-vpa")
    for (int64_t i = 0; i < n2; ++i) VDPA(i, 0) = VIPA(i, 0) = 0;

  // The bounds of exactness (not for the spoiled variants).
  if (!spoiled) {
    const int64_t lim22 = int64_t{1} << 22;
    std::vector<int64_t> area(static_cast<size_t>(n1), 0);
    bool whole = true;
    const auto add2 = [&](A2& a) {
      for (int64_t k = 0; k < static_cast<int64_t>(a.v.size()); ++k) {
        const int64_t x = a.v[static_cast<size_t>(k)];
        if (x < 0 || x > lim22) whole = false;
        area[static_cast<size_t>(k / a.n1)] += x;
      }
    };
    const auto add3 = [&](A3& a) {
      for (int64_t k = 0; k < static_cast<int64_t>(a.v.size()); ++k) {
        const int64_t x = a.v[static_cast<size_t>(k)];
        if (x < 0 || x > lim22) whole = false;
        area[static_cast<size_t>(k / (a.n1 * a.n2))] += x;
      }
    };
    const auto add1 = [&](const std::vector<int64_t>& a) {
      for (size_t r = 0; r < a.size(); ++r) {
        if (a[r] < 0 || a[r] > lim22) whole = false;
        area[r] += a[r];
      }
    };
    add2(EVOA);
    add3(EVFA);
    add1(SAVE);
    add3(VDFA);
    add3(VIFA);
    add2(VDPA);
    add2(VIPA);
    add2(VDGA);
    add2(VIGA);
    add1(VKB);
    add1(VDEP);
    add3(VXMD);
    add2(VST);
    add3(VFM);
    add3(VIFM);
    add3(VDFM);
    add2(VIPM);
    add2(VDPM);
    add2(VIGM);
    add2(VDGM);
    add3(VIMS);
    add3(VXWD);
    add3(VIWS);
    if (!whole) return fail("a flow lies outside 0 .. 2^22");
    for (int64_t x : area)
      if (x >= lim22) return fail("the flows of an area add up to 2^22 or more");
    for (int64_t x : VDPM.v)
      if (x < 1) return fail("a household purchase of domestic wares is below 1");
    for (int64_t r = 0; r < n1; ++r) {
      const size_t ur = static_cast<size_t>(r);
      if (VDEP[ur] >= REGINV[ur]) return fail("wear of stock not below investment");
      if (VDEP[ur] >= K[ur]) return fail("wear of stock not below the income of STOCKRES");
      if (SAVE[ur] < 1) return fail("saving below 1");
    }
  }

  // The values in file order.  Natural indices within sets 1, 2, 5, 6 and
  // 7 are the entity indices (areas, wares, activities, resources, tied
  // resources).
  std::array<std::vector<int32_t>, 11> nat_of;  // file position -> natural index (0-based)
  for (int32_t k = 1; k <= kNumSet; ++k) {
    const auto& file = db.names[static_cast<size_t>(k)];
    const auto& natk = nat[static_cast<size_t>(k)];
    for (const std::string& e : file)
      nat_of[static_cast<size_t>(k)].push_back(static_cast<int32_t>(std::find(natk.begin(), natk.end(), e) - natk.begin()));
  }
  const auto put = [&](int32_t coef, auto value) {
    const auto& st = coefficients()[static_cast<size_t>(coef - 1)].sets;
    std::vector<float>& out = db.values[static_cast<size_t>(coef)];
    int64_t count = 1;
    for (int32_t s : st) count *= db.size[static_cast<size_t>(s)];
    out.assign(static_cast<size_t>(count), 0.0f);
    std::vector<int32_t> p(st.size(), 0);
    for (int64_t k = 0; k < count; ++k) {
      int64_t rest = k;
      for (size_t d = 0; d < st.size(); ++d) {
        const int32_t sz = db.size[static_cast<size_t>(st[d])];
        p[d] = nat_of[static_cast<size_t>(st[d])][static_cast<size_t>(rest % sz)];
        rest /= sz;
      }
      out[static_cast<size_t>(k)] = value(p);
    }
  };
  const auto f = [](int64_t x) { return static_cast<float>(x); };
  put(1, [&](const std::vector<int32_t>& p) { return f(EVOA(p[0], p[1])); });
  put(2, [&](const std::vector<int32_t>& p) { return f(EVFA(p[0], p[1], p[2])); });
  put(3, [&](const std::vector<int32_t>& p) { return f(SAVE[static_cast<size_t>(p[0])]); });
  put(4, [&](const std::vector<int32_t>& p) { return f(VDFA(p[0], p[1], p[2])); });
  put(5, [&](const std::vector<int32_t>& p) { return f(VIFA(p[0], p[1], p[2])); });
  put(6, [&](const std::vector<int32_t>& p) { return f(VDPA(p[0], p[1])); });
  put(7, [&](const std::vector<int32_t>& p) { return f(VIPA(p[0], p[1])); });
  put(8, [&](const std::vector<int32_t>& p) { return f(VDGA(p[0], p[1])); });
  put(9, [&](const std::vector<int32_t>& p) { return f(VIGA(p[0], p[1])); });
  put(10, [&](const std::vector<int32_t>& p) { return f(VKB[static_cast<size_t>(p[0])]); });
  put(11, [&](const std::vector<int32_t>& p) { return f(VDEP[static_cast<size_t>(p[0])]); });
  put(12, [&](const std::vector<int32_t>& p) { return f(VXMD(p[0], p[1], p[2])); });
  put(13, [&](const std::vector<int32_t>& p) { return f(VST(p[0], p[1])); });
  put(14, [&](const std::vector<int32_t>& p) { return f(VFM(p[0], p[1], p[2])); });
  put(15, [&](const std::vector<int32_t>& p) { return f(VIFM(p[0], p[1], p[2])); });
  put(16, [&](const std::vector<int32_t>& p) { return f(VDFM(p[0], p[1], p[2])); });
  put(17, [&](const std::vector<int32_t>& p) { return f(VIPM(p[0], p[1])); });
  put(18, [&](const std::vector<int32_t>& p) { return f(VDPM(p[0], p[1])); });
  put(19, [&](const std::vector<int32_t>& p) { return f(VIGM(p[0], p[1])); });
  put(20, [&](const std::vector<int32_t>& p) { return f(VDGM(p[0], p[1])); });
  put(21, [&](const std::vector<int32_t>& p) { return f(VIMS(p[0], p[1], p[2])); });
  put(22, [&](const std::vector<int32_t>& p) { return f(VXWD(p[0], p[1], p[2])); });
  put(23, [&](const std::vector<int32_t>& p) { return f(VIWS(p[0], p[1], p[2])); });
  put(27, [&](const std::vector<int32_t>& p) { return f(P27(p[0], p[1])) / 8.0f; });
  put(28, [&](const std::vector<int32_t>& p) { return f(P28(p[0], p[1])) / 8.0f; });
  put(29, [&](const std::vector<int32_t>& p) { return f(P29[static_cast<size_t>(p[0])]) / 2.0f; });
  put(30, [&](const std::vector<int32_t>& p) { return f(P30[static_cast<size_t>(p[0])]) / 2.0f; });
  put(31, [&](const std::vector<int32_t>& p) { return f(P31[static_cast<size_t>(p[0])]) / 4.0f; });
  put(32, [&](const std::vector<int32_t>& p) { return f(P32[static_cast<size_t>(p[0])]) / 4.0f; });
  put(33, [&](const std::vector<int32_t>& p) { return f(P33[static_cast<size_t>(p[0])]) / 2.0f; });
  put(34, [&](const std::vector<int32_t>&) { return f(P34) / 8.0f; });
  if (c.spoil == "nan-vst") db.values[13][0] = std::numeric_limits<float>::quiet_NaN();
  return "";
}

}  // namespace qm::instance
