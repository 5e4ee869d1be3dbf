// The model-bound coefficient adapters on in-memory tables: the
// coefficients kept on the Base Coefficient Values file or, after the first
// subinterval, on the Interval Work file (SSRWCV), and the copies of one
// coefficient into an area at a position (ZVCTRI, ZVUTV).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../output/set_tables_fixture.hpp"
#include "driver/bcv_coefficients.hpp"
#include "file_output.hpp"
#include "files/direct_files.hpp"
#include "files/ha_real_read.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "includes/coefficient_copies.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/shared_tables.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

namespace C1 = QM4471_C1;
namespace U1 = QM4471_U1;

struct CoefficientAdapters : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  CoefficientTables cs;
  outtest::Tables tables;
  std::vector<int32_t> opened;  // the units the test opened, closed at its end

  void SetUp() override {
    reset_coefficient_tables();
    reset_shared_tables();
    reset_coefficient_memory();
    ALLST("p", 10, err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::NUMST = 10;
    for (int32_t s = 1; s <= 10; ++s) JVINC5::SSZ(s) = JVINC5::SZUB(s) = 1;
    JVINC5::SSZ(1) = JVINC5::SZUB(1) = 2;
    JVINC5::SSZ(2) = JVINC5::SZUB(2) = 3;
    JVINC5::SSZ(5) = JVINC5::SZUB(5) = 4;
    // The first six coefficients of the model; only VIFA (5) is kept.
    cs.NUMCS = 6;
    int32_t at = 1;
    for (int32_t k = 1; k <= 6; ++k) {
      const auto& c = catalogue::coefficients()[static_cast<size_t>(k - 1)];
      cs.CSNM(k).assign(c.name);
      cs.CNIN(k) = static_cast<int32_t>(c.sets.size());
      cs.CSTNST(k) = at;
      for (int32_t set : c.sets) cs.CSTN(at++) = set;
      cs.CSTP(k).assign("r");
      cs.CSNU(k).assign(k == 5 ? "y" : "n");
      cs.CSOW(k) = 0;
      SSAL1C(k, JVINC5::MMNST, JVINC5::SSZ, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
    }
    fill(1.0f);
  }
  bool printed(const std::string& s) const { return started.screen.out.find(s) != std::string::npos; }
  void TearDown() override {
    for (int32_t u : opened)
      if (unitio::connected(u)) unitio::close(u);
    reset_coefficient_tables();
    reset_shared_tables();
    reset_coefficient_memory();
  }
  // VIFA(i, j, r) := base + the element's place; VDPA likewise from 100.
  void fill(float base) {
    float* v = C1::C00005.data();
    for (int64_t p = 0; p < C1::C00005.size(); ++p) v[p] = base + static_cast<float>(p);
    float* w = C1::C00006.data();
    for (int64_t p = 0; p < C1::C00006.size(); ++p) w[p] = 100.0f + static_cast<float>(p);
  }
  int32_t new_file(const std::string& name) {
    int32_t u = 0;
    instance::open_new_header_file(started.dir.path() + "/" + name, u, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    opened.push_back(u);
    return u;
  }
  // The real array at header, of VIFA's shape; the error string it left.
  std::vector<float> read_back(int32_t unit, const char* header, std::string& code) {
    const Dims7 d{3, 4, 2, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> a(24, -1.0f);
    Text<70> longname;
    ErrText e;
    FGTR7C(unit, header, a.data(), d, ones, d, false, longname, 0, nullptr, 1, e);
    code = e.trimmed();
    return a;
  }
  std::vector<float> vifa() const {
    return std::vector<float>(C1::C00005.data(), C1::C00005.data() + C1::C00005.size());
  }
};

TEST_F(CoefficientAdapters, KeptCoefficientsGoToTheBcvFileThenToTheIntervalWorkFile) {
  const int32_t bcv = new_file("a.bcv"), iwk = new_file("a.iwk");
  SSRWCV("w", "b", bcv, iwk, 1, true, tables.t, cs, 8000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Base Coefficient Values file.)"));
  const std::vector<float> first = vifa();
  std::string code;
  EXPECT_EQ(read_back(bcv, "   5", code), first);
  EXPECT_EQ(code, "");
  read_back(bcv, "   6", code);  // CSNU "n": not written
  EXPECT_NE(code, "");
  // A later subinterval writes the Interval Work file; the BCV file keeps
  // the values of the first.
  fill(50.0f);
  SSRWCV("w", "b", bcv, iwk, 2, true, tables.t, cs, 8000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Interval Work file.)"));
  EXPECT_EQ(read_back(iwk, "   5", code), vifa());
  EXPECT_EQ(read_back(bcv, "   5", code), first);
  // Read back: the coefficient gets the file's values, the others stay.
  C1::C00005.fill(0.0f);
  C1::C00006(1, 1) = -7.0f;
  SSRWCV("r", "b", bcv, iwk, 1, false, tables.t, cs, 8000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(vifa(), first);
  EXPECT_EQ(C1::C00006(1, 1), -7.0f);
}

TEST_F(CoefficientAdapters, AKeptCoefficientOnTheWorkFileIsRefused) {
  const int32_t bcv = new_file("b.bcv");
  cs.CSOW(5) = 1;
  SSRWCV("w", "b", bcv, 0, 1, false, tables.t, cs, 8000, err);
  EXPECT_EQ(err.trimmed(), "E-should be in memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSRWCV)"));
}

// The Data Work file of a pass that took its values over reads them from
// the BCV file, never through RCMEM; a pass that computed them writes the
// coefficient's present values.
TEST_F(CoefficientAdapters, DataWorkRecordsFromTheBcvFileOrFromMemory) {
  const int32_t bcv = new_file("c.bcv");
  SSRWCV("w", "b", bcv, 0, 1, false, tables.t, cs, 8000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  const std::vector<float> first = vifa();
  int32_t dwk = 0;
  bool ok = false;
  KQUNIT("new", dwk, err);
  OPDPFN(dwk, started.dir.path() + "/c.dwk", "new", "unformatted", 0, 200, 0, ok, err);
  ASSERT_TRUE(ok) << err.trimmed();
  cs.DWKP(5) = 3;
  fill(9.0f);
  JVINC4::RCMEM.deallocate();
  JVINC4::DRCMEM = 0;
  SSWDWK(false, bcv, 1, 0, dwk, true, 200, cs, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("(Writing the Data Work file.)"));
  EXPECT_FALSE(JVINC4::RCMEM.allocated());
  const Dims7 n{3, 4, 2, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> back(24, 0.0f);
  Dims7 found{};
  RD7RM(dwk, "dir", " ", 3, n, back.data(), one, found, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(back, first);
  SSWDWK(true, bcv, 1, 0, dwk, false, 200, cs, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  RD7RM(dwk, "dir", " ", 3, n, back.data(), one, found, err);
  EXPECT_EQ(back, vifa());
  cs.CSOW(5) = 1;
  SSWDWK(true, bcv, 1, 0, dwk, false, 200, cs, err);
  EXPECT_EQ(err.trimmed(), "E-Expect CSOW false");
  ErrText e2;
  unitio::close(dwk, true);
  KQUNIT("end", dwk, e2);
}

TEST_F(CoefficientAdapters, CopiesLandAtTheirStartPositions) {
  float area[12];
  int32_t iarea[2] = {0, 0};
  for (float& x : area) x = -1.0f;
  // VDPA (sets 2, 1: 6 values) from position 4 on.
  ZVCTRI(JVINC5::MMNST, JVINC5::SSZ, 6, 12, area, 4, 2, iarea, 2, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(area[2], -1.0f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(area[3 + k], 100.0f + static_cast<float>(k));
  EXPECT_EQ(area[9], -1.0f);
  // Not enough room after the position: nothing moves.
  ZVCTRI(JVINC5::MMNST, JVINC5::SSZ, 6, 12, area, 8, 2, iarea, 1, err);
  EXPECT_FALSE(err.blank());
  EXPECT_EQ(area[7], 104.0f);
  err.blank_out();
  // The update-time values of VDPA.
  SSALUC(JVINC5::MMNST, JVINC5::SSZ, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  U1::U00006.fill(3.5f);
  ZVUTV(JVINC5::MMNST, JVINC5::SSZ, 6, 12, area, 7, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(area[5], 102.0f);
  for (int k = 6; k < 12; ++k) EXPECT_EQ(area[k], 3.5f);
}

}  // namespace
}  // namespace qm
