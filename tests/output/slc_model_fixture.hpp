// A small model for the coefficient-value files: set, subset, read and
// coefficient tables, and the values the SSCTRI stand-in copies.
#pragma once

#include <string>
#include <vector>

#include "output/bcv_file.hpp"
#include "output/coefficient_copy_standin.hpp"
#include "output/coefficient_values_file.hpp"
#include "runctl/array7.hpp"

namespace qm::outtest {

// Three sets (COM 2 of 3, IND 3 of 3, SUB 1 of 1, a subset of COM), twelve
// subsets (all SUB in COM) and eight coefficients:
//   1 real scalar, 2 real (COM), 3 real (COM, IND), 4 integer scalar,
//   5 integer (COM, IND, SUB): skipped, 6 real "n": left out, 7 real (IND),
//   8 a system coefficient (above NUCS = 7).
struct SlcModel {
  std::vector<int32_t> ssz{2, 3, 1}, szub{3, 3, 1}, stist{0, 0, 0}, elad{1, 4, 7};
  CharArray stnm{12, {3}}, sttp{1, {3}}, stelst{1, {3}}, stel{12, {7}}, stlb{80, {3}};
  std::vector<int32_t> ssios = std::vector<int32_t>(12, 1), ssltsn = std::vector<int32_t>(12, 3),
                       ssbgsn = std::vector<int32_t>(12, 1), ssmpst, ssmp = std::vector<int32_t>(12, 2);
  CharArray rdtx{1, {2}}, rdln{70, {2}};
  CharArray csnm{12, {8}}, cstp{1, {8}}, cscalc{1, {8}}, cslb{80, {8}};
  std::vector<int32_t> nind{0, 1, 2, 0, 3, 1, 1, 0}, csstn{1, 1, 2, 1, 2, 3, 1, 2};
  std::vector<int32_t> csow = std::vector<int32_t>(8, 0), csmp = std::vector<int32_t>(8, 1),
                       csmd = std::vector<int32_t>(8, 5), csmc = std::vector<int32_t>(8, 6);
  BcvTables t;
  CoefficientTables c;
  SlcExtraTables x;

  SlcModel() {
    const char* sets[] = {"COM", "IND", "SUB"};
    for (int32_t i = 1; i <= 3; ++i) {
      stnm(i).assign(sets[i - 1]);
      sttp(i).assign("n");
      stelst(i).assign("k");
      stlb(i).assign(std::string("label of ") + sets[i - 1]);
    }
    const char* els[] = {"c1", "c2", "", "i1", "i2", "i3", "c2"};
    for (int32_t i = 1; i <= 7; ++i) stel(i).assign(els[i - 1]);
    for (int32_t s = 1; s <= 13; ++s) ssmpst.push_back(s);
    rdtx(1).assign("r");
    rdln(1).assign("read of C2");
    for (int32_t k = 1; k <= 8; ++k) {
      csnm(k).assign("COEF" + std::to_string(k));
      cstp(k).assign(k == 4 || k == 5 ? "i" : "r");
      cscalc(k).assign(k == 6 ? "n" : "y");
      cslb(k).assign("coefficient " + std::to_string(k));
    }
    t.MMNST = t.NUMST = 3;
    t.SSZ = Arr<int32_t>(ssz.data(), 3);
    t.SZUB = Arr<int32_t>(szub.data(), 3);
    t.STIST = Arr<int32_t>(stist.data(), 3);
    t.ELAD = Arr<int32_t>(elad.data(), 3);
    t.STNM = &stnm;
    t.STTP = &sttp;
    t.STELST = &stelst;
    t.MMEL = 7;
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
    c.MMCSST = 8;
    c.CSSTN = Arr<const int32_t>(csstn.data(), 8);
    c.CSOW = Arr<const int32_t>(csow.data(), 8);
    c.CSTP = &cstp;
    c.CSMP = Arr<const int32_t>(csmp.data(), 8);
    c.CSCALC = &cscalc;
    c.CSLB = &cslb;
    c.CSMD = Arr<const int32_t>(csmd.data(), 8);
    c.CSMC = Arr<const int32_t>(csmc.data(), 8);
    x.STLB = &stlb;
    // Values: coefficient k's element e is 10 k + e (at the upper-bound layout).
    using namespace coefficient_copy_standin;
    REAL.assign(9, {});
    INT.assign(9, {});
    const int32_t rooms[] = {1, 3, 9, 1, 9, 3, 3, 1};
    for (int32_t k = 1; k <= 8; ++k) {
      for (int32_t e = 1; e <= rooms[k - 1]; ++e) {
        if (k == 4 || k == 5) INT[static_cast<size_t>(k)].push_back(10 * k + e);
        else REAL[static_cast<size_t>(k)].push_back(static_cast<float>(10 * k + e));
      }
    }
  }
};


}  // namespace qm::outtest
