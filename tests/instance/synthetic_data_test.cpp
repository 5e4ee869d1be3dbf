// The data generator in memory: its random stream and whole-number
// partition, the cases it refuses, the element names it makes and the
// failure variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "model_tables.hpp"
#include "synthetic_data.hpp"

namespace qm::instancetest {
namespace {

using instance::CaseDef;
using instance::DataBase;

TEST(StreamTest, MixesAFixedStepSequence) {
  // The first outputs from state 0 of this mixing (a published sequence).
  instance::Stream s(0);
  EXPECT_EQ(s.next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(s.next(), 0x6E789E6AA1B965F4ULL);
  instance::Stream a(7), b(7);
  for (int k = 0; k < 100; ++k) {
    const int64_t x = a.draw(3, 5);
    EXPECT_EQ(x, b.draw(3, 5));
    EXPECT_GE(x, 3);
    EXPECT_LE(x, 5);
  }
  instance::Stream one(1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(one.draw(4, 4), 4);
}

TEST(PartitionTest, WholePartsThatAddUpToTheTotal) {
  struct Case {
    int64_t total;
    std::vector<int64_t> weights, parts;
  };
  const Case cases[] = {
      {10, {1, 1, 1}, {4, 3, 3}},        // equal remainders: the lower index first
      {7, {0, 3, 1}, {0, 5, 2}},         // the largest remainder gets the rest
      {5, {2, 2}, {3, 2}},
      {0, {1, 2, 3}, {0, 0, 0}},
      {9, {3}, {9}},
      {1, {0, 0, 5}, {0, 0, 1}},         // a weight 0 gets nothing
      {100, {1, 2, 3, 4}, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) EXPECT_EQ(instance::partition(c.total, c.weights), c.parts) << c.total;
}

TEST(GeneratorTest, RefusesCasesItCannotMakeExact) {
  struct Case {
    CaseDef casedef;
    const char* why;
  };
  const auto casedef = [](int32_t n1, int32_t n2, int32_t n7, int32_t n8, int32_t n9, int32_t n10) {
    CaseDef c;
    c.name = "refused";
    c.n1 = n1;
    c.n2 = n2;
    c.n7 = n7;
    c.n8 = n8;
    c.n9 = n9;
    c.n10 = n10;
    return c;
  };
  CaseDef spoiled = casedef(2, 2, 1, 1, 1, 1);
  spoiled.spoil = "zero-something";
  const Case cases[] = {
      {casedef(0, 2, 1, 1, 1, 1), "n1 must be at least 2"},
      // One area: no shipments, so the carriage equations are empty.
      {casedef(1, 2, 1, 1, 1, 1), "n1 must be at least 2 (with one area nothing is shipped"},
      {casedef(1, 1, 0, 1, 1, 1), "n1 must be at least 2"},
      {casedef(2, 0, 1, 1, 1, 1), "sizes out of range"},
      {casedef(2, 2, 1, 1, 0, 1), "sizes out of range"},
      {casedef(2, 2, 0, 0, 1, 1), "RESOURCE"},
      {casedef(2, 2, 1, 1, 1, 3), "n10"},
      {casedef(2, 2, 1, 1, 1, 0), "n10"},
      {casedef(2, 2, -1, 1, 1, 1), "sizes out of range"},
      {casedef(120, 100, 2, 3, 1, 1), "2^23"},  // the world totals of shipments
      {spoiled, "unknown variant"},
  };
  for (const Case& c : cases) {
    DataBase db;
    const std::string why = instance::generate(c.casedef, db);
    EXPECT_NE(why.find(c.why), std::string::npos) << "'" << why << "' for " << c.why;
  }
}

// C00034 is 1/4, 3/4 or 7/8, never 1/2: at 1/2 the rows of RORGLOBAL
// weighted by NETINV/GLOBINV add up to the row of GLOBALINV and the
// left-hand side of every closure is singular.  Over many seeds each of
// the three values turns up.
TEST(GeneratorTest, TheWeightOfTheGlobalReturnIsNeverOneHalf) {
  CaseDef c;
  c.name = "seeds";
  c.n1 = 2;
  c.n2 = 2;
  c.n7 = 1;
  c.n8 = 1;
  std::set<float> seen;
  for (uint64_t seed = 0; seed < 60; ++seed) {
    c.seed = seed;
    DataBase db;
    ASSERT_EQ(instance::generate(c, db), "") << seed;
    ASSERT_EQ(db.values[34].size(), 1u);
    seen.insert(db.values[34][0]);
  }
  EXPECT_EQ(seen, (std::set<float>{0.25f, 0.75f, 0.875f}));
}

TEST(GeneratorTest, SameSeedSameDataOtherSeedOtherData) {
  CaseDef c;
  ASSERT_TRUE(instance::preset_case("shape", c));
  DataBase a, b, d;
  ASSERT_EQ(instance::generate(c, a), "");
  ASSERT_EQ(instance::generate(c, b), "");
  c.seed = 99;
  ASSERT_EQ(instance::generate(c, d), "");
  for (int32_t co : instance::data_coefficients()) EXPECT_EQ(a.values[static_cast<size_t>(co)], b.values[static_cast<size_t>(co)]);
  EXPECT_EQ(a.names, b.names);
  EXPECT_NE(a.values[12], d.values[12]);
}

// Element names pass the set builder's rules: a letter first; letters,
// digits, "_" and "@"; at most 12 characters; unique within a set ignoring
// case; a ware and the activity that makes it share one name.
TEST(GeneratorTest, ElementNamesFollowTheRules) {
  CaseDef c;
  c.name = "wide";
  c.n1 = 3;
  c.n2 = 120;
  c.n7 = 1;
  c.n8 = 2;
  c.n9 = 1;
  c.n10 = 1;
  c.cap = 4;
  DataBase db;
  ASSERT_EQ(instance::generate(c, db), "");
  for (int32_t k = 1; k <= 10; ++k) {
    std::set<std::string> seen;
    for (const std::string& e : db.names[static_cast<size_t>(k)]) {
      ASSERT_FALSE(e.empty());
      EXPECT_LE(e.size(), 12u) << e;
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(e[0]))) << e;
      for (char ch : e) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '@') << e;
      std::string low = e;
      for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(seen.insert(low).second) << "duplicate " << e << " in set " << k;
    }
  }
  // Three digits once a set has 100 elements or more; two below.
  const auto& wares = db.names[2];
  EXPECT_NE(std::find(wares.begin(), wares.end(), "ware001"), wares.end());
  EXPECT_NE(std::find(wares.begin(), wares.end(), "ware120"), wares.end());
  EXPECT_EQ(db.names[1], (std::vector<std::string>{"zone01", "zone02", "zone03"}));
  // Set 5 is the wares and the builders, set 3 the wares, resources and
  // builders, by name.
  std::set<std::string> s5(db.names[5].begin(), db.names[5].end()), s3(db.names[3].begin(), db.names[3].end());
  for (const std::string& w : wares) {
    EXPECT_TRUE(s5.count(w)) << w;
    EXPECT_TRUE(s3.count(w)) << w;
  }
  EXPECT_EQ(s3.size(), static_cast<size_t>(120 + 3 + 1));
}

// The failure variants spoil exactly one thing.
TEST(GeneratorTest, VariantsSpoilOneThing) {
  CaseDef c;
  ASSERT_TRUE(instance::preset_case("shape", c));
  DataBase base;
  ASSERT_EQ(instance::generate(c, base), "");
  const auto pos = [&](int32_t set, const std::string& name) {
    const auto& v = base.names[static_cast<size_t>(set)];
    return static_cast<int32_t>(std::find(v.begin(), v.end(), name) - v.begin());  // 0-based
  };
  const int32_t n2 = base.size[2], n1 = base.size[1];
  const int32_t w1 = pos(2, "ware01");
  struct Case {
    const char* spoil;
    std::vector<int32_t> changed;  // coefficients that differ from the base case
  };
  const Case cases[] = {{"zero-viws", {23}}, {"zero-govexp", {8, 9}}, {"zero-vpa", {6, 7}}, {"nan-vst", {13}}};
  for (const Case& v : cases) {
    SCOPED_TRACE(v.spoil);
    CaseDef s = c;
    s.spoil = v.spoil;
    DataBase db;
    ASSERT_EQ(instance::generate(s, db), "");
    for (int32_t co : instance::data_coefficients()) {
      const bool differs = std::find(v.changed.begin(), v.changed.end(), co) != v.changed.end();
      const auto& a = db.values[static_cast<size_t>(co)];
      const auto& b = base.values[static_cast<size_t>(co)];
      bool same = a.size() == b.size();
      for (size_t k = 0; same && k < a.size(); ++k) same = a[k] == b[k];
      EXPECT_EQ(same, !differs) << "coefficient " << co;
    }
  }
  // zero-viws: VIWS(ware01, zone01, zone02) is 0 while VXWD there is not.
  {
    CaseDef s = c;
    s.spoil = "zero-viws";
    DataBase db;
    ASSERT_EQ(instance::generate(s, db), "");
    const size_t at = static_cast<size_t>(w1 + n2 * (0 + n1 * 1));
    EXPECT_EQ(db.values[23][at], 0.0f);
    EXPECT_GT(db.values[22][at], 0.0f);
  }
  // zero-govexp and zero-vpa: the whole first area.
  {
    CaseDef s = c;
    s.spoil = "zero-govexp";
    DataBase db;
    ASSERT_EQ(instance::generate(s, db), "");
    for (int32_t i = 0; i < n2; ++i) {
      EXPECT_EQ(db.values[8][static_cast<size_t>(i)], 0.0f);
      EXPECT_EQ(db.values[9][static_cast<size_t>(i)], 0.0f);
    }
    EXPECT_GT(db.values[8][static_cast<size_t>(n2)], 0.0f);
  }
  {
    CaseDef s = c;
    s.spoil = "nan-vst";
    DataBase db;
    ASSERT_EQ(instance::generate(s, db), "");
    EXPECT_TRUE(std::isnan(db.values[13][0]));
  }
}

// The model tables agree with the counts the program's tables have room
// for.
TEST(ModelTablesTest, CountsOfTheCatalogues) {
  EXPECT_EQ(instance::coefficients().size(), 137u);
  EXPECT_EQ(instance::cstn_length(), 254);
  EXPECT_EQ(instance::variables().size(), 119u);
  EXPECT_EQ(instance::vstn_length(), 192);
  EXPECT_EQ(instance::equations().size(), 97u);
  EXPECT_EQ(instance::estn_length(), 147);
  EXPECT_EQ(instance::csri_length(), 445);
  EXPECT_EQ(instance::condensed_variables(), 88);
  EXPECT_EQ(instance::kept_variables(), 112);
  EXPECT_EQ(instance::condensed_equations(), 73);
  int32_t needed = 0;
  for (int32_t c = 1; c <= 137; ++c) needed += instance::needed_in_simulation(c);
  EXPECT_EQ(needed, 116);
  EXPECT_EQ(instance::reads().size(), 34u);
  EXPECT_EQ(instance::update_record_reads().size(), 34u);
  // Every READ appears once among the update records.
  std::vector<int32_t> u = instance::update_record_reads();
  std::sort(u.begin(), u.end());
  for (int32_t k = 1; k <= 34; ++k) EXPECT_EQ(u[static_cast<size_t>(k - 1)], k);
}

}  // namespace
}  // namespace qm::instancetest
