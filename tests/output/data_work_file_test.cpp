// The Data Work file: which steps write it, the preparation of a write,
// and the record layout of a kept coefficient in 200-word records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/direct_files.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "output/data_work_file.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Checks when the Data Work file is written, how a coefficient is split over its fixed-length
// records, and what preparing a write prints. The step rule is tested as a plain function, while
// the layout test writes a real direct-access file and looks at its raw words before reading it
// back.
class DataWorkTest : public OutputTest {};

TEST_F(DataWorkTest, GraggWritesAfterEveryStepButItsClosingOneMidpointBeforeItsLast) {
  std::vector<int32_t> gragg, midpt, euler;
  for (int32_t s = 1; s <= 5; ++s) {
    // With 4 steps asked for, s runs to 5 to take in Gragg's extra closing step.
    if (dwk_write_step("gragg ", true, s, 4)) gragg.push_back(s);
    if (dwk_write_step("midpt ", true, s, 4)) midpt.push_back(s);
    if (dwk_write_step("euler ", true, s, 4)) euler.push_back(s);
  }
  EXPECT_EQ(gragg, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(midpt, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(euler.empty());
  // With the flag false no step writes, not even one that would otherwise.
  EXPECT_FALSE(dwk_write_step("gragg ", false, 1, 4));
}

TEST_F(DataWorkTest, ACoefficientOfSevenByThirtyTakesThreeRecords) {
  int32_t u = 0;
  KQUNIT("new", u, err);
  units.push_back(u);
  bool ok = false;
  OPDPFN(u, "t.dwk", "new", "unformatted", 0, 200, 0, ok, err);
  ASSERT_TRUE(ok) << err.trimmed();
  // 7 * 30 = 210 values are more than one record of 200 words can hold.
  std::vector<float> a(210);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i + 1);
  const Dims7 n{7, 30, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
  WR7RM(u, "dir", " ", 5, n, a.data(), one, n, 200, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  std::vector<int32_t> rec(200);
  // The first words of record r.
  auto head = [&](int32_t r, size_t n) {
    // 200 words of 4 bytes make 800 bytes. The record is read as integers, so only the leading
    // words make sense here; the values behind them are reals.
    EXPECT_EQ(unitio::read_direct(u, r, rec.data(), 800), 0);
    return std::vector<int32_t>(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // The first word counts down the records still to come, this one included: 3, 2, 1. Record 5
  // holds the sizes alone. Then come first and last subscripts: columns 1 to 25 are 175 values,
  // and columns 26 to 30 the other 35.
  EXPECT_EQ(head(5, 9), (std::vector<int32_t>{3, 7, 7, 30, 1, 1, 1, 1, 1}));
  EXPECT_EQ(head(6, 7), (std::vector<int32_t>{2, 1, 7, 1, 25, 1, 1}));
  EXPECT_EQ(head(7, 7), (std::vector<int32_t>{1, 1, 7, 26, 30, 1, 1}));
  std::vector<float> back(210, 0.0f);
  Dims7 found{};
  RD7RM(u, "dir", " ", 5, n, back.data(), one, found, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(found, n);
  EXPECT_EQ(back, a);
}

TEST_F(DataWorkTest, ThePreparationPrintsOneLineAndLeavesTheEchoAsItWas) {
  const int32_t bcv = new_file("s.bcv", "header");
  KQSEHA("on", err);
  ZVWDWK("zv", false, bcv, 1, 0, 1, true, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Data Work file.)"));
  Text<8> echo;
  KQEHA(echo, err);
  EXPECT_EQ(echo.trimmed(), "on");
  // Emptied so that the second call, made without echo, can be shown to print nothing.
  screen.out.clear();
  ZVWDWK("zv", true, 0, 2, 0, 1, false, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(screen.out.empty());
}

}  // namespace
}  // namespace qm::outtest
