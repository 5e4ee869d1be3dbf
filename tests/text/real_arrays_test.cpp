// Real arrays in text data files: writing, reading back, the terminal.
#include "text/real_arrays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "text_file_fixture.hpp"

namespace qm {
namespace {

using texttest::TextFile;

// Sets COM (kind "k": c1 c2 c3 c4), REG (names not known).
struct Sets {
  CharArray names{12, {2}};
  CharArray kinds{1, {2}};
  int32_t first[2] = {1, 0};
  CharArray elements{12, {4}};
  Sets() {
    names(1).assign("COM");
    names(2).assign("REG");
    kinds(1).assign("k");
    for (int32_t i = 1; i <= 4; ++i) elements(i).assign("c" + std::to_string(i));
  }
};

// One call of RWR7TX on a vector (kind "v") of the given sizes.
struct Call {
  std::string action = "w";
  Dims7 sizes{1, 1, 1, 1, 1, 1, 1};
  std::string order = "row";
  bool known = true, keepall = false, nolabels = true, setlabels = false, sollayout = false;
  int32_t ndecl = 0;
  int32_t reclen = 81;
  std::string sep = " ";
  Dims7 sets{0, 0, 0, 0, 0, 0, 0};
  Dims7 fixed{0, 0, 0, 0, 0, 0, 0};
  bool hgiven = false;
  std::string header = "    ", longname = " ";
  int32_t worklen = 0;  // 0: just the values
  bool valid = false;
  ErrText err;

  void run(int32_t unit, std::vector<float>& work) {
    Sets s;
    Text<3> ord(order);
    const Dims7 ext{1, 1, 1, 1, 1, 1, 1}, st{1, 1, 1, 1, 1, 1, 1};
    const int32_t len = worklen > 0 ? worklen : static_cast<int32_t>(work.size());
    RWR7TX(action, unit, "v", known, keepall, ndecl, ext, nullptr, st, len, "MMWORK", work.data(),
           1, sizes, ord, sep, sollayout, reclen, nolabels, setlabels, "SHR", sets, fixed, 2,
           s.names, s.kinds, s.first, 4, s.elements, false, valid, hgiven, header, longname, err);
    order = ord.trimmed();
  }
};

std::vector<float> values(int32_t n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 1.25f * (i + 1) - 3.0f;
  return v;
}

std::string dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

TEST(RWR7TX, WritesA4x5x2ArrayAsTwoMatricesAndReadsItBack) {
  coretest::Screen screen;
  TextFile f = TextFile::writing();
  std::vector<float> v = values(40);
  v[7] = 123456789.0f;
  v[8] = 0.0f;
  v[9] = -0.0123456789f;
  Call w;
  w.sizes = {4, 5, 2, 1, 1, 1, 1};
  w.ndecl = 3;
  w.run(f.unit(), v);
  ASSERT_TRUE(w.err.blank()) << w.err.trimmed() << screen.out;
  EXPECT_TRUE(w.valid);
  const auto lines = f.lines();
  const std::string plus(28, '+');
  const std::vector<std::string> head = {
      " ",
      R"( ! (Entries are written one "row" at a time - maximum of 5 per line.))",
      " ",
      " 4 5 2  real row_order;",
      " ",
      " ! (This array is shown as 2 matrices - each of size 4x5.)",
      " ",
      " ! The (%1, %2, 1) submatrix with %1=1-4, %2=1-5. " + plus,
      "  -1.7500000       3.2500000       0.0000000       13.250000       18.250000",
  };
  ASSERT_EQ(lines.size(), head.size() + 3 + 1 + 1 + 4 + 1) << dump(lines);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << dump(lines);
  EXPECT_EQ(lines[head.size() + 2], "   2.0000000      1.23456790E+08   12.000000       17.000000       22.000000");
  EXPECT_EQ(lines[head.size() + 3], " ");
  EXPECT_EQ(lines[head.size() + 4], " ! The (%1, %2, 2) submatrix with %1=1-4, %2=1-5. " + plus);
  EXPECT_EQ(lines.back(), " ");

  f.reopen_for_reading();
  std::vector<float> back(40, 99.0f);
  Call r;
  r.action = "r";
  r.known = false;
  r.sizes = {1, 1, 1, 1, 1, 1, 1};
  r.run(f.unit(), back);
  ASSERT_TRUE(r.err.blank()) << r.err.trimmed() << screen.out;
  EXPECT_TRUE(r.valid) << screen.out;
  EXPECT_EQ(r.sizes, (Dims7{4, 5, 2, 1, 1, 1, 1}));
  EXPECT_EQ(r.order, "row");
  for (size_t i = 0; i < 40; ++i) {
    EXPECT_NEAR(back[i], v[i], std::fabs(v[i]) * 1e-7f) << i;
  }
}

}  // namespace
}  // namespace qm
