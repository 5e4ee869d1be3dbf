// The checks of an MA48 record read from a file (the LU file's factors):
// a factorisation passes them, and each index, pointer or permutation
// entry spoiled alone is refused before a solve could use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ma48_lu_fixture.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_record.hpp"

using namespace qm;
using namespace qm::ma48lu;
using testmat::Coo;

namespace {

// A block of the factorisation with its factor area: IRNF(t) is
// IRN[base + t - 1] (0-based vector), columns j0 + 1 .. j0 + nc.
struct Area {
  int32_t b = 0, j0 = 0, nc = 0, np = 0, fr = 0;
  int64_t base = 0;
};

struct Record {
  Lu r;
  Ma48KeepOffsets o{};
  int32_t nb = 0, nep = 0;
  std::vector<Area> areas;  // the non-triangular blocks

  explicit Record(const Coo& a) : r(lu(a)) {
    nb = r.KEEP[static_cast<size_t>(ma48_keep_offsets(r.m, r.n, 1).KBLOCK + 3 - 1)];
    o = ma48_keep_offsets(r.m, r.n, nb);
    nep = keep(o.IPTRO + r.n + 1) - 1;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      const int32_t nc = keep(o.NBLOCK + 3 * b), np = keep(o.MBLOCK + 3 * b);
      if (np >= 0) {
        Area x{b, j1 - 1, nc, np, 0, nep + (areas.empty() ? 0 : keep(o.KBLOCK + 3 * b) - 1)};
        x.fr = irnf(x, 2);
        areas.push_back(x);
      }
      j1 += nc;
    }
  }
  int32_t& keep(int64_t k) { return r.KEEP[static_cast<size_t>(k - 1)]; }
  int32_t& irnf(const Area& x, int64_t t) { return r.IRN[static_cast<size_t>(x.base + t - 1)]; }
  int32_t ptrl(const Area& x, int32_t k) { return keep(o.IPTRL + x.j0 + k); }
  int32_t ptru(const Area& x, int32_t k) { return keep(o.IPTRU + x.j0 + k); }

  // Every check a reader of stored factors runs (over LA = all of IRN).
  bool passes() {
    int32_t n = 0;
    int64_t total = 0;
    const Arr<int32_t> K = av(r.KEEP), I = av(r.IRN);
    return ma48rec::block_table_ok(r.m, r.n, nb, K, false) && ma48rec::permutations_ok(r.m, r.n, K) &&
           ma48rec::pointers_ok(r.m, r.n, nb, K, r.la, n) && ma48rec::rows_ok(r.m, r.n, nb, K, I) &&
           ma48rec::factors_ok(r.m, r.n, nb, K, n, r.la, I, true, total) &&
           ma48rec::factor_rows_ok(r.m, r.n, nb, K, n, I);
  }
  // And what a saved decomposition of a nonsingular LHS adds.
  bool nonsingular() {
    return ma48rec::factors_nonsingular(r.m, r.n, nb, av(r.KEEP), nep, av(r.IRN));
  }
  // The pivot row of sparse step k of block a (0: none).
  int32_t pivot_row(const Area& a, int32_t k) { return ptrl(a, k) > ptru(a, k) ? irnf(a, ptru(a, k) + 1) : 0; }
};

// A dense matrix of order 8 whose column 8 holds entries of value 0: its
// full block has rank 7, so the interchange record ends in a column
// exchange.
Coo rank_deficient_dense() {
  Coo a = testmat::dense(8, 8, 21);
  for (int32_t k = 0; k < a.ne(); ++k)
    if (a.col[k] == 8) a.val[k] = 0.0f;
  return a;
}

TEST(Ma48Record, FactorsPassTheChecksOfAStoredRecord) {
  for (const Coo& a : {testmat::block_triangular({1, 30, 1, 12, 1}, 0.15, 0.2, 5), rank_deficient_dense(),
                       testmat::diagonal(9, 1)}) {
    Record x(a);
    ASSERT_GE(x.r.info[0], 0);
    EXPECT_TRUE(x.passes());
  }
}

