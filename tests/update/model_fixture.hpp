// The model arrays of the generated backsolve and update code (the
// model modules of update/generated/model_modules.hpp), allocated from the
// instance's catalogue at the sizes of a generated case, with the case's
// data for the data coefficients and seeded values for everything else;
// and the case's set and subset tables as the generated code takes them.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "model_tables.hpp"
#include "synthetic_data.hpp"
#include "update/generated/statement_eval.hpp"
#include "update/generated/model_modules.hpp"

namespace qm::updatetest {

namespace V1 = QM4471_V1;
namespace C1 = QM4471_C1;
namespace U1 = QM4471_U1;

// Gives tests a complete set of model arrays for one generated case. The three lists pair the
// numbers of variables, coefficients and updates with the global arrays of the generated modules.
// Model generates the case, lays out its set and subset tables as 1-based views, then allocates
// and fills the arrays through those lists. Because the arrays are global, a later Model replaces
// the values of an earlier one, so a test should work with one at a time.
inline std::vector<std::pair<int32_t, Array<float>*>> variable_arrays() {
  return {{1, &V1::V00001},   {3, &V1::V00003},   {4, &V1::V00004},   {6, &V1::V00006},
          {7, &V1::V00007},   {8, &V1::V00008},   {9, &V1::V00009},   {10, &V1::V00010},
          {11, &V1::V00011},  {12, &V1::V00012},  {13, &V1::V00013},  {14, &V1::V00014},
          {15, &V1::V00015},  {16, &V1::V00016},  {19, &V1::V00019},  {29, &V1::V00029},
          {33, &V1::V00033},  {37, &V1::V00037},  {38, &V1::V00038},  {39, &V1::V00039},
          {40, &V1::V00040},  {41, &V1::V00041},  {42, &V1::V00042},  {43, &V1::V00043},
          {44, &V1::V00044},  {45, &V1::V00045},  {46, &V1::V00046},  {48, &V1::V00048},
          {49, &V1::V00049},  {50, &V1::V00050},  {51, &V1::V00051},  {52, &V1::V00052},
          {61, &V1::V00061},  {62, &V1::V00062},  {63, &V1::V00063},  {64, &V1::V00064},
          {71, &V1::V00071},  {77, &V1::V00077},  {78, &V1::V00078},  {79, &V1::V00079},
          {80, &V1::V00080},  {81, &V1::V00081},  {90, &V1::V00090},  {91, &V1::V00091},
          {92, &V1::V00092},  {93, &V1::V00093},  {104, &V1::V00104}, {106, &V1::V00106},
          {107, &V1::V00107}};
}

// The number is the 1-based position in instance::coefficients(), from which fill takes the
// argument sets. The numbering has gaps, such as 24, 27 and 28, so a position in this list must
// not be used as a coefficient number.
inline std::vector<std::pair<int32_t, Array<float>*>> coefficient_arrays() {
  return {{1, &C1::C00001},   {2, &C1::C00002},   {3, &C1::C00003},   {4, &C1::C00004},
          {5, &C1::C00005},   {6, &C1::C00006},   {7, &C1::C00007},   {8, &C1::C00008},
          {9, &C1::C00009},   {10, &C1::C00010},  {11, &C1::C00011},  {12, &C1::C00012},
          {13, &C1::C00013},  {14, &C1::C00014},  {15, &C1::C00015},  {16, &C1::C00016},
          {17, &C1::C00017},  {18, &C1::C00018},  {19, &C1::C00019},  {20, &C1::C00020},
          {21, &C1::C00021},  {22, &C1::C00022},  {23, &C1::C00023},  {25, &C1::C00025},
          {26, &C1::C00026},  {29, &C1::C00029},  {31, &C1::C00031},  {42, &C1::C00042},
          {43, &C1::C00043},  {46, &C1::C00046},  {47, &C1::C00047},  {69, &C1::C00069},
          {71, &C1::C00071},  {72, &C1::C00072},  {82, &C1::C00082},  {83, &C1::C00083},
          {84, &C1::C00084},  {85, &C1::C00085}};
}

// An update array has the number and the shape of the coefficient it updates; there is none for
// 24.
inline std::vector<std::pair<int32_t, Array<float>*>> update_arrays() {
  return {{1, &U1::U00001},  {2, &U1::U00002},  {3, &U1::U00003},  {4, &U1::U00004},
          {5, &U1::U00005},  {6, &U1::U00006},  {7, &U1::U00007},  {8, &U1::U00008},
          {9, &U1::U00009},  {10, &U1::U00010}, {11, &U1::U00011}, {12, &U1::U00012},
          {13, &U1::U00013}, {14, &U1::U00014}, {15, &U1::U00015}, {16, &U1::U00016},
          {17, &U1::U00017}, {18, &U1::U00018}, {19, &U1::U00019}, {20, &U1::U00020},
          {21, &U1::U00021}, {22, &U1::U00022}, {23, &U1::U00023}, {25, &U1::U00025},
          {26, &U1::U00026}};
}

// One generated case's sets, subsets and model arrays.
struct Model {
  instance::DataBase db;
  // These vectors hold the storage behind the views in sets. They must not grow once the views are
  // taken, and a copied Model would still look into the vectors of its source.
  std::vector<int32_t> ssz, ssmpst, ssmp, ssios, stist;
  generated::SetTables sets;

