// Heading templates: parameters and justify groups.
#include "text/layout_templates.hpp"

#include <gtest/gtest.h>

#include <string>

#include "display_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// The printed line of one template with the given parameters.
std::string expand(const std::string& templ, std::vector<std::string> params, int32_t width = 80) {
  coretest::Screen screen;
  TextFile f = TextFile::writing(200);
  CharArray lines = texttest::templates({templ});
  CharArray p(200, {std::max<int64_t>(static_cast<int64_t>(params.size()), 1)});
  std::vector<int32_t> lens(params.size() + 1, 0);
  for (size_t k = 0; k < params.size(); ++k) {
    p(static_cast<int64_t>(k + 1)).assign(params[k]);
    lens[k] = static_cast<int32_t>(params[k].size());
  }
  ErrText err;
  WRPARL(f.unit(), 1, lines, 1, 1, p, static_cast<int32_t>(params.size()), lens.data(), width, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  const auto out = f.lines();
  EXPECT_EQ(out.size(), 1u) << templ;
  return out.empty() ? std::string("<none>") : out[0];
}

TEST(WRPARL, ReplacesParametersAndKeepsWhatIsNoReference) {
  const std::vector<std::string> five = {"3", "p2", "p3", "p4", "p5"};
  struct Case {
    const char* templ;
    const char* printed;
  } cases[] = {
      {"Page %1 of this Display file", "Page 3 of this Display file"},
      {"%1,", "%1,"},
      {"%0", "%0"},
      {"%7", "%7"},
      {"100 % sure", "100 % sure"},
      {"%x and %", "%x and %"},
      {"rows %2 to %3 (%1)", "rows p2 to p3 (%1)"},
      {"%+2 %-1", "p2 %-1"},
      {"%99999999999 x", "%99999999999 x"},
  };
  for (const auto& c : cases) EXPECT_EQ(expand(c.templ, five), c.printed) << c.templ;
  // A reference that ends the whole template line is replaced.
  EXPECT_EQ(expand(std::string(198, ' ') + "%1", {"X"}, 200), std::string(198, ' ') + "X");
}

TEST(WRPARL, PlacesGroups) {
  EXPECT_EQ(expand("ab%L(xyz%L)", {}), "abxyz");
  EXPECT_EQ(expand("ab%L(%L)cd", {}), "abcd");
  EXPECT_EQ(expand("ab%L(xyz", {}), "ab%L(xyz");
  EXPECT_EQ(expand("%C(mid%C)", {}, 20), std::string(8, ' ') + "mid");
  // The right-justify code is found before the single "%": the reference
  // stays, and "end" ends at the width, so the final cut loses its "d".
  EXPECT_EQ(expand("Page %1 %R(end%R)", {"3"}, 20), "Page %1" + std::string(10, ' ') + "en");
  // Text after a right-justified group stops before it.
  EXPECT_EQ(expand("%R(R%R)abcdefghijklmnopqrstuvwxyz", {}, 10), "abcdefghi");
  // Two groups at one level each start empty.
  EXPECT_EQ(expand("%L(a%L)-%L(b%L)", {}), "a-b");
  // A left-justify code anywhere wins over an earlier right-justify code.
  EXPECT_EQ(expand("%R(x%L(yz%L)%R)", {}), "%R(xyz%R)");
  // The centre code is found first: the right-justify codes are text, and
  // the centred group stands at (20 - 2) / 2 blanks from the line's start.
  EXPECT_EQ(expand("%R(%C(ab%C)%R)", {}, 20), "%R(%R)   ab");
}

TEST(WRPARL, CutsLinesAndPrintsNothingForAnEmptyRange) {
  EXPECT_EQ(expand(std::string(100, 'a'), {}, 80), std::string(79, 'a'));
  EXPECT_EQ(expand("no codes   ", {}), "no codes");
  coretest::Screen screen;
  TextFile f = TextFile::writing(200);
  CharArray lines = texttest::templates({"one", "two"});
  CharArray p(200, {1});
  int32_t len = 0;
  ErrText err;
  WRPARL(f.unit(), 2, lines, 2, 1, p, 0, &len, 80, err);
  EXPECT_TRUE(f.lines().empty());
  WRPARL(f.unit(), 2, lines, 1, 2, p, 0, &len, 80, err);
  EXPECT_EQ(f.lines(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace qm
