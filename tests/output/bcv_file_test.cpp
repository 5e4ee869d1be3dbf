// The Base Coefficient Values file: the tables written by ZVRWCV and read
// back by ZVNTB1, ZVRTB1 and ZVRTB2, and the refusals of an old or
// incompatible file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ha_matrices.hpp"
#include "output/bcv_file.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Three sets (set 1 "k" with 2 of 3 places used, set 2 "u", set 3 "k"),
// one subset (3 in 1) and two data reads.
struct Tables {
  int32_t ssz[3] = {2, 4, 2}, szub[3] = {3, 4, 2}, stist[3] = {0, 0, 1}, elad[3] = {};
  CharArray stnm{12, {3}}, sttp{1, {3}}, stelst{1, {3}}, stel{12, {10}};
  int32_t ssios[1] = {0}, ssltsn[1] = {3}, ssbgsn[1] = {1}, ssmpst[2] = {1, 3}, ssmp[4] = {1, 2};
  CharArray rdtx{1, {2}}, rdln{70, {2}};
  BcvTables t;
  Tables() {
    const char* names[3] = {"COM", "IND", "SUB"};
    for (int32_t i = 1; i <= 3; ++i) {
      stnm(i).assign(names[i - 1]);
      sttp(i).assign("n");
      stelst(i).assign(i == 2 ? "u" : "k");
    }
    stel(1).assign("c1");
    stel(2).assign("c2");
    stel(4).assign("s1");
    stel(5).assign("s2");
    rdtx(1).assign("c");
    rdtx(2).assign("r");
    rdln(1).assign("first read");
    rdln(2).assign("second read");
    t.MMNST = 3;
    t.NUMST = 3;
    t.SSZ = Arr<int32_t>(ssz, 3);
    t.SZUB = Arr<int32_t>(szub, 3);
    t.STIST = Arr<int32_t>(stist, 3);
    t.ELAD = Arr<int32_t>(elad, 3);
    t.STNM = &stnm;
    t.STTP = &sttp;
    t.STELST = &stelst;
    t.MMEL = 10;
    t.STEL = &stel;
    t.MMNSS = 1;
    t.NUMSS = 1;
    t.SSIOS = Arr<int32_t>(ssios, 1);
    t.SSLTSN = Arr<int32_t>(ssltsn, 1);
    t.SSBGSN = Arr<int32_t>(ssbgsn, 1);
    t.SSMPST = Arr<int32_t>(ssmpst, 2);
    t.MMSSMP = 4;
    t.NSSMP = 2;
    t.SSMP = Arr<int32_t>(ssmp, 4);
    t.MMRD = 2;
    t.NRD = 2;
    t.RDTX = &rdtx;
    t.RDLN = &rdln;
  }
  void clear() {
    for (int32_t i = 1; i <= 3; ++i) {
      ssz[i - 1] = szub[i - 1] = stist[i - 1] = 0;
      stnm(i).blank_out();
      stelst(i).blank_out();
    }
    for (int32_t i = 1; i <= 10; ++i) stel(i).blank_out();
    ssltsn[0] = ssbgsn[0] = 0;
    ssmp[0] = ssmp[1] = 0;
    rdtx(1).blank_out();
    rdln(2).blank_out();
  }
};

class BcvTest : public OutputTest {
protected:
  int32_t write_bcv(const std::string& name) {
    const int32_t u = new_file(name, "header");
    int32_t cunit = 0;
    ZVRWCV("w", "b", u, 0, 1, true, static_cast<const BcvTables&>(w.t), cunit, err);
    EXPECT_EQ(cunit, u);
    return u;
  }
  Tables w, r;
};

TEST_F(BcvTest, CoefficientHeadersAreTheNumberRightJustified) {
  EXPECT_EQ(bcv_coefficient_header(7).str(), "   7");
  EXPECT_EQ(bcv_coefficient_header(137).str(), " 137");
}

