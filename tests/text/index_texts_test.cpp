// Index texts from the set tables.
#include "text/index_texts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../runctl/core_test_support.hpp"

namespace qm {
namespace {

// Sets COM (names not known), IND (names not known), GOODS (kind "k",
// elements "grain" and "food").
struct Sets {
  CharArray names{12, {3}};
  CharArray kinds{1, {3}};
  // Position in elements of a set's first name, 0 for a set without names. For GOODS it is 1, so
  // its element 2 is at 1 + 2 - 1 = 2, food.
  int32_t first[3] = {0, 0, 1};
  CharArray elements{12, {2}};
  Sets() {
    names(1).assign("COM");
    names(2).assign("IND");
    names(3).assign("GOODS");
    kinds(3).assign("k");
    elements(1).assign("grain");
    elements(2).assign("food");
  }
};

// One call and its result. Entries of sets and codes past ndim are zero and not part of the index.
struct IndexCase {
  int32_t ndim;
  const char* sep;
  int32_t sets[7];
  int32_t codes[7];
  int32_t width;
  const char* text;
};

// Code 0 gives the name of the set. A negative code gives a percent sign and a running number that
// counts the negative codes, whatever their value: -1 and -5 become %1 and %2. A positive code
// gives the element, by its quoted name or, where names are not known, by its number.
TEST(KQSES2, BuildsIndexTexts) {
  const IndexCase cases[] = {
      {2, ",", {1, 2}, {0, 0}, 20, "(COM,IND)"},
      {3, ",", {1, 2, 3}, {-1, -5, 2}, 20, "(%1,%2,\"food\")"},
      {3, ",", {1, 2, 1}, {-1, -5, 2}, 20, "(%1,%2,2)"},
      {2, ":", {3, 1}, {1, -3}, 20, "(\"grain\":%1)"},
      {2, ",", {1, 2}, {0, 0}, 9, "(COM,IND)"},  // ")" on the last position
  };
  for (const auto& c : cases) {
    coretest::Screen screen;
    Sets s;
    ErrText err;
    // Filled with another character first, so that positions the call leaves unwritten show up in
    // the comparison with blanks below.
    VText text(c.width, "##########################");
    int32_t length = 0;
    KQSES2(c.ndim, c.sep, c.sets, c.codes, 3, s.names, s.kinds, s.first, 2, s.elements, text,
           length, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    const std::string want = c.text;
    EXPECT_EQ(length, static_cast<int32_t>(want.size())) << want;
    EXPECT_EQ(text.str(), want + std::string(c.width - want.size(), ' '));
  }
}

TEST(KQSESZ, UsesTheComma) {
  coretest::Screen screen;
  Sets s;
  ErrText err;
  Text<70> text;
  int32_t length = 0;
  const int32_t sets[7] = {1, 2}, codes[7] = {0, 0};
  KQSESZ(2, sets, codes, 3, s.names, s.kinds, s.first, 2, s.elements, text, length, err);
  EXPECT_EQ(text.trimmed(), "(COM,IND)");
  EXPECT_EQ(length, 9);
}

TEST(KQSES2, TooShortATextIsAnInternalError) {
  coretest::Screen screen;
  Sets s;
  ErrText err;
  // One character less than the 9 that (COM,IND) needs; the table above has the case that just
  // fits.
  Text<8> text;
  int32_t length = 0;
  const int32_t sets[7] = {1, 2}, codes[7] = {0, 0};
  KQSES2(2, ",", sets, codes, 3, s.names, s.kinds, s.first, 2, s.elements, text, length, err);
  EXPECT_EQ(err.trimmed(), "E-SECH too small");
  EXPECT_NE(screen.out.find("KQSES2"), std::string::npos);
}

}  // namespace
}  // namespace qm
