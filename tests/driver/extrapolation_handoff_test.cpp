// ZVPEXT: the final cycle of a one-solution run, a cycle that hands off
// nothing, and the extrapolation cycle with and without the work files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/extrapolation_handoff.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

// One reported change variable "x" over a set of 2 elements, Euler
// solutions of 1 and 2 steps: S1 = (2, 4), S2 = (3, 5), extrapolated
// 2 S2 - S1 = (4, 6).
struct Handoff : ::testing::Test {
  // Declared first, so it is constructed before the other members and destroyed after them.
  coretest::StartedRun started;
  ErrText err;
  CharArray names{15, {Dim(1)}}, types{1, {Dim(1)}}, stelst{1, {Dim(1)}}, stel{12, {Dim(2)}},
      mvxtpc{1, {Dim(2)}}, vnfga{6, {Dim(2)}};
  // With braces, ncomp{2} is one entry of value 2, not two entries; the parenthesised forms give a
  // length. SetUp takes pointers into these vectors, so a test may change values but must not
  // resize them.
  std::vector<int32_t> ncomp{2}, nrep{2}, slx{0}, nargs{1}, argsets{1}, ssz{2}, szub{2},
      mstsl{1, 2, 0}, debg = std::vector<int32_t>(200, 0), slcnt = std::vector<int32_t>(18, 0),
      slfig = std::vector<int32_t>(21, 0);
  int32_t tsx = 0, rqfig = 3;
  std::vector<char> status{'c'};
  ResultNames rn;
  ReportedResults res;
  ExtrapolationTables t;
  // The subscripts are component, column and solution. The third solution stays unused, matching
  // the 0 in mstsl.
  Array<float> mstsol{Dim(2), Dim(1), Dim(3)};
  // endsol holds the start of the subinterval on entry, and the -1 values mark arrays that a call
  // should leave alone unless a test expects otherwise.
  std::vector<float> ext = std::vector<float>(2, 0.0f), endsol{10, 20}, pndsol{-1, -1},
                     simres{-1, -1};
  // Starts true so that a test can see the extrapolation clear it.
  bool xacwrt = true, pcm100 = false;

  void SetUp() override {
    names(1).assign("x");
    types(1).assign("c");
    stelst(1).assign("k");
    stel(1).assign("c1");
    stel(2).assign("c2");
    rn = ResultNames{1, 1, &names, nargs.data(), 1, argsets.data(), 1, &stelst, ssz.data(), 2,
                     &stel};
    res.nvres = 1;
    res.ncomp = Arr<const int32_t>(ncomp.data(), 1);
    res.names = &names;
    res.types = &types;
    res.nrep = Arr<int32_t>(nrep.data(), 1);
    res.mmlist = 1;
    res.tsxlst = &tsx;
    res.slxlst = Arr<int32_t>(slx.data(), 1);
    t.capvar = 1;
    t.ncomp = Arr<const int32_t>(ncomp.data(), 1);
    // This views the characters of types and does not copy them here, so a test can switch the
    // variable to "p" after SetUp.
    t.types = Arr<const char>(types.data(), 1);
    t.names = &rn;
    t.res = &res;
    t.rqfig = &rqfig;
    t.slcnt = Arr<int32_t>(slcnt.data(), 18);
    // 21 entries with subscripts 0 to 20.
    t.slfig = Arr<int32_t>(slfig.data(), Shape({Dim(0, 20)}));
    t.mvxtpc = &mvxtpc;
    t.vnfga = &vnfga;
    t.debg = Arr<const int32_t>(debg.data(), 200);
    t.numst = 1;
    t.ssz = Arr<const int32_t>(ssz.data(), 1);
    t.szub = Arr<const int32_t>(szub.data(), 1);
    t.nvar = 1;
    t.status = Arr<const char>(status.data(), 1);
    t.nargs = Arr<const int32_t>(nargs.data(), 1);
    t.argsets = Arr<const int32_t>(argsets.data(), 1);
    t.simres = Arr<float>(simres.data(), 2);
    mstsol(1, 1, 1) = 2;
    mstsol(2, 1, 1) = 4;
    mstsol(1, 1, 2) = 3;
    mstsol(2, 1, 2) = 5;
  }
  void call(bool extpas, int32_t nmsol, int32_t kmstsl, int32_t ksint, int32_t pn = 0,
            int32_t en = 0) {
    ZVPEXT(extpas, nmsol, kmstsl, 2, 2, Arr<const int32_t>(mstsl.data(), 3), 0, 0, 1,
           Arr<const float>(mstsol.data(), mstsol.shape()), "euler",
           Arr<float>(ext.data(), 2), Arr<float>(endsol.data(), 2), Arr<float>(pndsol.data(), 2),
           pn, pn != 0, en, en != 0, false, xacwrt, pcm100, false, ksint, 2, t, err);
  }
  int32_t open(const std::string& name) {
    int32_t u = 0;
    // KQUNIT puts the new unit number into u. The caller closes the file.
    KQUNIT("new", u, err);
    EXPECT_EQ(records::open(u, name, unitio::Access::create), 0);
    return u;
  }
};