TEST(Ma48Record, EachSpoiledIndexOfTheFactorsIsRefused) {
  struct Case {
    const char* what;
    bool dense;  // the rank-deficient dense matrix, else the block matrix
    std::function<bool(Record&)> spoil;  // false: the factors have no such place
  };
  // The first L or U entry of a non-triangular block, by part.
  auto first_entry = [](Record& x, bool upper, Area& at, int64_t& t) {
    for (Area& a : x.areas)
      for (int32_t k = 1; k <= a.np; ++k) {
        const int64_t from = upper ? (k == 1 ? 2 : x.ptrl(a, k - 1)) + 1 : x.ptru(a, k) + 1;
        const int64_t to = upper ? x.ptru(a, k) : x.ptrl(a, k);
        if (from <= to) {
          at = a;
          t = from;
          return true;
        }
      }
    return false;
  };
  auto full = [](Record& x, Area& at) {
    for (Area& a : x.areas)
      if (a.fr >= 1 && a.nc > a.np) {
        at = a;
        return true;
      }
    return false;
  };
  const Case cases[] = {
      {"a row position repeated", false, [](Record& x) { return (x.keep(2) = x.keep(1)) != 0; }},
      {"a column at two positions", false, [](Record& x) { return (x.keep(x.r.m + 2) = x.keep(x.r.m + 1)) != 0; }},
      {"a negative row position", false, [](Record& x) { return (x.keep(1) = -x.keep(1)) != 0; }},
      {"a block order", false, [](Record& x) { return (x.keep(x.o.NBLOCK + 3) += 1) != 0; }},
      {"an entry pointer out of order", false,
       [](Record& x) { return (x.keep(x.o.IPTRD + 2) = x.keep(x.o.IPTRD + 3) + 1) != 0; }},
      {"an entry in a row of another block", false,
       [](Record& x) {
         const Area& a = x.areas.front();
         x.r.IRN[static_cast<size_t>(x.keep(x.o.IPTRD + a.j0 + 1) - 1)] = a.j0 + a.nc + 1;
         return true;
       }},
      {"an off-diagonal entry in a row of its own block", false,
       [](Record& x) {
         for (int32_t j = 1; j <= x.r.n; ++j)
           if (x.keep(x.o.IPTRO + j) < x.keep(x.o.IPTRO + j + 1)) {
             x.r.IRN[static_cast<size_t>(x.keep(x.o.IPTRO + j) - 1)] = j;
             return true;
           }
         return false;
       }},
      {"the rows of a full block", false,
       [&](Record& x) {
         Area a;
         return full(x, a) && (x.irnf(a, 2) = a.nc + 1) != 0;
       }},
      {"a U entry naming a later step", false,
       [&](Record& x) {
         Area a;
         int64_t t = 0;
         return first_entry(x, true, a, t) && (x.irnf(a, t) = a.nc) != 0;
       }},
      {"an L entry outside its block", false,
       [&](Record& x) {
         Area a;
         int64_t t = 0;
         return first_entry(x, false, a, t) && (x.irnf(a, t) = a.nc + 1) != 0;
       }},
      {"a full-block row outside its block", false,
       [&](Record& x) {
         Area a;
         return full(x, a) && (x.irnf(a, x.ptrl(a, a.nc) + 1) = 0) == 0;
       }},
      {"a column pointer beyond the next", false,
       [&](Record& x) {
         Area a;
         int64_t t = 0;
         return first_entry(x, false, a, t) && (x.keep(x.o.IPTRU + a.j0 + 1) = x.ptrl(a, 1) + 1) != 0;
       }},
      {"a pivot exchange with an earlier row", true,
       [&](Record& x) {
         Area a;
         if (!full(x, a)) return false;
         const int64_t rec = x.ptrl(a, a.nc) + 1 + a.fr;  // the record's first place
         return (x.irnf(a, rec + 1) = 1) != 0;             // step 2 names row 1
       }},
      {"a pivot exchange beyond the full block", true,
       [&](Record& x) {
         Area a;
         if (!full(x, a)) return false;
         return (x.irnf(a, x.ptrl(a, a.nc) + 1 + a.fr) = a.fr + 1) != 0;
       }},
      {"a column exchange with a later position", true,
       [&](Record& x) {
         Area a;
         if (!full(x, a)) return false;
         const int64_t last = x.ptrl(a, a.nc) + a.fr + (a.nc - a.np);  // record of the last column
         if (x.irnf(a, last) >= 0) return false;                       // the full block has full rank
         return (x.irnf(a, last) = -(a.nc - a.np) - 1) != 0;
       }},
      // The rows the factors of a block take: the pivot rows, the full
      // block's rows and the L entries' rows.
      {"a row pivoted at two steps", false,
       [](Record& x) {
         for (Area& a : x.areas)
           if (a.np >= 2 && x.pivot_row(a, 1) != 0 && x.pivot_row(a, 2) != 0)
             return (x.irnf(a, x.ptru(a, 2) + 1) = x.pivot_row(a, 1)) != 0;
         return false;
       }},
      {"two full-block rows exchanged", false,
       [&](Record& x) {
         Area a;
         if (!full(x, a) || a.fr < 2) return false;
         const int64_t fb = x.ptrl(a, a.nc) + 1;
         std::swap(x.irnf(a, fb), x.irnf(a, fb + 1));
         return true;
       }},
      {"a full-block row pivoted in a sparse step", false,
       [&](Record& x) {
         Area a;
         if (!full(x, a) || a.fr < 1) return false;
         // A full-block row becomes a pivot row that keeps the list
         // increasing.
         const int64_t fb = x.ptrl(a, a.nc) + 1;
         for (int32_t i = 0; i < a.fr; ++i) {
           const int32_t lo = i == 0 ? 0 : x.irnf(a, fb + i - 1);
           const int32_t hi = i + 1 == a.fr ? a.nc + 1 : x.irnf(a, fb + i + 1);
           for (int32_t k = 1; k <= a.np; ++k)
             if (x.pivot_row(a, k) > lo && x.pivot_row(a, k) < hi)
               return (x.irnf(a, fb + i) = x.pivot_row(a, k)) != 0;
         }
         return false;
       }},
      {"an L entry in a row pivoted at an earlier step", false,
       [](Record& x) {
         for (Area& a : x.areas)
           for (int32_t k = 2; k <= a.np; ++k)
             if (x.ptrl(a, k) >= x.ptru(a, k) + 2 && x.pivot_row(a, 1) != 0)
               return (x.irnf(a, x.ptrl(a, k)) = x.pivot_row(a, 1)) != 0;
         return false;
       }},
      {"an L entry twice in its column", false,
       [](Record& x) {
         for (Area& a : x.areas)
           for (int32_t k = 1; k <= a.np; ++k)
             if (x.ptrl(a, k) >= x.ptru(a, k) + 3)
               return (x.irnf(a, x.ptrl(a, k)) = x.irnf(a, x.ptrl(a, k) - 1)) != 0;
         return false;
       }},
      {"a U part naming a step twice", false,
       [](Record& x) {
         for (Area& a : x.areas)
           for (int32_t k = 2; k <= a.nc; ++k) {
             const int64_t from = x.ptrl(a, k - 1) + 1;
             if (x.ptru(a, k) >= from + 1) return (x.irnf(a, from + 1) = x.irnf(a, from)) != 0;
           }
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record x(c.dense ? rank_deficient_dense() : testmat::block_triangular({1, 30, 1, 12, 1}, 0.15, 0.2, 5));
    ASSERT_TRUE(x.passes());
    ASSERT_TRUE(c.spoil(x)) << "the factors have no such place";
    EXPECT_FALSE(x.passes());
  }
}

// A saved decomposition is of a nonsingular LHS: each block's sparse
// columns all have their pivots and its full block is square of order
// (order - NP) and of full rank.  One sparse column more, a pivot step of
// the full block taken for a column exchange, and a rank-deficient
// factorisation each keep every index in range but are refused.
TEST(Ma48Record, StoredFactorsAreThoseOfANonsingularMatrix) {
  {
    Record x(testmat::block_triangular({1, 30, 1, 12, 1}, 0.15, 0.2, 5));
    ASSERT_TRUE(x.passes());
    EXPECT_TRUE(x.nonsingular());
  }
  {
    Record x(rank_deficient_dense());
    ASSERT_TRUE(x.passes());
    EXPECT_FALSE(x.nonsingular());
  }
  struct Case {
    const char* what;
    std::function<bool(Record&)> spoil;
  };
  const Case cases[] = {
      {"one sparse column more",
       [](Record& x) {
         for (Area& a : x.areas)
           if (a.np < a.nc) return (x.keep(x.o.MBLOCK + 3 * a.b) = a.np + 1) != 0;
         return false;
       }},
      {"a pivot step of the full block as a column exchange",
       [](Record& x) {
         for (Area& a : x.areas) {
           const int32_t fc = a.nc - a.np;
           if (a.fr < 1 || fc < 1) continue;
           const int64_t last = x.ptrl(a, a.nc) + a.fr + fc;  // the record of the last column
           return x.irnf(a, last) >= 1 && (x.irnf(a, last) = -fc) != 0;
         }
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A single block of order 30 whose full block is reached.
    Record x(testmat::block_triangular({30}, 0.15, 0.2, 5));
    ASSERT_TRUE(x.passes());
    ASSERT_TRUE(x.nonsingular());
    ASSERT_TRUE(c.spoil(x)) << "the factors have no such place";
    EXPECT_TRUE(x.passes()) << "every index stays in range";
    EXPECT_FALSE(x.nonsingular());
  }
}

}  // namespace
