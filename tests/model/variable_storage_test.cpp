// The model's variables and the results array: the generated header
// against the catalogue, allocation and sizes, the SIMRES layout and the
// moves in both directions with their failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../runctl/core_test_support.hpp"
#include "model/catalogue.hpp"
#include "model/variable_storage.hpp"
#include "model_variables_header.hpp"

namespace qm {
namespace {

namespace V1 = QM4471_V1;

TEST(ModelVariables, GeneratedHeaderIsCurrent) {
  const std::string path = std::string(QM_SOURCE_DIR) + "/src/model/generated/model_variables.hpp";
  const std::string want = instance::model_variables_header();
  const char* write = std::getenv("QM_WRITE_GENERATED");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(path, std::ios::binary) << want;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream have;
  have << in.rdbuf();
  EXPECT_TRUE(have.str() == want) << "run the model tests with QM_WRITE_GENERATED=1 to rewrite " << path;
}

class VariableStorage : public ::testing::Test {
protected:
  void SetUp() override {
    reset_variable_tables();
    SSZ.allocate({Dim(10)});
    SSZ.fill(1);
    VCST.allocate(1, {Dim(catalogue::kNumVar)});
    for (int32_t v = 1; v <= catalogue::kNumVar; ++v)
      VCST(v).assign(std::string(1, catalogue::variables()[static_cast<size_t>(v - 1)].status));
  }
  void TearDown() override { reset_variable_tables(); }
  bool printed(const std::string& s) const { return screen.out.find(s) != std::string::npos; }
  // Allocates the variables and SIMRES of the layout's length + 1, with
  // SIMRES(p) = p.
  int32_t allocate_all() {
    SSALVC(10, SSZ, err);
    EXPECT_TRUE(err.blank());
    int32_t n = 0;
    for (int32_t v = 1; v <= catalogue::kNumVar; ++v) {
      const std::string l = VCST(v).trimmed();
      if (l == "c" || l == "b" || l == "B") n += SSVSZ(v, err);
    }
    ALLSMR(n + 1, err);
    EXPECT_TRUE(err.blank());
    for (int32_t p = 1; p <= n + 1; ++p) V1::SIMRES(p) = static_cast<float>(p);
    return n;
  }
  coretest::Screen screen;
  ErrText err;
  Array<int32_t> SSZ;
  CharArray VCST;
};

TEST_F(VariableStorage, SizesFollowTheSetsAndUnknownNumbersFail) {
  EXPECT_EQ(SSVSZ(27, err), 1);  // a rank-0 variable, before any allocation
  EXPECT_TRUE(err.blank());
  for (int32_t v : {83, 89, 0, 120}) {
    err.blank_out();
    EXPECT_EQ(SSVSZ(v, err), 0) << v;
    EXPECT_EQ(err.trimmed(), "E-Unexpected VCNO") << v;
  }
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSVSZ )"));
  EXPECT_FALSE(printed("A fatal error has occurred"));
  // An array variable not yet allocated is refused, not taken as empty.
  err.blank_out();
  EXPECT_EQ(SSVSZ(1, err), 0);
  EXPECT_EQ(err.trimmed(), "E-Variable not allocated");