TEST_F(BcvTest, TheTablesReadBackAfterTheChecksOfAnExistingFile) {
  const int32_t u = write_bcv("a.bcv");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Base Coefficient Values file.)"));
  int32_t ns = 0, nss = 0, nmap = 0;
  ZVNTB1(u, 3, 1, ns, nss, nmap, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(nss, 1);
  EXPECT_EQ(nmap, 2);
  r.clear();
  int32_t known = 0;
  ZVRTB1(u, r.t, false, known, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(known, 4);
  EXPECT_EQ(std::vector<int32_t>(r.ssz, r.ssz + 3), (std::vector<int32_t>{2, 4, 2}));
  EXPECT_EQ(std::vector<int32_t>(r.szub, r.szub + 3), (std::vector<int32_t>{3, 4, 2}));
  EXPECT_EQ(r.stist[2], 1);
  EXPECT_EQ(CChr(r.stnm(3)).trimmed(), "SUB");
  EXPECT_EQ(CChr(r.stelst(2)).trimmed(), "u");
  EXPECT_EQ(r.ssltsn[0], 3);
  EXPECT_EQ(r.ssmp[1], 2);
  ZVRTB2(u, r.t, false, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Set 3's names after set 1's three allocated places, as in memory.
  EXPECT_EQ(std::vector<int32_t>(r.elad, r.elad + 3), (std::vector<int32_t>{1, 0, 4}));
  EXPECT_EQ(CChr(r.stel(2)).trimmed(), "c2");
  EXPECT_EQ(CChr(r.stel(4)).trimmed(), "s1");
  EXPECT_EQ(CChr(r.stel(5)).trimmed(), "s2");
  int32_t cunit = 0;
  ZVRWCV("r", "b", u, 0, 1, false, r.t, cunit, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(CChr(r.rdtx(1)).trimmed(), "c");
  EXPECT_EQ(CChr(r.rdln(2)).trimmed(), "second read");
}

TEST_F(BcvTest, AFileWithMoreSetsThanTheModelIsIncompatible) {
  const int32_t u = write_bcv("b.bcv");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  int32_t ns = 0, nss = 0, nmap = 0;
  ZVNTB1(u, 2, 1, ns, nss, nmap, err);
  EXPECT_EQ(err.trimmed(), "E-Incompatible BCV file");
  EXPECT_TRUE(printed(" The BCV file has 3 sets but the model has 2."));
  EXPECT_FALSE(printed("subsets but"));
}

TEST_F(BcvTest, AFileWithoutItsVersionIsNotCurrent) {
  const int32_t u = new_file("old.bcv", "header");
  int32_t sz[3] = {2, 4, 2};
  PUTIM(u, "SSZ ", sz, 3, 1, 3, 1, "SSZ", err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  int32_t known = 0;
  ZVRTB1(u, r.t, true, known, err);
  EXPECT_EQ(err.trimmed(), "E-Not current BCV file");
  EXPECT_TRUE(printed("This BCV file cannot be used."));
  Text<8> echo;
  ErrText e;
  KQEHA(echo, e);
  EXPECT_EQ(echo.trimmed(), "on");
}

TEST_F(BcvTest, EveryWriteStartsAtTheBeginningOfTheFile) {
  const int32_t u = write_bcv("c.bcv");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  int32_t cunit = 0;
  ZVRWCV("w", "b", u, 0, 1, false, static_cast<const BcvTables&>(w.t), cunit, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  const std::vector<std::string> h = headers_of("c.bcv");
  EXPECT_EQ(std::count(h.begin(), h.end(), std::string("VRNO")), 1);
}

TEST_F(BcvTest, UnknownFileKindsAndActionsAreRefused) {
  int32_t cunit = 0;
  ZVRWCV("w", "x", 0, 0, 1, false, r.t, cunit, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CFHTP");
  err.blank_out();
  ZVRWCV("q", "b", 0, 0, 1, false, r.t, cunit, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACT");
}

}  // namespace
}  // namespace qm::outtest
