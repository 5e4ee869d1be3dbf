// Component texts of variables and signed integers read from text.
#include "closure/component_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"

namespace qm {
namespace {

using coretest::Screen;

TEST(SignedInteger, Texts) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"12", true, 12},          {"-12", true, -12},     {"0", true, 0},
      {"-0", true, 0},           {"12  ", true, 12},     {"-", false, 99},
      {"-  ", false, 99},        {"12-", false, 99},     {"+5", false, 99},
      {" 5", false, 99},         {"", false, 99},        {"   ", false, 99},
      {"1.5", false, 99},        {"--3", false, 99},     {"2147483647", true, 2147483647},
      {"-2147483647", true, -2147483647}, {"2147483648", false, 99},
      {"99999999999999", false, 99},
  };
  for (const Case& c : cases) {
    ErrText err;
    bool ok = !c.ok;
    int32_t v = 99;
    KQCTAI(c.text, ok, v, err);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.value) << "'" << c.text << "'";
    EXPECT_TRUE(err.blank());
  }
}

// Variables: x(COM, REG) over two sets with names, s scalar, y(NUM) over
// a set without names, z(REG) with one argument, and a variable with a
// 24-character name over (NUM, COM).
struct Model {
  CharArray names{24, {5}};
  int32_t nargs[5] = {2, 0, 1, 1, 2};
  int32_t argsets[6] = {1, 2, 3, 2, 3, 1};
  CharArray stelst{1, {3}};
  int32_t ssz[3] = {2, 3, 4};
  CharArray stel{12, {5}};
  Model() {
    const char* vn[] = {"x", "s", "y", "z", "averyveryverylongname123"};
    for (int i = 0; i < 5; ++i) names(i + 1).assign(vn[i]);
    stelst(1).assign("k");
    stelst(2).assign("k");
    stelst(3).assign("n");
    const char* el[] = {"food", "manu", "north", "south", "west"};
    for (int i = 0; i < 5; ++i) stel(i + 1).assign(el[i]);
  }
  std::string text(int32_t v, int32_t c, std::string& code, int32_t cap = 128, int32_t quote = 1) {
    ErrText err;
    VText t(cap);
    int32_t len = -1;
    KQCTA2(v, c, 5, 5, names, nargs, 6, argsets, 3, stelst, ssz, 5, stel, ",", quote, t, len, err);
    code = err.trimmed();
    if (!code.empty()) return "";
    EXPECT_EQ(len, t.len_trim());
    return t.str().substr(0, static_cast<size_t>(len));
  }
};

TEST(ComponentText, NamesOfComponents) {
  Screen screen;
  Model m;
  std::string code;
  EXPECT_EQ(m.text(1, 1, code), R"(x("food","north"))");
  EXPECT_EQ(m.text(1, 4, code), R"(x("manu","south"))");
  EXPECT_EQ(m.text(1, 6, code), R"(x("manu","west"))");
  EXPECT_EQ(m.text(1, 4, code, 128, 0), "x(manu,south)");
  EXPECT_EQ(m.text(2, 1, code), "s");
  EXPECT_EQ(m.text(3, 3, code), "y(3)");
  EXPECT_EQ(m.text(4, 2, code), R"(z("south"))");
  // A name longer than 20 characters is cut; an element of a set without
  // names shows as its position, beside quoted names.
  EXPECT_EQ(m.text(5, 7, code), R"(averyveryverylongnam(3,"manu"))");
  EXPECT_EQ(code, "");
  // The text is cut at its field, and the length with it.
  EXPECT_EQ(m.text(1, 1, code, 5), R"(x("fo)");
  EXPECT_TRUE(screen.out.empty());
}

TEST(ComponentText, Faults) {
  Screen screen;
  Model m;
  std::string code;
  m.text(0, 1, code);
  EXPECT_EQ(code, "E-VCNO out of range");
  m.text(6, 1, code);
  EXPECT_EQ(code, "E-VCNO out of range");
  m.text(1, 7, code);
  EXPECT_EQ(code, "E-CMPNO too small");
  m.text(1, 0, code);
  EXPECT_EQ(code, "E-CMPNO too small");
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
}

TEST(ComponentText, ArgumentTextTooLong) {
  Screen screen;
  // Seven arguments over a set of one 12-character name: 7 * 14 + 6 + 2 > 100.
  CharArray stelst(1, {1});
  stelst(1).assign("k");
  CharArray stel(12, {1});
  stel(1).assign("abcdefghijkl");
  int32_t ssz[1] = {1};
  int32_t sets[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t pos[7] = {1, 1, 1, 1, 1, 1, 1};
  Text<100> t;
  int32_t len = 0;
  ErrText err;
  KQATC2(7, 7, pos, sets, 1, stelst, ssz, 1, stel, ",", 1, t, len, err);
  EXPECT_EQ(err.trimmed(), "E-CHAR too short");
  ErrText ok;
  Text<200> wide;
  KQATC2(7, 7, pos, sets, 1, stelst, ssz, 1, stel, ",", 1, wide, len, ok);
  EXPECT_TRUE(ok.blank());
  EXPECT_EQ(len, 7 * 14 + 6 + 2);
}

TEST(ComponentNumber, SplitIntoPositions) {
  Screen screen;
  const int32_t sizes[3] = {2, 3, 4};
  for (int32_t c = 1; c <= 24; ++c) {
    int32_t p[3] = {};
    ErrText err;
    KQCNTA(c, 3, 7, sizes, p, err);
    ASSERT_TRUE(err.blank());
    EXPECT_EQ(p[0] + (p[1] - 1) * 2 + (p[2] - 1) * 6, c);
  }
  int32_t p[3] = {};
  ErrText err;
  KQCNTA(25, 3, 7, sizes, p, err);
  EXPECT_EQ(err.trimmed(), "E-CMPNO too small");
}

}  // namespace
}  // namespace qm
