// MA28AX results pinned bit for bit: for a seeded table of matrices and
// control settings (ties of cost and ratio, zero and tiny values, duplicates,
// bad indices, structurally and numerically singular matrices, search
// limits, drop tolerances, storage too short at every stage, with and
// without the stop switches) a checksum of everything the call leaves behind
// — IFLAG, the error string, the terminal text, the whole of A, ICN, IRN,
// IKEEP, IW and W, and every shared word — must equal the checksum recorded
// in ma28_results_checksums.hpp.  The table was recorded before the pivot
// search was made faster; the faster search must choose the same pivots and
// leave the same words, so the checksums must not move.
//
// To record the table afresh (only when a result is meant to change), run
//   QM_MA28_RECORD=<file> sparse_tests --gtest_filter='Ma28Results.*'
// and put the file's contents into ma28_results_checksums.hpp.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "ma28_fixture.hpp"
#include "ma28_results_checksums.hpp"
#include "result_hash.hpp"

using namespace qm;
using namespace qm::ma28test;
using testmat::Coo;

namespace {

using Hash = testmat::ResultHash;

struct Controls {
  float u = 0.1f;
  bool btf = true, strstp = true, numstp = true, spcstp = false, bigsw = true, growsw = true;
  int32_t srchlm = 32768;
  float drptol = 0.0f;
  double room_icn = 3.0, room_irn = 3.0;  // array lengths as multiples of NZ
  int32_t extra = 0;                      // added to both lengths
};

struct Trial {
  std::string name;
  Coo m;
  Controls c;
};

// Every value replaced by one of a few magnitudes (many equal ratios).
void quantise(Coo& m, int32_t levels, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : m.val) {
    const float mag = static_cast<float>(1 + g.below(levels));
    v = (g.next() & 1) ? mag : -mag;
  }
}

// A share of the values set to zero, or to values far below the others.
void thin_values(Coo& m, double share, float to, uint64_t seed) {
  testmat::Rng g(seed);
  for (auto& v : m.val)
    if (g.unit() < share) v = to * ((g.next() & 1) ? 1.0f : -1.0f);
}

Coo random_matrix(testmat::Rng& g, int32_t nmax) {
  const int32_t n = 2 + g.below(nmax - 1);
  Coo m;
  switch (g.below(9)) {
    case 0: {
      const double d = nmax > 100 ? (1.0 + 3.0 * g.unit()) / n : 0.02 + 0.25 * g.unit();
      m = testmat::random_sparse(n, n, d, g.next(), true);
      break;
    }
    case 1:
      m = testmat::random_sparse(n, n, std::min(0.16, (0.5 + 4.0 * g.unit()) / n), g.next(), false);
      break;
    case 2: {
      std::vector<int32_t> orders;
      for (int32_t left = n; left > 0;) {
        const int32_t o = std::min(left, 1 + g.below(9));
        orders.push_back(o);
        left -= o;
      }
      m = testmat::block_triangular(orders, 0.3, 0.1, g.next());
      if (g.below(2) == 0) m = testmat::transpose(m);
      break;
    }
    case 3:
      m = testmat::structurally_singular(n, g.below(std::min(n, 5)), std::min(0.15, 4.0 / n),
                                         g.next());
      break;
    case 4: m = testmat::arrow(n, g.next()); break;
    case 5: m = testmat::banded(n, g.below(4), g.below(4), g.next()); break;
    case 6: {
      const int32_t side = nmax > 100 ? 24 : 9;
      const int32_t nx = 2 + g.below(side), ny = 2 + g.below(side);
      m = testmat::convection_diffusion_2d(nx, ny);
      break;
    }
    case 7: m = testmat::dense(std::min(n, 14), std::min(n, 14), g.next()); break;
    default: m = testmat::cycle_plus_diagonal(n, g.next()); break;
  }
  switch (g.below(6)) {  // the values
    case 0: quantise(m, 1, g.next()); break;
    case 1: quantise(m, 3, g.next()); break;
    case 2: thin_values(m, 0.15, 0.0f, g.next()); break;
    case 3: thin_values(m, 0.2, 1.0e-6f, g.next()); break;
    default: break;
  }
  if (g.below(3) != 0) testmat::permute(m, g.next());
  if (g.below(5) == 0) testmat::add_duplicates(m, 1 + g.below(4), g.next());
  if (g.below(25) == 0) testmat::add_out_of_range(m, 1 + g.below(2), g.next());
  return m;
}

