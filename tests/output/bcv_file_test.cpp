// The Base Coefficient Values file: the tables written by ZVRWCV and read
// back by ZVNTB1, ZVRTB1 and ZVRTB2, and the refusals of an old or
// incompatible file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ha_matrices.hpp"
#include "output/bcv_file.hpp"
#include "output_fixture.hpp"
#include "set_tables_fixture.hpp"

namespace qm::outtest {
namespace {

// Writes a Base Coefficient Values file from one set of tables and reads it back into another, or
// offers the readers a file they must refuse. Reading goes in steps on one unit: ZVNTB1 compares
// the counts with the model's, ZVRTB1 brings the set tables, ZVRTB2 the element names, and ZVRWCV
// with "r" the rest. The write starts at the front of the file whatever was done on the unit
// before.
class BcvTest : public OutputTest {
protected:
  int32_t write_bcv(const std::string& name) {
    const int32_t u = new_file(name, "header");
    int32_t cunit = 0;
    // The cast to a const reference picks the writing form of ZVRWCV; the reading calls below pass
    // the tables without it. The routine hands back in cunit the unit it used.
    ZVRWCV("w", "b", u, 0, 1, true, static_cast<const BcvTables&>(w.t), cunit, err);
    EXPECT_EQ(cunit, u);
    return u;
  }
  Tables w, r;
};

TEST_F(BcvTest, CoefficientHeadersAreTheNumberRightJustified) {
  // Headers have four characters, so 7 needs three blanks in front.
  EXPECT_EQ(bcv_coefficient_header(7).str(), "   7");
  EXPECT_EQ(bcv_coefficient_header(137).str(), " 137");
}

TEST_F(BcvTest, TheTablesReadBackAfterTheChecksOfAnExistingFile) {
  const int32_t u = write_bcv("a.bcv");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Base Coefficient Values file.)"));
  int32_t ns = 0, nss = 0, nmap = 0;
  // The 3 and 1 are the model's numbers of sets and subsets. The file's own counts come back in
  // ns, nss and nmap.
  ZVNTB1(u, 3, 1, ns, nss, nmap, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(nss, 1);
  EXPECT_EQ(nmap, 2);
  // Emptied first, so that the values checked below must have come from the file.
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
  // Names are placed by upper bound, not by current size. Set 1 has bound 3 and size 2, so it owns
  // places 1 to 3 and fills two; set 3 then starts at 1 + 3 = 4. Set 2, with status u, has address
  // 0.
  EXPECT_EQ(CChr(r.stel(2)).trimmed(), "c2");
  EXPECT_EQ(CChr(r.stel(4)).trimmed(), "c1");
  EXPECT_EQ(CChr(r.stel(5)).trimmed(), "c2");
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
  // The subset counts agree, so only the sets may be reported.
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
  // The query gets its own error text, so err keeps the failure. The echo must be on even though
  // the read broke off.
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
  // Closed before the file is listed by name.
  close(u);
  const std::vector<std::string> h = headers_of("c.bcv");
  // A second write added after the first would show VRNO twice.
  EXPECT_EQ(std::count(h.begin(), h.end(), std::string("VRNO")), 1);
}

TEST_F(BcvTest, UnknownFileKindsAndActionsAreRefused) {
  int32_t cunit = 0;
  ZVRWCV("w", "x", 0, 0, 1, false, r.t, cunit, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CFHTP");
  // Without this the second call would start with the first one's error still set.
  err.blank_out();
  ZVRWCV("q", "b", 0, 0, 1, false, r.t, cunit, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACT");
}

}  // namespace
}  // namespace qm::outtest
