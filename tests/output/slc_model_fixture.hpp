// A small model for the coefficient-value files: set, subset, read and
// coefficient tables over the model's first eight coefficients and the sets
// they use, and those coefficients' own arrays (allocated by SSAL1C) holding
// values the tests can see.
#pragma once

#include <string>
#include <vector>

#include "model/coefficient_storage.hpp"
#include "model/generated/model_arrays.hpp"
#include "output/bcv_file.hpp"
#include "output/coefficient_values_file.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm::outtest {

// The model's sets 1..6 (COM 2 of 3, IND 3 of 3, SUB 1 of 1 a subset of
// COM, S4 1 of 1, MAR 1 of 2, REG 1 of 1), twelve subsets (all SUB in COM)
// and the model's coefficients 1..8, all real, with their own sets:
//   1 (REG, COM), 2 (REG, MAR, COM), 3 (COM), 4 and 5 (IND, MAR, COM),
//   6, 7, 8 (IND, COM); 6 of calculation letter "n": left out; 8 a system
//   coefficient (above NUCS = 7).
// Values: element e (storage order at the current sizes) of coefficient k
// is 10 k + e.
struct SlcModel {
  std::vector<int32_t> ssz{2, 3, 1, 1, 1, 1}, szub{3, 3, 1, 1, 2, 1}, stist{0, 0, 0, 0, 0, 0},
                       elad{1, 4, 7, 8, 9, 11};
  Array<int32_t> SSZ;  // the set sizes as the model stores them
  CharArray stnm{12, {6}}, sttp{1, {6}}, stelst{1, {6}}, stel{12, {11}}, stlb{80, {6}};
  std::vector<int32_t> ssios = std::vector<int32_t>(12, 1), ssltsn = std::vector<int32_t>(12, 3),
                       ssbgsn = std::vector<int32_t>(12, 1), ssmpst, ssmp = std::vector<int32_t>(12, 2);
  CharArray rdtx{1, {2}}, rdln{70, {2}};
  CharArray csnm{12, {8}}, cstp{1, {8}}, cscalc{1, {8}}, cslb{80, {8}};
  std::vector<int32_t> nind{2, 3, 1, 3, 3, 2, 2, 2},
                       csstn{6, 1, 6, 5, 1, 1, 2, 5, 1, 2, 5, 1, 2, 1, 2, 1, 2, 1};
  std::vector<int32_t> csow = std::vector<int32_t>(8, 0), csmp = std::vector<int32_t>(8, 1),
                       csmd = std::vector<int32_t>(8, 5), csmc = std::vector<int32_t>(8, 6);
  BcvTables t;
  CoefficientViews c;
  SlcExtraTables x;

  // Coefficient k's array (count values).
  static float* values(int32_t k) { return model_arrays::kCoefficients[k - 1].array->data(); }
  static int64_t count(int32_t k) { return model_arrays::kCoefficients[k - 1].array->size(); }

  ~SlcModel() { reset_coefficient_tables(); }
  SlcModel() {
    const char* sets[] = {"COM", "IND", "SUB", "S4", "MAR", "REG"};
    for (int32_t i = 1; i <= 6; ++i) {
      stnm(i).assign(sets[i - 1]);
      sttp(i).assign("n");
      stelst(i).assign("k");
      stlb(i).assign(std::string("label of ") + sets[i - 1]);
    }
    const char* els[] = {"c1", "c2", "", "i1", "i2", "i3", "c2", "x1", "m1", "", "r1"};
    for (int32_t i = 1; i <= 11; ++i) stel(i).assign(els[i - 1]);
    for (int32_t s = 1; s <= 13; ++s) ssmpst.push_back(s);
    rdtx(1).assign("r");
    rdln(1).assign("read of C2");
    for (int32_t k = 1; k <= 8; ++k) {
      csnm(k).assign("COEF" + std::to_string(k));
      cstp(k).assign("r");
      cscalc(k).assign(k == 6 ? "n" : "y");
      cslb(k).assign("coefficient " + std::to_string(k));
    }
    t.MMNST = t.NUMST = 6;
    t.SSZ = Arr<int32_t>(ssz.data(), 6);
    t.SZUB = Arr<int32_t>(szub.data(), 6);
    t.STIST = Arr<int32_t>(stist.data(), 6);
    t.ELAD = Arr<int32_t>(elad.data(), 6);
    t.STNM = &stnm;
    t.STTP = &sttp;
    t.STELST = &stelst;
    t.MMEL = 11;
    t.STEL = &stel;
    t.MMNSS = t.NUMSS = 12;
    t.SSIOS = Arr<int32_t>(ssios.data(), 12);
    t.SSLTSN = Arr<int32_t>(ssltsn.data(), 12);
    t.SSBGSN = Arr<int32_t>(ssbgsn.data(), 12);
    t.SSMPST = Arr<int32_t>(ssmpst.data(), 13);
    t.MMSSMP = t.NSSMP = 12;
    t.SSMP = Arr<int32_t>(ssmp.data(), 12);
    t.MMRD = 2;
    t.NRD = 1;
    t.RDTX = &rdtx;
    t.RDLN = &rdln;
    c.MMCS = 8;
    c.NUMCS = 8;
    c.NUCS = 7;
    c.CSNM = &csnm;
    c.CSNIND = Arr<const int32_t>(nind.data(), 8);
    c.MMCSST = static_cast<int32_t>(csstn.size());
    c.CSSTN = Arr<const int32_t>(csstn.data(), static_cast<int64_t>(csstn.size()));
    c.CSOW = Arr<const int32_t>(csow.data(), 8);
    c.CSTP = &cstp;
    c.CSMP = Arr<const int32_t>(csmp.data(), 8);
    c.CSCALC = &cscalc;
    c.CSLB = &cslb;
    c.CSMD = Arr<const int32_t>(csmd.data(), 8);
    c.CSMC = Arr<const int32_t>(csmc.data(), 8);
    x.STLB = &stlb;
    // The coefficients' own arrays at the current sizes.
    SSZ.allocate({Dim(6)});
    for (int32_t i = 1; i <= 6; ++i) SSZ(i) = ssz[static_cast<size_t>(i - 1)];
    reset_coefficient_tables();
    ErrText err;
    for (int32_t k = 1; k <= 8; ++k) {
      SSAL1C(k, 6, SSZ, err);
      for (int64_t e = 1; e <= count(k); ++e) values(k)[e - 1] = static_cast<float>(10 * k + e);
    }
  }
};

}  // namespace qm::outtest