Controls random_controls(testmat::Rng& g, int32_t n) {
  Controls c;
  const float us[] = {0.0f, 0.01f, 0.1f, 0.1f, 0.5f, 0.9999f, 1.0f, 3.0f, -1.0f};
  c.u = g.below(4) == 0 ? static_cast<float>(g.unit()) : us[g.below(9)];
  c.btf = g.below(3) != 0;
  c.strstp = g.below(2) == 0;
  c.numstp = g.below(2) == 0;
  c.spcstp = g.below(6) == 0;
  c.bigsw = g.below(6) != 0;
  c.growsw = g.below(6) != 0;
  if (g.below(3) == 0) {
    const int32_t lims[] = {1, 2, 3, n - 1, n, n + 1, n + 2, 1 + g.below(n + 3)};
    c.srchlm = std::max(1, lims[g.below(8)]);
  }
  if (g.below(5) == 0) {
    const float drops[] = {1.0e-7f, 0.01f, 0.1f, 0.5f};
    c.drptol = drops[g.below(4)];
  }
  if (g.below(3) == 0) {  // short storage
    const double rooms[] = {1.0, 1.1, 1.3, 1.6, 2.0};
    c.room_icn = rooms[g.below(5)];
    c.room_irn = rooms[g.below(5)];
  } else {
    c.room_icn = 1.5 + 5.0 * g.unit();
    c.room_irn = 1.2 + 3.0 * g.unit();
  }
  c.extra = g.below(n + 1);
  return c;
}

