// A small model for the choices by argument lists: sets area (area00,
// area01), ware (ware00, ware01) and sub (area01 alone, a subset of area);
// variables tm(ware, area) of 4 components, pop(area) of 2 and gdp without
// arguments.  tm's component of (ware w, area a) is w + 2 (a - 1).
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "runctl/array7.hpp"

namespace qm::closuretest {

struct ArgumentModel {
  CharArray names{15, {{1, 3}}}, setnames{12, {{1, 3}}}, stelst{1, {{1, 3}}}, sttp{1, {{1, 3}}};
  CharArray stel{12, {{1, 5}}};
  int32_t sizes[3] = {4, 2, 1};
  int32_t nargs[3] = {2, 1, 0};
  int32_t argsets[3] = {2, 1, 1};
  int32_t ssz[3] = {2, 2, 1};
  int32_t small[1] = {3}, big[1] = {1}, ios[1] = {0}, mapst[1] = {1}, map[1] = {2};
  ArgumentTables elements;
  ChoiceArguments args;

  ArgumentModel() {
    const char* vn[3] = {"tm", "pop", "gdp"};
    const char* sn[3] = {"area", "ware", "sub"};
    for (int32_t i = 1; i <= 3; ++i) {
      names(i).assign(vn[i - 1]);
      setnames(i).assign(sn[i - 1]);
      stelst(i).assign("k");
      sttp(i).assign("n");
    }
    const char* els[5] = {"area00", "area01", "ware00", "ware01", "area01"};
    for (int32_t k = 1; k <= 5; ++k) stel(k).assign(els[k - 1]);
    elements.MMNST = elements.NUMST = 3;
    elements.STNM = &setnames;
    elements.SSZ = ssz;
    elements.NELEM = ssz;
    elements.STELST = &stelst;
    elements.STTP = &sttp;
    elements.MMEL = 5;
    elements.STEL = &stel;
    elements.MMNSS = elements.NUMSS = 1;
    elements.SSLTSN = small;
    elements.SSBGSN = big;
    elements.SSIOS = ios;
    elements.SSMPST = mapst;
    elements.DSSMP = elements.NSSMP = 1;
    elements.SSMP = map;
    args = ChoiceArguments{Arr<const int32_t>(nargs, {{1, 3}}),
                           Arr<const int32_t>(argsets, {{1, 3}}), &setnames, 3, &elements};
  }
  ArgumentModel(const ArgumentModel&) = delete;
  ArgumentModel& operator=(const ArgumentModel&) = delete;
};

}  // namespace qm::closuretest
