// Product-set element names, in memory and in the element-name scratch
// file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/direct_text_records.hpp"
#include "data/product_set_names.hpp"
#include "data_fixture.hpp"
#include "files/unit_io.hpp"

namespace qm::datatest {
namespace {

class ProductNamesTest : public DataFilesTest {
protected:
  // The two sets' names at 1.. and the room for the product after them.
  void sets(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    na = static_cast<int32_t>(a.size());
    nb = static_cast<int32_t>(b.size());
    STEL.allocate(12, {Dim(na + nb + na * nb)});
    int32_t at = 1;
    for (const std::string& e : a) STEL(at++).assign(e);
    for (const std::string& e : b) STEL(at++).assign(e);
  }
  std::vector<std::string> build(int32_t unit = 0) {
    el1.blank_out();
    el2.blank_out();
    ZVELPR(unit, STEL, "COM", "reg", 1, na + 1, na + nb + 1, na, nb, distinct, el1, el2, pos1, pos2, err);
    std::vector<std::string> v;
    for (int32_t k = 1; k <= na * nb && unit == 0; ++k) v.push_back(STEL(na + nb + k).trimmed());
    return v;
  }
  CharArray STEL;
  int32_t na = 0, nb = 0, pos1 = 0, pos2 = 0;
  bool distinct = false;
  Text<12> el1, el2;
};

TEST_F(ProductNamesTest, ShortNamesAreJoinedFirstSetFastest) {
  sets({"agric", "manuf"}, {"north", "south"});
  EXPECT_EQ(build(), (std::vector<std::string>{"agric_north", "manuf_north", "agric_south", "manuf_south"}));
  EXPECT_TRUE(distinct);
  EXPECT_TRUE(err.blank());
}

TEST_F(ProductNamesTest, LongNamesAreAbbreviatedWithTags) {
  // Longest names 8 and 9: both parts abbreviated to 6 and 5.
  std::vector<std::string> a{"x1", "x2", "services"}, b(12, "r");
  for (int32_t k = 0; k < 11; ++k) b[static_cast<size_t>(k)] = "r" + std::to_string(k + 1);
  b[11] = "household";
  sets(a, b);
  const std::vector<std::string> v = build();
  EXPECT_EQ(v[static_cast<size_t>(3 * 11 + 2)], "C3serv_R12ho");
  EXPECT_EQ(v[0], "C1x1_R1");  // "r1" begins with its tag "R1"
  // One set of short names keeps them; the other gets the rest of 11.
  sets({"a", "bb"}, {"verylongname1"});
  EXPECT_EQ(build(), (std::vector<std::string>{"a_R1verylon", "bb_R1verylon"}));  // 11 - 2
  sets({"c3x", "abcdefghijk", "c"}, {"n", "s"});
  EXPECT_EQ(build()[2], "C3c_n");
  EXPECT_EQ(build()[0], "C1c3x_n");
  sets({"a", "b", "c3x"}, {"north", "south", "eastwestern"});
  EXPECT_EQ(build()[0], "a_R1north");  // 3 + 11: the second part abbreviated to 8
  EXPECT_EQ(build()[8], "c3x_R3eastwe");
}

TEST_F(ProductNamesTest, ARepeatIsReportedAndEveryNameStored) {
  sets({"a_b", "a"}, {"c", "b_c"});
  const std::vector<std::string> v = build();
  EXPECT_FALSE(distinct);
  EXPECT_EQ(el1.trimmed(), "a");
  EXPECT_EQ(el2.trimmed(), "b_c");
  EXPECT_EQ(pos1, 2);
  EXPECT_EQ(pos2, 2);
  EXPECT_EQ(v, (std::vector<std::string>{"a_b_c", "a_c", "a_b_b_c", "a_b_c"}));
  sets({"A", "a"}, {"x"});  // case is ignored
  build();
  EXPECT_FALSE(distinct);
  EXPECT_EQ(pos1, 2);
}

TEST_F(ProductNamesTest, NamesInTheScratchFile) {
  const int32_t u = unit();
  ASSERT_EQ(unitio::open(u, "elements.scr", unitio::Access::create, unitio::Form::direct, 12), 0);
  const std::vector<std::string> names{"agric", "manuf", "north", "south"};
  for (int32_t k = 1; k <= 4; ++k) {
    ZPPTRC(u, k, Text<12>(names[static_cast<size_t>(k - 1)]), err);
  }
  na = nb = 2;
  build(u);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(distinct);
  std::vector<std::string> got;
  for (int32_t k = 5; k <= 8; ++k) {
    Text<12> t;
    ZPGTRC(u, k, t, err);
    got.push_back(t.trimmed());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"agric_north", "manuf_north", "agric_south", "manuf_south"}));
  // A record that cannot be read stops with the record named.
  out.clear();
  ZVELPR(u, STEL, "COM", "REG", 1, 30, 5, 2, 2, distinct, el1, el2, pos1, pos2, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("[Attempting to read record number 30 of direct access file.]")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVELPR)"));
}

}  // namespace
}  // namespace qm::datatest