std::vector<Trial> trials() {
  std::vector<Trial> t;
  // The standard table under a few fixed settings.
  for (const auto& sc : testmat::standard_square_cases()) {
    Controls plain;
    t.push_back({sc.name + " / defaults", sc.a, plain});
    Controls loose = plain;
    loose.u = 1.0f;
    loose.strstp = loose.numstp = false;
    loose.room_icn = 6.0;
    t.push_back({sc.name + " / u 1, no stops", sc.a, loose});
    Controls onebl = plain;
    onebl.btf = false;
    onebl.strstp = false;
    onebl.srchlm = std::max(1, sc.a.n);
    onebl.u = 0.0f;
    t.push_back({sc.name + " / one block, limit N, u 0", sc.a, onebl});
    Controls tight = plain;
    tight.room_icn = 1.0;
    tight.room_irn = 1.0;
    tight.strstp = false;
    t.push_back({sc.name + " / LICN = LIRN = NZ", sc.a, tight});
  }
  // Stencils: every row of the same few values, so ratios and costs tie.
  for (int32_t g : {4, 9, 16}) {
    Coo m = testmat::convection_diffusion_2d(g, g);
    for (int variant = 0; variant < 6; ++variant) {
      Controls c;
      Coo mm = m;
      if (variant % 2 == 1) testmat::permute(mm, 70 + static_cast<uint64_t>(g));
      if (variant == 2) c.srchlm = mm.n + 1;  // ratio ties decide
      if (variant == 3) c.srchlm = 2;
      if (variant == 4) c.u = 1.0f;
      if (variant == 5) {
        c.room_icn = 1.6;
        c.room_irn = 1.4;
      }
      t.push_back({"stencil " + std::to_string(g) + " variant " + std::to_string(variant), mm, c});
    }
  }
  // Larger cases: long searches over many counts, compressions.
  {
    Coo m = testmat::convection_diffusion_2d(30, 30);
    testmat::permute(m, 4471);
    Controls c;
    t.push_back({"stencil 30 permuted", m, c});
    c.room_icn = 4.0;
    c.room_irn = 2.0;
    t.push_back({"stencil 30 permuted, compressions", m, c});
    Controls d;
    d.u = 0.9999f;
    d.srchlm = 5;
    t.push_back({"stencil 30 permuted, limit 5, u 0.9999", m, d});
    Coo q = m;
    quantise(q, 2, 5);
    Controls e;
    e.srchlm = q.n;
    t.push_back({"stencil 30 permuted, two magnitudes, ties", q, e});
  }
  {
    Coo m = testmat::random_sparse(400, 400, 3.0 / 400, 91, true);
    testmat::permute(m, 92);
    Controls c;
    c.room_icn = 12.0;
    t.push_back({"random 400", m, c});
    Controls d = c;
    d.drptol = 0.05f;
    t.push_back({"random 400, drop 0.05", m, d});
    Coo z = m;
    thin_values(z, 0.1, 0.0f, 93);
    Controls e = c;
    e.numstp = false;
    e.strstp = false;
    t.push_back({"random 400, zeros", z, e});
  }
  // The seeded sweeps: many small matrices, then fewer larger ones.
  testmat::Rng g(20250611);
  for (int32_t k = 0; k < 500; ++k) {
    Coo m = random_matrix(g, 71);
    const Controls c = random_controls(g, m.n);
    t.push_back({"sweep " + std::to_string(k), m, c});
  }
  for (int32_t k = 0; k < 150; ++k) {
    Coo m = random_matrix(g, 400);
    const Controls c = random_controls(g, m.n);
    t.push_back({"larger sweep " + std::to_string(k), m, c});
  }
  // Dense rows and columns and 3-D grids (added after the sweeps, so that
  // the earlier checksums keep their places).
  for (int32_t n : {50, 400}) {
    Coo m = testmat::arrow(n, 500 + static_cast<uint64_t>(n));
    Controls c;
    t.push_back({"arrow " + std::to_string(n), m, c});
    testmat::permute(m, 501);
    t.push_back({"arrow " + std::to_string(n) + " permuted", m, c});
    Controls d;
    d.srchlm = n;
    d.room_icn = 1.6;
    d.room_irn = 1.4;
    t.push_back({"arrow " + std::to_string(n) + " permuted, limit N, short", m, d});
  }
  for (int32_t g : {5, 8}) {
    for (bool cd : {false, true}) {
      Coo m = testmat::grid_3d(g, g, g, cd);
      Controls c;
      c.room_icn = 8.0;
      t.push_back({"3-D grid " + std::to_string(g), m, c});
      testmat::permute(m, 502);
      t.push_back({"3-D grid " + std::to_string(g) + " permuted", m, c});
    }
  }
  return t;
}

struct Outcome {
  uint64_t sum = 0;
  int32_t iflag = 0;
};

