// The generated data bases read back through the project's own Header Array
// readers: the element names and subset maps of SETDEFS, the 31 labelled
// arrays of BASEDATA, and every balance the model's formulas rely on,
// evaluated in single precision as the formulas evaluate them, exactly.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "data_files.hpp"
#include "instance_fixture.hpp"
#include "model_tables.hpp"
#include "synthetic_data.hpp"

namespace qm::instancetest {
namespace {

using instance::CaseDef;
using instance::DataBase;

// A data base as read back from its two files.
struct ReadBase {
  // Slot 0 of each array here stays unused, so set, relation and coefficient numbers index
  // directly without subtracting one.
  std::array<std::vector<std::string>, 11> names;  // SETDEFS, sets 1..10
  std::array<int32_t, 11> size{};
  // map[s][k - 1] is the place, counted from 1, that the k-th element of the smaller set has in
  // the larger one.
  std::array<std::vector<int32_t>, 11> map;        // relations by element names
  std::vector<int32_t> mp04, mp07;                 // relations 4 and 7 as stored
  std::array<std::vector<float>, 35> v;            // the data coefficients
};

// The fixture turns a CaseDef into files and back into a ReadBase, so the tests judge what a
// reader sees and not the generator's own tables. An ASSERT in a helper leaves only that helper,
// so a caller that needs the data must check HasFatalFailure itself.
class DataBaseTest : public InstanceTest {
protected:
  // Generates the case, writes its files and reads them back.
  void load(const CaseDef& casedef, DataBase& db, ReadBase& rb) {
    // An empty string from generate means success; any other text is shown by the failed
    // assertion.
    ASSERT_EQ(instance::generate(casedef, db), "");
    instance::write_data_base(db, dir, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The sets come first: read_data sizes its buffers from rb.size and checks the array labels
    // against rb.names.
    read_sets(casedef.name, rb);
    read_data(casedef.name, rb);
  }

  void read_sets(const std::string& name, ReadBase& rb) {
    const int32_t u = open_old(instance::sets_file_name(name), "header");
    for (int32_t k = 1; k <= 10; ++k) {
      // Nine sets take a padded digit and the tenth takes both digits, which keeps the header at
      // four characters: 7 gives EL07, 10 gives EL10.
      const std::string h = k < 10 ? "EL0" + std::to_string(k) : "EL10";
      int32_t slen = 0;
      rb.names[static_cast<size_t>(k)] = strings(u, h.c_str(), slen);
      rb.size[static_cast<size_t>(k)] = static_cast<int32_t>(rb.names[static_cast<size_t>(k)].size());
      // This is the stored string length, not the length of a name: zone01 has six characters but
      // still sits in a field of 12.
      EXPECT_EQ(slen, 12) << h;
    }
    int32_t nr = 0, nc = 0;
    rb.mp04 = ints(u, "MP04", nr, nc);
    // A stored relation is one column with an entry for each element of its smaller set, here set
    // 2 and below set 9.
    EXPECT_EQ(nr, rb.size[2]);
    EXPECT_EQ(nc, 1);
    rb.mp07 = ints(u, "MP07", nr, nc);
    EXPECT_EQ(nr, rb.size[9]);
    EXPECT_EQ(nc, 1);
    // The maps are rebuilt from names alone, so they give an independent check on the stored
    // relations 4 and 7. In the tiny case set 5 (ware01, ware02, bild01) looked up in set 3 gives
    // 3, 4, 2.
    for (int32_t s = 1; s <= 10; ++s) {
      const auto& d = instance::subsets()[static_cast<size_t>(s - 1)];
      for (const std::string& e : rb.names[static_cast<size_t>(d.small)]) {
        const auto& big = rb.names[static_cast<size_t>(d.big)];
        const auto it = std::find(big.begin(), big.end(), e);
        EXPECT_NE(it, big.end()) << e << " of relation " << s;
        rb.map[static_cast<size_t>(s)].push_back(static_cast<int32_t>(it - big.begin()) + 1);
      }
    }
  }

  void read_data(const std::string& name, ReadBase& rb) {
    const int32_t u = open_old(instance::data_file_name(name), "header");
    for (int32_t c : instance::data_coefficients()) {
      const auto& co = instance::coefficients()[static_cast<size_t>(c - 1)];
      // Dimensions the coefficient does not use stay at 1, so they change neither the count nor
      // the layout.
      Dims7 d{1, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n{1, 1, 1, 1, 1, 1, 1};
      // nel is the room for element names: the sizes of all dimensions added up, plus 8 spare
      // places.
      int64_t count = 1, nel = 8;
      for (size_t a = 0; a < co.sets.size(); ++a) {
        n[a] = rb.size[static_cast<size_t>(co.sets[a])];
        // The declared extent is at least 1 even for an empty set, while n keeps the true size 0.
        d[a] = std::max(1, n[a]);
        count *= n[a];
        nel += n[a];
      }
      // The buffer has at least one place, so data() points to real storage even when the count is
      // 0. The fill of -1 makes a place left unread visible: check_balances rejects negative
      // values in coefficients 1 to 23.
      std::vector<float> vals(static_cast<size_t>(std::max<int64_t>(1, count)), -1.0f);
      Text<70> ln;
      Text<12> coefname;
      bool complete = false, elnames = false;
      int32_t acdim = -1, owners[7] = {}, setsizes[7] = {}, elpos[7] = {};
      CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {static_cast<int32_t>(nel)});
      float work[1];
      FGR7CE(u, instance::data_header(c), vals.data(), d, s, n, false, ln, true, complete, acdim,
             coefname, elnames, 7, setnames, owners, stelst, setsizes, elpos,
             static_cast<int32_t>(nel), "elements", elist, 1, work, 1, err);
      ASSERT_FALSE(isfatal(err)) << instance::data_header(c) << " " << err.trimmed();
      // For an empty coefficient this drops the one spare place, so its size agrees with the
      // generator's empty array.
      vals.resize(static_cast<size_t>(count));
      rb.v[static_cast<size_t>(c)] = vals;
      // The labels of the array: the coefficient's name and label, its sets
      // and their elements as SETDEFS lists them, in the same order.
      EXPECT_EQ(ln.trimmed(), instance::coefficient_label(c));
      EXPECT_EQ(coefname.trimmed(), co.name);
      EXPECT_TRUE(complete);
      EXPECT_TRUE(elnames);
      // This has to stop the helper on a mismatch, because the loop below uses acdim to index
      // co.sets.
      ASSERT_EQ(acdim, static_cast<int32_t>(co.sets.size())) << c;
      for (int32_t a = 0; a < acdim; ++a) {
        const int32_t set = co.sets[static_cast<size_t>(a)];
        EXPECT_EQ(CChr(setnames(a + 1)).trimmed(), instance::sets()[static_cast<size_t>(set - 1)].name);
        EXPECT_EQ(CChr(stelst(a + 1)).trimmed(), "k");
        EXPECT_EQ(setsizes[a], rb.size[static_cast<size_t>(set)]);
        // elpos[a] is where the names of this dimension start in the shared list, counted from 1.
        // When it is 0 there is no start to read from and the loop does not run.
        for (int32_t p = 1; p <= setsizes[a] && elpos[a] > 0; ++p)
          EXPECT_EQ(CChr(elist(elpos[a] + p - 1)).trimmed(), rb.names[static_cast<size_t>(set)][static_cast<size_t>(p - 1)])
              << "element " << p << " of dimension " << a + 1 << " of " << co.name;
      }
    }
  }
};

// Element access in file order, indices from 1, first index fastest.
struct View {
  // Only a pointer is held, so the ReadBase must outlive the view and its vectors must not be
  // resized meanwhile.
  const std::vector<float>* v;
  std::array<int32_t, 3> n;
  float operator()(int32_t i) const { return (*v)[static_cast<size_t>(i - 1)]; }
  // Nothing checks the bounds: an index beyond n[0] lands in the next column and does not fail.
  float operator()(int32_t i, int32_t j) const { return (*v)[static_cast<size_t>(i - 1 + n[0] * (j - 1))]; }
  float operator()(int32_t i, int32_t j, int32_t k) const {
    // With sizes 2, 2, 2 the element (1, 2, 1) is at offset 0 + 2 * (1 + 2 * 0) = 2, which for
    // coefficient 12 of the tiny case holds 7.
    return (*v)[static_cast<size_t>(i - 1 + n[0] * (j - 1 + n[1] * (k - 1)))];
  }
};

// Checks every balance and divisor of the formulas on a data base read
// back; the sums are 4-byte reals formed in the formulas' order.
void check_balances(const ReadBase& b, bool shipments) {
  const auto sz = [&](int32_t k) { return b.size[static_cast<size_t>(k)]; };
  // The extents come from the coefficient's own set list, so the argument order at each use below
  // must follow that list.
  const auto view = [&](int32_t c) {
    const auto& st = instance::coefficients()[static_cast<size_t>(c - 1)].sets;
    View w{&b.v[static_cast<size_t>(c)], {1, 1, 1}};
    for (size_t a = 0; a < st.size(); ++a) w.n[a] = sz(st[a]);
    return w;
  };
  // M(s, k) takes and returns places counted from 1, so calls can be chained. M(2, M(5, i)) leads
  // from set 6 through set 4 into set 3: for tres01 in the tiny case M(5, 1) = 4 and M(2, 4) = 5.
  const auto M = [&](int32_t s, int32_t k) { return b.map[static_cast<size_t>(s)][static_cast<size_t>(k - 1)]; };
  const View EVOA = view(1), EVFA = view(2), SAVE = view(3), VDFA = view(4), VIFA = view(5),
             VDPA = view(6), VIPA = view(7), VDGA = view(8), VIGA = view(9), VKB = view(10),
             VDEP = view(11), VXMD = view(12), VST = view(13), VFM = view(14), VIFM = view(15),
             VDFM = view(16), VIPM = view(17), VDPM = view(18), VIGM = view(19), VDGM = view(20),
             VIMS = view(21), VXWD = view(22), VIWS = view(23), P27 = view(27), P28 = view(28);
  const int32_t n1 = sz(1), n2 = sz(2), n3 = sz(3), n4 = sz(4), n5 = sz(5), n6 = sz(6), n9 = sz(9),
                n10 = sz(10);

  // Every flow a whole number of 0 .. 2^22 (so every sum below is exact).
  for (int32_t c = 1; c <= 23; ++c)
    for (float x : b.v[static_cast<size_t>(c)]) {
      // A NaN fails this test too, as it equals nothing.
      ASSERT_EQ(x, std::floor(x)) << "coefficient " << c;
      ASSERT_GE(x, 0.0f) << "coefficient " << c;
      // A 4-byte real holds every whole number up to 2^24, so four terms of the largest size still
      // add up without rounding. That is why the balances below are compared with EXPECT_EQ and no
      // tolerance.
      ASSERT_LE(x, 4194304.0f) << "coefficient " << c;
    }

  // The unions: set 4 = map 3 + map 5, set 3 = map 2 (of set 4) + map 6,
  // set 5 into set 3 by map 1, set 6 = map 8 + map 9: each place once.
  const auto covers = [&](int32_t big, std::vector<int32_t> places) {
    // After sorting, the places must read 1, 2, 3 and so on to the size of the set, so a gap, a
    // duplicate and a place out of range all fail. In the tiny case maps 3 and 5 give 2, 1, 4, 3,
    // which sorts to 1, 2, 3, 4.
    std::sort(places.begin(), places.end());
    std::vector<int32_t> all(static_cast<size_t>(sz(big)));
    for (int32_t k = 1; k <= sz(big); ++k) all[static_cast<size_t>(k - 1)] = k;
    return places == all;
  };
  {
    std::vector<int32_t> p4 = b.map[3];
    p4.insert(p4.end(), b.map[5].begin(), b.map[5].end());
    EXPECT_TRUE(covers(4, p4));
    std::vector<int32_t> p3 = b.map[2];
    p3.insert(p3.end(), b.map[6].begin(), b.map[6].end());
    EXPECT_TRUE(covers(3, p3));
    std::vector<int32_t> p3b = b.map[1];
    // The second split of set 3 is the one by which VOA is filled below: activities by map 1,
    // resources through sets 4 and 3. For the tiny case 3, 4, 2 and 5, 1 together cover all five
    // places once.
    for (int32_t k = 1; k <= n6; ++k) p3b.push_back(M(2, M(5, k)));
    EXPECT_TRUE(covers(3, p3b));
    std::vector<int32_t> p6 = b.map[8];
    p6.insert(p6.end(), b.map[9].begin(), b.map[9].end());
    EXPECT_TRUE(covers(6, p6));
  }
  // Relations 4 and 7 as stored agree with the element names.
  EXPECT_EQ(b.mp04, b.map[4]);
  EXPECT_EQ(b.mp07, b.map[7]);

  // These four run over all areas and are compared only after the loop, since one area alone may
  // save more or less than it invests.
  float globinv = 0, globsave = 0, vt = 0, vstsum = 0;
  for (int32_t r = 1; r <= n1; ++r) {
    // VFA over (4, 5), VOA and VOM over 3, as the group-2 formulas build them.
    std::vector<float> VFA(static_cast<size_t>(n4 * n5), NAN), VOA(static_cast<size_t>(n3), NAN),
        VOM(static_cast<size_t>(n3), NAN);
    // It returns a reference, so it serves for writing and for reading. A place left unwritten
    // keeps its NaN, which spreads through the column sum into VOA and is caught there.
    const auto vfa = [&](int32_t k, int32_t j) -> float& { return VFA[static_cast<size_t>(k - 1 + n4 * (j - 1))]; };
    for (int32_t j = 1; j <= n5; ++j) {
      // Maps 5 and 3 split the rows of set 4 between resources and wares, so neither loop
      // overwrites the other.
      for (int32_t i = 1; i <= n6; ++i) vfa(M(5, i), j) = EVFA(i, j, r);
      for (int32_t i = 1; i <= n2; ++i) vfa(M(3, i), j) = VIFA(i, j, r) + VDFA(i, j, r);
    }
    for (int32_t i = 1; i <= n6; ++i) VOA[static_cast<size_t>(M(2, M(5, i)) - 1)] = EVOA(i, r);
    for (int32_t j = 1; j <= n5; ++j) {
      float t = 0;
      for (int32_t k = 1; k <= n4; ++k) t += vfa(k, j);
      // An activity's output is set to the sum of its column of VFA, so both loops above must have
      // filled that column first.
      VOA[static_cast<size_t>(M(1, j) - 1)] = t;
    }
    std::vector<float> VDM(static_cast<size_t>(n2)), VIM(static_cast<size_t>(n2)), VPA(static_cast<size_t>(n2)),
        VGA(static_cast<size_t>(n2));
    for (int32_t i = 1; i <= n2; ++i) {
      float d = 0, m = 0;
      for (int32_t j = 1; j <= n5; ++j) {
        d += VDFM(i, j, r);
        m += VIFM(i, j, r);
      }
      // The terms are added in the order of the formulas; keep it, so that the check follows the
      // same arithmetic.
      VDM[static_cast<size_t>(i - 1)] = VDGM(i, r) + VDPM(i, r) + d;
      VIM[static_cast<size_t>(i - 1)] = VIPM(i, r) + m + VIGM(i, r);
      VPA[static_cast<size_t>(i - 1)] = VIPA(i, r) + VDPA(i, r);
      VGA[static_cast<size_t>(i - 1)] = VIGA(i, r) + VDGA(i, r);
    }
    for (int32_t i = 1; i <= n6; ++i) {
      // For tres01 in zone01 of the tiny case the payments are 12 + 7 + 1 = 20, which equals its
      // EVOA of 20, as that case has no tax here.
      float t = 0;
      for (int32_t j = 1; j <= n5; ++j) t += VFM(i, j, r);
      VOM[static_cast<size_t>(M(2, M(5, i)) - 1)] = t;
      // Resource market: income at owners' prices within the payments.
      EXPECT_LE(EVOA(i, r), t);
      // REVSHR divides by this sum.
      EXPECT_GT(t, 0.0f);
    }
    for (int32_t i = 1; i <= n2; ++i) {
      float t = 0;
      for (int32_t s = 1; s <= n1; ++s) t += VXMD(i, r, s);
      // A ware's output at market prices is its home sales plus exports to all areas plus its part
      // in VST. In VXMD the second index is the source and the third the destination.
      VOM[static_cast<size_t>(M(2, M(3, i)) - 1)] = VDM[static_cast<size_t>(i - 1)] + t + VST(i, r);
      // A case with a single area has no partner to trade with, so its export and import totals
      // may be 0 and are not tested as divisors.
      if (shipments) {
        EXPECT_GT(t, 0.0f) << "PW_PM divisor";
      }
    }
    // The places of set 9 are the ones in VOM that wares and resources leave open. They take over
    // VOA, so this must come after VOA is complete.
    for (int32_t k = 1; k <= n9; ++k) VOM[static_cast<size_t>(M(6, k) - 1)] = VOA[static_cast<size_t>(M(6, k) - 1)];
    for (int32_t k = 1; k <= n3; ++k) {
      // Stopping here names the unwritten place; otherwise NaN would fail many later comparisons
      // without showing where it began.
      ASSERT_FALSE(std::isnan(VOA[static_cast<size_t>(k - 1)])) << "VOA place " << k << " unwritten";
      ASSERT_FALSE(std::isnan(VOM[static_cast<size_t>(k - 1)])) << "VOM place " << k << " unwritten";
      // An output tax or a resource tax, never a subsidy.
      EXPECT_GE(VOM[static_cast<size_t>(k - 1)], VOA[static_cast<size_t>(k - 1)]);
    }
    // PROFITS: zero for every activity.
    for (int32_t j = 1; j <= n5; ++j) {
      // The column is summed again in the same order as when VOA was filled, so a difference means
      // that another write hit the same place of VOA.
      float t = 0;
      for (int32_t k = 1; k <= n4; ++k) t += vfa(k, j);
      EXPECT_EQ(VOA[static_cast<size_t>(M(1, j) - 1)] - t, 0.0f) << "PROFITS(" << j << "," << r << ")";
      float fac = 0;
      for (int32_t k = 1; k <= n6; ++k) fac += vfa(M(5, k), j);
      EXPECT_GT(fac, 0.0f) << "SVA divisor";
      for (int32_t i = 1; i <= n2; ++i) EXPECT_LE(VIFA(i, j, r), vfa(M(3, i), j)) << "FMSHR";
    }
    float privexp = 0, govexp = 0, income = SAVE(r);
    for (int32_t i = 1; i <= n2; ++i) {
      privexp += VPA[static_cast<size_t>(i - 1)];
      govexp += VGA[static_cast<size_t>(i - 1)];
      // Income is built up in a different order from the separate totals. Their equality after the
      // loop shows that no addition was rounded.
      income = income + VPA[static_cast<size_t>(i - 1)] + VGA[static_cast<size_t>(i - 1)];
      EXPECT_GE(VDM[static_cast<size_t>(i - 1)], 1.0f) << "VDM divisor";
      EXPECT_GE(VPA[static_cast<size_t>(i - 1)], 1.0f) << "VPA divisor";
      EXPECT_GE(VGA[static_cast<size_t>(i - 1)], 1.0f) << "VGA divisor";
      if (shipments) {
        EXPECT_GT(VIM[static_cast<size_t>(i - 1)], 0.0f) << "VIM divisor";
      }
      // Import sourcing: C00092 + C00094 = 0.
      float imp = 0, use = 0;
      // Here the area is the destination, so the summing index s stands second, the reverse of the
      // export sum above.
      for (int32_t s = 1; s <= n1; ++s) imp += VIMS(i, s, r);
      for (int32_t j = 1; j <= n5; ++j) use += VIFM(i, j, r);
      EXPECT_EQ(imp, VIPM(i, r) + VIGM(i, r) + use) << "imports of " << i << " into " << r;
      // The parameters' ranges: ALPHA = 1 - C00027 in (0, 1), C00028 > 0.
      EXPECT_GT(P27(i, r), 0.0f);
      EXPECT_LT(P27(i, r), 1.0f);
      EXPECT_GT(P28(i, r), 0.0f);
    }
    EXPECT_GT(govexp, 0.0f);
    EXPECT_EQ(income, SAVE(r) + privexp + govexp);
    float reginv = 0;
    for (int32_t k = 1; k <= n9; ++k) reginv += VOA[static_cast<size_t>(M(6, k) - 1)];
    // For zone01 of the tiny case, 11 of investment less 2 of VDEP leaves 9.
    const float netinv = -VDEP(r) + reginv;
    EXPECT_GT(reginv, 0.0f);
    EXPECT_GT(netinv, 0.0f);
    EXPECT_NE(netinv + VKB(r), 0.0f);
    float stock = 0;
    // Map 10 leads straight from set 10 into set 3, so no chaining through set 4 is needed.
    for (int32_t k = 1; k <= n10; ++k) stock += VOA[static_cast<size_t>(M(10, k) - 1)];
    EXPECT_GT(-VDEP(r) + stock, 0.0f) << "GRNETRATIO divisor";
    globinv += netinv;
    globsave += SAVE(r);

    // SURPLUS(r): the twelve sums, zero in every area.
    float T[13] = {};
    // T is numbered from 1. T[1] is resource income, T[2] to T[11] are differences between two
    // valuations of the same flow, and T[12] is spending.
    for (int32_t k = 1; k <= n6; ++k) T[1] += VOA[static_cast<size_t>(M(2, M(5, k)) - 1)];
    for (int32_t i = 1; i <= n3; ++i) T[2] = T[2] + VOM[static_cast<size_t>(i - 1)] - VOA[static_cast<size_t>(i - 1)];
    for (int32_t j = 1; j <= n5; ++j) {
      float t = 0;
      for (int32_t k = 1; k <= n6; ++k) t = t + vfa(M(5, k), j) - VFM(k, j, r);
      T[3] += t;
    }
    for (int32_t i = 1; i <= n2; ++i) {
      T[4] = T[4] + VIPA(i, r) - VIPM(i, r);
      T[5] = T[5] + VDPA(i, r) - VDPM(i, r);
      T[6] = T[6] + VIGA(i, r) - VIGM(i, r);
      T[7] = T[7] + VDGA(i, r) - VDGM(i, r);
    }
    for (int32_t j = 1; j <= n5; ++j) {
      float t8 = 0, t9 = 0;
      for (int32_t i = 1; i <= n2; ++i) {
        t8 = t8 + VIFA(i, j, r) - VIFM(i, j, r);
        t9 = t9 + VDFA(i, j, r) - VDFM(i, j, r);
      }
      T[8] += t8;
      T[9] += t9;
    }
    for (int32_t i = 1; i <= n2; ++i) {
      float t10 = 0, t11 = 0;
      for (int32_t s = 1; s <= n1; ++s) {
        // For the same area the index order changes: it is the source in the export difference and
        // the destination in the import difference.
        t10 = t10 + VXWD(i, r, s) - VXMD(i, r, s);
        t11 = t11 + VIMS(i, s, r) - VIWS(i, s, r);
      }
      T[10] += t10;
      T[11] += t11;
      T[12] = T[12] + VPA[static_cast<size_t>(i - 1)] + VGA[static_cast<size_t>(i - 1)];
    }
    float surplus = -VDEP(r);
    // The loop stops at 11 because T[12] is an outlay and is subtracted afterwards, together with
    // saving.
    for (int k = 1; k <= 11; ++k) surplus += T[k];
    surplus = surplus - T[12] - SAVE(r);
    EXPECT_EQ(surplus, 0.0f) << "SURPLUS of area " << r;

    // Shipments: margins and border prices.
    for (int32_t i = 1; i <= n2; ++i)
      for (int32_t s = 1; s <= n1; ++s) {
        // The margin is the value on arrival less the value on departure. Over the four routes of
        // the tiny case it is 3 + 1 + 1 + 1 = 6, which must equal the sum of VST.
        const float vtwr = -VXWD(i, r, s) + VIWS(i, r, s);
        vt += vtwr;
        // An area does not ship to itself across a border, so the diagonal must be exactly zero,
        // while every other route needs positive values because they serve as divisors.
        if (r == s) {
          EXPECT_EQ(VIWS(i, r, s), 0.0f);
          EXPECT_EQ(VXWD(i, r, s), 0.0f);
        } else {
          EXPECT_GT(VIWS(i, r, s), 0.0f) << "FOBSHR divisor";
          EXPECT_GT(vtwr, 0.0f);
          // Both comparisons rule out subsidies: the export value is not below the market value,
          // nor the import value below the value on arrival.
          EXPECT_GE(VXWD(i, r, s), VXMD(i, r, s));
          EXPECT_GE(VIMS(i, r, s), VIWS(i, r, s));
        }
      }
    for (int32_t i = 1; i <= n2; ++i) vstsum += VST(i, r);
  }
  // Global saving equals global investment; the margins are cleared.
  EXPECT_EQ(globsave, globinv);
  EXPECT_GT(globinv, 0.0f);
  EXPECT_EQ(vt, vstsum);
}

TEST_F(DataBaseTest, TinyCaseIsTheHandCheckedOne) {
  CaseDef c;
  ASSERT_TRUE(instance::preset_case("tiny", c));
  DataBase db;
  ReadBase rb;
  load(c, db, rb);
  const std::vector<std::vector<std::string>> orders = {
      {},
      {"zone01", "zone02"},
      {"ware02", "ware01"},
      {"fres01", "bild01", "ware01", "ware02", "tres01"},
      {"ware01", "ware02", "fres01", "tres01"},
      {"ware01", "ware02", "bild01"},
      {"tres01", "fres01"},
      {"tres01"},
      {"fres01"},
      {"bild01"},
      {"fres01"}};
  // The order of the names matters as much as the names, since every map below is a list of places
  // in these orders.
  for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(rb.names[static_cast<size_t>(k)], orders[static_cast<size_t>(k)]) << k;
  const std::vector<std::vector<int32_t>> maps = {{},     {3, 4, 2}, {3, 4, 1, 5}, {2, 1}, {2, 1}, {4, 3},
                                                  {2},    {3},       {1},          {2},    {1}};
  for (int32_t s = 1; s <= 10; ++s) EXPECT_EQ(rb.map[static_cast<size_t>(s)], maps[static_cast<size_t>(s)]) << s;
  // A few arrays in full, as docs/INSTANCE.md lists them.
  EXPECT_EQ(rb.v[1], (std::vector<float>{20, 17, 17, 21}));
  // The twelve values are 2 elements of set 6 by 3 of set 5 by 2 areas, with the set 6 index
  // running fastest.
  EXPECT_EQ(rb.v[2], (std::vector<float>{12, 7, 7, 9, 1, 1, 6, 11, 9, 6, 2, 4}));
  EXPECT_EQ(rb.v[3], (std::vector<float>{9, 9}));
  EXPECT_EQ(rb.v[10], (std::vector<float>{22, 32}));
  EXPECT_EQ(rb.v[11], (std::vector<float>{2, 3}));
  EXPECT_EQ(rb.v[12], (std::vector<float>{0, 0, 7, 1, 3, 5, 0, 0}));
  EXPECT_EQ(rb.v[21], (std::vector<float>{0, 0, 10, 2, 4, 6, 0, 0}));
  EXPECT_EQ(rb.v[27], (std::vector<float>{0.125f, 0.75f, 0.625f, 0.375f}));
  EXPECT_EQ(rb.v[34], (std::vector<float>{0.25f}));
  // Without taxes users' and market values coincide.
  EXPECT_EQ(rb.v[4], rb.v[16]);
  EXPECT_EQ(rb.v[5], rb.v[15]);
  EXPECT_EQ(rb.v[2], rb.v[14]);
  EXPECT_EQ(rb.v[21], rb.v[23]);
  EXPECT_EQ(rb.v[22], rb.v[12]);
  check_balances(rb, true);
  // With VDEP of 2 and 3 these leave net investment of 9 in each area, the same as the two values
  // of SAVE.
  EXPECT_EQ(db.reginv, (std::vector<int64_t>{11, 12}));
}

TEST_F(DataBaseTest, ShapeCaseHasDistinctSizesAndNoMonotoneMap) {
  CaseDef c;
  ASSERT_TRUE(instance::preset_case("shape", c));
  DataBase db;
  ReadBase rb;
  load(c, db, rb);
  // Ten different sizes mean that code which takes the extent of one set for another cannot pass
  // by chance; slot 0 is skipped.
  std::set<int32_t> sizes(rb.size.begin() + 1, rb.size.end());
  EXPECT_EQ(sizes.size(), 10u);
  for (int32_t s = 1; s <= 10; ++s) {
    const auto& m = rb.map[static_cast<size_t>(s)];
    // A map with fewer than two entries counts as sorted whatever it holds, so it can tell
    // nothing.
    if (m.size() < 2) continue;
    // An unsorted map exposes code that uses an element's own number in place of its mapped one.
    EXPECT_FALSE(std::is_sorted(m.begin(), m.end())) << "relation " << s;
  }
  // The regression sums of docs/INSTANCE.md.
  const std::map<int32_t, double> sums = {
      {1, 608},  {2, 674},  {3, 267},  {4, 561},  {5, 203},  {6, 246},    {7, 79},  {8, 97},
      {9, 44},   {10, 878}, {11, 83},  {12, 194}, {13, 49},  {14, 616},   {15, 182}, {16, 528},
      {17, 71},  {18, 239}, {19, 40},  {20, 89},  {21, 293}, {22, 220},   {23, 269}, {27, 5.0},
      {28, 12.125}, {29, 11.0}, {30, 15.0}, {31, 3.25}, {32, -0.75}, {33, 2.0}, {34, 0.25}};
  for (const auto& [c2, want] : sums) {
    // The expected fractions, such as 12.125, have exact binary forms, so the totals can be
    // compared without a tolerance.
    double t = 0;
    for (float x : rb.v[static_cast<size_t>(c2)]) t += x;
    EXPECT_EQ(t, want) << "coefficient " << c2;
  }
  EXPECT_EQ(db.save, (std::vector<int64_t>{81, 94, 92}));
  // Saving and net investment differ in each area but both total 267, so this case tests that only
  // the global sums need agree.
  EXPECT_EQ(db.netinv, (std::vector<int64_t>{92, 80, 95}));
  check_balances(rb, true);
  // With taxes on, the users' and market values differ somewhere.
  EXPECT_NE(rb.v[4], rb.v[16]);
  EXPECT_NE(rb.v[21], rb.v[23]);
}

// Every preset and the legal degenerate sizes balance exactly, and what was
// read back is bit for bit what the generator made.
TEST_F(DataBaseTest, EveryCaseBalancesExactly) {
  std::vector<CaseDef> cases;
  for (const char* name : {"tiny", "shape", "bench-m", "bench-l", "bench-xl"}) {
    CaseDef c;
    ASSERT_TRUE(instance::preset_case(name, c));
    cases.push_back(c);
  }
  CaseDef c;
  // The preset is loaded afresh before each variation, so that changes made for one do not carry
  // over into the next.
  instance::preset_case("shape", c);
  c.name = "no-tied";
  // With set 7 empty, map 8 has no entries and set 6 must be covered by map 9 alone.
  c.n7 = 0;
  cases.push_back(c);
  instance::preset_case("shape", c);
  c.name = "no-free";
  // The opposite extreme: set 8 is empty and map 8 alone has to cover set 6.
  c.n8 = 0;
  c.n7 = 3;
  c.n10 = 2;
  cases.push_back(c);
  for (const CaseDef& cs : cases) {
    SCOPED_TRACE(cs.name);
    DataBase db;
    ReadBase rb;
    load(cs, db, rb);
    // After a fatal failure in load some vectors may be empty, and the comparisons below would
    // index into them.
    if (HasFatalFailure()) return;
    for (int32_t co : instance::data_coefficients()) {
      const auto& a = rb.v[static_cast<size_t>(co)];
      const auto& want = db.values[static_cast<size_t>(co)];
      // The sizes must agree first, because memcmp reads as many bytes from the second array as
      // the first one has.
      ASSERT_EQ(a.size(), want.size()) << co;
      // (An empty array has no data to compare: memcmp must not be given
      // its null pointer.)
      EXPECT_TRUE(a.empty() || std::memcmp(a.data(), want.data(), a.size() * 4) == 0) << co;
    }
    // With one area the divisors that depend on trade are left out; all other balances still
    // apply.
    check_balances(rb, cs.n1 >= 2);
  }
}

}  // namespace
}  // namespace qm::instancetest