  // Ten different sizes, so that an extent taken from the wrong set shows.
  for (int32_t s = 1; s <= 10; ++s) SSZ(s) = s + 1;
  err.blank_out();
  SSALVC(10, SSZ, err);
  ASSERT_TRUE(err.blank());
  for (int32_t v = 1; v <= catalogue::kNumVar; ++v) {
    if (v >= 83 && v <= 89) continue;
    int64_t n = 1;
    for (int32_t s : catalogue::variables()[static_cast<size_t>(v - 1)].sets) n *= SSZ(s);
    EXPECT_EQ(SSVSZ(v, err), n) << v;
  }
  EXPECT_TRUE(err.blank());
}

TEST_F(VariableStorage, ElementsLieColumnMajorAndEmptySetsGiveEmptyArrays) {
  SSZ(1) = 3;
  SSZ(2) = 4;
  SSZ(5) = 2;
  SSZ(7) = 0;
  SSALVC(10, SSZ, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(SSVSZ(8, err), 24);  // sets 2, 5, 1
  EXPECT_EQ(&V1::V00008(3, 2, 2) - V1::V00008.data(), (3 + 4 * 1 + 8 * 1) - 1);
  EXPECT_TRUE(V1::V00002.allocated());  // sets 7, 5, 1 with set 7 empty
  EXPECT_EQ(SSVSZ(2, err), 0);
  EXPECT_TRUE(err.blank());
}

TEST_F(VariableStorage, ASecondAllocationFailsOnTheFirstArrayAndKeepsValues) {
  SSALVC(10, SSZ, err);
  ASSERT_TRUE(err.blank());
  V1::V00001(1, 1) = 4.5f;
  SSZ(3) = 5;
  SSALVC(10, SSZ, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSALVC)"));
  EXPECT_EQ(V1::V00001.size(), 1);
  EXPECT_EQ(V1::V00001(1, 1), 4.5f);
}

TEST_F(VariableStorage, WithEverySetOfSizeOneTheResultsTake112Positions) {
  EXPECT_EQ(allocate_all(), 112);
  EXPECT_EQ(V1::DSMRES, 113);
  SSVFTS("f", catalogue::kNumVar, VCST, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(V1::V00001(1, 1), 1.0f);
  EXPECT_EQ(V1::V00082(1, 1), 82.0f);
  EXPECT_EQ(V1::V00090(1, 1, 1), 83.0f);
  EXPECT_EQ(V1::V00119, 112.0f);
}

TEST_F(VariableStorage, TheLayoutAtMixedSizesAndBothDirections) {
  const int32_t sizes[8] = {0, 3, 4, 2, 1, 2, 2, 1};
  for (int32_t s = 1; s <= 7; ++s) SSZ(s) = sizes[s];
  EXPECT_EQ(allocate_all(), 1005);
  // "f" spreads SIMRES into the c variables and changes no position of it.
  SSVFTS("f ", catalogue::kNumVar, VCST, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(V1::V00001.data()[0], 1.0f);
  EXPECT_EQ(V1::V00001.data()[5], 6.0f);
  EXPECT_EQ(V1::V00002.data()[0], 7.0f);
  EXPECT_EQ(V1::V00002.data()[5], 12.0f);
  EXPECT_EQ(V1::V00003.data()[0], 13.0f);
  EXPECT_EQ(V1::V00003.data()[35], 48.0f);
  EXPECT_EQ(V1::V00027, 294.0f);
  EXPECT_EQ(V1::V00119, 1005.0f);
  EXPECT_EQ(V1::V00006.data()[0], 0.0f);  // backsolved: not touched by "f"
  for (int32_t p = 1; p <= 1006; ++p) ASSERT_EQ(V1::SIMRES(p), static_cast<float>(p)) << p;
  // "t" gathers the b variables and leaves the c positions as they were.
  for (int64_t i = 0; i < V1::V00006.size(); ++i) V1::V00006.data()[i] = -1.0f - static_cast<float>(i);
  V1::V00001.fill(-99.0f);
  SSVFTS("t", catalogue::kNumVar, VCST, err);
  ASSERT_TRUE(err.blank());
  ASSERT_EQ(V1::V00006.size(), 12);
  for (int32_t p = 73; p <= 84; ++p) EXPECT_EQ(V1::SIMRES(p), -1.0f - (p - 73)) << p;
  EXPECT_EQ(V1::SIMRES(72), 72.0f);
  EXPECT_EQ(V1::SIMRES(1), 1.0f);
  EXPECT_EQ(V1::SIMRES(294), 294.0f);
  EXPECT_EQ(V1::SIMRES(1006), 1006.0f);
}

TEST_F(VariableStorage, OtherLettersTakeNoRoomAndAWrongLetterFailsOneWay) {
  allocate_all();
  // Variable 1 carrying s: everything after it moves up by one.
  VCST(1).assign("s");
  SSVFTS("f", catalogue::kNumVar, VCST, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(V1::V00002(1, 1, 1), 1.0f);
  // Variable 8 (backsolved) carrying c: "t" gives it room only, "f" fails.
  VCST(1).assign("c");
  VCST(8).assign("c");
  V1::V00009(1, 1, 1) = -5.0f;
  SSVFTS("t", catalogue::kNumVar, VCST, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(V1::SIMRES(9), -5.0f);
  EXPECT_EQ(V1::SIMRES(8), 8.0f);
  V1::V00001(1, 1) = 0.0f;
  V1::V00017(1) = 0.0f;
  SSVFTS("f", catalogue::kNumVar, VCST, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected VCNO");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSSTV1)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSVFTS)"));
  EXPECT_EQ(V1::V00001(1, 1), 1.0f);       // moved before the failure
  EXPECT_EQ(V1::V00017(1), 0.0f);          // not after it
  EXPECT_FALSE(printed("A fatal error has occurred"));
}

TEST_F(VariableStorage, AnUnknownDirectionFailsFirst) {
  SSVFTS("f", 0, VCST, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.out, "");
  for (const char* d : {"F", "x", ""}) {
    err.blank_out();
    SSVFTS(d, 0, VCST, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected FROMTO") << d;
  }
  EXPECT_TRUE(printed("A fatal error has occurred"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSVFTS)"));
}

TEST_F(VariableStorage, ResultsArrayTooShortOrAllocatedTwiceIsRefused) {
  SSALVC(10, SSZ, err);
  ALLSMR(50, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(V1::DSMRES, 50);
  ALLSMR(60, err);
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ALLSMR)"));
  EXPECT_EQ(V1::DSMRES, 60);
  EXPECT_EQ(V1::SIMRES.size(), 50);
  // A layout of 112 positions does not fit 50: nothing past the end moves.
  err.blank_out();
  V1::SIMRES.fill(2.0f);
  SSVFTS("f", catalogue::kNumVar, VCST, err);
  EXPECT_EQ(err.trimmed(), "E-SIMRES too small");
  EXPECT_EQ(V1::V00049(1, 1), 0.0f);  // first past position 50 (variable 51 is c)
  EXPECT_EQ(V1::V00047(1), 2.0f);
}

}  // namespace
}  // namespace qm
