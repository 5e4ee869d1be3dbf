// The diagnostic units of the sparse routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/platform.hpp"
#include "sparse/diag_units.hpp"

using namespace qm::sparse_diag;

TEST(DiagUnits, UnitSixIsTheTerminalOthersNothingUnlessHooked) {
  std::string term;
  qm::platform::set_terminal_sink(&term);
  diag_line(6, " to the terminal");
  diag_line(7, " nowhere");
  diag_line(0, " nowhere");
  diag_line(-6, " nowhere");
  std::vector<std::pair<int32_t, std::string>> got;
  // The hook goes in only after the four calls above, so got holds nothing from them.
  set_diag_hook([&](int32_t u, std::string_view l) { got.emplace_back(u, std::string(l)); });
  diag_line(7, " hooked");
  diag_line(6, " hooked too");
  diag_line(0, " still nowhere");
  // Hook and sink both refer to locals of this test, so they are cleared before those go out of
  // scope.
  set_diag_hook(nullptr);
  qm::platform::set_terminal_sink(nullptr);
  // The hooked line for unit 6 is absent here: with a hook set it goes there instead of to the
  // terminal.
  EXPECT_EQ(term, " to the terminal\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 7);
  EXPECT_EQ(got[1].second, " hooked too");
}

TEST(DiagUnits, ValuesTenIntegersOrFiveRealsToALine) {
  std::vector<std::string> lines;
  set_diag_hook([&](int32_t, std::string_view l) { lines.emplace_back(l); });
  const int32_t v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11, 123456789};
  diag_ints(9, " IP =", v, 12);
  const float r[2] = {1.5f, -0.25f};
  diag_reals(9, " X =", r, 2);
  diag_ints(9, " none =", v, 0);
  set_diag_hook(nullptr);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 5u + 80u);
  // Five blanks, then -11 right-aligned in eight columns; 123456789 has nine digits, so it
  // overruns its field uncut and touches its neighbour.
  EXPECT_EQ(lines[1], "          -11123456789");
  EXPECT_EQ(lines[2], " X =  1.5000E+00 -2.5000E-01");
  // A count of zero still yields one line, the label alone.
  EXPECT_EQ(lines[3], " none =");
  EXPECT_EQ(fmt_i(42, 5), "   42");
  EXPECT_EQ(fmt_i(-1234567890, 5), "-1234567890");
}
