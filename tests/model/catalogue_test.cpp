// The catalogue against the capacities of the main program's fixed tables:
// the lists the generator writes fit the tables the program reads them
// into.
#include <gtest/gtest.h>

#include "model/catalogue.hpp"

namespace qm::catalogue {
namespace {

TEST(Catalogue, ListsFitTheFixedTables) {
  EXPECT_EQ(static_cast<int32_t>(coefficients().size()), kCapCoef);
  EXPECT_EQ(static_cast<int32_t>(variables().size()), kCapVar);
  EXPECT_EQ(static_cast<int32_t>(equations().size()), kCapEq);
  EXPECT_EQ(static_cast<int32_t>(reads().size()), kCapRead);
  EXPECT_EQ(cstn_length(), kCapCstn);
  EXPECT_EQ(vstn_length(), kCapVstn);
  EXPECT_EQ(estn_length(), kCapEstn);
  for (const auto& c : coefficients()) EXPECT_LE(static_cast<int32_t>(c.sets.size()), kMaxArgs) << c.name;
  for (const auto& v : variables()) EXPECT_LE(static_cast<int32_t>(v.sets.size()), kMaxArgs) << v.name;
  for (const auto& e : equations()) EXPECT_LE(static_cast<int32_t>(e.sets.size()), kMaxArgs) << e.name;
}

}  // namespace
}  // namespace qm::catalogue