  explicit Model(const char* casename, uint32_t seed) {
    instance::CaseDef cd;
    EXPECT_TRUE(instance::preset_case(casename, cd));
    EXPECT_EQ(instance::generate(cd, db), "");
    for (int32_t s = 1; s <= 10; ++s) ssz.push_back(db.size[static_cast<size_t>(s)]);
    for (int32_t s = 1; s <= 10; ++s) {
      // The start of each subset's map within ssmp is 1-based and is noted before the map is
      // appended. Maps of lengths 2 and 3 would start at 1 and 3, and the next at 6; an empty map
      // shares its start with the one after it.
      ssmpst.push_back(static_cast<int32_t>(ssmp.size()) + 1);
      for (int32_t p : db.map[static_cast<size_t>(s)]) ssmp.push_back(p);
      ssios.push_back(instance::subsets()[static_cast<size_t>(s - 1)].small);
    }
    // The ten large sets follow the ten small ones, so that the 10 by 2 view below has the small
    // sets in column 1 and the large sets in column 2.
    for (int32_t s = 1; s <= 10; ++s) ssios.push_back(instance::subsets()[static_cast<size_t>(s - 1)].big);
    stist.assign(10, 1);
    sets.mmnst = 10;
    sets.ssz = Arr<const int32_t>(ssz.data(), 10);
    sets.mmnss = 10;
    sets.ssios = Arr<const int32_t>(ssios.data(), Shape({Dim(10), Dim(2)}));
    sets.stist = Arr<const int32_t>(stist.data(), 10);
    sets.ssmpst = Arr<const int32_t>(ssmpst.data(), 10);
    sets.dssmp = static_cast<int32_t>(ssmp.size());
    sets.ssmp = Arr<const int32_t>(ssmp.data(), sets.dssmp);
    // Comes last because the shapes of the arrays are taken from ssz.
    fill(seed);
  }

  // The shape of an array over the given sets at the current sizes.
  Shape shape(const std::vector<int32_t>& argsets) const {
    // Room for seven argument sets, so argsets must not be longer; an empty list gives a shape
    // without dimensions.
    Dim d[7];
    for (size_t i = 0; i < argsets.size(); ++i) d[i] = Dim(ssz[static_cast<size_t>(argsets[i] - 1)]);
    return Shape(d, static_cast<int>(argsets.size()));
  }

  // All random values come from one generator in list order, so adding or moving an array changes
  // every value drawn after it. The standard does not fix the algorithm of the distributions, so
  // tests should recompute expected values rather than hold them as constants.
  void fill(uint32_t seed) {
    std::mt19937 gen(seed);
    // Results: multiples of 1/16 in [-3, 3]; shares in (0, 1).
    std::uniform_int_distribution<int> result(-48, 48), share(1, 15);
    for (auto [n, a] : variable_arrays()) {
      a->allocate(shape(instance::variables()[static_cast<size_t>(n - 1)].sets));
      // Sixteenths are exact in float: a draw of 24 gives 1.5.
      for (int64_t i = 0; i < a->size(); ++i) a->data()[i] = result(gen) / 16.0f;
    }
    // Variables 65 and 70 have no argument sets, so they are plain scalars, are absent from
    // variable_arrays and are set by hand below.
    EXPECT_TRUE(instance::variables()[64].sets.empty());
    EXPECT_TRUE(instance::variables()[69].sets.empty());
    V1::V00065 = result(gen) / 16.0f;
    V1::V00070 = result(gen) / 16.0f;
    for (auto [n, a] : coefficient_arrays()) {
      a->allocate(shape(instance::coefficients()[static_cast<size_t>(n - 1)].sets));
      // Only numbers below 35 have case data; for the others element 0 merely gives the reference
      // something to bind to, and the test on n keeps it from being used.
      const auto& data = db.values[static_cast<size_t>(n < 35 ? n : 0)];
      if (n < 35 && !data.empty()) {
        EXPECT_EQ(static_cast<int64_t>(data.size()), a->size()) << n;
        std::copy(data.begin(), data.end(), a->data());
      } else {
        // Shares run from 1/16 to 15/16 and are never zero, so they can be divided by.
        // Coefficients 25 and 26 are raised by one, to between 1.0625 and 1.9375.
        for (int64_t i = 0; i < a->size(); ++i) a->data()[i] = share(gen) / 16.0f + (n == 25 || n == 26 ? 1.0f : 0.0f);
      }
    }
    // Government spending by ware and its total: VGA = VDGA + VIGA.
    for (int32_t r = 1; r <= ssz[0]; ++r) {
      // This must follow the loop above, which has put random values in 42 and 43. With 2 and 3 in
      // coefficient 8 and 0.5 and 1 in coefficient 9 for two wares, 42 becomes 2.5 and 4, and 43
      // becomes 6.5.
      float total = 0.0f;
      for (int32_t c = 1; c <= ssz[1]; ++c) {
        C1::C00042(c, r) = C1::C00008(c, r) + C1::C00009(c, r);
        total += C1::C00042(c, r);
      }
      C1::C00043(r) = total;
    }
    for (auto [n, a] : update_arrays()) {
      a->allocate(shape(instance::coefficients()[static_cast<size_t>(n - 1)].sets));
      // A marker value, so that an element which an update routine fails to set stands out.
      a->fill(-777.0f);
    }
  }

  // m(c): element c of set 2 through subsets 3 and 2.
  int32_t m(int32_t c) const { return sets.map(2, sets.map(3, c)); }
};

}  // namespace qm::updatetest
