// Property test: real arrays of random shapes (1 to 7 dimensions, sizes 0
// to several thousand, whole arrays and blocks of larger ones, labelled and
// not, various record limits) are written and read back bit for bit, in the
// sequential form of Header Array files and in the direct form.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/direct_files.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "ha_test_support.hpp"
#include "runctl/run_control.hpp"

namespace qm::filestest {
namespace {

const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

// One random array: the block (s, n) of the array a of extents d, with its
// labels when re.
struct Case {
  std::string header;
  Dims7 d = kOnes, s = kOnes, n = kOnes;
  std::vector<float> a;
  int32_t limit = 8000;
  bool re = false;
  int32_t acdim = 0;
  CharArray names{12, {7}}, letters{1, {7}}, elist{12, {1}};
  int32_t setsizes[7] = {}, elad[7] = {};
  int32_t nelist = 0;
};

uint32_t pick(std::mt19937& g, uint32_t lo, uint32_t hi) {
  return lo + static_cast<uint32_t>(g() % (hi - lo + 1));
}

// Random bit patterns (NaNs, infinities, subnormals and -0 among them).
std::vector<float> random_values(std::mt19937& g, int64_t n) {
  std::vector<float> v(static_cast<size_t>(std::max<int64_t>(n, 1)));
  for (auto& x : v) {
    const uint32_t bits = g();
    std::memcpy(&x, &bits, 4);
  }
  return v;
}

// The values of a block in column-major order, as bytes.
std::string block_bytes(const float* a, const Dims7& d, const Dims7& s, const Dims7& n) {
  std::string out;
  if (realblock::volume(n) == 0) return out;
  realblock::Box box;
  for (int k = 0; k < 7; ++k) box.hi[k] = n[k];
  realblock::runs(box, d, s, [&](int64_t off, int64_t len) {
    out.append(reinterpret_cast<const char*>(a + off), static_cast<size_t>(len) * 4);
  });
  return out;
}

// A block of sizes n inside a random larger array: extents and first positions.
void place(std::mt19937& g, const Dims7& n, Dims7& d, Dims7& s) {
  for (int k = 0; k < 7; ++k) {
    d[k] = n[k] + static_cast<int32_t>(pick(g, 0, n[k] > 1000 ? 1 : 2));
    s[k] = static_cast<int32_t>(pick(g, 1, static_cast<uint32_t>(d[k] - n[k] + 1)));
  }
}

Case make_case(std::mt19937& g, int i) {
  Case c;
  c.header = "R" + std::to_string(1000 + i).substr(1);
  const int32_t limits[] = {8000, 8000, 8000, 500, 100, 37, 25};
  c.limit = limits[pick(g, 0, 6)];
  const bool large = c.limit == 8000;
  const int ndim = static_cast<int>(pick(g, 1, 7));
  // Small record limits make many small chunks: smaller arrays for them.
  int64_t budget = large ? 40000 : 40 * int64_t{c.limit};
  for (int k = 0; k < ndim; ++k) {
    const uint32_t r = pick(g, 0, 19);
    int32_t size = 1;
    if (r == 0) {
      size = 0;
    } else if (r <= 5) {
      size = 1;
    } else if (k == 0 && r >= 18 && large) {
      size = static_cast<int32_t>(pick(g, 7990, 20000));  // runs of the first dimension
    } else {
      const int64_t cap = std::max<int64_t>(2, std::min<int64_t>(budget, k == 0 ? (large ? 9000 : 300) : 60));
      size = static_cast<int32_t>(pick(g, 2, static_cast<uint32_t>(cap)));
    }
    c.n[k] = size;
    if (size > 1) budget = std::max<int64_t>(1, budget / size);
  }
  if (pick(g, 0, 2) == 0) {
    c.d = c.n;  // a whole array
  } else {
    place(g, c.n, c.d, c.s);
  }
  c.a = random_values(g, realblock::volume(c.d));
  c.re = pick(g, 0, 1) == 1;
  if (c.re) {
    c.acdim = ndim;
    int32_t total = 0;
    for (int k = 1; k <= ndim; ++k) total += std::max(c.n[k - 1], 1);
    total += 1;  // a spare name
    c.elist.allocate(12, {std::max(total, 1)});
    for (int k = 1; k <= ndim; ++k) {
      const uint32_t r = pick(g, 0, 5);
      char letter = r <= 3 ? 'k' : r == 4 ? 'e' : 'u';
      std::string name = "SET" + std::to_string(k);
      // Now and then a set of an earlier dimension of the same size again,
      // its name in other case: its block serves both.
      for (int j = 1; j < k && letter == 'k'; ++j) {
        if (c.letters(j).at(1) == 'k' && c.names(j).at(1) == 'S' && c.n[j - 1] == c.n[k - 1] &&
            pick(g, 0, 1) == 1) {
          name = "set" + std::to_string(j);
          c.elad[k - 1] = c.elad[j - 1];
          break;
        }
      }
      c.names(k).assign(name);
      c.letters(k).at(1) = letter;
      c.setsizes[k - 1] = c.n[k - 1];
      const bool shared = name.rfind("set", 0) == 0;
      if (letter == 'u' || shared) continue;
      const int32_t count = letter == 'k' ? c.n[k - 1] : 1;
      // A set without elements still points at a name of the list.
      if (count == 0 && c.nelist == 0) c.elist(++c.nelist).assign("spare");
      c.elad[k - 1] = count == 0 ? 1 : c.nelist + 1;
      for (int32_t e = 1; e <= count; ++e)
        c.elist(++c.nelist).assign("e" + std::to_string(k) + "_" + std::to_string(e));
    }
  }
  return c;
}

// The expected sizes of a reshaped read: the sizes of 1 dropped, or a size
// of 1 put in front; false when neither changes anything.
bool reshaped(const Dims7& n, Dims7& r) {
  r = kOnes;
  int j = 0;
  for (int k = 0; k < 7; ++k)
    if (n[k] != 1) r[j++] = n[k];
  if (r != n) return true;
  if (n[6] != 1) return false;
  r = kOnes;
  for (int k = 0; k < 6; ++k) r[k + 1] = n[k];
  return r != n;
}

class RealRoundTrip : public HaTest {};

TEST_F(RealRoundTrip, RandomShapesReadBackBitForBit) {
  KQSEHA("off", err);
  // What the random cases covered, so that a change of the generator cannot
  // quietly leave a kind of shape out.
  int empty = 0, long_runs = 0, labelled = 0, blocks = 0, seven = 0, shared = 0;
  for (const uint32_t seed : {20261221u, 7u, 1234567u}) {
    std::mt19937 g(seed);
    const std::string file = "roundtrip" + std::to_string(seed) + ".har";
    const int32_t u = new_file(file);
    // A direct file for each record limit, of records of 4 x limit - 20 bytes.
    std::map<int32_t, std::pair<int32_t, int32_t>> direct;  // limit: unit, next record
    std::vector<Case> cases;
    std::vector<std::pair<int32_t, int32_t>> placed;  // unit and record of each array
    for (int i = 0; i < 50; ++i) {
      cases.push_back(make_case(g, i));
      Case& c = cases.back();
      empty += realblock::volume(c.n) == 0;
      long_runs += c.n[0] > c.limit - 4;
      labelled += c.re;
      blocks += c.d != c.n;
      seven += c.n[6] != 1;
      for (int k = 1; k <= c.acdim; ++k) shared += c.names(k).at(1) == 's';
      if (c.re) {
        PUT7RE(u, c.header, c.a.data(), c.d, c.s, c.n, true, true, c.acdim, "coef" + std::to_string(i), true, 7,
               c.names, c.letters, c.setsizes, c.elad, c.nelist, c.elist, "labelled " + c.header, c.limit, false,
               err);
      } else {
        PUT7R(u, c.header, c.a.data(), c.d, c.s, c.n, "plain " + c.header, c.limit, false, err);
      }
      ASSERT_TRUE(err.blank()) << c.header << ": " << err.trimmed();
      if (direct.count(c.limit) == 0) {
        const int32_t w = unit();
        bool ok = false;
        OPDIR(w, "rt" + std::to_string(seed) + "_" + std::to_string(c.limit) + ".dir", "new", "unformatted", 0, 0,
              c.limit - 5, ok, err);
        ASSERT_TRUE(ok);
        direct[c.limit] = {w, 1};
      }
      auto& [w, rec] = direct[c.limit];
      placed.push_back({w, rec});
      WR7RM(w, "dir", " ", rec, c.d, c.a.data(), c.s, c.n, c.limit, err);
      ASSERT_TRUE(err.blank()) << c.header << ": " << err.trimmed();
      std::vector<int32_t> head(2);
      ASSERT_EQ(unitio::read_direct(w, rec, head.data(), 8), 0);
      rec += head[0];
    }

    // Read back in the order written (each search finds its header at once).
    records::rewind(u);
    for (size_t idx = 0; idx < cases.size(); ++idx) {
      const Case& c = cases[idx];
      const std::string want = block_bytes(c.a.data(), c.d, c.s, c.n);
      SCOPED_TRACE(c.header);

      // Exactly the sizes written, into a block of another array.
      Dims7 d2 = kOnes, s2 = kOnes;
      place(g, c.n, d2, s2);
      std::vector<float> b(static_cast<size_t>(std::max<int64_t>(realblock::volume(d2), 1)), 0.0f);
      Text<70> name;
      bool complete = false, elnames = false;
      int32_t acdim = -1;
      Text<12> coef;
      CharArray names(12, {7}), letters(1, {7}), elist(12, {std::max(c.nelist, 1)});
      int32_t owners[7] = {}, sizes[7] = {}, elpos[7] = {};
      FGR7CE(u, c.header, b.data(), d2, s2, c.n, false, name, true, complete, acdim, coef, elnames, 7, names, owners,
             letters, sizes, elpos, std::max(c.nelist, 1), "MMEL", elist, 0, nullptr, 1, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
      EXPECT_EQ(block_bytes(b.data(), d2, s2, c.n), want);
      EXPECT_EQ(name.trimmed(), (c.re ? "labelled " : "plain ") + c.header);
      EXPECT_EQ(acdim, c.acdim);
      if (c.re) {
        EXPECT_TRUE(complete && elnames);
        for (int k = 1; k <= c.acdim; ++k) {
          EXPECT_EQ(names(k).str(), c.names(k).str());
          EXPECT_EQ(letters(k).at(1), c.letters(k).at(1));
          EXPECT_EQ(sizes[k - 1], c.setsizes[k - 1]);
          const char letter = c.letters(k).at(1);
          const int32_t count = letter == 'k' ? c.n[k - 1] : letter == 'e' ? 1 : 0;
          for (int32_t e = 0; e < count; ++e)
            EXPECT_EQ(elist(elpos[k - 1] + e).str(), c.elist(c.elad[k - 1] + e).str()) << k << " " << e;
        }
      }

      // Sizes of 1 dropped or added: through the work vector.
      Dims7 r = kOnes;
      if (reshaped(c.n, r)) {
        Dims7 d3 = kOnes, s3 = kOnes;
        place(g, r, d3, s3);
        std::vector<float> e(static_cast<size_t>(std::max<int64_t>(realblock::volume(d3), 1)), 0.0f);
        const int32_t first = static_cast<int32_t>(pick(g, 1, 3));
        std::vector<float> work(static_cast<size_t>(realblock::volume(c.n) + first - 1));
        FGTR7C(u, c.header, e.data(), d3, s3, r, false, name, static_cast<int32_t>(work.size()), work.data(),
               first, err);
        ASSERT_TRUE(err.blank()) << err.trimmed();
        EXPECT_EQ(block_bytes(e.data(), d3, s3, r), want);
      }

      // The direct form.
      std::vector<float> f(static_cast<size_t>(std::max<int64_t>(realblock::volume(d2), 1)), 0.0f);
      Dims7 got = kOnes;
      const auto& [w, rec] = placed[idx];
      RD7RM(w, "dir", " ", rec, d2, f.data(), s2, got, err);
      ASSERT_TRUE(err.blank()) << err.trimmed();
      EXPECT_EQ(got, c.n);
      EXPECT_EQ(block_bytes(f.data(), d2, s2, c.n), want);
    }
  }
  EXPECT_GT(empty, 0);
  EXPECT_GT(long_runs, 0);
  EXPECT_GT(labelled, 0);
  EXPECT_GT(blocks, 0);
  EXPECT_GT(seven, 0);
  EXPECT_GT(shared, 0);
}

}  // namespace
}  // namespace qm::filestest