TEST_F(Handoff, OneSolutionRunTakesItsSolution) {
  call(false, 1, 2, 1);
  EXPECT_TRUE(err.blank()) << err.str();
  // The single solution replaces the old 10 and 20; it is not added to them.
  EXPECT_EQ(endsol, (std::vector<float>{2, 4}));
  EXPECT_EQ(simres, (std::vector<float>{-1, -1}));
  EXPECT_TRUE(xacwrt);
}

TEST_F(Handoff, OtherCyclesChangeNothing) {
  // Two solutions and no extrapolation yet: neither the end values nor the extrapolated ones may
  // be touched.
  call(false, 2, 2, 1);
  EXPECT_EQ(endsol, (std::vector<float>{10, 20}));
  EXPECT_EQ(ext, (std::vector<float>{0, 0}));
}

TEST_F(Handoff, ExtrapolationAddsOntoTheStartAndSpreadsColumnOne) {
  call(true, 2, 3, 2);
  ASSERT_TRUE(err.blank()) << err.str();
  // Euler with 1 and 2 steps: 2 x 3 - 2 = 4 and 2 x 5 - 4 = 6.
  EXPECT_EQ(ext, (std::vector<float>{4, 6}));
  // The old end values must be saved here before the change is added, as they are the start of
  // this subinterval: 10 + 4 = 14 and 20 + 6 = 26.
  EXPECT_EQ(pndsol, (std::vector<float>{10, 20}));
  EXPECT_EQ(endsol, (std::vector<float>{14, 26}));
  // simres receives the extrapolated change itself, not the new level.
  EXPECT_EQ(simres, (std::vector<float>{4, 6}));
  EXPECT_FALSE(xacwrt);
}

TEST_F(Handoff, WorkFilesGiveTheStartAndReceiveTheEnd) {
  const int32_t pn = open("r.pn0"), en = open("r.en0");
  const std::vector<float> start{100, 200};
  WR1R1B(pn, 2, start.data(), 1, 2, 8000, "    ", err);
  // Writing leaves the file positioned after the record, so it is rewound for ZVPEXT to read the
  // start from its beginning.
  KQREW(pn, err);
  call(true, 2, 3, 2, pn, en);
  ASSERT_TRUE(err.blank()) << err.str();
  // The start comes from the file, 100 + 4 and 200 + 6. The 10 and 20 held in endsol play no part,
  // and pndsol is not overwritten.
  EXPECT_EQ(endsol, (std::vector<float>{104, 206}));
  EXPECT_EQ(pndsol, (std::vector<float>{-1, -1}));
  // The end file was just written by the call and needs the same rewind before it is read back.
  KQREW(en, err);
  std::vector<float> back(2);
  int32_t n = 0;
  Text<4> work;
  R1R1BD(en, 2, "MBNCOL", back.data(), 1, n, "    ", work, err);
  EXPECT_EQ(back, endsol);
  records::close(pn);
  records::close(en);
}

// With the work files, a column's percentage changes compound on PNDSOL,
// which holds the total column's results at the start of the subinterval
// (the copy of the work files leaves the total there): a subtotal's start
// comes from the PN file, its compounding from the total's.
TEST_F(Handoff, PercentageChangesCompoundOnTheTotalsStart) {
  types(1).assign("p");
  const int32_t pn = open("r.pn0");
  const std::vector<float> start{100, 200};
  WR1R1B(pn, 2, start.data(), 1, 2, 8000, "    ", err);
  KQREW(pn, err);
  // Chosen to differ from the 100 and 200 in the file. Compounding on the file's own start would
  // give 108 and 218 instead of 106 and 224.
  pndsol = {50, 300};
  // An end unit of 0 means that the result is returned in endsol only.
  call(true, 2, 3, 2, pn, 0);
  ASSERT_TRUE(err.blank()) << err.str();
  // 100 + 4 + 50 x 4 / 100 and 200 + 6 + 300 x 6 / 100.
  EXPECT_EQ(endsol, (std::vector<float>{106, 224}));
  EXPECT_EQ(pndsol, (std::vector<float>{50, 300}));
  records::close(pn);
}

}  // namespace
}  // namespace qm
