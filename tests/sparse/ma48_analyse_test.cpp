// MA48 controls (MA48I) and analysis (MA48A).
#include <gtest/gtest.h>

#include <vector>

#include "sparse/ma48.hpp"

using namespace qm;

TEST(MA48I, SetsTheDefaultControls) {
  std::vector<float> cntl(5, -1.0f);
  std::vector<int32_t> icntl(9, -1);
  MA48I(Arr<float>(cntl.data(), 5), Arr<int32_t>(icntl.data(), 9));
  EXPECT_EQ(cntl, (std::vector<float>{0.5f, 0.1f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(icntl, (std::vector<int32_t>{0, 0, 0, 3, 32, 1, 1, 0, 10}));
}

TEST(MA48I, KeepLayout) {
  // Square of order 4 with 2 blocks: the offsets and the total length.
  const Ma48KeepOffsets o = ma48_keep_offsets(4, 4, 2);
  EXPECT_EQ(o.IPTRL, 8);
  EXPECT_EQ(o.IPTRU, 12);
  EXPECT_EQ(o.IPTRD, 16);
  EXPECT_EQ(o.IPTRO, 21);
  EXPECT_EQ(o.NBLOCK, 24);
  EXPECT_EQ(o.MBLOCK, 25);
  EXPECT_EQ(o.KBLOCK, 26);
  EXPECT_EQ(o.LBLOCK, 32);
  EXPECT_EQ(ma48_keep_length(4, 4, 2, false), 32);  // KBLOCK + 3 NB
  EXPECT_EQ(ma48_keep_length(4, 4, 2, true), 34);
  EXPECT_EQ(ma48_keep_length_max(4, 4, false), 38);
  EXPECT_EQ(ma48a_iw_length(3, 5), 33);
}
