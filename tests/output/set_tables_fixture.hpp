// Small set, subset and read tables for the tests of the files that hold
// them (BCV file, Solution file).
#pragma once

#include <cstdint>

#include "output/bcv_file.hpp"
#include "runctl/array7.hpp"

namespace qm::outtest {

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
    stel(4).assign("c1");  // SUB = {c1, c2}, a subset of COM
    stel(5).assign("c2");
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

}  // namespace qm::outtest