Outcome run(const Trial& tr, std::string& out) {
  reset_ma28_words();
  const Controls& c = tr.c;
  MA28E::BTFSW = c.btf;
  MA28E::GROWSW = c.growsw;
  MA28F::STRSTP = c.strstp;
  MA28F::NUMSTP = c.numstp;
  MA28H::BIGSW = c.bigsw;
  MA28H::SRCHLM = c.srchlm;
  MA28H::DRPTOL = c.drptol;
  MA30E::SPCSTP = c.spcstp;
  const Coo& m = tr.m;
  const int32_t n = m.n, nz = m.ne();
  const int32_t licn = std::max(1, static_cast<int32_t>(c.room_icn * nz) + c.extra);
  const int32_t lirn = std::max(1, static_cast<int32_t>(c.room_irn * nz) + c.extra);
  std::vector<float> a(static_cast<size_t>(licn), 0.0f), w(static_cast<size_t>(n), -7.0f);
  std::vector<int32_t> icn(static_cast<size_t>(licn), 0), irn(static_cast<size_t>(lirn), 0);
  for (int32_t k = 0; k < nz; ++k) {
    a[static_cast<size_t>(k)] = m.val[static_cast<size_t>(k)];
    irn[static_cast<size_t>(k)] = m.row[static_cast<size_t>(k)];
    icn[static_cast<size_t>(k)] = m.col[static_cast<size_t>(k)];
  }
  std::vector<int32_t> ikeep(static_cast<size_t>(5 * n), -99), iw(static_cast<size_t>(8 * n), -99);
  int32_t iflag = 12345;
  ErrText err;
  out.clear();
  MA28AX(n, nz, Arr<float>(a.data(), licn), licn, Arr<int32_t>(irn.data(), lirn), lirn,
         Arr<int32_t>(icn.data(), licn), c.u, Arr<int32_t>(ikeep.data(), 5 * n),
         Arr<int32_t>(iw.data(), 8 * n), Arr<float>(w.data(), n), iflag, err);
  Hash h;
  h.word(iflag);
  h.text(std::string(err.data(), static_cast<size_t>(err.len())));
  h.text(out);
  h.vec(a);
  h.vec(icn);
  h.vec(irn);
  h.vec(ikeep);
  h.vec(iw);
  h.vec(w);
  for (int32_t v : {MA28F::IRNCP, MA28F::ICNCP, MA28F::MINIRN, MA28F::MINICN, MA28F::RANKST,
                    MA28H::NDRPD, MC23B::STRRNK, MC23B::NUMBLK, MC23B::MAXBLK, MA28LU::LUPOS(1),
                    MA28LU::LUPOS(2), MA30ST::IRNCP, MA30ST::ICNCP, MA30ST::RANKST,
                    MA30ST::MINIRN, MA30ST::MINICN, MA30I::NDRPD, MA30I::SRCHLM})
    h.word(v);
  for (float v : {MA28H::AMAXIN, MA28H::AMAXLU, MA30I::AMAXLU, MA30I::DRPTOL}) h.word(v);
  for (bool v : {MA30E::STRSTP, MA30E::NUMSTP, MA30E::SPCSTP, MA30I::BIGSW, MC23B::STRSTP})
    h.word(static_cast<int32_t>(v));
  return {h.h, iflag};
}

using Ma28Results = Ma28Test;

TEST_F(Ma28Results, EveryOutputMatchesItsRecordedChecksum) {
  const std::vector<Trial> table = trials();
  std::vector<Outcome> got;
  got.reserve(table.size());
  std::map<int32_t, int> flags;
  for (const auto& tr : table) {
    got.push_back(run(tr, out));
    ++flags[got.back().iflag];
  }
  if (const char* path = std::getenv("QM_MA28_RECORD")) {
    FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "// %zu checksums (see ma28_results_checksum_test.cpp)\n", got.size());
    for (size_t k = 0; k < got.size(); ++k)
      std::fprintf(f, "0x%016llxull,%s", static_cast<unsigned long long>(got[k].sum),
                   k % 4 == 3 ? "\n" : " ");
    std::fprintf(f, "\n");
    for (const auto& [flag, count] : flags) std::fprintf(f, "// IFLAG %d: %d\n", flag, count);
    std::fclose(f);
    GTEST_SKIP() << "checksums recorded in " << path;
  }
  ASSERT_EQ(got.size(), std::size(ma28_results::kChecksums)) << "the table changed";
  int wrong = 0;
  for (size_t k = 0; k < got.size(); ++k) {
    if (got[k].sum == ma28_results::kChecksums[k]) continue;
    if (++wrong <= 20) ADD_FAILURE() << "trial " << k << " (" << table[k].name << ", IFLAG "
                                     << got[k].iflag << ") left other results";
  }
  EXPECT_EQ(wrong, 0);
  // The table reaches every outcome the factorisation can have.
  for (int32_t flag : {0, 1, 2, -1, -2, -3, -4, -5, -6, -7, -12, -14})
    EXPECT_GT(flags[flag], 0) << "no trial ends with IFLAG " << flag;
}

}  // namespace
