// The model's coefficient and update storage: the generated header against
// the catalogue, allocation with the fill setting, sizes, the copies to and
// from the transfer areas and their guards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "../runctl/core_test_support.hpp"
#include "cmdfile/run_options.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model_arrays_header.hpp"

namespace qm {
namespace {

namespace C1 = QM4471_C1;
namespace U1 = QM4471_U1;

TEST(ModelArrays, GeneratedHeaderIsCurrent) {
  const std::string path = std::string(QM_SOURCE_DIR) + "/src/model/generated/model_arrays.hpp";
  const std::string want = instance::model_arrays_header();
  const char* write = std::getenv("QM_WRITE_GENERATED");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << want;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream have;
  have << in.rdbuf();
  EXPECT_TRUE(have.str() == want) << "run the model tests with QM_WRITE_GENERATED=1 to rewrite " << path;
}

class CoefficientStorage : public ::testing::Test {
protected:
  void SetUp() override {
    reset_coefficient_tables();
    saved = RUNOPT;
    SSZ.allocate({Dim(10)});
    SSZ.fill(2);
  }
  void TearDown() override {
    reset_coefficient_tables();
    RUNOPT = saved;
  }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  static uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
  }
  coretest::Screen screen;
  ErrText err;
  RunOptions saved;
  Array<int32_t> SSZ;
};

TEST_F(CoefficientStorage, EveryCoefficientGetsTheShapeOfItsSets) {
  // Ten different sizes, so that an extent taken from the wrong set shows.
  for (int32_t s = 1; s <= 10; ++s) SSZ(s) = s + 1;
  for (int32_t c = 1; c <= catalogue::kNumCoef; ++c) {
    SSAL1C(c, 10, SSZ, err);
    ASSERT_FALSE(isfatal(err)) << c;
    int64_t n = 1;
    for (int32_t s : catalogue::coefficients()[static_cast<size_t>(c - 1)].sets) n *= SSZ(s);
    EXPECT_EQ(SSCSZ(c, err), n) << c;
  }
  // VFA: SSZ(4) x SSZ(5) x SSZ(1); EVOA SSZ(6) x SSZ(1); the four scalars.
  EXPECT_EQ(C1::C00035.extent(1), 5);
  EXPECT_EQ(C1::C00035.extent(2), 6);
  EXPECT_EQ(C1::C00035.extent(3), 2);
  EXPECT_EQ(C1::C00001.extent(1), 7);
  for (int32_t c : {34, 48, 57, 64}) EXPECT_EQ(SSCSZ(c, err), 1) << c;
  EXPECT_EQ(SSCSZ(0, err), 0);
  EXPECT_EQ(SSCSZ(138, err), 0);
  EXPECT_TRUE(err.blank());
}

TEST_F(CoefficientStorage, UnknownNumbersAllocateNothingAndReportNothing) {
  SSAL1C(0, 10, SSZ, err);
  SSAL1C(138, 10, SSZ, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.out, "");
}

TEST_F(CoefficientStorage, ASecondAllocationFailsAndKeepsTheValues) {
  SSAL1C(1, 10, SSZ, err);
  ASSERT_TRUE(err.blank());
  C1::C00001(2, 2) = 7.5f;
  SSAL1C(1, 10, SSZ, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("Unable to allocate sufficient memory."));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C"));
  EXPECT_EQ(C1::C00001(2, 2), 7.5f);
  // A scalar is never allocated: calling twice is no error, and refills it.
  err.blank_out();
  RUNOPT.fill_value = 1.5f;
  SSAL1C(34, 10, SSZ, err);
  C1::C00034 = 3.0f;
  SSAL1C(34, 10, SSZ, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(C1::C00034, 1.5f);
}

TEST_F(CoefficientStorage, ElementsLieColumnMajorAndTakeTheFillValue) {
  SSZ(2) = 3;
  SSZ(1) = 4;
  RUNOPT.fill_flag = true;
  RUNOPT.fill_value = 2.5f;
  SSAL1C(80, 10, SSZ, err);  // APE over sets 2, 2, 1
  ASSERT_TRUE(err.blank());
  ASSERT_EQ(C1::C00080.size(), 36);
  for (int64_t p = 0; p < 36; ++p) EXPECT_EQ(C1::C00080.data()[p], 2.5f);
  EXPECT_EQ(&C1::C00080(2, 3, 4) - C1::C00080.data(), (2 + 3 * 2 + 9 * 3) - 1);
  // With the fill flag off the new storage is not filled with the value.
  RUNOPT.fill_flag = false;
  C1::C00048 = 9.0f;
  SSAL1C(48, 10, SSZ, err);
  EXPECT_EQ(C1::C00048, 9.0f);
}

TEST_F(CoefficientStorage, AnEmptySetGivesAnEmptyArrayAndEmptyCopies) {
  SSZ(7) = 0;
  SSAL1C(32, 10, SSZ, err);  // over set 7
  ASSERT_TRUE(err.blank());
  EXPECT_TRUE(C1::C00032.allocated());
  EXPECT_EQ(SSCSZ(32, err), 0);
  float area[3] = {1, 2, 3};
  SSCTRI(10, SSZ, 32, 3, area, 1, nullptr, err);
  SSRITC(10, SSZ, 32, 3, area, 1, nullptr, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(area[0], 1.0f);
}

TEST_F(CoefficientStorage, CopiesMoveFourByteWordsBothWaysAndNothingBeyond) {
  SSZ(2) = 3;
  SSZ(1) = 4;
  SSAL1C(12, 10, SSZ, err);  // VXMD over sets 2, 1, 1
  ASSERT_TRUE(err.blank());
  for (int64_t p = 0; p < 48; ++p) C1::C00012.data()[p] = static_cast<float>(p + 1);
  // A not-a-number with a payload must come back unchanged.
  uint32_t nan = 0x7fa00123u;
  std::memcpy(&C1::C00012(3, 4, 4), &nan, 4);
  std::vector<float> area(60, -1.0f);
  SSCTRI(10, SSZ, 12, 60, area.data(), 1, nullptr, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(area[(2 + 3 * 1 + 12 * 2) - 1], C1::C00012(2, 2, 3));
  EXPECT_EQ(area[48], -1.0f);
  EXPECT_EQ(bits(area[47]), nan);
  for (int64_t p = 0; p < 48; ++p) C1::C00012.data()[p] = 0.0f;
  SSRITC(10, SSZ, 12, 60, area.data(), 1, nullptr, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(C1::C00012(1, 1, 1), 1.0f);
  EXPECT_EQ(bits(C1::C00012(3, 4, 4)), nan);
  // A scalar moves exactly one value.
  C1::C00057 = 4.25f;
  SSCTRI(10, SSZ, 57, 60, area.data(), 1, nullptr, err);
  EXPECT_EQ(area[0], 4.25f);
  EXPECT_EQ(area[1], 2.0f);
}

TEST_F(CoefficientStorage, CopiesOfUnknownNumbersFailWithoutMovingAnything) {
  float area[2] = {5, 6};
  for (int32_t c : {0, 138}) {
    for (int pass = 0; pass < 2; ++pass) {
      err.blank_out();
      screen.out.clear();
      if (pass == 0)
        SSCTRI(10, SSZ, c, 2, area, 1, nullptr, err);
      else
        SSRITC(10, SSZ, c, 2, area, 1, nullptr, err);
      EXPECT_EQ(err.trimmed(), "E-Unexpected CSNO");
      EXPECT_TRUE(printed(pass == 0 ? "ROUTINE: SSCTRI" : "ROUTINE: SSRITC"));
      EXPECT_FALSE(printed("%%%%%%%%"));  // no banner
    }
  }
  EXPECT_EQ(area[0], 5.0f);
}

// The sets' sizes changed after allocation, or the area too short: an
// internal error, and no value moves past the array or the area.
TEST_F(CoefficientStorage, CopiesRefuseSizesThatDoNotFitTheArrayOrTheArea) {
  SSAL1C(10, 10, SSZ, err);  // VKB over set 1: 2 values
  C1::C00010.fill(8.0f);
  std::vector<float> area(10, -1.0f);
  SSZ(1) = 5;
  SSCTRI(10, SSZ, 10, 10, area.data(), 1, nullptr, err);
  EXPECT_EQ(err.trimmed(), "E-SSZ/allocated size problem");
  EXPECT_TRUE(printed("%%%%%%%%"));
  EXPECT_EQ(area[0], -1.0f);
  err.blank_out();
  SSRITC(10, SSZ, 10, 10, area.data(), 1, nullptr, err);
  EXPECT_EQ(err.trimmed(), "E-SSZ/allocated size problem");
  EXPECT_EQ(C1::C00010(1), 8.0f);
  err.blank_out();
  SSZ(1) = 2;
  SSCTRI(10, SSZ, 10, 1, area.data(), 1, nullptr, err);
  EXPECT_EQ(err.trimmed(), "E-DRCMEM too small");
  EXPECT_EQ(area[0], -1.0f);
  // A negative (unknown) size: the assertion of the block copy, traced back.
  err.blank_out();
  screen.out.clear();
  SSZ(1) = -1;
  SSCTRI(10, SSZ, 10, 10, area.data(), 1, nullptr, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 210");
  EXPECT_LT(screen.out.find("ROUTINE: KQEQR7"), screen.out.find("ROUTINE: SSCTRI"));
}

TEST_F(CoefficientStorage, UpdateArraysTakeTheirCoefficientsShapes) {
  SSZ(2) = 3;
  SSZ(1) = 4;
  SSALUC(10, SSZ, err);
  ASSERT_TRUE(err.blank());
  EXPECT_FALSE(model_arrays::kUpdates[23] != nullptr);  // no U00024
  for (int32_t c = 1; c <= 26; ++c) {
    if (c == 24) continue;
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(c - 1)].sets;
    Array<float>* u = model_arrays::kUpdates[c - 1];
    ASSERT_NE(u, nullptr) << c;
    ASSERT_EQ(u->shape().rank(), static_cast<int>(sets.size())) << c;
    for (size_t k = 0; k < sets.size(); ++k) EXPECT_EQ(u->extent(static_cast<int>(k + 1)), SSZ(sets[k]));
  }
  for (int64_t p = 0; p < 48; ++p) U1::U00012.data()[p] = static_cast<float>(p + 1);
  std::vector<float> ucmem(60, -2.0f);
  SSCTU(10, SSZ, 12, 60, ucmem.data(), err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(ucmem[(3 + 3 * 1 + 12 * 3) - 1], U1::U00012(3, 2, 4));
  EXPECT_EQ(ucmem[47], 48.0f);
  EXPECT_EQ(ucmem[48], -2.0f);
  SSCTU(10, SSZ, 10, 60, ucmem.data(), err);  // over set 1: 4 values
  EXPECT_EQ(ucmem[4], 5.0f);
  // The area too short for the array: refused, nothing moves.
  SSCTU(10, SSZ, 12, 47, ucmem.data(), err);
  EXPECT_EQ(err.trimmed(), "E-DUCMEM too small");
  // A second allocation fails on the first array and changes none.
  err.blank_out();
  U1::U00001.fill(3.0f);
  SSALUC(10, SSZ, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("ROUTINE: SSALUC"));
  EXPECT_EQ(U1::U00001(1, 1), 3.0f);
}

TEST_F(CoefficientStorage, UpdateCopiesOfCoefficientsWithoutUpdateArraysFail) {
  SSALUC(10, SSZ, err);
  std::vector<float> ucmem(4, 1.0f);
  for (int32_t c : {24, 0, 27, 137, 138}) {
    err.blank_out();
    SSCTU(10, SSZ, c, 4, ucmem.data(), err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected CSNO") << c;
  }
  EXPECT_EQ(ucmem[0], 1.0f);
  // An empty set: an empty update array, copied without error.
  reset_coefficient_tables();
  err.blank_out();
  SSZ(1) = 0;
  SSALUC(10, SSZ, err);
  SSCTU(10, SSZ, 10, 4, ucmem.data(), err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(ucmem[0], 1.0f);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(FlatCopies, KQEQR1CopiesAPrefixAndTracesAFailureBack) {
  coretest::Screen screen;
  ErrText err;
  const float a[4] = {1, 2, 3, 4};
  float b[4] = {9, 9, 9, 9};
  KQEQR1(3, a, b, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(b[2], 3.0f);
  EXPECT_EQ(b[3], 9.0f);
  KQEQR1(-1, a, b, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 210");
  EXPECT_LT(screen.out.find("ROUTINE: KQEQR7"), screen.out.find("ROUTINE: KQEQR1"));
  EXPECT_EQ(b[0], 1.0f);
}

}  // namespace
}  // namespace qm
